#include "battle/ActionTimer.hpp"

#include "platform/event.hpp"

namespace vz {

namespace pf = vz::platform;

ActionTimer::ActionTimer() {
    timer_.addEventListener(pf::TimerEvent::TIMER, this, &ActionTimer::eventTick);
}

void ActionTimer::bind(const std::string& step, std::function<void()> handler) {
    steps_[step] = std::move(handler);
}

void ActionTimer::setTimerAction(const std::string& step, double delayMs) {
    timer_.stop();
    armed_.clear();
    timer_.setDelay(delayMs);
    timer_.reset();
    if (ended_) return;
    if (step == STOP_ALL || !steps_.contains(step)) return;
    armed_ = step;
    timer_.start();
}

void ActionTimer::end() {
    ended_ = true;
    setTimerAction(STOP_ALL);
}

void ActionTimer::eventTick() {
    auto found = steps_.find(armed_);
    if (found == steps_.end()) return;
    // The handler may re-arm the timer, which replaces the step it was found under.
    auto handler = found->second;
    handler();
}

} // namespace vz
