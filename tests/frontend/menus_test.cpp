/*
 * Clicks through the options, pause, forfeit and erase-all menus on a booted game and checks
 * captions, tints, saved settings and which menu is attached where. A menu opened from another
 * becomes its child, so the tests find it by searching the opener's children and see it closed
 * when its parent is null. Options placed directly on the root or under the pause menu behave as
 * during a match, while options opened from the main menu offer the erase command. Settings and
 * login state are static, and the tests read them back directly after a click.
 */
#include "battle/BattleScreen.hpp"
#include "content/Achievement.hpp"
#include "core/DataManager.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "frontend/EraseAllMenu.hpp"
#include "frontend/ForfeitMenu.hpp"
#include "frontend/MainTitle.hpp"
#include "frontend/OptionsMenu.hpp"
#include "frontend/PauseMenu.hpp"
#include "help/HelpSystem.hpp"
#include "platform/file_loader.hpp"
#include "platform/renderer.hpp"
#include "platform/shared_object.hpp"
#include "platform/sound_silent.hpp"
#include "platform/text_field.hpp"
#include "shell/GameClasses.hpp"
#include "support/booted_game.hpp"
#include "support/first_launch.hpp"
#include "support/harness.hpp"
#include "ui/ModalDialog.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;
using pf::Value;

// The options, pause, forfeit and erase-all menus, in and out of a match.
class MenusTest : public BootedGameFixture {
protected:
    static std::string title(SquareButton* button) {
        return button->child<pf::TextField>("title")->text();
    }
    static std::string subtitle(SquareButton* button) {
        return button->child<pf::TextField>("subtitle")->text();
    }
    // The caption buttons are coloured through their mask, so state colours such as grey for
    // disabled are read from its transform.
    static pf::ColorTransform tint(SquareButton* button) {
        return button->child<pf::DisplayObject>("colorMask")->colorTransform();
    }
    // Runs one frame before measuring, then clicks the middle of the button, so the press takes
    // the same route as a player's and fails to arrive if something covers that point.
    void press(pf::DisplayObject* button) {
        runFrames(1);
        const auto r = button->getBounds(nullptr);
        clickAt(r.x + r.width / 2, r.y + r.height / 2);
    }
    // Returns the first direct child of the wanted type, or null if there is none. It does not
    // descend, so a nested menu must be searched for in the menu that opened it.
    template <class T> static std::shared_ptr<T> childOf(const pf::DisplayObjectContainer& c) {
        for (const auto& child : c.children())
            if (auto found = std::dynamic_pointer_cast<T>(child)) return found;
        return nullptr;
    }
    // The press itself attaches the menu, so no time has to pass before the search. The result is
    // null if nothing opened, and callers that depend on it should assert first.
    std::shared_ptr<OptionsMenu> openOptionsFromMainMenu() {
        press(root->mainMenu()->getChildByName("optionButton").get());
        return childOf<OptionsMenu>(*root->mainMenu());
    }
    // The unchecked cast relies on the fixture having installed the silent engine.
    static pf::SilentSoundEngine& silent() {
        return static_cast<pf::SilentSoundEngine&>(pf::soundEngine());
    }
};

// Each switch must change its caption, the live setting and, for music and quality, the stored
// value together.
TEST_F(MenusTest, OptionsCaptionTheSwitchesAndToggleThem) {
    auto options = std::make_shared<OptionsMenu>();
    root->addChild(options);
    EXPECT_EQ(title(options->button("musicButton")), "MUSIC: ON");
    EXPECT_EQ(title(options->button("soundEffectsButton")), "SOUNDS: ON");
    EXPECT_EQ(title(options->button("qualityButton")), "QUALITY: LOW");
    EXPECT_EQ(title(options->button("helpSystemButton")), "RESET HELP");
    EXPECT_EQ(title(options->button("backToPreviousMenuButton")), "DONE");

    SoundManager::addSound("menuTestSong", "menuTestSong", SoundManager::SOUND_TYPE_MUSIC, 0, "", 1,
                           "", "");
    // The silent engine has no real audio, so the song gets a length of its own; after advancing
    // 1000 of 60000 it is still playing when music is switched off.
    silent().setLength("menuTestSong", 60000);
    SoundManager::playMusicByName("menuTestSong");
    advance(1000);
    // Without this count, the last recorded play could be the original one, and its start at 0
    // would pass even if the song never resumed.
    const size_t playsBefore = silent().plays().size();
    press(options->button("musicButton"));
    EXPECT_EQ(title(options->button("musicButton")), "MUSIC: OFF");
    EXPECT_EQ(subtitle(options->button("musicButton")), "PRESS TO TURN MUSIC ON");
    EXPECT_EQ(tint(options->button("musicButton")), pf::ColorTransform::tint(0xFFCC99, 1));
    EXPECT_EQ(Startup::CURRENT_DATA->loadData("optionMusicVolume"), Value(0));
    press(options->button("musicButton"));
    EXPECT_EQ(title(options->button("musicButton")), "MUSIC: ON");
    // The song starts again from its beginning.
    ASSERT_GT(silent().plays().size(), playsBefore);
    EXPECT_EQ(silent().plays().back().name, "menuTestSong");
    EXPECT_EQ(silent().plays().back().startMs, 0);

    press(options->button("soundEffectsButton"));
    EXPECT_EQ(title(options->button("soundEffectsButton")), "SOUNDS: OFF");
    EXPECT_EQ(SoundManager::masterSoundTransform.volume, 0);
    press(options->button("qualityButton"));
    EXPECT_EQ(title(options->button("qualityButton")), "QUALITY: HIGH");
    EXPECT_EQ(Startup::DEVICE_QUALITY, "high");
    // Quality is read with the extra flag that the music volume above goes without, so the two
    // settings are looked up differently.
    EXPECT_EQ(Startup::CURRENT_DATA->loadData("deviceQuality", true), Value("high"));

    press(options->button("backToPreviousMenuButton"));
    EXPECT_EQ(options->parent(), nullptr);
}

