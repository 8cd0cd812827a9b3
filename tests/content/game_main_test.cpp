/*
 * Exercises GameMain, which holds the two sides' dictionaries and the board layout, searches for
 * words in timed slices and scores them. A search test builds an engine on a small dictionary,
 * calls FindAllWords and runs frames until WORDS_FOUND arrives, then compares foundWords in exact
 * order. The search takes one slice for each two-letter prefix and one more to finish, so the
 * expected slice count is the number of prefixes plus one. The wait has to begin right after
 * FindAllWords, since the time is measured from there.
 */
#include "content/GameMain.hpp"
#include "dictionary_fixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vz::test {
namespace {

using Words = std::vector<std::string>;

class GameMainTest : public DictionaryFixture {
protected:
    // A loaded engine whose two sides use one dictionary of these words.
    std::unique_ptr<GameMain> engineWith(const Words& words) {
        writeWords("words.dat", words);
        auto engine = std::make_unique<GameMain>("words.dat", "words.dat");
        runFrames(1);
        EXPECT_EQ(engine->IsLoaded(), LoadStatus::Loaded);
        engine->addEventListener(GameMain::WORDS_FOUND, &log_,
                                 [this](pf::Event&) { ++wordsFound_; });
        return engine;
    }

    // Runs ticks until WORDS_FOUND and checks that it came `slices` search slices after the start,
    // within the frame that saw it.
    void expectFoundAfterSlices(int slices) {
        // The count is compared with its value at entry, so one engine can be searched several
        // times in a test. Ten seconds of runtime clock end the wait if the event does not come.
        const int before = wordsFound_;
        const double start = rt.now();
        while (wordsFound_ == before && rt.now() - start < 10'000)
            runFrames(1);
        ASSERT_GT(wordsFound_, before) << "no WORDS_FOUND";
        const double due = slices * GameMain::SLICE_MS;
        // The small tolerance allows for rounding in the summed frame times. The upper bound is
        // one frame, because the clock is looked at between frames.
        EXPECT_GE(rt.now() - start, due - 1e-6);
        EXPECT_LT(rt.now() - start, due + pf::Runtime::FRAME_MS);
    }

    int wordsFound_ = 0;

private:
    EventLog log_;
};

TEST_F(GameMainTest, LayoutSplitsAtEveryCommaOrFallsBackToZeros) {
    writeWords("dictionary.dat", {"OX"});
    GameMain standard;
    ASSERT_EQ(standard.currentOwners.size(), 36u);
    EXPECT_EQ(standard.currentOwners[0], "-1");
    EXPECT_EQ(standard.currentOwners[1], "1");
    // The space after a comma is kept, so the entry is " -1" and not "-1".
    EXPECT_EQ(standard.currentOwners[6], " -1");
    EXPECT_EQ(standard.currentOwners[31], "2");

    std::string spaced = " b";
    Words expected{" b"};
    for (int i = 1; i < 36; ++i) {
        spaced += ", r ";
        expected.push_back(" r ");
    }
    EXPECT_EQ(GameMain("dictionary.dat", "dictionary.dat", spaced).currentOwners, expected);
    // A layout that does not split into 36 entries is dropped whole: this one has no comma and
    // gives 1, the next has one entry too many and gives 37.
    EXPECT_EQ(GameMain("dictionary.dat", "dictionary.dat", "bbbbbbrrrrrr").currentOwners,
              Words(36, "0"));
    EXPECT_EQ(GameMain("dictionary.dat", "dictionary.dat", spaced + ",b").currentOwners,
              Words(36, "0"));
}

TEST_F(GameMainTest, BothSidesComeFromTheCacheAndReportTheirLoad) {
    writeWords("dictionary.dat", {"CAT"});
    writeWords("dictionary_small.dat", {"OX"});
    GameMain engine("dictionary.dat", "dictionary_small.dat");
    EXPECT_EQ(engine.myDictionary->path(), "dict/dictionary.dat");
    EXPECT_EQ(engine.enemyDictionary,
              GameDictionary::fastGetDictionary("dict/dictionary_small.dat"));
    EXPECT_EQ(engine.IsLoaded(), LoadStatus::Loading);
    runFrames(1);
    EXPECT_EQ(engine.IsLoaded(), LoadStatus::Loaded);
    // Word tests are the player's.
    EXPECT_TRUE(engine.TestWord("cat"));
    EXPECT_FALSE(engine.TestWord("OX"));

    GameMain missingOpponent("dictionary.dat", "nowhere.dat");
    runFrames(1);
    // The player's dictionary is already loaded here, yet one failed side makes the whole engine
    // report failure.
    EXPECT_EQ(missingOpponent.IsLoaded(), LoadStatus::Failed);

    const auto player = engine.myDictionary;
    engine.cleanup();
    EXPECT_EQ(engine.myDictionary, nullptr);
    EXPECT_TRUE(engine.currentOwners.empty());
    // cleanup lets go of the engine's own references; the cache still answers with the same player
    // dictionary.
    EXPECT_EQ(GameDictionary::fastGetDictionary("dict/dictionary.dat"), player);
}

TEST_F(GameMainTest, PrefixesAreSearchedLastListedFirst) {
    // Listed AA, AB, BA; searched BA, AB, AA.
    auto engine = engineWith({"AA", "AB", "BA", "ABA", "BAA", "AAB", "BB"});
    // The two As yield the prefix AA once, so three prefixes take 4 slices. Below each prefix the
    // rest of the letters is tried: BA leaves an A and gives BAA. BB would need a second B and is
    // not found.
    engine->FindAllWords("AAB", engine->enemyDictionary);
    expectFoundAfterSlices(4);
    EXPECT_EQ(engine->foundWords, (Words{"BA", "BAA", "AB", "ABA", "AA", "AAB"}));
}

TEST_F(GameMainTest, RequiredFirstLetterAlonePrefixesEveryWord) {
    auto engine = engineWith({"QA", "QB", "QC", "QAB", "QAQ", "AB", "BA", "BC", "BAC", "CAB"});
    // Q comes in addition to the letters, but once: QAB is found, QAQ is not.
    engine->FindAllWords("ABC", engine->enemyDictionary, "Q");
    expectFoundAfterSlices(4);
    EXPECT_EQ(engine->foundWords, (Words{"QC", "QB", "QA", "QAB"}));

    // Here B is among the letters and is used up as the first one. That leaves the prefixes BA and
    // BC, hence 3 slices, and the list of the earlier search is replaced.
    engine->FindAllWords("ABC", engine->enemyDictionary, "B");
    expectFoundAfterSlices(3);
    EXPECT_EQ(engine->foundWords, (Words{"BC", "BA", "BAC"}));
}

TEST_F(GameMainTest, TooFewLettersFindNothingOnTheFirstTick) {
    auto engine = engineWith({"A", "AA"});
    for (const std::string letters : {"A", ""}) {
        SCOPED_TRACE('"' + letters + '"');
        engine->foundWords = {"stale"};
        engine->FindAllWords(letters, engine->enemyDictionary);
        // The old list is emptied by the call itself, before any slice has run.
        EXPECT_TRUE(engine->foundWords.empty());
        expectFoundAfterSlices(1);
        EXPECT_TRUE(engine->foundWords.empty());
    }
}

TEST_F(GameMainTest, OnlyTheFirstHundredPrefixesAreSearched) {
    // Eleven distinct letters list 110 prefixes; those of K, the eleventh, are dropped.
    auto engine = engineWith({"AK", "JA", "JK", "KA"});
    engine->FindAllWords("ABCDEFGHIJK", engine->enemyDictionary);
    // Each of 11 letters pairs with 10 others, which makes 110 prefixes; 100 are searched and one
    // slice finishes. KA is in the dictionary but lies beyond the limit.
    expectFoundAfterSlices(101);
    EXPECT_EQ(engine->foundWords, (Words{"JK", "JA", "AK"}));
}

TEST_F(GameMainTest, APrefixStopsSearchingAfterFiveHundredSteps) {
    // AA, AAA, ... up to 502 letters, and three more words below the 501-letter one.
    Words words;
    for (std::size_t length = 2; length <= 502; ++length)
        words.emplace_back(length, 'A');
    for (const char c : {'B', 'C', 'D'})
        words.push_back(std::string(501, 'A') + c);
    auto engine = engineWith(words);

    engine->FindAllWords(std::string(600, 'A') + "BCD", engine->enemyDictionary);
    // The prefixes are AA and the 12 ordered pairs of different letters out of A, B, C and D, so
    // 13 + 1 slices. The 597 surplus As add none.
    expectFoundAfterSlices(14);
    // Steps 1 to 500 are the words of 2 to 501 letters; each of the four visits below the last
    // of them is cut.
    const auto& found = engine->foundWords;
    // A word of n letters is step n - 1, so 501 letters are step 500. Its four children, one for
    // each of A to D, leave a "!" each instead of a word: 500 + 4 entries.
    ASSERT_EQ(found.size(), 504u);
    for (std::size_t i = 0; i < 500; ++i)
        ASSERT_EQ(found[i], std::string(i + 2, 'A'));
    EXPECT_EQ(Words(found.begin() + 500, found.end()), Words(4, "!"));
}

TEST_F(GameMainTest, NinetyPrefixesTakeNineHundredAndTenMilliseconds) {
    auto engine = engineWith({"AB", "JI"});
    engine->FindAllWords("ABCDEFGHIJ", engine->enemyDictionary);
    expectFoundAfterSlices(91);
    EXPECT_EQ(engine->foundWords, (Words{"JI", "AB"}));
}

TEST_F(GameMainTest, ANewSearchReplacesTheRunningOne) {
    auto engine = engineWith({"AB", "BA", "CD", "ABC"});
    engine->FindAllWords("ABCDEFGHIJ", engine->enemyDictionary);
    runFrames(5);
    engine->FindAllWords("AB", engine->enemyDictionary);
    expectFoundAfterSlices(3);
    EXPECT_EQ(engine->foundWords, (Words{"BA", "AB"}));
    // These frames give the replaced search time to report; the count of 1 shows that it stays
    // silent.
    runFrames(200);
    EXPECT_EQ(wordsFound_, 1);
}

TEST_F(GameMainTest, ScoresTruncateTheRunningTotal) {
    struct Case {
        std::string word;
        std::vector<double> multipliers;
        int score;
    };
    const Case cases[] = {
        {"QUIZ", {1, 1}, 1500}, {"QUIZ", {2}, 3000}, {"QUIZ", {1, 3}, 700 + 3 * (100 + 100 + 600)},
        {"AAAA", {0.005}, 0},  // 0.5 four times, truncated each time
        {"AAAA", {-0.005}, 0}, // toward zero
        {"AB", {-1}, -600},     {"QUIZ", {}, 1500},  {"!", {1, 1}, 0},
        {"", {1, 1}, 0},
    };
    // Multipliers go letter by letter and the last one covers the remaining letters: QUIZ with {1,
    // 3} is 700 + 3 x 800 = 3100, and with {2} all 1500 are doubled. An empty list counts as 1.
    // Without the truncation after each letter, AAAA at 0.005 would add up to 2; rounding down
    // instead of toward zero would take the negative case to -4.
    for (const auto& c : cases) {
        EXPECT_EQ(GameMain::CalculateScore(c.word, c.multipliers), c.score) << c.word;
    }
}

} // namespace
} // namespace vz::test
