/*
 * Builds characters from short XML texts and checks what the load step makes of them: fields,
 * copies, music, sounds, unlocking, icons, backgrounds and the databank card. A test normally goes
 * through character(), which sets the core id and name, hands over the file and then runs the load
 * step with resetCharacter. Tile types, the data store, the sound engine and the active stage are
 * shared by the whole process, so the fixture sets them up before every test. Two tests also write
 * pictures, and a last one checks clip timelines without the fixture.
 */
#include "art/ArtLibrary.hpp"
#include "content/Achievement.hpp"
#include "content/Character.hpp"
#include "content/Tile.hpp"
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "platform/library.hpp"
#include "platform/renderer.hpp"
#include "platform/shared_object.hpp"
#include "platform/sound_silent.hpp"
#include "platform/sprite.hpp"
#include "platform/text_field.hpp"
#include "shell/GameClasses.hpp"
#include "support/clip_contract.hpp"
#include "support/harness.hpp"
#include "support/xml_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;
namespace pf = vz::platform;

// The tile types of the shipped core data, which the achievement tiles take.
void useShippedTiles() {
    Tile::tileTypes = dataFile("core.xml").child("tiles");
    // The list is shared by the process, so without this the tags would pile up from test to test.
    Tile::tileTags.clear();
    for (const auto& tile : Tile::tileTypes.children("tile")) {
        // A tile without a tag still adds an empty entry, so a tag's position stays equal to its
        // tile's position in the data.
        Tile::tileTags.push_back(tile.attribute("tag").value_or(""));
    }
}

// A root container, a store in a temporary folder, the art, and clean class-wide state.
class CharacterTest : public RuntimeFixture {
protected:
    CharacterTest() {
        // The process id in the name keeps test programs that run at the same time out of each
        // other's stored data.
        folder = fs::temp_directory_path() / ("vz-character-" + std::to_string(::getpid()));
        pf::SharedObject::setStorageFolder(folder.string());
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        pf::setSoundEngine(std::make_unique<pf::SilentSoundEngine>());
        registerGameClasses();
        useShippedTiles();
        Startup::ACTIVE_STAGE = std::make_shared<Startup>();
        // The stage object has to hang below the root, so that what is added to it is drawn in the
        // snapshots and runs with the frames.
        stage().addChild(Startup::ACTIVE_STAGE);
    }
    ~CharacterTest() override {
        // The store lets go of the folder before the folder is deleted. Deleting one that was
        // never created does no harm.
        pf::SharedObject::setStorageFolder("");
        fs::remove_all(folder);
        pf::setSoundEngine(nullptr);
    }

    // A template as start-up makes it, with its file given as text.
    static std::shared_ptr<Character> character(const std::string& file,
                                                const std::string& id = "vivi",
                                                const std::string& name = "Vivi") {
        // The order matters: id and name go in first, as a file may leave them out, and
        // resetCharacter fills the fields from the file that updateXML has stored.
        auto c = std::make_shared<Character>();
        c->id = id;
        c->name = name;
        c->updateXML(parseOrFail(file));
        c->resetCharacter();
        return c;
    }

    fs::path folder;
};

// The values are awkward on purpose: fractions, hexadecimal numbers, flags with unusual text, a
// scale of 0, and an unlockCost given both as an attribute and as an element.
const char* const FULL_FILE = R"(<character id="vivi" name="Vivi Prime" maxHealth="9000.9"
    maxEnergy="0x10" color="0xFF4488" playable="false" validWordSoundCount="3.9"
    attackType="fireBeam" unlockCost="0">
    <description>Fast and loud.</description>
    <unlockCost>-3</unlockCost>
    <unlockHint>Win five.</unlockHint>
    <music id="music_vivi" type="background"/>
    <music id="action2" type="action"/>
    <music id="action4" type="battle"/>
    <music id="action1" type="action"/>
    <mecha id="viviMecha" showMechaInCharacterSelect="False"/>
    <gameScreen><playerMecha x="40" scaleX="0.5" scaleY="0"/></gameScreen>
    <missions><mission opponent="mel"/><mission opponent="zanwu" special="showSkiff"/></missions>
</character>)";

