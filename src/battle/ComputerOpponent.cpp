/*
 * Decides a computer-controlled turn and then feeds out the chosen word one tile at a time.
 * enemyTurn offers powers around the word choice, which filters the found words by length and
 * score and samples them for tile value. The result is held in two fields: aiWordChosen carries
 * the choice between enemyTurn calls, and enemyAttackWord is what nextSpellStep spells. Both
 * selection and spelling pick tiles through chooseTile, so the value estimate follows the same
 * preferences as the actual play. Call dropWord to forget the word before a fresh choice is
 * wanted.
 */
#include "battle/ComputerOpponent.hpp"

#include "content/GameMain.hpp"
#include "content/TileModifier.hpp"
#include "content/XMLHandler.hpp"
#include "core/StringUtils.hpp"
#include "platform/runtime.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace vz {

namespace {

// The finder writes "!" where it cut a search; it is no word.
bool isWord(const std::string& entry) {
    return !entry.empty() && entry.find(GameMain::TAKEN) == std::string::npos;
}

} // namespace

ComputerOpponent::ComputerOpponent(std::shared_ptr<const TileBoard> board,
                                   std::shared_ptr<const Character> opponent,
                                   std::shared_ptr<const Character> player, Settings settings,
                                   std::vector<std::string> offensiveWords)
    : board_(std::move(board)), opponent_(std::move(opponent)), player_(std::move(player)),
      settings_(settings), offensiveWords_(std::move(offensiveWords)) {
    // Lowered once here because passesFilters compares against a lowercased word.
    for (auto& word : offensiveWords_)
        word = StringUtils::toLower(std::move(word));
}

// The order matters: a PREWORD power ends the call before any word is looked at, then a forced
// replay or random tiles take precedence over choosing. A word that passes the filters gets a
// POSTWORD power chance before it is spelled; with no usable word, STUMPED is the last resort.
ComputerOpponent::Decision ComputerOpponent::enemyTurn(const std::vector<std::string>& foundWords,
                                                       const std::vector<double>& enemyGun,
                                                       const PowerUser& usePower) {
    if (Decision pre = tryPower("PREWORD", usePower, false); pre.powerIndex >= 0) return pre;
    // A POSTWORD power returns with the word still stored, so the next call skips selection and
    // goes on with that same word.
    if (aiWordChosen.empty()) {
        if (opponent_->replayLastWord()) return {.kind = Decision::Kind::ReplayLastWord};
        if (const auto count = opponent_->playRandomTiles(); count > 0) {
            return {.kind = Decision::Kind::PlayRandomTiles, .randomTiles = count};
        }
        selectWord(foundWords, enemyGun);
    }
    // Taken before the filters run, so the STUMPED decision can tell a rejected word (true) from
    // none found (false).
    const bool wordFound = !aiWordChosen.empty();
    if (wordFound) {
        if (!passesFilters(aiWordChosen)) {
            aiWordChosen.clear();
        } else {
            Decision post = tryPower("POSTWORD", usePower, true);
            if (post.powerIndex < 0) post.kind = Decision::Kind::Spell;
            return post;
        }
    }
    return tryPower("STUMPED", usePower, wordFound);
}

ComputerOpponent::Decision ComputerOpponent::tryPower(const std::string& moment,
                                                      const PowerUser& usePower,
                                                      bool wordFound) const {
    Decision decision;
    decision.wordFound = wordFound;
    decision.power = {moment, Ability::drawSeed()};
    // A negative index means no power was used; an empty callback counts as that too.
    decision.powerIndex = usePower ? usePower(decision.power) : -1;
    if (decision.powerIndex >= 0) decision.kind = Decision::Kind::UsePower;
    return decision;
}

double ComputerOpponent::scale() const {
    return settings_.gameDifficultyDelta * (opponent_->tempWordHint ? 2 : 1);
}

std::int32_t ComputerOpponent::minLength() const {
    const std::int32_t limit = opponent_->minWordLength();
    return limit != -1 ? limit : settings_.enemyMinLength;
}

// A character's own limit, where -1 means none, bypasses the scaling. Otherwise, with
// enemyMaxLength 6 and scale 1, a victoryCount of 0 gives 6 * 1 / 2 = 3 letters and a count of 1
// gives 6.
std::int32_t ComputerOpponent::maxLength() const {
    const std::int32_t limit = opponent_->maxWordLength();
    if (limit != -1) return limit;
    // A low challenge level shortens the words, but never below the shortest allowed: the
    // computer would be left with no word at all and reload every turn.
    const std::int32_t scaled =
        toInt32(std::ceil(settings_.enemyMaxLength * (settings_.victoryCount + 1) / 2.0 * scale()));
    return std::max(scaled, minLength());
}

