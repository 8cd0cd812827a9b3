/*
 * Asks the player to confirm a bulk sale and carries it out. The constructor copies the ids and
 * the value from the active LootAwardPanel, so that screen must have its totals ready first. A
 * confirmed sale sends one request, and both the reply and a connection error end in finish, which
 * updates the inventory or shows an error and then closes the menu.
 */
#include "economy/LootBulkSell.hpp"

#include "core/UserAuthentication.hpp"
#include "economy/CreditsDisplay.hpp"
#include "economy/LootAwardPanel.hpp"
#include "economy/Lootbox.hpp"
#include "platform/http.hpp"
#include "platform/text_field.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/SquareButton.hpp"

#include <iostream>

namespace vz {

namespace pf = vz::platform;
using namespace caption;

namespace {

std::string question(const LootAwardPanel& totals) {
    const std::string count = std::to_string(totals.bulkSellCount);
    const std::int32_t rarest = totals.valuableSaleItems;
    // Only rarity 3 and above is mentioned by name; 0 to 2 get the plain question. The upper bound
    // keeps the index inside rarityNames.
    if (rarest > 2 && rarest < static_cast<std::int32_t>(Lootbox::rarityNames.size()))
        return "Sell these " + count + " items, some of which are " +
               Lootbox::rarityNames[static_cast<std::size_t>(rarest)] + "?";
    return "Sell these " + count + " items?";
}

} // namespace

LootBulkSell::LootBulkSell() : MenuClass("lootBulkSellMenu") {
    setName("lootBulkSell");
    sellButton_ = child<SquareButton>("sellButton");
    cancelButton_ = child<SquareButton>("cancelButton");
    const auto upgrades = LootAwardPanel::activeLootAwardPanel.lock();
    if (upgrades) {
        // A copy, so the request sells what the player was asked about even if the screen's
        // filters change later.
        ids_ = upgrades->bulkSellIDs;
        if (auto text = child<pf::TextField>("sellText")) text->setText(question(*upgrades));
    }
    // With no active screen the dialog still opens, with a value of 0 and no ids.
    const std::int32_t value = upgrades ? upgrades->bulkSellValue : 0;
    if (sellButton_) {
        sellButton_->setup("SELL ITEMS",
                           "FOR " + CreditsDisplay::compressNumber(std::to_string(value)) +
                               " CREDITS",
                           AMBER, "coin");
        sellButton_->addEventListener(ButtonClass::BUTTON_CLICK, this, &LootBulkSell::eventSell);
    }
    if (cancelButton_) {
        cancelButton_->setup("CANCEL", "DO NOT SELL THESE ITEMS", BULK_SALE_IDLE, "x");
        cancelButton_->addEventListener(ButtonClass::BUTTON_CLICK, this,
                                        [this](pf::Event&) { closeMenu(); });
    }
}

LootBulkSell::~LootBulkSell() = default;

void LootBulkSell::eventSell() {
    // The flag is never cleared, so one dialog sends at most one sale however often the button is
    // tapped.
    if (sent_) return;
    sent_ = true;
    // Once the request is on its way, closing the menu would not take the sale back.
    if (cancelButton_) cancelButton_->setVisible(false);
    sellButton_->setup("SELLING ITEMS", "PLEASE WAIT...", BULK_SALE_IDLE, "coin");
    request_ = std::make_shared<pf::URLLoader>();
    request_->addEventListener(pf::Event::COMPLETE, this, &LootBulkSell::eventReply);
    request_->addEventListener(pf::IOErrorEvent::IO_ERROR, this, &LootBulkSell::eventFailed);
    request_->load(UserAuthentication::scriptRequest(UserAuthentication::LOOT_LOAD_SCRIPT,
                                                     {{"u", UserAuthentication::username},
                                                      {"p", UserAuthentication::passwordHash},
                                                      {"b", ids_}}));
}

void LootBulkSell::eventReply() {
    // A completed request is not enough: only the exact answer "ok" counts as a sale. The data is
    // read before finish, which releases the loader.
    const bool sold = request_->data() == "ok";
    if (!sold) std::cerr << "The bulk sale was refused: '" << request_->data() << "'.\n";
    finish(sold);
}

void LootBulkSell::eventFailed() {
    std::cerr << "The bulk sale could not reach the data server.\n";
    finish(false);
}

void LootBulkSell::finish(bool sold) {
    request_.reset();
    if (sold) {
        // The tiles leave the inventory only here, after the server's agreement; a refused or
        // failed sale leaves them untouched.
        if (auto upgrades = LootAwardPanel::activeLootAwardPanel.lock()) upgrades->sellAllItems();
    } else {
        ModalDialog::displayMessage(SALE_FAILED, true);
    }
    closeMenu();
}

} // namespace vz
