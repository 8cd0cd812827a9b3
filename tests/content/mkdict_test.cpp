/*
 * Tests the dictionary byte format directly and then the command-line builder that writes files in
 * it. The format tests encode words, parse the bytes back and compare the listed words, also for
 * files cut short or nested very deep. The builder tests write small word lists to a temporary
 * folder, run the tool as a separate process and read its output through the same parser. The
 * lists have to exist before the tool runs, and its outputs are read after it has exited.
 */
#include "content/DictionaryFormat.hpp"
#include "dictionary_fixture.hpp"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the builder
// runs with the test's own environment.
extern char** environ;

namespace vz::test {
namespace {

namespace df = vz::DictionaryFormat;
namespace fs = std::filesystem;
using Words = std::vector<std::string>;

TEST(DictionaryFormatTest, EncodesOneBytePerNodeInPreOrder) {
    // Root; A (children, not last); B below A (word, last); B (word, last).
    EXPECT_EQ(df::encode({"B", "AB"}), bytes({0xC0, 0x40, 0xA1, 0xA1}));
    EXPECT_EQ(df::encode({"A", "B"}), bytes({0xC0, 0x20, 0xA1}));
    // No words leave a root that is a last sibling without children, a single 0x80.
    EXPECT_EQ(df::encode({}), bytes({0x80}));
}

TEST(DictionaryFormatTest, RoundTripKeepsExactlyTheWords) {
    // The list is unsorted and holds AB twice; it comes back sorted and with AB once.
    const Words words = {"ZEBRA", "AA", "AARDVARK", "AB", "ABA", "QUIZ", "QUIZZES", "AB", "Z"};
    const df::Trie trie = df::parse(df::encode(words));
    EXPECT_FALSE(trie.truncated);
    Words expected = words;
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(df::listWords(trie), expected);
}

TEST(DictionaryFormatTest, EncoderRefusesAnythingButCapitals) {
    // Each bad entry stands next to a valid word, so one bad word is enough to refuse the whole
    // list.
    for (const std::string bad : {"", "cat", "DON'T", "CAFÉ", "A B"}) {
        EXPECT_THROW(df::encode({"OK", bad}), std::invalid_argument) << bad;
    }
}

TEST(DictionaryFormatTest, EveryCutOfAFileParsesToASubsetOfItsWords) {
    const Words words = {"AN", "AND", "ANT", "ANTS", "BE", "BED", "BEE", "ZOO"};
    const std::string whole = df::encode(words);
    std::size_t previous = 0;
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const df::Trie trie = df::parse(whole.substr(0, cut));
        EXPECT_TRUE(trie.truncated) << cut;
        // The missing node is added as a plain one, which explains the extra byte. With cut 3 the
        // root, A and N remain; N still promises a child, a fourth node is filled in, and the
        // words are just AN.
        EXPECT_EQ(trie.bytes.size(), cut + 1) << cut;
        const Words found = df::listWords(trie);
        // Pre-order: a word's nodes all precede its last one, so words are lost only at the end.
        EXPECT_TRUE(std::equal(found.begin(), found.end(), words.begin())) << cut;
        EXPECT_GE(found.size(), previous) << cut;
        previous = found.size();
    }
}

TEST(DictionaryFormatTest, DeepOrLongFilesParseWithoutRecursion) {
    const std::size_t size = 2'000'000;
    // Every 0x40 byte promises a child, so this is a chain two million levels deep, too deep for
    // one nested call per level. No byte has the word bit, so the list is empty.
    const df::Trie deep = df::parse(std::string(size, '\x40'));
    EXPECT_EQ(deep.bytes.size(), size + 1);
    EXPECT_TRUE(deep.truncated);
    EXPECT_TRUE(df::listWords(deep).empty());

    // Zero bytes have neither children nor a last-sibling bit, so all of them are siblings of the
    // root. The count is exactly the number of bytes; the sibling that the last byte promises adds
    // nothing.
    const df::Trie flat = df::parse(std::string(size, '\x00'));
    EXPECT_EQ(flat.letterCounts[0], static_cast<std::int32_t>(size));
}

// Runs the builder on hand-made word lists.
class MkdictTest : public ::testing::Test {
protected:
    MkdictTest() : dir_(fs::temp_directory_path() / ("vz_mkdict_" + std::to_string(::getpid()))) {
        // The name depends on the process id alone, so tests of one process reuse the folder.
        // Removing it first keeps old outputs from being mistaken for new ones.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "lists");
    }
    ~MkdictTest() override { fs::remove_all(dir_); }

