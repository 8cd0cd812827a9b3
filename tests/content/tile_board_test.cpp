/*
 * Tests TileBoard, the 36 tiles of a match, together with the word row linked to it. Tests lay out
 * types and letters from strings, apply one operation and read back types, modifiers, vacancy or
 * health. Operations that choose tiles take their picks from a seeded random source, so the number
 * of picks is checked as well as the outcome: one pick more or less would shift every later choice
 * in a replay. Layout strings run row by row, so position p is column p % 6 of row p / 6.
 */
#include "content/GameMain.hpp"
#include "content/tile_fixture.hpp"
#include "platform/renderer.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

// A layout with every type: the top row the opponent's, the bottom row the player's, a blocked
// column on each side of the middle rows and each special type once.
const std::string EVERY_TYPE = "rrrrrr"
                               "xSGERx"
                               "xFQPnx"
                               "xnnnnx"
                               "xnnnnx"
                               "bbbbbb";

class TileBoardTest : public TileFixture {
protected:
    TileBoardTest() {
        board = platform::Library::create<TileBoard>("tileboardClass");
        row = std::make_shared<WordBoard>();
        row->Initialize();
        // The row is linked before the tests place anything, because placing modifiers by random
        // pick without one throws.
        board->linkedWordboard = row;
        board->initialize();
        stage().addChild(board);
    }

    void layOut(const std::string& layout,
                const std::string& letters = "abcdefghijklmnopqrstuvwxyzabcdefghij") {
        // The types go in first. setLetter gives a type to untyped tiles only, so its "n" then
        // leaves the layout as it is, and the final false writes the letter whether or not the
        // tile is vacant.
        board->setTileTypesFromSaveGame(layout);
        for (int p = 0; p < 36; ++p)
            board->setLetter(letters.substr(p, 1), 100, "n", p, false);
    }

    std::vector<int> withModifier(const std::string& id) const {
        std::vector<int> positions;
        for (const auto& tile : board->tileArray()) {
            // A tile without a modifier has a null pointer here and is skipped. Positions come out
            // in ascending order, so tests can compare them with sorted lists.
            const auto& m = tile->currentTileModifier();
            if (m && m->id == id) positions.push_back(tile->currentPosition);
        }
        return positions;
    }

    std::shared_ptr<TileBoard> board;
    std::shared_ptr<WordBoard> row;
    std::shared_ptr<Character> player = character(2);
    std::shared_ptr<Character> enemy = character(1);
};

TEST_F(TileBoardTest, InitializeMakesThirtySixNumberedUntypedTiles) {
    // The fixture has already initialized the board, so this is a second call. It must leave 36
    // tiles among the children and not 72, which the count at the end checks.
    board->initialize();
    ASSERT_EQ(board->tileArray().size(), 36u);
    for (int p : {0, 7, 35}) {
        auto tile = board->child<Tile>("tile" + std::to_string(p));
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile, board->GetTile(p));
        EXPECT_EQ(tile->currentPosition, p);
        // Tiles are 76 apart: tile 7 is column 1 of row 1 and sits at 76, 76, while tile 35 sits
        // at 380, 380.
        EXPECT_EQ(tile->x(), p % 6 * 76);
        EXPECT_EQ(tile->y(), p / 6 * 76);
        EXPECT_EQ(tile->currentLetter, std::to_string(p));
        EXPECT_FALSE(tile->id);
    }
    int tiles = 0;
    for (const auto& child : board->children())
        tiles += dynamic_cast<Tile*>(child.get()) != nullptr;
    EXPECT_EQ(tiles, 36);
}

TEST_F(TileBoardTest, LayoutsRoundTripAndBadOnesChangeNothing) {
    layOut(EVERY_TYPE);
    EXPECT_EQ(board->getAllTileTypes(), EVERY_TYPE);
    std::string unknown = EVERY_TYPE;
    unknown[20] = '?';
    // One letter too few, one too many, and a full-length layout with an unknown letter. Each
    // throws and leaves the types as they were.
    for (const std::string& bad : {EVERY_TYPE.substr(0, 35), EVERY_TYPE + "n", unknown}) {
        EXPECT_THROW(board->setTileTypesFromSaveGame(bad), std::invalid_argument);
        EXPECT_EQ(board->getAllTileTypes(), EVERY_TYPE);
    }
}

