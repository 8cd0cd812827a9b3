#pragma once

#include "battle/BattleScreen.hpp"
#include "battle/DialogWindow.hpp"
#include "content/DictionaryFormat.hpp"
#include "content/MatchRobot.hpp"
#include "content/RobotOperations.hpp"
#include "content/Tile.hpp"
#include "core/DataManager.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "frontend/CharacterSelectMenu.hpp"
#include "frontend/MainTitle.hpp"
#include "help/HelpSystem.hpp"
#include "platform/file_loader.hpp"
#include "platform/library.hpp"
#include "platform/renderer.hpp"
#include "platform/shared_object.hpp"
#include "platform/text_fonts.hpp"
#include "shell/GameClasses.hpp"
#include "shell/GameState.hpp"
#include "support/first_launch.hpp"
#include "support/harness.hpp"
#include "ui/CursorClass.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/TransitionAnimation.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace vz::test {

// A robot that draws a plain body, plays the labels it is queued and records what the battle
// asks of it.
class StandInRobot : public pf::MovieClip,
                     public MatchRobot,
                     public SkiffRobot,
                     public SpecialRobot {
public:
    StandInRobot() {
        setTotalFrames(40);
        // Labels are spaced five frames apart from frame 2: "hero" on 2, "hero_aim" on 7 and so on
        // up to "die" on 27, inside the 40 frames.
        for (const char* label : {"hero", "hero_aim", "aim", "shootLevel1", "reload", "die"}) {
            addLabel(label, static_cast<int>(labels().size()) * 5 + 2);
        }
        stop();
        auto& g = graphics();
        g.beginFill(0x8C96A0);
        g.drawRoundRect(-20, 0, 200, 320, 30, 30);
        g.endFill();
        g.beginFill(0x33CCFF);
        g.drawCircle(80, 60, 24);
        g.endFill();
    }
    // Each request is recorded, but the playhead moves only when animations are not suppressed and
    // the label exists. Suppression is on from the start, so a case that wants movement must turn
    // it off.
    void addToStateQueue(const std::string& label) override {
        queued.push_back(label);
        if (!supress && hasLabel(label)) gotoAndStop(label);
    }
    // Records the fallback label and plays nothing.
    void runNextCommandInQueue(const std::string& fallback, bool) override {
        played.push_back(fallback);
    }
    bool supressAnimations() const override { return supress; }
    void setSupressAnimations(bool value) override { supress = value; }
    std::string matchDeathAnimation() const override { return death; }
    // Keeps one entry per hit, telling whether it was heavy; the amount is dropped.
    void showDamage(std::int32_t, bool heavy) override { damage.push_back(heavy); }
    void setOutlineFilter(std::uint32_t) override {}
    void setCacheBitmaps(bool) override {}
    const pf::DisplayObject* chargePoint() const override { return nullptr; }

    void resetMecha() override { ++resets; }
    // Held weakly in the field below, so the robot does not keep the layer alive after its screen
    // is gone.
    void linkEffectLayer(const std::shared_ptr<pf::DisplayObjectContainer>& layer) override {
        effectLayer = layer;
    }
    void setPrimaryStyle(const std::string& style) override { primary = style; }
    void setSecondaryStyle(const std::string& style) override { secondary = style; }
    void setCurrentPlayerState(const std::string& label) override { playerState = label; }
    std::string matchStartAnimation() const override { return startAnimation; }
    void setMatchStartAnimation(const std::string& label) override { startAnimation = label; }
    void setMatchVictoryAnimation(const std::string& label) override { victory = label; }
    void setMatchVictoryExitAnimation(const std::string& label) override { victoryExit = label; }
    void setMatchDeathAnimation(const std::string& label) override { death = label; }
    void showSkiff() override { ++skiffs; }
    // Counts the calls and keeps the codes of the latest one.
    void setSpecial(const std::string& codes) override {
        ++special;
        specialCodes = codes;
    }

    std::vector<std::string> queued, played;
    std::vector<bool> damage;
    bool supress = true;
    int resets = 0, skiffs = 0, special = 0;
    std::weak_ptr<pf::DisplayObjectContainer> effectLayer;
    std::string primary, secondary, playerState, startAnimation, victory, victoryExit, specialCodes,
        death = "die";
};

// The game booted to its main menu over a data folder of its own: the real core data and
// character files, tiny dictionaries, and a stand-in for every robot class the library lacks.
class BattleFixture : public RuntimeFixture {
protected:
    static inline const std::string STAND_IN = "standInMecha";
    // The whole vocabulary of the test game, written into all the dictionary files below. Words a
    // case plays have to come from here.
    static inline const std::vector<std::string> WORDS = {"AT", "CAT", "DOG", "GO", "TO"};
    static inline const std::vector<std::string> DICTIONARIES = {
        "dictionary.dat", "dictionaryClean.dat", "dictionary_large.dat", "dictionary_medium.dat",
        "dictionary_small.dat"};

