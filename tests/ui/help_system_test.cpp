/*
 * Drives the static HelpSystem with small placement and text tables, then checks the shipped
 * tables and art against what the game asks for. A key passed to showHelp() selects placements,
 * whose cards wait in _helpsShown; the front card is shown on targetMC, and a tap after its delay
 * brings up the next. Covered keys and the on/off switch are also written to the DataManager, so
 * SetUp() gives each test its own folder and resets the help state. The battle() helper adds a
 * match for the cases that depend on one, such as spotlights and point-help.
 */
#include "art/ArtLibrary.hpp"
#include "battle/BattleScreen.hpp"
#include "content/Character.hpp"
#include "content/Tile.hpp"
#include "core/DataManager.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "help/HelpEntry.hpp"
#include "help/HelpSystem.hpp"
#include "platform/library.hpp"
#include "platform/renderer.hpp"
#include "platform/sound_silent.hpp"
#include "platform/sprite.hpp"
#include "shell/GameClasses.hpp"
#include "support/clip_contract.hpp"
#include "support/harness.hpp"
#include "support/xml_fixture.hpp"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace vz::test {
namespace {

using Card = std::shared_ptr<HelpEntry>;

// A battle screen that records the end of its point-help mode.
class PointHelpBattle : public BattleScreen {
public:
    // Counts the call and then passes it on, so the base class still ends the mode as it does in
    // play.
    void doneWithPointHelp() override {
        ++pointHelpEnded;
        BattleScreen::doneWithPointHelp();
    }
    int pointHelpEnded = 0;
};

// A placement answers to its id and to its trigger, so "double" selects both "first" and "double",
// in document order. Most cards sit at 120, 300, the figures that the spotlight test subtracts.
const char* PLACEMENTS = R"(<helpSystem>
    <help id="first" trigger="double" x="100" y="200"/>
    <help id="double" x="100" y="500"/>
    <help id="plain" x="120" y="300"/>
    <help id="board" x="120" y="300"/>
    <help id="lost" x="120" y="300"/>
    <help id="pilot" x="120" y="300"/>
    <help id="tile_gold" x="120" y="300"/>
    <help id="modifier_bomb" x="120" y="300" tileX="160" tileY="40" tileID="gold" tileModifier="bomb"/>
    <help trigger="abilityzanwu" id="abilityzanwu2" x="100" y="420" helpWidth="440"/>
</helpSystem>)";

// The first line of a text is its title, so the line breaks inside these strings matter. An
// ability text has three heading lines before its body. The lightboxObject names what the card
// lights up: "lost" points at an enemy robot that is not on screen, and "plain" names nothing.
const char* TEXTS = R"(<helpEntries>
    <helpEntry id="first"><helpText>FIRST
One.</helpText></helpEntry>
    <helpEntry id="double"><helpText>SECOND
Two.</helpText></helpEntry>
    <helpEntry id="plain"><helpText>PLAIN CARD
%INTERACT_UPPERCASE% a tile, then %INTERACT% FIRE.</helpText></helpEntry>
    <helpEntry id="board" lightboxObject="tileboard"><helpText>THE BOARD
Letters.</helpText></helpEntry>
    <helpEntry id="lost" lightboxObject="enemyMecha"><helpText>NOBODY
Nothing to light.</helpText></helpEntry>
    <helpEntry id="pilot" lightboxObject="playerMecha"><helpText>YOUR ROBOT
It fires your words.</helpText></helpEntry>
    <helpEntry id="tile_gold"><helpText>GOLD
Doubles the word.</helpText></helpEntry>
    <helpEntry id="modifier_bomb"><helpText>BOMB
Boom.</helpText></helpEntry>
    <helpEntry id="abilityzanwu2" lightboxObject="powerbutton"><helpText>ZANWU
POWER 2
AUTOFIRE
Fires again.</helpText></helpEntry>
</helpEntries>)";

