#include "core/DataManager.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "core/StatusPoll.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/EconomyClasses.hpp"
#include "economy/IAP.hpp"
#include "platform/application.hpp"
#include "platform/http_fake.hpp"
#include "shell/GameClasses.hpp"
#include "support/harness.hpp"

#include <deque>
#include <filesystem>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

const std::string BASE = "https://data.test/1.0.0/";
const std::string STATUS = BASE + "mpStatus.php";
const std::string LOGIN = BASE + "login.php";
const std::string APNS = BASE + "apnsSubscribe.php";
const std::string HASH(40, 'b');

// The status poll of a logged-in player against a scripted mpStatus.php: each request takes the
// next reply of the queue, and waits while the queue is empty.
class StatusPollTest : public RuntimeFixture {
protected:
    void SetUp() override {
        folder = testFolder("vz-poll");
        pf::SharedObject::setStorageFolder(folder.string());
        registerEconomyClasses();
        pf::setTransport(server);
        UserAuthentication::AUTH_SERVER = BASE;
        UserAuthentication::APNS_SERVER = BASE;
        UserAuthentication::SALT = std::string(44, 's');
        Startup::DEVICE_IDENTIFIER = "device-1";
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        Startup::CURRENT_IAP = std::make_shared<IAP>();
        server->answer(STATUS, [this](const pf::HttpRequest&) -> std::optional<pf::HttpReply> {
            if (replies.empty()) return std::nullopt;
            pf::HttpReply reply = replies.front();
            replies.pop_front();
            answeredAt.push_back(rt.now());
            return reply;
        });
        server->answer(LOGIN, [this](const pf::HttpRequest&) {
            return pf::HttpReply{200, loginReply};
        });
        server->answer(BASE + "cloudSave.php", 200, "ok");
        UserAuthentication::MP_STATUS_DISPATCHER->addEventListener(
            UserAuthentication::MP_STATUS_ALERT, &events, [this](pf::Event&) {
                events.note("alert " + std::to_string(UserAuthentication::MP_STATUS_COUNT));
            });
        UserAuthentication::username = "pilot";
        UserAuthentication::passwordHash = HASH;
        UserAuthentication::hasAuthenticated = true;
    }
    void TearDown() override {
        RuntimeFixture::TearDown();
        pf::setTransport(nullptr);
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
    }

    void queue(const std::string& body, int status = 200) { replies.push_back({status, body}); }
    std::size_t statusRequests() const {
        std::size_t n = 0;
        for (const auto& r : server->requests())
            n += r.url.starts_with(STATUS + "?");
        return n;
    }
    // Runs until the next reply of the queue has been handled (a tick after it is taken).
    void nextReply(double limit = 200000) {
        const std::size_t seen = answeredAt.size();
        for (double waited = 0; answeredAt.size() == seen && waited < limit; waited += 100)
            advance(100);
        ASSERT_GT(answeredAt.size(), seen) << "no poll request was answered";
        advance(50);
    }
    bool pollStopped() const { return StatusPoll::current() && StatusPoll::current()->stopped(); }

    std::filesystem::path folder;
    std::shared_ptr<pf::FakeTransport> server = std::make_shared<pf::FakeTransport>();
    std::deque<pf::HttpReply> replies;
    std::vector<double> answeredAt;
    std::string loginReply = "invalid credentials";
    EventLog events;
};

TEST_F(StatusPollTest, TheFirstRequestGoesAtOnceAndTheWaitsGrowToTheCap) {
    for (int i = 0; i < 26; ++i)
        queue("0`0`0");
    // A second start while the poll runs sends nothing more.
    UserAuthentication::multiplayerActive();
    UserAuthentication::multiplayerActive();
    advance(50);
    ASSERT_EQ(statusRequests(), 1u);
    const auto sent = *server->lastVariables(STATUS);
    EXPECT_EQ(sent.toString(), "p=pilot&a=" + HASH + "&d=device-1");

    for (int i = 1; i < 26; ++i)
        nextReply();
    ASSERT_EQ(answeredAt.size(), 26u);
    for (std::size_t i = 1; i < answeredAt.size(); ++i) {
        const double wait = std::min(5000.0 * i, 120000.0);
        EXPECT_GE(answeredAt[i] - answeredAt[i - 1], wait) << "wait " << i;
        EXPECT_LT(answeredAt[i] - answeredAt[i - 1], wait + 100) << "wait " << i;
    }
    EXPECT_EQ(UserAuthentication::MP_STATUS_DELAY, 120000);
    EXPECT_TRUE(events.entries.empty());
}

