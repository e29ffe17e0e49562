#pragma once

#include <QString>

// What the operator reads when the launcher cannot make the application folder
// ready or cannot start the program. Paths and Latin words stay left to right
// inside the Persian lines.
namespace pentarix::launcher_texts {

inline const QString kFolderNotReady = QStringLiteral("پوشهٔ داده‌های برنامه آماده نشد:\n%1");
inline const QString kNoPermission = QStringLiteral("اجازهٔ ساختن یا نوشتن در این پوشه نیست.");
inline const QString kReadOnlyDisk = QStringLiteral("این پوشه روی دیسکی است که فقط خواندنی است.");
inline const QString kFileInTheWay = QStringLiteral("در این مسیر فایلی هست که باید پوشه باشد.");
inline const QString kDiskFull = QStringLiteral("جای خالی دیسک کافی نیست.");
inline const QString kOtherCause = QStringLiteral("پوشه ساخته یا نوشته نشد.");
inline const QString kAnotherFolder =
    QStringLiteral("برای کار در پوشهٔ دیگری، برنامه را با گزینهٔ %1 یا متغیر %2 اجرا کنید.");

inline const QString kTemplateMissing =
    QStringLiteral("بانک اطلاعاتی تحویلی برنامه پیدا نشد یا خوانده نمی‌شود؛ برنامه را دوباره نصب کنید:\n%1");
inline const QString kProgramNotStarted = QStringLiteral("برنامه اجرا نشد؛ آن را دوباره نصب کنید:\n%1");
inline const QString kFolderOptionWithoutValue =
    QStringLiteral("پس از گزینهٔ %1 نام پوشهٔ داده‌ها را بنویسید.");

// The options --help lists beside its own; a terminal shows them as they are.
inline const QString kUsage = QStringLiteral(
    "  --folder DIR       پوشه داده‌های برنامه (اگر نباشد PENTARIX_FOLDER، وگرنه ~/.local/share/pentarix)\n"
    "  --exit-when-shown  همین که پنجره اصلی نمایش داده شد پایان می‌یابد\n");

} // namespace pentarix::launcher_texts
