// Every sound name the game can play is in the audio list of core.xml, and every file of that list
// is in the built data folder. An unregistered name throws while sound is on, and a transition
// that throws leaves the screen covered for good: this test guards the whole game.
//
// Where the names come from:
// - the data files: the audio list's own `next` and `tail`, every `music` element's `id`, the
//   champion select's variant of each character's background music ("cs" appended), every
//   attribute whose name ends in "Sound" (the stems below excepted), and the character fields with
//   their defaults;
// - the code: a string literal as the first argument of playSoundByName, playMusicByName,
//   combSoundByName or setNextSong, or assigned or passed to a clickSound (scanned in src/);
// - names the code builds at run time from a stem and a number (NAMES_BUILT_AT_RUN_TIME).
#include "content/XMLHandler.hpp"
#include "core/SoundManager.hpp"
#include "platform/file_loader.hpp"
#include "platform/sound_silent.hpp"
#include "platform/xml_element.hpp"
#include "support/harness.hpp"

#include <algorithm>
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

const fs::path DATA = VZ_TEST_DATA_DIR;
const fs::path SOURCES = fs::path(VZ_SOURCE_DIR) / "src";

// Played by name after a stem and a number, or by screens whose names no literal shows.
const std::vector<std::string> NAMES_BUILT_AT_RUN_TIME = {
    "intro1",      "intro2",    "transitionSound", "tileErrorSound", "criticalHealth",
    "lootTune0",   "lootTune1", "alert1",          "defeat1",        "victoryStart",
    "victoryLoop", "feedback0", "takeoffJets1",    "teleport",       "lootHit",
};

// A character's sound fields that name one sound, with their defaults.
const std::map<std::string, std::string> CHARACTER_SOUNDS = {
    {"tileClickSound", "lowSelectSound"},
    {"tileUndoSound", "undoSound"},
    {"tileReloadSound", "tileReloadSound"},
    {"targetLockSound", "alert1"},
};

