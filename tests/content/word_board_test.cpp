/*
 * Tests the row that takes copies of board tiles as a word is built. The fixture fills a board of
 * 36 normal tiles and links the row to it; each test pushes board positions, then reads back the
 * copies, their layout or their damage and energy hints. The row throws when its length, push or
 * pop is used before Initialize, and the fixture leaves that call to the tests. The tile height
 * adjustment is static, so a push changes it for the copies already in the row too.
 */
#include "content/tile_fixture.hpp"
#include "platform/text_field.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

class WordBoardTest : public TileFixture {
protected:
    WordBoardTest() {
        useTiles(parseOrFail(R"(<tiles>
            <tile tag="n" id="normal" owner="0"/>
            <tile tag="S" id="silver" owner="0" letterMultiplier="1.5"/>
            <tile tag="D" id="ruby" owner="0" letterMultiplier="-0.5" letterEnergyMultiplier="2"/>
            <modifier id="bomb" countdown="3"/></tiles>)"));
        board = platform::Library::create<TileBoard>("tileboardClass");
        board->initialize();
        board->linkedWordboard = row;
        // Letters run a to z and start again at position 26, so position 3 holds "d". The value
        // 200 is the base that the hint tests multiply.
        for (int p = 0; p < 36; ++p)
            board->setLetter(std::string(1, char('a' + p % 26)), 200, "n", p, false);
    }

    std::string readout(int index, const std::string& field) const {
        auto copy = row->tileArray().at(index);
        for (const auto& child : copy->children()) {
            auto clip = std::dynamic_pointer_cast<art::TimelineClip>(child);
            if (clip && clip->art().className() == "tileInfoDisplay") {
                return clip->child<platform::TextField>(field)->text();
            }
        }
        return "<none>";
    }

    // False means either hidden icons or no info display at all, so a test that expects false
    // should also read a hint from the same copy.
    bool iconsShown(int index) const {
        for (const auto& child : row->tileArray().at(index)->children()) {
            auto clip = std::dynamic_pointer_cast<art::TimelineClip>(child);
            if (clip && clip->art().className() == "tileInfoDisplay") {
                return clip->getChildByName("typeIcons")->visible();
            }
        }
        return false;
    }

    void push(std::initializer_list<int> positions, bool showInfo = false) {
        for (int p : positions)
            row->PushTile(*board->GetTile(p), showInfo);
    }

    std::shared_ptr<WordBoard> row = std::make_shared<WordBoard>();
    std::shared_ptr<TileBoard> board;
};

TEST_F(WordBoardTest, UseBeforeInitializeIsAnError) {
    EXPECT_THROW(row->length(), std::logic_error);
    EXPECT_THROW(row->PushTile(*board->GetTile(0), false), std::logic_error);
    EXPECT_THROW(row->PopToTile(nullptr), std::logic_error);
}

TEST_F(WordBoardTest, CopiesStandSideBySideAndTheRowShrinksToFit) {
    row->Initialize();
    // The board tile is vacant, but its copy in the row must not be.
    board->SetVacant(3, true);
    push({3, 7, 1});
    EXPECT_EQ(row->length(), 3);
    EXPECT_EQ(row->getTilePositions(), "3,7,1");
    for (int i = 0; i < 3; ++i) {
        auto copy = row->child<Tile>("wordTile" + std::to_string(i));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy, row->tileArray()[i]);
        EXPECT_EQ(copy, row->getChildAt(i));
        EXPECT_EQ(copy->x(), 76 * i);
        EXPECT_EQ(copy->y(), 4);
        EXPECT_FALSE(copy->isVacant);
    }
    EXPECT_EQ(row->tileArray()[0]->currentLetter, "d");
    // Three copies of 76 make 228, which is under the 400 limit, so the scale stays 1.
    EXPECT_EQ(row->curWidth, 228);
    EXPECT_DOUBLE_EQ(row->scaleX(), 1);
    EXPECT_EQ(row->y(), 50);

    // Six copies make 456, so the row shrinks by 400 / 456, about 0.877. Its height drops from 76
    // to about 66.67, and y moves down by half the loss, 4.67, to keep the row centred on the same
    // line.
    push({10, 11, 12});
    EXPECT_EQ(row->curWidth, 456);
    EXPECT_NEAR(row->scaleFactor, 400.0 / 456, 1e-12);
    EXPECT_NEAR(row->scaleX(), 400.0 / 456, 1e-9);
    EXPECT_NEAR(row->y(), 50 + (76 - 76 * 400.0 / 456) / 2, 1e-9);
    EXPECT_NEAR(row->y() - 50, 4.67, 0.01);
}

