/*
 * Turns raw pointer events on a timeline clip into button events: down, up, click, cancel, over
 * and out. Pointer listeners are attached when the control joins a stage and dropped when it
 * leaves, with the ADDED_TO_STAGE listener standing in between. A press arms two release
 * listeners, one on the control and one on the stage, and whichever fires first disarms both. That
 * is how a click is told apart from a release elsewhere.
 */
#include "ui/ButtonClass.hpp"

#include "art/ArtLibrary.hpp"
#include "core/SoundManager.hpp"
#include "platform/stage.hpp"
#include "ui/ScrollablePane.hpp"

#include <stdexcept>

namespace vz {

namespace pf = vz::platform;

namespace {

// The art of a plain container button: one empty frame.
std::shared_ptr<const art::ClipClass> plainArt() {
    // Compiled on first use and then shared by the buttons that are built without art of their
    // own.
    static const auto shared = std::make_shared<const art::ClipClass>(
        "ButtonClass", art::Timeline::compile("ButtonClass", art::ClipDesign{}), art::Palette{});
    return shared;
}

// Throws for an unknown name instead of returning null, so the constructor that uses it fails
// before a clip is built.
std::shared_ptr<const art::ClipClass> namedArt(const std::string& className) {
    auto found = art::findClipClass(className);
    if (!found) throw std::invalid_argument("no clip class named '" + className + "'");
    return found;
}

constexpr double HOVER_EASE = 0.22;

} // namespace

ButtonClass::ButtonClass() : ButtonClass(plainArt()) {}

ButtonClass::ButtonClass(const std::string& className) : ButtonClass(namedArt(className)) {}

ButtonClass::ButtonClass(std::shared_ptr<const art::ClipClass> art) : TimelineClip(std::move(art)) {
    setRollover();
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &ButtonClass::eventAddToStage);
}

ButtonClass::~ButtonClass() = default;

void ButtonClass::setIsActive(bool active) {
    isActive_ = active;
    if (active) {
        hookPointer();
    } else {
        unhookPointer();
    }
}

// Rebuilds the glow from the stored colour, strength and size. A button that is already lit keeps
// its old filter until the next roll-over.
void ButtonClass::setInternalHighlight(bool inside) {
    internalHighlight_ = inside;
    setRollover(rolloverColor_, rolloverStrength_, rolloverSize_);
}

void ButtonClass::setRollover(std::uint32_t colour, double strength, int size) {
    rolloverColor_ = colour;
    rolloverStrength_ = strength;
    rolloverSize_ = size;
    glow_ = pf::GlowFilter{colour, 1.0, double(size), double(size), strength, internalHighlight_};
}

// Makes the control a toggle as a side effect. Art without a "true" or "false" label keeps its
// frame, and only the value changes.
void ButtonClass::setToggleState(bool value) {
    isToggle = true;
    toggleValue = value;
    const std::string label = value ? "true" : "false";
    if (hasLabel(label)) gotoAndPlay(label);
}

// Each call closes 22 percent of the remaining gap. From 0 towards 1 the strength goes 0.22,
// 0.3916, 0.5254, quick at first and then slower.
void ButtonClass::eventDrawHoverState() {
    const double goal = isRolledOver_ ? 1.0 : 0.0;
    hoverStrength_ += (goal - hoverStrength_) * HOVER_EASE;
}

void ButtonClass::hookPointer() {
    addEventListener(pf::MouseEvent::MOUSE_DOWN, this, &ButtonClass::eventMouseDown);
    addEventListener(pf::MouseEvent::ROLL_OVER, this, &ButtonClass::eventMouseOver);
    addEventListener(pf::MouseEvent::ROLL_OUT, this, &ButtonClass::eventMouseOut);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &ButtonClass::eventRemoveFromStage);
    removeEventListener(pf::Event::ADDED_TO_STAGE, this, &ButtonClass::eventAddToStage);
    isRolledOver_ = false;
}

void ButtonClass::unhookPointer() {
    setFilters({});
    setButtonMode(false);
    removeEventListener(pf::MouseEvent::MOUSE_DOWN, this, &ButtonClass::eventMouseDown);
    removeEventListener(pf::MouseEvent::ROLL_OVER, this, &ButtonClass::eventMouseOver);
    removeEventListener(pf::MouseEvent::ROLL_OUT, this, &ButtonClass::eventMouseOut);
    removeEventListener(pf::Event::REMOVED_FROM_STAGE, this, &ButtonClass::eventRemoveFromStage);
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &ButtonClass::eventAddToStage);
    isRolledOver_ = false;
}

// The stage is remembered weakly, so its listener can be removed even after the control has left
// it, and a stage that no longer exists is skipped.
void ButtonClass::unhookReleases() {
    removeEventListener(pf::MouseEvent::MOUSE_UP, this, &ButtonClass::eventMouseUp);
    if (auto held = releaseStage_.lock()) {
        held->removeEventListener(pf::MouseEvent::MOUSE_UP, this, &ButtonClass::eventStageMouseUp);
    }
    releaseStage_.reset();
}

void ButtonClass::raise(const std::string& type) {
    dispatchEvent(pf::Event(type, false));
}

void ButtonClass::eventMouseDown(pf::MouseEvent&) {
    if (ScrollablePane::scrollActive) return;
    raise(BUTTON_DOWN);
    // A handler of the press may have taken the control off the stage; then nothing is armed.
    pf::Stage* held = stage();
    if (!held) return;
    // Clears what an earlier press left armed, in case its release never arrived, before the stage
    // is remembered anew.
    unhookReleases();
    releaseStage_ = held->weak_from_this();
    held->addEventListener(pf::MouseEvent::MOUSE_UP, this, &ButtonClass::eventStageMouseUp);
    addEventListener(pf::MouseEvent::MOUSE_UP, this, &ButtonClass::eventMouseUp);
}

void ButtonClass::eventMouseUp(pf::MouseEvent&) {
    // Dropped first, so that a failing click sound cannot leave the control armed.
    unhookReleases();
    // Once scrolling has started, the release counts as part of the scroll: it disarms the control
    // but raises neither up nor click.
    if (ScrollablePane::scrollActive) return;
    raise(BUTTON_UP);
    raise(BUTTON_CLICK);
    SoundManager::playSoundByName(clickSound);
    // The value flips after BUTTON_CLICK, so click handlers still read the state from before the
    // press.
    if (isToggle) setToggleState(!toggleValue);
}

// Reached when the release happens away from the control. A release over it runs eventMouseUp
// first, which removes this listener, so a click is not followed by a cancel.
void ButtonClass::eventStageMouseUp(pf::MouseEvent&) {
    unhookReleases();
    raise(BUTTON_UP);
    raise(BUTTON_CANCEL);
}

void ButtonClass::eventMouseOver(pf::MouseEvent&) {
    isRolledOver_ = true;
    setButtonMode(true);
    setFilters({glow_});
    raise(BUTTON_OVER);
}

void ButtonClass::eventMouseOut(pf::MouseEvent&) {
    isRolledOver_ = false;
    setButtonMode(false);
    setFilters({});
    raise(BUTTON_OUT);
}

void ButtonClass::eventAddToStage() {
    hookPointer();
}

// A press still held when the control leaves is disarmed without an up or cancel event.
// unhookPointer then restores the listener that hooks the control up again on its next stage.
void ButtonClass::eventRemoveFromStage() {
    unhookReleases();
    unhookPointer();
}

} // namespace vz
