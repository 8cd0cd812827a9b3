#include "economy/IAP.hpp"

#include "economy/CreditsLedger.hpp"
#include "online/UserAuthentication.hpp"
#include "platform/application.hpp"
#include "platform/crypto.hpp"
#include "platform/runtime.hpp"
#include "platform/value.hpp"
#include "shell/Startup.hpp"
#include "ui/ModalDialog.hpp"

#include <iostream>

namespace vz {

namespace pf = vz::platform;

namespace {

const std::string STORE_UNAVAILABLE = "The credits store is not open yet.";

// A new id for each run, from a random number and the shared salt; never stored.
std::string anonymousId() {
    return pf::sha1Hex(pf::encodeJson(pf::Value(pf::runtime().random())) +
                       UserAuthentication::magicWord());
}

} // namespace

IAP::IAP() : ledger_(std::make_shared<CreditsLedger>()) {
    if (idNotLoggedIn == "no") idNotLoggedIn = anonymousId();
    ledger_->sendBalanceRead();
}

IAP::~IAP() {
    ledger_->retire();
}

void IAP::resetShared() {
    CreditsLedger::dropRequestsInFlight();
    idNotLoggedIn = "no";
}

std::int32_t IAP::getCredits(bool refresh) {
    return ledger_->getCredits(refresh);
}

std::int32_t IAP::adjustCredits(std::int32_t change) {
    return ledger_->adjustCredits(change);
}

bool IAP::isProcessingCreditTransaction() const {
    return ledger_->busy();
}

bool IAP::creditsReadyToView() const {
    return ledger_->creditsReadyToView;
}

std::int32_t IAP::localCredits() const {
    return ledger_->localCredits;
}

std::int32_t IAP::pendingCredits() const {
    return ledger_->pendingCredits;
}

std::int32_t IAP::serverCredits() const {
    return ledger_->serverCredits;
}

std::int32_t IAP::pendingCreditsInTransaction() const {
    return ledger_->pendingCreditsInTransaction;
}

void IAP::showPurchaseScreen() {
    if (isPurchaseScreenShowing() || !Startup::ACTIVE_STAGE) return;
    std::cerr << STORE_UNAVAILABLE << "\n";
    auto dialog = std::make_shared<ModalDialog>();
    dialog->displayDialog(STORE_UNAVAILABLE, true);
    Startup::ACTIVE_STAGE->addChild(dialog);
    purchaseScreen_ = dialog;
}

bool IAP::isPurchaseScreenShowing() const {
    auto dialog = purchaseScreen_.lock();
    return dialog && dialog->parent();
}

void IAP::hideAd() {
    auto& video = platform::Application::current().rewardedVideo();
    if (video.isAvailable()) video.dismiss();
}

} // namespace vz
