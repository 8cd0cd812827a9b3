#include "platform/shared_object.hpp"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <optional>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz::platform {

namespace {

namespace fs = std::filesystem;

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Why a database could not be opened; `code` is SQLite's primary result code.
struct OpenFailure {
    int code;
    std::string message;
};

// Only a damaged file or one laid out for something else is moved aside. Every other failure
// (I/O, read-only, permission, cannot open, busy, full) says nothing about the data in it, so the
// file stays as it is and this run keeps its stores in memory.
constexpr int SCHEMA_MISMATCH = SQLITE_SCHEMA;

bool fileIsAtFault(int code) {
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SCHEMA_MISMATCH;
}

void report(const std::string& line) {
    std::cerr << "vocabrazor: " << line << '\n';
}

Statement prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) throw OpenFailure{rc & 0xFF, sqlite3_errmsg(db)};
    return statement;
}

// Runs a statement of fixed text and answers the first column of its first row.
std::string queryOnce(sqlite3* db, std::string_view sql) {
    Statement statement = prepare(db, sql);
    std::string first;
    int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement.get(), 0);
        if (text) first = reinterpret_cast<const char*>(text);
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        }
    }
    if (rc != SQLITE_DONE) throw OpenFailure{rc & 0xFF, sqlite3_errmsg(db)};
    return first;
}

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

// Steps a statement that returns no rows and makes it ready for the next use.
bool runToEnd(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &parts);
    return buf;
}

std::string errnoText() {
    return std::strerror(errno);
}

bool makeFolder(const fs::path& folder, std::string& error) {
    fs::path current;
    for (const fs::path& part : folder) {
        current /= part;
        if (mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create " + current.string() + ": " + errnoText();
            return false;
        }
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = folder.string() + " is not a folder";
        return false;
    }
    return true;
}

// SQLite gives a new file the umask's permissions; create it first so it is the user's only. The
// journal files SQLite makes beside it copy its permissions.
void createPrivateFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

const char* const companionSuffixes[] = {"-wal", "-shm", "-journal"};

// Renames the database and its journals to one free name with a timestamp suffix.
std::optional<std::string> moveAside(const std::string& path) {
    const std::string base = path + ".corrupt-" + utcStamp();
    std::string aside = base;
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) != 0) return std::nullopt;
    for (const char* suffix : companionSuffixes) {
        const std::string companion = path + suffix;
        if (fs::exists(companion, ec)) std::rename(companion.c_str(), (aside + suffix).c_str());
    }
    return aside;
}

std::string defaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid by the XDG rules and are ignored.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/vocabrazor";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (!home || !*home) return "";
    return std::string(home) + "/.local/share/vocabrazor";
}

} // namespace

// The open database shared by every store, or none when storage cannot be used this run.
class StorageDatabase {
public:
    static std::shared_ptr<StorageDatabase> open(const std::string& folder) {
        auto database = std::make_shared<StorageDatabase>();
        if (folder.empty()) {
            report("no storage folder is known (set XDG_DATA_HOME or HOME, or use --storage); "
                   "nothing will be saved this run");
            return database;
        }
        std::string error;
        if (!makeFolder(folder, error)) {
            report("storage unavailable, " + error + "; nothing will be saved this run");
            return database;
        }
        const std::string path = (fs::path(folder) / SharedObject::databaseFileName).string();
        createPrivateFile(path);
        OpenFailure failure = database->tryOpen(path);
        if (failure.code == SQLITE_OK) {
            if (database->readOnly())
                report("storage database " + path +
                       " is read-only: the progress in it is shown, but nothing will be saved "
                       "this run");
            return database;
        }
        if (!fileIsAtFault(failure.code)) {
            report("storage database " + path + " cannot be used (" + failure.message +
                   "); nothing will be saved this run");
            return database;
        }
        const std::optional<std::string> aside = moveAside(path);
        if (!aside) {
            report("storage database " + path + " cannot be read (" + failure.message +
                   ") nor moved aside (" + errnoText() + "); nothing will be saved this run");
            return database;
        }
        report("storage database " + path + " could not be read (" + failure.message +
               "); moved it to " + *aside + " and started a fresh one");
        database->setAside_ = true;
        createPrivateFile(path);
        failure = database->tryOpen(path);
        if (failure.code != SQLITE_OK)
            report("fresh storage database " + path + " cannot be used either (" + failure.message +
                   "); nothing will be saved this run");
        return database;
    }

    Map load(const std::string& store) {
        Map data;
        if (!db_) return data;
        bindText(select_.get(), 1, store);
        while (sqlite3_step(select_.get()) == SQLITE_ROW) {
            const std::string_view key(
                reinterpret_cast<const char*>(sqlite3_column_text(select_.get(), 0)),
                static_cast<std::size_t>(sqlite3_column_bytes(select_.get(), 0)));
            const std::string_view json(
                reinterpret_cast<const char*>(sqlite3_column_text(select_.get(), 1)),
                static_cast<std::size_t>(sqlite3_column_bytes(select_.get(), 1)));
            if (std::optional<Value> value = decodeJson(json))
                data.emplace(key, std::move(*value));
            else
                report("stored value \"" + std::string(key) + "\" of store \"" + store +
                       "\" is unreadable and was skipped");
        }
        sqlite3_reset(select_.get());
        sqlite3_clear_bindings(select_.get());
        return data;
    }

