/*
 * Plays the champion select screen the way a player does: it clicks the middle of portraits and
 * buttons on the stage, then reads what the screen shows, plays and raises. Some tests reach the
 * screen through the main menu, so that its events lead on to the battle or back to the menu.
 * Others put a screen on the root by hand, where the events reach nothing but the log. Characters,
 * saved progress and the online flags are static state in Startup, so a test has to change them
 * before the set-up or choice that reads them.
 */
#include "content/Character.hpp"
#include "core/DataManager.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "frontend/CharacterSelectMenu.hpp"
#include "frontend/MainTitle.hpp"
#include "help/HelpEntry.hpp"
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
#include "support/xml_fixture.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TitleBar.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;
using pf::Value;

// The campaign's champion select is opened from the menu's PLAY button through the router.
class ChampionSelectTest : public BootedGameFixture {
protected:
    // Opens the campaign's champion select and listens to what it raises.
    CharacterSelectMenu& openCampaign() {
        // The screen is fetched after the advance, which gives the router time to bring it in; the
        // log then listens beside the router, so an event is recorded and still changes the
        // screen.
        tap(*root->mainMenu()->getChildByName("startButton"));
        advance(1500);
        auto& select = *root->characterSelect();
        raised.listen(select, CharacterSelectMenu::START_TOURNAMENT);
        raised.listen(select, CharacterSelectMenu::CANCEL_TOURNAMENT);
        return select;
    }
    // A screen on the root with nobody but the test listening: its results go nowhere.
    std::shared_ptr<CharacterSelectMenu> standalone() {
        // The root is given the display alone, so the caller has to hold the returned pointer for
        // as long as it uses the screen.
        auto select = std::make_shared<CharacterSelectMenu>();
        select->initialize(root->getCurrentUIXML().child("characterSelect"));
        raised.listen(*select, CharacterSelectMenu::START_TOURNAMENT);
        raised.listen(*select, CharacterSelectMenu::CANCEL_TOURNAMENT);
        root->addChild(select->activeDisplay);
        return select;
    }
    // Clicks the centre of the object's box on the stage: a box at x 100 with width 50 is clicked
    // at x 125. The frame run first lets a change just made reach the stage before the box is
    // measured. The click lands on whatever lies uppermost there, so a covered object is not
    // reached.
    void tap(const pf::DisplayObject& object) {
        runFrames(1);
        const auto b = object.getBounds(nullptr);
        clickAt(b.x + b.width / 2, b.y + b.height / 2);
    }
    // The assertion returns from this helper and not from the test that called it, so after a
    // missing portrait the caller goes on with the old choice still in place.
    void choose(CharacterSelectMenu& select, const std::string& id) {
        auto portrait = select.activeDisplay->getChildByName(id);
        ASSERT_NE(portrait, nullptr) << id;
        tap(*portrait);
    }
    // Holds just for a direct child of the screen's display. A null part counts as not on screen,
    // so callers may pass an accessor's result unchecked.
    bool onScreen(const CharacterSelectMenu& select, const pf::DisplayObjectPtr& part) {
        return part && part->parent() == select.activeDisplay.get();
    }
    static std::string text(const pf::DisplayObjectContainer& c, const char* part) {
        return c.child<pf::TextField>(part)->text();
    }
    // Keeps the order of the buttons, so comparing the result with a list checks both which
    // portraits exist and where each stands in the sequence.
    static std::vector<std::string> portraitNames(const CharacterSelectMenu& select) {
        std::vector<std::string> names;
        for (const auto& p : select.characterButtons())
            names.push_back(p->name());
        return names;
    }
    // The cast is unchecked: it relies on the silent engine being the one installed while a test
    // runs.
    static const std::vector<pf::SilentSoundEngine::Play>& plays() {
        return static_cast<pf::SilentSoundEngine&>(pf::soundEngine()).plays();
    }
    // The sound file of the last song played.
    static std::string song() {
        // Searches from the newest play backwards, so button and portrait sounds played after the
        // song are passed over. With no song played the result is an empty string.
        for (auto p = plays().rbegin(); p != plays().rend(); ++p) {
            if (p->name.find("/music_") != std::string::npos) return p->name;
        }
        return "";
    }
    static bool musicPlaying() {
        return SoundManager::interruptChannel(SoundManager::MUSIC_INTERRUPT) != nullptr;
    }
    // The default size is that of the 640 by 960 design; a test that resizes the window passes its
    // own size to match.
    void snapshot(const std::string& name, int width = 640, int height = 960) {
        fs::path shots = fs::path(VZ_BINARY_DIR) / "snapshots";
        fs::create_directories(shots);
        EXPECT_TRUE(pf::snapshot(stage(), (shots / name).string(), width, height));
    }

