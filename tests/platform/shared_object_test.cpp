/*
 * Checks the named key-value stores of SharedObject, which share one SQLite database: flushed
 * values survive, unflushed ones do not, a damaged file is moved aside, and one that merely cannot
 * be used right now stays where it is. `reopened` closes every store and reads again from disk,
 * which is how a test tells saved state from memory. The later tests put a faulty file layer under
 * SQLite, hold a lock from a second connection, and kill a forked writer between or during its
 * flushes.
 */
#include "platform/shared_object.hpp"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;
namespace pf = vz::platform;
using pf::List;
using pf::Map;
using pf::SharedObject;
using pf::Value;

class SharedObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vz_store_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // Neither of these two levels exists yet, so the store has to create both; the permission
        // test looks at both.
        folder = root / "nested" / "vocabrazor";
        SharedObject::setStorageFolder(folder.string());
    }
    void TearDown() override {
        SharedObject::setStorageFolder("");
        fs::remove_all(root);
    }

    fs::path databasePath() const { return folder / SharedObject::databaseFileName; }
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        // Throws if the folder does not exist, so it may be called only after a store has created
        // it.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("vocabrazor.db.corrupt-"))
                found.push_back(entry.path());
        return found;
    }
    // Returns the map by value, so it stays valid whatever happens to the store. A test that wants
    // to write afterwards fetches its store again, since its old pointer dates from before the
    // closing.
    static Map reopened(const std::string& name) {
        SharedObject::closeAll();
        return SharedObject::getLocal(name)->data();
    }

    fs::path root, folder;
};

TEST_F(SharedObjectTest, FlushedValuesOfEveryKindSurviveReopening) {
    // Picked to catch losses on the way: a number beyond 32 bits, a fraction without an exact
    // binary form, quotes, a line break and a non-ASCII letter, a date with odd milliseconds, and
    // an empty map inside a list.
    const Map values{
        {"credits", Value(123456789012.0)},
        {"ratio", Value(0.1)},
        {"name", Value("Zoë \"quoted\"\n")},
        {"flag", Value(true)},
        {"nothing", Value()},
        {"help", Value(List{Value("a"), Value("b"), Value("c")})},
        {"awarded", Value(pf::Date(std::chrono::milliseconds(1703680000123)))},
        {"nested", Value(Map{{"x", Value(List{Value(1), Value(Map{})})}})},
    };
    auto store = SharedObject::getLocal("VOCABRAZOR");
    for (const auto& [key, value] : values)
        store->set(key, value);
    EXPECT_EQ(store->get("credits"), Value(123456789012.0));
    // A missing key reads as null, just like "nothing", which holds a stored null. The comparison
    // of whole maps below does tell them apart.
    EXPECT_TRUE(store->get("missing").isNull());
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(reopened("VOCABRAZOR"), values);
}

TEST_F(SharedObjectTest, OnlyFlushReachesTheDisk) {
    auto store = SharedObject::getLocal("s");
    store->set("kept", Value(1));
    store->set("dropped", Value(2));
    ASSERT_TRUE(store->flush());
    // These two changes stay in memory. The reopened store must still hold "dropped" and know
    // nothing of "unflushed".
    store->remove("dropped");
    store->set("unflushed", Value(3));
    EXPECT_EQ(reopened("s"), (Map{{"kept", Value(1)}, {"dropped", Value(2)}}));

    store = SharedObject::getLocal("s");
    store->remove("dropped");
    // Removing a key that is not there must not disturb the flush.
    store->remove("never there");
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(reopened("s"), (Map{{"kept", Value(1)}}));
}

TEST_F(SharedObjectTest, NamesShareOneObjectAndClearEmptiesOnlyItsStore) {
    auto device = SharedObject::getLocal("VOCABRAZOR");
    auto cloud = SharedObject::getLocal("VOCABRAZOR_CLOUD");
    EXPECT_EQ(SharedObject::getLocal("VOCABRAZOR"), device);
    // Both stores use the same key, so a mix-up between them would show in the values.
    device->set("k", Value("device"));
    cloud->set("k", Value("cloud"));
    ASSERT_TRUE(device->flush());
    ASSERT_TRUE(cloud->flush());
    EXPECT_EQ(SharedObject::getLocal("VOCABRAZOR")->get("k"), Value("device"));

    // No flush follows: clear has to empty the store on disk by itself, as the reopening below
    // checks.
    ASSERT_TRUE(cloud->clear());
    EXPECT_TRUE(cloud->data().empty());
    EXPECT_TRUE(reopened("VOCABRAZOR_CLOUD").empty());
    EXPECT_EQ(reopened("VOCABRAZOR"), (Map{{"k", Value("device")}}));
}

