#include "battle/GameScreen.hpp"
#include "content/Character.hpp"
#include "content/TileBoard.hpp"
#include "economy/IAP.hpp"
#include "shell/Startup.hpp"
#include "shell/TurnData.hpp"
#include "ui/ButtonClass.hpp"

#include <array>
#include <cmath>

namespace vz {

namespace pf = vz::platform;

// The handlers of one burst, so the heal and the energy burst share every step.
struct GameScreen::BurstHandlers {
    using Handler = void (GameScreen::*)();
    Handler clicked, retry, success, insufficient, fail;
};

namespace {

const std::string READY = "ready";
const std::string PROCESSING = "processing";
const std::string ERROR_LABEL = "error";
constexpr double FLASH_OPACITY = 0.75;

const std::string* const WALLET_EVENTS[] = {&IAP::CREDITS_UPDATED, &IAP::CREDITS_INSUFFICIENT,
                                            &IAP::CREDITS_UPDATE_FAILED};

} // namespace

const GameScreen::BurstHandlers& GameScreen::handlersOf(Burst burst) {
    static const BurstHandlers heal{
        &GameScreen::eventHealButtonClicked, &GameScreen::eventHealButtonListenForRetry,
        &GameScreen::eventHealButtonChargeSuccess, &GameScreen::eventHealButtonChargeInsufficient,
        &GameScreen::eventHealButtonChargeFail};
    static const BurstHandlers energy{
        &GameScreen::eventEnergyButtonClicked, &GameScreen::eventEnergyButtonListenForRetry,
        &GameScreen::eventEnergyButtonChargeSuccess,
        &GameScreen::eventEnergyButtonChargeInsufficient, &GameScreen::eventEnergyButtonChargeFail};
    return burst == Burst::Heal ? heal : energy;
}

const pf::DisplayObjectPtr& GameScreen::burstButton(Burst burst) const {
    return burst == Burst::Heal ? healBurstButton : energyBurstButton;
}

void GameScreen::playBurstLabel(Burst burst, const std::string& label) {
    auto* holder = dynamic_cast<pf::DisplayObjectContainer*>(burstButton(burst).get());
    auto art = holder && holder->numChildren() > 0
                   ? std::dynamic_pointer_cast<pf::MovieClip>(holder->getChildAt(0))
                   : nullptr;
    if (art && art->hasLabel(label)) art->gotoAndPlay(label);
}

void GameScreen::detachBurstClicks() {
    for (Burst burst : {Burst::Heal, Burst::Energy}) {
        if (const auto& button = burstButton(burst)) {
            button->removeEventListener(ButtonClass::BUTTON_CLICK, this, handlersOf(burst).clicked);
        }
    }
}

void GameScreen::refreshBurstButtons() {
    detachBurstClicks();
    const Character& player = *playerCharacter;
    // At the healing cap a heal would be charged and add nothing: none is offered.
    const bool healFull =
        player.curHealth >= player.maxHealth || player.curHealth >= player.maxHealingLevel;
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

void GameScreen::listenForWallet(Burst burst, bool retry, bool on) {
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

void GameScreen::purchaseBurst(Burst burst) {
    if (HELP_ENABLED || !allowInterfaceActions || shotInFlight_ || !Startup::CURRENT_IAP) return;
    allowInterfaceActions = false;
    const std::int32_t cost =
        burst == Burst::Heal ? Startup::HEAL_BURST_COST : Startup::ENERGY_BURST_COST;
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

void GameScreen::retryBurst(Burst burst) {
    allowInterfaceActions = true;
    listenForWallet(burst, true, false);
    purchaseBurst(burst);
}

void GameScreen::burstChargeAnswered(Burst burst) {
    allowInterfaceActions = true;
    listenForWallet(burst, false, false);
    burstWallet_.reset();
}

bool GameScreen::burstWalletAnswered() const {
    const auto wallet = burstWallet_.lock();
    return !wallet || !wallet->isProcessingCreditTransaction();
}

void GameScreen::endBurstPurchases() {
    detachBurstClicks();
    for (Burst burst : {Burst::Heal, Burst::Energy}) {
        listenForWallet(burst, true, false);
        listenForWallet(burst, false, false);
    }
    burstWallet_.reset();
}

void GameScreen::burstChargeInsufficient(Burst burst) {
    burstChargeAnswered(burst);
    if (Startup::CURRENT_IAP) Startup::CURRENT_IAP->showPurchaseScreen();
}

void GameScreen::burstChargeFail(Burst burst) {
    burstChargeAnswered(burst);
    playBurstLabel(burst, ERROR_LABEL);
}

void GameScreen::burstChargeSuccess(Burst burst) {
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
        player.adjustHealth(std::ceil(player.maxHealth / 4));
        updateHealthReadouts();
    } else {
        player.adjustEnergy(std::ceil(player.maxEnergy / 4));
        updateEnergyReadouts();
    }
    dismissReloadButton();
}

void GameScreen::eventHealButtonClicked() {
    purchaseBurst(Burst::Heal);
}
void GameScreen::eventHealButtonListenForRetry() {
    retryBurst(Burst::Heal);
}
void GameScreen::eventHealButtonChargeSuccess() {
    if (burstWalletAnswered()) burstChargeSuccess(Burst::Heal);
}
void GameScreen::eventHealButtonChargeInsufficient() {
    if (burstWalletAnswered()) burstChargeInsufficient(Burst::Heal);
}
void GameScreen::eventHealButtonChargeFail() {
    if (burstWalletAnswered()) burstChargeFail(Burst::Heal);
}
void GameScreen::eventEnergyButtonClicked() {
    purchaseBurst(Burst::Energy);
}
void GameScreen::eventEnergyButtonListenForRetry() {
    retryBurst(Burst::Energy);
}
void GameScreen::eventEnergyButtonChargeSuccess() {
    if (burstWalletAnswered()) burstChargeSuccess(Burst::Energy);
}
void GameScreen::eventEnergyButtonChargeInsufficient() {
    if (burstWalletAnswered()) burstChargeInsufficient(Burst::Energy);
}
void GameScreen::eventEnergyButtonChargeFail() {
    if (burstWalletAnswered()) burstChargeFail(Burst::Energy);
}

} // namespace vz
