/*
 * Buys heal and energy bursts in a running skirmish and checks that credits, health or energy, the
 * recorded moves and the panel's buttons stay in step. SetUp starts a stored skirmish and fixes
 * the player's values; a case then installs a wallet, opens the panel and taps a burst. With local
 * credits the purchase is complete when the tap returns. With a logged-in wallet it waits for the
 * server, whose answers a case can hold, release and wait for through settle(). The wallet lives
 * in the static CURRENT_IAP and is replaced, never adjusted, to get a new balance.
 */
#include "core/CreditsLedger.hpp"
#include "economy/IAP.hpp"
#include "economy/credits_server.hpp"
#include "record_fixture.hpp"
#include "support/clip_contract.hpp"

#include <gmock/gmock.h>

namespace vz::test {
namespace {

// The heal and energy bursts of a skirmish, bought from the reload panel with the wallet's
// credits: the local balance of a player who is not logged in, or credits.php on 127.0.0.1.
class BurstTest : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the rest relies on the fixture.
        if (HasFatalFailure()) return;
        storeSkirmish(skirmishHeader().serialize());
        screen = startSkirmish();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->currentTurn());
        Character& player = *screen->playerCharacter;
        // 401 does not divide by 4: a quarter is 100.25, rounded up to 101, which takes a health
        // of 100 to 201.
        player.maxHealth = player.maxHealingLevel = 401;
        player.curHealth = 100;
        player.curEnergy = 0;
    }
    void TearDown() override {
        // The fixture's own reference goes first, so that it does not keep the battle alive
        // through the base class's tear-down.
        screen.reset();
        RecordFixture::TearDown();
    }
    // A new wallet, as a log-in or log-out makes one.
    IAP& walletWithLocalCredits(std::int32_t credits) {
        // The balance is stored before the wallet is made, because a new wallet takes its credits
        // from storage. The returned reference is valid only until CURRENT_IAP is replaced.
        store("localCredits", credits);
        Startup::CURRENT_IAP = std::make_shared<IAP>();
        return *Startup::CURRENT_IAP;
    }
    IAP& loggedInWallet(CreditsServer& server, const std::string& balance) {
        UserAuthentication::username = "pilot";
        UserAuthentication::passwordHash = std::string(40, 'c');
        UserAuthentication::hasAuthenticated = true;
        // The answer is queued before the wallet exists, since a new wallet with a logged-in user
        // asks the server for its balance by itself. That request is the first one the server
        // counts.
        server.answer({balance});
        Startup::CURRENT_IAP = std::make_shared<IAP>();
        settle();
        return *Startup::CURRENT_IAP;
    }
    // Runs the game until the wallet has no transaction open. The assertion ends only this helper
    // when the wait fails.
    void settle() {
        ASSERT_TRUE(
            runUntil(rt, [] { return !Startup::CURRENT_IAP->isProcessingCreditTransaction(); }));
    }
    void openPanel() {
        // The panel gets 600 ms to open, then any help card is dismissed, so that the taps that
        // follow reach the buttons.
        screen->showReloadButton();
        advance(600);
        dismissHelp();
    }
    static std::string label(const pf::DisplayObjectPtr& button) {
        auto* holder = dynamic_cast<pf::DisplayObjectContainer*>(button.get());
        // The state of a button is the current label of the clip that is its first child.
        auto clip = std::dynamic_pointer_cast<pf::MovieClip>(holder->getChildAt(0));
        return clip->currentLabel();
    }
    std::vector<std::string> moves() const {
        std::vector<std::string> actions;
        // Each move becomes its action and data joined by a colon, so a heal burst reads H:0 and
        // an energy burst E:0.
        for (const auto& move : screen->gameData->gameMoves)
            actions.push_back(move.action + ":" + move.actionData);
        return actions;
    }

    std::shared_ptr<BattleScreen> screen;
};

