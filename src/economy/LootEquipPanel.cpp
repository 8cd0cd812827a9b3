/*
 * Shows one loot tile with its details and lets the player boost, sell, equip or unequip it. The
 * owner sets lootAwardID and then adds the panel to the stage, which makes build look the tile up.
 * Each action runs from startAction through send to eventReply or eventFailed, and action_ refuses
 * further actions until it is over. Confirmed changes are written into the shared tiles of
 * LootIcon::lootIcons, after which the panel is rebuilt or, for a sale, closed.
 */
#include "economy/LootEquipPanel.hpp"

#include "art/CaptionText.hpp"
#include "art/Cover.hpp"
#include "content/Character.hpp"
#include "core/Startup.hpp"
#include "core/StringUtils.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/CreditsDisplay.hpp"
#include "economy/IAP.hpp"
#include "economy/LootAwardPanel.hpp"
#include "economy/LootIcon.hpp"
#include "help/HelpSystem.hpp"
#include "platform/http.hpp"
#include "platform/library.hpp"
#include "platform/timer.hpp"
#include "ui/ButtonClass.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TitleBar.hpp"

#include <algorithm>
#include <iostream>

namespace vz {

namespace pf = vz::platform;
using namespace caption;

namespace {

constexpr std::uint32_t TITLE_TINT = 0x999999;
constexpr std::uint32_t NOTE_COLOUR = 0xC0C0C0;
constexpr double SLOT_SCALE = 0.7;
// How long the boosting caption stays after the server's "ok" before the new level appears.
constexpr double BOOST_SETTLE_MS = 500;
const std::string MAX = "MAX";

std::string cr(std::int32_t credits) {
    return CreditsDisplay::compressNumber(std::to_string(credits)) + " Cr";
}

// Redraws the inventory tiles held in that slot of the character after they lose it.
void clearSlot(const std::string& slot) {
    for (const auto& tile : LootIcon::lootIcons) {
        if (tile->assigned != slot) continue;
        // The empty string marks the tile as free. LootAwardPanel::applyFilters counts exactly
        // such tiles as sellable, so an absent value here would keep it out of bulk sales.
        tile->assigned = "";
        tile->actionNoteLarge.clear();
        tile->updateIconAppearance();
    }
}

void rereadBalance() {
    if (const auto& wallet = Startup::CURRENT_IAP) wallet->getCredits(true);
}

// Does nothing without a wallet or while the store is already showing.
void openStore() {
    const auto& wallet = Startup::CURRENT_IAP;
    if (wallet && !wallet->isPurchaseScreenShowing()) wallet->showPurchaseScreen();
}

} // namespace

void LootEquipPanel::resetShared() {
    activeLootEquipPanel.reset();
}

LootEquipPanel::LootEquipPanel() {
    setName("lootEquipPanel");
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &LootEquipPanel::eventAddedToStage);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &LootEquipPanel::eventRemovedFromStage);
}

LootEquipPanel::~LootEquipPanel() = default;

void LootEquipPanel::eventAddedToStage() {
    build();
}

void LootEquipPanel::eventRemovedFromStage() {
    if (activeLootEquipPanel.lock().get() == this) activeLootEquipPanel.reset();
    // A reply that arrives now changes nothing; the next inventory load catches up.
    request_.reset();
    // Otherwise the timer would still fire, raise the level and rebuild a panel that has left the
    // stage.
    if (settleTimer_) settleTimer_->stop();
    action_ = Action::None;
}

