// The clinic's database on a PostgreSQL server, as the script an
// installation ships makes it: the file's tables and fields in their order,
// the same outcome as the file for the same writes, the desks' two roles, and
// every commit told to the desks that listen.
#include "support/app_folder.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using pentarix::test::AppFolder;

namespace {

// A connection to the tests' server as one of its logins.
class Server {
public:
    // PQconnectdb returns a connection object even when connecting fails, so callers check ok()
    // and print error() before use.
    explicit Server(const char* user) {
        // The host comes from PENTARIX_TEST_SERVER; every login connects to the database named
        // clinic.
        const std::string info = std::string("host=") + PENTARIX_TEST_SERVER + " dbname=clinic user=" + user;
        connection_.reset(PQconnectdb(info.c_str()));
    }
    bool ok() const { return PQstatus(connection_.get()) == CONNECTION_OK; }
    std::string error() const { return PQerrorMessage(connection_.get()); }

    // The outcome of one statement with its values bound: the error's
    // SQLSTATE (empty on success) and the rows as text (null: nullopt).
    struct Outcome {
        std::string state;
        std::vector<std::vector<std::optional<std::string>>> rows;
    };
    // Binds values as text parameters with their types left to the server and asks for text
    // results; on failure only state is set and rows stays empty.
    Outcome run(const std::string& sql, const std::vector<std::optional<std::string>>& values = {}) {
        std::vector<const char*> bound;
        // A nullopt becomes a null pointer, which libpq sends as SQL NULL; an empty string stays
        // an empty text.
        for (const auto& v : values) bound.push_back(v ? v->c_str() : nullptr);
        // The result is freed by PQclear on every return path.
        std::unique_ptr<PGresult, decltype(&PQclear)> result(
            PQexecParams(connection_.get(), sql.c_str(), static_cast<int>(bound.size()), nullptr, bound.data(),
                         nullptr, nullptr, 0),
            &PQclear);
        Outcome outcome;
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
            // "?" marks an error that carries no SQLSTATE, so state is never empty on failure.
            outcome.state = state ? state : "?";
            return outcome;
        }
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            auto& row = outcome.rows.emplace_back();
            for (int c = 0; c < PQnfields(result.get()); ++c) {
                // A null field becomes nullopt, so NULL and an empty text remain distinguishable.
                if (PQgetisnull(result.get(), r, c)) row.emplace_back(std::nullopt);
                else row.emplace_back(std::string(PQgetvalue(result.get(), r, c)));
            }
        }
        return outcome;
    }
    PGconn* handle() const { return connection_.get(); }

private:
    // PQfinish closes the connection when the Server is destroyed.
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection_{nullptr, &PQfinish};
};

// The same statements on a fresh copy of the delivered file.
class File {
public:
    // Opens the database of a fresh AppFolder read-write, without creating it; folder_ is declared
    // before db_, so the folder exists first, and the destructor closes db_ before folder_ goes
    // away.
    File() {
        sqlite3_open_v2(folder_.databasePath().toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~File() { sqlite3_close(db_); }
    // Copying is deleted because each copy would close the same handle.
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Whether the file takes the statement (values bound as text or null).
    bool takes(const std::string& sql, const std::vector<std::optional<std::string>>& values) {
        sqlite3_stmt* statement = nullptr;
        // A statement that does not prepare, such as one naming an unknown column, counts as
        // refused.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return false;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // SQLite numbers parameters from 1 in order of appearance, so $1 gets the first value.
            const int at = static_cast<int>(i) + 1;
            // SQLITE_TRANSIENT makes SQLite copy the text before the binding call returns.
            if (values[i]) sqlite3_bind_text(statement, at, values[i]->c_str(), -1, SQLITE_TRANSIENT);
            else sqlite3_bind_null(statement, at);
        }
        // Only one step is taken; a refused write such as a constraint violation ends with an
        // error code, and the statement is finalized in every case.
        const int rc = sqlite3_step(statement);
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    std::vector<std::string> columns(const std::string& table) {
        std::vector<std::string> names;
        sqlite3_stmt* statement = nullptr;
        // Column 1 of table_info is the column name, listed in declaration order.
        sqlite3_prepare_v2(db_, ("PRAGMA table_info(" + table + ")").c_str(), -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
        sqlite3_finalize(statement);
        return names;
    }
    // Flattens row by row, writing NULL as "<null>" just as flat does, so server and file results
    // compare directly.
    std::vector<std::string> texts(const std::string& sql) {
        std::vector<std::string> values;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const unsigned char* text = sqlite3_column_text(statement, c);
                values.emplace_back(text ? reinterpret_cast<const char*>(text) : "<null>");
            }
        }
        sqlite3_finalize(statement);
        return values;
    }

private:
    AppFolder folder_;
    sqlite3* db_ = nullptr;
};

std::vector<std::string> flat(const Server::Outcome& outcome) {
    std::vector<std::string> values;
    for (const auto& row : outcome.rows) {
        // A null field becomes "<null>", matching File::texts.
        for (const auto& value : row) values.push_back(value.value_or("<null>"));
    }
    return values;
}

} // namespace