    // The names of the events in the order they were raised; an empty list means that the screen
    // raised none of those listened for.
    EventLog raised;
};

TEST_F(ChampionSelectTest, BeforeAChoiceTheWashAndLockedPortraitsShowAndBackCancels) {
    auto& select = openCampaign();
    snapshot("champion-select.png");
    EXPECT_EQ(select.activeCharacterID(), "");
    EXPECT_EQ(select.activeDisplay->getChildByName("startButton"), nullptr) << "no start button";
    EXPECT_TRUE(onScreen(select, select.activeCharacterTitle()));
    EXPECT_EQ(select.activeDisplay->getChildByName("selectedPlayerHighlight"), nullptr);
    // The order counts here: turbot is sixth, the place where the online screen has zavizoda.
    EXPECT_EQ(portraitNames(select),
              (std::vector<std::string>{"vadodo", "vivi", "rezuva", "dizadevi", "zanwu", "turbot",
                                        "duruvu", "mel"}))
        << "the decoy stands in Zavizoda's place";
    // Compares two booleans so that one line checks both directions: vadodo must have no lock, and
    // the other seven must have one.
    for (const auto& portrait : select.characterButtons()) {
        const bool free = portrait->name() == "vadodo";
        EXPECT_EQ(portrait->getChildByName("lock") == nullptr, free) << portrait->name();
    }
    auto& bar = *select.activeTitleBar();
    EXPECT_EQ(text(bar, "titleText"), "SELECT CHAMPION");
    EXPECT_EQ(bar.tint(), 0x00FFFFu);
    // The last child is drawn over its siblings, so nothing on the screen can cover the bar and
    // its back button.
    EXPECT_EQ(select.activeDisplay->getChildAt(select.activeDisplay->numChildren() - 1).get(),
              &bar);

    tap(*bar.backButton());
    EXPECT_EQ(raised.entries, std::vector<std::string>{"CANCEL_TOURNAMENT"});
    advance(1500);
    EXPECT_EQ(root->mainMenu()->parent(), root.get());
    EXPECT_EQ(select.activeDisplay->parent(), nullptr);
}

