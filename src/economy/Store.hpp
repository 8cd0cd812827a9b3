#pragma once

#include "core/ProductTable.hpp"
#include "platform/http.hpp"
#include "platform/lifetime.hpp"

#include <memory>
#include <string>
#include <vector>

namespace vz::art {
class TimelineClip;
}

namespace vz {

class CreditsLedger;
class StoreScreen;

// The store and the web purchase of one wallet. The product list comes from credits.php over the
// wallet's one request slot; a purchase is registered with transaction.php, which answers with a
// token, and paid on the data server's page purchaseCredits.html in the system browser. The game
// never learns the payment's outcome: CONTINUE reads the balance again.
//
// Every failure ends in the purchase status screen; none changes the balance.
class Store : public platform::Lifetime {
public:
    // The status screen's button: what one click on it does.
    enum class Mode { Ok, Cancel, LoginCancel };

    static inline const std::string TRY_LATER = "PLEASE TRY LATER";
    static inline const std::string TRY_LATER_TEXT =
        "Something unexpected happened when trying to contact Vocabrazor. Please try again later.";
    static inline const std::string NO_SERVER_TEXT =
        "The Vocabrazor server could not be reached. Please check your connection and try again "
        "later.";
    static inline const std::string LOG_IN = "PLEASE LOG IN";
    static inline const std::string LOG_IN_CREDITS_TEXT =
        "Wait! In order to purchase credits on this computer, you need to be logged in to "
        "Vocabrazor.\n\nTo log in or create a new account, return to the main menu and click the "
        "login button at the bottom of the screen.";
    static inline const std::string LOG_IN_LOOT_TEXT =
        "Wait! In order to purchase Loot Tiles, you need to be logged in to Vocabrazor.\n\nTo log "
        "in or create a new account, return to the main menu and select the login button at the "
        "bottom of the screen.";
    static inline const std::string IN_PROGRESS = "PURCHASE IN PROGRESS";
    static inline const std::string SUBMITTING_TEXT = "Submitting purchase information...";
    static inline const std::string REDIRECT_TEXT =
        "You are being redirected to your web browser to complete this purchase. When you have "
        "completed your purchase, return here and select CONTINUE below.";
    static inline const std::string FAILED = "PURCHASE FAILED";
    static inline const std::string NO_CONNECTION_TEXT =
        "Sorry! We are unable to connect to Vocabrazor to begin your purchase. Please try again "
        "later.";
    static inline const std::string PURCHASE_SOURCE = "PRETRANSACTION";

    // The store screen waits for the first product list, the status screen for its first showing.
    explicit Store(std::shared_ptr<CreditsLedger> ledger);
    ~Store() override;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Fetches the product list, then shows the store, or a status screen when the list cannot be
    // had or nobody is logged in.
    void showPurchaseScreen();
    void hidePurchaseScreen();
    bool showing() const;
    void buildPurchaseScreen();
    void showStatusScreen(const std::string& title, const std::string& text, Mode mode);

    const std::vector<Product>& products() const { return products_; }
    const std::shared_ptr<StoreScreen>& storeScreen() const { return storeScreen_; }
    // None until it is first shown.
    const std::shared_ptr<art::TimelineClip>& statusScreen() const { return statusScreen_; }
    // The token of the purchase under way; "" until transaction.php has answered.
    const std::string& transactionToken() const { return token_; }

private:
    void eventProductList(const std::string* reply);
    void eventProductChosen(int position);
    void eventPurchaseAnswer();
    void eventPurchaseFailure(platform::IOErrorEvent& event);
    void eventAction();
    void closeStatusScreen();
    art::TimelineClip& statusScreenArt();

    std::shared_ptr<CreditsLedger> ledger_;
    std::vector<Product> products_;
    std::shared_ptr<StoreScreen> storeScreen_;
    std::shared_ptr<art::TimelineClip> statusScreen_;
    Mode mode_ = Mode::LoginCancel;
    Product purchase_;
    std::string token_;
    std::shared_ptr<platform::URLLoader> purchaseLoader_;
};

} // namespace vz
