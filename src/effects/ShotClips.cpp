/*
 * Builds the particles of each shot visual and registers the clips that show them. Registration
 * pairs a class name with a start function and the frame count found in the art table, and leaves
 * a factory in the library. When a clip made by that factory is started, it hands itself to its
 * function, which turns the strength into counts, sizes or opacities and makes and adds the
 * particles. The helix and the laser blast skip the table: the first has a class of its own, the
 * second is a plain one-shot with nothing to start.
 */
#include "art/ShotArt.hpp"
#include "effects/Particle.hpp"
#include "effects/ShotClip.hpp"
#include "effects/WeaponEffectHelix.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"

#include <algorithm>
#include <stdexcept>

namespace vz {

namespace pf = vz::platform;

ShotClip::ShotClip(const std::string& className, int lastFrame)
    : OneShotClip(className, lastFrame) {}

void ShotClip::addParticle(const std::shared_ptr<Particle>& particle) {
    addChild(particle);
}

std::shared_ptr<Particle> makeParticle(const std::string& kind) {
    auto particle = pf::Library::create<Particle>(kind);
    // Throwing here lets the start functions use the result without a null check.
    if (!particle) throw std::invalid_argument("no particle kind '" + kind + "'");
    return particle;
}

namespace {

// How many values of the series first, first * factor, ... lie below s.
int seriesCount(double first, double factor, double s) {
    int count = 0;
    // The first value must be above 0 and the factor above 1, or the loop may never end. With 6,
    // 1.7 and s = 30 it counts 6, 10.2, 17.34 and 29.48 and stops at 50.1, giving 4. The result is
    // 0 when s is at or below the first value.
    for (double v = first; v < s; v *= factor)
        ++count;
    return count;
}

void startExactly(Particle& p, int frames) {
    p.startParticle(frames, frames);
}

class TableShot;
using Start = void (*)(TableShot&, double s, double direction);

// A shot clip whose start is one row of the table below.
class TableShot : public ShotClip {
public:
    TableShot(const std::string& className, int lastFrame, Start start)
        : ShotClip(className, lastFrame), start_(start) {}
    void startEffect(double strength, double direction) override {
        start_(*this, strength, direction);
    }
    using ShotClip::addParticle;

