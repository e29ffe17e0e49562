/*
 * Builds the one-page personality profile of an examinee as a report document and shows it.
 * profilePageOf looks the examinee up in the store and computes the figures; layout then fills a
 * single report header section, sized to the page body, in a fixed order: identity block, chart,
 * table of figures and lines of words. setPage swaps that document into the held report, and Show
 * displays it. The helpers in profile_format give the number formats the table uses, and
 * dataRProfile hands out one shared instance.
 */
#include "scoring/data_r_profile.h"
#include "data/left_to_right.h"

#include "platform/fonts.h"
#include "figures/clinic_figures.h"
#include "scoring/frmk_lid_texts.h"
#include "scoring/profile_texts.h"

#include <QColor>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace pentarix {

namespace texts = profile_texts;

namespace profile_format {

namespace {

// A minus sign stays at the number's left in a line read right to left.
QString isolated(const QString& number, double value) {
    // Zero and positive values come back unchanged; only a value below zero passes through
    // leftToRight, so 4.2 stays as it is while -4.2 is wrapped.
    return value < 0 ? leftToRight(number) : number;
}

} // namespace

QString percentile(double value) {
    // std::lround rounds halves away from zero, so 37.5 prints as 38; unlike the other formats,
    // this one never passes through isolated.
    return QString::number(std::lround(value));
}
QString tScore(double value) {
    // Rounds to a whole number first, for example 49.5 gives 50, and decides the wrap from the
    // unrounded value.
    return isolated(QString::number(std::lround(value)), value);
}
QString alpha(double value) {
    // QString::number ignores the locale, so the decimal separator is a point; 0.847 prints as
    // 0.85.
    return isolated(QString::number(value, 'f', 2), value);
}
QString tenth(double value) {
    // One decimal, used for the ends of the error band in the table: 31.26 prints as 31.3.
    return isolated(QString::number(value, 'f', 1), value);
}

} // namespace profile_format