// Builds the whole panel anew, on being added and again after each finished action. It also ends
// the running action and forgets the chosen slot, so nothing that still needs slot_ may run after
// it.
void LootEquipPanel::build() {
    activeLootEquipPanel = self<LootEquipPanel>();
    action_ = Action::None;
    slot_ = -1;
    const auto& area = Startup::DEVICE_RECT;

    removeChildren();
    // Beyond the design area too: the screen beneath must neither show nor take taps.
    if (auto mask = pf::Library::create("blackMask")) {
        mask->setPosition(art::COVER_X, art::COVER_Y);
        mask->setScaleX(art::COVER_W / 100);
        mask->setScaleY(art::COVER_H / 100);
        addChild(mask);
    }
    titleBar_ = std::make_shared<TitleBar>();
    titleBar_->setText("UPGRADE INFO", TITLE_TINT);
    titleBar_->enableBackButton();
    titleBar_->addEventListener(TitleBar::TITLE_BAR_BUTTON_CLICK, this,
                                &LootEquipPanel::closePanel);
    addChild(titleBar_);

    tile_ = LootIcon::getLootIconByID(lootAwardID);
    // For an unknown id only the mask and the title bar are shown, so the player can still go
    // back. Everything below, the button handlers included, relies on tile_ being set.
    if (!tile_) return;
    characterID_ = tile_->baseIconLabel;
    const auto character = Startup::getCharacter(characterID_);

    // The slot icons and buttons are made once and reused by later builds, so their listeners are
    // not added twice.
    if (!slotIcons_[0]) {
        for (std::size_t slot = 0; slot < slotIcons_.size(); ++slot) {
            slotIcons_[slot] = std::make_shared<LootIcon>();
            slotIcons_[slot]->setScaleX(SLOT_SCALE);
            slotIcons_[slot]->setScaleY(SLOT_SCALE);
            slotButtons_[slot] = std::make_shared<ButtonClass>();
            slotButtons_[slot]->actionID = std::to_string(slot);
            slotButtons_[slot]->setName("slot" + std::to_string(slot));
            slotButtons_[slot]->addChild(slotIcons_[slot]);
            slotButtons_[slot]->addEventListener(
                ButtonClass::BUTTON_CLICK, this, [this](pf::Event& event) {
                    if (auto* button = dynamic_cast<ButtonClass*>(event.currentTarget()))
                        eventSlot(*button);
                });
        }
    }

    const double tileY = area.y + TitleBar::ACTIVE_HEIGHT + 6;
    tile_->setPosition(area.x + 6, tileY);
    // This is the inventory's own tile, not a copy. Adding it here takes it out of its button in
    // the UPGRADES grid; closePanel has that screen rebuilt to bring it back.
    addChild(tile_);
    if (auto title = pf::Library::create("lootEquipTitle")) {
        // Stands directly to the right of the tile, so the tile must be placed first.
        title->setPosition(tile_->x() + tile_->width(), tileY);
        if (auto* art = dynamic_cast<pf::DisplayObjectContainer*>(title.get())) {
            if (auto field = art->child<pf::TextField>("title")) field->setText(tile_->title);
            if (auto field = art->child<pf::TextField>("description"))
                field->setText(tile_->getDescription());
        }
        addChild(title);
    }

    // A tile of no character (credits, or one that failed to load) has no slots to go into.
    if (character) {
        art::CaptionStyle style;
        style.font = "Aldrich";
        style.size = 18;
        style.color = NOTE_COLOUR;
        style.width = area.width;
        style.height = 28;
        auto note = art::captionField(style);
        note->setName("note");
        note->setText("[NOTE: changes take effect when " + character->name +
                      " starts a new match.]");
        note->setPosition(area.x, area.y + area.height - 28);
        addChild(note);

        // Fills the slots from the current inventory before they are added to the display.
        refreshSlots();
        const double side = LootIcon::ICON_WIDTH * SLOT_SCALE;
        const double x = area.x + (area.width - side) / 2;
        const double y = area.y + (area.height - side) / 2 - 30;
        for (std::size_t slot = 0; slot < slotButtons_.size(); ++slot) {
            // Slot 1 is centred and the others lie on either side: with a side of 70 the shifts
            // are -80, 0 and 80.
            const double shift = (static_cast<double>(slot) - 1) * (side + 10);
            slotButtons_[slot]->setPosition(x + shift, y);
            addChild(slotButtons_[slot]);
        }
    }
    buildButtons();
    HelpSystem::targetMC = self<pf::DisplayObjectContainer>();
    HelpSystem::showHelp("upgradeDetails");
}

