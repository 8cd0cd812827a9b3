#include "economy/CreditsDisplay.hpp"

#include "platform/stage.hpp"
#include "platform/text_field.hpp"
#include "shell/Startup.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t OFFLINE_COLOUR = 0xFF6666;
const std::string NO_NUMBER = "----";
const std::string OFFLINE = "OFFLINE";

} // namespace

CreditsDisplay::CreditsDisplay() : TimelineClip("creditsDisplay") {
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &CreditsDisplay::eventAddedToStage);
    eventUpdateCredits();
    // Hidden until the refresh that comes with its addition to the display tree.
    setVisible(false);
}

void CreditsDisplay::eventUpdateCredits() {
    // Until the wallet reports a balance the counter has no number to show.
    for (const char* name : {"creditAmount", "creditAmountShadow1", "creditAmountShadow2",
                             "lootAmount", "lootAmountShadow1", "lootAmountShadow2"}) {
        if (auto field = child<pf::TextField>(name)) field->setText(NO_NUMBER);
    }
    for (const char* name : {"creditsLabel", "lootLabel"}) {
        if (auto field = child<pf::TextField>(name)) {
            field->setText(OFFLINE);
            field->setTextColor(OFFLINE_COLOUR);
        }
    }
    if (auto ready = getChildByName("lootIconReady")) ready->setVisible(false);
    setVisible(true);
}

void CreditsDisplay::eventAddedToStage() {
    activeCreditsDisplay = self<CreditsDisplay>();
    eventUpdateCredits();
    placeTopRight();
}

// Its right edge on the visible area's right edge and its top on its top edge, in the root
// container's coordinates, allowing for its parent's position.
void CreditsDisplay::placeTopRight() {
    const auto& area = Startup::DEVICE_RECT;
    pf::Point corner{area.x + area.width - width(), area.y};
    const pf::DisplayObjectContainer* root = Startup::ACTIVE_STAGE.get();
    if (!root || !root->contains(this)) root = stage();
    if (auto* parent = this->parent()) {
        pf::Point global = root->localToGlobal(corner);
        pf::Point inParent = parent->globalToLocal(global);
        setPosition(inParent.x, inParent.y);
    }
}

void CreditsDisplay::resetShared() {
    activeCreditsDisplay.reset();
}

} // namespace vz
