/*
 * Answers word, letter and score questions and lists, in the background, the words that a set of
 * letters can spell. FindAllWords only builds a list of two-letter prefixes and starts the timer.
 * Each tick takes one prefix from that list and searches it to the end, adding to foundWords, and
 * the tick that finds the list empty stops the timer and raises WORDS_FOUND. The letters and the
 * prefix list live in members between ticks, so a new call replaces the whole search.
 */
#include "content/GameMain.hpp"

#include "core/StringUtils.hpp"

#include <algorithm>
#include <cmath>

namespace vz {

namespace pf = vz::platform;

namespace {

std::vector<std::string> splitLayout(const std::string& layout) {
    std::vector<std::string> entries = StringUtils::split(layout, ',');
    // A layout with a wrong number of entries is dropped whole, not padded, so the board starts
    // with BOARD_SIZE entries in either case.
    if (entries.size() != GameMain::BOARD_SIZE) {
        entries.assign(GameMain::BOARD_SIZE, "0");
    }
    return entries;
}

// The text with the first occurrence of `taken` marked as used.
std::string markTaken(std::string letters, const std::string& taken) {
    // With "ABA" and "A" the result is "!BA": one occurrence is used up and the second stays
    // available. Text that does not occur leaves the letters as they were.
    if (const auto at = letters.find(taken); at != std::string::npos) {
        letters.replace(at, taken.size(), 1, GameMain::TAKEN);
    }
    return letters;
}

} // namespace

GameMain::GameMain(const std::string& playerFile, const std::string& opponentFile,
                   const std::string& layout)
    : myDictionary(GameDictionary::fastGetDictionary(DICTIONARY_FOLDER + playerFile)),
      enemyDictionary(GameDictionary::fastGetDictionary(DICTIONARY_FOLDER + opponentFile)),
      currentOwners(splitLayout(layout)) {
    timer_.addEventListener(pf::TimerEvent::TIMER, this, &GameMain::onSearchTick);
}

LoadStatus GameMain::IsLoaded() const {
    if (!myDictionary || !enemyDictionary) return LoadStatus::Failed;
    const LoadStatus mine = myDictionary->IsLoaded();
    const LoadStatus theirs = enemyDictionary->IsLoaded();
    if (mine == LoadStatus::Failed || theirs == LoadStatus::Failed) return LoadStatus::Failed;
    if (mine == LoadStatus::Loaded && theirs == LoadStatus::Loaded) return LoadStatus::Loaded;
    return LoadStatus::Loading;
}

std::string GameMain::GetRandomLetter() const {
    return GameDictionary::GetRandomLetter();
}

std::int32_t GameMain::GetLetterValue(const std::string& letter) const {
    return GameDictionary::GetLetterValue(letter);
}

bool GameMain::TestWord(const std::string& word) const {
    return myDictionary && myDictionary->TestWord(word);
}

void GameMain::FindAllWords(const std::string& letters, std::shared_ptr<GameDictionary> dictionary,
                            const std::string& requiredFirst) {
    // The timer stops before the shared search state is replaced. foundWords is emptied here too,
    // so a caller that still needs the previous words must copy them first.
    timer_.stop();
    steps_ = 0;
    foundWords.clear();
    prefixes_.clear();
    letters_ = letters;
    requiredFirst_ = requiredFirst;
    dictionary_ = std::move(dictionary);

    std::vector<std::string> firstLetters;
    if (!requiredFirst_.empty()) {
        firstLetters.push_back(requiredFirst_);
    } else {
        for (char c : letters_) {
            std::string letter(1, c);
            if (std::find(firstLetters.begin(), firstLetters.end(), letter) == firstLetters.end()) {
                firstLetters.push_back(std::move(letter));
            }
        }
    }
    // For the letters "ABA" the first letters are A and B. A leaves "!BA" and gives AB and AA; B
    // leaves "A!A" and gives BA once, the repeat being skipped.
    for (const auto& first : firstLetters) {
        for (char c : markTaken(letters_, first)) {
            if (c == TAKEN) continue;
            std::string prefix = first + c;
            // This leaves only the inner loop, but the remaining first letters meet the same full
            // list, so further prefixes are not searched.
            if (prefixes_.size() >= MAX_PREFIXES) break;
            if (std::find(prefixes_.begin(), prefixes_.end(), prefix) == prefixes_.end()) {
                prefixes_.push_back(std::move(prefix));
            }
        }
    }
    // The timer starts even when no prefix was made, as with a single letter, so the caller still
    // gets WORDS_FOUND.
    timer_.start();
}

void GameMain::onSearchTick() {
    if (prefixes_.empty()) {
        // Stopping comes before the event because a listener may call FindAllWords from it; a
        // later stop would halt the search just begun.
        timer_.stop();
        dispatchEvent(pf::Event(WORDS_FOUND));
        return;
    }
    // Last listed, first searched.
    std::string prefix = std::move(prefixes_.back());
    prefixes_.pop_back();
    // Each prefix letter uses up one occurrence: the letters "ABA" with the prefix "AA" leave
    // "!B!".
    std::string remaining =
        markTaken(markTaken(letters_, prefix.substr(0, 1)), prefix.substr(1, 1));
    steps_ = 0;
    std::optional<WordNode> node;
    bool isWord = false;
    if (dictionary_) {
        node = dictionary_->find(prefix);
        isWord = dictionary_->TestWord(prefix);
    }
    searchPrefix(prefix, remaining, node, isWord);
}

// Depth-first, a word before its extensions; the step limit also bounds the recursion depth.
void GameMain::searchPrefix(std::string& prefix, std::string& remaining,
                            const std::optional<WordNode>& node, bool isWord) {
    // The callers' loops go on after this return, so one cut prefix can leave several "!" entries.
    if (++steps_ > MAX_STEPS_PER_PREFIX) {
        foundWords.emplace_back(1, TAKEN);
        return;
    }
    if (isWord) foundWords.push_back(prefix);
    if (!node || !prefix.starts_with(requiredFirst_)) return;
    for (auto child = node->firstChild(); child; child = child->nextSibling()) {
        const char c = child->letter();
        const auto at = remaining.find(c);
        if (at == std::string::npos) continue;
        // Lookups take the first sibling carrying a letter.
        const auto next = node->child(c);
        // All recursion levels share these two strings, so the letter is marked and appended
        // before the call and both changes are undone after it.
        remaining[at] = TAKEN;
        prefix.push_back(c);
        searchPrefix(prefix, remaining, next, next->endsWord());
        prefix.pop_back();
        remaining[at] = c;
    }
}

std::int32_t GameMain::CalculateScore(const std::string& word,
                                      const std::vector<double>& multipliers) {
    std::int32_t total = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // With the multipliers {2, 3}, a four-letter word uses 2, 3, 3, 3.
        const double multiplier =
            multipliers.empty() ? 1.0 : multipliers[std::min(i, multipliers.size() - 1)];
        // Truncating at each letter can lower the score: letter values 3 and 1 at 1.5 each give
        // 4.5, cut to 4, then 5.5, cut to 5, where one cut at the end would give 6.
        total = static_cast<std::int32_t>(
            std::trunc(total + WordNode::letterValue(word[i]) * multiplier));
    }
    return total;
}

void GameMain::cleanup() {
    myDictionary.reset();
    enemyDictionary.reset();
    currentOwners.clear();
}

} // namespace vz
