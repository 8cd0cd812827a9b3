/*
 * Joins the credits ledger, the store and the rewarded-video wrapper behind one wallet object.
 * Balance calls go straight to the ledger, store calls to the store and ad calls to the wrapper,
 * so the wallet keeps no balance of its own. The store is built on the same ledger that answers
 * the balance calls.
 */
#include "economy/IAP.hpp"

#include "core/CreditsLedger.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/Store.hpp"
#include "economy/Tapjoy.hpp"
#include "platform/crypto.hpp"
#include "platform/runtime.hpp"
#include "platform/value.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

// A new id for each run, from a random number and the shared salt; never stored.
std::string anonymousId() {
    return pf::sha1Hex(pf::encodeJson(pf::Value(pf::runtime().random())) +
                       UserAuthentication::magicWord());
}

} // namespace

IAP::IAP() {
    // Only the starting value "no" is replaced, so a wallet made later in the same run keeps the
    // id. This happens before updateAdUserID runs below.
    if (idNotLoggedIn == "no") idNotLoggedIn = anonymousId();
    ledger_ = std::make_shared<CreditsLedger>();
    store_ = std::make_unique<Store>(ledger_);
    tapjoy_ = std::make_shared<Tapjoy>();
    updateAdUserID();
    tapjoy_->connect(AD_PLACEMENT);
    ledger_->sendBalanceRead();
}

IAP::~IAP() {
    // The ledger is held by a shared pointer and may outlive the wallet, so it is told explicitly
    // that this wallet is done with it.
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
    store_->showPurchaseScreen();
}

void IAP::hidePurchaseScreen() {
    store_->hidePurchaseScreen();
}

bool IAP::isPurchaseScreenShowing() {
    // Asks the current wallet of Startup, not the object it may be called on; without a wallet the
    // answer is false.
    return Startup::CURRENT_IAP && Startup::CURRENT_IAP->store_->showing();
}

void IAP::updateAdUserID() {
    tapjoy_->setUserID();
}

void IAP::showAd() {
    tapjoy_->displayAd();
}

void IAP::hideAd() {
    tapjoy_->dismissAd();
}

} // namespace vz
