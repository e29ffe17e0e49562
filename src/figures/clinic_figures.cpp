/*
 * Keeps clinic-wide profile figures in memory: norm sums over scored examinees from IDE and sums
 * over complete answer sheets from Answer, each row's part stored by rowid so that it can be taken
 * out again. One instance holds the figures of one store. current() brings it up to date from the
 * store's lists of rows changed since the pinned table versions, or rebuilds it through a
 * gathering. A gathering reads the members and then the sheets in slices between window events, or
 * takes up a kept file when the store has one, and finally folds in what was committed meanwhile.
 * A gathering begins again if the change lists can no longer be had.
 */
#include "figures/clinic_figures.h"

#include "data/data_error.h"
#include "data/data_store.h"
#include "data/sqlite.h"
#include "data/table_rows.h"

#include <QTimer>

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace pentarix::profile {

namespace {

// What the profile reads, in constant statements: the scored examinees'
// gender, age, date and scores, and the answer sheets, each row with its
// rowid so that its part in the sums can be taken out when it changes.
constexpr const char* kMembers = "SELECT rowid, Jens, Sen, \"Date\", E, A, C, ES, O FROM IDE ORDER BY rowid";
// Resumes after the last rowid of the previous slice, so each slice is a statement of its own that
// starts where the last one stopped.
constexpr const char* kMembersAfter =
    "SELECT rowid, Jens, Sen, \"Date\", E, A, C, ES, O FROM IDE WHERE rowid > ? ORDER BY rowid";
// Re-reads one changed row when readRows folds changes into the sums.
constexpr const char* kMemberByRow =
    "SELECT rowid, Jens, Sen, \"Date\", E, A, C, ES, O FROM IDE WHERE rowid = ?";
// Matches the code exactly as typed; when codes repeat, the first row by rowid wins. Group follows
// Code, so every later column sits one place further on than in the member statements.
constexpr const char* kExamineeByCode = "SELECT Code, \"Group\", Jens, Sen, \"Date\", E, A, C, ES, O FROM "
                                        "IDE WHERE Code = ? ORDER BY rowid LIMIT 1";
constexpr int kFirstScore = 4; // E in both member statements: rowid or Code, then three fields

// Selects rowid and then items 1 to 50 in order, so column i+1 holds item i+1, as sheetAt expects;
// where must begin with a space.
std::string sheetsSelect(const char* where) {
    std::string text = "SELECT rowid";
    for (int item = 1; item <= kItems; ++item)
        text += ", \"" + std::to_string(item) + "\"";
    return text + " FROM Answer" + where;
}

// Strips spaces and tabs from both ends as bytes, because from_chars stops at a leading blank; for
// example " 42\t" gives "42".
std::string_view trimmedBytes(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Gives any storage class as text: NULL as a null QString, integers and reals through
// QString::number, and anything else as its bytes read as UTF-8.
QString textAt(const sql::Statement& st, int column) {
    switch (st.columnType(column)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(st.columnInt64(column));
    case SQLITE_FLOAT:
        return QString::number(st.columnDouble(column));
    default: {
        const std::string_view text = st.columnText(column);
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    }
}

// A whole number as the file holds it: an integer, a real without a
// fraction, or the digits of one in text.
std::optional<int> wholeNumber(const sql::Statement& st, int column) {
    // The bounds of a million keep the cast to int in range; a real counts only without a
    // fraction, so 30.0 gives 30 and 30.5 gives none.
    switch (st.columnType(column)) {
    case SQLITE_INTEGER: {
        const std::int64_t v = st.columnInt64(column);
        if (v < -1000000 || v > 1000000) return std::nullopt;
        return static_cast<int>(v);
    }
    case SQLITE_FLOAT: {
        const double v = st.columnDouble(column);
        if (v < -1000000 || v > 1000000 || v != static_cast<double>(static_cast<int>(v))) return std::nullopt;
        return static_cast<int>(v);
    }
    // Text must be digits only once trimmed: " 30 " gives 30, while "30a", "+30" and "" give none.
    case SQLITE_TEXT: {
        const std::string_view text = trimmedBytes(st.columnText(column));
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return value;
    }
    default:
        return std::nullopt;
    }
}

// An answer as stored: "1" .. "5" (a number stored reads as its text); 0
// for anything else.
int answerAt(const sql::Statement& st, int column) {
    // Only a single character from '1' to '5' counts, so "05", " 3" and "3.0" all give 0; a NULL
    // column gives a null pointer, which also gives 0.
    const char* text = st.columnCString(column);
    return text && text[0] >= '1' && text[0] <= '5' && text[1] == 0 ? text[0] - '0' : 0;
}

// Reads the five factors from kFirstScore; one unreadable score rejects the whole row.
std::optional<Scores> scoresAt(const sql::Statement& st) {
    Scores s{};
    for (int f = 0; f < kFactors; ++f) {
        const std::optional<int> v = wholeNumber(st, kFirstScore + f);
        if (!v) return std::nullopt;
        s[static_cast<std::size_t>(f)] = *v;
    }
    return s;
}

// The few distinct genders, ages and dates of a clinic, each made into text
// once: a hundred thousand rows share them.
class Words {
public:
    // Keyed by the untrimmed bytes, so " M" and "M" are kept apart but both give "M". References
    // stay valid while Words lives, because unordered_map does not move its nodes on rehash.
    const QString& trimmed(std::string_view bytes) {
        auto it = texts_.find(std::string(bytes));
        if (it == texts_.end()) {
            it = texts_
                     .emplace(std::string(bytes),
                              QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).trimmed())
                     .first;
        }
        return it->second;
    }
    // Also keeps a none for an age that ageBandOf cannot place, so that age is not tried again.
    const std::optional<AgeBand>& band(std::string_view bytes) {
        auto it = bands_.find(std::string(bytes));
        if (it == bands_.end()) {
            it =
                bands_
                    .emplace(std::string(bytes),
                             ageBandOf(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))))
                    .first;
        }
        return it->second;
    }

private:
    std::unordered_map<std::string, QString> texts_;
    std::unordered_map<std::string, std::optional<AgeBand>> bands_;
};

// A date that is not stored as text reads as empty.
std::string_view bytesAt(const sql::Statement& st, int column) {
    return st.columnType(column) == SQLITE_TEXT ? st.columnText(column) : std::string_view();
}

// A scored examinee: all five scores whole numbers of 10 .. 50, as a
// scoring stores them. Columns: rowid or code, gender, age, date, scores.
std::optional<Member> memberAt(const sql::Statement& st, Words& words) {
    // The cache is used only for text columns; a gender or age stored as a number is converted on
    // each row.
    const std::optional<Scores> s = scoresAt(st);
    if (!s) return std::nullopt;
    for (const int v : *s) {
        if (v < kLowestScore || v > kHighestScore) return std::nullopt;
    }
    Member m;
    m.gender = st.columnType(1) == SQLITE_TEXT ? words.trimmed(st.columnText(1)) : textAt(st, 1).trimmed();
    m.band = st.columnType(2) == SQLITE_TEXT ? words.band(st.columnText(2)) : ageBandOf(textAt(st, 2));
    m.date = words.trimmed(bytesAt(st, 3));
    m.scores = *s;
    return m;
}

// Columns: rowid, then the items 1 .. 50.
std::optional<AnswerSheet> sheetAt(const sql::Statement& st) {
    // One item outside 1 to 5 rejects the whole sheet, so only complete sheets enter the sums.
    AnswerSheet sheet{};
    for (int i = 0; i < kItems; ++i) {
        const int v = answerAt(st, i + 1);
        if (v == 0) return std::nullopt;
        sheet[static_cast<std::size_t>(i)] = v;
    }
    return sheet;
}

} // namespace

