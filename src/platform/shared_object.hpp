#pragma once

#include "platform/value.hpp"

#include <memory>
#include <string>

namespace vz::platform {

class StorageDatabase;

// A named store of values kept on disk between runs. All stores live in one SQLite database,
// `vocabrazor.db`, in the storage folder: $XDG_DATA_HOME/vocabrazor (~/.local/share/vocabrazor
// when unset), or the folder given to setStorageFolder. The folder and the file are created
// readable by the user only.
//
// Changes stay in memory until flush(), which writes the whole store in one transaction: after a
// crash the store reads back exactly as of the last flush that returned true.
//
// Storage never stops the program. A database that is damaged, not a database or laid out for
// something else is renamed aside with a timestamp suffix, reported once on stderr, and replaced by
// a fresh one. Any other failure (folder not writable, a read-only file, an I/O error, the file
// held by another process) leaves the file untouched: stores still work in memory and flush()
// answers false.
class SharedObject {
    struct Key {};

public:
    static constexpr const char* databaseFileName = "vocabrazor.db";

    // The one store of that name in the process, loaded from disk on first use.
    static std::shared_ptr<SharedObject> getLocal(const std::string& name);

    // Chooses the storage folder ("" goes back to the default) and drops every cached store and
    // the open database; stores are opened there on the next getLocal.
    static void setStorageFolder(const std::string& folder);
    // The folder in use: the one set, else the default from the environment ("" when neither
    // XDG_DATA_HOME nor a home folder is known).
    static std::string storageFolder();
    // Drops every cached store and closes the database, so the next getLocal reads from disk.
    // Handles obtained before are detached from the new ones and should be let go.
    static void closeAll();

    SharedObject(Key, std::string name, std::shared_ptr<StorageDatabase> database);
    ~SharedObject();
    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;

    const std::string& name() const { return name_; }
    // The value under the key; null when the key is missing.
    Value get(const std::string& key) const;
    void set(const std::string& key, Value value);
    void remove(const std::string& key);
    const Map& data() const { return data_; }

    // Writes the whole store; answers whether it reached the disk. On failure the disk keeps the
    // previously flushed state and memory keeps the changes for the next flush.
    bool flush();
    // Whether the database that this store was read from replaced an unreadable one this run, so
    // that what was saved before was set aside and the store began empty.
    bool replacedUnreadableFile() const;
    // Empties the store and flushes it.
    bool clear();

private:
    std::string name_;
    Map data_;
    std::shared_ptr<StorageDatabase> database_;
};

} // namespace vz::platform
