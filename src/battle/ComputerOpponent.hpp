#pragma once

#include "content/Character.hpp"
#include "content/Tile.hpp"
#include "content/TileBoard.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz {

// The computer opponent's choices, as plain logic over the word finder's result and the board:
// which power moment to try with which seed, which word to play, which tile to take for each
// letter and when. The battle screen carries the choices out through the same tile, submit and
// reload operations the player uses. Draws come from the platform's uniform source; the game's
// seeded generator is left to the powers the screen activates.
class ComputerOpponent {
public:
    // The first letter follows the choice by this long; the shot waits fireDelay after the last.
    static constexpr std::int32_t FIRST_LETTER_DELAY = 1000;
    static constexpr std::int32_t DEFAULT_BUILD_DELAY = 400;
    // Passes run again after an error before the turn gives up and reloads.
    static constexpr int MAX_PASS_RETRIES = 3;

    // The match's limits, set at battle start.
    struct Settings {
        std::int32_t enemyMaxScore = 0;
        std::int32_t enemyMinScore = 0;
        std::int32_t enemyMaxLength = 0;
        std::int32_t enemyMinLength = 0;
        // The challenge scale: the skirmish level, or 1 + campaign victories / 4.
        double gameDifficultyDelta = 1;
        std::int32_t victoryCount = 0;
    };

    // The sides and board are the match's; the opponent keeps them for the match's length.
    ComputerOpponent(std::shared_ptr<const TileBoard> board,
                     std::shared_ptr<const Character> opponent,
                     std::shared_ptr<const Character> player, Settings settings,
                     std::vector<std::string> offensiveWords);

    // One try at the opponent's powers: the screen answers the index of the power used, or -1
    // (Character::aiActivateAbility with the board, the word row and this seed).
    struct PowerTry {
        std::string moment; // "PREWORD", "POSTWORD" or "STUMPED"
        std::int32_t seed = 0;
    };
    using PowerUser = std::function<std::int32_t(const PowerTry&)>;

    struct Decision {
        enum class Kind {
            UsePower,        // a power was used: record it and run the follow-up
            ReplayLastWord,  // an active power replays the last word
            PlayRandomTiles, // an active power plays random tiles
            Spell,           // spell enemyAttackWord, first letter after FIRST_LETTER_DELAY
            Reload,          // no word: the bubble shows "noWord" and the letters reload
        };
        Kind kind = Kind::Reload;
        PowerTry power;
        std::int32_t powerIndex = -1;
        std::int32_t randomTiles = 0;
        // A word was chosen this pass (the bubble shows "foundWord"), even if a filter dropped it.
        bool wordFound = false;
    };
    // One pass of the choice, from the PREWORD try on; the screen has already handled help,
    // pause, the outcome and online play.
    Decision enemyTurn(const std::vector<std::string>& foundWords,
                       const std::vector<double>& enemyGun, const PowerUser& usePower);

    // The selection within the limits; sets enemyAttackWord and aiWordChosen, or clears
    // enemyAttackWord when no candidate qualifies.
    std::optional<std::string> selectWord(const std::vector<std::string>& foundWords,
                                          const std::vector<double>& enemyGun);
    // The found words within the score and length limits, in the finder's order.
    std::vector<std::string> candidates(const std::vector<std::string>& foundWords,
                                        const std::vector<double>& enemyGun) const;
    // The candidates' length limits, both included.
    std::int32_t minLength() const;
    std::int32_t maxLength() const;
    // False for a word on the offensive list or without a, e, i, o, u or y (any letter case).
    bool passesFilters(const std::string& word) const;

    double calculateTileUtility(const Tile& tile) const;
    double calculateTileUtilityByIndex(int position) const;
    // The worth of spelling the word on the present board, tile by tile.
    double calculateAiWordValue(const std::string& word) const;
    // The position the opponent takes for the letter, skipping taken positions; none when no
    // tile shows it.
    std::optional<int> chooseTile(char letter, const std::vector<bool>& taken = {}) const;

    // One tick of the spelling, given the word row's letters.
    struct SpellStep {
        enum class Kind {
            Stop,    // no word to spell
            Fire,    // the word is complete: submit it
            AddTile, // click the tile at position, then arm the next tick after delay ms
            GiveUp,  // the word cannot go on: drop it and reload
        };
        Kind kind = Kind::Stop;
        int position = -1;
        std::int32_t delay = 0;
    };
    SpellStep nextSpellStep(const std::string& currentWord) const;
    // 1000 / length of enemyAttackWord truncated, 400 without one.
    std::int32_t getWordBuildDelay() const;
    // The wait between the last letter and the shot.
    static std::int32_t fireDelay(std::size_t length);

    // Forgets the word (a refused letter, a reload, a forced recalculation).
    void dropWord();
    // A new search begins: the error retries start again.
    void startSearch() { retries_ = 0; }
    // Whether a pass that failed may run again.
    bool retryAfterError() { return ++retries_ <= MAX_PASS_RETRIES; }

    // The player's best word: the highest score with the player's factors, the first of equals.
    static std::optional<std::string> getBestWordHint(const std::vector<std::string>& foundWords,
                                                      const std::vector<double>& playerGun);

    // The word this turn intends to play, kept across the turn's passes.
    std::string aiWordChosen;
    // The word being spelled, or none.
    std::optional<std::string> enemyAttackWord;
    const Settings& settings() const { return settings_; }

private:
    // The challenge scale, doubled while a power gives the opponent a word hint.
    double scale() const;
    static std::size_t drawIndex(std::size_t count);
    Decision tryPower(const std::string& moment, const PowerUser& usePower, bool wordFound) const;

    std::shared_ptr<const TileBoard> board_;
    std::shared_ptr<const Character> opponent_;
    std::shared_ptr<const Character> player_;
    Settings settings_;
    std::vector<std::string> offensiveWords_;
    int retries_ = 0;
};

} // namespace vz
