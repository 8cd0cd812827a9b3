#pragma once

#include "art/TimelineClip.hpp"
#include "content/MatchHealthBar.hpp"
#include "platform/timer.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace vz {

// One fighter's health and energy (library clip healthBarClass). Both bars ease to each new value
// a fixed share of the gap per frame and shed or gather particles as they move; losses show at
// once with a fading trail, gains only after a pause and with a highlight. In skirmishes and
// online matches a marker covers the health that healing can no longer reach. When the health
// bar empties the bar plays its own destruction, once. A bar set up with no health or no energy
// maximum draws that bar empty.
class HealthBar : public art::TimelineClip, public MatchHealthBar {
public:
    // How long a gain waits before it shows.
    static constexpr double HEAL_DELAY_MS = 2500;

    HealthBar();

    // Resets the bar: full health, no energy, the name in the colour. The health given is the
    // full bar.
    void setupHealthBar(const std::string& name, std::uint32_t color, double maxHealth,
                        double maxEnergy) override;
    // A loss (or no change) eases at once and drops a gain still waiting; a gain shows after
    // HEAL_DELAY_MS, a later gain restarting the wait.
    void setNewHealthLevel(double health) override;
    // Only in skirmishes and online matches.
    void setNewMaxHealLevel(double ceiling) override;
    void setNewEnergyLevel(double energy);
    // Drops a pending gain and eases to the given health now.
    void abortHealingDisplay(double health);
    platform::MovieClip* healthBg() override;

    double healthWidth() const { return healthWidth_; }
    double energyWidth() const { return energyWidth_; }
    double maxHealWidth() const { return maxHealWidth_; }
    double healthFactor() const { return healthFactor_; }
    double currentHealth() const { return currentHealth_; }
    double currentEnergy() const { return currentEnergy_; }
    double currentMaxHeal() const { return currentMaxHeal_; }
    bool destroyed() const { return destroyed_; }

private:
    // A part whose width the bar sets, drawn `base` units wide.
    struct Sized {
        std::shared_ptr<platform::MovieClip> clip;
        double base = 0;
        void setWidth(double width) const;
    };
    Sized sized(const std::string& part) const;

    void setHealthTarget(double width);
    void setEnergyTarget(double width);
    void setMaxHealTarget(double width);
    void eventShowHeal();
    void eventHealthFrame();
    void eventMaxHealFrame();
    void eventEnergyFrame();
    void destroy();
    void drawFill(platform::MovieClip& bar, std::uint32_t colour, double band) const;
    void showHealthNumber(double value);
    void showEnergyNumber(double value);
    // Particles of a kind along the segment a bar part gained or lost this frame.
    void emit(const std::string& kind, const Sized& bar, double oldWidth, double newWidth) const;

    Sized health_, trail_, gain_, maxHeal_, energy_;
    std::shared_ptr<platform::MovieClip> background_;
    platform::Timer healEffectTimer_{500};

    double maxHealthWidth_ = 440, targetHealthWidth_ = 440, targetMaxHealthWidth_ = 0;
    double maxEnergyWidth_ = 265, targetEnergyWidth_ = 265;
    double healthFactor_ = 1, energyFactor_ = 1;
    // A tenth of the health fill's height: the step of the fills' shine.
    double band_ = 0;
    double healthWidth_ = 0, energyWidth_ = 0, maxHealWidth_ = 0;
    double currentHealth_ = 0, targetHealth_ = 0, healingTarget_ = 0;
    double currentEnergy_ = 0, targetEnergy_ = 0;
    double currentMaxHeal_ = 0, targetMaxHeal_ = 0;
    bool destroyed_ = false;
};

} // namespace vz
