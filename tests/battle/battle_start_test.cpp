/*
 * Starts matches from the main menu and checks the battle up to the player's first turn, or that a
 * match with spoiled data is refused. A case taps a menu button, takes the screen from
 * awaitScreen() and runs frames until it is visible or until the fixture's begins log has an
 * entry; expectPlayerAiming then checks the common state. Part of that state is static
 * (CURRENT_PLAYER, CURRENT_GAME, ACTIVE_TRANSITION), so a case with several matches returns to the
 * menu, lets time pass and clears begins before the next round. The refusal fixtures override
 * prepareData to damage a data file.
 */
#include "art/EffectClipsArt.hpp"
#include "battle/ActionTimer.hpp"
#include "battle/battle_fixture.hpp"
#include "content/TileBoard.hpp"
#include "content/WordBoard.hpp"
#include "core/GameData.hpp"
#include "effects/NoticeBanner.hpp"
#include "help/HelpEntry.hpp"
#include "platform/text_field.hpp"
#include "ui/Cutscene.hpp"
#include "ui/cutsceneCloseButton.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

class BattleStartTest : public BattleFixture {
protected:
    void menu(const std::string& button) { tapPart(*root->mainMenu(), button); }
    // A stored skirmish of mel against vivi in the foundry: the router resumes it.
    void storeSkirmish() {
        // The quick match is stored under the suffix SKIRMISH, while the campaign cases below use
        // the champion's id as the suffix of the same key.
        GameData record;
        record.startingPlayer = "mel";
        record.secondPlayer = "vivi";
        record.stageID = "foundry";
        record.gameID = 7;
        store("LOCAL_CURRENT_DATA_SKIRMISH", record.serialize());
    }
    void tapDialog(const std::shared_ptr<BattleScreen>& screen) {
        // The dialog can be missing or already taken off the screen; the tap is then skipped, so
        // callers may call this at fixed intervals without checking first.
        if (!screen->currentDialog || !screen->currentDialog->parent()) return;
        if (auto area = screen->currentDialog->getChildByName("clickArea")) tap(*area);
    }
    // Taps through the intro movie and the opening dialogue until the match begins.
    bool playToBeginMatch(const std::shared_ptr<BattleScreen>& screen) {
        // At most 400 steps of 3 frames, 1200 frames in all. A tap comes on steps 9, 19, 29 and so
        // on, which is once in 30 frames, and the loop ends as soon as a begin is logged.
        for (int step = 0; step < 400 && begins.entries.empty(); ++step) {
            runFrames(3);
            if (step % 10 != 9) continue;
            // A closed movie can stay in workingCutscene, so its parent tells whether it is still
            // on the screen. While it is, its close button gets the tap instead of the dialogue.
            if (screen->workingCutscene && screen->workingCutscene->parent()) {
                tap(*screen->workingCutscene->closeButton());
            } else {
                tapDialog(screen);
            }
        }
        // False means the frame budget ran out before the match began, so callers assert on the
        // result.
        return !begins.entries.empty();
    }
    // What every first turn of the player looks like, whatever the robots.
    void expectPlayerAiming(const BattleScreen& screen) {
        EXPECT_TRUE(screen.currentTurn());
        EXPECT_TRUE(screen.allowInterfaceActions);
        EXPECT_FALSE(screen.isLoadingData);
        EXPECT_EQ(BattleScreen::CURRENT_PLAYER, screen.playerCharacter);
        EXPECT_EQ(BattleScreen::CURRENT_ENEMY, screen.enemyCharacter);
        // The screen holds the robot as a general display object, so two casts are needed: one for
        // the match interface and one for the clip whose label is the pose.
        auto* player = dynamic_cast<MatchRobot*>(screen.playerMecha.get());
        auto* clip = dynamic_cast<pf::MovieClip*>(screen.playerMecha.get());
        // A failed ASSERT returns from this helper only; the calling case goes on with its next
        // line.
        ASSERT_TRUE(player && clip) << "the robot comes from the library by its class";
        ASSERT_NE(dynamic_cast<MatchRobot*>(screen.enemyMecha.get()), nullptr);
        EXPECT_FALSE(player->supressAnimations());
        EXPECT_EQ(clip->currentLabel(), "hero_aim");
        if (auto* standIn = robot(screen.playerMecha)) {
            EXPECT_EQ(standIn->playerState, "hero_aim");
            EXPECT_EQ(robot(screen.enemyMecha)->playerState, "");
            EXPECT_EQ(standIn->resets, 1);
            EXPECT_EQ(standIn->effectLayer.lock(), screen.playerEffectLayer);
        }
        EXPECT_EQ(screen.currentBeginMatchScreen->parent(), nullptr) << "the banner has left";
        auto board = std::dynamic_pointer_cast<TileBoard>(screen.currentTileboard);
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(board->visible());
        EXPECT_TRUE(board->currentEnableStatus);
        // Tiles with a negative owner are not playable and are left out on the right. A playable
        // tile without a letter would make the left side smaller than the count.
        EXPECT_EQ(
            board->GetAllLetters({0, 1, 2}).size(),
            static_cast<size_t>(std::count_if(board->tileArray().begin(), board->tileArray().end(),
                                              [](const auto& tile) { return tile->owner() >= 0; })))
            << "every playable tile has a letter";
        EXPECT_FALSE(screen.actionTimer().running()) << "no step is left repeating";
        // The word row sits under the robots and above the board, where a release on the
        // opponent's robot can fire it.
        EXPECT_GT(screen.currentWordboard->y(), screen.enemyMecha->y());
        // y grows downwards, so the row's y must be greater than the robot's and smaller than the
        // board's.
        EXPECT_LT(screen.currentWordboard->y(), screen.tileBoardYTarget);
        EXPECT_DOUBLE_EQ(screen.tileBoardYTarget, 560) << "the layout's place, where it slides to";
    }
};

