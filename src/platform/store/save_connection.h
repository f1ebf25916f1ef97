#pragma once
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace regrow {

// Errors about reaching or writing the file, as opposed to what is in it.
bool IsAccessError(int rc);

// One SQLite connection to the save with the statements a flush needs. Its
// calls never throw: a failure leaves rc and error saying why.
class SaveConnection {
public:
    SaveConnection() = default;
    ~SaveConnection();
    SaveConnection(const SaveConnection&) = delete;
    SaveConnection& operator=(const SaveConnection&) = delete;

    // Opens and checks `path`, changing nothing in it yet. The frame
    // connection (`frame`) may create the file and checks what it holds; the
    // background one only reads enough to join the log.
    static std::unique_ptr<SaveConnection> Open(const std::string& path, bool frame);
    // The frame connection's settings, the table and the statements.
    bool SetUp();

    bool Fail(int code);
    bool Fail(int code, std::string why);
    bool Exec(const char* sql);
    bool Prepare(const char* sql, sqlite3_stmt** stmt);
    // The first column of the first row.
    bool Text(const char* sql, std::string& out);
    bool Number(const char* sql, long long& out);
    int Run(sqlite3_stmt* stmt);

    sqlite3* conn = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* vacuum = nullptr;
    int rc = 0;  // why opening or the last write failed (SQLITE_OK when nothing did)
    std::string error;
    bool foreign = false;  // a database of some other program
    long long tables = 0;
};

}  // namespace regrow
