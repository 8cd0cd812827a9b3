/*
 * Carries a purchase from the product list to the payment page and reports each step on one
 * reusable status screen. showPurchaseScreen asks the ledger for the list, and eventProductList
 * either shows the store or explains why it cannot. A chosen product is registered with the
 * server; the answer yields a token, which goes into the address opened in the browser. The mode
 * given with each status text decides how the button looks and whether a click on it also reads
 * the balance.
 */
#include "economy/Store.hpp"

#include "art/TimelineClip.hpp"
#include "core/CreditsLedger.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/StoreScreen.hpp"
#include "platform/navigate.hpp"
#include "platform/text_field.hpp"
#include "ui/CursorClass.hpp"
#include "ui/SquareButton.hpp"

#include <iostream>

namespace vz {

namespace pf = vz::platform;

namespace {

// What follows this prefix in the answer is the token: "OK:abc" gives "abc".
const std::string OK_PREFIX = "OK:";
const std::string LOOT_BOX = "lootboxScreen";
// Ends with a line break because the payment address is appended directly to it.
const std::string NO_BROWSER_TEXT =
    "Your web browser could not be opened to complete this purchase. To pay, open this address "
    "in your browser (select it and press Ctrl+C to copy it), then return here and select "
    "CONTINUE below:\n";

struct ModeLook {
    const char* title;
    const char* subtitle;
    std::uint32_t tint;
    const char* icon;
    double titleOffset;
};

// LoginCancel leaves the switch and is returned below it, so every path gives a look. The looks
// are static, so the returned reference stays valid.
const ModeLook& lookOf(Store::Mode mode) {
    static const ModeLook OK{"CONTINUE", "TRANSACTION COMPLETE", caption::STORE_CONTINUE, "check",
                             0};
    static const ModeLook CANCEL{"CANCEL", "", caption::STORE_CANCEL, "x", 8};
    static const ModeLook LOGIN_CANCEL{"CONTINUE", "", caption::STORE_CONTINUE, "check", 8};
    switch (mode) {
    case Store::Mode::Ok:
        return OK;
    case Store::Mode::Cancel:
        return CANCEL;
    case Store::Mode::LoginCancel:
        break;
    }
    return LOGIN_CANCEL;
}

bool loggedIn() {
    return UserAuthentication::hasAuthenticated;
}

// Does nothing for an object that is not on display, so callers need not check first.
void removeFromParent(pf::DisplayObject& object) {
    if (auto* holder = object.parent()) holder->removeChild(&object);
}

// The text after the answer's first ":", the whole answer when it has none.
std::string reasonOf(const std::string& answer) {
    const auto colon = answer.find(':');
    return colon == std::string::npos ? answer : answer.substr(colon + 1);
}

// The values travel in the query of the address, since the browser is given nothing but this one
// string.
std::string paymentPage(const Product& product, const std::string& token) {
    const auto request = UserAuthentication::scriptRequest(
        UserAuthentication::PROCESS_CC_SCRIPT, {{"a", std::to_string(product.price)},
                                                {"e", token},
                                                {"i", std::to_string(product.productId)},
                                                {"c", std::to_string(product.credits)},
                                                {"l", std::to_string(product.lootTiles)}});
    return request.url + "?" + request.data.toString();
}

} // namespace

Store::Store(std::shared_ptr<CreditsLedger> ledger)
    : ledger_(std::move(ledger)), products_(ProductTable::initial()) {}

Store::~Store() = default;

void Store::showPurchaseScreen() {
    // The reply can arrive after this store is gone. The token is tested before any member is
    // touched, because the captured pointer would then be dangling.
    const bool sent =
        ledger_->sendProductList([token = lifetimeToken(), this](const std::string* reply) {
            if (!token.expired()) eventProductList(reply);
        });
    // When nothing was sent no reply will follow, so the player is told here.
    if (!sent) showStatusScreen(TRY_LATER, TRY_LATER_TEXT, Mode::LoginCancel);
}

void Store::eventProductList(const std::string* reply) {
    // Two failures end up without products: a null reply means no answer came, and a reply that
    // does not parse means it was unreadable. They are told apart again for the log and the text.
    auto products = reply ? ProductTable::parse(*reply) : std::nullopt;
    if (!products) {
        std::cerr << "The store could not open: "
                  << (reply ? "the data server's product list could not be read.\n"
                            : "the data server did not answer.\n");
        showStatusScreen(TRY_LATER, reply ? TRY_LATER_TEXT : NO_SERVER_TEXT, Mode::LoginCancel);
        return;
    }
    products_ = std::move(*products);
    // Tested only after the list has been taken over, so products_ is fresh even when the store
    // stays closed.
    if (!loggedIn()) {
        showStatusScreen(LOG_IN, LOG_IN_CREDITS_TEXT, Mode::LoginCancel);
        return;
    }
    const auto& root = Startup::ACTIVE_STAGE;
    if (!root) return;
    // The store can be opened from the loot box screen, which is taken off the stage first.
    if (auto box = root->getChildByName(LOOT_BOX)) removeFromParent(*box);
    if (!storeScreen_) buildPurchaseScreen();
    closeStatusScreen();
    root->addChild(storeScreen_);
    CursorClass::resurfaceCursor();
}

void Store::buildPurchaseScreen() {
    storeScreen_ = std::make_shared<StoreScreen>(
        products_, [this](int position) { eventProductChosen(position); });
}

void Store::hidePurchaseScreen() {
    if (storeScreen_) removeFromParent(*storeScreen_);
}

// Built is not enough: the screen is kept after it is closed, so only having a parent counts as
// showing.
bool Store::showing() const {
    return storeScreen_ && storeScreen_->parent();
}

// The position is an index into products_, handed back by the button that was clicked; one outside
// the list is ignored.
void Store::eventProductChosen(int position) {
    if (position < 0 || position >= static_cast<int>(products_.size())) return;
    const Product& product = products_[static_cast<std::size_t>(position)];
    if (product.lootTiles != 0 && !loggedIn()) {
        showStatusScreen(LOG_IN, LOG_IN_LOOT_TEXT, Mode::LoginCancel);
        return;
    }
    hidePurchaseScreen();
    showStatusScreen(IN_PROGRESS, SUBMITTING_TEXT, Mode::Cancel);
    // A copy, because a new product list may replace products_ before the answer arrives, and the
    // payment page must carry the values that were registered.
    purchase_ = product;
    // Cleared so that the token of an earlier purchase cannot be read as that of this one.
    token_.clear();
    purchaseLoader_ = std::make_shared<pf::URLLoader>();
    purchaseLoader_->addEventListener(pf::Event::COMPLETE, this, &Store::eventPurchaseAnswer);
    purchaseLoader_->addEventListener(pf::IOErrorEvent::IO_ERROR, this,
                                      &Store::eventPurchaseFailure);
    purchaseLoader_->load(UserAuthentication::scriptPost(UserAuthentication::TRANSACTION_SCRIPT,
                                                         {{"u", UserAuthentication::username},
                                                          {"p", UserAuthentication::passwordHash},
                                                          {"a", std::to_string(product.price)},
                                                          {"c", std::to_string(product.credits)},
                                                          {"l", std::to_string(product.lootTiles)},
                                                          {"i", std::to_string(product.productId)},
                                                          {"s", PURCHASE_SOURCE}}));
}

void Store::eventPurchaseAnswer() {
    const std::string answer = purchaseLoader_->data();
    if (!answer.starts_with(OK_PREFIX)) {
        std::cerr << "The data server refused to start the purchase: " << answer << "\n";
        showStatusScreen(FAILED, reasonOf(answer), Mode::Cancel);
        return;
    }
    token_ = answer.substr(OK_PREFIX.size());
    const std::string page = paymentPage(purchase_, token_);
    if (!pf::navigateToURL(page)) {
        // The purchase goes on in a browser the player opens: the same state as a redirect.
        std::cerr << "The web browser could not be opened on the payment page.\n";
        // Mode::Ok even though the browser failed, because the player can still pay by hand and
        // CONTINUE must then read the balance.
        showStatusScreen(IN_PROGRESS, NO_BROWSER_TEXT + page, Mode::Ok);
        return;
    }
    showStatusScreen(IN_PROGRESS, REDIRECT_TEXT, Mode::Ok);
}

void Store::eventPurchaseFailure(pf::IOErrorEvent& event) {
    std::cerr << "The purchase could not be started: " << event.text << "\n";
    showStatusScreen(FAILED, NO_CONNECTION_TEXT + "  " + event.text, Mode::Cancel);
}

// Made at its first showing: a wallet is made at every log-in, and most never show it.
art::TimelineClip& Store::statusScreenArt() {
    if (!statusScreen_) {
        statusScreen_ = std::make_shared<art::TimelineClip>("purchaseProgressInfo");
        statusScreen_->setName("purchaseProgressInfo");
        // Connected only when the art is made; doing it at each showing would run eventAction
        // several times for one click.
        if (auto button = statusScreen_->child<SquareButton>("actionButton"))
            button->addEventListener(ButtonClass::BUTTON_CLICK, this, &Store::eventAction);
        // The payment address may have to be copied by hand.
        if (auto field = statusScreen_->child<pf::TextField>("statusText")) {
            field->setMouseEnabled(true);
            field->setSelectable(true);
        }
    }
    return *statusScreen_;
}

// The same art serves every message, so title, text and button are all set anew each time. The
// mode is kept for eventAction, which runs later, when the button is clicked.
void Store::showStatusScreen(const std::string& title, const std::string& text, Mode mode) {
    statusScreenArt();
    mode_ = mode;
    if (auto field = statusScreen_->child<pf::TextField>("purchaseTitle")) field->setText(title);
    if (auto field = statusScreen_->child<pf::TextField>("statusText")) field->setText(text);
    if (auto button = statusScreen_->child<SquareButton>("actionButton")) {
        const ModeLook& look = lookOf(mode);
        button->setup(look.title, look.subtitle, look.tint, look.icon, look.titleOffset);
    }
    // Without a stage the screen is filled in but not shown.
    if (const auto& root = Startup::ACTIVE_STAGE) root->addChild(statusScreen_);
    CursorClass::resurfaceCursor();
}

void Store::closeStatusScreen() {
    if (statusScreen_) removeFromParent(*statusScreen_);
}

// Each mode closes the screen; only Ok goes on to read the balance. LoginCancel also says CONTINUE
// but stops at closing.
void Store::eventAction() {
    closeStatusScreen();
    if (mode_ == Mode::Ok) ledger_->getCredits(true);
}

} // namespace vz
