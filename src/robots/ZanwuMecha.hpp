#pragma once

#include "robots/ZezazurSkiff.hpp"

namespace vz {

// Zoz Uv's robot: the fast pulse and death flash of the Zezazur robot, the confiscate shot and
// the autofire, whose shots alternate between two guns word after word.
class ZanwuMecha : public Mecha {
public:
    ZanwuMecha();
    static const ScriptTable& scripts();

    void setFastPulse(bool on);
    void startDeathFlash() { flash_.start(*this); }
    std::int32_t deathCount() const { return flash_.deathCount(); }

private:
    DeathFlash flash_;
};

} // namespace vz
