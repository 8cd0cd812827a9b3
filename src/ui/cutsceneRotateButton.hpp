#pragma once

#include "ui/cutsceneCloseButton.hpp"

namespace vz {

// The rotate control of the cutscene player: the close control's behaviour, woken by every
// pointer move over the root container.
class cutsceneRotateButton : public cutsceneCloseButton {
public:
    cutsceneRotateButton();
};

} // namespace vz
