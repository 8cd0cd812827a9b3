#pragma once

namespace vz {

// The player of cutscene movies.
class Cutscene {
public:
    // A cutscene is being shown.
    static inline bool CUTSCENE_PLAYING = false;
};

} // namespace vz
