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
class ActionTimer : public platform::Lifetime {
public:
    static inline const std::string STOP_ALL = "stopAll";
    static constexpr double INITIAL_DELAY = 500;
    static constexpr double DEFAULT_DELAY = 100;

    ActionTimer();

    // Gives a step name its handler.
    void bind(const std::string& step, std::function<void()> handler);
    void setTimerAction(const std::string& step, double delayMs = DEFAULT_DELAY);
    // Stops the timer for good.
    void end();

    // The step now armed ("" when none runs), and the timer's state.
    const std::string& armedStep() const { return armed_; }
    bool running() const { return timer_.running(); }
    double delay() const { return timer_.delay(); }

private:
    void eventTick();

    platform::Timer timer_{INITIAL_DELAY, 0};
    std::map<std::string, std::function<void()>> steps_;
    std::string armed_;
    bool ended_ = false;
};

} // namespace vz
