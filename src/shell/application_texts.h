#pragma once

#include <QString>

// What the operator reads when the program cannot start with its database.
namespace pentarix::application_texts {

// %1: the file's path, kept left to right (shownPath).
inline const QString kUnusable = QStringLiteral("فایل بانک اطلاعاتی قابل استفاده نیست:\n%1");
inline const QString kLocked =
    QStringLiteral("فایل در دست برنامه دیگری است و قفل شده است. آن برنامه را ببندید و دوباره امتحان کنید.");
inline const QString kDamaged = QStringLiteral("فایل آسیب دیده است.");
inline const QString kNotADatabase = QStringLiteral("این فایل، فایل بانک اطلاعاتی نیست.");
inline const QString kNoPermission = QStringLiteral("اجازه خواندن یا نوشتن این فایل نیست.");
inline const QString kOtherCause = QStringLiteral("بانک اطلاعاتی فایل را نپذیرفت.");

// The check beside the windows found the database damaged; %1 is its path.
// The program goes on: what can be read is shown and printed, nothing is
// written, and the way out is a restore from the exit dialog's backup window.
inline const QString kDamagedAtStart = QStringLiteral(
    "فایل بانک اطلاعاتی آسیب دیده است:\n%1\n"
    "تا بازیابی آن، چیزی در آن نوشته نمی‌شود؛ آنچه هنوز خوانده می‌شود دیده و چاپ می‌شود.\n"
    "آخرین نسخه پشتیبان سالم را بازیابی کنید: هنگام خروج، «تهيه نسخه پشتيبان» را علامت بزنید "
    "و در پنجره پشتیبان‌گیری، بازیابی را انتخاب کنید.");

// The records lie open to other users of the computer and this user cannot
// close them; %1 is the list of paths, one a line. The program goes on.
inline const QString kRecordsOpenToOthers = QStringLiteral(
    "پرونده‌های آزمودنی‌ها را کاربران دیگر این رایانه هم می‌توانند بخوانند یا تغییر دهند، "
    "و این برنامه اجازه ندارد دسترسی آن‌ها را ببندد:\n%1\n"
    "از صاحب این فایل‌ها یا مدیر رایانه بخواهید دسترسی را فقط به صاحب آن‌ها محدود کند. "
    "برنامه کار خود را ادامه می‌دهد.");

// The database lies on a network drive or share; %1 is its path. The engine's
// file locks are not safe there. The program goes on.
inline const QString kDatabaseOnNetwork = QStringLiteral(
    "فایل بانک اطلاعاتی روی درایو شبکه یا پوشهٔ اشتراکی رایانهٔ دیگری است:\n%1\n"
    "قفل فایل در شبکه مطمئن نیست و اگر دو برنامه هم‌زمان در آن بنویسند، پرونده‌ها ممکن است آسیب ببینند. "
    "فایل را روی دیسک همین رایانه نگه دارید؛ چند رایانه پرونده‌ها را از راه یک سرور به اشتراک می‌گذارند، "
    "نه با یک فایل مشترک.\n"
    "برنامه کار خود را ادامه می‌دهد.");

} // namespace pentarix::application_texts
