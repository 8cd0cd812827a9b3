// The computer opponent's whole word choice (the sliced search over its dictionary, the filters,
// the limits and the sampled, tile-weighed selection) on 50 seeded boards for each opponent
// dictionary, with the median per turn and the longest single slice of the search as counters.
// Reads the built data from the data folder (beside the executable or VOCABRAZOR_DATA).

#include "battle/ComputerOpponent.hpp"
#include "content/Character.hpp"
#include "content/GameMain.hpp"
#include "content/Tile.hpp"
#include "content/TileBoard.hpp"
#include "content/WordNode.hpp"
#include "platform/file_loader.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/xml_element.hpp"
#include "shell/GameClasses.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace pf = vz::platform;
using Clock = std::chrono::steady_clock;

// Boards played in each iteration, and so the number of turn times behind the median.
constexpr int BOARDS = 50;
// The opponent's row, four rows of neutral tiles, the player's row.
constexpr char LAYOUT[] = "xrrrrxxnnnnxxnnnnxxnnnnxxnnnnxxbbbbx";

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Fills the static tile tables that the board and its tiles share, and must run before the board
// is made. It answers false for a parse error and also for a document without tiles.
bool loadTileTypes() {
    std::ifstream in(pf::FileLoader::dataFolder() + "/core.xml");
    std::stringstream text;
    text << in.rdbuf();
    const auto parsed = pf::parseXml(text.str());
    if (!parsed.error.empty()) return false;
    vz::Tile::tileTypes = parsed.root.child("tiles");
    vz::Tile::tileTags.clear();
    // A tile without a tag still adds an empty string, so an index into tileTags matches the
    // tile's position in the XML.
    for (const auto& tile : vz::Tile::tileTypes.children("tile"))
        vz::Tile::tileTags.push_back(tile.attribute("tag").value_or(""));
    return !vz::Tile::tileTags.empty();
}

// Both sides start below their maxima, with 3000 health and 4000 energy to spare, so neither bar
// is full when the words are weighed.
std::shared_ptr<vz::Character> side(std::int32_t owner) {
    auto c = std::make_shared<vz::Character>();
    c->ownerID = owner;
    c->maxHealth = c->maxHealingLevel = 10000;
    c->curHealth = 7000;
    c->maxEnergy = 6000;
    c->curEnergy = 2000;
    return c;
}

void BM_OpponentChoice(benchmark::State& state, const std::string& dictionary) {
    pf::Runtime rt;
    vz::registerGameClasses();
    if (!loadTileTypes()) {
        state.SkipWithError("core.xml not found or broken: build the vz_data target");
        return;
    }
    vz::GameMain engine(vz::GameMain::DEFAULT_DICTIONARY, dictionary);
    // Loading moves on while frames run. The loop ends on failure as well as success, hence the
    // second check of the status below.
    while (engine.IsLoaded() == vz::LoadStatus::Loading)
        rt.runFrames(1);
    if (engine.IsLoaded() != vz::LoadStatus::Loaded) {
        state.SkipWithError("dictionaries not found: build the vz_dictionaries target");
        return;
    }
    auto board = pf::Library::create<vz::TileBoard>("tileboardClass");
    board->initialize();
    // The layout holds 36 characters, read as six rows of six, with an x at both ends of each row.
    board->setTileTypesFromSaveGame(LAYOUT);
    const auto opponent = side(1);
    const auto player = side(2);
    // The skirmish limits at challenge level 1.5: scores 500 to 3000, lengths 5 to 8.
    vz::ComputerOpponent ai(board, opponent, player, {2000, 500, 10, 5, 1.5, 0}, {});
    // Answers -1 whatever it is asked, so the choice under test comes down to words.
    const vz::ComputerOpponent::PowerUser noPowers = [](const auto&) { return -1; };
    bool found = false;
    engine.addEventListener(vz::GameMain::WORDS_FOUND, nullptr, [&](pf::Event&) { found = true; });

    std::vector<double> turns;
    // Kept across the iterations of a run, whereas turns and spelled start afresh in each one.
    double worstSlice = 0;
    int spelled = 0;
    for (auto _ : state) {
        // The same 50 boards and draws in every iteration.
        std::mt19937 generator(20261227);
        std::uniform_real_distribution<double> uniform(0, 1);
        // Letters and the runtime's random draws share one generator. A change in how many draws a
        // turn takes therefore also changes the letters of the boards after it.
        rt.setRandomSource([&] { return uniform(generator); });
        turns.clear();
        spelled = 0;
        for (int n = 0; n < BOARDS; ++n) {
            std::string letters;
            for (int p = 0; p < vz::TileBoard::TILE_COUNT; ++p)
                letters += vz::WordNode::randomLetter(uniform(generator));
            // Laying the letters and dropping the word come before the clock starts, so the turn
            // times leave them out, though the benchmark's own time per iteration includes them.
            board->setAllLetters(letters, engine);
            ai.dropWord();

            const auto turn = Clock::now();
            // Cleared before the search begins; the true left by the previous board would
            // otherwise end the wait at once and hand over an unfinished word list.
            found = false;
            engine.FindAllWords(board->GetAllLetters({0, 1}), engine.enemyDictionary,
                                board->mustBeginWith());
            while (!found) {
                const auto slice = Clock::now();
                // The search advances by a slice per tick, so this time also holds whatever else
                // the runtime does in that tick.
                rt.runFrames(1);
                worstSlice = std::max(worstSlice, millisecondsSince(slice));
            }
            // Choosing from the found words belongs to the turn, so the clock is read only after
            // it.
            const auto decision = ai.enemyTurn(engine.foundWords, {1, 1}, noPowers);
            turns.push_back(millisecondsSince(turn));
            // Adds one when the decision is to spell a word and nothing for another kind.
            spelled += decision.kind == vz::ComputerOpponent::Decision::Kind::Spell;
        }
    }
    std::sort(turns.begin(), turns.end());
    // After sorting, index 50 / 2 = 25 is the 26th shortest turn, the upper of the two middle
    // values. The sort also puts the longest turn at the back for the next counter.
    state.counters["median_turn_ms"] = turns[turns.size() / 2];
    state.counters["worst_turn_ms"] = turns.back();
    state.counters["worst_slice_ms"] = worstSlice;
    state.counters["words_played"] = spelled;
}
// Each capture registers the same function under its own name, here BM_OpponentChoice/small, with
// the dictionary file bound as the extra argument.
BENCHMARK_CAPTURE(BM_OpponentChoice, small, std::string("dictionary_small.dat"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpponentChoice, medium, std::string("dictionary_medium.dat"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpponentChoice, large, std::string("dictionary_large.dat"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpponentChoice, clean, std::string("dictionaryClean.dat"))
    ->Unit(benchmark::kMillisecond);

} // namespace