// Follows one free champion from the first choice, through a second tap on the same portrait, to
// the start of the campaign.
TEST_F(ChampionSelectTest, AChoiceShowsTheRobotTitleAndMusicAndStartsTheCampaign) {
    auto& select = openCampaign();
    choose(select, "vadodo");
    advance(1000);
    snapshot("champion-select-vadodo.png");
    EXPECT_EQ(select.activeCharacterID(), "vadodo");
    // Compares pointers, not ids: the selection has to be the shared character itself, so that
    // what follows works on the same object.
    EXPECT_EQ(CharacterSelectMenu::selectedCharacter, Startup::getCharacter("vadodo"));

    auto robot = select.activeMecha();
    ASSERT_TRUE(onScreen(select, robot));
    EXPECT_EQ(robot, Startup::getCharacter("vadodo")->madeMecha()) << "the template's own robot";
    // The file's playerMecha place (40, 160), the layout's offsets and half the bar's height.
    EXPECT_DOUBLE_EQ(robot->x(), 40 + select.layout().mechaX);
    EXPECT_DOUBLE_EQ(robot->y(), 160 + select.layout().mechaY + TitleBar::ACTIVE_HEIGHT / 2);
    EXPECT_DOUBLE_EQ(robot->scaleX(), 0.62);

    auto title = select.activeCharacterTitle();
    ASSERT_TRUE(onScreen(select, title));
    // Child 0 is drawn first, which keeps the title animation under the robot, portraits and
    // buttons.
    EXPECT_EQ(select.activeDisplay->getChildIndex(title.get()), 0) << "behind everything";
    // The title hangs from the lower edge of the bar's background, so it moves along when the bar
    // does.
    EXPECT_DOUBLE_EQ(title->y(), select.activeTitleBar()->y() +
                                     select.activeTitleBar()->getChildByName("bgClip")->height());
    auto& start = *select.activeStartButton();
    ASSERT_TRUE(onScreen(select, select.activeStartButton()));
    EXPECT_EQ(text(start, "title"), "NEW GAME");
    EXPECT_EQ(text(start, "subtitle"), "LEVEL 1: EASY");
    // The song and the last sound are looked up separately because the portrait's click comes
    // after the music; the last play alone would never show the song.
    EXPECT_EQ(song(), "sounds/music_vadodocs.ogg");
    // Guards the next line, since back() on an empty list is undefined.
    ASSERT_FALSE(plays().empty());
    EXPECT_EQ(plays().back().name, "sounds/portraitSelect.wav") << "the portrait's sound last";
    auto& marker = *select.selectedPlayerHighlight();
    EXPECT_EQ(marker.parent(), select.activeDisplay.get());
    EXPECT_DOUBLE_EQ(marker.x(), select.activeDisplay->getChildByName("vadodo")->x());

    // The chosen portrait again rebuilds the information with a new title animation.
    choose(select, "vadodo");
    // The pointer taken before the second tap keeps the old title alive, so it can be compared
    // with the new one and seen to have lost its parent.
    EXPECT_NE(select.activeCharacterTitle(), title);
    EXPECT_EQ(title->parent(), nullptr);
    EXPECT_TRUE(onScreen(select, select.activeMecha()));

    tap(start);
    EXPECT_EQ(raised.entries, std::vector<std::string>{"START_TOURNAMENT"});
    advance(1500);
    EXPECT_EQ(Startup::CURRENT_CHARACTER, "vadodo");
    EXPECT_EQ(select.activeDisplay->parent(), nullptr) << "the battle replaces the screen";
    EXPECT_EQ(CharacterSelectMenu::selectedCharacter, Startup::getCharacter("vadodo"));
}

// The title names the chosen champion beside its emblem while it waits on its info button; the
// button rolls the emblem away and shows the champion's description in its place.
TEST_F(ChampionSelectTest, TheTitleNamesTheChampionAndItsInfoButtonShowsTheDescription) {
    // Runs for a free champion and a locked one, since the title and its description do not depend
    // on the lock. The second choice is made while the first champion's description is still open.
    auto& select = openCampaign();
    for (const char* id : {"vadodo", "vivi"}) {
        SCOPED_TRACE(id);
        choose(select, id);
        // Long enough for the title to play its opening and settle; measured earlier, the name and
        // emblem could still be moving or fading.
        advance(4000);
        const auto character = Startup::getCharacter(id);
        auto title = std::dynamic_pointer_cast<pf::MovieClip>(select.activeCharacterTitle());
        ASSERT_TRUE(title);
        auto name = title->child<pf::TextField>("characterName");
        auto about = title->child<pf::TextField>("description");
        ASSERT_TRUE(name && about);
        EXPECT_EQ(name->text(), character->name);
        EXPECT_EQ(about->text(), character->description);
        EXPECT_EQ(name->alpha(), 1);
        EXPECT_EQ(about->alpha(), 0) << "the description waits for the info button";
        const auto nameBox = name->getBounds(nullptr);
        const auto emblem = title->getChildByName("emblem")->getBounds(nullptr);
        EXPECT_GE(nameBox.x, emblem.x + emblem.width) << "the name stands clear of the emblem";
        // Adds the width of the text and not of its field, because the field may be wider than the
        // words in it. 640 is the right edge of the design.
        EXPECT_LE(nameBox.x + name->textWidth(), 640);

        auto info = title->getChildByName("characterInfo");
        ASSERT_TRUE(info);
        tap(*info);
        advance(3000);
        EXPECT_EQ(about->alpha(), 1);
        const auto aboutBox = about->getBounds(nullptr);
        EXPECT_LE(about->textHeight(), aboutBox.height) << "the whole description fits";
        // The emblem is measured again because it has rolled to the other side: before the tap the
        // name began to the right of it, and now both texts must end to the left of it.
        const auto moved = title->getChildByName("emblem")->getBounds(nullptr);
        EXPECT_LE(aboutBox.x + aboutBox.width, moved.x) << "clear of the emblem";
        EXPECT_LE(name->getBounds(nullptr).x + name->textWidth(), moved.x);
    }
}

