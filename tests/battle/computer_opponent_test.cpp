/*
 * Checks the opponent's decisions: which words it accepts, which one it picks, when it uses a
 * power, and how it spells a word tile by tile. A turn goes through enemyTurn, which tries a power
 * before the word search, picks a word by random samples weighed by tile value, and tries a power
 * again after the word or when it is stumped. nextSpellStep then spells the kept word. Chance is
 * scripted: the fixture hands out queued draws in order, so a case knows which draw serves which
 * choice, and a power user records each moment it is asked about.
 */
#include "battle/ComputerOpponent.hpp"
#include "content/match_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

using Decision = ComputerOpponent::Decision;
using Step = ComputerOpponent::SpellStep;

// The skirmish limits: scores 500 to 2000, lengths 5 to 10.
constexpr ComputerOpponent::Settings SKIRMISH{2000, 500, 10, 5, 1, 0};
// One mark for each of the board's 36 tiles, in board order; LETTERS below is laid out in the same
// order and has the same length.
const std::string NEUTRAL(36, 'n');
// STONE, NOTES and CAT can be spelled; every other letter appears once or not at all.
const std::string LETTERS = "stonebcdfghjklmpqruvwxyzaaaaaaaaaaaa";

class ComputerOpponentTest : public MatchFixture {
protected:
    ComputerOpponentTest() {
        startMatch("");
        layOut(NEUTRAL, LETTERS);
        // Hands out the queued draws from the front. When the queue is empty the draw is 0.0 and
        // overruns counts it, so a case may leave the queue empty on purpose or check that nothing
        // ran over.
        rt.setRandomSource([this] {
            if (draws_.empty()) {
                ++overruns;
                return 0.0;
            }
            const double r = draws_.front();
            draws_.erase(draws_.begin());
            return r;
        });
    }

    // The uniform draws the next calls get, in order.
    void draws(std::vector<double> values) { draws_ = std::move(values); }
    std::size_t drawsLeft() const { return draws_.size(); }

    ComputerOpponent computer(ComputerOpponent::Settings settings = SKIRMISH,
                              std::vector<std::string> offensive = {"darn"}) {
        return ComputerOpponent(board, enemy, player, settings, std::move(offensive));
    }

    // A power user that answers the index given for each moment (-1 when absent).
    ComputerOpponent::PowerUser powers(std::map<std::string, std::int32_t> answers) {
        // The answers are copied into the function, which outlives this call; the attempts go into
        // the fixture's tried list, which a case clears between turns.
        return [this, answers](const ComputerOpponent::PowerTry& attempt) {
            tried.push_back(attempt);
            const auto it = answers.find(attempt.moment);
            return it == answers.end() ? -1 : it->second;
        };
    }

    std::vector<std::string> moments() const {
        std::vector<std::string> names;
        for (const auto& t : tried)
            names.push_back(t.moment);
        return names;
    }

    // A modifier that asks for its tile to be the first letter of the word.
    static std::shared_ptr<TileModifier> opener() {
        auto m = std::make_shared<TileModifier>();
        m->mustUseInFirstSlot = true;
        return m;
    }

    std::vector<ComputerOpponent::PowerTry> tried;
    int overruns = 0;

private:
    std::vector<double> draws_;
};

