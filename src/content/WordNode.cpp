/*
 * Walks a dictionary trie stored in flat arrays, and draws random letters weighted by how often
 * they occur. Navigation goes from node to node by index, with an empty optional where there is no
 * further node. The letter statistics are one shared object: setLetterStatistics changes it and
 * randomLetter reads it, whatever dictionary is in use.
 */
#include "content/WordNode.hpp"

#include <algorithm>

namespace vz {

namespace {

struct LetterStatistics {
    std::array<std::int32_t, 26> counts{};
    std::array<std::int32_t, 26> cumulative{};

    // Must run after every change to counts. Entry i is the total weight up to and including
    // letter i; with zero counts that is 3500, 7000 and so on up to 91000.
    void recompute() {
        std::int32_t sum = 0;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            sum += counts[i] + WordNode::LETTER_WEIGHT_BASE;
            cumulative[i] = sum;
        }
    }
};

LetterStatistics& statistics() {
    static LetterStatistics stats = [] {
        LetterStatistics s;
        s.recompute();
        return s;
    }();
    return stats;
}

} // namespace

std::optional<WordNode> WordNode::firstChild() const {
    // Pre-order storage: the first child is the next node.
    if (!(byte() & DictionaryFormat::HAS_CHILDREN)) return std::nullopt;
    return WordNode(*trie_, index_ + 1);
}

std::optional<WordNode> WordNode::nextSibling() const {
    // Siblings need an index of their own, because a node's descendants are stored between it and
    // its next sibling.
    const std::int32_t next = trie_->nextSibling[index_];
    if (next == DictionaryFormat::NONE) return std::nullopt;
    return WordNode(*trie_, next);
}

std::optional<WordNode> WordNode::child(char wanted) const {
    for (auto node = firstChild(); node; node = node->nextSibling()) {
        if (node->letter() == wanted) return node;
    }
    return std::nullopt;
}

std::int32_t WordNode::letterValue(char letter) {
    // Lowercase letters also give 0; the test keeps the table index within 0 to 25.
    if (letter < 'A' || letter > 'Z') return 0;
    return LETTER_VALUES[static_cast<std::size_t>(letter - 'A')];
}

void WordNode::setLetterStatistics(const std::array<std::int32_t, 32>& countsByCode) {
    auto& stats = statistics();
    std::copy_n(countsByCode.begin(), stats.counts.size(), stats.counts.begin());
    stats.recompute();
}

const std::array<std::int32_t, 26>& WordNode::letterCounts() {
    return statistics().counts;
}

const std::array<std::int32_t, 26>& WordNode::cumulativeWeights() {
    return statistics().cumulative;
}

char WordNode::randomLetter(double uniform) {
    const auto& cumulative = statistics().cumulative;
    const auto k = static_cast<std::int32_t>(uniform * cumulative.back());
    // Finds the first total above k. With zero counts, 0.5 gives k = 45500, exactly the total
    // through M, so the answer is N; each letter thus covers as many values of k as its weight.
    const auto at = std::upper_bound(cumulative.begin(), cumulative.end(), k);
    // A value of 1 or more (outside the source's range) still gives a letter.
    const auto index = std::min<std::ptrdiff_t>(at - cumulative.begin(), 25);
    return static_cast<char>('A' + index);
}

} // namespace vz
