#pragma once

#include "scoring/profile_statistics.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace pentarix {

class DataStore;
class TableRows;

namespace profile {

// One examinee as the profile reads him from the file.
struct StoredExaminee {
    QString code;
    QString group;
    QString gender;
    QString age;
    QString date;
    std::optional<Scores> scores;     // when all five are stored
    std::optional<AnswerSheet> sheet; // when the sheet is complete
    Member member;                    // as the norms see him
    bool counted = false;             // whether he is a member of the norm groups
};

// The clinic's complete answer sheets and scored examinees, summed up for
// the profile, as of one version of the file's tables `IDE` and `Answer`.
// The store's copies of the two tables are read once; after the store's own
// commits only the chunks of rows that changed are gone through again, and
// after another program's write both tables are read again.
class ClinicFigures {
public:
    // The figures of the file as it is now: the process's one copy, brought
    // up to date.
    static const ClinicFigures& current(DataStore& store);
    // Computed afresh from the file as it is now, sharing nothing with the
    // copy above: the yardstick the copy must equal.
    static ClinicFigures fresh(DataStore& store);

    const SheetSums& sheets() const noexcept { return sheets_; }
    const NormGroups& norms() const noexcept { return norms_; }

    // The examinee registered with the code as the scoring window took it
    // (`IDE` keeps it as typed, `Answer` without surrounding blanks; Latin
    // letters in any case); none when `IDE` has no such row.
    std::optional<StoredExaminee> examinee(const QString& code) const;

    // How the last update went, for the tests: the rows gone through.
    std::int64_t rowsVisited() const noexcept { return rowsVisited_; }

private:
    void update(DataStore& store);
    void rebuild();
    void follow(const std::shared_ptr<const TableRows>& ide, const std::shared_ptr<const TableRows>& answer);

    struct Columns;
    std::weak_ptr<DataStore> store_;
    std::shared_ptr<const TableRows> ide_;
    std::shared_ptr<const TableRows> answer_;
    std::uint64_t ideVersion_ = 0;
    std::uint64_t answerVersion_ = 0;
    std::shared_ptr<const Columns> columns_;
    SheetSums sheets_;
    NormGroups norms_;
    std::int64_t rowsVisited_ = 0;
};

} // namespace profile
} // namespace pentarix