class HelpSystemTest : public RuntimeFixture {
protected:
    static void SetUpTestSuite() { registerGameClasses(); }
    void SetUp() override {
        // Replaces the sound engine for the length of a test; TearDown() removes it last, after
        // the base fixture has finished.
        pf::setSoundEngine(std::make_unique<pf::SilentSoundEngine>());
        folder = testFolder("vz-help");
        pf::SharedObject::setStorageFolder(folder.string());
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        Startup::ACTIVE_STAGE = std::make_shared<Startup>();
        stage().addChild(Startup::ACTIVE_STAGE);
        auto zanwu = std::make_shared<Character>();
        zanwu->id = "zanwu";
        zanwu->name = "Zanwu";
        zanwu->speechHue = 0xFF9933;
        Startup::CHARACTER_DATA = {zanwu};
        const auto core = dataFile("core.xml");
        Tile::tileTypes = core.child("tiles");
        // The tags are static and would pile up from test to test without the clear. A tile
        // without a tag still adds an entry, which keeps the list in step with the order of the
        // tile elements.
        Tile::tileTags.clear();
        for (const auto& tile : Tile::tileTypes.children("tile")) {
            Tile::tileTags.push_back(tile.attribute("tag").value_or(""));
        }
        HelpSystem::connectTiles();
        HelpSystem::helpXML = parseOrFail(PLACEMENTS);
        HelpSystem::helpTextXML = parseOrFail(TEXTS);
        // The reset writes to storage as well as to memory, so it has to follow the creation of
        // CURRENT_DATA. It also removes the coverage left by an earlier test.
        HelpSystem::resetAll();
        screen = std::make_shared<pf::Sprite>();
        screen->setName("screen");
        Startup::ACTIVE_STAGE->addChild(screen);
        HelpSystem::targetMC = screen;
    }
    // The stage is emptied while the fixture's storage is still in place, and the folder is
    // deleted only after the storage setting has been changed.
    void TearDown() override {
        stage().removeChildren();
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
        RuntimeFixture::TearDown();
        pf::setSoundEngine(nullptr);
    }
    // A card can be current without being shown, for instance after its container has left the
    // stage. Both conditions are checked here, and null means that no card is up.
    static Card onScreen() {
        auto card = HelpSystem::activeCard();
        return card && HelpSystem::isActive() ? card : nullptr;
    }
    static std::string title(const Card& card) {
        auto text = card->helpText()->text();
        // Stops at either kind of line break; a text with none is returned whole.
        return text.substr(0, text.find_first_of("\r\n"));
    }
    void tapCard() {
        auto card = onScreen();
        ASSERT_TRUE(card);
        // A point just inside the card's top left corner, turned into stage coordinates so that it
        // follows the card wherever it is placed.
        const auto at = card->localToGlobal({20, 20});
        clickAt(at.x, at.y);
    }
    // Reads a stored list back as strings, which lets a test compare what was saved rather than
    // what HelpSystem holds in memory.
    static std::vector<std::string> stored(const std::string& key) {
        std::vector<std::string> out;
        const pf::Value value = Startup::CURRENT_DATA->loadData(key);
        for (const auto& v : value.asList()) {
            out.push_back(v.asString());
        }
        return out;
    }
    // Makes the new battle the current game and returns it, so a test can set its player or board
    // and read pointHelpEnded.
    std::shared_ptr<PointHelpBattle> battle() {
        auto game = std::make_shared<PointHelpBattle>();
        BattleScreen::CURRENT_GAME = game;
        // A battle screen takes the cards onto its own help layer; these cases watch the screen.
        HelpSystem::targetMC = screen;
        return game;
    }

    std::filesystem::path folder;
    std::shared_ptr<pf::Sprite> screen;
};

