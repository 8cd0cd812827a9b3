#pragma once

#include "ui/ButtonClass.hpp"

namespace vz {

// The END TUTORIAL button of the help cards: a square button `clickSkip` captioned on the first
// frame.
class helpDisableTutorial : public ButtonClass {
public:
    helpDisableTutorial();
};

} // namespace vz
