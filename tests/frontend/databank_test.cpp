/*
 * Fills a databank with a few hand-made records and works it by tapping rows, then checks which
 * rows show, what they say and what they open. The databank takes its rows from the records when
 * it is built, so a test that changes an award, a saved value or a flag opens a new one to see the
 * effect. Rows are found by their action key, and a header's key changes as its section opens and
 * closes. The records and services are static, so the fixture sets them up and puts the services
 * back around each test.
 */
#include "content/Achievement.hpp"
#include "content/Character.hpp"
#include "content/City.hpp"
#include "content/Tile.hpp"
#include "core/DataManager.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/LootAwardPanel.hpp"
#include "frontend/Databank.hpp"
#include "help/HelpSystem.hpp"
#include "platform/file_loader.hpp"
#include "platform/http_fake.hpp"
#include "platform/renderer.hpp"
#include "platform/shared_object.hpp"
#include "platform/sound_silent.hpp"
#include "platform/text_field.hpp"
#include "shell/GameClasses.hpp"
#include "support/root_fixture.hpp"
#include "support/xml_fixture.hpp"
#include "ui/ButtonClass.hpp"
#include "ui/Cutscene.hpp"
#include "ui/InfoPanel.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/ScrollablePane.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TitleBar.hpp"
#include "ui/cutsceneCloseButton.hpp"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;
using Keys = std::vector<std::string>;

// The keys as they are before any tap. The last digit tells whether a section is open, 0 for
// closed and 1 for open; the news and upgrades rows start with whole words and fall back to NE0
// and LO0 after the first section opens.
const Keys HEADERS = {"NEWS", "LOOT", "AC0", "ME0", "CH0", "CI0"};

