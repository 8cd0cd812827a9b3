#pragma once

#include "content/RobotOperations.hpp"
#include "robots/Mecha.hpp"

#include <string>
#include <vector>

namespace vz {

// The Zavizoda robots: a beast with two hands and a maw, idling in "hero1" or "hero2" at random,
// with two deaths and a portal escape after which every part stays invisible. The dark twin has
// the same timeline and scripts; its flashes are black and faint, the last one opaque.
class ZavizodaMecha : public Mecha {
public:
    // The twin's flashes: black at this opacity, opaque on the last.
    static constexpr double TWIN_FLASH_OPACITY = 0.35;

    explicit ZavizodaMecha(const std::string& artClass = "zavizodaMecha");
    static const ScriptTable& scripts(bool twin);

    void heroChoose();
};

// Zavizoda's own robot, with the trophies of the seven pilots it has beaten, hidden until the
// campaign shows them by letter.
class ZavizodaTrophyMecha : public ZavizodaMecha, public SpecialRobot {
public:
    struct Trophy {
        char letter;
        const char* subClip;
        std::vector<const char*> parts;
    };
    static const std::vector<Trophy>& trophies();

    ZavizodaTrophyMecha();
    // Shows the trophies of the letters in the text (exact case; order and repeats do not count).
    void setSpecial(const std::string& codes) override;
    void hideTrophies();
};

// The dark twin, without trophies.
class DarkZavizodaMecha : public ZavizodaMecha {
public:
    DarkZavizodaMecha();
};

} // namespace vz