// The button must keep working after its caption has changed. On the second pass the caption and
// tint are already right from the first, so only the help state, spoiled again at the top of the
// loop, proves that the press did something.
TEST_F(MenusTest, InAMatchTheHelpButtonResetsTheTutorialEachTimeItIsPressed) {
    auto options = std::make_shared<OptionsMenu>();
    root->addChild(options);
    for (int i = 0; i < 2; ++i) {
        HelpSystem::setHelpEnabled(false);
        HelpSystem::_topicsCovered = {"firstBattle"};
        press(options->button("helpSystemButton"));
        EXPECT_EQ(title(options->button("helpSystemButton")), "HELP RESET");
        EXPECT_EQ(tint(options->button("helpSystemButton")), pf::ColorTransform::tint(0x00FF00, 1));
        EXPECT_TRUE(HelpSystem::helpEnabled());
        EXPECT_FALSE(HelpSystem::hasBeenTriggered("firstBattle"));
    }
}

// The button keeps its name but changes its job when the options belong to the main menu. The
// covered topic planted before the press must survive, which shows that the tutorial reset did not
// run as well.
TEST_F(MenusTest, TheMainMenusOptionsOfferTheEraseAllCommandInstead) {
    auto options = openOptionsFromMainMenu();
    ASSERT_TRUE(options);
    auto* help = options->button("helpSystemButton");
    EXPECT_EQ(title(help), "HARD RESET");
    EXPECT_EQ(subtitle(help), "CLEAR ALL DEVICE DATA");
    HelpSystem::_topicsCovered = {"firstBattle"};
    press(help);
    EXPECT_TRUE(HelpSystem::hasBeenTriggered("firstBattle"));
    auto erase = childOf<HardResetMenu>(*options);
    ASSERT_TRUE(erase);
    EXPECT_EQ(title(erase->button("hardResetButton")), "RESET ALL DATA");
    EXPECT_EQ(title(erase->button("continueButton")), "DO NOT RESET");
    press(erase->button("continueButton"));
    EXPECT_EQ(erase->parent(), nullptr);
    // Declining closes only the confirmation and returns the player to the options.
    EXPECT_EQ(options->parent(), root->mainMenu().get());
}

// Plants something in every place the command has to clear: values saved with and without the
// extra flag, the login fields, the skirmish difficulty and an achievement's award.
TEST_F(MenusTest, ErasingAllDataEmptiesStorageLogsOutAndShowsTheMainMenuAfresh) {
    auto& data = *Startup::CURRENT_DATA;
    data.saveData("LOCAL_CURRENT_DATA_vadodo", "saved match", true);
    data.saveData("persistUsername", "pilot", true);
    UserAuthentication::username = "pilot";
    UserAuthentication::passwordHash = std::string(40, 'a');
    UserAuthentication::hasAuthenticated = true;
    data.saveData("accountOnly", 5);
    Startup::SKIRMISH_DIFFICULTY = 2.4;
    // `front()` may not be called on an empty list, so the test stops here if no achievement is
    // active.
    ASSERT_FALSE(Achievement::activeAchievements().empty());
    Achievement::activeAchievements().front()->awarded = pf::Date{};

    auto options = openOptionsFromMainMenu();
    press(options->button("helpSystemButton"));
    press(childOf<HardResetMenu>(*options)->button("hardResetButton"));

    EXPECT_TRUE(data.loadData("LOCAL_CURRENT_DATA_vadodo", true).isNull());
    EXPECT_TRUE(data.loadData("persistUsername", true).isNull());
    EXPECT_TRUE(data.loadData("HAS_PLAYED_INTRO", true).isNull());
    EXPECT_TRUE(data.cloudSharedObject()->data().empty());
    EXPECT_EQ(Startup::SKIRMISH_DIFFICULTY, 1);
    EXPECT_FALSE(Achievement::activeAchievements().front()->awarded.has_value());
    EXPECT_TRUE(UserAuthentication::username.empty());
    EXPECT_FALSE(UserAuthentication::hasAuthenticated);
    // The cloud data was just seen to be empty, so 1 is what an unsaved volume reads as: music is
    // on after a reset.
    EXPECT_EQ(data.loadData("optionMusicVolume"), Value(1));
    EXPECT_FALSE(childOf<HardResetMenu>(*options));
    EXPECT_EQ(options->parent(), root->mainMenu().get());
    // The message hangs on the root and not on the options or main menu, so it is searched for
    // there.
    auto message = childOf<ModalDialog>(*root);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->messageText()->text().starts_with(
        "All device data reset.\n\nShall we play a game?"));
}