// Makes four buttons but shows only two. The confirm and cancel buttons wait off the display until
// eventSell puts them in place of the sell button.
void LootEquipPanel::buildButtons() {
    boost_ = std::make_shared<SquareButton>("buttonSquareWide");
    boost_->setName("boostButton");
    captionBoost();
    Startup::positionToEdge(*boost_, "center");
    // Moves down from the centred position by the button's own height and a gap of 10. The sell
    // button takes its place from this one in the same way.
    boost_->setY(boost_->y() + boost_->height() + 10);
    boost_->addEventListener(ButtonClass::BUTTON_CLICK, this, &LootEquipPanel::eventBoost);
    addChild(boost_);

    sell_ = std::make_shared<SquareButton>("buttonSquareWide");
    sell_->setName("sellButton");
    captionSell();
    Startup::positionToEdge(*sell_, "center");
    sell_->setY(boost_->y() + boost_->height() + 10);
    sell_->addEventListener(ButtonClass::BUTTON_CLICK, this, &LootEquipPanel::eventSell);
    addChild(sell_);

    confirm_ = std::make_shared<SquareButton>("buttonSquare");
    confirm_->setName("confirmButton");
    confirm_->setup("SELL", "CONFIRM", ORANGE, "check");
    // Brings the square button to the height of the sell button beside it, with both axes scaled
    // alike: 60 against 120 gives 0.5. A height of zero keeps scale 1.
    const double scale = confirm_->height() > 0 ? sell_->height() / confirm_->height() : 1;
    confirm_->setScaleX(scale);
    confirm_->setScaleY(scale);
    confirm_->setPosition(sell_->x() + sell_->width() + 4, sell_->y());
    confirm_->addEventListener(ButtonClass::BUTTON_CLICK, this, &LootEquipPanel::eventConfirm);

    cancelSale_ = std::make_shared<SquareButton>("buttonSquareWide");
    cancelSale_->setName("cancelSaleButton");
    cancelSale_->setup("CANCEL SALE", "VALUE: " + cr(tile_->getSellValue()), PALE_YELLOW, "x");
    cancelSale_->setPosition(sell_->x(), sell_->y());
    cancelSale_->addEventListener(ButtonClass::BUTTON_CLICK, this,
                                  &LootEquipPanel::eventCancelSale);
}

void LootEquipPanel::captionBoost() {
    // At the top level getLevelStatus gives the word "MAX" in place of a level. eventBoost makes
    // the same test, so the grey button takes no action.
    if (tile_->getLevelStatus() == MAX)
        boost_->setup("MAX BOOST!", "MAXIMUM LEVEL REACHED", GREY, "upArrow");
    else
        boost_->setup("BOOST " + tile_->getLevelStatus(),
                      "BOOST BY " + std::to_string(tile_->levelAmount) + "% FOR " +
                          cr(tile_->getUpgradeCost()),
                      PEACH, "upArrow");
}

void LootEquipPanel::captionSell() {
    sell_->setup("SELL ", "FOR " + cr(tile_->getSellValue()), SALMON, "coin");
}

// Works in two passes: every slot is first made empty, then the inventory fills in those held by
// this character's tiles. A slot whose tile has since left therefore becomes free without separate
// bookkeeping.
void LootEquipPanel::refreshSlots() {
    for (const auto& icon : slotIcons_) {
        icon->actionNoteLarge = "equip";
        icon->actionNoteSmall.clear();
        icon->assigned = "";
        // No award is held here, which lets eventSlot tell an empty slot from one that holds the
        // tile on show.
        icon->awardID = -1;
        icon->rarity = -1;
        icon->showRarityOnly(true);
    }
    for (const auto& tile : LootIcon::lootIcons) {
        // An assignment is the character id, an underscore and the slot digit: "turbot_1" splits
        // into "turbot" and "1", which is slot 1. Other forms, a missing assignment, or digits
        // beyond 2 are skipped, which keeps the index inside slotIcons_.
        const auto parts = StringUtils::split(tile->assigned.value_or(""), '_');
        if (parts.size() != 2 || parts[0] != characterID_) continue;
        if (parts[1].size() != 1 || parts[1][0] < '0' || parts[1][0] > '2') continue;
        auto& icon = *slotIcons_[static_cast<std::size_t>(parts[1][0] - '0')];
        icon.clone(*tile);
        // Set after clone, so that the copied tile's own note does not replace it. The tile on
        // show offers to leave its slot; another tile offers to change places.
        icon.actionNoteLarge = tile == tile_ ? "unequip" : "swap";
    }
    for (const auto& icon : slotIcons_)
        icon->updateIconAppearance();
    if (tile_) tile_->updateIconAppearance();
}