TEST_F(ComputerOpponentTest, NoWordGivesAStumpedPowerElseAReload) {
    auto ai = computer();
    // Each power try takes one draw for its seed: 0.25 gives 246913581 to PREWORD and 0.5 gives
    // 493827161 to STUMPED.
    draws({0.25, 0.5});
    const Decision used = ai.enemyTurn({}, {1, 1}, powers({{"STUMPED", 2}}));
    EXPECT_EQ(used.kind, Decision::Kind::UsePower);
    EXPECT_EQ(used.powerIndex, 2);
    EXPECT_EQ(used.power.moment, "STUMPED");
    EXPECT_EQ(used.power.seed, 493827161);
    EXPECT_FALSE(used.wordFound);
    EXPECT_THAT(moments(), testing::ElementsAre("PREWORD", "STUMPED"));
    EXPECT_EQ(tried[0].seed, 246913581);

    tried.clear();
    // ZZ is below the shortest length of 5 and the mark ! is no word either, so the turn counts as
    // stumped. No power answers and the result is a reload.
    const Decision reload = ai.enemyTurn({"ZZ", "!"}, {1, 1}, powers({}));
    EXPECT_EQ(reload.kind, Decision::Kind::Reload);
    EXPECT_THAT(moments(), testing::ElementsAre("PREWORD", "STUMPED"));
    EXPECT_FALSE(ai.enemyAttackWord);
    EXPECT_GE(tried[0].seed, 1) << "a draw of 0 still gives a seed";
}

TEST_F(ComputerOpponentTest, APreWordPowerEndsThePassBeforeAnyChoice) {
    auto ai = computer();
    // STONE would be acceptable, but the power is used before the search, so no word may be chosen
    // in this pass.
    const Decision d = ai.enemyTurn({"STONE"}, {1, 1}, powers({{"PREWORD", 0}}));
    EXPECT_EQ(d.kind, Decision::Kind::UsePower);
    EXPECT_EQ(d.powerIndex, 0);
    EXPECT_TRUE(ai.aiWordChosen.empty());
}

TEST_F(ComputerOpponentTest, AChosenWordIsSpelledUnlessAPostWordPowerIsUsed) {
    auto ai = computer();
    const Decision spell = ai.enemyTurn({"STONE"}, {1, 1}, powers({}));
    EXPECT_EQ(spell.kind, Decision::Kind::Spell);
    EXPECT_TRUE(spell.wordFound);
    EXPECT_THAT(moments(), testing::ElementsAre("PREWORD", "POSTWORD"));
    EXPECT_EQ(ai.aiWordChosen, "STONE");
    EXPECT_EQ(ai.enemyAttackWord, "STONE");

    // The word is kept across the turn's passes: no new selection, no selection draws.
    tried.clear();
    // The kept word needs one draw for the PREWORD seed and one for the POSTWORD seed. A new
    // selection would need eleven more and use up the third.
    draws({0.1, 0.2, 0.3});
    const Decision power = ai.enemyTurn({"NOTES"}, {1, 1}, powers({{"POSTWORD", 1}}));
    EXPECT_EQ(power.kind, Decision::Kind::UsePower);
    EXPECT_EQ(power.power.moment, "POSTWORD");
    EXPECT_EQ(ai.aiWordChosen, "STONE");
    EXPECT_EQ(drawsLeft(), 1u) << "two seeds only";
}

TEST_F(ComputerOpponentTest, FiltersDropTheWordForTheStumpedPath) {
    struct Case {
        const char* word;
        bool passes;
    };
    // The word list is matched without regard to case and against whole words, so DARNS passes.
    // PFFT and CRWTH fail for want of a vowel, while GYPSY passes because Y counts as one.
    const auto ai = computer({}, {"Darn", "heck"});
    for (const auto& c : std::vector<Case>{{"DARN", false},
                                           {"darn", false},
                                           {"DARNS", true},
                                           {"HECK", false},
                                           {"PFFT", false},
                                           {"GYPSY", true},
                                           {"CRWTH", false}}) {
        EXPECT_EQ(ai.passesFilters(c.word), c.passes) << c.word;
    }

    auto settings = SKIRMISH;
    // DARN has four letters, so the limits are lowered until it gets through the selection and
    // meets the filter.
    settings.enemyMinLength = 4;
    settings.enemyMinScore = 0;
    auto picky = computer(settings, {"darn"});
    const Decision d = picky.enemyTurn({"DARN"}, {1, 1}, powers({}));
    EXPECT_EQ(d.kind, Decision::Kind::Reload);
    EXPECT_TRUE(d.wordFound) << "the bubble showed a found word before the filter dropped it";
    EXPECT_THAT(moments(), testing::ElementsAre("PREWORD", "STUMPED"));
    EXPECT_TRUE(picky.aiWordChosen.empty());
}

