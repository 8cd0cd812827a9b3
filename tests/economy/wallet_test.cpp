/*
 * Checks the wallet's bookkeeping against a scripted credits.php. A logged-in wallet reads its
 * balance when made, then sends changes one request at a time: an amount moves from pending to in
 * transaction, and the answer settles it or, for a failed earning, puts it back. In these tests
 * adjustCredits returns 1 for a change applied at once, 0 for one sent, -1 for one refused and -2
 * when a request in flight stops it from being sent. Results reach the tests through the wallet's
 * getters and through ledger events logged on the root. Tests that hold the server's answers must
 * release them before they settle.
 */
#include "core/CreditsLedger.hpp"
#include "core/DataManager.hpp"
#include "economy/IAP.hpp"
#include "economy/credits_server.hpp"
#include "platform/shared_object.hpp"
#include "support/root_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vz::test {
namespace {

// The parentheses matter: with braces this would be a string of two characters instead of forty.
const std::string HASH(40, 'c');

// The wallet over a real storage folder and credits.php on 127.0.0.1.
class WalletTest : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        folder = testFolder("vz-wallet");
        pf::SharedObject::setStorageFolder(folder.string());
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        // The log starts listening before any wallet exists, so even the answer to a wallet's
        // first balance read is recorded.
        for (const auto* type :
             {&CreditsLedger::CREDITS_UPDATED, &CreditsLedger::CREDITS_INSUFFICIENT,
              &CreditsLedger::CREDITS_UPDATE_FAILED}) {
            events.listen(root(), *type);
        }
    }
    void TearDown() override {
        // A test that stopped early may still be holding answers, so they are let go before the
        // wallet and its data are dropped.
        server.release();
        Startup::CURRENT_IAP.reset();
        Startup::CURRENT_DATA.reset();
        pf::SharedObject::closeAll();
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
        RootFixture::TearDown();
    }
    static void logIn() {
        // The space in the name lets the expected queries show that values are URL-encoded, as
        // pilot%20one.
        UserAuthentication::username = "pilot one";
        UserAuthentication::passwordHash = HASH;
        UserAuthentication::hasAuthenticated = true;
    }
    IAP& newWallet() {
        // Returns with the first balance read still in flight; tests that need its answer call
        // settle next. It also replaces the current wallet, so a reference from an earlier call
        // should not be used afterwards.
        Startup::CURRENT_IAP = std::make_shared<IAP>();
        return *Startup::CURRENT_IAP;
    }
    void settle() {
        ASSERT_TRUE(
            runUntil(rt, [&] { return !Startup::CURRENT_IAP->isProcessingCreditTransaction(); }));
    }
    void awaitRequests(std::size_t n) {
        // Counts requests that have arrived, answered or not. A test waits here before it looks at
        // server.query(n), since sending and arriving are separate steps.
        ASSERT_TRUE(runUntil(rt, [&] { return server.count() >= n; }));
    }
    // Logged in, with the first balance read answered.
    IAP& walletWithBalance(const std::string& reply) {
        logIn();
        server.answer({reply});
        IAP& wallet = newWallet();
        settle();
        // Drops the event of the first read, so that a test's expected list holds only what its
        // own changes cause.
        events.entries.clear();
        return wallet;
    }

    std::filesystem::path folder;
    CreditsServer server;
    EventLog events;
};

TEST_F(WalletTest, NotLoggedInTheLocalBalanceIsStoredAtEveryChange) {
    Startup::CURRENT_DATA->saveData("localCredits", 100);
    IAP& wallet = newWallet();
    EXPECT_EQ(wallet.getCredits(), 100);
    // Spending more than the 100 held is refused outright and leaves the balance alone, while
    // spending exactly 100 is allowed and stores 0.
    EXPECT_EQ(wallet.adjustCredits(-150), -1);
    EXPECT_EQ(wallet.getCredits(), 100);
    EXPECT_EQ(wallet.adjustCredits(-100), 1);
    EXPECT_EQ(Startup::CURRENT_DATA->loadData("localCredits").asNumber(-1), 0);
    EXPECT_EQ(wallet.adjustCredits(40), 1);
    EXPECT_EQ(newWallet().getCredits(), 40) << "a new wallet reads the stored balance";
    // A balance read goes out even so, with whatever credentials the session holds.
    awaitRequests(1);
    EXPECT_EQ(server.query(0), "u=&p=&i=NO");
}

