/*
 * Loads the player's loot tiles from the data server, answers questions about their worth and
 * bonuses, and draws each tile's icon. A load sends the login, splits the reply into items and has
 * each tile fill itself from one; the finished list then replaces the shared one that lookups and
 * bonus sums read. Load state outlives the request because the reply arrives later through event
 * handlers. Drawing is separate: a request to redraw waits for the next frame, which then reads
 * the fields as they stand at that moment.
 */
#include "economy/LootIcon.hpp"

#include "content/Character.hpp"
#include "content/XMLHandler.hpp"
#include "core/Startup.hpp"
#include "core/StringUtils.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/CreditsDisplay.hpp"
#include "economy/LootAwardPanel.hpp"
#include "economy/Lootbox.hpp"
#include "platform/event.hpp"
#include "platform/http.hpp"
#include "platform/text_field.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <iostream>
#include <limits>

namespace vz {

namespace pf = vz::platform;

namespace {

// Must match the highest index read in SetValuesFromServerString, which takes parts 0 to 12.
constexpr std::size_t SERVER_FIELDS = 13;
constexpr std::int32_t HIGHEST_FILTER_RARITY = 4;
constexpr std::int32_t EMPTY_SLOT_RARITY = -1;
constexpr std::uint32_t AMOUNT_COLOUR = 0x0000FF;
constexpr std::uint32_t BORDER_COLOUR = 0xFFFFFF;
const std::string CREDITS_TYPE = "credits";
const std::string BONUS_MARK = "%%";
const std::array<std::string, 4> BORDER_TEXTS = {"borderText1", "borderText2", "borderText3",
                                                 "borderText4"};

// The server's decimal text as a tile number: not a number gives 0, fractions are cut toward zero.
std::int32_t serverInteger(const std::string& text) {
    return clampToInteger<std::int32_t>(parseNumber(text));
}

// Callers compute in 128 bits and cut once at the end, so no intermediate product of 32-bit fields
// can overflow.
std::int32_t clamped(__int128 value) {
    constexpr __int128 lowest = std::numeric_limits<std::int32_t>::min();
    constexpr __int128 highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, lowest, highest));
}

// Shows a frame of a part by label; a missing part or label is skipped.
void showFrame(const std::shared_ptr<pf::MovieClip>& clip, const std::string& label) {
    if (clip && clip->hasLabel(label)) clip->gotoAndStop(label);
}

void setText(const std::shared_ptr<pf::TextField>& field, const std::string& text) {
    if (field) field->setText(text);
}

const std::string INVENTORY_REPLY = "ok|";
// Must be compared whole: the mark followed by "|" starts a list, while the bare mark is a
// complete reply.
const std::string EMPTY_INVENTORY_REPLY = "ok";

// The one loader of every inventory load, and the player whose tiles the inventory holds.
struct InventoryLoad {
    std::shared_ptr<pf::URLLoader> loader;
    // Kept apart from heldFor so that a failed reply can tell whether the tiles in memory belong
    // to the player it was asked for.
    std::string requestedFor;
    std::string heldFor;
};

InventoryLoad& inventoryLoad() {
    static InventoryLoad load;
    return load;
}

// The new list is in place before the open panel and the credits counter are told, so whatever
// they read from it is current. The owner recorded is the name noted at the request, since the
// logged-in user may have changed by the time the reply arrives.
void keepInventory(std::vector<std::shared_ptr<LootIcon>> tiles) {
    InventoryLoad& load = inventoryLoad();
    LootIcon::lootIcons = std::move(tiles);
    load.heldFor = load.requestedFor;
    if (auto upgrades = LootAwardPanel::activeLootAwardPanel.lock()) upgrades->init();
    if (auto counter = CreditsDisplay::activeCreditsDisplay.lock()) counter->eventUpdateCredits();
}

// A refusal or a failure keeps the tiles the player had, and says so; another player's tiles go.
void inventoryNotLoaded(const std::string& why) {
    InventoryLoad& load = inventoryLoad();
    std::cerr << "The loot tiles could not be loaded (" << why << "); ";
    if (load.heldFor == load.requestedFor) {
        std::cerr << "the tiles loaded before are kept.\n";
        return;
    }
    std::cerr << "no tiles are shown.\n";
    LootIcon::lootIcons.clear();
    // Marks the emptied list as this player's, so a second failure for the same player takes the
    // branch above and leaves the list alone.
    load.heldFor = load.requestedFor;
}

