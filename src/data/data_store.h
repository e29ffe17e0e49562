#pragma once

#include "data/sqlite.h"
#include "data/table_rows.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace pentarix {

class DataError;
class RecordView;

// The one database file of the system, "Pentarix/Pentarix.mdb" under the
// working folder. The system never creates it nor changes its tables.
//
// A process holds one DataStore per file, shared by every view of it: one
// connection, so that the rows of several views can be stored in one
// transaction, and one copy of each table's rows per version of the file,
// shared by every view at that version.
//
// A reader that keeps figures of the file between uses holds its store
// weakly (weak_from_this), to tell a store that closed from the one it read.
class DataStore : public std::enable_shared_from_this<DataStore> {
public:
    static QString relativePath();
    // The file as the views open it: relative to the current working folder.
    static QString defaultPath();

    // Opens an existing file; throws DataError (Missing, Unusable) with a
    // Persian description that names the file.
    static sql::Connection connect(const QString& path);

    // Checks that the file exists, opens as a database and holds the four
    // tables with their fields. Throws DataError on any of these.
    static void verify(const QString& path);

    // The number of examinees a database file holds (the file in use or
    // another, such as a backup), read through a connection of its own that
    // only reads. Throws DataError with the cause in Persian when the file is
    // missing, not a database, damaged or not one of this system.
    static std::int64_t examineeCountOf(const QString& path);

    // The process's store of the file, opened on first use and kept while
    // any view of it is open.
    static std::shared_ptr<DataStore> of(const QString& path);

    // The engine's failure as the operator reads it: the cause in Persian.
    static DataError storageError(const sql::Error& error);

    enum class ColumnKind { Text, Numeric };
    struct Column {
        QString name;
        std::string quoted;
        ColumnKind kind;
        // A person's name: filters compare it with its letter forms made one.
        bool comparesAsName = false;
    };
    struct Table {
        QString name;
        std::string quoted;
        std::vector<Column> columns;
        int width() const { return static_cast<int>(columns.size()); }
    };

    ~DataStore();
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;

    const QString& path() const noexcept { return path_; }
    const sql::Connection& connection() const noexcept { return connection_; }

    // The table's fields; throws DataError when the file has no such table.
    const Table& table(const QString& name);

    // Versions of a table: every commit of this process makes the next one,
    // and so does a commit by another program (seen in the file's data
    // version), which no copy of any table survives.
    std::uint64_t version(const Table& table);
    // What a view needs to show the table at a version without reading it:
    // the number of rows and the first row.
    struct Head {
        int count = 0;
        std::optional<RowCopy> first;
    };
    Head head(const Table& table, std::uint64_t version);
    // Every row of the table at the version, read once and shared. When
    // another program has written the file since that version, the rows are
    // the file's as they are now; `version` then says which.
    std::shared_ptr<const TableRows> rows(const Table& table, std::uint64_t& version);

    // One more slice of a read of the table's rows at a version, for a
    // window that shows them as they come in: the rows read so far (every
    // row, and `complete`, once the table is read). Nothing when the version
    // is no longer the table's present one; rows() then gives them. A commit
    // of the table, or another program's, drops a read under way.
    std::shared_ptr<const TableRows> readSlice(const Table& table, std::uint64_t version, int rows, bool& complete);

    // The rows of the table as it is now whose text field equals the value
    // as a filter compares it (Latin letters in any case, a name with its
    // letter forms made one; an empty value also matches an empty field),
    // read without reading the rest.
    std::shared_ptr<const TableRows> matching(const Table& table, int column, const QString& value);

    // The same rows as they were at an earlier version of this process: the
    // matching rows now, with the rows this process changed since taken back
    // to what they were then and kept when `matches` their field. Nothing
    // when the store no longer knows what changed since.
    std::shared_ptr<const TableRows> matchingAt(const Table& table, int column, const QString& value,
                                                std::uint64_t version,
                                                const std::function<bool(const Cell&)>& matches);

