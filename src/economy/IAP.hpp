#pragma once

#include "platform/event_dispatcher.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace vz {

class CreditsLedger;
class Store;
class Tapjoy;

// The credits wallet: the one object is CURRENT_IAP of Startup, made at start-up and anew at
// log-in and log-out. Logged in means UserAuthentication::hasAuthenticated at the moment of each
// call. Its events are raised on the root container (ACTIVE_STAGE of Startup), never on itself;
// their names are CreditsLedger's.
class IAP : public platform::EventDispatcher {
public:
    // The anonymous advertising id of this run; "no" until the first wallet makes it.
    static inline std::string idNotLoggedIn = "no";
    // Puts this class's shared state back as it starts.
    static void resetShared();

    // Reads the stored balances and asks the data server for the balance.
    IAP();
    ~IAP() override;

    // The balance to show; refresh asks the data server again (when no request is in flight) and
    // marks the server balance not ready until it answers.
    std::int32_t getCredits(bool refresh = false);
    // Applies a signed change: 1 done at once, 0 sent to the data server (an event follows),
    // -1 not enough credits (nothing changed), -2 busy (a spend is refused, an earning waits).
    std::int32_t adjustCredits(std::int32_t change);
    bool isProcessingCreditTransaction() const;
    bool creditsReadyToView() const;

    std::int32_t localCredits() const;
    std::int32_t pendingCredits() const;
    std::int32_t serverCredits() const;
    std::int32_t pendingCreditsInTransaction() const;

    // The store: fetches the product list, then shows the store, or the purchase status screen
    // when the list cannot be had or nobody is logged in.
    void showPurchaseScreen();
    void hidePurchaseScreen();
    // A wallet exists and its store screen is on the display tree.
    static bool isPurchaseScreenShowing();
    Store& store() { return *store_; }

    // The placement the wallet's rewarded-video wrapper preloads.
    static inline const std::string AD_PLACEMENT = "matchEndVideo";
    // Gives the rewarded-video wrapper the current user id.
    void updateAdUserID();
    // Shows a rewarded video when one is ready; otherwise nothing.
    void showAd();
    // Dismisses rewarded-video content that is ready; otherwise nothing.
    void hideAd();
    const std::shared_ptr<Tapjoy>& tapjoyInterface() const { return tapjoy_; }

private:
    std::shared_ptr<CreditsLedger> ledger_;
    std::unique_ptr<Store> store_;
    std::shared_ptr<Tapjoy> tapjoy_;
};

} // namespace vz
