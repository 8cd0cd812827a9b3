#include "help/HelpEntry.hpp"

#include "help/HelpSystem.hpp"
#include "platform/runtime.hpp"

namespace vz {

namespace pf = vz::platform;

HelpEntry::HelpEntry() : TimelineClip("HelpEntry") {
    // The catcher takes taps all over the screen without hiding what the card explains.
    if (auto overlay = getChildByName("clickOverlay")) overlay->setAlpha(0);
    addFrameScript(1, [this] { armTaps(); });
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &HelpEntry::eventForceFormat);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &HelpEntry::eventLeftStage);
}

HelpEntry::~HelpEntry() = default;

// A tap on the text lands on the card itself (the field takes no taps), over the background.
void HelpEntry::armTaps() {
    addEventListener(pf::MouseEvent::CLICK, this, &HelpEntry::eventTap);
}

void HelpEntry::eventTap(pf::MouseEvent& event) {
    auto* target = dynamic_cast<pf::DisplayObject*>(event.target());
    bool dismisses = target == this;
    for (const char* name : {"bg", "clickToContinue", "clickOverlay", "callout"}) {
        auto part = getChildByName(name);
        for (auto* at = target; at && at != this && !dismisses; at = at->parent()) {
            dismisses = at == part.get();
        }
    }
    if (dismisses && badgeVisible()) dismissHelp();
}

void HelpEntry::dismissHelp() {
    auto keep = self<HelpEntry>();
    if (auto* container = parent()) container->removeChild(this);
    HelpSystem::showNextHelp(keep);
}

bool HelpEntry::badgeVisible() const {
    auto b = badge();
    return b && b->visible();
}

void HelpEntry::setBadgeVisible(bool visible) {
    if (auto b = badge()) b->setVisible(visible);
}

void HelpEntry::setTitleStyling(std::function<void(pf::TextField&)> styling) {
    titleStyling_ = std::move(styling);
    eventForceFormat();
}

void HelpEntry::eventForceFormat() {
    auto text = helpText();
    if (titleStyling_ && text) titleStyling_(*text);
}

// A card whose container leaves the stage would keep the help system busy for good (banners and
// the opponent wait while a card is up); it is detached and stays first in the queue, so the next
// request to show the queue brings it back.
void HelpEntry::eventLeftStage() {
    pf::runtime().defer([weak = std::weak_ptr<HelpEntry>(self<HelpEntry>())] {
        auto card = weak.lock();
        if (!card || card->onStage()) return;
        if (auto* container = card->parent()) container->removeChild(card.get());
    });
}

} // namespace vz
