/*
 * Records the words played, feeding the player's repeat statistics and the used-words list, and
 * passes the word being built to the query window.
 */
#include "battle/BattleScreen.hpp"
#include "battle/WordInfo.hpp"
#include "battle/WordQuery.hpp"
#include "battle/WordScore.hpp"
#include "content/Achievement.hpp"
#include "content/Character.hpp"
#include "core/Startup.hpp"
#include "ui/ScrollablePane.hpp"

#include <algorithm>

namespace vz {

void BattleScreen::addToPlayedWords(bool playerSide, double damage, const std::string& word) {
    if (playerSide) {
        // Only the player's words are recorded. Adding before counting makes n include this play:
        // offline, the first "CAT" registers spWordRepeat1 and the second spWordRepeat2. Loading
        // and replay restore the record without registering anything.
        playedWordRecord.push_back(word);
        if (!isLoadingData && !replayMode) {
            const auto n = std::count(playedWordRecord.begin(), playedWordRecord.end(), word);
            const std::string prefix = Startup::IS_MULTIPLAYER_GAME ? "mp" : "sp";
            Achievement::registerStatistic(prefix + "WordRepeat" + std::to_string(n), 1);
        }
    }
    if (!usedWordsScrollPane || !playerCharacter || !enemyCharacter) return;
    const Character& speller = playerSide ? *playerCharacter : *enemyCharacter;
    const Character& target = playerSide ? *enemyCharacter : *playerCharacter;
    auto entry = std::make_shared<WordInfo>();
    entry->setValues(playerSide ? "blue" : "red", word,
                     std::to_string(clampToInteger<std::int32_t>(damage)), playerSide ? 1 : 0,
                     speller.id, target.id);
    usedWordsScrollPane->addToList(entry);
}

void BattleScreen::showQueryWord() {
    if (auto* query = dynamic_cast<WordQuery*>(currentWordQuery.get())) {
        query->updateQueryWord(currentWord);
    }
}

void BattleScreen::eventDisplayWordQuery() {
    // Opening or closing the window needs input to be allowed, whereas showQueryWord updates its
    // word regardless.
    if (HELP_ENABLED || !allowInterfaceActions) return;
    if (auto* query = dynamic_cast<WordQuery*>(currentWordQuery.get())) query->toggleQueryWindow();
}

} // namespace vz
