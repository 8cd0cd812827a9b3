/*
 * Checks GameDictionary and the byte format beneath it, from hand-made files up to the lists the
 * build produces. A test writes bytes or words, requests the file and runs one frame, because a
 * dictionary finds no word until its load has arrived; lookups then walk the parsed trie. The
 * letter counts of a parse also feed the weights for random letters, which are static state
 * outside any one dictionary object. The last fixture reads the build's data folder instead of a
 * temporary one.
 */
#include "content/DictionaryFormat.hpp"
#include "content/GameDictionary.hpp"
#include "content/WordNode.hpp"
#include "dictionary_fixture.hpp"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace vz::test {
namespace {

namespace df = vz::DictionaryFormat;

class DictionaryTest : public DictionaryFixture {};

// Root; B (word, not last, no children); A (word, last).
const std::string THREE_BYTES = bytes({0xC0, 0x21, 0xA0});

// Each node is one byte: 0x80 marks the last sibling, 0x40 children, 0x20 a word, and the low five
// bits hold the letter. So 0x21 is B as a word, and 0xA0 is A as a word and last sibling.
// GetChildren keeps the order of the file, hence "BA" and not "AB".
TEST_F(DictionaryTest, ThreeByteTrieAnswersLookupsInSiblingOrder) {
    auto dictionary = loadBytes("three.dat", THREE_BYTES);
    ASSERT_EQ(dictionary->IsLoaded(), LoadStatus::Loaded);
    EXPECT_TRUE(dictionary->TestWord("B"));
    EXPECT_TRUE(dictionary->TestWord("A"));
    EXPECT_FALSE(dictionary->TestWord("AB"));
    EXPECT_FALSE(dictionary->TestWord(""));
    EXPECT_EQ(dictionary->GetChildren(""), "BA");
    EXPECT_EQ(dictionary->GetChildren("C"), "");

    // The root's letter bits are 0, which counts as an A: the root and the real A give 2.
    const auto counts = df::parse(THREE_BYTES).letterCounts;
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 1);
}

TEST_F(DictionaryTest, WordTestUpperCasesButChildrenLookupDoesNot) {
    auto dictionary = loadBytes("cat.dat", df::encode({"CAT", "CAB", "CA"}));
    EXPECT_TRUE(dictionary->TestWord("cat"));
    EXPECT_TRUE(dictionary->TestWord("Ca"));
    EXPECT_FALSE(dictionary->TestWord("cats"));
    // encode puts siblings in alphabetical order, so B comes before T although CAT was listed
    // first. The change to upper case belongs to TestWord; GetChildren matches its argument as
    // given, so "ca" leads nowhere.
    EXPECT_EQ(dictionary->GetChildren("CA"), "BT");
    EXPECT_EQ(dictionary->GetChildren("ca"), "");
}

TEST_F(DictionaryTest, SiblingsOfTheRootAreCountedButNeverLookedUp) {
    // Root without its last-sibling bit, child B (word, last), then a sibling of the root, Z.
    const std::string file = bytes({0x40, 0xA1, 0xB9});
    // Without the 0x80 bit on the root, parsing goes on after B and counts 0xB9, letter 25.
    // Lookups start among the root's children and so cannot reach that node.
    auto dictionary = loadBytes("rootsibling.dat", file);
    EXPECT_EQ(dictionary->GetChildren(""), "B");
    EXPECT_TRUE(dictionary->TestWord("B"));
    EXPECT_FALSE(dictionary->TestWord("Z"));
    const auto counts = df::parse(file).letterCounts;
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[25], 1);
}

