/*
 * Counts a turn down against a deadline on the platform clock, not by subtracting from a counter.
 * Starting or resuming hooks a per-frame tick, which works out the time left, stores it when the
 * second changes and sets the text fields. The tick unhooks itself when the time is up, the match
 * is over or no deadline is set. Stopping and pausing unhook it from outside and leave the
 * deadline as it is.
 */
#include "battle/TurnTimer.hpp"

#include "content/XMLHandler.hpp"
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "platform/runtime.hpp"
#include "platform/text_field.hpp"

#include <cmath>

namespace vz {

namespace pf = vz::platform;

namespace {

// The order matters: show() pairs these names with its three texts by index.
const char* const FIELDS[] = {"timerLeft", "timerSeparator", "timerRight"};

std::string twoDigits(long long value) {
    std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

} // namespace

TurnTimer::TurnTimer(std::function<void()> forfeit)
    : art::TimelineClip("countdownTimer"), forfeit_(std::move(forfeit)) {
    setVisible(false);
}

std::int32_t TurnTimer::storedSeconds() {
    if (!Startup::CURRENT_DATA) return -1;
    const pf::Value stored =
        Startup::CURRENT_DATA->loadData(STORAGE_KEY + Startup::CURRENT_CHARACTER, true);
    // A caller gets -1 alike for a missing data store and for a missing value.
    return stored.isNull() ? -1 : clampToInteger<std::int32_t>(stored.asNumber(-1));
}

void TurnTimer::storeSeconds(std::int32_t seconds) {
    if (!Startup::CURRENT_DATA) return;
    Startup::CURRENT_DATA->saveData(STORAGE_KEY + Startup::CURRENT_CHARACTER, seconds, true);
}

void TurnTimer::setTurnTimerByAmount(std::int32_t seconds) {
    if (seconds <= 0) return;
    // The factor is a double, so a large number of seconds does not overflow 32 bits.
    setTurnTimer(pf::runtime().now() + seconds * 1000.0);
}

void TurnTimer::setTurnTimer(double deadline) {
    targetTime_ = deadline;
    previousTime_ = pf::runtime().now();
    // Forces the first tick to store its second, even if it equals the last one written.
    lastStored_ = INT32_MIN;
    attach();
}

void TurnTimer::stopTurnTimer() {
    detach();
    if (!hasExpired_) setVisible(false);
}

void TurnTimer::pauseTurnTimer() {
    detach();
}

void TurnTimer::resumeTurnTimer() {
    // Without this the first tick would take the pause for a gap without frames and push the
    // deadline back.
    previousTime_ = pf::runtime().now();
    attach();
}

// With no stage the clock listens to its own frame event. The stage may come or go before
// detach(), which therefore unhooks from both.
void TurnTimer::attach() {
    pf::EventDispatcher* clock = Startup::ACTIVE_STAGE.get();
    if (!clock) clock = this;
    clock->addEventListener(pf::Event::ENTER_FRAME, this, &TurnTimer::eventTick);
}

void TurnTimer::detach() {
    if (Startup::ACTIVE_STAGE) {
        Startup::ACTIVE_STAGE->removeEventListener(pf::Event::ENTER_FRAME, this,
                                                   &TurnTimer::eventTick);
    }
    removeEventListener(pf::Event::ENTER_FRAME, this, &TurnTimer::eventTick);
}

void TurnTimer::store(std::int32_t seconds) {
    if (Startup::IS_MULTIPLAYER_GAME || seconds == lastStored_) return;
    lastStored_ = seconds;
    storeSeconds(seconds);
}

void TurnTimer::eventTick() {
    if (hasExpired_) {
        setVisible(false);
        detach();
        return;
    }
    if (targetTime_ <= 0) {
        setVisible(false);
        store(-1);
        detach();
        return;
    }
    const double now = pf::runtime().now();
    if (previousTime_ < 0) previousTime_ = now;
    double remaining = std::floor(targetTime_ - now);
    const double gap = now - previousTime_;
    // Time in which no frame came (a suspended application, a long load) does not count.
    if (gap > GAP_MS) {
        // With a deadline of 10000 and frames at 4000 and 6000, the deadline moves to 12000, so
        // the 6000 ms left at the earlier frame are still left.
        targetTime_ += gap;
        remaining = std::floor(targetTime_ - now);
    }
    previousTime_ = now;
    // Undoes the white of an earlier blink before this frame decides its own colour.
    colour(RED);
    setVisible(true);
    // Rounded up: 14001 ms is stored as 15 and 14000 as 14.
    store(clampToInteger<std::int32_t>(std::ceil(remaining / 1000)));

    const auto ms = static_cast<long long>(remaining);
    if (ms <= 0) {
        show("00", ".", "00");
        // Unhooked before the callback, so that a clock the callback starts anew keeps its tick.
        detach();
        // The forfeit may end the match and drop this clock.
        auto held = weak_from_this().lock();
        if (auto forfeit = forfeit_) forfeit();
        return;
    }
    if (ms <= MINUTES_ABOVE_MS) {
        // Seconds and hundredths: 12345 ms shows as "12.34". Near the end, the lower half of each
        // second is white.
        show(twoDigits(ms / 1000), ".", twoDigits(ms % 1000 / 10));
        if (ms < BLINK_BELOW_MS && ms % 1000 < 500) colour(WHITE);
    } else if (ms < HIDDEN_FROM_MS) {
        // Minutes and seconds: 61500 ms shows as "01:01".
        show(twoDigits(ms / 60000), ":", twoDigits(ms % 60000 / 1000));
    } else {
        // The tick stays hooked, so the clock appears once less than an hour is left.
        setVisible(false);
    }
}

void TurnTimer::show(const std::string& left, const std::string& separator,
                     const std::string& right) {
    const std::string* texts[] = {&left, &separator, &right};
    for (int i = 0; i < 3; ++i)
        if (auto field = child<pf::TextField>(FIELDS[i])) field->setText(*texts[i]);
}

void TurnTimer::colour(std::uint32_t rgb) {
    for (const char* name : FIELDS)
        if (auto field = child<pf::TextField>(name)) field->setTextColor(rgb);
}

} // namespace vz
