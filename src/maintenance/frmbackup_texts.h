/*
 * Holds the captions, messages, name parts and help lines that the backup window shows. They are
 * C++17 inline constants, so each one is a single object no matter how many files include the
 * header, and QStringLiteral builds each one when the program is compiled. Most of the texts are
 * Persian. A few captions, the filter description and one error title use Latin script. The
 * restore summary lines take a %1 placeholder, which QString::arg fills in. Nothing in this header
 * uses the texts itself.
 */
#pragma once

#include <QString>
#include <QStringList>

// The backup window's own texts, as the operator reads them.
namespace pentarix::frmbackup_texts {

// kCaption is the window title. The two "---" captions belong to b1 and b2, the buttons that open
// the file dialog. BACKUP and REASTOR label VisualButtonEx2 and VisualButtonEx3, the buttons that
// start a copy.
inline const QString kCaption = QStringLiteral("Back up ...  Reastor");
inline const QString kB1Caption = QStringLiteral("---");
inline const QString kVisualButtonEx2Caption = QStringLiteral("BACKUP");
inline const QString kB2Caption = QStringLiteral("---");
inline const QString kVisualButtonEx3Caption = QStringLiteral("REASTOR");
// Command1, which exits the window, and Command2, which only hides the help panel, carry the same
// word, so the two buttons read alike.
inline const QString kCommand1Caption = QStringLiteral("خروج");
inline const QString kCommand3Caption = QStringLiteral("راهنما");
inline const QString kCommand2Caption = QStringLiteral("خروج");

// The folder the dialogs start in, under the application folder.
inline const QString kBackFolder = QStringLiteral("Back");
// The dialog offers one kind of file: a description and its pattern.
inline const QString kFilterDescription = QStringLiteral("Database Backup ");
// This pattern matches kNameExtension below, so a proposed backup name is one of the files the
// dialog lists under its filter.
inline const QString kFilterPattern = QStringLiteral("*.mdbB");

// The proposed backup name: prefix, date, middle, clock, suffix, extension.
inline const QString kNamePrefix = QStringLiteral("در تاريخ");
inline const QString kNameMiddle = QStringLiteral(" ساعت)");
inline const QString kNameClose = QStringLiteral(")");
// The parts join in the order given above. With backupClockText giving "9.05", a proposed name
// ends in "9.05" followed by kNameClose and kNameExtension, which reads "9.05).mdbB".
inline const QString kNameExtension = QStringLiteral(".mdbB");

// Messages.
inline const QString kBackupPathMissing = QStringLiteral("لطفا مسير تهيه نسخه پشتيبان را وارد کنيد");
// kErrorTitle is in Persian, while kFailureTitle further down is the English word "Error". The two
// titles are separate texts.
inline const QString kErrorTitle = QStringLiteral("خطا");
// This is a yes/no question for a backup name that already exists. kReplaceRefused is the text for
// the answer that keeps the old file.
inline const QString kReplaceQuestion =
    QStringLiteral("فايل پشتيباني با اين نام قبلا ايجاد شده آيا ميخواهيد اين فايل را جايگزين کنيد؟");
inline const QString kReplaceRefused = QStringLiteral("عدم موفقيت در تهيه نسخه پشتيبان");
inline const QString kBackupDone = QStringLiteral("نسخه پشتيبان تهيه گرديد");
inline const QString kRestorePathMissing = QStringLiteral("لطفا مسير فايل مربوطه را وارد کنيد");
// This is the confirmation asked before a restore. kRestoreRefused, the text for declining it,
// keeps its trailing space.
inline const QString kRestoreQuestion = QStringLiteral("آيا ميخواهيد اطلاعات را بازيابي کنيد؟");
inline const QString kRestoreRefused = QStringLiteral("عدم موفقيت در بازيابي اطلاعات ");
inline const QString kRestoreDone = QStringLiteral("بازيابي اطلاعات انجام شد");
// These are the failure words shown when a copy fails. For a restore, kRestoreNotDone follows them
// to say that the database is unchanged.
inline const QString kCopyFailed = QStringLiteral("اشکال در ايجاد نسخه پشتيباني");
inline const QString kFailureTitle = QStringLiteral("Error");
// A copy of a damaged database would not restore: none is made.
inline const QString kBackupOfDamagedRefused = QStringLiteral(
    "فایل بانک اطلاعاتی آسیب دیده است و نسخه‌ای از آن قابل بازیابی نیست؛ نسخه پشتیبان تهیه نشد.\n"
    "آخرین نسخه پشتیبان سالم را بازیابی کنید.");
// Below the copy-failure words when the copy was a restore.
inline const QString kRestoreNotDone = QStringLiteral("اطلاعات بازیابی نشد و پایگاه داده همان است که بود.");
// Why a backup onto the database file itself is refused.
inline const QString kBackupIsTheDatabase =
    QStringLiteral("این نام همان فایل پایگاه دادهٔ برنامه است و نسخهٔ پشتیبان نمی‌تواند جای آن را بگیرد؛ نام "
                   "یا پوشهٔ دیگری برگزینید.");
// Beneath the restore question: what the restore would put in place of what.
inline const QString kRestoreBackupMade = QStringLiteral("نسخهٔ پشتیبان: ساخته‌شده در %1");
// Each %1 is filled by QString::arg. The Unreadable lines stand in for the count lines when a
// count cannot be read, and they take their own %1.
inline const QString kRestoreBackupCount = QStringLiteral("آزمودنی‌های نسخهٔ پشتیبان: %1");
inline const QString kRestoreBackupUnreadable = QStringLiteral("آزمودنی‌های نسخهٔ پشتیبان خوانده نشد: %1");
// The embedded \n puts the current count and the sentence about replacing the current data on two
// separate lines.
inline const QString kRestoreCurrentCount =
    QStringLiteral("آزمودنی‌های اطلاعات کنونی: %1\nاطلاعات کنونی جای خود را به نسخهٔ پشتیبان می‌دهد.");
inline const QString kRestoreCurrentUnreadable = QStringLiteral("آزمودنی‌های اطلاعات کنونی خوانده نشد: %1");
// This is advice given after a failed restore: close all forms except the main form and this
// window.
inline const QString kRestoreFailureAdvice = QStringLiteral("تمامي فرم ها را ببندبد به جز فرم اصلي و اين پنجره");

// The help panel, line by line; each line ends with a line break.
inline const QStringList kHelpLines = {
    QStringLiteral("اين قسمت از برنامه جهت پشتيبان گيري و "),
    QStringLiteral("برگرداندن "),
    QStringLiteral("برنامه به حالت قبلي باستفاده از فايل پشتيبان "),
    QStringLiteral("روش کار به اين صورت مي باشد که ابتدا بايد "),
    QStringLiteral("روي "),
    QStringLiteral("دکمه کنار بکاپ کليک کرده دريچه اي باز مي شود "),
    QStringLiteral("بعد محلي که بکاپ را مي خواهيم ذخيره نماييم "),
    QStringLiteral("مشخص مي کنيم و روي دکمه ذخيره کليک مي "),
    QStringLiteral("کنيم دريچه بسته ميشود بعد رويدکمه بکاپ "),
    QStringLiteral("کليک مي کنيم تا پيغام نسخه پشتيبان تهيه "),
    QStringLiteral("گرديد نمايان گردد "),
    QStringLiteral("سعي کنيد هر ازگاهي از برنامه خود بکاپ "),
    QStringLiteral("گيري "),
    QStringLiteral("کرده تا در صورتي که برنامه دچار مشکل کردد و "),
    QStringLiteral("يا "),
    QStringLiteral("نياز به تعويض ويندوز داشتيد پس از نصب "),
    QStringLiteral("مجدد "),
    QStringLiteral("برنامه بتوانيد اطلاعات خود را به حالت قبل "),
    QStringLiteral("برگردانيد "),
    QStringLiteral("توجه: در صورتيکه نياز به تعويض ويندوز "),
    QStringLiteral("داريد فايل پشتيبان از برنامه خود تهيه نموده و "),
    QStringLiteral("آنرا "),
    QStringLiteral("در محلي غير از درايوي که ويندوز را در آن "),
    QStringLiteral("نصب "),
    QStringLiteral("مي کنيد ذخيره نماييد و پس از نصب ويندوز "),
    QStringLiteral("آنرا "),
    QStringLiteral("بازيابي نماييد"),
    QStringLiteral("روش بازيابي کردن اطلاعات"),
    QStringLiteral("ابتدا روي دکمه کنار رستور کليک کرده دريچه "),
    QStringLiteral("اي "),
    QStringLiteral("باز مي شود آخرين فايل پشتيباني را که ذخيره "),
    QStringLiteral("نموده ايد انتخاب کرده روي اوپن کليک کرده "),
    QStringLiteral("سپس "),
    QStringLiteral("روي دکمه رستور کليک نماييد دريچه اي باز "),
    QStringLiteral("مي "),
    QStringLiteral("شود که آيا ميخواهيد اطلاعات را بازيابي کنيد "),
    QStringLiteral("روي بله کليک کنيد تا پيغام بازيابي "),
    QStringLiteral("اطلاعات "),
    QStringLiteral("انجام شد نمايان گردد"),
    QStringLiteral("موفق و پيروز باشيد"),
};

} // namespace pentarix::frmbackup_texts
