/*
 * Defines the particle kinds by name, so that creating one from the library yields a Particle
 * already set up with its behaviour. Self-starting kinds draw their ranges from one table: on the
 * first frame a special action configures the particle, starts it and may pick an art frame.
 * Scripted kinds only choose a frame or run timeline scripts, and the remaining ones are bare art.
 * Neither of these last two groups calls startParticle here, so such a particle does not move or
 * expire until other code starts it.
 */
#include "effects/ParticleKinds.hpp"

#include "content/Character.hpp"
#include "core/GameScreen.hpp"
#include "core/Startup.hpp"
#include "effects/Particle.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vz {

namespace pf = vz::platform;

namespace {

double r() {
    return pf::runtime().random();
}

// a to b; a single value is a pair of equal values.
struct Span {
    // The two ends may run downwards, since the draw between them works in either direction: 1 to
    // 0.8 with a draw of 0.5 gives 0.9.
    double a, b;
};

// A setter's two axes, or its start value and change per frame.
struct Pair {
    Span first, second;
};

// One self-configuring kind. An absent setting is not called and keeps the value at construction.
struct KindSetup {
    const char* kind;
    std::optional<Pair> offset, velocity, drift, accel; // x; y
    std::optional<Pair> scale, alpha, rotation;         // at start; change per frame
    // Lifetime is an upper limit, as fading can end a particle sooner: smoke1 has 60 frames but
    // loses about 0.03 alpha a frame, so it is usually gone after some 34. The spread is a random
    // addition made by start(); a maxLifetime of -1 tells startParticle that there is no second
    // bound.
    double lifetime, lifetimeSpread = 0, maxLifetime = -1;
};

// Also builds the scale, alpha and rotation pairs, where the first span is the starting value and
// the second the change per frame.
constexpr Pair XY(Span x, Span y) {
    return {x, y};
}
// Both ends equal make the draw return exactly v, though a random number is still consumed.
constexpr Span V(double v) {
    return {v, v};
}

const std::vector<KindSetup>& setups() {
    // Built on first use and never changed afterwards. The factories keep references to its rows,
    // so it must stay in place for as long as particles can be created.
    static const std::vector<KindSetup> table = {
        {"metalBurst1",
         XY({-20, 20}, {-20, 20}),
         {},
         XY({-0.2, 0.2}, {-0.2, 0.2}),
         {},
         XY({0.25, 1.5}, {-0.07, -0.03}),
         XY(V(1), {-0.04, -0.025}),
         XY({-180, 180}, {-5, 5}),
         30},
        {"smoke1",
         XY({-40, 40}, {-40, 40}),
         XY({-0.02, 0.02}, {-0.02, 0.02}),
         XY(V(0), V(0)),
         {},
         XY({0.75, 1.5}, {0.01, 0.015}),
         XY(V(1), {-0.04, -0.02}),
         XY({-180, 180}, {-0.2, 0.2}),
         60},
        {"steam1",
         XY(V(0), V(0)),
         XY({-2, 2}, {-2, 2}),
         XY(V(0), V(0)),
         {},
         XY({0.75, 1.5}, {0.01, 0.015}),
         XY(V(1), {-0.04, -0.02}),
         XY({-180, 180}, {-0.2, 0.2}),
         60},
        {"spark1",
         XY({-1, 1}, {-1, 1}),
         XY({-0.02, 0.02}, {-0.02, 0.02}),
         XY(V(0), V(0)),
         {},
         XY({0.05, 0.25}, {0.01, 0.015}),
         XY(V(1), {-0.04, -0.02}),
         XY({-180, 180}, {-0.2, 0.2}),
         60},
        {"duruvuMuzzleFlash",
         XY({-1, 1}, {-1, 1}),
         XY({-0.02, 0.02}, {-0.02, 0.02}),
         XY(V(0), V(0)),
         {},
         XY({0.05, 0.25}, {0.01, 0.015}),
         XY(V(1), {-0.04, -0.02}),
         XY({-50, 50}, {-0.2, 0.2}),
         60},
        {"bootJetParticle",
         XY(V(0), V(0)),
         XY({-1, 1}, {-1, 1}),
         XY(V(0), V(0)),
         {},
         XY({0.75, 1.5}, {0.01, -0.015}),
         XY(V(1), {-0.06, -0.04}),
         XY({-180, 180}, {-0.2, 0.2}),
         60},
        {"duruvuJetParticle",
         XY(V(0), V(0)),
         XY(V(0.1), V(0.1)),
         XY(V(0), V(0)),
         {},
         XY({0.75, 1.5}, {0.01, -0.015}),
         XY({1, 0.8}, {-0.09, -0.07}),
         XY(V(0), V(0)),
         60},
        {"barCloud",
         XY({-10, 10}, {-10, 10}),
         XY(V(0), V(0)),
         XY({-0.2, 0.2}, {-0.2, 0.2}),
         {},
         XY({0.5, 0.75}, {0.01, 0.015}),
         XY(V(1), {-0.04, -0.02}),
         {},
         60},
        {"fooCloud",
         XY({-10, 10}, {-10, 10}),
         {},
         XY({-0.2, 0.2}, {-0.2, 0.2}),
         {},
         XY({0.5, 0.75}, {0.01, 0.015}),
         XY(V(1), {-0.04, -0.02}),
         {},
         60},
        {"barEyes",
         XY(V(0), V(0)),
         {},
         XY({-0.1, 0.1}, {-0.1, 0.1}),
         {},
         XY(V(0.75), {0.01, 0.015}),
         XY(V(1), {-0.2, -0.1}),
         {},
         60},
        {"fooEyes",
         XY(V(0), V(0)),
         {},
         XY({-0.1, 0.1}, {-0.1, 0.1}),
         {},
         XY(V(0.75), {0.01, 0.015}),
         XY(V(1), {-0.2, -0.1}),
         {},
         60},
        // The lines' rotation is their quarter turn, set by their special case.
        {"barLine",
         XY({-20, 20}, {-20, 20}),
         XY(V(0), V(0)),
         XY(V(0), V(0)),
         {},
         XY({0.25, 0.75}, {0.01, 0.015}),
         XY(V(1), {-0.04, -0.02}),
         {},
         60},
        {"fooLine",
         XY({-20, 20}, {-20, 20}),
         XY(V(0), V(0)),
         XY(V(0), V(0)),
         {},
         XY({0.25, 0.75}, {0.01, 0.015}),
         XY(V(1), {-0.04, -0.02}),
         {},
         60},
        {"electricityBase", XY({-10, 10}, {-10, 10}), XY(V(0), V(0)), XY(V(0), V(0)),
         XY(V(0), V(0)), XY(V(0.9), V(0)), XY(V(1), {0.02, -0.35}), XY({-10, 10}, V(0)), 30, 20},
        {"fireBeamBase", XY(V(0), V(0)), XY(V(0), V(0)), XY(V(0), V(0)), XY(V(0), V(0)),
         XY(V(1), {0.002, 0.005}), XY({0.6, 0.9}, {0.15, -0.25}), XY({-2, 2}, V(0)), 30, 20},
        {"flamethrowerBase", XY(V(0), V(0)), XY(V(0), V(0)), XY(V(0), V(0)), XY(V(0), V(0)),
         XY({0.25, 0.35}, {0.05, 0.07}), XY({0.7, 0.9}, {-0.04, -0.09}), XY({-180, 180}, {-18, 18}),
         60, 0, 60},
        {"healthBarShatter", XY(V(0), {-20, 20}), XY({-1, 1}, {-1, 0}), XY(V(0), V(0)),
         XY(V(0), V(0.04)), XY({0.15, 0.4}, {0.01, 0.015}), XY({4, 8}, {-0.2, -0.3}),
         XY({0, 360}, {-25, 25}), 60},
        {"healthBarSpark", XY(V(0), V(0)), XY(V(0), V(0)), XY(V(0), V(0)), XY(V(0), V(0)),
         XY({0.5, 0.75}, {0.3, 0.5}), XY({1, 1.5}, {-0.2, -0.4}), XY({0, 360}, V(0)), 10},
    };
    return table;
}

// Must run before start(), which applies the stored ranges. Velocity is the exception: it is drawn
// here at once, so configuring again would give another velocity.
void configure(Particle& p, const KindSetup& s) {
    if (s.offset) {
        p.shiftStartPosition(s.offset->first.a, s.offset->first.b, s.offset->second.a,
                             s.offset->second.b);
    }
    if (s.velocity) {
        // The setter takes one corner of the range and then the other, not axis by axis:
        // healthBarShatter, with x from -1 to 1 and y from -1 to 0, becomes (-1, -1, 1, 0). Drift
        // is passed in the same order, while the offset above goes x range first, then y range.
        p.setVelocity(s.velocity->first.a, s.velocity->second.a, s.velocity->first.b,
                      s.velocity->second.b);
    }
    if (s.drift) {
        p.setDrift(s.drift->first.a, s.drift->second.a, s.drift->first.b, s.drift->second.b);
    }
    // Acceleration is a fixed value per axis, so only the first end of each span is read.
    if (s.accel) p.setAccel(s.accel->first.a, s.accel->second.a);
    if (s.scale)
        p.setScale(s.scale->first.a, s.scale->first.b, s.scale->second.a, s.scale->second.b);
    if (s.alpha)
        p.setAlpha(s.alpha->first.a, s.alpha->first.b, s.alpha->second.a, s.alpha->second.b);
    if (s.rotation) {
        p.setRot(s.rotation->first.a, s.rotation->first.b, s.rotation->second.a,
                 s.rotation->second.b);
    }
}

void start(Particle& p, const KindSetup& s) {
    // With a spread of 20, electricityBase and a draw of 0.5 give 30 + 10 = 40 frames. Without a
    // spread no random number is consumed.
    const double spread = s.lifetimeSpread == 0 ? 0 : s.lifetimeSpread * r();
    p.startParticle(s.lifetime + spread, s.maxLifetime);
}

int randomFrame(double spread, int base = 0) {
    // Rounding up makes the first frame base + 1 for any draw above 0; a draw of exactly 0 gives
    // base itself. With 5.999999 and base 5, a draw of 0.5 gives 3 + 5 = 8, and the highest result
    // is 11.
    return static_cast<int>(std::ceil(r() * spread)) + base;
}

// The shards and sparks flicker through frames 6 to 11 for their whole life.
void flickerFromFrame11(Particle& p) {
    // Each pass jumps back to a frame from 6 to 9 and plays up to 11 again, so the loops differ in
    // length.
    p.addFrameScript(11, [&p] { p.gotoAndPlay(randomFrame(3.999999, 5)); });
}

using Special = std::function<void(Particle&, const KindSetup&)>;

// What a kind does around its configuration; the default configures and starts it.
Special specialOf(const std::string& kind) {
    // The choice is made once per kind at registration, and the returned action is then shared by
    // all particles of that kind.
    if (kind == "barLine" || kind == "fooLine") {
        return [](Particle& p, const KindSetup& s) {
            configure(p, s);
            // Gives 0 to 3 quarter turns: a draw of 0.6 gives 2, so 180 degrees. Passing the same
            // angle as minimum and maximum makes start() use it exactly, and the zero change keeps
            // the line from turning.
            const int randRot = static_cast<int>(std::floor(r() * 3.99999));
            p.setRot(90 * randRot, 90 * randRot, 0, 0);
            p.randomMirroring(true, true);
            start(p, s);
        };
    }
    if (kind == "healthBarSpark") {
        return [](Particle& p, const KindSetup& s) {
            configure(p, s);
            p.randomMirroring(true, true);
            start(p, s);
            p.gotoAndStop(randomFrame(5.999999, 5));
        };
    }
    if (kind == "healthBarShatter") {
        return [](Particle& p, const KindSetup& s) {
            configure(p, s);
            p.randomMirroring(true, true);
            start(p, s);
            // The spark belongs to the battle screen; without one there is none.
            if (auto game = GameScreen::CURRENT_GAME) {
                if (auto spark = pf::Library::create("healthBarSpark")) {
                    // Read after start(), which has added the random offset, so the spark appears
                    // where the shard begins and not where its creator put it.
                    spark->setPosition(p.x(), p.y());
                    game->addChild(spark);
                }
            }
            p.gotoAndPlay(randomFrame(5.999999, 5));
        };
    }
    if (kind == "electricityBase" || kind == "fireBeamBase" || kind == "flamethrowerBase") {
        return [](Particle& p, const KindSetup& s) {
            configure(p, s);
            start(p, s);
            // Holds one still frame of the art, 1 to 8 for a draw above 0, so that neighbouring
            // pieces of an effect do not look alike.
            p.gotoAndStop(randomFrame(7.99999));
        };
    }
    if (kind == "duruvuMuzzleFlash") {
        return [](Particle& p, const KindSetup& s) {
            configure(p, s);
            start(p, s);
            // One draw decides among three outcomes: below 0.66 blue, from 0.9 up yellow, and for
            // the 24 % in between no jump, so the clip plays on from where it is.
            const double randomGen = r();
            if (randomGen < 0.66) {
                p.gotoAndPlay("blueFlash");
            } else if (randomGen >= 0.9) {
                p.gotoAndPlay("yellowFlash");
            }
        };
    }
    return [](Particle& p, const KindSetup& s) {
        configure(p, s);
        start(p, s);
    };
}

void defineKind(const std::string& kind, std::function<void(Particle&)> firstFrame,
                std::function<void(Particle&)> scripts = {}) {
    pf::Library::define(kind, [kind, firstFrame, scripts] {
        // The two hooks run at different times: scripts adds its frame scripts while the particle
        // is being made, whereas firstFrame waits for frame 1, when the creator has already placed
        // the particle.
        auto p = std::make_shared<Particle>(kind, firstFrame);
        if (scripts) scripts(*p);
        return p;
    });
}

void defineSelfStarting() {
    for (const KindSetup& setup : setups()) {
        const std::string kind = setup.kind;
        Special special = specialOf(kind);
        std::function<void(Particle&)> scripts;
        if (kind == "healthBarShatter" || kind == "healthBarSpark") scripts = flickerFromFrame11;
        if (kind == "duruvuMuzzleFlash") {
            scripts = [](Particle& p) {
                // Both frames jump to the same label, so playback never runs on from one stretch
                // of the timeline into the frame that follows it.
                for (int frame : {19, 39})
                    p.addFrameScript(frame, [&p] { p.gotoAndPlay("animationEnd"); });
            };
        }
        // The reference to setup outlives the loop because it points into the static table;
        // special is copied into each action.
        defineKind(
            kind, [special, &setup](Particle& p) { special(p, setup); }, scripts);
    }
}

// The ring flashes the screen twice and shows the local player's robot as a black silhouette
// in between, whichever side fires.
void tintPlayerRobot(const pf::ColorTransform& tint) {
    const auto& player = GameScreen::CURRENT_PLAYER;
    // Without a player or a robot only the tint is skipped; the ring and its flashes still play.
    if (!player) return;
    if (auto robot = player->currentMecha()) robot->setColorTransform(tint);
}

void ringScripts(Particle& p) {
    p.addFrameScript(1, [] { Startup::addFlash(1, 0, 0, 0, "White", 1); });
    p.addFrameScript(2, [] { tintPlayerRobot(pf::ColorTransform::tint(0x000000, 1)); });
    p.addFrameScript(30, [] { Startup::addFlash(1, 0, 0, 0, "White", 1); });
    p.addFrameScript(31, [&p] {
        // Ends the silhouette begun on frame 2 with a default transform; no earlier tint is saved
        // or brought back.
        tintPlayerRobot(pf::ColorTransform{});
        p.stop();
    });
}

void defineScripted() {
    for (const char* kind : {"blueStreak", "redStreak"}) {
        // Starts at a random frame from 1 to 15, always before the stop at frame 20, so streaks
        // made together are out of step.
        defineKind(
            kind, [](Particle& p) { p.gotoAndPlay(randomFrame(15)); },
            [](Particle& p) { p.addFrameScript(20, [&p] { p.stop(); }); });
    }
    defineKind("notesBase", [](Particle& p) { p.gotoAndStop(randomFrame(14.99999)); });
    for (const char* kind : {"darkNotesBase", "flameboltBase"})
        defineKind(kind, [](Particle& p) { p.gotoAndStop(randomFrame(7.99999)); });
    // Has no first-frame action, so Particle adds no frame 1 script of its own and the one in
    // ringScripts is the only one.
    defineKind("ringBase", {}, ringScripts);
}

constexpr const char* ART_ONLY[] = {
    "healParticle",
    "prosodyParticle",
    "prosodyLossParticle",
    "dustParticle",
    "blueBolt",
    "scratchBase",
    "spikeImpactLayer1",
    "spikeImpactLayer2",
    "spikeImpactLayer3",
    "weaponImageCannon1",
    "weaponImageCannon2",
    "weaponImageMusicStaff",
    "weaponImageDarkMusicStaff",
    "weaponImagePrismBeam",
    "weaponImageRailgun",
};

} // namespace

void defineParticleKinds() {
    defineSelfStarting();
    defineScripted();
    // Even without any action these are created as Particle objects, so they take part in the
    // shared slots and their priorities like the others.
    for (const char* kind : ART_ONLY)
        defineKind(kind, {});
}

} // namespace vz
