/*
 * Checks the shipped character files against the lists in `core.xml` and against the files on
 * disk, so that a typing error in the data fails a test. The fixture reads the core data once per
 * test and collects the known ids, tile tags, modifiers and sounds; the tests then open the
 * character files and look up what these refer to. Some checks run both ways, so an entry in the
 * core data that nothing uses fails as well. Failure messages carry the character id, since one
 * test loops over many files.
 */
#include "art/ArtLibrary.hpp"
#include "content/Character.hpp"
#include "platform/library.hpp"
#include "shell/GameClasses.hpp"
#include "support/harness.hpp"
#include "support/xml_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace vz::test {
namespace {

namespace fs = std::filesystem;
namespace pf = vz::platform;

std::string dataDir() {
    return VZ_TEST_DATA_DIR;
}

// A missing attribute and an empty one both read as "", so checks built on this cannot tell them
// apart.
std::string attr(const platform::XmlElement& e, const std::string& name) {
    return e.attribute(name).value_or("");
}

// Empty parts are kept except after a final separator: ",a" gives two parts, but "a," gives one
// and an empty text gives none. A modifier such as "x:" thus fails the checks for two parts.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, by);)
        parts.push_back(part);
    return parts;
}

// The robots' power labels: each character's three power names, in order.
const std::map<std::string, std::vector<std::string>> ROSTER = {
    {"vadodoMecha", {"Ancient Wisdom", "Data Spike", "Nourish The Soul"}},
    {"gideondebugMecha", {"Debug", "Overwrite", "Degauss"}},
    {"devilMecha", {"Details", "Dust", "Due"}},
    {"basicMecha", {"Lockdown", "Autocannon", "Impound"}},
    {"rudodarodaMecha", {"Crystalline Burst", "Blackout", "Sublime Knowledge"}},
    {"viviMecha", {"Nitro Punch", "Power Armor", "Fire Trap"}},
    {"duruvuMecha", {"Gemini Cannon", "EMP", "Turbocharge"}},
    {"sabinemkiiMecha", {"Hypercharge", "Auto-Turret", "E.C.M."}},
    {"auxexisMecha", {"Lockdown", "Autocannon", "Impound"}},
    {"melMecha", {"Regenerate", "Recombination", "Primal Scream"}},
    {"zanwuMecha", {"Confiscate", "Autofire", "Blockade"}},
    {"zavizodaMecha", {"Scavenge", "A Bite To Go", "Despoil"}},
    {"darkzavizodaMecha", {"Reave", "Disemvowel", "Infest"}},
    {"dizadeviMecha", {"Power Surge", "Dazzle", "Jukebox Shuffle"}},
    {"theobardepMecha", {"Insight", "Great Artist", "Muse Beam"}},
    {"theodoubleMecha", {"Power Surge", "Pyrotechnics", "Jukebox Slam"}},
    {"empathMecha", {"Overload", "Sentinel", "Seg Fault"}},
    {"rezuvaMecha", {"Open Source", "Virus", "Null Pointer"}}};

// For these methods the whole tileModifier is one modifier id, checked as it stands.
const std::set<std::string> PLACING_METHODS = {"useable",           "unowned",         "owned",
                                               "useablePostAction", "vowelPostAction", "used"};
// Adds to the placing methods the two with a tileModifier format of their own, byLetter and
// convertNormalToPowerTiles, and captureRandomAdjacentToPlayerOwned, whose modifier is not
// checked.
const std::set<std::string> ALL_METHODS = {"convertNormalToPowerTiles",
                                           "useable",
                                           "unowned",
                                           "owned",
                                           "byLetter",
                                           "useablePostAction",
                                           "vowelPostAction",
                                           "captureRandomAdjacentToPlayerOwned",
                                           "used"};
const std::set<std::string> DICTIONARIES = {"dictionary_small.dat", "dictionary_medium.dat",
                                            "dictionary_large.dat", "dictionaryClean.dat"};