TEST_F(WalletTest, TheAnonymousIdIsMadeOncePerRun) {
    // The id begins as the text "no". The first wallet replaces it with 40 lowercase hex digits,
    // and a second wallet finds it already made and keeps it.
    EXPECT_EQ(IAP::idNotLoggedIn, "no");
    newWallet();
    const std::string id = IAP::idNotLoggedIn;
    EXPECT_EQ(id.size(), 40u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    newWallet();
    EXPECT_EQ(IAP::idNotLoggedIn, id);
}

TEST_F(WalletTest, AnswersToABalanceRead) {
    struct Case {
        std::string reply;
        std::string event;
        std::int32_t server;
        bool ready;
    };
    // After OK: the leading digits count, so a missing number reads as 0 and trailing words are
    // ignored. The insufficient event needs the exact text with its full stop; without it the same
    // words are a plain failure. A server balance of -1 means that none is known.
    const std::vector<Case> cases = {
        {"OK:1200", CreditsLedger::CREDITS_UPDATED, 1200, true},
        {"OK:", CreditsLedger::CREDITS_UPDATED, 0, true},
        {"OK:75 credits", CreditsLedger::CREDITS_UPDATED, 75, true},
        {"FAIL:Insufficient credits.", CreditsLedger::CREDITS_INSUFFICIENT, -1, false},
        {"FAIL:Insufficient credits", CreditsLedger::CREDITS_UPDATE_FAILED, -1, false},
        {"invalid credentials", CreditsLedger::CREDITS_UPDATE_FAILED, -1, false},
        {CreditsServer::SERVER_ERROR, CreditsLedger::CREDITS_UPDATE_FAILED, -1, false},
    };
    logIn();
    for (const auto& c : cases) {
        events.entries.clear();
        server.answer({c.reply});
        IAP& wallet = newWallet();
        settle();
        EXPECT_EQ(events.entries, std::vector<std::string>{c.event}) << c.reply;
        EXPECT_EQ(wallet.serverCredits(), c.server) << c.reply;
        EXPECT_EQ(wallet.creditsReadyToView(), c.ready) << c.reply;
    }
    EXPECT_EQ(server.query(0), "u=pilot%20one&p=" + HASH + "&i=NO");
}

TEST_F(WalletTest, WithoutADataServerARequestFailsAfterTheCall) {
    UserAuthentication::AUTH_SERVER.clear();
    logIn();
    IAP& wallet = newWallet();
    EXPECT_TRUE(wallet.isProcessingCreditTransaction());
    EXPECT_TRUE(events.entries.empty());
    // The failure is reported on the next frame and not inside the call, so the code that made the
    // request sees the wallet busy first, just as with a real request.
    runFrames(1);
    EXPECT_EQ(events.entries, std::vector<std::string>{CreditsLedger::CREDITS_UPDATE_FAILED});
    EXPECT_FALSE(wallet.isProcessingCreditTransaction());
    EXPECT_EQ(server.count(), 0u);
}

TEST_F(WalletTest, TheBalanceShownFollowsReachabilityAndReadiness) {
    IAP& wallet = walletWithBalance("OK:1000");
    server.hold();
    // The 30 goes out and is in transaction while the 20 stays pending. That makes 50 when
    // unreachable and 1000 + 50 = 1050 when reachable.
    ASSERT_EQ(wallet.adjustCredits(30), 0);
    ASSERT_EQ(wallet.adjustCredits(20), -2) << "an earning waits for the update in flight";
    Startup::NETWORK_AVAILABLE = false;
    EXPECT_EQ(wallet.getCredits(), 50) << "unreachable: pending plus in transaction";
    Startup::NETWORK_AVAILABLE = true;
    EXPECT_EQ(wallet.getCredits(), 1050);
    // A refresh with a request in flight sends nothing and shows pending alone until the next
    // balance arrives.
    EXPECT_EQ(wallet.getCredits(true), 20);
    server.answer({"OK:1030", "OK:1050"});
    server.release();
    settle();
    EXPECT_EQ(server.count(), 3u) << "the read, the update, and the earning that waited";
    EXPECT_EQ(wallet.getCredits(), 1050);
}

TEST_F(WalletTest, AnUnknownBalanceAllowsOnlyEarnings) {
    IAP& wallet = walletWithBalance("FAIL:try later");
    // With no known balance there is nothing to check a spend against, so spends are refused, and
    // so is a change of 0. An earning needs no cover and is sent.
    EXPECT_EQ(wallet.adjustCredits(0), -1);
    EXPECT_EQ(wallet.adjustCredits(-10), -1);
    EXPECT_EQ(wallet.adjustCredits(5), 0);
    awaitRequests(2);
    EXPECT_EQ(server.query(1), "u=pilot%20one&p=" + HASH + "&i=NO&a=5");
    settle();
}

TEST_F(WalletTest, SpendsWhileAnUpdateIsInFlight) {
    IAP& wallet = walletWithBalance("OK:1000");
    server.hold();
    ASSERT_EQ(wallet.adjustCredits(100), 0);
    ASSERT_EQ(wallet.adjustCredits(500), -2);
    EXPECT_EQ(wallet.pendingCredits(), 500);
    // Spends are first set against the 500 still unsent: 500 - 200 leaves 300. A spend of 300
    // would leave exactly 0, so it is not taken from there and changes nothing. The 300 then
    // follows the first update, taking the server from 1100 to 1400.
    EXPECT_EQ(wallet.adjustCredits(-200), 1) << "covered by the unsent changes";
    EXPECT_EQ(wallet.pendingCredits(), 300);
    EXPECT_EQ(wallet.adjustCredits(-300), -2) << "nothing would be left over";
    EXPECT_EQ(wallet.pendingCredits(), 300);
    EXPECT_EQ(wallet.adjustCredits(-5000), -1);
    awaitRequests(2);
    server.answer({"OK:1100", "OK:1400"});
    server.release();
    settle();
    ASSERT_EQ(server.count(), 3u);
    EXPECT_EQ(server.query(2), "u=pilot%20one&p=" + HASH + "&i=NO&a=300");
    EXPECT_EQ(wallet.serverCredits(), 1400);
    EXPECT_EQ(wallet.pendingCredits(), 0);
    EXPECT_EQ(events.entries, (std::vector<std::string>{CreditsLedger::CREDITS_UPDATED,
                                                        CreditsLedger::CREDITS_UPDATED}));
}

TEST_F(WalletTest, AnEarningDuringABalanceReadWaitsForTheNextChange) {
    IAP& wallet = walletWithBalance("OK:1000");
    server.hold();
    wallet.getCredits(true);
    ASSERT_EQ(wallet.adjustCredits(40), -2);
    server.release();
    settle();
    EXPECT_EQ(server.count(), 2u) << "the answer to a read sends nothing";
    EXPECT_EQ(wallet.pendingCredits(), 40);
    // A change of 0 adds nothing itself but serves to send what is pending, here the 40 that the
    // answer to the read left behind.
    EXPECT_EQ(wallet.adjustCredits(0), 0);
    awaitRequests(3);
    EXPECT_EQ(server.query(2), "u=pilot%20one&p=" + HASH + "&i=NO&a=40");
    settle();
}

TEST_F(WalletTest, AListenerOfTheAnswerFindsTheWalletFree) {
    IAP& wallet = walletWithBalance("OK:1000");
    std::vector<std::int32_t> answers;
    pf::Lifetime owner;
    root().addEventListener(CreditsLedger::CREDITS_UPDATED, &owner, [&](pf::Event&) {
        // The spend is made from inside the event for the update's answer. It returns 0 because
        // the wallet stops counting that update as in flight before it dispatches the event;
        // otherwise it would return -2.
        answers.push_back(Startup::CURRENT_IAP->adjustCredits(-100));
    });
    server.answer({"OK:1200"});
    ASSERT_EQ(wallet.adjustCredits(200), 0);
    settle();
    ASSERT_EQ(answers.size(), 2u) << "the update's answer, then that of the spend it sent";
    EXPECT_EQ(answers[0], 0);
    EXPECT_NE(answers[1], -2);
}

TEST_F(WalletTest, ARefusedEarningIsSentAgainAFewTimesThenWaits) {
    IAP& wallet = walletWithBalance("OK:1000");
    server.fallback("FAIL:Insufficient credits.");
    ASSERT_EQ(wallet.adjustCredits(25), 0);
    settle();
    // One balance read, one first sending and the resends. Each refused sending reports a failed
    // update, even though the same text in answer to a read reports insufficient credits. The
    // read's own event was cleared, hence sent - 1 events.
    const auto sent = 1 + 1 + CreditsLedger::MAX_RESENDS;
    EXPECT_EQ(server.count(), static_cast<std::size_t>(sent));
    EXPECT_EQ(events.entries,
              std::vector<std::string>(sent - 1, CreditsLedger::CREDITS_UPDATE_FAILED));
    EXPECT_EQ(wallet.pendingCredits(), 25) << "the amount is back in the pending changes";
    EXPECT_EQ(wallet.pendingCreditsInTransaction(), 0);
    EXPECT_EQ(wallet.serverCredits(), 1000);
    server.fallback("OK:1030");
    EXPECT_EQ(wallet.adjustCredits(5), 0) << "the next change sends it all";
    settle();
    EXPECT_EQ(server.query(server.count() - 1), "u=pilot%20one&p=" + HASH + "&i=NO&a=30");
    EXPECT_EQ(wallet.pendingCredits(), 0);
}

TEST_F(WalletTest, ARefusedOrLostSpendIsNotChargedLater) {
    for (const std::string& failure :
         {std::string("FAIL:Insufficient credits."), CreditsServer::SERVER_ERROR}) {
        IAP& wallet = walletWithBalance("OK:100000");
        server.answer({failure});
        ASSERT_EQ(wallet.adjustCredits(-80000), 0);
        // The spend counts as in transaction while its answer is awaited. When it fails, it is
        // dropped instead of going back to pending as an earning would, so no later update can
        // charge it.
        EXPECT_EQ(wallet.pendingCreditsInTransaction(), -80000);
        settle();
        EXPECT_EQ(events.entries, std::vector<std::string>{CreditsLedger::CREDITS_UPDATE_FAILED});
        EXPECT_EQ(wallet.pendingCredits(), 0) << failure;
        EXPECT_EQ(wallet.pendingCreditsInTransaction(), 0) << failure;
    }
}

TEST_F(WalletTest, ALostEarningGoesWithTheNextUpdate) {
    IAP& wallet = walletWithBalance("OK:1000");
    server.answer({CreditsServer::SERVER_ERROR});
    ASSERT_EQ(wallet.adjustCredits(60), 0);
    settle();
    EXPECT_EQ(events.entries, std::vector<std::string>{CreditsLedger::CREDITS_UPDATE_FAILED});
    // Unlike a refusal, a server error brings no immediate resend. The 60 stays pending and joins
    // the next change, giving a=70.
    EXPECT_EQ(server.count(), 2u) << "not sent again at once";
    EXPECT_EQ(wallet.pendingCredits(), 60);
    server.answer({"OK:1070"});
    ASSERT_EQ(wallet.adjustCredits(10), 0);
    awaitRequests(3);
    EXPECT_EQ(server.query(2), "u=pilot%20one&p=" + HASH + "&i=NO&a=70");
    settle();
}

TEST_F(WalletTest, AReplacedWalletStillReportsItsAnswer) {
    IAP& wallet = walletWithBalance("OK:1000");
    server.hold();
    ASSERT_EQ(wallet.adjustCredits(10), 0);
    // The old wallet's update must have arrived before the wallet is replaced, so that both its
    // answer and the new wallet's read are outstanding on release.
    awaitRequests(2);
    server.answer({"OK:1010", "OK:1010"});
    newWallet();
    server.release();
    settle();
    // settle watches just the new wallet, so the old one's answer may still be on its way; the
    // wait is for both events.
    ASSERT_TRUE(runUntil(rt, [&] { return events.entries.size() == 2; }));
    EXPECT_EQ(events.entries, (std::vector<std::string>{CreditsLedger::CREDITS_UPDATED,
                                                        CreditsLedger::CREDITS_UPDATED}));
}

} // namespace
} // namespace vz::test
