#pragma once

#include "ui/ButtonClass.hpp"

namespace vz {

// The info button that a robot's title animation adds as its child. It holds the animation still
// while it is shown; a tap closes it, lets the animation play on and takes it off.
class buttonCharacterInfo : public ButtonClass {
public:
    buttonCharacterInfo();

private:
    void eventFirstFrame();
    void eventClickInfo();
    void eventClosed();
};

} // namespace vz
