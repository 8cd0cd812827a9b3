/*
 * Drives clips whose look is chosen at random while they play. Some choose once, in a script on
 * their first frame; others use that script to add a listener that picks scale or opacity anew on
 * each frame event; the overlay acts when its timeline reaches its exploding stretch. Registration
 * gives the library a factory for each under its class name.
 */
#include "effects/TileModifierClips.hpp"

#include "art/TileModifierArt.hpp"
#include "core/Startup.hpp"
#include "platform/event.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"

#include <algorithm>
#include <cmath>

namespace vz {

namespace pf = vz::platform;

namespace {

double r() {
    return pf::runtime().random();
}

constexpr int EXPLOSIONS = 3;
constexpr double EXPLOSION_SPREAD = 72;
constexpr double EXPLOSION_SCALE = 2;

// Mirrors itself once on its first frame along each axis with odds one half, then shows one of
// its two states: eight looks, chosen once.
std::shared_ptr<art::TimelineClip> brokenTop() {
    auto clip = std::make_shared<art::TimelineClip>("tileModifierBrokenTop_13");
    // The script holds a raw pointer because the clip owns the script: a shared pointer here would
    // keep the clip alive for ever.
    clip->addFrameScript(1, [raw = clip.get()] {
        if (r() < 0.5) raw->setScaleX(-1);
        if (r() < 0.5) raw->setScaleY(-1);
        raw->gotoAndStop(r() < 0.5 ? "state1" : "state2");
    });
    return clip;
}

// Starts its loop at a random frame so that particles made together move out of step.
std::shared_ptr<art::TimelineClip> randomLoop(const art::RandomLoop& loop) {
    auto clip = std::make_shared<art::TimelineClip>(loop.className);
    clip->addFrameScript(1, [raw = clip.get(), spread = loop.spread] {
        // With a spread of 10, a draw of 0 gives frame 2 and 0.95 gives frame 11; frame 1, which
        // holds this script, is never the target.
        raw->gotoAndPlay(static_cast<int>(std::floor(r() * spread)) + 2);
    });
    return clip;
}

} // namespace

TileModifierOverlay::TileModifierOverlay() : TimelineClip("tileModifiers_9") {
    addFrameScript(art::OVERLAY_ENTER_EXPLOSION, [this] {
        // r may be 0; the jump still lands on one of the five burst frames.
        const int step = std::max(1, static_cast<int>(std::ceil(r() * 5)));
        // A draw of 0.5 gives step 3 and so lands 4 frames past the entry; the range is 2 to 6
        // past it.
        gotoAndPlay(art::OVERLAY_ENTER_EXPLOSION + 1 + step);
    });
    addFrameScript(art::OVERLAY_EXPLODE, [this] { explode(); });
}

void TileModifierOverlay::explode() {
    for (i = 0; i < EXPLOSIONS; ++i) {
        workingExplosion = pf::Library::create("explosion1");
        if (!workingExplosion) return;
        workingExplosion->setX(r() * EXPLOSION_SPREAD);
        workingExplosion->setY(r() * EXPLOSION_SPREAD);
        workingExplosion->setScaleX(EXPLOSION_SCALE);
        workingExplosion->setScaleY(EXPLOSION_SCALE);
        addChild(workingExplosion);
        // Lifted only after it has been placed and added, because its position is given in the
        // overlay's space.
        Startup::moveUpDisplayList(*workingExplosion, Startup::ACTIVE_STAGE.get());
    }
}

modifierVirus_11::modifierVirus_11() : TimelineClip("modifierVirus_11") {
    addFrameScript(1, [this] {
        curXScale = 1;
        curYScale = -1;
        addEventListener(pf::Event::ENTER_FRAME, this, &modifierVirus_11::eventEnterFrame);
    });
}

void modifierVirus_11::eventEnterFrame() {
    if (r() > 0.03) curXScale = -curXScale;
    if (r() > 0.03) curYScale = -curYScale;
    setScaleX(curXScale);
    setScaleY(curYScale);
    // v runs from -1 to 0.2 and is above 0 only for draws over 0.833. A draw of 0.9 gives 0.08 and
    // an opacity of 0.58; a visible tick lies between 0.5 and 0.7.
    const double v = -1 + r() * 1.2;
    setAlpha(v > 0 ? v + 0.5 : 0);
}

tileModifierBrokenBacklight_12::tileModifierBrokenBacklight_12()
    : TimelineClip("tileModifierBrokenBacklight_12") {
    addFrameScript(1, [this] {
        addEventListener(pf::Event::ENTER_FRAME, this,
                         &tileModifierBrokenBacklight_12::eventEnterFrame);
    });
}

void tileModifierBrokenBacklight_12::eventEnterFrame() {
    const double v = r();
    // One draw decides both state and brightness: 0.95 is used as it is, while 0.5 becomes 0.1,
    // and the dim range ends at 0.18.
    setAlpha(v >= 0.9 ? v : 0.2 * v);
}

iconBackgroundPattern_196::iconBackgroundPattern_196() : TimelineClip("iconBackgroundPattern_196") {
    addFrameScript(1, [this] {
        addEventListener(pf::Event::ENTER_FRAME, this, &iconBackgroundPattern_196::eventEnterFrame);
    });
}

void iconBackgroundPattern_196::eventEnterFrame() {
    setAlpha(0.9 + r() * 0.1);
}

void registerTileModifierClasses() {
    pf::Library::define("tileModifiers_9", [] { return std::make_shared<TileModifierOverlay>(); });
    pf::Library::define("modifierVirus_11", [] { return std::make_shared<modifierVirus_11>(); });
    pf::Library::define("tileModifierBrokenBacklight_12",
                        [] { return std::make_shared<tileModifierBrokenBacklight_12>(); });
    pf::Library::define("tileModifierBrokenTop_13", brokenTop);
    pf::Library::define("iconBackgroundPattern_196",
                        [] { return std::make_shared<iconBackgroundPattern_196>(); });
    for (const auto& loop : art::PARTICLE_LOOPS) {
        // The entry is copied because the factory runs after this iteration is over.
        pf::Library::define(loop.className, [loop] { return randomLoop(loop); });
    }
}

} // namespace vz