// The one case with the library's own robots.
class LibraryRobotsTest : public BattleStartTest {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the flag is already in place
    // when any set-up code runs.
    LibraryRobotsTest() { withLibraryRobots = true; }
};

TEST_F(LibraryRobotsTest, QuickMatchGoesFromTheBannerToThePlayersFirstTurn) {
    menu("skirmishButton");
    auto screen = awaitScreen();
    ASSERT_NE(screen, nullptr);
    bool fought = false;
    // Frames run one at a time so that the banner's frame 45 cannot be stepped over. The budget is
    // 600 frames, with a tap at the dialogue on frames 29, 59, 89 and so on.
    for (int frame = 0; frame < 600 && begins.entries.empty(); ++frame) {
        runFrames(1);
        if (frame % 30 == 29) tapDialog(screen);
        // The flag limits the checks and the snapshot to the first time frame 45 is seen, and
        // proves after the loop that it was seen at all.
        if (!fought && screen->currentBeginMatchScreen->currentFrame() == 45) {
            fought = true;
            EXPECT_TRUE(screen->visible());
            EXPECT_EQ(TransitionAnimation::ACTIVE_TRANSITION, nullptr) << "uncovered";
            snapshot("battle-banner");
        }
    }
    // The loop stops at the first begin, so a size of 2 here would mean that two were logged
    // within one frame.
    ASSERT_EQ(begins.entries.size(), 1u);
    EXPECT_TRUE(fought);
    expectPlayerAiming(*screen);
    // The highest score and the shortest word agree with the SKIRMISH settings in
    // computer_opponent_test.cpp.
    EXPECT_EQ(screen->enemyMaxScore, 2000);
    EXPECT_EQ(screen->enemyMinLength, 5);
    EXPECT_DOUBLE_EQ(screen->gameDifficultyDelta, Startup::SKIRMISH_DIFFICULTY);
    advance(1500);
    snapshot("battle-first-turn");
}

