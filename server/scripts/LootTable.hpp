#pragma once

#include "Database.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace vz::server {

// One loot award of an account. Unclaimed awards wait for the loot box; claimed ones are the
// account's loot tiles.
struct LootAward {
    std::int64_t id = 0;
    std::string title;
    // A character id, "_" and the stat, or "credits".
    std::string type;
    std::int64_t rarity = 0;
    std::int64_t amount = 0;
    std::string description;
    std::int64_t baseValue = 0;
    std::int64_t levelDelta = 0;
    std::int64_t levelMax = 0;
    std::int64_t levelAmount = 0;
    std::string awarded;
    std::int64_t level = 0;
    std::string assigned;

    // The character the tile belongs to; empty for a credits award.
    std::string character() const;
    std::int64_t boostCost() const { return baseValue + levelDelta * level; }
    // The value at level 0 plus every boost paid so far.
    std::int64_t value() const;
    std::int64_t sellPrice() const { return (value() + 1) / 2; }
    // The thirteen fields the client reads, joined by "`".
    std::string item() const;
};

// Free awards: while an account holds fewer than this many awards, one is granted when it asks
// for loot and the last grant is at least FREE_AWARD_SECONDS old (or there was none).
inline constexpr std::int64_t FREE_AWARD_LIMIT = 5;
inline constexpr std::int64_t FREE_AWARD_SECONDS = 4 * 60 * 60;

void createLootTable(Database::Lock& lock);
// Adds an unclaimed award (its id is made anew) and answers its id.
std::int64_t grantLootAward(Database::Lock& lock, const std::string& name, LootAward award);
// Grants the free award that is due at `now` (seconds since the epoch), if any.
void grantFreeLootAward(Database::Lock& lock, const std::string& name, std::int64_t now);
// Grants the tiles of a paid purchase: `count` awards, drawn in turn like the free ones.
void grantPurchasedLoot(Database::Lock& lock, const std::string& name, std::int64_t count);
// The number of awards waiting to be claimed.
std::int64_t unclaimedLootCount(Database::Lock& lock, const std::string& name);
std::optional<LootAward> oldestUnclaimedLoot(Database::Lock& lock, const std::string& name);
// The account's award with that id, claimed or not as asked.
std::optional<LootAward> findLootAward(Database::Lock& lock, const std::string& name,
                                       std::int64_t id, bool claimed);

} // namespace vz::server