    // Stores one row's change in the file (inside the open transaction, if
    // any). Returns the version the table has after it; `rowid` of an
    // insert is filled in.
    std::uint64_t write(const Table& table, RowChange& change, std::uint64_t mask);

    // Whether the file holds a row whose field equals the value, compared as
    // the store compares it.
    bool contains(const Table& table, int column, const QString& value);

    // A view that will be put back as it was if the open transaction is
    // rolled back; `restore` does it.
    void enlist(RecordView* view, std::function<void()> restore);
    bool inTransaction() const noexcept { return depth_ > 0; }

    void attach(RecordView* view);
    void detach(RecordView* view);

    // A view that shows the table at a version without having read its rows
    // pins that version: the store keeps what it needs to give them later.
    void pin(const Table& table, std::uint64_t version);
    void unpin(const Table& table, std::uint64_t version);

    // The rows this process changed, added or removed in the table since a
    // version (each once, in the order first changed): what a reader that
    // keeps sums over the table must read again. None when the store no
    // longer knows, as after another program's write; a version pinned is
    // known until a thousand changes have followed it.
    std::optional<std::vector<std::int64_t>> changedSince(const Table& table, std::uint64_t version);

    // A file beside the database where a reader may keep what it worked out
    // from the records, to take up in a later session instead of reading
    // them all again, and the stamp of the records' state now: what was kept
    // under another stamp is of other records. The store removes every such
    // file before its next write (a deleted examinee's answers must not
    // outlive him there). Nothing when the engine cannot tell one state of
    // the file from another by a stamp.
    struct Companion {
        QString path;
        QByteArray stamp;
    };
    std::optional<Companion> companion(const QString& suffix);

private:
    friend class Transaction;
    explicit DataStore(const QString& path);

    struct TableState {
        Table table;
        std::uint64_t version = 1;
        std::uint64_t chainStart = 1; // own changes are known from this version on
        std::shared_ptr<const TableRows> rows; // of `version`, when read
        std::shared_ptr<TableRows::Builder> reading; // of `version`, a slice at a time
        std::optional<Head> head;              // of `version`, when known
        std::deque<std::pair<std::uint64_t, RowChange>> changes; // the change that made each version
        std::map<std::uint64_t, std::weak_ptr<const TableRows>> older;
        std::map<std::uint64_t, int> pins;
    };
    TableState& state(const Table& table);
    void noticeOthers();
    void trimChanges(TableState& state);
    std::shared_ptr<const TableRows> readRows(TableState& state);
    // Reads up to `rows` more rows into the read under way.
    void readMore(TableState& state, int rows);

    // The SQL functions the store's statements use, on its connection.
    void addFunctions();
    void refuseWritesWhenDamaged() const;
    void begin();
    void commit();
    void rollback() noexcept;

    QString path_;
    sql::Connection connection_;
    // Asked before nearly every operation of every view: prepared once.
    std::unique_ptr<sql::Statement> dataVersionQuery_;
    std::vector<std::unique_ptr<TableState>> tables_;
    std::optional<std::int64_t> dataVersion_;
    std::vector<RecordView*> views_;
    std::vector<QString> companions_; // handed out since the last write

    int depth_ = 0;
    struct Saved {
        TableState* state;
        std::uint64_t version, chainStart;
        std::shared_ptr<const TableRows> rows;
        std::optional<Head> head;
        std::size_t changes;
    };
    std::vector<Saved> saved_;
    std::vector<std::pair<RecordView*, std::function<void()>>> enlisted_;
    std::uint64_t lastVersion_ = 1;
};

// Groups the commits of several views into one transaction of the file:
// both rows or neither. Without commit(), the file and every enlisted view
// go back to how they were when the transaction began.
class Transaction {
public:
    explicit Transaction(DataStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    DataStore& store_;
    bool done_ = false;
};

} // namespace pentarix
