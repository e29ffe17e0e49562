/*
 * Computes one examinee's profile figures from running whole-number sums. SheetSums keeps per-item
 * and per-factor sums and squares of the complete sheets for alpha and the standard error of
 * measurement. ScoreCounts keeps a count of each score of one factor for percentile, T score and
 * level. NormGroups files members by gender and age slot and picks a norm group with the examinee
 * taken out. Each add is undone exactly by the matching remove. profileOf ties these together and
 * adds the response-style cautions of a complete sheet.
 */
#include "figures/profile_statistics.h"

#include "figures/item_key.h"

#include <algorithm>
#include <cmath>

namespace pentarix::profile {

namespace {

// Products of sums over a large clinic exceed 64 bits; compared in whole
// numbers, so that a score at a band's edge falls the same way every time.
__extension__ using Wide = __int128;

// 50 / 5 gives ten items per factor.
constexpr int kItemsPerFactor = kItems / kFactors;

bool isScore(int score) {
    return score >= kLowestScore && score <= kHighestScore;
}

} // namespace

std::optional<AgeBand> ageBandOf(const QString& age) {
    const QString digits = age.trimmed();
    // A blank string or more than three characters gives no band. Signs and inner blanks fail the
    // digit check below.
    if (digits.isEmpty() || digits.size() > 3) return std::nullopt;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    const int years = digits.toInt();
    // Age 0 falls in UpTo20, and "020" reads as 20.
    if (years <= 20) return AgeBand::UpTo20;
    if (years <= 30) return AgeBand::From21To30;
    if (years <= 40) return AgeBand::From31To40;
    if (years <= 50) return AgeBand::From41To50;
    return AgeBand::Over50;
}

// --- Reliability.

bool isComplete(const AnswerSheet& sheet) {
    return std::all_of(sheet.begin(), sheet.end(), [](int v) { return v >= 1 && v <= 5; });
}

void SheetSums::apply(const AnswerSheet& sheet, int sign) {
    n_ += sign;
    // Factor totals are built per sheet before squaring, because the square of a total is not the
    // sum of its items' squares.
    std::array<std::int64_t, kFactors> totals{};
    for (int i = 0; i < kItems; ++i) {
        const std::int64_t v = sheet[static_cast<std::size_t>(i)];
        itemSum_[static_cast<std::size_t>(i)] += sign * v;
        itemSquares_[static_cast<std::size_t>(i)] += sign * v * v;
        // Items go round-robin to factors: items 1, 6, 11 .. 46 go to factor 0.
        totals[static_cast<std::size_t>(factorOfItem(i + 1))] += v;
    }
    for (std::size_t f = 0; f < totals.size(); ++f) {
        totalSum_[f] += sign * totals[f];
        totalSquares_[f] += sign * totals[f] * totals[f];
    }
}

std::optional<double> SheetSums::alpha(int factor) const {
    if (n_ < 2) return std::nullopt;
    const auto f = static_cast<std::size_t>(factor);
    // Each variance times n (n - 1): the common factor cancels in the ratio.
    const Wide total = Wide(n_) * totalSquares_[f] - Wide(totalSum_[f]) * totalSum_[f];
    // When the factor totals do not vary the ratio is undefined, so no alpha is given.
    if (total <= 0) return std::nullopt;
    Wide items = 0;
    // Starting at factor + 1 and stepping by kFactors visits the same ten items that factorOfItem
    // assigns.
    for (int item = factor + 1; item <= kItems; item += kFactors) {
        const auto i = static_cast<std::size_t>(item - 1);
        items += Wide(n_) * itemSquares_[i] - Wide(itemSum_[i]) * itemSum_[i];
    }
    const double k = kItemsPerFactor;
    // With k = 10 and item variances summing to 0.3 of the total variance, alpha is 10/9 × 0.7 ≈
    // 0.778. Alpha can be negative when the items hardly covary.
    return k / (k - 1) * (1.0 - static_cast<double>(items) / static_cast<double>(total));
}

std::optional<double> SheetSums::totalSd(int factor) const {
    if (n_ < 2) return std::nullopt;
    const auto f = static_cast<std::size_t>(factor);
    const Wide spread = Wide(n_) * totalSquares_[f] - Wide(totalSum_[f]) * totalSum_[f];
    // Dividing the n(n − 1)-scaled spread by n(n − 1) leaves the sample variance.
    return std::sqrt(static_cast<double>(spread) / (static_cast<double>(n_) * static_cast<double>(n_ - 1)));
}

std::optional<double> SheetSums::sem(int factor) const {
    const std::optional<double> a = alpha(factor);
    const std::optional<double> sd = totalSd(factor);
    if (!a || !sd) return std::nullopt;
    // The clamp keeps the root real should alpha exceed 1.
    return *sd * std::sqrt(std::max(0.0, 1.0 - *a));
}

// --- Norms.

void ScoreCounts::change(int score, int sign) {
    // A score outside 10 .. 50 is dropped entirely and does not count toward n_.
    if (!isScore(score)) return;
    // Index 0 holds score 10 and index 40 holds score 50.
    counts_[static_cast<std::size_t>(score - kLowestScore)] += sign;
    n_ += sign;
    sum_ += sign * score;
    squares_ += sign * score * score;
}

void ScoreCounts::merge(const ScoreCounts& other) {
    for (std::size_t s = 0; s < counts_.size(); ++s)
        counts_[s] += other.counts_[s];
    n_ += other.n_;
    sum_ += other.sum_;
    squares_ += other.squares_;
}

std::int64_t ScoreCounts::below(int score) const {
    std::int64_t n = 0;
    // The cap at kHighestScore means a score above 50 counts every member, and one below 10 counts
    // none.
    for (int s = kLowestScore; s < score && s <= kHighestScore; ++s)
        n += counts_[static_cast<std::size_t>(s - kLowestScore)];
    return n;
}

std::int64_t ScoreCounts::equal(int score) const {
    return isScore(score) ? counts_[static_cast<std::size_t>(score - kLowestScore)] : 0;
}

double ScoreCounts::mean() const {
    return n_ > 0 ? static_cast<double>(sum_) / static_cast<double>(n_) : 0.0;
}

std::optional<double> ScoreCounts::sd() const {
    if (n_ < 2) return std::nullopt;
    const Wide spread = Wide(n_) * squares_ - Wide(sum_) * sum_;
    return std::sqrt(static_cast<double>(spread) / (static_cast<double>(n_) * static_cast<double>(n_ - 1)));
}

double ScoreCounts::percentileRank(int score) const {
    if (n_ <= 0) return 0.0;
    // With n = 40, 10 members below and 4 equal: 100 × (10 + 2) / 40 = 30.
    return 100.0 * (static_cast<double>(below(score)) + 0.5 * static_cast<double>(equal(score))) /
           static_cast<double>(n_);
}

std::optional<double> ScoreCounts::tScore(int score) const {
    const std::optional<double> s = sd();
    if (!s || *s == 0.0) return std::nullopt;
    // With mean 30, SD 5 and score 38: 50 + 10 × 8 / 5 = 66.
    return 50.0 + 10.0 * (score - mean()) / *s;
}

std::optional<Level> ScoreCounts::level(int score) const {
    if (n_ < 2) return std::nullopt;
    // n^2 (n - 1) SD^2 = n (n Q - S^2); the distance from the mean times n is d.
    const Wide spread = Wide(n_) * squares_ - Wide(sum_) * sum_;
    if (spread <= 0) return std::nullopt;
    // For scores 10, 20, 30, 40: n = 4, S = 100, Q = 3000, spread = 12000 − 10000 = 2000. Score 31
    // gives d = 24 and 4·576·3 = 6912 ≤ 8000, so Average. Score 33 gives d = 32 and 12288 > 8000,
    // so High.
    const Wide d = Wide(score) * n_ - sum_;
    // |x - M| > SD / 2  <=>  4 d^2 (n - 1) > n (n Q - S^2).
    if (4 * d * d * (n_ - 1) <= Wide(n_) * spread) return Level::Average;
    return d > 0 ? Level::High : Level::Low;
}

void GroupCounts::add(const Member& m) {
    ++members;
    for (std::size_t f = 0; f < factors.size(); ++f)
        factors[f].add(m.scores[f]);
    // A member with an empty date is still counted but adds no date entry.
    if (!m.date.isEmpty()) ++dates[m.date];
}

void GroupCounts::remove(const Member& m) {
    --members;
    for (std::size_t f = 0; f < factors.size(); ++f)
        factors[f].remove(m.scores[f]);
    if (m.date.isEmpty()) return;
    const auto it = dates.find(m.date);
    // A count reaching zero erases its key, so a remove that undoes an add leaves a map equal to
    // the one before.
    if (it != dates.end() && --it.value() <= 0) dates.erase(it);
}

void GroupCounts::merge(const GroupCounts& other) {
    members += other.members;
    for (std::size_t f = 0; f < factors.size(); ++f)
        factors[f].merge(other.factors[f]);
    for (auto it = other.dates.cbegin(); it != other.dates.cend(); ++it)
        dates[it.key()] += it.value();
}

std::size_t NormGroups::slot(const std::optional<AgeBand>& band) {
    // A known band maps to its index 0 .. 4, and an unknown age to the extra last slot.
    return band ? static_cast<std::size_t>(*band) : static_cast<std::size_t>(kAgeBands);
}

void NormGroups::add(const Member& m) {
    // Members without a gender join no group; remove skips them the same way so adds and removes
    // pair up.
    if (m.gender.isEmpty()) return;
    genders_[m.gender].bands[slot(m.band)].add(m);
}

void NormGroups::remove(const Member& m) {
    if (m.gender.isEmpty()) return;
    const auto it = genders_.find(m.gender);
    if (it == genders_.end()) return;
    it->second.bands[slot(m.band)].remove(m);
    // The gender entry is erased once all its slots are empty, so removing the last member
    // restores equality with the state before its add.
    if (std::all_of(it->second.bands.begin(), it->second.bands.end(),
                    [](const GroupCounts& g) { return g.members == 0; })) {
        genders_.erase(it);
    }
}

NormChoice NormGroups::choose(const Member& self, bool counted) const {
    NormChoice choice;
    choice.gender = self.gender;
    choice.band = self.band;
    if (self.gender.isEmpty()) return choice;
    const auto it = genders_.find(self.gender);
    GroupCounts byGender;
    GroupCounts byAge;
    if (it != genders_.end()) {
        for (const GroupCounts& g : it->second.bands)
            byGender.merge(g);
        if (self.band) byAge = it->second.bands[slot(self.band)];
    }
    // counted must be true only when self was added with exactly these fields, so that the
    // subtraction cancels that add.
    if (counted) {
        byGender.remove(self);
        if (self.band) byAge.remove(self);
    }
    if (self.band) choice.ageGroupMembers = byAge.members;
    // The age group needs at least kMinNormGroup members besides the examinee; otherwise the
    // gender group is tried.
    if (self.band && byAge.members >= kMinNormGroup) {
        choice.kind = NormChoice::Kind::GenderAndAge;
        choice.group = std::move(byAge);
    } else if (byGender.members >= kMinNormGroup) {
        choice.kind = NormChoice::Kind::Gender;
        choice.group = std::move(byGender);
    } else {
        choice.why = NormChoice::Why::GroupTooSmall;
        // The gender group is kept, though kind stays None, so its size can be shown. An empty
        // gender returned earlier with why left as NoGender.
        choice.group = std::move(byGender);
        return choice;
    }
    choice.why = NormChoice::Why::Chosen;
    // Dates of one shape ("1403/02/10") order as their texts do.
    for (auto it = choice.group.dates.cbegin(); it != choice.group.dates.cend(); ++it) {
        if (choice.firstDate.isEmpty() || it.key() < choice.firstDate) choice.firstDate = it.key();
        if (choice.lastDate.isEmpty() || it.key() > choice.lastDate) choice.lastDate = it.key();
    }
    return choice;
}

// --- Response style.

Cautions cautionsOf(const AnswerSheet& sheet) {
    Cautions c;
    std::optional<int> firstOption;
    bool same = true;
    bool ends = true;
    for (int item = 1; item <= kItems; ++item) {
        const int value = sheet[static_cast<std::size_t>(item - 1)];
        // optionOf undoes the keying. Any value outside 1 .. 5 gives no option, and the result is
        // all-false Cautions.
        const std::optional<int> option = ItemKey::optionOf(value, ItemKey::directionOf(item));
        if (!option) return Cautions{};
        if (!firstOption) firstOption = option;
        // same stays true only while every item chose item 1's option.
        same = same && option == firstOption;
        // The middle option stores 3, the end options 1 and 5, whichever
        // way the item is keyed.
        if (value == 3) ++c.middleAnswers;
        // Stored values are checked directly, since reversal maps 1 and 5 onto each other and 3
        // onto itself.
        ends = ends && (value == 1 || value == 5);
    }
    c.sameOption = same;
    c.manyMiddle = c.middleAnswers >= kManyMiddleAnswers;
    c.endsOnly = ends;
    return c;
}

// --- The whole profile.

Profile profileOf(const Scores& scores, const std::optional<AnswerSheet>& sheet, const Member& self,
                  bool counted, const SheetSums& sheets, const NormGroups& norms) {
    Profile p;
    p.completeSheets = sheets.sheets();
    // Below 100 complete sheets, alpha and SEM are left empty even though they could be computed.
    p.reliable = p.completeSheets >= kMinCompleteSheets;
    p.norm = norms.choose(self, counted);
    // With no gender, or no group large enough, the percentile, T score, level and norm figures
    // stay empty.
    const bool normed = p.norm.kind != NormChoice::Kind::None;
    for (int f = 0; f < kFactors; ++f) {
        FactorFigures& figures = p.factors[static_cast<std::size_t>(f)];
        const int score = scores[static_cast<std::size_t>(f)];
        figures.score = score;
        if (p.reliable) {
            figures.alpha = sheets.alpha(f);
            figures.sem = sheets.sem(f);
        }
        if (normed) {
            const ScoreCounts& group = p.norm.group.factors[static_cast<std::size_t>(f)];
            figures.percentile = group.percentileRank(score);
            figures.t = group.tScore(score);
            figures.level = group.level(score);
            figures.normMean = group.mean();
            figures.normSd = group.sd();
        }
    }
    // An incomplete or absent sheet leaves cautions as nullopt rather than all false.
    if (sheet && isComplete(*sheet)) p.cautions = cautionsOf(*sheet);
    return p;
}

} // namespace pentarix::profile