// Everything the files are checked against: the core data's lists.
class CharacterFilesTest : public RuntimeFixture {
protected:
    CharacterFilesTest() : core(dataFile("core.xml")) {
        registerGameClasses();
        for (const auto& t : core.child("tiles").children("tile"))
            tileTags.insert(attr(t, "tag"));
        for (const auto& m : core.child("tiles").children("modifier"))
            modifiers.insert(attr(m, "id"));
        for (const auto& s : core.child("audio").children("sound"))
            sounds.insert(attr(s, "name"));
        // `entries` keeps file order and repeats, while the sets drop repeats. A character counts
        // as playable here when the attribute reads exactly "true".
        for (const auto& c : core.child("characters").children("character")) {
            entries.push_back(c);
            ids.insert(attr(c, "id"));
            if (attr(c, "playable") == "true") playable.insert(attr(c, "id"));
        }
    }

    platform::XmlElement file(const platform::XmlElement& entry) {
        return dataFile(attr(entry, "file"));
    }

    // Accepts a board of exactly 36 comma-separated tags, each in the core tile list. Blanks
    // around a tag are trimmed, so a board may be broken over several lines, but a comma followed
    // by a line break at the end counts as a 37th tag and fails.
    bool knownBoard(const std::string& tiles) {
        auto tags = split(tiles, ',');
        if (tags.size() != 36) return false;
        for (auto& tag : tags) {
            tag = std::regex_replace(tag, std::regex("^\\s+|\\s+$"), "");
            if (!tileTags.contains(tag)) return false;
        }
        return true;
    }

    platform::XmlElement core;
    std::vector<platform::XmlElement> entries;
    std::set<std::string> ids, playable, tileTags, modifiers, sounds;
};

TEST_F(CharacterFilesTest, EveryEntryLoadsWithItsStatsRobotAndSounds) {
    ASSERT_EQ(entries.size(), 24u);
    for (const auto& entry : entries) {
        const std::string id = attr(entry, "id");
        auto root = file(entry);
        ASSERT_EQ(root.name(), "character") << id;
        Character c;
        // The id is set before the file is applied and compared afterwards, so a file that brings
        // in a different id is caught.
        c.id = id;
        c.updateXML(root);
        c.resetCharacter();
        EXPECT_EQ(c.id, id);
        EXPECT_EQ(c.name, attr(entry, "name")) << id;
        EXPECT_GT(c.maxHealth, 0) << id;
        EXPECT_GT(c.maxEnergy, 0) << id;
        EXPECT_FALSE(c.description.empty()) << id;
        EXPECT_EQ(c.playable, playable.contains(id)) << id;
        // Both sides must agree: playable characters have an unlock cost except vadodo, and a
        // character that is not playable must have a cost of 0.
        EXPECT_EQ(c.unlockCost != 0, c.playable && id != "vadodo") << id;
        EXPECT_NE(c.getCharacterIcon(), nullptr) << id;
        EXPECT_NE(c.getCharacterIcon(id + "Mecha_icon_damage"), nullptr) << id;

        if (id != "turbot") {
            EXPECT_TRUE(ROSTER.contains(c.mechaID())) << id << " " << c.mechaID();
        }
        for (const auto& music : c.backgroundMusic())
            EXPECT_TRUE(sounds.contains(music)) << id;
        for (const auto& music : c.actionMusic())
            EXPECT_TRUE(sounds.contains(music)) << id;
        ASSERT_FALSE(c.backgroundMusic().empty()) << id;
        if (c.playable) {
            // A playable character needs a second sound named after its music: if the call returns
            // "theme", "themecs" must be listed too. The empty list is ruled out just above, with
            // an assertion that ends the test.
            EXPECT_TRUE(sounds.contains(c.getBackgroundMusic() + "cs")) << id;
        }
        for (const auto& sound :
             {c.tileClickSound, c.tileUndoSound, c.tileReloadSound, c.targetLockSound}) {
            EXPECT_TRUE(sounds.contains(sound)) << id << " " << sound;
        }
        // Sounds are numbered from 1, so a count of 3 needs the name with 1, 2 and 3 added. A
        // count of 0 checks nothing.
        for (int level = 1; level <= c.mainWeaponSoundCount; ++level) {
            EXPECT_TRUE(sounds.contains(c.mainWeaponSound + std::to_string(level))) << id;
        }
        for (int level = 1; level <= c.validWordSoundCount; ++level) {
            EXPECT_TRUE(sounds.contains(c.validWordSound + std::to_string(level))) << id;
        }
        // The limits are inclusive and negative factors are allowed. A NaN fails both comparisons
        // and so fails the check.
        for (const auto& damage : root.child("intrinsics").children("damage")) {
            const double factor = parseNumber(attr(damage, "modifier"));
            EXPECT_TRUE(factor >= -1.5 && factor <= 1.5) << id;
        }
    }
}

