// Another program holding a database file, where the sqlite3 shell cannot be
// started (a Windows build under Wine): runs the lines it reads, each one
// statement or ".timeout MILLISECONDS" or ".quit", on the file it is given,
// as the shell does.
//   sql_shell DATABASE
#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sql_shell DATABASE\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == ".quit") break;
        if (line.rfind(".timeout ", 0) == 0) {
            sqlite3_busy_timeout(db, std::stoi(line.substr(9)));
            continue;
        }
        char* error = nullptr;
        if (sqlite3_exec(db, line.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", error ? error : "failed");
            sqlite3_free(error);
        }
    }
    sqlite3_close(db);
    return 0;
}