TEST_F(HelpSystemTest, AKeyQueuesOneCardPerPlacementEachGatedFor750ms) {
    HelpSystem::showHelp("double");
    ASSERT_EQ(HelpSystem::_helpsShown.size(), 2u);
    auto first = onScreen();
    ASSERT_TRUE(first);
    EXPECT_EQ(title(first), "FIRST");
    EXPECT_EQ(first->parent(), screen.get());
    EXPECT_EQ(first->x(), 100);
    EXPECT_FALSE(first->badgeVisible());
    // What is stored is the key that was asked for, not the ids of the cards it produced, so
    // "first" does not appear.
    EXPECT_EQ(stored("HELP_COVERED"), std::vector<std::string>{"double"});

    // At 700 ms the tap is ignored and the same card stays; at 800 the delay of 750 has passed,
    // the badge is visible and a tap works.
    advance(700);
    tapCard();
    EXPECT_EQ(onScreen(), first);
    advance(100);
    EXPECT_TRUE(first->badgeVisible());
    tapCard();
    EXPECT_EQ(first->parent(), nullptr);
    auto second = onScreen();
    ASSERT_TRUE(second);
    EXPECT_EQ(title(second), "SECOND");
    // The second card's delay starts when it comes up, not when it was queued, so an immediate tap
    // is ignored again.
    EXPECT_FALSE(second->badgeVisible());
    tapCard();
    EXPECT_EQ(onScreen(), second);
    advance(800);
    tapCard();
    EXPECT_FALSE(HelpSystem::isActive());
    EXPECT_TRUE(HelpSystem::_helpsShown.empty());
}

TEST_F(HelpSystemTest, ACoveredKeyShowsAgainOnlyWhenForced) {
    HelpSystem::showHelp("plain");
    HelpSystem::activeCard()->dismissHelp();
    HelpSystem::showHelp("plain");
    EXPECT_FALSE(HelpSystem::isActive());
    // Forcing shows the card again but does not add the key to the stored list a second time.
    HelpSystem::showHelp("plain", true);
    EXPECT_TRUE(HelpSystem::isActive());
    EXPECT_EQ(stored("HELP_COVERED"), std::vector<std::string>{"plain"});
    // A key that no placement names is covered all the same.
    HelpSystem::showHelp("nowhere");
    EXPECT_TRUE(HelpSystem::hasBeenTriggered("nowhere"));
}

TEST_F(HelpSystemTest, WithHelpOffOnlyThePointHelpModeShowsCards) {
    HelpSystem::setHelpEnabled(false);
    // The fallback given to asBool is true, so a false result proves that the value was really
    // stored.
    EXPECT_FALSE(Startup::CURRENT_DATA->loadData("HELP_ENABLED").asBool(true));
    // Force overrides coverage but not the switch, and a refused key is not marked as covered, so
    // it can still appear once help is on again.
    HelpSystem::showHelp("plain", true);
    EXPECT_FALSE(HelpSystem::isActive());
    EXPECT_FALSE(HelpSystem::hasBeenTriggered("plain"));

    auto game = battle();
    // This flag belongs to the battle's point-help mode and is separate from HelpSystem's own
    // switch, which stays off. It lets the card through, without the button that ends the
    // tutorial.
    BattleScreen::HELP_ENABLED = true;
    HelpSystem::showHelp("plain", true);
    auto card = onScreen();
    ASSERT_TRUE(card);
    EXPECT_TRUE(HelpSystem::hasBeenTriggered("plain"));
    EXPECT_FALSE(card->getChildByName("disableTutorial")->visible());
    advance(800);
    tapCard();
    // The empty queue ends the mode, so one tap explains one object.
    EXPECT_EQ(game->pointHelpEnded, 1);
    EXPECT_FALSE(BattleScreen::HELP_ENABLED);
}