TEST_F(CharacterTest, LoadStepFillsFieldsByNameWithElementsWinningAndDefaultsElsewhere) {
    auto c = character(FULL_FILE);
    EXPECT_EQ(c->name, "Vivi Prime");
    EXPECT_EQ(c->description, "Fast and loud.");
    // Health keeps its fraction, hexadecimal text is read as a number (0x10 is 16), and the sound
    // count is cut from 3.9 to 3 without rounding.
    EXPECT_DOUBLE_EQ(c->maxHealth, 9000.9);
    EXPECT_DOUBLE_EQ(c->_coreMaxHealth, 9000.9);
    EXPECT_DOUBLE_EQ(c->maxEnergy, 16);
    EXPECT_EQ(c->color, 0xFF4488u);
    EXPECT_EQ(c->validWordSoundCount, 3);
    EXPECT_EQ(c->attackType, "fireBeam");
    EXPECT_EQ(c->unlockCost, -3) << "the element wins over the root attribute";
    EXPECT_EQ(c->unlockHint, "Win five.");
    EXPECT_TRUE(c->playable) << "any non-empty text makes a flag true";
    EXPECT_TRUE(c->hasBeenEncountered) << "playable characters count as met";
    // The file says nothing about this value and the next four, so they show the defaults. The
    // background name is built from the id, giving viviBackground for vivi.
    EXPECT_EQ(c->iconBorderColor, 0x999999u);
    EXPECT_EQ(c->speechHue, 0xFF0000u);
    EXPECT_EQ(c->chargeType, "blast");
    EXPECT_EQ(c->backgroundContainerID, "viviBackground");
    EXPECT_EQ(c->tileClickSound, "lowSelectSound");
    EXPECT_EQ(c->mechaID(), "viviMecha");
    EXPECT_TRUE(c->showInCharacterSelect()) << "only exactly \"false\" hides the robot";
    EXPECT_DOUBLE_EQ(c->mechaScaleX(), 0.5);
    EXPECT_DOUBLE_EQ(c->mechaScaleY(), 1) << "a scale of 0 reads as 1";
    ASSERT_EQ(c->missions.size(), 2u);
    EXPECT_EQ(c->getMissionByIndex(1)->special, "showSkiff");
    // An index past the end gives null and not an error, so a caller can step through the missions
    // until none is left.
    EXPECT_EQ(c->getMissionByIndex(2), nullptr);
    // Tracks keep the order of the file and aren't sorted by id, which is why action1 comes last.
    EXPECT_EQ(c->backgroundMusic(), (std::vector<std::string>{"music_vivi"}));
    EXPECT_EQ(c->actionMusic(), (std::vector<std::string>{"action2", "action4", "action1"}))
        << "a type other than background counts as action music";
}

TEST_F(CharacterTest, TemplateKeepsTheCoreNameUntilItsFileArrives) {
    Character c;
    c.id = "mel";
    c.name = "Mel";
    EXPECT_EQ(c.name, "Mel");
    // Not-a-number marks health that no file has set yet. It equals nothing, itself included, so
    // it has to be tested with isnan.
    EXPECT_TRUE(std::isnan(c.maxHealth));
    EXPECT_EQ(c.getMissionByIndex(0), nullptr);
}

TEST_F(CharacterTest, CopiesRunTheLoadStepAgainOnTheSharedFile) {
    auto tmpl = character(
        R"(<character maxHealth="100"><missions><mission opponent="mel"/></missions></character>)");
    // These run-time changes differ from the file on purpose. If the copy took them over, it would
    // be playable and have 5 health instead of 100.
    tmpl->playable = true;
    tmpl->hasBeenEncountered = true;
    tmpl->maxHealth = 5;
    auto copy = tmpl->cloneFromXML();
    EXPECT_EQ(copy->id, "vivi");
    EXPECT_EQ(copy->name, "Vivi");
    EXPECT_FALSE(copy->playable) << "the file, not the template's run-time value";
    EXPECT_FALSE(copy->hasBeenEncountered);
    EXPECT_DOUBLE_EQ(copy->maxHealth, 100);
    ASSERT_EQ(copy->missions.size(), 1u);
    EXPECT_NE(copy->missions[0], tmpl->missions[0]) << "a copy has missions of its own";
    // Comparing nodes shows that the XML isn't parsed or duplicated again; just the objects built
    // from it are new.
    EXPECT_EQ(copy->coreXML().node(), tmpl->coreXML().node()) << "and reads the same parsed file";

    // This template never gets a file, so the name can't come from XML and has to be handed over
    // by the clone.
    auto orphan = std::make_shared<Character>();
    orphan->id = "bar";
    orphan->name = "Bar";
    EXPECT_EQ(orphan->cloneFromXML()->name, "Bar") << "a template without a file passes its name";
}

