#pragma once

#include "content/DictionaryFormat.hpp"
#include "content/WordNode.hpp"
#include "platform/lifetime.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vz {

namespace platform {
class FileLoader;
}

// Where a dictionary's load stands. A failed one stays failed; asking the cache for its path
// again starts a fresh load.
enum class LoadStatus { Loading, Loaded, Failed };

// One dictionary file, loaded asynchronously and parsed once, then kept for the whole run.
class GameDictionary : public platform::Lifetime {
public:
    // The dictionary whose letter frequencies weight the random letters of every board.
    static inline const std::string STATISTICS_SOURCE = "dictionary.dat";

    // The cached dictionary for a path relative to the data folder, loaded or still loading, or
    // a new one that starts loading. Dictionaries whose load failed are not kept.
    static std::shared_ptr<GameDictionary> fastGetDictionary(const std::string& path);

    const std::string& path() const { return path_; }
    LoadStatus IsLoaded() const { return status_; }

    // The word is upper-cased first; the empty word is no word.
    bool TestWord(const std::string& word) const;
    // The letters that may follow the prefix, in sibling order; "" when the prefix is no path.
    // The prefix is taken as it is: upper case is expected.
    std::string GetChildren(const std::string& prefix) const;
    // One letter drawn from the platform's uniform source by the process-wide weights.
    static std::string GetRandomLetter();
    // The value of the text's first character; 0 for anything but "A" to "Z".
    static std::int32_t GetLetterValue(const std::string& letter);

    // The node reached by following the path from the root; the root for "". None while the
    // dictionary is not loaded.
    std::optional<WordNode> find(std::string_view path) const;
    const DictionaryFormat::Trie& trie() const { return trie_; }

private:
    struct Key {
        explicit Key() = default;
    };

public:
    // Only fastGetDictionary makes one (make_shared needs the constructor public).
    GameDictionary(Key, std::string dataFolder, std::string path);

private:
    void startLoading();
    void onLoaded();
    void onLoadFailed();
    void fail();

    std::string dataFolder_;
    std::string path_;
    DictionaryFormat::Trie trie_;
    LoadStatus status_ = LoadStatus::Loading;
    std::shared_ptr<platform::FileLoader> loader_;
};

} // namespace vz
