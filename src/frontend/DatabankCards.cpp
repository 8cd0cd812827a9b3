/*
 * Runs the databank's detail cards, clips with two stops set by the CARDS table: a card opens up
 * to waitFrame, holds there for a tap, then plays on to lastFrame and leaves its parent.
 */
#include "frontend/DatabankCards.hpp"

#include "effects/OneShotClip.hpp"
#include "platform/event.hpp"
#include "platform/library.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

struct CardFrames {
    const char* className;
    int waitFrame;
    int lastFrame;
};

constexpr CardFrames CARDS[] = {
    {"databankAchievement", 25, 50},
    {"databankCharacter", 15, 27},
    {"databankCity", 15, 27},
};

} // namespace

DatabankCard::DatabankCard(const std::string& className, int waitFrame, int lastFrame)
    : TimelineClip(className) {
    addFrameScript(waitFrame, [this] {
        stop();
        // Listens only from here on, so taps during the opening are ignored.
        addEventListener(pf::MouseEvent::CLICK, this, &DatabankCard::eventTap);
    });
    addFrameScript(lastFrame, [this] {
        stop();
        leaveParent(*this);
    });
}

void DatabankCard::eventTap() {
    // One tap is enough; later ones must not call play again.
    removeEventListener(pf::MouseEvent::CLICK, this, &DatabankCard::eventTap);
    play();
}

void registerDatabankCards() {
    for (const auto& card : CARDS) {
        pf::Library::define(card.className, [card] {
            return std::make_shared<DatabankCard>(card.className, card.waitFrame, card.lastFrame);
        });
    }
}

} // namespace vz
