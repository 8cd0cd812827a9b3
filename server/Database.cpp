/*
 * Runs SQLite through a pool of connections that each keep their prepared statements for reuse. A
 * Session takes a connection, begins a transaction and records itself for its thread, so that a
 * Lock made there joins the transaction; elsewhere a Lock borrows a connection for its lifetime.
 * In a read session, a statement that would write throws WriteNeeded before it runs. The pool's
 * mutex covers only taking and giving back, not the use of a connection.
 */
#include "Database.hpp"

#include <sqlite3.h>
#include <unordered_map>

namespace vz::server {

// One SQLite handle with its spare statements. It is opened without SQLite's own locking, so only
// one thread at a time may use it; the pool sees to that by handing it to one holder.
struct Database::Connection {
    Database& db;
    sqlite3* handle = nullptr;
    // Prepared statements that are not in use, by their text.
    std::unordered_map<std::string, std::vector<sqlite3_stmt*>> kept;
    // Set for the length of a read session; execute() and step() refuse writes while it holds.
    bool reading = false;

    explicit Connection(Database& owner) : db(owner) {}
    ~Connection() {
        // Statements go first: SQLite refuses to close a handle that still has some.
        for (auto& [sql, statements] : kept)
            for (sqlite3_stmt* statement : statements)
                sqlite3_finalize(statement);
        sqlite3_close(handle);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    [[noreturn]] void failed(const std::string& what) const {
        // SQLite leaves the handle null only when it could not allocate one, hence the fixed text.
        throw DatabaseError(what + " (database " + db.path() +
                            "): " + (handle ? sqlite3_errmsg(handle) : "out of memory"));
    }
};

namespace {

// The session that this thread runs, if any.
struct Current {
    // Compared by address, so a session on one database is not taken for one on another.
    const Database* db = nullptr;
    void* connection = nullptr;
};
thread_local Current current;

// Sessions wait for each other's writes through the writer mutex; this only covers a borrowed
// connection that writes while a session does.
constexpr int BUSY_TIMEOUT_MS = 10000;

} // namespace

Database::Database(const std::string& path) : path_(path) {
    // Opens the first connection at once, so a path that cannot be used throws here and not at the
    // first request.
    give(take());
}

Database::~Database() = default;

Database::Connection* Database::take() {
    {
        std::lock_guard lock(poolMutex_);
        if (!idle_.empty()) {
            // The one returned last is reused first, as its cache and statements are the most
            // likely to be warm.
            Connection* connection = idle_.back();
            idle_.pop_back();
            return connection;
        }
    }
    // Opened outside the mutex, so other threads can use the pool meanwhile. If a step below
    // throws, the unique_ptr closes the handle.
    auto made = std::make_unique<Connection>(*this);
    if (sqlite3_open_v2(path_.c_str(), &made->handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        made->failed("cannot open");
    sqlite3_extended_result_codes(made->handle, 1);
    sqlite3_busy_timeout(made->handle, BUSY_TIMEOUT_MS);
    // A file that the server may not write opens read-only without a word; say so now rather
    // than at the first write.
    if (sqlite3_db_readonly(made->handle, "main") == 1)
        throw DatabaseError("the database " + path_ +
                            " is read-only: the server must be able to write the file and its "
                            "folder");
    // WAL lets reads run beside a write; NORMAL syncs at checkpoints, which a killed process
    // cannot tear. Both need the folder: the log and its index are files beside the database.
    try {
        Statement mode(*made, "PRAGMA journal_mode = WAL");
        if (!mode.step() || mode.text(0) != "wal")
            throw DatabaseError("cannot keep a write-ahead log beside the database " + path_);
        Statement sync(*made, "PRAGMA synchronous = NORMAL");
        sync.step();
        // There may be a connection per worker: each keeps a small cache of its own and reads
        // the file through one shared mapping.
        Statement cache(*made, "PRAGMA cache_size = -256");
        cache.step();
        // The size is in bytes, 1 GiB; the negative cache size above counts KiB, so 256 KiB for
        // each connection.
        Statement mapped(*made, "PRAGMA mmap_size = 1073741824");
        mapped.step();
    } catch (const DatabaseError& e) {
        throw DatabaseError(std::string(e.what()) +
                            " (the server must be able to write the database and its folder)");
    }
    std::lock_guard lock(poolMutex_);
    // This list owns the connection until the database goes; the idle list holds plain pointers.
    connections_.push_back(std::move(made));
    return connections_.back().get();
}

void Database::give(Connection* connection) {
    std::lock_guard lock(poolMutex_);
    idle_.push_back(connection);
}

// Inside a session of this thread the Lock must use the session's connection: another would not
// see its uncommitted changes, and a write there would wait for the session's own lock. Such a
// connection is not given back here, since the session still needs it.
Database::Lock::Lock(Database& db)
    : db_(db),
      connection_(current.db == &db ? static_cast<Connection*>(current.connection) : db.take()),
      borrowed_(current.db != &db) {}

Database::Lock::~Lock() {
    if (borrowed_) db_.give(connection_);
}

void Database::Lock::execute(const char* sql) {
    // What runs without a prepared statement changes the schema or the data.
    if (connection_->reading) throw WriteNeeded{};
    char* error = nullptr;
    if (sqlite3_exec(connection_->handle, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied before being freed.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("a statement failed in the database " + db_.path() + ": " + message);
    }
}

// Counts the rows of the latest INSERT, UPDATE or DELETE on this connection, so read it under the
// same Lock, before another write.
int Database::Lock::changes() const {
    return sqlite3_changes(connection_->handle);
}

Database::Session::Session(Database& db, Access access) : db_(db), connection_(db.take()) {
    try {
        // Writers queue on the mutex before they ask SQLite for its write lock. BEGIN IMMEDIATE
        // takes that lock at once, so a write session cannot find halfway through that another
        // writer has it.
        if (access == Access::Write) writing_ = std::unique_lock(db.writer_);
        if (sqlite3_exec(connection_->handle,
                         access == Access::Write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED", nullptr,
                         nullptr, nullptr) != SQLITE_OK)
            connection_->failed("cannot begin a transaction");
    } catch (...) {
        // The destructor does not run when a constructor throws, so the connection goes back here.
        db.give(connection_);
        throw;
    }
    open_ = true;
    connection_->reading = access == Access::Read;
    current = {&db, connection_};
}

Database::Session::~Session() {
    // Cleared, not restored to an earlier value, so sessions on one thread must not be nested.
    current = {};
    connection_->reading = false;
    // Undoes whatever was not committed, also after a commit that failed. The writer mutex is a
    // member and is released after this body, once the transaction has ended.
    if (open_) sqlite3_exec(connection_->handle, "ROLLBACK", nullptr, nullptr, nullptr);
    db_.give(connection_);
}

void Database::Session::commit() {
    if (sqlite3_exec(connection_->handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        connection_->failed("cannot keep the changes");
    open_ = false;
}

Database::Statement::Statement(Connection& connection, const std::string& sql)
    : connection_(connection), sql_(sql) {
    // A statement in use is absent from the list, so two with the same text at once get separate
    // handles.
    auto& kept = connection.kept[sql];
    if (!kept.empty()) {
        statement_ = kept.back();
        kept.pop_back();
    } else if (sqlite3_prepare_v2(connection.handle, sql.c_str(), -1, &statement_, nullptr) !=
               SQLITE_OK) {
        connection.failed("cannot prepare a statement");
    }
}

Database::Statement::~Statement() {
    // The reset ends a query that was not read to its end, which would otherwise hold its read
    // open. It keeps the bound values, so they are cleared separately for the next user.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    connection_.kept[sql_].push_back(statement_);
}

Database::Statement& Database::Statement::bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be bound. Indexes
    // start at 1, while result columns start at 0.
    if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        connection_.failed("cannot bind a value");
    return *this;
}

Database::Statement& Database::Statement::bind(int index, std::int64_t number) {
    if (sqlite3_bind_int64(statement_, index, number) != SQLITE_OK)
        connection_.failed("cannot bind a value");
    return *this;
}

Database::Statement& Database::Statement::bind(int index, const std::optional<std::string>& text) {
    if (text) return bind(index, *text);
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK)
        connection_.failed("cannot bind a value");
    return *this;
}

bool Database::Statement::step() {
    // Checked before the statement runs, so nothing has changed when this throws.
    if (connection_.reading && !sqlite3_stmt_readonly(statement_)) throw WriteNeeded{};
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    connection_.failed("a statement failed");
}

std::string Database::Statement::text(int column) const {
    // NULL becomes an empty string. The text is fetched before its length, as SQLite asks, and
    // copied because the pointer does not outlive the next step.
    const auto* bytes = sqlite3_column_text(statement_, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                               static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                 : std::string();
}

std::int64_t Database::Statement::integer(int column) const {
    // A NULL column reads as 0.
    return sqlite3_column_int64(statement_, column);
}

} // namespace vz::server
