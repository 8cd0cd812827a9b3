// Dictionary parse, the word finder over a full board, and a plain anagram scan for comparison.
// Reads the built dictionaries from the data folder (beside the executable or VOCABRAZOR_DATA).

#include "content/DictionaryFormat.hpp"
#include "content/GameMain.hpp"
#include "platform/file_loader.hpp"
#include "platform/runtime.hpp"

#include <array>
#include <benchmark/benchmark.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace df = vz::DictionaryFormat;
namespace pf = vz::platform;

// A 32-letter board: the letters the computer may use when most of the board is its own.
constexpr char BOARD[] = "TESRANIOLDUCMPGHBYKFWVEAIOSTRNLE";
static_assert(sizeof(BOARD) - 1 == 32);

std::string readDictionary(const std::string& name) {
    std::ifstream in(pf::FileLoader::dataFolder() + "/dict/" + name, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

void BM_ParseDictionary(benchmark::State& state) {
    const std::string data = readDictionary("dictionary.dat");
    if (data.empty()) {
        state.SkipWithError("dictionary.dat not found: build the vz_dictionaries target");
        return;
    }
    for (auto _ : state) {
        df::Trie trie = df::parse(data);
        benchmark::DoNotOptimize(trie.bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["file_bytes"] = static_cast<double>(data.size());
    state.counters["words"] = static_cast<double>(df::listWords(df::parse(data)).size());
}
BENCHMARK(BM_ParseDictionary)->Unit(benchmark::kMillisecond);

// The whole search of one computer turn, its 10 ms slices driven tick after tick on the virtual
// clock: no waiting, only the work of the slices and the empty ticks around them.
void BM_FindAllWords(benchmark::State& state) {
    pf::Runtime rt;
    vz::GameMain engine("dictionary.dat", "dictionaryClean.dat");
    while (engine.IsLoaded() == vz::LoadStatus::Loading)
        rt.runFrames(1);
    if (engine.IsLoaded() != vz::LoadStatus::Loaded) {
        state.SkipWithError("dictionaries not found: build the vz_dictionaries target");
        return;
    }
    bool done = false;
    engine.addEventListener(vz::GameMain::WORDS_FOUND, nullptr, [&](pf::Event&) { done = true; });
    int ticks = 0;
    for (auto _ : state) {
        done = false;
        ticks = 0;
        engine.FindAllWords(BOARD, engine.enemyDictionary);
        while (!done) {
            rt.runFrames(1);
            ++ticks;
        }
    }
    std::size_t words = 0;
    std::size_t cuts = 0;
    for (const auto& word : engine.foundWords)
        (word.size() == 1 ? cuts : words) += 1;
    state.counters["words"] = static_cast<double>(words);
    state.counters["cut_visits"] = static_cast<double>(cuts);
    state.counters["ticks"] = ticks;
    state.counters["dict_bytes"] = static_cast<double>(engine.enemyDictionary->trie().bytes.size());
}
BENCHMARK(BM_FindAllWords)->Unit(benchmark::kMillisecond);

// The cost of the ticks alone that the search above spans, to subtract from it.
void BM_EmptyTicks(benchmark::State& state) {
    pf::Runtime rt;
    for (auto _ : state)
        rt.runFrames(static_cast<int>(state.range(0)));
}
BENCHMARK(BM_EmptyTicks)->Arg(101)->Unit(benchmark::kMicrosecond);

// Every word of the same list that the board's letters can spell, by counting letters.
void BM_PlainAnagramScan(benchmark::State& state) {
    const std::string data = readDictionary("dictionaryClean.dat");
    if (data.empty()) {
        state.SkipWithError("dictionaryClean.dat not found: build the vz_dictionaries target");
        return;
    }
    const std::vector<std::string> words = df::listWords(df::parse(data));
    std::array<int, 26> available{};
    for (const char* c = BOARD; *c; ++c)
        ++available[static_cast<std::size_t>(*c - 'A')];
    std::size_t spelled = 0;
    for (auto _ : state) {
        spelled = 0;
        for (const auto& word : words) {
            std::array<int, 26> left = available;
            bool fits = true;
            for (char c : word) {
                if (--left[static_cast<std::size_t>(c - 'A')] < 0) {
                    fits = false;
                    break;
                }
            }
            spelled += fits;
        }
        benchmark::DoNotOptimize(spelled);
    }
    state.counters["words"] = static_cast<double>(spelled);
    state.counters["list_words"] = static_cast<double>(words.size());
}
BENCHMARK(BM_PlainAnagramScan)->Unit(benchmark::kMillisecond);

} // namespace