TEST_F(CharacterTest, EncounteredComesFromStorageAtTheLoadStep) {
    // The file must not set playable, since a playable character counts as met whatever the store
    // says.
    const char* file = R"(<character id="devil"/>)";
    EXPECT_FALSE(character(file, "devil")->hasBeenEncountered);
    // The key is the word ENCOUNTERED_ followed by the id. The value is read during loading, so a
    // new character is built to see it.
    Startup::CURRENT_DATA->saveData("ENCOUNTERED_devil", true);
    EXPECT_TRUE(character(file, "devil")->hasBeenEncountered);
}

TEST_F(CharacterTest, ActionMusicCyclesFromTheFirstTrackAfterEachLoad) {
    auto c = character(R"(<character><music id="a" type="action"/><music id="b" type="action"/>
        <music id="c" type="action"/></character>)");
    std::string played;
    // Four calls on three tracks show the wrap back to the first.
    for (int i = 0; i < 4; ++i)
        played += c->getActionMusic();
    EXPECT_EQ(played, "abca");
    // The next track would have been b; the load step puts the position back to the start. Without
    // tracks of a kind the result is an empty string.
    c->resetCharacter();
    EXPECT_EQ(c->getActionMusic(), "a");
    EXPECT_EQ(c->getBackgroundMusic(), "");
    EXPECT_EQ(character("<character/>")->getActionMusic(), "");
}

TEST_F(CharacterTest, SoundLevelsAreClampedToOneAndTheCount) {
    auto defaults = character("<character/>");
    EXPECT_EQ(defaults->weaponChargeSound(1200), "charge3");
    EXPECT_EQ(defaults->weaponFireSound(1200), "hissingBlast1");
    auto c = character(R"(<character mainWeaponSound="shot" mainWeaponSoundCount="5"
        mainWeaponSoundStep="2000"/>)");
    const struct {
        double damage;
        const char* sound;
    } cases[] = {{0, "shot1"},    {-500, "shot1"},  {2000, "shot1"},
                 {2001, "shot2"}, {10001, "shot5"}, {1e12, "shot5"}};
    for (const auto& k : cases)
        EXPECT_EQ(c->weaponFireSound(k.damage), k.sound) << k.damage;
}