// The match is built over a few frames behind the covering transition: the screen shows itself
// only once its battle (or its opening movie) has started, and before the cover has gone.
TEST_F(BattleStartTest, TheScreenIsFirstShownStartedAndStillCovered) {
    // Both rounds share one fixture: the campaign round starts from the menu that the quick match
    // returned to.
    for (bool campaign : {false, true}) {
        SCOPED_TRACE(campaign ? "campaign" : "quick match");
        if (campaign) {
            menu("startButton");
            advance(1500);
            chooseChampion("vadodo");
        } else {
            menu("skirmishButton");
        }
        auto screen = awaitScreen();
        ASSERT_NE(screen, nullptr);
        bool setUpHidden = false;
        // The loop ends on the first frame that shows the screen, so the checks after it see the
        // state of that very frame.
        for (int frame = 0; frame < 200 && !screen->visible(); ++frame) {
            runFrames(1);
            // One hidden frame with a player set is enough. This depends on CURRENT_PLAYER being
            // null again after the earlier round, since a leftover player would satisfy it at
            // once.
            setUpHidden |= !screen->visible() && BattleScreen::CURRENT_PLAYER != nullptr;
        }
        ASSERT_TRUE(screen->visible());
        EXPECT_TRUE(setUpHidden) << "set up while hidden";
        ASSERT_NE(TransitionAnimation::ACTIVE_TRANSITION, nullptr) << "still covered";
        EXPECT_TRUE(screen->currentBeginMatchScreen->visible());
        EXPECT_GE(screen->currentBeginMatchScreen->currentFrame(), 1);
        auto board = std::dynamic_pointer_cast<TileBoard>(screen->currentTileboard);
        ASSERT_NE(board, nullptr);
        if (campaign) {
            ASSERT_NE(screen->workingCutscene, nullptr);
            EXPECT_EQ(screen->getChildIndex(screen->workingCutscene.get()),
                      screen->numChildren() - 1)
                << "the movie plays on top, the battle waits for it";
            // The letters are dealt only after the movie, so an empty board here shows that the
            // battle has not run on beneath it.
            EXPECT_TRUE(board->GetAllLetters().empty());
        } else {
            EXPECT_FALSE(board->GetAllLetters().empty()) << "the board is dealt";
        }
        // Leaves the match and lets 2000 ms pass so that the menu is ready for the next round's
        // tap.
        screen->eventReturnToMainMenu();
        advance(2000);
        begins.entries.clear();
    }
}

TEST_F(BattleStartTest, AStoredSkirmishStartsAtTheBannerWithoutItsDialogue) {
    storeSkirmish();
    menu("skirmishButton");
    auto screen = awaitScreen();
    ASSERT_NE(screen, nullptr);
    // The opponent comes from the record's secondPlayer, which storeSkirmish set to vivi.
    EXPECT_EQ(Startup::SKIRMISH_OPPONENT, "vivi");
    for (int frame = 0; frame < 200 && !screen->visible(); ++frame)
        runFrames(1);
    // Checked on the first visible frame, before the match begins: the step waiting on the timer
    // is the power rating, not a dialogue.
    EXPECT_EQ(screen->actionTimer().armedStep(), "showSkirmishPowerRating");
    ASSERT_TRUE(playToBeginMatch(screen));
    EXPECT_EQ(screen->currentDialog, nullptr);
    expectPlayerAiming(*screen);
    // Stays empty when no notice is among the screen's children, so the comparison with 100% below
    // also proves that the notice exists.
    std::string rating;
    for (const auto& child : screen->children()) {
        if (!dynamic_cast<NoticeBanner*>(child.get())) continue;
        auto title = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(child)
                         ->child<pf::DisplayObjectContainer>("titleText");
        rating = title->child<pf::TextField>("coreText")->text();
        // Its band lies inside the visible area and ends above the board.
        const double centre = child->y() + art::NOTICE_BAND_CENTRE_Y;
        // The child's y is not the band's middle; the centre offset is added first, then half the
        // band's height is taken off for the top edge and added for the bottom one.
        EXPECT_GE(centre - art::NOTICE_BAND_HEIGHT / 2, Startup::DEVICE_RECT.y);
        EXPECT_LE(centre + art::NOTICE_BAND_HEIGHT / 2, screen->tileBoardYTarget);
        EXPECT_DOUBLE_EQ(screen->tileBoardYTarget, 560);
    }
    EXPECT_EQ(rating, "100%") << "the challenge level notice, 2 s after the banner went on";
    EXPECT_EQ(screen->playerCharacter->id, "mel");
    EXPECT_EQ(robot(screen->playerMecha)->secondary, "steam");
    EXPECT_EQ(screen->enemyCharacter->id, "vivi");
    EXPECT_NE(screen->backgroundContainer, nullptr) << "the foundry's arena";
    const auto name = screen->playerHealth->child<pf::DisplayObjectContainer>("playerNameHolder")
                          ->child<pf::TextField>("playerName");
    EXPECT_EQ(name->textColor(), screen->playerCharacter->color)
        << "the resumed player's name keeps its character's colour";

    // The way out until the match can be played to its end: the pause menu's SAVE AND QUIT.
    for (int card = 0; card < 10 && HelpSystem::isActive(); ++card) {
        // Each help card gets 1000 ms before it is dismissed, and another may follow it. The loop
        // stops after 10 cards, so a card that keeps returning cannot hang the case.
        advance(1000);
        HelpSystem::activeCard()->dismissHelp();
    }
    advance(1000);
    tap(*screen->pauseButton);
    // From here on this local variable hides the fixture's menu() helper.
    auto menu = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(screen->currentPauseMenu);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->parent(), screen.get());
    tapPart(*menu, "backToMainMenuButton");
    advance(2000);
    EXPECT_EQ(BattleScreen::CURRENT_GAME, nullptr);
    // The local shared pointer keeps the screen alive after the game has let go of it, which is
    // what allows disposed() to be read here.
    EXPECT_TRUE(screen->disposed());
    EXPECT_EQ(root->mainMenu()->parent(), root.get());
}

