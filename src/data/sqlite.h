#pragma once

#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// A thin RAII layer over the sqlite3 C API: one connection, one prepared
// statement, and an exception that keeps the engine's result code.
namespace pentarix::sql {

class Error : public std::runtime_error {
public:
    Error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const noexcept { return code_; }
    int primaryCode() const noexcept { return code_ & 0xff; }

private:
    int code_;
};

// The name the engine opens a file by: UTF-8 on every system, which the
// engine turns into the system's own (on Windows its wide names; the ANSI
// code page would lose Persian letters).
std::string fileName(const QString& path);

class Connection {
public:
    // Opens an existing file for reading and writing; never creates one.
    static Connection open(const std::string& path);
    // Opens an existing file for reading only: nothing is written to it nor
    // beside it.
    static Connection openReadOnly(const std::string& path);
    // Opens (and creates when missing) a file; for tools and tests only.
    static Connection create(const std::string& path);

    Connection();
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const noexcept { return db_; }
    bool isOpen() const noexcept { return db_ != nullptr; }
    void exec(const std::string& sql);
    std::int64_t lastInsertRowid() const;
    int changes() const;
    void close() noexcept;

    [[noreturn]] void raise(int rc, std::string_view context) const;

    // What the owner does when FileReleased closes the connection for a
    // while: before, drop its prepared statements (the file stays open while
    // any is left); after, set up again what it added to the connection
    // (called only when it opened again).
    void whenReleased(std::function<void()> before, std::function<void()> after);

private:
    friend class FileReleased;
    Connection(sqlite3* db, std::string path, int flags);
    static Connection openWith(const std::string& path, int flags);
    void enlist() noexcept;
    void leave() noexcept;
    sqlite3* db_ = nullptr;
    std::string path_;
    int flags_ = 0;
    std::thread::id thread_;
    std::uint64_t serial_ = 0; // tells this connection from a later one at the same place
    std::function<void()> beforeRelease_;
    std::function<void()> afterReopen_;
};

// Closes every connection this thread has open to a file for as long as it
// lives, then opens each again under the name it was opened with, onto
// whatever file the name reaches by then: a system may refuse to replace a
// file that is open (Windows opens it without letting it be removed). A
// connection that cannot be opened again stays closed, and its use fails as
// on a closed file. Connections of other threads are left alone.
class FileReleased {
public:
    explicit FileReleased(const QString& path);
    ~FileReleased();
    FileReleased(const FileReleased&) = delete;
    FileReleased& operator=(const FileReleased&) = delete;

private:
    std::vector<std::pair<Connection*, std::uint64_t>> released_;
};

class Statement {
public:
    Statement(const Connection& connection, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while a row is available; false when the statement is done.
    bool step();
    void reset();

    void bindNull(int index);
    void bindInt64(int index, std::int64_t value);
    void bindDouble(int index, double value);
    void bindText(int index, std::string_view utf8);

    int columnCount() const;
    int columnType(int column) const;
    std::int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    std::string_view columnText(int column) const;
    // The same text ended by a NUL, without asking its length: for reading
    // many short fields. nullptr for NULL.
    const char* columnCString(int column) const;

private:
    const Connection& connection_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Quotes an identifier for SQL text: "Group", "Date", "1".
std::string quoteIdentifier(std::string_view name);

} // namespace pentarix::sql
