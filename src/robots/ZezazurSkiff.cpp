/*
 * Moves a robot's skiff through a tween and two frame listeners, and flashes the robot's children
 * at its death. Showing the skiff starts a draw on each frame that now and then tweens it to a
 * random spot; the examination move ends those draws first, so that none of them replaces it. A
 * smack adds a second listener, which pushes the skiff by three changing deltas until it is far to
 * the right. The death flash keeps its own count and listener, apart from the skiff's state.
 */
#include "robots/ZezazurSkiff.hpp"

#include "platform/event.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/tween.hpp"

#include <cmath>
#include <vector>

namespace vz {

namespace pf = vz::platform;

namespace {

double draw() {
    return pf::runtime().random();
}

double between(double a, double b) {
    return a + draw() * (b - a);
}

// Gives a copy of the list, so the loops below don't depend on the robot's own list while they
// change the children.
std::vector<pf::DisplayObjectPtr> childrenOf(const Mecha& robot) {
    std::vector<pf::DisplayObjectPtr> out;
    for (int i = 0; i < robot.numChildren(); ++i)
        out.push_back(robot.getChildAt(i));
    return out;
}

} // namespace

SkiffMecha::SkiffMecha(const std::string& artClass, const ScriptTable& scripts, SkiffWander wander)
    : Mecha(artClass, scripts), wander_(wander) {}

pf::DisplayObjectPtr SkiffMecha::skiff() const {
    return getChildByName("workingSkiff");
}

void SkiffMecha::hideSkiff() {
    if (auto s = skiff()) s->setVisible(false);
}

void SkiffMecha::showSkiff() {
    if (auto s = skiff()) s->setVisible(true);
    addEventListener(pf::Event::ENTER_FRAME, this, &SkiffMecha::eventMoveSkiff);
}

void SkiffMecha::eventMoveSkiff() {
    if (draw() < WANDER_ODDS) moveSkiffToNewPosition();
}

void SkiffMecha::moveSkiffToNewPosition() {
    const double scale = between(wander_.scale0, wander_.scale1);
    const double x = between(wander_.x0, wander_.x1);
    const double y = between(wander_.y0, wander_.y1);
    moveSkiffTo(x, y, scale);
}

void SkiffMecha::moveSkiffToExamPoint() {
    removeEventListener(pf::Event::ENTER_FRAME, this, &SkiffMecha::eventMoveSkiff);
    moveSkiffTo(100, 100, 0.5);
}

void SkiffMecha::moveSkiffTo(double x, double y, double scale) {
    auto s = skiff();
    if (!s) return;
    pf::runtime().tweens().to(s,
                              {{pf::TweenProperty::X, x},
                               {pf::TweenProperty::Y, y},
                               {pf::TweenProperty::ScaleX, scale},
                               {pf::TweenProperty::ScaleY, scale}},
                              {.seconds = MOVE_SECONDS, .ease = pf::Ease::EaseInOutQuint});
}

void SkiffMecha::smackSkiff() {
    // The first push turns by -20 to 20 degrees, lifts by 0.5 to 1 and goes right by 10 to 16;
    // draws of 0.5 give 0, -0.75 and 13.
    skiffRotateDelta_ = draw() * 40 - 20;
    skiffYDelta_ = draw() * 0.5 - 1;
    skiffXDelta_ = draw() * 6 + 10;
    addEventListener(pf::Event::ENTER_FRAME, this, &SkiffMecha::eventSkiffSmacked);
}

void SkiffMecha::eventSkiffSmacked() {
    auto s = skiff();
    if (!s) {
        removeEventListener(pf::Event::ENTER_FRAME, this, &SkiffMecha::eventSkiffSmacked);
        return;
    }
    s->setRotation(s->rotation() + skiffRotateDelta_);
    s->setY(s->y() + skiffYDelta_);
    s->setX(s->x() + skiffXDelta_);
    skiffRotateDelta_ += draw() * 2 - 1;
    skiffXDelta_ += draw() * 6 - 3;
    // The floor of 10 makes the flight end: from x 100, pushes alone pass 1500 by the 141st frame.
    if (skiffXDelta_ < 10) skiffXDelta_ = 10;
    if (s->y() < 0) {
        skiffYDelta_ -= 0.2;
    } else if (s->y() > 350) {
        skiffYDelta_ += 0.2;
    } else {
        skiffYDelta_ += draw() * 2 - 1;
    }
    if (draw() < SMOKE_ODDS) {
        if (auto smoke = pf::Library::create("smoke1")) {
            // The smoke's place in its own art serves as the offset from the skiff. As a child of
            // the robot it stays behind when the skiff flies on.
            smoke->setPosition(smoke->x() + s->x(), smoke->y() + s->y());
            addChild(smoke);
        }
    }
    if (s->x() > FLIGHT_END_X) {
        removeEventListener(pf::Event::ENTER_FRAME, this, &SkiffMecha::eventSkiffSmacked);
    }
}

void setFastPulse(Mecha& robot, bool on) {
    for (const auto& child : childrenOf(robot))
        child->setFlag("fastPulse", on);
}

void DeathFlash::start(Mecha& robot) {
    deathCount_ = FRAMES;
    // Without this a restart would leave two listeners, and the count would fall twice a frame.
    robot.removeEventListeners(pf::Event::ENTER_FRAME, this);
    robot.addEventListener(pf::Event::ENTER_FRAME, this,
                           [this, &robot](pf::Event&) { eventDeathFlash(robot); });
}

void DeathFlash::eventDeathFlash(Mecha& robot) {
    --deathCount_;
    const auto children = childrenOf(robot);
    const bool ended = deathCount_ <= 0;
    if (ended) robot.removeEventListeners(pf::Event::ENTER_FRAME, this);
    for (const auto& child : children) {
        auto* clip = dynamic_cast<pf::MovieClip*>(child.get());
        if (!clip) continue;
        // With draws of 0.5 the first frame shows 25 + 1 = 26 and the 49th shows 25 + 49 = 74.
        clip->gotoAndStop(ended ? LAST_FRAME
                                : int(std::ceil(draw() * 50)) + (FRAMES - deathCount_));
    }
}

} // namespace vz
