/*
 * Keeps saved values in two stores, one for the device and one for the logged-in account, and
 * synchronises the account's store with the server. Saving to the account store starts a timer,
 * whose handler posts the entire store; onReply then either confirms the upload or takes over the
 * data the server sent. Taking over marks the copy unsafe and asks for an overwriting upload, and
 * only the answer to that upload makes ordinary uploads possible again. The flags for forced
 * loads, overwriting and safety therefore have to change together.
 */
#include "core/DataManager.hpp"

#include "core/CutsceneState.hpp"
#include "core/GameScreen.hpp"
#include "core/NumberRules.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"

#include <algorithm>
#include <cmath>

namespace vz {

namespace pf = vz::platform;

namespace {

const std::string FORCE_LOAD = "FORCE_LOAD!";
const std::string UPDATE_PREFIX = "update:";
const std::string ACHIEVEMENT_PREFIX = "ACHIEVEMENTS_STORE";

bool loggedIn() {
    return UserAuthentication::hasAuthenticated;
}

// The instants a date can hold, in milliseconds either side of 1970 (about 275,000 years).
constexpr double DATE_RANGE_MS = 8.64e15;

// Achievement dates travel as numbers or texts; they are read back into dates. A number beyond
// the range of dates is the nearest date there is; one that is not a number is no date.
pf::Value asDate(const pf::Value& v) {
    if (v.isDate()) return v;
    if (!v.isNumber() || std::isnan(v.asNumber())) return v;
    const double ms = std::clamp(v.asNumber(), -DATE_RANGE_MS, DATE_RANGE_MS);
    return pf::Date(std::chrono::milliseconds(clampToInteger<std::int64_t>(ms)));
}

} // namespace

DataManager::DataManager()
    : local_(pf::SharedObject::getLocal(DEVICE_STORE)),
      cloud_(pf::SharedObject::getLocal(CLOUD_STORE)) {
    cloudSaveTimer_.addEventListener(pf::TimerEvent::TIMER, this,
                                     &DataManager::eventCloudSaveTimerDone);
    // The storage folder's path stays out of this notice: stderr names the file set aside.
    if (local_->replacedUnreadableFile()) {
        pf::runtime().reportError(std::make_exception_ptr(StorageReset(
            "Your saved progress could not be read, so the game has started afresh. The "
            "unreadable save was kept, set aside in the game's storage folder.")));
    }
    // A failure of this first write does not stop the game: it runs on from memory.
    flushOrReport(*local_);
    flushOrReport(*cloud_);
}

void DataManager::flushOrReport(pf::SharedObject& store) {
    // The write is tried on every call; only the report is limited to the first failure.
    if (store.flush() || writeFailureReported_) return;
    writeFailureReported_ = true;
    const std::string folder = pf::SharedObject::storageFolder();
    pf::runtime().reportError(std::make_exception_ptr(StorageUnavailable(
        "Your progress cannot be saved: the storage folder \"" + folder +
        "\" cannot be written (it may be read-only, full or in use by another program). You can "
        "play on, but nothing will be kept when the game closes.")));
}

DataManager::~DataManager() = default;

pf::SharedObject& DataManager::copyFor(bool deviceLocal) const {
    // Without a log-in the device store is used whatever deviceLocal says.
    return loggedIn() && !deviceLocal ? *cloud_ : *local_;
}

void DataManager::saveData(const std::string& key, pf::Value value, bool deviceLocal,
                           bool immediate) {
    if (loggedIn() && !deviceLocal) {
        // An empty key stores nothing and only schedules an upload.
        if (!key.empty()) {
            cloud_->set(key, std::move(value));
            flushOrReport(*cloud_);
        }
        // Each save starts the wait over, so a burst of saves closer together than the delay leads
        // to one upload. An immediate save also goes through the timer, just with its own delay.
        cloudSaveTimer_.reset();
        cloudSaveTimer_.setDelay(immediate ? IMMEDIATE_SAVE_DELAY : CLOUD_SAVE_DELAY);
        cloudSaveTimer_.start();
        return;
    }
    if (key.empty()) return;
    local_->set(key, std::move(value));
    flushOrReport(*local_);
}

pf::Value DataManager::loadData(const std::string& key, bool deviceLocal) const {
    return copyFor(deviceLocal).get(key);
}

void DataManager::deleteData(const std::string& key, bool deviceLocal) {
    // No upload is scheduled here, so the server learns of the removal with the next one.
    copyFor(deviceLocal).remove(key);
}

void DataManager::forceLoadFromCloud() {
    // With this flag down, an "update:" answer replaces the data without sending a running game
    // back to the main menu.
    initialCloudLoadComplete = false;
    // The upload handler gives up while this is set, so it has to be cleared before the direct
    // call below.
    Startup::REQUIRE_CLOUD_LOAD = false;
    forceCloudOverwrite = false;
    forceCloudLoad = true;
    // A forced load must be able to go out even after an "update:" left the copy unsafe.
    cloudSaveSafe = true;
    eventCloudSaveTimerDone();
}

void DataManager::eventCloudSaveTimerDone() {
    if (Startup::REQUIRE_CLOUD_LOAD) {
        cloudSaveTimer_.reset();
        return;
    }
    // After an "update:" answer the copy is unsafe, and only the overwriting upload may pass.
    if (!cloudSaveSafe && !forceCloudOverwrite) return;
    cloudSaveTimer_.reset();
    if (cloudSaveSafe) cloudSaveTimer_.setDelay(CLOUD_SAVE_DELAY);

    showIndicator();

    std::string device = Startup::DEVICE_IDENTIFIER;
    if (forceCloudLoad) {
        // The marker takes the place of the device identifier for this one request; the flag is
        // cleared at once so that later uploads name the device again.
        device = FORCE_LOAD;
        forceCloudLoad = false;
        forceCloudOverwrite = false;
    }
    // The flag can change before the answer comes, so its value at sending is kept with the upload
    // for onReply to compare.
    bool overwrite = forceCloudOverwrite;
    pf::URLVariables fields{{"u", UserAuthentication::username},
                            {"p", UserAuthentication::passwordHash},
                            {"d", device},
                            {"s", dumpCloud()},
                            {"o", overwrite ? "y" : "n"}};
    auto loader = std::make_unique<pf::URLLoader>();
    // The raw pointer only identifies the upload when its answer comes; uploads_ owns the loader.
    pf::URLLoader* raw = loader.get();
    loader->addEventListener(pf::Event::COMPLETE, this,
                             [this, raw](pf::Event&) { onReply(raw, true); });
    loader->addEventListener(pf::IOErrorEvent::IO_ERROR, this,
                             [this, raw](pf::Event&) { onReply(raw, false); });
    loader->load(
        pf::URLRequest(UserAuthentication::AUTH_SERVER + UserAuthentication::CLOUD_SAVE_SCRIPT,
                       pf::URLRequestMethod::POST, std::move(fields)));
    uploads_.push_back({std::move(loader), overwrite});
}

void DataManager::onReply(pf::URLLoader* loader, bool ok) {
    auto found = std::find_if(uploads_.begin(), uploads_.end(),
                              [&](const Upload& u) { return u.loader.get() == loader; });
    // An answer whose loader is not in the list is ignored, so each upload is settled once at
    // most.
    if (found == uploads_.end()) return;
    bool carriedOverwrite = found->overwrite;
    std::string reply = ok ? loader->data() : std::string();
    // The loader is still dispatching: let it go after this callback.
    auto done = std::make_shared<std::unique_ptr<pf::URLLoader>>(std::move(found->loader));
    uploads_.erase(found);
    pf::runtime().defer([done] {});

    if (ok && reply == "ok") {
        initialCloudLoadComplete = true;
        UserAuthentication::multiplayerActive();
        // Only the answer to the overwriting upload ends the overwrite, not a late older one.
        if (forceCloudOverwrite && carriedOverwrite) {
            Startup::REQUIRE_CLOUD_LOAD = false;
            forceCloudOverwrite = false;
            cloudSaveSafe = true;
        }
        setIndicatorStatus("success");
        return;
    }
    if (ok && reply.compare(0, UPDATE_PREFIX.size(), UPDATE_PREFIX) == 0) {
        auto data = pf::decodeJson(std::string_view(reply).substr(UPDATE_PREFIX.size()));
        // Data that does not decode to a map falls through to "fail" and leaves the store and the
        // flags as they were.
        if (data && data->isMap()) {
            cloudSaveTimer_.stop();
            cloudSaveSafe = false;
            if (GameScreen::CURRENT_GAME && initialCloudLoadComplete) {
                // The flag is cleared before the game is told to leave, so it is already down
                // during that call.
                GameScreen::CURRENT_GAME->safeToSave = false;
                GameScreen::CURRENT_GAME->eventReturnToMainMenu();
            }
            loadFromCloud(reply.substr(UPDATE_PREFIX.size()));
            // The overwrite flag must be up before the timer fires, because cloudSaveSafe is now
            // false and the handler would otherwise return without sending. The empty key on the
            // next line saves no value and only starts the timer.
            forceCloudOverwrite = true;
            saveData("", nullptr, false, true);
            return;
        }
    }
    setIndicatorStatus("fail");
}

bool DataManager::loadFromCloud(const std::string& text) {
    auto data = pf::decodeJson(text);
    // Unusable text is turned away before the purge, so the present copy survives it.
    if (!data || !data->isMap()) return false;
    // purgeCloudData clears this flag as a side effect, so its value is carried across the call.
    bool requireLoad = Startup::REQUIRE_CLOUD_LOAD;
    purgeCloudData();
    Startup::REQUIRE_CLOUD_LOAD = requireLoad;
    for (const auto& [key, value] : data->asMap()) {
        // Under an achievement key a plain number becomes a date: 0 turns into the start of 1970.
        // Other keys keep their values unchanged.
        cloud_->set(key, key.compare(0, ACHIEVEMENT_PREFIX.size(), ACHIEVEMENT_PREFIX) == 0
                             ? asDate(value)
                             : value);
    }
    // The loot and the stage are refreshed only after the store is filled, so that they read the
    // new values.
    if (reloadLoot) reloadLoot();
    if (Startup::ACTIVE_STAGE) Startup::ACTIVE_STAGE->refreshLoadedData();
    return true;
}

std::string DataManager::dumpCloud() const {
    return pf::encodeJson(pf::Value(cloud_->data()));
}

void DataManager::purgeCloudData() {
    cloud_->clear();
    Startup::REQUIRE_CLOUD_LOAD = false;
    // Nothing is left to upload for an account that is gone.
    cloudSaveTimer_.reset();
}

void DataManager::purgeAllData() {
    local_->clear();
    purgeCloudData();
    // This has to follow the clearing, which would otherwise wipe the value again.
    saveData("deviceCredits", Startup::DEVICE_CREDITS);
}

void DataManager::showIndicator() {
    if (!saveIndicator_) {
        saveIndicator_ = pf::Library::create<pf::MovieClip>("cloudSaveIndicator");
        // Without the library clip the upload goes on unseen, and the next one tries to create it
        // again.
        if (!saveIndicator_) return;
    }
    Startup::positionToEdge(*saveIndicator_, "top", 70);
    Startup::positionToEdge(*saveIndicator_, "right", 2);
    if (CutsceneState::CUTSCENE_PLAYING) {
        // During a cutscene the indicator is taken off its parent, though its status is still
        // updated below.
        if (auto parent = saveIndicator_->parentPtr()) parent->removeChild(saveIndicator_.get());
    } else if (loggedIn() && Startup::ACTIVE_STAGE) {
        Startup::ACTIVE_STAGE->addChild(saveIndicator_);
    }
    setIndicatorStatus("uploading");
    saveIndicator_->gotoAndPlay(4);
}

void DataManager::setIndicatorStatus(const std::string& status) {
    if (saveIndicator_) saveIndicator_->setProperty("animationStatus", status);
}

} // namespace vz