TEST_F(ChampionSelectTest, AResizeKeepsTheBarTitleMarkerAndButtonsToTheirEdges) {
    auto& select = openCampaign();
    choose(select, "vadodo");
    // The window is 176 pixels taller than the 960 of the design. The visible area must then start
    // above y = 0; if it did not, parts left at their old places could pass the checks below.
    stage().setWindowPixelSize(640, 1136);
    const auto& area = Startup::DEVICE_RECT;
    ASSERT_LT(area.y, 0) << "a taller screen than the design";
    auto& bar = *select.activeTitleBar();
    EXPECT_DOUBLE_EQ(bar.y(), area.y);
    EXPECT_DOUBLE_EQ(select.activeCharacterTitle()->y(),
                     area.y + bar.getChildByName("bgClip")->height());
    auto portrait = select.activeDisplay->getChildByName("vadodo");
    EXPECT_DOUBLE_EQ(select.selectedPlayerHighlight()->y(), portrait->y());
    auto& start = *select.activeStartButton();
    // The button's lower edge stays 24 units above the bottom of the visible area, wherever that
    // bottom is.
    EXPECT_DOUBLE_EQ(start.y() + start.height(), area.y + area.height - 24);
    // Measured in the display's own coordinates, this box takes in everything on the screen; it
    // must cover the visible area from top to bottom so that no bare strip shows.
    const auto backdrop = select.activeDisplay->getBounds(select.activeDisplay.get());
    EXPECT_LE(backdrop.y, area.y);
    EXPECT_GE(backdrop.y + backdrop.height, area.y + area.height);
    snapshot("champion-select-tall.png", 640, 1136);
}

TEST_F(ChampionSelectTest, TheStartButtonTellsTheStoredProgressAndDifficulty) {
    struct Case {
        Value level, victories;
        const char* title;
        const char* subtitle;
    };
    // The stored level decides the title: nothing or -1 gives NEW GAME, 0 or more gives RESUME
    // GAME. The victories decide the subtitle, which names the next level: 3 victories give LEVEL
    // 4 and nothing stored gives LEVEL 1. From 9 victories the caption stays the same while the
    // number goes on, so 41 gives LEVEL 42.
    const Case cases[] = {
        {nullptr, nullptr, "NEW GAME", "LEVEL 1: EASY"},
        {-1, 1, "NEW GAME", "LEVEL 2: MODERATE"},
        {0, 3, "RESUME GAME", "LEVEL 4: AGGRAVATING"},
        {4, 8, "RESUME GAME", "LEVEL 9: ENTIRELY UNFAIR"},
        {-1, 9, "NEW GAME", "LEVEL 10: IT'S OVER 9!!!"},
        {2, 41, "RESUME GAME", "LEVEL 42: IT'S OVER 9!!!"},
    };
    auto& select = openCampaign();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + std::string(" ") + c.subtitle);
        // Both values are saved before the tap because the choice is what fills in the button.
        // Choosing the same portrait again is enough to refresh it.
        Startup::CURRENT_DATA->saveData("LOCAL_CURRENT_LEVEL_vadodo", c.level);
        Startup::CURRENT_DATA->saveData("LOCAL_CURRENT_VICTORIES_vadodo", c.victories);
        choose(select, "vadodo");
        auto& start = *select.activeStartButton();
        EXPECT_EQ(text(start, "title"), c.title);
        EXPECT_EQ(text(start, "subtitle"), c.subtitle);
        // Green at full strength marks a button that can start; a locked champion turns the same
        // part red.
        EXPECT_EQ(start.child<pf::DisplayObject>("colorMask")->colorTransform(),
                  pf::ColorTransform::tint(0x00FF00, 1));
    }
}

