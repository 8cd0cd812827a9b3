/*
 * Runs the life of a particle and the shared slots that cap how many are shown. Joining the stage
 * claims a slot or refuses the particle; startParticle turns the stored ranges into a starting
 * state and begins the per-frame update. The update ends by leaving the parent, and the removal
 * event then frees the slot. The slots hold plain pointers, so each way out, the destructor
 * included, has to clear them.
 */
#include "effects/Particle.hpp"

#include "effects/OneShotClip.hpp"
#include "platform/event.hpp"
#include "platform/runtime.hpp"

#include <algorithm>
#include <cmath>

namespace vz {

namespace pf = vz::platform;

Particle::Particle(const std::string& className, std::function<void(Particle&)> firstFrame)
    : TimelineClip(className), priority_(defaultPriority), firstFrame_(std::move(firstFrame)) {
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &Particle::eventAddedToStage);
    if (firstFrame_) {
        addFrameScript(1, [this] {
            // The timeline can come back to frame 1, but the action must run once only, or it
            // would start the particle again.
            if (firstFrameRan_) return;
            firstFrameRan_ = true;
            firstFrame_(*this);
        });
    }
}

Particle::~Particle() {
    for (auto& held : slots_) {
        if (held == this) held = nullptr;
    }
}

double Particle::getRandom(double a, double b) {
    // The bounds may come in either order: 2 and 6 with a draw of 0.25 give 5, and 6 and 2 give 3.
    return b - pf::runtime().random() * (b - a);
}

void Particle::shiftStartPosition(double xMin, double xMax, double yMin, double yMax) {
    xMin_ = xMin, xMax_ = xMax, yMin_ = yMin, yMax_ = yMax;
}

void Particle::setVelocity(double xFirst, double yFirst, double xSecond, double ySecond) {
    xVel_ = getRandom(xFirst, xSecond);
    yVel_ = getRandom(yFirst, ySecond);
}

void Particle::setDrift(double xMinDelta, double yMinDelta, double xMaxDelta, double yMaxDelta) {
    xMinDelta_ = xMinDelta, yMinDelta_ = yMinDelta, xMaxDelta_ = xMaxDelta, yMaxDelta_ = yMaxDelta;
}

void Particle::setAccel(double x, double y) {
    xAccel_ = x, yAccel_ = y;
}

void Particle::setScale(double min, double max, double minDelta, double maxDelta) {
    scaleMin_ = min, scaleMax_ = max, scaleMinDelta_ = minDelta, scaleMaxDelta_ = maxDelta;
}

void Particle::setAlpha(double min, double max, double minDelta, double maxDelta) {
    alphaMin_ = min, alphaMax_ = max, alphaMinDelta_ = minDelta, alphaMaxDelta_ = maxDelta;
}

void Particle::setRot(double min, double max, double minDelta, double maxDelta) {
    rotMin_ = min, rotMax_ = max, rotMinDelta_ = minDelta, rotMaxDelta_ = maxDelta;
}

void Particle::randomMirroring(bool horizontal, bool vertical) {
    if (horizontal && pf::runtime().random() < 0.5) setScaleX(-scaleX());
    if (vertical && pf::runtime().random() < 0.5) setScaleY(-scaleY());
}

void Particle::startParticle(double lifetime, double maxLifetime) {
    ttl_ = maxLifetime == -1
               ? static_cast<std::int32_t>(std::trunc(lifetime))
               : static_cast<std::int32_t>(std::ceil(getRandom(lifetime, maxLifetime)));
    // The offset is added to the current position, so the creator must place the particle before
    // it starts.
    setX(x() + getRandom(xMin_, xMax_));
    setY(y() + getRandom(yMin_, yMax_));
    DisplayObject::setScale(getRandom(scaleMin_, scaleMax_));
    setRotation(getRandom(rotMin_, rotMax_));
    // Kept apart from the shown alpha because it may exceed 1: starting at 4 and losing 0.25 a
    // frame, the particle stays opaque for 12 frames before it fades.
    workingAlpha_ = getRandom(alphaMin_, alphaMax_);
    DisplayObject::setAlpha(std::min(workingAlpha_, 1.0));
    // A repeated start renews the lifetime and draws without adding a second listener.
    if (!updating_) {
        updating_ = true;
        addEventListener(pf::Event::ENTER_FRAME, this, &Particle::eventEnterFrame);
    }
}