TEST_F(SharedObjectTest, FolderAndFileAreTheUsersOnly) {
    // Flushing an empty store is enough to create the folders and the file.
    ASSERT_TRUE(SharedObject::getLocal("s")->flush());
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // The mask cuts off the file type and keeps the permission bits: full rights for the owner,
    // none for others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(folder.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(databasePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SharedObjectTest, DefaultFolderFollowsXdgDataHome) {
    SharedObject::setStorageFolder("");
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/somewhere/data", 1);
    EXPECT_EQ(SharedObject::storageFolder(), "/somewhere/data/vocabrazor");
    // A relative value is invalid and falls back to the home folder.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_TRUE(SharedObject::storageFolder().ends_with("/.local/share/vocabrazor"));
    // Later tests in this process see the same environment, so a variable that was unset must
    // become unset again, not empty.
    if (saved)
        setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// Makes a sound SQLite file whose table has nothing but an id column: it opens without error, and
// only its layout gives it away. The helper returns void because a failing ASSERT returns from the
// function it stands in; it ends the helper, not the calling test.
void writeForeignDatabase(const fs::path& path) {
    fs::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE entries (id INTEGER PRIMARY KEY)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(SharedObjectTest, UnreadableDatabaseIsMovedAsideAndReplaced) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> spoil;
    } cases[] = {
        {"short garbage", [](const fs::path& p) { std::ofstream(p) << "not a database"; }},
        {"a page of garbage",
         [](const fs::path& p) { std::ofstream(p) << std::string(4096, '\x5a'); }},
        {"a foreign database", writeForeignDatabase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case without the file that the case before moved aside, so that the count of
        // one below holds.
        SharedObject::closeAll();
        fs::remove_all(folder);
        auto store = SharedObject::getLocal("s");
        store->set("old", Value(1));
        ASSERT_TRUE(store->flush());
        // The store is let go and the database closed before the file is spoiled, so that no open
        // connection still uses it.
        store.reset();
        SharedObject::closeAll();
        c.spoil(databasePath());
        // Compared below with the file moved aside, to show that the damaged file was kept whole.
        const auto spoiledSize = fs::file_size(databasePath());

        testing::internal::CaptureStderr();
        store = SharedObject::getLocal("s");
        // Opening a second store must neither move a file nor report again: one file aside and one
        // line of output are expected for both calls.
        SharedObject::getLocal("other");
        const std::string errors = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(store->data().empty());
        const auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0]), spoiledSize);
        EXPECT_NE(errors.find(aside[0].string()), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;

        store->set("fresh", Value(2));
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(reopened("s"), (Map{{"fresh", Value(2)}}));
        // The new database was accepted when it was reopened, not moved aside in its turn.
        EXPECT_EQ(asideFiles().size(), 1u);
    }
}

TEST_F(SharedObjectTest, UnusableFolderKeepsStoresInMemoryAndFlushSaysSo) {
    std::ofstream(root / "plain-file") << "x";
    SharedObject::setStorageFolder((root / "plain-file" / "sub").string());
    testing::internal::CaptureStderr();
    auto store = SharedObject::getLocal("s");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(errors.empty());
    // Reading and writing go on in memory. Flush and clear, which have to reach the disk, return
    // false instead.
    store->set("k", Value(1));
    EXPECT_EQ(store->get("k"), Value(1));
    EXPECT_FALSE(store->flush());
    EXPECT_FALSE(store->clear());
}

// The default SQLite file system with one fault laid on the main database file: it opens
// read-only, or every read of it fails. Installed for the life of the object.
class FaultyFiles {
public:
    enum class Fault { ReadOnly, ReadError };

