/*
 * Keeps a timer's due time and count, and registers it with the runtime only while it runs.
 */
#include "platform/timer.hpp"

#include "platform/runtime.hpp"

#include <algorithm>
#include <cmath>

namespace vz::platform {

Timer::Timer(double delayMs, int repeatCount) : delay_(delayMs), repeatCount_(repeatCount) {}

Timer::~Timer() {
    if (running_) {
        // The runtime may already be gone when a timer is destroyed.
        if (auto* rt = Runtime::currentOrNull()) rt->unregisterTimer(this);
    }
}

void Timer::arm() {
    auto& rt = Runtime::current();
    due_ = rt.now() + std::max(0.0, delay_);
    // A new serial marks each arming, which lets fire notice a restart.
    startSerial_ = rt.nextSerial();
}

void Timer::start() {
    if (running_) return;
    if (repeatCount_ > 0 && currentCount_ >= repeatCount_) currentCount_ = 0;
    running_ = true;
    arm();
    Runtime::current().registerTimer(this);
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    Runtime::current().unregisterTimer(this);
}

void Timer::reset() {
    stop();
    currentCount_ = 0;
}

void Timer::setDelay(double delayMs) {
    delay_ = delayMs;
    if (running_) arm();
}

void Timer::skipPeriodsUntilAfter(double time) {
    if (delay_ <= 0 || due_ > time) return;
    // Due at 10 with a delay of 10 and time 35, it skips 3 periods to 40.
    due_ += (std::floor((time - due_) / delay_) + 1) * delay_;
}

void Timer::fire() {
    std::uint64_t armedAs = startSerial_;
    ++currentCount_;
    bool last = repeatCount_ > 0 && currentCount_ >= repeatCount_;
    if (last) {
        stop();
    } else {
        // Counts from the due time, not from now, so late ticks cause no drift.
        due_ += std::max(delay_, 0.0);
    }
    std::weak_ptr<void> alive = lifetimeToken();
    dispatchEvent(TimerEvent(TimerEvent::TIMER));
    // The handler may have destroyed this timer, so no member may be touched.
    if (alive.expired()) return;
    // A handler that re-armed the timer has already set its next due time.
    if (last && !running_ && startSerial_ == armedAs) {
        dispatchEvent(TimerEvent(TimerEvent::TIMER_COMPLETE));
    }
}

} // namespace vz::platform
