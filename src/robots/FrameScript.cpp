/*
 * Defines the small vocabulary the robots' frame tables are written in, and carries it out. The
 * functions in act only fill in a ScriptAction as plain data, so a table can be built once without
 * a robot at hand. Mecha::perform later takes one action and applies it to the robot it is called
 * on, drawing random numbers at that moment. The functions at the end pass requests to robots that
 * implement the matching interface.
 */
#include "robots/FrameScript.hpp"

#include "content/RobotOperations.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "platform/runtime.hpp"
#include "robots/Mecha.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vz {

namespace pf = vz::platform;
using Kind = ScriptAction::Kind;

namespace act {

namespace {
// Fields not given here keep the defaults of ScriptAction; builders that need numbers set them
// afterwards.
ScriptAction make(Kind kind, std::string text = {}, std::string part = {}) {
    ScriptAction a;
    a.kind = kind;
    a.text = std::move(text);
    a.part = std::move(part);
    return a;
}
} // namespace

ScriptAction next(std::string fallback) {
    return make(Kind::Next, std::move(fallback));
}
ScriptAction nextFlushing(std::string label) {
    return make(Kind::NextFlushing, std::move(label));
}
ScriptAction jump(std::string label) {
    return make(Kind::Jump, std::move(label));
}
ScriptAction stop() {
    return make(Kind::Stop);
}
ScriptAction raise(std::string event) {
    return make(Kind::Raise, std::move(event));
}
ScriptAction fireLabel(std::string label) {
    return make(Kind::FireLabel, std::move(label));
}
ScriptAction fireLabelDefault() {
    return fireLabel(Mecha::DEFAULT_FIRE_LABEL);
}
ScriptAction explosion(double x0, double x1, double y0, double y1) {
    ScriptAction a = make(Kind::Explosion);
    a.x0 = x0;
    a.x1 = x1;
    a.y0 = y0;
    a.y1 = y1;
    return a;
}
ScriptAction explosionAt(double x, double y) {
    // A box without extent, and draws is turned off so that a fixed explosion takes no numbers
    // from the random sequence.
    ScriptAction a = explosion(x, x, y, y);
    a.draws = false;
    return a;
}
ScriptAction flash(std::string colour, double opacity) {
    ScriptAction a = make(Kind::Flash, std::move(colour));
    // The numeric fields are shared between kinds: x0 is an edge of the area for an explosion, but
    // the opacity here, the strength of a shake and the factor of an idle choice.
    a.x0 = opacity;
    return a;
}
ScriptAction shake(double strength) {
    ScriptAction a = make(Kind::Shake);
    a.x0 = strength;
    return a;
}
ScriptAction sound(std::string name) {
    return make(Kind::Sound, std::move(name));
}
ScriptAction partPlays(std::string part, std::string label) {
    return make(Kind::PartPlays, std::move(label), std::move(part));
}
ScriptAction partStopsAt(std::string part, std::string label) {
    return make(Kind::PartStopsAt, std::move(label), std::move(part));
}
ScriptAction partCalls(std::string part, std::string operation) {
    return make(Kind::PartCalls, std::move(operation), std::move(part));
}
ScriptAction state(std::string name) {
    return make(Kind::State, std::move(name));
}
ScriptAction tenPercentIdle(double variants) {
    ScriptAction a = make(Kind::TenPercentIdle);
    a.x0 = variants;
    return a;
}
ScriptAction heroChoose() {
    return make(Kind::HeroChoose);
}
ScriptAction twinHeroChoose() {
    // Reuses the ordinary action, so it needs no kind of its own.
    return next("hero");
}
ScriptAction call(std::function<void(Mecha&)> operation) {
    ScriptAction a = make(Kind::Call);
    a.call = std::move(operation);
    return a;
}

} // namespace act

std::string tenPercentIdleLabel(double r, double s, double m) {
    // Exactly 0.1 still counts as a hit; above it the empty label means no idle was chosen.
    if (r > 0.1) return {};
    // With s = 0.5 and m = 2.99999 the product 1.499995 rounds up to "hero2". A draw of 0 would
    // round to 0, so the lower bound lifts it to "hero1".
    return "hero" + std::to_string(std::max(1, int(std::ceil(s * m))));
}