TEST_F(TileBoardTest, SetLetterTypesOnlyUntypedTilesAndRespectsVacancy) {
    // The first call meets an untyped tile and makes it gold. The second finds a type and ignores
    // "S", and its value of 0 keeps the 300 already there.
    board->setLetter("q", 300, "G", 3, false);
    EXPECT_EQ(board->GetTile(3)->id, "gold");
    board->setLetter("z", 0, "S", 3, false);
    EXPECT_EQ(board->GetTile(3)->id, "gold");
    EXPECT_EQ(board->GetTile(3)->currentValue, 300);
    // With the last argument true a letter goes only into a vacant tile, so "y" is refused at
    // first. Once accepted, it ends the vacancy.
    board->setLetter("y", 200, "n", 3, true);
    EXPECT_EQ(board->GetTile(3)->currentLetter, "z");
    board->SetVacant(3, true);
    board->setLetter("y", 200, "n", 3, true);
    EXPECT_EQ(board->GetTile(3)->currentLetter, "y");
    EXPECT_FALSE(board->GetTile(3)->isVacant);
}

TEST_F(TileBoardTest, LetterQueries) {
    layOut(EVERY_TYPE);
    board->SetVacant(14, true);
    EXPECT_EQ(board->GetTileLetter(14, true), "!"); // vacant
    EXPECT_EQ(board->GetTileLetter(6, true), "!");  // blocked
    EXPECT_EQ(board->GetTileLetter(0, true), "!");  // the other side's
    EXPECT_EQ(board->GetTileLetter(0, false), "a");
    EXPECT_EQ(board->GetTileLetter(30, true), "e");
    EXPECT_EQ(board->GetTileLetter(7, false), "h");

    // The player's pool: neutral and own tiles, not vacant, upper case.
    EXPECT_EQ(board->GetAllLetters(), "HIJKNPQTUVWZABCEFGHIJ");
    // Owner 0 is neutral and 1 the opponent. The second argument lets vacant tiles in, so tile 14
    // counts again: 16 + 6 = 22.
    EXPECT_EQ(board->GetAllLetters({0, 1}, true).size(), 22u);

    board->GetTile(7)->setCurrentTileModifier(modifier("freeze"));
    // The third argument decides about frozen tiles: all 16 neutral tiles with it, 15 without tile
    // 7.
    EXPECT_EQ(board->GetAllLetters({0}, true, true).size(), 16u);
    EXPECT_EQ(board->GetAllLetters({0}, true, false).size(), 15u);
}

TEST_F(TileBoardTest, SetAllLettersFillsPlayableTilesInOrder) {
    layOut(EVERY_TYPE);
    GameMain game;
    const std::string all = board->GetAllLetters({0, 1, 2}, true, true);
    // Of the 36 tiles, the 8 blocked ones take no letter.
    ASSERT_EQ(all.size(), 28u);
    board->setAllLetters(std::string(26, 'Z'), game);
    // The letters go to playable tiles by position: 6 in the top row, 16 in the middle, then 30 to
    // 33. Tiles 34 and 35 get none; they end up with an empty letter, worth 100, and add nothing
    // to this string.
    EXPECT_EQ(board->GetAllLetters({0, 1, 2}, true, true), std::string(26, 'Z'));
    EXPECT_EQ(board->GetTile(34)->currentLetter, "");
    EXPECT_EQ(board->GetTile(34)->currentValue, 100);
    EXPECT_EQ(board->GetTile(6)->currentLetter, "g");
    // An empty string changes nothing, so tile 0 keeps its Z.
    board->setAllLetters("", game);
    EXPECT_EQ(board->GetTile(0)->currentLetter, "Z");
}

