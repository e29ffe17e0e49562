/*
 * Wraps sqlite3 connections and prepared statements and turns failures into Error, which carries
 * the engine's extended result code; a failure that reports damage also marks the file through
 * file_health. Each Connection, however constructed, enters a process-wide list under a mutex and
 * gets a fresh serial. FileReleased uses that list to close one thread's connections to a file and
 * open them again when it goes out of scope, calling each owner's hooks around the gap. A
 * Statement keeps a reference to its Connection to report errors, so the connection must outlive
 * it.
 */
#include "data/sqlite.h"

#include "data/file_health.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>

namespace pentarix::sql {

std::string fileName(const QString& path) { return path.toUtf8().toStdString(); }

namespace {

// Every failure in which the engine reports damage marks the file, so that
// nothing more is written into it.
int noted(sqlite3* db, int extended) {
    // The primary code is the low byte of the extended one: SQLITE_CORRUPT_VTAB, 267, gives 267 &
    // 0xff = 11, which is SQLITE_CORRUPT, so every damage variant is caught.
    const int primary = extended & 0xff;
    if (db && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)) {
        // An in-memory or temporary database has an empty file name; there is nothing to mark
        // then.
        if (const char* file = sqlite3_db_filename(db, "main"); file && *file) {
            file_health::markDamaged(QString::fromUtf8(file));
        }
    }
    // The code comes back unchanged, so callers can wrap it straight into an Error.
    return extended;
}

} // namespace