    // A fatal failure in here makes GoogleTest skip the test body, while TearDown still runs and
    // clears the folder.
    void SetUp() override {
        folder = testFolder("vz-battle");
        data = folder / "data";
        std::filesystem::create_directories(data / "dict");
        // The text context is asked for while the loader still points at the full test data,
        // because the folder built below gets only the characters, cutscenes, core data and
        // dictionaries.
        pf::FileLoader::setDataFolder(VZ_TEST_DATA_DIR);
        pf::textContext();
        for (const char* part : {"characters", "mobileCutscenes"}) {
            std::filesystem::copy(std::filesystem::path(VZ_TEST_DATA_DIR) / part, data / part,
                                  std::filesystem::copy_options::recursive);
        }
        std::filesystem::copy(std::filesystem::path(VZ_TEST_DATA_DIR) / "core.xml",
                              data / "core.xml");
        for (const auto& name : DICTIONARIES) {
            std::ofstream(data / "dict" / name, std::ios::binary)
                << DictionaryFormat::encode(WORDS);
        }
        pf::FileLoader::setDataFolder(data.string());
        // Storage moves into the case's own folder before anything is stored, so saves do not
        // carry over between tests.
        pf::SharedObject::setStorageFolder((folder / "storage").string());
        storeLaunchedBefore();
        resetGameState();
        registerGameClasses();
        // Defined after the game's classes, which also lets the check for missing robots in the
        // loop see what the library has.
        pf::Library::define(STAND_IN, [] { return std::make_shared<StandInRobot>(); });
        for (const auto& entry : std::filesystem::directory_iterator(data / "characters")) {
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            // Closed before the same file may be opened for writing further down.
            in.close();
            const auto at = text.find("<mecha");
            if (at == std::string::npos) continue;
            // Finds the first id attribute after the tag and steps over its four opening
            // characters. In <mecha id="abc"> the position then stands on the a, and the next
            // quote gives a length of 3. Files without the tag are skipped above.
            const auto id = text.find("id=\"", at) + 4;
            const auto length = text.find('"', id) - id;
            const std::string robot = text.substr(id, length);
            if (!withLibraryRobots) {
                // Rewrites the copy in the temporary folder, so the shared test data stays as it
                // is.
                text.replace(id, length, STAND_IN);
                std::ofstream(entry.path()) << text;
            } else if (!pf::Library::has(robot)) {
                pf::Library::define(robot, [] { return std::make_shared<StandInRobot>(); });
            }
        }
        // Called when the folder is complete and the robot ids are replaced, so a case's changes
        // are not overwritten.
        prepareData();
        root = std::make_shared<Startup>();
        stage().addChild(root);
        root->boot();
        advance(4000);
        // The menu must exist and also hang directly under the root, which shows that the boot has
        // reached it.
        ASSERT_TRUE(root->mainMenu() && root->mainMenu()->parent() == root.get());
    }
    // Every pilot drives a stand-in robot, unless a case plays with the library's own robots
    // (stand-ins only for classes the library lacks).
    bool withLibraryRobots = false;
    // A case may change the data folder here, before the game boots.
    virtual void prepareData() {}

    // The game and its display objects go first, then the shared objects are closed and the
    // storage path is reset, and only then is the folder deleted that they used.
    void TearDown() override {
        root.reset();
        stage().removeChildren();
        pf::SharedObject::closeAll();
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
        RuntimeFixture::TearDown();
    }
    void store(const std::string& key, pf::Value value) {
        Startup::CURRENT_DATA->saveData(key, std::move(value));
    }
    // Clicks the centre of the object's bounds: bounds at 100, 40 of size 60 by 20 give a click at
    // 130, 50.
    void tap(const pf::DisplayObject& object) {
        auto b = object.getBounds(nullptr);
        clickAt(b.x + b.width / 2, b.y + b.height / 2);
    }
    void tapPart(const pf::DisplayObjectContainer& screen, const std::string& name) {
        auto part = screen.getChildByName(name);
        // A failed assertion leaves this helper but not its caller, so the case goes on with the
        // failure recorded.
        ASSERT_NE(part, nullptr) << name;
        tap(*part);
    }
    // Picks a champion on the champion select and starts its campaign.
    void chooseChampion(const std::string& id) {
        auto& select = *root->characterSelect()->activeDisplay;
        tapPart(select, id);
        tapPart(select, "startButton");
    }
    // Runs the clock until a battle screen exists, then watches it for BEGIN_MATCH.
    std::shared_ptr<BattleScreen> awaitScreen() {
        // Gives up after 300 frames and then answers null. Stepping one frame at a time lets the
        // listener attach soon after the screen appears, before the match begins.
        for (int frame = 0; frame < 300 && !BattleScreen::CURRENT_GAME; ++frame)
            runFrames(1);
        auto screen = BattleScreen::current();
        if (screen) begins.listen(*screen, BattleScreen::BEGIN_MATCH);
        return screen;
    }
    // A stored skirmish of mel against vivi in the foundry, resumed by the router and run to
    // its match begin; none when it never begins.
    std::shared_ptr<BattleScreen> startStoredSkirmish(const std::string& player = "mel",
                                                      const std::string& opponent = "vivi",
                                                      std::int32_t lootHealth = 0) {
        GameData record;
        record.playerUpgradeHealth = lootHealth;
        record.startingPlayer = player;
        record.secondPlayer = opponent;
        record.stageID = "foundry";
        record.gameID = 7;
        // The record must be stored before the button is tapped, since the skirmish is resumed
        // from it.
        store("LOCAL_CURRENT_DATA_SKIRMISH", record.serialize());
        tapPart(*root->mainMenu(), "skirmishButton");
        auto screen = awaitScreen();
        if (!screen) return nullptr;
        // Waits up to 1200 frames, looking after each three, so the match may already be a frame
        // or two old on return.
        for (int step = 0; step < 400 && begins.entries.empty(); ++step)
            runFrames(3);
        return begins.entries.empty() ? nullptr : screen;
    }
    // Answers null for a robot from the library, so cases with library robots must check the
    // result.
    StandInRobot* robot(const pf::DisplayObjectPtr& mecha) {
        return dynamic_cast<StandInRobot*>(mecha.get());
    }
    // Writes into the build folder, which TearDown leaves alone. A second picture of the same name
    // replaces the first.
    void snapshot(const std::string& name) {
        auto shots = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(pf::snapshot(stage(), (shots / (name + ".png")).string()));
    }

    std::filesystem::path folder, data;
    std::shared_ptr<Startup> root;
    EventLog begins;
};

} // namespace vz::test
