/*
 * Holds the Persian texts of the personality profile page and its button as inline QString
 * constants, so each is one object shared by every file that includes the header. Several carry %1
 * to %5 placeholders, which their users fill in the order the comments give.
 */
#pragma once

#include <QString>

// The texts of the personality profile page and of its button.
namespace pentarix::profile_texts {

// Also the caption of Command8, the scoring window's profile button.
inline const QString kTitle = QStringLiteral("نيمرخ شخصيت");

// Our own wording from here on.
inline const QString kGuard =
    QStringLiteral("ابتدا روی انتخاب آزمودنی کلیک کنید و کد آزمودنی را وارد کنید، سپس نیمرخ شخصیت را باز کنید.");
// Begins both failure messages of Command8_Click, followed by a line break and either the data
// error's description or kNotRegistered.
inline const QString kFailed = QStringLiteral("نیمرخ شخصیت آزمودنی ساخته نشد.");
// The caption of the progress window while figures are read for the profile.
inline const QString kReadingFigures = QStringLiteral("خواندن پاسخ‌نامه‌های مرکز برای نیمرخ شخصیت");
inline const QString kNotRegistered = QStringLiteral("مشخصات این آزمودنی در بانک اطلاعاتی پیدا نشد.");

inline const QString kCode = QStringLiteral("کد:");
inline const QString kGroup = QStringLiteral("گروه:");
inline const QString kGender = QStringLiteral("جنس:");
inline const QString kAge = QStringLiteral("سن:");
inline const QString kDate = QStringLiteral("تاریخ ثبت:");

// The score range is written into the text, not filled in.
inline const QString kChartHeading = QStringLiteral("نیمرخ پنج عامل (نمره خام از 10 تا 50)");
inline const QString kLegendBand = QStringLiteral("مربع تیره: نمره خام؛ نوار رنگی: یک خطای معیار اندازه‌گیری در دو سوی نمره");
inline const QString kLegendNoBand = QStringLiteral("مربع تیره: نمره خام؛ نوار خطای اندازه‌گیری کشیده نشد (پایین‌تر را ببینید)");

inline const QString kColumnFactor = QStringLiteral("عامل");
inline const QString kColumnScore = QStringLiteral("نمره خام");
inline const QString kColumnBand = QStringLiteral("دامنه خطای معیار");
inline const QString kColumnAlpha = QStringLiteral("آلفای کرونباخ");
inline const QString kColumnPercentile = QStringLiteral("رتبه درصدی");
inline const QString kColumnT = QStringLiteral("نمره T");
inline const QString kColumnLevel = QStringLiteral("سطح");
// A single dash, standing for no value.
inline const QString kNone = QStringLiteral("-");

inline const QString kLow = QStringLiteral("پایین");
inline const QString kAverage = QStringLiteral("متوسط");
inline const QString kHigh = QStringLiteral("بالا");
// "from %1 to %2"
inline const QString kRange = QStringLiteral("%1 تا %2");

// %1 the number of complete answer sheets.
inline const QString kReliable = QStringLiteral(
    "پایایی: آلفای کرونباخ هر عامل از %1 پاسخنامه کامل همین مرکز برآورد شده است؛ نوار هر نمره یک خطای معیار "
    "اندازه‌گیری (انحراف معیار ضرب در ریشه یک منهای آلفا) در دو سوی آن است.");
// Takes the same %1 count as kReliable. Its two adjacent literals join into one string, and the
// minimum it names is plain text, not a placeholder, so it follows no number the code uses.
inline const QString kNotReliable = QStringLiteral(
    "پایایی: این مرکز %1 پاسخنامه کامل دارد و برای برآورد آلفای کرونباخ دست‌کم 100 پاسخنامه لازم است؛ "
    "از این رو آلفا و نوار خطای اندازه‌گیری آورده نشده است.");

// %1 gender, %2 age band or all ages, %3 members, %4 first date, %5 last date.
inline const QString kNormUsed =
    QStringLiteral("گروه هنجار: %1، %2، %3 نفر از آزمودنی‌های نمره‌گذاری‌شده همین مرکز (بدون خود آزمودنی)، ثبت‌شده از %4 تا %5.");
// One possible %2 of kNormUsed; the age bands below are the others.
inline const QString kAllAges = QStringLiteral("همه سنین");
// Why the gender's group stands in for the age group. %1 members.
inline const QString kAgeGroupSmall = QStringLiteral(" گروه هم‌سن و هم‌جنس تنها %1 نفر بود و دست‌کم 30 نفر لازم است.");
// Starts with a blank, like kAgeGroupSmall, so it can follow another sentence directly.
inline const QString kAgeUnknown = QStringLiteral(" سن آزمودنی به صورت عدد ثبت نشده است.");
// Has no placeholder, unlike kNoNormSmall.
inline const QString kNoNormGender = QStringLiteral("هنجاری به کار نرفت: جنس آزمودنی ثبت نشده است، پس رتبه درصدی، نمره T و سطح داده نشد.");
// %1 members, %2 gender.
inline const QString kNoNormSmall = QStringLiteral(
    "هنجاری به کار نرفت: جز خود آزمودنی تنها %1 آزمودنی نمره‌گذاری‌شده با جنس «%2» در این مرکز هست و دست‌کم 30 نفر "
    "لازم است، پس رتبه درصدی، نمره T و سطح داده نشد.");
// %1 the factors' captions.
inline const QString kNoSpread = QStringLiteral(
    "در %1 نمره همه اعضای گروه هنجار یکسان است (انحراف معیار صفر)؛ نمره T و سطح در آن داده نشد.");
// A separator ending in a blank, for joining lists such as the factors' captions in kNoSpread's
// %1.
inline const QString kListSeparator = QStringLiteral("، ");
// Explains when kLow, kAverage and kHigh apply.
inline const QString kLevelsNote =
    QStringLiteral("سطح: پایین‌تر از نیم انحراف معیار زیر میانگین گروه هنجار «پایین»، بالاتر از نیم انحراف معیار بالای آن «بالا»، و میان این دو «متوسط».");

// Age bands for kNormUsed's %2, in rising order.
inline const QString kBandUpTo20 = QStringLiteral("تا 20 سال");
inline const QString kBand21To30 = QStringLiteral("21 تا 30 سال");
inline const QString kBand31To40 = QStringLiteral("31 تا 40 سال");
inline const QString kBand41To50 = QStringLiteral("41 تا 50 سال");
inline const QString kBandOver50 = QStringLiteral("بالای 50 سال");

inline const QString kCautionHeading = QStringLiteral("هشدار درباره شیوه پاسخ‌دهی:");
inline const QString kCautionSame = QStringLiteral(
    "همه 50 پاسخ یک گزینه را برگزیده‌اند؛ شاید پرسش‌ها با دقت خوانده نشده باشند و بهتر است نمره‌ها با احتیاط خوانده شوند.");
// %1 the number of middle answers.
inline const QString kCautionMiddle = QStringLiteral(
    "%1 پاسخ از 50 پاسخ گزینه میانی است؛ این الگو شاید از دودلی یا پرهیز از پاسخ روشن باشد و نمره‌ها را به میانه نزدیک‌تر نشان دهد.");
// Like kCautionSame, this needs no placeholder; only kCautionMiddle takes a count.
inline const QString kCautionEnds = QStringLiteral(
    "تنها دو گزینه کناری برگزیده شده است؛ این الگو شاید نمره‌ها را دورتر از میانه نشان دهد.");
inline const QString kNoCaution = QStringLiteral("الگویی در پاسخ‌ها دیده نشد که هشدار بخواهد.");

// Adjacent literals inside QStringLiteral join into one string with no separator, so each part
// except the last ends in a blank to keep the words apart.
inline const QString kNote = QStringLiteral(
    "این نیمرخ توصیفی است از آنچه آزمودنی در پرسشنامه درباره خود گزارش کرده و تشخیص نیست. هنجارها از "
    "آزمودنی‌های همین مرکز به دست آمده‌اند، نه از هنجار منتشرشده‌ای، و با ثبت آزمودنی‌های بیشتر تغییر می‌کنند. "
    "تفسیر این نیمرخ باید با نظر متخصص انجام شود.");

// The title of the profile document, distinct from kTitle on the button.
inline const QString kDocumentTitle = QStringLiteral("نیمرخ شخصیت آزمودنی");

} // namespace pentarix::profile_texts
