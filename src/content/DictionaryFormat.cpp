/*
 * Converts between word lists and the one-byte-per-node trie format, and reads the bytes into flat
 * arrays that can be walked by index. parse() finds the end of the trie and links siblings,
 * encode() builds a temporary tree and writes it in pre-order, and listWords() walks a parsed trie
 * back into words. All three use explicit stacks or loops instead of recursion, so depth costs
 * heap memory and not call stack.
 */
#include "content/DictionaryFormat.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace vz::DictionaryFormat {

namespace {

char letterOf(std::uint8_t byte) {
    // Five bits reach 31, so codes above 25 give characters past "Z"; 26 gives "[".
    return static_cast<char>('A' + (byte & LETTER_MASK));
}

} // namespace

Trie parse(std::string_view data) {
    // Node indices are 32-bit signed, and the strict bound leaves room for the one node appended
    // to truncated data.
    if (data.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("dictionary file too large");
    }
    const auto size = static_cast<std::int32_t>(data.size());
    Trie trie;
    trie.bytes.assign(data.begin(), data.end());
    trie.nextSibling.assign(data.size(), NONE);
    const auto& bytes = trie.bytes;

    // Node i is byte i: the walk only finds where the trie ends and links the siblings.
    std::int32_t next = 0;
    bool complete = false;
    std::vector<std::int32_t> open; // nodes whose children are being read, innermost last
    while (next < size) {
        std::int32_t node = next++;
        if (bytes[node] & HAS_CHILDREN) {
            open.push_back(node);
            continue;
        }
        // The subtree of `node` is complete: climb past every last sibling.
        while ((bytes[node] & LAST_SIBLING) && !open.empty()) {
            node = open.back();
            open.pop_back();
        }
        if (bytes[node] & LAST_SIBLING) {
            complete = true;
            break;
        }
        // `next` is the first byte after the finished subtree, which is where the sibling starts.
        // If the data ends here, the link names the node appended below, so it still points inside
        // the arrays.
        trie.nextSibling[node] = next;
    }
    // Bytes after the end of the trie belong to no node.
    trie.bytes.resize(static_cast<std::size_t>(next));
    trie.nextSibling.resize(static_cast<std::size_t>(next));
    for (std::uint8_t byte : trie.bytes)
        ++trie.letterCounts[byte & LETTER_MASK];
    // The data ended inside the trie: the node being read keeps the byte 0.
    if (!complete) {
        // Empty data also ends here, giving a lone root of byte 0 that has no children and
        // therefore no words.
        trie.truncated = true;
        trie.bytes.push_back(0);
        trie.nextSibling.push_back(NONE);
    }
    return trie;
}

std::string encode(std::vector<std::string> words) {
    for (const auto& word : words) {
        if (word.empty()) throw std::invalid_argument("empty word");
        if (!std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
            throw std::invalid_argument("not a word of A to Z: " + word);
        }
    }
    // Sorting brings words with a shared prefix together, which lets the loop below compare each
    // letter with the newest child only.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());

    struct Node {
        char letter;
        bool endsWord;
        std::vector<std::int32_t> children;
    };
    std::vector<Node> nodes{{'A', false, {}}};
    for (const auto& word : words) {
        std::int32_t at = 0;
        for (char c : word) {
            // Sorted input: a shared prefix always continues through the newest child.
            const auto& children = nodes[at].children;
            if (!children.empty() && nodes[children.back()].letter == c) {
                at = children.back();
                continue;
            }
            const auto child = static_cast<std::int32_t>(nodes.size());
            nodes.push_back({c, false, {}});
            // The push may have moved the nodes, so `children` can dangle and the list is reached
            // through nodes[at] again.
            nodes[at].children.push_back(child);
            at = child;
        }
        nodes[at].endsWord = true;
    }

    std::string out;
    out.reserve(nodes.size());
    struct Pending {
        std::int32_t node;
        bool last;
    };
    // The root counts as a last sibling, which is how parse() recognises the end. CAB and CAT
    // become C0 C2 C0 21 B3: root, C, A, B ending a word, then T ending a word as last sibling.
    std::vector<Pending> stack{{0, true}};
    while (!stack.empty()) {
        const auto [index, last] = stack.back();
        stack.pop_back();
        const Node& n = nodes[index];
        auto byte = static_cast<std::uint8_t>(n.letter - 'A');
        if (n.endsWord) byte |= WORD_END;
        if (!n.children.empty()) byte |= HAS_CHILDREN;
        if (last) byte |= LAST_SIBLING;
        out.push_back(static_cast<char>(byte));
        // Children are pushed in reverse so that the first is popped next and lands right after
        // its parent. The first one pushed is therefore the last sibling.
        for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) {
            stack.push_back({*it, it == n.children.rbegin()});
        }
    }
    return out;
}

std::vector<std::string> listWords(const Trie& trie) {
    std::vector<std::string> words;
    if (trie.empty() || !(trie.bytes[0] & HAS_CHILDREN)) return words;
    std::string path;
    std::vector<std::int32_t> open;
    // The walk starts below the root, so the root's letter never enters a word.
    std::int32_t node = 1;
    for (;;) {
        const std::uint8_t byte = trie.bytes[node];
        path.push_back(letterOf(byte));
        if (byte & WORD_END) words.push_back(path);
        if (byte & HAS_CHILDREN) {
            open.push_back(node);
            ++node;
            continue;
        }
        // Leaves the node and climbs until an ancestor has a sibling, dropping one letter per
        // level. The root is not in `open`, so an empty stack means the whole trie is done.
        for (;;) {
            path.pop_back();
            if (trie.nextSibling[node] != NONE) {
                node = trie.nextSibling[node];
                break;
            }
            if (open.empty()) return words;
            node = open.back();
            open.pop_back();
        }
    }
}

} // namespace vz::DictionaryFormat
