#include "battle/ActionTimer.hpp"
#include "battle/battle_fixture.hpp"
#include "content/TileBoard.hpp"
#include "effects/MatchScreens.hpp"
#include "platform/runtime.hpp"
#include "ui/HelpEntry.hpp"

#include <gtest/gtest.h>
#include <random>

namespace vz::test {
namespace {

// Whole skirmishes of mel against vivi: the computer plays its side, the player's side spells
// the first dictionary word its tiles allow, or reloads.
class WholeMatchTest : public BattleFixture {
protected:
    std::shared_ptr<GameScreen> startSkirmish() {
        GameData record;
        record.startingPlayer = "mel";
        record.secondPlayer = "vivi";
        record.stageID = "foundry";
        record.gameID = 7;
        store("LOCAL_CURRENT_DATA_SKIRMISH", record.serialize());
        tapPart(*root->mainMenu(), "skirmishButton");
        auto screen = awaitScreen();
        if (!screen) return nullptr;
        for (int step = 0; step < 400 && begins.entries.empty(); ++step)
            runFrames(3);
        return begins.entries.empty() ? nullptr : screen;
    }
    // The positions that spell the word from the player's usable tiles, or none.
    static std::vector<int> spell(const TileBoard& board, const std::string& word) {
        std::vector<int> taken;
        for (char letter : word) {
            int found = -1;
            for (int position = 0; position < TileBoard::TILE_COUNT && found < 0; ++position) {
                const auto& tile = board.GetTile(position);
                if (!tile || tile->isVacant || (tile->owner() != 0 && tile->owner() != 2)) continue;
                if (std::find(taken.begin(), taken.end(), position) != taken.end()) continue;
                if (board.GetTileLetter(position, true) == std::string(1, letter)) found = position;
            }
            if (found < 0) return {};
            taken.push_back(found);
        }
        return taken;
    }
    void playersTurn(GameScreen& screen) {
        auto board = std::dynamic_pointer_cast<TileBoard>(screen.currentTileboard);
        for (const auto& word : {"CAT", "DOG", "AT", "GO", "TO"}) {
            const auto positions = spell(*board, word);
            if (positions.empty()) continue;
            for (int position : positions)
                screen.TileClicked(board->GetTile(position));
            screen.SubmitWord(true);
            return;
        }
        screen.ReloadLetters(true);
    }
};

TEST_F(WholeMatchTest, SeededSkirmishesRunFromTheFirstTurnToTheEndPanelAndHandBack) {
    struct Case {
        unsigned seed;
        double level;
    };
    for (const Case& c : {Case{1, 1.0}, Case{2, 1.5}, Case{3, 0.8}, Case{4, 1.0}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + " level " + std::to_string(c.level));
        std::mt19937 engine(c.seed);
        pf::runtime().setRandomSource(
            [&engine] { return std::uniform_real_distribution<double>(0, 1)(engine); });
        Startup::SKIRMISH_DIFFICULTY = c.level;
        begins.entries.clear();
        auto screen = startSkirmish();
        ASSERT_NE(screen, nullptr);
        EventLog ends;
        ends.listen(*root, GameScreen::END_GAME_SCREEN);
        // The tiny dictionaries hold words of 2 and 3 letters: the computer may play them.
        screen->enemyMinLength = 2;
        screen->enemyMinScore = 0;
        int playerTurns = 0, computerTurns = 0;
        bool wasPlayers = screen->currentTurn();
        for (int tick = 0; tick < 20000 && ends.entries.empty(); ++tick) {
            runFrames(3);
            if (HelpSystem::isActive()) HelpSystem::activeCard()->dismissHelp();
            if (screen->currentTurn() != wasPlayers) {
                wasPlayers = screen->currentTurn();
                ++(wasPlayers ? playerTurns : computerTurns);
            }
            auto panel = screen->activeEndMatchScreen;
            if (panel->parent() && panel->currentFrame() >= EndMatchScreen::HOLD_FRAME) {
                tapPart(*panel, "continueButton");
            } else if (screen->currentDialog && screen->currentDialog->parent()) {
                if (tick % 10 == 0) {
                    if (auto area = screen->currentDialog->getChildByName("clickArea")) tap(*area);
                }
            } else if (screen->outcome().empty() && screen->currentTurn() &&
                       screen->allowInterfaceActions && screen->currentWord.empty() &&
                       tick % 20 == 0) {
                playersTurn(*screen);
            }
        }
        ASSERT_EQ(ends.entries.size(), 1u)
            << "the match ended and handed back; turns " << playerTurns << "/" << computerTurns
            << " outcome '" << screen->outcome() << "' turn " << screen->currentTurn() << " step '"
            << screen->actionTimer().armedStep() << "' word '" << screen->currentWord << "' health "
            << screen->playerCharacter->curHealth << "/" << screen->enemyCharacter->curHealth
            << " open " << screen->allowInterfaceActions;
        EXPECT_FALSE(screen->outcome().empty());
        EXPECT_GT(computerTurns, 1);
        EXPECT_GT(playerTurns, 1);
        advance(4000);
        ASSERT_NE(root->mainMenu(), nullptr);
        ASSERT_EQ(root->mainMenu()->parent(), root.get()) << "back at the menu";
    }
}

} // namespace
} // namespace vz::test
