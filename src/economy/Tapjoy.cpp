/*
 * Drives the rewarded-video service through connecting, preloading, showing and dismissing, and
 * looks for newly earned credits afterwards. The ready flag gates showing and dismissing: the
 * service's ready event raises it, and each connect, preload or failure drops it. A successful
 * connect or a dismissal starts a currency check, which for a logged-in player goes to the wallet.
 * Otherwise one loader and one timer take turns: an answer or a failure starts the timer, and the
 * timer sends the next request. The last balance read is kept between checks, so that only a rise
 * over it is credited.
 */
#include "economy/Tapjoy.hpp"

#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/IAP.hpp"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <limits>

namespace vz {

namespace pf = vz::platform;
using Video = pf::RewardedVideoEvent;

namespace {

// The reward balance: a decimal integer; any other text counts as 0.
std::int32_t balanceOf(const std::string& text) {
    std::int32_t value = 0;
    // The number must fill the whole text: "12" gives 12, while "12 ", an empty text and
    // "3000000000", which overflows, give 0.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

} // namespace

Tapjoy::Tapjoy() : checkTimer_(std::make_shared<pf::Timer>(CHECK_DELAY_MS)) {
    checkTimer_->addEventListener(pf::TimerEvent::TIMER, this, &Tapjoy::eventCheckTimer);
    auto& video = service();
    video.addEventListener(Video::CONNECT_SUCCESS, this, &Tapjoy::eventConnectSuccess);
    video.addEventListener(Video::CONNECT_FAIL, this, &Tapjoy::eventNotReady);
    video.addEventListener(Video::REQUEST_FAILURE, this, &Tapjoy::eventNotReady);
    video.addEventListener(Video::CONTENT_READY, this, &Tapjoy::eventContentReady);
    video.addEventListener(Video::CONTENT_DISMISS, this, &Tapjoy::eventContentDismiss);
    video.addEventListener(Video::VIDEO_START, this, &Tapjoy::eventVideoStart);
}

Tapjoy::~Tapjoy() {
    checkTimer_->stop();
}

pf::RewardedVideo& Tapjoy::service() {
    return pf::Application::current().rewardedVideo();
}

std::string Tapjoy::userId() {
    return UserAuthentication::hasAuthenticated ? UserAuthentication::username : IAP::idNotLoggedIn;
}

void Tapjoy::connect(const std::string& placement) {
    if (!placement.empty()) defaultPlacement_ = placement;
    contentReady_ = false;
    service().connect(SERVICE_KEY, userId());
}

void Tapjoy::setUserID() {
    service().setUserId(userId());
}

void Tapjoy::preloadAd(const std::string& placement) {
    placement_ = placement.empty() ? defaultPlacement_ : placement;
    contentReady_ = false;
    service().preload(placement_);
}

void Tapjoy::displayAd() {
    if (!contentReady_) return;
    // The login may have changed since the connect, so the id is sent again before the video
    // shows. The ready flag stays up during the video, which is what lets dismissAd through.
    setUserID();
    service().show(placement_);
    SoundManager::playMusicByName("");
    SoundManager::playSoundByName("lootTune1");
    Startup::addFlash(1, 0, 0, 0, "Yellow", 0.5);
}

void Tapjoy::dismissAd() {
    if (contentReady_) service().dismiss();
}

void Tapjoy::eventConnectSuccess() {
    contentReady_ = false;
    setUserID();
    preloadAd();
    // One answer is enough here: it sets the baseline against which later rewards are measured.
    currencyCheck(1);
}

void Tapjoy::eventNotReady() {
    contentReady_ = false;
}

void Tapjoy::eventContentReady() {
    contentReady_ = true;
}

void Tapjoy::eventContentDismiss(Video& event) {
    currencyCheck(5);
    preloadAd(event.placement);
}

void Tapjoy::eventVideoStart() {
    SoundManager::playMusicByName("");
}

void Tapjoy::currencyCheck(int polls) {
    // Counts answers still wanted, not requests sent. With 5, the first request goes out at once
    // and up to four more follow, each after a timer wait.
    pollsLeft_ = polls;
    if (UserAuthentication::hasAuthenticated) {
        if (Startup::CURRENT_IAP) Startup::CURRENT_IAP->getCredits(true);
        return;
    }
    checkTimer_->stop();
    if (!loader_) {
        loader_ = std::make_shared<pf::URLLoader>();
        loader_->addEventListener(pf::Event::COMPLETE, this, &Tapjoy::eventBalance);
        loader_->addEventListener(pf::IOErrorEvent::IO_ERROR, this, &Tapjoy::eventBalanceFailure);
    }
    loader_->load(UserAuthentication::scriptRequest(UserAuthentication::TAPJOY_CALLBACK,
                                                    {{"g", IAP::idNotLoggedIn}}));
}

void Tapjoy::eventBalance() {
    --pollsLeft_;
    unreachable_ = false;
    const std::int32_t balance = balanceOf(loader_->data());
    // A stored -1 means that no balance has been read, so a first answer of 40 grants nothing and
    // a later 55 grants 15. The subtraction is done in 64 bits because a negative earlier balance
    // could push the difference past the 32-bit range.
    if (lastCurrencyBalance_ != -1 && balance > lastCurrencyBalance_) {
        const std::int64_t earned = std::int64_t{balance} - lastCurrencyBalance_;
        if (Startup::CURRENT_IAP)
            Startup::CURRENT_IAP->adjustCredits(static_cast<std::int32_t>(
                std::min<std::int64_t>(earned, std::numeric_limits<std::int32_t>::max())));
        pollsLeft_ = 0;
    }
    lastCurrencyBalance_ = balance;
    if (pollsLeft_ > 0) {
        checkTimer_->reset();
        checkTimer_->start();
    } else {
        checkTimer_->stop();
    }
}

void Tapjoy::eventBalanceFailure() {
    if (!unreachable_)
        std::cerr << "The video reward balance could not be read from the data server; trying "
                     "again every few seconds.\n";
    unreachable_ = true;
    // The poll count is left alone, so a failed request uses up no poll and retries go on until an
    // answer comes.
    checkTimer_->reset();
    checkTimer_->start();
}

void Tapjoy::eventCheckTimer() {
    checkTimer_->stop();
    currencyCheck(pollsLeft_);
}

} // namespace vz
