/*
 * Keeps a credits balance either in local storage or, for a logged-in player, as a server balance
 * plus unsent changes. A change joins pendingCredits, moves to pendingCreditsInTransaction when it
 * is sent, and ends in serverCredits on success or back in pendingCredits on failure. All three
 * kinds of request share one loader, so busy_ guards each send and kind_ tells the answer handlers
 * which request they are settling.
 */
#include "core/CreditsLedger.hpp"

#include "core/AccountServices.hpp"
#include "core/DataManager.hpp"
#include "core/NumberRules.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "platform/runtime.hpp"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <limits>

namespace vz {

namespace pf = vz::platform;

namespace {

const std::string OK_PREFIX = "OK:";
const std::string INSUFFICIENT = "FAIL:Insufficient credits.";
const std::string STORE_FLAG = "NO";

// Sums are formed in 64 bits and pinned here, so 2147483647 + 1 stays 2147483647 instead of
// wrapping to a negative balance.
std::int32_t clamped(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

bool loggedIn() {
    return UserAuthentication::hasAuthenticated;
}

std::int32_t storedAmount(const std::string& key) {
    if (!Startup::CURRENT_DATA) return 0;
    return clampToInteger<std::int32_t>(Startup::CURRENT_DATA->loadData(key).asNumber(0));
}

// The balance after "OK:": the integer at the start of the rest, 0 when there is none.
std::int32_t balanceOf(const std::string& reply) {
    std::size_t at = OK_PREFIX.size();
    const bool negative = at < reply.size() && reply[at] == '-';
    if (negative || (at < reply.size() && reply[at] == '+')) ++at;
    std::int64_t value = 0;
    for (; at < reply.size() && std::isdigit(static_cast<unsigned char>(reply[at])); ++at) {
        // The cap at 2^32 stops a long run of digits from overflowing 64 bits, yet stays beyond
        // the 32-bit range, so "OK:99999999999" still ends as 2147483647.
        value = std::min<std::int64_t>(value * 10 + (reply[at] - '0'), std::int64_t{1} << 32);
    }
    return clamped(negative ? -value : value);
}

void raise(const std::string& type) {
    if (Startup::ACTIVE_STAGE) {
        Startup::ACTIVE_STAGE->dispatchEvent(
            pf::Event(type, type == CreditsLedger::CREDITS_UPDATED));
    }
}

UserAuthentication::Parameters credentials() {
    return {{"u", UserAuthentication::username},
            {"p", UserAuthentication::passwordHash},
            {"i", STORE_FLAG}};
}

} // namespace

CreditsLedger::CreditsLedger()
    : localCredits(storedAmount("localCredits")), pendingCredits(storedAmount("pendingCredits")) {
    loader_.addEventListener(pf::Event::COMPLETE, nullptr, [this](pf::Event&) { eventAnswer(); });
    loader_.addEventListener(pf::IOErrorEvent::IO_ERROR, nullptr,
                             [this](pf::Event&) { eventFailure(); });
}

CreditsLedger::~CreditsLedger() = default;

// A refresh hides the server balance until an answer arrives, so the same call returns only the
// pending part. With a server balance of 100, 5 pending and -20 in flight, a later call gives 85.
std::int32_t CreditsLedger::getCredits(bool refresh) {
    if (!loggedIn()) return localCredits;
    if (refresh) {
        creditsReadyToView = false;
        sendBalanceRead();
    }
    if (!Startup::NETWORK_AVAILABLE) {
        return clamped(std::int64_t{pendingCredits} + pendingCreditsInTransaction);
    }
    if (creditsReadyToView) {
        return clamped(std::int64_t{serverCredits} + pendingCredits + pendingCreditsInTransaction);
    }
    return pendingCredits;
}

std::int32_t CreditsLedger::adjustCredits(std::int32_t change) {
    if (!loggedIn()) {
        if (std::int64_t{localCredits} + change < 0) return -1;
        localCredits = clamped(std::int64_t{localCredits} + change);
        if (Startup::CURRENT_DATA) Startup::CURRENT_DATA->saveData("localCredits", localCredits);
        return 1;
    }
    // A spend that the unsent changes cover with something left over needs no request.
    if (change < 0 && std::int64_t{pendingCredits} + change > 0) {
        pendingCredits += change;
        return 1;
    }
    // serverCredits starts at -1, so before any balance is known and with nothing pending, a gain
    // of 10 passes (9) but a spend of 1 is turned down (-2).
    if (std::int64_t{serverCredits} + pendingCredits + change < 0) return -1;
    // A spend is refused before it is recorded, so the caller may try it again. A gain made while
    // busy also answers -2 below, but it has been added to pendingCredits and must not be
    // repeated.
    if (change < 0 && busy()) return -2;
    pendingCredits = clamped(std::int64_t{pendingCredits} + change);
    if (busy()) return -2;
    // The whole unsent sum travels, not just this change. Moving it out of pendingCredits keeps
    // changes made during the request apart from the amount being settled.
    pendingCreditsInTransaction = pendingCredits;
    pendingCredits = 0;
    awaitedSpend_ = std::min(change, 0);
    auto parameters = credentials();
    parameters.emplace_back("a", std::to_string(pendingCreditsInTransaction));
    send(Kind::Update,
         UserAuthentication::scriptRequest(UserAuthentication::CREDITS_SCRIPT, parameters));
    return 0;
}

void CreditsLedger::sendBalanceRead() {
    if (busy()) return;
    send(Kind::Read,
         UserAuthentication::scriptRequest(UserAuthentication::CREDITS_SCRIPT, credentials()));
}

bool CreditsLedger::sendProductList(ListAnswer answered) {
    if (busy()) return false;
    listAnswer_ = std::move(answered);
    auto parameters = credentials();
    // This replaces the last entry of credentials(), so the "i" parameter has to stay last there.
    parameters.back() = {"l", "YES"};
    send(Kind::ProductList,
         UserAuthentication::scriptRequest(UserAuthentication::CREDITS_SCRIPT, parameters));
    return true;
}

void CreditsLedger::answeredList(const std::string* reply) {
    // The callback is taken out before it is called, because it may ask for another list and store
    // a new callback that must not be cleared afterwards.
    auto answered = std::move(listAnswer_);
    listAnswer_ = nullptr;
    if (answered) answered(reply);
}

void CreditsLedger::dropRequestsInFlight() {
    // The shared list is emptied before any ledger is released, which happens when the local goes
    // out of scope.
    auto dropped = std::move(inFlight_);
    inFlight_.clear();
}

void CreditsLedger::send(Kind kind, const pf::URLRequest& request) {
    kind_ = kind;
    busy_ = true;
    // The ledger must be owned by a shared_ptr; otherwise shared_from_this throws
    // std::bad_weak_ptr.
    inFlight_.push_back(shared_from_this());
    if (!UserAuthentication::AUTH_SERVER.empty()) {
        loader_.load(request);
        return;
    }
    // Without an address nothing could answer: a failure after the call, as a real one comes.
    pf::runtime().post([weak = weak_from_this()] {
        // The weak hold lets the task pass over a ledger that is already gone, and busy_ lets it
        // pass over one already settled.
        if (auto ledger = weak.lock(); ledger && ledger->busy_) ledger->eventFailure();
    });
}

std::shared_ptr<CreditsLedger> CreditsLedger::settleRequest() {
    busy_ = false;
    auto self = shared_from_this();
    std::erase(inFlight_, self);
    return self;
}

void CreditsLedger::eventAnswer() {
    // Held until the answer is handled, even when the wallet has been replaced.
    const auto self = settleRequest();
    // The reply is copied because handling it can start the next request on the same loader.
    const std::string reply = loader_.data();
    if (kind_ == Kind::ProductList) {
        answeredList(&reply);
    } else if (kind_ == Kind::Read) {
        answeredRead(reply);
    } else {
        answeredUpdate(reply);
    }
}

void CreditsLedger::answeredRead(const std::string& reply) {
    if (reply.starts_with(OK_PREFIX)) {
        serverCredits = balanceOf(reply);
        creditsReadyToView = true;
        raise(CreditsLedger::CREDITS_UPDATED);
    } else if (reply == INSUFFICIENT) {
        raise(CreditsLedger::CREDITS_INSUFFICIENT);
    } else {
        // A player who is not logged in has no balance on the server to read.
        if (loggedIn())
            std::cerr << "The data server refused to tell the credits balance: " << reply << "\n";
        raise(CreditsLedger::CREDITS_UPDATE_FAILED);
    }
    account::refreshCounter();
}

void CreditsLedger::answeredUpdate(const std::string& reply) {
    bool resend = true;
    if (reply.starts_with(OK_PREFIX)) {
        serverCredits = balanceOf(reply);
        // The amount in flight is cleared before the event, since serverCredits now includes it
        // and a listener calling getCredits would count it twice.
        pendingCreditsInTransaction = 0;
        creditsReadyToView = true;
        refusalsInARow_ = 0;
        raise(CreditsLedger::CREDITS_UPDATED);
    } else {
        std::cerr << "The data server refused a change of credits: " << reply << "\n";
        returnUnsentAmount();
        // A server that keeps refusing gets the changes again only with the next one.
        resend = ++refusalsInARow_ <= MAX_RESENDS;
        raise(CreditsLedger::CREDITS_UPDATE_FAILED);
    }
    // A change of 0 sends what has gathered without adding to it, and leaves no awaited spend, so
    // a failure gives the full sum back.
    if (resend && !retired_ && pendingCredits != 0 && loggedIn()) adjustCredits(0);
}

void CreditsLedger::eventFailure() {
    const auto self = settleRequest();
    if (kind_ == Kind::ProductList) {
        std::cerr << "The store's product list could not be had from the data server.\n";
        answeredList(nullptr);
        return;
    }
    if (loggedIn()) {
        std::cerr << "The credits request to the data server failed"
                  << (UserAuthentication::AUTH_SERVER.empty()
                          ? ": no data server is configured (the setting \"server\").\n"
                          : ".\n");
    }
    // The amount goes with the next update; the status poll sends it once the server answers.
    if (kind_ == Kind::Update) returnUnsentAmount();
    raise(CreditsLedger::CREDITS_UPDATE_FAILED);
}

// With 30 pending and a spend of 50, -20 was sent and awaitedSpend_ is -50. On failure 0 - 20 + 50
// restores the 30, as if the spend had never been asked for.
void CreditsLedger::returnUnsentAmount() {
    pendingCredits =
        clamped(std::int64_t{pendingCredits} + pendingCreditsInTransaction - awaitedSpend_);
    pendingCreditsInTransaction = 0;
    awaitedSpend_ = 0;
}

} // namespace vz
