#pragma once

#include "ui/ButtonClass.hpp"

namespace vz {

// The skip button of the speech window: a square button `clickSkip` captioned on the first frame.
class skipButton : public ButtonClass {
public:
    skipButton();
};

} // namespace vz