TEST_F(WordBoardTest, PopRemovesFromTheTileOnward) {
    row->Initialize();
    EXPECT_TRUE(row->PopToTile(nullptr).empty());
    push({5, 9, 2, 30});
    // Position 33 was not pushed, so nothing is removed; a null tile, by contrast, clears the
    // whole row.
    EXPECT_TRUE(row->PopToTile(board->GetTile(33).get()).empty());
    EXPECT_EQ(row->length(), 4);
    // The given tile goes too, and the removed positions come back in row order.
    EXPECT_EQ(row->PopToTile(board->GetTile(2).get()), (std::vector<std::int32_t>{2, 30}));
    EXPECT_EQ(row->length(), 2);
    EXPECT_EQ(row->curWidth, 152);
    EXPECT_FALSE(row->getChildByName("wordTile2"));
    push({14});
    EXPECT_EQ(row->getTilePositions(), "5,9,14");
    EXPECT_EQ(row->PopToTile(nullptr), (std::vector<std::int32_t>{5, 9, 14}));
    EXPECT_EQ(row->numChildren(), 0);
    EXPECT_EQ(row->length(), 0);
}

TEST_F(WordBoardTest, InitializeEmptiesTheRowAndKeepsItsScale) {
    row->Initialize();
    push({0, 1, 2, 3, 4, 5});
    const double scale = row->scaleX();
    row->Initialize(7);
    EXPECT_EQ(row->numChildren(), 0);
    EXPECT_EQ(row->length(), 0);
    // The emptied row keeps the 400 / 456 scale of its six copies and does not return to 1.
    EXPECT_EQ(row->scaleX(), scale);
}

TEST_F(WordBoardTest, ReadoutShowsSignedNumbersAfterTheFirstCopy) {
    row->Initialize();
    board->GetTile(4)->setByTag("D");
    board->GetTile(5)->setByTag("S");
    push({4, 4, 5}, true);
    // The ruby tile gives 200 * -0.5 = -100 damage and 200 * 2 = 400 energy. Only copies after the
    // first put a plus sign before a positive number.
    EXPECT_EQ(readout(0, "hintDamage"), "-100");
    EXPECT_EQ(readout(0, "hintEnergy"), "400");
    EXPECT_TRUE(iconsShown(0));
    EXPECT_EQ(readout(1, "hintDamage"), "-100");
    EXPECT_EQ(readout(1, "hintEnergy"), "+400");
    EXPECT_FALSE(iconsShown(1));
    EXPECT_EQ(readout(2, "hintDamage"), "+300");
    EXPECT_NEAR(Tile::TILE_HEIGHT_ADJUSTMENT, 39.35, 0.01);
    // The height is 76 for the tile plus the 39.35 adjustment for the hints; the width stays 76.
    EXPECT_NEAR(row->curHeight, 115.35, 0.01);
    EXPECT_EQ(row->tileArray()[2]->width(), 76);

    push({6}, false);
    EXPECT_EQ(Tile::TILE_HEIGHT_ADJUSTMENT, 0);
    EXPECT_EQ(readout(3, "hintDamage"), "<none>");
}

TEST_F(WordBoardTest, ExtendedInfoSetsTheRowsHeight) {
    auto player = character(2);
    player->displayExtendedInfo = true;
    BattleScreen::CURRENT_PLAYER = player;
    row->Initialize();
    push({0, 1, 2, 3, 4, 5, 6}, true);
    // Seven copies are 532 wide, so the scale is about 0.752 and the height about 86.7.
    const double s = 400.0 / (76 * 7);
    EXPECT_NEAR(row->height(), 115.35 * s, 1e-6);
}

TEST_F(WordBoardTest, CopyTakesTheBoardTilesModifierObject) {
    row->Initialize();
    // Position 8 is in the row twice, and the board's change must reach only its first copy.
    push({8, 9, 8});
    auto bomb = modifier("bomb");
    board->updateTileModifier(*board->GetTile(8), bomb);
    EXPECT_EQ(row->tileArray()[0]->currentTileModifier(), bomb);
    EXPECT_FALSE(row->tileArray()[1]->currentTileModifier());
    EXPECT_FALSE(row->tileArray()[2]->currentTileModifier());
}

TEST_F(WordBoardTest, EnabledCopiesAreClickableAndTellThemselvesApart) {
    row->Initialize();
    // The click is given in stage coordinates, so the row has to be on the stage to receive it.
    stage().addChild(row);
    push({8, 9});
    row->enableTiles(true);
    std::vector<std::string> heard;
    platform::Lifetime owner;
    row->addEventListener(Tile::TILE_MOUSE_CLICK, &owner, [&](platform::Event& e) {
        // The listener sits on the row, but the event's target is the copy that was clicked.
        heard.push_back(dynamic_cast<Tile*>(e.target())->name());
    });
    // This is the centre of the second copy: 76 + 38 across, and the row's 50 plus the copy's 4
    // plus 38 down.
    clickAt(76 + 38, 50 + 4 + 38);
    EXPECT_EQ(heard, std::vector<std::string>{"wordTile1"});
}

} // namespace
} // namespace vz::test
