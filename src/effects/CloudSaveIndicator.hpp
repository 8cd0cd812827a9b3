#pragma once

#include "art/TimelineClip.hpp"

#include <string>

namespace vz {

// The cloud-save badge, created by name as "cloudSaveIndicator". It rests on frame 2 once made.
// Its owner sets the property "animationStatus" to the label of the outcome to show ("uploading",
// "success" or "fail") and plays it from frame 4; on the check frame the badge plays that label,
// so while the status stays "uploading" the upload look runs again. The success look ends with
// the badge leaving the screen; the fail look stays on its last frame.
class CloudSaveIndicator : public art::TimelineClip {
public:
    static inline const std::string STATUS = "animationStatus";
    static constexpr int REST_FRAME = 2;
    static constexpr int CHECK_FRAME = 41;
    static constexpr int LEAVE_FRAME = 101;
    static constexpr int HOLD_FRAME = 127;

    CloudSaveIndicator();

    // Registers the class under its clip name; its art must be registered first.
    static void define();

private:
    void followStatus();
};

} // namespace vz
