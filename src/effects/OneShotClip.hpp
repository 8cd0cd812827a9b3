#pragma once

#include "art/TimelineClip.hpp"

#include <string>

namespace vz {

// A clip that plays once where its creator put it: on its last scripted frame it stops and leaves
// its parent. Its creator keeps no reference, so leaving is its end.
class OneShotClip : public art::TimelineClip {
public:
    OneShotClip(const std::string& className, int lastFrame);
};

// Takes an object off its parent, nothing when it has none. Safe inside the object's own frame
// script: the object lives on until the running callback returns.
void leaveParent(platform::DisplayObject& object);

} // namespace vz