TEST_F(HelpSystemTest, EndTutorialTurnsHelpOffUntilResetAll) {
    HelpSystem::showHelp("double");
    auto card = onScreen();
    ASSERT_TRUE(card);
    auto button = card->getChildByName("disableTutorial");
    ASSERT_TRUE(button->visible());
    // The bounds are taken in stage coordinates, because the button keeps to the corner of the
    // screen while its parent card sits at 100, 200.
    const auto box = button->getBounds(&stage());
    // At the top right of the visible area, whatever the card's position.
    EXPECT_NEAR(box.right(), 640 - 2, 1);
    EXPECT_NEAR(box.y, 2, 1);
    clickAt(box.x + box.width / 2, box.y + box.height / 2);
    EXPECT_FALSE(HelpSystem::helpEnabled());
    EXPECT_FALSE(HelpSystem::isActive());
    // Ending the tutorial also drops the card still waiting behind this one.
    EXPECT_TRUE(HelpSystem::_helpsShown.empty());
    EXPECT_FALSE(Startup::CURRENT_DATA->loadData("HELP_ENABLED").asBool(true));
    HelpSystem::showHelp("plain");
    EXPECT_FALSE(HelpSystem::isActive());
    EXPECT_FALSE(HelpSystem::hasBeenTriggered("plain"));

    HelpSystem::resetAll();
    EXPECT_TRUE(HelpSystem::helpEnabled());
    EXPECT_TRUE(stored("HELP_COVERED").empty());
    // Here the fallback is false, so a true result shows that the reset stored the switch rather
    // than deleting it.
    EXPECT_TRUE(Startup::CURRENT_DATA->loadData("HELP_ENABLED").asBool(false));
    // The key was covered before the reset and is not forced here, so its card appears only
    // because the coverage was forgotten.
    HelpSystem::showHelp("double");
    EXPECT_TRUE(HelpSystem::isActive());
}

TEST_F(HelpSystemTest, TheTileCardQueuesItsTilesOwnCardsAhead) {
    // The placement names the tile "gold", so asking for the modifier alone queues that tile's
    // card first and marks both keys as covered.
    HelpSystem::showHelp("modifier_bomb");
    ASSERT_EQ(HelpSystem::_helpsShown.size(), 2u);
    EXPECT_EQ(title(HelpSystem::_helpsShown[0]), "GOLD");
    EXPECT_EQ(title(HelpSystem::_helpsShown[1]), "BOMB");
    EXPECT_EQ(onScreen(), HelpSystem::_helpsShown[0]);
    for (const char* key : {"modifier_bomb", "tile_gold"}) {
        EXPECT_TRUE(HelpSystem::hasBeenTriggered(key)) << key;
    }
    auto tileCard = HelpSystem::_helpsShown[1];
    std::shared_ptr<Tile> tile;
    // The sample tile has no name to look up, so it is found by type among the card's children.
    for (const auto& part : tileCard->children()) {
        if (auto t = std::dynamic_pointer_cast<Tile>(part)) tile = t;
    }
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->id, "gold");
    EXPECT_EQ(tile->currentLetter, "?");
    EXPECT_EQ(tile->x(), 160);
    // The sample ends 22 pixels above the tileY of 40 in the placement, while the horizontal
    // position is taken as written.
    EXPECT_EQ(tile->y(), 18);
    ASSERT_TRUE(tile->currentTileModifier());
    EXPECT_EQ(tile->currentTileModifier()->id, "bomb");
    // The first card keeps its single delay; the tile card comes next with its own.
    advance(800);
    tapCard();
    EXPECT_EQ(onScreen(), tileCard);
    EXPECT_FALSE(tileCard->badgeVisible());
    advance(800);
    EXPECT_TRUE(tileCard->badgeVisible());
}

TEST_F(HelpSystemTest, TitlesArePlaceholdersFreeAndStyled) {
    HelpSystem::showHelp("plain");
    auto card = onScreen();
    ASSERT_TRUE(card);
    auto& text = *card->helpText();
    // Both placeholders are replaced, the uppercase one with a capital: "Tap" at the start of the
    // sentence and "tap" inside it.
    EXPECT_EQ(text.text(), "PLAIN CARD\nTap a tile, then tap FIRE.");
    // The title is the ten characters of "PLAIN CARD". Index 10 is the line break and index 12 is
    // already in the body, which must not take the title's font.
    const auto titleFormat = text.getTextFormat(0, 10);
    EXPECT_EQ(titleFormat.font, "Audiowide");
    EXPECT_EQ(titleFormat.size, 18);
    EXPECT_EQ(titleFormat.bold, true);
    EXPECT_EQ(titleFormat.color, 0xFBF511u);
    EXPECT_NE(text.getTextFormat(12, 13).font, "Audiowide");
    // Styling is applied again whenever the card is added to the display.
    text.setTextFormat(pf::TextFormat{.color = 0x123456});
    // Recolouring the whole text and then adding the card again proves that the styling runs on
    // each addition, not just when the card is made.
    card->parent()->removeChild(card.get());
    screen->addChild(card);
    EXPECT_EQ(text.getTextFormat(0, 10).color, 0xFBF511u);
}