TEST_F(ComputerOpponentTest, LimitsFollowTheChallengeLevelVictoriesAndPowers) {
    struct Case {
        const char* name;
        double level;
        std::int32_t victories;
        const char* power; // attributes of an active opponent power
        bool hint;
        std::int32_t shortest, longest;
        std::vector<std::string> accepted;
    };
    // STONE 700 (5 letters), STONES 800 (6), JAZZY 2300 (5), CAT 700 (3), PEA 500 (3).
    const std::vector<std::string> found = {"STONE", "STONES", "JAZZY", "CAT", "PEA"};
    // The longest length is the shortest one scaled: 5 x 1.5 = 7.5 gives 8, 5 x 2 = 10, and 5 x
    // 0.8 = 4 is held at 5. The highest score scales too, which lets JAZZY in at 1.5 (3000) and at
    // 2 (4000). A victory opens lengths up to 10 but leaves the score at 2000. PEA at exactly 500
    // shows that the lowest score is inclusive.
    const std::vector<Case> cases = {
        {"level 0.8 keeps the shortest length", 0.8, 0, "", false, 5, 5, {"STONE"}},
        {"level 1", 1, 0, "", false, 5, 5, {"STONE"}},
        {"level 1.5", 1.5, 0, "", false, 5, 8, {"STONE", "STONES", "JAZZY"}},
        {"one victory", 1, 1, "", false, 5, 10, {"STONE", "STONES"}},
        {"word hint doubles the scale", 1, 0, "", true, 5, 10, {"STONE", "STONES", "JAZZY"}},
        {"power lengths replace both",
         1,
         0,
         R"(wordMinLength="3" wordMaxLength="3")",
         false,
         3,
         3,
         {"CAT", "PEA"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new match replaces the board and the characters, so the computer is made after it in
        // each round.
        startMatch("", std::string(R"(<ability powerName="P" )") + c.power + "/>");
        if (*c.power) {
            ASSERT_TRUE(enemy->activateAbility("P", board.get(), row.get(), 1));
        }
        enemy->tempWordHint = c.hint;
        auto settings = SKIRMISH;
        settings.gameDifficultyDelta = c.level;
        settings.victoryCount = c.victories;
        const auto ai = computer(settings);
        EXPECT_EQ(ai.minLength(), c.shortest);
        EXPECT_EQ(ai.maxLength(), c.longest);
        EXPECT_EQ(ai.candidates(found, {1, 1}), c.accepted);
    }

    startMatch("");
    auto low = SKIRMISH;
    low.gameDifficultyDelta = 0.8;
    auto ai = computer(low);
    // A word left over from before: a search that accepts nothing must clear it. CAT and PEA have
    // three letters and the shortest length stays 5.
    ai.enemyAttackWord = "OLD";
    EXPECT_EQ(ai.enemyTurn({"CAT", "PEA"}, {1, 1}, powers({})).kind, Decision::Kind::Reload);
    EXPECT_FALSE(ai.enemyAttackWord);
}

TEST_F(ComputerOpponentTest, SamplesChooseByTileValue) {
    // STONE and NOTES take the same tiles, so they are worth the same; CAT (3 letters) is
    // admitted by a lower minimum and is worth less.
    auto settings = SKIRMISH;
    // Lets CAT in beside the five-letter words, so that the samples have a poorer word to beat.
    settings.enemyMinLength = 3;
    const std::vector<std::string> found = {"CAT", "STONE", "NOTES"};
    struct Case {
        const char* name;
        std::vector<double> draws; // the first pick, then ten samples
        const char* chosen;
    };
    // A draw times the three words gives the index: 0 is CAT, 0.4 is STONE (1.2) and 0.7 is NOTES
    // (2.1). In the last case the first pick is NOTES and yet STONE wins, because the first pick
    // does not compete with the samples.
    const std::vector<Case> cases = {
        {"tie keeps the earlier sample", {0, 0.7, 0.4, 0.4, 0.7, 0, 0, 0, 0, 0, 0}, "NOTES"},
        {"tie the other way round", {0, 0.4, 0.7, 0.7, 0.4, 0, 0, 0, 0, 0, 0}, "STONE"},
        {"a later, better sample wins", {0.7, 0, 0, 0, 0.4, 0, 0, 0, 0, 0, 0}, "STONE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ai = computer(settings);
        draws(c.draws);
        EXPECT_EQ(ai.selectWord(found, {1, 1}), c.chosen);
        // Exactly eleven draws are used: none is left over and none was taken from an empty queue.
        EXPECT_EQ(drawsLeft(), 0u);
        EXPECT_EQ(overruns, 0);
    }
}

TEST_F(ComputerOpponentTest, NoSampleAboveZeroKeepsTheFirstPick) {
    // A modifier that costs its user far more than any letter is worth, on every tile.
    for (const auto& tile : board->tileArray()) {
        // The cost makes the value of every word on this board negative, so no sample can become
        // the best one.
        auto m = std::make_shared<TileModifier>();
        m->userDamage = 10000;
        tile->setCurrentTileModifier(m);
    }
    auto ai = computer();
    EXPECT_LT(ai.calculateAiWordValue("STONE"), 0);
    // The first pick is 0.6 x 3 = 1.8, index 1, which is NOTES. The ten samples at 0 are all STONE
    // and are worth less than zero, so the first pick stands.
    draws({0.6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(ai.selectWord({"STONE", "NOTES", "TONES"}, {1, 1}), "NOTES");
}

TEST_F(ComputerOpponentTest, TileUtilityWeighsFactorsEnergyRoomAndThePlayersWounds) {
    layOut("Snnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", LETTERS);
    const auto ai = computer();
    const Tile& doubled = *board->GetTile(0);
    // The tile's letter is worth 200 after doubling. A player at full health gives the damage a
    // weight of 2, and full energy on the opponent's side gives the energy part a weight of 0.
    enemy->curEnergy = enemy->maxEnergy; // energy worth nothing
    player->setCurHealth(player->maxHealth);
    EXPECT_DOUBLE_EQ(ai.calculateTileUtility(doubled), 2 * 200.0);
    // At half energy and half health the weights are 0.75 and 1.5, so the tile comes to 300 + 75 =
    // 375.
    enemy->curEnergy = enemy->maxEnergy / 2;
    player->setCurHealth(player->maxHealth / 2);
    EXPECT_DOUBLE_EQ(ai.calculateTileUtility(doubled), 1.5 * 200 + 0.75 * 100);

    auto costly = std::make_shared<TileModifier>();
    costly->userDamage = 40;
    costly->wordMultiplier = 2;
    board->GetTile(1)->setCurrentTileModifier(costly);
    // d = 100 + (2 - 1) x 2 x 2000 - 40, e = 100.
    EXPECT_DOUBLE_EQ(ai.calculateTileUtilityByIndex(1), 1.5 * 4060 + 0.75 * 100);

    // With both maxima at zero the damage weight falls to 1 and the energy part to nothing, which
    // leaves the plain 200.
    enemy->maxEnergy = 0;
    player->maxHealth = 0;
    EXPECT_DOUBLE_EQ(ai.calculateTileUtilityByIndex(0), 200) << "no maximum divides by nothing";
}

TEST_F(ComputerOpponentTest, TheMustOpenTileWinsItsLetter) {
    // Three A tiles: a doubled one at 1, plain ones at 2 and 3; the opponent's view only.
    layOut("nSnnbnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", "xaaacdfghjklmpqruvwbbbbbbbbbbbbbbbbb");
    // A fourth A on the player's side, which must not be offered to the opponent.
    board->setLetter("a", 100, "b", 4, false);
    auto ai = computer();
    EXPECT_EQ(ai.chooseTile('A'), 1) << "the best utility, the player's tile not seen";
    // The tile that must open the word beats the doubled one, although its utility is lower.
    board->GetTile(3)->setCurrentTileModifier(opener());
    EXPECT_EQ(ai.chooseTile('a'), 3);
    board->GetTile(2)->setCurrentTileModifier(opener());
    EXPECT_EQ(ai.chooseTile('A'), 3) << "of several, the last in board order";
    // The flags mark tiles already taken, by board index. Tile 3 is taken, so the other opening
    // tile at 2 is next.
    EXPECT_EQ(ai.chooseTile('A', std::vector<bool>{false, false, false, true}), 2);
    // Vacant tiles drop out even with their opening modifier, which leaves the doubled tile at 1.
    board->SetVacant(3, true);
    board->SetVacant(2, true);
    EXPECT_EQ(ai.chooseTile('A'), 1);
    EXPECT_EQ(ai.chooseTile('Z'), std::nullopt);
}

TEST_F(ComputerOpponentTest, LetterTimingsForThreeAndFourLetters) {
    struct Case {
        const char* word;
        std::vector<std::int32_t> delays; // after each letter; the last is the wait to fire
    };
    for (const auto& c :
         std::vector<Case>{{"CAT", {333, 333, 1000}}, {"NOTE", {250, 250, 250, 2200}}}) {
        SCOPED_TRACE(c.word);
        // Laid out again because the round before emptied the tiles it used.
        layOut(NEUTRAL, LETTERS);
        auto ai = computer();
        ai.enemyAttackWord = c.word;
        std::string spelled;
        std::vector<std::int32_t> delays;
        // Plays the caller's part: it appends the letter and empties the tile, so that the next
        // call sees the spelling so far and cannot use the same tile twice.
        for (Step step = ai.nextSpellStep(spelled); step.kind == Step::Kind::AddTile;
             step = ai.nextSpellStep(spelled)) {
            // Between letters the delay is 1000 divided by the word's length, 333 for CAT and 250
            // for NOTE. The last letter carries the wait before firing instead.
            delays.push_back(step.delay);
            spelled += board->GetTile(step.position)->currentLetter;
            board->SetVacant(step.position, true);
        }
        EXPECT_EQ(delays, c.delays);
        // Once the whole word is spelled, the next step is to fire it.
        EXPECT_EQ(ai.nextSpellStep(spelled).kind, Step::Kind::Fire);
    }
    EXPECT_EQ(ComputerOpponent::FIRST_LETTER_DELAY, 1000);
}

TEST_F(ComputerOpponentTest, WordBuildDelay) {
    auto ai = computer();
    EXPECT_EQ(ai.getWordBuildDelay(), 400);
    ai.enemyAttackWord = "";
    EXPECT_EQ(ai.getWordBuildDelay(), 400);
    // 1000 divided by the length, cut to a whole number, for lengths 2 to 10: six letters give
    // 166. Without a word, or with an empty one, the delay is 400.
    const std::vector<std::int32_t> expected = {500, 333, 250, 200, 166, 142, 125, 111, 100};
    for (std::size_t length = 2; length <= 10; ++length) {
        ai.enemyAttackWord = std::string(length, 'A');
        EXPECT_EQ(ai.getWordBuildDelay(), expected[length - 2]) << length;
    }
}

TEST_F(ComputerOpponentTest, SpellingThatCannotGoOnGivesUp) {
    auto ai = computer();
    // Having no word is a plain stop. Giving up is for a word that exists but cannot be continued,
    // because the spelling has left it or its next letter is not on the board.
    EXPECT_EQ(ai.nextSpellStep("").kind, Step::Kind::Stop);
    ai.enemyAttackWord = "STONE";
    EXPECT_EQ(ai.nextSpellStep("STOP").kind, Step::Kind::GiveUp) << "not the word's start";
    board->SetVacant(0, true); // the only S
    EXPECT_EQ(ai.nextSpellStep("").kind, Step::Kind::GiveUp);
    // Dropping the word turns the same call from giving up back into a plain stop.
    ai.dropWord();
    EXPECT_EQ(ai.nextSpellStep("").kind, Step::Kind::Stop);

    // Three retries are granted and the fourth is refused until startSearch resets the count.
    EXPECT_TRUE(ai.retryAfterError());
    EXPECT_TRUE(ai.retryAfterError());
    EXPECT_TRUE(ai.retryAfterError());
    EXPECT_FALSE(ai.retryAfterError()) << "retries are bounded";
    ai.startSearch();
    EXPECT_TRUE(ai.retryAfterError());
}

TEST_F(ComputerOpponentTest, ActivePowersPlaceTheirOwnWords) {
    startMatch("", R"(<ability powerName="Echo" replayLastWord="1"/>)"
                   R"(<ability powerName="Scatter" playRandomTiles="3"/>)");
    ASSERT_TRUE(enemy->activateAbility("Scatter", board.get(), row.get(), 1));
    auto ai = computer();
    // STONE is acceptable, but the active power decides how the turn is played, and its number of
    // tiles is passed on in the decision.
    const Decision random = ai.enemyTurn({"STONE"}, {1, 1}, powers({}));
    EXPECT_EQ(random.kind, Decision::Kind::PlayRandomTiles);
    EXPECT_EQ(random.randomTiles, 3);
    // Activated on top of Scatter; replaying the last word is then what the turn comes to.
    ASSERT_TRUE(enemy->activateAbility("Echo", board.get(), row.get(), 1));
    EXPECT_EQ(ai.enemyTurn({"STONE"}, {1, 1}, powers({})).kind, Decision::Kind::ReplayLastWord);
}

TEST_F(ComputerOpponentTest, AStumpedPowerUsedThroughTheCharacterQueuesItsName) {
    startMatch("", R"(<ability powerName="Panic" label="PANIC!" aiUseWhenStumped="1" )"
                   R"(aiOdds="0.01"/>)");
    auto ai = computer();
    draws({0.5, 0.99, 0.5});
    // The real character answers here instead of a scripted table, so the seed and the moment have
    // to reach it unchanged. The power is marked for use when stumped, hence the decision at
    // STUMPED and not at PREWORD.
    const Decision d = ai.enemyTurn({}, {1, 1}, [&](const ComputerOpponent::PowerTry& t) {
        return enemy->aiActivateAbility(board.get(), row.get(), t.seed, t.moment);
    });
    EXPECT_EQ(d.kind, Decision::Kind::UsePower);
    EXPECT_EQ(d.power.moment, "STUMPED");
    // Using the power also queues its name on the opponent's robot.
    EXPECT_EQ(enemyRobot->queued, std::vector<std::string>{"Panic"});
}

TEST_F(ComputerOpponentTest, TheBestWordHint) {
    EXPECT_EQ(ComputerOpponent::getBestWordHint({}, {1, 1}), std::nullopt);
    // The entries marked ! are passed over, and QI outranks both longer words under equal weights.
    EXPECT_EQ(ComputerOpponent::getBestWordHint({"!", "CAT", "TAC", "QI", "!"}, {1, 1}), "QI");
    // CAT and ACT are worth the same, and the earlier one is kept.
    EXPECT_EQ(ComputerOpponent::getBestWordHint({"CAT", "ACT"}, {1, 1}), "CAT");
    // Raising the second number from 1 to 3 is enough to put CAT ahead of QI.
    EXPECT_EQ(ComputerOpponent::getBestWordHint({"QI", "CAT"}, {1, 3}), "CAT");
}

} // namespace
} // namespace vz::test
