/*
 * Plays battles through the real screen and checks what a player would see and what the battle
 * records. The base fixture here starts a skirmish and runs it to the player's first turn, then
 * each test lays chosen letters on neutral tiles, taps them into the word row and fires by
 * releasing over the opponent's robot. Expected damage, energy and credits come from the scoring
 * functions, called while the word is still in the row, because a submission empties it. Health,
 * energy and the move list live in the shared screen, so tests note them before acting and compare
 * afterwards. A second fixture turns on the library's robots, where a shot lands some frames after
 * it is submitted.
 */
#include "battle/ActionTimer.hpp"
#include "battle/PowerButton.hpp"
#include "battle/WordScore.hpp"
#include "battle/battle_fixture.hpp"
#include "content/Ability.hpp"
#include "content/Achievement.hpp"
#include "content/Character.hpp"
#include "content/GameMain.hpp"
#include "content/TileBoard.hpp"
#include "content/WordBoard.hpp"
#include "core/GameData.hpp"
#include "economy/IAP.hpp"
#include "effects/NoticeBanner.hpp"
#include "platform/text_field.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

// A skirmish played to the player's first turn, with helpers that spell on the real board by
// tapping its tiles and fire by releasing on the opponent's robot.
class BattlePlayTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // A fatal assertion returns only from the function it stands in, so a failure in the base
        // set-up has to be looked for here before its objects are used.
        if (HasFatalFailure()) return;
        tapPart(*root->mainMenu(), "skirmishButton");
        screen = awaitScreen();
        ASSERT_NE(screen, nullptr);
        // Waits for the battle to begin, at most 400 steps of 3 frames, which is 1200 frames. The
        // assertion after the loop turns running out of steps into a failure instead of a hang.
        for (int step = 0; step < 400 && begins.entries.empty(); ++step) {
            runFrames(3);
            // Steps 9, 19, 29 and so on, once in 30 frames, tap away a dialog that is still on the
            // display and has a click area. The gaps leave it time to react between taps.
            if (step % 10 == 9 && screen->currentDialog && screen->currentDialog->parent()) {
                if (auto area = screen->currentDialog->getChildByName("clickArea")) tap(*area);
            }
        }
        ASSERT_FALSE(begins.entries.empty());
        advance(1500);
        // The screen holds both widgets under a more general type. The cast gives the tests the
        // concrete interface to the same objects, and the assertion stops the test if either is
        // something else.
        board = std::dynamic_pointer_cast<TileBoard>(screen->currentTileboard);
        row = std::dynamic_pointer_cast<WordBoard>(screen->currentWordboard);
        ASSERT_TRUE(board && row);
        ASSERT_TRUE(screen->currentTurn());
        // The scripted opponent: the computer's turn is played by the test.
        screen->gameData = std::make_shared<GameData>();
    }

    // Neutral positions, in board order: either side may spell from them.
    std::vector<int> neutral() const {
        std::vector<int> positions;
        for (int p = 0; p < TileBoard::TILE_COUNT; ++p) {
            // Owner 0 marks a neutral tile. The values are read afresh on each call, so the result
            // follows changes of ownership during a battle.
            if (board->GetTile(p)->owner() == 0) positions.push_back(p);
        }
        return positions;
    }
    // Puts a word's letters on the first neutral tiles, each letter worth `value`.
    std::vector<int> lay(const std::string& word, std::int32_t value = 100) {
        auto spots = neutral();
        // The word must not be longer than the list of neutral tiles: resize would then pad with
        // zeros, and the extra letters would all land on position 0.
        spots.resize(word.size());
        for (std::size_t i = 0; i < word.size(); ++i) {
            // Laying a second word while the same tiles are neutral overwrites the first one's
            // letters, because the positions again start at the first neutral tile.
            board->setLetter(std::string(1, word[i]), value, "CURRENT", spots[i], false);
        }
        return spots;
    }
    // Closes the help cards the first taps bring up, and the notice of an achievement a word
    // earned, as a player does, by tapping them. Either would take the next tap or release.
    void dismissHelp() {
        // Each round closes one thing, the notice before any card, and looks again, since closing
        // one can leave another below it. The limit of 20 rounds keeps a card that will not close
        // from hanging the test.
        for (int card = 0; card < 20; ++card) {
            if (auto notice = achievementNotice()) {
                tap(*notice);
                // The notice may play a closing animation after the tap, so frames run until it
                // leaves its parent, for no more than its own frame count.
                for (int frame = 0; frame < AchievementNotice::LAST_FRAME && notice->parent();
                     ++frame)
                    runFrames(1);
                ASSERT_EQ(notice->parent(), nullptr) << "the notice closes";
                continue;
            }
            // The card holder is held weakly, so it may already be gone. Both a missing holder and
            // an empty one mean there is nothing left to close.
            auto cards = HelpSystem::targetMC.lock();
            if (!cards || cards->numChildren() == 0) return;
            // The last child is drawn on top and so is the card that would receive the tap.
            auto overlay = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(
                cards->getChildAt(cards->numChildren() - 1));
            auto area = overlay ? overlay->getChildByName("clickOverlay") : nullptr;
            // A card with its own click overlay is tapped there. One without it, or one that is
            // not a container, is tapped directly.
            tap(area ? *area : *cards->getChildAt(cards->numChildren() - 1));
            advance(800);
        }
    }
    std::shared_ptr<AchievementNotice> achievementNotice() const {
        // Looks at the root's direct children alone and gives the first notice found, or null when
        // there is none.
        for (const auto& child : root->children()) {
            if (auto notice = std::dynamic_pointer_cast<AchievementNotice>(child)) return notice;
        }
        return nullptr;
    }
    void tapTiles(const std::vector<int>& positions) {
        for (int p : positions) {
            // Any tap may bring up a card that would swallow the next one, so the way is cleared
            // before each tile and once more after the last, leaving the row ready for a release.
            dismissHelp();
            tap(*board->GetTile(p));
        }
        dismissHelp();
    }
    void releaseOn(const pf::DisplayObjectPtr& robot) {
        dismissHelp();
        const auto box = robot->getBounds(nullptr);
        // Aims at the middle of the robot's width, 20 units below its top edge, which keeps the
        // point high above the word row.
        releaseAt(box.x + box.width / 2, box.y + 20);
    }

    // The player's damage for the word row against the opponent, by the scoring rules.
    std::int32_t damageOfRow() const {
        // Reads the row as it stands, so it must be called before a submission or a return of the
        // tiles empties it.
        return WordScore::calculateAdjustedScore(row->tileArray(), *screen->playerCharacter,
                                                 *screen->enemyCharacter, screen->playerGun)
            .total;
    }

    // Whether a text field inside shows the text.
    static bool labelled(const pf::DisplayObjectContainer& holder, const std::string& text) {
        // Searches depth first and needs the whole text to match. A text field that differs is
        // passed over, and other containers are searched in turn.
        for (const auto& child : holder.children()) {
            if (auto field = std::dynamic_pointer_cast<pf::TextField>(child)) {
                if (field->text() == text) return true;
            } else if (auto inner = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(child)) {
                if (labelled(*inner, text)) return true;
            }
        }
        return false;
    }

    // Board and row are the screen's own widgets, not copies, so letters set through them change
    // the running battle.
    std::shared_ptr<BattleScreen> screen;
    std::shared_ptr<TileBoard> board;
    std::shared_ptr<WordBoard> row;
};

