#pragma once

#include "content/DictionaryFormat.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace vz {

// One node of a parsed dictionary trie: a small handle into the dictionary's flat arrays, valid
// while that dictionary lives. Also holds the letter statistics and letter values, which are
// process-wide.
class WordNode {
public:
    WordNode(const DictionaryFormat::Trie& trie, std::int32_t index)
        : trie_(&trie), index_(index) {}

    std::int32_t index() const { return index_; }
    std::uint8_t byte() const { return trie_->bytes[index_]; }
    char letter() const {
        return static_cast<char>('A' + (byte() & DictionaryFormat::LETTER_MASK));
    }
    bool endsWord() const { return byte() & DictionaryFormat::WORD_END; }
    std::optional<WordNode> firstChild() const;
    std::optional<WordNode> nextSibling() const;
    // The first child, in sibling order, carrying the letter.
    std::optional<WordNode> child(char letter) const;

    // Every letter is weighted by its count plus this, so rare letters still turn up.
    static constexpr std::int32_t LETTER_WEIGHT_BASE = 3500;
    static constexpr std::array<std::int32_t, 26> LETTER_VALUES = {
        100, 500, 400, 300, 100, 600, 400, 500, 100, 700, 600, 200, 400,
        200, 100, 500, 700, 300, 100, 200, 100, 600, 600, 700, 300, 600};

    // The table's value for "A" to "Z", 0 for any other character.
    static std::int32_t letterValue(char letter);
    // Replaces the letter counts (indexed by letter code; codes above Z are ignored) and
    // recomputes the cumulative weights. Before any call every letter weighs the same.
    static void setLetterStatistics(const std::array<std::int32_t, 32>& countsByCode);
    static const std::array<std::int32_t, 26>& letterCounts();
    static const std::array<std::int32_t, 26>& cumulativeWeights();
    // The letter drawn by a uniform value in [0, 1), by weight.
    static char randomLetter(double uniform);

private:
    const DictionaryFormat::Trie* trie_;
    std::int32_t index_;
};

} // namespace vz
