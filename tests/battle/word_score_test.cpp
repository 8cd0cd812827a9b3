/*
 * Checks how a row of letter tiles turns into damage, energy and credits, and how those figures
 * are shown and graded. Rows are built by hand, a match supplies attacker and defender, and the
 * expected results are literals, so a changed rounding rule fails on an exact number. The scoring
 * table takes whole shots through match setup, power activation and scoring, and the later tests
 * call single WordScore functions with edge values. The table also sets static battle and
 * multiplayer state, which it puts back after each case.
 */
#include "battle/WordScore.hpp"
#include "content/match_fixture.hpp"
#include "core/GameData.hpp"
#include "core/Startup.hpp"

#include <gtest/gtest.h>
#include <limits>

namespace vz::test {
namespace {

class WordScoreTest : public MatchFixture {
protected:
    // Word-row tiles of these values, each with a modifier carrying the given factors.
    static WordScore::Tiles tiles(const std::vector<std::int32_t>& values,
                                  const std::string& damageType = "damage", double letterEnergy = 1,
                                  double wordFactor = 1) {
        WordScore::Tiles row;
        for (auto value : values) {
            auto tile = makeTile("n", "a", value);
            tile->damageType = damageType;
            // A separate modifier object per tile, so changing one tile's modifier in a test would
            // not alter its neighbours.
            auto m = std::make_shared<TileModifier>();
            m->letterEnergyMultiplier = letterEnergy;
            m->wordMultiplier = wordFactor;
            tile->setCurrentTileModifier(m);
            row.push_back(tile);
        }
        return row;
    }
};

TEST_F(WordScoreTest, ScoringExamples) {
    // Members left out of a case keep these defaults, so a case names only what sets it apart.
    // Designated initializers must follow the order of declaration, which fixes where a new member
    // can go.
    struct Case {
        const char* name;
        std::vector<std::int32_t> values;
        std::string defenderFactor = "1"; // for the damage type "hit"
        std::string power = "";           // attributes of one power, activated once
        double letterEnergy = 1;
        double wordFactor = 1;
        std::int32_t loot = 0; // the record's damage upgrade
        bool online = false;
        bool opponentAttacks = false;
        double energyFactor = 1;
        std::string damagePanel, energyPanel;
        std::int32_t dealt, earned, credits;
    };
    const std::vector<Case> cases = {
        {.name = "plain word",
         .values = {100, 200},
         .damagePanel = "300 x 100%",
         .energyPanel = "300 x 100%",
         .dealt = 300,
         .earned = 300,
         .credits = 150},
        {.name = "loot upgrade",
         .values = {100, 200},
         .loot = 25,
         .damagePanel = "300 x 125%",
         .energyPanel = "300 x 100%",
         .dealt = 375,
         .earned = 300,
         .credits = 169},
        {.name = "loot online",
         .values = {100, 200},
         .loot = 25,
         .online = true,
         .damagePanel = "300 x 100%",
         .energyPanel = "300 x 100%",
         .dealt = 300,
         .earned = 300,
         .credits = 150},
        {.name = "loot is the player's",
         .values = {100, 200},
         .loot = 25,
         .opponentAttacks = true,
         .damagePanel = "300 x 100%",
         .energyPanel = "300 x 100%",
         .dealt = 300,
         .earned = 300,
         .credits = 150},
        {.name = "intrinsic 0.9",
         .values = {150},
         .defenderFactor = "0.9",
         .damagePanel = "135 x 100%",
         .energyPanel = "150 x 100%",
         .dealt = 135,
         .earned = 150,
         .credits = 72},
        {.name = "intrinsic -0.25 floors",
         .values = {150},
         .defenderFactor = "-0.25",
         .damagePanel = "-38 x 100%",
         .energyPanel = "150 x 100%",
         .dealt = -38,
         .earned = 150,
         .credits = 28},
        {.name = "negative sum earns nothing",
         .values = {100},
         .defenderFactor = "-2",
         .damagePanel = "-200 x 100%",
         .energyPanel = "100 x 100%",
         .dealt = -200,
         .earned = 100,
         .credits = 0},
        {.name = "override replaces letter, word and loot factors",
         .values = {100, 200},
         .power = R"(overrideDamageMultiplier="2")",
         .wordFactor = 3,
         .loot = 25,
         .damagePanel = "600 x 200%",
         .energyPanel = "300 x 100%",
         .dealt = 1200,
         .earned = 300,
         .credits = 375},
        {.name = "energy truncated letter by letter",
         .values = {101, 101},
         .letterEnergy = 1.5,
         .damagePanel = "202 x 100%",
         .energyPanel = "302 x 100%",
         .dealt = 202,
         .earned = 302,
         .credits = 126},
        {.name = "player's energy factor",
         .values = {75},
         .energyFactor = 1.1,
         .damagePanel = "75 x 100%",
         .energyPanel = "75 x 100%",
         .dealt = 75,
         .earned = 82,
         .credits = 40},
        {.name = "energy to attack",
         .values = {100, 200},
         .power = R"(energyToAttack="1")",
         .damagePanel = "300 x 100%",
         .energyPanel = "300 x 100%",
         .dealt = 600,
         .earned = 0,
         .credits = 150},
        {.name = "a factor of 1.1 reads 111%",
         .values = {100, 200},
         .power = R"(multiplyDamage="1.1")",
         .damagePanel = "300 x 111%",
         .energyPanel = "300 x 100%",
         .dealt = 330,
         .earned = 300,
         .credits = 158},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string power = R"(<ability powerName="P" )" + c.power + "/>";
        // The power goes to whichever side attacks. It exists even when the case lists no
        // attributes, but is then not activated.
        startMatch(c.opponentAttacks ? "" : power, c.opponentAttacks ? power : "");
        auto& attacker = c.opponentAttacks ? enemy : player;
        auto& defender = c.opponentAttacks ? player : enemy;
        // The intrinsic is keyed by damage type, so its type must match the "hit" given to the
        // tiles.
        defender->updateXML(parseOrFail(R"(<character><intrinsics><damage type="hit" modifier=")" +
                                        c.defenderFactor + R"("/></intrinsics></character>)"));
        auto game = liveBattle();
        // scoreShot takes no upgrade argument, so the loot figure reaches it through the live
        // battle prepared here.
        game->playerCharacter = player;
        game->gameData = std::make_shared<GameData>();
        game->gameData->playerUpgradeDamage = c.loot;
        Startup::IS_MULTIPLAYER_GAME = c.online;
        if (!c.power.empty()) {
            ASSERT_TRUE(attacker->activateAbility("P", board.get(), row.get(), 1));
        }

        const auto shot = WordScore::scoreShot(tiles(c.values, "hit", c.letterEnergy, c.wordFactor),
                                               *attacker, *defender, {1, 1}, c.energyFactor);
        // The percentage rounds up: 1.1 x 100 comes out just above 110 in binary, hence 111%,
        // while the damage itself stays 330. In the override case the factor 2 counts twice. The
        // letters give 200 + 400 = 600 and the sum is doubled again to 1200, while the word factor
        // of 3 and the loot of 25 drop out.
        EXPECT_EQ(WordScore::panelText(shot.damage).bonus, c.damagePanel);
        // Energy is truncated per letter: 101 x 1.5 = 151.5 counts as 151, so two letters give
        // 302, not 303.
        EXPECT_EQ(WordScore::panelText(shot.energy).bonus, c.energyPanel);
        EXPECT_EQ(WordScore::panelText(shot.damage).total, std::to_string(shot.damage.total));
        // With energyToAttack the 300 energy joins the hit, 300 + 300 = 600, and nothing is
        // earned, yet both panels still read 300.
        EXPECT_EQ(shot.dealt, c.dealt);
        // The player's energy factor comes in after the panel figure: 75 x 1.1 = 82.5 is cut to 82
        // while the panel keeps 75.
        EXPECT_EQ(shot.earned, c.earned);
        // A quarter of dealt plus earned, rounded up: 135 + 150 = 285, and 285 / 4 = 71.25 pays
        // 72. A negative sum such as -200 + 100 pays 0.
        EXPECT_EQ(shot.credits, c.credits);
        // Static members outlive the test, so an online flag or a battle left here would reach
        // tests that run later in the same process.
        Startup::IS_MULTIPLAYER_GAME = false;
        BattleScreen::CURRENT_GAME.reset();
    }
}

TEST_F(WordScoreTest, PositionFactorsHoldTheirLastValueAndFlatBonusesAdd) {
    startMatch(R"(<ability powerName="P" addDamage="50" addEnergy="7.9"/>)");
    ASSERT_TRUE(player->activateAbility("P", board.get(), row.get(), 1));
    // From here on this local row hides the fixture's row, which the activation above needs.
    const auto row = tiles({100, 100, 100});
    const auto damage = WordScore::calculateAdjustedScore(row, *player, *enemy, {2, 0.5});
    // Three tiles meet two factors: 100 x 2, then 100 x 0.5 twice because the last factor repeats.
    // The power's 50 is added once and not scaled.
    EXPECT_DOUBLE_EQ(damage.base, 200 + 50 + 50 + 50);
    const auto energy = WordScore::calculateAdjustedEnergy(row, *player);
    // 300 + 7.9 = 307.9 is cut to 307.
    EXPECT_EQ(energy.total, 307);
}

TEST_F(WordScoreTest, UpgradeModifierOnlyForThePlayerOfALocalMatchWithARecord) {
    // The modifier is 1 + percentage / 100, so -50 gives 0.5. An unknown kind, an online match,
    // the other side or a missing record gives the neutral 1.
    const WordScore::Upgrades record{.damage = 25, .health = 10, .energy = -50};
    EXPECT_DOUBLE_EQ(WordScore::getUpgradeModifier(false, true, record, "damage"), 1.25);
    EXPECT_DOUBLE_EQ(WordScore::getUpgradeModifier(false, true, record, "health"), 1.1);
    EXPECT_DOUBLE_EQ(WordScore::getUpgradeModifier(false, true, record, "energy"), 0.5);
    EXPECT_EQ(WordScore::getUpgradeModifier(false, true, record, "speed"), 1);
    EXPECT_EQ(WordScore::getUpgradeModifier(true, true, record, "damage"), 1);
    EXPECT_EQ(WordScore::getUpgradeModifier(false, false, record, "damage"), 1);
    EXPECT_EQ(WordScore::getUpgradeModifier(false, true, std::nullopt, "damage"), 1);
}

TEST_F(WordScoreTest, PanelTexts) {
    const auto defaults = WordScore::panelText();
    EXPECT_EQ(defaults.base, "");
    EXPECT_EQ(defaults.bonus, "0 x 100%");
    EXPECT_EQ(defaults.total, "0");
    // The base is rounded for display only. The total uses the exact figures, 123.4 x 1.5 = 185.1,
    // where the displayed 124 would have led to 186.
    EXPECT_EQ(WordScore::panelText(123.4, 1.5).bonus, "124 x 150%");
    EXPECT_EQ(WordScore::panelText(123.4, 1.5).total, "185");
    // Out of 32-bit range: held at the nearest end by the one conversion, never wrapped.
    EXPECT_EQ(WordScore::panelText(1e300, 2).total, "2147483647");
    EXPECT_EQ(WordScore::panelText(-1e300, 2).bonus, "-2147483648 x 200%");
}

TEST_F(WordScoreTest, CreditsUseRealDivisionWithoutOverflow) {
    // 0.25 and 1.25 both round up; integer division would give 0 and 1.
    EXPECT_EQ(WordScore::shotCredits(1, 0), 1);
    EXPECT_EQ(WordScore::shotCredits(5, 0), 2);
    EXPECT_EQ(WordScore::shotCredits(300, -300), 0);
    const auto most = std::numeric_limits<std::int32_t>::max();
    // The sum, 4294967294, does not fit in 32 bits, but its quarter does: 1073741823.5, rounded
    // up.
    EXPECT_EQ(WordScore::shotCredits(most, most), 1073741824);
}

TEST_F(WordScoreTest, ShakeAndFlashThresholds) {
    // The threshold itself still causes nothing; the hit has to exceed it.
    EXPECT_FALSE(WordScore::shotImpact(true, 1200));
    const auto heavy = WordScore::shotImpact(true, 1201);
    ASSERT_TRUE(heavy);
    // 1201 / 400 = 3.0025, whereas the other side's 3.002 below is 1501 / 500, so the two sides
    // scale differently.
    EXPECT_DOUBLE_EQ(heavy->shake, 3.0025);
    EXPECT_NEAR(heavy->flashAlpha, 0.08, 0.001);
    EXPECT_TRUE(heavy->backgroundDamage);
    EXPECT_EQ(WordScore::shotImpact(true, 30000)->flashAlpha, 1);

    EXPECT_FALSE(WordScore::shotImpact(false, 1500));
    const auto theirs = WordScore::shotImpact(false, 1501);
    ASSERT_TRUE(theirs);
    EXPECT_DOUBLE_EQ(theirs->shake, 3.002);
    EXPECT_EQ(theirs->flashAlpha, 1);
    EXPECT_FALSE(theirs->backgroundDamage);
}

TEST_F(WordScoreTest, FeedbackLevels) {
    struct Case {
        double damage;
        std::optional<std::int32_t> level;
    };
    // One level per full 3500, counted from 0: 7000 / 3500 = 2 gives level 1. Level 14 is the
    // ceiling even for 1e12, and less than one interval or a negative amount gives no feedback.
    for (const auto& c : std::vector<Case>{{3499, std::nullopt},
                                           {3500, 0},
                                           {7000, 1},
                                           {15 * 3500, 14},
                                           {1e12, 14},
                                           {-8000, std::nullopt}}) {
        SCOPED_TRACE(c.damage);
        const auto f = WordScore::feedback(c.damage);
        ASSERT_EQ(f.has_value(), c.level.has_value());
        if (!f) continue;
        EXPECT_EQ(f->level, *c.level);
        EXPECT_EQ(f->sound, "feedback" + std::to_string(*c.level));
        EXPECT_FALSE(f->title);
    }
}

TEST_F(WordScoreTest, FeedbackTuningFromTheLayout) {
    const auto tuning = WordScore::FeedbackTuning::fromElement(
        parseOrFail(R"(<feedbackSpeech count="3" interval="1000" texts="NICE,,HUGE"/>)"));
    EXPECT_EQ(WordScore::feedback(1500, tuning)->title, "NICE");
    // 2000 / 1000 = 2 gives level 1, the empty entry between the commas. The feedback itself still
    // exists, so it can be dereferenced.
    EXPECT_FALSE(WordScore::feedback(2000, tuning)->title) << "an empty text plays the sound only";
    const auto top = WordScore::feedback(4200.7, tuning);
    // Four full intervals would mean level 3, but a count of 3 makes 2 the highest.
    EXPECT_EQ(top->level, 2);
    EXPECT_EQ(top->title, "HUGE");
    EXPECT_EQ(top->damage, 4200);

    const auto defaults =
        WordScore::FeedbackTuning::fromElement(parseOrFail(R"(<feedbackSpeech count="lots"/>)"));
    // An unreadable count falls back to the default, just as the absent interval does.
    EXPECT_EQ(defaults.count, 15);
    EXPECT_EQ(defaults.interval, 3500);

    WordScore::FeedbackTuning still;
    still.interval = 0;
    EXPECT_FALSE(WordScore::feedback(5000, still)) << "an interval of 0 grades nothing";
}

} // namespace
} // namespace vz::test
