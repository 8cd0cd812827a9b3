#pragma once

#include "robots/ZezazurSkiff.hpp"

#include <string>

namespace vz {

// The Zezazur Lawgiver's robot: the skiff, the fast pulse of its parts and the death flash. Its
// autocannon fires word after word from "autocannon_loop" until the turn changes.
class AuxexisMecha : public SkiffMecha {
public:
    AuxexisMecha();
    static const ScriptTable& scripts();

    void setFastPulse(bool on);
    void startDeathFlash() { flash_.start(*this); }
    std::int32_t deathCount() const { return flash_.deathCount(); }

private:
    DeathFlash flash_;
};

// R.E.Z.'s robot: the skiff, the animation states it gives its parts, and the story scene at
// the end of its timeline, where two nested Zezazur robots and a Vadodo robot play their parts.
class MelMecha : public SkiffMecha {
public:
    MelMecha();
    static const ScriptTable& scripts();

    // Gives the state to every child clip that has a label of that name; with `advance` the
    // child plays it at once, else at its own next decision frame.
    void setAnimationState(const std::string& label = "hero", bool advance = false);
};

} // namespace vz