    void writeList(const std::string& name, const Words& lines) {
        std::ofstream out(dir_ / "lists" / name);
        for (const auto& line : lines)
            out << line << '\n';
    }

    int run() {
        const std::string tool = VZ_MKDICT_PATH;
        const std::string lists = (dir_ / "lists").string();
        const std::string offensive = (dir_ / "lists" / "offensive.txt").string();
        const std::string out = (dir_ / "out").string();
        // argv holds pointers into the strings above, which must therefore live until the spawn
        // call. The array has to end with a null pointer.
        std::vector<const char*> argv = {tool.c_str(),      "--lists", lists.c_str(), "--offensive",
                                         offensive.c_str(), "--out",   out.c_str(),   nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr,
                                        const_cast<char* const*>(argv.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        // Both a tool that did not start and one ended by a signal give -1, so 0 means that it ran
        // and exited with success.
        if (spawned != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Words built(const std::string& name) {
        // A file that cannot be opened yields no bytes, which parse to an empty list, so a missing
        // output shows up as a failed comparison.
        std::ifstream in(dir_ / "out" / name, std::ios::binary);
        std::ostringstream data;
        data << in.rdbuf();
        return df::listWords(df::parse(data.str()));
    }

    void writeAllLists() {
        // This list has one entry for each reason to be left out: the single letter "a", capitals
        // in "Abe" and "Zoo", an apostrophe, an accent, a hyphen and the repeated "ab".
        writeList("american-english-huge",
                  {"a", "ab", "Abe", "abed", "ant", "ant's", "ants", "bed", "café", "damn",
                   "damned", "zoo", "zoos", "ab", "Zoo", "o'clock", "x-ray", "qi"});
        writeList("american-english-large", {"ab", "abed", "ant", "ants", "bed", "damn", "zoo"});
        writeList("american-english", {"ab", "ant", "bed", "damn", "zebu"});
        writeList("american-english-small", {"ant", "bed", "Abe"});
        // The blank line and the word that is in no list must both be accepted.
        writeList("offensive.txt", {"DAMN", "DAMNED", "", "NOTAWORD"});
    }

    fs::path dir_;
};

TEST_F(MkdictTest, BuildsTheFiveListsFromCommonWordsOnly) {
    writeAllLists();
    ASSERT_EQ(run(), 0);
    const Words all = {"AB", "ABED", "ANT", "ANTS", "BED", "DAMN", "DAMNED", "QI", "ZOO", "ZOOS"};
    EXPECT_EQ(built("dictionary.dat"), all);
    EXPECT_EQ(built("dictionaryClean.dat"),
              (Words{"AB", "ABED", "ANT", "ANTS", "BED", "QI", "ZOO", "ZOOS"}));
    EXPECT_EQ(built("dictionary_large.dat"),
              (Words{"AB", "ABED", "ANT", "ANTS", "BED", "DAMN", "ZOO"}));
    // "zebu" is not in the player's list, so the opponent never gets it.
    EXPECT_EQ(built("dictionary_medium.dat"), (Words{"AB", "ANT", "BED", "DAMN"}));
    EXPECT_EQ(built("dictionary_small.dat"), (Words{"ANT", "BED"}));
    // A successful run leaves no temporary file beside the finished one.
    EXPECT_FALSE(fs::exists(dir_ / "out" / "dictionary.dat.tmp"));
}

TEST_F(MkdictTest, FailsOnAMissingListOrABadOffensiveEntry) {
    writeAllLists();
    fs::remove(dir_ / "lists" / "american-english-small");
    EXPECT_NE(run(), 0);

    // Writing all lists again restores the one removed above, so that the lower-case entry is the
    // sole cause of the second failure.
    writeAllLists();
    writeList("offensive.txt", {"DAMN", "damn"});
    EXPECT_NE(run(), 0);
}

} // namespace
} // namespace vz::test
