/*
 * Animates one fighter's health and energy display. A new level becomes a target width, and a
 * frame listener eases the shown width and number toward it until the gap is under SNAP, then
 * removes itself. Gains pass through a timer first, so targetHealth_ keeps the old level until
 * eventShowHeal runs. setupHealthBar has to come before any level, since it works out the factors
 * that turn points into widths. When health has eased to zero, destroy drains the energy and plays
 * the clip on.
 */
#include "battle/HealthBar.hpp"

#include "art/BattleWidgetsArt.hpp"
#include "battle/BattleScreen.hpp"
#include "core/Startup.hpp"
#include "effects/Particle.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/text_field.hpp"

#include <algorithm>
#include <cmath>

namespace vz {

namespace pf = vz::platform;

namespace {

// Easing closes only a share of the gap per frame and would not land on the target by itself, so a
// gap under half a unit is closed in one step.
constexpr double SNAP = 0.5;
constexpr double GAIN_EASE = 8, LOSS_EASE = 4, MAX_HEAL_EASE = 5, ENERGY_EASE = 4;
constexpr std::uint32_t ENERGY_COLOUR = 0x00FFFF;
constexpr double FILL_SHINE = 0.7;

// The band of the bar in which a particle starts, below the bar's top edge.
constexpr double PARTICLE_BAND = 32;
// A shard starts this far below the bar's top edge, then spreads by its own settings.
constexpr double SHARD_DROP = 12;
constexpr int PARTICLE_LIFE = 60;
constexpr double SCALE_CHANGE[] = {-0.03, 0.03};
constexpr double TURN = 10;

// How the bars' gathered and shed particles start; the shard of lost health has its own.
struct ParticleSetup {
    const char* kind;
    double alpha[4]; // start range, then change per frame
    double scale[2];
    double drift;
    double spreadX;
    bool turns;
};

constexpr ParticleSetup PARTICLE_SETUPS[] = {
    {"healParticle", {1.5, 3, -0.1, -0.05}, {0.15, 0.35}, 0.25, 6, false},
    {"prosodyParticle", {1.5, 3, -0.1, -0.05}, {0.15, 0.35}, 0.25, 6, true},
    {"prosodyLossParticle", {2.5, 5, -0.1, -0.05}, {0.1, 0.25}, 0.05, 0, false},
};

// A kind missing from the table gives null, which emit takes to mean the shard that sets itself
// up.
const ParticleSetup* particleSetup(const std::string& kind) {
    for (const auto& setup : PARTICLE_SETUPS)
        if (kind == setup.kind) return &setup;
    return nullptr;
}

// One particle for each whole number k >= 1 below the change.
int particlesFor(double change) {
    // A change of 3.2 gives 3 particles, exactly 3 gives 2, and 1 or less gives none.
    return change > 1 ? static_cast<int>(std::ceil(change)) - 1 : 0;
}

double clampWidth(double width, double full) {
    // Written as a negated test so that NaN also ends up as 0.
    if (!(width > 0)) return 0;
    return std::min(width, full);
}

} // namespace

void HealthBar::Sized::setWidth(double width) const {
    // Width is set through the scale, relative to the measured base; a base of 0 gives scale 0
    // instead of a division by zero.
    if (clip) clip->setScaleX(base > 0 ? width / base : 0);
}

HealthBar::Sized HealthBar::sized(const std::string& part) const {
    Sized s;
    s.clip = child<pf::MovieClip>(part);
    // Measured before setWidth first scales the clip, so base stands for the full width.
    if (s.clip) s.base = s.clip->width();
    return s;
}

HealthBar::HealthBar() : art::TimelineClip("healthBarClass") {
    stop();
    health_ = sized("activeHealth");
    trail_ = sized("activeHealthLast");
    gain_ = sized("activeHealthGain");
    maxHeal_ = sized("activeMaxHeal");
    energy_ = sized("activeEnergy");
    background_ = child<pf::MovieClip>("healthBg");
    if (health_.clip && health_.clip->numChildren() > 0) {
        band_ = health_.clip->getChildAt(0)->height() / 10;
    }
    maxHealthWidth_ = targetHealthWidth_ = healthWidth_ = health_.base;
    maxEnergyWidth_ = targetEnergyWidth_ = energyWidth_ = energy_.base;
    healEffectTimer_.addEventListener(pf::TimerEvent::TIMER, this, &HealthBar::eventShowHeal);
}

pf::MovieClip* HealthBar::healthBg() {
    return background_.get();
}

void HealthBar::setupHealthBar(const std::string& name, std::uint32_t color, double maxHealth,
                               double maxEnergy) {
    gotoAndStop(art::widgets::HEALTH_BAR_SET_UP);
    destroyed_ = false;
    // A waiting gain or a half-finished ease from the previous use would otherwise move the
    // freshly reset bar.
    healEffectTimer_.stop();
    for (auto frame : {&HealthBar::eventHealthFrame, &HealthBar::eventMaxHealFrame,
                       &HealthBar::eventEnergyFrame})
        removeEventListener(pf::Event::ENTER_FRAME, this, frame);
    if (maxHeal_.clip) maxHeal_.clip->setVisible(false);
    maxHealWidth_ = targetMaxHealthWidth_ = 0;
    maxHeal_.setWidth(0);

    const bool hasHealth = maxHealth > 0 && std::isfinite(maxHealth);
    const bool hasEnergy = maxEnergy > 0 && std::isfinite(maxEnergy);
    healthWidth_ = targetHealthWidth_ = hasHealth ? maxHealthWidth_ : 0;
    health_.setWidth(healthWidth_);
    trail_.setWidth(healthWidth_);
    gain_.setWidth(0);
    if (gain_.clip) gain_.clip->setVisible(false);
    targetHealth_ = currentHealth_ = maxHealth;
    healingTarget_ = 0;

    energyWidth_ = targetEnergyWidth_ = 0;
    energy_.setWidth(0);
    currentEnergy_ = targetEnergy_ = 0;

    showHealthNumber(std::floor(hasHealth ? maxHealth : 0));
    showEnergyNumber(0);
    if (auto holder = child<pf::DisplayObjectContainer>("playerNameHolder")) {
        if (auto field = holder->child<pf::TextField>("playerName")) {
            field->setText(name);
            field->setTextColor(color);
        }
    }
    // Bar units per point: a 440 wide bar for 200 health gives 2.2, so 50 health is 110 wide. A
    // maximum that is not positive and finite gives 0, which keeps the widths at 0.
    healthFactor_ = hasHealth ? maxHealthWidth_ / maxHealth : 0;
    energyFactor_ = hasEnergy ? maxEnergyWidth_ / maxEnergy : 0;
    targetMaxHeal_ = currentMaxHeal_ = maxHealth;

    if (health_.clip) drawFill(*health_.clip, color, band_);
    if (energy_.clip) drawFill(*energy_.clip, ENERGY_COLOUR, band_);
}

// Covers the placeholder's bounds with a coloured rectangle and two white layers. The placeholder
// is hidden but stays a child, because the next setup measures it again.
void HealthBar::drawFill(pf::MovieClip& bar, std::uint32_t colour, double band) const {
    if (bar.numChildren() == 0) return;
    const auto& placeholder = bar.getChildAt(0);
    // Measured at full width: a bar at width 0 has no space to measure in.
    const double scale = bar.scaleX();
    bar.setScaleX(1);
    const pf::Rectangle r = placeholder->getBounds(&bar);
    bar.setScaleX(scale);
    auto& g = bar.graphics();
    g.clear();
    g.beginFill(colour, 1);
    g.drawRect(r.x, r.y, r.width, r.height);
    g.endFill();
    // With a height of 40 and a band of 4, the layers run from 4 to 36 and from 8 to 32 below the
    // top, so the middle gets both.
    for (double inset : {band, 2 * band}) {
        g.beginFill(0xFFFFFF, FILL_SHINE);
        g.drawRect(r.x, r.y + inset, r.width, std::max(0.0, r.height - 2 * inset));
        g.endFill();
    }
    placeholder->setVisible(false);
}

void HealthBar::setNewHealthLevel(double health) {
    if (health < 0) health = 0;
    // Compared with the level the bar is heading for, not the one shown. A waiting gain leaves
    // that level unchanged: from 100, a gain to 120 followed by 110 still counts as a gain, and
    // 110 replaces 120 with a fresh wait.
    if (health > targetHealth_) {
        healingTarget_ = health;
        healEffectTimer_.stop();
        healEffectTimer_.setDelay(HEAL_DELAY_MS);
        healEffectTimer_.reset();
        healEffectTimer_.start();
        return;
    }
    // A gain still waiting is older than this health: it must not show later.
    healEffectTimer_.stop();
    setHealthTarget(health * healthFactor_);
    // healthWidth_ has not begun to ease yet, so the trail covers the width from before the loss.
    trail_.setWidth(healthWidth_);
    if (trail_.clip) trail_.clip->gotoAndPlay(1);
    targetHealth_ = health;
}

void HealthBar::eventShowHeal() {
    setHealthTarget(healingTarget_ * healthFactor_);
    if (gain_.clip && health_.clip) {
        // The highlight starts at the right edge the bar has now; eventHealthFrame stretches it
        // from there as the bar grows.
        gain_.clip->setPosition(health_.clip->x() + healthWidth_, health_.clip->y());
        gain_.setWidth(0);
        gain_.clip->setVisible(true);
        gain_.clip->gotoAndPlay(1);
    }
    targetHealth_ = healingTarget_;
    healEffectTimer_.stop();
}

void HealthBar::abortHealingDisplay(double health) {
    healEffectTimer_.stop();
    if (gain_.clip) gain_.clip->setVisible(false);
    // Making the target equal to the given health, which must not be negative, keeps
    // setNewHealthLevel out of its waiting branch even when the bar has to grow.
    targetHealth_ = health;
    setNewHealthLevel(health);
}

// The marker is as wide as the part of the bar above the ceiling: at 2.2 units per point on a 440
// wide bar, a ceiling of 150 covers 440 - 330 = 110 units.
void HealthBar::setNewMaxHealLevel(double ceiling) {
    if (!Startup::IS_QUICK_GAME && !Startup::IS_MULTIPLAYER_GAME) return;
    targetMaxHeal_ = ceiling;
    // A bar without a health maximum has no part that healing could miss.
    setMaxHealTarget(healthFactor_ > 0 ? maxHealthWidth_ - ceiling * healthFactor_ : 0);
}

void HealthBar::setNewEnergyLevel(double energy) {
    setEnergyTarget(energy * energyFactor_);
    // Reads the width that setEnergyTarget has just clamped, so that call must come first.
    targetEnergy_ = targetEnergyWidth_ > 0 ? energy : 0;
}

void HealthBar::setHealthTarget(double width) {
    targetHealthWidth_ = clampWidth(width, maxHealthWidth_);
    if (targetHealthWidth_ == 0) targetHealth_ = 0;
    addEventListener(pf::Event::ENTER_FRAME, this, &HealthBar::eventHealthFrame);
}

void HealthBar::setEnergyTarget(double width) {
    targetEnergyWidth_ = clampWidth(width, maxEnergyWidth_);
    if (targetEnergyWidth_ == 0) targetEnergy_ = 0;
    addEventListener(pf::Event::ENTER_FRAME, this, &HealthBar::eventEnergyFrame);
}

void HealthBar::setMaxHealTarget(double width) {
    targetMaxHealthWidth_ = clampWidth(width, maxHealthWidth_);
    if (maxHeal_.clip) maxHeal_.clip->setVisible(true);
    addEventListener(pf::Event::ENTER_FRAME, this, &HealthBar::eventMaxHealFrame);
}

// The gap in points picks the direction. Width and number share a divisor so they move in step: a
// loss from 440 to 220 passes through 385 and 343.75, while a gain from 220 to 440 begins with
// 247.5.
void HealthBar::eventHealthFrame() {
    const double before = healthWidth_;
    if (currentHealth_ < targetHealth_) {
        healthWidth_ -= (healthWidth_ - targetHealthWidth_) / GAIN_EASE;
        currentHealth_ -= (currentHealth_ - targetHealth_) / GAIN_EASE;
        if (gain_.clip && health_.clip) {
            // The highlight reaches from its starting spot to the health edge plus 5 units: after
            // growth from 220 to 247.5 it is 32.5 wide.
            gain_.setWidth(std::max(0.0, health_.clip->x() + healthWidth_ - gain_.clip->x() + 5));
        }
        if (healthWidth_ > before) emit("healParticle", health_, before, healthWidth_);
    } else {
        healthWidth_ -= (healthWidth_ - targetHealthWidth_) / LOSS_EASE;
        currentHealth_ -= (currentHealth_ - targetHealth_) / LOSS_EASE;
        if (healthWidth_ < before) emit("healthBarShatter", health_, before, healthWidth_);
    }
    if (std::abs(healthWidth_ - targetHealthWidth_) < SNAP) {
        healthWidth_ = targetHealthWidth_;
        currentHealth_ = targetHealth_;
        removeEventListener(pf::Event::ENTER_FRAME, this, &HealthBar::eventHealthFrame);
        if (targetHealthWidth_ <= 0) destroy();
    }
    health_.setWidth(healthWidth_);
    // Rounded up so that a remaining fraction of a point still reads as 1.
    showHealthNumber(std::ceil(currentHealth_));
}

void HealthBar::eventMaxHealFrame() {
    maxHealWidth_ -= (maxHealWidth_ - targetMaxHealthWidth_) / MAX_HEAL_EASE;
    currentMaxHeal_ -= (currentMaxHeal_ - targetMaxHeal_) / MAX_HEAL_EASE;
    if (std::abs(maxHealWidth_ - targetMaxHealthWidth_) < SNAP) {
        maxHealWidth_ = targetMaxHealthWidth_;
        currentMaxHeal_ = targetMaxHeal_;
        removeEventListener(pf::Event::ENTER_FRAME, this, &HealthBar::eventMaxHealFrame);
    }
    maxHeal_.setWidth(maxHealWidth_);
    if (maxHeal_.clip && health_.clip) {
        // Keeps the marker's right end on the right end of the full bar: 110 wide on a 440 bar, it
        // begins at 330.
        maxHeal_.clip->setX(health_.clip->x() + maxHealthWidth_ - maxHealWidth_);
    }
}

void HealthBar::eventEnergyFrame() {
    const double before = energyWidth_;
    energyWidth_ -= (energyWidth_ - targetEnergyWidth_) / ENERGY_EASE;
    currentEnergy_ -= (currentEnergy_ - targetEnergy_) / ENERGY_EASE;
    emit(energyWidth_ > before ? "prosodyParticle" : "prosodyLossParticle", energy_, before,
         energyWidth_);
    if (std::abs(energyWidth_ - targetEnergyWidth_) < SNAP) {
        energyWidth_ = targetEnergyWidth_;
        currentEnergy_ = targetEnergy_;
        removeEventListener(pf::Event::ENTER_FRAME, this, &HealthBar::eventEnergyFrame);
    }
    energy_.setWidth(energyWidth_);
    showEnergyNumber(std::ceil(currentEnergy_));
}

// Runs once per setup, since setupHealthBar clears the flag. The energy listener is left in place
// so that the energy bar can still drain.
void HealthBar::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    setNewEnergyLevel(0);
    removeEventListener(pf::Event::ENTER_FRAME, this, &HealthBar::eventMaxHealFrame);
    if (maxHeal_.clip) maxHeal_.clip->setVisible(false);
    if (trail_.clip && trail_.clip->hasLabel("endMe")) trail_.clip->gotoAndPlay("endMe");
    gotoAndPlay(art::widgets::HEALTH_BAR_SET_UP);
}

