#include "effects/CloudSaveIndicator.hpp"

#include "effects/OneShotClip.hpp"
#include "platform/library.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

const std::string CLASS_NAME = "cloudSaveIndicator";
// What a status that names no outcome shows: never a success the badge cannot vouch for.
const std::string UNKNOWN_STATUS_LOOK = "fail";

} // namespace

CloudSaveIndicator::CloudSaveIndicator() : TimelineClip(CLASS_NAME) {
    addFrameScript(REST_FRAME, [this] { stop(); });
    addFrameScript(CHECK_FRAME, [this] { followStatus(); });
    addFrameScript(LEAVE_FRAME, [this] { leaveParent(*this); });
    addFrameScript(HOLD_FRAME, [this] { stop(); });
}

void CloudSaveIndicator::define() {
    pf::Library::define(CLASS_NAME, [] { return std::make_shared<CloudSaveIndicator>(); });
}

void CloudSaveIndicator::followStatus() {
    const std::string& status = property(STATUS);
    gotoAndPlay(hasLabel(status) ? status : UNKNOWN_STATUS_LOOK);
}

} // namespace vz
