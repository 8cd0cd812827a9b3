/*
 * Builds the text of a server record, has a LootIcon parse it, and checks the numbers, labels and
 * lookups the tile then offers. Item starts as one complete record, so a test changes just the
 * fields it is about, and tile() turns the result into a LootIcon through
 * SetValuesFromServerString. The last two tests work on the inventory instead: they fill the
 * static LootIcon::lootIcons, which outlives a single test, so each assigns its own list before
 * asking anything of it.
 */
#include "art/ArtLibrary.hpp"
#include "content/Character.hpp"
#include "core/Startup.hpp"
#include "economy/LootIcon.hpp"
#include "support/harness.hpp"

#include <gtest/gtest.h>
#include <limits>

namespace vz::test {
namespace {

constexpr std::int32_t INT_MAX32 = std::numeric_limits<std::int32_t>::max();

// One item of the server's reply, its thirteen fields in the server's order.
struct Item {
    std::string awardID = "41";
    std::string title = "Plasma Core";
    std::string type = "vadodo_damage";
    std::string rarity = "2";
    std::string amount = "5";
    std::string description = "Raises damage by %%.";
    std::string baseValue = "100";
    std::string levelDelta = "50";
    std::string levelMax = "5";
    std::string levelAmount = "2";
    std::string awardTimestamp = "2026-12-01 10:00:00";
    std::string currentLevel = "0";
    std::string assigned = "";

    // Joins the fields with backticks and puts none at the end, so a good record has exactly
    // twelve. The test for the first field compares addresses, not text, so an empty or repeated
    // value still gets its separator.
    std::string text() const {
        std::string out;
        for (const std::string* field :
             {&awardID, &title, &type, &rarity, &amount, &description, &baseValue, &levelDelta,
              &levelMax, &levelAmount, &awardTimestamp, &currentLevel, &assigned}) {
            if (field != &awardID) out += '`';
            out += *field;
        }
        return out;
    }
};

class LootRecordTest : public RuntimeFixture {
protected:
    void SetUp() override { art::registerAll(); }