TEST_F(StatusPollTest, ActivityShortensTheNextWaitButNotTheArmedOne) {
    for (int i = 0; i < 5; ++i)
        queue("0`0`0");
    UserAuthentication::multiplayerActive();
    nextReply(); // arms 5000
    nextReply(); // arms 10000
    nextReply(); // arms 15000
    const double armedAt = rt.now();
    UserAuthentication::multiplayerActive();
    nextReply();
    EXPECT_GE(answeredAt[3] - answeredAt[2], 15000);
    EXPECT_GE(rt.now() - armedAt, 14000);
    nextReply();
    EXPECT_LT(answeredAt[4] - answeredAt[3], 5100);
    EXPECT_EQ(UserAuthentication::MP_STATUS_DELAY, 15000);
}

TEST_F(StatusPollTest, EachReplyOfCountsSetsTheStatusAndTheAlert) {
    const struct {
        std::string reply;
        bool flag;
        std::int32_t count;
        bool news;
        std::int32_t loot;
        bool alert;
    } cases[] = {
        // One field: the loot count stays as it was.
        {"3", true, 3, false, -1, true},
        {"0`1`5", false, 0, true, 5, true},
        {"0`0`2", false, 0, false, 2, false},
        // Counts are truncated; news that is no number is news, empty news is none.
        {"2.9`x`7.5", true, 2, true, 7, true},
        {"0``", false, 0, false, 0, false},
        // Anything but exactly "0" flags matches, even when it counts none.
        {"none`0`1", true, 0, false, 1, true},
    };
    UserAuthentication::multiplayerActive();
    for (const auto& c : cases) {
        events.entries.clear();
        queue(c.reply);
        nextReply();
        EXPECT_EQ(UserAuthentication::MP_STATUS_FLAG, c.flag) << c.reply;
        EXPECT_EQ(UserAuthentication::MP_STATUS_COUNT, c.count) << c.reply;
        EXPECT_EQ(UserAuthentication::MP_NEWS_FLAG, c.news) << c.reply;
        EXPECT_EQ(Startup::CURRENT_LOOT_AVAILABLE, c.loot) << c.reply;
        EXPECT_EQ(events.entries.size(), c.alert ? 1u : 0u) << c.reply;
        EXPECT_TRUE(Startup::NETWORK_AVAILABLE);
    }
    // The alert comes after the count is in place.
    queue("4`0`0");
    nextReply();
    EXPECT_EQ(events.entries.back(), "alert 4");
}

TEST_F(StatusPollTest, StoredDataAreFollowedAtOnceAndReloadOnlyWhenTheyDiffer) {
    auto& data = *Startup::CURRENT_DATA;
    Startup::ACTIVE_STAGE = std::make_shared<Startup>();
    stage().addChild(Startup::ACTIVE_STAGE);
    registerGameClasses();
    UserAuthentication::MP_STATUS_COUNT = 6;
    data.saveData("progress", 3);
    const std::string copy = data.dumpCloud();
    const std::string other = "{\"progress\":4}";
    SoundManager::addSound("transitionSound", "transitionSound", SoundManager::SOUND_TYPE_EFFECT, 0,
                           "", 1, "", "");
    for (const std::string song : {"intro1", "intro2"})
        SoundManager::addSound(song, song, SoundManager::SOUND_TYPE_MUSIC, 0, "", 1, "", "");

    // Before the first cloud load, and when equal to the account copy: no reload, and the next
    // request follows at once.
    data.initialCloudLoadComplete = false;
    queue(other);
    UserAuthentication::multiplayerActive();
    nextReply();
    EXPECT_EQ(statusRequests(), 2u);
    data.initialCloudLoadComplete = true;
    queue(copy);
    nextReply();
    EXPECT_EQ(statusRequests(), 3u);
    EXPECT_FALSE(Startup::REQUIRE_CLOUD_LOAD);
    EXPECT_EQ(UserAuthentication::MP_STATUS_COUNT, 6);
    EXPECT_EQ(UserAuthentication::MP_STATUS_DELAY, 5000);
    EXPECT_TRUE(events.entries.empty());

    // Different data after the first load: the game goes back to reload the account, and the
    // poll's next reply, while the reload is pending, stops it without touching the counts.
    queue(other);
    nextReply();
    EXPECT_TRUE(Startup::REQUIRE_CLOUD_LOAD);
    queue("9`1`9");
    nextReply();
    EXPECT_TRUE(pollStopped());
    EXPECT_EQ(UserAuthentication::MP_STATUS_COUNT, 6);
    EXPECT_FALSE(UserAuthentication::MP_STATUS_FLAG);
    EXPECT_TRUE(events.entries.empty());
    const std::size_t sent = statusRequests();
    advance(200000);
    EXPECT_EQ(statusRequests(), sent);
}

