#pragma once

#include "content/RobotOperations.hpp"
#include "robots/FrameScript.hpp"
#include "robots/Mecha.hpp"

namespace vz {

// EMpath's robot sheds its armour as it takes damage: on a partial hit each armour clip sheds a
// piece with odds of one in five, on complete damage everything sheds at once and the wings turn
// to their bare look. Parts marked with the property "goDeeper" = "true" (the wings) are walked
// into, never played themselves.
class EmpathMecha : public Mecha, public DamageImages {
public:
    static inline const std::string GO_DEEPER = "goDeeper";

    EmpathMecha();

    void takeDamage(platform::DisplayObject& target, bool total) override;
    void takeDamage() { takeDamage(*this, false); }

    bool hasShedAll = false;
};

const ScriptTable& empathMechaScripts();

} // namespace vz