// The menu asks the first hook whether forfeiting is allowed and calls the second only after the
// player confirms. The counter tells a confirmed forfeit from one that was merely opened.
TEST_F(MenusTest, ThePauseMenuForfeitsOnlyWhenTheBattleAllowsIt) {
    bool allowed = false;
    int forfeits = 0;
    auto pause = std::make_shared<PauseMenu>(
        PauseMenu::BattleHooks{[&] { return allowed; }, [&] { ++forfeits; }});
    root->addChild(pause);
    auto* forfeit = pause->button("forefitButton");
    EXPECT_EQ(title(forfeit), "FORFEIT GAME");
    EXPECT_EQ(subtitle(forfeit), "CURRENTLY DISABLED");
    EXPECT_EQ(tint(forfeit), pf::ColorTransform::tint(0x999999, 1));
    // A press on the greyed button must open nothing, so the colour is more than decoration.
    press(forfeit);
    EXPECT_FALSE(childOf<ForefitMenu>(*pause));

    allowed = true;
    // Changing the answer of the hook does not repaint the button; the battle has to call this for
    // the new state to show.
    pause->toggleForfeitControl();
    EXPECT_EQ(subtitle(forfeit), "ACTIVATE SELF-DESTRUCT");
    press(forfeit);
    auto confirm = childOf<ForefitMenu>(*pause);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(title(confirm->button("continueButton")), "KEEP PLAYING");
    press(confirm->button("continueButton"));
    EXPECT_EQ(confirm->parent(), nullptr);
    EXPECT_EQ(forfeits, 0);

    press(forfeit);
    // The declined confirmation was detached, so the new one is looked up again instead of
    // pressing the old pointer.
    confirm = childOf<ForefitMenu>(*pause);
    EXPECT_EQ(subtitle(confirm->button("forefitButton")), "SELF-DESTRUCT AND LOSE");
    press(confirm->button("forefitButton"));
    EXPECT_EQ(forfeits, 1);
}

// Built without hooks, since saving, options and resuming do not depend on the battle.
TEST_F(MenusTest, ThePauseMenuRaisesSaveAndQuitOpensOptionsAndResumes) {
    auto pause = std::make_shared<PauseMenu>();
    root->addChild(pause);
    EventLog heard;
    heard.listen(*pause, PauseMenu::RETURN_TO_MAIN_MENU);
    // The second listener labels its entries "root". The single unlabelled entry expected below
    // therefore shows that the event stays on the pause menu and does not travel up to its parent.
    heard.listen(*root, PauseMenu::RETURN_TO_MAIN_MENU, "root");
    EXPECT_EQ(title(pause->button("backToMainMenuButton")), "SAVE AND QUIT");
    press(pause->button("backToMainMenuButton"));
    EXPECT_EQ(heard.entries, std::vector<std::string>{PauseMenu::RETURN_TO_MAIN_MENU});

    press(pause->button("optionsButton"));
    auto options = childOf<OptionsMenu>(*pause);
    ASSERT_TRUE(options);
    // These options sit under the pause menu and not the main menu, so they offer the tutorial
    // reset and not the erase command.
    EXPECT_EQ(title(options->button("helpSystemButton")), "RESET HELP");
    press(options->button("backToPreviousMenuButton"));
    press(pause->button("resumeButton"));
    EXPECT_EQ(pause->parent(), nullptr);
}

// Produces one picture per menu for inspection and checks only that each was written. Two frames
// run before each picture so that a newly attached menu has been through the frame loop.
TEST_F(MenusTest, SnapshotsOfTheFourMenus) {
    const auto dir = fs::path(VZ_BINARY_DIR) / "snapshots";
    fs::create_directories(dir);
    auto options = openOptionsFromMainMenu();
    runFrames(2);
    EXPECT_TRUE(pf::snapshot(stage(), (dir / "menu-options.png").string()));
    press(options->button("helpSystemButton"));
    runFrames(2);
    EXPECT_TRUE(pf::snapshot(stage(), (dir / "menu-erase-all.png").string()));
    // Clears the erase menu out of the options and then the options out of the main menu, so
    // neither shows behind the pause menu in the next picture.
    options->removeChildren();
    root->mainMenu()->removeChild(options.get());
    auto pause = std::make_shared<PauseMenu>();
    root->addChild(pause);
    runFrames(2);
    EXPECT_TRUE(pf::snapshot(stage(), (dir / "menu-pause.png").string()));
    // Attached directly, because the forfeit button of a pause menu without hooks is not what is
    // being tested here.
    pause->addChild(std::make_shared<ForefitMenu>());
    runFrames(2);
    EXPECT_TRUE(pf::snapshot(stage(), (dir / "menu-forfeit.png").string()));
}

} // namespace
} // namespace vz::test
