#pragma once

#include "platform/http.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vz {

// The balance behind the credits wallet: the local balance of a player who is not logged in, and
// a logged-in player's balance on the data server (credits.php) with the changes not yet sent.
// One request is in flight at a time; changes made meanwhile are summed and sent afterwards.
//
// A ledger is kept alive while its request is in flight, so a wallet replaced meanwhile (at
// log-in or log-out) still settles the answer and reports it on the root container.
class CreditsLedger : public std::enable_shared_from_this<CreditsLedger> {
public:
    // The wallet's events, raised on the root container.
    // A balance read or an update was answered "OK:" and a balance; bubbles.
    static inline const std::string CREDITS_UPDATED = "CREDITS_UPDATED";
    // A balance read was answered "FAIL:Insufficient credits.".
    static inline const std::string CREDITS_INSUFFICIENT = "CREDITS_INSUFFICIENT";
    // Any other answer, or a request that failed without one.
    static inline const std::string CREDITS_UPDATE_FAILED = "CREDITS_UPDATE_FAILED";
    // Refused updates sent again in a row before the ledger waits for the next change.
    static constexpr int MAX_RESENDS = 3;
    // Cancels every request in flight, of replaced wallets too.
    static void dropRequestsInFlight();

    // Reads the pending changes and the local balance from storage.
    CreditsLedger();
    ~CreditsLedger();
    CreditsLedger(const CreditsLedger&) = delete;
    CreditsLedger& operator=(const CreditsLedger&) = delete;

    std::int32_t getCredits(bool refresh);
    // 1 done at once, 0 sent (an event follows), -1 not enough credits, -2 busy.
    std::int32_t adjustCredits(std::int32_t change);
    // Asks the data server for the balance when no request is in flight.
    void sendBalanceRead();
    // Takes the request slot for the store's product list; false while it is taken. The answer
    // (none when the request failed) comes with the slot already free, and raises no credits event.
    using ListAnswer = std::function<void(const std::string* reply)>;
    bool sendProductList(ListAnswer answered);
    bool busy() const { return busy_; }
    // The wallet holding the ledger has been replaced: the request in flight is still settled and
    // reported, but nothing more is sent.
    void retire() { retired_ = true; }

    std::int32_t localCredits = 0;
    std::int32_t pendingCredits = 0;
    std::int32_t serverCredits = -1;
    std::int32_t pendingCreditsInTransaction = 0;
    bool creditsReadyToView = false;

private:
    enum class Kind { Read, Update, ProductList };

    void send(Kind kind, const platform::URLRequest& request);
    void eventAnswer();
    void eventFailure();
    void answeredRead(const std::string& reply);
    void answeredUpdate(const std::string& reply);
    void answeredList(const std::string* reply);
    // Gives the amount in flight back to the pending changes, all but a spend whose caller was
    // told it failed.
    void returnUnsentAmount();
    // Lets go of the ledger's hold on itself; answers the last hold, to keep through the handler.
    std::shared_ptr<CreditsLedger> settleRequest();

    // The ledgers with a request in flight.
    static inline std::vector<std::shared_ptr<CreditsLedger>> inFlight_;

    platform::URLLoader loader_;
    Kind kind_ = Kind::Read;
    ListAnswer listAnswer_;
    bool busy_ = false;
    // The spend of the call that sent the update in flight; its caller waits for the outcome.
    std::int32_t awaitedSpend_ = 0;
    int refusalsInARow_ = 0;
    bool retired_ = false;
};

} // namespace vz