TEST_F(DictionaryTest, TruncatedFileLoadsWhatItHolds) {
    // CAT and COT, cut after the A of CA: that A keeps its flags, its child T is missing.
    const std::string whole = df::encode({"CAT", "COT"});
    // The whole file is root, C, A, T, O, T; three bytes leave root, C and A. The children bit of
    // A asks for one more node, which is filled in as letter 0 without the word bit. It therefore
    // appears as a child of CA, yet "CAA" is not a word.
    auto dictionary = loadBytes("cut.dat", whole.substr(0, 3));
    ASSERT_EQ(dictionary->IsLoaded(), LoadStatus::Loaded);
    EXPECT_EQ(dictionary->GetChildren("C"), "A");
    // The node being read when the data ended is a plain "A".
    EXPECT_EQ(dictionary->GetChildren("CA"), "A");
    EXPECT_FALSE(dictionary->TestWord("CAA"));
    EXPECT_FALSE(dictionary->TestWord("CAT"));

    // With no bytes at all the root itself is the filled-in node. It has no children, and the load
    // still counts as a success.
    auto empty = loadBytes("empty.dat", "");
    EXPECT_EQ(empty->IsLoaded(), LoadStatus::Loaded);
    EXPECT_EQ(empty->GetChildren(""), "");
}

TEST_F(DictionaryTest, RequestsForOnePathShareOneLoad) {
    writeWords("shared.dat", {"OX"});
    auto first = GameDictionary::fastGetDictionary("dict/shared.dat");
    auto second = GameDictionary::fastGetDictionary("dict/shared.dat");
    EXPECT_EQ(first, second);
    // No frame has run since the request, so the shared object is still loading and even a word in
    // its file tests false.
    EXPECT_EQ(first->IsLoaded(), LoadStatus::Loading);
    EXPECT_FALSE(first->TestWord("OX"));
    runFrames(1);
    EXPECT_EQ(second->IsLoaded(), LoadStatus::Loaded);
    EXPECT_TRUE(second->TestWord("OX"));
    EXPECT_EQ(GameDictionary::fastGetDictionary("dict/shared.dat"), first);
    EXPECT_NE(GameDictionary::fastGetDictionary("dict/other.dat"), first);
}

TEST_F(DictionaryTest, MissingFileFailsAndIsNotCached) {
    auto missing = load("missing.dat");
    EXPECT_EQ(missing->IsLoaded(), LoadStatus::Failed);
    EXPECT_FALSE(missing->TestWord("OX"));

    writeWords("missing.dat", {"OX"});
    auto retried = GameDictionary::fastGetDictionary("dict/missing.dat");
    // A failed load leaves no cache entry, so the second request makes a new object and reads the
    // file again. The old object stays failed for whoever still holds it.
    EXPECT_NE(retried, missing);
    runFrames(1);
    EXPECT_EQ(retried->IsLoaded(), LoadStatus::Loaded);
    EXPECT_TRUE(retried->TestWord("OX"));
    EXPECT_EQ(missing->IsLoaded(), LoadStatus::Failed);
}

TEST_F(DictionaryTest, LetterValuesFollowTheTable) {
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const int values[] = {100, 500, 400, 300, 100, 600, 400, 500, 100, 700, 600, 200, 400,
                          200, 100, 500, 700, 300, 100, 200, 100, 600, 600, 700, 300, 600};
    for (std::size_t i = 0; i < letters.size(); ++i) {
        EXPECT_EQ(GameDictionary::GetLetterValue(letters.substr(i, 1)), values[i]) << letters[i];
    }
    // These arguments are all worth 0: lower case is not folded here, and "[" is the character
    // right after Z in ASCII, just past the end of the table.
    for (const std::string other : {"a", "!", "", " ", "["}) {
        EXPECT_EQ(GameDictionary::GetLetterValue(other), 0) << '"' << other << '"';
    }
    // The value is that of the first letter, 700 for Q; the four letters together would give 1500.
    EXPECT_EQ(GameDictionary::GetLetterValue("QUIZ"), 700);
}