void HealthBar::showHealthNumber(double value) {
    auto holder = child<pf::DisplayObjectContainer>("playerHealthHolder");
    if (auto field = holder ? holder->child<pf::TextField>("playerHealth") : nullptr) {
        field->setText(std::to_string(static_cast<long long>(value)));
    }
}

void HealthBar::showEnergyNumber(double value) {
    auto holder = child<pf::DisplayObjectContainer>("playerEnergyHolder");
    // The energy field is also called playerHealth; only its holder tells it apart from the health
    // number.
    if (auto field = holder ? holder->child<pf::TextField>("playerHealth") : nullptr) {
        field->setText(std::to_string(static_cast<long long>(value)));
    }
}

void HealthBar::emit(const std::string& kind, const Sized& bar, double oldWidth,
                     double newWidth) const {
    const int count = particlesFor(std::abs(newWidth - oldWidth));
    if (count == 0 || !bar.clip || !pf::Library::has(kind)) return;
    pf::DisplayObjectContainer* layer = BattleScreen::CURRENT_GAME.get();
    if (!layer) layer = parent();
    if (!layer) return;
    const ParticleSetup* setup = particleSetup(kind);
    // No more are made than the shared particle slots can show at once.
    for (int k = 0; k < std::min(count, Particle::SLOTS); ++k) {
        auto particle = pf::Library::create<Particle>(kind);
        if (!particle) return;
        particle->setName(kind);
        // A random spot between the new edge and the old one, so particles come from the strip
        // that changed, whichever way the bar moved.
        const double along = newWidth + pf::runtime().random() * (oldWidth - newWidth);
        particle->setPosition(x() + bar.clip->x() + along,
                              y() + bar.clip->y() + (setup ? 0 : SHARD_DROP));
        // The shard sets up its own spread, motion and life on its first frame.
        if (setup) {
            particle->shiftStartPosition(0, setup->spreadX, 0, PARTICLE_BAND);
            particle->setAlpha(setup->alpha[0], setup->alpha[1], setup->alpha[2], setup->alpha[3]);
            particle->setScale(setup->scale[0], setup->scale[1], SCALE_CHANGE[0], SCALE_CHANGE[1]);
            particle->setDrift(-setup->drift, -setup->drift, setup->drift, setup->drift);
            if (setup->turns) particle->setRot(0, 360, -TURN, TURN);
            particle->startParticle(PARTICLE_LIFE);
        }
        layer->addChild(particle);
    }
}

} // namespace vz
