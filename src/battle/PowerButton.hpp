#pragma once

#include "platform/text_field.hpp"
#include "platform/timer.hpp"
#include "ui/ButtonClass.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace vz {

// One power's button (library clip powerButtonClass): the power's label and cost, and a bar that
// eases towards the energy gathered for it. While the owner's energy reaches the cost the button
// takes the owner's colour and, on the player's side, takes presses; otherwise it is grey and
// deaf. An automatic power's button shows a star and never raises a click. In tap-for-help mode
// a tap shows the power's help card, even while the button is inactive.
class PowerButton : public ButtonClass {
public:
    static constexpr double SLIDE_SECONDS = 0.35;
    static constexpr double OFF_SCREEN_MARGIN = 10;
    static constexpr std::uint32_t INACTIVE_TINT = 0x333333;
    static constexpr std::uint32_t INACTIVE_TEXT = 0xC0C0C0, ACTIVE_TEXT = 0xFFFFFF;
    static inline const std::string CHARGED_HELP = "_playerPowerCharged";

    PowerButton();

    // index is 1, 2 or 3; a power costing nothing is always ready.
    void setupPowerButton(const std::string& label, int index, const std::string& characterID,
                          std::uint32_t colour, double cost = 5000, double barWidth = 200,
                          bool canActivate = true, bool starred = false);
    // The owner's energy; the bar and the highlight ease to it.
    void setNewEnergyLevel(double energy);
    // Shows or hides the indicator of a power in effect.
    void powerIsActive(bool on);
    // Slides in from, or out to, the side of the visible area the button is nearest.
    void startMotionTween(const std::string& direction, double delayMs = 0);
    // Just beyond the edge of the visible area the button is nearest.
    double offScreenX() const;

    const std::string& label() const { return label_; }
    int powerIndex() const { return powerIndex_; }
    bool isAutomatic() const { return starred_; }
    // Whether the last energy given pays for the power (the highlight may still be easing).
    bool canAfford() const { return targetEnergy_ >= activationEnergy_; }
    double energyWidth() const { return energyWidth_; }
    // The bar's full width as the art draws it.
    double artBarWidth() const { return barBase_; }
    double currentEnergy() const { return currentEnergy_; }
    bool isReady() const;
    const std::shared_ptr<platform::MovieClip>& activeIndicator() const { return indicator_; }

private:
    void eventEnergyFrame();
    void showHighlight();
    void eventShowHelp();
    void eventSwallowClick(platform::Event& event);
    void eventStartSlide();
    double widthFor(double energy) const;
    void setBarWidth(double width);
    void fitLabel(platform::TextField& field) const;

    std::string label_;
    std::string characterID_;
    int powerIndex_ = 0;
    bool canActivate_ = false;
    bool starred_ = false;
    std::uint32_t powerColor_ = 0xFFFFFF;
    double maxEnergyWidth_ = 440, targetEnergyWidth_ = 0, energyWidth_ = 0;
    double energyFactor_ = 0;
    double currentEnergy_ = 0, targetEnergy_ = 0, activationEnergy_ = 0;
    double barBase_ = 0;
    // The label's size in the art; a label too long for its field is set smaller.
    double labelSize_ = 0;
    std::shared_ptr<platform::MovieClip> indicator_;
    platform::Timer motionTimer_{0, 1};
    double slideFrom_ = 0, slideTo_ = 0;
};

} // namespace vz