TEST_F(CharacterTest, UnlockingNeedsCostZeroOrAnAwardAndTurbotFollowsZavizoda) {
    auto free = character(R"(<character><unlockCost>0</unlockCost></character>)", "vadodo");
    EXPECT_TRUE(free->isActivated());
    // A negative cost isn't free: the character stays locked until an award opens it.
    auto negative = character(R"(<character><unlockCost>-3</unlockCost></character>)", "zavizoda");
    EXPECT_FALSE(negative->isActivated());
    // The check for turbot finds zavizoda in this shared list, so the entry has to be there before
    // turbot is asked.
    Startup::CHARACTER_DATA = {negative};
    auto turbot = character("<character/>", "turbot");
    EXPECT_FALSE(turbot->isActivated()) << "turbot is locked while zavizoda is";

    Achievement::add(parseOrFail(R"(<achievement id="a" goalType="spVictory" goalValue="1"
        awardType="unlock_zavizoda" awardValue="1" letter="Z" tile="n"/>)"));
    // The goal value is 1, so one victory earns the award. The characters aren't reloaded, which
    // shows that the lock is worked out on each call.
    Achievement::registerStatistic("spVictory", 1);
    EXPECT_TRUE(negative->isActivated());
    EXPECT_TRUE(turbot->isActivated());
}

TEST_F(CharacterTest, IconFallsBackToTheRobotIconAndIsDressedInTheCharacterColours) {
    // The fallback icon is looked up as the robot's id with _icon added, here testMecha_icon. Its
    // name lets the test tell which icon came back.
    pf::Library::define("testMecha_icon", [] {
        auto icon = std::make_shared<pf::Sprite>();
        icon->setName("robotIcon");
        return icon;
    });
    auto c = character(R"(<character iconBorderColor="0x112233" iconBackgroundColor="0x445566">
        <mecha id="testMecha"/></character>)",
                       "nobody");
    auto icon =
        std::dynamic_pointer_cast<pf::DisplayObjectContainer>(c->getCharacterIcon("noSuchIcon"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->name(), "robotIcon") << "not the id's icon";
    // The bare sprite had no children, so these two were added while dressing it: the background
    // at the bottom and the border on top.
    ASSERT_EQ(icon->numChildren(), 2);
    auto background = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(icon->getChildAt(0));
    auto border = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(icon->getChildAt(1));
    ASSERT_TRUE(background && border);
    // The colour sits at different depths: it is the background's lowest child but the border's
    // topmost one.
    EXPECT_EQ(background->getChildAt(0)->colorTransform(), pf::ColorTransform::tint(0x445566));
    EXPECT_EQ(border->getChildAt(border->numChildren() - 1)->colorTransform(),
              pf::ColorTransform::tint(0x112233));
    // Over the colour, the background's pattern shimmers faintly on every tick.
    auto pattern = background->getChildByName("pattern");
    ASSERT_TRUE(pattern);
    EXPECT_EQ(background->getChildIndex(pattern.get()), 1);
    stage().addChild(icon);
    runFrames(1); // its frame 1 registers the shimmer
    // The draw moves the alpha between 0.9 and 1: 0.0 gives 0.9, 0.5 gives 0.95 and 0.99 gives
    // 0.999.
    for (double r : {0.0, 0.99, 0.5}) {
        rt.setRandomSource([r] { return r; });
        runFrames(1);
        EXPECT_DOUBLE_EQ(pattern->alpha(), 0.9 + r * 0.1);
    }
    EXPECT_NE(c->getCharacterIcon(), nullptr) << "no id icon either: the robot's";
    // With neither an icon for the id nor a robot to borrow one from, the result is null. The last
    // line shows an id that has art of its own.
    EXPECT_EQ(character("<character/>", "nobody")->getCharacterIcon(), nullptr);
    EXPECT_NE(character("<character/>", "mel")->getCharacterIcon(), nullptr);
}

TEST_F(CharacterTest, NamingABackgroundResetsTheStoredPlaceForLaterCalls) {
    pf::Library::define("testArena", [] { return std::make_shared<pf::Sprite>(); });
    pf::Library::define("otherArena", [] { return std::make_shared<pf::Sprite>(); });
    auto c = character(R"(<character backgroundContainerID="testArena" backgroundContainerX="10"
        backgroundContainerY="20" backgroundContainerScale="2"/>)");
    // The order of the three calls is the point. The first uses the place from the file, the
    // second names another background, and the third shows what that did to the stored place.
    auto own = c->getCharacterBackground();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->x(), 10);
    EXPECT_EQ(own->scaleX(), 2);
    auto named = c->getCharacterBackground("otherArena");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->x(), 0);
    // The own background is back, but at y 0 and scale 1 instead of the 20 and 2 from the file.
    auto again = c->getCharacterBackground();
    EXPECT_EQ(again->y(), 0);
    EXPECT_EQ(again->scaleY(), 1);
    EXPECT_EQ(c->getCharacterBackground("noSuchArena"), nullptr);
}

// Finds a text field two levels down, first the named part and then the field inside it. It gives
// null when the part isn't a container or the field isn't text, but the clip passed in must itself
// be a container.
pf::TextField* text(pf::DisplayObject* clip, const std::string& part, const std::string& field) {
    auto* container = dynamic_cast<pf::DisplayObjectContainer*>(clip);
    auto* holder = dynamic_cast<pf::DisplayObjectContainer*>(container->getChildByName(part).get());
    return holder ? dynamic_cast<pf::TextField*>(holder->getChildByName(field).get()) : nullptr;
}

