/*
 * Checks powers from their XML attributes through to their effect on characters, board and screen.
 * Some tests build a lone Ability and read its values; the others hand powers to a match, activate
 * them by name with a fixed seed and look at energy, health, turns, banners or tiles. An
 * activation first has to pass the cost and limit checks, then acts at once or leaves work for
 * endOfAttackActions and endOfTurnActions, until resetTemporaryAdjustments ends it. Seeds are
 * either passed in or drawn from the runtime's random source, which tests replace when they need
 * exact values.
 */
#include "content/Ability.hpp"
#include "content/match_fixture.hpp"
#include "platform/text_field.hpp"

#include <gtest/gtest.h>
#include <limits>

namespace vz::test {
namespace {

class AbilityTest : public MatchFixture {
protected:
    // Builds a power with no owner and no match, for tests that only read its fields and getters.
    static Ability power(const std::string& attributes) {
        return Ability(parseOrFail("<ability " + attributes + "/>"));
    }

    // The titles of the power banners on the battle screen, in the order they were added.
    static std::vector<std::string> banners(const BattleScreen& game) {
        std::vector<std::string> titles;
        for (const auto& child : game.children()) {
            auto* clip = dynamic_cast<const art::TimelineClip*>(child.get());
            if (!clip) continue;
            // Other clips on the screen are skipped, so tests can compare the whole list. The
            // prefix keeps the two banner kinds apart, and a banner whose text field cannot be
            // found yields "?", which fails a comparison instead of dereferencing null.
            const std::string kind = clip->art().className();
            if (kind != "abilityNotifier" && kind != "abilityNotifierFast") continue;
            auto title = clip->child<platform::DisplayObjectContainer>("titleText");
            auto field = title ? title->child<platform::TextField>("coreText") : nullptr;
            titles.push_back((kind == "abilityNotifier" ? "full:" : "fast:") +
                             (field ? field->text() : std::string("?")));
        }
        return titles;
    }
};

TEST_F(AbilityTest, DefaultsAndTheFillRules) {
    const Ability bare = power("");
    EXPECT_EQ(bare.powerName, "no name");
    // The label is the name in capitals, even when the name is the default one.
    EXPECT_EQ(bare.label, "NO NAME");
    EXPECT_EQ(bare.description, "no description");
    EXPECT_EQ(bare.maxActivations, Ability::UNLIMITED);
    EXPECT_EQ(bare.tileModifierCount, -1);
    EXPECT_EQ(bare.wordCount, 1);
    EXPECT_DOUBLE_EQ(bare.aiOdds, 0.1);
    EXPECT_FALSE(bare.auto_);

    // Numbers may be written in hexadecimal, so 0x10 reads as 16, and a whole-number field drops
    // the fraction, so 3.9 reads as 3.
    const Ability filled =
        power(R"(cost="0x10" aiOkAnytime="false" auto="yes" wordMinLength="3.9")");
    EXPECT_EQ(filled.cost, 16);
    EXPECT_EQ(filled.activationCost, 16) << "activationCost defaults to the cost read";
    EXPECT_TRUE(filled.aiOkAnytime) << "any non-empty text is true";
    EXPECT_TRUE(filled.auto_);
    EXPECT_EQ(filled.wordMinLength, 3);
    EXPECT_EQ(power(R"(cost="5000" activationCost="3800")").activationCost, 3800);
}

TEST_F(AbilityTest, IdlePowersGiveNeutralValuesAndActiveOnesTheirFields) {
    Ability p =
        power(R"(multiplyDamage="2" addEnergy="10" wordCount="3" wordMinLength="3" )"
              R"(wordMaxLength="4" canUseEnemyTiles="1" replayLastWord="1" energyShield="1" )"
              R"(overrideDamageMultiplier="3" overrideEnergyMultiplier="2" )"
              R"(vampireHealth="1" playRandomTiles="4")");
    // Neutral is whatever leaves a calculation alone: 1 for a factor, 0 for a sum, -1 for a length
    // limit or override that is not in force.
    EXPECT_EQ(p.damageMultiplier(), 1);
    EXPECT_EQ(p.energyAdd(), 0);
    EXPECT_EQ(p.extraTurns(), 0);
    EXPECT_EQ(p.minActiveWordLength(), -1);
    EXPECT_EQ(p.maxActiveWordLength(), -1);
    EXPECT_FALSE(p.canUseEnemyTiles() || p.replayLastWord() || p.energyShield());
    EXPECT_EQ(p.overrideDamageMultiplier(), -1);
    EXPECT_EQ(p.overrideEnergyMultiplier(), -1);
    EXPECT_EQ(p.vampireHealth(), 0);
    EXPECT_EQ(p.playRandomTiles(), 0);

    // Setting the count directly bypasses cost and limit. At two activations the factor compounds
    // to 2 x 2 = 4, the bonus adds up to 10 x 2 = 20 and the extra turns are (3 - 1) x 2 = 4.
    // Lengths, overrides, vampireHealth and playRandomTiles keep their attribute values instead of
    // growing.
    p.activationCount = 2;
    EXPECT_EQ(p.damageMultiplier(), 4);
    EXPECT_EQ(p.energyAdd(), 20);
    EXPECT_EQ(p.extraTurns(), 4);
    EXPECT_EQ(p.minActiveWordLength(), 3);
    EXPECT_EQ(p.maxActiveWordLength(), 4);
    EXPECT_TRUE(p.canUseEnemyTiles() && p.replayLastWord() && p.energyShield());
    EXPECT_EQ(p.overrideDamageMultiplier(), 3);
    EXPECT_EQ(p.overrideEnergyMultiplier(), 2);
    EXPECT_EQ(p.vampireHealth(), 1);
    EXPECT_EQ(p.playRandomTiles(), 4);
}

TEST_F(AbilityTest, StackedActivationsCompoundAndShowFullThenShortBanners) {
    auto game = liveBattle();
    game->tileBoardYTarget = 420;
    startMatch(R"(<ability powerName="Data Spike" multiplyDamage="1.2" hint="+20%"/>)");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(player->activateAbility("Data Spike", board.get(), row.get(), 7));
    // 1.2 x 1.2 x 1.2 = 1.728, with a tolerance because 1.2 has no exact binary form.
    EXPECT_NEAR(player->tempDamageMultiply(), 1.728, 1e-12);
    EXPECT_EQ(banners(*game), (std::vector<std::string>{"full:Data Spike", "fast:Data Spike x2",
                                                        "fast:Data Spike x3"}));
    // The newest banner sits at the height set as tileBoardYTarget above.
    EXPECT_EQ(game->children().back()->y(), 420);
}

TEST_F(AbilityTest, APowerUsedWhileAMatchIsRebuiltShowsNoBannerButCountsAsUsed) {
    auto game = liveBattle();
    // Loading holds back the banner but not the count. The next activation is therefore the second
    // and gets the short "x2" form, although no full banner was ever shown.
    game->isLoadingData = true;
    startMatch(R"(<ability powerName="Ping"/>)");
    ASSERT_TRUE(player->activateAbility("Ping", board.get(), row.get(), 1));
    EXPECT_TRUE(banners(*game).empty());
    game->isLoadingData = false;
    ASSERT_TRUE(player->activateAbility("Ping", board.get(), row.get(), 1));
    EXPECT_EQ(banners(*game), std::vector<std::string>{"fast:Ping x2"});
}

// An automatic power's banner plays its first 29 frames unseen, then whole; a pressed one shows.
TEST_F(AbilityTest, AnAutomaticPowersBannerIsAddedHiddenAndShowsLate) {
    auto game = liveBattle();
    startMatch(R"(<ability powerName="Surge" auto="1" cost="0"/><ability powerName="Press"/>)");
    // The automatic route into a power; activateAbility below is the pressed one.
    // children().back() gives the latest child, so each banner has to be picked up before the next
    // is added.
    player->getAbilityByName("Surge")->startOfTurnAction(*player, board.get(), row.get(), 3);
    auto automatic = std::dynamic_pointer_cast<platform::MovieClip>(game->children().back());
    ASSERT_TRUE(player->activateAbility("Press", board.get(), row.get(), 1));
    auto pressed = game->children().back();
    ASSERT_EQ(banners(*game), (std::vector<std::string>{"full:Surge", "full:Press"}));
    EXPECT_FALSE(automatic->visible());
    EXPECT_TRUE(pressed->visible());
    // 28 frames leave it hidden and the 29th reveals it. A current frame of 1 at that point shows
    // that the banner starts over and does not carry on from where it was.
    runFrames(28);
    EXPECT_FALSE(automatic->visible());
    runFrames(1);
    EXPECT_TRUE(automatic->visible());
    EXPECT_EQ(automatic->currentFrame(), 1);
}

TEST_F(AbilityTest, CostIsTheThresholdAndActivationCostWhatIsTaken) {
    // Energy is compared with cost, and activationCost is what gets deducted: 5000 - 3800 = 1200.
    // When the deduction exceeds the energy, as with 3000 against 8675309, the result stops at 0.
    // An activationCost of 0 does not lift the threshold, so 499 against 500 is still refused.
    struct Case {
        const char* attributes;
        double energy;
        bool activates;
        double energyLeft;
    } cases[] = {
        {R"(cost="5000" activationCost="3800")", 4999, false, 4999},
        {R"(cost="5000" activationCost="3800")", 5000, true, 1200},
        {R"(cost="100" activationCost="8675309")", 3000, true, 0},
        {R"(cost="500" activationCost="0")", 499, false, 499},
        {R"(cost="500" activationCost="0")", 500, true, 500},
    };
    for (const auto& c : cases) {
        startMatch(std::string(R"(<ability powerName="P" )") + c.attributes + "/>");
        player->curEnergy = c.energy;
        EXPECT_EQ(player->activateAbility("P", board.get(), row.get(), 1), c.activates)
            << c.attributes << " at " << c.energy;
        EXPECT_EQ(player->curEnergy, c.energyLeft) << c.attributes << " at " << c.energy;
    }
}

TEST_F(AbilityTest, EnemyEnergyIsTakenButNeverBelowZero) {
    // The result is bounded at both ends: 500 - 750 stops at 0, and 5500 + 900 = 6400 is held at
    // 6000.
    struct Case {
        const char* amount;
        double before;
        double after;
    } cases[] = {
        {"-8675309", 5000, 0}, {"-750", 2000, 1250}, {"-750", 500, 0}, {"900", 5500, 6000}};
    for (const auto& c : cases) {
        startMatch(std::string(R"(<ability powerName="Drain" enemyAddEnergy=")") + c.amount +
                   R"("/>)");
        enemy->curEnergy = c.before;
        ASSERT_TRUE(player->activateAbility("Drain", board.get(), row.get(), 1));
        EXPECT_EQ(enemy->curEnergy, c.after) << c.amount << " from " << c.before;
    }
}

TEST_F(AbilityTest, SelfDamageScalesWithTheHealthFactor) {
    startMatch(R"(<ability powerName="Mend" selfDamage="750"/><ability powerName="Burn" )"
               R"(selfDamage="-100"/>)");
    // The factor of 2 also scales what powers do to health: 750 x 2 = 1500 is added, then 100 x 2
    // = 200 is taken away. The sign is easy to misread, as a positive selfDamage raises health.
    player->adjustMaxHealth(2);
    player->setCurHealth(10000);
    ASSERT_TRUE(player->activateAbility("Mend", board.get(), row.get(), 1));
    EXPECT_EQ(player->curHealth, 11500);
    ASSERT_TRUE(player->activateAbility("Burn", board.get(), row.get(), 1));
    EXPECT_EQ(player->curHealth, 11300);
}

TEST_F(AbilityTest, ExtraWordsGrowPerActivationAndANearUnlimitedCountDoesNotWrap) {
    startMatch(R"(<ability powerName="Twin" wordCount="2"/>)"
               R"(<ability powerName="Barrage" wordCount="8675309"/>)");
    EXPECT_EQ(player->availableTurns(), 1);
    ASSERT_TRUE(player->activateAbility("Twin", board.get(), row.get(), 1));
    // Each activation adds wordCount - 1 to the single turn a player starts with, so a wordCount
    // of 2 makes 1 + 1 = 2.
    EXPECT_EQ(player->availableTurns(), 2);
    ASSERT_TRUE(player->activateAbility("Barrage", board.get(), row.get(), 1));
    EXPECT_EQ(player->availableTurns(), 2 + 8675308);
    // 300 x 8675308 = 2602592400 lies above the 32-bit maximum of 2147483647. extraTurns has to
    // return it whole, and availableTurns then holds the sum at that maximum. The LL suffix keeps
    // the expected product itself from overflowing.
    player->getAbilityByName("Barrage")->activationCount = 300;
    EXPECT_EQ(player->getAbilityByName("Barrage")->extraTurns(), 300LL * 8675308);
    EXPECT_EQ(player->availableTurns(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(AbilityTest, ActivationsStopAtTheLimitWithNothingChanged) {
    startMatch(R"(<ability powerName="Once" cost="10" maxActivations="1" addDamage="100"/>)");
    player->curEnergy = 1000;
    ASSERT_TRUE(player->activateAbility("Once", board.get(), row.get(), 1));
    // Notes the first draw after seed 42, then rewinds to the same seed. Had the refused call
    // seeded the generator with its 5, the draw after it would not match.
    PseudoRandom::seedRnd(42);
    const double next = PseudoRandom::rnd();
    PseudoRandom::seedRnd(42);
    EXPECT_FALSE(player->activateAbility("Once", board.get(), row.get(), 5));
    EXPECT_EQ(PseudoRandom::rnd(), next) << "a refused activation does not seed the generator";
    EXPECT_EQ(player->curEnergy, 990);

    auto once = player->getAbilityByName("Once");
    // Goes straight to applyAbility to show that the limit holds there too: energy stays at 1000 -
    // 10 = 990 and the damage bonus at 100, not 200.
    once->applyAbility(*player, board.get(), row.get());
    EXPECT_EQ(once->activationCount, 1);
    EXPECT_EQ(player->curEnergy, 990);
    EXPECT_EQ(player->tempDamageAdd(), 100);
}

TEST_F(AbilityTest, AutomaticPowersActivateOnceAtTheStartOfTheTurnWithAFreshSeed) {
    startMatch(R"(<ability powerName="Idle" auto="1" cost="9999"/>)"
               R"(<ability powerName="Overdrive" auto="1" cost="500" activationCost="0" )"
               R"(maxActivations="1"/>)"
               R"(<ability powerName="Manual" cost="0"/>)");
    platform::runtime().setRandomSource([] { return 0.5; });
    player->curEnergy = 500;
    auto overdrive = player->getAbilityByName("Overdrive");
    // The return value is the seed used, or -1 when the power did not activate. No seed is passed
    // here, so one is drawn from the source fixed at 0.5.
    EXPECT_EQ(overdrive->startOfTurnAction(*player, board.get(), row.get()), 493827161);
    EXPECT_EQ(overdrive->activationCount, 1);
    EXPECT_EQ(player->curEnergy, 500);
    EXPECT_EQ(playerRobot->queued, std::vector<std::string>{"Overdrive"});
    // Three different refusals follow: this power has used up its single activation, Idle costs
    // 9999 against 500 energy, and Manual is not automatic, so even an explicit seed does not
    // start it.
    EXPECT_EQ(overdrive->startOfTurnAction(*player, board.get(), row.get()), -1);
    EXPECT_EQ(player->getAbilityByName("Idle")->startOfTurnAction(*player, board.get(), row.get()),
              -1);
    EXPECT_EQ(
        player->getAbilityByName("Manual")->startOfTurnAction(*player, board.get(), row.get(), 9),
        -1);

    // Activation finds a power by name, so the automatic one at index 1 leads to its namesake at
    // index 0, whose cost of 9999 is not met.
    startMatch(R"(<ability powerName="Twin" cost="9999"/><ability powerName="Twin" auto="1"/>)");
    EXPECT_EQ(player->getAbilityByIndex(1)->startOfTurnAction(*player, board.get(), row.get(), 9),
              -1)
        << "the first power of the name refuses, so nothing is recorded";
    EXPECT_EQ(player->getAbilityByIndex(1)->activationCount, 0);

    overdrive = player->getAbilityByIndex(1);
    player->setCurHealth(0);
    EXPECT_EQ(overdrive->startOfTurnAction(*player, board.get(), row.get(), 9), -1);
}

TEST_F(AbilityTest, SeedsRunFromOneToTheTopOfTheRangeAndAreNeverZero) {
    startMatch(R"(<ability powerName="Overdrive" auto="1" cost="0"/>)");
    std::vector<double> draws = {0, 0.5, 0.9999999999, 0};
    // Hands out the listed numbers in order, then 0.5 once they run out. It is installed after
    // startMatch, so building the match cannot use up any of them.
    platform::runtime().setRandomSource([&] {
        const double r = draws.empty() ? 0.5 : draws.front();
        if (!draws.empty()) draws.erase(draws.begin());
        return r;
    });
    // The draw of 0 must still give 1. Halfway, 0.5 x 987654321 = 493827160.5 comes out as
    // 493827161, and a draw just below 1 gives the top value, 987654321.
    EXPECT_EQ(Ability::drawSeed(), 1);
    EXPECT_EQ(Ability::drawSeed(), 493827161);
    EXPECT_EQ(Ability::drawSeed(), 987654321);
    // An automatic power draws its own seed the same way.
    EXPECT_EQ(player->getAbilityByIndex(0)->startOfTurnAction(*player, board.get(), row.get()), 1);
}

TEST_F(AbilityTest, FlagsOfTheOwnerAndTheComputerAreSetOnActivation) {
    startMatch(R"(<ability powerName="Flags" energyToHealth="1" energyToAttack="1" )"
               R"(displayExtendedInfo="1" aiRecalculateWord="1"/>)");
    ASSERT_TRUE(player->activateAbility("Flags", board.get(), row.get(), 1));
    EXPECT_TRUE(player->tempEnergyToHealth);
    EXPECT_TRUE(player->tempEnergyToAttack);
    EXPECT_TRUE(player->displayExtendedInfo);
    // This flag is static on BattleScreen and not part of the player, so the reset checks below
    // leave it out.
    EXPECT_TRUE(BattleScreen::AI_FORCE_RECALCULATE);
    EXPECT_TRUE(player->getAbilityByName("Flags")->isActive);
    player->resetTemporaryAdjustments();
    EXPECT_FALSE(player->tempEnergyToHealth || player->tempEnergyToAttack ||
                 player->displayExtendedInfo);
    EXPECT_FALSE(player->getAbilityByName("Flags")->isActive);
}

TEST_F(AbilityTest, ResetModifiersClearsTheBoard) {
    startMatch(R"(<ability powerName="Purge" resetModifiers="1"/>)");
    layOut("nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn");
    board->updateTileModifier(*board->GetTile(3), modifier("poison"));
    board->updateTileModifier(*board->GetTile(9), modifier("freeze"));
    ASSERT_TRUE(player->activateAbility("Purge", board.get(), row.get(), 1));
    EXPECT_FALSE(board->GetTile(3)->currentTileModifier());
    EXPECT_FALSE(board->GetTile(9)->currentTileModifier());
    // Clearing a modifier must also leave the tile with its plain id, not only without the
    // modifier object.
    EXPECT_EQ(board->GetTile(9)->id, "normal");
}

// Each board method, applied through a power at its moment, changes the board, and the same moves
// with the same seed on the same board repeat every change.
TEST_F(AbilityTest, EachBoardMethodReproducesFromItsSeed) {
    // Mixes plain tiles, power tiles and tiles of both sides, so that every method in the table
    // finds something to change.
    const std::string layout = "rrrrrr"
                               "nnnnnn"
                               "nSGERn"
                               "nnnnnn"
                               "nnnnnn"
                               "bbbbbb";
    // convertNormalToPowerTiles and byLetter need a colon in their modifier text, such as
    // "weaken:AEIOU", with the letters listed after it. The last field says whether activation
    // alone must already raise AI_FORCE_RECALCULATE.
    struct Case {
        const char* method;
        const char* modifier;
        bool recalculates;
    } cases[] = {
        {"convertNormalToPowerTiles", "n:S,G,E,R", false},
        {"useable", "poison", true},
        {"unowned", "amplify", false},
        {"owned", "freeze", false},
        {"byLetter", "weaken:AEIOU", true},
        {"useablePostAction", "repair", false},
        {"vowelPostAction", "overcharge", false},
        {"captureRandomAdjacentToPlayerOwned", "", false},
        {"used", "bomb", false},
    };
    for (const auto& c : cases) {
        const auto play = [&](std::int32_t seed) {
            // A new match and layout per call, so that the second play starts from the same state
            // as the first.
            startMatch(std::string(R"(<ability powerName="P" tileModifierCount="3" tileMethod=")") +
                       c.method + R"(" tileModifier=")" + c.modifier + R"("/>)");
            layOut(layout);
            for (int p : {13, 20, 27})
                board->SetVacant(p, true);
            // The flag is static, so a value left by an earlier play would otherwise carry over
            // into this check.
            BattleScreen::AI_FORCE_RECALCULATE = false;
            EXPECT_TRUE(player->activateAbility("P", board.get(), row.get(), seed)) << c.method;
            EXPECT_EQ(BattleScreen::AI_FORCE_RECALCULATE, c.recalculates) << c.method;
            const std::string afterActivation = boardState();
            // Some methods wait for these later steps, so the board is recorded both before and
            // after them.
            player->endOfAttackActions(board.get());
            player->endOfTurnActions(board.get());
            return afterActivation + "| " + boardState();
        };
        const std::string untouched = [&] {
            layOut(layout);
            return boardState();
        }();
        const std::string first = play(123456);
        // Looks only at the snapshot behind the separator, since a method that acts late may leave
        // the first one unchanged.
        EXPECT_NE(first.substr(first.find("| ") + 2), untouched) << c.method << " changed nothing";
        EXPECT_EQ(play(123456), first) << c.method;
    }
}

TEST_F(AbilityTest, CaptureMarksTheOwnersTileActionAndActsAtTheEndOfTheTurn) {
    startMatch(R"(<ability powerName="Grab" tileMethod="captureRandomAdjacentToPlayerOwned"/>)");
    layOut("nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnbbbbbb");
    ASSERT_TRUE(player->activateAbility("Grab", board.get(), row.get(), 1));
    ASSERT_TRUE(player->activateAbility("Grab", board.get(), row.get(), 1));
    EXPECT_EQ(player->tempUsedTileAction, "captureRandomAdjacentToPlayerOwned");
    // The six b tiles are the player's, found here under state 2. Both activations only mark the
    // action; the end of the turn then takes two tiles, 6 + 2 = 8.
    EXPECT_EQ(board->GetAllLetters({2}).size(), 6u) << "nothing taken on activation";
    player->endOfTurnActions(board.get());
    EXPECT_EQ(board->GetAllLetters({2}).size(), 8u) << "one capture per activation";
}

TEST_F(AbilityTest, APowerStaysActiveThroughTheOtherSidesTurn) {
    startMatch(R"(<ability powerName="Shield" energyShield="1"/>)",
               R"(<ability powerName="Shield" energyShield="1"/>)");
    ASSERT_TRUE(player->activateAbility("Shield", board.get(), row.get(), 1));
    // Both sides hold a power of the same name, so a reset that reached across to the other side
    // would show up here.
    enemy->resetTemporaryAdjustments();
    EXPECT_TRUE(player->energyShield());
    player->resetTemporaryAdjustments();
    EXPECT_FALSE(player->energyShield());
}

TEST_F(AbilityTest, AMethodWithoutItsSeparatorOrAnUnknownNamePlacesNothing) {
    // The first two lack the colon they need and the third names no known method. The power still
    // activates and returns true; only the board stays as it was, through the end of the turn as
    // well.
    for (const char* attributes : {R"(tileMethod="convertNormalToPowerTiles" tileModifier="S")",
                                   R"(tileMethod="byLetter" tileModifier="poison")",
                                   R"(tileMethod="sideways" tileModifier="poison")"}) {
        startMatch(std::string(R"(<ability powerName="P" )") + attributes + "/>");
        layOut("nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnbbbbbb");
        const std::string before = boardState();
        EXPECT_TRUE(player->activateAbility("P", board.get(), row.get(), 1));
        player->endOfTurnActions(board.get());
        EXPECT_EQ(boardState(), before) << attributes;
    }
}

} // namespace
} // namespace vz::test