// A flag is true whenever it is given, and an element named like a field overrides it.
TEST_F(CharacterFilesTest, NoFileFallsIntoTheFillingTraps) {
    // These may be elements, but just directly under the root. Deeper down, the same name would
    // override a field of whatever object holds it.
    const std::set<std::string> rootElements = {"description", "unlockCost", "unlockHint"};
    // Names that have to be given as attributes; an element with one of these names fails anywhere
    // in a file.
    const std::set<std::string> filled = {
        "id",         "name",  "tagline",    "maxHealth",    "maxEnergy",     "attackType",
        "chargeType", "color", "speechHue",  "playable",     "upgradeSource", "powerName",
        "label",      "cost",  "tileMethod", "tileModifier", "goalType",      "letter",
        "tile"};
    for (const auto& entry : entries) {
        auto root = file(entry);
        // "opponent" is not in the list above because the generic dialogue has elements of that
        // name. Inside a mission it is forbidden, since there the opponent is an attribute.
        EXPECT_TRUE(root.node().select_nodes("//mission//opponent | //mission//special").empty())
            << attr(entry, "id");
        for (auto node : root.node().select_nodes("//*")) {
            const std::string name = node.node().name();
            if (rootElements.contains(name)) {
                EXPECT_EQ(std::string(node.node().parent().name()), "character") << name;
            } else {
                EXPECT_FALSE(filled.contains(name))
                    << attr(entry, "id") << " has an element " << name;
            }
            for (auto a : node.node().attributes()) {
                // The one attribute that may say "false"; any other flag has to be left out to be
                // off.
                if (std::string(a.name()) == "showMechaInCharacterSelect") continue;
                EXPECT_NE(std::string(a.value()), "false")
                    << attr(entry, "id") << " " << name << " " << a.name();
            }
        }
    }
}

TEST_F(CharacterFilesTest, PowersFollowTheRosterAndUseEveryBoardMethodAndModifier) {
    std::set<std::string> methodsUsed, modifiersUsed;
    for (const auto& entry : entries) {
        const std::string id = attr(entry, "id");
        auto root = file(entry);
        auto powers = root.child("abilities").children("ability");
        ASSERT_EQ(powers.size(), 3u) << id;
        const std::string mecha = attr(root.child("mecha"), "id");
        for (size_t i = 0; i < powers.size(); ++i) {
            const auto& p = powers[i];
            std::string name = attr(p, "powerName");
            // A mecha outside the table skips the name check here. The loading test allows that
            // for turbot alone.
            if (ROSTER.contains(mecha)) {
                // Names are compared by position, so two swapped powers fail. The second power of
                // foo is the one name that departs from the table.
                const std::string expected =
                    id == "foo" && i == 1 ? "Auto~cannon" : ROSTER.at(mecha)[i];
                EXPECT_EQ(name, expected) << id;
            }
            EXPECT_FALSE(attr(p, "label").empty()) << id << " " << name;
            EXPECT_GE(parseNumber(attr(p, "cost")), 0) << id << " " << name;
            const std::string method = attr(p, "tileMethod");
            const std::string modifier = attr(p, "tileModifier");
            // A power without a board method ends its checks here, and a tileModifier it may carry
            // is not looked at.
            if (method.empty()) continue;
            ASSERT_TRUE(ALL_METHODS.contains(method)) << id << " " << name << " " << method;
            methodsUsed.insert(method);
            if (PLACING_METHODS.contains(method)) {
                EXPECT_TRUE(modifiers.contains(modifier)) << id << " " << name << " " << modifier;
                modifiersUsed.insert(modifier);
            } else if (method == "byLetter") {
                // The format is a modifier id, a colon and capital letters: "x:AEI" splits into
                // "x" and "AEI". Small letters, commas or blanks among the letters fail the
                // pattern.
                auto parts = split(modifier, ':');
                ASSERT_EQ(parts.size(), 2u) << id << " " << name;
                EXPECT_TRUE(modifiers.contains(parts[0])) << id << " " << name;
                EXPECT_TRUE(std::regex_match(parts[1], std::regex("[A-Z]+"))) << id << " " << name;
                modifiersUsed.insert(parts[0]);
            } else if (method == "convertNormalToPowerTiles") {
                // Two comma-separated lists of tile tags with a colon between them. Tags are not
                // trimmed here, unlike on boards, so a blank after a comma fails the lookup.
                auto parts = split(modifier, ':');
                ASSERT_EQ(parts.size(), 2u) << id << " " << name;
                for (const auto& list : parts) {
                    for (const auto& tag : split(list, ',')) {
                        EXPECT_TRUE(tileTags.contains(tag)) << id << " " << name << " " << tag;
                    }
                }
            }
        }
    }
    // Sets are compared for equality, so a method that no power uses fails as well. The same goes
    // for modifiers in the core data, where placing powers and byLetter count as use and tile
    // conversions do not.
    EXPECT_EQ(methodsUsed, ALL_METHODS);
    EXPECT_EQ(modifiersUsed, modifiers);
}