TEST_F(BattleStartTest, PlayOpensTheMissionWithItsMovieAndDialogueUnlessAMatchIsSaved) {
    // The new match must come first: the value stored for the second round stays in storage and
    // would suppress the movie and dialogue of a later round.
    for (bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved" : "new");
        // The text is not a serialized GameData, yet an entry under this key is enough here to
        // drop the movie and the dialogue.
        if (saved) store("LOCAL_CURRENT_DATA_vadodo", "moves");
        menu("startButton");
        advance(1500);
        chooseChampion("vadodo");
        auto screen = awaitScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(playToBeginMatch(screen));
        // Both pointers are still set after the movie and the dialogue have left the screen, so
        // after the begin they tell whether there ever was one.
        EXPECT_EQ(screen->workingCutscene != nullptr, !saved) << "the intro movie";
        EXPECT_EQ(screen->currentDialog != nullptr, !saved) << "the opening dialogue";
        expectPlayerAiming(*screen);
        EXPECT_EQ(screen->enemyCharacter->id, "spenser");
        EXPECT_EQ(screen->enemyMaxScore, 300) << "600 with no victories";
        EXPECT_DOUBLE_EQ(screen->enemyHealthFactor, 0.6);
        EXPECT_EQ(robot(screen->playerMecha)->primary, "basic");
        screen->eventReturnToMainMenu();
        advance(2000);
        ASSERT_EQ(BattleScreen::CURRENT_GAME, nullptr);
        EXPECT_TRUE(screen->disposed());
        EXPECT_EQ(BattleScreen::CURRENT_PLAYER, nullptr);
        EXPECT_EQ(screen->numChildren(), 0);
        begins.entries.clear();
    }
}

