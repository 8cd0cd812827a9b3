#include "robots/RobotParts.hpp"

#include "art/RobotIdlePartsArt.hpp"
#include "art/RobotPartClipsArt.hpp"
#include "art/TimelineClip.hpp"
#include "content/RobotOperations.hpp"
#include "core/GameScreen.hpp"
#include "core/Startup.hpp"
#include "platform/library.hpp"
#include "robots/EmpathMecha.hpp"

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

// EMpath's wing or talon: the shedding walks into its plates instead of playing it.
class SheddingHolder : public art::TimelineClip {
public:
    explicit SheddingHolder(const std::string& className) : TimelineClip(className) {
        addFrameScript(1, [this] { setProperty(EmpathMecha::GO_DEEPER, "true"); });
        setProperty(EmpathMecha::GO_DEEPER, "true");
    }
};

// A jet: from its first frame on it emits one exhaust particle every tick for as long as it exists,
// lifted into the battle screen so the exhaust stays where it was emitted; outside a match the
// particles stay in the jet.
class Jet : public art::TimelineClip {
public:
    Jet(const std::string& className, std::string particle)
        : TimelineClip(className), particle_(std::move(particle)) {
        addFrameScript(1,
                       [this] { addEventListener(pf::Event::ENTER_FRAME, this, &Jet::eventEmit); });
        addFrameScript(art::JET_FRAMES, [this] { gotoAndPlay(2); });
    }

    void eventEmit() {
        auto particle = pf::Library::create(particle_);
        if (!particle) return;
        particle->setPosition(0, 0);
        addChild(particle);
        if (GameScreen::CURRENT_GAME) {
            Startup::moveUpDisplayList(*particle, GameScreen::CURRENT_GAME.get());
        }
    }

private:
    std::string particle_;
};

} // namespace

void registerRobotPartClasses() {
    pf::Library::define(art::DURUVU_JET,
                        [] { return std::make_shared<Jet>(art::DURUVU_JET, "duruvuJetParticle"); });
    pf::Library::define(art::BOOT_JET,
                        [] { return std::make_shared<Jet>(art::BOOT_JET, "bootJetParticle"); });
    pf::Library::define(art::VIVI_BOOSTER, [] { return std::make_shared<ViviBooster>(); });
    for (const auto* holder : {&art::EMPATH_WING, &art::EMPATH_TALON}) {
        pf::Library::define(*holder,
                            [holder] { return std::make_shared<SheddingHolder>(*holder); });
    }
}

} // namespace vz
