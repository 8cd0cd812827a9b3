/*
 * Checks how a watched rewarded video turns into credits. Once the service reports a connection,
 * the wrapper polls tapjoy.php and records the first answer as the starting balance; after a
 * dismissed video it polls up to five more times and adds a rise to the local credits. For a
 * logged-in user the dismissal leads to a balance read at credits.php instead. The tests act
 * through the wallet in Startup::CURRENT_IAP, so a wallet must exist before the service delivers
 * events, and they pace the polls by advancing the clock by CHECK_DELAY_MS.
 */
#include "core/DataManager.hpp"
#include "core/SoundManager.hpp"
#include "economy/IAP.hpp"
#include "economy/Tapjoy.hpp"
#include "economy/scripted_server.hpp"
#include "platform/application.hpp"
#include "platform/shared_object.hpp"
#include "platform/sound_silent.hpp"
#include "shell/GameClasses.hpp"
#include "support/root_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vz::test {
namespace {

using Video = pf::RewardedVideoEvent;
const std::string TAPJOY = "tapjoy.php";
const std::string CREDITS = "credits.php";
const std::string PLACEMENT = "matchEndVideo";

// The wallet's rewarded-video wrapper over the platform's stand-in service, with tapjoy.php and
// credits.php on 127.0.0.1.
class TapjoyTest : public RootFixture {
protected:
    static void SetUpTestSuite() { registerGameClasses(); }
    void SetUp() override {
        RootFixture::SetUp();
        folder = testFolder("vz-tapjoy");
        pf::SharedObject::setStorageFolder(folder.string());
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        auto silent = std::make_unique<pf::SilentSoundEngine>();
        // The plain pointer has to be taken before the move, which leaves the unique_ptr empty.
        // The tests use it to set sound lengths and read the plays, until TearDown takes the
        // engine away.
        engine = silent.get();
        pf::setSoundEngine(std::move(silent));
        engine->setLength("lootTune1", 500);
        SoundManager::addSound("lootTune1", "lootTune1", SoundManager::SOUND_TYPE_EFFECT, 0, "", 1,
                               "", "");
    }
    void TearDown() override {
        // The wallet is dropped before the data manager, and the shared objects are closed before
        // the folder that stores them is deleted.
        Startup::CURRENT_IAP.reset();
        Startup::CURRENT_DATA.reset();
        pf::SharedObject::closeAll();
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
        RootFixture::TearDown();
        pf::setSoundEngine(nullptr);
    }
    IAP& newWallet() {
        Startup::CURRENT_IAP = std::make_shared<IAP>();
        // Waits out the balance read a new wallet starts, so that a test begins with no credits
        // request in flight. ASSERT_TRUE would not compile here, because the function returns a
        // value.
        EXPECT_TRUE(
            runUntil(rt, [&] { return !Startup::CURRENT_IAP->isProcessingCreditTransaction(); }));
        return *Startup::CURRENT_IAP;
    }
    Tapjoy& wrapper() { return *Startup::CURRENT_IAP->tapjoyInterface(); }
    pf::RewardedVideo& service() { return rt.application().rewardedVideo(); }
    // Waits until tapjoy.php has had n requests and the wrapper has handled the last answer.
    void awaitPolls(std::size_t n) {
        // The server counts a request before the wrapper has dealt with its answer, so the count
        // alone would let a test look at the balance too early.
        ASSERT_TRUE(
            runUntil(rt, [&] { return server.count(TAPJOY) >= n && !wrapper().polling(); }));
    }
    // Connected, with the first poll answered.
    void connected(const std::string& firstAnswer) {
        newWallet();
        server.answer(TAPJOY, {firstAnswer});
        service().deliver(Video::CONNECT_SUCCESS, "");
        awaitPolls(1);
    }
    // A video shown and dismissed.
    void watchVideo() {
        // Without ready content showAd does nothing, so the placement is announced first.
        service().deliver(Video::CONTENT_READY, PLACEMENT);
        Startup::CURRENT_IAP->showAd();
        runFrames(1);
        Startup::CURRENT_IAP->hideAd();
        runFrames(1);
    }

