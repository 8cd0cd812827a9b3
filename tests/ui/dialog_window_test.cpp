/*
 * Plays short XML dialogs through a DialogWindow on a stage and checks its pace, layout, colours,
 * taps and side effects frame by frame. The fixture's play() parses the speeches, adds the window
 * under a named parent, listens for completion and then begins the dialog; untilRevealing() and
 * untilComplete() step frames to the start and end of a reveal. Storage, characters and battle
 * state are global, so prepare() and clear() bracket a test, and again() runs both between the
 * rows of a table. Taps are clicks sent by display name, not calls on the window.
 */
#include "art/ArtLibrary.hpp"
#include "battle/BattleScreen.hpp"
#include "battle/DialogWindow.hpp"
#include "content/Character.hpp"
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "platform/renderer.hpp"
#include "platform/sprite.hpp"
#include "shell/GameClasses.hpp"
#include "shell/GameState.hpp"
#include "support/harness.hpp"
#include "ui/ButtonClass.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

// The two hues differ in all three channels, so a colour taken from the wrong character shows in
// whichever channel a test reads.
constexpr std::uint32_t VADODO_HUE = 0x44CC77, ZANWU_HUE = 0xFF9933;

// A battle screen whose background clip has one labelled sequence.
std::shared_ptr<BattleScreen> battleWithArena() {
    auto game = std::make_shared<BattleScreen>();
    game->darkenLayer = std::make_shared<pf::Sprite>();
    // Starting fully transparent makes the later rise to 0.8 the dialog's own doing.
    game->darkenLayer->setAlpha(0);
    auto arena = std::make_shared<pf::MovieClip>();
    arena->addLabel("storm", 1);
    game->backgroundContainer = arena;
    return game;
}

// Holds one window at a time. A reference returned by play() is good until again(), clear() or
// another play() lets go of that window.
class DialogWindowTest : public RuntimeFixture {
protected:
    static void SetUpTestSuite() { registerGameClasses(); }
    void SetUp() override { prepare(); }
    void TearDown() override {
        // The window and the stage's children go first, while the base fixture has not yet been
        // torn down.
        clear();
        RuntimeFixture::TearDown();
    }
    // A fresh window, storage and cast, for the next case of a table.
    void again() {
        // The event log is not emptied here, so completions of earlier rows would still be in it;
        // the tests that count entries do not call this.
        clear();
        prepare();
    }
    // The storage folder is named before the DataManager is made, so the manager finds the test's
    // own directory from the start. Naming vadodo as the current character makes him the player's
    // side and leaves zanwu as the opponent.
    void prepare() {
        folder = testFolder("vz-dialog");
        pf::SharedObject::setStorageFolder(folder.string());
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        Startup::CURRENT_CHARACTER = "vadodo";
        Startup::CHARACTER_DATA = {pilot("vadodo", "Vadodo", VADODO_HUE),
                                   pilot("zanwu", "Zanwu", ZANWU_HUE)};
        battle = std::make_shared<pf::Sprite>();
        // First step of the path "battle.dialog.clickArea" that tap() clicks; play() gives the
        // window the second name.
        battle->setName("battle");
        stage().addChild(battle);
    }
    // Drops the window, then its display tree, then the global state. The storage setting is
    // changed before the directory is deleted, so it does not go on naming a folder that is gone.
    void clear() {
        window.reset();
        stage().removeChildren();
        resetGameState();
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
    }
    // Sets just the id, name and hue that speeches look up. No robot is attached; a test that
    // needs one calls setCurrentMecha itself.
    static std::shared_ptr<Character> pilot(const std::string& id, const std::string& name,
                                            std::uint32_t hue) {
        auto c = std::make_shared<Character>();
        c->id = id;
        c->name = name;
        c->speechHue = hue;
        return c;
    }
    // Starts a dialog the way the battle does: a new window at the origin of its parent.
    DialogWindow& play(const std::string& speeches) {
        // The parse result is kept in the fixture rather than in a local, so the speech elements
        // outlive this call while the window works through them in later frames.
        parsed = platform::parseXml("<dialog type=\"intro\">" + speeches + "</dialog>");
        EXPECT_TRUE(parsed.error.empty()) << parsed.error;
        window = std::make_shared<DialogWindow>();
        window->setName("dialog");
        battle->addChild(window);
        // Listening has to start before beginDialog, because a dialog without speeches completes
        // inside that call. The listener sits on the parent and so hears the event from outside
        // the window.
        battle->addEventListener(DialogWindow::DIALOG_COMPLETE, &log, [this](pf::Event&) {
            // The entry records whether the window was still visible at the moment of the event,
            // which a check made afterwards could not tell.
            log.note(window->visible() ? "complete while shown" : "complete");
        });
        window->beginDialog(parsed.root);
        return *window;
    }
    // Runs frames until the reveal has begun (the slide in has ended); the next frame reveals.
    void untilRevealing() {
        // The limit of 60 frames turns a slide that does not end into a failure instead of a hang.
        // A failed ASSERT leaves only this helper, so the calling test carries on.
        for (int i = 0; i < 60 && !window->revealing(); ++i)
            runFrames(1);
        ASSERT_TRUE(window->revealing());
    }
    void untilComplete() {
        // At the default pace of four characters a frame, 400 frames cover 1600 characters; slower
        // rates need a short text or a tap.
        for (int i = 0; i < 400 && window->revealing(); ++i)
            runFrames(1);
        ASSERT_FALSE(window->revealing());
    }
    void tap() { click("battle.dialog.clickArea"); }
    bool skipShown() const {
        // The button object can exist while detached, so having this window as its parent is what
        // counts as shown.
        return window->currentSkipButton && window->currentSkipButton->parent() == window.get();
    }
    // The named field must exist, since the lookup is dereferenced without a check.
    std::string text(const char* field) { return window->child<pf::TextField>(field)->text(); }