void LootEquipPanel::closePanel() {
    if (auto* holder = parent()) holder->removeChild(this);
    // The tile still carries its position on this panel, so it goes back to the origin before it
    // returns to a grid cell.
    if (tile_) tile_->setPosition(0, 0);
    // A full rebuild, which takes the tile back into the grid and also clears both filters.
    if (auto upgrades = LootAwardPanel::activeLootAwardPanel.lock()) upgrades->init();
}

void LootEquipPanel::eventBoost() {
    if (action_ != Action::None || tile_->getLevelStatus() == MAX) return;
    startAction(Action::Upgrade);
}

// Sends nothing yet: it only swaps the sell button for the confirm and cancel pair, and the sale
// starts in eventConfirm. action_ stays None, so boosting or equipping is still possible
// meanwhile.
void LootEquipPanel::eventSell() {
    if (action_ != Action::None) return;
    if (sell_->parent()) removeChild(sell_.get());
    addChild(confirm_);
    addChild(cancelSale_);
}

// Also used by startAction to bring the sell button back for its progress caption. The parent
// checks make it harmless when the pair is not on the display.
void LootEquipPanel::eventCancelSale() {
    if (confirm_->parent()) removeChild(confirm_.get());
    if (cancelSale_->parent()) removeChild(cancelSale_.get());
    addChild(sell_);
}

void LootEquipPanel::eventConfirm() {
    if (action_ != Action::None) return;
    startAction(Action::Sell);
}

void LootEquipPanel::eventSlot(ButtonClass& slot) {
    if (action_ != Action::None) return;
    slot_ = std::stoi(slot.actionID);
    const auto& held = slotIcons_[static_cast<std::size_t>(slot_)];
    // Tapping the slot that already holds this tile frees it. An empty slot and one held by
    // another tile both lead to Equip; the earlier holder is cleared once the server has agreed.
    startAction(held->awardID == tile_->awardID ? Action::Unequip : Action::Equip);
}

void LootEquipPanel::startAction(Action action) {
    // Set before anything is sent, so that a second tap is refused from here on. Both captions are
    // then blanked, and the chosen action writes its own.
    action_ = action;
    boost_->setup("", "", LOOT_INACTIVE, "upArrow");
    sell_->setup("", "", LOOT_INACTIVE, "coin");
    const std::string id = std::to_string(tile_->awardID);
    switch (action) {
    case Action::Upgrade: {
        const auto& wallet = Startup::CURRENT_IAP;
        // Without a wallet the balance counts as 0. This check only saves a request: the server
        // decides as well, and its answer "cost" also leads to the store.
        const std::int32_t balance = wallet ? wallet->getCredits() : 0;
        if (balance <= tile_->getUpgradeCost()) {
            openStore();
            // Nothing was sent, so no reply will restore the panel; the captions and action_ are
            // put back here.
            captionBoost();
            captionSell();
            action_ = Action::None;
            return;
        }
        boost_->setup("UPGRADING...", "", GREY, "upArrow");
        send({{"g", "YES"}, {"a", id}});
        return;
    }
    case Action::Sell:
        // Puts the sell button back in place of the confirm pair, so that its progress caption can
        // be seen.
        eventCancelSale();
        sell_->setup("SELLING...", "", GREY, "coin");
        send({{"x", "YES"}, {"a", id}});
        return;
    case Action::Equip:
        send({{"s", characterID_ + "_" + std::to_string(slot_)}, {"a", id}});
        return;
    case Action::Unequip:
        // The word "NONE" stands where Equip sends a character and slot such as "turbot_2".
        send({{"s", "NONE"}, {"a", id}});
        return;
    case Action::None:
        return;
    }
}