TEST(ServerTables, HoldTheFileFieldsInTheirOrderAndItsDeliveredRows) {
    Server desk("desk");
    ASSERT_TRUE(desk.ok()) << desk.error();
    File file;
    // SCOPED_TRACE makes any failure inside the loop name its table.
    for (const std::string table : {"IDE", "Answer", "Theme", "QU"}) {
        SCOPED_TRACE(table);
        const Server::Outcome columns =
            desk.run("SELECT column_name FROM information_schema.columns WHERE table_name = $1 AND column_name <> "
                     "'rowid' ORDER BY ordinal_position",
                     {table});
        // The query must succeed before its column list is compared with the file's.
        ASSERT_EQ(columns.state, "");
        EXPECT_EQ(flat(columns), file.columns(table));
    }
    // Byte for byte: the items' texts and the settings row.
    EXPECT_EQ(flat(desk.run(R"(SELECT "ID", "QU" FROM "QU" ORDER BY "ID")")),
              file.texts("SELECT ID, QU FROM QU ORDER BY ID"));
    EXPECT_EQ(flat(desk.run(R"(SELECT "TH", "Name", "Adress" FROM "Theme")")),
              file.texts("SELECT TH, Name, Adress FROM Theme"));
}

namespace {

struct WriteCase {
    const char* name;
    // Statements both engines read alike (names in double quotes), each
    // with its values.
    std::vector<std::pair<std::string, std::vector<std::optional<std::string>>>> steps;
};

class ServerWrites : public ::testing::TestWithParam<WriteCase> {};

} // namespace

// The same writes, the same outcome on the file and on the server: accepted
// or refused alike, and what is read back is what was written.
TEST_P(ServerWrites, EndAsOnTheFile) {
    Server desk("desk");
    ASSERT_TRUE(desk.ok()) << desk.error();
    File file;
    // Nothing stays on the server: other cases run beside this one.
    ASSERT_EQ(desk.run("BEGIN").state, "");
    for (const auto& [sql, values] : GetParam().steps) {
        SCOPED_TRACE(sql);
        // Only acceptance is compared: the file's verdict and the server's must agree for every
        // step.
        const bool fileTakes = file.takes(sql, values);
        const Server::Outcome server = desk.run(sql, values);
        EXPECT_EQ(server.state.empty(), fileTakes) << "server: " << server.state;
        // After an error PostgreSQL refuses every further statement in the transaction until it is
        // rolled back, so the transaction is restarted before the next step.
        if (!server.state.empty()) {
            desk.run("ROLLBACK");
            desk.run("BEGIN");
        }
    }
    // Rolling back discards everything the steps wrote on the server.
    desk.run("ROLLBACK");
}

