#pragma once

#include "exports/exports_texts.h"

#include <QString>

// The texts of the export of the list of examinees that its windows show;
// what the files say is in exports_texts.h.
namespace pentarix::export_texts {

// The preview's buttons.
inline const QString kExcel = QStringLiteral("خروجی اکسل");
inline const QString kExcelTip = QStringLiteral("خروجی فهرست در پرونده اکسل \u2066(.xlsx)\u2069");
inline const QString kCsv = QStringLiteral("خروجی CSV");
inline const QString kCsvTip = QStringLiteral("خروجی فهرست در پرونده متنی جداشده با ویرگول \u2066(.csv)\u2069");
inline const QString kSpss = QStringLiteral("خروجی SPSS");
inline const QString kSpssTip = QStringLiteral("خروجی فهرست برای SPSS، PSPP و jamovi با برچسب‌های فارسی \u2066(.sav)\u2069");

// The export dialog.
inline const QString kDialogTitle = QStringLiteral("خروجی فهرست آزمودنی‌ها");
inline const QString kDialogIntro = QStringLiteral("چه چیزهایی در پرونده بیاید؟");
inline const QString kWithAnswers = QStringLiteral("با پاسخ‌ها");
inline const QString kWithoutNames = QStringLiteral("بدون نام");
inline const QString kContinue = QStringLiteral("ادامه");
inline const QString kCancel = QStringLiteral("انصراف");

// The save dialog.
inline const QString kSaveTitle = QStringLiteral("ذخیرهٔ خروجی فهرست");
inline const QString kExcelFilter = QStringLiteral("Excel (*.xlsx)");
inline const QString kCsvFilter = QStringLiteral("CSV (*.csv)");
inline const QString kSpssFilter = QStringLiteral("SPSS (*.sav)");

// The column captions of our own wording; the rest are the list's captions.
inline const QString kFirstName = QStringLiteral("نام");
inline const QString kLastName = QStringLiteral("نام خانوادگی");
inline const QString kDate = QStringLiteral("تاریخ");
inline const QString kTime = QStringLiteral("ساعت");

// While a long list is written.
inline const QString kProgress = QStringLiteral("فهرست آزمودنی‌ها در پرونده نوشته می‌شود.");

// When the file is written.
inline const QString kSavedTitle = QStringLiteral("ذخیره شد");
inline const QString kSaved =
    QStringLiteral("فهرست آزمودنی‌ها در این پرونده ذخیره شد:");

// When the file cannot be made.
inline const QString kFailedTitle = QStringLiteral("خروجی فهرست");
inline const QString kNoList = QStringLiteral("فهرست دیگر در دسترس نیست؛ گزارش را دوباره باز کنید.");

} // namespace pentarix::export_texts
