/*
 * Plays one loot session from the client's side: screens go on the stage, events are dispatched to
 * their buttons, and the server's replies change the client's tile list, LootIcon::lootIcons. The
 * fixture also opens the server's database itself, to seed credits and awards and to check the
 * balance apart from what the client believes. Replies arrive while runUntil runs the runtime, so
 * a step that needs one waits there before its result is read. Login data, the server's address
 * and the IAP object sit in static members, which the fixture sets around the test.
 */
#include "core/DataManager.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/IAP.hpp"
#include "economy/LootEquipPanel.hpp"
#include "economy/LootIcon.hpp"
#include "economy/Lootbox.hpp"
#include "platform/crypto.hpp"
#include "platform/http_transport.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"
#include "running_server.hpp"
#include "scripts/CreditsTable.hpp"
#include "scripts/LootTable.hpp"
#include "shell/GameClasses.hpp"
#include "support/harness.hpp"
#include "support/local_server.hpp"
#include "ui/ButtonClass.hpp"
#include "ui/SquareButton.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>

namespace vz::test {
namespace {

const std::string NAME = "Looter";

// The game's loot screens against the real data server, through curl on 127.0.0.1: claim the
// free award in the loot box, boost it and equip it in UPGRADE INFO, and sell another tile.
class LootRoundTripTest : public RuntimeFixture {
protected:
    static void SetUpTestSuite() { registerGameClasses(); }
    void SetUp() override {
        // The process ID in the name keeps two test runs at the same time from sharing, and then
        // deleting, one storage folder.
        folder = std::filesystem::temp_directory_path() /
                 ("vz-loot-round-trip-" + std::to_string(::getpid()));
        pf::SharedObject::setStorageFolder(folder.string());
        pf::setTransport(nullptr);
        // curl obeys no_proxy, so a proxy configured on the machine does not catch the requests to
        // 127.0.0.1. The last argument overwrites a value that is already set.
        setenv("no_proxy", "127.0.0.1", 1);
        UserAuthentication::AUTH_SERVER = server.base();
        UserAuthentication::SALT = SERVER_SALT;
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        Startup::ACTIVE_STAGE = std::make_shared<Startup>();
        stage().addChild(Startup::ACTIVE_STAGE);
        for (const std::string name : {"lootHit", "charge1", "charge2", "lootTune0", "lootTune1"})
            SoundManager::addSound(name, name, SoundManager::SOUND_TYPE_EFFECT, 0, "", 1, "", "");

        // The same hash registers the account here and becomes the client's passwordHash below. If
        // the two differed, the client's own requests would not match the account.
        const std::string hash = platform::sha1Hex("secret" + SERVER_SALT);
        httplib::Client client("127.0.0.1", server.port());
        ASSERT_EQ(client
                      .Get("/1.0.0/login.php",
                           httplib::Params{
                               {"u", NAME}, {"e", ""}, {"p", hash}, {"c", "YES"}, {"v", "15"}},
                           httplib::Headers())
                      ->body,
                  "created");
        UserAuthentication::username = NAME;
        UserAuthentication::passwordHash = hash;
    }
    // CURRENT_IAP is static and would outlive this test, so it is dropped here. The storage folder
    // setting is cleared before the folder itself is deleted.
    void TearDown() override {
        Startup::CURRENT_IAP.reset();
        stage().removeChildren();
        RuntimeFixture::TearDown();
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
    }
    void click(pf::DisplayObject& target) {
        target.dispatchEvent(pf::MouseEvent(pf::MouseEvent::CLICK, true, 0, 0));
    }
    void press(pf::DisplayObject& button) {
        button.dispatchEvent(pf::Event(ButtonClass::BUTTON_CLICK, false));
    }
    std::int64_t balance() {
        server::Database::Lock lock(db);
        return server::creditsBalance(lock, NAME);
    }