std::vector<std::string> ComputerOpponent::candidates(const std::vector<std::string>& foundWords,
                                                      const std::vector<double>& enemyGun) const {
    // Only the upper score bound grows or shrinks with the scale; the lower one is used as set.
    const double maxScore = settings_.enemyMaxScore * scale();
    const auto shortest = minLength();
    const auto longest = maxLength();
    std::vector<std::string> chosen;
    for (const auto& word : foundWords) {
        if (!isWord(word)) continue;
        const auto length = static_cast<std::int64_t>(word.size());
        if (length < shortest || length > longest) continue;
        const std::int32_t score = GameMain::CalculateScore(word, enemyGun);
        if (score >= settings_.enemyMinScore && score <= maxScore) chosen.push_back(word);
    }
    return chosen;
}

std::optional<std::string> ComputerOpponent::selectWord(const std::vector<std::string>& foundWords,
                                                        const std::vector<double>& enemyGun) {
    const auto words = candidates(foundWords, enemyGun);
    if (words.empty()) {
        enemyAttackWord.reset();
        return std::nullopt;
    }
    // This random pick stands if no sample is worth more than 0.
    std::size_t chosen = drawIndex(words.size());
    // More victories mean more draws and so a likelier strong word: 10 at a count of 0, 50 at 4.
    // Draws may repeat, so even the best candidate can be missed.
    const std::int64_t samples = 10 * (static_cast<std::int64_t>(settings_.victoryCount) + 1);
    double best = 0;
    for (std::int64_t n = 0; n < samples; ++n) {
        const std::size_t sample = drawIndex(words.size());
        const double value = calculateAiWordValue(words[sample]);
        if (value > best) {
            best = value;
            chosen = sample;
        }
    }
    enemyAttackWord = words[chosen];
    aiWordChosen = words[chosen];
    return words[chosen];
}

bool ComputerOpponent::passesFilters(const std::string& word) const {
    const std::string text = StringUtils::toLower(word);
    if (std::find(offensiveWords_.begin(), offensiveWords_.end(), text) != offensiveWords_.end()) {
        return false;
    }
    return StringUtils::containsVowel(text);
}

// Adds a damage part d and an energy part e. A tile of value 3 with letter multiplier 2 and word
// multiplier 2, at enemyMaxScore 50, starts with d = 6 + 1 * 100 = 106, so word multipliers
// dominate.
double ComputerOpponent::calculateTileUtility(const Tile& tile) const {
    const double v = tile.value();
    const double wordWeight = 2.0 * settings_.enemyMaxScore;
    double d = v * tile.letterMultiplier() + (tile.wordMultiplier() - 1) * wordWeight;
    double e = v * tile.letterEnergyMultiplier() + (tile.wordEnergyMultiplier() - 1) * wordWeight;
    if (const auto& modifier = tile.currentTileModifier(); modifier && modifier->userDamage != 0) {
        d += modifier->intrinsicAdjustedValue(-modifier->userDamage, *opponent_) *
             opponent_->healthFactor;
    }
    // A side without a maximum has no room to fill and no wound to aim at.
    const double maxEnergy = opponent_->maxEnergy;
    // Energy matters less as the opponent fills up: the factor is 1.5 when empty, 0.9 at 40 of 100
    // and 0 when full.
    e *= maxEnergy > 0 ? 1.5 * (maxEnergy - opponent_->curEnergy) / maxEnergy : 0;
    const double maxHealth = player_->maxHealth;
    // Damage weighs 2 against a player at full health, falling to 1.25 at 25 of 100 and 1 at zero.
    d *= maxHealth > 0 ? 2 - (maxHealth - player_->curHealth) / maxHealth : 1;
    return d + e;
}

double ComputerOpponent::calculateTileUtilityByIndex(int position) const {
    return calculateTileUtility(*board_->GetTile(position));
}