// Releases the pinned versions so that the store need not keep change lists from them.
ClinicFigures::~ClinicFigures() {
    unpinVersions();
}

ClinicFigures::ClinicFigures(ClinicFigures&& other) noexcept {
    *this = std::move(other);
}

// Unpins first, because those pins belong to this object's old store. The moved-from object loses
// pinned_ through exchange, so only one of the two ever unpins those versions.
ClinicFigures& ClinicFigures::operator=(ClinicFigures&& other) noexcept {
    if (this == &other) return *this;
    unpinVersions();
    store_ = std::move(other.store_);
    other.store_.reset();
    ideVersion_ = other.ideVersion_;
    answerVersion_ = other.answerVersion_;
    members_ = std::move(other.members_);
    sheetsByRow_ = std::move(other.sheetsByRow_);
    sheets_ = other.sheets_;
    norms_ = std::move(other.norms_);
    rowsRead_ = other.rowsRead_;
    readWhole_ = other.readWhole_;
    takenUp_ = other.takenUp_;
    pinned_ = std::exchange(other.pinned_, false);
    return *this;
}

// Every caller shares this one object; a gathering's figures are moved into it once complete.
ClinicFigures& ClinicFigures::instance() {
    // Never destroyed: it outlives the windows, and holds nothing but memory.
    static ClinicFigures* figures = new ClinicFigures();
    return *figures;
}

