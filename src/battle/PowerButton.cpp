/*
 * Keeps a power's bar, colours and press state in step with the energy given to it. Setup fixes
 * the cost, colour and full width that the later steps divide by and compare with, so it has to
 * come before the first energy level. A new level sets targets and hooks a per-frame step, which
 * eases the bar and the counted energy and redraws the highlight until the bar settles. Sliding on
 * and off the screen runs apart from this, through a timer for the delay and then a tween.
 */
#include "battle/PowerButton.hpp"

#include "battle/BattleScreen.hpp"
#include "core/Startup.hpp"
#include "help/HelpSystem.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/text_field.hpp"
#include "platform/tween.hpp"

#include <algorithm>
#include <cmath>

namespace vz {

namespace pf = vz::platform;

namespace {

// SNAP is a bar width, EASE a divisor: a frame covers a quarter of the gap left. From 0 towards
// 100 the bar goes 25, 43.75 and so on, so without the snap it would creep on and the frame
// listener would stay hooked.
constexpr double SNAP = 0.5, EASE = 4;
// The smallest size a long label is set in, and the room its field keeps free at the end.
constexpr double LABEL_MIN_SIZE = 8, LABEL_ROOM = 4;
const char* const TINTED_PARTS[] = {"starTab", "titleTab", "costTab", "buttonFrame"};

} // namespace

PowerButton::PowerButton() : ButtonClass("powerButtonClass") {
    // Read before the first setBarWidth scales the bar, because later scales are ratios to this
    // width.
    if (auto bar = child<pf::MovieClip>("activeEnergy")) barBase_ = bar->width();
    if (auto name = child<pf::TextField>("powerName")) {
        // Kept apart from the field, whose own format fitLabel shrinks. A size of 0 turns the
        // fitting off.
        labelSize_ = name->defaultTextFormat().size.value_or(0);
    }
    motionTimer_.addEventListener(pf::TimerEvent::TIMER, this, &PowerButton::eventStartSlide);
    // Above every other listener of the click, so that an automatic power's press reaches none.
    addEventListener(BUTTON_CLICK, this, &PowerButton::eventSwallowClick, false, 1000);
}

void PowerButton::setupPowerButton(const std::string& label, int index,
                                   const std::string& characterID, std::uint32_t colour,
                                   double cost, double barWidth, bool canActivate, bool starred) {
    // A repeated setup keeps the indicator it has instead of stacking a second one.
    if (!indicator_) {
        indicator_ = pf::Library::create<pf::MovieClip>("powerButtonActive");
        if (indicator_) {
            indicator_->setPosition(-3, -3);
            indicator_->setMouseEnabled(false);
            addChild(indicator_);
        }
    }
    if (indicator_) indicator_->setVisible(false);
    powerIndex_ = index;
    characterID_ = characterID;
    maxEnergyWidth_ = barWidth;
    targetEnergyWidth_ = 0;
    setBarWidth(0);

    label_ = label;
    auto name = child<pf::TextField>("powerName");
    auto price = child<pf::TextField>("powerCost");
    if (name) {
        name->setText(label);
        fitLabel(*name);
    }
    if (price) price->setText(std::to_string(static_cast<long long>(cost)));
    // The tab follows the measured text, so this has to come after fitLabel has settled the size.
    if (auto tab = child<pf::DisplayObject>("titleTab"); tab && name) {
        tab->setWidth(name->textWidth() + 4);
    }
    if (auto tab = child<pf::DisplayObject>("costTab"); tab && price) {
        tab->setWidth(price->textWidth() + 8);
        // Right-aligned, 4 short of the bar's end: with a bar of 200 and a price text 30 wide, the
        // tab is 38 wide and sits at 158.
        tab->setX(barWidth - tab->width() - 4);
    }
    starred_ = starred;
    for (const char* part : {"starTab", "star"})
        if (auto shown = child<pf::DisplayObject>(part)) shown->setVisible(starred);

    targetEnergy_ = activationEnergy_ = cost;
    currentEnergy_ = 0;
    canActivate_ = canActivate;
    // A power that costs nothing is paid at once: its bar stays full.
    energyFactor_ = cost > 0 ? barWidth / cost : 0;
    powerColor_ = colour;
    addEventListener(pf::MouseEvent::CLICK, this, &PowerButton::eventShowHelp);
    // No energy is gathered yet: the button starts grey unless the power costs nothing.
    showHighlight();
}

void PowerButton::fitLabel(pf::TextField& field) const {
    if (labelSize_ <= 0) return;
    // Each pass sets a size one smaller and measures again. The loop ends when the text fits or
    // the size has reached the minimum, so a very long label may still be wider than its field.
    for (double size = labelSize_;; --size) {
        pf::TextFormat format = field.defaultTextFormat();
        format.size = size;
        field.setDefaultTextFormat(format);
        field.setTextFormat(format);
        if (field.textWidth() <= field.width() - LABEL_ROOM || size <= LABEL_MIN_SIZE) return;
    }
}

double PowerButton::widthFor(double energy) const {
    // A cost of 0 has a factor of 0, which would give an empty bar, so the full width is returned
    // directly. Otherwise, with cost 5000 and width 200, energy 2500 gives 100, and 6000 gives
    // 240, cut to 200.
    if (activationEnergy_ <= 0) return maxEnergyWidth_;
    return std::clamp(energy * energyFactor_, 0.0, maxEnergyWidth_);
}

void PowerButton::setBarWidth(double width) {
    // The easing reads this number back, not the clip's width, so it works even when the art has
    // no bar.
    energyWidth_ = width;
    if (auto bar = child<pf::MovieClip>("activeEnergy")) {
        bar->setScaleX(barBase_ > 0 ? width / barBase_ : 0);
    }
}

void PowerButton::setNewEnergyLevel(double energy) {
    // The negated test also turns a NaN into 0, as well as negative energy.
    if (!(energy > 0)) energy = 0;
    targetEnergyWidth_ = widthFor(energy);
    targetEnergy_ = energy;
    addEventListener(pf::Event::ENTER_FRAME, this, &PowerButton::eventEnergyFrame);
}

void PowerButton::eventEnergyFrame() {
    setBarWidth(energyWidth_ - (energyWidth_ - targetEnergyWidth_) / EASE);
    currentEnergy_ -= (currentEnergy_ - targetEnergy_) / EASE;
    // Rising energy counts at once; falling energy eases down.
    if (currentEnergy_ < targetEnergy_) currentEnergy_ = targetEnergy_;
    // The width alone ends the easing, and the energy then jumps to its target. Falling from 8000
    // to 6000 at a cost of 5000 leaves the bar full at both ends, so it settles in the first
    // frame.
    if (std::abs(energyWidth_ - targetEnergyWidth_) < SNAP) {
        setBarWidth(targetEnergyWidth_);
        currentEnergy_ = targetEnergy_;
        removeEventListener(pf::Event::ENTER_FRAME, this, &PowerButton::eventEnergyFrame);
    }
    showHighlight();
}

// Goes by the eased energy: falling from 8000 to 3000 at a cost of 5000 passes 6750, 5812 and
// 5109, and stops being ready at 4582, in the fourth frame.
bool PowerButton::isReady() const {
    return currentEnergy_ >= activationEnergy_;
}

void PowerButton::showHighlight() {
    const bool ready = isReady();
    // The opponent's buttons never take presses.
    if (!ready || !canActivate_) {
        setIsActive(false);
    } else {
        HelpSystem::showHelp(CHARGED_HELP);
        setIsActive(true);
    }
    // The colours depend on readiness alone, so an opponent's charged button lights up although it
    // stays inactive.
    const std::uint32_t tint = ready ? powerColor_ : INACTIVE_TINT;
    for (const char* part : TINTED_PARTS)
        if (auto tinted = child<pf::DisplayObject>(part))
            tinted->setColorTransform(pf::ColorTransform::tint(tint, 1));
    for (const char* text : {"powerName", "powerCost"})
        if (auto field = child<pf::TextField>(text))
            field->setTextColor(ready ? ACTIVE_TEXT : INACTIVE_TEXT);
    if (auto highlight = child<pf::DisplayObject>("readyHighlight")) highlight->setVisible(ready);
}

void PowerButton::powerIsActive(bool on) {
    if (indicator_) indicator_->setVisible(on);
}

void PowerButton::eventShowHelp() {
    if (!BattleScreen::HELP_ENABLED) return;
    HelpSystem::showHelp("ability" + characterID_ + std::to_string(powerIndex_), true);
}

// The flag is read at the click, since the listener is added before setup decides whether the
// power is starred.
void PowerButton::eventSwallowClick(pf::Event& event) {
    if (starred_) event.stopImmediatePropagation();
}

double PowerButton::offScreenX() const {
    const auto& area = Startup::DEVICE_RECT;
    if (x() < area.x + area.width / 2) return area.x - width() - OFF_SCREEN_MARGIN;
    return area.x + area.width + OFF_SCREEN_MARGIN;
}

// Takes the present x as the resting place for "in", so the button must stand there when this is
// called. Another direction text slides it out.
void PowerButton::startMotionTween(const std::string& direction, double delayMs) {
    const double offScreen = offScreenX();
    if (direction == "in") {
        slideTo_ = x();
        slideFrom_ = offScreen;
        // Moved away at once, so that it is not seen at rest during the delay.
        setX(offScreen);
    } else {
        slideFrom_ = x();
        slideTo_ = offScreen;
    }
    // Drops a slide still waiting for its delay; the newest call wins.
    motionTimer_.stop();
    if (delayMs > 0) {
        motionTimer_.setDelay(delayMs);
        // The timer fires once per run, so its count is cleared before it is started again.
        motionTimer_.reset();
        motionTimer_.start();
        return;
    }
    eventStartSlide();
}

void PowerButton::eventStartSlide() {
    motionTimer_.stop();
    setVisible(true);
    setX(slideFrom_);
    pf::runtime().tweens().to(self<PowerButton>(), {{pf::TweenProperty::X, slideTo_}},
                              {.seconds = SLIDE_SECONDS, .ease = pf::Ease::EaseOutQuint});
}

} // namespace vz
