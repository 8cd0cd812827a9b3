// Builds the five dictionary files from the SCOWL word lists and checks what it wrote.
//
//   mkdict --lists /usr/share/dict --offensive data/offensive_words.txt --out build/data/dict

#include "content/DictionaryFormat.hpp"
#include "content/WordNode.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace df = vz::DictionaryFormat;

namespace {

using WordSet = std::set<std::string>;

// An empty path means that the option was not given; parseArguments refuses to return such a set.
struct Options {
    fs::path lists;
    fs::path offensive;
    fs::path out;
};

// Reads flags and values in pairs; when a flag is repeated, the last value wins.
Options parseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--lists") {
            options.lists = argv[i + 1];
        } else if (flag == "--offensive") {
            options.offensive = argv[i + 1];
        } else if (flag == "--out") {
            options.out = argv[i + 1];
        } else {
            throw std::runtime_error("unknown option " + flag);
        }
    }
    // argc counts the program name, so complete pairs make it odd: three pairs give 7. An even
    // argc means a last word without a partner, which the loop above leaves unread.
    if (argc % 2 == 0 || options.lists.empty() || options.offensive.empty() ||
        options.out.empty()) {
        throw std::runtime_error("usage: mkdict --lists DIR --offensive FILE --out DIR");
    }
    return options;
}

// Returns blank lines too, so the callers decide what they mean. Dropping the carriage return lets
// a list with Windows line ends yield the same words.
std::vector<std::string> readLines(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// The word must hold only a to z, as readWordList has checked; the subtraction would turn other
// characters into nonsense.
std::string upper(std::string word) {
    for (char& c : word)
        c = static_cast<char>(c - 'a' + 'A');
    return word;
}

// Common words only: lower-case a to z, two letters or more. A capital marks a proper noun;
// apostrophes and accented letters never occur on a board.
WordSet readWordList(const fs::path& path) {
    WordSet words;
    for (const auto& line : readLines(path)) {
        // all_of is true for an empty line, so the length test below is what keeps blank lines
        // out.
        const bool plain =
            std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        if (plain && line.size() >= 2) words.insert(upper(line));
    }
    // A list without a single usable word is taken as an error, since it would otherwise give an
    // empty dictionary that passes verify.
    if (words.empty()) throw std::runtime_error("no usable words in " + path.string());
    return words;
}

// The entries must match the upper-case words of readWordList exactly. A lower-case entry would
// remove nothing in subtract, so it stops the build instead of being skipped. An empty file is
// allowed and gives an empty set.
WordSet readOffensiveWords(const fs::path& path) {
    WordSet words;
    for (const auto& line : readLines(path)) {
        if (line.empty()) continue;
        if (!std::all_of(line.begin(), line.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
            throw std::runtime_error(path.string() + ": not an upper-case word: " + line);
        }
        words.insert(line);
    }
    return words;
}

// The standard algorithm needs sorted ranges, which a std::set gives by its iteration order. The
// results come out sorted as well, so inserting at the end stays cheap.
WordSet intersect(const WordSet& a, const WordSet& b) {
    WordSet out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

WordSet subtract(const WordSet& a, const WordSet& b) {
    WordSet out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

// Walks from node 0, the root, one letter at a time. Reaching the last letter is not enough: with
// only CARE stored, the path for CAR exists, but endsWord is false there.
bool contains(const df::Trie& trie, const std::string& word) {
    std::optional<vz::WordNode> node = vz::WordNode(trie, 0);
    for (char c : word) {
        node = node->child(c);
        if (!node) return false;
    }
    return node->endsWord();
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A failed open leaves the stream in its failed state, so one test after the copy covers
    // opening too.
    if (!in) throw std::runtime_error("cannot read back " + path.string());
    return std::move(bytes).str();
}

// Binary mode keeps newline bytes in the trie unchanged. The stream closes on return, so verify
// can then read the finished file.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Parses the file as the game does and demands exactly the words it was built from.
df::Trie verify(const fs::path& path, const WordSet& words) {
    df::Trie trie = df::parse(readFile(path));
    if (trie.truncated) throw std::runtime_error(path.string() + " ends inside the trie");
    const auto listed = df::listWords(trie);
    // The form with four iterators also compares the lengths. It compares position by position, so
    // listWords must give the words in the set's sorted order.
    if (!std::equal(listed.begin(), listed.end(), words.begin(), words.end())) {
        throw std::runtime_error(path.string() + " does not hold the words it was built from");
    }
    // listWords has shown the content; this looks up each word through WordNode as well, so both
    // ways of reading the trie must agree.
    for (const auto& word : words) {
        if (!contains(trie, word)) throw std::runtime_error(path.string() + " misses " + word);
    }
    return trie;
}

struct Output {
    std::string name;
    WordSet words;
};

// Works in three passes: write and verify each temporary file, compare the word sets, then rename.
// The inputs are read before the output directory is created.
void build(const Options& options) {
    const WordSet all = readWordList(options.lists / "american-english-huge");
    const WordSet offensive = readOffensiveWords(options.offensive);
    // dictionary.dat has to stay first, because the subset check below takes the first trie as the
    // reference. The smaller lists are intersected with the huge one, so a word found only in a
    // smaller list is dropped.
    const std::vector<Output> outputs = {
        {"dictionary.dat", all},
        {"dictionaryClean.dat", subtract(all, offensive)},
        {"dictionary_large.dat",
         intersect(readWordList(options.lists / "american-english-large"), all)},
        {"dictionary_medium.dat", intersect(readWordList(options.lists / "american-english"), all)},
        {"dictionary_small.dat",
         intersect(readWordList(options.lists / "american-english-small"), all)},
    };

    // Everything is written and checked beside the targets first, so a failed build leaves no
    // file that looks up to date.
    fs::create_directories(options.out);
    // Declared outside the try block so that the handler can still see which files to remove.
    std::vector<fs::path> written;
    try {
        std::vector<df::Trie> tries;
        for (const auto& output : outputs) {
            const fs::path temporary = options.out / (output.name + ".tmp");
            // Noted before the write, so that a half-written file is removed as well.
            written.push_back(temporary);
            writeFile(temporary, df::encode(std::vector<std::string>(output.words.begin(),
                                                                     output.words.end())));
            tries.push_back(verify(temporary, output.words));
        }
        // The computer must never spell a word that the player's test refuses.
        for (std::size_t i = 1; i < outputs.size(); ++i) {
            // The set operations above already ensure this, so a failure here means that a change
            // to outputs broke the rule.
            for (const auto& word : outputs[i].words) {
                if (!contains(tries.front(), word)) {
                    throw std::runtime_error(outputs[i].name + " holds " + word +
                                             ", which dictionary.dat lacks");
                }
            }
        }
        // outputs, written and tries share one index. The temporary files lie in the target
        // directory, so a rename stays within it and replaces an older file of that name.
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            fs::rename(written[i], options.out / outputs[i].name);
            std::cout << outputs[i].name << ": " << outputs[i].words.size() << " words, "
                      << tries[i].bytes.size() << " bytes\n";
        }
    } catch (...) {
        // With an error code, remove does not throw, so the original exception is the one passed
        // on. A path already renamed or never created is no error to remove.
        std::error_code ignored;
        for (const auto& path : written)
            fs::remove(path, ignored);
        throw;
    }
}

} // namespace

// Any failure in reading, checking or writing arrives here as an exception and ends in exit status
// 1, which lets a build stop.
int main(int argc, char** argv) {
    try {
        build(parseArguments(argc, argv));
    } catch (const std::exception& e) {
        std::cerr << "mkdict: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
