/*
 * Stores the loot awards of the accounts and decides which award comes next. Free and purchased
 * grants both pick from one fixed list by the number of rows the account holds, then go through
 * grantLootAward, which inserts them unclaimed. The readers share one column list and one row
 * conversion. Free grants also depend on a second table with the time of the last one. Callers
 * pass in the lock they hold, and createLootTable must have run before the other database
 * functions.
 */
#include "LootTable.hpp"

#include <array>
#include <ctime>

namespace vz::server {

namespace {

// The free awards, handed out in turn: the n-th award of an account is entry n of this list.
const std::array<LootAward, 8> FREE_AWARDS = {{
    {0, "Reinforced Plating", "vadodo_health", 0, 5, "Raises Vadodo's health by %%.", 100, 50, 5, 2,
     "", 0, ""},
    {0, "Focused Lens", "vivi_damage", 0, 4, "Raises Vivi's damage by %%.", 120, 60, 5, 2, "", 0,
     ""},
    {0, "Capacitor Bank", "rezuva_energy", 1, 6, "Raises Rezuva's energy by %%.", 150, 75, 5, 2, "",
     0, ""},
    {0, "Credit Chip", "credits", 0, 250, "250 credits for your account.", 0, 0, 0, 0, "", 0, ""},
    {0, "Tuned Servos", "dizadevi_all", 2, 3, "Raises Dizadevi's damage, health and energy by %%.",
     250, 125, 5, 1, "", 0, ""},
    {0, "Hardened Core", "zanwu_health", 0, 5, "Raises Zanwu's health by %%.", 100, 50, 5, 2, "", 0,
     ""},
    {0, "Overclocked Cannon", "mel_damage", 1, 5, "Raises Mel's damage by %%.", 150, 75, 5, 2, "",
     0, ""},
    {0, "Flux Cells", "duruvu_energy", 0, 5, "Raises Duruvu's energy by %%.", 100, 50, 5, 2, "", 0,
     ""},
}};

// The order is a contract: readAward takes the columns by index, and they follow the member order
// of LootAward. A new column has to be added at the same place in all three.
const char* const COLUMNS = "id, title, type, rarity, amount, description, base_value, "
                            "level_delta, level_max, level_amount, awarded, level, assigned";

// The braces fill LootAward by position, so swapping two members of the same type would compile
// and silently mix up their values.
LootAward readAward(const Database::Statement& row) {
    return {row.integer(0), row.text(1),     row.text(2),    row.integer(3), row.integer(4),
            row.text(5),    row.integer(6),  row.integer(7), row.integer(8), row.integer(9),
            row.text(10),   row.integer(11), row.text(12)};
}

// Gives UTC text whatever the server's time zone. gmtime_r fills the local struct instead of a
// shared one, so threads do not overwrite each other's result.
std::string timestamp(std::int64_t now) {
    const std::time_t time = static_cast<std::time_t>(now);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

// Counts claimed and unclaimed rows alike. A sold tile is deleted and no longer counts, which
// frees room under the free limit and moves the turn in the list back.
std::int64_t awardCount(Database::Lock& lock, const std::string& name) {
    auto row = lock.prepare("SELECT COUNT(*) FROM loot_awards WHERE name = ?1");
    row.bind(1, name);
    return row.step() ? row.integer(0) : 0;
}

} // namespace

// Cuts at the first "_": "vadodo_health" gives "vadodo", while "credits" has none and gives an
// empty text, which assign refuses to equip.
std::string LootAward::character() const {
    const auto cut = type.find('_');
    return cut == std::string::npos ? std::string() : type.substr(0, cut);
}

// Each round adds what boostCost asked at that level. With a base of 100, a delta of 50 and level
// 2 the total is 100 + 100 + 150 = 350, so sellPrice is 175.
std::int64_t LootAward::value() const {
    std::int64_t total = baseValue;
    for (std::int64_t i = 0; i < level; ++i)
        total += baseValue + levelDelta * i;
    return total;
}

// The fields stand in the order of COLUMNS. An unequipped tile has an empty last field, so its
// text ends with the separator.
std::string LootAward::item() const {
    const char tick = '`';
    return std::to_string(id) + tick + title + tick + type + tick + std::to_string(rarity) + tick +
           std::to_string(amount) + tick + description + tick + std::to_string(baseValue) + tick +
           std::to_string(levelDelta) + tick + std::to_string(levelMax) + tick +
           std::to_string(levelAmount) + tick + awarded + tick + std::to_string(level) + tick +
           assigned;
}

// AUTOINCREMENT keeps the id of a sold tile from being given to a later one, so an old id held by
// a client cannot come to mean another tile. The grant time has its own table because it must
// outlast the deletion of award rows.
void createLootTable(Database::Lock& lock) {
    lock.execute("CREATE TABLE IF NOT EXISTS loot_awards ("
                 " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                 " name TEXT NOT NULL COLLATE NOCASE,"
                 " title TEXT NOT NULL, type TEXT NOT NULL, rarity INTEGER NOT NULL,"
                 " amount INTEGER NOT NULL, description TEXT NOT NULL,"
                 " base_value INTEGER NOT NULL, level_delta INTEGER NOT NULL,"
                 " level_max INTEGER NOT NULL, level_amount INTEGER NOT NULL,"
                 " awarded TEXT NOT NULL, level INTEGER NOT NULL DEFAULT 0,"
                 " assigned TEXT NOT NULL DEFAULT '', claimed INTEGER NOT NULL DEFAULT 0)");
    lock.execute("CREATE INDEX IF NOT EXISTS loot_awards_name ON loot_awards (name, claimed)");
    lock.execute("CREATE TABLE IF NOT EXISTS loot_grants ("
                 " name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                 " granted INTEGER NOT NULL)");
}

// The id, level and assigned values of the argument are ignored: the table's defaults make the new
// row level 0, unequipped and unclaimed. The award is a copy, so filling in a missing time does
// not touch the caller's.
std::int64_t grantLootAward(Database::Lock& lock, const std::string& name, LootAward award) {
    if (award.awarded.empty()) award.awarded = timestamp(std::time(nullptr));
    lock.prepare("INSERT INTO loot_awards (name, title, type, rarity, amount, description,"
                 " base_value, level_delta, level_max, level_amount, awarded)"
                 " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)")
        .bind(1, name)
        .bind(2, award.title)
        .bind(3, award.type)
        .bind(4, award.rarity)
        .bind(5, award.amount)
        .bind(6, award.description)
        .bind(7, award.baseValue)
        .bind(8, award.levelDelta)
        .bind(9, award.levelMax)
        .bind(10, award.levelAmount)
        .bind(11, award.awarded)
        .step();
    // Has to follow the insert directly, since another insert on the same connection would replace
    // this value.
    auto row = lock.prepare("SELECT last_insert_rowid()");
    return row.step() ? row.integer(0) : 0;
}

void grantFreeLootAward(Database::Lock& lock, const std::string& name, std::int64_t now) {
    const std::int64_t held = awardCount(lock, name);
    // Returns without touching the grant time, so an account that sells a tile after a long wait
    // at the limit gets its next award at once.
    if (held >= FREE_AWARD_LIMIT) return;
    {
        auto row = lock.prepare("SELECT granted FROM loot_grants WHERE name = ?1");
        row.bind(1, name);
        // After a grant at second 1000 the next is due at 15400, exactly 14400 seconds later. An
        // account without a row has had no free award and passes.
        if (row.step() && now - row.integer(0) < FREE_AWARD_SECONDS) return;
    }
    LootAward award = FREE_AWARDS[static_cast<std::size_t>(held) % FREE_AWARDS.size()];
    award.awarded = timestamp(now);
    grantLootAward(lock, name, award);
    // Insert or update in one statement, so the first grant and later ones take the same path.
    lock.prepare("INSERT INTO loot_grants (name, granted) VALUES (?1, ?2) "
                 "ON CONFLICT(name) DO UPDATE SET granted = excluded.granted")
        .bind(1, name)
        .bind(2, now)
        .step();
}

// Neither the limit nor the waiting time applies here, and the grant time stays as it was. The
// count is read once and i stands for the rows added since: with 6 held and 3 bought, entries 6, 7
// and 0 are granted.
void grantPurchasedLoot(Database::Lock& lock, const std::string& name, std::int64_t count) {
    const std::int64_t held = awardCount(lock, name);
    for (std::int64_t i = 0; i < count; ++i)
        grantLootAward(lock, name,
                       FREE_AWARDS[static_cast<std::size_t>(held + i) % FREE_AWARDS.size()]);
}

std::int64_t unclaimedLootCount(Database::Lock& lock, const std::string& name) {
    auto row = lock.prepare("SELECT COUNT(*) FROM loot_awards WHERE name = ?1 AND claimed = 0");
    row.bind(1, name);
    return row.step() ? row.integer(0) : 0;
}

// Ids only grow, so the lowest unclaimed id is the award granted first.
std::optional<LootAward> oldestUnclaimedLoot(Database::Lock& lock, const std::string& name) {
    const std::string sql = std::string("SELECT ") + COLUMNS +
                            " FROM loot_awards WHERE name = ?1 AND claimed = 0 ORDER BY id LIMIT 1";
    auto row = lock.prepare(sql.c_str());
    row.bind(1, name);
    if (!row.step()) return std::nullopt;
    return readAward(row);
}

// The name is part of the condition, so an id that belongs to another account gives the same empty
// result as one that does not exist.
std::optional<LootAward> findLootAward(Database::Lock& lock, const std::string& name,
                                       std::int64_t id, bool claimed) {
    const std::string sql = std::string("SELECT ") + COLUMNS +
                            " FROM loot_awards WHERE name = ?1 AND id = ?2 AND claimed = ?3";
    auto row = lock.prepare(sql.c_str());
    row.bind(1, name).bind(2, id).bind(3, std::int64_t{claimed ? 1 : 0});
    if (!row.step()) return std::nullopt;
    return readAward(row);
}

} // namespace vz::server
