/*
 * Gives robot parts their behaviour, mostly through scripts on set frames: when the playhead
 * reaches one, the part may stop, loop or jump to a label that depends on its state or a random
 * draw. Setting a state does not move the playhead; the state is read at a later script, so the
 * running stretch goes on until then. The hands steer their fingers mostly this way. The portal
 * and the thruster use a frame listener instead and change on each event.
 */
#include "effects/ZRobotParts.hpp"

#include "art/RobotZPartsArt.hpp"
#include "platform/event.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"

#include <array>
#include <cmath>
#include <map>
#include <numbers>

namespace vz {

namespace pf = vz::platform;

namespace {

double draw() {
    return pf::runtime().random();
}

const std::array<const char*, 5> FINGER_NAMES = {"pointer", "ring", "middle", "pinky", "thumb"};

// How many variants each finger state has.
const std::map<std::string, int>& variantCounts() {
    // Each count is the highest number that state's labels may carry: 10 for hero means hero1 to
    // hero10.
    static const std::map<std::string, int> counts = {
        {"hero", 10}, {"aim", 3}, {"die", 5}, {"dice", 3}, {"attack", 1}};
    return counts;
}

} // namespace

PulsePart::PulsePart(const std::string& className, int checkFrame) : TimelineClip(className) {
    addFrameScript(checkFrame, [this] {
        // While the flag is set the clip restarts here and does not play on to its later frames.
        if (flag("fastPulse")) gotoAndPlay(1);
    });
}

AnimationStatePart::AnimationStatePart(const std::string& className) : TimelineClip(className) {
    // A state set before the first frame has run is replaced here.
    addFrameScript(1, [this] { setAnimationState("hero"); });
}

bool AnimationStatePart::callOperation(const std::string& name) {
    if (name != "nextState") return false;
    nextState();
    return true;
}

void AnimationStatePart::nextState() {
    // The fallback is stored, not just played, so later reads of the state see hero too.
    if (!hasLabel(animationState())) setAnimationState("hero");
    gotoAndPlay(animationState());
}

MelBicep::MelBicep() : AnimationStatePart("backBicep_689") {
    addFrameScript(9, [this] { nextState(); });
    addFrameScript(80, [this] { nextState(); });
}

MelHead::MelHead() : AnimationStatePart("head_680") {
    addFrameScript(21, [this] {
        if (draw() < 0.2) gotoAndPlay("heroBlink");
    });
    addFrameScript(97, [this] {
        if (animationState() != "hero") return nextState();
        gotoAndPlay(draw() < 0.2 ? "heroBlink" : "heroLoop");
    });
    addFrameScript(145, [this] {
        if (animationState() == "aim") return gotoAndPlay("heroLoop");
        nextState();
    });
    addFrameScript(231, [this] {
        setAnimationState("aim");
        gotoAndPlay("aimLoop");
    });
    addFrameScript(388, [this] {
        // The state is set before nextState, which reads it. It is now heroLoop rather than hero,
        // so the script on frame 97 goes through nextState instead of drawing for a blink.
        setAnimationState("heroLoop");
        nextState();
    });
}

FingerPrime::FingerPrime() : TimelineClip("fingerprime_360") {
    addFrameScript(1, [this] {
        fingerState_ = "hero";
        // Has to agree with the hero entry in variantCounts, since no lookup is made here.
        stateCount_ = 10;
    });
    for (int frame : {59, 94, 149, 186, 193, 199, 273, 312, 353, 411, 501, 640, 649, 655})
        addFrameScript(frame, [this] { returnToHero(); });
    for (int frame : {549, 566, 595, 610, 628})
        addFrameScript(frame, [this] { stop(); });
}

bool FingerPrime::callOperation(const std::string& name) {
    if (name != "returnToHero") return false;
    returnToHero();
    return true;
}

void FingerPrime::setNewState(const std::string& state) {
    fingerState_ = state;
    auto found = variantCounts().find(state);
    // An unknown state keeps the previous count; returnToHero then falls back to variant 1 when
    // the drawn label does not exist.
    if (found != variantCounts().end()) stateCount_ = found->second;
}

void FingerPrime::returnToHero() {
    // With 10 variants a draw of 0.37 gives floor(4.7) = 4 and the label hero4. Despite the
    // method's name, the label follows the current state, which may also be aim or die.
    const int variant = int(std::floor(draw() * stateCount_ + 1));
    const std::string label = fingerState_ + std::to_string(variant);
    gotoAndPlay(hasLabel(label) ? label : fingerState_ + "1");
}

ZavizodaHand::ZavizodaHand(const std::string& className, int diceFrame) : TimelineClip(className) {
    addFrameScript(1, [this] { stop(); });
    addFrameScript(10, [this] { everyFinger("hero"); });
    addFrameScript(11, [this] { stop(); });
    addFrameScript(20, [this] { everyFinger("aim"); });
    addFrameScript(21, [this] { stop(); });
    addFrameScript(27, [this] { stop(); });
    for (size_t i = 0; i < FINGER_NAMES.size(); ++i) {
        const std::string finger = FINGER_NAMES[i];
        // The position in FINGER_NAMES sets the timing: the fingers attack on frames 29, 33, 37,
        // 41 and 45, each jumping at once.
        addFrameScript(29 + 4 * int(i), [this, finger] {
            if (auto clip = child<pf::MovieClip>(finger)) clip->gotoAndPlay("attack1");
        });
        // Set on frames 50, 53, 56 and 59, with the thumb on 63. Unlike the attack, this waits for
        // the finger's next call of returnToHero.
        addFrameScript(i < 4 ? 50 + 3 * int(i) : 63, [this, finger] {
            if (auto clip = child<FingerPrime>(finger)) clip->setNewState("die");
        });
    }
    addFrameScript(47, [this] { stop(); });
    addFrameScript(65, [this] { stop(); });
    addFrameScript(diceFrame, [this] { everyFinger("dice"); });
    addFrameScript(diceFrame + 1, [this] { stop(); });
}

void ZavizodaHand::everyFinger(const std::string& state) {
    for (const char* name : FINGER_NAMES) {
        if (auto finger = child<FingerPrime>(name)) finger->setNewState(state);
    }
}

Maw::Maw() : TimelineClip("maw_414") {
    for (int frame : {66, 124, 208, 359, 522})
        addFrameScript(frame, [this] { returnToHero(); });
    addFrameScript(649, [this] { stop(); });
    addFrameScript(803, [this] { gotoAndPlay("biteToGo1"); });
}

bool Maw::callOperation(const std::string& name) {
    if (name != "returnToHero") return false;
    returnToHero();
    return true;
}

void Maw::returnToHero() {
    // A draw of 0.5 gives floor(4.5) = 4, so hero4; the range is 1 to 7.
    const std::string label = "hero" + std::to_string(int(std::floor(draw() * 7 + 1)));
    gotoAndPlay(hasLabel(label) ? label : "hero7");
}

DarkPortal::DarkPortal() : TimelineClip("darkPortal_426") {
    addEventListener(pf::Event::ENTER_FRAME, this, &DarkPortal::wobble);
}

void DarkPortal::wobble() {
    auto circle = getChildByName("workingCircle");
    if (!circle) return;
    // Each axis has its own draw between 0.9 and 1.1, so the circle is squeezed as well as
    // resized.
    circle->setScaleX(0.9 + draw() * 0.2);
    circle->setScaleY(0.9 + draw() * 0.2);
    circle->setRotation(draw() * std::numbers::pi);
}

ThrusterBlast::ThrusterBlast() : TimelineClip("thrusterRocketBlast_1026") {
    addEventListener(pf::Event::ENTER_FRAME, this, &ThrusterBlast::flicker);
}

void ThrusterBlast::flicker() {
    // The factor just under 5 keeps the result from passing frame 5; a draw of 0.5 gives ceil(2.5)
    // = 3.
    gotoAndPlay(int(std::ceil(draw() * 4.9999999)));
}

void defineZRobotPartClasses() {
    pf::Library::define("backBicep_236", [] {
        return std::make_shared<PulsePart>("backBicep_236", art::PULSE_BICEP_CHECK);
    });
    pf::Library::define("backFlasher_1009", [] {
        return std::make_shared<PulsePart>("backFlasher_1009", art::PULSE_FLASHER_CHECK);
    });
    pf::Library::define("backBicep_689", [] { return std::make_shared<MelBicep>(); });
    pf::Library::define("head_680", [] { return std::make_shared<MelHead>(); });
    pf::Library::define("fingerprime_360", [] { return std::make_shared<FingerPrime>(); });
    // The hands share their scripts except for the dice frame, 68 here and 70 for the near hand.
    pf::Library::define("farHand_359",
                        [] { return std::make_shared<ZavizodaHand>("farHand_359", 68); });
    pf::Library::define("nearHand_421",
                        [] { return std::make_shared<ZavizodaHand>("nearHand_421", 70); });
    pf::Library::define("maw_414", [] { return std::make_shared<Maw>(); });
    pf::Library::define("darkPortal_426", [] { return std::make_shared<DarkPortal>(); });
    pf::Library::define("thrusterRocketBlast_1026",
                        [] { return std::make_shared<ThrusterBlast>(); });
}

} // namespace vz