TEST_F(BattleStartTest, TheMissionsSpecialCodeGoesToTheRobotItNames) {
    // With an entry stored, the rounds below start without the movie and the opening dialogue, as
    // the case above shows.
    store("LOCAL_CURRENT_DATA_vadodo", "moves");
    // A pugixml node is a handle into its document, so an attribute added here is seen by the game
    // when it reads the character's mission.
    pugi::xml_node mission =
        Startup::getCharacter("vadodo")->coreXML().child("missions").children("mission")[0].node();
    // Appended once and given a new value in each round; appending inside the loop would pile up
    // attributes of the same name.
    pugi::xml_attribute special = mission.append_attribute("special");
    struct Case {
        const char* code;
        int playerSkiffs, enemySkiffs;
        int playerSpecial;
        size_t enemyDamage;
    };
    // showSkiff reaches both robots, spsXY the player's alone, and edm puts one damage entry on
    // the enemy's. For gnpTROPHY the part after gnp arrives at the player's robot as its code.
    // killBuddies moves none of these counters.
    for (const Case& c :
         {Case{"showSkiff", 1, 1, 0, 0}, Case{"spsXY", 1, 0, 0, 0}, Case{"gnpTROPHY", 0, 0, 1, 0},
          Case{"edm", 0, 0, 0, 1}, Case{"killBuddies", 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.code);
        special.set_value(c.code);
        menu("startButton");
        advance(1500);
        chooseChampion("vadodo");
        auto screen = awaitScreen();
        ASSERT_NE(screen, nullptr);
        for (int frame = 0; frame < 200 && !screen->visible(); ++frame)
            runFrames(1);
        // Fetched anew in each round, because every match has its own robots.
        auto* player = robot(screen->playerMecha);
        auto* enemy = robot(screen->enemyMecha);
        ASSERT_TRUE(player && enemy);
        EXPECT_EQ(player->skiffs, c.playerSkiffs);
        EXPECT_EQ(enemy->skiffs, c.enemySkiffs);
        EXPECT_EQ(player->special, c.playerSpecial);
        EXPECT_EQ(player->specialCodes, c.playerSpecial ? "TROPHY" : "");
        EXPECT_EQ(enemy->damage.size(), c.enemyDamage);
        EXPECT_TRUE(player->damage.empty());
        screen->eventReturnToMainMenu();
        advance(2000);
        begins.entries.clear();
    }
}

// A match the data cannot carry shows what is wrong and leads back to the main menu.
class BrokenDataTest : public BattleStartTest {
protected:
    // Resumes the stored skirmish against spoiled data and follows the refusal to its end: the
    // dialog sits on a visible screen, names the culprit, and a tap on it leads to the main menu
    // without a begin having been logged. The argument is the text the message must contain.
    void expectRefusal(const std::string& named) {
        storeSkirmish();
        menu("skirmishButton");
        auto screen = awaitScreen();
        ASSERT_NE(screen, nullptr);
        advance(1000);
        ASSERT_NE(screen->failureDialog, nullptr);
        EXPECT_EQ(screen->failureDialog->parent(), screen.get());
        EXPECT_TRUE(screen->visible());
        EXPECT_NE(screen->failureDialog->messageText()->text().find(named), std::string::npos)
            << screen->failureDialog->messageText()->text();
        EXPECT_EQ(TransitionAnimation::ACTIVE_TRANSITION, nullptr) << "never hidden behind it";
        snapshot("battle-refused");
        // The tap goes to the dialog itself, not to a button in it.
        tap(*screen->failureDialog);
        advance(2000);
        EXPECT_EQ(BattleScreen::CURRENT_GAME, nullptr);
        EXPECT_EQ(root->mainMenu()->parent(), root.get());
        EXPECT_TRUE(begins.entries.empty());
    }
};

class MissingDictionaryTest : public BrokenDataTest {
    void prepareData() override { std::filesystem::remove(data / "dict" / "dictionary_small.dat"); }
};

TEST_F(MissingDictionaryTest, TheMessageNamesTheFile) {
    expectRefusal("dictionary_small.dat");
}

class UnknownRobotTest : public BrokenDataTest {
    void prepareData() override {
        // vivi is the second player in storeSkirmish, so this character is needed by the match
        // that expectRefusal resumes.
        const auto file = data / "characters" / "vivi.xml";
        std::ifstream in(file);
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        text.replace(text.find(STAND_IN), STAND_IN.size(), "ghostMecha");
        // The temporary stream truncates the file and is flushed and closed at the end of this
        // statement.
        std::ofstream(file) << text;
    }
};

TEST_F(UnknownRobotTest, TheMessageNamesTheRobot) {
    expectRefusal("ghostMecha");
}

} // namespace
} // namespace vz::test