// Figures being read a slice at a time, each slice a statement of its own
// (no lock on the file outlives it), from the versions of the tables when
// the reading began. The store's own commits meanwhile are read again at the
// end; another program's write makes the reading begin again.
struct ClinicFigures::Gathering {
    ClinicFigures figures;
    KeptFile kept; // what an earlier session kept, being taken up
    int phase = 0; // 0 the members, 1 the sheets, 2 done
    // The last rowid read in the current phase; empty at the start of a phase.
    std::optional<std::int64_t> after;
    std::int64_t rows = 0;
};

// One gathering for the whole program; starting one for another store drops the one under way.
std::unique_ptr<ClinicFigures::Gathering>& ClinicFigures::gathering() {
    static std::unique_ptr<Gathering> under;
    return under;
}

// The fast path needs the instance bound to this store and the change lists to be available. When
// updateChanged fails it drops store_, so prepare cannot return at once; it is then driven slice
// by slice, with pacing, until the figures are whole.
const ClinicFigures& ClinicFigures::current(DataStore& store) {
    ClinicFigures& figures = instance();
    if (figures.store_.lock().get() == &store && figures.updateChanged(store)) return figures;
    while (!prepare(store, kSliceRows)) ReadPacer::pace();
    return figures;
}

// True once the instance holds this store's figures; otherwise reads one slice of rows and returns
// false while more remain. On an exception the gathering is dropped, so the next call begins
// afresh.
bool ClinicFigures::prepare(DataStore& store, int rows) {
    ClinicFigures& figures = instance();
    if (figures.store_.lock().get() == &store) return true;
    std::unique_ptr<Gathering>& g = gathering();
    if (!g || g->figures.store_.lock().get() != &store) beginGathering(store);
    try {
        // A true from readKept or readMore means more is left to read.
        if (g->kept && g->figures.readKept(g->kept, rows)) return false;
        if (!g->kept && g->figures.readMore(store, g->phase, g->after, rows)) return false;
    } catch (...) {
        g.reset();
        throw;
    }
    // Kept aside because readRows, run by updateChanged, restarts the count at the changed rows
    // and clears readWhole_; adding the saved count back gives the total, for example 120000 read
    // plus 3 changed.
    const std::int64_t read = g->figures.rowsRead_;
    if (!g->figures.updateChanged(store)) {
        // Another program wrote the file meanwhile: begin again.
        g.reset();
        return false;
    }
    g->figures.rowsRead_ += read;
    g->figures.readWhole_ = true;
    // Records whether the figures came from a kept file rather than from the tables.
    g->figures.takenUp_ = g->kept != nullptr;
    // The move unpins the instance's old versions and hands the gathering's pins over with
    // pinned_.
    figures = std::move(g->figures);
    g.reset();
    return true;
}

// Replaces any earlier gathering, whose figures unpin on destruction. The versions are taken and
// pinned before any row is read, so the store keeps the changes from that point for the final
// update.
void ClinicFigures::beginGathering(DataStore& store) {
    std::unique_ptr<Gathering>& g = gathering();
    g = std::make_unique<Gathering>();
    g->figures.store_ = store.weak_from_this();
    g->figures.ideVersion_ = store.version(store.table(QStringLiteral("IDE")));
    g->figures.answerVersion_ = store.version(store.table(QStringLiteral("Answer")));
    g->figures.readWhole_ = true;
    g->figures.pinVersions(store);
    // After the versions: a write by another program between the two is
    // seen at the end, and the gathering begins again.
    if (const auto companion = store.companion(QString::fromLatin1(kKeptSuffix)))
        g->kept = openKept(companion->path, companion->stamp);
}

