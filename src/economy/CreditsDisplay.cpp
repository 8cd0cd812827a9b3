/*
 * Shows the player's credits and waiting loot tiles in the top right corner, and opens the loot
 * box or the purchase screen on a click. Each CREDITS_UPDATED event on the active stage leads to
 * eventUpdateCredits, which rewrites both counters from the shared wallet and loot count. That
 * refresh also writes back: it sets the shared loot count to -1, meaning unknown, when there is no
 * wallet or no network. The click handler reads the same count to choose what to open. Position is
 * worked out anew on addition to the stage, on a change of the visible area and on new margins.
 */
#include "economy/CreditsDisplay.hpp"

#include "core/CreditsLedger.hpp"
#include "core/Startup.hpp"
#include "economy/IAP.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "platform/text_field.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t LABEL_COLOUR = 0x666666;
constexpr std::uint32_t OFFLINE_COLOUR = 0xFF6666;
const std::string NO_NUMBER = "----";
// Listeners of a higher priority hear an event first.
constexpr int AFTER_AREA_LAYOUT = -1;
const std::string OFFLINE = "OFFLINE";
const std::string LOOT_BOX = "lootboxScreen";
// The suffixes by the number of whole groups of three after the leading part.
constexpr const char* SUFFIXES[] = {"", "k", "M", "B", "T"};
// Fifteen characters are the most that SUFFIXES can serve: (15 - 1) / 3 is 4, the index of "T". A
// sixteenth would read past its end.
constexpr std::size_t LOTS_LENGTH = 16;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

CreditsDisplay::CreditsDisplay() : TimelineClip("creditsDisplay") {
    // The listener is added only here, so the counter has to be built after ACTIVE_STAGE exists to
    // follow later updates.
    if (Startup::ACTIVE_STAGE) {
        Startup::ACTIVE_STAGE->addEventListener(CreditsLedger::CREDITS_UPDATED, this,
                                                &CreditsDisplay::eventUpdateCredits);
    }
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &CreditsDisplay::eventAddedToStage);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &CreditsDisplay::eventRemovedFromStage);
    addEventListener(pf::MouseEvent::CLICK, this, &CreditsDisplay::eventClicked);
    // After the bars that hold the counter have followed the area.
    pf::runtime().stage().addEventListener(Startup::VISIBLE_AREA_CHANGED, this,
                                           &CreditsDisplay::eventVisibleAreaChanged, false,
                                           AFTER_AREA_LAYOUT);
    // Dark until a refresh knows of waiting tiles: an unknown count leaves the mark as it is.
    if (auto ready = getChildByName("lootIconReady")) ready->setVisible(false);
    // The refresh ends by making the counter visible, so hiding it has to come afterwards.
    eventUpdateCredits();
    // Hidden until the refresh that comes with its addition to the display tree.
    setVisible(false);
}

void CreditsDisplay::writeNumbers(const char* field, const std::string& text) {
    const std::string name(field);
    // A number is drawn by a field and two shadow copies, which must always hold the same text.
    // Fields absent from the art are skipped.
    for (const std::string& part : {name, name + "Shadow1", name + "Shadow2"}) {
        if (auto text_field = child<pf::TextField>(part)) text_field->setText(text);
    }
}

void CreditsDisplay::writeLabel(const char* field, const std::string& text, std::uint32_t colour) {
    if (auto label = child<pf::TextField>(field)) {
        label->setText(text);
        label->setTextColor(colour);
    }
}

void CreditsDisplay::eventUpdateCredits() {
    // A reference, not a copy: setting loot to -1 below changes the count for the whole program.
    auto& loot = Startup::CURRENT_LOOT_AVAILABLE;
    if (const auto& wallet = Startup::CURRENT_IAP) {
        writeNumbers("creditAmount", compressNumber(std::to_string(wallet->getCredits())));
        writeLabel("creditsLabel", "CREDITS", LABEL_COLOUR);
        writeNumbers("lootAmount", compressNumber(std::to_string(loot)));
        writeLabel("lootLabel", loot == 1 ? "LOOT TILE" : "LOOT TILES", LABEL_COLOUR);
        // Offline, the credits last known stay on show under the OFFLINE label, while the loot
        // number just written is replaced by dashes further down.
        if (!Startup::NETWORK_AVAILABLE) {
            writeLabel("creditsLabel", OFFLINE, OFFLINE_COLOUR);
            writeLabel("lootLabel", OFFLINE, OFFLINE_COLOUR);
            loot = -1;
        }
    } else {
        writeNumbers("creditAmount", NO_NUMBER);
        writeNumbers("lootAmount", NO_NUMBER);
        writeLabel("creditsLabel", OFFLINE, OFFLINE_COLOUR);
        writeLabel("lootLabel", OFFLINE, OFFLINE_COLOUR);
        loot = -1;
    }
    auto ready = getChildByName("lootIconReady");
    // Above 0 lights the mark and 0 puts it out. At -1 the mark keeps its state and dashes replace
    // the number, which also covers a count that was already -1 while online.
    if (loot > 0) {
        if (ready) ready->setVisible(true);
    } else if (loot == -1) {
        writeNumbers("lootAmount", NO_NUMBER);
    } else if (ready) {
        ready->setVisible(false);
    }
    setVisible(true);
}

