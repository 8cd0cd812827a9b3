// Synthesizes every sound of a description file into one file per name: effects as WAV, songs
// as Ogg Vorbis.
//
//   mksounds --in data/sounds.txt --out build/data/sounds [--jobs N]

#include "mksounds/ogg.hpp"
#include "mksounds/recipe.hpp"
#include "mksounds/synth.hpp"
#include "mksounds/wav.hpp"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
namespace ms = vz::mksounds;

namespace {

// Filled by parseArguments and then only read, which lets the worker threads share it without a
// lock.
struct Options {
    fs::path in;
    fs::path out;
    // hardware_concurrency may return 0 when the number is unknown; the lower bound keeps at least
    // one worker.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
};

Options parseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--in") {
            options.in = argv[i + 1];
        } else if (flag == "--out") {
            options.out = argv[i + 1];
        } else if (flag == "--jobs") {
            // Zero and negative counts become 1, since no workers would mean no output. Text that
            // is not a number makes stoi throw, which main reports.
            options.jobs = static_cast<unsigned>(std::max(1, std::stoi(argv[i + 1])));
        } else {
            throw std::runtime_error("unknown option " + flag);
        }
    }
    // argc includes the program name, so an even count means that the last word has no partner.
    if (argc % 2 == 0 || options.in.empty() || options.out.empty()) {
        throw std::runtime_error("usage: mksounds --in FILE --out DIR [--jobs N]");
    }
    return options;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Renders and writes every recipe over a few threads; returns the first failure, if any.
std::string renderAll(const std::vector<ms::Recipe>& recipes, const Options& options) {
    // Hands out the work: each next++ gives an index to exactly one worker, so no two threads
    // render or write the same recipe.
    std::atomic<std::size_t> next = 0;
    std::mutex failureLock;
    std::string failure;
    // Runs on several threads at once. Exceptions are caught inside the loop because one that left
    // a thread's function would end the program; a worker that meets a failure goes on with the
    // next recipe.
    const auto work = [&] {
        for (std::size_t i = next++; i < recipes.size(); i = next++) {
            const auto& recipe = recipes[i];
            try {
                const auto samples = ms::render(recipe);
                if (recipe.kind == ms::Kind::Song) {
                    ms::writeOgg(options.out / (recipe.name + ".ogg"), samples, ms::kSampleRate);
                } else {
                    ms::writeWav(options.out / (recipe.name + ".wav"), samples, ms::kSampleRate);
                }
            } catch (const ms::RecipeError& error) {
                const std::lock_guard lock(failureLock);
                // Keeps the failure that takes the lock first, which need not be the one nearest
                // the top of the file.
                if (failure.empty()) {
                    failure = options.in.string() + ":" + std::to_string(error.line()) + ": " +
                              error.what();
                }
            } catch (const std::exception& error) {
                const std::lock_guard lock(failureLock);
                if (failure.empty()) failure = error.what();
            }
        }
    };
    {
        // The jthread destructors join at the end of this block. By the time failure is returned
        // no worker is running, so it is read without the lock.
        std::vector<std::jthread> workers;
        // More workers than recipes would find nothing to do: 8 jobs and 3 recipes start 3
        // threads.
        const auto count = std::min<std::size_t>(options.jobs, recipes.size());
        for (std::size_t i = 0; i < count; ++i)
            workers.emplace_back(work);
    }
    return failure;
}

} // namespace

// Parses the whole description before rendering starts, so a mistake in its text leaves no output
// behind.
int main(int argc, char** argv) {
    try {
        const Options options = parseArguments(argc, argv);
        std::vector<ms::Recipe> recipes;
        try {
            recipes = ms::parseRecipes(readText(options.in));
        } catch (const ms::RecipeError& error) {
            // Parse errors take the form path:line: message, the same as recipe errors from
            // renderAll. Other exceptions have no line and go to the outer handler.
            std::cerr << options.in.string() << ":" << error.line() << ": " << error.what() << "\n";
            return 1;
        }
        fs::create_directories(options.out);
        if (const auto failure = renderAll(recipes, options); !failure.empty()) {
            std::cerr << failure << "\n";
            return 1;
        }
        std::cout << "mksounds: " << recipes.size() << " sounds in " << options.out.string()
                  << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "mksounds: " << error.what() << "\n";
        return 1;
    }
}
