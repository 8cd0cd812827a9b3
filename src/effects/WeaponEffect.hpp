#pragma once

#include "platform/movie_clip.hpp"

#include <memory>
#include <string>

namespace vz {

class Character;

// The battle's shot factory, one per battle screen and never shown. It draws the visual of a
// shot type from the attacker's weapon point: the clip of that type (or the laser blast for
// "blast" and every type without one), placed, started and mirrored for a shot to the left.
// Particles built while it starts a clip outrank every other particle.
class WeaponEffect : public platform::MovieClip {
public:
    WeaponEffect() = default;

    // Later shots start from this character's weapon point, whatever origin they are given.
    void linkToCharacter(const std::shared_ptr<Character>& character);
    // The charge glow has no visual.
    void drawChargeEffect(double intensity, double x, double y,
                          const std::string& chargeType = "blast");
    // Direction 1 shoots right (the player's shots), -1 left. "none" draws nothing. Without a
    // container the clip is built and started but never shown.
    void drawFireEffect(double strength, double x, double y, double direction,
                        const std::string& shotType = "blast",
                        platform::DisplayObjectContainer* container = nullptr);

    // The clip class drawn for a shot type.
    static std::string clipFor(const std::string& shotType);

private:
    std::weak_ptr<Character> currentCharacter_;
};

} // namespace vz
