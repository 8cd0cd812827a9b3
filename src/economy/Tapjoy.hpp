#pragma once

#include "platform/application.hpp"
#include "platform/http.hpp"
#include "platform/sprite.hpp"
#include "platform/timer.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace vz {

// The game's wrapper of the rewarded-video service (never shown). It connects with the service
// key and the player's user id, preloads a placement, shows it when asked, and after each video
// checks whether the player has earned credits. It grants nothing itself: the service reports
// rewards to the data server. For a logged-in player the wallet then reads the balance again;
// for anyone else the wrapper polls tapjoy.php under the run's anonymous id and adds what is new
// to the local balance.
//
// Where no service exists no report ever comes, so nothing is shown and no check runs.
class Tapjoy : public platform::Sprite {
public:
    static constexpr double CHECK_DELAY_MS = 3500;
    // The service's key for the game, a setting ("adKey").
    static inline std::string SERVICE_KEY;

    Tapjoy();
    ~Tapjoy() override;

    // A non-empty name becomes the default placement.
    void connect(const std::string& placement = "");
    // Gives the service the user name while logged in, else the anonymous id.
    void setUserID();
    // An empty name preloads the default placement.
    void preloadAd(const std::string& placement = "");
    void displayAd();
    void dismissAd();

    bool contentReady() const { return contentReady_; }
    const std::string& defaultPlacement() const { return defaultPlacement_; }
    std::int32_t lastCurrencyBalance() const { return lastCurrencyBalance_; }
    int pollsLeft() const { return pollsLeft_; }
    // A tapjoy.php request is awaiting its answer.
    bool polling() const { return loader_ && loader_->loading(); }

private:
    static platform::RewardedVideo& service();
    static std::string userId();

    void currencyCheck(int polls);
    void eventConnectSuccess();
    void eventNotReady();
    void eventContentReady();
    void eventContentDismiss(platform::RewardedVideoEvent& event);
    void eventVideoStart();
    void eventBalance();
    void eventBalanceFailure();
    void eventCheckTimer();

    bool contentReady_ = false;
    std::string placement_;
    std::string defaultPlacement_ = "AppLaunch";
    std::int32_t lastCurrencyBalance_ = -1;
    int pollsLeft_ = 0;
    // The last poll failed; only the first failure in a row is reported.
    bool unreachable_ = false;
    std::shared_ptr<platform::Timer> checkTimer_;
    std::shared_ptr<platform::URLLoader> loader_;
};

} // namespace vz