    std::filesystem::path folder;
    pf::SilentSoundEngine* engine = nullptr;
    ScriptedServer server{{TAPJOY, CREDITS}};
};

TEST_F(TapjoyTest, TheWalletConnectsAndTheFirstAnswerIsOnlyRecorded) {
    connected("120");
    EXPECT_EQ(service().userId(), IAP::idNotLoggedIn);
    EXPECT_EQ(service().preloaded(), PLACEMENT);
    EXPECT_EQ(server.requests(TAPJOY).at(0), "g=" + IAP::idNotLoggedIn);
    EXPECT_EQ(wrapper().lastCurrencyBalance(), 120);
    // The 120 found at connection is a starting point and not a reward, so nothing is credited.
    EXPECT_EQ(Startup::CURRENT_IAP->localCredits(), 0);
    advance(Tapjoy::CHECK_DELAY_MS * 2);
    EXPECT_EQ(server.count(TAPJOY), 1u) << "a check of one poll";
}

TEST_F(TapjoyTest, AfterAVideoAnIncreaseIsAddedAndEndsTheCheck) {
    connected("120");
    // Against the recorded 120 the first two answers are no rise; the third gives 170 - 120 = 50
    // and ends the check with two of its five polls unused.
    server.answer(TAPJOY, {"120", "120", "170"});
    watchVideo();
    for (std::size_t n = 2; n <= 4; ++n) {
        awaitPolls(n);
        advance(Tapjoy::CHECK_DELAY_MS);
    }
    awaitPolls(4);
    EXPECT_EQ(Startup::CURRENT_IAP->localCredits(), 50);
    EXPECT_EQ(service().preloaded(), PLACEMENT) << "the next video is preloaded";
    advance(Tapjoy::CHECK_DELAY_MS * 3);
    runFrames(3);
    EXPECT_EQ(server.count(TAPJOY), 4u) << "no fourth poll after the increase";
}

TEST_F(TapjoyTest, FiveAnswersWithoutAnIncreaseAddNothing) {
    connected("7");
    // Read as 0, each of these answers lies below or level with the last balance, so none is a
    // rise. One poll at connection and five after the video make six requests.
    server.fallback(TAPJOY, "not a number");
    watchVideo();
    for (std::size_t n = 2; n <= 6; ++n) {
        awaitPolls(n);
        advance(Tapjoy::CHECK_DELAY_MS);
    }
    advance(Tapjoy::CHECK_DELAY_MS * 3);
    runFrames(3);
    EXPECT_EQ(server.count(TAPJOY), 6u);
    EXPECT_EQ(wrapper().pollsLeft(), 0);
    EXPECT_EQ(wrapper().lastCurrencyBalance(), 0) << "a text that is not a number counts as 0";
    EXPECT_EQ(Startup::CURRENT_IAP->localCredits(), 0);
}

TEST_F(TapjoyTest, AnUnreachableScriptIsAskedAgainWithoutCountingAPoll) {
    connected("10");
    // A failed request leaves pollsLeft at 5, so the check outlasts the outage. When 25 arrives,
    // the rise over the recorded 10 is 15.
    server.fallback(TAPJOY, ScriptedServer::SERVER_ERROR);
    watchVideo();
    for (std::size_t n = 2; n <= 4; ++n) {
        awaitPolls(n);
        EXPECT_EQ(wrapper().pollsLeft(), 5);
        advance(Tapjoy::CHECK_DELAY_MS);
    }
    server.fallback(TAPJOY, "25");
    awaitPolls(5);
    EXPECT_EQ(Startup::CURRENT_IAP->localCredits(), 15);
}

TEST_F(TapjoyTest, LoggedInADismissalReadsTheBalanceInstead) {
    UserAuthentication::username = "pilot one";
    UserAuthentication::passwordHash = std::string(40, 'c');
    UserAuthentication::hasAuthenticated = true;
    newWallet();
    EXPECT_EQ(service().userId(), "pilot one");
    service().deliver(Video::CONNECT_SUCCESS, "");
    runUntil(rt, [&] { return !Startup::CURRENT_IAP->isProcessingCreditTransaction(); });
    // Taken once the connection's check has settled, so that the dismissal shows up as exactly one
    // more read.
    const auto reads = server.count(CREDITS);
    EXPECT_EQ(reads, 2u) << "the wallet's read and the connection's check";
    watchVideo();
    ASSERT_TRUE(runUntil(rt, [&] { return server.count(CREDITS) == reads + 1; }));
    runFrames(3);
    EXPECT_EQ(server.count(TAPJOY), 0u);
}

TEST_F(TapjoyTest, AVideoPlaysOnlyWhenContentIsReady) {
    Startup::DEVICE_QUALITY = "high";
    newWallet();
    const int children = root().numChildren();

    // Nothing has been announced as ready, so the call must leave no trace: no tune, no video and
    // no extra child on the root.
    Startup::CURRENT_IAP->showAd();
    EXPECT_TRUE(engine->plays().empty());
    EXPECT_FALSE(service().showing());
    EXPECT_EQ(root().numChildren(), children) << "no flash";

    service().deliver(Video::CONTENT_READY, PLACEMENT);
    Startup::CURRENT_IAP->showAd();
    EXPECT_TRUE(service().showing());
    ASSERT_EQ(engine->plays().size(), 1u);
    EXPECT_EQ(engine->plays()[0].name, "lootTune1");
    EXPECT_EQ(root().numChildren(), children + 1) << "a yellow flash";
}

} // namespace
} // namespace vz::test
