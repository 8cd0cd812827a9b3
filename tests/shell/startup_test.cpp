/*
 * Boots the whole game on simulated time over a temporary storage folder and checks what a player
 * would meet: the loading statuses, the sound notice, the intro, the menu and the error texts. A
 * typical test writes values into a store, flushes them, launches or relaunches, advances the
 * clock past the step of interest and then reads static fields or stored values. Game state is
 * static and outlives a Startup object, so a second run in the same process is imitated by
 * resetting that state and closing the stores. The times passed to advance add up from the launch,
 * and many checks depend on falling between two steps of the loading chain.
 */
#include "content/Character.hpp"
#include "content/City.hpp"
#include "content/Tile.hpp"
#include "core/DataManager.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "frontend/AudioRecommended.hpp"
#include "frontend/MainTitle.hpp"
#include "help/HelpSystem.hpp"
#include "platform/application.hpp"
#include "platform/file_loader.hpp"
#include "platform/renderer.hpp"
#include "platform/secret_store.hpp"
#include "shell/GameClasses.hpp"
#include "shell/GameState.hpp"
#include "support/harness.hpp"
#include "ui/CursorClass.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/TitleBar.hpp"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <unistd.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;
using pf::Value;

class StartupTest : public RuntimeFixture {
protected:
    // The storage folder is chosen before anything opens a store. The login and skirmish fields
    // are static, so values left by an earlier test would otherwise leak into this one.
    void SetUp() override {
        storage = testFolder("vz-startup");
        pf::SharedObject::setStorageFolder(storage.string());
        pf::FileLoader::setDataFolder(VZ_TEST_DATA_DIR);
        registerGameClasses();
        UserAuthentication::hasAuthenticated = false;
        UserAuthentication::username.clear();
        Startup::SKIRMISH_DIFFICULTY = 1;
        Startup::TURBOT_DEKE = false;
    }
    // Storage is pointed away from the folder before the folder is deleted, so that nothing opens
    // a store in a path that is gone. The base class comes last and has to be called by hand,
    // since this override replaces it.
    void TearDown() override {
        root.reset();
        stage().removeChildren();
        pf::SharedObject::setStorageFolder("");
        fs::remove_all(storage);
        RuntimeFixture::TearDown();
    }
    // The object joins the stage before boot is called, so the loading chain starts with its
    // display parent in place.
    void launch() {
        root = std::make_shared<Startup>();
        stage().addChild(root);
        root->boot();
    }
    // A second run of the game over the same storage.
    void relaunch() {
        // The old game is dropped first, then the static state, then the open stores, so that the
        // new run has to read its values from storage. It also serves as a first launch, because
        // resetting an empty root does nothing.
        stage().removeChildren();
        root.reset();
        resetGameState();
        pf::SharedObject::closeAll();
        launch();
    }
    // Gives an empty string once the loading screen is gone or when it has no status field, so a
    // comparison fails plainly instead of crashing.
    std::string status() {
        auto screen = root->loadingScreen();
        if (!screen) return "";
        auto field = screen->child<pf::TextField>("loadingStatus");
        return field ? field->text() : "";
    }
    // A menu that exists but has not been attached to the root, or has been taken off it, does not
    // count as shown.
    bool menuShown() { return root->mainMenu() && root->mainMenu()->parent() == root.get(); }
    // Storage as the next run would see it, opened beside the game's own handle.
    Value stored(const std::string& key) { return Startup::CURRENT_DATA->loadData(key, true); }

