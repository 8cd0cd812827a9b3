#pragma once

namespace vz {

// Whether a cutscene is on screen, readable by the services below the cutscene itself.
struct CutsceneState {
    static inline bool CUTSCENE_PLAYING = false;
};

} // namespace vz