TEST_F(TileBoardTest, EnableTilesNeverActivatesBlockedTiles) {
    layOut(EVERY_TYPE);
    board->enableTiles(true);
    EXPECT_FALSE(board->GetTile(6)->isActive());
    EXPECT_TRUE(board->GetTile(7)->isActive());
    // The board remembers the flag; resetTileModifiers uses it to bring tiles back to the right
    // state.
    EXPECT_TRUE(board->currentEnableStatus);
    board->enableTiles(false);
    EXPECT_FALSE(board->GetTile(7)->isActive());
}

TEST_F(TileBoardTest, SelectionByOwnerAndTheFirstSlotRule) {
    layOut(EVERY_TYPE);
    EXPECT_TRUE(board->GetTile(20)->canSelect(*player, *board));
    EXPECT_TRUE(board->GetTile(30)->canSelect(*player, *board));
    EXPECT_FALSE(board->GetTile(0)->canSelect(*player, *board));
    EXPECT_TRUE(board->GetTile(0)->canSelect(*enemy, *board));
    // The permission lies with the character and not with the tile, so it opens the opponent's
    // tiles to this player alone.
    player->canUseEnemyTiles = true;
    EXPECT_TRUE(board->GetTile(0)->canSelect(*player, *board));
    // Outside a battle a refusal draws no mark.
    EXPECT_FALSE(board->GetTile(30)->canSelect(*enemy, *board));
    EXPECT_EQ(childrenNamed(*board->GetTile(30), "tileXEffect"), 0);

    // The mark and the error sound need a battle in progress, so the refusals below can be counted
    // from here on.
    liveBattle();
    // Tile 21 is marked before tile 8, yet the required first letter is that of the lower
    // position, "i". Either marked tile may still start the word; tile 20 is refused, with one
    // mark and one sound.
    for (int p : {21, 8}) {
        board->updateTileModifier(*board->GetTile(p), modifier("firstSlot"));
    }
    EXPECT_EQ(board->mustBeginWith(), "i");
    EXPECT_TRUE(board->GetTile(8)->canSelect(*player, *board));
    EXPECT_TRUE(board->GetTile(21)->canSelect(*player, *board));
    EXPECT_FALSE(board->GetTile(20)->canSelect(*player, *board));
    EXPECT_EQ(childrenNamed(*board->GetTile(20), "tileXEffect"), 1);
    EXPECT_EQ(errorSounds(), 1);

    // A vacant tile is refused without a mark. It also satisfies the first-slot rule: tile 20 can
    // be chosen now, although tile 21 still carries the modifier and its "v" is what mustBeginWith
    // reports.
    board->SetVacant(8, true);
    EXPECT_FALSE(board->GetTile(8)->canSelect(*player, *board));
    EXPECT_EQ(childrenNamed(*board->GetTile(8), "tileXEffect"), 0);
    EXPECT_EQ(board->mustBeginWith(), "v");
    EXPECT_TRUE(board->GetTile(20)->canSelect(*player, *board));

    // In replay mode the refusal itself stays the same, but no mark is drawn and the sound count
    // remains at 1.
    BattleScreen::CURRENT_GAME->replayMode = true;
    EXPECT_FALSE(board->GetTile(30)->canSelect(*enemy, *board));
    EXPECT_EQ(childrenNamed(*board->GetTile(30), "tileXEffect"), 0);
    EXPECT_EQ(errorSounds(), 1);
}

