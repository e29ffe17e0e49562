/*
 * Keeps one shared connection for each database file and serves the program's tables through it.
 * It reads a table's rows whole or a slice at a time, finds rows by a single field, and writes one
 * row change at a time. Each table's state carries a version drawn from a store-wide counter:
 * every write from this process makes a new version and records the change, so rows at an older
 * version can be rebuilt by undoing later changes on the present copy. A commit by another
 * connection shows in the file's data version, and then every cached copy is dropped and a new
 * chain starts. Nested begin and commit calls make one engine transaction, and a rollback restores
 * the saved table states and calls the enlisted views back in reverse order.
 */
#include "data/data_store.h"

#include "data/data_error.h"
#include "data/file_health.h"
#include "data/left_to_right.h"
#include "data/letter_forms.h"
#include "data/record_view.h"
#include "data/schema.h"
#include "data/value_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <set>

namespace pentarix {

namespace {

// A path inside Persian text, kept left to right: unkept, a leading "/"
// would move to the far end of a right-to-left line.
QString shown(const QString& path) { return shownPath(path); }

std::set<QString> columnsOf(const sql::Connection& connection, const QString& table) {
    sql::Statement info(connection,
                        "PRAGMA table_info(" + sql::quoteIdentifier(table.toStdString()) + ")");
    std::set<QString> columns;
    while (info.step()) {
        const auto name = info.columnText(1);
        // Column 1 of each description row is the column name; lower case lets verify compare
        // names without regard to case.
        columns.insert(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toLower());
    }
    return columns;
}

} // namespace

QString DataStore::relativePath() { return QStringLiteral("Pentarix/Pentarix.mdb"); }

// Resolved against the process's current folder, not the folder of the running program.
QString DataStore::defaultPath() { return QDir::current().filePath(relativePath()); }

// Checks the path first, so a missing path or a folder is reported as Missing rather than as an
// open failure; any failure to open becomes Unusable with the engine's reason appended.
sql::Connection DataStore::connect(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile()) {
        throw DataError(DataError::Kind::Missing,
                        QStringLiteral("فایل بانک اطلاعاتی پیدا نشد:\n%1").arg(shownPath(path)));
    }
    try {
        return sql::Connection::open(sql::fileName(path));
    } catch (const sql::Error& e) {
        throw DataError(DataError::Kind::Unusable, QStringLiteral("فایل بانک اطلاعاتی باز نشد:\n%1\n%2")
                                                       .arg(shownPath(path), storageError(e).description()));
    }
}

// Opens a connection of its own and checks that every table the schema names exists and holds its
// required fields, comparing names without case; everything absent is collected into one Unusable
// error, e.g. a missing table T and a missing field U.X give "T, U.X".
void DataStore::verify(const QString& path) {
    const sql::Connection connection = connect(path);
    QStringList missing;
    try {
        for (const QString& table : schema::tables()) {
            const auto columns = columnsOf(connection, table);
            // A missing table is named once; its required fields are not listed on top of it.
            if (columns.empty()) {
                missing << table;
                continue;
            }
            for (const QString& field : schema::requiredFields(table)) {
                if (!columns.count(field.toLower())) missing << table + QLatin1Char('.') + field;
            }
        }
    } catch (const sql::Error& e) {
        // An engine failure while reading the descriptions makes the file unusable, whatever the
        // failure.
        throw DataError(DataError::Kind::Unusable,
                        QStringLiteral("فایل بانک اطلاعاتی قابل استفاده نیست:\n%1\n%2")
                            .arg(shownPath(path), storageError(e).description()));
    }
    if (!missing.isEmpty()) {
        // Latin names inside Persian text keep their order between LRI and PDI.
        throw DataError(DataError::Kind::Unusable,
                        QStringLiteral("فایل بانک اطلاعاتی این برنامه نیست:\n%1\nجدول یا فیلد پیدا نشد: %2")
                            .arg(shown(path), leftToRight(missing.join(QStringLiteral(", ")))));
    }
}