    void snapshotAs(const std::string& name) {
        // Pictures go to the build folder because the storage folder is deleted after each test.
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
    // Counted from launch, the first change falls between 480 and 520, "checking" has come by
    // 1020, "parsing" by 1060 and "nominal" by 1660. The loading screen is still up at 3060 and
    // gone by 3260. Changing one advance shifts all the later checks.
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
    for (const auto& character : Startup::CHARACTER_DATA) {
        EXPECT_TRUE(character->coreXML()) << character->id << " has read its file";
    }
}

TEST_F(StartupTest, FirstLaunchPlaysTheSoundNoticeThenTheIntroAndTheNextGoesStraightToTheMenu) {
    launch();
    // By now the loading screen would be gone, so a missing menu means that the notice is holding
    // things up. It waits on WAIT_FRAME until its button is clicked.
    advance(4000);
    EXPECT_FALSE(menuShown());
    std::shared_ptr<AudioRecommended> found;
    for (const auto& c : root->children()) {
        if (auto n = std::dynamic_pointer_cast<AudioRecommended>(c)) found = n;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->currentFrame(), AudioRecommended::WAIT_FRAME);
    EXPECT_EQ(root->getChildAt(root->numChildren() - 1), CursorClass::activeCursor)
        << "the pointer is back on top of the notice";
    auto ok = found->getChildByName("audioOK");
    auto b = ok->getBounds(nullptr);
    clickAt(b.x + b.width / 2, b.y + b.height / 2);
    // The notice plays out, then the intro movie plays to its end and fades.
    advance(13000);
    // Read through a second handle, so this proves the flag reached storage and is not merely held
    // in memory. It is what lets the next launch skip the notice and the intro.
    EXPECT_EQ(stored("HAS_PLAYED_INTRO"), Value(1));
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(stored("deviceQuality"), Value("low"));
    EXPECT_EQ(Startup::CURRENT_DATA->loadData("optionMusicVolume"), Value(1));
    EXPECT_EQ(Startup::CURRENT_DATA->loadData("optionSoundVolume"), Value(1));
    EXPECT_EQ(Startup::CURRENT_DATA->loadData("deviceCredits"), Value(0));
    EXPECT_EQ(Startup::CURRENT_DATA->loadData("skirmishDifficulty"), Value(1));

    relaunch();
    // Far less than the 13000 allowed for the notice and the intro above, so a menu at this point
    // shows that both were skipped.
    advance(3200);
    EXPECT_TRUE(menuShown());
    snapshotAs("main-menu.png");
}

TEST_F(StartupTest, AStoredQualityThatIsNeitherLowNorHighGivesTheDefault) {
    for (const auto& [kept, quality] : {std::pair{Value(5), "low"},
                                        {Value("5"), "low"},
                                        {Value("medium"), "low"},
                                        {Value("high"), "high"}}) {
        {
            // The inner block lets go of this handle before relaunch closes the stores, and flush
            // puts the values into storage for the new run to find.
            auto device = pf::SharedObject::getLocal(DataManager::DEVICE_STORE);
            // The current version number keeps the purge from running. Without it the stored
            // "high" would be wiped and the last case would come back as "low".
            device->set("currentDataVersion", 6);
            device->set("deviceQuality", kept);
            device->flush();
        }
        relaunch();
        advance(600);
        EXPECT_EQ(Startup::DEVICE_QUALITY, quality) << kept.asString();
        // The replacement is also written back, so storage no longer holds the odd value on the
        // next run.
        EXPECT_EQ(stored("deviceQuality"), Value(quality)) << kept.asString();
    }
}

TEST_F(StartupTest, AnOldDataVersionPurgesBothCopies) {
    // A version of 5 or none at all leads to a purge, while 6 keeps the data. "leftover" is a
    // marker the game has no use for, so its absence can only come from the purge.
    for (auto [version, purged] :
         {std::pair{Value(5), true}, {Value(nullptr), true}, {Value(6), false}}) {
        {
            auto device = pf::SharedObject::getLocal(DataManager::DEVICE_STORE);
            // All three cases share one storage folder, so whatever the previous run stored is
            // removed first.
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
        // The two copies disagree on purpose: a difficulty of 3 would mean the device copy was
        // read, 1.75 the account copy.
        device->set("skirmishDifficulty", 3);
        device->flush();
        auto cloud = pf::SharedObject::getLocal(DataManager::CLOUD_STORE);
        cloud->set("skirmishDifficulty", 1.75);
        cloud->set("turbotDeke", true);
        cloud->flush();
    }
    // launch, unlike relaunch, does not close the stores, so it is done here to make the game read
    // what was flushed.
    pf::SharedObject::closeAll();
    launch();
    advance(600);
    EXPECT_TRUE(UserAuthentication::hasAuthenticated);
    EXPECT_EQ(UserAuthentication::username, "pilot");
    EXPECT_EQ(Startup::SKIRMISH_DIFFICULTY, 1.75);
    EXPECT_TRUE(Startup::TURBOT_DEKE);

    // The plainly stored hash moved into the secret store and is read from there next time.
    EXPECT_EQ(UserAuthentication::passwordHash, std::string(40, 'b'));
    EXPECT_EQ(pf::SecretStore::load("persistPasswordHash"), std::string(40, 'b'));
    // Both fields are wiped so that the second run cannot pass on values left in memory; the hash
    // has to come from the secret store, since the plain entry is gone.
    UserAuthentication::hasAuthenticated = false;
    UserAuthentication::passwordHash.clear();
    relaunch();
    advance(600);
    EXPECT_TRUE(
        pf::SharedObject::getLocal(DataManager::DEVICE_STORE)->get("persistPasswordHash").isNull());
    EXPECT_EQ(UserAuthentication::passwordHash, std::string(40, 'b'));
}

// Stored credits at and beyond the 32-bit limits, or not a number, read as the nearest count.
TEST_F(StartupTest, StoredCreditsBeyondThirtyTwoBitsAreClamped) {
    // 2147483648 is one above the largest 32-bit value and becomes 2147483647. A fraction is cut
    // towards zero, so -12.9 gives -12 and not -13, and NaN counts as 0.
    const struct {
        double stored;
        std::int32_t credits;
    } cases[] = {{1e300, INT32_MAX},
                 {-1e300, INT32_MIN},
                 {2147483648.0, INT32_MAX},
                 {std::nan(""), 0},
                 {-12.9, -12}};
    for (const auto& c : cases) {
        // 7 is not among the expected results, so a field that was never loaded would show up as a
        // failure.
        Startup::DEVICE_CREDITS = 7;
        auto device = pf::SharedObject::getLocal(DataManager::DEVICE_STORE);
        device->set("currentDataVersion", 6);
        device->set("deviceCredits", c.stored);
        device->flush();
        relaunch();
        advance(600);
        EXPECT_EQ(Startup::DEVICE_CREDITS, c.credits) << c.stored;
    }
}

TEST_F(StartupTest, DeviceIdentifierIsNewForEveryLaunch) {
    launch();
    advance(600);
    // Kept as a copy, because the static field is overwritten by the second launch.
    std::string first = Startup::DEVICE_IDENTIFIER;
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{40}")));
    relaunch();
    advance(600);
    EXPECT_NE(Startup::DEVICE_IDENTIFIER, first);
}

TEST_F(StartupTest, ABrokenCoreDataFileKeepsTheLoadingScreenAndSaysWhy) {
    auto data = storage / "data";
    fs::create_directories(data);
    // The cities element is still open when core closes, which is the tag mismatch reported below.
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // launch.
    std::ofstream(data / "core.xml") << "<core><cities></core>";
    pf::FileLoader::setDataFolder(data.string());
    launch();
    // About three times what a good start needs, to show that the game stays on the parsing step
    // for good and does not move on late.
    advance(10000);
    EXPECT_EQ(status(), Startup::STATUS_PARSING);
    auto error = root->loadingScreen()->child<pf::TextField>("loadingError");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), "The game cannot start: its data file " +
                                 (data / "core.xml").string() +
                                 " is broken: Start-end tags mismatch on line 1.");
    EXPECT_TRUE(root->startupFailed());
    EXPECT_FALSE(menuShown());
}

