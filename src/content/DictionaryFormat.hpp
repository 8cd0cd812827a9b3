#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

// The dictionary file: a trie serialised in pre-order, one byte per node, beginning with the
// root. Low five bits: letter code (0 is "A"); 0x20 ends a word; 0x40 the first child follows;
// 0x80 last of its siblings (otherwise the next sibling follows this node's subtree).
namespace DictionaryFormat {

inline constexpr std::uint8_t LETTER_MASK = 0x1F;
inline constexpr std::uint8_t WORD_END = 0x20;
inline constexpr std::uint8_t HAS_CHILDREN = 0x40;
inline constexpr std::uint8_t LAST_SIBLING = 0x80;
inline constexpr std::int32_t NONE = -1;

// A parsed trie in flat arrays, node 0 being the root. Pre-order storage puts a node's first
// child right after it, so only the sibling links need an array.
struct Trie {
    std::vector<std::uint8_t> bytes;
    std::vector<std::int32_t> nextSibling;
    // How often each letter code (0 to 31) was read, the root's byte included.
    std::array<std::int32_t, 32> letterCounts{};
    // The data ended inside the trie; the node being read then keeps the byte 0.
    bool truncated = false;

    bool empty() const { return bytes.empty(); }
};

// Reads every byte as one node, without recursion so that a deep or hostile file cannot exhaust
// the stack. A file that ends early keeps what it holds.
Trie parse(std::string_view data);

// Encodes words of the letters A to Z into the file format, siblings in alphabetical order.
// Duplicates are merged; an empty word or any other character throws std::invalid_argument.
std::string encode(std::vector<std::string> words);

// Every word of the trie in depth-first sibling order (a word before its extensions).
std::vector<std::string> listWords(const Trie& trie);

} // namespace DictionaryFormat

} // namespace vz