namespace {

using profile::kFactors;

// Paper and margins: A4, the body 9906 twips wide.
constexpr int kBodyWidth = 9906;
constexpr int kMargin = 1000;

// The chart: the 10 .. 50 scale between these two x positions, one row per
// factor, the raw score at the left of the scale and the caption at its right.
constexpr int kScaleLeft = 900;
// The scale spans 7300 - 900 = 6400 twips, which xOf spreads evenly over the score range.
constexpr int kScaleRight = 7300;
constexpr int kCaptionLeft = 7500;
constexpr int kChartTop = 2500;
constexpr int kChartRowsTop = 2850;
// Each factor row is 520 twips tall, and its mark, band and labels are centred on the row's
// middle.
constexpr int kChartRow = 520;

// The table of figures, columns from the right.
struct Column {
    const QString* caption;
    int width;
};
constexpr int kTableTop = 6100;
constexpr int kTableHeader = 480;
constexpr int kTableRow = 400;

const QColor kInk(0x1F, 0x3A, 0x68);
const QColor kBand(0xB7, 0xD3, 0xEE);
const QColor kGrid(0xC8, 0xC8, 0xC8);
const QColor kHeaderGround(0xE4, 0xE4, 0xE4);
const QColor kNoteGround(0xF4, 0xF4, 0xF4);

// Indexed by factor number, in the same order as Profile::factors; the chart, the table and the
// no-spread line all take their captions from here.
const QString* const kCaptions[kFactors] = {&frmk_lid_texts::kCaptionE, &frmk_lid_texts::kCaptionA,
                                            &frmk_lid_texts::kCaptionC, &frmk_lid_texts::kCaptionES,
                                            &frmk_lid_texts::kCaptionO};

// Clamps the score to the scale, then maps it linearly onto x. With the scale of 10 .. 50, a score
// of 30 gives 900 + 20 * 6400 / 40 = 4100, and a score of 60 is clamped to 50 and gives 7300.
double xOf(double score) {
    const double clamped = std::clamp(score, double(profile::kLowestScore), double(profile::kHighestScore));
    return kScaleLeft + (clamped - profile::kLowestScore) * (kScaleRight - kScaleLeft) /
                            double(profile::kHighestScore - profile::kLowestScore);
}

// Each text on the page uses the Nazanin face; right-aligned and bold unless the caller says
// otherwise, with every other style field left at its default.
report::TextStyle style(double points, report::Align align = report::Align::Right, bool bold = true) {
    report::TextStyle s;
    s.font = fonts::nazanin(points, bold);
    s.align = align;
    return s;
}

// An enum value that no case lists falls through to an empty string.
QString bandText(profile::AgeBand band) {
    switch (band) {
    case profile::AgeBand::UpTo20:
        return texts::kBandUpTo20;
    case profile::AgeBand::From21To30:
        return texts::kBand21To30;
    case profile::AgeBand::From31To40:
        return texts::kBand31To40;
    case profile::AgeBand::From41To50:
        return texts::kBand41To50;
    case profile::AgeBand::Over50:
        return texts::kBandOver50;
    }
    return QString();
}

QString levelText(profile::Level level) {
    switch (level) {
    case profile::Level::Low:
        return texts::kLow;
    case profile::Level::Average:
        return texts::kAverage;
    case profile::Level::High:
        return texts::kHigh;
    }
    return QString();
}

// The page's lines of words: reliability, the norm group, factors without
// spread, the levels, the cautions.
QString reliabilityLine(const profile::Profile& p) {
    // Picks the reliable or the unreliable wording, and fills its placeholder with the count of
    // complete sheets.
    return (p.reliable ? texts::kReliable : texts::kNotReliable).arg(p.completeSheets);
}

// With no norm, the text names the reason: a missing gender has its own wording, and any other
// reason gives the small-group text with the group's size and gender. A Gender-only norm gets an
// extra sentence on the age group.
QString normLine(const profile::Profile& p) {
    using Kind = profile::NormChoice::Kind;
    const profile::NormChoice& n = p.norm;
    if (n.kind == Kind::None) {
        if (n.why == profile::NormChoice::Why::NoGender) return texts::kNoNormGender;
        return texts::kNoNormSmall.arg(n.group.members).arg(n.gender);
    }
    // The two-string arg fills the two lowest placeholders, and each later arg fills the next
    // lowest one. n.band is dereferenced only for GenderAndAge, so that kind must carry a band.
    QString line =
        texts::kNormUsed.arg(n.gender, n.kind == Kind::GenderAndAge ? bandText(*n.band) : texts::kAllAges)
            .arg(n.group.members)
            .arg(n.firstDate, n.lastDate);
    if (n.kind == Kind::Gender) {
        line += n.ageGroupMembers ? texts::kAgeGroupSmall.arg(*n.ageGroupMembers) : texts::kAgeUnknown;
    }
    return line;
}

QString noSpreadLine(const profile::Profile& p) {
    // With no norm the line is empty, and addParagraph then skips it without leaving a gap.
    if (p.norm.kind == profile::NormChoice::Kind::None) return QString();
    QStringList factors;
    for (int f = 0; f < kFactors; ++f) {
        const profile::FactorFigures& figures = p.factors[static_cast<std::size_t>(f)];
        // A factor with no T score is named here; the captions are joined with the list separator.
        if (!figures.t) factors << *kCaptions[f];
    }
    return factors.isEmpty() ? QString() : texts::kNoSpread.arg(factors.join(texts::kListSeparator));
}

QStringList cautionLines(const profile::Profile& p) {
    // No caution figures at all means no heading and no lines. Figures with nothing flagged give
    // the single no-caution line.
    if (!p.cautions) return {};
    const profile::Cautions& c = *p.cautions;
    if (!c.any()) return {texts::kNoCaution};
    QStringList lines;
    // One option throughout says all there is: the other two follow from it.
    if (c.sameOption) return {texts::kCautionSame};
    // Many middle answers and answers only at the ends can both be reported, each on its own line.
    if (c.manyMiddle) lines << texts::kCautionMiddle.arg(c.middleAnswers);
    if (c.endsOnly) lines << texts::kCautionEnds;
    return lines;
}

void addIdentity(report::Section& s, const ProfilePage& page) {
    // The title spans the full body width at the top; the clinic name under it shrinks to fit one
    // line instead of wrapping.
    s.addLabel(QStringLiteral("Title"), QRect(0, 0, kBodyWidth, 700), texts::kTitle, [] {
        report::TextStyle t;
        t.font = fonts::titr(18);
        return t;
    }());
    report::TextStyle clinic = style(12, report::Align::Center);
    clinic.shrinkToFit = true;
    clinic.wordWrap = false;
    s.addLabel(QStringLiteral("ClinicName"), QRect(0, 720, kBodyWidth, 450), page.clinicName, clinic);
    s.addRule(QStringLiteral("TitleRule"), QPoint(0, 1250), kBodyWidth, 0, 15);

    // Right to left: each caption with its value at its left.
    struct Pair {
        const char* name;
        const QString& caption;
        const QString& value;
        int width;
        int captionWidth;
    };
    // The widths sum to 9906, the body width, so the five pairs fill the row exactly. For Code,
    // the caption sits at 9286..9906 and the value at 7756 with width 2150 - 620 - 60 = 1470,
    // leaving a 60-twip gap before its caption.
    const Pair pairs[] = {{"Code", texts::kCode, page.code, 2150, 620},
                          {"Group", texts::kGroup, page.group, 1500, 620},
                          {"Gender", texts::kGender, page.gender, 1700, 620},
                          {"Age", texts::kAge, page.age, 1300, 620},
                          {"Date", texts::kDate, page.date, 3256, 1050}};
    int right = kBodyWidth;
    for (const Pair& pair : pairs) {
        const QString name = QLatin1String(pair.name);
        s.addLabel(name + QStringLiteral("Caption"),
                   QRect(right - pair.captionWidth, 1380, pair.captionWidth, 420), pair.caption, style(11));
        report::TextStyle value = style(11, report::Align::Right, false);
        value.shrinkToFit = true;
        value.wordWrap = false;
        s.addLabel(name + QStringLiteral("Value"),
                   QRect(right - pair.width, 1380, pair.width - pair.captionWidth - 60, 420), pair.value,
                   value);
        // The next pair starts where this one ended, moving leftwards.
        right -= pair.width;
    }
    s.addRule(QStringLiteral("IdentityRule"), QPoint(0, 1900), kBodyWidth, 0, 8);
}

void addChart(report::Section& s, const profile::Profile& p) {
    s.addLabel(QStringLiteral("ChartHeading"), QRect(0, 2000, kBodyWidth, 420), texts::kChartHeading,
               style(12));
    // With five factors the rows end at 2850 + 5 * 520 = 5450; the grid lines run down to here and
    // the legend sits under it.
    const int bottom = kChartRowsTop + kFactors * kChartRow;
    // One tick label and grid line every 5 points. Lines at multiples of 10 are wider, and the
    // line at 30 is darker.
    for (int score = profile::kLowestScore; score <= profile::kHighestScore; score += 5) {
        const int x = static_cast<int>(std::lround(xOf(score)));
        s.addLabel(QStringLiteral("Tick%1").arg(score), QRect(x - 250, kChartTop, 500, 320),
                   QString::number(score), style(9, report::Align::Center, false));
        // Lines of the chart are thin rectangles, not rules: rules go over
        // everything else on a page, and the marks must stay on top.
        const int width = score % 10 == 0 ? 10 : 6;
        s.addRectangle(QStringLiteral("Grid%1").arg(score),
                       QRect(x - width / 2, kChartRowsTop, width, bottom - kChartRowsTop),
                       score == 30 ? QColor(0x90, 0x90, 0x90) : kGrid);
    }
    for (int f = 0; f < kFactors; ++f) {
        const profile::FactorFigures& figures = p.factors[static_cast<std::size_t>(f)];
        // The row's vertical centre: the first factor's middle is 2850 + 260 = 3110.
        const int middle = kChartRowsTop + f * kChartRow + kChartRow / 2;
        const QString n = QString::number(f);
        s.addLabel(QStringLiteral("ChartCaption") + n,
                   QRect(kCaptionLeft, middle - 210, kBodyWidth - kCaptionLeft, 420), *kCaptions[f],
                   style(11));
        // The raw score goes in the 700 twips left of the scale.
        s.addLabel(QStringLiteral("ChartScore") + n, QRect(0, middle - 210, kScaleLeft - 200, 420),
                   QString::number(figures.score), style(12, report::Align::Center));
        s.addRectangle(QStringLiteral("Track") + n,
                       QRect(kScaleLeft, middle - 5, kScaleRight - kScaleLeft, 10), QColor(0x70, 0x70, 0x70));
        // The band covers score ± SEM. xOf clamps both ends to the scale, and the minimum width of
        // 20 keeps a tiny SEM visible.
        if (figures.sem) {
            const int from = static_cast<int>(std::lround(xOf(figures.score - *figures.sem)));
            const int to = static_cast<int>(std::lround(xOf(figures.score + *figures.sem)));
            s.addRectangle(QStringLiteral("Band") + n,
                           QRect(from, middle - 120, std::max(to - from, 20), 240), kBand);
        }
        const int x = static_cast<int>(std::lround(xOf(figures.score)));
        s.addRectangle(QStringLiteral("Mark") + n, QRect(x - 85, middle - 85, 170, 170), kInk);
    }
    // The legend mentions the band only if at least one factor has one.
    const bool banded =
        std::any_of(p.factors.begin(), p.factors.end(), [](const auto& f) { return f.sem.has_value(); });
    s.addLabel(QStringLiteral("Legend"), QRect(0, bottom + 80, kBodyWidth, 380),
               banded ? texts::kLegendBand : texts::kLegendNoBand, style(9.5, report::Align::Right, false));
}

void addTable(report::Section& s, const profile::Profile& p) {
    // The widths sum to 9906, so the last column ends at x 0, where ColumnRuleLast is drawn.
    const Column columns[] = {{&texts::kColumnFactor, 2306},     {&texts::kColumnScore, 1000},
                              {&texts::kColumnBand, 1800},       {&texts::kColumnAlpha, 1200},
                              {&texts::kColumnPercentile, 1200}, {&texts::kColumnT, 1000},
                              {&texts::kColumnLevel, 1400}};
    // With five factors: 6100 + 480 + 5 * 400 = 8580.
    const int bottom = kTableTop + kTableHeader + kFactors * kTableRow;
    s.addRectangle(QStringLiteral("TableHeader"), QRect(0, kTableTop, kBodyWidth, kTableHeader),
                   kHeaderGround);
    int right = kBodyWidth;
    int c = 0;
    for (const Column& column : columns) {
        s.addLabel(QStringLiteral("Head%1").arg(c),
                   QRect(right - column.width, kTableTop + 40, column.width, kTableHeader - 60),
                   *column.caption, style(10, report::Align::Center));
        for (int f = 0; f < kFactors; ++f) {
            const profile::FactorFigures& figures = p.factors[static_cast<std::size_t>(f)];
            QString cell;
            // The case number is the column's position in columns, so reordering that array means
            // reordering these cases.
            switch (c) {
            case 0:
                cell = *kCaptions[f];
                break;
            case 1:
                cell = QString::number(figures.score);
                break;
            case 2:
                if (figures.sem) {
                    // The range is clamped to the scale, as the chart's band is, and printed to
                    // one decimal.
                    cell = texts::kRange.arg(profile_format::tenth(std::max<double>(
                                                 profile::kLowestScore, figures.score - *figures.sem)),
                                             profile_format::tenth(std::min<double>(
                                                 profile::kHighestScore, figures.score + *figures.sem)));
                }
                break;
            case 3:
                if (figures.alpha) cell = profile_format::alpha(*figures.alpha);
                break;
            case 4:
                if (figures.percentile) cell = profile_format::percentile(*figures.percentile);
                break;
            case 5:
                if (figures.t) cell = profile_format::tScore(*figures.t);
                break;
            case 6:
                if (figures.level) cell = levelText(*figures.level);
                break;
            }
            // Any figure that is missing shows as the none text instead of a blank cell.
            if (cell.isEmpty()) cell = texts::kNone;
            s.addLabel(QStringLiteral("Cell%1_%2").arg(f).arg(c),
                       QRect(right - column.width, kTableTop + kTableHeader + f * kTableRow + 30,
                             column.width, kTableRow - 40),
                       cell, style(10.5, report::Align::Center, c == 0));
        }
        // A vertical rule at each column's right edge; the loop never reaches the left edge of the
        // last column.
        s.addRule(QStringLiteral("ColumnRule%1").arg(c), QPoint(right, kTableTop), 0, bottom - kTableTop, 8);
        right -= column.width;
        ++c;
    }
    s.addRule(QStringLiteral("ColumnRuleLast"), QPoint(0, kTableTop), 0, bottom - kTableTop, 8);
    s.addRule(QStringLiteral("TableTop"), QPoint(0, kTableTop), kBodyWidth, 0, 8);
    // kFactors + 1 horizontal rules: the header's bottom, then the bottom of each row.
    for (int f = 0; f <= kFactors; ++f) {
        s.addRule(QStringLiteral("RowRule%1").arg(f), QPoint(0, kTableTop + kTableHeader + f * kTableRow),
                  kBodyWidth, 0, 8);
    }
}

// The lines of words under the table, each in a box of its own height.
int addParagraph(report::Section& s, const QString& name, const QString& text, int top, int height,
                 const report::TextStyle& st) {
    // Empty text adds nothing and returns top unchanged, so a skipped line leaves no gap.
    // Otherwise the next box starts 80 twips below this one.
    if (text.isEmpty()) return top;
    report::TextStyle wrapped = st;
    wrapped.shrinkToFit = true;
    s.addLabel(name, QRect(0, top, kBodyWidth, height), text, wrapped);
    return top + height + 80;
}

void addWords(report::Section& s, const profile::Profile& p) {
    // Starts 200 twips under the table: 8580 + 200 = 8780 with five factors.
    int top = kTableTop + kTableHeader + kFactors * kTableRow + 200;
    const report::TextStyle body = style(10.5, report::Align::Right, false);
    top = addParagraph(s, QStringLiteral("Reliability"), reliabilityLine(p), top, 720, body);
    top = addParagraph(s, QStringLiteral("Norm"), normLine(p), top, 720, body);
    top = addParagraph(s, QStringLiteral("NoSpread"), noSpreadLine(p), top, 400, body);
    // The levels note appears only when a norm was applied.
    if (p.norm.kind != profile::NormChoice::Kind::None) {
        top = addParagraph(s, QStringLiteral("Levels"), texts::kLevelsNote, top, 720, body);
    }
    const QStringList cautions = cautionLines(p);
    if (!cautions.isEmpty()) {
        top = addParagraph(s, QStringLiteral("CautionHeading"), texts::kCautionHeading, top, 380, style(11));
        for (int i = 0; i < cautions.size(); ++i) {
            top = addParagraph(s, QStringLiteral("Caution%1").arg(i), cautions[i], top, 720, body);
        }
    }
    report::TextStyle note = style(10.5, report::Align::Right, false);
    note.background = kNoteGround;
    // The note sits at 13400, or lower when the words run past it: a top of 12000 still puts it at
    // 13400, while a top of 13500 puts it at 13600.
    addParagraph(s, QStringLiteral("Note"), texts::kNote, std::max(top + 100, 13400), 1100, note);
}

} // namespace

