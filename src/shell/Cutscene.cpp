#include "shell/Cutscene.hpp"

#include "platform/runtime.hpp"

namespace vz {

void Cutscene::startCutsceneFromURL(const std::string&) {
    // The movie player comes with the cutscene issue; until then a movie ends at once.
    CUTSCENE_PLAYING = true;
    platform::runtime().post(
        [this] {
            CUTSCENE_PLAYING = false;
            dispatchEvent(platform::Event(CUTSCENE_COMPLETE));
        },
        this);
}

} // namespace vz