namespace {

// Every open connection of the process, so that FileReleased finds those of
// a file.
struct Open {
    // Guards both fields below; it is held only briefly and never while an owner's hook runs.
    std::mutex mutex;
    std::vector<Connection*> all;
    // Counts up on each enlist, so serials start at 1 and are not reused within the process.
    std::uint64_t serials = 0;
};

Open& openConnections() {
    // A function-local static is built on first use and its construction is thread-safe, whichever
    // thread opens first.
    static Open connections;
    return connections;
}

sqlite3* openHandle(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    // NOMUTEX drops the engine's own locking of this connection, so each connection must be used
    // by one thread at a time; thread_ records the opening thread for FileReleased.
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still hand back a handle. Its message and extended code are read
        // before it is closed. Without a handle, only the text of rc is available.
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        const int extended = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close(db);
        throw Error(extended, "cannot open " + path + ": " + message);
    }
    // With this on, every later error code is the extended form that Error and noted expect.
    sqlite3_extended_result_codes(db, 1);
    // Several views of one process share the file; a short wait covers the
    // moments another connection of ours holds the write lock.
    sqlite3_busy_timeout(db, 2000);
    // A transaction is final when its rollback journal is removed. At the
    // default level that removal is not forced to disk, and a power cut soon
    // after a commit can bring the journal back, so that the next open rolls
    // the committed transaction back. EXTRA forces the journal's folder after
    // the removal; the journal stays the rollback kind, beside the file.
    char* error = nullptr;
    if (sqlite3_exec(db, "PRAGMA synchronous=EXTRA", nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "PRAGMA synchronous";
        sqlite3_free(error);
        const int extended = sqlite3_extended_errcode(db);
        sqlite3_close(db);
        throw Error(extended, "cannot open " + path + ": " + message);
    }
    return db;
}

// One key per file, however it was named.
QString fileKey(const QString& path) {
    // canonicalFilePath resolves links and dot segments but is empty for a file that does not
    // exist, which falls back to the absolute path.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

Connection::Connection() {
    // Registered even without a handle, so the destructor's leave always has an entry to remove.
    enlist();
}

Connection::Connection(sqlite3* db, std::string path, int flags)
    : db_(db), path_(std::move(path)), flags_(flags), thread_(std::this_thread::get_id()) {
    enlist();
}

void Connection::enlist() noexcept {
    auto& connections = openConnections();
    const std::lock_guard lock(connections.mutex);
    // Every constructor comes through here, so a moved-into object gets a new serial even at an
    // address that was used before.
    serial_ = ++connections.serials;
    connections.all.push_back(this);
}

void Connection::leave() noexcept {
    auto& connections = openConnections();
    const std::lock_guard lock(connections.mutex);
    // Removes this entry so FileReleased can no longer reach a destroyed object.
    std::erase(connections.all, this);
}

void Connection::whenReleased(std::function<void()> before, std::function<void()> after) {
    beforeRelease_ = std::move(before);
    afterReopen_ = std::move(after);
}

Connection Connection::openWith(const std::string& path, int flags) {
    return Connection(openHandle(path, flags), path, flags);
}

Connection Connection::open(const std::string& path) {
    return openWith(path, SQLITE_OPEN_READWRITE);
}

Connection Connection::openReadOnly(const std::string& path) {
    return openWith(path, SQLITE_OPEN_READONLY);
}

Connection Connection::create(const std::string& path) {
    return openWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

Connection::~Connection() {
    close();
    leave();
}

// The source keeps its own list entry and serial but loses its handle, so FileReleased skips it.
Connection::Connection(Connection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), path_(std::move(other.path_)), flags_(other.flags_),
      thread_(other.thread_), beforeRelease_(std::move(other.beforeRelease_)),
      afterReopen_(std::move(other.afterReopen_)) {
    enlist();
}

// Keeps this object's list entry and serial; only the handle, name, flags, thread and hooks are
// taken over.
Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        path_ = std::move(other.path_);
        flags_ = other.flags_;
        thread_ = other.thread_;
        beforeRelease_ = std::move(other.beforeRelease_);
        afterReopen_ = std::move(other.afterReopen_);
    }
    return *this;
}

void Connection::close() noexcept {
    if (db_) {
        // close_v2 lets the handle linger until its remaining statements are finalized, which is
        // why beforeRelease should drop them first.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// Matching connections are gathered under the lock and handled after it is released. The hooks may
// build or destroy connections, which take the same non-recursive mutex.
FileReleased::FileReleased(const QString& path) {
    const QString key = fileKey(path);
    std::vector<Connection*> mine;
    {
        auto& connections = openConnections();
        const std::lock_guard lock(connections.mutex);
        for (Connection* connection : connections.all) {
            // Skips closed connections and those opened on another thread.
            if (!connection->db_ || connection->thread_ != std::this_thread::get_id()) continue;
            const char* file = sqlite3_db_filename(connection->db_, "main");
            // Both sides go through fileKey, so "a/../x.db" and "x.db" count as one file.
            if (file && *file && fileKey(QString::fromUtf8(file)) == key) mine.push_back(connection);
        }
    }
    for (Connection* connection : mine) {
        // Statements are dropped before the close so the file is really shut, not left lingering.
        if (connection->beforeRelease_) connection->beforeRelease_();
        connection->close();
        // The serial recorded here lets the destructor tell this connection from a later one at
        // the same address.
        released_.emplace_back(connection, connection->serial_);
    }
}

FileReleased::~FileReleased() {
    for (const auto& [connection, serial] : released_) {
        {
            // Window events ran meanwhile: its owner may have closed it for good.
            auto& connections = openConnections();
            const std::lock_guard lock(connections.mutex);
            const auto& all = connections.all;
            const bool known = std::find(all.begin(), all.end(), connection) != all.end();
            // Skips a connection that was destroyed meanwhile, or whose address now holds a newer
            // connection with another serial, or that is already open again.
            if (!known || connection->serial_ != serial || connection->db_) continue;
        }
        try {
            // Opens again by the stored name and flags, so it reaches whatever file now sits at
            // that name.
            connection->db_ = openHandle(connection->path_, connection->flags_);
        } catch (const Error&) {
            // This connection stays closed; the others are still tried.
            continue;
        }
        try {
            // The destructor must not throw, so a failure in the owner's setup is swallowed here.
            if (connection->afterReopen_) connection->afterReopen_();
        } catch (...) {
            // Its owner tells the failure at the next use of what it set up.
        }
    }
}

void Connection::raise(int rc, std::string_view context) const {
    // Uses the connection's own extended code when there is a handle, otherwise the rc given.
    const int extended = db_ ? sqlite3_extended_errcode(db_) : rc;
    std::string message(context);
    message += ": ";
    message += db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // A zero extended code falls back to rc, and noted marks the file on damage before the throw.
    throw Error(noted(db_, extended ? extended : rc), message);
}

void Connection::exec(const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        // The message comes from the engine's error text when given, otherwise from the text of
        // rc.
        throw Error(noted(db_, sqlite3_extended_errcode(db_)), message);
    }
}

std::int64_t Connection::lastInsertRowid() const {
    return sqlite3_last_insert_rowid(db_);
}

int Connection::changes() const {
    return sqlite3_changes(db_);
}

Statement::Statement(const Connection& connection, std::string_view sql) : connection_(connection) {
    // The length is passed, so the SQL text needs no NUL at its end; a failure raises with the
    // context "prepare".
    const int rc =
        sqlite3_prepare_v2(connection.handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) connection.raise(rc, "prepare");
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The statement is reset before raising, so a later step starts from the beginning.
    sqlite3_reset(stmt_);
    connection_.raise(rc, "step");
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // After this every parameter is NULL until bound again.
    sqlite3_clear_bindings(stmt_);
}

void Statement::bindNull(int index) {
    sqlite3_bind_null(stmt_, index);
}

void Statement::bindInt64(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
}

void Statement::bindDouble(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
}

void Statement::bindText(int index, std::string_view utf8) {
    // SQLITE_TRANSIENT makes the engine copy the bytes, so the view need not outlive the call.
    sqlite3_bind_text(stmt_, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

int Statement::columnType(int column) const {
    return sqlite3_column_type(stmt_, column);
}

std::int64_t Statement::columnInt64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double Statement::columnDouble(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string_view Statement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The text is fetched before the byte count, so the count measures that UTF-8 form. The view
    // points into engine memory that lasts until the next step, reset or finalize.
    const int size = sqlite3_column_bytes(stmt_, column);
    // A NULL column gives an empty view, not a null pointer.
    return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

const char* Statement::columnCString(int column) const {
    return reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
}

std::string quoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        // An inner quote is doubled: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

} // namespace pentarix::sql