void eventInventoryLoaded() {
    const std::string& reply = inventoryLoad().loader->data();
    // The data server answers a player without tiles with the mark alone.
    if (reply == EMPTY_INVENTORY_REPLY) {
        keepInventory({});
        return;
    }
    if (reply.compare(0, INVENTORY_REPLY.size(), INVENTORY_REPLY) != 0) {
        inventoryNotLoaded("the data server answered \"" + reply.substr(0, 40) + "\"");
        return;
    }
    std::vector<std::shared_ptr<LootIcon>> tiles;
    // With the mark cut off, "ok|a|b" gives the items "a" and "b". An item that cannot be read
    // still becomes a tile, one carrying the error description, so the rest of the inventory is
    // not lost.
    for (const std::string& item : StringUtils::split(reply.substr(INVENTORY_REPLY.size()), '|')) {
        auto tile = std::make_shared<LootIcon>();
        tile->SetValuesFromServerString(item);
        tiles.push_back(std::move(tile));
    }
    keepInventory(std::move(tiles));
}

} // namespace

void LootIcon::LoadAllFromServer() {
    InventoryLoad& load = inventoryLoad();
    // The listeners are attached once, together with the loader. Attaching them on every load
    // would add handlers to a loader that is used again.
    if (!load.loader) {
        load.loader = std::make_shared<pf::URLLoader>();
        load.loader->addEventListener(pf::Event::COMPLETE, nullptr,
                                      [](pf::Event&) { eventInventoryLoaded(); });
        load.loader->addEventListener(pf::IOErrorEvent::IO_ERROR, nullptr, [](pf::Event& event) {
            const auto* error = dynamic_cast<const pf::IOErrorEvent*>(&event);
            inventoryNotLoaded(error ? error->text : "the request failed");
        });
    }
    // Set before the request goes out, because both reply handlers rely on it to decide whose
    // tiles these are.
    load.requestedFor = UserAuthentication::username;
    load.loader->load(UserAuthentication::scriptRequest(
        UserAuthentication::LOOT_LOAD_SCRIPT,
        {{"u", UserAuthentication::username}, {"p", UserAuthentication::passwordHash}}));
}

std::shared_ptr<LootIcon> LootIcon::getLootIconByID(std::int32_t id) {
    for (const auto& tile : lootIcons) {
        if (tile->awardID == id) return tile;
    }
    return nullptr;
}

// A variant character draws on the tiles of the character its template names; an id that names
// no character stands as it is.
std::int32_t LootIcon::getStatistic(const std::string& characterID, const std::string& stat) {
    std::string id = characterID;
    if (auto character = Startup::getCharacter(characterID)) {
        if (!character->upgradeSource.empty()) id = character->upgradeSource;
    }
    const std::string ofStat = id + "_" + stat;
    const std::string ofAll = id + "_all";
    __int128 sum = 0;
    for (const auto& tile : lootIcons) {
        // A tile that failed to load has no assigned value and so adds nothing here. Which
        // character wears the tile is not checked; the type alone decides whom the bonus serves.
        const bool equipped = tile->assigned && !tile->assigned->empty();
        // For the id "x" and the stat "damage", tiles of type "x_damage" and "x_all" both count.
        if (equipped && (tile->type == ofStat || tile->type == ofAll)) {
            sum += tile->getCurrentAmount();
        }
    }
    return clamped(sum);
}

void LootIcon::resetShared() {
    lootIcons.clear();
    // Drops the loader along with both player names, so the next load builds a new loader and
    // attaches its listeners again.
    inventoryLoad() = {};
}

LootIcon::LootIcon() : TimelineClip("lootIconObject") {
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &LootIcon::updateIconAppearance);
}

// Puts the server's fields and the labels derived from them back to their defaults. The action
// notes and the rarity-only switch are left as they are.
void LootIcon::resetFields() {
    awardID = 0;
    title.clear();
    type.clear();
    rarity = 0;
    amount_ = 0;
    description.clear();
    baseValue_ = 0;
    levelDelta_ = 0;
    levelMax_ = 0;
    levelAmount = 0;
    awardTimestamp_.clear();
    currentLevel = 0;
    assigned.reset();
    baseIconLabel.clear();
    topIconLabel_.clear();
    filterType.clear();
}

