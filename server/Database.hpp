#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace vz::server {

// The database cannot be opened or a statement fails; the message says which.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One SQLite database. Every statement is prepared and takes its values by binding; requests
// run on several threads, so each holds the connection through `Lock` while it uses it.
class Database {
public:
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    class Statement {
    public:
        Statement(sqlite3* db, const char* sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        // Parameters count from 1.
        Statement& bind(int index, const std::string& text);
        Statement& bind(int index, std::int64_t number);
        // Answers whether a row is ready; throws on failure.
        bool step();
        std::string text(int column) const;
        std::int64_t integer(int column) const;

    private:
        sqlite3* db_;
        sqlite3_stmt* statement_ = nullptr;
    };

    // Holds the connection for one thread while it lives.
    class Lock {
    public:
        explicit Lock(Database& db) : db_(db), hold_(db.mutex_) {}
        Statement prepare(const char* sql) { return Statement(db_.db_, sql); }
        // Runs a statement without values and without rows.
        void execute(const char* sql);
        // The number of rows the last statement changed.
        int changes() const;

    private:
        Database& db_;
        std::lock_guard<std::mutex> hold_;
    };

private:
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

} // namespace vz::server