TEST_F(BattlePlayTest, InputBuildsTheWordAndOnlyLegalWordsLightTheBand) {
    // Rich letters, so that the band stands out in the snapshot.
    const auto spots = lay("DOGAT", 1000);
    tapTiles({spots[0]});
    EXPECT_EQ(screen->currentWord, "D") << "one letter is never legal";
    EXPECT_FALSE(screen->legalWordCheck(*screen->playerCharacter));
    tapTiles({spots[1], spots[2]});
    EXPECT_EQ(screen->currentWord, "DOG");
    EXPECT_TRUE(board->GetTile(spots[0])->isVacant) << "a chosen tile leaves its place";
    EXPECT_EQ(board->GetTile(spots[0])->currentLabel(), "empty") << "and shows it";
    ASSERT_TRUE(screen->legalWordCheck(*screen->playerCharacter));
    EXPECT_EQ(screen->currentWordValue, damageOfRow());
    runFrames(2);
    snapshot("battle-word-glow");
    // A plain pointer to the effect the screen owns. It is read again after later words, so the
    // checks follow one object as its drawing comes and goes.
    auto* band = dynamic_cast<pf::Sprite*>(screen->wordChargeEffect.get());
    ASSERT_NE(band, nullptr);
    EXPECT_FALSE(band->graphics().empty()) << "the band glows under a legal word";

    // Tapped directly, with the word still in the row, to show that a tile already taken adds no
    // second D.
    tap(*board->GetTile(spots[0]));
    EXPECT_EQ(screen->currentWord, "DOG") << "a vacant tile cannot be chosen twice";
    tapTiles({spots[3], spots[4]});
    EXPECT_EQ(screen->currentWord, "DOGAT") << "the row takes any length";
    runFrames(1);
    EXPECT_TRUE(band->graphics().empty()) << "no band under an illegal word";

    // Taking back the third letter returns it and every later one.
    tap(*row->tileArray()[2]);
    // Index 2 is the G of DOGAT, so G, A and T go back to the third, fourth and fifth positions
    // while D and O stay.
    EXPECT_EQ(screen->currentWord, "DO");
    for (int i : {2, 3, 4}) {
        const auto& back = board->GetTile(spots[static_cast<size_t>(i)]);
        EXPECT_FALSE(back->isVacant);
        EXPECT_EQ(back->currentLabel(), back->id.value_or("normal")) << "its letter shows again";
    }
    // Clicking the whole row hands back the board positions of the letters still in it, in word
    // order, and leaves the word empty. That frees the same first tiles for the next word.
    EXPECT_EQ(screen->WordboardClicked(), (std::vector<std::int32_t>{spots[0], spots[1]}));
    EXPECT_EQ(screen->currentWord, "");

    // The band's floor: a cheap word glows as high as one worth 100.
    const auto cheap = lay("AT", 5);
    tapTiles(cheap);
    EXPECT_EQ(screen->currentWordValue, damageOfRow());
    // The floor applies only to words worth less than 100, so without this check the height limits
    // below would prove nothing.
    ASSERT_LT(screen->currentWordValue, 100);
    runFrames(1);
    const double floorHeight = band->height();
    EXPECT_GT(floorHeight, 0);
    // The expected height is the row's height times 100 / 4000, doubled, with up to 5 percent of
    // swell and one unit of slack. For a row 80 high that is 4, so anything from 3 to 5.2 passes.
    EXPECT_LE(floorHeight, row->height() * 100 / 4000 * 2 * 1.05 + 1);
    EXPECT_GE(floorHeight, row->height() * 100 / 4000 * 2 - 1);
}

