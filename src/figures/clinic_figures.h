#pragma once

#include "figures/profile_statistics.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace pentarix {

class DataStore;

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
// Read once through the store's connection; after the store's own commits
// only the rows they touched are read again, their old part in the sums
// taken out and their new part put in; after another program's write, or
// once the store no longer knows what changed, everything is read again.
class ClinicFigures {
public:
    ClinicFigures() = default;
    ~ClinicFigures();
    ClinicFigures(ClinicFigures&&) noexcept;
    ClinicFigures& operator=(ClinicFigures&&) noexcept;

    // The figures of the file as it is now: the process's one copy, brought
    // up to date. Whatever must be read whole is read a slice at a time,
    // with the pacer in force (if any) called between slices.
    static const ClinicFigures& current(DataStore& store);
    // Reads up to `rows` more rows of the figures ahead of their first use,
    // so that the profile finds them ready: true once the process's copy is
    // the file's (current() then reads no more than what changed since).
    static bool prepare(DataStore& store, int rows);
    // Takes up a few times `rows` more of what an earlier session kept,
    // reading none of the records: Ready once the process's copy is the
    // file's, More while there is more to take up, None when nothing kept
    // can be (none kept, or kept for other records, or a read of the records
    // already under way).
    enum class TakeUp { Ready, More, None };
    static TakeUp takeUpKept(DataStore& store, int rows);
    // Rows read a slice at a time: a slice of answer sheets takes a few
    // hundredths of a second.
    static constexpr int kSliceRows = 4096;
    // Computed afresh from the file as it is now, sharing nothing with the
    // copy above: the yardstick the copy must equal.
    static ClinicFigures fresh(DataStore& store);
    // What to keep in a file beside the database for the next session, which
    // then takes it up in a few hundredths of a second instead of reading
    // every answer sheet again: the process's copy, when it is the file's as
    // it is now (no bytes when the file already holds it). Nothing when
    // there is nothing to keep; never throws. The caller writes it, whole or
    // not at all, readable by the operator alone.
    struct KeptCopy {
        QString path;
        QByteArray bytes;
    };
    static std::optional<KeptCopy> copyToKeep();
    // The name of that file, beside the database.
    static constexpr const char* kKeptSuffix = "figures";

    const SheetSums& sheets() const noexcept { return sheets_; }
    const NormGroups& norms() const noexcept { return norms_; }

    // The examinee registered with the code as the scoring window took it
    // (`IDE` keeps it as typed, `Answer` without surrounding blanks; Latin
    // letters in any case), read from the file now; none when `IDE` has no
    // such row.
    static std::optional<StoredExaminee> examinee(DataStore& store, const QString& code);

    // How the last update went, for the tests and the benchmark: whether
    // everything was read, else the rows read again.
    std::int64_t rowsRead() const noexcept { return rowsRead_; }
    bool readWhole() const noexcept { return readWhole_; }
    // Whether the copy, at its last whole read, took up what an earlier
    // session kept instead of reading the records.
    bool takenUp() const noexcept { return takenUp_; }

private:
    using Sheet = std::array<std::uint8_t, kItems>;
    struct Gathering;

    static ClinicFigures& instance();
    static std::unique_ptr<Gathering>& gathering();
    // Brings the copy up to date by reading only the rows the store's own
    // commits changed; false (and the copy dropped) when the store cannot
    // tell which.
    bool updateChanged(DataStore& store);
    // Reads up to `rows` rows of the members, then of the sheets, after the
    // last read; false once both are read whole.
    bool readMore(DataStore& store, int& phase, std::optional<std::int64_t>& after, int rows);
    // Takes a few times `rows` more of what an earlier session kept; false
    // once it is all taken, or found damaged (`kept` then dropped and the
    // copy emptied, to be read from the file instead).
    struct Kept;
    struct Forget {
        void operator()(Kept* kept) const;
    };
    using KeptFile = std::unique_ptr<Kept, Forget>;
    // Nothing when there is no kept file to open.
    static KeptFile openKept(const QString& path, const QByteArray& stamp);
    // A gathering of the figures from the tables' present versions, taking
    // up the file kept beside the database when there is one, else reading
    // the records.
    static void beginGathering(DataStore& store);
    bool readKept(KeptFile& kept, int rows);
    QByteArray keptBytes(const QByteArray& stamp) const;
    void readAll(DataStore& store);
    void readRows(DataStore& store, const std::vector<std::int64_t>& ide,
                  const std::vector<std::int64_t>& answer);
    void addMember(std::int64_t rowid, Member member);
    void addSheet(std::int64_t rowid, const AnswerSheet& sheet);
    void pinVersions(DataStore& store);
    void unpinVersions();

    std::weak_ptr<DataStore> store_;
    std::uint64_t ideVersion_ = 0;
    std::uint64_t answerVersion_ = 0;
    // Each row's part in the sums, so that exactly that is taken out when
    // the row changes: values in the order of their rowids.
    template <class T> struct ByRow {
        std::vector<std::int64_t> rowids;
        std::vector<T> parts;
        void clear() {
            rowids.clear();
            parts.clear();
        }
        // Where the row's part is, or would be.
        std::size_t at(std::int64_t rowid) const;
        bool holds(std::size_t at, std::int64_t rowid) const {
            return at < rowids.size() && rowids[at] == rowid;
        }
        void insert(std::size_t at, std::int64_t rowid, T part);
        void erase(std::size_t at);
    };
    ByRow<Member> members_;
    ByRow<Sheet> sheetsByRow_;
    SheetSums sheets_;
    NormGroups norms_;
    std::int64_t rowsRead_ = 0;
    bool readWhole_ = false;
    bool takenUp_ = false;
    bool pinned_ = false;
};

// Reads the clinic's figures a slice at a time between window events, while
// the owner lives, until they are ready or the store has closed: work ahead
// of the profile's need, which the profile then finds done. A failure stops
// it; the profile tells it when it reads the figures itself.
void readFiguresAhead(QObject* owner, const std::shared_ptr<DataStore>& store);
// Takes up, between window events and from the start, what an earlier
// session kept: a few hundredths of a second even for a large clinic, and
// no records read beside the start's check. Stops when nothing kept can be
// taken up; the reading ahead after the check then reads the records.
void takeUpKeptFiguresAhead(QObject* owner, const std::shared_ptr<DataStore>& store);

} // namespace profile
} // namespace pentarix