// Ready when the figures are complete, More while a kept file is still being read, and None when
// no kept file is in use, whether a table read is under way or none opened. A kept file that opens
// here is read in the same call.
ClinicFigures::TakeUp ClinicFigures::takeUpKept(DataStore& store, int rows) {
    if (instance().store_.lock().get() == &store) return TakeUp::Ready;
    const std::unique_ptr<Gathering>& g = gathering();
    const bool underWay = g && g->figures.store_.lock().get() == &store;
    if (underWay && !g->kept) return TakeUp::None;
    if (!underWay) {
        // Only a kept file that opens under the records' stamp goes on.
        beginGathering(store);
        if (!g->kept) {
            gathering().reset();
            return TakeUp::None;
        }
    }
    if (prepare(store, rows)) return TakeUp::Ready;
    // After a false from prepare the gathering may already be gone, begun again after a write by
    // another program, so None is given.
    return g && g->kept ? TakeUp::More : TakeUp::None;
}

// Reads at most rows rows of the current phase: members in phase 0, sheets in phase 1. Reading
// fewer than rows ends the phase. With 2500 members and rows 1000, the slices hold 1000, 1000 and
// 500, and then the sheets begin. Phase 0 returns true even as it ends, because the sheets still
// follow.
bool ClinicFigures::readMore(DataStore& store, int& phase, std::optional<std::int64_t>& after, int rows) {
    Words words;
    try {
        if (phase == 0) {
            sql::Statement members(store.connection(), after ? kMembersAfter : kMembers);
            if (after) members.bindInt64(1, *after);
            int read = 0;
            while (read < rows && members.step()) {
                ++read;
                ++rowsRead_;
                // Set before memberAt, so a row it rejects is still passed over by the next slice
                // and still counted.
                after = members.columnInt64(0);
                if (std::optional<Member> m = memberAt(members, words)) addMember(*after, std::move(*m));
            }
            if (read < rows) {
                phase = 1;
                after.reset();
            }
            return true;
        }
        if (phase == 1) {
            sql::Statement sheets(store.connection(),
                                  sheetsSelect(after ? " WHERE rowid > ? ORDER BY rowid" : " ORDER BY rowid"));
            if (after) sheets.bindInt64(1, *after);
            int read = 0;
            while (read < rows && sheets.step()) {
                ++read;
                ++rowsRead_;
                after = sheets.columnInt64(0);
                if (const std::optional<AnswerSheet> s = sheetAt(sheets)) addSheet(*after, *s);
            }
            if (read < rows) phase = 2;
            return phase != 2;
        }
    } catch (const sql::Error& e) {
        throw DataStore::storageError(e);
    }
    return false;
}

// False, with the store binding dropped, when either change list cannot be had; callers then
// rebuild. Otherwise the changed rows are re-read and the pins move to the new versions.
bool ClinicFigures::updateChanged(DataStore& store) {
    const DataStore::Table& ide = store.table(QStringLiteral("IDE"));
    const DataStore::Table& answer = store.table(QStringLiteral("Answer"));
    // The versions first: a write by another program after them leaves the
    // store unable to tell what changed since, and the next update reads all.
    const std::uint64_t ideVersion = store.version(ide);
    const std::uint64_t answerVersion = store.version(answer);
    const auto ideChanged = store.changedSince(ide, ideVersion_);
    const auto answerChanged = store.changedSince(answer, answerVersion_);
    if (!ideChanged || !answerChanged) {
        unpinVersions();
        store_.reset();
        return false;
    }
    readRows(store, *ideChanged, *answerChanged);
    // Unpin before the fields change, since unpinVersions releases whatever ideVersion_ and
    // answerVersion_ hold, and pinVersions pins the new ones.
    unpinVersions();
    ideVersion_ = ideVersion;
    answerVersion_ = answerVersion;
    pinVersions(store);
    return true;
}

ClinicFigures ClinicFigures::fresh(DataStore& store) {
    ClinicFigures figures;
    figures.store_ = store.weak_from_this();
    figures.readAll(store);
    return figures;
}

void ClinicFigures::pinVersions(DataStore& store) {
    if (pinned_) return;
    store.pin(store.table(QStringLiteral("IDE")), ideVersion_);
    store.pin(store.table(QStringLiteral("Answer")), answerVersion_);
    pinned_ = true;
}