TEST_F(BattlePlayTest, ReleasesFireOnlyOverTheOpponentHighEnoughAboveTheRow) {
    tapTiles(lay("CAT"));
    // Scored before the release, because firing clears the row that the score is worked out from.
    const auto shot =
        WordScore::scoreShot(row->tileArray(), *screen->playerCharacter, *screen->enemyCharacter,
                             screen->playerGun, screen->playerEnergyFactor);
    // Over the board: nothing.
    const auto boardBox = board->getBounds(nullptr);
    releaseAt(boardBox.x + 10, boardBox.y + 10);
    // The word is still unspent after the release over the board, so the next release fires the
    // same CAT.
    EXPECT_EQ(screen->currentWordCount, 0);
    const double enemyHealth = screen->enemyCharacter->curHealth;
    releaseOn(screen->enemyMecha);
    EXPECT_FALSE(screen->currentTurn()) << "one word a turn: the shot ends it";
    EXPECT_DOUBLE_EQ(screen->enemyCharacter->curHealth, enemyHealth - shot.dealt);
    EXPECT_EQ(screen->creditsEarned, shot.credits);
    EXPECT_EQ(screen->playedWordRecord, std::vector<std::string>{"CAT"});
    // On the opponent's turn a release over its robot does nothing.
    releaseOn(screen->enemyMecha);
    EXPECT_FALSE(screen->currentTurn());
    EXPECT_EQ(screen->currentWord, "");
}