// Each case writes two codes, or one row without a code, and expects the server to accept or
// refuse each write exactly as the file does.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerWrites,
    ::testing::Values(
        WriteCase{"LatinCaseIsOneCode",
                  {{R"(INSERT INTO "IDE" ("Code") VALUES ($1))", {"case-ab1"}},
                   {R"(INSERT INTO "IDE" ("Code") VALUES ($1))", {"CASE-AB1"}}}},
        WriteCase{"PersianLetterFormsAreTwoCodes",
                  {{R"(INSERT INTO "IDE" ("Code") VALUES ($1))", {"forms-كد"}},
                   {R"(INSERT INTO "IDE" ("Code") VALUES ($1))", {"forms-کد"}}}},
        WriteCase{"AccentedLatinIsNotFolded",
                  {{R"(INSERT INTO "IDE" ("Code") VALUES ($1))", {"accent-É"}},
                   {R"(INSERT INTO "IDE" ("Code") VALUES ($1))", {"accent-é"}}}},
        WriteCase{"CodeIsRequired", {{R"(INSERT INTO "IDE" ("FName") VALUES ($1))", {"بی‌کد"}}}},
        WriteCase{"AnswerCodesAlike",
                  {{R"(INSERT INTO "Answer" ("Code") VALUES ($1))", {"sheet-x9"}},
                   {R"(INSERT INTO "Answer" ("Code") VALUES ($1))", {"SHEET-X9"}}}},
        WriteCase{"TheSameCodeInBothTables",
                  {{R"(INSERT INTO "IDE" ("Code") VALUES ($1))", {"both-1"}},
                   {R"(INSERT INTO "Answer" ("Code") VALUES ($1))", {"both-1"}}}}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(ServerValues, ReadBackAsWritten) {
    Server desk("desk");
    ASSERT_TRUE(desk.ok()) << desk.error();
    ASSERT_EQ(desk.run("BEGIN").state, "");
    // Covers a text with a zero-width non-joiner, an apostrophe, an empty string beside a NULL,
    // Persian digits, and the largest 64-bit signed integer in E.
    const std::vector<std::optional<std::string>> written = {
        "values-1", "نیلوفر\u200cسادات", "O'Brien", "", std::nullopt, "۰۹۱۲", "9223372036854775807"};
    ASSERT_EQ(desk.run(R"(INSERT INTO "IDE" ("Code", "FName", "LName", "Jens", "Sen", "Taahol", "E")
                          VALUES ($1, $2, $3, $4, $5, $6, $7))",
                       written)
                  .state,
              "");
    const Server::Outcome read = desk.run(
        R"(SELECT "Code", "FName", "LName", "Jens", "Sen", "Taahol", "E" FROM "IDE" WHERE "Code" = $1)", {"values-1"});
    ASSERT_EQ(read.rows.size(), 1u);
    // The row must match field for field, so the empty Jens stays empty and the NULL Sen stays
    // NULL.
    EXPECT_EQ(read.rows[0], written);
    desk.run("ROLLBACK");
}

namespace {

struct RoleCase {
    const char* name;
    const char* user;
    const char* sql;
    bool allowed;
};

class ServerRoles : public ::testing::TestWithParam<RoleCase> {};

} // namespace

TEST_P(ServerRoles, GiveEachLoginOnlyItsRights) {
    Server server(GetParam().user);
    ASSERT_TRUE(server.ok()) << server.error();
    // Run inside a transaction that is rolled back, so an allowed write leaves nothing behind.
    ASSERT_EQ(server.run("BEGIN").state, "");
    const Server::Outcome outcome = server.run(GetParam().sql);
    if (GetParam().allowed) EXPECT_EQ(outcome.state, "");
    else EXPECT_EQ(outcome.state, "42501") << "insufficient privilege";
    server.run("ROLLBACK");
}

