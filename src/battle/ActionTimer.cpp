/*
 * Runs one named step at a time from a timer aimed at the step's due time. setTimerAction records
 * the step and when it is due, wake starts the timer, and eventTick runs what has fallen due and
 * then wakes again. While a step runs, inStep_ holds back the wake-up, which eventTick does itself
 * once its loop ends.
 */
#include "battle/ActionTimer.hpp"

#include "platform/event.hpp"
#include "platform/runtime.hpp"

#include <algorithm>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr double DUE_MARGIN_MS = 1e-6;

} // namespace

ActionTimer::ActionTimer() {
    timer_.addEventListener(pf::TimerEvent::TIMER, this, &ActionTimer::eventTick);
}

void ActionTimer::bind(const std::string& step, std::function<void()> handler) {
    steps_[step] = std::move(handler);
}

void ActionTimer::setTimerAction(const std::string& step, double delayMs) {
    timer_.reset();
    armed_.clear();
    delay_ = delayMs;
    if (ended_) return;
    if (step == STOP_ALL || !steps_.contains(step)) return;
    armed_ = step;
    // A step due at 100 that runs at 116 and arms another with a delay of 20 makes it due at 120,
    // not 136.
    due_ = (inStep_ ? runningDue_ : pf::runtime().now()) + std::max(0.0, delayMs);
    if (!inStep_) wake();
}

void ActionTimer::end() {
    ended_ = true;
    setTimerAction(STOP_ALL);
}

void ActionTimer::wake() {
    timer_.reset();
    timer_.setDelay(std::max(0.0, due_ - pf::runtime().now()));
    timer_.start();
}

void ActionTimer::eventTick() {
    const double now = pf::runtime().now();
    // A handler may destroy this timer; the token shows that before any member is touched again.
    const std::weak_ptr<void> alive = lifetimeToken();
    inStep_ = true;
    for (int ran = 0; ran < MAX_STEPS_PER_FRAME && due_ <= now + DUE_MARGIN_MS; ++ran) {
        const auto found = steps_.find(armed_);
        if (found == steps_.end()) break;
        runningDue_ = due_;
        // A step that arms nothing runs again one delay on.
        due_ += std::max(0.0, delay_);
        // The handler may re-arm the timer, which replaces the step it was found under.
        const auto handler = found->second;
        handler();
        if (alive.expired()) return;
        // A delay of 0 runs once a frame.
        if (delay_ <= 0) break;
    }
    inStep_ = false;
    if (armed_.empty()) {
        timer_.reset();
        return;
    }
    // Still behind after the step limit: counting afresh from now drops the backlog.
    if (due_ <= now + DUE_MARGIN_MS && delay_ > 0) due_ = now + delay_;
    wake();
}

} // namespace vz