    explicit FaultyFiles(Fault fault) {
        fault_ = fault;
        real_ = sqlite3_vfs_find(nullptr);
        // Starts as a copy of the default file system, so everything except opening a file works
        // as before. The copy needs a name of its own, and its list link is cleared because SQLite
        // sets it on registering.
        vfs_ = *real_;
        vfs_.zName = "vz-faulty";
        vfs_.pNext = nullptr;
        vfs_.xOpen = open;
        // The 1 makes this the default for databases opened from now on. Connections already open
        // keep their old file system, so the stores must be closed first.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyFiles() {
        // The real one becomes the default again before the faulty one goes; otherwise SQLite
        // would choose a remaining file system by itself.
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
    }

private:
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        // Only the main database file gets the fault; journals and temporary files open normally.
        const bool main = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        // The create flag has to go together with read-write, since SQLite does not allow it on a
        // file opened read-only.
        if (main && fault_ == Fault::ReadOnly)
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        const int rc = real_->xOpen(real_, name, file, flags, outFlags);
        // The methods are replaced only after a successful open, as a failed one may leave no
        // method table to copy.
        if (rc != SQLITE_OK || !main || fault_ != Fault::ReadError) return rc;
        // Copies the file's own method table and swaps just the read, so locking, size and closing
        // still work. The file keeps a pointer to the copy, which therefore has to be static.
        methods_ = *file->pMethods;
        // Reports a failed read, not a corrupt file; the store must not take this for damage and
        // move the file aside.
        methods_.xRead = [](sqlite3_file*, void*, int, sqlite3_int64) { return SQLITE_IOERR_READ; };
        file->pMethods = &methods_;
        return rc;
    }

    // Static because SQLite calls plain functions, which reach no object. Hence no more than one
    // FaultyFiles may exist at a time.
    static inline Fault fault_;
    static inline sqlite3_vfs* real_;
    static inline sqlite3_vfs vfs_;
    static inline sqlite3_io_methods methods_;
};

TEST_F(SharedObjectTest, DatabaseThatCannotBeUsedRightNowIsLeftInPlace) {
    for (const auto fault : {FaultyFiles::Fault::ReadOnly, FaultyFiles::Fault::ReadError}) {
        SCOPED_TRACE(fault == FaultyFiles::Fault::ReadOnly ? "read-only" : "read error");
        SharedObject::closeAll();
        fs::remove_all(folder);
        auto store = SharedObject::getLocal("s");
        store->set("kept", Value("progress"));
        ASSERT_TRUE(store->flush());
        store.reset();
        SharedObject::closeAll();
        // Together with the check for files moved aside, this shows that the database was neither
        // replaced nor rewritten.
        const auto sizeBefore = fs::file_size(databasePath());

        {
            FaultyFiles faulty(fault);
            testing::internal::CaptureStderr();
            store = SharedObject::getLocal("s");
            const std::string errors = testing::internal::GetCapturedStderr();
            EXPECT_NE(errors.find("nothing will be saved"), std::string::npos) << errors;
            EXPECT_TRUE(asideFiles().empty());
            EXPECT_EQ(fs::file_size(databasePath()), sizeBefore);
            // A read-only file still shows the progress it holds.
            EXPECT_EQ(store->get("kept"),
                      fault == FaultyFiles::Fault::ReadOnly ? Value("progress") : Value());
            store->set("k", Value(1));
            EXPECT_EQ(store->get("k"), Value(1));
            EXPECT_FALSE(store->flush());
            store.reset();
            // Closed while the faulty layer is still installed, so that no connection outlives it
            // and the check below opens the file normally.
            SharedObject::closeAll();
        }
        // With the fault gone the old progress is back, and "k", which was refused by the flush,
        // is not there.
        EXPECT_EQ(reopened("s"), (Map{{"kept", Value("progress")}}));
    }
}

TEST_F(SharedObjectTest, AFlushWhileAnotherProgramHoldsTheFileFailsAndTheNextOneWritesAll) {
    auto store = SharedObject::getLocal("s");
    store->set("a", Value(1));
    ASSERT_TRUE(store->flush());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without waiting for a first write, so the flush
    // below meets a file locked by another writer.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->set("b", Value(2));
    EXPECT_FALSE(store->flush());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // "b" is not set again: the failed flush must have kept it pending, so that this one writes
    // "b" and "c" together.
    store->set("c", Value(3));
    EXPECT_TRUE(store->flush());
    store.reset();
    SharedObject::closeAll();
    EXPECT_EQ(reopened("s"), (Map{{"a", Value(1)}, {"b", Value(2)}, {"c", Value(3)}}));
}

