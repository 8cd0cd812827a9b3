#pragma once

#include "platform/movie_clip.hpp"

#include <cstdint>
#include <string>

namespace vz {

// What a side in a match drives on its health bar.
class MatchHealthBar {
public:
    virtual ~MatchHealthBar() = default;

    virtual void setupHealthBar(const std::string& name, std::uint32_t color, double maxHealth,
                                double maxEnergy) = 0;
    virtual void setNewHealthLevel(double health) = 0;
    virtual void setNewMaxHealLevel(double ceiling) = 0;
    // The background clip with the labels "criticalHealth", "lowHealth" and "stable".
    virtual platform::MovieClip* healthBg() = 0;
};

} // namespace vz