    bool write(const std::string& store, const Map& data) {
        if (!db_ || readOnly_) return false;
        if (!runToEnd(begin_.get())) return false;
        bindText(erase_.get(), 1, store);
        bool ok = runToEnd(erase_.get());
        for (auto it = data.begin(); ok && it != data.end(); ++it) {
            bindText(insert_.get(), 1, store);
            bindText(insert_.get(), 2, it->first);
            bindText(insert_.get(), 3, encodeJson(it->second));
            ok = runToEnd(insert_.get());
        }
        if (ok && runToEnd(commit_.get())) return true;
        runToEnd(rollback_.get());
        return false;
    }

    bool readOnly() const { return readOnly_; }
    bool setAside() const { return setAside_; }

private:
    // An `entries` table of another shape makes these fail with a plain SQL error.
    void prepareEntries(sqlite3* db) {
        try {
            select_ = prepare(db, "SELECT key, value FROM entries WHERE store = ?1");
            erase_ = prepare(db, "DELETE FROM entries WHERE store = ?1");
            insert_ = prepare(db, "INSERT INTO entries (store, key, value) VALUES (?1, ?2, ?3)");
        } catch (OpenFailure& failure) {
            if (failure.code == SQLITE_ERROR)
                throw OpenFailure{SCHEMA_MISMATCH, "unexpected layout: " + failure.message};
            throw;
        }
    }

    // Leaves the object without a connection when it fails.
    OpenFailure tryOpen(const std::string& path) {
        try {
            sqlite3* raw = nullptr;
            const int rc = sqlite3_open_v2(path.c_str(), &raw,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            Connection db(raw);
            if (rc != SQLITE_OK)
                throw OpenFailure{rc & 0xFF, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
            sqlite3_busy_timeout(db.get(), 2000);
            // A file the user may not write is still read, so that its progress shows.
            if (sqlite3_db_readonly(db.get(), "main") == 1) {
                openReadOnly(std::move(db));
                return OpenFailure{SQLITE_OK, {}};
            }
            queryOnce(db.get(), "PRAGMA journal_mode=WAL");
            // Every save is written through at once; waiting for the disk on each one held the
            // game's thread for seconds on a busy machine. In WAL mode a crash of the game still
            // loses nothing; a crash of the system may lose the last saves, never the file.
            queryOnce(db.get(), "PRAGMA synchronous=NORMAL");
            const std::string check = queryOnce(db.get(), "PRAGMA quick_check");
            if (check != "ok") throw OpenFailure{SQLITE_CORRUPT, "integrity check: " + check};
            queryOnce(db.get(), "CREATE TABLE IF NOT EXISTS entries (store TEXT NOT NULL, "
                                "key TEXT NOT NULL, value TEXT NOT NULL, "
                                "PRIMARY KEY (store, key)) WITHOUT ROWID");
            prepareEntries(db.get());
            begin_ = prepare(db.get(), "BEGIN IMMEDIATE");
            commit_ = prepare(db.get(), "COMMIT");
            rollback_ = prepare(db.get(), "ROLLBACK");
            // A flush while another program holds the file fails at once and is made again by
            // the next one, rather than holding up the game's thread.
            sqlite3_busy_timeout(db.get(), 0);
            db_ = std::move(db);
            return OpenFailure{SQLITE_OK, {}};
        } catch (OpenFailure& failure) {
            select_.reset();
            erase_.reset();
            insert_.reset();
            begin_.reset();
            commit_.reset();
            rollback_.reset();
            return std::move(failure);
        }
    }

    // Reads what the file holds; nothing is checked or made, since nothing can be written. A
    // read-only file is never moved aside, whatever it holds.
    void openReadOnly(Connection db) {
        try {
            prepareEntries(db.get());
        } catch (OpenFailure& failure) {
            throw OpenFailure{SQLITE_READONLY, "the file is read-only: " + failure.message};
        }
        readOnly_ = true;
        db_ = std::move(db);
    }

    bool readOnly_ = false;
    // Declared first so that the statements are finalised before the connection closes.
    Connection db_;
    Statement select_, erase_, insert_, begin_, commit_, rollback_;
    bool setAside_ = false;
};

namespace {

struct Registry {
    std::optional<std::string> folder;
    std::shared_ptr<StorageDatabase> database;
    std::map<std::string, std::shared_ptr<SharedObject>> stores;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string& name) {
    Registry& r = registry();
    if (auto found = r.stores.find(name); found != r.stores.end()) return found->second;
    if (!r.database) r.database = StorageDatabase::open(storageFolder());
    auto store = std::make_shared<SharedObject>(Key{}, name, r.database);
    r.stores.emplace(name, store);
    return store;
}

void SharedObject::setStorageFolder(const std::string& folder) {
    closeAll();
    registry().folder = folder.empty() ? std::nullopt : std::optional<std::string>(folder);
}

std::string SharedObject::storageFolder() {
    const Registry& r = registry();
    return r.folder ? *r.folder : defaultFolder();
}

void SharedObject::closeAll() {
    Registry& r = registry();
    r.stores.clear();
    r.database.reset();
}

SharedObject::SharedObject(Key, std::string name, std::shared_ptr<StorageDatabase> database)
    : name_(std::move(name)), data_(database->load(name_)), database_(std::move(database)) {}

SharedObject::~SharedObject() = default;

Value SharedObject::get(const std::string& key) const {
    const auto found = data_.find(key);
    return found == data_.end() ? Value() : found->second;
}

void SharedObject::set(const std::string& key, Value value) {
    data_.insert_or_assign(key, std::move(value));
}

void SharedObject::remove(const std::string& key) {
    data_.erase(key);
}

bool SharedObject::flush() {
    return database_->write(name_, data_);
}

bool SharedObject::replacedUnreadableFile() const {
    return database_->setAside();
}

bool SharedObject::clear() {
    data_.clear();
    return flush();
}

} // namespace vz::platform