TEST_F(BurstTest, BurstsPaidAtOnceAreAppliedRecordedAndCloseThePanel) {
    IAP& wallet = walletWithLocalCredits(100000);
    openPanel();
    ASSERT_EQ(label(screen->healBurstButton), "ready");
    tap(*screen->healBurstButton);
    EXPECT_DOUBLE_EQ(screen->playerCharacter->curHealth, 201) << "a quarter of 401, rounded up";
    // The heal costs 80000, which leaves 20000 of the 100000. The energy burst below costs just
    // those 20000 and brings the wallet to 0.
    EXPECT_EQ(wallet.getCredits(), 20000);
    EXPECT_EQ(moves(), std::vector<std::string>{"H:0"});
    EXPECT_FALSE(screen->reloadButtonActive());
    EXPECT_TRUE(screen->allowInterfaceActions);

    openPanel();
    // Worked out before the tap; the energy starts at 0, so afterwards it must equal the quarter
    // itself.
    const double quarter = std::ceil(screen->playerCharacter->maxEnergy / 4);
    tap(*screen->energyBurstButton);
    EXPECT_DOUBLE_EQ(screen->playerCharacter->curEnergy, quarter);
    EXPECT_EQ(wallet.getCredits(), 0);
    EXPECT_EQ(moves(), (std::vector<std::string>{"H:0", "E:0"}));
    // The default of -1 tells a stored balance of 0 from no stored balance.
    EXPECT_EQ(Startup::CURRENT_DATA->loadData("localCredits").asNumber(-1), 0);
}

TEST_F(BurstTest, NotEnoughCreditsOpensTheStoreAndGivesNothing) {
    // One credit short of the heal's price of 80000.
    walletWithLocalCredits(79999);
    openPanel();
    tap(*screen->healBurstButton);
    // Without a data server the store answers with its status screen once the list fails.
    runFrames(2);
    EXPECT_TRUE(Startup::ACTIVE_STAGE->getChildByName("purchaseProgressInfo"));
    EXPECT_DOUBLE_EQ(screen->playerCharacter->curHealth, 100);
    EXPECT_TRUE(moves().empty());
    EXPECT_TRUE(screen->allowInterfaceActions);
    EXPECT_TRUE(screen->reloadButtonActive());
    EXPECT_EQ(label(screen->healBurstButton), "ready");
}

TEST_F(BurstTest, InTapForHelpModeATapExplainsTheBurstAndBuysNothing) {
    IAP& wallet = walletWithLocalCredits(100000);
    openPanel();
    // In this mode the same tap that would buy the burst triggers its help entry instead, so
    // health, credits and moves must stay as they are.
    screen->eventEnterHelpInterface();
    ASSERT_TRUE(BattleScreen::HELP_ENABLED);
    tap(*screen->healBurstButton);
    EXPECT_TRUE(HelpSystem::hasBeenTriggered("quickHelpHealBurst"));
    EXPECT_DOUBLE_EQ(screen->playerCharacter->curHealth, 100);
    EXPECT_EQ(wallet.getCredits(), 100000);
    EXPECT_TRUE(moves().empty());
}

// Health, energy and an already used power decide the labels. Full health blocks the heal. A used
// power blocks the energy burst for the turn, but full energy takes precedence as the reason
// shown.
TEST_F(BurstTest, WhatTheButtonsOfferAsThePanelOpens) {
    struct Case {
        const char* name;
        bool healthFull, energyFull, powerUsed;
        const char *heal, *energy;
    };
    const std::vector<Case> cases = {
        {"both wanted", false, false, false, "ready", "ready"},
        {"full health", true, false, false, "unavailable", "ready"},
        {"a power used", false, false, true, "ready", "unavailableTurn"},
        {"full energy after a power", false, true, true, "ready", "unavailableFull"},
    };
    // Enough for the whole table: three heals at 80000 and one energy burst at 20000 come to
    // 260000.
    walletWithLocalCredits(1000000);
    Character& player = *screen->playerCharacter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because the purchase of the case before has changed these
        // values.
        player.curHealth = c.healthFull ? player.maxHealth : 100;
        player.curEnergy = c.energyFull ? player.maxEnergy : 0;
        screen->turnActionMade = c.powerUsed;
        openPanel();
        EXPECT_EQ(label(screen->healBurstButton), c.heal);
        EXPECT_EQ(label(screen->energyBurstButton), c.energy);
        snapshot(std::string("burst_panel_") + c.heal + "_" + c.energy);
        // A button that is not offered takes no tap; one bought closes the panel.
        tap(*screen->healBurstButton);
        tap(*screen->energyBurstButton);
        // A purchase has closed the panel already, so it is dismissed only if it is still open.
        if (screen->reloadButtonActive()) screen->dismissReloadButton();
        advance(600);
    }
    // Each case bought what it offered first: the heal, or the energy when the heal was not
    // offered; a tap on a button that is not offered bought nothing.
    EXPECT_EQ(moves(), (std::vector<std::string>{"H:0", "E:0", "H:0", "H:0"}));
}

