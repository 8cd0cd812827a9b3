/*
 * Sells the two bursts of the battle, health and energy, for credits. Both run through the same
 * steps, chosen by a Burst value, while a handler table supplies the member functions that each
 * registers as listeners. A click locks the interface and asks the wallet for the cost; the answer
 * comes at once as a return value or later as a wallet event on the stage. Every answer unlocks
 * the interface and removes its listeners before acting on the result.
 */
#include "battle/BattleScreen.hpp"
#include "content/Character.hpp"
#include "content/TileBoard.hpp"
#include "core/CreditsLedger.hpp"
#include "core/Startup.hpp"
#include "core/TurnData.hpp"
#include "economy/IAP.hpp"
#include "ui/ButtonClass.hpp"

#include <array>
#include <cmath>

namespace vz {

namespace pf = vz::platform;

// The handlers of one burst, so the heal and the energy burst share every step.
struct BattleScreen::BurstHandlers {
    using Handler = void (BattleScreen::*)();
    // The order matters: handlersOf fills these fields by position.
    Handler clicked, retry, success, insufficient, fail;
};

namespace {

const std::string READY = "ready";
const std::string PROCESSING = "processing";
const std::string ERROR_LABEL = "error";
constexpr double FLASH_OPACITY = 0.75;

// The order must match the success, insufficient, fail array in listenForWallet, which is read
// with the same index; swapping two entries would treat a refused charge as a paid one.
const std::string* const WALLET_EVENTS[] = {&CreditsLedger::CREDITS_UPDATED,
                                            &CreditsLedger::CREDITS_INSUFFICIENT,
                                            &CreditsLedger::CREDITS_UPDATE_FAILED};

} // namespace

// Each burst needs member functions of its own because the handlers take no argument that could
// name the burst, and removing a listener has to name the same function that was added.
const BattleScreen::BurstHandlers& BattleScreen::handlersOf(Burst burst) {
    static const BurstHandlers heal{
        &BattleScreen::eventHealButtonClicked, &BattleScreen::eventHealButtonListenForRetry,
        &BattleScreen::eventHealButtonChargeSuccess,
        &BattleScreen::eventHealButtonChargeInsufficient, &BattleScreen::eventHealButtonChargeFail};
    static const BurstHandlers energy{&BattleScreen::eventEnergyButtonClicked,
                                      &BattleScreen::eventEnergyButtonListenForRetry,
                                      &BattleScreen::eventEnergyButtonChargeSuccess,
                                      &BattleScreen::eventEnergyButtonChargeInsufficient,
                                      &BattleScreen::eventEnergyButtonChargeFail};
    return burst == Burst::Heal ? heal : energy;
}

const pf::DisplayObjectPtr& BattleScreen::burstButton(Burst burst) const {
    return burst == Burst::Heal ? healBurstButton : energyBurstButton;
}

// Plays the label on the button's first child. A missing button, a child that is no clip or an
// unknown label leaves the art as it is.
void BattleScreen::playBurstLabel(Burst burst, const std::string& label) {
    auto* holder = dynamic_cast<pf::DisplayObjectContainer*>(burstButton(burst).get());
    auto art = holder && holder->numChildren() > 0
                   ? std::dynamic_pointer_cast<pf::MovieClip>(holder->getChildAt(0))
                   : nullptr;
    if (art && art->hasLabel(label)) art->gotoAndPlay(label);
}

void BattleScreen::detachBurstClicks() {
    for (Burst burst : {Burst::Heal, Burst::Energy}) {
        if (const auto& button = burstButton(burst)) {
            button->removeEventListener(ButtonClass::BUTTON_CLICK, this, handlersOf(burst).clicked);
        }
    }
}

void BattleScreen::refreshBurstButtons() {
    // Old click listeners go first, so a button that is no longer ready stops selling.
    detachBurstClicks();
    const Character& player = *playerCharacter;
    // At the healing cap a heal would be charged and add nothing: none is offered.
    const bool healFull =
        player.curHealth >= player.maxHealth || player.curHealth >= player.maxHealingLevel;
    // Full energy is tested before the turn: at 50 of 50 with an action already made, the label is
    // unavailableFull.
    const std::string energyLabel = player.curEnergy >= player.maxEnergy ? "unavailableFull"
                                    : turnActionMade                     ? "unavailableTurn"
                                                                         : READY;
    for (const auto& [burst, label] : {std::pair{Burst::Heal, healFull ? "unavailable" : READY},
                                       std::pair{Burst::Energy, energyLabel}}) {
        playBurstLabel(burst, label);
        const auto& button = burstButton(burst);
        if (label == READY && button) {
            button->addEventListener(ButtonClass::BUTTON_CLICK, this, handlersOf(burst).clicked);
        }
    }
}

// With retry set, one handler answers all three events, since each of them is a reason to ask the
// wallet again; otherwise each event gets its own answer. Removal must pass the same retry value
// as the call that added the listeners.
void BattleScreen::listenForWallet(Burst burst, bool retry, bool on) {
    auto& root = Startup::ACTIVE_STAGE;
    if (!root) return;
    const BurstHandlers& handlers = handlersOf(burst);
    for (std::size_t i = 0; i < std::size(WALLET_EVENTS); ++i) {
        const BurstHandlers::Handler answer =
            retry ? handlers.retry
                  : std::array{handlers.success, handlers.insufficient, handlers.fail}[i];
        if (on) {
            root->addEventListener(*WALLET_EVENTS[i], this, answer);
        } else {
            root->removeEventListener(*WALLET_EVENTS[i], this, answer);
        }
    }
}

void BattleScreen::purchaseBurst(Burst burst) {
    if (HELP_ENABLED || !allowInterfaceActions || shotInFlight_ || !Startup::CURRENT_IAP) return;
    // Locked until an answer arrives, so a second click cannot start another charge meanwhile.
    allowInterfaceActions = false;
    const std::int32_t cost =
        burst == Burst::Heal ? Startup::HEAL_BURST_COST : Startup::ENERGY_BURST_COST;
    // Spending is a negative adjustment: a cost of 5 is passed as -5. Of the replies, -1 means too
    // few credits, -2 waits for the next wallet event and asks again, 0 waits for the answer to
    // this charge, and other values count as paid.
    switch (Startup::CURRENT_IAP->adjustCredits(-cost)) {
    case -1:
        burstChargeInsufficient(burst);
        break;
    case -2:
        listenForWallet(burst, true, true);
        playBurstLabel(burst, PROCESSING);
        break;
    case 0:
        burstWallet_ = Startup::CURRENT_IAP;
        listenForWallet(burst, false, true);
        playBurstLabel(burst, PROCESSING);
        break;
    default:
        burstChargeSuccess(burst);
        break;
    }
}

void BattleScreen::retryBurst(Burst burst) {
    // Unlocking comes first because purchaseBurst returns at once while allowInterfaceActions is
    // false. The retry listeners also go before the new attempt, which may add them again.
    allowInterfaceActions = true;
    listenForWallet(burst, true, false);
    purchaseBurst(burst);
}

// Common end of a charge. It also runs when the wallet replied at once, in which case no listeners
// had been added.
void BattleScreen::burstChargeAnswered(Burst burst) {
    allowInterfaceActions = true;
    listenForWallet(burst, false, false);
    burstWallet_.reset();
}

// The wallet is held weakly, and one that is gone counts as answered, so the interface does not
// stay locked. While it is still processing, the event is ignored and the listeners stay for the
// next one.
bool BattleScreen::burstWalletAnswered() const {
    const auto wallet = burstWallet_.lock();
    return !wallet || !wallet->isProcessingCreditTransaction();
}

// Removes both sets of listeners without asking which was added, so it fits whatever stage a
// purchase has reached.
void BattleScreen::endBurstPurchases() {
    detachBurstClicks();
    for (Burst burst : {Burst::Heal, Burst::Energy}) {
        listenForWallet(burst, true, false);
        listenForWallet(burst, false, false);
    }
    burstWallet_.reset();
}

// The listeners are gone before the purchase screen opens, so credits bought there do not complete
// this burst; it takes another click.
void BattleScreen::burstChargeInsufficient(Burst burst) {
    burstChargeAnswered(burst);
    if (Startup::CURRENT_IAP) Startup::CURRENT_IAP->showPurchaseScreen();
}

void BattleScreen::burstChargeFail(Burst burst) {
    burstChargeAnswered(burst);
    playBurstLabel(burst, ERROR_LABEL);
}

void BattleScreen::burstChargeSuccess(Burst burst) {
    burstChargeAnswered(burst);
    Character& player = *playerCharacter;
    const bool heal = burst == Burst::Heal;
    if (tileBoard_) {
        saveGameData(
            std::string(heal ? TurnData::ACTION_HEAL_BURST : TurnData::ACTION_ENERGY_BURST), "0",
            tileBoard_->GetAllLetters({0, 1, 2}, true, true));
    }
    Startup::addFlash(FLASH_OPACITY, 0, 0, 0, heal ? "Green" : "Teal", FLASH_OPACITY);
    if (heal) {
        // The gain is a quarter of the maximum: 100 gives 25.
        player.adjustHealth(std::ceil(player.maxHealth / 4));
        updateHealthReadouts();
    } else {
        player.adjustEnergy(std::ceil(player.maxEnergy / 4));
        updateEnergyReadouts();
    }
    dismissReloadButton();
}

void BattleScreen::eventHealButtonClicked() {
    purchaseBurst(Burst::Heal);
}
void BattleScreen::eventHealButtonListenForRetry() {
    retryBurst(Burst::Heal);
}
// The charge handlers wait until the wallet has finished; the retry handlers need no such check,
// because purchaseBurst asks the wallet afresh.
void BattleScreen::eventHealButtonChargeSuccess() {
    if (burstWalletAnswered()) burstChargeSuccess(Burst::Heal);
}
void BattleScreen::eventHealButtonChargeInsufficient() {
    if (burstWalletAnswered()) burstChargeInsufficient(Burst::Heal);
}
void BattleScreen::eventHealButtonChargeFail() {
    if (burstWalletAnswered()) burstChargeFail(Burst::Heal);
}
void BattleScreen::eventEnergyButtonClicked() {
    purchaseBurst(Burst::Energy);
}
void BattleScreen::eventEnergyButtonListenForRetry() {
    retryBurst(Burst::Energy);
}
void BattleScreen::eventEnergyButtonChargeSuccess() {
    if (burstWalletAnswered()) burstChargeSuccess(Burst::Energy);
}
void BattleScreen::eventEnergyButtonChargeInsufficient() {
    if (burstWalletAnswered()) burstChargeInsufficient(Burst::Energy);
}
void BattleScreen::eventEnergyButtonChargeFail() {
    if (burstWalletAnswered()) burstChargeFail(Burst::Energy);
}

} // namespace vz