// Stems played with a level from 1 to a count: stem field, its default, count field, default.
struct Stem {
    std::string field;
    std::string stem;
    std::string countField;
    int count;
};
const std::vector<Stem> CHARACTER_STEMS = {
    {"validWordSound", "charge", "validWordSoundCount", 5},
    {"mainWeaponSound", "hissingBlast", "mainWeaponSoundCount", 1},
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

platform::XmlElement parseFile(const fs::path& path) {
    auto parsed = platform::parseXml(readFile(path));
    EXPECT_TRUE(parsed.error.empty()) << path << ": " << parsed.error;
    return parsed.root;
}

bool isStemField(const std::string& name) {
    return std::any_of(CHARACTER_STEMS.begin(), CHARACTER_STEMS.end(),
                       [&](const Stem& s) { return s.field == name; });
}

// A record field: an element of that name anywhere wins over the root's attribute.
std::optional<std::string> fieldOf(const platform::XmlElement& root, const std::string& name) {
    if (auto element = root.descendant(name)) return element.text();
    auto attribute = root.attribute(name);
    if (attribute && !attribute->empty()) return attribute;
    return std::nullopt;
}

// Music ids and "...Sound" attributes of one file, each with where it was found.
void collectFromData(const platform::XmlElement& element, const std::string& file,
                     std::map<std::string, std::string>& names) {
    for (const auto& attribute : element.node().attributes()) {
        std::string key = attribute.name();
        bool sound = key.size() > 5 && key.ends_with("Sound") && !isStemField(key);
        bool music = element.name() == "music" && key == "id";
        if ((sound || music) && *attribute.value()) names.emplace(attribute.value(), file);
    }
    for (const auto& child : element.children())
        collectFromData(child, file, names);
}

void collectFromCharacter(const platform::XmlElement& root, const std::string& file,
                          std::map<std::string, std::string>& names) {
    for (const auto& [field, fallback] : CHARACTER_SOUNDS)
        names.emplace(fieldOf(root, field).value_or(fallback), file + " " + field);
    for (const auto& s : CHARACTER_STEMS) {
        std::string stem = fieldOf(root, s.field).value_or(s.stem);
        auto count = fieldOf(root, s.countField);
        int levels = count ? toInt32(parseNumber(*count)) : s.count;
        for (int level = 1; level <= levels; ++level)
            names.emplace(stem + std::to_string(level), file + " " + s.field);
    }
    // Only the champion select plays the variant, and it lists the playable characters only.
    if (fieldOf(root, "playable").value_or("").empty()) return;
    for (const auto& music : root.children("music")) {
        if (music.attribute("type").value_or("") != "background") continue;
        names.emplace(music.attribute("id").value_or("") + "cs", file + " champion select");
        break;
    }
}

// The names a source text plays literally.
std::vector<std::string> literalSoundNames(const std::string& source) {
    static const std::regex play(
        R"re((?:playSoundByName|playMusicByName|combSoundByName|setNextSong)\s*\(\s*"([^"]+)")re");
    static const std::regex click(R"re([cC]lickSound\s*(?:=|\()\s*"([^"]+)")re");
    std::vector<std::string> out;
    for (const auto* pattern : {&play, &click}) {
        for (std::sregex_iterator it(source.begin(), source.end(), *pattern), end; it != end; ++it)
            out.push_back((*it)[1]);
    }
    return out;
}

class SoundContentTest : public RuntimeFixture {
protected:
    void SetUp() override {
        core = parseFile(DATA / "core.xml");
        for (const auto& sound : core.child("audio").children("sound")) {
            audio.push_back(sound);
            registered.insert(sound.attribute("name").value_or(""));
        }
    }

    // The names that are not registered, with where each was found.
    std::string unregistered(const std::map<std::string, std::string>& names) const {
        std::string missing;
        for (const auto& [name, where] : names)
            if (!registered.contains(name)) missing += "\n  \"" + name + "\" (" + where + ")";
        return missing;
    }

    platform::XmlElement core;
    std::vector<platform::XmlElement> audio;
    std::set<std::string> registered;
};

TEST_F(SoundContentTest, TheAudioListNamesEachSoundOnceWithAFile) {
    ASSERT_FALSE(audio.empty());
    std::map<std::string, int> seen;
    for (const auto& sound : audio) {
        std::string name = sound.attribute("name").value_or("");
        EXPECT_FALSE(name.empty()) << "a sound without a name";
        EXPECT_FALSE(sound.attribute("file").value_or("").empty()) << name << " has no file";
        EXPECT_EQ(++seen[name], 1) << name << " is registered twice";
    }
}

TEST_F(SoundContentTest, EveryNameTheDataFilesGiveIsRegistered) {
    std::map<std::string, std::string> names;
    for (const auto& sound : audio) {
        for (const char* link : {"next", "tail"}) {
            auto value = sound.attribute(link).value_or("");
            if (!value.empty()) names.emplace(value, "core.xml " + std::string(link));
        }
    }
    collectFromData(core, "core.xml", names);
    if (fs::is_directory(DATA / "characters")) {
        for (const auto& entry : fs::directory_iterator(DATA / "characters")) {
            if (entry.path().extension() != ".xml") continue;
            std::string file = "characters/" + entry.path().filename().string();
            platform::XmlElement root = parseFile(entry.path());
            collectFromData(root, file, names);
            collectFromCharacter(root, file, names);
        }
    }
    EXPECT_EQ(unregistered(names), "");
}

TEST_F(SoundContentTest, EveryNameTheCodePlaysIsRegistered) {
    std::map<std::string, std::string> names;
    for (const auto& name : NAMES_BUILT_AT_RUN_TIME)
        names.emplace(name, "built at run time");
    for (const auto& entry : fs::recursive_directory_iterator(SOURCES)) {
        auto extension = entry.path().extension();
        if (extension != ".cpp" && extension != ".hpp") continue;
        std::string file = fs::relative(entry.path(), SOURCES).string();
        for (const auto& name : literalSoundNames(readFile(entry.path())))
            names.emplace(name, file);
    }
    EXPECT_EQ(unregistered(names), "");
}

TEST(SoundLiteralScan, FindsThePlayedLiteralsAndNothingElse) {
    const std::string source = R"src(
        SoundManager::playSoundByName("tileErrorSound");
        SoundManager::playSoundByName( "charge", "weaponSound");
        SoundManager::playMusicByName(
            "intro1");
        SoundManager::setNextSong("intro2");
        SoundManager::combSoundByName("boom", 0.5);
        button.clickSound = "buttonBack";
        SoundManager::playSoundByName(character.weaponFireSound(damage), "weaponSound");
        SoundManager::playMusicByName("");
        throw Error("SoundManager.playSoundByName(\"" + name);
    )src";
    EXPECT_EQ(literalSoundNames(source),
              (std::vector<std::string>{"tileErrorSound", "charge", "intro1", "intro2", "boom",
                                        "buttonBack"}));
}

TEST_F(SoundContentTest, EveryFileOfTheAudioListIsBuiltAndLoads) {
    auto silent = std::make_unique<pf::SilentSoundEngine>();
    auto* engine = silent.get();
    pf::setSoundEngine(std::move(silent));
    std::string previous = pf::FileLoader::dataFolder();
    pf::FileLoader::setDataFolder(DATA.string());

    for (const auto& sound : audio)
        SoundManager::addSoundFromXML(sound);
    // The files are read on the next tick and decoded a few a tick after it.
    runFrames(1);
    for (int frame = 0; frame < 100 && engine->pendingLoads() > 0; ++frame)
        runFrames(1);
    EXPECT_EQ(engine->pendingLoads(), 0u);
    for (const auto& entry : SoundManager::sounds()) {
        EXPECT_TRUE(fs::is_regular_file(DATA / XMLHandler::basePath / entry.fileRequest))
            << entry.name << ": " << entry.fileRequest << " is not in " << DATA;
        EXPECT_GT(engine->length(entry.sound), 0) << entry.name << " did not load";
    }

    SoundManager::resetShared();
    pf::FileLoader::setDataFolder(previous);
    pf::setSoundEngine(nullptr);
}

} // namespace
} // namespace vz::test