TEST_F(BurstTest, APurchaseWaitsForTheServerWithTheBattlesInputClosed) {
    CreditsServer server;
    IAP& wallet = loggedInWallet(server, "OK:100000");
    openPanel();
    // Held answers keep the purchase open, so the processing state can be examined for as long as
    // the case needs.
    server.hold();
    tap(*screen->healBurstButton);
    EXPECT_EQ(label(screen->healBurstButton), "processing");
    EXPECT_FALSE(screen->allowInterfaceActions);
    EXPECT_DOUBLE_EQ(screen->playerCharacter->curHealth, 100);
    runFrames(5);
    snapshot("burst_panel_processing");
    // Meanwhile the other burst and the reload take no input.
    tap(*screen->energyBurstButton);
    tap(*screen->reloadButton);
    // The ignored tap on the reload button would otherwise have ended the player's turn.
    EXPECT_TRUE(screen->currentTurn());
    // The answer is queued while the server still holds back, then released: 100000 less 80000.
    server.answer({"OK:20000"});
    server.release();
    settle();
    EXPECT_DOUBLE_EQ(screen->playerCharacter->curHealth, 201);
    EXPECT_EQ(moves(), std::vector<std::string>{"H:0"});
    EXPECT_EQ(wallet.serverCredits(), 20000);
    EXPECT_TRUE(screen->allowInterfaceActions);
    EXPECT_FALSE(screen->reloadButtonActive());
}

TEST_F(BurstTest, ARefusedPurchaseShowsTheErrorAndLetsThePlayerTryAgain) {
    CreditsServer server;
    IAP& wallet = loggedInWallet(server, "OK:100000");
    openPanel();
    // The server refuses the spend, so the wallet must drop it instead of keeping it pending. The
    // button shows the error and still takes a tap, and the second try costs 20000 of the 100000.
    server.answer({"FAIL:Insufficient credits."});
    tap(*screen->energyBurstButton);
    settle();
    EXPECT_EQ(label(screen->energyBurstButton), "error");
    snapshot("burst_panel_error");
    EXPECT_TRUE(screen->allowInterfaceActions);
    EXPECT_DOUBLE_EQ(screen->playerCharacter->curEnergy, 0);
    EXPECT_TRUE(moves().empty());
    EXPECT_EQ(wallet.pendingCredits(), 0) << "the refused spend is not charged later";
    server.answer({"OK:80000"});
    tap(*screen->energyBurstButton);
    settle();
    EXPECT_GT(screen->playerCharacter->curEnergy, 0);
    EXPECT_EQ(moves(), std::vector<std::string>{"E:0"});
}

TEST_F(BurstTest, ABusyWalletIsTriedAgainAfterItsNextEvent) {
    CreditsServer server;
    IAP& wallet = loggedInWallet(server, "OK:100000");
    openPanel();
    server.hold();
    // Starts a balance update that the held server leaves open. It is the second request after the
    // one at log-in, and the wallet is busy when the burst is tapped.
    wallet.getCredits(true);
    ASSERT_TRUE(runUntil(rt, [&] { return server.count() == 2; }));
    tap(*screen->healBurstButton);
    EXPECT_EQ(label(screen->healBurstButton), "processing");
    EXPECT_FALSE(screen->allowInterfaceActions);
    // The first answer is for the open update, the second for the spend that is sent once the
    // update is done.
    server.answer({"OK:100000", "OK:20000"});
    server.release();
    ASSERT_TRUE(runUntil(rt, [&] { return server.count() == 3; })) << "the retry's update";
    settle();
    EXPECT_DOUBLE_EQ(screen->playerCharacter->curHealth, 201);
    EXPECT_EQ(moves(), std::vector<std::string>{"H:0"});
    // Queries count from 0, so this is the third request, the spend, with a negative amount.
    EXPECT_EQ(server.query(2), "u=pilot&p=" + std::string(40, 'c') + "&i=NO&a=-80000");
}

