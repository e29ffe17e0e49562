#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>

// The figures of the personality profile, computed from the clinic's own
// examinees: reliability of each factor from the complete answer sheets,
// local norms from the scored examinees of the same gender (and age band),
// and the response-style cautions of one answer sheet. Plain values in,
// plain values out: nothing here reads the file or draws anything.
namespace pentarix::profile {

inline constexpr int kFactors = 5;
inline constexpr int kItems = 50;
inline constexpr int kLowestScore = 10;
inline constexpr int kHighestScore = 50;
// Fewer sheets than this give no reliability worth printing.
inline constexpr int kMinCompleteSheets = 100;
// A smaller norm group gives no percentile worth printing.
inline constexpr int kMinNormGroup = 30;
// The middle option chosen this often calls for a caution.
inline constexpr int kManyMiddleAnswers = 20;

using Scores = std::array<int, kFactors>;    // E, A, C, ES, O
using AnswerSheet = std::array<int, kItems>; // stored (keyed) values 1 .. 5, item 1 first

// The factor of an item 1 .. 50: 0 E, 1 A, 2 C, 3 ES, 4 O.
constexpr int factorOfItem(int item) {
    return (item - 1) % kFactors;
}

// --- Age bands: up to 20, 21-30, 31-40, 41-50, over 50.
enum class AgeBand { UpTo20, From21To30, From31To40, From41To50, Over50 };
inline constexpr int kAgeBands = 5;
// The band of an age as the registration stores it (one to three digits,
// blanks around them allowed); none for anything else.
std::optional<AgeBand> ageBandOf(const QString& age);

// --- Reliability.

// What Cronbach's alpha and the standard error of measurement need of the
// complete answer sheets: their number and, per item and per factor total,
// the sum and the sum of squares, and per factor the sum of its items'
// variances' parts. All whole numbers, so that a sheet taken out leaves
// exactly what was there before it came in.
class SheetSums {
public:
    void add(const AnswerSheet& sheet) { apply(sheet, +1); }
    void remove(const AnswerSheet& sheet) { apply(sheet, -1); }

    std::int64_t sheets() const noexcept { return n_; }
    // Cronbach's alpha of the factor's ten items over the sheets (variances
    // with n - 1); none below two sheets or when the totals do not vary.
    std::optional<double> alpha(int factor) const;
    // The standard deviation (n - 1) of the factor totals.
    std::optional<double> totalSd(int factor) const;
    // SD x sqrt(1 - alpha), when alpha can be had.
    std::optional<double> sem(int factor) const;

    bool operator==(const SheetSums&) const = default;

private:
    void apply(const AnswerSheet& sheet, int sign);

    std::int64_t n_ = 0;
    std::array<std::int64_t, kItems> itemSum_{};
    std::array<std::int64_t, kItems> itemSquares_{};
    std::array<std::int64_t, kFactors> totalSum_{};
    std::array<std::int64_t, kFactors> totalSquares_{};
};

// Whether a sheet may be counted: every item holds 1 .. 5.
bool isComplete(const AnswerSheet& sheet);

// --- Norms.

enum class Level { Low, Average, High };

// How many members of a group had each score 10 .. 50 on one factor.
class ScoreCounts {
public:
    void add(int score) { change(score, +1); }
    void remove(int score) { change(score, -1); }
    void merge(const ScoreCounts& other);

    std::int64_t count() const noexcept { return n_; }
    std::int64_t below(int score) const;
    std::int64_t equal(int score) const;
    double mean() const;
    // n - 1; none below two members.
    std::optional<double> sd() const;

    // Mid-rank percentile: 100 x (below + equal / 2) / n.
    double percentileRank(int score) const;
    // 50 + 10 (x - M) / SD; none when SD is 0 or unknown.
    std::optional<double> tScore(int score) const;
    // Below M - SD/2 low, above M + SD/2 high, average between (both edges
    // included), decided in whole numbers; none when SD is 0 or unknown.
    std::optional<Level> level(int score) const;

