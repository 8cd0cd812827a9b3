#pragma once

#include "art/TimelineClip.hpp"

namespace vz {

// A curling finger of Vivi's fist: rests curled in; it extends and holds (curlOut), curls back and
// holds (curlIn), or flicks out and back in one go (curlFull).
class ViviFinger : public art::TimelineClip {
public:
    ViviFinger();

    void curlOut();
    void curlIn();
    void curlFull();

    bool fingerIn = true;
    bool pauseAction = false;
};

// Vivi's fist: each label that the robot plays runs its fingers in turn.
class ViviFist : public art::TimelineClip {
public:
    ViviFist();

private:
    ViviFinger* finger(int index) const;
};

void registerViviFistClasses();

} // namespace vz