    std::filesystem::path folder;
    std::shared_ptr<pf::Sprite> battle;
    std::shared_ptr<DialogWindow> window;
    platform::XmlParseResult parsed;
    EventLog log;
};

// The padding that the window appends to a speech. Comparisons with a field's whole text have to
// include it.
const std::string TRAIL(DialogWindow::TRAILING_SPACES, ' ');

// No frame runs between play() and the checks, so the completion must come from beginDialog
// itself. The plain "complete" entry also shows that the window was already hidden when the event
// went out.
TEST_F(DialogWindowTest, ADialogWithoutSpeechesCompletesDuringBeginAndStaysHidden) {
    play("");
    EXPECT_EQ(log.entries, std::vector<std::string>{"complete"});
    EXPECT_FALSE(window->visible());
}

TEST_F(DialogWindowTest, RevealPaceFollowsTheRate) {
    // The rate works as frames per character: 2 reveals one character every second frame (0, 1, 1,
    // 2) and 0.5 reveals two a frame. Without a rate the pace is four a frame, the same as 0.25
    // would give.
    struct Case {
        const char* rate;
        std::vector<int> revealedAfterEachFrame;
    } cases[] = {
        {"", {4, 8, 12}},
        {" rate=\"2\"", {0, 1, 1, 2}},
        {" rate=\"0.5\"", {2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        play(std::string("<speech speaker=\"vadodo\"") + c.rate + ">Hello there, pilot.</speech>");
        untilRevealing();
        for (int expected : c.revealedAfterEachFrame) {
            runFrames(1);
            EXPECT_EQ(window->textIndex, expected);
        }
        again();
    }
}

TEST_F(DialogWindowTest, AWholeSpeechRevealsItsTrailingSpacesThenWaitsForATap) {
    auto& w =
        play("<speech speaker=\"vadodo\">Hi.</speech><speech speaker=\"vadodo\">Two.</speech>");
    untilRevealing();
    EXPECT_EQ(text("playerText"), "Hi." + TRAIL);
    EXPECT_EQ(text("playerName"), "Vadodo");
    // The index already points at the next speech while the current one is being revealed, hence 1
    // during the first.
    EXPECT_EQ(w.currentDialogIndex, 1);
    untilComplete();
    EXPECT_EQ(w.textIndex, 3 + DialogWindow::TRAILING_SPACES);
    EXPECT_TRUE(skipShown());
    // Thirty idle frames after the reveal show that a finished speech does not move on by itself.
    runFrames(30);
    EXPECT_EQ(text("playerText"), "Hi." + TRAIL);
    tap();
    // Same side: no slide, the next speech starts at once.
    EXPECT_TRUE(w.revealing());
    EXPECT_FALSE(skipShown());
    EXPECT_EQ(text("playerText"), "Two." + TRAIL);
}

TEST_F(DialogWindowTest, AnEarlyTapHurriesEveryLaterSpeechButEachStillWaitsForATap) {
    auto& w = play("<speech speaker=\"vadodo\">The first thing I have to say.</speech>"
                   "<speech speaker=\"vadodo\">The second thing.</speech>");
    untilRevealing();
    runFrames(2);
    // Two frames at four characters each, out of 30 letters plus the padding: early enough for a
    // tap to count as impatience.
    ASSERT_EQ(w.textIndex, 8);
    tap();
    EXPECT_TRUE(w.hurryUp);
    EXPECT_EQ(w.textIndex, w.currentTextBox->length());
    EXPECT_FALSE(w.revealing());
    EXPECT_TRUE(skipShown());
    // The first tap completed the speech and this one opens the next. That still begins as a
    // reveal, but with hurryUp set a single frame finishes it instead of adding four characters.
    tap();
    ASSERT_TRUE(w.revealing());
    runFrames(1);
    EXPECT_EQ(w.textIndex, w.currentTextBox->length());
    EXPECT_FALSE(w.revealing());
    EXPECT_TRUE(skipShown());
    // The last speech is complete but not yet tapped away, so the dialog has not ended.
    EXPECT_EQ(log.entries.size(), 0u);
}

TEST_F(DialogWindowTest, ALateTapCompletesOnlyThatSpeech) {
    auto& w = play("<speech speaker=\"vadodo\">The first thing I have to say.</speech>"
                   "<speech speaker=\"vadodo\">The second thing.</speech>");
    untilRevealing();
    runFrames(5);
    // Five frames give 20 characters. A tap at 8 sets hurryUp and one at 20 does not, so the limit
    // lies somewhere between them for this text.
    ASSERT_EQ(w.textIndex, 20);
    tap();
    EXPECT_FALSE(w.hurryUp);
    EXPECT_EQ(w.textIndex, w.currentTextBox->length());
    tap();
    runFrames(1);
    // Four characters after one frame is the normal pace, so the late tap had no effect on the
    // second speech.
    EXPECT_EQ(w.textIndex, 4);
}

TEST_F(DialogWindowTest, AGraveAccentHaltsTheRevealUntilATap) {
    auto& w = play("<speech speaker=\"vadodo\">Wait`... now go.</speech>");
    untilRevealing();
    runFrames(20);
    // The accent is the character at index 4. Twenty frames would reveal 80 characters, yet the
    // index stays there and the window still counts as revealing. The tap then jumps past it, and
    // the accent itself remains in the text.
    EXPECT_EQ(w.textIndex, 4);
    EXPECT_TRUE(w.revealing());
    tap();
    EXPECT_EQ(w.textIndex, w.currentTextBox->length());
    EXPECT_EQ(text("playerText"), "Wait`... now go." + TRAIL);
    EXPECT_TRUE(w.hurryUp);
}

TEST_F(DialogWindowTest, ASpeechOnTheOtherSideSlidesOverWithTheNewIconShownAtOnce) {
    auto& w =
        play("<speech speaker=\"vadodo\">Mine.</speech><speech speaker=\"zanwu\">Yours.</speech>");
    untilRevealing();
    EXPECT_EQ(w.x(), 0);
    ASSERT_TRUE(w.playerIcon);
    EXPECT_EQ(w.playerIcon->parent(), &w);
    EXPECT_GT(w.playerIcon->scaleX(), 0);
    untilComplete();
    tap();
    // No frame has run since the tap, so the new icon is already attached while the slide is only
    // beginning. Its negative scale mirrors it to face the other way.
    EXPECT_FALSE(w.revealing());
    ASSERT_TRUE(w.enemyIcon);
    EXPECT_EQ(w.enemyIcon->parent(), &w);
    EXPECT_LT(w.enemyIcon->scaleX(), 0);
    // The opposing side rests against the right edge: the container's width less the window's own.
    const double place = DialogWindow::DEFAULT_CONTAINER_WIDTH - w.windowWidth();
    // Seven frames land partway through the slide; nine more, 16 in all, bring it to its place,
    // and the reveal waits for that moment.
    runFrames(7);
    EXPECT_GT(w.x(), 0);
    EXPECT_LT(w.x(), place);
    EXPECT_FALSE(w.revealing());
    runFrames(9);
    EXPECT_DOUBLE_EQ(w.x(), place);
    EXPECT_TRUE(w.revealing());
    EXPECT_EQ(text("enemyName"), "Zanwu");
    EXPECT_EQ(text("playerName"), "");
}

// On either side the strip shows one icon, inside the strip and on screen, with the speaker's
// name and the whole text clear of it; the text wraps where its words need, its trailing spaces
// taking no line of their own.
TEST_F(DialogWindowTest, EachSideShowsItsNameIconAndTextClearOfOneAnother) {
    const std::string said =
        "The arena announcer needs a sparring partner today. Let us oblige him, and quickly.";
    auto& w = play("<speech speaker=\"vadodo\">" + said + "</speech><speech speaker=\"zanwu\">" +
                   said + "</speech>");
    // The comparisons are strict, so boxes that merely touch along an edge do not overlap.
    const auto overlap = [](const pf::Rectangle& a, const pf::Rectangle& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    };
    // The order follows the dialog: the player speaks first, and the tap at the end of the pass
    // brings in the opponent for the second.
    for (const char* side : {"player", "enemy"}) {
        SCOPED_TRACE(side);
        untilRevealing();
        untilComplete();
        const bool player = std::string(side) == "player";
        const auto icon = player ? w.playerIcon : w.enemyIcon;
        const auto other = player ? w.enemyIcon : w.playerIcon;
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->parent(), &w);
        EXPECT_TRUE(!other || other->parent() == nullptr) << "one icon at a time";

        const auto iconBox = icon->getBounds(&w);
        EXPECT_GE(iconBox.y, 0);
        EXPECT_LE(iconBox.y + iconBox.height, w.getChildByName("clickArea")->height())
            << "inside the strip";
        const auto onScreen = icon->getBounds(nullptr);
        EXPECT_GE(onScreen.x, 0);
        EXPECT_LE(onScreen.x + onScreen.width, 640);

        auto name = w.child<pf::TextField>(player ? "playerName" : "enemyName");
        auto field = w.child<pf::TextField>(player ? "playerText" : "enemyText");
        const pf::Rectangle nameBox{name->x(), name->y(), name->width(), name->height()};
        EXPECT_FALSE(overlap(nameBox, iconBox)) << "the name is not under the icon";
        // No letter of the text lies under the icon.
        std::string covered;
        // Probes the icon's box every three pixels and collects the letters found there, so that a
        // failure prints them. The point is moved into the field's own coordinates; a negative
        // index means no character, and spaces do not count.
        for (double y = iconBox.y; y < iconBox.y + iconBox.height; y += 3) {
            for (double x = iconBox.x; x < iconBox.x + iconBox.width; x += 3) {
                const int at = field->getCharIndexAtPoint(x - field->x(), y - field->y());
                if (at >= 0 && field->text()[static_cast<std::size_t>(at)] != ' ')
                    covered += field->text()[static_cast<std::size_t>(at)];
            }
        }
        EXPECT_EQ(covered, "") << "the text is not under the icon";
        const pf::Rectangle textOnScreen = field->getBounds(nullptr);
        EXPECT_GE(textOnScreen.x, 0);

        const int lines = field->numLines();
        // Setting the same words without padding must give the same line count. This overwrites
        // the field, so it comes after the checks that read the original text.
        field->setText(said);
        EXPECT_EQ(field->numLines(), lines) << "the trailing spaces wrap nothing";
        tap();
    }
}

TEST_F(DialogWindowTest, SidesFollowTheSpeakerTheForcedSideAndThePlayersName) {
    // By default the current character speaks from the player's side and others from the enemy's.
    // A valid forceSide overrides that, while "left" is ignored. "Vadodo" matches by display name
    // rather than id, a label replaces the name shown, and the unknown "crowd" falls to the
    // enemy's side.
    struct Case {
        const char* speech;
        const char* side;
        const char* nameField;
        const char* name;
    } cases[] = {
        {"<speech speaker=\"zanwu\" forceSide=\"player\">Hi.</speech>", "player", "playerName",
         "Zanwu"},
        {"<speech speaker=\"vadodo\" forceSide=\"enemy\">Hi.</speech>", "enemy", "enemyName",
         "Vadodo"},
        {"<speech speaker=\"vadodo\" forceSide=\"left\">Hi.</speech>", "player", "playerName",
         "Vadodo"},
        {"<speech speaker=\"Vadodo\" label=\"THE SAGE\">Hi.</speech>", "player", "playerName",
         "THE SAGE"},
        {"<speech speaker=\"crowd\" label=\"CROWD\">Boo!</speech>", "enemy", "enemyName", "CROWD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speech);
        play(c.speech);
        untilRevealing();
        EXPECT_EQ(window->currentSpeaker, c.side);
        EXPECT_EQ(text(c.nameField), c.name);
        again();
    }
}

TEST_F(DialogWindowTest, HuesTintTheBarsAndSetTheTextsBaseColour) {
    // The base colour is half the hue, rounded up: 0xFF9933 gives 0x804D1A. Both bars default to
    // the speaker's hue, or to 0x666666 for an unknown speaker. A hue attribute changes the text
    // but not the bars. In the third row the base is half of playerHue although zanwu speaks, and
    // 16711680 is 0xFF0000 in decimal.
    struct Case {
        const char* speech;
        std::int32_t playerBar, enemyBar;
        std::uint32_t base;
    } cases[] = {
        {"<speech speaker=\"zanwu\">Hi.</speech>", ZANWU_HUE, ZANWU_HUE, 0x804D1A},
        {"<speech speaker=\"vadodo\" hue=\"0x0000FF\">Hi.</speech>", VADODO_HUE, VADODO_HUE,
         0x000080},
        {"<speech speaker=\"zanwu\" playerHue=\"0x202020\" enemyHue=\"16711680\">Hi.</speech>",
         0x202020, 0xFF0000, 0x101010},
        {"<speech speaker=\"crowd\" label=\"CROWD\">Boo!</speech>", 0x666666, 0x666666, 0x333333},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speech);
        auto& w = play(c.speech);
        untilRevealing();
        EXPECT_EQ(w.playerHue, c.playerBar);
        EXPECT_EQ(w.enemyHue, c.enemyBar);
        EXPECT_EQ(w.textTargetColor, c.base);
        const auto& bar = w.getChildByName("playerMainBar")->colorTransform();
        // The bar is tinted halfway: half of its own colour plus half of the hue. For a red
        // channel of 0xFF the offset is 127.5.
        EXPECT_DOUBLE_EQ(bar.redMultiplier, 0.5);
        EXPECT_DOUBLE_EQ(bar.redOffset, ((c.playerBar >> 16) & 0xFF) * 0.5);
        runFrames(1);
        EXPECT_EQ(w.currentTextBox->getTextFormat(0, 1).color, c.base);
        runFrames(6);
        // The first letters have brightened to (almost) white; the unrevealed tail keeps the base.
        EXPECT_GE(*w.currentTextBox->getTextFormat(0, 1).color & 0xFF, 0xFEu);
        const int last = w.currentTextBox->length() - 1;
        EXPECT_EQ(w.currentTextBox->getTextFormat(last, last + 1).color, c.base);
        again();
    }
}

TEST_F(DialogWindowTest, SkipEndsTheDialogBrighteningTheArenaAndCompletingOnce) {
    BattleScreen::CURRENT_GAME = battleWithArena();
    auto& w = play("<speech speaker=\"vadodo\">One.</speech><speech speaker=\"zanwu\">Two.</speech>"
                   "<speech speaker=\"vadodo\">Three.</speech>");
    // Sixteen frames let the window slide in and the arena darken fully.
    runFrames(16);
    EXPECT_DOUBLE_EQ(BattleScreen::current()->darkenLayer->alpha(), 0.8);
    tap();
    ASSERT_TRUE(skipShown());
    const auto r = Startup::DEVICE_RECT;
    const auto& skip = *w.currentSkipButton;
    // The button is placed in the window's coordinates, so the window's position is subtracted to
    // keep it 4 pixels inside the bottom right corner of the visible area.
    EXPECT_DOUBLE_EQ(skip.x(), r.x + r.width - w.x() - skip.width() - 4);
    EXPECT_DOUBLE_EQ(skip.y(), r.y + r.height - w.y() - skip.height() - 4);
    const auto centre = skip.getBounds(&stage());
    clickAt(centre.x + centre.width / 2, centre.y + centre.height / 2);
    EXPECT_FALSE(skipShown());
    // The button goes at once, but completion waits until the window has slid out, 16 frames
    // later.
    EXPECT_TRUE(log.entries.empty());
    runFrames(16);
    EXPECT_EQ(log.entries, std::vector<std::string>{"complete"});
    EXPECT_FALSE(w.visible());
    EXPECT_DOUBLE_EQ(BattleScreen::current()->darkenLayer->alpha(), 0);
    EXPECT_DOUBLE_EQ(w.x(), DialogWindow::DEFAULT_CONTAINER_WIDTH);
    // More frames after the end must not send the event again.
    runFrames(30);
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(DialogWindowTest, EverySpeakingCharacterIsMarkedEncountered) {
    play("<speech speaker=\"vadodo\">One.</speech><speech speaker=\"zanwu\">Two.</speech>"
         "<speech speaker=\"crowd\" label=\"CROWD\">Three.</speech>");
    // The first tap completes the reveal and the second goes on to the next speech. Waiting for
    // the reveal first matters because the speakers change sides and the window has to slide.
    for (int speech = 0; speech < 3; ++speech) {
        untilRevealing();
        tap();
        tap();
    }
    auto& data = *Startup::CURRENT_DATA;
    EXPECT_TRUE(data.loadData("ENCOUNTERED_vadodo").asBool());
    EXPECT_TRUE(data.loadData("ENCOUNTERED_zanwu").asBool());
    // The crowd is not in the character list, so nothing is stored for it.
    EXPECT_TRUE(data.loadData("ENCOUNTERED_crowd").isNull());
    EXPECT_TRUE(Startup::getCharacter("zanwu")->hasBeenEncountered);
}

TEST_F(DialogWindowTest, AStalledSpeechWaitsOffScreenThenRevealsWhileSlidingIn) {
    auto& w = play("<speech speaker=\"vadodo\">One.</speech>"
                   "<speech speaker=\"vadodo\" stallTimer=\"300\">Two.</speech>");
    untilRevealing();
    untilComplete();
    tap();
    EXPECT_FALSE(w.revealing());
    // Although the speaker is the same, the stall sends the window off to the right. After 250 of
    // the 300 ms it is still waiting; 100 ms later the text is revealing while the window is on
    // its way back to 0.
    advance(250);
    EXPECT_GT(w.x(), DialogWindow::DEFAULT_CONTAINER_WIDTH / 2);
    EXPECT_FALSE(w.revealing());
    advance(100);
    EXPECT_TRUE(w.revealing());
    EXPECT_EQ(text("playerText"), "Two." + TRAIL);
    advance(600);
    EXPECT_DOUBLE_EQ(w.x(), 0);
}

TEST_F(DialogWindowTest, BackgroundActionsPlayTheArenaAndUnknownLabelsAreIgnored) {
    BattleScreen::CURRENT_GAME = battleWithArena();
    auto arena = BattleScreen::current()->backgroundContainer;
    // Stopped beforehand, so that playing afterwards can only come from the speech's action.
    arena->stop();
    play("<speech speaker=\"vadodo\" backgroundAction=\"storm\">One.</speech>"
         "<speech speaker=\"vadodo\" backgroundAction=\"nowhere\">Two.</speech>");
    untilRevealing();
    EXPECT_TRUE(arena->isPlaying());
    tap();
    tap();
    EXPECT_TRUE(window->revealing());
    EXPECT_TRUE(takeErrors().empty());
}

// A robot that records the commands of the speeches.
class ScriptedRobot : public pf::Sprite, public MatchRobot {
public:
    void addToStateQueue(const std::string&) override {}
    void runNextCommandInQueue(const std::string& label, bool flush) override {
        // The exclamation mark records that the command came with the flush flag, so "taunt!"
        // checks both arguments in one string.
        played.push_back(label + (flush ? "!" : ""));
    }
    bool supressAnimations() const override { return false; }
    void setSupressAnimations(bool) override {}
    std::string matchDeathAnimation() const override { return {}; }
    std::string matchStartAnimation() const override { return startAnimation; }
    void setMatchStartAnimation(const std::string& label) override { startAnimation = label; }
    void showDamage(std::int32_t, bool) override {}
    void setOutlineFilter(std::uint32_t) override {}
    void setCacheBitmaps(bool) override {}
    const pf::DisplayObject* chargePoint() const override { return nullptr; }

    std::vector<std::string> played;
    std::string startAnimation;
};

// Speeches drive both robots at once and set the labels they open the match with; a side
// without a robot is passed over.
TEST_F(DialogWindowTest, SpeechesPlayRobotAnimationsAndSetTheirMatchStartLabels) {
    // The two speeches cross over: each animates one robot and sets the start label of the other,
    // which would expose a swapped side.
    auto player = pilot("vadodo", "Vadodo", VADODO_HUE);
    auto enemy = pilot("zanwu", "Zanwu", ZANWU_HUE);
    auto playerRobot = std::make_shared<ScriptedRobot>();
    auto enemyRobot = std::make_shared<ScriptedRobot>();
    player->setCurrentMecha(playerRobot);
    enemy->setCurrentMecha(enemyRobot);
    BattleScreen::CURRENT_PLAYER = player;
    BattleScreen::CURRENT_ENEMY = enemy;
    play(
        R"(<speech speaker="vadodo" playerAnimation="taunt" enemyMatchStartAnimation="sulk">A.</speech>
            <speech speaker="vadodo" enemyAnimation="flinch" playerMatchStartAnimation="pose">B.</speech>)");
    untilRevealing();
    EXPECT_EQ(playerRobot->played, (std::vector<std::string>{"taunt!"}));
    EXPECT_TRUE(enemyRobot->played.empty());
    EXPECT_EQ(enemyRobot->startAnimation, "sulk");
    untilComplete();
    tap();
    EXPECT_EQ(enemyRobot->played, (std::vector<std::string>{"flinch!"}));
    EXPECT_EQ(playerRobot->startAnimation, "pose");

    again();
    // The player exists without a robot and the enemy is absent altogether, the two ways in which
    // a side can have nothing to animate.
    BattleScreen::CURRENT_PLAYER = pilot("vadodo", "Vadodo", VADODO_HUE);
    BattleScreen::CURRENT_ENEMY.reset();
    play(R"(<speech speaker="vadodo" playerAnimation="taunt" enemyAnimation="x">A.</speech>)");
    untilRevealing();
    EXPECT_EQ(BattleScreen::CURRENT_PLAYER->robot(), nullptr) << "no robot is made for it";
    EXPECT_TRUE(takeErrors().empty());
}

// Mended: the brightness list follows the text, and a rate at or below zero still ends.
TEST_F(DialogWindowTest, LongSpeechesAndNonPositiveRatesStillComplete) {
    // At rate 2, 600 letters take about 1200 frames, beyond the 400 of untilComplete(), so that
    // row ends with a tap. Rates 0 and -1 must finish within the limit by themselves.
    const std::string longText(600, 'a');
    for (const std::string rate : {"0", "-1", "2"}) {
        SCOPED_TRACE(rate);
        auto& w =
            play("<speech speaker=\"vadodo\" rate=\"" + rate + "\">" + longText + "</speech>");
        untilRevealing();
        EXPECT_EQ(w.textAlphas.size(), longText.size() + DialogWindow::TRAILING_SPACES);
        if (rate != "2") untilComplete();
        if (rate == "2") tap();
        EXPECT_EQ(w.textIndex, w.currentTextBox->length());
        again();
    }
}

TEST_F(DialogWindowTest, SnapshotOfADialogueMidReveal) {
    auto backdrop = std::make_shared<pf::Sprite>();
    auto& g = backdrop->graphics();
    g.beginGradientFill(pf::GradientType::Linear, {0x1A1030, 0x07060F}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(640, 960, 90, 0, 0));
    g.drawRect(0, 0, 640, 960);
    g.endFill();
    // Inserted at index 0 before play() adds the window, so the backdrop is drawn beneath it.
    battle->addChildAt(backdrop, 0);
    play("<speech speaker=\"zanwu\">So the old sage sends a pilot to the Foundry. Spell fast, "
         "little one: my cannons do not wait for slow words.</speech>");
    untilRevealing();
    // Fourteen frames reveal 56 characters, which leaves the picture partway through the text.
    runFrames(14);
    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    // This checks that the picture could be made, not what it looks like.
    EXPECT_TRUE(pf::snapshot(stage(), (dir / "dialog-window.png").string()));
}

} // namespace
} // namespace vz::test