namespace {

QString fromUtf8(std::string_view bytes) { return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// Decides by substrings of the declared type in upper case: "integer", "DOUBLE PRECISION",
// "NUMERIC" or "boolean" are Numeric, while "VARCHAR(50)", "DATETIME" or an empty declaration are
// Text.
DataStore::ColumnKind kindOfDeclaredType(const QString& declared) {
    const QString type = declared.toUpper();
    for (const char* numeric : {"INT", "REAL", "FLOA", "DOUB", "NUM", "DEC", "BOOL"}) {
        if (type.contains(QLatin1String(numeric))) return DataStore::ColumnKind::Numeric;
    }
    return DataStore::ColumnKind::Text;
}

// The registry of live stores keyed by absolute path; it holds weak pointers, so a store ends with
// its last owner and leaves a stale entry behind to be replaced or erased.
std::map<QString, std::weak_ptr<DataStore>>& stores() {
    static std::map<QString, std::weak_ptr<DataStore>> all;
    return all;
}

// Binds each cell by its own kind, so a value keeps in the file the storage type it has in memory.
void bind(sql::Statement& statement, int index, const OwnedCell& cell) {
    switch (cell.kind) {
    case Cell::Kind::Null: statement.bindNull(index); break;
    case Cell::Kind::Integer: statement.bindInt64(index, cell.integer); break;
    case Cell::Kind::Real: statement.bindDouble(index, cell.real); break;
    case Cell::Kind::Text: statement.bindText(index, cell.text); break;
    }
}

// The statement that stores a change of the bound columns; empty for an
// update that binds none, which leaves the file as it is.
std::string writeStatement(const DataStore::Table& table, RowChange::Kind kind, const std::vector<int>& bound) {
    const auto quoted = [&](int c) -> const std::string& { return table.columns[static_cast<std::size_t>(c)].quoted; };
    switch (kind) {
    case RowChange::Kind::Insert: {
        // An insert that binds no field still adds a row, with every column at its default.
        if (bound.empty()) return "INSERT INTO " + table.quoted + " DEFAULT VALUES";
        std::string names, marks;
        for (int c : bound) {
            names += (names.empty() ? "" : ",") + quoted(c);
            marks += marks.empty() ? "?" : ",?";
        }
        // E.g. bound columns 0 and 2 of a table with columns A, B and C give the column list A, C
        // and two placeholders.
        return "INSERT INTO " + table.quoted + " (" + names + ") VALUES (" + marks + ")";
    }
    case RowChange::Kind::Update: {
        std::string sets;
        for (int c : bound) sets += (sets.empty() ? "" : ",") + quoted(c) + "=?";
        if (sets.empty()) return std::string();
        // The rowid placeholder comes last, after the values, in the order write binds them.
        return "UPDATE " + table.quoted + " SET " + sets + " WHERE rowid=?";
    }
    // A delete binds only the rowid; the mask and the values play no part.
    case RowChange::Kind::Delete: return "DELETE FROM " + table.quoted + " WHERE rowid=?";
    }
    return std::string();
}

// The count and first row after the change, without reading the table; false
// when the first row itself went and the next one is not known.
bool headFollows(DataStore::Head& head, const RowChange& change) {
    switch (change.kind) {
    case RowChange::Kind::Insert:
        ++head.count;
        // An insert into an empty head, or with a lower rowid than the known first row, becomes
        // the first row.
        if (!head.first || change.rowid < head.first->rowid) head.first = RowCopy{change.rowid, change.after};
        return true;
    case RowChange::Kind::Update:
        // Only an update of the first row matters here; other updates leave the count and the
        // first row as they are.
        if (head.first && head.first->rowid == change.rowid) head.first->cells = change.after;
        return true;
    case RowChange::Kind::Delete:
        // Deleting the first row would need the next one, which is not held, so the caller drops
        // the head and it is read again later.
        if (head.first && head.first->rowid == change.rowid) return false;
        --head.count;
        return true;
    }
    return true;
}

} // namespace

// Maps an engine failure to a DataError. A unique or primary key violation, checked on the
// extended code, becomes DuplicateCode. Otherwise the primary code picks a Persian description,
// corruption becomes Damaged, and any other failure keeps the engine's own message.
DataError DataStore::storageError(const sql::Error& e) {
    if (e.code() == SQLITE_CONSTRAINT_UNIQUE || e.code() == SQLITE_CONSTRAINT_PRIMARYKEY) {
        return DataError(DataError::Kind::DuplicateCode, QStringLiteral("رکوردی با همین کد از پیش در بانک اطلاعاتی هست."));
    }
    QString description;
    switch (e.primaryCode()) {
    case SQLITE_READONLY: description = QStringLiteral("فایل بانک اطلاعاتی فقط‌خواندنی است و چیزی در آن نوشته نشد."); break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN: description = QStringLiteral("اجازه دسترسی به فایل بانک اطلاعاتی یا پوشه آن نیست."); break;
    case SQLITE_FULL: description = QStringLiteral("دیسک پر است و چیزی در بانک اطلاعاتی نوشته نشد."); break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: description = QStringLiteral("فایل بانک اطلاعاتی در دست برنامه دیگری است. کمی بعد دوباره امتحان کنید."); break;
    // Corruption gets its own kind, Damaged, because a damaged file takes no further writes.
    case SQLITE_CORRUPT: return DataError(DataError::Kind::Damaged, file_health::damagedText());
    case SQLITE_NOTADB: description = QStringLiteral("این فایل بانک اطلاعاتی نیست."); break;
    case SQLITE_NOTFOUND: description = QStringLiteral("فایل بانک اطلاعاتی پیدا نشد."); break;
    case SQLITE_IOERR: description = QStringLiteral("خواندن یا نوشتن فایل بانک اطلاعاتی ممکن نشد."); break;
    default:
        // An unknown failure keeps the engine's words after a Persian sentence.
        return DataError(DataError::Kind::Storage, QStringLiteral("خطا در بانک اطلاعاتی.\n") +
                                                       leftToRight(QString::fromStdString(e.what())));
    }
    return DataError(DataError::Kind::Storage, description);
}

// Counts IDE rows through a read-only connection of its own, outside the store registry. A missing
// file is Missing, and a file with no table named IDE in any letter case is Unusable.
std::int64_t DataStore::examineeCountOf(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        throw DataError(DataError::Kind::Missing, QStringLiteral("فایل پیدا نشد:\n%1").arg(shownPath(path)));
    }
    try {
        const auto connection = sql::Connection::openReadOnly(sql::fileName(path));
        sql::Statement table(connection, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = "
                                         "'IDE' COLLATE NOCASE");
        // An empty answer or a zero count means there is no IDE table.
        if (!table.step() || table.columnInt64(0) == 0) {
            throw DataError(DataError::Kind::Unusable, QStringLiteral("فایل بانک اطلاعاتی این برنامه نیست."));
        }
        sql::Statement count(connection, "SELECT count(*) FROM IDE");
        if (!count.step())
            throw DataError(DataError::Kind::Unusable, QStringLiteral("فایل بانک اطلاعاتی این برنامه نیست."));
        return count.columnInt64(0);
    } catch (const sql::Error& e) {
        throw storageError(e);
    }
}

