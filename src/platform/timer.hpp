#pragma once

#include "platform/event_dispatcher.hpp"

#include <cstdint>

namespace vz::platform {

// A timer on the virtual clock. It fires TimerEvent::TIMER on the first tick at or after each due
// time: once for every period that has passed, so a 10 ms timer fires three or four times a tick
// (up to 64; the periods beyond are dropped, not replayed later). TIMER_COMPLETE follows the last
// of `repeatCount` firings (0 repeats forever). A delay of 0 fires once on each tick after the one
// it was started in. Starting or resetting it, or changing its delay, inside its own handler
// re-arms it from now.
class Timer : public EventDispatcher {
public:
    explicit Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;

    void start();
    void stop();
    // Stops and sets the count back to 0.
    void reset();

    double delay() const { return delay_; }
    void setDelay(double delayMs);
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int count) { repeatCount_ = count; }
    int currentCount() const { return currentCount_; }
    bool running() const { return running_; }

    // Called by the runtime.
    double dueTime() const { return due_; }
    std::uint64_t startSerial() const { return startSerial_; }
    void fire();
    // Moves the due time on by whole periods to the first one after `time`.
    void skipPeriodsUntilAfter(double time);

private:
    void arm();

    double delay_;
    int repeatCount_;
    int currentCount_ = 0;
    bool running_ = false;
    double due_ = 0;
    std::uint64_t startSerial_ = 0;
};

} // namespace vz::platform