    // A prism, railgun or bolt image at x: no motion, opacity and scale 1 with the changes
    // given, spun at random when asked (the mirroring it asks for does not survive its start).
    void setupBlast(double x, double scaleChange, double alphaChange, const std::string& kind,
                    bool spin = false) {
        auto p = makeParticle(kind);
        p->setAlpha(1, 1, alphaChange, alphaChange);
        p->setScale(1, 1, scaleChange, scaleChange);
        if (spin) {
            p->setRot(-180, 180);
            p->randomMirroring();
        } else {
            p->setRot(0, 0);
        }
        p->setX(x);
        startExactly(*p, 60);
        addParticle(p);
    }

private:
    // The table's lambdas convert to this plain function pointer only as long as they capture
    // nothing.
    Start start_;
};

void cannon(TableShot& clip, double s, double) {
    // Over this range the opacity runs from 0.83 to 2.5 and the scale from 0.5 to 3. An opacity
    // above 1 delays the fade: at 0.08 a step, 2.5 needs 19 steps to fall below 1.
    s = std::clamp(s, 10.0, 60.0);
    const std::pair<const char*, double> images[] = {{"weaponImageCannon1", 20},
                                                     {"weaponImageCannon1", 40},
                                                     {"weaponImageCannon1", 0},
                                                     {"weaponImageCannon2", 30},
                                                     {"weaponImageCannon2", 10}};
    for (const auto& [kind, y] : images) {
        auto p = makeParticle(kind);
        p->setY(y);
        p->setAlpha(0.5 + s / 30, 0.5 + s / 30, -0.08, -0.08);
        p->setScale(s / 20, s / 20);
        startExactly(*p, 60);
        clip.addParticle(p);
    }
}

void streaks(TableShot& clip, double s, const char* kind) {
    s = std::clamp(s, 10.0, 60.0);
    // Only the height is scaled, so the streaks keep their reach of 600 while the band of 10
    // either side becomes 5 at s = 10 and 30 at s = 60.
    clip.setScaleY(s / 20);
    // The count follows the strength: s = 10 gives 19 streaks and s = 60 gives 119.
    for (int i = 1; i < 2 * s; ++i) {
        auto p = makeParticle(kind);
        p->shiftStartPosition(0, 600, -10, 10);
        p->setVelocity(0, 0, 1, 0);
        p->setAlpha(1, 1);
        p->setScale(0.05, 0.15);
        p->setRot(0, 0);
        startExactly(*p, 30);
        clip.addParticle(p);
    }
}

void notes(TableShot& clip, double s, const char* staff, const char* note) {
    s = std::clamp(s, 10.0, 60.0);
    auto lines = makeParticle(staff);
    lines->setAlpha(1, 1, -0.08, -0.09);
    lines->setScale(s / 20, s / 20);
    startExactly(*lines, 120);
    clip.addParticle(lines);
    // One note at s = 10, where 10.2 is already too large, and five at s = 60.
    for (int i = seriesCount(6, 1.7, s); i > 0; --i) {
        auto p = makeParticle(note);
        p->shiftStartPosition(350, 430, -100, 0);
        p->setDrift(-0.5, -0.5, 0.5, 0.5);
        p->setVelocity(0, 0, 0, 0);
        p->setAccel(0, 0);
        p->setAlpha(1.5, 2.5, -0.03, -0.02);
        p->setScale(0.5 + s / 15, 0.5 + s / 15, 0.02, 0.03);
        p->setRot(-10, 10, -0.05, 0.05);
        startExactly(*p, 120);
        clip.addParticle(p);
    }
}

void fireBeam(TableShot& clip, double s, double) {
    s = std::max(s, 9.0);
    clip.setScale(std::min(s / 30, 4.0));
    // The clip's scale stretches these distances too: at s = 60 it is 2, which puts the last flame
    // at 1000.
    for (double x : {75.0, 200.0, 350.0, 500.0}) {
        auto p = makeParticle("flameboltBase");
        p->shiftStartPosition(5, -5, 5, -5);
        p->setVelocity(4, 0, 8, 0);
        p->setAccel(-0.07, 0);
        p->setAlpha(0.9, 1, -0.04, -0.09);
        p->setScale(0.98, 1.02, 0.01, 0.03);
        p->setRot(0, 0);
        p->randomMirroring();
        p->setX(x);
        startExactly(*p, 60);
        clip.addParticle(p);
    }
}

// Kinds that configure themselves: only made and added at the origin.
void selfStarting(TableShot& clip, const char* kind, int count) {
    for (int i = 0; i < count; ++i)
        clip.addParticle(makeParticle(kind));
}

void healCloud(TableShot& clip, double s, double) {
    s = std::clamp(s, 10.0, 60.0);
    for (int i = seriesCount(6, 1.4, s); i > 0; --i) {
        auto p = makeParticle("healParticle");
        p->shiftStartPosition(350, 430, 0, 100);
        p->setDrift(-0.5, -0.5, 0.5, 0.5);
        p->setVelocity(0.2, -0.2, 0, 0);
        p->setAccel(-0.1, 0);
        p->setAlpha(1.5, 2.5, -0.03, -0.02);
        p->setScale(0.5 + s / 15, 0.5 + s / 15, 0.02, 0.03);
        p->setRot(-10, 10, -0.05, 0.05);
        startExactly(*p, 60);
        clip.addParticle(p);
    }
}

void impact(TableShot& clip, double s, double) {
    s = std::clamp(s, 10.0, 60.0);
    // One container per layer kind keeps the stacking by kind. Without them, the second round's
    // layer 1 would be drawn over the first round's layer 3.
    std::shared_ptr<pf::Sprite> layers[3];
    for (auto& layer : layers)
        layer = std::make_shared<pf::Sprite>();
    for (int round = seriesCount(6, 1.7, s); round > 0; --round) {
        for (int i = 0; i < 3; ++i) {
            auto p = makeParticle("spikeImpactLayer" + std::to_string(i + 1));
            p->setAlpha(1.5, 2.5, -0.1, -0.1);
            p->setScale(0.05 + s / 100, 0.05 + s / 100, 0.003, 0.003);
            p->setRot(-180, 180, -0.05, 0.05);
            startExactly(*p, 60);
            layers[i]->addChild(p);
        }
    }
    for (auto& layer : layers)
        clip.addChild(layer);
    auto bolt = makeParticle("blueBolt");
    bolt->setAlpha(2, 2, -0.25, -0.25);
    bolt->setScale(0.2 + s / 75, 0.2 + s / 75, 0.003, 0.003);
    bolt->setRot(-180, 180);
    startExactly(*bolt, 60);
    clip.addParticle(bolt);
    // Moves the clip by up to 20 on each axis from where it already stands, so its creator has to
    // place it before starting it, or the shift is lost.
    clip.setX(clip.x() + pf::runtime().random() * 40 - 20);
    clip.setY(clip.y() + pf::runtime().random() * 40 - 20);
}

void prismBeam(TableShot& clip, double s, double) {
    s = std::max(s, 30.0);
    clip.setScale(std::clamp(s / 60, 1.0, 4.0));
    clip.setupBlast(0, 0, -0.05, "weaponImagePrismBeam");
}

void railgun(TableShot& clip, double s, double) {
    s = std::max(s, 30.0);
    clip.setScale(std::min(s / 60, 2.0));
    // The rings are plain art, and the shot goes on without them if the library has none; a
    // missing particle kind throws instead.
    if (auto rings = pf::Library::create("weaponImageRailgunRings")) clip.addChild(rings);
    clip.setupBlast(0, 0, -0.05, "weaponImageRailgun");
    clip.setupBlast(0, 0, -0.33, "blueBolt", true);
}

// The ring and the scratch build their particle before bringing s into range: below 10 it
// becomes 5, so weak shots show small.
double ringRange(double s) {
    // The size jumps at the lower bound: s = 9 ends up at a scale of 0.25, s = 10 at 0.5, and from
    // 60 on the scale stays at 3.
    return s < 10 ? 5 : std::min(s, 60.0);
}

void ring(TableShot& clip, double s, double direction) {
    auto p = makeParticle("ringBase");
    p->setAlpha(1, 1);
    p->setScale(1, 1);
    p->setRot(40, 50);
    startExactly(*p, 60);
    clip.addParticle(p);
    clip.setScale(ringRange(s) / 20);
    // Direction is applied by hand because x is in the parent's space: the mirroring that follows
    // the start flips what is inside the clip, not where it sits.
    clip.setX(clip.x() + 160 * direction);
}

void scratch(TableShot& clip, double s, double direction) {
    auto p = makeParticle("scratchBase");
    p->setAlpha(1, 1, -0.15, 0.1);
    p->setScale(1, 1);
    p->setRot(40, 50);
    startExactly(*p, 60);
    clip.addParticle(p);
    clip.setScale(ringRange(s) / 20);
    clip.setX(clip.x() + 200 * direction);
}

struct ShotRecipe {
    const char* className;
    Start start;
};

// Each name needs an entry in the shot art, or registration throws, and has to match the name that
// clipFor returns, or the shot is not drawn.
const ShotRecipe RECIPES[] = {
    {"weaponEffectCannon", cannon},
    {"weaponEffectDarkBlast", [](TableShot& c, double s, double) { streaks(c, s, "redStreak"); }},
    {"weaponEffectStreakBlast",
     [](TableShot& c, double s, double) { streaks(c, s, "blueStreak"); }},
    {"weaponEffectNotes",
     [](TableShot& c, double s, double) { notes(c, s, "weaponImageMusicStaff", "notesBase"); }},
    {"weaponEffectDarkNotes",
     [](TableShot& c, double s, double) {
         notes(c, s, "weaponImageDarkMusicStaff", "darkNotesBase");
     }},
    {"weaponEffectFireBeam", fireBeam},
    {"weaponEffectFlamethrower",
     [](TableShot& c, double s, double) {
         // Strength is not clamped here, and the added 1 keeps one particle for a shot too weak
         // for the series. s = 20 counts 8, 11.2 and 15.68, so 4 are made.
         selfStarting(c, "flamethrowerBase", 1 + seriesCount(8, 1.4, s));
     }},
    {"weaponEffectHealCloud", healCloud},
    {"weaponEffectImpact", impact},
    {"weaponEffectPrismBeam", prismBeam},
    {"weaponEffectRailgun", railgun},
    {"weaponEffectRing", ring},
    {"weaponEffectScratch", scratch},
    {"weaponEffectShock",
     [](TableShot& c, double s, double) {
         selfStarting(c, "electricityBase", 1 + seriesCount(10, 1.8, s));
     }},
};

int framesOf(const std::string& className) {
    for (const auto& look : art::SHOT_LOOKS) {
        if (look.className == className) return look.frames;
    }
    throw std::logic_error("no shot art for " + className);
}

} // namespace

void defineShotClips() {
    for (const ShotRecipe& recipe : RECIPES) {
        const std::string name = recipe.className;
        const int frames = framesOf(name);
        // The factory runs after this iteration is over, so it holds copies of the name, length
        // and start function.
        pf::Library::define(name, [name, frames, start = recipe.start] {
            return std::make_shared<TableShot>(name, frames, start);
        });
    }
    pf::Library::define("weaponEffectHelix", [] { return std::make_shared<WeaponEffectHelix>(); });
    // The same one-shot under its own name, placed in R.E.Z.'s art.
    for (const std::string name : {"laserBlast", "laserBlast_692"}) {
        // This is not a ShotClip, so drawFireEffect takes its other branch, which sizes the clip
        // by strength and does not call startEffect.
        pf::Library::define(
            name, [name] { return std::make_shared<OneShotClip>(name, art::LASER_BLAST_FRAMES); });
    }
}

} // namespace vz
