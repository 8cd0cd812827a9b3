/*
 * Checks how settings are gathered from the command line, the environment and vocabrazor.conf,
 * which of them wins, and how mistakes are reported. Most tests go through the fixture's `parse`,
 * which puts the test's data folder in front of the arguments and looks variables up in a map, so
 * the real environment plays no part. Bad input raises SettingsError, which `errorOf` turns into
 * text to search.
 */
#include "platform/settings.hpp"
#include "support/harness.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace vz::test {
namespace {

namespace fs = std::filesystem;
using platform::Settings;
using platform::SettingsError;
using platform::WindowSize;

// A folder holding data/ and, when written, vocabrazor.conf beside it; an environment of its own.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        root = testFolder("vz-settings");
        // Clears what an interrupted earlier run may have left. No settings file exists until a
        // test writes one.
        fs::remove_all(root);
        fs::create_directories(root / "data");
    }
    ~SettingsTest() override { fs::remove_all(root); }

    // Opening the stream truncates the file, so each call replaces the whole text.
    void writeFile(const std::string& text) { std::ofstream(root / "vocabrazor.conf") << text; }

    Settings parse(std::vector<std::string> args) {
        // Goes in front, so that a test can give --data again: the later one takes effect, as the
        // missing folder among the bad arguments shows.
        args.insert(args.begin(), {"--data", (root / "data").string()});
        return Settings::parse(args, environment());
    }

    Settings::Environment environment() {
        // Answers like getenv, with null for an unset name. The pointer leads into `env`, so it
        // holds only until that entry changes, and the function must not outlive the fixture.
        return [this](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        };
    }

    // A parse that succeeds gives "no error", so a bad value that slips through fails the search
    // with a readable text. Exceptions of other types pass through.
    std::string errorOf(std::vector<std::string> args) {
        try {
            parse(std::move(args));
        } catch (const SettingsError& e) {
            return e.what();
        }
        return "no error";
    }

    fs::path root;
    std::map<std::string, std::string> env;
};

TEST_F(SettingsTest, CommandLineBeatsEnvironmentBeatsFile) {
    struct Case {
        bool onCommandLine, inEnvironment, inFile;
        std::string expected;
    } cases[] = {
        {true, true, true, "https://cmd.example/"},
        {false, true, true, "https://env.example/"},
        {false, false, true, "https://file.example/"},
        {true, false, true, "https://cmd.example/"},
        {false, false, false, ""},
    };
    for (const auto& c : cases) {
        env.clear();
        // Written in every round, if only with an empty text, so that the file of the round before
        // cannot answer for this one.
        writeFile(c.inFile ? "server = https://file.example/\n" : "");
        if (c.inEnvironment) env["VOCABRAZOR_SERVER"] = "https://env.example/";
        std::vector<std::string> args;
        if (c.onCommandLine) args = {"--server", "https://cmd.example/"};
        // A failure prints the three flags as digits, such as 011 for the second case.
        EXPECT_EQ(parse(args).serverBase(), c.expected)
            << c.onCommandLine << c.inEnvironment << c.inFile;
    }
}

TEST_F(SettingsTest, OtherValuesByNameFromEnvironmentOrFile) {
    // Shows what the file format allows: a comment line, a blank line, and spaces around key and
    // value, which are dropped. A line splits at its first equals sign, so the salt keeps both its
    // # and its second =.
    writeFile("# the settings of this machine\n"
              "\n"
              "  adKey =  from-file  \n"
              "salt = s3cr#t=value\n"
              "buildTarget = iOS\n"
              "emptyOne =\n");
    // A capital inside a key starts a new word in the variable's name: adKey becomes AD_KEY after
    // the prefix.
    env["VOCABRAZOR_AD_KEY"] = "from-env";
    env["VOCABRAZOR_BUILD_TARGET"] = "";
    Settings s = parse({});
    EXPECT_EQ(s.get("adKey"), "from-env");
    EXPECT_EQ(s.salt(), "s3cr#t=value");
    EXPECT_EQ(s.get("buildTarget"), "iOS") << "an empty variable counts as unset";
    EXPECT_EQ(s.get("emptyOne"), "");
    // A name given nowhere reads like one given without a value, so `get` cannot tell the two
    // apart.
    EXPECT_EQ(s.get("neverGiven"), "");
    EXPECT_EQ(s.settingsFile(), (root / "vocabrazor.conf").string());
}