report::ReportDocument DataRProfile::layout(const ProfilePage& page) {
    report::ReportDocument doc;
    doc.title = texts::kDocumentTitle;
    doc.page.leftMargin = kMargin;
    doc.page.rightMargin = kMargin;
    doc.page.topMargin = 800;
    doc.page.bottomMargin = 800;
    doc.page.bodyWidth = kBodyWidth;
    report::Section& s = doc.reportHeader();
    // A single section spans the whole printable height, and every element is placed by absolute
    // position within it.
    s.setHeight(doc.page.paperHeight - doc.page.topMargin - doc.page.bottomMargin);
    // The parts add elements in this order. Each part uses fixed positions, except the words,
    // which stack.
    addIdentity(s, page);
    addChart(s, page.figures);
    addTable(s, page.figures);
    addWords(s, page.figures);
    return doc;
}

DataRProfile::DataRProfile() : report_(report::ReportDocument()) {}

void DataRProfile::setPage(const ProfilePage& page) {
    // The whole document is rebuilt for each examinee, because the marks and bands depend on the
    // scores.
    report_.document() = layout(page);
}

void DataRProfile::Show() {
    report_.Show();
}

std::optional<ProfilePage> profilePageOf(DataStore& store, const QString& code, const profile::Scores& shown,
                                         const QString& clinicName) {
    // The clinic's current sheets and norms, against which this examinee's figures are computed.
    const profile::ClinicFigures& clinic = profile::ClinicFigures::current(store);
    const std::optional<profile::StoredExaminee> e = profile::ClinicFigures::examinee(store, code);
    // An unknown code gives no page at all.
    if (!e) return std::nullopt;
    ProfilePage page;
    page.clinicName = clinicName;
    page.code = code;
    page.group = e->group;
    page.gender = e->gender;
    page.age = e->age;
    page.date = e->date;
    // The scores shown in the window are combined with the stored sheet and the clinic's sheets
    // and norms.
    page.figures =
        profile::profileOf(shown, e->sheet, e->member, e->counted, clinic.sheets(), clinic.norms());
    return page;
}

DataRProfile& dataRProfile() {
    // Never destroyed, as the other reports: it holds fonts.
    static DataRProfile* report = new DataRProfile();
    return *report;
}

} // namespace pentarix