TEST_F(BurstTest, APurchaseLeftWaitingBySaveAndQuitReachesNeitherTheMatchNorItsRecord) {
    CreditsServer server;
    loggedInWallet(server, "OK:1000000");
    // However the wallet answers after the match was left, the resumed match has no heal.
    for (const std::string answer : {"FAIL:Server error.", "OK:920000"}) {
        SCOPED_TRACE(answer);
        // The resumed match of the second round starts at full health, which would make the heal
        // unavailable.
        screen->playerCharacter->curHealth = 100;
        openPanel();
        server.hold();
        tap(*screen->healBurstButton);
        ASSERT_EQ(label(screen->healBurstButton), "processing");
        // The credits counter raises the wallet's event of its own accord: no answer to the spend.
        Startup::ACTIVE_STAGE->dispatchEvent(pf::Event(CreditsLedger::CREDITS_UPDATED, true));
        EXPECT_EQ(label(screen->healBurstButton), "processing");
        EXPECT_DOUBLE_EQ(screen->playerCharacter->curHealth, 100);
        saveAndQuit(screen);
        // A second reference keeps the left battle alive past the reset, so a late answer still
        // has an object it could wrongly heal, and its state can be read.
        const auto left = screen;
        screen.reset();
        server.answer({answer});
        server.release();
        settle();
        EXPECT_DOUBLE_EQ(left->playerCharacter->curHealth, 100);
        EXPECT_TRUE(left->gameData->gameMoves.empty());
        // A recorded heal would appear in the stored match as a move with the action H.
        EXPECT_EQ(stored().find(":H:"), std::string::npos) << stored();
        screen = startSkirmish();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(moves().empty());
        // The resumed match has no moves to replay, so health is back at its maximum instead of
        // the 100 set above.
        EXPECT_DOUBLE_EQ(screen->playerCharacter->curHealth, screen->playerCharacter->maxHealth);
    }
}

TEST_F(BurstTest, AResumedMatchAppliesItsBurstsWithoutChargingAgain) {
    IAP& wallet = walletWithLocalCredits(100000);
    openPanel();
    tap(*screen->energyBurstButton);
    ASSERT_EQ(moves(), std::vector<std::string>{"E:0"});
    // Kept for comparison: the resumed match must reach the same energy by replaying the one
    // recorded move, with the wallet still at 80000 after the single charge of 20000.
    const double energy = screen->playerCharacter->curEnergy;
    // The energy brings up the help card of an affordable power.
    advance(1500);
    dismissHelp();
    saveAndQuit(screen);
    screen.reset();
    auto resumed = startSkirmish();
    ASSERT_NE(resumed, nullptr);
    EXPECT_DOUBLE_EQ(resumed->playerCharacter->curEnergy, energy);
    EXPECT_EQ(resumed->gameData->gameMoves.size(), 1u);
    EXPECT_EQ(wallet.getCredits(), 80000);
}

TEST_F(BurstTest, ThePlayersWordsPayTheWallet) {
    IAP& wallet = walletWithLocalCredits(0);
    auto board = std::dynamic_pointer_cast<TileBoard>(screen->currentTileboard);
    std::vector<int> spots;
    // Collects the first three tiles with owner 0, which then get the letters of CAT.
    for (int p = 0; p < TileBoard::TILE_COUNT && spots.size() < 3; ++p) {
        if (board->GetTile(p)->owner() == 0) spots.push_back(p);
    }
    // The index picks one character of the literal; spots holds at most three entries, so it stays
    // within the word.
    for (std::size_t i = 0; i < spots.size(); ++i)
        board->setLetter(std::string(1, "CAT"[i]), 100, "CURRENT", spots[i], false);
    for (int p : spots)
        ASSERT_TRUE(screen->TileClicked(board->GetTile(p)));
    screen->SubmitWord(true);
    runFrames(60);
    ASSERT_FALSE(screen->currentTurn());
    EXPECT_GT(screen->creditsEarned, 0);
    // The wallet began at 0, so its balance is exactly what the word earned.
    EXPECT_EQ(wallet.getCredits(), screen->creditsEarned);
}

TEST(BurstArtTest, BothClipsHoldTheirStatesAndPlayEach) {
    // This test has no fixture to register the classes, so it does so itself before the clips are
    // created.
    registerGameClasses();
    const std::vector<ClipContract> contracts = {
        {.className = "healingBurstInterface",
         .labels = {"ready", "unavailable", "processing", "error"}},
        {.className = "energyBurstInterface",
         .labels = {"ready", "unavailableFull", "unavailableTurn", "processing", "error"}},
    };
    for (const auto& contract : contracts)
        EXPECT_THAT(checkClipContract(contract), ::testing::IsEmpty()) << contract.className;
}

} // namespace
} // namespace vz::test
