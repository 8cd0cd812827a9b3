#pragma once

#include <string>

#include "platform/movie_clip.hpp"

namespace vz {

// Plays one cutscene movie full screen and raises CUTSCENE_COMPLETE when it is done.
class Cutscene : public platform::MovieClip {
public:
    static inline const std::string CUTSCENE_COMPLETE = "CUTSCENE_COMPLETE";
    // A cutscene is being shown.
    static inline bool CUTSCENE_PLAYING = false;
    static inline bool ROTATE_CW = true;

    // Loads the movie at the path (relative to the application's folder) and plays it.
    void startCutsceneFromURL(const std::string& path);
};

} // namespace vz
