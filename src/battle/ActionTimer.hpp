#pragma once

#include "platform/lifetime.hpp"
#include "platform/timer.hpp"

#include <functional>
#include <map>
#include <string>

namespace vz {

// The battle's one scheduler of sequenced steps: a repeating timer armed with one named step at a
// time. Arming a step cancels the pending one; the armed step runs every delay until some code
// arms another step or "stopAll". A name the owner has bound no handler to, and "stopAll", leave
// the timer stopped. Once ended the timer stays stopped whatever is armed.
//
// A step armed by a running step counts its delay from the due time of the one running, not
// from the frame that ran it, and every step that fell due within a frame runs in that frame: a
// chain of 20 ms steps keeps a 20 ms pace at any frame rate.
class ActionTimer : public platform::Lifetime {
public:
    static inline const std::string STOP_ALL = "stopAll";
    static constexpr double INITIAL_DELAY = 500;
    static constexpr double DEFAULT_DELAY = 100;
    // Steps run in one frame at most; a chain further behind drops the steps it could not run.
    static constexpr int MAX_STEPS_PER_FRAME = 64;

    ActionTimer();

    // Gives a step name its handler.
    void bind(const std::string& step, std::function<void()> handler);
    void setTimerAction(const std::string& step, double delayMs = DEFAULT_DELAY);
    // Stops the timer for good.
    void end();

    // The step now armed ("" when none runs), and the timer's state.
    const std::string& armedStep() const { return armed_; }
    bool running() const { return !armed_.empty(); }
    double delay() const { return delay_; }

private:
    void eventTick();
    // Wakes the loop at the armed step's due time.
    void wake();

    platform::Timer timer_{INITIAL_DELAY, 0};
    std::map<std::string, std::function<void()>> steps_;
    std::string armed_;
    double delay_ = INITIAL_DELAY;
    double due_ = 0;
    // While a step runs: its due time, from which the steps it arms count.
    double runningDue_ = 0;
    bool inStep_ = false;
    bool ended_ = false;
};

} // namespace vz