// Picks the most useful free tile for a letter, the lowest position winning ties. A matching tile
// that must go in the first slot beats any utility, and the last such tile found wins. Positions
// past the end of taken count as free.
std::optional<int> ComputerOpponent::chooseTile(char letter, const std::vector<bool>& taken) const {
    const std::string wanted(1,
                             static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    std::optional<int> best;
    double bestUtility = 0;
    std::optional<int> opener;
    for (int position = 0; position < TileBoard::TILE_COUNT; ++position) {
        if (static_cast<std::size_t>(position) < taken.size() && taken[position]) continue;
        if (StringUtils::toUpper(board_->GetTileLetter(position, false)) != wanted) continue;
        const Tile& tile = *board_->GetTile(position);
        const double utility = calculateTileUtility(tile);
        // The first match is accepted whatever its utility, since that can be negative.
        if (!best || utility > bestUtility) {
            best = position;
            bestUtility = utility;
        }
        const auto& modifier = tile.currentTileModifier();
        if (modifier && modifier->mustUseInFirstSlot) opener = position;
    }
    return opener ? opener : best;
}

// Assigns tiles greedily from left to right, marking each as taken so that a doubled letter needs
// two tiles to count twice. A letter without a free tile adds nothing but does not rule the word
// out.
double ComputerOpponent::calculateAiWordValue(const std::string& word) const {
    std::vector<bool> taken(TileBoard::TILE_COUNT, false);
    double value = 0;
    for (char letter : word) {
        const auto position = chooseTile(letter, taken);
        if (!position) continue;
        value += calculateTileUtilityByIndex(*position);
        taken[*position] = true;
    }
    return value;
}

// Keeps no progress of its own: the row spelled so far is compared with the word on each call. For
// CAT with CA in the row, it asks for T and, as that is the last letter, returns the longer pause
// of fireDelay.
ComputerOpponent::SpellStep ComputerOpponent::nextSpellStep(const std::string& currentWord) const {
    using Kind = SpellStep::Kind;
    if (!enemyAttackWord) return {Kind::Stop};
    const std::string word = StringUtils::toUpper(*enemyAttackWord);
    const std::string spelled = StringUtils::toUpper(currentWord);
    if (spelled == word) return {Kind::Fire};
    // A row that is not the start of the word (the board changed under it) cannot go on.
    if (spelled.size() > word.size() || word.compare(0, spelled.size(), spelled) != 0) {
        return {Kind::GiveUp};
    }
    // The checks above leave a row strictly shorter than the word, so this index is in range.
    const auto position = chooseTile(word[spelled.size()]);
    if (!position) return {Kind::GiveUp};
    const bool last = spelled.size() + 1 == word.size();
    return {Kind::AddTile, *position, last ? fireDelay(word.size()) : getWordBuildDelay()};
}

std::int32_t ComputerOpponent::getWordBuildDelay() const {
    if (!enemyAttackWord || enemyAttackWord->empty()) return DEFAULT_BUILD_DELAY;
    // Spreads the word over about a second: five letters give 200 ms each.
    return toInt32(1000.0 / static_cast<double>(enemyAttackWord->size()));
}

// Three letters or fewer wait 1000 ms; four wait 1000 + 300 * 4 = 2200.
std::int32_t ComputerOpponent::fireDelay(std::size_t length) {
    if (length <= 3) return 1000;
    return toInt32(1000 + 300 * static_cast<double>(length));
}

void ComputerOpponent::dropWord() {
    aiWordChosen.clear();
    enemyAttackWord.reset();
}

// Ranks by score alone, without the length limits or word filters of the computer's own choice.
// The first of equal scores is kept, and nothing is returned if the list holds no real word.
std::optional<std::string>
ComputerOpponent::getBestWordHint(const std::vector<std::string>& foundWords,
                                  const std::vector<double>& playerGun) {
    std::optional<std::string> best;
    std::int32_t bestScore = 0;
    for (const auto& word : foundWords) {
        if (!isWord(word)) continue;
        const std::int32_t score = GameMain::CalculateScore(word, playerGun);
        if (!best || score > bestScore) {
            best = word;
            bestScore = score;
        }
    }
    return best;
}

// Needs a count of at least 1, as count - 1 would wrap around at 0; selectWord returns early on an
// empty list. The cap covers a draw of exactly 1: with 5 entries it would give index 5 and is held
// to 4.
std::size_t ComputerOpponent::drawIndex(std::size_t count) {
    const double r = platform::runtime().random();
    const auto index = static_cast<std::size_t>(std::max(0.0, std::floor(r * count)));
    return std::min(index, count - 1);
}

} // namespace vz
