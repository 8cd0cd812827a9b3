/*
 * Gives three art clips their behaviour through frame scripts that their constructors attach, with
 * the runtime's random numbers varying what each clip does. Two of them loop for as long as they
 * play, by jumping back from a late frame, and the third acts once and removes itself. The
 * registration function puts a factory for each into the library under its art name.
 */
#include "robots/AmbientParts.hpp"

#include "art/RobotPartClipsArt.hpp"
#include "art/TimelineClip.hpp"
#include "core/GameScreen.hpp"
#include "core/Startup.hpp"
#include "effects/Particle.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"

#include <cmath>

namespace vz {

namespace pf = vz::platform;

namespace {

double r() {
    return pf::runtime().random();
}

// The crowd shifts every 7 to 9 ticks: each row jitters, one in ten turns about.
class Crowd : public art::TimelineClip {
public:
    Crowd() : TimelineClip(art::DIZADEVI_CROWD) {
        addFrameScript(art::CROWD_SHIFT_FRAME, [this] { shift(); });
    }

private:
    void shift() {
        const char* rows[] = {"crowd1", "crowd2", "crowd3"};
        for (const char* name : rows) {
            // Positions are set outright within 4 units of the origin, not added to the old ones,
            // so repeated shifts never make a row drift away.
            if (auto row = getChildByName(name)) row->setPosition(r() * 8 - 4, r() * 8 - 4);
        }
        for (const char* name : rows) {
            auto row = getChildByName(name);
            // Negating the scale mirrors the row and keeps its size; it stays mirrored until a
            // later draw turns it back.
            if (row && r() < 0.1) row->setScaleX(-row->scaleX());
        }
        // Lands on frame 2, 3 or 4, which is what varies the time to the next shift.
        gotoAndPlay(2 + int(std::floor(r() * 3)));
    }
};

// A stage light looping frames 2 to 180 from a random phase.
class CycleLight : public art::TimelineClip {
public:
    CycleLight() : TimelineClip(art::CYCLE_LIGHT) {
        // A draw of 0.5 gives ceil(87.5) + 1 = frame 89.
        addFrameScript(1, [this] { gotoAndPlay(int(std::ceil(r() * 175)) + 1); });
        // Returning to 2 rather than 1 skips the random jump, so the light keeps its phase.
        addFrameScript(art::CYCLE_LIGHT_FRAMES, [this] { gotoAndPlay(2); });
    }
};

// Raises four puffs of dust along its drawing and shakes the screen once, then leaves.
class DustLine : public art::TimelineClip {
public:
    static constexpr int COUNT = 4;

    DustLine() : TimelineClip(art::DUST_LINE) {
        addFrameScript(1, [this] { raise(); });
        addFrameScript(art::DUST_LINE_FRAMES, [this] {
            stop();
            // Removal comes last because it may drop a reference to this clip.
            if (auto* holder = parent()) holder->removeChild(this);
        });
    }

private:
    void raise() {
        setMouseEnabled(false);
        setMouseChildren(false);
        // Measured before the puffs are added, so their spread follows the drawing alone.
        const double width = getBounds(this).width;
        // Hides the drawing's own children; the puffs join later and stay visible.
        for (int i = 0; i < numChildren(); ++i)
            getChildAt(i)->setVisible(false);
        Startup::addShake(0.55);
        for (int i = 0; i < COUNT; ++i) {
            auto dust = pf::Library::create<Particle>("dustParticle");
            if (!dust) break;
            // Picks a frame from 1 to 49; a draw of 0.5 gives 25.
            dust->gotoAndStop(1 + int(std::ceil(r() * 48)));
            dust->shiftStartPosition(0, width, -15, 15);
            dust->setScale(1.5, 2.5, 0.01, 0.14);
            dust->setAlpha(1, 3, -0.07, -0.04);
            dust->setDrift(-0.04, -0.04, 0.04, 0.04);
            dust->setVelocity(0, 0, 0, 0);
            dust->startParticle(120);
            addChild(dust);
        }
        if (GameScreen::CURRENT_GAME)
            Startup::moveUpDisplayList(*this, GameScreen::CURRENT_GAME.get());
    }
};

} // namespace

void registerAmbientPartClasses() {
    pf::Library::define(art::DIZADEVI_CROWD, [] { return std::make_shared<Crowd>(); });
    pf::Library::define(art::CYCLE_LIGHT, [] { return std::make_shared<CycleLight>(); });
    pf::Library::define(art::DUST_LINE, [] { return std::make_shared<DustLine>(); });
}

} // namespace vz
