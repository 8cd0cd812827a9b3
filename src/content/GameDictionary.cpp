/*
 * Loads dictionary files in the background, shares them through a process-wide cache and answers
 * word queries by walking the parsed trie. fastGetDictionary() is the entry point: it returns a
 * cached object or starts a load, whose outcome arrives later in onLoaded() or onLoadFailed().
 * Until the status is Loaded, find() yields nothing, so TestWord() says false and GetChildren()
 * gives an empty string. Callers must check the status to tell an unknown word from a dictionary
 * that is not ready.
 */
#include "content/GameDictionary.hpp"

#include "platform/file_loader.hpp"
#include "platform/runtime.hpp"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <vector>

namespace vz {

namespace pf = vz::platform;

namespace {

// Every dictionary asked for, in order of construction. The data folder is part of the key, so
// a run that changes its data folder never gets another folder's file.
std::vector<std::shared_ptr<GameDictionary>>& loadedDictionaries() {
    static std::vector<std::shared_ptr<GameDictionary>> cache;
    return cache;
}

} // namespace

GameDictionary::GameDictionary(Key, std::string dataFolder, std::string path)
    : dataFolder_(std::move(dataFolder)), path_(std::move(path)) {}

std::shared_ptr<GameDictionary> GameDictionary::fastGetDictionary(const std::string& path) {
    auto& cache = loadedDictionaries();
    const std::string& folder = pf::FileLoader::dataFolder();
    const auto found = std::find_if(cache.begin(), cache.end(), [&](const auto& d) {
        return d->path_ == path && d->dataFolder_ == folder;
    });
    if (found != cache.end()) return *found;
    auto dictionary = std::make_shared<GameDictionary>(Key{}, folder, path);
    // Listed before loading starts, so that a second request for the path shares this load and
    // fail() finds the entry to remove.
    cache.push_back(dictionary);
    dictionary->startLoading();
    return dictionary;
}

void GameDictionary::startLoading() {
    loader_ = std::make_shared<pf::FileLoader>();
    loader_->addEventListener(pf::Event::COMPLETE, this, &GameDictionary::onLoaded);
    loader_->addEventListener(pf::IOErrorEvent::IO_ERROR, this, &GameDictionary::onLoadFailed);
    loader_->load(path_);
}

void GameDictionary::onLoaded() {
    try {
        // Only an exception counts as failure here. Truncated data does not throw, so such a file
        // becomes Loaded with the words it holds.
        trie_ = DictionaryFormat::parse(loader_->data());
    } catch (const std::exception&) {
        fail();
        return;
    }
    // Only the file name is compared, so a dictionary of that name in a subfolder sets the shared
    // letter weights too.
    if (std::filesystem::path(path_).filename() == STATISTICS_SOURCE) {
        WordNode::setLetterStatistics(trie_.letterCounts);
    }
    status_ = LoadStatus::Loaded;
    // The dispatch in progress keeps the loader alive until it returns.
    loader_.reset();
}

void GameDictionary::onLoadFailed() {
    fail();
}

void GameDictionary::fail() {
    status_ = LoadStatus::Failed;
    loader_.reset();
    auto& cache = loadedDictionaries();
    const auto found =
        std::find_if(cache.begin(), cache.end(), [this](const auto& d) { return d.get() == this; });
    if (found == cache.end()) return;
    // The cache may hold the last reference: keep this alive until the function ends.
    const auto self = *found;
    cache.erase(found);
}

std::optional<WordNode> GameDictionary::find(std::string_view path) const {
    if (status_ != LoadStatus::Loaded) return std::nullopt;
    // Starts at the root and takes one child per letter; the first letter without a matching child
    // ends the search with no node.
    std::optional<WordNode> node = WordNode(trie_, 0);
    for (char c : path) {
        node = node->child(c);
        if (!node) break;
    }
    return node;
}

bool GameDictionary::TestWord(const std::string& word) const {
    if (word.empty()) return false;
    std::string upper = word;
    // The unsigned char parameter matters: passing a negative value to toupper is undefined.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto node = find(upper);
    // Reaching a node is not enough: with only CAT stored, "CA" is a path but not a word.
    return node && node->endsWord();
}

std::string GameDictionary::GetChildren(const std::string& prefix) const {
    std::string letters;
    const auto node = find(prefix);
    if (!node) return letters;
    for (auto child = node->firstChild(); child; child = child->nextSibling()) {
        letters.push_back(child->letter());
    }
    return letters;
}

std::string GameDictionary::GetRandomLetter() {
    return std::string(1, WordNode::randomLetter(pf::runtime().random()));
}

std::int32_t GameDictionary::GetLetterValue(const std::string& letter) {
    // Only the first character counts, so "QU" is worth the same as "Q".
    return letter.empty() ? 0 : WordNode::letterValue(letter.front());
}

} // namespace vz