TEST_F(SettingsTest, RunOptionsAndTheirForms) {
    // Options take their value either after an equals sign or as the next argument; both forms are
    // mixed here.
    Settings s = parse({"--headless", "--frames=3", "--snapshot", "out.png", "--window", "480x720",
                        "--storage=/tmp/store", "--site", "http://site.example"});
    EXPECT_TRUE(s.headless());
    EXPECT_EQ(s.frames(), 3);
    EXPECT_EQ(s.snapshotPath(), "out.png");
    EXPECT_EQ(s.windowSize(), (WindowSize{480, 720}));
    EXPECT_EQ(s.storageFolder(), "/tmp/store");
    EXPECT_EQ(s.siteBase(), "http://site.example/") << "a base address ends in /";
    EXPECT_EQ(s.dataFolder(), (root / "data").string());

    Settings defaults = parse({});
    EXPECT_FALSE(defaults.headless());
    // The option itself refuses 0, as the bad arguments below show, so 0 here stands for not
    // given.
    EXPECT_EQ(defaults.frames(), 0);
    EXPECT_EQ(defaults.windowSize(), std::nullopt);
    EXPECT_EQ(defaults.salt(), "") << "no secret has a default";
}

TEST_F(SettingsTest, TheFileIsFoundBesideADataFolderGivenWithATrailingSlash) {
    writeFile("window = 500x750\n");
    // The parent of a path that ends in a slash is the same folder without the slash. Taken
    // plainly, the file would be looked for inside data/ instead of beside it.
    env["VOCABRAZOR_DATA"] = (root / "data").string() + "/";
    // Called directly, because the fixture's `parse` would add --data and hide the variable under
    // test.
    Settings s = Settings::parse({}, environment());
    EXPECT_EQ(s.windowSize(), (WindowSize{500, 750}));
}

TEST_F(SettingsTest, BadArgumentsAreNamedInTheError) {
    // 50x50 is well formed and is refused for its size, while 640x lacks a part. --salt is unknown
    // here although the file may set a salt.
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--window", "huge"}, "bad window size \"huge\""},
        {{"--window", "50x50"}, "bad window size"},
        {{"--window", "640x"}, "bad window size"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "3.5"}, "--frames"},
        {{"--frames"}, "--frames needs a value"},
        {{"--server", "ftp://example.org/"}, "bad server address"},
        {{"--site", "https://"}, "bad site address"},
        {{"--server", "https://exa mple.org/"}, "bad server address"},
        {{"--data", "/no/such/folder"}, "the data folder \"/no/such/folder\" does not exist"},
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"--salt", "x"}, "unknown option --salt"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--snapshot="}, "--snapshot needs a value"},
    };
    for (const auto& c : cases) {
        // Looks for a part of the message, so its other wording may change without breaking the
        // test.
        EXPECT_NE(errorOf(c.args).find(c.mentions), std::string::npos)
            << c.args.front() << " gave: " << errorOf(c.args);
    }
}

TEST_F(SettingsTest, BadFileValuesAreNamedByFileAndLine) {
    struct Case {
        std::string text;
        std::string mentions;
    } cases[] = {
        {"# ok\nwindow 640x960\n", "vocabrazor.conf:2: expected \"key = value\""},
        {"= value\n", "vocabrazor.conf:1: a key is"},
        {"data = elsewhere\n", "vocabrazor.conf:1: the data folder is set with --data"},
        {"window = wide\n", "bad window size \"wide\""},
        {"server = not-an-address\n", "bad server address"},
    };
    for (const auto& c : cases) {
        writeFile(c.text);
        EXPECT_NE(errorOf({}).find(c.mentions), std::string::npos) << c.text << errorOf({});
    }
}

TEST_F(SettingsTest, HelpAndVersionNeedNothingElseAndShowNoSecret) {
    // A line without an equals sign makes an ordinary parse fail, as the test above shows. That
    // --help and --version still return shows that such a line does not get in their way.
    writeFile("this line is broken\nsalt = hidden-salt\n");
    env["VOCABRAZOR_SALT"] = "hidden-salt";
    EXPECT_TRUE(parse({"--help"}).help());
    EXPECT_TRUE(parse({"--version"}).version());
    EXPECT_EQ(Settings::usage().find("hidden-salt"), std::string::npos);
    // Makes sure there is a usage text at all, since an empty one would pass the check above.
    EXPECT_NE(Settings::usage().find("--snapshot PATH"), std::string::npos);
}

} // namespace
} // namespace vz::test
