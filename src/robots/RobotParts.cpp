#include "robots/RobotParts.hpp"

#include "art/RobotPartClipsArt.hpp"
#include "art/TimelineClip.hpp"
#include "platform/library.hpp"
#include "robots/EmpathMecha.hpp"
#include "robots/RobotOperations.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

// Vivi's forearm booster: opens and closes once each way, never twice in a row.
class ViviBooster : public art::TimelineClip, public PartOperations {
public:
    ViviBooster() : TimelineClip(art::VIVI_BOOSTER) {
        addFrameScript(1, [this] {
            boosterStatus = false;
            stop();
        });
        gotoAndStop(1);
    }

    bool callOperation(const std::string& name) override {
        if (name == "openBooster") {
            if (!boosterStatus) gotoAndPlay("openBooster");
            boosterStatus = true;
            return true;
        }
        if (name == "closeBooster") {
            if (boosterStatus) gotoAndPlay("closeBooster");
            boosterStatus = false;
            return true;
        }
        return false;
    }

    bool boosterStatus = false;
};

// EMpath's wing: the shedding walks into its plates instead of playing it.
class EmpathWing : public art::TimelineClip {
public:
    EmpathWing() : TimelineClip(art::EMPATH_WING) {
        addFrameScript(1, [this] { setProperty(EmpathMecha::GO_DEEPER, "true"); });
        setProperty(EmpathMecha::GO_DEEPER, "true");
    }
};

} // namespace

void registerRobotPartClasses() {
    pf::Library::define(art::VIVI_BOOSTER, [] { return std::make_shared<ViviBooster>(); });
    pf::Library::define(art::EMPATH_WING, [] { return std::make_shared<EmpathWing>(); });
}

} // namespace vz
