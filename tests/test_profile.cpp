// The personality profile: its statistics against hand-made tables and
// against Python's statistics module reading the same file, the copy of the
// clinic's figures against a fresh computation as the file changes, and the
// page itself read back from its PDF.
#include "data/record_view.h"
#include "data/value_text.h"
#include "platform/report/preview_window.h"
#include "report_text.h"
#include "figures/clinic_figures.h"
#include "scoring/data_r1.h"
#include "scoring/data_r_profile.h"
#include "scoring/frmk_lid.h"
#include "scoring/kept_figures.h"
#include "scoring/frmk_lid_texts.h"
#include "figures/profile_statistics.h"
#include "scoring/profile_texts.h"
#include "support/app_folder.h"
#include "support/scripted_modal.h"
#include "support/shots.h"
#include "figures/item_key.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

#include <cctype>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

using pentarix::RecordView;
using pentarix::test::AppFolder;
using pentarix::test::ScriptedModal;
namespace profile = pentarix::profile;

namespace {

// Turns a case's name into a gtest parameter name, which may hold only letters, digits and
// underscores, so "ties count half" becomes "ties_count_half". The cast to unsigned char keeps
// isalnum defined for bytes above 127.
std::string named(const char* name) {
    std::string s = name;
    for (char& c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return s;
}

// --- Hand tables: one norm group's figures.

struct GroupCase {
    // Readable label of the case; named() turns it into the suffix of the test's name.
    const char* name;
    std::vector<int> scores; // the group, the examinee not among them
    // The examinee's score, judged against the group built from scores alone.
    int x;
    // Expected percentile rank on a 0 to 100 scale.
    double percentile;
    // Expected T score. It is empty where the group's scores have no spread, as in both
    // zero-spread cases.
    std::optional<double> t;
    std::optional<profile::Level> level;
};

class NormFigures : public ::testing::TestWithParam<GroupCase> {};

// Builds a ScoreCounts from the group alone and checks the three figures for x. The expected
// values follow percentile = 100 × (below + half of equal) / n, T = 50 + 10 × (x − M) / SD with
// the sample SD, and average while |x − M| ≤ SD / 2. In "ties count half", {20, 20, 20, 30} with x
// 20 has none below and three equal, giving 100 × 1.5 / 4 = 37.5. M is 22.5 and SD is 5, so T =
// 45.
TEST_P(NormFigures, MatchTheHandComputation) {
    const GroupCase& c = GetParam();
    profile::ScoreCounts group;
    for (int s : c.scores)
        group.add(s);
    // The 1e-9 tolerance allows only floating rounding; the hand values such as 100.0 / 3 are
    // computed the same way.
    EXPECT_NEAR(group.percentileRank(c.x), c.percentile, 1e-9);
    const std::optional<double> t = group.tScore(c.x);
    // Whether a value is present must match first, so the dereference below only runs when both
    // sides hold a value.
    ASSERT_EQ(t.has_value(), c.t.has_value());
    if (t) {
        EXPECT_NEAR(*t, *c.t, 1e-9);
    }
    // Level compares 4 × d² with the variance. For {10, 20, 30} and x 14, d is −6 and 144 exceeds
    // 100, so the level is low. At x 15, 4 × 25 is exactly 100 and stays average. In the ties case
    // 4 × 2.5² = 25 equals the variance 25, which is also average.
    EXPECT_EQ(group.level(c.x), c.level);
}

using L = profile::Level;
// Group {10, 20, 30}: M 20, SD 10, the bands' edges at 15 and 25.
INSTANTIATE_TEST_SUITE_P(
    Profile, NormFigures,
    ::testing::Values(
        GroupCase{"below everyone", {10, 20, 30}, 10, 100.0 * 0.5 / 3, 40.0, L::Low},
        GroupCase{
            "ties count half", {20, 20, 20, 30}, 20, 100.0 * 1.5 / 4, 50.0 - 10.0 * 2.5 / 5.0, L::Average},
        GroupCase{"low edge is average", {10, 20, 30}, 15, 100.0 / 3, 45.0, L::Average},
        GroupCase{"just below the low edge", {10, 20, 30}, 14, 100.0 / 3, 44.0, L::Low},
        GroupCase{"high edge is average", {10, 20, 30}, 25, 200.0 / 3, 55.0, L::Average},
        GroupCase{"just above the high edge", {10, 20, 30}, 26, 200.0 / 3, 56.0, L::High},
        GroupCase{"above everyone", {10, 20, 30}, 50, 100.0, 80.0, L::High},
        GroupCase{
            "zero spread has no T and no level", {33, 33, 33, 33}, 40, 100.0, std::nullopt, std::nullopt},
        GroupCase{"zero spread, same score", {33, 33, 33}, 33, 50.0, std::nullopt, std::nullopt}),
    [](const auto& info) { return named(info.param.name); });

// Each age goes through ageBandOf as text, as the records store it. Surrounding spaces are ignored
// (" 21 "), and 20, 30, 40 and 50 each close their own band. Empty text, text with a non-digit and
// four-digit text give no band.
TEST(Profile, AgeBandsHaveTheirEdgesWhereTheyAreNamed) {
    using B = profile::AgeBand;
    // Pairs an age string with the band expected for it, or nullopt where none applies.
    const std::vector<std::pair<const char*, std::optional<B>>> cases = {
        {"7", B::UpTo20},      {"20", B::UpTo20},     {" 21 ", B::From21To30}, {"30", B::From21To30},
        {"31", B::From31To40}, {"40", B::From31To40}, {"41", B::From41To50},   {"50", B::From41To50},
        {"51", B::Over50},     {"104", B::Over50},    {"", std::nullopt},      {"3a", std::nullopt},
        {"سی", std::nullopt},  {"1000", std::nullopt}};
    // The age is streamed into the failure message so a failing case can be told apart from the
    // others.
    for (const auto& [age, band] : cases)
        EXPECT_EQ(profile::ageBandOf(QString::fromUtf8(age)), band) << age;
}

// --- Hand tables: the response-style cautions of one sheet.

// The stored values of a sheet whose every item chose the option the
// function gives, keyed as the test window keys them.
profile::AnswerSheet sheetOfOptions(const std::function<int(int item)>& option) {
    // Value-initialised, so a slot the loop did not set would stay 0; the loop sets all 50.
    profile::AnswerSheet sheet{};
    // Items are numbered 1 to 50 while the sheet is indexed from 0, hence item − 1.
    for (int item = 1; item <= 50; ++item) {
        // ItemKey turns the option chosen into the value stored for that item's direction, so one
        // option gives different stored values on forward and reversed items. The cases are
        // written in options, and cautionsOf is expected to judge options rather than raw stored
        // values.
        sheet[static_cast<std::size_t>(item - 1)] =
            pentarix::ItemKey::valueOf(option(item), pentarix::ItemKey::directionOf(item));
    }
    return sheet;
}

// option maps an item number to the option 1 to 5 chosen for it; the three flags are the cautions
// expected.
struct CautionCase {
    const char* name;
    std::function<int(int)> option;
    bool same, middle, ends;
};

class Cautions : public ::testing::TestWithParam<CautionCase> {};

// Each flag is checked on its own, so one sheet may raise several: a sheet of all first options
// raises both sameOption and endsOnly.
TEST_P(Cautions, FollowTheOptionsChosen) {
    const CautionCase& c = GetParam();
    // The sheet passes through sheetOfOptions, so it is keyed exactly as the test window stores
    // answers.
    const profile::Cautions found = profile::cautionsOf(sheetOfOptions(c.option));
    EXPECT_EQ(found.sameOption, c.same);
    EXPECT_EQ(found.manyMiddle, c.middle);
    EXPECT_EQ(found.endsOnly, c.ends);
}

// "twenty middle answers" takes option 3 on items 1 to 20 and 1 or 2 elsewhere. That is 20
// middles, which raises manyMiddle, while 19 does not, so 20 is the threshold. Option 2 keeps it
// from being ends only. In "a varied sheet", 1 + 7i mod 5 runs through all five options, ten times
// each, so ten middles raise nothing.
INSTANTIATE_TEST_SUITE_P(
    Profile, Cautions,
    ::testing::Values(
        // Stored 1 on forward items and 5 on reversed ones: one option throughout.
        CautionCase{"all the first option", [](int) { return 1; }, true, false, true},
        CautionCase{"all the last option", [](int) { return 5; }, true, false, true},
        CautionCase{"all the middle option", [](int) { return 3; }, true, true, false},
        CautionCase{"twenty middle answers", [](int i) { return i <= 20 ? 3 : 1 + i % 2; }, false, true,
                    false},
        CautionCase{"nineteen middle answers", [](int i) { return i <= 19 ? 3 : 1 + i % 2; }, false, false,
                    false},
        CautionCase{"both ends only", [](int i) { return i % 3 == 0 ? 5 : 1; }, false, false, true},
        CautionCase{"a varied sheet", [](int i) { return 1 + (i * 7) % 5; }, false, false, false}),
    [](const auto& info) { return named(info.param.name); });

// --- Hand tables: which norm group is used.

profile::Member member(const QString& gender, int age, int score,
                       const QString& date = QStringLiteral("1403/01/01")) {
    // Gives every factor the same score, so factor 0 stands for all five in the checks. The band
    // comes from ageBandOf on the number's text, the same path stored ages take.
    profile::Member m;
    m.gender = gender;
    m.band = profile::ageBandOf(QString::number(age));
    m.date = date;
    m.scores = {score, score, score, score, score};
    return m;
}

// Counts of the members around one examinee, and the choice expected from them.
struct ChoiceCase {
    const char* name;
    int sameAge;     // members of the examinee's gender and age band, himself not among them
    int otherAge;    // members of his gender in other bands
    int otherGender; // members of the other gender and his band
    bool counted;    // whether he is himself a member
    // The kind of group expected to be chosen.
    profile::NormChoice::Kind kind;
    // Size of the group reported; the "twenty nine" cases show it is reported even when the kind
    // is None.
    int members;
};

class NormChoice : public ::testing::TestWithParam<ChoiceCase> {};

// Same-band members score 20 to 26 (20 + i % 7), members of other bands 30, the other gender 40
// and the examinee 50. A 50 in the chosen group could therefore only be him. His age 27 and the
// same-band age 25 both fall in 21 to 30. A group qualifies at 30 members: his gender and band
// first, then his whole gender, else none.
TEST_P(NormChoice, TakesTheNarrowestGroupOfThirty) {
    const ChoiceCase& c = GetParam();
    profile::NormGroups groups;
    for (int i = 0; i < c.sameAge; ++i)
        groups.add(member(QStringLiteral("زن"), 25, 20 + i % 7));
    for (int i = 0; i < c.otherAge; ++i)
        groups.add(member(QStringLiteral("زن"), 45, 30));
    for (int i = 0; i < c.otherGender; ++i)
        groups.add(member(QStringLiteral("مرد"), 25, 40));
    const profile::Member self = member(QStringLiteral("زن"), 27, 50);
    // When counted he is also in the groups, and choose is told so by its second argument; the
    // expected sizes never include him.
    if (c.counted) groups.add(self);
    const profile::NormChoice choice = groups.choose(self, c.counted);
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.group.members, c.members);
    // He is never his own norm: no member of the group used scored 50.
    if (c.kind != profile::NormChoice::Kind::None) {
        // equal(50) counts the group's members who scored exactly 50 on the first factor.
        EXPECT_EQ(choice.group.factors[0].equal(50), 0);
    }
}

using K = profile::NormChoice::Kind;
// With 29 of his band and 5 elsewhere, the band misses 30 but the gender reaches 34. With 20 + 9 =
// 29 nothing qualifies, and the 50 of the other gender never count toward his group.
INSTANTIATE_TEST_SUITE_P(
    Profile, NormChoice,
    ::testing::Values(
        ChoiceCase{"thirty of his age", 30, 5, 50, true, K::GenderAndAge, 30},
        ChoiceCase{"twenty nine of his age, thirty four of his gender", 29, 5, 50, true, K::Gender, 34},
        ChoiceCase{"twenty nine of his gender", 20, 9, 50, true, K::None, 29},
        ChoiceCase{"thirty of his gender", 20, 10, 50, true, K::Gender, 30},
        ChoiceCase{"thirty of his age, himself not scored", 30, 0, 0, false, K::GenderAndAge, 30},
        ChoiceCase{"twenty nine besides himself", 29, 0, 0, true, K::None, 29}),
    [](const auto& info) { return named(info.param.name); });

// Forty members of one gender, aged 20 to 59, all scoring 30. An empty gender gives no norm, with
// NoGender as the reason. A known gender without a band uses the whole gender, all 40 because he
// is not counted, and reports no size for an age group.
TEST(Profile, NoGenderNoNormAndUnknownAgeFallsBackToTheGender) {
    profile::NormGroups groups;
    for (int i = 0; i < 40; ++i)
        groups.add(member(QStringLiteral("مرد"), 20 + i, 30));
    profile::Member anonymous = member(QString(), 30, 30);
    EXPECT_EQ(groups.choose(anonymous, false).why, profile::NormChoice::Why::NoGender);
    profile::Member ageless = member(QStringLiteral("مرد"), 30, 30);
    // Clearing the band after construction stands for an age that could not be read.
    ageless.band.reset();
    const profile::NormChoice choice = groups.choose(ageless, false);
    EXPECT_EQ(choice.kind, K::Gender);
    EXPECT_FALSE(choice.ageGroupMembers.has_value());
    EXPECT_EQ(choice.group.members, 40);
}

// Thirty members dated 1402/05/10 to 1402/05/18 (day 10 + i % 9). The examinee's own earlier date
// must not become the first date, so the dates are taken from the group used, not from everyone
// added.
TEST(Profile, DatesOfTheGroupLeaveTheExamineeOut) {
    profile::NormGroups groups;
    for (int i = 0; i < 30; ++i)
        groups.add(member(QStringLiteral("زن"), 25, 30, QStringLiteral("1402/05/%1").arg(10 + i % 9)));
    const profile::Member self = member(QStringLiteral("زن"), 25, 30, QStringLiteral("1399/01/01"));
    groups.add(self);
    const profile::NormChoice choice = groups.choose(self, true);
    EXPECT_EQ(choice.firstDate, QStringLiteral("1402/05/10"));
    EXPECT_EQ(choice.lastDate, QStringLiteral("1402/05/18"));
}

// A hundred random sheets from a fixed seed are added and the sums copied. Twenty more are then
// added and removed again. The result must compare equal to the copy rather than merely close, so
// removing a sheet exactly undoes adding it.
TEST(Profile, SheetTakenOutLeavesExactlyWhatWasThere) {
    std::mt19937 random(7);
    profile::SheetSums sums;
    std::vector<profile::AnswerSheet> sheets;
    for (int n = 0; n < 120; ++n) {
        profile::AnswerSheet s{};
        for (int& v : s)
            v = 1 + static_cast<int>(random() % 5);
        sheets.push_back(s);
    }
    for (std::size_t i = 0; i < 100; ++i)
        sums.add(sheets[i]);
    const profile::SheetSums before = sums;
    for (std::size_t i = 100; i < 120; ++i)
        sums.add(sheets[i]);
    for (std::size_t i = 100; i < 120; ++i)
        sums.remove(sheets[i]);
    EXPECT_EQ(sums, before);
    // A set of sheets whose totals do not vary has no alpha.
    profile::SheetSums flat;
    for (int i = 0; i < 100; ++i)
        flat.add(sheets[0]);
    EXPECT_FALSE(flat.alpha(0).has_value());
    EXPECT_FALSE(flat.sem(0).has_value());
}

// --- Against Python's statistics module, over the same file.

// Examinees with random genders, ages and answers; their scores are those
// the answers give, but for every seventh, whose stored scores are drawn on
// their own, and every eleventh, not scored. Some sheets are incomplete.
struct DataSet {
    const char* name;
    // Seed of the mt19937 that draws everything, so a set is the same on every run.
    unsigned seed;
    int examinees;
    int incompleteEvery; // 0: none
};

// Builds the SQL for one IDE row and one Answer row per examinee, all inside one transaction, and
// runs it in a single exec.
void fill(const AppFolder& folder, const DataSet& set) {
    std::mt19937 random(set.seed);
    // below(n) gives 0 to n − 1. Every draw advances the generator, so the order of draws below
    // fixes the data a seed produces.
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    QString sql = QStringLiteral("BEGIN;");
    for (int i = 0; i < set.examinees; ++i) {
        const QString code = QStringLiteral("P%1").arg(i);
        // Each factor gets a lean of −1, 0 or 1 for this examinee, so the items of one factor move
        // together and the reliability has something to measure.
        std::array<int, 5> level{};
        for (int& l : level)
            l = below(3) - 1;
        std::array<int, 5> sums{};
        QStringList answers;
        for (int item = 1; item <= 50; ++item) {
            // Items go to factors in turn by (item − 1) % 5: item 1 to factor 0, item 2 to factor
            // 1, item 6 to factor 0 again. Each answer is 3 plus the lean plus −1, 0 or 1, clamped
            // to 1 to 5.
            const int v =
                std::clamp(3 + level[static_cast<std::size_t>((item - 1) % 5)] + below(3) - 1, 1, 5);
            // The sum is taken before the gap check, so a sheet left with a gap still carries full
            // stored scores.
            sums[static_cast<std::size_t>((item - 1) % 5)] += v;
            // Item 17 is left NULL for every incompleteEvery-th examinee, starting with P0; Python
            // then counts that sheet as incomplete.
            const bool gap = set.incompleteEvery > 0 && i % set.incompleteEvery == 0 && item == 17;
            answers << (gap ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(v));
        }
        // For i % 7 == 3 the stored scores are replaced by independent draws from 10 to 50, so
        // they disagree with the answers. The norms must then come from the stored scores.
        if (i % 7 == 3) {
            for (int& s : sums)
                s = 10 + below(41);
        }
        // About 45 draws in 100 give the first gender value.
        const QString gender = below(100) < 45 ? QStringLiteral("مرد") : QStringLiteral("زن");
        // Ages 16 to 65 reach every band, from up to 20 to over 50.
        const int age = 16 + below(50);
        // Dates 14YY/MM/DD with YY from 00 to 03. Zero padding makes text order match date order,
        // which Python's sorted relies on for the first and last dates.
        const QString date = QStringLiteral("14%1/%2/%3")
                                 .arg(below(4), 2, 10, QLatin1Char('0'))
                                 .arg(1 + below(12), 2, 10, QLatin1Char('0'))
                                 .arg(1 + below(29), 2, 10, QLatin1Char('0'));
        QString scores = QStringLiteral("NULL, NULL, NULL, NULL, NULL");
        // Examinees with i % 11 == 5 keep NULL scores: they are not scored and are neither norm
        // members nor compared.
        if (i % 11 != 5)
            scores = QStringLiteral("%1, %2, %3, %4, %5")
                         .arg(sums[0])
                         .arg(sums[1])
                         .arg(sums[2])
                         .arg(sums[3])
                         .arg(sums[4]);
        // Only code, gender, age, date and scores vary; the other columns hold fixed values.
        sql += QStringLiteral(
                   "INSERT INTO IDE (Code, FName, LName, Jens, Sen, Taahol, Tahsil, \"Group\", \"Date\", "
                   "\"Time\", E, A, C, ES, O) VALUES ('%1', 'نام', 'خانواده', '%2', '%3', 'مجرد', 'دیپلم', "
                   "'B', '%4', '10:00:00', %5);")
                   .arg(code, gender, QString::number(age), date, scores);
        // The answer columns are named "1" to "50", so they must be quoted.
        QString items;
        for (int item = 1; item <= 50; ++item)
            items += QStringLiteral(", \"%1\"").arg(item);
        sql += QStringLiteral("INSERT INTO Answer (Code%1) VALUES ('%2', %3);")
                   .arg(items, code, answers.join(QStringLiteral(", ")));
    }
    folder.exec(sql + QStringLiteral("COMMIT;"));
}

// The yardstick: the same figures by Python's statistics module, exact
// fractions for the bands' edges, straight from the file.
const char* const kPythonFigures = R"PY(
import json, math, sqlite3, statistics, sys
from fractions import Fraction
db = sqlite3.connect(sys.argv[1])
codes = sys.argv[2:]
items = ','.join('"%d"' % i for i in range(1, 51))
sheets = []
for row in db.execute('SELECT %s FROM Answer' % items):
    if all(isinstance(v, str) and v in ('1', '2', '3', '4', '5') for v in row):
        sheets.append([int(v) for v in row])
def band(age):
    a = (age or '').strip()
    if not a.isdigit() or len(a) > 3: return None
    a = int(a)
    return 0 if a <= 20 else 1 if a <= 30 else 2 if a <= 40 else 3 if a <= 50 else 4
rows, members = {}, []
for code, jens, sen, date, *scores in db.execute('SELECT Code, Jens, Sen, "Date", E, A, C, ES, O FROM IDE'):
    rows[code] = dict(code=code, gender=(jens or '').strip(), band=band(sen), date=(date or '').strip(), scores=scores)
    if all(isinstance(s, int) and 10 <= s <= 50 for s in scores) and (jens or '').strip():
        members.append(rows[code])
out = {'sheets': len(sheets), 'alpha': [], 'sem': []}
for f in range(5):
    if len(sheets) < 100:
        out['alpha'].append(None); out['sem'].append(None); continue
    cols = [[s[i] for s in sheets] for i in range(f, 50, 5)]
    totals = [sum(s[i] for i in range(f, 50, 5)) for s in sheets]
    alpha = 10 / 9 * (1 - sum(statistics.variance(c) for c in cols) / statistics.variance(totals))
    out['alpha'].append(alpha)
    out['sem'].append(statistics.stdev(totals) * math.sqrt(1 - alpha))
for code in codes:
    me = rows[code]
    if None in me['scores']:
        continue
    others = [m for m in members if m['gender'] == me['gender'] and m['code'] != code]
    same_age = [m for m in others if me['band'] is not None and m['band'] == me['band']]
    group, kind = (same_age, 'age') if len(same_age) >= 30 else (others, 'gender') if len(others) >= 30 else ([], 'none')
    r = {'kind': kind, 'members': len(group), 'pr': [], 't': [], 'level': [], 'mean': [], 'sd': []}
    if group:
        dates = sorted(m['date'] for m in group if m['date'])
        r['first'], r['last'] = dates[0], dates[-1]
    for f in range(5):
        if not group: continue
        ys = [m['scores'][f] for m in group]
        x = me['scores'][f]
        r['pr'].append(100 * (sum(y < x for y in ys) + 0.5 * sum(y == x for y in ys)) / len(ys))
        mean, sd = statistics.mean(ys), statistics.stdev(ys)
        r['mean'].append(mean); r['sd'].append(sd)
        r['t'].append(None if sd == 0 else 50 + 10 * (x - mean) / sd)
        var, m = statistics.variance([Fraction(y) for y in ys]), Fraction(sum(ys), len(ys))
        d = Fraction(x) - m
        r['level'].append(None if var == 0 else 'average' if 4 * d * d <= var else 'high' if d > 0 else 'low')
    out[code] = r
print(json.dumps(out))
)PY";

