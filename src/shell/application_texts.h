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

} // namespace pentarix::application_texts