    bool operator==(const ScoreCounts&) const = default;

private:
    void change(int score, int sign);
    std::array<std::int64_t, kHighestScore - kLowestScore + 1> counts_{};
    std::int64_t n_ = 0;
    std::int64_t sum_ = 0;
    std::int64_t squares_ = 0;
};

// A scored examinee as the norms see him.
struct Member {
    QString gender;              // as registered, blanks removed; empty: in no norm group
    std::optional<AgeBand> band; // none: in the gender's group only
    QString date;                // date of registration, as stored
    Scores scores{};
};

// One group's counts: per factor, and the dates of registration.
struct GroupCounts {
    std::int64_t members = 0;
    std::array<ScoreCounts, kFactors> factors{};
    QHash<QString, std::int64_t> dates; // registration date -> members; empty dates not kept

    void add(const Member& m);
    void remove(const Member& m);
    void merge(const GroupCounts& other);
    bool operator==(const GroupCounts&) const = default;
};

// The norm group chosen for an examinee, himself left out.
struct NormChoice {
    enum class Kind { GenderAndAge, Gender, None };
    enum class Why { Chosen, NoGender, GroupTooSmall };
    Kind kind = Kind::None;
    Why why = Why::NoGender;
    QString gender;
    std::optional<AgeBand> band;
    // The group used; for None, the examinee's gender group (its size says
    // why no norm applied).
    GroupCounts group;
    // The size of the gender-and-age group looked at first, when there was one.
    std::optional<std::int64_t> ageGroupMembers;
    QString firstDate;
    QString lastDate;
};

// Every scored examinee of the clinic, in groups by gender and age band.
class NormGroups {
public:
    void add(const Member& m);
    void remove(const Member& m);

    // The group of the same gender and age band when it has at least 30
    // members besides the examinee, else that of the same gender when it
    // has, else none. `counted`: whether the examinee is among the members
    // (he is left out of his own group).
    NormChoice choose(const Member& self, bool counted) const;

    bool operator==(const NormGroups&) const = default;

private:
    struct Gender {
        std::array<GroupCounts, kAgeBands + 1> bands{}; // the last: age not known
        bool operator==(const Gender&) const = default;
    };
    static std::size_t slot(const std::optional<AgeBand>& band);
    std::map<QString, Gender> genders_;
};

// --- Response style.

struct Cautions {
    bool sameOption = false; // all 50 answers chose one option
    bool manyMiddle = false; // 20 or more answers chose the middle option
    bool endsOnly = false;   // only the two end options were chosen
    int middleAnswers = 0;
    bool any() const { return sameOption || manyMiddle || endsOnly; }
};
// The cautions of a complete sheet of stored values: the keying is taken
// back item by item to find the option chosen.
Cautions cautionsOf(const AnswerSheet& sheet);

// --- Everything the page prints for one examinee.

struct FactorFigures {
    int score = 0;
    std::optional<double> alpha; // only with at least 100 sheets
    std::optional<double> sem;
    // Against the norm group, when one was chosen.
    std::optional<double> percentile;
    std::optional<double> t;
    std::optional<Level> level;
    std::optional<double> normMean;
    std::optional<double> normSd;
};

struct Profile {
    std::int64_t completeSheets = 0;
    bool reliable = false; // at least 100 complete sheets
    NormChoice norm;
    std::array<FactorFigures, kFactors> factors{};
    std::optional<Cautions> cautions; // none without a complete sheet
};

// The figures of an examinee with the given scores and sheet, against the
// clinic's sheets and norm groups. `counted`: whether the examinee is a
// member of `norms` (and so is left out of his group).
Profile profileOf(const Scores& scores, const std::optional<AnswerSheet>& sheet, const Member& self,
                  bool counted, const SheetSums& sheets, const NormGroups& norms);

} // namespace pentarix::profile
