#pragma once

#include <memory>

#include "platform/movie_clip.hpp"

namespace vz {

// The battle screen of the running match.
class GameScreen : public platform::MovieClip {
public:
    // The battle screen of the running match, or none; cleared by the router when it drops it.
    static inline std::shared_ptr<GameScreen> CURRENT_GAME;

    // While false the match writes nothing to storage.
    bool safeToSave = true;

    // Leaves the match for the main menu behind the transition.
    virtual void eventReturnToMainMenu() {}
};

} // namespace vz