void ClinicFigures::unpinVersions() {
    if (!pinned_) return;
    pinned_ = false;
    const std::shared_ptr<DataStore> store = store_.lock();
    if (!store) return;
    try {
        store->unpin(store->table(QStringLiteral("IDE")), ideVersion_);
        store->unpin(store->table(QStringLiteral("Answer")), answerVersion_);
    } catch (const DataError&) {
        // The tables were found when they were pinned; nothing to undo.
    }
}

// Gives the position of rowid, or where it would go. For rowids {3, 7, 9}: 12 gives 3 at once, 7
// gives 1, and 8 gives 2.
template <class T> std::size_t ClinicFigures::ByRow<T>::at(std::int64_t rowid) const {
    // Rows are read in the order of their rowids, and new rows get the
    // highest: nearly always the end.
    if (rowids.empty() || rowids.back() < rowid) return rowids.size();
    return static_cast<std::size_t>(std::lower_bound(rowids.begin(), rowids.end(), rowid) - rowids.begin());
}

// rowids and parts stay parallel: the same position in both always describes one row.
template <class T> void ClinicFigures::ByRow<T>::insert(std::size_t at, std::int64_t rowid, T part) {
    rowids.insert(rowids.begin() + static_cast<std::ptrdiff_t>(at), rowid);
    parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(at), std::move(part));
}

template <class T> void ClinicFigures::ByRow<T>::erase(std::size_t at) {
    rowids.erase(rowids.begin() + static_cast<std::ptrdiff_t>(at));
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(at));
}

// The member is kept by rowid so that a later change can remove exactly what was added to the
// norms.
void ClinicFigures::addMember(std::int64_t rowid, Member member) {
    norms_.add(member);
    members_.insert(members_.at(rowid), rowid, std::move(member));
}

// Stored one byte per item to keep a large clinic small in memory; values 1 to 5 fit.
void ClinicFigures::addSheet(std::int64_t rowid, const AnswerSheet& sheet) {
    sheets_.add(sheet);
    Sheet compact{};
    for (std::size_t i = 0; i < compact.size(); ++i)
        compact[i] = static_cast<std::uint8_t>(sheet[i]);
    sheetsByRow_.insert(sheetsByRow_.at(rowid), rowid, compact);
}

// Reads everything in one go with no slices; the versions are taken first, so changes made during
// the read appear in the next update.
void ClinicFigures::readAll(DataStore& store) {
    const DataStore::Table& ide = store.table(QStringLiteral("IDE"));
    const DataStore::Table& answer = store.table(QStringLiteral("Answer"));
    ideVersion_ = store.version(ide);
    answerVersion_ = store.version(answer);
    members_.clear();
    sheetsByRow_.clear();
    sheets_ = SheetSums();
    norms_ = NormGroups();
    rowsRead_ = 0;
    readWhole_ = true;
    takenUp_ = false;
    Words words;
    try {
        sql::Statement members(store.connection(), kMembers);
        while (members.step()) {
            ++rowsRead_;
            if (std::optional<Member> m = memberAt(members, words))
                addMember(members.columnInt64(0), std::move(*m));
        }
        sql::Statement sheets(store.connection(), sheetsSelect(" ORDER BY rowid"));
        while (sheets.step()) {
            ++rowsRead_;
            if (const std::optional<AnswerSheet> s = sheetAt(sheets)) addSheet(sheets.columnInt64(0), *s);
        }
    } catch (const sql::Error& e) {
        throw DataStore::storageError(e);
    }
}