// Storage that cannot be written never stops start-up: the game reaches the main menu, playing
// from memory, and says once, in plain words, that progress cannot be saved.
TEST_F(StartupTest, UnusableStorageStillReachesTheMainMenuAndSaysSoOnce) {
    const auto blocker = storage / "blocker";
    struct Case {
        const char* what;
        fs::path folder;
    };
    // Each path fails in its own way. Under /proc/self not even root can create files, a regular
    // file cannot serve as a folder, and nothing can be created beneath a regular file.
    std::vector<Case> cases = {{"a folder nobody may write", "/proc/self"},
                               {"a file in place of the folder", blocker},
                               {"a folder below a file", blocker / "below"}};
    // Root is not held back by permission bits, so this case would find working storage when the
    // tests run as root.
    if (::geteuid() != 0) cases.push_back({"a read-only folder", storage / "readonly"});
    fs::create_directories(storage / "readonly");
    fs::permissions(storage / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
    std::ofstream(blocker) << "not a folder";

    for (const auto& c : cases) {
        // A new log for each case, so that the count of one below covers this launch alone.
        EventLog errors;
        errors.listen(rt.application(), pf::UncaughtErrorEvent::UNCAUGHT_ERROR);
        // Set before relaunch, which closes the stores of the previous case; the new run then
        // opens its stores in this folder.
        pf::SharedObject::setStorageFolder(c.folder.string());
        relaunch();
        advance(4000);
        std::shared_ptr<AudioRecommended> notice;
        for (const auto& child : root->children()) {
            if (auto n = std::dynamic_pointer_cast<AudioRecommended>(child)) notice = n;
        }
        ASSERT_NE(notice, nullptr) << c.what << ": nothing stored, so every launch is a first";
        auto b = notice->getChildByName("audioOK")->getBounds(nullptr);
        clickAt(b.x + b.width / 2, b.y + b.height / 2);
        advance(13000);
        EXPECT_TRUE(menuShown()) << c.what;

        std::vector<std::string> told;
        for (const auto& child : root->children()) {
            if (auto dialog = std::dynamic_pointer_cast<ModalDialog>(child))
                told.push_back(dialog->messageText()->text());
        }
        // Exactly one dialog is expected, although several values fail to be saved during start-up
        // and the intro.
        ASSERT_EQ(told.size(), 1u) << c.what;
        EXPECT_NE(told[0].find("progress cannot be saved"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find(c.folder.string()), std::string::npos) << told[0];
        EXPECT_EQ(errors.entries.size(), 1u) << c.what << ": the failure reaches the handler once";
        EXPECT_EQ(Startup::CURRENT_DATA->loadData("currentDataVersion"), Value(6))
            << c.what << ": memory keeps what could not be written";
    }
    // Write permission is given back so that TearDown can clear the folder away.
    fs::permissions(storage / "readonly", fs::perms::owner_all);
}

// A save that cannot be read is set aside and the game starts afresh, saying so at the menu once,
// in plain words and without the storage folder's path; a good save says nothing.
TEST_F(StartupTest, AnUnreadableSaveIsSetAsideAndTheMenuSaysSo) {
    const auto told = [this] {
        std::vector<std::string> texts;
        for (const auto& child : root->children()) {
            if (auto dialog = std::dynamic_pointer_cast<ModalDialog>(child))
                texts.push_back(dialog->messageText()->text());
        }
        return texts;
    };
    // Works with or without the sound notice: the click happens only if one is found, and the
    // third run below finds none because the intro flag has been stored by then. A failed
    // ASSERT_TRUE leaves just this lambda, which must return void for it to compile.
    const auto toMenu = [this] {
        advance(4000);
        for (const auto& child : root->children()) {
            if (auto notice = std::dynamic_pointer_cast<AudioRecommended>(child)) {
                auto b = notice->getChildByName("audioOK")->getBounds(nullptr);
                clickAt(b.x + b.width / 2, b.y + b.height / 2);
            }
        }
        advance(13000);
        ASSERT_TRUE(menuShown());
    };
    launch();
    toMenu();
    EXPECT_TRUE(told().empty());
    // These are the steps of relaunch without the launch, because the file has to be spoilt
    // between closing the old game and starting the new one. Closing the stores first keeps an
    // open handle from writing over the damage.
    stage().removeChildren();
    root.reset();
    resetGameState();
    pf::SharedObject::closeAll();
    std::ofstream(storage / pf::SharedObject::databaseFileName, std::ios::trunc)
        << std::string(4096, 'z');

    // The full path belongs in the error output and not in the dialog, so both texts are collected
    // and checked for it in opposite ways.
    testing::internal::CaptureStderr();
    launch();
    toMenu();
    const std::string errors = testing::internal::GetCapturedStderr();
    const auto texts = told();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("could not be read"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("started afresh"), std::string::npos) << texts[0];
    EXPECT_EQ(texts[0].find(storage.string()), std::string::npos) << texts[0];
    EXPECT_NE(errors.find(storage.string()), std::string::npos) << "stderr names the file";

    // The second run must have written a usable save in place of the damaged one; otherwise the
    // message would appear again here.
    relaunch();
    toMenu();
    EXPECT_TRUE(told().empty()) << "the fresh save reads back";
}

TEST_F(StartupTest, ALayoutWithoutHelpPlacementsLeavesTheHelpTextsEmptyToo) {
    auto data = storage / "data";
    fs::create_directories(data);
    std::ifstream in(fs::path(VZ_TEST_DATA_DIR) / "core.xml");
    std::string core((std::istreambuf_iterator<char>(in)), {});
    const auto from = core.find("<helpSystem>");
    const std::string end = "</helpSystem>";
    // The count runs from the start of the opening tag to just past the closing one, so the whole
    // element goes and the rest stays well formed. If the opening tag were absent, erase would
    // throw out_of_range.
    core.erase(from, core.find(end) + end.size() - from);
    std::ofstream(data / "core.xml") << core;
    pf::FileLoader::setDataFolder(data.string());
    launch();
    // Falls after "nominal" is reached and before the loading screen is removed, so the status can
    // still be read.
    advance(2000);
    EXPECT_EQ(status(), Startup::STATUS_NOMINAL);
    EXPECT_FALSE(HelpSystem::helpXML);
    EXPECT_FALSE(HelpSystem::helpTextXML);
}

// The 640 by 960 stage is scaled to fit and the spare screen is shared between two sides. For 1536
// by 2048 the scale is the smaller of 2.4 and 2.1333, so 1536 / 2.1333 = 720 units are visible and
// x is (640 - 720) / 2 = -40. For 1080 by 1920 the height is 1920 / 1.6875 = 1137.78, and half the
// excess, 88.89, is cut to 88 for y. The other two screens have the stage's own proportions and
// leave nothing over.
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
        // The height alone gets a tolerance, wide enough for a value rounded to two decimals; the
        // other three numbers have to match as doubles.
        EXPECT_NEAR(r.height, c.expected.height, 0.005) << c.w << "x" << c.h;
    }
    EXPECT_NEAR(Startup::visibleArea(1080, 1920).height, 1137.78, 0.005);
}

} // namespace
} // namespace vz::test
