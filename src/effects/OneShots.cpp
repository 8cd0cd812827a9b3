/*
 * Registers factories for short effects that need more than playing to their end. Each table row
 * names a clip, its last frame and a function that adds further frame scripts to every new
 * instance; the common ending comes from OneShotClip. The blinking light is a class of its own,
 * since it recolours itself on every frame and has no end.
 */
#include "effects/OneShots.hpp"

#include "core/Startup.hpp"
#include "effects/OneShotClip.hpp"
#include "platform/event.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"

#include <cmath>
#include <functional>
#include <string>

namespace vz {

namespace pf = vz::platform;

namespace {

double r() {
    return pf::runtime().random();
}

using Scripts = void (*)(OneShotClip&);

struct OneShotScript {
    const char* className;
    int lastFrame;
    Scripts scripts;
};

void steamBurst(OneShotClip& clip) {
    // The script is stored in the clip itself, so capturing the clip by reference holds as long as
    // the script can run.
    clip.addFrameScript(1, [&clip] {
        if (auto steam = pf::Library::create("steam1")) clip.addChild(steam);
    });
}

// Three explosions that outlive the trap: made inside it, then lifted into the root keeping
// their place on screen, above the screen that holds the trap.
void firetrapExplode(OneShotClip& clip) {
    // A random wait before the blast: a draw of 0.3 gives 19 + 3 = 22, leaving seven frames to
    // frame 29. The highest target is 27, so frame 29 is always still ahead.
    clip.addFrameScript(15,
                        [&clip] { clip.gotoAndPlay(19 + static_cast<int>(std::ceil(r() * 8))); });
    clip.addFrameScript(29, [&clip] {
        for (int i = 0; i < 3; ++i) {
            auto explosion = pf::Library::create("explosion1");
            if (!explosion) return;
            // Drawn in its own statement because the order in which call arguments are evaluated
            // is not fixed.
            const double x = 26 + r() * 20;
            explosion->setPosition(x, 26 + r() * 20);
            clip.addChild(explosion);
            Startup::moveUpDisplayList(*explosion, Startup::ACTIVE_STAGE.get());
        }
    });
}

void univercitySmokeBall(OneShotClip& clip) {
    clip.addFrameScript(2,
                        [&clip] { clip.gotoAndPlay(3 + static_cast<int>(std::floor(r() * 130))); });
}

// The target may lie before frame 30: a draw of 0.1 goes back to frame 13 and meets this script
// again, while 0.5 goes to 53 and plays out.
void velocitySmokeBall(OneShotClip& clip) {
    clip.addFrameScript(30,
                        [&clip] { clip.gotoAndPlay(3 + static_cast<int>(std::floor(r() * 100))); });
}

// A thrown, spinning fall: it rises at under 45 units a frame and falls faster by 1 each frame.
void flungPerson(OneShotClip& clip) {
    struct Flight {
        double spin, dx, dy;
    };
    // Shared by the frame script and the listener, because both outlive this function.
    auto flight = std::make_shared<Flight>();
    clip.addFrameScript(1, [&clip, flight] {
        flight->spin = r() * 50 - 25;
        flight->dx = r() * 60 - 30;
        flight->dy = -5 - r() * 40;
        clip.addEventListener(pf::Event::ENTER_FRAME, &clip, [&clip, flight](pf::Event&) {
            clip.setX(clip.x() + flight->dx);
            clip.setY(clip.y() + flight->dy);
            clip.setRotation(clip.rotation() + flight->spin);
            // Gravity, applied after the move: a start of -20 climbs 20 frames and 210 units in
            // all before the fall begins.
            flight->dy += 1;
        });
    });
    clip.addFrameScript(120, [&clip] {
        clip.removeEventListeners(pf::Event::ENTER_FRAME, &clip);
        clip.stop();
        leaveParent(clip);
    });
}

constexpr OneShotScript ONE_SHOTS[] = {
    {"steamBurst", 50, steamBurst},
    {"firetrapExplode", 60, firetrapExplode},
    {"univercitySmokeBall", 176, univercitySmokeBall},
    {"velocitySmokeBall", 176, velocitySmokeBall},
    {"flungPerson1", 120, flungPerson},
};

} // namespace

BlinkenlightEffect::BlinkenlightEffect() : TimelineClip("BlinkenlightEffect") {
    setColorTransform({});
    addEventListener(pf::Event::ENTER_FRAME, this, &BlinkenlightEffect::eventEnterFrame);
}

void BlinkenlightEffect::eventEnterFrame() {
    if (r() < 0.05) {
        brightness_ = 1;
    } else {
        brightness_ *= 0.85;
    }
    pf::ColorTransform t;
    t.redMultiplier = t.greenMultiplier = t.blueMultiplier = 1 - brightness_;
    // At brightness 1 the art's colour is multiplied by 0 and 255 is added, giving white; at 0.5
    // half the colour remains under an offset of 127.5.
    t.redOffset = t.greenOffset = t.blueOffset = 255 * brightness_;
    setColorTransform(t);
}

void defineOneShots() {
    for (const OneShotScript& shot : ONE_SHOTS) {
        pf::Library::define(shot.className, [shot] {
            auto clip = std::make_shared<OneShotClip>(shot.className, shot.lastFrame);
            if (shot.scripts) shot.scripts(*clip);
            return clip;
        });
    }
    pf::Library::define("BlinkenlightEffect",
                        [] { return std::make_shared<BlinkenlightEffect>(); });
}

} // namespace vz
