#include "content/Character.hpp"
#include "content/City.hpp"
#include "content/Tile.hpp"
#include "frontend/AudioRecommended.hpp"
#include "frontend/MainTitle.hpp"
#include "online/UserAuthentication.hpp"
#include "platform/application.hpp"
#include "platform/file_loader.hpp"
#include "platform/renderer.hpp"
#include "shell/DataManager.hpp"
#include "shell/GameClasses.hpp"
#include "shell/GameState.hpp"
#include "shell/SoundManager.hpp"
#include "shell/Startup.hpp"
#include "support/harness.hpp"
#include "ui/TitleBar.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace vz::test {
namespace {

namespace fs = std::filesystem;
using pf::Value;

class StartupTest : public RuntimeFixture {
protected:
    void SetUp() override {
        storage = fs::temp_directory_path() /
                  ("vz-startup-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        pf::SharedObject::setStorageFolder(storage.string());
        pf::FileLoader::setDataFolder(VZ_TEST_DATA_DIR);
        registerGameClasses();
        UserAuthentication::hasAuthenticated = false;
        UserAuthentication::username.clear();
        Startup::SKIRMISH_DIFFICULTY = 1;
        Startup::TURBOT_DEKE = false;
    }
    void TearDown() override {
        root.reset();
        stage().removeChildren();
        pf::SharedObject::setStorageFolder("");
        fs::remove_all(storage);
        RuntimeFixture::TearDown();
    }
    void launch() {
        root = std::make_shared<Startup>();
        stage().addChild(root);
        root->boot();
    }
    // A second run of the game over the same storage.
    void relaunch() {
        stage().removeChildren();
        root.reset();
        resetGameState();
        pf::SharedObject::closeAll();
        launch();
    }
    std::string status() {
        auto screen = root->loadingScreen();
        if (!screen) return "";
        auto field = screen->child<pf::TextField>("loadingStatus");
        return field ? field->text() : "";
    }
    bool menuShown() { return root->mainMenu() && root->mainMenu()->parent() == root.get(); }
    // Storage as the next run would see it, opened beside the game's own handle.
    Value stored(const std::string& key) { return Startup::CURRENT_DATA->loadData(key, true); }

    void snapshotAs(const std::string& name) {
        fs::path folder = fs::path(VZ_BINARY_DIR) / "snapshots";
        fs::create_directories(folder);
        EXPECT_TRUE(pf::snapshot(stage(), (folder / name).string()));
    }

    fs::path storage;
    std::shared_ptr<Startup> root;
};

TEST_F(StartupTest, TheChainShowsEachStatusWithItsPauses) {
    launch();
    EXPECT_EQ(status(), Startup::STATUS_INITIALIZING);
    advance(480);
    EXPECT_EQ(status(), Startup::STATUS_INITIALIZING);
    advance(40);
    EXPECT_EQ(status(), Startup::STATUS_ACQUIRING);
    EXPECT_EQ(Startup::ACTIVE_STAGE, root);
    EXPECT_TRUE(rt.application().keepAwake());
    EXPECT_EQ(TitleBar::ACTIVE_HEIGHT, 36);
    advance(500);
    EXPECT_EQ(status(), Startup::STATUS_CHECKING);
    advance(40);
    EXPECT_EQ(status(), Startup::STATUS_PARSING) << "assets are all present at once";
    advance(600);
    EXPECT_EQ(status(), Startup::STATUS_NOMINAL);
    snapshotAs("loading-screen.png");
    EXPECT_FALSE(City::activeCities().empty());
    EXPECT_EQ(Tile::tileTags.size(), 11u);
    EXPECT_EQ(Tile::tileTags.front(), "n");
    EXPECT_EQ(Startup::CHARACTER_DATA.size(), 24u);
    EXPECT_EQ(Startup::CHARACTER_DATA.front()->id, "vadodo");
    advance(1400);
    EXPECT_NE(root->loadingScreen(), nullptr);
    advance(200);
    EXPECT_EQ(root->loadingScreen(), nullptr);
}

TEST_F(StartupTest, FirstLaunchPlaysTheSoundNoticeThenTheIntroAndTheNextGoesStraightToTheMenu) {
    launch();
    advance(4000);
    EXPECT_FALSE(menuShown());
    std::shared_ptr<AudioRecommended> found;
    for (const auto& c : root->children()) {
        if (auto n = std::dynamic_pointer_cast<AudioRecommended>(c)) found = n;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->currentFrame(), AudioRecommended::WAIT_FRAME);
    auto ok = found->getChildByName("audioOK");
    auto b = ok->getBounds(nullptr);
    clickAt(b.x + b.width / 2, b.y + b.height / 2);
    // The notice plays out, then the intro movie plays to its end and fades.
    advance(7000);
    EXPECT_EQ(stored("HAS_PLAYED_INTRO"), Value(1));
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(stored("deviceQuality"), Value("low"));
    EXPECT_EQ(Startup::CURRENT_DATA->loadData("optionMusicVolume"), Value(1));
    EXPECT_EQ(Startup::CURRENT_DATA->loadData("optionSoundVolume"), Value(1));
    EXPECT_EQ(Startup::CURRENT_DATA->loadData("deviceCredits"), Value(0));
    EXPECT_EQ(Startup::CURRENT_DATA->loadData("skirmishDifficulty"), Value(1));

    relaunch();
    advance(3200);
    EXPECT_TRUE(menuShown());
    snapshotAs("main-menu.png");
}

TEST_F(StartupTest, AnOldDataVersionPurgesBothCopies) {
    for (auto [version, purged] :
         {std::pair{Value(5), true}, {Value(nullptr), true}, {Value(6), false}}) {
        {
            auto device = pf::SharedObject::getLocal(DataManager::DEVICE_STORE);
            device->clear();
            device->set("currentDataVersion", version);
            device->set("leftover", "x");
            device->flush();
        }
        relaunch();
        advance(600);
        EXPECT_EQ(Startup::CURRENT_DATA->loadData("leftover").isNull(), purged);
        EXPECT_EQ(Startup::CURRENT_DATA->loadData("currentDataVersion"), Value(6));
        EXPECT_EQ(Startup::CURRENT_DATA->loadData("deviceCredits"), Value(0));
    }
}

TEST_F(StartupTest, ARememberedLoginReadsTheSettingsFromTheAccountCopy) {
    {
        auto device = pf::SharedObject::getLocal(DataManager::DEVICE_STORE);
        device->set("currentDataVersion", 6);
        device->set("persistUsername", "pilot");
        device->set("persistPasswordHash", std::string(40, 'b'));
        device->set("skirmishDifficulty", 3);
        device->flush();
        auto cloud = pf::SharedObject::getLocal(DataManager::CLOUD_STORE);
        cloud->set("skirmishDifficulty", 1.75);
        cloud->set("turbotDeke", true);
        cloud->flush();
    }
    pf::SharedObject::closeAll();
    launch();
    advance(600);
    EXPECT_TRUE(UserAuthentication::hasAuthenticated);
    EXPECT_EQ(UserAuthentication::username, "pilot");
    EXPECT_EQ(Startup::SKIRMISH_DIFFICULTY, 1.75);
    EXPECT_TRUE(Startup::TURBOT_DEKE);
}

TEST_F(StartupTest, DeviceIdentifierIsNewForEveryLaunch) {
    launch();
    advance(600);
    std::string first = Startup::DEVICE_IDENTIFIER;
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{40}")));
    relaunch();
    advance(600);
    EXPECT_NE(Startup::DEVICE_IDENTIFIER, first);
}

TEST_F(StartupTest, ABrokenCoreDataFileKeepsTheLoadingScreenAndSaysWhy) {
    auto data = storage / "data";
    fs::create_directories(data);
    std::ofstream(data / "core.xml") << "<core><cities></core>";
    pf::FileLoader::setDataFolder(data.string());
    launch();
    advance(10000);
    EXPECT_EQ(status(), Startup::STATUS_PARSING);
    auto error = root->loadingScreen()->child<pf::TextField>("loadingError");
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->text().find("core.xml"), std::string::npos);
    EXPECT_FALSE(menuShown());
}

TEST(StartupVisibleAreaTest, MatchesTheScreenExamples) {
    struct Case {
        int w, h;
        pf::Rectangle expected;
    };
    const Case cases[] = {{1536, 2048, {-40, 0, 720, 960}},
                          {1080, 1920, {0, -88, 640, 960.0 * 1920 / 1080 * 640 / 960}},
                          {320, 480, {0, 0, 640, 960}},
                          {640, 960, {0, 0, 640, 960}}};
    for (const auto& c : cases) {
        auto r = Startup::visibleArea(c.w, c.h);
        EXPECT_DOUBLE_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(r.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_NEAR(r.height, c.expected.height, 0.005) << c.w << "x" << c.h;
    }
    EXPECT_NEAR(Startup::visibleArea(1080, 1920).height, 1137.78, 0.005);
}

} // namespace
} // namespace vz::test