std::string heroChooseLabel(double r) {
    // The factor just under 2 keeps the result at 1 or 2: a draw of 0.75 gives about 2.5 and
    // "hero2", and even 1 would not reach 3.
    return "hero" + std::to_string(int(std::floor(r * 1.99999999 + 1)));
}

void Mecha::perform(const ScriptAction& a) {
    switch (a.kind) {
    case Kind::Next:
        runNextCommandInQueue(a.text, false);
        break;
    case Kind::NextFlushing:
        runNextCommandInQueue(a.text, true);
        break;
    case Kind::Jump:
        // Goes straight to the label, without asking the command queue.
        gotoAndPlay(a.text);
        break;
    case Kind::Stop:
        stop();
        break;
    case Kind::Raise:
        raiseEvent(a.text);
        break;
    case Kind::FireLabel:
        setAlternateFireSequence(a.text);
        break;
    case Kind::Explosion:
        placeExplosion(a);
        break;
    case Kind::Flash:
        Startup::addFlash(0, 0, 0, 0, a.text, a.x0);
        break;
    case Kind::Shake:
        Startup::addShake(a.x0);
        break;
    case Kind::Sound:
        SoundManager::playSoundByName(a.text);
        break;
    case Kind::PartPlays:
        requirePart(a.part).gotoAndPlay(a.text);
        break;
    case Kind::PartStopsAt:
        requirePart(a.part).gotoAndStop(a.text);
        break;
    case Kind::PartCalls: {
        auto* ops = dynamic_cast<PartOperations*>(&requirePart(a.part));
        // Both a part without operations and a name the part rejects end in an exception, so a
        // wrong table entry does not pass silently.
        if (!ops || !ops->callOperation(a.text)) {
            throw std::runtime_error("part '" + a.part + "' of robot '" + art().className() +
                                     "' has no operation '" + a.text + "'");
        }
        break;
    }
    case Kind::State:
        // Only records the name; the timeline is not moved.
        currentState_ = a.text;
        break;
    case Kind::TenPercentIdle: {
        const double r = pf::runtime().random();
        // The second number is drawn only when an idle is due, so the usual case takes one from
        // the random sequence. The limit must match the one in tenPercentIdleLabel, which tests r
        // again.
        if (r > 0.1) {
            runNextCommandInQueue();
            break;
        }
        runNextCommandInQueue(tenPercentIdleLabel(r, pf::runtime().random(), a.x0));
        break;
    }
    case Kind::HeroChoose:
        runNextCommandInQueue(heroChooseLabel(pf::runtime().random()));
        break;
    case Kind::Call:
        a.call(*this);
        break;
    }
}

void Mecha::placeExplosion(const ScriptAction& a) {
    // Separate statements fix the order of the draws, x before y. For the area 500 to 750 by 200
    // to 700, draws of 0.5 and 0.25 give the point (625, 325); without draws it is (x0, y0).
    const double r = a.draws ? pf::runtime().random() : 0;
    const double s = a.draws ? pf::runtime().random() : 0;
    addParticleEffect("explosion1", a.x0 + r * (a.x1 - a.x0), a.y0 + s * (a.y1 - a.y0));
}

void showSkiff(pf::DisplayObject* robot) {
    // A null robot or one without the interface fails the cast and the request is dropped; the
    // three functions below work the same way.
    if (auto* r = dynamic_cast<SkiffRobot*>(robot)) r->showSkiff();
}
void setSpecial(pf::DisplayObject* robot, const std::string& codes) {
    if (auto* r = dynamic_cast<SpecialRobot*>(robot)) r->setSpecial(codes);
}
void showBuddies(pf::DisplayObject* robot, bool foo, bool bar) {
    if (auto* r = dynamic_cast<BuddyRobot*>(robot)) r->showBuddies(foo, bar);
}
void setKillBuddies(pf::DisplayObject* robot, bool kill) {
    if (auto* r = dynamic_cast<BuddyRobot*>(robot)) r->setKillBuddies(kill);
}

} // namespace vz