// Runs the yardstick with -c. The database path comes first and the codes after it, which the
// script reads as sys.argv[1] and sys.argv[2:]. PENTARIX_PYTHON3 is a macro naming the
// interpreter.
QJsonObject pythonFigures(const QString& database, const QStringList& codes) {
    QProcess python;
    python.start(QStringLiteral(PENTARIX_PYTHON3),
                 QStringList{QStringLiteral("-c"), QString::fromUtf8(kPythonFigures), database} + codes);
    // Waits at most 60 seconds. A failed or unfinished run leaves no parsable output, which gives
    // an empty object that the caller asserts against.
    python.waitForFinished(60000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// A JSON null, from Python's None, means the figure must be absent. Otherwise it must be present
// and within 1e-9. The ASSERT ends only this helper, so the caller goes on checking the other
// figures.
void expectSame(const QJsonValue& expected, const std::optional<double>& found, const std::string& what) {
    if (expected.isNull()) {
        EXPECT_FALSE(found.has_value()) << what;
        return;
    }
    ASSERT_TRUE(found.has_value()) << what;
    EXPECT_NEAR(*found, expected.toDouble(), 1e-9) << what;
}

// Maps a level to the words the script prints. No level gives an empty string, which matches the
// empty string a JSON null becomes in the caller.
QString levelName(const std::optional<profile::Level>& level) {
    if (!level) return QString();
    return *level == L::Low    ? QStringLiteral("low")
           : *level == L::High ? QStringLiteral("high")
                               : QStringLiteral("average");
}

// Each parameter gets its own fixture, and so its own folder and database.
class AgainstPython : public ::testing::TestWithParam<DataSet> {
protected:
    AppFolder folder;
};

// Fills the file and computes the clinic's figures fresh. It then checks about a dozen evenly
// spread examinees against Python reading the same file: sheet count, norm kind, size, dates, and
// each factor's alpha, SEM, percentile, T, mean, SD and level.
TEST_P(AgainstPython, EveryFigureAgrees) {
    const DataSet& set = GetParam();
    fill(folder, set);
    RecordView view(folder.databasePath(), QStringLiteral("IDE"));
    const profile::ClinicFigures figures = profile::ClinicFigures::fresh(view.store());
    QStringList codes;
    // Step is examinees / 12, at least 1. With 104 it is 8, giving P0, P8, …, P96, thirteen codes.
    // With 120 it is 10, giving twelve codes.
    for (int i = 0; i < set.examinees; i += std::max(1, set.examinees / 12))
        codes << QStringLiteral("P%1").arg(i);
    const QJsonObject py = pythonFigures(folder.databasePath(), codes);
    ASSERT_FALSE(py.isEmpty());
    // In the 104 set a gap every 9th examinee makes P0, P9, …, P99 incomplete. That is 12 sheets,
    // leaving 92, fewer than 100, so alpha and SEM are null throughout. The 120 set has all 120
    // complete.
    EXPECT_EQ(figures.sheets().sheets(), py[QStringLiteral("sheets")].toInt());
    for (const QString& code : codes) {
        const std::optional<profile::StoredExaminee> e = profile::ClinicFigures::examinee(view.store(), code);
        ASSERT_TRUE(e.has_value()) << code.toStdString();
        // The script skips the same examinees, those with any NULL score, so there is no entry to
        // compare.
        if (!e->scores) continue; // not scored: no profile to compare
        const profile::Profile p = profile::profileOf(*e->scores, e->sheet, e->member, e->counted,
                                                      figures.sheets(), figures.norms());
        const QJsonObject r = py[code].toObject();
        const QString kind = r[QStringLiteral("kind")].toString();
        const std::string who = set.name + std::string(" ") + code.toStdString();
        EXPECT_EQ(p.norm.kind, kind == QStringLiteral("age")      ? K::GenderAndAge
                               : kind == QStringLiteral("gender") ? K::Gender
                                                                  : K::None)
            << who;
        // The script writes members, first and last only when a group exists; for none its members
        // count is 0. These are therefore compared only when a norm was used.
        if (p.norm.kind != K::None) {
            EXPECT_EQ(p.norm.group.members, r[QStringLiteral("members")].toInt()) << who;
            EXPECT_EQ(p.norm.firstDate, r[QStringLiteral("first")].toString()) << who;
            EXPECT_EQ(p.norm.lastDate, r[QStringLiteral("last")].toString()) << who;
        }
        for (int f = 0; f < 5; ++f) {
            const auto& ff = p.factors[static_cast<std::size_t>(f)];
            const std::string at = who + " factor " + std::to_string(f);
            // Alpha and SEM depend only on the clinic's sheets, so they are checked for every
            // examinee, whether a norm was used or not.
            expectSame(py[QStringLiteral("alpha")].toArray()[f], ff.alpha, at + " alpha");
            expectSame(py[QStringLiteral("sem")].toArray()[f], ff.sem, at + " sem");
            // Without a norm, only the absent percentile is checked; T, mean, SD and level are
            // skipped.
            if (p.norm.kind == K::None) {
                EXPECT_FALSE(ff.percentile.has_value()) << at;
                continue;
            }
            expectSame(r[QStringLiteral("pr")].toArray()[f], ff.percentile, at + " percentile");
            expectSame(r[QStringLiteral("t")].toArray()[f], ff.t, at + " T");
            expectSame(r[QStringLiteral("mean")].toArray()[f], ff.normMean, at + " mean");
            expectSame(r[QStringLiteral("sd")].toArray()[f], ff.normSd, at + " SD");
            const QJsonValue level = r[QStringLiteral("level")].toArray()[f];
            // The script decides the level on exact fractions, so a score exactly on a band's edge
            // is judged without rounding.
            EXPECT_EQ(levelName(ff.level), level.isNull() ? QString() : level.toString()) << at;
        }
    }
}

// Three sets: 92 complete sheets, with no alpha; exactly 120, all complete; and 700 with every
// 13th incomplete.
INSTANTIATE_TEST_SUITE_P(Profile, AgainstPython,
                         ::testing::Values(DataSet{"under a hundred sheets", 11, 104, 9},
                                           DataSet{"just over a hundred sheets", 3, 120, 0},
                                           DataSet{"larger clinic", 2026, 700, 13}),
                         [](const auto& info) { return named(info.param.name); });

} // namespace

// --- The copy of the clinic's figures follows the file.

namespace {

class ProfileCopy : public ::testing::Test {
protected:
    // Drops the forms the test opened, such as the scoring window, so the next test starts without
    // them.
    ~ProfileCopy() override { pentarix::FormSlotBase::discardAll(); }

    // Equal to a fresh computation; the rows the update went through.
    std::int64_t expectCurrent(const char* step) {
        pentarix::DataStore& store = ide->store();
        const profile::ClinicFigures& copy = profile::ClinicFigures::current(store);
        const profile::ClinicFigures fresh = profile::ClinicFigures::fresh(store);
        EXPECT_EQ(copy.sheets(), fresh.sheets()) << step;
        EXPECT_EQ(copy.norms(), fresh.norms()) << step;
        return copy.readWhole() ? -1 : copy.rowsRead();
    }

    AppFolder folder;
    ScriptedModal modal;
    // Views are created in the test after fill, so they open the filled file.
    std::unique_ptr<RecordView> ide;
    std::unique_ptr<RecordView> answer;
};

TEST_F(ProfileCopy, EqualsAFreshComputationAfterEveryKindOfChange) {
    // 3000 examinees, every 17th with an incomplete sheet.
    fill(folder, DataSet{"copy", 5, 3000, 17});
    ide = std::make_unique<RecordView>(folder.databasePath(), QStringLiteral("IDE"));
    answer = std::make_unique<RecordView>(folder.databasePath(), QStringLiteral("Answer"));
    // The value expectCurrent returns for a whole read.
    constexpr std::int64_t kWhole = -1;
    // The first look reads everything; a second look with nothing changed reads no rows.
    EXPECT_EQ(expectCurrent("first"), kWhole);
    EXPECT_EQ(expectCurrent("unchanged"), 0);

    // A registration: both rows added through views of this process.
    ide->AddNew();
    ide->setField(QStringLiteral("Code"), QStringLiteral("NEW1"));
    ide->setField(QStringLiteral("Jens"), QStringLiteral("زن"));
    ide->setField(QStringLiteral("Sen"), QStringLiteral("24"));
    ide->Update();
    answer->AddNew();
    answer->setField(QStringLiteral("Code"), QStringLiteral("NEW1"));
    // Options cycle through 1 to 5, so the new sheet is complete.
    for (int item = 1; item <= 50; ++item)
        answer->setField(QString::number(item), QString::number(1 + item % 5));
    answer->Update();
    EXPECT_EQ(expectCurrent("registration"), 2) << "only the rows that changed are read again";

    // A scoring through the scoring window, of the new examinee and of one
    // whose stored scores differ from his answers.
    pentarix::FrmkLID& window = pentarix::form<pentarix::FrmkLID>();
    window.show();
    for (const char* code : {"NEW1", "P10"}) {
        modal.inputAnswers.push_back(QLatin1String(code));
        window.Command1->click();
        ASSERT_EQ(window.Text5->text(), QLatin1String(code));
        EXPECT_EQ(expectCurrent("scoring"), 1);
    }

    // A deletion of both rows of an examinee.
    const QString filter = pentarix::codeFilter(QStringLiteral("P20"));
    ide->Filter(filter);
    answer->Filter(filter);
    ide->Delete();
    answer->Delete();
    EXPECT_EQ(expectCurrent("deletion"), 2);

    // An answer emptied, which takes a sheet out of the reliability, and the
    // same row changed twice more before the next look.
    answer->Filter(pentarix::codeFilter(QStringLiteral("P21")));
    answer->setField(QStringLiteral("33"), QString());
    answer->Update();
    answer->setField(QStringLiteral("34"), QStringLiteral("1"));
    answer->Update();
    EXPECT_EQ(expectCurrent("answer emptied"), 1);

    // Another program's write: everything is read again.
    folder.exec(QStringLiteral("UPDATE IDE SET E = 11, Jens = 'مرد' WHERE Code = 'P30';"
                               "DELETE FROM Answer WHERE Code = 'P31'"));
    EXPECT_EQ(expectCurrent("another program"), kWhole);
    // The lower-case code is expected to find P30, and the look shows the values the other
    // connection wrote.
    const std::optional<profile::StoredExaminee> p30 =
        profile::ClinicFigures::examinee(ide->store(), QStringLiteral("p30"));
    ASSERT_TRUE(p30.has_value());
    EXPECT_EQ(p30->scores.value()[0], 11);
    EXPECT_EQ(p30->gender, QStringLiteral("مرد"));
}

// --- The figures kept between sessions.

namespace {

// A session of its own: the store opened afresh, as by the next start of the
// program, its figures read whole.
const profile::ClinicFigures& nextSession(const AppFolder& folder, std::shared_ptr<pentarix::DataStore>& store) {
    // The old store is let go before the forms are dropped and a new store opened, so the new
    // session starts from the file.
    store.reset();
    pentarix::FormSlotBase::discardAll();
    store = pentarix::DataStore::of(folder.databasePath());
    // prepare returns false until its work is done; the empty loop body just calls it again.
    while (!profile::ClinicFigures::prepare(*store, 64)) {
    }
    return profile::ClinicFigures::current(*store);
}

// Requires more than 100 sheets in the fresh figures, so alpha and SEM are part of what is
// compared.
void expectFresh(const profile::ClinicFigures& figures, pentarix::DataStore& store, const std::string& why) {
    const profile::ClinicFigures fresh = profile::ClinicFigures::fresh(store);
    EXPECT_EQ(figures.sheets(), fresh.sheets()) << why;
    EXPECT_EQ(figures.norms(), fresh.norms()) << why;
    EXPECT_GT(fresh.sheets().sheets(), 100) << why;
}

QString keptPath(const AppFolder& folder) {
    // The kept file sits beside the database: its path, a dash, and the suffix.
    return folder.databasePath() + QLatin1Char('-') + QLatin1String(profile::ClinicFigures::kKeptSuffix);
}

struct KeptCase {
    const char* name;
    // What happens between the session that kept the figures and the next.
    std::function<void(const AppFolder&)> between;
};

class KeptFigures : public ::testing::TestWithParam<KeptCase> {
protected:
    // Releases the store before dropping the forms, the same order nextSession uses.
    ~KeptFigures() override {
        store.reset();
        pentarix::FormSlotBase::discardAll();
    }
    AppFolder folder;
    std::shared_ptr<pentarix::DataStore> store;
};

} // namespace

// 600 examinees, every 13th incomplete.
TEST(KeptFiguresSession, AreTakenUpByTheNextSessionInsteadOfTheRecords) {
    AppFolder folder;
    fill(folder, DataSet{"kept", 23, 600, 13});
    std::shared_ptr<pentarix::DataStore> store;
    // Nothing has been kept yet, so the first session reads the records.
    EXPECT_FALSE(nextSession(folder, store).takenUp());
    ASSERT_TRUE(profile::keepFiguresForNextSession());
    ASSERT_TRUE(QFileInfo(keptPath(folder)).isFile());
    // Kept only for the one account, as the records are.
    EXPECT_EQ(QFile::permissions(keptPath(folder)) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    const profile::ClinicFigures& next = nextSession(folder, store);
    EXPECT_TRUE(next.takenUp());
    expectFresh(next, *store, "taken up");
    // A session that changed nothing finds them kept already.
    EXPECT_TRUE(profile::keepFiguresForNextSession());
    EXPECT_TRUE(nextSession(folder, store).takenUp());
    // The store and forms are released while the local folder still exists.
    store.reset();
    pentarix::FormSlotBase::discardAll();
}

// Taken up from the start of a session, beside the start's check of the
// file: only what was kept, never the records.
TEST(KeptFiguresSession, AreTakenUpAheadOnlyWhenKept) {
    // 400 examinees, all sheets complete.
    AppFolder folder;
    fill(folder, DataSet{"kept-ahead", 37, 400, 0});
    auto store = pentarix::DataStore::of(folder.databasePath());
    // takeUpKept reports None when nothing was kept, More while still working, and Ready when
    // done.
    EXPECT_EQ(profile::ClinicFigures::takeUpKept(*store, 64), profile::ClinicFigures::TakeUp::None)
        << "nothing kept: the records are left for the reading after the check";
    // This session reads the records, so there is something to keep.
    nextSession(folder, store);
    ASSERT_TRUE(profile::keepFiguresForNextSession());

    store.reset();
    pentarix::FormSlotBase::discardAll();
    store = pentarix::DataStore::of(folder.databasePath());
    profile::ClinicFigures::TakeUp step = profile::ClinicFigures::TakeUp::More;
    // The 10000-call bound ends the loop if take-up never finishes; the assertion below then fails
    // instead of the test hanging.
    for (int calls = 0; step == profile::ClinicFigures::TakeUp::More && calls < 10000; ++calls)
        step = profile::ClinicFigures::takeUpKept(*store, 64);
    ASSERT_EQ(step, profile::ClinicFigures::TakeUp::Ready);
    const profile::ClinicFigures& taken = profile::ClinicFigures::current(*store);
    EXPECT_TRUE(taken.takenUp());
    expectFresh(taken, *store, "taken up ahead");
    store.reset();
    pentarix::FormSlotBase::discardAll();
}

TEST(KeptFiguresSession, GoBeforeTheRecordsChangeAndFollowTheSessionsOwnChanges) {
    AppFolder folder;
    fill(folder, DataSet{"kept-own", 29, 600, 0});
    std::shared_ptr<pentarix::DataStore> store;
    nextSession(folder, store);
    ASSERT_TRUE(profile::keepFiguresForNextSession());

    // The next session begins taking them up, and deletes an examinee's
    // sheet meanwhile: his answers must not stay behind in the kept file.
    store.reset();
    pentarix::FormSlotBase::discardAll();
    store = pentarix::DataStore::of(folder.databasePath());
    // One call with 1 does not finish, leaving the take-up under way when the deletion below
    // happens.
    EXPECT_FALSE(profile::ClinicFigures::prepare(*store, 1));
    {
        // The view lives only in this block, so it is closed before the checks below.
        RecordView answer(folder.databasePath(), QStringLiteral("Answer"));
        answer.Filter(pentarix::codeFilter(QStringLiteral("P7")));
        // P7 must have exactly one answer row, so the deletion takes out exactly that sheet.
        ASSERT_EQ(answer.RecordCount(), 1);
        answer.Delete();
    }
    // The deletion must remove the kept file itself, not only change the figures in memory.
    EXPECT_FALSE(QFileInfo::exists(keptPath(folder)));
    const profile::ClinicFigures& taken = profile::ClinicFigures::current(*store);
    // Equal to a fresh computation, so the deletion was applied to the figures being taken up.
    EXPECT_TRUE(taken.takenUp()) << "the file was open before the deletion";
    expectFresh(taken, *store, "own deletion while taking up");

    // Kept again at the end, without the deleted sheet.
    ASSERT_TRUE(profile::keepFiguresForNextSession());
    const profile::ClinicFigures& next = nextSession(folder, store);
    EXPECT_TRUE(next.takenUp());
    expectFresh(next, *store, "after the deletion");
    store.reset();
    pentarix::FormSlotBase::discardAll();
}

TEST_P(KeptFigures, AreReadAgainFromTheRecordsWhenTheyCannotBeTrusted) {
    // The sheet of P3 (3 % 11 = 3) is complete. It changes after the copy, so the earlier copy no
    // longer matches the figures kept below.
    fill(folder, DataSet{"kept-stale", 31, 600, 11});
    // A copy of the records as they were before the last change, as a backup holds them.
    const QString earlier = folder.filePath(QStringLiteral("earlier.mdb"));
    ASSERT_TRUE(QFile::copy(folder.databasePath(), earlier));
    folder.exec(QStringLiteral("UPDATE Answer SET \"5\" = '1' WHERE Code = 'P3'"));
    nextSession(folder, store);
    ASSERT_TRUE(profile::keepFiguresForNextSession());
    store.reset();
    pentarix::FormSlotBase::discardAll();

    // The change runs with no store open, as between two starts of the program.
    GetParam().between(folder);
    const profile::ClinicFigures& next = nextSession(folder, store);
    // The kept figures must be refused, and the records read again give the same result as a fresh
    // computation.
    EXPECT_FALSE(next.takenUp());
    expectFresh(next, *store, GetParam().name);
}

namespace {

// Reads the kept file, lets change edit its bytes, and writes them back in place.
void rewriteKept(const AppFolder& folder, const std::function<void(QByteArray&)>& change) {
    QFile file(keptPath(folder));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    change(bytes);
    // Truncating before writing keeps no old tail when the new content is shorter.
    ASSERT_TRUE(file.resize(0));
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Untrusted, KeptFigures,
    ::testing::Values(
        KeptCase{"AnotherProgramWrote",
                 [](const AppFolder& f) { f.exec(QStringLiteral("UPDATE IDE SET E = 12 WHERE Code = 'P5'")); }},
        KeptCase{"AnEarlierCopyPutInPlace",
                 [](const AppFolder& f) {
                     // The database is removed first because QFile::copy does not overwrite an
                     // existing file.
                     const QString db = f.databasePath();
                     ASSERT_TRUE(QFile::remove(db));
                     ASSERT_TRUE(QFile::copy(f.filePath(QStringLiteral("earlier.mdb")), db));
                 }},
        KeptCase{"ABitFlipped",
                 [](const AppFolder& f) { rewriteKept(f, [](QByteArray& b) { b[b.size() / 2] ^= 4; }); }},
        // The last sheet's last answer, just before the check: another answer
        // that could have been given, which nothing but the check tells.
        KeptCase{"AnAnswerChanged",
                 [](const AppFolder& f) {
                     // For a byte holding 1 to 5, v % 5 + 1 gives the next value, wrapping 5 to 1.
                     // The answer always changes yet stays a valid one.
                     rewriteKept(f, [](QByteArray& b) { b[b.size() - 9] = static_cast<char>(b[b.size() - 9] % 5 + 1); });
                 }},
        KeptCase{"CutShort", [](const AppFolder& f) { rewriteKept(f, [](QByteArray& b) { b.chop(70); }); }},
        KeptCase{"Emptied", [](const AppFolder& f) { rewriteKept(f, [](QByteArray& b) { b.clear(); }); }}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

// --- The page, from the scoring window's button to its PDF.

// Keeps a copy of a PDF when the environment names a folder for it.
void keepForLooking(const QString& pdf, const QString& name) {
    // With no folder named in PENTARIX_SHOTS nothing is copied; otherwise the PDF goes there under
    // the case's name.
    const QString folder = qEnvironmentVariable("PENTARIX_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(name + QStringLiteral(".pdf"));
    // Removes an earlier copy because QFile::copy will not overwrite.
    QFile::remove(target);
    QFile::copy(pdf, target);
}

class ProfilePageTest : public ::testing::Test {
protected:
    // Closes the previews of the profile and the result sheet, processes events so the closing is
    // handled, and only then drops the forms.
    ~ProfilePageTest() override {
        for (pentarix::report::Report* rep :
             {&pentarix::dataRProfile().report(), &pentarix::dataR1().report()}) {
            if (rep->preview()) rep->preview()->close();
        }
        QApplication::processEvents();
        pentarix::FormSlotBase::discardAll();
    }

    // An examinee with stored scores (and no answers), or with the answers
    // given by option(item) (and no stored scores until he is scored).
    void add(const QString& code, const QString& gender, int age, const profile::Scores& scores,
             const QString& date = QStringLiteral("1403/02/10")) {
        // The Answer row holds only the code, so this examinee has no complete sheet and never
        // counts among the sheets.
        sql += QStringLiteral(
                   "INSERT INTO IDE (Code, FName, LName, Jens, Sen, Taahol, Tahsil, \"Group\", \"Date\", "
                   "\"Time\", E, A, C, ES, O) VALUES ('%1', 'نام', 'خانواده', '%2', '%3', 'مجرد', "
                   "'دیپلم', 'C', '%4', '10:00:00', %5, %6, %7, %8, %9);"
                   "INSERT INTO Answer (Code) VALUES ('%1');")
                   .arg(code, gender, QString::number(age), date)
                   .arg(scores[0])
                   .arg(scores[1])
                   .arg(scores[2])
                   .arg(scores[3])
                   .arg(scores[4]);
    }
    // Sums stored values per factor by (item − 1) % 5. With scored the sums are stored as his
    // scores; otherwise they stay NULL until the window scores him.
    void addAnswered(const QString& code, const QString& gender, int age, const profile::AnswerSheet& sheet,
                     bool scored = false) {
        profile::Scores sums{};
        QString items;
        QString values;
        for (int item = 1; item <= 50; ++item) {
            const int v = sheet[static_cast<std::size_t>(item - 1)];
            sums[static_cast<std::size_t>((item - 1) % 5)] += v;
            items += QStringLiteral(", \"%1\"").arg(item);
            values += QStringLiteral(", '%1'").arg(v);
        }
        const QString scores = scored ? QStringLiteral("%1, %2, %3, %4, %5")
                                            .arg(sums[0])
                                            .arg(sums[1])
                                            .arg(sums[2])
                                            .arg(sums[3])
                                            .arg(sums[4])
                                      : QStringLiteral("NULL, NULL, NULL, NULL, NULL");
        sql += QStringLiteral(
                   "INSERT INTO IDE (Code, FName, LName, Jens, Sen, Taahol, Tahsil, \"Group\", \"Date\", "
                   "\"Time\", E, A, C, ES, O) VALUES ('%1', 'نام', 'خانواده', '%2', '%3', 'متأهل', "
                   "'دکتری', 'D', '1404/07/01', '11:00:00', %4);"
                   "INSERT INTO Answer (Code%5) VALUES ('%1'%6);")
                   .arg(code, gender, QString::number(age), scores, items, values);
    }
    void store() {
        // Everything added since the last store runs in one transaction, and the buffer is cleared
        // for the next batch.
        folder.exec(QStringLiteral("BEGIN;") + sql + QStringLiteral("COMMIT;"));
        sql.clear();
    }
    pentarix::FrmkLID& window() {
        pentarix::FrmkLID& w = pentarix::form<pentarix::FrmkLID>();
        w.show();
        return w;
    }
    void score(pentarix::FrmkLID& w, const QString& code) {
        // The code is queued for the scripted input dialog before the click that asks for it.
        modal.inputAnswers.push_back(code);
        w.Command1->click();
        ASSERT_EQ(w.Text5->text(), code);
    }
    // Opens the profile and saves it through the preview's PDF button.
    QString profilePage(pentarix::FrmkLID& w, const QString& name) {
        // Command8 opens the profile. With no visible preview the page is empty, and callers
        // assert against that.
        w.Command8->click();
        pentarix::report::PreviewWindow* preview = pentarix::dataRProfile().report().preview();
        if (!preview || !preview->isVisible()) return {};
        EXPECT_EQ(preview->pageCount(), 1);
        const QString pdf = folder.filePath(name + QStringLiteral(".pdf"));
        // Answers the save dialog the PDF button opens with this path.
        modal.fileAnswers.push_back(pdf);
        preview->pdfButton->click();
        keepForLooking(pdf, name);
        const QStringList pages = pentarix::test::pdfPages(pdf);
        EXPECT_EQ(pages.size(), 1);
        // A4, every font embedded.
        const QString fonts = pentarix::test::pdfFonts(pdf);
        EXPECT_TRUE(fonts.contains(QStringLiteral("Nazli"))) << fonts.toStdString();
        // Skips the listing's first two lines. Lines with fewer than six columns are ignored, and
        // in the rest the fifth column from the right must read yes.
        for (const QString& line : fonts.split(QLatin1Char('\n')).mid(2)) {
            const QStringList columns = line.simplified().split(QLatin1Char(' '));
            if (columns.size() < 6) continue;
            EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << line.toStdString();
        }
        const QSize paper = pentarix::dataRProfile().report().printout()->paperSize();
        // The printout's paper must be the A4 size noted above, in the report's units.
        EXPECT_EQ(paper, QSize(11906, 16838));
        return pages.value(0);
    }
    // The table's line of a factor: its caption and at least `least` numbers.
    static QStringList tableNumbers(const QString& page, const QString& caption, int least = 3) {
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            if (!pentarix::test::holdsPersian(line, caption)) continue;
            const QStringList numbers = pentarix::test::numbersFromRight(line);
            if (numbers.size() >= least) return numbers;
        }
        return {};
    }

    AppFolder folder;
    ScriptedModal modal;
    QString sql;
};

profile::AnswerSheet varied(std::mt19937& random) {
    profile::AnswerSheet s{};
    // One lean per sheet of −1, 0 or 1; each answer is then 3 plus the lean plus −1, 0 or 1,
    // clamped to 1 to 5.
    const int lean = static_cast<int>(random() % 3) - 1;
    for (int& v : s)
        v = std::clamp(3 + lean + static_cast<int>(random() % 3) - 1, 1, 5);
    return s;
}

TEST_F(ProfilePageTest, OpensOnlyForTheExamineeScoredAndLeavesTheSheetPrintable) {
    std::mt19937 random(1);
    addAnswered(QStringLiteral("S1"), QStringLiteral("زن"), 30, varied(random));
    addAnswered(QStringLiteral("S2"), QStringLiteral("مرد"), 40, varied(random));
    store();
    pentarix::FrmkLID& w = window();
    // Before any scoring the profile refuses with the guard message and opens no preview.
    w.Command8->click();
    EXPECT_EQ(modal.messages(), QStringList{pentarix::profile_texts::kGuard});
    EXPECT_EQ(pentarix::dataRProfile().report().preview(), nullptr);
    score(w, QStringLiteral("S1"));
    // A lookup of a code that does not exist must not change whose profile opens.
    modal.inputAnswers.push_back(QStringLiteral("NOBODY")); // a failed lookup moves the identity boxes
    w.Command1->click();
    w.Command8->click();
    auto& rep = pentarix::dataRProfile().report();
    ASSERT_NE(rep.preview(), nullptr);
    EXPECT_EQ(rep.document().reportHeader().control(QStringLiteral("CodeValue"))->text, QStringLiteral("S1"));
    // After the failed lookup the identity box still shows S1, and the profile is for S1.
    EXPECT_EQ(w.Text15->text(), QStringLiteral("S1"));
    // The result sheet can still be printed after the profile.
    EXPECT_EQ(w.Text5->text(), QStringLiteral("S1"));
    modal.clear();
    // Command6 prints the result sheet, and it must print without any message after the profile.
    w.Command6->click();
    EXPECT_TRUE(modal.messages().isEmpty());
    ASSERT_NE(pentarix::dataR1().report().preview(), nullptr);
}

// The natural order: the result sheet first, then the profile. Printing the
// sheet ends the selection for printing, not the scores on screen: the
// profile follows the examinee last scored, also after a failed lookup.
TEST_F(ProfilePageTest, FollowsTheExamineeScoredAfterTheSheetIsPrinted) {
    std::mt19937 random(2);
    addAnswered(QStringLiteral("S1"), QStringLiteral("زن"), 30, varied(random));
    addAnswered(QStringLiteral("S2"), QStringLiteral("مرد"), 40, varied(random));
    store();
    pentarix::FrmkLID& w = window();
    score(w, QStringLiteral("S2"));
    score(w, QStringLiteral("S1"));
    // The five factor boxes on screen are kept to check later that the failed lookup leaves them
    // alone.
    const QStringList scores = {w.Text2->text(), w.Text4->text(), w.Text14->text(), w.Text17->text(),
                                w.Text18->text()};
    w.Command6->click();
    // Printing the sheet clears Text5, which ends the selection for printing.
    ASSERT_EQ(w.Text5->text(), QString());
    modal.clear();
    w.Command8->click();
    EXPECT_TRUE(modal.messages().isEmpty()) << modal.messages().join(QLatin1Char('|')).toStdString();
    auto& rep = pentarix::dataRProfile().report();
    ASSERT_NE(rep.preview(), nullptr);
    EXPECT_EQ(rep.document().reportHeader().control(QStringLiteral("CodeValue"))->text, QStringLiteral("S1"));
    rep.preview()->close();
    QApplication::processEvents();
    // A failed lookup after the print: still the examinee scored, with his scores.
    modal.inputAnswers.push_back(QStringLiteral("NOBODY"));
    w.Command1->click();
    modal.clear();
    w.Command8->click();
    EXPECT_TRUE(modal.messages().isEmpty()) << modal.messages().join(QLatin1Char('|')).toStdString();
    ASSERT_NE(rep.preview(), nullptr);
    EXPECT_EQ(rep.document().reportHeader().control(QStringLiteral("CodeValue"))->text, QStringLiteral("S1"));
    EXPECT_EQ(
        (QStringList{w.Text2->text(), w.Text4->text(), w.Text14->text(), w.Text17->text(), w.Text18->text()}),
        scores);
    // The sheet itself still wants a new scoring before it prints again.
    modal.clear();
    w.Command6->click();
    // The sheet itself refuses to print again until a new scoring.
    EXPECT_EQ(modal.messages(), QStringList{pentarix::frmk_lid_texts::kPrintGuard});
}

// Fewer than 30 others of her gender, fewer than 100 sheets: no norm and no
// band, and the page says why.
TEST_F(ProfilePageTest, WithoutNormSaysWhy) {
    // Twelve others of her gender, well under 30, and forty of the other gender, who never count
    // for her. The others' answer rows are empty, so SELF's is the only complete sheet and there
    // is no alpha.
    for (int i = 0; i < 12; ++i)
        add(QStringLiteral("W%1").arg(i), QStringLiteral("زن"), 30, {30, 30, 30, 30, 30});
    for (int i = 0; i < 40; ++i)
        add(QStringLiteral("M%1").arg(i), QStringLiteral("مرد"), 30, {30, 30, 30, 30, 30});
    addAnswered(QStringLiteral("SELF"), QStringLiteral("زن"), 29,
                sheetOfOptions([](int i) { return 1 + (i * 7) % 5; }));
    store();
    pentarix::FrmkLID& w = window();
    score(w, QStringLiteral("SELF"));
    const QString page = profilePage(w, QStringLiteral("profile_no_norm"));
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(pentarix::test::holdsPersian(page, pentarix::profile_texts::kTitle));
    EXPECT_TRUE(pentarix::test::holdsPersian(page, QStringLiteral("هنجاری به کار نرفت")));
    // The page states the 12 others of her gender.
    EXPECT_TRUE(pentarix::test::numbersIn(page).contains(QStringLiteral("12"))) << "the others of her gender";
    EXPECT_TRUE(pentarix::test::holdsPersian(page, QStringLiteral("پاسخنامه کامل دارد"))) << "why no band";
    // Each factor's line of the table holds its score and no other figure.
    EXPECT_EQ(tableNumbers(page, QStringLiteral("توافق")), QStringList{});
    int rows = 0;
    // Lines with at least five dashes are taken as the table's factor rows: exactly five of them,
    // each with a single number.
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        if (line.count(QLatin1Char('-')) < 5) continue;
        ++rows;
        EXPECT_EQ(pentarix::test::numbersIn(line).size(), 1) << line.toStdString();
    }
    EXPECT_EQ(rows, 5);
    EXPECT_TRUE(pentarix::test::holdsPersian(
        page, QStringLiteral("الگویی در پاسخ‌ها دیده نشد")));
    EXPECT_TRUE(pentarix::test::holdsPersian(page, QStringLiteral("تشخیص نیست")));
}

// Ten men of his age band, forty of other ages: the norm of his gender, all
// ages; half the group scored 20 and half 40 on every factor.
TEST_F(ProfilePageTest, NormOfTheGenderWhenTheAgeGroupIsSmall) {
    // Openness is 30 for everyone: no spread.
    for (int i = 0; i < 10; ++i)
        add(QStringLiteral("A%1").arg(i), QStringLiteral("مرد"), 35, {20, 20, 20, 20, 30},
            QStringLiteral("1400/01/05"));
    // With the ten above, twenty men aged 35 share his band of 31 to 40, below 30, so the group
    // falls back to his whole gender.
    for (int i = 0; i < 10; ++i)
        add(QStringLiteral("B%1").arg(i), QStringLiteral("مرد"), 35, {40, 40, 40, 40, 30},
            QStringLiteral("1401/03/09"));
    for (int i = 0; i < 10; ++i)
        add(QStringLiteral("C%1").arg(i), QStringLiteral("مرد"), 55, {20, 20, 20, 20, 30},
            QStringLiteral("1403/11/30"));
    for (int i = 0; i < 10; ++i)
        add(QStringLiteral("D%1").arg(i), QStringLiteral("مرد"), 19, {40, 40, 40, 40, 30},
            QStringLiteral("1402/06/15"));
    // Fifty of the other gender, all 50, who must not enter his group.
    for (int i = 0; i < 50; ++i)
        add(QStringLiteral("F%1").arg(i), QStringLiteral("زن"), 35, {50, 50, 50, 50, 50});
    // Scores E 30, A 45, C 15, ES 30, O 30: every option 3, but A's items all
    // high and C's all low once keyed.
    profile::AnswerSheet sheet{};
    // Factor 1 (A) items are 2, 7, …, 47: five up to 26 at 5 and five after at 4, giving 45.
    // Factor 2 (C) items 3, 8, …, 48: five up to 23 at 1 and five after at 2, giving 15. The rest
    // are 3 each, 30 per factor.
    for (int item = 1; item <= 50; ++item) {
        const int f = (item - 1) % 5;
        sheet[static_cast<std::size_t>(item - 1)] = f == 1   ? (item <= 26 ? 5 : 4)
                                                    : f == 2 ? (item <= 23 ? 1 : 2)
                                                             : 3;
    }
    addAnswered(QStringLiteral("SELF"), QStringLiteral("مرد"), 36, sheet);
    store();
    pentarix::FrmkLID& w = window();
    score(w, QStringLiteral("SELF"));
    ASSERT_EQ(w.Text4->text(), QStringLiteral("45"));
    ASSERT_EQ(w.Text14->text(), QStringLiteral("15"));
    const QString page = profilePage(w, QStringLiteral("profile_gender_norm"));
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(pentarix::test::holdsPersian(page, QStringLiteral("همه سنین")));
    const QStringList numbers = pentarix::test::numbersIn(page);
    // Numbers expected on the page: the group size 40 and the years of the first and last dates,
    // 1400 and 1403.
    for (const char* expected : {"40", "1400", "1403", "10", "30"})
        EXPECT_TRUE(numbers.contains(QLatin1String(expected))) << expected;
    // 40 members, M 30, SD 10 sqrt(40/39): 45 is above all (100, T 65, high),
    // 15 below all (0, T 35, low), 30 in the middle (50, T 50, average).
    EXPECT_EQ(tableNumbers(page, QStringLiteral("توافق")),
              QString::fromLatin1("45 100 65").split(QLatin1Char(' ')));
    // SD is 10 × √(40/39) ≈ 10.127, so C's T is 50 − 15 / 1.0127 ≈ 35.19, printed 35. A's 64.81
    // prints as 65.
    EXPECT_EQ(tableNumbers(page, QStringLiteral("وظيفه شناسي")),
              QString::fromLatin1("15 0 35").split(QLatin1Char(' ')));
    EXPECT_EQ(tableNumbers(page, QStringLiteral("برونگرايي")),
              QString::fromLatin1("30 50 50").split(QLatin1Char(' ')));
    // Openness: a percentile, no T and no level, and the page says why.
    EXPECT_EQ(tableNumbers(page, QStringLiteral("گشودگي به تجربه"), 2),
              QString::fromLatin1("30 50").split(QLatin1Char(' ')));
    // Openness is 30 for all forty, so its SD is zero and the page says so instead of a T.
    EXPECT_TRUE(pentarix::test::holdsPersian(page, QStringLiteral("انحراف معیار صفر")));
    // All three level words appear, because his factors land high, low and average.
    for (const char* level : {"بالا", "پایین", "متوسط"})
        EXPECT_TRUE(pentarix::test::holdsPersian(page, QString::fromUtf8(level)));
    // 30 of his answers are the middle option.
    EXPECT_TRUE(pentarix::test::holdsPersian(page, QStringLiteral("گزینه میانی")));
}

// Thirty-five women of her age band among over a hundred complete sheets:
// the norm of her gender and age, the band of measurement error, and the
// caution of one option chosen throughout.
TEST_F(ProfilePageTest, NormOfGenderAndAgeWithTheBandAndACaution) {
    // 35 women aged 21 to 30, 40 aged 45 and 40 men, all answered and scored; with SELF that makes
    // 116 complete sheets. Her band holds 35 others, enough for the norm of gender and age.
    std::mt19937 random(3);
    for (int i = 0; i < 35; ++i)
        addAnswered(QStringLiteral("Y%1").arg(i), QStringLiteral("زن"), 21 + i % 10, varied(random), true);
    for (int i = 0; i < 40; ++i)
        addAnswered(QStringLiteral("Z%1").arg(i), QStringLiteral("زن"), 45, varied(random), true);
    for (int i = 0; i < 40; ++i)
        addAnswered(QStringLiteral("X%1").arg(i), QStringLiteral("مرد"), 25, varied(random), true);
    addAnswered(QStringLiteral("SELF"), QStringLiteral("زن"), 23, sheetOfOptions([](int) { return 5; }));
    store();
    pentarix::FrmkLID& w = window();
    score(w, QStringLiteral("SELF"));
    const QString page = profilePage(w, QStringLiteral("profile_age_norm"));
    ASSERT_FALSE(page.isEmpty());
    // Her age band, 21 to 30, and the 35 others in it.
    EXPECT_TRUE(pentarix::test::holdsPersian(page, QStringLiteral("تا 30 سال")));
    EXPECT_TRUE(pentarix::test::numbersIn(page).contains(QStringLiteral("21")));
    EXPECT_TRUE(pentarix::test::numbersIn(page).contains(QStringLiteral("35")));
    EXPECT_TRUE(pentarix::test::holdsPersian(page, QStringLiteral("همه 50 پاسخ یک گزینه")));
    // The figures printed are those computed (checked against Python above).
    RecordView view(folder.databasePath(), QStringLiteral("IDE"));
    const profile::ClinicFigures& clinic = profile::ClinicFigures::current(view.store());
    EXPECT_EQ(clinic.sheets().sheets(), 116);
    EXPECT_TRUE(pentarix::test::numbersIn(page).contains(QStringLiteral("116")));
    const std::optional<profile::StoredExaminee> self =
        profile::ClinicFigures::examinee(view.store(), QStringLiteral("SELF"));
    ASSERT_TRUE(self.has_value());
    const profile::Profile p = profile::profileOf(*self->scores, self->sheet, self->member, self->counted,
                                                  clinic.sheets(), clinic.norms());
    for (int f = 0; f < 5; ++f) {
        const auto& ff = p.factors[static_cast<std::size_t>(f)];
        ASSERT_TRUE(ff.alpha && ff.sem && ff.percentile && ff.t);
        // Each figure formatted as the page prints it. The band runs from score − SEM to score +
        // SEM, clamped to the range 10 to 50.
        for (QString figure : {pentarix::profile_format::alpha(*ff.alpha),
                               pentarix::profile_format::tenth(std::max(10.0, ff.score - *ff.sem)),
                               pentarix::profile_format::tenth(std::min(50.0, ff.score + *ff.sem)),
                               pentarix::profile_format::percentile(*ff.percentile),
                               pentarix::profile_format::tScore(*ff.t)}) {
            // figure is a copy, so removing the U+2066 and U+2069 isolate marks changes only the
            // string compared with the page text.
            EXPECT_TRUE(page.contains(figure.remove(QChar(0x2066)).remove(QChar(0x2069))))
                << f << " " << figure.toStdString();
        }
    }
    // Band0 must be drawn as a rectangle, the band of measurement error.
    EXPECT_EQ(
        pentarix::dataRProfile().report().document().reportHeader().control(QStringLiteral("Band0"))->kind,
        pentarix::report::Control::Kind::Rectangle);
}

// Each caution as the page words it, from the sheet of the examinee scored.
struct PageCautionCase {
    const char* name;
    std::function<int(int)> option;
    const char* words;  // held by the page
    const char* absent; // not held by the page
};

// Mixes the page fixture with a parameter, so each caution gets its own folder and window.
class CautionOnThePage : public ProfilePageTest, public ::testing::WithParamInterface<PageCautionCase> {};

TEST_P(CautionOnThePage, IsWordedAsACaution) {
    const PageCautionCase& c = GetParam();
    // SELF is the only examinee, so the page has no norm and only the caution differs between
    // cases.
    addAnswered(QStringLiteral("SELF"), QStringLiteral("زن"), 40, sheetOfOptions(c.option));
    store();
    pentarix::FrmkLID& w = window();
    score(w, QStringLiteral("SELF"));
    const QString page = profilePage(w, QStringLiteral("profile_caution_") + QLatin1String(c.name));
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(pentarix::test::holdsPersian(page, QString::fromUtf8(c.words))) << page.toStdString();
    EXPECT_FALSE(pentarix::test::holdsPersian(page, QString::fromUtf8(c.absent)));
}

// In "middle", odd items take 3, and even items take 1 + i % 5, which is 3 when i % 5 == 2 (2, 12,
// 22, 32, 42). That makes 25 + 5 = 30 middles. In "none", the options cycle so each appears ten
// times.
INSTANTIATE_TEST_SUITE_P(
    Profile, CautionOnThePage,
    ::testing::Values(PageCautionCase{"same_option", [](int) { return 1; }, "همه 50 پاسخ یک گزینه",
                                      "تنها دو گزینه کناری"},
                      PageCautionCase{"middle", [](int i) { return i % 2 ? 3 : 1 + i % 5; },
                                      "پاسخ از 50 پاسخ گزینه میانی", "الگویی در پاسخ"},
                      PageCautionCase{"ends_only", [](int i) { return i % 3 ? 1 : 5; }, "تنها دو گزینه کناری",
                                      "گزینه میانی"},
                      PageCautionCase{"none", [](int i) { return 1 + (i * 7) % 5; },
                                      "الگویی در پاسخ‌ها دیده نشد", "گزینه میانی"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