// Support characters (the decoy, the test rig) are never opponents of a campaign.
TEST_F(CharacterFilesTest, CampaignsHaveKnownOpponentsDictionariesBoardsMoviesAndDialogues) {
    std::set<std::string> support;
    for (const auto& entry : dataFile("core.xml").child("characters").children("character")) {
        if (attr(entry, "support") == "true") support.insert(attr(entry, "id"));
    }
    // Fixes the support characters by name, so that flagging another one fails here before it
    // quietly widens the exceptions in these tests.
    EXPECT_EQ(support, (std::set<std::string>{"gideondebug", "turbot"}));
    for (const auto& id : playable) {
        // The path is built from the id and not from the entry's file attribute, so a playable
        // character's file has to be named after its id.
        auto root = dataFile("characters/" + id + ".xml");
        auto missions = root.child("missions").children("mission");
        EXPECT_GE(missions.size(), 6u) << id;
        EXPECT_LE(missions.size(), 10u) << id;
        for (const auto& cutscene : root.child("cutscenes").children("cutscene")) {
            EXPECT_TRUE(
                fs::exists(dataDir() + "/mobileCutscenes/" + attr(cutscene, "link") + ".movie"))
                << id << " " << attr(cutscene, "link");
        }
        for (const auto& m : missions) {
            const std::string opponent = attr(m, "opponent");
            EXPECT_TRUE(ids.contains(opponent) && !support.contains(opponent))
                << id << " " << opponent;
            // The name has to be on the list and the file on disk; either one alone is not enough.
            EXPECT_TRUE(DICTIONARIES.contains(attr(m, "dictionary"))) << id;
            EXPECT_TRUE(fs::exists(dataDir() + "/dict/" + attr(m, "dictionary"))) << id;
            EXPECT_TRUE(knownBoard(m.child("tiles").text())) << id << " vs " << opponent;
            for (const auto& cutscene : m.children("cutscene")) {
                EXPECT_TRUE(
                    fs::exists(dataDir() + "/mobileCutscenes/" + attr(cutscene, "link") + ".movie"))
                    << id << " " << attr(cutscene, "link");
            }
            // A set, so several dialogues of one type are fine, while a missing type or an unknown
            // one fails the comparison.
            std::set<std::string> kinds;
            for (const auto& d : m.children("dialog"))
                kinds.insert(attr(d, "type"));
            EXPECT_EQ(kinds, (std::set<std::string>{"intro", "victory", "defeat"}))
                << id << " vs " << opponent;
        }
    }
}