TEST_F(HelpSystemTest, PowerCardsSpotlightTheButtonOfTheSideTheyExplain) {
    // Outside a match the plain name from the text is kept. In a match a side letter and the
    // power's number follow: p2 when zanwu is the player's own character, and e2 when the player
    // is someone else, which makes zanwu's power the enemy's.
    struct Case {
        const char* match; // "" outside a match, else the player's character
        const char* spotlight;
    } cases[] = {{"", "powerbutton"}, {"zanwu", "powerbuttonp2"}, {"vadodo", "powerbuttone2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.match);
        BattleScreen::CURRENT_GAME.reset();
        if (*c.match) {
            auto game = battle();
            game->playerCharacter = std::make_shared<Character>();
            game->playerCharacter->id = c.match;
        }
        HelpSystem::showHelp("abilityzanwu", true);
        auto card = onScreen();
        ASSERT_TRUE(card);
        EXPECT_EQ(card->spotlight, c.spotlight);
        const auto& text = *card->helpText();
        EXPECT_EQ(text.getTextFormat(text.getLineOffset(2), text.getLineOffset(2) + 1).size, 32);
        card->dismissHelp();
    }
}

TEST_F(HelpSystemTest, SpotlightsDimAroundTheTargetOrNotAtAll) {
    auto game = battle();
    auto board = std::make_shared<pf::Sprite>();
    board->graphics().beginFill(0x333333);
    board->graphics().drawRect(0, 0, 456, 456);
    board->graphics().endFill();
    board->setPosition(92, 380);
    game->currentTileboard = board;
    Startup::ACTIVE_STAGE->addChild(board);
    // The player's robot stands on screen; the opponent has one made but off screen, or none.
    auto robot = std::make_shared<pf::Sprite>();
    robot->graphics().beginFill(0x333333);
    robot->graphics().drawRect(0, 0, 200, 260);
    robot->graphics().endFill();
    robot->setPosition(40, 100);
    Startup::ACTIVE_STAGE->addChild(robot);
    BattleScreen::CURRENT_PLAYER = std::make_shared<Character>();
    BattleScreen::CURRENT_PLAYER->setCurrentMecha(robot);
    BattleScreen::CURRENT_ENEMY = std::make_shared<Character>();
    // Expected edges are stage positions less the card's 120, 300. With a target, the top edge at
    // stage -200 becomes -500; without one, the dimming starts at stage -100 and so at -220, -400.
    // A target that is not on screen leaves just the card's own box, starting at -7.
    struct Case {
        const char* key;
        bool enemyRobotMade;
        double left, top; // of bg's drawing, in the card's coordinates
    } cases[] = {
        {"board", false, -200 - 120 - 3, -200 - 300},
        {"plain", false, -100 - 120, -100 - 300},
        {"pilot", false, -200 - 120 - 3, -200 - 300},
        {"lost", false, -7, -7},
        {"lost", true, -7, -7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The enemy's robot is either absent or made but not added to the display, and both must
        // give the same result.
        BattleScreen::CURRENT_ENEMY->setCurrentMecha(
            c.enemyRobotMade ? std::make_shared<pf::Sprite>() : nullptr);
        HelpSystem::showHelp(c.key, true);
        auto card = onScreen();
        ASSERT_TRUE(card);
        const auto drawn = card->bg()->getBounds(card.get());
        EXPECT_NEAR(drawn.x, c.left, 4);
        EXPECT_NEAR(drawn.y, c.top, 4);
        // Looking for a target must not create one: the enemy still has a robot only in the row
        // that gave it one.
        EXPECT_EQ(BattleScreen::CURRENT_ENEMY->madeMecha() != nullptr, c.enemyRobotMade)
            << "the spotlight makes no robot";
        // Without this the next card would wait in the queue behind the current one, and
        // onScreen() would return the wrong card.
        card->dismissHelp();
    }
}

// Mended: a card whose screen goes away would otherwise keep the game waiting for good.
TEST_F(HelpSystemTest, ACardWhoseContainerLeavesTheStageIsDetachedAndComesBackLater) {
    HelpSystem::showHelp("double");
    auto card = onScreen();
    advance(800);
    ASSERT_TRUE(card->badgeVisible());
    rt.runCallback([&] { Startup::ACTIVE_STAGE->removeChild(screen.get()); });
    EXPECT_FALSE(HelpSystem::isActive());
    // The card leaves the display but keeps its place at the front of the queue, so showNextHelp()
    // can put it up again on another container.
    EXPECT_EQ(HelpSystem::_helpsShown.front(), card);
    auto next = std::make_shared<pf::Sprite>();
    Startup::ACTIVE_STAGE->addChild(next);
    HelpSystem::targetMC = next;
    HelpSystem::showNextHelp();
    EXPECT_EQ(card->parent(), next.get());
    // The delay had already run out before the card was detached, and it does not start again.
    EXPECT_TRUE(card->badgeVisible());
}

TEST_F(HelpSystemTest, StoredStateIsRestored) {
    Startup::CURRENT_DATA->saveData("HELP_COVERED", pf::List{"startGame", "tileTapped"});
    Startup::CURRENT_DATA->saveData("HELP_ENABLED", false);
    HelpSystem::loadStoredState(*Startup::CURRENT_DATA);
    EXPECT_TRUE(HelpSystem::hasBeenTriggered("tileTapped"));
    EXPECT_FALSE(HelpSystem::helpEnabled());
    // With nothing stored, loading must fall back to no coverage and help switched on, replacing
    // the values loaded just before rather than keeping them.
    Startup::CURRENT_DATA->deleteData("HELP_COVERED");
    Startup::CURRENT_DATA->deleteData("HELP_ENABLED");
    HelpSystem::loadStoredState(*Startup::CURRENT_DATA);
    EXPECT_TRUE(HelpSystem::_topicsCovered.empty());
    EXPECT_TRUE(HelpSystem::helpEnabled());
}

// Every key that the game asks for has a card in the shipped layout, and every card a text.
TEST(HelpData, EveryKeyTheGameAsksForHasACardAndEveryCardAText) {
    const auto core = dataFile("core.xml");
    // Stays empty unless a UI element for iOS is found, and the ASSERT then stops the test before
    // empty sets could give misleading results.
    platform::XmlElement placements;
    for (const auto& ui : core.children("UI")) {
        if (ui.attribute("target").value_or("") == "iOS") placements = ui.child("helpSystem");
    }
    ASSERT_TRUE(placements);
    // A key may be a placement's id or its trigger, so both go into keys. Texts are looked up by
    // id alone, hence the separate set.
    std::set<std::string> keys, ids, texts;
    for (const auto& help : placements.children("help")) {
        keys.insert(help.attribute("id").value_or(""));
        keys.insert(help.attribute("trigger").value_or(""));
        ids.insert(help.attribute("id").value_or(""));
    }
    for (const auto& entry : core.child("helpEntries").children("helpEntry")) {
        texts.insert(entry.attribute("id").value_or(""));
        const std::string id = entry.attribute("id").value_or("");
        const std::string text = entry.child("helpText").text();
        EXPECT_NE(text.find('\n'), std::string::npos) << id << " has no title line";
        if (id.starts_with("ability")) {
            // Two line breaks mean three lines, the number that the heading styles of a power card
            // rely on.
            EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 2) << id;
        }
    }
    for (const auto& id : ids)
        EXPECT_TRUE(texts.contains(id)) << id;
    // Kept by hand: a key newly asked for in the code is checked only once it is added here. The
    // tile, modifier and ability keys below are built from the data, so new entries there are
    // covered without a change.
    std::vector<std::string> asked = {"startGame",
                                      "multiplayerGameplay",
                                      "tileTapped",
                                      "playerLegalWord",
                                      "playerAttack",
                                      "enemyAttack",
                                      "playerPowerCharged",
                                      "mpTakeDamage",
                                      "_playerPowerCharged",
                                      "quickHelpPlayer",
                                      "quickHelpEnemy",
                                      "quickHelpMenu",
                                      "quickHelpWordCheck",
                                      "quickHelpHealth",
                                      "quickHelpHealBurst",
                                      "quickHelpEnergyBurst",
                                      "multiplayerIssueChallenge",
                                      "multiplayerReceiveChallenge",
                                      "lootAvailable",
                                      "lootClaim",
                                      "lootClaimCredits",
                                      "lootClaimUpgrade",
                                      "upgradeMenuEmpty",
                                      "upgradeMenu",
                                      "upgradeSellAll",
                                      "upgradeDetails"};
    for (const auto& tile : core.child("tiles").children("tile")) {
        asked.push_back("tile_" + tile.attribute("id").value_or(""));
    }
    for (const auto& modifier : core.child("tiles").children("modifier")) {
        asked.push_back("modifier_" + modifier.attribute("id").value_or(""));
    }
    for (const auto& character : core.child("characters").children("character")) {
        const std::string id = character.attribute("id").value_or("");
        asked.push_back("ability" + id);
        // A character needs four keys: the bare one, which brings up the power cards together, and
        // one for each of the three powers.
        for (const char* n : {"1", "2", "3"})
            asked.push_back("ability" + id + n);
    }
    for (const auto& key : asked)
        EXPECT_TRUE(keys.contains(key)) << key;
}

TEST(HelpArt, TheCardAndTheSpeechWindowKeepTheirTimelines) {
    // There is no fixture here to register the classes, so the test does it before asking for
    // clips by name.
    registerGameClasses();
    const ClipContract contracts[] = {
        {.className = "HelpEntry", .labels = {"breathe"}, .lastScriptedFrame = 60},
        {.className = "helpClickBadge", .labels = {"breathe"}, .lastScriptedFrame = 60},
        {.className = "DialogWindow"},
    };
    for (const auto& contract : contracts) {
        // The check returns its complaints as strings, and comparing with an empty list prints
        // them when it fails.
        EXPECT_EQ(checkClipContract(contract), std::vector<std::string>{}) << contract.className;
    }
}

// WCAG contrast of two colours: 4.5 is what running text needs.
double contrast(std::uint32_t a, std::uint32_t b) {
    auto luminance = [](std::uint32_t rgb) {
        double sum = 0;
        const double weights[] = {0.2126, 0.7152, 0.0722};
        for (int i = 0; i < 3; ++i) {
            // Takes red, green and blue in turn by shifting 16, 8 and 0 bits, then undoes the sRGB
            // curve before weighting, as luminance is a sum of linear light.
            const double c = ((rgb >> (16 - 8 * i)) & 0xFF) / 255.0;
            sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every card of the game, tile cards with their sample tile above the text among them, ends its
// text above the TAP TO CONTINUE badge, with a visible gap.
TEST_F(HelpSystemTest, EveryCardOfTheGameEndsItsTextAboveItsBadge) {
    const auto core = dataFile("core.xml");
    for (const auto& ui : core.children("UI")) {
        if (ui.attribute("target").value_or("") == "iOS")
            HelpSystem::helpXML = ui.child("helpSystem");
    }
    HelpSystem::helpTextXML = core.child("helpEntries");
    int checked = 0;
    for (const auto& help : HelpSystem::helpXML.children("help")) {
        const std::string id = help.attribute("id").value_or("");
        // Emptied before each key, so the inner loop sees only the cards that this key queues.
        // Force is needed because a key may already have been covered by an earlier one.
        HelpSystem::_helpsShown.clear();
        HelpSystem::showHelp(id, true);
        for (const auto& card : HelpSystem::_helpsShown) {
            const auto& text = *card->helpText();
            const double textBottom = text.y() + text.textHeight();
            // Measured in the card's coordinates, the same space as the text's position, so the
            // two can be compared directly.
            const double badgeTop = card->badge()->getBounds(card.get()).y;
            EXPECT_LE(textBottom + 4, badgeTop) << id;
            ++checked;
        }
    }
    // Guards against passing with nothing checked, as would happen if no layout were found. A card
    // reached through more than one key is counted each time.
    EXPECT_GT(checked, 100);
    HelpSystem::_helpsShown.clear();
}

// A pilot's pale hue makes a light card: its text and its prompt are dark enough to read.
TEST_F(HelpSystemTest, ALightPowerCardIsReadWithDarkText) {
    HelpSystem::showHelp("abilityzanwu", true);
    auto card = onScreen();
    ASSERT_TRUE(card);
    // The speechHue that SetUp() gives zanwu, which is the colour of the card behind the text.
    const std::uint32_t box = 0xFF9933;
    const auto& text = *card->helpText();
    const int last = text.numLines() - 1;
    // The three heading lines and the last line of the body, which between them cover the card's
    // separate text styles.
    for (int line : {0, 1, 2, last}) {
        SCOPED_TRACE(line);
        const int at = text.getLineOffset(line);
        // A missing colour counts as white, whose contrast with this orange is about 2.1, so it
        // fails instead of slipping through.
        EXPECT_GE(contrast(text.getTextFormat(at, at + 1).color.value_or(0xFFFFFF), box), 4.5);
    }
    // The badge's first child must be its text field; the cast gives null for anything else, and
    // the ASSERT stops there.
    auto prompt = std::dynamic_pointer_cast<pf::TextField>(card->badge()->getChildAt(0));
    ASSERT_TRUE(prompt);
    EXPECT_GE(contrast(prompt->textColor(), box), 4.5);
    card->dismissHelp();
}

TEST_F(HelpSystemTest, SnapshotOfAHelpCardWithItsSpotlight) {
    auto game = battle();
    auto backdrop = std::make_shared<pf::Sprite>();
    auto& g = backdrop->graphics();
    g.beginGradientFill(pf::GradientType::Linear, {0x1A1030, 0x07060F}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(640, 960, 90, 0, 0));
    g.drawRect(0, 0, 640, 960);
    g.endFill();
    Startup::ACTIVE_STAGE->addChildAt(backdrop, 0);
    auto board = std::make_shared<pf::Sprite>();
    for (int i = 0; i < 36; ++i) {
        auto tile = pf::Library::create<Tile>("tileTemplate");
        // Steps of seven through the alphabet share no factor with 26, so the first 26 tiles all
        // have different letters: A, H, O, V, C and so on.
        tile->setLetter(std::string(1, char('A' + (i * 7) % 26)), 100);
        tile->setPosition((i % 6) * 76, (i / 6) * 76);
        board->addChild(tile);
    }
    board->setPosition(92, 430);
    game->currentTileboard = board;
    // Index 1 puts the board above the backdrop but below the screen that carries the cards.
    Startup::ACTIVE_STAGE->addChildAt(board, 1);
    const auto core = dataFile("core.xml");
    for (const auto& ui : core.children("UI")) {
        if (ui.attribute("target").value_or("") == "iOS")
            HelpSystem::helpXML = ui.child("helpSystem");
    }
    HelpSystem::helpTextXML = core.child("helpEntries");
    HelpSystem::showHelp("startGame");
    // Past the 750 ms delay, so the picture includes the badge.
    advance(800);
    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(pf::snapshot(stage(), (dir / "help-card.png").string()));
    HelpSystem::activeCard()->dismissHelp();
    HelpSystem::showHelp("modifier_bomb");
    advance(800);
    EXPECT_TRUE(pf::snapshot(stage(), (dir / "help-tile-card.png").string()));
    // The modifier can bring its tile's card along, so the queue is dismissed until nothing is
    // left before the power card is asked for.
    while (HelpSystem::isActive())
        HelpSystem::activeCard()->dismissHelp();
    // Without a current game the power card uses the plain button name for its spotlight, not that
    // of either side.
    BattleScreen::CURRENT_GAME.reset();
    HelpSystem::showHelp("abilityzanwu");
    advance(800);
    EXPECT_TRUE(pf::snapshot(stage(), (dir / "help-power-card.png").string()));
}

} // namespace
} // namespace vz::test
