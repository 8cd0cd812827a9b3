#pragma once

#include "art/TimelineClip.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace vz {

// The turn clock of the battle (library clip countdownTimer): a countdown of two two-digit
// numbers and a separator that runs on the root container's per-frame event, forfeits the turn's
// side through the screen's callback when it reaches zero, and keeps its remaining whole seconds
// on the device (outside online matches) so that a saved campaign match resumes with its clock.
// Frames that come more than GAP_MS apart do not count; a pause does.
class TurnTimer : public art::TimelineClip {
public:
    static constexpr double GAP_MS = 500;
    static constexpr double BLINK_BELOW_MS = 15000;
    static constexpr double MINUTES_ABOVE_MS = 60000;
    static constexpr double HIDDEN_FROM_MS = 3600000;
    static constexpr std::uint32_t RED = 0xFF0000, WHITE = 0xFFFFFF;
    static inline const std::string STORAGE_KEY = "LOCAL_CURRENT_TIMER_";

    // Called once when the clock runs out: the side to move forfeits.
    explicit TurnTimer(std::function<void()> forfeit = {});

    void setForfeit(std::function<void()> forfeit) { forfeit_ = std::move(forfeit); }

    // Runs the clock for that many seconds from now; nothing when they are not above 0.
    void setTurnTimerByAmount(std::int32_t seconds);
    // Runs the clock to a deadline on the platform clock (ms).
    void setTurnTimer(double deadline);
    // Detaches the tick and hides the clock, unless the match has ended (its last reading stays).
    void stopTurnTimer();
    // Detaches the tick; the deadline keeps running.
    void pauseTurnTimer();
    void resumeTurnTimer();

    // Set when the match is over: the clock then only hides itself.
    bool hasExpired() const { return hasExpired_; }
    void setHasExpired(bool expired) { hasExpired_ = expired; }

    double targetTime() const { return targetTime_; }

    // The device's stored seconds of the current character's clock, -1 for none; and the
    // write of it. The battle reads it at the match begin and clears it at the end of a match.
    static std::int32_t storedSeconds();
    static void storeSeconds(std::int32_t seconds);

private:
    void eventTick();
    void attach();
    void detach();
    void show(const std::string& left, const std::string& separator, const std::string& right);
    void colour(std::uint32_t rgb);
    void store(std::int32_t seconds);

    std::function<void()> forfeit_;
    double targetTime_ = 0;
    double previousTime_ = -1;
    bool hasExpired_ = false;
    // The last value this clock stored, so that it writes only when a whole second changes.
    std::int32_t lastStored_ = INT32_MIN;
};

} // namespace vz