void LootIcon::SetValuesFromServerString(const std::string& item) {
    const std::vector<std::string> parts = StringUtils::split(item, '`');
    // Clearing comes before the count check, so a malformed item leaves award id 0, no assigned
    // value and an empty filter key rather than remains of an earlier record.
    resetFields();
    if (parts.size() != SERVER_FIELDS) {
        description = LOAD_ERROR_DESCRIPTION;
        return;
    }
    awardID = serverInteger(parts[0]);
    title = parts[1];
    type = parts[2];
    rarity = serverInteger(parts[3]);
    amount_ = serverInteger(parts[4]);
    description = parts[5];
    baseValue_ = serverInteger(parts[6]);
    levelDelta_ = serverInteger(parts[7]);
    levelMax_ = serverInteger(parts[8]);
    levelAmount = serverInteger(parts[9]);
    awardTimestamp_ = parts[10];
    currentLevel = serverInteger(parts[11]);
    // An unequipped tile sends this last field empty, so the split has to keep a trailing empty
    // field for the count to reach thirteen.
    assigned = parts[12];
    postLoadProcessing();
}

void LootIcon::postLoadProcessing() {
    // Only the first underscore divides: "x_damage" gives the base label "x" and the top label
    // "damage". Without one, as in "credits", the whole type is the base label and the top label
    // is empty.
    const std::size_t underscore = type.find('_');
    baseIconLabel = type.substr(0, underscore);
    topIconLabel_ = underscore == std::string::npos ? std::string() : type.substr(underscore + 1);
    // Rarity 5 shares a key with rarity 4, so "x_damage" at either gives "x_4".
    filterType = baseIconLabel + "_" + std::to_string(std::min(rarity, HIGHEST_FILTER_RARITY));
    // The note is set here but not cleared, so code that empties assigned must also change the
    // note.
    if (assigned && !assigned->empty()) actionNoteLarge = "active";
}

// The action notes are not copied; an equipped tile gets "active" from the derivation at the end.
void LootIcon::clone(const LootIcon& other) {
    awardID = other.awardID;
    title = other.title;
    type = other.type;
    rarity = other.rarity;
    amount_ = other.amount_;
    description = other.description;
    baseValue_ = other.baseValue_;
    levelDelta_ = other.levelDelta_;
    levelMax_ = other.levelMax_;
    levelAmount = other.levelAmount;
    awardTimestamp_ = other.awardTimestamp_;
    currentLevel = other.currentLevel;
    assigned = other.assigned;
    rarityOnly_ = other.rarityOnly_;
    postLoadProcessing();
}

std::int32_t LootIcon::getCurrentAmount() const {
    return clamped(__int128{amount_} + __int128{levelAmount} * currentLevel);
}

std::int32_t LootIcon::getUpgradeCost() const {
    // With a base value of 100, a step of 50 and level 3, the next boost costs 250. The highest
    // level is not consulted, so a price comes back there too.
    return clamped(__int128{baseValue_} + __int128{levelDelta_} * currentLevel);
}

// B + the boosts B + D * i for i from 0 to L - 1, in closed form so that a large level costs no
// time: B * (L + 1) + D * L * (L - 1) / 2. No level bought leaves B.
std::int32_t LootIcon::getCurrentValue() const {
    if (currentLevel <= 0) return baseValue_;
    // With B = 100, D = 50 and L = 3 this gives 100 * 4 + 50 * 3 * 2 / 2 = 550, the same as 100
    // plus the boosts 100, 150 and 200. The halving is exact because L * (L - 1) is even.
    const __int128 levels = currentLevel;
    return clamped(__int128{baseValue_} * (levels + 1) +
                   __int128{levelDelta_} * levels * (levels - 1) / 2);
}

std::int32_t LootIcon::getSellValue() const {
    // Widened to 64 bits so that adding 1 to the largest 32-bit value cannot overflow. A value of
    // 551 sells for 276, and -5 gives -2.
    const std::int64_t value = getCurrentValue();
    // Division cuts toward zero, which rounds a negative half up already.
    return static_cast<std::int32_t>(value >= 0 ? (value + 1) / 2 : value / 2);
}

std::string LootIcon::getLevelStatus() const {
    // Only an exact match reads "MAX"; a tile with both numbers at 0 does too.
    if (currentLevel == levelMax_) return "MAX";
    return std::to_string(currentLevel) + "/" + std::to_string(levelMax_);
}

std::string LootIcon::getDescription() const {
    const std::string bonus = std::to_string(getCurrentAmount()) + "%";
    std::string text;
    std::size_t start = 0;
    // The search runs over the stored description, not the text being built, so the "%" of an
    // inserted bonus cannot pair with a following one. At a bonus of 11, "+%% damage" becomes
    // "+11% damage".
    for (std::size_t at; (at = description.find(BONUS_MARK, start)) != std::string::npos;
         start = at + BONUS_MARK.size()) {
        text.append(description, start, at - start).append(bonus);
    }
    return text.append(description, start);
}