// For each changed rowid, takes its old part out of the sums if it is held, then reads the row
// again. A deleted row finds no row and stays out; rowsRead_ counts the changed rowids only.
void ClinicFigures::readRows(DataStore& store, const std::vector<std::int64_t>& ide,
                             const std::vector<std::int64_t>& answer) {
    rowsRead_ = 0;
    readWhole_ = false;
    Words words;
    try {
        sql::Statement member(store.connection(), kMemberByRow);
        for (const std::int64_t rowid : ide) {
            ++rowsRead_;
            if (const std::size_t at = members_.at(rowid); members_.holds(at, rowid)) {
                norms_.remove(members_.parts[at]);
                members_.erase(at);
            }
            // Reset lets one prepared statement serve every rowid.
            member.reset();
            member.bindInt64(1, rowid);
            if (member.step()) {
                if (std::optional<Member> m = memberAt(member, words)) addMember(rowid, std::move(*m));
            }
        }
        sql::Statement sheet(store.connection(), sheetsSelect(" WHERE rowid = ?"));
        for (const std::int64_t rowid : answer) {
            ++rowsRead_;
            if (const std::size_t at = sheetsByRow_.at(rowid); sheetsByRow_.holds(at, rowid)) {
                AnswerSheet old{};
                for (std::size_t i = 0; i < old.size(); ++i)
                    old[i] = sheetsByRow_.parts[at][i];
                sheets_.remove(old);
                sheetsByRow_.erase(at);
            }
            sheet.reset();
            sheet.bindInt64(1, rowid);
            if (sheet.step()) {
                if (const std::optional<AnswerSheet> s = sheetAt(sheet)) addSheet(rowid, *s);
            }
        }
    } catch (const sql::Error& e) {
        // Half the rows taken out: nothing is known any more.
        unpinVersions();
        store_.reset();
        throw DataStore::storageError(e);
    }
}

// Looks the examinee up by the code as typed but the sheet by the trimmed code. counted needs all
// five scores in range and a non-empty gender; sheet is empty unless all fifty answers are 1 to 5.
std::optional<StoredExaminee> ClinicFigures::examinee(DataStore& store, const QString& code) {
    StoredExaminee e;
    e.code = code;
    try {
        sql::Statement row(store.connection(), kExamineeByCode);
        const QByteArray typed = code.toUtf8();
        row.bindText(1, std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())));
        if (!row.step()) return std::nullopt;
        e.group = textAt(row, 1);
        e.gender = textAt(row, 2);
        e.age = textAt(row, 3);
        e.date = textAt(row, 4);
        // The statement's columns, shifted by the group: make a member the
        // way the sums do.
        Scores s{};
        bool all = true;
        for (int f = 0; f < kFactors && all; ++f) {
            const std::optional<int> v = wholeNumber(row, 5 + f);
            all = v.has_value();
            if (all) s[static_cast<std::size_t>(f)] = *v;
        }
        if (all) e.scores = s;
        e.member.gender = e.gender.trimmed();
        e.member.band = ageBandOf(e.age);
        e.member.date = e.date.trimmed();
        if (all) e.member.scores = s;
        const bool scored = all && std::all_of(s.begin(), s.end(),
                                               [](int v) { return v >= kLowestScore && v <= kHighestScore; });
        e.counted = scored && !e.member.gender.isEmpty();

        sql::Statement sheet(store.connection(), sheetsSelect(" WHERE Code = ? ORDER BY rowid LIMIT 1"));
        const QByteArray stripped = code.trimmed().toUtf8();
        sheet.bindText(1, std::string_view(stripped.constData(), static_cast<std::size_t>(stripped.size())));
        if (sheet.step()) e.sheet = sheetAt(sheet);
    } catch (const sql::Error& e) {
        throw DataStore::storageError(e);
    }
    return e;
}

namespace {

// Calls `more` between window events, while the owner lives and the store is
// open, until it says there is nothing more to do or fails.
void stepBetweenEvents(QObject* owner, const std::shared_ptr<DataStore>& store,
                       bool (*more)(DataStore& store)) {
    // A zero interval runs the step once per pass of the event loop. The timer belongs to owner,
    // so it ends with owner; the store is held weakly, so a closed store ends the loop, as does
    // any exception.
    auto* timer = new QTimer(owner);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, more, weak = store->weak_from_this()] {
        bool again = false;
        try {
            if (const std::shared_ptr<DataStore> open = weak.lock()) again = more(*open);
        } catch (...) {
            again = false;
        }
        if (again) return;
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

} // namespace

// Steps while a kept file still has more to read.
void takeUpKeptFiguresAhead(QObject* owner, const std::shared_ptr<DataStore>& store) {
    stepBetweenEvents(owner, store, [](DataStore& open) {
        return ClinicFigures::takeUpKept(open, ClinicFigures::kSliceRows) == ClinicFigures::TakeUp::More;
    });
}

// Steps until prepare reports the figures complete.
void readFiguresAhead(QObject* owner, const std::shared_ptr<DataStore>& store) {
    stepBetweenEvents(owner, store,
                      [](DataStore& open) { return !ClinicFigures::prepare(open, ClinicFigures::kSliceRows); });
}

} // namespace pentarix::profile
