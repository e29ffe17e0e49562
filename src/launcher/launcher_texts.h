#pragma once

#include <QString>

// What the operator reads when the launcher cannot make the application folder
// ready or cannot start the program. Paths and Latin words stay left to right
// inside the Persian lines.
namespace pentarix::launcher_texts {

inline const QString kFolderNotReady = QStringLiteral("پوشهٔ داده‌های برنامه آماده نشد:\n\u2066%1\u2069");
inline const QString kNoPermission = QStringLiteral("اجازهٔ ساختن یا نوشتن در این پوشه نیست.");
inline const QString kReadOnlyDisk = QStringLiteral("این پوشه روی دیسکی است که فقط خواندنی است.");
inline const QString kFileInTheWay = QStringLiteral("در این مسیر فایلی هست که باید پوشه باشد.");
inline const QString kDiskFull = QStringLiteral("جای خالی دیسک کافی نیست.");
inline const QString kOtherCause = QStringLiteral("پوشه ساخته یا نوشته نشد.");
inline const QString kAnotherFolder =
    QStringLiteral("برای کار در پوشهٔ دیگری، برنامه را با گزینهٔ \u2066--folder\u2069 یا متغیر "
                   "\u2066PENTARIX_FOLDER\u2069 اجرا کنید.");

inline const QString kTemplateMissing =
    QStringLiteral("بانک اطلاعاتی تحویلی برنامه پیدا نشد یا خوانده نمی‌شود؛ برنامه را دوباره نصب کنید:\n\u2066%1\u2069");
inline const QString kProgramNotStarted = QStringLiteral("برنامه اجرا نشد؛ آن را دوباره نصب کنید:\n\u2066%1\u2069");
inline const QString kFolderOptionWithoutValue =
    QStringLiteral("پس از گزینهٔ \u2066--folder\u2069 نام پوشهٔ داده‌ها را بنویسید.");

} // namespace pentarix::launcher_texts