TEST_F(ChampionSelectTest, ALockedCharacterShowsItsUnlockHintAndCannotStart) {
    auto& select = openCampaign();
    // Three victories would give an open champion the caption for level 4. Storing them shows that
    // the lock goes before any saved progress.
    Startup::CURRENT_DATA->saveData("LOCAL_CURRENT_VICTORIES_vivi", 3);
    choose(select, "vivi");
    auto& start = *select.activeStartButton();
    EXPECT_EQ(text(start, "title"), "LOCKED");
    EXPECT_EQ(text(start, "subtitle"), "TAP FOR UNLOCK CONDITIONS") << "no difficulty caption";
    EXPECT_EQ(start.child<pf::DisplayObject>("colorMask")->colorTransform(),
              pf::ColorTransform::tint(0xFF0000, 1));
    EXPECT_TRUE(onScreen(select, select.activeMecha())) << "a locked pilot still shows its robot";

    // On a locked champion the button opens a dialog in place of raising the start event, so the
    // log must still be empty at the end.
    tap(start);
    snapshot("champion-select-locked.png");
    auto dialog = select.activeDialog();
    ASSERT_TRUE(dialog && dialog->parent());
    EXPECT_NE(dialog->messageText()->text().find(Startup::getCharacter("vivi")->unlockHint),
              std::string::npos);
    // A tap on the dialog closes it and nothing else: the screen stays on the root and vivi stays
    // chosen.
    tap(*dialog);
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_TRUE(raised.entries.empty());
    EXPECT_EQ(select.activeDisplay->parent(), root.get());
    EXPECT_EQ(select.activeCharacterID(), "vivi");
}

TEST_F(ChampionSelectTest, TheDecoyShowsNoRobotStopsTheMusicAndIsSilencedWhenLeft) {
    auto menu = standalone();
    auto& select = *menu;
    // Choosing vadodo first puts a robot on the screen and starts a song, so there is something
    // for the decoy to remove and stop.
    choose(select, "vadodo");
    choose(select, "turbot");
    EXPECT_EQ(select.activeMecha(), nullptr);
    EXPECT_FALSE(onScreen(select, Startup::getCharacter("vadodo")->madeMecha()));
    EXPECT_FALSE(musicPlaying());
    auto title = std::dynamic_pointer_cast<pf::MovieClip>(select.activeCharacterTitle());
    ASSERT_TRUE(title);
    auto track = title->child<pf::MovieClip>("musicTrack");
    ASSERT_TRUE(track);
    // The button follows the lock of the character behind the decoy, not that of turbot itself.
    EXPECT_EQ(text(*select.activeStartButton(), "title"), "LOCKED") << "Zavizoda is locked";

    // Another choice, going back and starting each leave the decoy's title and track silent.
    for (const char* leave : {"choose", "start", "back"}) {
        SCOPED_TRACE(leave);
        // The first pass uses the decoy already chosen above. The later ones choose it again,
        // since leaving it took its title away, and fetch the new title and its track. The cost of
        // 0 unlocks zavizoda; with the lock in place the start button would open a dialog and
        // raise nothing.
        if (std::string(leave) != "choose") {
            Startup::getCharacter("zavizoda")->unlockCost = 0;
            choose(select, "turbot");
            title = std::dynamic_pointer_cast<pf::MovieClip>(select.activeCharacterTitle());
            track = title->child<pf::MovieClip>("musicTrack");
        }
        // Both clips must have moved past frame 1 before the decoy is left, or finding them on
        // frame 1 afterwards would prove nothing.
        runFrames(20);
        ASSERT_GT(title->currentFrame(), 1);
        ASSERT_GT(track->currentFrame(), 1);
        if (std::string(leave) == "choose") choose(select, "vadodo");
        if (std::string(leave) == "back") tap(*select.activeTitleBar()->backButton());
        if (std::string(leave) == "start") tap(*select.activeStartButton());
        EXPECT_EQ(title->parent(), nullptr);
        // A clip that was rewound but still playing would move on during these frames.
        runFrames(5);
        EXPECT_EQ(title->currentFrame(), 1);
        EXPECT_FALSE(title->isPlaying());
        EXPECT_EQ(track->currentFrame(), 1);
        EXPECT_FALSE(track->isPlaying());
    }
    // One event for each of the two exits, in the order of the loop; choosing another champion
    // raises none. Nobody acts on them here, so the same screen serves all three passes.
    EXPECT_EQ(raised.entries, (std::vector<std::string>{"START_TOURNAMENT", "CANCEL_TOURNAMENT"}));
}