TEST_F(BattlePlayTest, HelpModeShowsTheCardInsteadOfFiring) {
    tapTiles(lay("GO"));
    // The word is already in the row when help opens. The same release is tried in help mode and
    // again after it, so the mode is the only thing that differs between refusal and shot.
    screen->eventEnterHelpInterface();
    ASSERT_TRUE(BattleScreen::HELP_ENABLED);
    releaseOn(screen->enemyMecha);
    EXPECT_TRUE(screen->currentTurn()) << "no shot in help mode";
    screen->doneWithPointHelp();
    EXPECT_FALSE(BattleScreen::HELP_ENABLED);
    releaseOn(screen->enemyMecha);
    EXPECT_FALSE(screen->currentTurn());
}

TEST_F(BattlePlayTest, ScriptedTurnsKeepHealthEnergyCreditsAndTheRecordInStep) {
    struct Turn {
        bool player;
        std::string word;
    };
    // The sides alternate, starting with the player, who plays CAT three times and TO once. The
    // computer's words are all different from those, which lets the checks at the end tell whose
    // words were counted.
    const std::vector<Turn> turns = {{true, "CAT"}, {false, "DOG"}, {true, "TO"}, {false, "AT"},
                                     {true, "CAT"}, {false, "GO"},  {true, "CAT"}};
    // Repeats of a word add to the totals kept from earlier matches.
    const std::string thirdRepeat = Achievement::TRACKING_PREFIX + "spWordRepeat3";
    // Starting from 2 shows that the total is added to, not replaced: the third CAT must bring it
    // to 3.
    store(thirdRepeat, 2);
    // The expected totals are carried by hand from turn to turn, so an error in one turn also
    // shows in the turns after it.
    double playerHealth = screen->playerCharacter->curHealth;
    double enemyHealth = screen->enemyCharacter->curHealth;
    std::int32_t credits = 0;
    for (const auto& turn : turns) {
        ASSERT_EQ(screen->currentTurn(), turn.player) << turn.word;
        auto& shooter = turn.player ? *screen->playerCharacter : *screen->enemyCharacter;
        auto& target = turn.player ? *screen->enemyCharacter : *screen->playerCharacter;
        const double energyBefore = shooter.curEnergy;
        const auto moves = screen->gameData->gameMoves.size();
        const auto spots = lay(turn.word);
        if (turn.player) {
            tapTiles(spots);
        } else {
            // The test plays the computer's turn, so the step the change of turn armed for it is
            // called off: left armed, the computer would search and reload on the player's turn.
            ASSERT_EQ(screen->actionTimer().armedStep(), "startEnemyTurn");
            screen->setTimerAction(ActionTimer::STOP_ALL);
            // The computer's tiles go straight to the screen instead of through taps, since it is
            // not the player's turn.
            for (int p : spots)
                ASSERT_TRUE(screen->TileClicked(board->GetTile(p)));
        }
        ASSERT_EQ(screen->currentWord, turn.word);
        // What the word is worth, as the scoring rules give it for these two fighters.
        const auto shot = WordScore::scoreShot(row->tileArray(), shooter, target,
                                               turn.player ? screen->playerGun : screen->enemyGun,
                                               turn.player ? screen->playerEnergyFactor : 1.0);
        // A shot worth nothing would let the health checks pass without testing anything.
        ASSERT_GT(shot.dealt, 0);
        if (turn.player) {
            releaseOn(screen->enemyMecha);
            enemyHealth -= shot.dealt;
            credits += shot.credits;
        } else {
            screen->SubmitWord();
            playerHealth -= shot.dealt;
        }
        EXPECT_NE(screen->currentTurn(), turn.player) << turn.word << " ends the turn";
        EXPECT_DOUBLE_EQ(screen->playerCharacter->curHealth, playerHealth) << turn.word;
        EXPECT_DOUBLE_EQ(screen->enemyCharacter->curHealth, enemyHealth) << turn.word;
        // Energy stops at the fighter's maximum: with 95 of 100 and 10 earned, the result is 100
        // and not 105.
        EXPECT_DOUBLE_EQ(shooter.curEnergy, std::min(shooter.maxEnergy, energyBefore + shot.earned))
            << turn.word;
        EXPECT_EQ(screen->creditsEarned, credits) << "only the player's words pay";
        ASSERT_EQ(screen->gameData->gameMoves.size(), moves + 1);
        EXPECT_EQ(screen->gameData->gameMoves.back().action, "A");
        EXPECT_FALSE(screen->gameData->gameMoves.back().actionData.empty());
        EXPECT_EQ(screen->currentWord, "");
        EXPECT_EQ(board->GetAllLetters({0, 1, 2}).size(),
                  board->GetAllLetters({0, 1, 2}, true).size())
            << "every used tile is refilled";
    }
    EXPECT_EQ(screen->playedWordRecord, (std::vector<std::string>{"CAT", "TO", "CAT", "CAT"}));
    const auto total = [](const std::string& key) {
        return Startup::CURRENT_DATA->loadData(key).asNumber(0);
    };
    // The first plays of CAT and TO make 2, the second CAT makes 1, and the third CAT adds 1 to
    // the stored 2.
    EXPECT_EQ(total(Achievement::TRACKING_PREFIX + "spWordRepeat1"), 2) << "CAT and TO";
    EXPECT_EQ(total(Achievement::TRACKING_PREFIX + "spWordRepeat2"), 1);
    EXPECT_EQ(total(thirdRepeat), 3);
}