TEST_F(CharacterTest, DatabankCardShowsNameDescriptionAndIcon) {
    auto c = character(R"(<character name="Mel" color="0x66FFCC" iconBorderColor="0x66FFCC"
        iconBackgroundColor="0x194033"><description>Gardener of crystal flowers and spliced code.</description></character>)",
                       "mel", "Mel");
    c->displayCharacter();
    auto& root = *Startup::ACTIVE_STAGE;
    // The card is added on top of everything else, so it is the stage's last child.
    auto* card = root.getChildAt(root.numChildren() - 1).get();
    ASSERT_TRUE(text(card, "title", "titleText"));
    EXPECT_EQ(text(card, "title", "titleText")->text(), "Mel");
    EXPECT_EQ(text(card, "descriptionText", "description")->text(),
              "Gardener of crystal flowers and spliced code.");
    auto* holder = dynamic_cast<pf::DisplayObjectContainer*>(
        dynamic_cast<pf::DisplayObjectContainer*>(card)->getChildByName("iconHolder").get());
    ASSERT_TRUE(holder);
    // Exactly one child means that the icon was put in and nothing else shares the holder.
    EXPECT_EQ(holder->numChildren(), 1);
    runFrames(15);
    // The folder may exist from an earlier run, in which case this does nothing.
    fs::create_directories(std::string(VZ_BINARY_DIR) + "/snapshots");
    EXPECT_TRUE(
        pf::snapshot(stage(), std::string(VZ_BINARY_DIR) + "/snapshots/databank_character.png"));
}

TEST_F(CharacterTest, IconGallerySnapshot) {
    const char* ids[] = {"vadodo",     "vivi",        "rezuva",       "dizadevi",   "zanwu",
                         "zavizoda",   "turbot",      "duruvu",       "mel",        "empath",
                         "rudodaroda", "devil",       "theobardep",   "theodouble", "sabinemkii",
                         "zezazur",    "gideondebug", "darkzavizoda", "spenser",    "chandra",
                         "foo",        "bar",         "crowd1",       "crowd2"};
    int slot = 0;
    for (const char* id : ids) {
        // Every id is drawn twice, normal and damaged, so 24 ids fill 48 places.
        for (const std::string suffix : {"", "_damage"}) {
            auto c = character(
                "<character iconBorderColor=\"0xFFCC99\" iconBackgroundColor=\"0x1E2A4A\"/>", id);
            // An empty name asks for the character's own icon, while the damaged one is asked for
            // by its full name, such as viviMecha_icon_damage.
            auto icon =
                c->getCharacterIcon(suffix.empty() ? "" : std::string(id) + "Mecha_icon" + suffix);
            ASSERT_TRUE(icon) << id << suffix;
            // Six icons go in a row: slot 7 is column 1 of row 1, at 122 and 130, and the last
            // slot, 47, lands at 530 and 790.
            icon->setPosition(20 + (slot % 6) * 102, 20 + (slot / 6) * 110);
            Startup::ACTIVE_STAGE->addChild(icon);
            ++slot;
        }
    }
    fs::create_directories(std::string(VZ_BINARY_DIR) + "/snapshots");
    EXPECT_TRUE(
        pf::snapshot(stage(), std::string(VZ_BINARY_DIR) + "/snapshots/character_icons.png"));
}

} // namespace
} // namespace vz::test

namespace vz::test {
namespace {

// The cards and the notice are long enough for the frames their behaviour scripts and end on a
// stop, never wrapping into their opening.
TEST(CharacterArtTest, CardAndNoticeTimelinesHoldTheirContract) {
    // This test has no fixture, so it registers the clip classes itself before they are looked up.
    registerGameClasses();
    // The last scripted frame is the one a timeline has to reach. The notice must also have the
    // label closeNotice; the cards need no label.
    const ClipContract contracts[] = {
        {.className = "databankCharacter", .lastScriptedFrame = 27},
        {.className = "databankCity", .lastScriptedFrame = 27},
        {.className = "databankAchievement", .lastScriptedFrame = 50},
        {.className = "achievementNotifier", .labels = {"closeNotice"}, .lastScriptedFrame = 239}};
    for (const auto& contract : contracts) {
        // An empty result means the contract holds. The class name in the message tells which clip
        // failed.
        EXPECT_TRUE(checkClipContract(contract).empty()) << contract.className;
    }
}

} // namespace
} // namespace vz::test