TEST_F(ChampionSelectTest, ARobotHiddenByItsFileLeavesOnlyTheTitle) {
    auto vadodo = Startup::getCharacter("vadodo");
    // The node is a handle into the character's own document, so the attribute added here is what
    // the screen finds when vadodo is chosen.
    pugi::xml_node mecha = vadodo->coreXML().child("mecha").node();
    mecha.append_attribute("showMechaInCharacterSelect") = "false";
    auto& select = openCampaign();
    choose(select, "vadodo");
    EXPECT_EQ(select.activeMecha(), nullptr);
    EXPECT_FALSE(onScreen(select, vadodo->madeMecha()));
    EXPECT_TRUE(onScreen(select, select.activeCharacterTitle()));
    EXPECT_TRUE(onScreen(select, select.activeStartButton()));
}

// The layout section read key by key: an element of the key's name before its attribute, the
// defaults for what it leaves out, and portraits placed by their own attributes.
TEST_F(ChampionSelectTest, TheLayoutIsReadByKeyOverItsDefaults) {
    // Each entry tries one rule: startButtonScale is given twice, mechaX and startButtonBottom not
    // at all, one portrait has an unknown id, and one has a bottom margin as well as a y.
    const auto layout = parseOrFail(R"(<characterSelect buttonScale="0.5" startButtonX="30"
        startButtonY="40" startButtonScale="2" startButtonSound="buttonClick">
        <startButtonScale>1.5</startButtonScale>
        <characterSelectButton id="vadodo" sound="portraitSelect" x="12" y="24"/>
        <characterSelectButton id="nobody" x="0" y="0"/>
        <characterSelectButton id="empath" x="300" y="0" bottom="100"/>
        <characterSelectButton id="zavizoda" x="400" y="0"/>
        <characterSelectButtonDeke id="turbot" x="500" y="0"/>
    </characterSelect>)");
    auto select = std::make_shared<CharacterSelectMenu>();
    select->initialize(layout);
    const auto& values = select->layout();
    EXPECT_DOUBLE_EQ(values.buttonScale, 0.5);
    EXPECT_DOUBLE_EQ(values.startButtonScale, 1.5) << "the element wins";
    EXPECT_DOUBLE_EQ(values.mechaX, 10);
    EXPECT_DOUBLE_EQ(values.mechaY, 10);
    EXPECT_EQ(values.startButtonBottom, CharacterSelectMenu::UNSET_MARGIN);
    EXPECT_EQ(values.startButtonSound, "buttonClick");
    auto& start = *select->activeStartButton();
    EXPECT_DOUBLE_EQ(start.x(), 30);
    EXPECT_DOUBLE_EQ(start.y(), 40) << "no bottom margin: the button keeps its y";
    EXPECT_EQ(start.clickSound, "buttonClick");

    // Zavizoda has an entry too but gets no portrait, since the decoy stands in for it; the others
    // keep the order of the section.
    EXPECT_EQ(portraitNames(*select), (std::vector<std::string>{"vadodo", "empath", "turbot"}))
        << "an unknown id is left out";
    const auto& first = *select->characterButtons()[0];
    EXPECT_DOUBLE_EQ(first.x(), 12);
    EXPECT_DOUBLE_EQ(first.y(), 24);
    EXPECT_DOUBLE_EQ(first.scaleX(), 0.5);
    EXPECT_EQ(first.clickSound, "portraitSelect");
    const auto& bottom = *select->characterButtons()[1];
    // A bottom margin overrides the y of 0: the portrait's lower edge goes 100 units above the
    // design's 960. With a height of 80 it would stand at y 780.
    EXPECT_DOUBLE_EQ(bottom.y(), 960 - 100 - bottom.height());

    // A character without its select-screen music plays its background music; one without a
    // title animation still shows its robot and start button.
    root->addChild(select->activeDisplay);
    choose(*select, "empath");
    EXPECT_EQ(song(), "sounds/music_empath.ogg");
    EXPECT_EQ(select->activeCharacterTitle(), nullptr);
    EXPECT_TRUE(onScreen(*select, select->activeMecha()));
    EXPECT_TRUE(onScreen(*select, select->activeStartButton()));

    // A section without portraits says so, and the way back stays open above the message.
    auto empty = std::make_shared<CharacterSelectMenu>();
    empty->initialize(parseOrFail("<characterSelect/>"));
    ASSERT_TRUE(onScreen(*empty, empty->activeDialog()));
    EXPECT_NE(empty->activeDialog()->messageText()->text().find("No champion can be shown"),
              std::string::npos);
    // The message is already on the screen, so the bar has to be above it for the back button to
    // take a click.
    EXPECT_EQ(empty->activeDisplay->getChildIndex(empty->activeTitleBar().get()),
              empty->activeDisplay->numChildren() - 1);
}