void LootIcon::updateIconAppearance() {
    addEventListener(pf::Event::ENTER_FRAME, this, &LootIcon::eventRedraw);
}

void LootIcon::showRarityOnly(bool flag) {
    // Only stores the switch; an icon already drawn changes once updateIconAppearance is called.
    rarityOnly_ = flag;
}

void LootIcon::eventRedraw() {
    // Removed first so that the redraw runs once per request instead of on every frame. The order
    // below matters: showAmount may hide the top icon that showRarityParts has just shown, and
    // showRarityFrames may set the note that showNote displays.
    removeEventListener(pf::Event::ENTER_FRAME, this, &LootIcon::eventRedraw);
    showRarityParts();
    showRarityFrames();
    showIcons();
    showAmount();
    showNote();
}

// The pictures and the amount give way to the rarity frames alone; only art that has all seven
// is switched.
void LootIcon::showRarityParts() {
    std::vector<pf::DisplayObjectPtr> parts = {
        getChildByName("topIcon"), getChildByName("baseIcon"), getChildByName("amountText")};
    for (const std::string& name : BORDER_TEXTS)
        parts.push_back(getChildByName(name));
    if (std::find(parts.begin(), parts.end(), nullptr) != parts.end()) return;
    for (const auto& part : parts)
        part->setVisible(!rarityOnly_);
}

void LootIcon::showRarityFrames() {
    const auto base = child<pf::MovieClip>("baseRarity");
    const auto top = child<pf::MovieClip>("topRarity");
    if (rarity == EMPTY_SLOT_RARITY) {
        showFrame(base, "empty");
        showFrame(top, Lootbox::rarityNames.front());
        // An empty slot invites equipping; this overwrites whatever note the tile carried.
        actionNoteLarge = "equip";
        return;
    }
    // Guards the indexing below; a rarity outside the list leaves both frames as they were.
    if (rarity < 0 || rarity >= std::int32_t(Lootbox::rarityNames.size())) return;
    showFrame(base, Lootbox::rarityNames[rarity]);
    showFrame(top, Lootbox::rarityNames[rarity]);
}

void LootIcon::showIcons() {
    showFrame(child<pf::MovieClip>("baseIcon"), baseIconLabel);
    showFrame(child<pf::MovieClip>("topIcon"), topIconLabel_);
}

void LootIcon::showAmount() {
    const auto amountText = child<pf::TextField>("amountText");
    std::vector<std::shared_ptr<pf::TextField>> borders;
    for (const std::string& name : BORDER_TEXTS)
        borders.push_back(child<pf::TextField>(name));
    // Credits carry no percentage and no stat, so the texts are blanked and the top icon hidden.
    // The next redraw may show that icon again before this hides it once more.
    if (type == CREDITS_TYPE) {
        setText(amountText, "");
        for (const auto& border : borders)
            setText(border, "");
        if (auto top = getChildByName("topIcon")) top->setVisible(false);
        return;
    }
    const std::int32_t bonus = getCurrentAmount();
    // A bonus of 0 is drawn as nothing rather than as "0".
    const std::string shown = bonus == 0 ? std::string() : std::to_string(bonus);
    if (amountText) {
        amountText->setText(shown);
        amountText->setTextColor(AMOUNT_COLOUR);
    }
    for (const auto& border : borders) {
        if (!border) continue;
        border->setText(shown);
        border->setTextColor(BORDER_COLOUR);
    }
}

void LootIcon::showNote() {
    const auto indicator = child<pf::MovieClip>("actionIndicator");
    if (!indicator) return;
    const auto large = indicator->child<pf::TextField>("largeLabel");
    const auto small = indicator->child<pf::TextField>("smallLabel");
    if (actionNoteLarge.empty()) {
        indicator->gotoAndStop(1);
        setText(large, "");
        setText(small, "");
        return;
    }
    // The note doubles as the frame label, so it must be spelled as the art labels it; an unknown
    // note still changes the text but keeps the current frame. Only the displayed text is put in
    // capitals.
    showFrame(indicator, actionNoteLarge);
    setText(large, StringUtils::toUpper(actionNoteLarge));
    setText(small, actionNoteSmall);
}

} // namespace vz