    // The declaration order matters: db opens the path that server supplies, and members are
    // destroyed in reverse, so db goes before the server does.
    RunningServer server{"loot-round-trip"};
    server::Database db{server.database().string()};
    std::filesystem::path folder;
};

TEST_F(LootRoundTripTest, ClaimBoostEquipAndSell) {
    {
        // The inner block ends the lock before the client starts sending requests that the server
        // answers from the same database.
        server::Database::Lock lock(db);
        server::adjustCreditsBalance(lock, NAME, 1000);
    }
    UserAuthentication::hasAuthenticated = true;
    Startup::NETWORK_AVAILABLE = true;
    Startup::CURRENT_IAP = std::make_shared<IAP>();
    ASSERT_TRUE(runUntil(rt, [] { return Startup::CURRENT_IAP->creditsReadyToView(); }));
    // Set by hand to match the one free award that waits for a new account.
    Startup::CURRENT_LOOT_AVAILABLE = 1;
    auto box = std::dynamic_pointer_cast<Lootbox>(pf::Library::create("lootboxScreen"));
    Startup::ACTIVE_STAGE->addChild(box);
    ASSERT_TRUE(runUntil(rt, [&] { return box->status() == "ready"; }))
        << box->status() << " " << box->child<pf::TextField>("rewardDescription")->text() << " "
        << box->child<pf::MovieClip>("theBox")->currentFrame();
    click(*box->getChildByName("theBox"));
    ASSERT_TRUE(runUntil(rt, [&] { return box->status() == "open"; }));
    Startup::ACTIVE_STAGE->removeChild(box.get());
    ASSERT_TRUE(runUntil(rt, [] { return LootIcon::lootIcons.size() == 1; }))
        << "closing after the claim loads the inventory";
    // The ID is kept rather than the icon, because the list is loaded again below and the tile is
    // then looked up by this number.
    const std::int32_t claimedID = LootIcon::lootIcons[0]->awardID;
    EXPECT_EQ(LootIcon::lootIcons[0]->type, "vadodo_health");

    {
        server::Database::Lock lock(db);
        server::grantLootAward(lock, NAME,
                               {0, "Spare", "vivi_damage", 1, 4, "d", 120, 60, 5, 2, "", 0, ""});
        // A granted award is no tile until it is claimed. The update has no WHERE clause, which
        // changes nothing for the free award, as that one is claimed already.
        lock.execute("UPDATE loot_awards SET claimed = 1");
    }
    LootIcon::LoadAllFromServer();
    ASSERT_TRUE(runUntil(rt, [] { return LootIcon::lootIcons.size() == 2; }));
    const auto claimed = LootIcon::getLootIconByID(claimedID);
    ASSERT_TRUE(claimed);

    auto panel = std::make_shared<LootEquipPanel>();
    panel->lootAwardID = claimed->awardID;
    Startup::ACTIVE_STAGE->addChild(panel);
    press(*panel->boostButton());
    ASSERT_TRUE(runUntil(
        rt, [&] { return claimed->currentLevel == 1; }, std::chrono::seconds(5)));
    // 1000 seeded credits less 100. The wait above looked at the client's level, while this reads
    // the server's own figure.
    EXPECT_EQ(balance(), 900) << "the server charged the boost of 100";

    // The button's index is the number in the slot's name, so index 2 gives vadodo_2.
    press(*panel->slotButtons()[2]);
    ASSERT_TRUE(runUntil(rt, [&] { return claimed->assigned == "vadodo_2"; }));
    EXPECT_EQ(LootIcon::getStatistic("vadodo", "health"), 7);
    Startup::ACTIVE_STAGE->removeChild(panel.get());

    auto spare = LootIcon::lootIcons[1];
    panel = std::make_shared<LootEquipPanel>();
    panel->lootAwardID = spare->awardID;
    Startup::ACTIVE_STAGE->addChild(panel);
    // A sale takes two presses, the second one to confirm. The unboosted spare then adds 60 to the
    // 900 left after the boost.
    press(*panel->sellButton());
    press(*panel->confirmButton());
    ASSERT_TRUE(runUntil(rt, [] { return LootIcon::lootIcons.size() == 1; }));
    EXPECT_EQ(balance(), 960) << "sold for half of 120";

    // Emptying the list first means the wait cannot succeed on the old icon, so the level and slot
    // checked below must have come from the server.
    LootIcon::lootIcons.clear();
    LootIcon::LoadAllFromServer();
    ASSERT_TRUE(runUntil(rt, [] { return LootIcon::lootIcons.size() == 1; }));
    EXPECT_EQ(LootIcon::lootIcons[0]->currentLevel, 1);
    EXPECT_EQ(LootIcon::lootIcons[0]->assigned, "vadodo_2");
}

} // namespace
} // namespace vz::test