// --- A writer killed in the middle of its flushes -------------------------------------------

// The whole store as flush number `n` writes it: every member changes with n, so a mix of two
// flushes cannot pass for either.
Map stateOfFlush(long long n) {
    // For n = 8 the list holds 8 % 7 + 1 = 2 eights, "key27" is "8:" followed by 400 times b, and
    // there is no "odd". The forty texts come to more than 16,000 bytes, so a flush has plenty to
    // write when the kill comes.
    Map state{{"counter", Value(n)},
              {"list", Value(List(static_cast<std::size_t>(n % 7 + 1), Value(n)))}};
    for (int k = 0; k < 40; ++k)
        state.emplace(
            "key" + std::to_string(k),
            Value(std::to_string(n) + ":" + std::string(400, static_cast<char>('a' + k % 26))));
    // Present for odd n only, so every second flush has to delete a key as well as set the others.
    if (n % 2 == 1) state.emplace("odd", Value(true));
    return state;
}

// Runs in the forked child and ends through _exit, which skips the exit handlers and buffered
// output inherited from the test program. The codes 2 and 3 tell a failed flush from a failed
// report.
[[noreturn]] void flushForever(int reportFd) {
    auto store = SharedObject::getLocal("crash");
    // Goes on from the counter on disk, so the numbers keep rising from round to round.
    const auto start = static_cast<long long>(store->get("counter").asNumber());
    for (long long n = start + 1; n < start + 1000000; ++n) {
        // The state of an even n has no such key, and the loop below only sets keys.
        store->remove("odd");
        for (auto& [key, value] : stateOfFlush(n))
            store->set(key, value);
        if (!store->flush()) _exit(2);
        // Sent only after the flush has succeeded, so a reported number must be on disk. So few
        // bytes go into a pipe in one piece, and a kill cannot leave half a number.
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(3);
    }
    _exit(0);
}

// Returns false at the end of the pipe or on an error. `n` may then be partly overwritten, so it
// counts only after true.
bool readReport(int fd, long long& n) {
    auto* bytes = reinterpret_cast<char*>(&n);
    std::size_t got = 0;
    // A read may deliver fewer bytes than asked for, so it goes on until the number is complete.
    while (got < sizeof n) {
        const ssize_t r = read(fd, bytes + got, sizeof n - got);
        if (r <= 0) return false;
        got += static_cast<std::size_t>(r);
    }
    return true;
}

TEST_F(SharedObjectTest, KilledWriterLeavesExactlyTheLastFlushedState) {
    // The fixed seed repeats the same waits in each run, though the point where the kill lands
    // still depends on scheduling.
    std::mt19937 random(12345);
    long long lastReported = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // An open SQLite connection must not be carried across a fork, so the database is closed
        // first.
        SharedObject::closeAll();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            flushForever(fds[1]);
        }
        // As long as the parent held this end open, the draining loop below would wait forever
        // instead of seeing the end of the pipe.
        close(fds[1]);
        long long n = 0;
        // Waits for up to 15 reports, so that the child is well into its flushing before it is
        // killed.
        for (int seen = 0; seen < 15 && readReport(fds[0], n); ++seen)
            lastReported = n;
        // A random wait of up to 4 ms lets the kill fall at different points of a flush.
        usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(random));
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone, and its file locks with it, before the database is opened again.
        waitpid(child, &status, 0);
        // A child that gave up by itself, with code 2 or 3, is caught here.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        // Reports sent before the kill may still lie in the pipe; the last of them is the one to
        // compare with.
        while (readReport(fds[0], n))
            lastReported = n;
        close(fds[0]);

        const Map stored = reopened("crash");
        const auto counter = static_cast<long long>(stored.at("counter").asNumber());
        // The flush after the last report may have completed before its report was written.
        ASSERT_TRUE(counter == lastReported || counter == lastReported + 1)
            << counter << " vs " << lastReported;
        // Compares the whole store, so a flush written only in part fails even if its counter
        // looks right.
        ASSERT_EQ(stored, stateOfFlush(counter));
        // With reports up to 57 and a stored counter of 58, the next child resumes at 59, so the
        // count goes on from what is stored.
        lastReported = counter;
    }
}

} // namespace
} // namespace vz::test
