#pragma once

#include <QString>

// What the files of the list of examinees say, and why one was not made.
namespace pentarix::export_texts {

// A column of an item's stored value.
inline const QString kItemColumn = QStringLiteral("سؤال %1");

// The sheets.
inline const QString kExamineesSheet = QStringLiteral("آزمودنی‌ها");
inline const QString kItemsSheet = QStringLiteral("سؤال‌ها");
inline const QString kItemNumber = QStringLiteral("شماره");
inline const QString kItemFactor = QStringLiteral("عامل");
inline const QString kItemDirection = QStringLiteral("جهت");
inline const QString kItemText = QStringLiteral("متن سؤال");
inline const QString kForward = QStringLiteral("مستقیم");
inline const QString kReversed = QStringLiteral("معکوس");

// An SPSS file: its label, and an item's label: "سؤال 7", its keying, its text.
inline const QString kSavFileLabel = QStringLiteral("فهرست آزمودنی‌ها");
inline const QString kSavItemLabel = QStringLiteral("%1 (%2): %3");

// When the file cannot be made.
inline const QString kFailed = QStringLiteral("پرونده خروجی ساخته نشد.");
inline const QString kFolderNotWritable = QStringLiteral(
    "در این پوشه نمی‌توان پرونده نوشت؛ پوشهٔ دیگری برگزینید.");
inline const QString kDiskFull = QStringLiteral("جای خالی دیسک برای این پرونده کافی نیست.");
inline const QString kTargetBusy = QStringLiteral("پرونده‌ای با این نام جایگزین نمی‌شود؛ شاید در برنامهٔ "
                                                  "دیگری باز است یا پوشه است.");
inline const QString kWriteFailed = QStringLiteral("نوشتن پرونده کامل نشد.");
inline const QString kNoPartialLeft =
    QStringLiteral("پرونده‌ای نیمه‌کاره در آن پوشه نماند.");

} // namespace pentarix::export_texts
