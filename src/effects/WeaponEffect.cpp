/*
 * Turns a shot type into a clip on screen: the type is looked up in a table, the library makes the
 * clip, and the clip is placed, started if it has a start, and turned to its direction. A linked
 * character that still exists replaces the given origin with its own weapon point.
 */
#include "effects/WeaponEffect.hpp"

#include "content/Character.hpp"
#include "effects/Particle.hpp"
#include "effects/ShotClip.hpp"
#include "platform/library.hpp"

#include <array>
#include <utility>

namespace vz {

namespace pf = vz::platform;

namespace {

// The size has to match the rows: with fewer rows the last type would be null, and comparing a
// string with it in clipFor is undefined.
constexpr std::array<std::pair<const char*, const char*>, 15> SHOT_CLIPS = {{
    {"cannon", "weaponEffectCannon"},
    {"darkBlast", "weaponEffectDarkBlast"},
    {"darkNotes", "weaponEffectDarkNotes"},
    {"fireBeam", "weaponEffectFireBeam"},
    {"flamethrower", "weaponEffectFlamethrower"},
    {"healCloud", "weaponEffectHealCloud"},
    {"helix", "weaponEffectHelix"},
    {"impact", "weaponEffectImpact"},
    {"notes", "weaponEffectNotes"},
    {"prismBeam", "weaponEffectPrismBeam"},
    {"railgun", "weaponEffectRailgun"},
    {"ring", "weaponEffectRing"},
    {"scratch", "weaponEffectScratch"},
    {"shock", "weaponEffectShock"},
    {"streakBlast", "weaponEffectStreakBlast"},
}};

constexpr double LASER_AHEAD = 100;

// Holds the default priority at 1 while a shot is being built, and puts it back on every way
// out, so that a failing shot never leaves every later particle outranking the others.
struct ShotPriority {
    ShotPriority() { Particle::defaultPriority = 1; }
    ~ShotPriority() { Particle::defaultPriority = 0; }
    // A copy's destructor would end the raised priority early.
    ShotPriority(const ShotPriority&) = delete;
    ShotPriority& operator=(const ShotPriority&) = delete;
};

} // namespace

std::string WeaponEffect::clipFor(const std::string& shotType) {
    for (const auto& [type, clip] : SHOT_CLIPS) {
        if (shotType == type) return clip;
    }
    return "laserBlast";
}

void WeaponEffect::linkToCharacter(const std::shared_ptr<Character>& character) {
    currentCharacter_ = character;
}

void WeaponEffect::drawChargeEffect(double, double, double, const std::string&) {}

void WeaponEffect::drawFireEffect(double strength, double x, double y, double direction,
                                  const std::string& shotType,
                                  pf::DisplayObjectContainer* container) {
    if (auto character = currentCharacter_.lock()) {
        const pf::Point point = character->weaponChargePoint();
        x = point.x, y = point.y;
    }
    if (shotType == "none") return;
    ShotPriority priority;
    const std::string className = clipFor(shotType);
    auto clip = pf::Library::create(className);
    // A class name the library does not know draws nothing.
    if (!clip) return;
    if (auto* shot = dynamic_cast<ShotClip*>(clip.get())) {
        // Container and position come first, because some starts shift the clip from where it
        // stands.
        if (container) container->addChild(clip);
        clip->setPosition(x, y);
        shot->startEffect(strength, direction);
    } else {
        // A strength of 250 gives half height.
        clip->setScaleY(strength / 500);
        clip->setPosition(x + LASER_AHEAD * direction, y);
        if (container) container->addChild(clip);
    }
    // Mirrored last, because a start may set the scale and would overwrite the sign.
    clip->setScaleX(clip->scaleX() * direction);
}

} // namespace vz