TEST_F(DictionaryTest, RandomLettersAreWeightedByThePlayersDictionaryAlone) {
    // Root A, then A and B: counts A 2, B 1, every other letter 0.
    ASSERT_EQ(loadBytes("dictionary.dat", df::encode({"AB"}))->IsLoaded(), LoadStatus::Loaded);
    // A letter weighs 3500 plus its count in the file, and the table holds running sums. A gives
    // 3500 + 2 = 3502, B adds 3501 to reach 7003, and the whole table ends at 26 x 3500 + 3 =
    // 91003.
    const auto& cumulative = WordNode::cumulativeWeights();
    EXPECT_EQ(cumulative[0], 3502);
    EXPECT_EQ(cumulative[1], 7003);
    EXPECT_EQ(cumulative[25], 26 * 3500 + 3);

    auto drawAt = [&](int k) {
        // The half puts the draw in the middle of step k, so rounding cannot push it into a
        // neighbouring step. The letter drawn is the first whose running sum exceeds k: 3501 is
        // still A, 3502 is B.
        rt.setRandomSource([k] { return (k + 0.5) / (26 * 3500 + 3); });
        return GameDictionary::GetRandomLetter();
    };
    EXPECT_EQ(drawAt(0), "A");
    EXPECT_EQ(drawAt(3501), "A");
    EXPECT_EQ(drawAt(3502), "B");
    EXPECT_EQ(drawAt(7002), "B");
    EXPECT_EQ(drawAt(7003), "C");
    EXPECT_EQ(drawAt(26 * 3500 + 2), "Z");

    // An opponent's list, loading or loaded, leaves the weights as they are.
    const auto before = cumulative;
    // If this list were counted, its root would add one A and its chain of three nodes three Zs,
    // and the table would differ.
    writeWords("dictionary_small.dat", {"ZZZ", "ZZ"});
    auto small = GameDictionary::fastGetDictionary("dict/dictionary_small.dat");
    EXPECT_EQ(WordNode::cumulativeWeights(), before);
    runFrames(1);
    ASSERT_EQ(small->IsLoaded(), LoadStatus::Loaded);
    EXPECT_EQ(WordNode::cumulativeWeights(), before);
    EXPECT_EQ(GameDictionary::GetLetterValue("Z"), 600);
}

// The files the build made from the word lists.
class BuiltDictionaryTest : public RuntimeFixture {
protected:
    BuiltDictionaryTest() : previous_(pf::FileLoader::dataFolder()) {
        pf::FileLoader::setDataFolder(VZ_TEST_DATA_DIR);
    }
    ~BuiltDictionaryTest() override { pf::FileLoader::setDataFolder(previous_); }

    std::shared_ptr<GameDictionary> load(const std::string& name) {
        auto dictionary = GameDictionary::fastGetDictionary("dict/" + name);
        runFrames(1);
        EXPECT_EQ(dictionary->IsLoaded(), LoadStatus::Loaded) << name;
        return dictionary;
    }

private:
    std::string previous_;
};

TEST_F(BuiltDictionaryTest, OpponentListsGrowAndStayWithinThePlayersList) {
    auto player = load("dictionary.dat");
    const auto playerWords = df::listWords(player->trie());
    EXPECT_GT(playerWords.size(), 200000u);
    for (const auto& word : playerWords) {
        ASSERT_GE(word.size(), 2u);
        ASSERT_TRUE(std::all_of(word.begin(), word.end(), [](char c) {
            return c >= 'A' && c <= 'Z';
        })) << word;
    }
    EXPECT_TRUE(player->TestWord("quiz"));

    std::size_t previousSize = 0;
    for (const std::string name : {"dictionary_small.dat", "dictionary_medium.dat",
                                   "dictionary_large.dat", "dictionaryClean.dat"}) {
        // listWords walks the trie in pre-order, so its words come out sorted, as std::includes
        // needs for both ranges.
        const auto words = df::listWords(load(name)->trie());
        EXPECT_GT(words.size(), previousSize) << name;
        EXPECT_LT(words.size(), playerWords.size()) << name;
        previousSize = words.size();
        EXPECT_TRUE(
            std::includes(playerWords.begin(), playerWords.end(), words.begin(), words.end()))
            << name;
    }
}

TEST_F(BuiltDictionaryTest, CleanListHoldsNoOffensiveWord) {
    auto player = load("dictionary.dat");
    auto clean = load("dictionaryClean.dat");
    std::ifstream list(std::string(VZ_SOURCE_DIR) + "/data/offensive_words.txt");
    int inPlayersList = 0;
    for (std::string word; std::getline(list, word);) {
        EXPECT_FALSE(clean->TestWord(word)) << word;
        inPlayersList += player->TestWord(word);
    }
    // This also fails when the word file cannot be opened: the loop would then run zero times and
    // the checks inside it would pass unseen.
    EXPECT_GT(inPlayersList, 50);
}

} // namespace
} // namespace vz::test