TEST_F(BattlePlayTest, TheReloadRefillsTileByTileAndPassesTheTurn) {
    dismissHelp();
    screen->showReloadButton();
    ASSERT_TRUE(screen->reloadButtonActive());
    advance(600);
    snapshot("battle-reload-panel");
    ASSERT_NE(screen->reloadCreditsDisplay, nullptr);
    const auto counter = screen->reloadCreditsDisplay->getBounds(nullptr);
    EXPECT_LE(counter.x + counter.width, Startup::DEVICE_RECT.x + Startup::DEVICE_RECT.width)
        << "the counter sits inside the screen";
    for (const auto& bar : {screen->playerHealth, screen->enemyHealth}) {
        EXPECT_GE(counter.y, bar->getBounds(nullptr).bottom()) << "the counter covers no bar";
    }
    auto reload = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(screen->reloadButton);
    ASSERT_TRUE(reload);
    EXPECT_TRUE(labelled(*reload, "RELOAD")) << "the button says what it does";
    // Resting against the left edge of the visible area is the panel's open position.
    EXPECT_DOUBLE_EQ(reload->x(), Startup::DEVICE_RECT.x);
    // The player's robot toggles the panel away again; the button leaves with its slide.
    screen->showReloadButton();
    EXPECT_FALSE(screen->reloadButtonActive());
    advance(600);
    EXPECT_EQ(reload->parent(), nullptr);
    // Toggled back before a slide-out ends, the button stays.
    screen->showReloadButton();
    // Opened, closed at once and opened again 100 ms later, which is inside the slide-out. The
    // removal due at the end of that slide must not take away the button that is now wanted.
    screen->showReloadButton();
    advance(100);
    screen->showReloadButton();
    advance(600);
    EXPECT_EQ(reload->parent(), screen.get());

    tap(*screen->reloadButton);
    EXPECT_FALSE(screen->reloadButtonActive());
    EXPECT_FALSE(screen->allowInterfaceActions) << "input stays closed during the refill";
    EXPECT_TRUE(screen->currentTurn());
    EXPECT_EQ(robot(screen->playerMecha)->queued.back(), "reload");
    // One playable tile at once, then one each 20 ms, whatever the frame rate.
    int playable = 0;
    for (int p = 0; p < TileBoard::TILE_COUNT; ++p)
        playable += board->GetTile(p)->owner() >= 0 ? 1 : 0;
    // The first tile changes at once, so only the remaining ones take time: 30 playable tiles need
    // 29 * 20 = 580 ms. The test looks 10 ms before that moment and again just after it.
    const double refill = (playable - 1) * 20.0;
    advance(refill - 10);
    EXPECT_TRUE(screen->currentTurn()) << "still refilling";
    EXPECT_FALSE(screen->allowInterfaceActions);
    // The extra frame covers a last step that falls between two frames and is carried out on the
    // later one.
    advance(10 + pf::Runtime::FRAME_MS);
    EXPECT_FALSE(screen->currentTurn()) << "a reload without a free one costs the turn";
    ASSERT_FALSE(screen->gameData->gameMoves.empty());
    // The computer may have moved since: the reload is the record's first move.
    EXPECT_EQ(screen->gameData->gameMoves.front().action, "R");
}

