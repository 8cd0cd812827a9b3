/*
 * Captions the nested square button from a script on frame 1, if the art has one.
 */
#include "ui/skipButton.hpp"

#include "ui/SquareButton.hpp"

namespace vz {

skipButton::skipButton() : ButtonClass("skipButton") {
    addFrameScript(1, [this] {
        if (auto skip = child<SquareButton>("clickSkip")) {
            skip->setup("SKIP", "DIALOG", caption::PEACH, "rightArrow");
        }
    });
}

} // namespace vz
