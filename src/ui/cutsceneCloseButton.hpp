#pragma once

#include "ui/ButtonClass.hpp"

#include <string>

namespace vz {

// The close control of the cutscene player. It shows itself again whenever the player releases
// the pointer anywhere over the root container, and fades out by itself, pushing the pointer under
// (to come back at the next move).
class cutsceneCloseButton : public ButtonClass {
public:
    cutsceneCloseButton();

protected:
    // A control of the same behaviour woken by another pointer event of the root container.
    cutsceneCloseButton(const std::string& className, std::string wakeEvent);

private:
    void eventFirstFrame();
    void eventWake();

    std::string wakeEvent_;
};

} // namespace vz