TEST_F(ChampionSelectTest, OnlineNoPortraitIsLockedOrReplacedAndNoRobotShows) {
    struct Case {
        const char* opponent;
        const char* record;
        const char* heading;
        const char* title;
        const char* subtitle;
    };
    // The opponent and the record act separately: a name alone changes the heading, and a record
    // alone turns the button from issuing a challenge to beginning the battle.
    const Case cases[] = {
        {"", "", "PREPARE CHALLENGE", "ISSUE", "CHALLENGE"},
        {"rival", "", "VS. rival", "ISSUE", "CHALLENGE"},
        {"", "a match record", "PREPARE CHALLENGE", "BEGIN", "BATTLE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading + std::string(" ") + c.title);
        // Set before the screen is built, because the heading, portraits and locks checked below
        // are there before any choice is made.
        Startup::IS_MULTIPLAYER_GAME = true;
        Startup::MULTIPLAYER_OPPONENT_SEARCH = c.opponent;
        Startup::MULTIPLAYER_DATA = c.record;
        auto select = standalone();
        // The set-up's help cards lie over the portraits until they are dismissed.
        for (int card = 0; card < 10 && HelpSystem::isActive(); ++card) {
            // Dismissing a card may bring up another, hence the loop; its limit of ten ends the
            // test with failures instead of hanging if help never becomes inactive.
            advance(1000);
            HelpSystem::activeCard()->dismissHelp();
        }
        EXPECT_EQ(text(*select->activeTitleBar(), "titleText"), c.heading);
        EXPECT_EQ(select->activeTitleBar()->tint(), 0xFF99FFu);
        // Index 5 is the sixth portrait, where the offline screen shows turbot.
        EXPECT_EQ(portraitNames(*select)[5], "zavizoda");
        for (const auto& portrait : select->characterButtons())
            EXPECT_EQ(portrait->getChildByName("lock"), nullptr) << portrait->name();

        choose(*select, "vivi");
        EXPECT_EQ(select->activeMecha(), nullptr);
        // The title object still exists after the choice, but it has been taken off the display.
        EXPECT_EQ(select->activeCharacterTitle()->parent(), nullptr) << "the wash is gone";
        EXPECT_EQ(text(*select->activeStartButton(), "title"), c.title);
        EXPECT_EQ(text(*select->activeStartButton(), "subtitle"), c.subtitle);
        // Takes this case's display away so that the next screen does not share the root with it.
        root->removeChild(select->activeDisplay.get());
    }
}

} // namespace
} // namespace vz::test
