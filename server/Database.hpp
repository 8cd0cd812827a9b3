#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vz::server {

// The database cannot be opened or a statement fails; the message names the file and the cause.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One SQLite database in WAL mode, used from many threads: each thread that works on it holds a
// connection of its own from a pool, so reads run side by side. Statements are prepared once per
// connection and kept. Every statement takes its values by binding.
//
// A request runs in a `Session`: a read session is one consistent snapshot that takes no lock
// from anyone; a write session is one transaction, and write sessions run one at a time. A write
// inside a read session throws `WriteNeeded`, before anything is written, so that the caller can
// run the request again in a write session.
class Database {
    struct Connection;

public:
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& path() const { return path_; }

    struct WriteNeeded {};

    class Statement {
    public:
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        // Parameters count from 1.
        Statement& bind(int index, const std::string& text);
        Statement& bind(int index, std::int64_t number);
        // None binds NULL.
        Statement& bind(int index, const std::optional<std::string>& text);
        // Answers whether a row is ready; throws on failure.
        bool step();
        std::string text(int column) const;
        std::int64_t integer(int column) const;

    private:
        friend class Database;
        Statement(Connection& connection, const std::string& sql);
        Connection& connection_;
        std::string sql_;
        sqlite3_stmt* statement_ = nullptr;
    };

    // The connection of this thread's session, or one of its own while it lives.
    class Lock {
    public:
        explicit Lock(Database& db);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

        Statement prepare(const std::string& sql) { return Statement(*connection_, sql); }
        // Runs statements without values and without rows.
        void execute(const char* sql);
        // The number of rows the last statement changed.
        int changes() const;

    private:
        Database& db_;
        Connection* connection_;
        bool borrowed_;
    };

    enum class Access { Read, Write };

    // One request's work: a snapshot or a transaction on this thread's connection. Nothing is
    // kept unless commit() is called.
    class Session {
    public:
        Session(Database& db, Access access);
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
        void commit();

    private:
        Database& db_;
        Connection* connection_;
        std::unique_lock<std::mutex> writing_;
        bool open_ = false;
    };

private:
    Connection* take();
    void give(Connection* connection);

    std::string path_;
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::vector<Connection*> idle_;
    // Write sessions wait here instead of polling SQLite's file lock.
    std::mutex writer_;
};

} // namespace vz::server