// The values shown under each letter of the row stay above the board's top row.
TEST_F(BattlePlayTest, PerLetterValuesUnderTheWordRowLeaveTheBoardClear) {
    // Switched on before the tiles are tapped, so the copies placed in the row are made with their
    // values showing.
    screen->playerCharacter->displayExtendedInfo = true;
    tapTiles(lay("DOG"));
    ASSERT_EQ(row->tileArray().size(), 3u);
    // Bounds are taken in the screen's coordinates because the board's target height is given in
    // them.
    EXPECT_LE(row->getBounds(screen.get()).bottom(), screen->tileBoardYTarget);
    for (const auto& copy : row->tileArray()) {
        // The readout is the last part the row gives its copy.
        ASSERT_GT(copy->numChildren(), 0);
        const auto readout = copy->getChildAt(copy->numChildren() - 1);
        EXPECT_LE(readout->getBounds(screen.get()).bottom(), screen->tileBoardYTarget);
    }
}

// A window resized mid-battle: every member is placed again from the new visible area, parked
// widgets stay out of view, and the arena still covers the window.
TEST_F(BattlePlayTest, AResizeMidBattlePlacesEveryMemberFromTheNewArea) {
    dismissHelp();
    const double enemyX = screen->enemyMecha->x();
    struct Window {
        int width, height;
        bool panelOpen;
    };
    // Wide, nearly square, tall and very wide windows follow one another in the same battle, so
    // each layout starts from what the last one left. The panel is open for the second window
    // only.
    for (const Window w : {Window{1920, 1080, false}, Window{1280, 1024, true},
                           Window{640, 1280, false}, Window{2560, 1080, false}}) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        // The call toggles the panel, so it is made only when the state differs from the wanted
        // one. The wait after it lets the slide finish before the resize.
        if (w.panelOpen != screen->reloadButtonActive()) screen->showReloadButton();
        advance(600);
        Startup::setVisibleArea(Startup::visibleArea(w.width, w.height));
        runFrames(1);
        const auto& area = Startup::DEVICE_RECT;
        // One unit of slack on each side allows for rounding. Bounds are in the screen's
        // coordinates, the same as the visible area.
        auto inside = [&](const pf::DisplayObjectPtr& member, const char* what) {
            const auto b = member->getBounds(screen.get());
            EXPECT_GE(b.x, area.x - 1) << what;
            EXPECT_LE(b.right(), area.right() + 1) << what;
            EXPECT_GE(b.y, area.y - 1) << what;
            EXPECT_LE(b.bottom(), area.bottom() + 1) << what;
        };
        inside(screen->playerMecha, "player's robot");
        inside(screen->enemyMecha, "opponent's robot");
        EXPECT_DOUBLE_EQ(screen->enemyMecha->x(), enemyX) << "the opponent keeps its place";
        for (const auto& [member, what] :
             {std::pair{screen->currentTileboard, "board"},
              std::pair<pf::DisplayObjectPtr, const char*>{screen->playerHealth, "bar"},
              std::pair<pf::DisplayObjectPtr, const char*>{screen->enemyHealth, "bar"},
              std::pair<pf::DisplayObjectPtr, const char*>{screen->playerPower1, "power"},
              std::pair<pf::DisplayObjectPtr, const char*>{screen->enemyPower3, "power"},
              std::pair{screen->pauseButton, "pause"}, std::pair{screen->helpButton, "help"}}) {
            inside(member, what);
        }
        EXPECT_DOUBLE_EQ(screen->playerHealth->y(), area.y + 6) << "the bars keep to the top";
        for (const auto& parked : {screen->wordCheckButton, screen->reloadButton,
                                   screen->healBurstButton, screen->energyBurstButton}) {
            // With the panel open the widgets rest at the left edge. When it is closed they must
            // lie wholly to the left of it, and one already taken off the display has no position
            // to check.
            if (w.panelOpen) {
                EXPECT_DOUBLE_EQ(parked->x(), area.x);
            } else if (parked->parent()) {
                EXPECT_LE(parked->getBounds(screen.get()).right(), area.x) << "out of view";
            }
        }
        const auto arena = screen->backgroundContainer->getBounds(screen.get());
        // There is no slack here: an arena short by a fraction would leave a strip of the window
        // bare.
        EXPECT_LE(arena.x, area.x);
        EXPECT_GE(arena.right(), area.right());
        EXPECT_LE(arena.y, area.y);
        EXPECT_GE(arena.bottom(), area.bottom());
    }
    snapshot("battle-after-resize");
}

