/*
 * Passes its own symbol and the move event to the close control's protected constructor.
 */
#include "ui/cutsceneRotateButton.hpp"

namespace vz {

cutsceneRotateButton::cutsceneRotateButton()
    : cutsceneCloseButton("cutsceneRotateButton", platform::MouseEvent::MOUSE_MOVE) {}

} // namespace vz