// Puts the user's name and password hash before the action's own parameters. It keeps a single
// loader in request_, which is enough because action_ admits one action at a time.
void LootEquipPanel::send(const std::vector<std::pair<std::string, std::string>>& parameters) {
    UserAuthentication::Parameters all = {{"u", UserAuthentication::username},
                                          {"p", UserAuthentication::passwordHash}};
    all.insert(all.end(), parameters.begin(), parameters.end());
    request_ = std::make_shared<pf::URLLoader>();
    request_->addEventListener(pf::Event::COMPLETE, this, &LootEquipPanel::eventReply);
    request_->addEventListener(pf::IOErrorEvent::IO_ERROR, this, &LootEquipPanel::eventFailed);
    request_->load(UserAuthentication::scriptRequest(UserAuthentication::LOOT_LOAD_SCRIPT, all));
}

void LootEquipPanel::unassignSlot(std::int32_t slot) {
    clearSlot(characterID_ + "_" + std::to_string(slot));
}

// Handles the answer according to the action that was running. The reply and the action are copied
// first, because the loader is released and action_ is reset before the end.
void LootEquipPanel::eventReply() {
    const std::string reply = request_->data();
    const bool ok = reply == "ok";
    const Action action = action_;
    switch (action) {
    case Action::Upgrade:
        if (ok) {
            request_.reset();
            settleTimer_ = std::make_shared<pf::Timer>(BOOST_SETTLE_MS, 1);
            settleTimer_->addEventListener(pf::TimerEvent::TIMER, this,
                                           &LootEquipPanel::eventBoostSettled);
            settleTimer_->start();
            // Leaves early with action_ still set to Upgrade, so taps stay refused until
            // eventBoostSettled raises the level and finishes the work.
            return;
        }
        // A refusal over the price opens the store and "fail" shows a message; other answers are
        // only logged below.
        if (reply == "cost")
            openStore();
        else if (reply == "fail")
            ModalDialog::displayMessage(ACTION_FAILED, true);
        break;
    case Action::Sell:
        if (ok) {
            auto& tiles = LootIcon::lootIcons;
            const auto found = std::find(tiles.begin(), tiles.end(), tile_);
            // The tile may already have left the list, for example if the inventory was reloaded
            // meanwhile.
            if (found != tiles.end()) tiles.erase(found);
            if (auto upgrades = LootAwardPanel::activeLootAwardPanel.lock())
                upgrades->populateIcons();
        } else {
            ModalDialog::displayMessage(ACTION_FAILED, true);
        }
        break;
    case Action::Equip:
        if (ok) {
            // The slot is cleared before the tile takes it; in the reverse order clearSlot would
            // find the new assignment and remove it again. A tile moving from slot 0 to 2 needs no
            // more, since its single assignment is overwritten and slot 0 shows as free at the
            // next refresh.
            unassignSlot(slot_);
            tile_->assigned = characterID_ + "_" + std::to_string(slot_);
            tile_->actionNoteLarge = "active";
            tile_->updateIconAppearance();
        } else {
            ModalDialog::displayMessage(ACTION_FAILED, true);
        }
        break;
    case Action::Unequip:
        if (ok)
            unassignSlot(slot_);
        else
            ModalDialog::displayMessage(ACTION_FAILED, true);
        break;
    case Action::None:
        return;
    }
    if (!ok) std::cerr << "UPGRADE INFO: the data server answered '" << reply << "'.\n";
    // The balance is asked for after refusals too, since the local figure may be what was out of
    // date.
    rereadBalance();
    request_.reset();
    if (action == Action::Sell) {
        // The panel closes after a sale whatever the answer was, so it never goes on showing a
        // tile that has been sold.
        closePanel();
        return;
    }
    settle();
}

void LootEquipPanel::eventFailed() {
    std::cerr << "UPGRADE INFO: the data server could not be reached.\n";
    ModalDialog::displayMessage(ACTION_FAILED, true);
    // No tile has been changed at this point; releasing the loader and clearing action_ lets the
    // player try again.
    request_.reset();
    action_ = Action::None;
}

void LootEquipPanel::eventBoostSettled() {
    // The new level is counted locally, without loading the inventory again, so this must run once
    // for each confirmed boost. The timer is made to fire a single time.
    ++tile_->currentLevel;
    tile_->updateIconAppearance();
    rereadBalance();
    settle();
}

void LootEquipPanel::settle() {
    // Brings the slots up to date even for a tile without a character, where build skips them. The
    // build that follows makes new captions and sets action_ back to None.
    refreshSlots();
    build();
}

} // namespace vz