// A databank over a small, known set of records: two achievements, five characters (one locked,
// one the decoy, one never met, one met without any icon art) and two cities.
class DatabankTest : public RootFixture {
protected:
    void SetUp() override {
        folder = testFolder("vz-databank");
        // The storage folder is chosen before the DataManager is made, so that saved values go to
        // this test's own folder and not to a player's.
        pf::SharedObject::setStorageFolder(folder.string());
        auto engine = std::make_unique<pf::SilentSoundEngine>();
        // The plain pointer is taken before the engine is moved away, since the unique_ptr is
        // empty afterwards.
        sounds = engine.get();
        pf::setSoundEngine(std::move(engine));
        registerGameClasses();
        RootFixture::SetUp();
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        // The tile types and their tags are loaded before the achievements are added, because each
        // achievement names a tile type for the picture in its row.
        Tile::tileTypes = dataFile("core.xml").child("tiles");
        for (const auto& tile : Tile::tileTypes.children("tile"))
            Tile::tileTags.push_back(tile.attribute("tag").value_or(""));

        Achievement::add(parseOrFail(
            R"(<achievement id="firstBlood" name="First Blood" description="Win a match."
                awardDescription="+5% health." goalType="wins" letter="W" tile="G"/>)"));
        Achievement::add(parseOrFail(
            R"(<achievement id="sleeper" name="Sleeper" description="Wake Zavizoda, Zavizoda."
                awardDescription="Unlocks Zavizoda." awardType="unlock_zavizoda" awardValue="1"
                goalType="longWord" letter="Z" tile="G"/>)"));
        character(R"(<character id="vadodo" name="Vadodo" tagline="The old sage" playable="true">
                         <description>Sage.</description>
                         <cutscenes><cutscene type="intro" link="introVadodo"/>
                                    <cutscene type="victory" link="victoryVadodo"/></cutscenes>
                     </character>)");
        character(R"(<character id="zavizoda" name="Zavizoda" tagline="Menace" playable="true"
                         unlockCost="1">
                         <cutscenes><cutscene type="intro" link="introZavizoda"/>
                                    <cutscene type="victory" link="victoryZavizoda"/></cutscenes>
                     </character>)");
        character(R"(<character id="turbot" name="Turbot" tagline="A friend"/>)");
        character(R"(<character id="mel" name="Mel" tagline="Gardener"/>)");
        character(R"(<character id="stranger" name="Stranger" tagline="Nobody knows"/>)");
        City::add(parseOrFail(
            R"(<city id="foundry" name="The Foundry" shortDesc="Hot iron" character="vadodo"
                inDatabank="true" tagline="Hot." description="Iron."/>)"));
        City::add(parseOrFail(R"(<city id="vault" name="The Vault" shortDesc="Secret"/>)"));
        // The character was already reset once when it was added, before this value existed. The
        // second reset lets it read that it has been met; mel gets no such value and stays unmet.
        Startup::CURRENT_DATA->saveData("ENCOUNTERED_stranger", true);
        Startup::getCharacter("stranger")->resetCharacter();
    }
    // Lets go of the databank while the root and the services still exist. Removing the sound
    // engine leaves the sounds pointer stale, and the stored objects are closed before their
    // folder is deleted.
    void TearDown() override {
        databank.reset();
        RootFixture::TearDown();
        pf::setSoundEngine(nullptr);
        pf::setTransport(nullptr);
        pf::FileLoader::setDataFolder("");
        pf::SharedObject::closeAll();
        pf::SharedObject::setStorageFolder("");
        fs::remove_all(folder);
    }

    // The reset comes after the XML is read, so that the character's state is worked out from its
    // own attributes; then it joins the list that lookups by id go through.
    static void character(const std::string& xml) {
        auto c = std::make_shared<Character>();
        c->updateXML(parseOrFail(xml));
        c->resetCharacter();
        Startup::CHARACTER_DATA.push_back(c);
    }
    // An award is nothing more than a time in the record. The current time is cut to milliseconds
    // to match the field's type.
    static void award(const std::string& id) {
        Achievement::getAchievementByID(id)->awarded =
            std::chrono::time_point_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now());
    }

    // A second call lays a new databank over the earlier one, which stays on the root. Rows and
    // buttons must then be fetched again, as the helpers look in the newest databank.
    void open() {
        databank = std::make_shared<Databank>();
        root().addChild(databank);
        runFrames(1);
    }
    // Unlike a bare click, this runs a frame afterwards, so callers can read the result at once.
    // The object must already be laid out when it is measured.
    void tap(const pf::DisplayObject& object) {
        const auto b = object.getBounds(nullptr);
        clickAt(b.x + b.width / 2, b.y + b.height / 2);
        runFrames(1);
    }
    // The row now shown under that key, or none.
    std::shared_ptr<ButtonClass> row(const std::string& key) const {
        // Searches the rows that pass the pane's filter, so a row in a closed section is not
        // found; rowOf finds it whether shown or not.
        for (const auto& item : databank->databankPane()->filterContents) {
            auto button = std::dynamic_pointer_cast<ButtonClass>(item);
            if (button && button->actionID == key) return button;
        }
        return nullptr;
    }
    void tapRow(const std::string& key) {
        auto shown = row(key);
        ASSERT_TRUE(shown) << key << " is not shown";
        tap(*shown);
    }
    // The pointer leads into the databank's own list, so it must not be kept across a call to
    // open().
    const DatabankRow* rowOf(const std::string& key) const {
        for (const auto& r : databank->rows())
            if (r.button->actionID == key) return &r;
        return nullptr;
    }
    static std::string line(const DatabankRow& r, const char* field) {
        return r.button->child<pf::DisplayObjectContainer>("rowClip")
            ->child<pf::TextField>(field)
            ->text();
    }
    Keys shownKeys() const {
        Keys keys;
        for (const auto& item : databank->databankPane()->filterContents)
            keys.push_back(std::dynamic_pointer_cast<ButtonClass>(item)->actionID);
        return keys;
    }
    // Lists a section's rows in order even while the section is closed. No row has an empty code,
    // so an empty string gives an empty list, which stands for no section open.
    Keys sectionKeys(const std::string& code) const {
        Keys keys;
        for (const auto& r : databank->rows())
            if (r.button->filterString == code) keys.push_back(r.button->actionID);
        return keys;
    }
    static Keys concat(Keys a, const Keys& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // The clip class of the root's top child.
    static std::string topOfRoot() {
        // Tells three cases apart: an empty string for an empty root, the art class for a clip,
        // and a fixed text for anything else, so a failed comparison shows what was there.
        if (root().numChildren() == 0) return {};
        auto* clip =
            dynamic_cast<art::TimelineClip*>(root().getChildAt(root().numChildren() - 1).get());
        return clip ? clip->art().className() : std::string("(not a clip)");
    }
    void snapshot(const std::string& name) {
        fs::create_directories(std::string(VZ_BINARY_DIR) + "/snapshots");
        EXPECT_TRUE(pf::snapshot(stage(), std::string(VZ_BINARY_DIR) + "/snapshots/" + name));
    }

    fs::path folder;
    // Borrowed: the platform owns the engine, which lives until TearDown replaces it.
    pf::SilentSoundEngine* sounds = nullptr;
    std::shared_ptr<Databank> databank;
};

TEST_F(DatabankTest, AFreshDatabankShowsTheSixHeadersUnderItsTitleBarAndLeavesHelpAlone) {
    HelpSystem::connectTiles();
    open();
    EXPECT_EQ(shownKeys(), HEADERS);
    Keys texts;
    for (const auto& header : databank->menuToggles())
        texts.push_back(header->child<pf::DisplayObjectContainer>("rowClip")
                            ->child<pf::TextField>("headerText")
                            ->text());
    EXPECT_EQ(texts, (Keys{"NEWS", "UPGRADES", "ACHIEVEMENTS", "MEDIA", "CHARACTERS", "CITIES"}));

    const auto& pane = *databank->databankPane();
    // The pane takes the visible area less the bar: it starts one bar height down and is one bar
    // height shorter, so its lower edge meets the bottom of the area.
    EXPECT_EQ(pane.y(), Startup::DEVICE_RECT.y + TitleBar::ACTIVE_HEIGHT);
    EXPECT_EQ(pane.scrollHeight(), Startup::DEVICE_RECT.height - TitleBar::ACTIVE_HEIGHT);
    EXPECT_EQ(databank->getChildAt(databank->numChildren() - 1), databank->activeTitleBar());
    EXPECT_EQ(databank->activeTitleBar()->child<pf::TextField>("titleText")->text(), "DATABANK");

    // Creating tiles can bring up help about them. The covered topics must still be empty, and
    // help must be on again with the pause lifted, or later screens would stay without help.
    EXPECT_TRUE(HelpSystem::_topicsCovered.empty()) << "setting up the tiles asked for help";
    EXPECT_TRUE(HelpSystem::helpEnabled());
    EXPECT_FALSE(Tile::TILE_HELP_PAUSED) << "the pause is put back";
    snapshot("databank.png");

    EventLog log;
    log.listen(*databank, Databank::CANCEL_TOURNAMENT);
    tap(*databank->activeTitleBar()->backButton());
    EXPECT_EQ(log.entries, Keys{Databank::CANCEL_TOURNAMENT});
}

// At most one section is open; tapping the open one closes it. Every other header's key falls
// back to collapsed, NEWS and UPGRADES included.
TEST_F(DatabankTest, ExpandingASectionCollapsesTheOthers) {
    open();
    // The steps build on one another. Tapping ME0 opens the media section and turns its key into
    // ME1, so the third step taps ME1 to close it again.
    const struct {
        const char* header;
        const char* section;
        Keys keys;
    } steps[] = {
        {"AC0", "AC", {"NE0", "LO0", "AC1", "ME0", "CH0", "CI0"}},
        {"ME0", "ME", {"NE0", "LO0", "AC0", "ME1", "CH0", "CI0"}},
        {"ME1", "", {"NE0", "LO0", "AC0", "ME0", "CH0", "CI0"}},
        {"CI0", "CI", {"NE0", "LO0", "AC0", "ME0", "CH0", "CI1"}},
    };
    for (const auto& step : steps) {
        tapRow(step.header);
        Keys keys;
        for (const auto& header : databank->menuToggles())
            keys.push_back(header->actionID);
        EXPECT_EQ(keys, step.keys) << "after " << step.header;
        Keys shown;
        // Takes the headers out by their filter code and leaves the rows of the open section; a
        // key without a row is kept, so that something unexpected makes the comparison fail.
        for (const auto& k : shownKeys())
            if (!rowOf(k) || rowOf(k)->button->filterString != DATABANK_HEADER_FILTER)
                shown.push_back(k);
        EXPECT_EQ(shown, sectionKeys(step.section)) << "after " << step.header;
        // Six headers plus the open section's rows; a row left over from the section before would
        // make the count too high.
        EXPECT_EQ(shownKeys().size(), 6 + sectionKeys(step.section).size());
    }
    EXPECT_EQ(sectionKeys("CI"), Keys{"foundry"}) << "only the cities listed in the databank";
}

TEST_F(DatabankTest, MoviesFollowUnlocksAndCompletedCampaigns) {
    const Keys always = {"gameIntro", "creditsClip"};
    open();
    EXPECT_EQ(sectionKeys("ME"), concat(always, {"introVadodo"}))
        << "locked Zavizoda has no introduction; no campaign completed yet";
    EXPECT_EQ(line(*rowOf("gameIntro"), "opponentName"), "Vocabrazor Teaser/Intro");
    EXPECT_EQ(line(*rowOf("creditsClip"), "battleStatus"), "We'd Like To Thank");
    EXPECT_EQ(line(*rowOf("introVadodo"), "opponentName"), "Introduction: Vadodo");
    EXPECT_EQ(line(*rowOf("introVadodo"), "battleTimer"), "");

    Startup::CURRENT_DATA->saveData(DATABANK_VICTORIES_KEY + "zavizoda", 1);
    // A stored 0 does not count as a completed campaign, so vadodo gets no victory movie although
    // a value exists for it.
    Startup::CURRENT_DATA->saveData(DATABANK_VICTORIES_KEY + "vadodo", 0);
    open();
    EXPECT_EQ(sectionKeys("ME"), concat(always, {"introVadodo", "victoryZavizoda"}))
        << "a completed campaign shows its victory, locked or not";
    EXPECT_EQ(line(*rowOf("victoryZavizoda"), "opponentName"), "Victory: Zavizoda");

    // This achievement's award unlocks zavizoda, which adds the introduction. The victory was
    // listed already, as it depends on the campaign and not on the lock.
    award("sleeper");
    open();
    EXPECT_EQ(sectionKeys("ME"),
              concat(always, {"introVadodo", "introZavizoda", "victoryZavizoda"}));
}

TEST_F(DatabankTest, TheDecoyStandsInForZavizodaUntilRevealed) {
    open();
    // Mel is missing because it was never met, while turbot counts as met and playable without any
    // saved value.
    EXPECT_EQ(sectionKeys("CH"), (Keys{"vadodo", "turbot", "stranger"}))
        << "no Zavizoda, the decoy, and only the characters met";
    auto turbot = Startup::getCharacter("turbot");
    EXPECT_TRUE(turbot->playable && turbot->hasBeenEncountered);
    EXPECT_EQ(line(*rowOf("turbot"), "battleStatus"), "A friend (locked)");
    EXPECT_EQ(line(*rowOf("vadodo"), "battleStatus"), "The old sage (playable)");
    EXPECT_EQ(line(*rowOf("stranger"), "battleStatus"), "Nobody knows") << "not playable";
    // Just the first of the two names is replaced, so a single name in the text becomes the
    // decoy's and a later one stays.
    EXPECT_EQ(line(*rowOf("sleeper"), "battleStatus"), "Wake Turbot, Zavizoda.");

    award("sleeper");
    open();
    EXPECT_EQ(line(*rowOf("turbot"), "battleStatus"), "A friend (playable)");
    EXPECT_EQ(line(*rowOf("sleeper"), "battleStatus"), "Unlocks Turbot.");

    // With this flag set, zavizoda has its own row beside turbot, and the achievement's text names
    // it again.
    Startup::TURBOT_DEKE = true;
    open();
    EXPECT_EQ(sectionKeys("CH"), (Keys{"vadodo", "zavizoda", "turbot", "stranger"}));
    EXPECT_EQ(line(*rowOf("sleeper"), "battleStatus"), "Unlocks Zavizoda.");
    // The record still holds its own wording, so the decoy's name was put into the row's text and
    // not into the achievement.
    EXPECT_EQ(Achievement::getAchievementByID("sleeper")->awardDescription, "Unlocks Zavizoda.");
}

// Achievement rows show their award state; rows carry their tile or icon ending at x = 640, on a
// phone's 640 units and still there when a wider window stretches the rows.
TEST_F(DatabankTest, RowsShowTheirStateAndCarryTheirPicturesAtTheRightEnd) {
    award("firstBlood");
    open();
    const struct {
        const char* key;
        std::uint32_t title, second;
        const char* text;
    } achievements[] = {{"firstBlood", 0xFFFFFF, 0x00FF00, "+5% health."},
                        {"sleeper", 0x999999, 0x333333, "Wake Turbot, Zavizoda."}};
    // A won achievement has a white title and its award in green; one not yet won is grey and
    // tells how to win it, with a shader over its tile.
    for (const auto& a : achievements) {
        const auto& r = *rowOf(a.key);
        auto clip = r.button->child<pf::DisplayObjectContainer>("rowClip");
        EXPECT_EQ(clip->child<pf::TextField>("opponentName")->textColor(), a.title) << a.key;
        EXPECT_EQ(clip->child<pf::TextField>("battleStatus")->textColor(), a.second) << a.key;
        EXPECT_EQ(line(r, "battleStatus"), a.text);
        auto tile = Achievement::getAchievementByID(a.key)->workingTile;
        // The row carries the achievement's own tile and not a copy, so a change to that tile
        // shows in the row.
        ASSERT_EQ(r.icon, tile) << a.key;
        EXPECT_NEAR(tile->scaleX(), 0.8 * Tile::TILE_SIZE / clip->height(), 1e-9);
        EXPECT_EQ(tile->getChildByName("achievementShader")->visible(),
                  a.key != std::string("firstBlood"));
    }
    EXPECT_EQ(rowOf("stranger")->icon, nullptr) << "a character without icon art";

    // Measures in the button's coordinates, so the result does not depend on where the pane stands
    // or how far it has scrolled.
    const auto rightEnd = [&](const char* key) {
        const auto& r = *rowOf(key);
        const auto b = r.icon->getBounds(r.button.get());
        const double rowHeight = r.button->child<pf::DisplayObject>("rowClip")->height();
        EXPECT_NEAR(b.y + b.height / 2, rowHeight / 2, 0.5) << key << " is centred";
        return b.x + b.width;
    };
    EXPECT_NEAR(rightEnd("firstBlood"), 640, 0.5);
    // A character's icon ends 12 units before the edge; at 60 units wide it runs from x 568 to
    // 628. A tile goes right up to 640.
    EXPECT_NEAR(rightEnd("vadodo"), 640 - 12, 0.5);
    const auto icon = rowOf("vadodo")->icon->getBounds(rowOf("vadodo")->button.get());
    EXPECT_NEAR(icon.width, 60, 0.5);
    EXPECT_NEAR(icon.height, 60, 0.5);
    // The icon ignores the mouse, so a tap on it reaches the row underneath.
    EXPECT_FALSE(rowOf("vadodo")->icon->mouseEnabled());

    // The wide area runs from x -280 to 920, which is 280 units more on either side of the
    // design's 640. The pane takes the whole width, but the pictures keep their places.
    Startup::setVisibleArea({-280, 0, 1200, 960});
    EXPECT_EQ(databank->databankPane()->x(), -280);
    EXPECT_EQ(databank->databankPane()->contentWidth(), 1200);
    EXPECT_NEAR(rightEnd("firstBlood"), 640, 0.5);
    EXPECT_NEAR(rightEnd("vadodo"), 640 - 12, 0.5);
    Startup::setVisibleArea({0, 0, 640, 960});

    tapRow("AC0");
    runFrames(10);
    snapshot("databank_achievements.png");
}

// Each record's row opens that record's card over the databank; a tap anywhere closes it.
TEST_F(DatabankTest, RowsOpenTheirRecordsCards) {
    open();
    const struct {
        const char* header;
        const char* key;
        const char* card;
        const char* title;
    } cases[] = {{"AC0", "firstBlood", "databankAchievement", "First Blood"},
                 {"CH0", "vadodo", "databankCharacter", "Vadodo"},
                 {"CI0", "foundry", "databankCity", "The Foundry"}};
    for (const auto& c : cases) {
        // Opening a section closes the one before, so each header still has its closed key, ending
        // in 0, when its turn comes.
        tapRow(c.header);
        tapRow(c.key);
        ASSERT_EQ(topOfRoot(), c.card) << c.key;
        auto card = root().getChildAt(root().numChildren() - 1);
        auto& clip = dynamic_cast<pf::DisplayObjectContainer&>(*card);
        EXPECT_EQ(clip.child<pf::DisplayObjectContainer>("title")
                      ->child<pf::TextField>("titleText")
                      ->text(),
                  c.title);
        runFrames(60);
        ASSERT_TRUE(card->parent()) << c.card << " waits for a tap";
        // Clicks near the lower left corner, to show that the tap need not hit anything on the
        // card itself.
        clickAt(20, 940);
        runFrames(30);
        EXPECT_FALSE(card->parent()) << c.card;
        // With the card gone the databank is the root's top child again, ready for the next row.
        EXPECT_EQ(root().getChildAt(root().numChildren() - 1), databank);
    }
}

TEST_F(DatabankTest, NewsOpensAViewerOfTheGeneralNewsWithoutCredentials) {
    // The fake transport answers the request from memory and keeps a list of what was asked, so no
    // network is needed.
    auto fake = std::make_shared<pf::FakeTransport>();
    pf::setTransport(fake);
    UserAuthentication::AUTH_SERVER = "https://data.test/";
    // A name and a hash are set so that there is something that could be sent; the plain address
    // below then shows that they were left out.
    UserAuthentication::username = "pilot";
    UserAuthentication::passwordHash = std::string(40, 'a');
    fake->answer("https://data.test/info.php", 200, "<p>Season two begins.</p>");
    open();
    tapRow("NEWS");
    std::shared_ptr<InfoPanel> viewer;
    // The viewer is added to the databank and not to the root, so it is looked for among the
    // databank's children.
    for (const auto& child : databank->children())
        if (auto panel = std::dynamic_pointer_cast<InfoPanel>(child)) viewer = panel;
    ASSERT_TRUE(viewer) << "the viewer opens on the databank";
    runFrames(2);
    // The paragraph tags of the answer do not show in the text.
    EXPECT_EQ(viewer->infoText()->text(), "Season two begins.");
    ASSERT_EQ(fake->requests().size(), 1u);
    EXPECT_EQ(fake->requests()[0].url, "https://data.test/info.php")
        << "the general news carries no credentials";
}

TEST_F(DatabankTest, UpgradesAskForALoginFirst) {
    open();
    tapRow("LOOT");
    auto message =
        std::dynamic_pointer_cast<ModalDialog>(root().getChildAt(root().numChildren() - 1));
    ASSERT_TRUE(message);
    // rfind with position 0 can match at the very start alone, so this checks how the message
    // begins and allows more text after it.
    EXPECT_EQ(message->messageText()->text().rfind(Databank::UPGRADES_NEED_LOGIN, 0), 0u);
    tap(*message);
    EXPECT_FALSE(message->parent());

    UserAuthentication::hasAuthenticated = true;
    // Counted before the tap, this number is also the index that the new panel gets as the last
    // child.
    const int children = databank->numChildren();
    tapRow("LOOT");
    ASSERT_EQ(databank->numChildren(), children + 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<LootAwardPanel>(databank->getChildAt(children)))
        << "logged in, the upgrades screen opens over the databank";
}

// A movie plays over the databank; when it reports its end, every sound still playing stops.
TEST_F(DatabankTest, AMoviePlaysAndItsEndSilencesTheDatabank) {
    pf::FileLoader::setDataFolder(VZ_TEST_DATA_DIR);
    // The length is set far beyond the frames run here, so the hum can stop by being stopped but
    // not by reaching its end.
    sounds->setLength("hum", 60000);
    auto hum = sounds->play("hum");
    open();
    tapRow("ME0");
    tapRow("creditsClip");
    auto movie = databank->workingCutscene();
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->parent(), databank.get());
    // The frames let the movie load and start. The hum must still be playing then, or its silence
    // after the close would prove nothing.
    runFrames(3);
    ASSERT_TRUE(movie->movie()) << "the credits movie loaded from its file";
    ASSERT_TRUE(hum->playing());

    tap(*movie->closeButton());
    // The databank lets go of the movie at once, while the player stays on screen for its fade;
    // the test's own pointer keeps it readable until it has left its parent.
    EXPECT_FALSE(databank->workingCutscene());
    EXPECT_FALSE(hum->playing());
    runFrames(30);
    EXPECT_FALSE(movie->parent()) << "the player removes itself after its fade";
}

} // namespace
} // namespace vz::test
