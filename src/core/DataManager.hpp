#pragma once

#include "platform/event_dispatcher.hpp"
#include "platform/http.hpp"
#include "platform/movie_clip.hpp"
#include "platform/shared_object.hpp"
#include "platform/timer.hpp"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vz {

// The stores cannot be written (a read-only or missing folder, a full disk, a database held by
// another process). The game plays on with what it holds in memory.
class StorageUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The saved stores could not be read and were set aside; the game starts afresh.
class StorageReset : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keeps settings and progress in two stores: the device copy, and the account copy of the player
// who is logged in, which is uploaded to the data server and can be replaced from it.
class DataManager : public platform::EventDispatcher {
public:
    static constexpr double CLOUD_SAVE_DELAY = 15000;
    static constexpr double IMMEDIATE_SAVE_DELAY = 200;
    static constexpr int MIN_SO_SIZE = 1024000;
    static inline const std::string DEVICE_STORE = "VOCABRAZOR";
    static inline const std::string CLOUD_STORE = "VOCABRAZOR_CLOUD";
    // The loot inventory reads itself again from a freshly loaded account copy; the economy sets
    // it when it registers.
    static inline std::function<void()> reloadLoot;

    DataManager();
    ~DataManager() override;

    // Stores the value (or, with an empty key, only schedules an upload while logged in). A store
    // that cannot be written keeps the value in memory for the next flush; the first such failure
    // of the run goes to the error handler as StorageUnavailable, and none is thrown at the caller,
    // so that start-up and play go on.
    void saveData(const std::string& key, platform::Value value, bool deviceLocal = false,
                  bool immediate = false);
    // The value under the key; null when missing.
    platform::Value loadData(const std::string& key, bool deviceLocal = false) const;
    void deleteData(const std::string& key, bool deviceLocal = false);

    void forceLoadFromCloud();
    // Replaces the account copy with the members of a JSON object; false when it is none.
    bool loadFromCloud(const std::string& text);
    std::string dumpCloud() const;
    void purgeCloudData();
    void purgeAllData();

    bool initialCloudLoadComplete = false;
    bool cloudSaveSafe = true;
    bool forceCloudOverwrite = false;
    bool forceCloudLoad = false;

    const std::shared_ptr<platform::SharedObject>& localSharedObject() const { return local_; }
    const std::shared_ptr<platform::SharedObject>& cloudSharedObject() const { return cloud_; }
    const platform::Timer& cloudSaveTimer() const { return cloudSaveTimer_; }
    const std::shared_ptr<platform::MovieClip>& saveIndicator() const { return saveIndicator_; }
    size_t uploadsInFlight() const { return uploads_.size(); }

private:
    struct Upload {
        std::unique_ptr<platform::URLLoader> loader;
        bool overwrite;
    };

    platform::SharedObject& copyFor(bool deviceLocal) const;
    void flushOrReport(platform::SharedObject& store);
    void eventCloudSaveTimerDone();
    void showIndicator();
    void setIndicatorStatus(const std::string& status);
    void onReply(platform::URLLoader* loader, bool ok);

    std::shared_ptr<platform::SharedObject> local_;
    std::shared_ptr<platform::SharedObject> cloud_;
    platform::Timer cloudSaveTimer_{CLOUD_SAVE_DELAY, 0};
    std::shared_ptr<platform::MovieClip> saveIndicator_;
    std::vector<Upload> uploads_;
    bool writeFailureReported_ = false;
};

} // namespace vz