TEST_F(CharacterFilesTest, EveryDrawableOpponentHasSkirmishDialogueAndEverySpeakerIsKnown) {
    for (const auto& entry : entries) {
        const std::string id = attr(entry, "id");
        auto root = file(entry);
        std::set<std::string> covered;
        for (const auto& set : root.child("genericDialog").children("opponent")) {
            covered.insert(attr(set, "id"));
            EXPECT_TRUE(set.child("dialog")) << id << " vs " << attr(set, "id");
        }
        if (attr(entry, "support") != "true") {
            // The inner loop includes the character itself, so each one also needs dialogue for a
            // fight against its own double. Support characters neither need dialogue nor have to
            // be covered by others.
            for (const auto& other : entries) {
                if (attr(other, "support") == "true") continue;
                EXPECT_TRUE(covered.contains(attr(other, "id")))
                    << id << " vs " << attr(other, "id");
            }
        }
        for (auto node : root.node().select_nodes("//speech")) {
            // The node is a handle into the document held by `root`, so the wrapper must not
            // outlive it.
            platform::XmlElement speech({}, node.node());
            EXPECT_TRUE(ids.contains(attr(speech, "speaker")))
                << id << " " << attr(speech, "speaker");
            EXPECT_FALSE(speech.text().empty()) << id;
            // `size()` counts bytes, so an accented letter in UTF-8 uses up two or more of the
            // 464.
            EXPECT_LE(speech.text().size(), 464u) << id;
            // The icon is optional: a speech without the attribute passes, and one that names an
            // icon must find it in the library.
            if (auto icon = speech.attribute("customIcon")) {
                EXPECT_TRUE(pf::Library::has(*icon)) << id << " " << *icon;
            }
        }
    }
}

TEST_F(CharacterFilesTest, AchievementsWatchKnownStatisticsAndGrantKnownAwards) {
    // The whole name has to match: "spWordRepeat3" and "mpWordPlayed_ABC" pass, while "mpFinish"
    // fails because the plain form is listed with sp alone.
    const std::regex statistic("(sp|mp)(Attack|Energy|WordLength|Victory|Defeat|FinishFullHealth|"
                               "FinishPartHealth)|(sp|mp)WordRepeat[0-9]+|(sp|mp)WordPlayed_[A-Z]+|"
                               "qmVictory|qmDefeat|qmRating|spFinish|login");
    const std::set<std::string> checks = {"totalMin",  "singleMin",  "totalMax",
                                          "singleMax", "totalEqual", "singleEqual"};
    auto list = core.child("achievements").children("achievement");
    EXPECT_GE(list.size(), 20u);
    EXPECT_LE(list.size(), 40u);
    std::set<std::string> seen, unlocked;
    for (const auto& a : list) {
        const std::string id = attr(a, "id");
        // `insert` reports false for a repeated id. `Achievement::add()` keeps the first record of
        // an id in its list, so a second one in the data could not be earned.
        EXPECT_TRUE(seen.insert(id).second) << id;
        EXPECT_TRUE(std::regex_match(attr(a, "goalType"), statistic)) << id;
        EXPECT_TRUE(checks.contains(attr(a, "goalCheck"))) << id;
        EXPECT_TRUE(tileTags.contains(attr(a, "tile"))) << id;
        EXPECT_EQ(attr(a, "letter").size(), 1u) << id;
        const std::string award = attr(a, "awardType");
        // Tests for the prefix and then cuts off its 7 characters, so "unlock_mel" leaves "mel".
        if (award.rfind("unlock_", 0) == 0) {
            unlocked.insert(award.substr(7));
        } else {
            // An award without a bonus has to say "none"; a missing awardType reads as "" and
            // fails.
            EXPECT_TRUE(award == "spHealthFactor" || award == "spEnergyFactor" || award == "none")
                << id;
        }
    }
    // vadodo is taken out because it has no unlock cost. The comparison runs both ways, so an
    // award that unlocks vadodo or a character that is not playable fails too.
    std::set<std::string> locked = playable;
    locked.erase("vadodo");
    EXPECT_EQ(unlocked, locked) << "every locked character has an award that unlocks it";
}

} // namespace
} // namespace vz::test