// The reader may only read; the desk may register, delete sheets and set the clinic's name, but
// may not change the items, delete the settings row or create or drop tables.
INSTANTIATE_TEST_SUITE_P(
    Logins, ServerRoles,
    ::testing::Values(
        RoleCase{"ReaderReads", "reader", R"(SELECT count(*) FROM "IDE", "Answer", "Theme", "QU")", true},
        RoleCase{"ReaderRegistersNobody", "reader", R"(INSERT INTO "IDE" ("Code") VALUES ('role-r1'))", false},
        RoleCase{"ReaderDeletesNobody", "reader", R"(DELETE FROM "Answer")", false},
        RoleCase{"ReaderLeavesTheClinicNameAlone", "reader", R"(UPDATE "Theme" SET "Name" = 'x')", false},
        RoleCase{"DeskRegisters", "desk", R"(INSERT INTO "IDE" ("Code") VALUES ('role-d1'))", true},
        RoleCase{"DeskDeletes", "desk", R"(DELETE FROM "Answer" WHERE "Code" = 'role-none')", true},
        RoleCase{"DeskSetsTheClinicName", "desk", R"(UPDATE "Theme" SET "Name" = 'x')", true},
        RoleCase{"DeskLeavesTheItemsAlone", "desk", R"(UPDATE "QU" SET "QU" = 'x')", false},
        RoleCase{"DeskKeepsTheSettingsRow", "desk", R"(DELETE FROM "Theme")", false},
        RoleCase{"DeskMakesNoTable", "desk", R"(CREATE TABLE extra (a integer))", false},
        RoleCase{"DeskDropsNoTable", "desk", R"(DROP TABLE "IDE")", false}),
    [](const ::testing::TestParamInfo<RoleCase>& info) { return std::string(info.param.name); });

namespace {

// The tables told to a listening connection within the time.
std::multiset<std::string> announced(Server& listener, std::chrono::milliseconds within) {
    std::multiset<std::string> tables;
    // Waits the whole time even after a notice arrives, so a second notice for the same table
    // would still be counted.
    const auto until = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < until) {
        // PQconsumeInput reads what the server has sent; PQnotifies then hands back queued notices
        // one at a time, each freed with PQfreemem.
        PQconsumeInput(listener.handle());
        while (PGnotify* note = PQnotifies(listener.handle())) {
            // Only notices on the pentarix channel count, and their payload is the table name.
            if (std::string(note->relname) == "pentarix") tables.insert(note->extra);
            PQfreemem(note);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return tables;
}

} // namespace

TEST(ServerAnnouncements, EveryCommitIsToldOncePerTableItChanged) {
    Server listener("reader");
    Server desk("desk");
    ASSERT_TRUE(listener.ok() && desk.ok()) << listener.error() << desk.error();
    // The reader login listens, so notices reach a connection that cannot write.
    ASSERT_EQ(listener.run("LISTEN pentarix").state, "");

    // A registration and its answer sheet in one transaction, the examinee's
    // row changed twice more: each table told once, at the commit.
    ASSERT_EQ(desk.run("BEGIN").state, "");
    desk.run(R"(INSERT INTO "IDE" ("Code") VALUES ('told-1'))");
    desk.run(R"(INSERT INTO "Answer" ("Code") VALUES ('told-1'))");
    desk.run(R"(UPDATE "IDE" SET "FName" = 'الف' WHERE "Code" = 'told-1')");
    desk.run(R"(UPDATE "IDE" SET "LName" = 'ب' WHERE "Code" = 'told-1')");
    // Four writes to two tables must announce nothing while the transaction is still open.
    EXPECT_TRUE(announced(listener, std::chrono::milliseconds(200)).empty()) << "nothing before the commit";
    ASSERT_EQ(desk.run("COMMIT").state, "");
    // The multiset must hold each table exactly once, though IDE was written three times.
    EXPECT_EQ(announced(listener, std::chrono::milliseconds(500)), (std::multiset<std::string>{"Answer", "IDE"}));

    // Taken back: nothing to tell.
    ASSERT_EQ(desk.run("BEGIN").state, "");
    desk.run(R"(DELETE FROM "IDE" WHERE "Code" = 'told-1')");
    desk.run("ROLLBACK");
    // A rolled-back delete must announce nothing.
    EXPECT_TRUE(announced(listener, std::chrono::milliseconds(300)).empty());

    // The clinic's name, set by one desk, is told to every other.
    ASSERT_EQ(desk.run(R"(UPDATE "Theme" SET "TH" = "TH")").state, "");
    EXPECT_EQ(announced(listener, std::chrono::milliseconds(500)), (std::multiset<std::string>{"Theme"}));

    // Removes the rows committed by the first transaction.
    desk.run(R"(DELETE FROM "Answer" WHERE "Code" = 'told-1')");
    desk.run(R"(DELETE FROM "IDE" WHERE "Code" = 'told-1')");
}