TEST_F(StatusPollTest, TheFirstAnswerAfterTheServerWasUnreachableSendsTheWalletsChanges) {
    const std::string credits = BASE + "credits.php";
    const auto updates = [&] {
        std::vector<std::string> amounts;
        for (const auto& r : server->requests()) {
            if (!r.url.starts_with(credits + "?")) continue;
            const auto variables = pf::requestVariables(r);
            if (const auto* a = variables.get("a")) amounts.push_back(*a);
        }
        return amounts;
    };
    for (const std::string first : {"0`0`0", "fail", "{\"progress\":1}"}) {
        UserAuthentication::logout();
        UserAuthentication::username = "pilot";
        UserAuthentication::passwordHash = HASH;
        UserAuthentication::hasAuthenticated = true;
        // As at launch: nothing has answered yet, and the wallet holds 40 credits it could not
        // send.
        Startup::NETWORK_AVAILABLE = false;
        server->answer(credits, 500, "down");
        Startup::CURRENT_IAP = std::make_shared<IAP>();
        Startup::CURRENT_IAP->adjustCredits(40);
        advance(100);
        ASSERT_EQ(Startup::CURRENT_IAP->pendingCredits(), 40) << first;
        server->answer(credits, 200, "OK:140");
        const std::size_t sent = updates().size();

        queue(first);
        UserAuthentication::multiplayerActive();
        nextReply();
        EXPECT_TRUE(Startup::NETWORK_AVAILABLE) << first;
        ASSERT_EQ(updates().size(), sent + 1) << first;
        EXPECT_EQ(updates().back(), "40") << first;
        EXPECT_EQ(Startup::CURRENT_IAP->serverCredits(), 140) << first;
        // Once the server answers, later replies send nothing more.
        if (first != "fail") {
            queue("0`0`0");
            nextReply(6000);
            EXPECT_EQ(updates().size(), sent + 1) << first;
        }
    }
}

TEST_F(StatusPollTest, AFailReplyStopsThePollUntilALogInRunsIt) {
    UserAuthentication::MP_STATUS_FLAG = true;
    queue("fail");
    UserAuthentication::multiplayerActive();
    nextReply();
    EXPECT_TRUE(Startup::NETWORK_AVAILABLE);
    EXPECT_FALSE(UserAuthentication::MP_STATUS_FLAG);
    ASSERT_TRUE(pollStopped());

    // Presses of the player do not bring it back.
    const std::size_t sent = statusRequests();
    UserAuthentication::multiplayerActive();
    advance(200000);
    EXPECT_EQ(statusRequests(), sent);

    // A refused log-in sends the next request at once and the poll runs on.
    queue("1`0`0");
    queue("0`0`0");
    auto request = std::make_shared<UserAuthentication>();
    request->authenticateUser("pilot", "wrong");
    nextReply();
    EXPECT_EQ(UserAuthentication::MP_STATUS_COUNT, 1);
    nextReply(6000);
    EXPECT_FALSE(pollStopped());
}