TEST_F(TileBoardTest, PlacementPicksCountedAndFiltered) {
    layOut(EVERY_TYPE);
    // Candidates of the vowel effect: playable tiles whose letter is a vowel, or empty.
    board->GetTile(13)->setLetter("");
    std::vector<int> vowels;
    for (const auto& tile : board->tileArray()) {
        const std::string& l = tile->currentLetter;
        if (tile->owner() != -1 && (l.empty() || std::string("aeiou").find(l) != std::string::npos))
            vowels.push_back(tile->currentPosition);
    }
    ASSERT_EQ(vowels.size(), 9u);
    // A count of -1 means every candidate. Each still costs one pick, so nine tiles take nine
    // picks although the outcome does not depend on chance.
    EXPECT_EQ(
        drawsMade(11,
                  [&] { board->modifyUseableTiles("poison", -1, player, enemy, false, "AEIOU"); }),
        9);
    EXPECT_EQ(withModifier("poison"), vowels);

    EXPECT_EQ(drawsMade(5, [&] { board->modifyOwnedTiles("weaken", 3, player, enemy); }), 3);
    EXPECT_EQ(withModifier("weaken").size(), 3u);

    // Unowned only: the neutral tiles; count above the number of candidates.
    layOut("xxxxxx"
           "xxxxxx"
           "xxnnxx"
           "xxxxxx"
           "xxxxxx"
           "rrrbbb");
    // Three are asked for but only tiles 14 and 15 are neutral, so the picking stops after two.
    EXPECT_EQ(drawsMade(3, [&] { board->modifyUseableTiles("amplify", 3, player, enemy, true); }),
              2);
    EXPECT_EQ(withModifier("amplify"), (std::vector<int>{14, 15}));
    EXPECT_EQ(row->length(), 0);

    board->SetVacant(30, true);
    board->SetVacant(14, true);
    // Used tiles are the vacant ones. All of them get the modifier, so no pick is made, and at
    // tile 14 the repair takes the place of the amplify.
    EXPECT_EQ(drawsMade(3, [&] { board->modifyUsedTiles("repair", player, enemy); }), 0);
    EXPECT_EQ(withModifier("repair"), (std::vector<int>{14, 30}));
    EXPECT_EQ(board->GetTile(14)->currentTileModifier()->user(), player);
    EXPECT_EQ(board->GetTile(14)->currentTileModifier()->target(), enemy);
}

TEST_F(TileBoardTest, UnknownModifierOrMissingRowPlacesNothing) {
    layOut(EVERY_TYPE);
    // With a count of -1 the unknown id is refused before any pick. With a count of 2 one pick has
    // been made by the time the exception comes. Both numbers matter to the random sequence that
    // follows.
    EXPECT_EQ(drawsMade(4,
                        [&] {
                            EXPECT_THROW(board->modifyUseableTiles("nope", -1, player, enemy),
                                         std::invalid_argument);
                        }),
              0);
    EXPECT_EQ(drawsMade(4,
                        [&] {
                            EXPECT_THROW(board->modifyUseableTiles("nope", 2, player, enemy),
                                         std::invalid_argument);
                        }),
              1);
    // A vacant tile gives modifyUsedTiles something to work on, so that it gets as far as the
    // unknown id.
    board->SetVacant(20, true);
    EXPECT_THROW(board->modifyUsedTiles("nope", player, enemy), std::invalid_argument);
    board->linkedWordboard.reset();
    EXPECT_THROW(board->modifyUseableTiles("poison", 1, player, enemy), std::logic_error);
    for (const auto& tile : board->tileArray())
        EXPECT_FALSE(tile->currentTileModifier());
}