// Returns the live store for the file when there is one, so every view of a file shares one
// connection, cache and transaction; otherwise it opens a new store, which throws from connect
// when the file is missing or cannot be opened. Paths are made absolute first, so a relative path
// and its full form share a store.
std::shared_ptr<DataStore> DataStore::of(const QString& path) {
    const QString key = QFileInfo(path).absoluteFilePath();
    auto& all = stores();
    if (auto it = all.find(key); it != all.end()) {
        if (auto store = it->second.lock()) return store;
    }
    std::shared_ptr<DataStore> store(new DataStore(path));
    // Overwrites an expired entry left behind for the same path.
    all[key] = store;
    return store;
}

namespace {

// The SQL function `letter_forms(text)`: the text as a name filter compares it.
void letterFormsFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    // A NULL argument gives NULL, which matching's coalesce turns into the empty text.
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const int size = sqlite3_value_bytes(arguments[0]);
    // A non-null value whose text cannot be produced means the engine ran out of memory.
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const std::string folded = letter_forms::folded(std::string_view(text, static_cast<std::size_t>(size)));
    // SQLITE_TRANSIENT makes the engine copy the result, because folded is destroyed on return.
    sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

// connect throws before addFunctions runs when the file is missing or cannot be opened.
DataStore::DataStore(const QString& path) : path_(path), connection_(connect(path)) {
    addFunctions();
    // A file replaced as a whole (a restore) is read as after another
    // program's write: no copy of any table is known to equal it.
    connection_.whenReleased([this] { dataVersionQuery_.reset(); },
                             [this] {
                                 // With dataVersion_ already set, the next noticeOthers compares
                                 // against it instead of treating the reading as the first, so a
                                 // differing version drops every cached table.
                                 dataVersion_ = -1;
                                 // Functions are registered on a connection handle, so a reopened
                                 // handle needs letter_forms again.
                                 addFunctions();
                             });
}

// Registers letter_forms with one argument, flagged deterministic and innocuous because its result
// depends only on that argument.
void DataStore::addFunctions() {
    const int rc = sqlite3_create_function_v2(connection_.handle(), "letter_forms", 1,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                              &letterFormsFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        try {
            // raise turns the return code into an sql::Error, which is then mapped like any other
            // engine failure.
            connection_.raise(rc, "letter_forms");
        } catch (const sql::Error& e) {
            throw storageError(e);
        }
    }
}

// An open transaction is rolled back first. The registry entry is erased only when expired,
// because a newer store for the same path may already have taken it.
DataStore::~DataStore() {
    if (depth_ > 0) rollback();
    auto& all = stores();
    const auto it = all.find(QFileInfo(path_).absoluteFilePath());
    if (it != all.end() && it->second.expired()) all.erase(it);
}

// Returns the cached description of a table and reads it on first request. tables_ holds unique
// pointers, so the returned reference, and the address that state() looks up by, stay valid as
// more tables are added.
const DataStore::Table& DataStore::table(const QString& name) {
    for (const auto& state : tables_) {
        if (state->table.name == name) return state->table;
    }
    auto state = std::make_unique<TableState>();
    state->table.name = name;
    state->table.quoted = sql::quoteIdentifier(name.toStdString());
    try {
        sql::Statement info(connection_, "PRAGMA table_info(" + state->table.quoted + ")");
        while (info.step()) {
            Column column;
            column.name = fromUtf8(info.columnText(1));
            column.quoted = sql::quoteIdentifier(info.columnText(1));
            column.kind = kindOfDeclaredType(fromUtf8(info.columnText(2)));
            // Only Text columns that the schema marks as holding names are compared after letter
            // folding in matching.
            column.comparesAsName = column.kind == ColumnKind::Text && schema::holdsName(name, column.name);
            state->table.columns.push_back(std::move(column));
        }
        // Reads the data version before the new state joins tables_, so the state starts from the
        // file as it was just described.
        noticeOthers();
    } catch (const sql::Error& e) {
        throw storageError(e);
    }
    // No columns means the table is not in the file.
    if (state->table.columns.empty()) {
        throw DataError(DataError::Kind::Unusable, QStringLiteral("جدول %1 در بانک اطلاعاتی نیست.").arg(leftToRight(name)));
    }
    // More than 64 columns could not all be selected by the 64-bit mask that write takes.
    if (state->table.columns.size() > 64) {
        throw DataError(DataError::Kind::Unusable, QStringLiteral("جدول بیش از ۶۴ فیلد دارد."));
    }
    tables_.push_back(std::move(state));
    return tables_.back()->table;
}

// Finds the state by the address of its Table, so only references returned by this store's table()
// are accepted.
DataStore::TableState& DataStore::state(const Table& table) {
    for (const auto& state : tables_) {
        if (&state->table == &table) return *state;
    }
    throw DataError(DataError::Kind::Storage, QStringLiteral("جدول از این بانک اطلاعاتی نیست."));
}

// A commit by anything but this connection moves the file's data version;
// no copy of any table is known to equal the file after it.
void DataStore::noticeOthers() {
    std::int64_t now = 0;
    try {
        // Prepared once and kept; it is reset after each step and dropped before the connection is
        // released.
        if (!dataVersionQuery_) dataVersionQuery_ = std::make_unique<sql::Statement>(connection_, "PRAGMA data_version");
        if (dataVersionQuery_->step()) now = dataVersionQuery_->columnInt64(0);
        // A statement left on its row would keep the file's read lock.
        dataVersionQuery_->reset();
    } catch (const sql::Error& e) {
        throw storageError(e);
    }
    // An unchanged version leaves every cached copy as it is.
    if (dataVersion_ && *dataVersion_ == now) return;
    const bool first = !dataVersion_;
    dataVersion_ = now;
    // The first reading only sets the starting point, since nothing was cached against an earlier
    // one.
    if (first) return;
    // Every table gets a fresh version and an empty chain, so rows() cannot rebuild any earlier
    // version; e.g. a table at version 7, with lastVersion_ at 9, becomes version 10 with
    // chainStart 10.
    for (auto& state : tables_) {
        state->version = ++lastVersion_;
        state->chainStart = state->version;
        state->rows.reset();
        state->reading.reset();
        state->head.reset();
        state->changes.clear();
    }
}

// Checks for another program's commit first, so the returned version is one the cached state can
// serve.
std::uint64_t DataStore::version(const Table& table) {
    noticeOthers();
    return state(table).version;
}

// Reads up to rows more rows after the last rowid the builder holds, keyed by rowid rather than by
// offset so that rows added meanwhile do not shift the slices. A slice shorter than asked means
// the end of the table: the builder's rows become the complete copy. A failure discards the
// partial read.
void DataStore::readMore(TableState& state, int rows) {
    std::string select = "SELECT rowid";
    for (const Column& column : state.table.columns) select += "," + column.quoted;
    select += " FROM " + state.table.quoted;
    const std::optional<std::int64_t> after = state.reading->lastRowid();
    // Each slice is a statement of its own, so no lock on the file outlives it.
    if (after) select += " WHERE rowid > ?";
    select += " ORDER BY rowid";
    try {
        sql::Statement statement(connection_, select);
        if (after) statement.bindInt64(1, *after);
        if (state.reading->add(statement, rows) < rows) {
            state.rows = state.reading->rows();
            state.reading.reset();
        }
    } catch (const sql::Error& e) {
        state.reading.reset();
        throw storageError(e);
    }
}

// Serves a table a slice at a time to a view at version. It returns nullptr once that version is
// no longer the present one, and otherwise the rows read so far. E.g. with rows 100 on a 250-row
// table, three calls give 100, 200 and then 250 rows, with complete set only on the third.
std::shared_ptr<const TableRows> DataStore::readSlice(const Table& table, std::uint64_t version, int rows,
                                                      bool& complete) {
    noticeOthers();
    TableState& state = this->state(table);
    complete = false;
    if (version != state.version) return nullptr;
    if (!state.rows) {
        if (!state.reading) state.reading = std::make_shared<TableRows::Builder>(state.table.width());
        readMore(state, rows);
    }
    if (state.rows) {
        complete = true;
        return state.rows;
    }
    return state.reading->rows();
}

std::shared_ptr<const TableRows> DataStore::readRows(TableState& state) {
    // A read begun a slice at a time goes on from where it stands.
    if (state.reading) {
        // Reading the rest without a limit ends on a short slice, so state.rows is set unless the
        // read threw.
        readMore(state, std::numeric_limits<int>::max());
        if (state.rows) return state.rows;
    }
    // A fresh read of the whole table in a single statement.
    std::string select = "SELECT rowid";
    for (const Column& column : state.table.columns) select += "," + column.quoted;
    select += " FROM " + state.table.quoted;
    try {
        sql::Statement statement(connection_, select);
        return TableRows::read(statement, state.table.width());
    } catch (const sql::Error& e) {
        throw storageError(e);
    }
}

// Gives the row count and the first row cheaply. For an old version it rebuilds that version's
// rows. For the present version it uses the cached head, or else the full copy when held, or else
// two small queries, and caches the result until a write or another program's commit.
DataStore::Head DataStore::head(const Table& table, std::uint64_t version) {
    TableState& state = this->state(table);
    if (version != state.version) {
        // rows() may move at forward to the present version; only the rows it returns are used
        // here.
        std::uint64_t at = version;
        const auto rows = this->rows(table, at);
        return Head{rows->size(), rows->size() ? std::optional<RowCopy>(rows->copy(0)) : std::nullopt};
    }
    if (state.head) return *state.head;
    if (state.rows) {
        state.head = Head{state.rows->size(), state.rows->size() ? std::optional<RowCopy>(state.rows->copy(0)) : std::nullopt};
        return *state.head;
    }
    Head head;
    try {
        sql::Statement count(connection_, "SELECT count(*) FROM " + state.table.quoted);
        if (count.step()) head.count = static_cast<int>(count.columnInt64(0));
        if (head.count > 0) {
            std::string select = "SELECT rowid";
            for (const Column& column : state.table.columns) select += "," + column.quoted;
            select += " FROM " + state.table.quoted + " LIMIT 1";
            sql::Statement first(connection_, select);
            const auto rows = TableRows::read(first, state.table.width());
            if (rows->size() > 0) head.first = rows->copy(0);
        }
    } catch (const sql::Error& e) {
        throw storageError(e);
    }
    state.head = head;
    return head;
}

// Returns the table's rows as they were at version, and may move version forward. The present
// version gets the cached full copy, read on demand. An older version inside the chain is rebuilt
// and kept in older while someone holds it. A version outside the chain cannot be rebuilt, so the
// caller gets the present rows and version is set to the present one.
std::shared_ptr<const TableRows> DataStore::rows(const Table& table, std::uint64_t& version) {
    noticeOthers();
    TableState& state = this->state(table);
    // Drops rebuilt copies that nobody holds any more.
    for (auto it = state.older.begin(); it != state.older.end();) {
        it = it->second.expired() ? state.older.erase(it) : std::next(it);
    }
    if (version != state.version) {
        if (const auto it = state.older.find(version); it != state.older.end()) {
            if (auto rows = it->second.lock()) return rows;
        }
    }
    if (!state.rows) state.rows = readRows(state);
    if (version == state.version) return state.rows;
    if (version < state.chainStart || version > state.version) {
        // Another program wrote the file since: its rows as they are now.
        version = state.version;
        return state.rows;
    }
    // Take this process's later changes back from the present rows.
    auto rows = state.rows;
    // Undoes changes newest first and stops at the first one made at or before version; e.g. for
    // version 5, with changes made at 6 and 8, the change at 8 is undone and then the change at 6.
    for (auto it = state.changes.rbegin(); it != state.changes.rend() && it->first > version; ++it) {
        rows = rows->with(it->second.inverse());
    }
    state.older[version] = rows;
    return rows;
}

// Counts the holders of each version; trimChanges keeps every change after the oldest pinned
// version, so rows() can still rebuild it.
void DataStore::pin(const Table& table, std::uint64_t version) { ++state(table).pins[version]; }

// Lists each rowid changed after version once, in the order of its first change; e.g. since
// version 5, changes at 6 (rowid 3), 7 (rowid 9) and 8 (rowid 3) give 3 and 9. It returns nullopt
// when the chain no longer reaches the version, so no list is known.
std::optional<std::vector<std::int64_t>> DataStore::changedSince(const Table& table, std::uint64_t version) {
    noticeOthers();
    const TableState& state = this->state(table);
    if (version < state.chainStart || version > state.version) return std::nullopt;
    std::vector<std::int64_t> rowids;
    for (const auto& [made, change] : state.changes) {
        if (made > version && std::find(rowids.begin(), rowids.end(), change.rowid) == rowids.end()) {
            rowids.push_back(change.rowid);
        }
    }
    return rowids;
}

// Releases one hold. Inside a transaction trimming waits for the commit, because rollback cuts
// changes back to a saved length that popping from the front would throw off.
void DataStore::unpin(const Table& table, std::uint64_t version) {
    TableState& state = this->state(table);
    if (const auto it = state.pins.find(version); it != state.pins.end() && --it->second == 0) state.pins.erase(it);
    if (depth_ == 0) trimChanges(state);
}

// Changes are kept only as far back as a view that has not read its rows
// may still need to take them back.
void DataStore::trimChanges(TableState& state) {
    // With no pins, nothing older than the present version is needed; otherwise the oldest pinned
    // version, the map's first key, sets the limit.
    const std::uint64_t keepFrom = state.pins.empty() ? state.version : state.pins.begin()->first;
    while (!state.changes.empty() && state.changes.front().first <= keepFrom) state.changes.pop_front();
    state.chainStart = std::max(state.chainStart, keepFrom);
    // A view that has gone this many commits without needing its rows gets
    // the table as it is then, as after another program's write.
    constexpr std::size_t kMaxChanges = 1000;
    // E.g. with 1001 changes kept, the oldest is dropped and chainStart moves to its version, so a
    // view pinned before it gets the present rows from rows().
    while (state.changes.size() > kMaxChanges) {
        state.chainStart = state.changes.front().first;
        state.changes.pop_front();
    }
}

// Stores one insert, update or delete of the columns set in mask, with bit c standing for column
// c, and returns the table's new version. Outside a transaction a file found damaged is refused
// first. The cached full copy and head follow the change without a reread, and the change is
// recorded so older versions can be rebuilt.
std::uint64_t DataStore::write(const Table& table, RowChange& change, std::uint64_t mask) {
    if (depth_ == 0) refuseWritesWhenDamaged();
    noticeOthers();
    // Before the records change: a companion may hold what this write takes away.
    for (const QString& companion : companions_) QFile::remove(companion);
    companions_.clear();
    TableState& state = this->state(table);
    // Inside a transaction each table's state is saved once, before its first write, so rollback
    // can put it back.
    if (depth_ > 0 && std::none_of(saved_.begin(), saved_.end(), [&](const Saved& s) { return s.state == &state; })) {
        saved_.push_back(Saved{&state, state.version, state.chainStart, state.rows, state.head, state.changes.size()});
    }
    std::vector<int> bound;
    // E.g. mask 0b101 binds columns 0 and 2.
    for (int c = 0; c < table.width(); ++c) {
        if (mask >> c & 1) bound.push_back(c);
    }
    const std::string text = writeStatement(table, change.kind, bound);
    // An update that binds no column writes nothing and keeps the present version.
    if (text.empty()) return state.version;
    try {
        sql::Statement statement(connection_, text);
        int index = 1;
        if (change.kind != RowChange::Kind::Delete) {
            for (int c : bound) bind(statement, index++, change.after[static_cast<std::size_t>(c)]);
        }
        // Update and delete bind the rowid after any values.
        if (change.kind != RowChange::Kind::Insert) statement.bindInt64(index, change.rowid);
        statement.step();
    } catch (const sql::Error& e) {
        throw storageError(e);
    }
    // An update or delete that touched no row means the row is no longer in the file.
    if (change.kind != RowChange::Kind::Insert && connection_.changes() == 0) {
        throw DataError(DataError::Kind::RowMissing, QStringLiteral("این رکورد دیگر در بانک اطلاعاتی نیست."));
    }
    // An insert learns its rowid from the engine, and the recorded change carries it.
    if (change.kind == RowChange::Kind::Insert) change.rowid = connection_.lastInsertRowid();

    // The next version is the present one with this change: nothing is read.
    if (state.rows) state.rows = state.rows->with(change);
    // Rows read before the change and after it would not be one version.
    state.reading.reset();
    // The head either follows the change or is dropped to be read again.
    if (state.head && !headFollows(*state.head, change)) state.head.reset();
    // Versions come from the store-wide counter, so they increase across all tables.
    state.version = ++lastVersion_;
    state.changes.emplace_back(state.version, change);
    // A transaction may still take its changes back: trim after its commit.
    if (depth_ == 0) trimChanges(state);
    return state.version;
}

// Reads, in rowid order, the rows whose field equals value. Name fields are compared after letter
// folding on both sides, other fields without case, and an empty value matches null or empty
// fields. The result is the file's present rows, not any cached version.
std::shared_ptr<const TableRows> DataStore::matching(const Table& table, int column, const QString& value) {
    const Column& compared = table.columns[static_cast<std::size_t>(column)];
    const std::string& field = compared.quoted;
    const QByteArray bytes = value.toUtf8();
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::string select = "SELECT rowid";
    for (const Column& c : table.columns) select += "," + c.quoted;
    select += " FROM " + table.quoted + " WHERE ";
    std::string bound;
    if (compared.comparesAsName) {
        // The function folds Latin capitals as well; an empty or missing
        // name is the empty text.
        select += "coalesce(letter_forms(" + field + "), '') = ?";
        bound = letter_forms::folded(text);
    } else if (value.isEmpty()) {
        select += field + " IS NULL OR " + field + " = ''";
    } else {
        // NOCASE folds only the Latin letters A to Z; other text must match exactly.
        select += field + " = ? COLLATE NOCASE";
        bound = std::string(text);
    }
    select += " ORDER BY rowid";
    try {
        sql::Statement statement(connection_, select);
        // The empty non-name case has no placeholder to bind.
        if (compared.comparesAsName || !value.isEmpty()) statement.bindText(1, bound);
        return TableRows::read(statement, table.width());
    } catch (const sql::Error& e) {
        throw storageError(e);
    }
}

// Answers a match as of an older version: the file's present matches, corrected for each row this
// process changed since then. It returns nullptr when the chain no longer reaches version. matches
// tells whether a row's earlier value in the column would have matched.
std::shared_ptr<const TableRows> DataStore::matchingAt(const Table& table, int column, const QString& value,
                                                      std::uint64_t version,
                                                      const std::function<bool(const Cell&)>& matches) {
    noticeOthers();
    const TableState& state = this->state(table);
    if (version < state.chainStart || version > state.version) return nullptr;
    // Each row changed since, as it was at the version: the row before its
    // first change after it; none for a row inserted since.
    std::map<std::int64_t, const RowChange*> first;
    for (const auto& [made, change] : state.changes) {
        // emplace keeps the first change of each rowid; later changes of the same row do not
        // replace it.
        if (made > version) first.emplace(change.rowid, &change);
    }
    auto rows = matching(table, column, value);
    for (const auto& [rowid, change] : first) {
        // Every changed row is removed first, whether or not it matches now, and its value from
        // before the first change is put back if that value matched; e.g. a name changed from X to
        // Y since then is found when searching for X.
        rows = rows->with(RowChange{RowChange::Kind::Delete, rowid, {}, {}});
        // A row inserted after the version did not exist at it.
        if (change->kind == RowChange::Kind::Insert) continue;
        if (matches(change->before[static_cast<std::size_t>(column)].view())) {
            rows = rows->with(RowChange{RowChange::Kind::Insert, rowid, {}, change->before});
        }
    }
    return rows;
}

std::optional<DataStore::Companion> DataStore::companion(const QString& suffix) {
    // The engine counts its commits in the file's first page: any program's
    // commit in the rollback journal modes moves the count, which a later
    // session reads back. A file in write-ahead mode keeps its commits in the
    // log, out of the count: no stamp then. The size and the time of the last
    // change stand beside the count, so that another file of the same count
    // put in this one's place is not taken for it.
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray header = file.read(100);
    // A file shorter than the header, or not in the engine's format, gets no stamp.
    if (header.size() != 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return std::nullopt;
    // Bytes 18 and 19 are the format's write and read versions, and 1 in both means the rollback
    // journal, so write-ahead files are excluded.
    if (header.at(18) != 1 || header.at(19) != 1) return std::nullopt;
    const QFileInfo info(path_);
    // Bytes 24 to 31 hold the change counter and the page count, and bytes 92 to 95 the
    // version-valid-for number.
    QByteArray stamp = header.mid(24, 8) + header.mid(92, 4);
    const qint64 size = file.size();
    const qint64 changed = info.lastModified().toMSecsSinceEpoch();
    // The size and modification time are appended as raw bytes in the machine's own byte order.
    stamp.append(reinterpret_cast<const char*>(&size), sizeof size);
    stamp.append(reinterpret_cast<const char*>(&changed), sizeof changed);
    // The companion sits beside the database, named by its path, a hyphen and the suffix; e.g.
    // suffix "index" for Pentarix.mdb gives Pentarix.mdb-index.
    Companion companion{path_ + QLatin1Char('-') + suffix, stamp};
    // Remembered so that the next write removes it before the records change.
    if (std::find(companions_.begin(), companions_.end(), companion.path) == companions_.end())
        companions_.push_back(companion.path);
    return companion;
}

// Compares with a plain equals, with the column's own collation and no folding, unlike matching;
// true as soon as one row is found.
bool DataStore::contains(const Table& table, int column, const QString& value) {
    try {
        sql::Statement statement(connection_, "SELECT 1 FROM " + table.quoted + " WHERE " +
                                                  table.columns[static_cast<std::size_t>(column)].quoted + " = ? LIMIT 1");
        const QByteArray bytes = value.toUtf8();
        statement.bindText(1, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return statement.step();
    } catch (const sql::Error& e) {
        throw storageError(e);
    }
}

// Outside a transaction nothing is enlisted. Inside one, each view keeps only the first restore
// call it offers, and rollback runs it.
void DataStore::enlist(RecordView* view, std::function<void()> restore) {
    if (depth_ == 0) return;
    for (const auto& entry : enlisted_) {
        if (entry.first == view) return;
    }
    enlisted_.emplace_back(view, std::move(restore));
}

void DataStore::attach(RecordView* view) { views_.push_back(view); }

// Also drops the view's restore call, so rollback never calls into a detached view.
void DataStore::detach(RecordView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
    enlisted_.erase(std::remove_if(enlisted_.begin(), enlisted_.end(), [view](const auto& e) { return e.first == view; }),
                    enlisted_.end());
}

void DataStore::refuseWritesWhenDamaged() const {
    // A check of the file under way decides first: a damaged file takes no
    // more writes.
    if (file_health::awaitVerdict(path_) == file_health::Verdict::Damaged) {
        throw DataError(DataError::Kind::Damaged, file_health::damagedText());
    }
}

// Only the outermost begin opens an engine transaction, and inner ones just count; a damaged file
// is refused before counting.
void DataStore::begin() {
    if (depth_ == 0) refuseWritesWhenDamaged();
    if (depth_++ > 0) return;
    try {
        // Taking the write lock at once: a file another program holds fails
        // here, before anything is written.
        connection_.exec("BEGIN IMMEDIATE");
    } catch (const sql::Error& e) {
        // No transaction opened, so the count returns to zero.
        depth_ = 0;
        throw storageError(e);
    }
}

// Inner commits only count down. The outermost commits in the engine, then trims the changes of
// every table written during the transaction and forgets the saved states and restore calls.
void DataStore::commit() {
    if (depth_ == 0) throw DataError(DataError::Kind::Storage, QStringLiteral("تراکنش پیش از این برگردانده شده است."));
    if (--depth_ > 0) return;
    try {
        connection_.exec("COMMIT");
    } catch (const sql::Error& e) {
        // A failed commit takes everything back as a rollback would, and the caller then sees the
        // engine's error.
        depth_ = 1;
        rollback();
        throw storageError(e);
    }
    for (const Saved& saved : saved_) trimChanges(*saved.state);
    saved_.clear();
    enlisted_.clear();
}

// Ends every nesting level at once. The engine transaction is rolled back only when the engine
// reports one open. Saved table states are restored newest first, and then the views' restore
// calls run in reverse order of enlisting.
void DataStore::rollback() noexcept {
    depth_ = 0;
    if (!sqlite3_get_autocommit(connection_.handle())) {
        try {
            connection_.exec("ROLLBACK");
        } catch (const sql::Error&) {
            // The engine has already rolled back (it does on some failures).
        }
    }
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        TableState& state = *it->state;
        state.version = it->version;
        state.chainStart = it->chainStart;
        state.rows = it->rows;
        state.head = it->head;
        // Cutting changes back to the saved length drops exactly those made in the transaction,
        // because trimming was held off meanwhile.
        state.changes.resize(it->changes);
    }
    saved_.clear();
    // Moved out before the calls, so a restore call that enlists or detaches does not alter the
    // list being walked.
    const auto enlisted = std::move(enlisted_);
    enlisted_.clear();
    for (auto it = enlisted.rbegin(); it != enlisted.rend(); ++it) it->second();
}

// Begins at construction; if destroyed without a commit, it rolls the whole store back, outer
// levels included.
Transaction::Transaction(DataStore& store) : store_(store) { store_.begin(); }

Transaction::~Transaction() {
    if (!done_) store_.rollback();
}

// done_ is set first, so a commit that throws is not rolled back again by the destructor, since
// the commit's failure path has already done so.
void Transaction::commit() {
    done_ = true;
    store_.commit();
}

} // namespace pentarix