// The card that teaches building a word answers the player's taps only, not the computer's.
TEST_F(BattlePlayTest, TheWordBuildingCardComesForThePlayersOwnTaps) {
    dismissHelp();
    // Starting the game may already have triggered cards, so their state is cleared to make the
    // two checks below depend on this test's taps.
    HelpSystem::resetAll();
    const auto spots = lay("DOG");
    screen->setCurrentTurn(false);
    ASSERT_TRUE(screen->TileClicked(board->GetTile(spots[0])));
    EXPECT_FALSE(HelpSystem::hasBeenTriggered("tileTapped"));
    // Gives the tile back, so the very same tile can be chosen again and only the turn differs
    // between the two attempts.
    screen->WordboardClicked();
    screen->setCurrentTurn(true);
    ASSERT_TRUE(screen->TileClicked(board->GetTile(spots[0])));
    EXPECT_TRUE(HelpSystem::hasBeenTriggered("tileTapped"));
}

// The six buttons sit whole inside their own bounds, fit their labels, and leave the screen whole.
TEST_F(BattlePlayTest, PowerButtonsFitTheirLabelsAndSlideWhollyOutOfView) {
    const auto& area = Startup::DEVICE_RECT;
    std::vector<std::shared_ptr<PowerButton>> buttons;
    for (const auto& power : {screen->playerPower1, screen->playerPower2, screen->playerPower3,
                              screen->enemyPower1, screen->enemyPower2, screen->enemyPower3}) {
        auto button = std::dynamic_pointer_cast<PowerButton>(power);
        ASSERT_TRUE(button);
        buttons.push_back(button);
        // Measured in the button's own coordinates, so the result does not depend on where the
        // button stands on the screen.
        const auto frame = button->child<pf::DisplayObject>("buttonFrame")->getBounds(button.get());
        for (const char* part : {"costTab", "titleTab", "activeEnergy"}) {
            const auto bounds = button->child<pf::DisplayObject>(part)->getBounds(button.get());
            EXPECT_GE(bounds.x, frame.x) << part;
            EXPECT_LE(bounds.right(), frame.right() + 1) << part;
        }
    }
    auto name = buttons.front()->child<pf::TextField>("powerName");
    // The label is far longer than an ordinary power's name, to force the text to shrink within a
    // field of fixed width.
    buttons.front()->setupPowerButton("CRYSTALLINE BURST OF THE DEEP", 1, "mel", 0x66FF99);
    EXPECT_LE(name->textWidth(), name->width()) << "a long label is set smaller, not cut";
    for (const auto& button : buttons)
        button->startMotionTween("out");
    advance(1000);
    for (const auto& button : buttons) {
        const auto shown = button->getBounds(screen.get());
        // A button may leave by either side, but no part of it may remain between the two edges.
        EXPECT_TRUE(shown.right() <= area.x || shown.x >= area.x + area.width)
            << button->label() << " at " << shown.x << " to " << shown.right();
    }
}

// Both are at zero when the turn changes, so the outcome depends on which fighter is looked at
// first. The tie has to go to the player.
TEST_F(BattlePlayTest, BothFightersDownAtTheTurnChangeIsAVictory) {
    screen->playerCharacter->curHealth = 0;
    screen->enemyCharacter->curHealth = 0;
    screen->SwitchPlayers();
    EXPECT_EQ(screen->outcome(), "victory");
}

// With the library's robots the shot waits for the robot's weapon event.
class LibraryRobotPlayTest : public BattlePlayTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, where the battle is started.
    LibraryRobotPlayTest() { withLibraryRobots = true; }
};