TEST_F(TileBoardTest, ConversionReusesItsCandidatesAndCostsTwoPicksPerStep) {
    layOut("xxxxxx"
           "xxxxxx"
           "xxnxxx"
           "xxxxxx"
           "xxxxxx"
           "rrrbbb");
    board->GetTile(14)->setCurrentTileModifier(modifier("amplify"));
    // Each of the three steps picks a tile and then a type, 3 x 2 = 6. The single candidate stays
    // in the list after its conversion, so all steps land on tile 14, whose amplify is lost with
    // the change of type.
    EXPECT_EQ(drawsMade(9, [&] { board->convertNormalToSpecial(3, {"n"}, {"S", "G", "E"}); }), 6);
    EXPECT_NE(board->GetTile(14)->id, "normal");
    EXPECT_FALSE(board->GetTile(14)->currentTileModifier());

    layOut("xxxxxx"
           "xxxxxx"
           "xxxxxx"
           "xxxxxx"
           "xxxxxx"
           "rrrbbb");
    // Without a candidate no step runs, so no pick is used and the layout stays as it was.
    EXPECT_EQ(drawsMade(9, [&] { board->convertNormalToSpecial(3, {}, {"S"}); }), 0);
    EXPECT_EQ(board->getAllTileTypes(), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxrrrbbb");
}

TEST_F(TileBoardTest, CaptureTakesATileNextToTheCapturer) {
    // Capturing compares the capturer with the current player, so this is set before any capture.
    BattleScreen::CURRENT_PLAYER = player;
    // The player's tile at 11 ends a row: 12 (start of the next row) is not its neighbour.
    layOut("xxxxxx"
           "xxxxnb"
           "nxxxxx"
           "xxxxxx"
           "xxxxxx"
           "xxxxxx");
    // In plain numbers 11 + 1 is 12, but that tile lies at the other edge of the next row. Tile 10
    // is the one neutral neighbour, and choosing it costs one pick.
    EXPECT_EQ(drawsMade(2, [&] { board->captureAdjacentTile(player); }), 1);
    EXPECT_EQ(board->GetTile(10)->id, "blue");
    EXPECT_EQ(board->GetTile(12)->id, "normal");

    // Nothing of the capturer's: a random candidate, two picks.
    layOut("xxxxxx"
           "xxxxxx"
           "xxnxxx"
           "xxxxxx"
           "xxxxxx"
           "xxxxxx");
    // The opponent owns no tile here, so the capture falls back to any neutral tile. That path
    // uses two picks even with one candidate, against one pick for the path through a neighbour.
    EXPECT_EQ(drawsMade(2, [&] { board->captureAdjacentTile(enemy); }), 2);
    EXPECT_EQ(board->GetTile(14)->id, "red");

    // No candidate at all.
    layOut(std::string(30, 'x') + "rrrrrr");
    EXPECT_EQ(drawsMade(2, [&] { board->captureAdjacentTile(enemy); }), 0);

    // Inverted: the local player captures with "r", which the tile turns into "blue".
    Tile::INVERT_OWNED_TILES = true;
    layOut("xxxxxx"
           "xxxxxx"
           "xxrnxx"
           "xxxxxx"
           "xxxxxx"
           "xxxxxx");
    ASSERT_EQ(board->GetTile(14)->id, "blue");
    board->GetTile(15)->setCurrentTileModifier(modifier("amplify"));
    // Tile 15 is the neighbour of the inverted tile 14. It turns blue like any capture by the
    // local player, and its amplify goes with the old type.
    board->captureAdjacentTile(player);
    EXPECT_EQ(board->GetTile(15)->id, "blue");
    EXPECT_FALSE(board->GetTile(15)->currentTileModifier());
}

TEST_F(TileBoardTest, FiredWordCostsAndDropsModifiersThatDoNotPersist) {
    layOut(EVERY_TYPE);
    auto speller = character(
        2, R"(<damage type="virus" modifier="0.5"/><damage type="restore" modifier="1"/>)");
    // The factor multiplies gains and losses alike once the damage modifier has been applied.
    speller->healthFactor = 2;
    board->updateTileModifier(*board->GetTile(20), modifier("poison"));
    board->updateTileModifier(*board->GetTile(21), modifier("repair"));
    board->updateTileModifier(*board->GetTile(22), modifier("poison"));
    // Poison sits on tiles 20 and 22, but only 20 and 21 go into the word. Tile 22 stays on the
    // board unused, so its poison must neither cost health nor disappear.
    for (int p : {20, 21}) {
        row->PushTile(*board->GetTile(p), false);
        board->SetVacant(p, true);
    }
    board->cancelUsedTileModifiers(*speller);
    // Poison floor(-60 x 0.5) x 2, repair +80 x 2.
    EXPECT_EQ(speller->curHealth, HEALTH - 60 + 160);
    EXPECT_FALSE(board->GetTile(20)->currentTileModifier());
    EXPECT_TRUE(board->GetTile(21)->currentTileModifier());
    EXPECT_TRUE(board->GetTile(22)->currentTileModifier());
    // The tile in the word row keeps its modifier, although the board tile it was made from has
    // lost its own.
    EXPECT_TRUE(row->tileArray()[0]->currentTileModifier());
}

TEST_F(TileBoardTest, ResetReturnsMimicsAndReappliesTheEnableFlag) {
    layOut(EVERY_TYPE);
    board->enableTiles(true);
    // The row's copy is made before the freeze, yet it ends up with the same modifier object as
    // the board tile, since updateTileModifier passes the change on to the row.
    row->PushTile(*board->GetTile(7), false);
    board->updateTileModifier(*board->GetTile(7), modifier("freeze"));
    EXPECT_EQ(board->GetTile(7)->id, "blocked");
    EXPECT_EQ(row->tileArray()[0]->currentTileModifier(), board->GetTile(7)->currentTileModifier());
    board->updateTileModifier(*board->GetTile(8), modifier("bomb"));
    board->resetTileModifiers();
    // Freezing hid the silver type behind "blocked". The reset brings the type back and makes the
    // tile active again, because enableTiles(true) was the last setting.
    EXPECT_EQ(board->GetTile(7)->id, "silver");
    EXPECT_TRUE(board->GetTile(7)->isActive());
    EXPECT_FALSE(row->tileArray()[0]->currentTileModifier());
    EXPECT_TRUE(withModifier("bomb").empty());
}

TEST_F(TileBoardTest, ChangeOfTurnCountsDownEveryTile) {
    layOut(EVERY_TYPE);
    board->updateTileModifier(*board->GetTile(3), modifier("fuse"));
    board->updateTileModifier(*board->GetTile(4), modifier("amplify"));
    board->updateModifiers();
    // One change of turn is enough for a fuse to become a bomb on the same tile. After the second
    // the bomb stands at 2, and the amplify has run out.
    EXPECT_EQ(withModifier("bomb"), std::vector<int>{3});
    board->updateModifiers();
    EXPECT_TRUE(withModifier("amplify").empty());
    EXPECT_EQ(board->GetTile(3)->currentTileModifier()->countdown, 2);
}

TEST_F(TileBoardTest, PreviewClicksToggleVacancyOrCycleTypes) {
    layOut(EVERY_TYPE);
    // With true, the letters are cleared and a click makes a tile vacant. Without the argument, as
    // for the second board below, a click moves the tile on to its next type, here from S to G.
    board->characterSelectSetup(true);
    EXPECT_EQ(board->GetTile(0)->currentLetter, "");
    board->GetTile(7)->dispatchEvent(platform::Event(ButtonClass::BUTTON_CLICK));
    EXPECT_TRUE(board->GetTile(7)->isVacant);

    auto preview = platform::Library::create<TileBoard>("tileboardClass");
    preview->initialize();
    preview->setTileTypesFromSaveGame(EVERY_TYPE);
    preview->characterSelectSetup();
    preview->GetTile(7)->dispatchEvent(platform::Event(ButtonClass::BUTTON_CLICK));
    EXPECT_EQ(preview->GetTile(7)->tag, "G");
}

// The seeded operations of a turn sequence, as a power and the end-of-turn effects make them.
std::string playSequence(TileBoard& board, const std::shared_ptr<Character>& player,
                         const std::shared_ptr<Character>& enemy) {
    // All operations below draw from one generator, so their order and the number of picks in each
    // are part of the result. Seeding here makes two runs comparable.
    PseudoRandom::seedRnd(424242);
    board.modifyUseableTiles("bomb", 3, player, enemy);
    board.convertNormalToSpecial(2, {"n"}, {"S", "G", "Q"});
    board.captureAdjacentTile(player);
    board.updateModifiers();
    board.modifyUseableTiles("poison", 2, enemy, player, false, "AEIOU");
    board.captureAdjacentTile(enemy);
    board.modifyOwnedTiles("weaken", 2, enemy, player);
    for (const auto& tile : board.selectRandomUnusedTiles(3))
        board.SetVacant(tile->currentPosition, true);
    // The three tiles vacated above are the used ones and get a fuse each. The following change of
    // turn turns those fuses into bombs.
    board.modifyUsedTiles("fuse", player, enemy);
    board.updateModifiers();
    std::string state = board.getAllTileTypes() + "|";
    for (const auto& tile : board.tileArray()) {
        const auto& m = tile->currentTileModifier();
        // The text covers the modifier, its countdown and vacancy as well as the types, so that
        // two boards with equal layouts but different effects do not compare equal.
        state += (m ? m->id.value_or("?") + std::to_string(m->countdown) : "-") +
                 (tile->isVacant ? "v" : "") + ",";
    }
    return state;
}

TEST_F(TileBoardTest, ReplayFromTheSameSeedGivesTheSameBoard) {
    BattleScreen::CURRENT_PLAYER = player;
    layOut(EVERY_TYPE);
    const std::string first = playSequence(*board, player, enemy);

    auto again = platform::Library::create<TileBoard>("tileboardClass");
    again->linkedWordboard = std::make_shared<WordBoard>();
    again->initialize();
    again->setTileTypesFromSaveGame(EVERY_TYPE);
    for (int p = 0; p < 36; ++p) {
        // The letters have to match too, because the poison step filters by vowel: other letters
        // would give other candidates and so another choice of tiles.
        again->setLetter(board->GetTile(p)->currentLetter, 100, "n", p, false);
    }
    EXPECT_EQ(playSequence(*again, player, enemy), first);
    // Makes sure that the sequence left visible effects; two boards without any modifier would
    // also compare equal.
    EXPECT_NE(first.find("bomb"), std::string::npos);
}

TEST_F(TileBoardTest, SnapshotOfEveryTypeWithModifiers) {
    auto backdrop = std::make_shared<platform::Sprite>();
    backdrop->graphics().beginFill(0x0B1118);
    backdrop->graphics().drawRect(0, 0, 640, 960);
    backdrop->graphics().endFill();
    // Index 0 puts the backdrop beneath the board that the fixture has already added to the stage.
    stage().addChildAt(backdrop, 0);
    layOut(EVERY_TYPE, "vocabrazorspellsrobotbattlesxyzqwjkm");
    board->setPosition(92, 180);
    const std::pair<int, const char*> placed[] = {{8, "overcharge"}, {15, "bomb"},   {20, "poison"},
                                                  {21, "firstSlot"}, {26, "freeze"}, {31, "repair"},
                                                  {3, "leech"},      {33, "anchor"}};
    for (auto [p, id] : placed)
        board->updateTileModifier(*board->GetTile(p), modifier(id));
    board->SetVacant(13, true);
    for (int p : {9, 16, 32})
        board->GetTile(p)->setLetter(board->GetTile(p)->currentLetter, 100 * p / 4);
    // This row is separate from the one linked to the board and exists to be drawn below it. Its
    // tiles are pushed first and their board tiles made vacant afterwards, the order used for a
    // fired word above.
    auto shown = std::make_shared<WordBoard>();
    shown->Initialize();
    shown->baseY = 680;
    shown->setX(92);
    stage().addChild(shown);
    for (int p : {8, 9, 16, 20}) {
        shown->PushTile(*board->GetTile(p), true);
        board->SetVacant(p, true);
    }
    // Lets the tiles in the row move and the effects play for a while before the picture is taken.
    runFrames(14);
    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    // The test checks that the image could be written; its contents are left for a person to look
    // at.
    EXPECT_TRUE(platform::snapshot(stage(), (dir / "tile-board.png").string()));
}

} // namespace
} // namespace vz::test