TEST_F(StatusPollTest, AnOutageIsPolledThroughAtTheGrowingIntervalAndTheFirstAnswerRestoresAll) {
    server->answer(BASE + "credits.php", 200, "OK:1002360");
    Startup::CURRENT_LOOT_AVAILABLE = 2;
    queue("0`0`2");
    UserAuthentication::multiplayerActive();
    nextReply();
    ASSERT_TRUE(Startup::NETWORK_AVAILABLE);

    // Three polls fail, each after a longer wait; the game is offline meanwhile.
    for (int i = 0; i < 3; ++i) {
        queue("down", 500);
        nextReply(30000);
        EXPECT_FALSE(Startup::NETWORK_AVAILABLE) << i;
        EXPECT_FALSE(pollStopped()) << i;
    }
    EXPECT_NEAR(answeredAt[2] - answeredAt[1], 10000, 150);
    EXPECT_NEAR(answeredAt[3] - answeredAt[2], 15000, 150);

    // The server is back: the next poll brings the counts, the alert and the balance.
    Startup::CURRENT_IAP->getCredits(true);
    queue("1`0`3");
    nextReply(30000);
    EXPECT_NEAR(answeredAt[4] - answeredAt[3], 20000, 150);
    EXPECT_TRUE(Startup::NETWORK_AVAILABLE);
    EXPECT_EQ(UserAuthentication::MP_STATUS_COUNT, 1);
    EXPECT_EQ(Startup::CURRENT_LOOT_AVAILABLE, 3);
    EXPECT_EQ(events.entries.back(), "alert 1");
    advance(100);
    EXPECT_EQ(Startup::CURRENT_IAP->getCredits(), 1002360);
}

TEST_F(StatusPollTest, ALogOutOrAValidLogInDropsThePoll) {
    UserAuthentication::multiplayerActive();
    advance(50);
    ASSERT_EQ(statusRequests(), 1u);
    // The reply to a request still out when the session ends changes nothing.
    UserAuthentication::logout();
    queue("5`1`5");
    advance(200000);
    EXPECT_FALSE(UserAuthentication::MP_STATUS_FLAG);
    EXPECT_EQ(UserAuthentication::MP_STATUS_COUNT, 0);
    EXPECT_EQ(Startup::CURRENT_LOOT_AVAILABLE, -1);
    EXPECT_EQ(StatusPoll::current(), nullptr);
    // With nobody logged in, activity starts nothing.
    UserAuthentication::multiplayerActive();
    advance(50);
    EXPECT_EQ(statusRequests(), 1u);

    // A valid log-in starts no poll itself (the answer to its cloud load would); the first press
    // after it starts a new one at once.
    server->answer(BASE + "cloudSave.php",
                   [](const pf::HttpRequest&) -> std::optional<pf::HttpReply> { return {}; });
    loginReply = "validLogin:Pilot:p@test:1:2:0:1:1";
    auto request = std::make_shared<UserAuthentication>();
    request->authenticateUser("pilot", "secret");
    advance(100);
    ASSERT_TRUE(UserAuthentication::hasAuthenticated);
    EXPECT_EQ(statusRequests(), 1u);
    UserAuthentication::multiplayerActive();
    nextReply();
    EXPECT_EQ(statusRequests(), 2u);
    EXPECT_EQ(*server->lastVariables(STATUS)->get("p"), "Pilot");
    EXPECT_EQ(UserAuthentication::MP_STATUS_COUNT, 5);
}

TEST_F(StatusPollTest, AReplyWithoutASessionStopsThePoll) {
    UserAuthentication::hasAuthenticated = false;
    UserAuthentication::MP_STATUS_COUNT = 2;
    queue("7`1`7");
    UserAuthentication::multiplayerActive();
    nextReply();
    EXPECT_TRUE(pollStopped());
    EXPECT_EQ(UserAuthentication::MP_STATUS_COUNT, 2);
    EXPECT_FALSE(Startup::NETWORK_AVAILABLE);
    EXPECT_EQ(Startup::CURRENT_LOOT_AVAILABLE, -1);
}

TEST_F(StatusPollTest, TheDeviceTokenIsReportedForTheAccount) {
    auto& push = UserAuthentication::apnsInterface();
    server->answer(APNS, 200, "ok");
    UserAuthentication::apnsSubscribe();
    UserAuthentication::apnsSubscribe();
    EXPECT_EQ(push.subscriptions(), 2);
    push.deliverToken("token 1+2");
    advance(50);
    std::vector<std::string> sent;
    for (const auto& r : server->requests())
        if (r.url.starts_with(APNS + "?")) sent.push_back(pf::requestVariables(r).toString());
    // One report per token: subscribing again does not double the listeners.
    EXPECT_EQ(sent, (std::vector<std::string>{"p=pilot&a=" + HASH + "&t=token%201%2B2"}));

    push.failSubscription("no service");
    advance(50);
    EXPECT_EQ(pf::requestVariables(server->requests().back()).toString(), "p=pilot&a=" + HASH);
}

} // namespace
} // namespace vz::test