TEST_F(LibraryRobotPlayTest, NothingSlipsInWhileTheShotIsInFlight) {
    tapTiles(lay("CAT"));
    const double enemyHealth = screen->enemyCharacter->curHealth;
    screen->SubmitWord(true);
    ASSERT_TRUE(screen->currentTurn()) << "the robot has not fired yet";
    // A second submission and a reload are refused until the shot lands.
    screen->SubmitWord(true);
    screen->showReloadButton();
    EXPECT_FALSE(screen->reloadButtonActive());
    // The last neutral tile is used because CAT took the first three. The refusal then comes from
    // the shot in flight and not from a vacant tile.
    EXPECT_FALSE(screen->TileClicked(board->GetTile(neutral().back())));
    advance(4000);
    EXPECT_FALSE(screen->currentTurn());
    EXPECT_LT(screen->enemyCharacter->curHealth, enemyHealth);
    EXPECT_EQ(screen->playedWordRecord, std::vector<std::string>{"CAT"}) << "fired once";
    ASSERT_FALSE(screen->gameData->gameMoves.empty());
    EXPECT_EQ(screen->gameData->gameMoves.front().action, "A");
}

TEST_F(LibraryRobotPlayTest, APowerOrBurstPressedDuringTheShotKeepsTheWordAndItsDamage) {
    store("localCredits", 100000);
    Startup::CURRENT_IAP = std::make_shared<IAP>();
    Character& player = *screen->playerCharacter;
    // Half health leaves room for a heal to show, and full energy means a power is not refused for
    // lack of it. Otherwise the checks could pass for the wrong reason.
    player.curHealth = std::floor(player.maxHealth / 2);
    player.curEnergy = player.maxEnergy;
    screen->updateEnergyReadouts();
    advance(1000);
    const auto& powers = player.abilities();
    // Finds the first power that is present and not automatic, since that is one the player can
    // press. Its index also picks the button, and at() throws if that index is beyond the three
    // buttons.
    const auto manual = std::find_if(powers.begin(), powers.end(),
                                     [](const auto& power) { return power && !power->auto_; });
    ASSERT_NE(manual, powers.end());
    const std::array buttons{screen->playerPower1, screen->playerPower2, screen->playerPower3};
    const auto& button = buttons.at(static_cast<std::size_t>(manual - powers.begin()));

    tapTiles(lay("CAT"));
    // The positions are kept as text before the shot, to be compared with the recorded move once
    // the row is empty.
    const std::string positions = row->getTilePositions();
    const auto shot = WordScore::scoreShot(row->tileArray(), player, *screen->enemyCharacter,
                                           screen->playerGun, screen->playerEnergyFactor);
    ASSERT_GT(shot.dealt, 0);
    // The burst button sits in the reload panel, so the panel is opened and given time to slide in
    // before the shot is fired.
    screen->showReloadButton();
    advance(600);
    dismissHelp();
    const double enemyHealth = screen->enemyCharacter->curHealth;
    const double playerHealth = player.curHealth;
    releaseOn(screen->enemyMecha);
    ASSERT_TRUE(screen->currentTurn()) << "the robot has not fired yet";
    tap(*button);
    tap(*screen->healBurstButton);
    // Stops on the frame the turn passes, so health and the move list are read before the computer
    // has time to act. The limit of 300 frames ends the wait if the shot never lands.
    for (int frame = 0; frame < 300 && screen->currentTurn(); ++frame)
        runFrames(1);
    ASSERT_FALSE(screen->currentTurn()) << "the shot ended the turn";
    EXPECT_DOUBLE_EQ(screen->enemyCharacter->curHealth, enemyHealth - shot.dealt);
    EXPECT_DOUBLE_EQ(player.curHealth, playerHealth) << "no heal slipped in";
    EXPECT_EQ(screen->playedWordRecord, std::vector<std::string>{"CAT"});
    ASSERT_EQ(screen->gameData->gameMoves.size(), 1u) << "neither power nor burst was recorded";
    EXPECT_EQ(screen->gameData->gameMoves.front().action, "A");
    // The recorded move must still carry the three positions of CAT, which shows that neither
    // press gave the letters back or changed the word.
    EXPECT_EQ(screen->gameData->gameMoves.front().actionData, positions);
}

} // namespace
} // namespace vz::test