void CreditsDisplay::clearFromStage() {
    // Cleared before the removal, so that listeners running during it no longer find this counter
    // here.
    activeCreditsDisplay.reset();
    if (auto* holder = parent()) holder->removeChild(this);
}

void CreditsDisplay::eventAddedToStage() {
    activeCreditsDisplay = self<CreditsDisplay>();
    // The texts are written before placing, since placeTopRight measures the width.
    eventUpdateCredits();
    placeTopRight();
}

void CreditsDisplay::eventRemovedFromStage() {
    if (Startup::ACTIVE_STAGE)
        Startup::ACTIVE_STAGE->dispatchEvent(pf::Event(CreditsLedger::CREDITS_UPDATED, true));
}

void CreditsDisplay::eventClicked(pf::MouseEvent& event) {
    // The area, or a drawing of its own.
    const auto area = getChildByName("lootMaskClickArea");
    const auto* target = dynamic_cast<const pf::DisplayObject*>(event.target());
    // Climbs from the object hit through its parents until it meets the loot area, this counter or
    // the top of the tree.
    while (target && target != area.get() && target != this)
        target = target->parent();
    // Without a loot area both pointers can be null, and testing area first keeps that from
    // counting as a hit.
    const bool onLoot = area && target == area.get();
    if (onLoot && Startup::CURRENT_LOOT_AVAILABLE > 0) {
        // One loot box at a time.
        const auto& root = Startup::ACTIVE_STAGE;
        // An open box or missing art ends the click here, so it does not fall through to the
        // purchase screen. A click on the loot area with no tiles waiting, or an unknown count,
        // does go on to it.
        if (!root || root->getChildByName(LOOT_BOX) || !pf::Library::has(LOOT_BOX)) return;
        auto box = pf::Library::create(LOOT_BOX);
        box->setName(LOOT_BOX);
        root->addChild(box);
        return;
    }
    const auto& wallet = Startup::CURRENT_IAP;
    if (wallet && !wallet->isPurchaseScreenShowing()) wallet->showPurchaseScreen();
}

// Its right edge on the visible area's right edge and its top on its top edge, in the root
// container's coordinates, allowing for its parent's position.
void CreditsDisplay::eventVisibleAreaChanged() {
    if (stage()) placeTopRight();
}

void CreditsDisplay::setEdgeMargins(double right, double top) {
    rightMargin_ = right;
    topMargin_ = top;
    // Off the stage the margins are only stored; they take effect when the counter is added.
    if (stage()) placeTopRight();
}

void CreditsDisplay::placeTopRight() {
    const auto& area = Startup::DEVICE_RECT;
    // The counter's left edge is the area's right edge less its own width and the margin: an area
    // from 0 to 1000, a width of 200 and a margin of 10 give 790.
    pf::Point corner{area.x + area.width - width() - rightMargin_, area.y + topMargin_};
    const pf::DisplayObjectContainer* root = Startup::ACTIVE_STAGE.get();
    // The stage stands in when the counter is not inside ACTIVE_STAGE. Call this only while on
    // stage, as the callers here do, or root could be null.
    if (!root || !root->contains(this)) root = stage();
    if (auto* parent = this->parent()) {
        pf::Point global = root->localToGlobal(corner);
        pf::Point inParent = parent->globalToLocal(global);
        setPosition(inParent.x, inParent.y);
    }
}

std::string CreditsDisplay::addCommas(const std::string& text) {
    // Only the run of digits at the end is grouped; whatever stands before it, such as a minus
    // sign, is copied unchanged.
    std::size_t runStart = text.size();
    while (runStart > 0 && isDigit(text[runStart - 1]))
        --runStart;
    std::string out = text.substr(0, runStart);
    for (std::size_t at = runStart; at < text.size(); ++at) {
        out += text[at];
        const std::size_t after = text.size() - at - 1;
        // A comma follows a digit when the digits still to come form whole groups of three: in
        // "1234567" after 1 and after 4, giving "1,234,567".
        if (after > 0 && after % 3 == 0) out += ',';
    }
    return out;
}

// Shortens by counting characters, so the text should be plain digits. Three leading digits are
// kept and the rest is cut, not rounded: "1999" gives "1.99k", "12345" gives "12.3k" and "123456"
// gives "123k".
std::string CreditsDisplay::compressNumber(const std::string& text) {
    const std::size_t length = text.size();
    if (length >= LOTS_LENGTH) return "LOTS";
    if (length <= 3) return text;
    std::string lead;
    switch (length % 3) {
    case 0:
        lead = text.substr(0, 3);
        break;
    case 1:
        lead = text.substr(0, 1) + "." + text.substr(1, 2);
        break;
    default:
        lead = text.substr(0, 2) + "." + text.substr(2, 1);
        break;
    }
    // Lengths 4 to 6 give index 1, 7 to 9 give 2, and so on up to 4 for lengths 13 to 15.
    return lead + SUFFIXES[(length - 1) / 3];
}

void CreditsDisplay::resetShared() {
    activeCreditsDisplay.reset();
}

} // namespace vz