    static std::shared_ptr<LootIcon> tile(const Item& item) {
        auto made = std::make_shared<LootIcon>();
        made->SetValuesFromServerString(item.text());
        return made;
    }
    // The slot does not follow the type, so tiles of another character should be given their own.
    // An empty slot makes a tile that is owned but not equipped.
    static std::shared_ptr<LootIcon> equipped(const std::string& type, const std::string& amount,
                                              const std::string& slot = "vadodo_0") {
        Item item;
        item.type = type;
        item.amount = amount;
        item.assigned = slot;
        return tile(item);
    }
};

TEST_F(LootRecordTest, FormulasFollowTheLevelBought) {
    struct Case {
        const char* name;
        Item item;
        std::int32_t amount, cost, value, sell;
        std::string status;
    };
    const auto with = [](auto change) {
        Item item;
        change(item);
        return item;
    };
    // With base B, delta D and level L, the amount is amount + levelAmount x L and the next boost
    // costs B + D x L. The value is B plus the price of each boost already bought, the first of
    // which costs B alone. At level 2 that is 5 + 2 x 2 = 9, 100 + 50 x 2 = 200 and 100 + 100 +
    // 150 = 350, which sells for 175.
    const std::vector<Case> cases = {
        {"level 0 costs and is worth the base, sells for half rounded up",
         with([](Item& i) { i.baseValue = "101"; }), 5, 101, 101, 51, "0/5"},
        {"three boosts paid: 100 + 100 + 150 + 200", with([](Item& i) { i.currentLevel = "3"; }),
         11, 250, 550, 275, "3/5"},
        {"an odd value rounds its half up", with([](Item& i) {
             i.baseValue = "551";
             i.levelDelta = "0";
         }),
         5, 551, 551, 276, "0/5"},
        {"level 2 of 5", with([](Item& i) { i.currentLevel = "2"; }), 9, 200, 350, 175, "2/5"},
        {"the highest level reads MAX", with([](Item& i) { i.currentLevel = "5"; }), 15, 350, 1100,
         550, "MAX"},
        {"only equality reads MAX", with([](Item& i) { i.currentLevel = "6"; }), 17, 400, 1450, 725,
         "6/5"},
        {"sums beyond 32 bits stop at the top instead of turning negative", with([](Item& i) {
             // The true results are far above the limit: the amount would be 6,000,000,005, the
             // cost 8,000,000,000 and the value 14,000,000,000. Each is held at 2147483647, and
             // half of that rounded up is 1073741824, a sum that must not overflow while rounding
             // either.
             i.baseValue = "2000000000";
             i.levelDelta = "2000000000";
             i.levelAmount = "2000000000";
             i.currentLevel = "3";
         }),
         INT_MAX32, INT_MAX32, INT_MAX32, 1073741824, "3/5"},
        {"the highest level the server can send is summed at once", with([](Item& i) {
             // The value would be 1 + 2147483647 x 1, one above the limit. Adding the boosts one
             // by one would take over two billion steps, so the sum has to come from a closed
             // formula.
             i.baseValue = "1";
             i.levelDelta = "0";
             i.levelAmount = "0";
             i.currentLevel = "2147483647";
         }),
         5, 1, INT_MAX32, 1073741824, "2147483647/5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = tile(c.item);
        EXPECT_EQ(t->getCurrentAmount(), c.amount);
        EXPECT_EQ(t->getUpgradeCost(), c.cost);
        EXPECT_EQ(t->getCurrentValue(), c.value);
        EXPECT_EQ(t->getSellValue(), c.sell);
        EXPECT_EQ(t->getLevelStatus(), c.status);
    }
}

TEST_F(LootRecordTest, DescriptionReadsEachMarkAsTheCurrentBonus) {
    Item item;
    item.currentLevel = "3"; // 5 + 2 x 3
    // Pairs are replaced from left to right, and the sign after the number belongs to the
    // replacement. In three signs the first two become 11% and the third stays, giving 11%%, while
    // a single sign is left alone.
    for (const auto& [text, shown] : std::vector<std::pair<std::string, std::string>>{
             {"Raises damage by %%.", "Raises damage by 11%."},
             {"%% now, %% always", "11% now, 11% always"},
             {"%%%", "11%%"},
             {"A plain 5% tile.", "A plain 5% tile."},
             {"", ""}}) {
        item.description = text;
        EXPECT_EQ(tile(item)->getDescription(), shown) << text;
    }
}

TEST_F(LootRecordTest, AGoodItemFillsTheRecordAndItsLabels) {
    Item item;
    item.currentLevel = "1";
    item.assigned = "vadodo_2";
    auto t = tile(item);
    EXPECT_EQ(t->awardID, 41);
    EXPECT_EQ(t->title, "Plasma Core");
    EXPECT_EQ(t->type, "vadodo_damage");
    EXPECT_EQ(t->rarity, 2);
    // The field keeps the marks as received. They are replaced only when getDescription() is
    // called, so the text can follow the current level.
    EXPECT_EQ(t->description, "Raises damage by %%.");
    EXPECT_EQ(t->levelAmount, 2);
    EXPECT_EQ(t->currentLevel, 1);
    EXPECT_EQ(t->assigned, "vadodo_2");
    EXPECT_EQ(t->getCurrentAmount(), 7);
    EXPECT_EQ(t->getUpgradeCost(), 150);
    EXPECT_EQ(t->baseIconLabel, "vadodo");
    EXPECT_EQ(t->filterType, "vadodo_2");
    EXPECT_EQ(t->actionNoteLarge, "active") << "an equipped tile";

    struct Case {
        std::string type, rarity, filter, base;
    };
    // The filter is the type up to its underscore followed by the rarity, and rarity 5 shares the
    // filter of rarity 4.
    for (const Case& c : std::vector<Case>{{"vadodo_health", "5", "vadodo_4", "vadodo"},
                                           {"credits", "0", "credits_0", "credits"},
                                           {"zanwu_all", "4", "zanwu_4", "zanwu"}}) {
        item.type = c.type;
        item.rarity = c.rarity;
        item.assigned = "";
        auto other = tile(item);
        EXPECT_EQ(other->filterType, c.filter) << c.type;
        EXPECT_EQ(other->baseIconLabel, c.base) << c.type;
        EXPECT_EQ(other->actionNoteLarge, "") << "not equipped: no note";
    }
}

TEST_F(LootRecordTest, NumbersThatAreNotNumbersReadAsZeroAndFractionsAreCut) {
    Item item;
    item.awardID = "seven";
    item.amount = "12.9";
    // Cutting goes toward zero, so -3.7 counts as -3 and the amount is 12 - 3 = 9. Rounding down
    // would give 8.
    item.levelAmount = "-3.7";
    item.baseValue = "";
    item.currentLevel = "1";
    // A number followed by other text counts as no number at all; the leading 3 is not used.
    item.rarity = "3 rare";
    auto t = tile(item);
    EXPECT_EQ(t->awardID, 0);
    EXPECT_EQ(t->getCurrentAmount(), 9) << "12 - 3";
    EXPECT_EQ(t->getCurrentValue(), 0) << "B 0, one boost of 0";
    EXPECT_EQ(t->rarity, 0);
}

TEST_F(LootRecordTest, AnItemOfTheWrongShapeLeavesOnlyTheErrorDescription) {
    const std::string good = Item{}.text();
    for (const std::string& bad :
         {std::string(), good.substr(0, good.rfind('`')), good + "`extra", std::string("ok")}) {
        // The tile first holds a good, equipped record, so the checks below prove that a bad one
        // clears the old values and not merely that a new tile is empty. The bad texts have no
        // content, twelve fields, fourteen fields and a single field.
        Item equippedItem;
        equippedItem.assigned = "vadodo_1";
        auto t = tile(equippedItem);
        t->SetValuesFromServerString(bad);
        SCOPED_TRACE(bad);
        EXPECT_EQ(t->description, LootIcon::LOAD_ERROR_DESCRIPTION);
        EXPECT_EQ(t->awardID, 0);
        EXPECT_EQ(t->type, "");
        EXPECT_EQ(t->getCurrentAmount(), 0);
        EXPECT_EQ(t->filterType, "") << "passes every filter";
        EXPECT_EQ(t->baseIconLabel, "");
        // An absent value differs from an empty string here: empty means owned but not equipped.
        EXPECT_FALSE(t->assigned.has_value()) << "counts as equipped, so never bulk-sold";
    }
}

TEST_F(LootRecordTest, CloneCopiesTheRecordAndDerivesItsLabels) {
    Item item;
    item.type = "vivi_energy";
    item.rarity = "3";
    item.currentLevel = "4";
    item.assigned = "vivi_1";
    auto source = tile(item);
    // The source's display is changed before cloning, yet the copy must still show the labels that
    // follow from the record.
    source->showRarityOnly();
    auto copy = std::make_shared<LootIcon>();
    copy->clone(*source);
    EXPECT_EQ(copy->awardID, 41);
    EXPECT_EQ(copy->type, "vivi_energy");
    EXPECT_EQ(copy->assigned, "vivi_1");
    EXPECT_EQ(copy->getCurrentValue(), source->getCurrentValue());
    EXPECT_EQ(copy->getSellValue(), source->getSellValue());
    EXPECT_EQ(copy->getLevelStatus(), "4/5");
    EXPECT_EQ(copy->getDescription(), source->getDescription());
    EXPECT_EQ(copy->filterType, "vivi_3");
    EXPECT_EQ(copy->actionNoteLarge, "active");
}

TEST_F(LootRecordTest, StatisticSumsTheEquippedTilesOfTheCharacterAndStat) {
    auto zezazur = std::make_shared<Character>();
    zezazur->id = "zezazur";
    // Makes zezazur draw on tiles whose type starts with zanwu, while vadodo, with no source set,
    // uses its own id.
    zezazur->upgradeSource = "zanwu";
    auto vadodo = std::make_shared<Character>();
    vadodo->id = "vadodo";
    Startup::CHARACTER_DATA = {vadodo, zezazur};

    Item boosted;
    boosted.type = "vadodo_energy";
    boosted.currentLevel = "2"; // 5 + 2 x 2
    boosted.assigned = "vadodo_2";
    // A tile counts when it is equipped, its type starts with the character's source, and its stat
    // is the one asked for or "all". For vadodo, damage is 5 + 3 = 8, since the tile of 10 has no
    // slot, and energy is 3 + 9 = 12. An id without a Character, such as nobody, is itself used as
    // the prefix.
    LootIcon::lootIcons = {equipped("vadodo_damage", "5"),
                           equipped("vadodo_all", "3"),
                           equipped("vadodo_damage", "10", ""),
                           equipped("vivi_damage", "7", "vivi_0"),
                           tile(boosted),
                           equipped("zanwu_damage", "4", "zanwu_1"),
                           equipped("zanwu_all", "6", "zanwu_0"),
                           equipped("zanwu_health", "9", "zanwu_2"),
                           equipped("nobody_damage", "2", "nobody_0")};
    // A tile with an unreadable record has no type, so it must add nothing to any sum even though
    // it counts as equipped.
    LootIcon::lootIcons.push_back(std::make_shared<LootIcon>());
    LootIcon::lootIcons.back()->SetValuesFromServerString("broken");

    struct Case {
        const char* character;
        const char* stat;
        std::int32_t sum;
    };
    for (const Case& c : std::vector<Case>{{"vadodo", "damage", 8},
                                           {"vadodo", "health", 3},
                                           {"vadodo", "energy", 12},
                                           {"zezazur", "damage", 10},
                                           {"zezazur", "health", 15},
                                           {"zanwu", "damage", 10},
                                           {"nobody", "damage", 2},
                                           {"vivi", "health", 0}}) {
        EXPECT_EQ(LootIcon::getStatistic(c.character, c.stat), c.sum)
            << c.character << " " << c.stat;
    }
    LootIcon::lootIcons.clear();
    EXPECT_EQ(LootIcon::getStatistic("vadodo", "damage"), 0) << "an empty inventory";
}

TEST_F(LootRecordTest, TilesAreFoundByTheirAwardID) {
    Item first, second, third;
    first.awardID = "7";
    second.awardID = "9";
    third.awardID = "7";
    LootIcon::lootIcons = {tile(first), tile(second), tile(third)};
    EXPECT_EQ(LootIcon::getLootIconByID(7), LootIcon::lootIcons[0]) << "the first of two";
    EXPECT_EQ(LootIcon::getLootIconByID(9), LootIcon::lootIcons[1]);
    EXPECT_EQ(LootIcon::getLootIconByID(8), nullptr);
}

} // namespace
} // namespace vz::test