void Particle::eventEnterFrame() {
    --ttl_;
    setX(x() + xVel_);
    setY(y() + yVel_);
    setRotation(rotation() + getRandom(rotMinDelta_, rotMaxDelta_));
    setScaleX(scaleX() + getRandom(scaleMinDelta_, scaleMaxDelta_));
    setScaleY(scaleX());
    workingAlpha_ += getRandom(alphaMinDelta_, alphaMaxDelta_);
    DisplayObject::setAlpha(std::clamp(workingAlpha_, 0.0, 1.0));
    // Acceleration shifts the drift range and drift changes the velocity, so both act on the
    // position from the next frame on.
    xMinDelta_ += xAccel_, xMaxDelta_ += xAccel_;
    yMinDelta_ += yAccel_, yMaxDelta_ += yAccel_;
    xVel_ += getRandom(xMinDelta_, xMaxDelta_);
    yVel_ += getRandom(yMinDelta_, yMaxDelta_);
    // Fading out or shrinking to nothing ends the life early, whatever lifetime remains.
    if (alpha() <= 0 || scaleX() <= 0) ttl_ = -1;
    if (ttl_ > 0) return;
    stopUpdating();
    leaveParent(*this);
}

void Particle::stopUpdating() {
    if (!updating_) return;
    updating_ = false;
    removeEventListener(pf::Event::ENTER_FRAME, this, &Particle::eventEnterFrame);
}

void Particle::eventAddedToStage() {
    if (shiftingParticles) return;
    Particle* occupant = slots_[cursor_];
    if (occupant && priority_ < occupant->priority_) {
        // The cursor moves on even after a refusal, so one high-priority occupant cannot turn away
        // every later newcomer.
        cursor_ = (cursor_ + 1) % SLOTS;
        ttl_ = 0;
        // Refused before its first frame, a kind does not start itself out of sight (a shard
        // would still make its spark).
        firstFrameRan_ = true;
        leaveParent(*this);
        return;
    }
    // Remembered because an eviction moves the cursor, while the newcomer must still take the slot
    // it looked at.
    const int at = cursor_;
    if (occupant) {
        leaveParent(*occupant);
        // An occupant outside every container still holds the slot: release it here.
        occupant->release();
        // Gives -1 to 127, and the increment below brings it into range: a draw of 0 gives -1,
        // then 0; a draw of 0.5 gives 63, then 64.
        cursor_ = static_cast<int>(std::floor(SLOTS * pf::runtime().random() - 0.00001));
    }
    slots_[at] = this;
    cursor_ = (cursor_ + 1) % SLOTS;
    // A particle registers once: release() does not put this listener back, so adding it to the
    // stage again claims no new slot.
    removeEventListener(pf::Event::ADDED_TO_STAGE, this, &Particle::eventAddedToStage);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &Particle::eventRemovedFromStage);
}

void Particle::eventRemovedFromStage() {
    if (shiftingParticles) return;
    release();
}

void Particle::release() {
    stopUpdating();
    for (auto& held : slots_) {
        if (held == this) held = nullptr;
    }
    removeEventListener(pf::Event::REMOVED_FROM_STAGE, this, &Particle::eventRemovedFromStage);
}

bool Particle::registered() const {
    return std::find(slots_.begin(), slots_.end(), this) != slots_.end();
}

int Particle::registeredCount() {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                          [](const Particle* p) { return p != nullptr; }));
}

void Particle::resetShared() {
    slots_.fill(nullptr);
    cursor_ = 0;
    shiftingParticles = false;
    defaultPriority = 0;
}

} // namespace vz
