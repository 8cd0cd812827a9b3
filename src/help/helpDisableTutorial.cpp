/*
 * On its first frame the clip captions its `clickSkip` button in red, if the art holds one.
 */
#include "help/helpDisableTutorial.hpp"

#include "ui/SquareButton.hpp"

namespace vz {

helpDisableTutorial::helpDisableTutorial() : ButtonClass("helpDisableTutorial") {
    addFrameScript(1, [this] {
        if (auto skip = child<SquareButton>("clickSkip")) {
            skip->setup("END", "TUTORIAL", caption::RED, "x");
        }
    });
}

} // namespace vz
