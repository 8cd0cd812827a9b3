/*
 * Builds the screen that shows the player's loot tiles in a grid and narrows them by character and
 * rarity. The tiles belong to the shared list LootIcon::lootIcons; populateIcons wraps each in a
 * button for the pane, and applyFilters then picks the visible ones and totals what a bulk sale
 * would bring. LootBulkSell reads those totals when it is made and calls sellAllItems once the
 * server agrees. The screen is built when first added to the stage, and init must have run before
 * the pane or the sell button can be used.
 */
#include "economy/LootAwardPanel.hpp"

#include "content/Character.hpp"
#include "core/Startup.hpp"
#include "economy/CharacterLootPanel.hpp"
#include "economy/IAP.hpp"
#include "economy/LootBulkSell.hpp"
#include "economy/LootEquipPanel.hpp"
#include "economy/LootIcon.hpp"
#include "help/HelpSystem.hpp"
#include "platform/library.hpp"
#include "ui/ButtonClass.hpp"
#include "ui/CursorClass.hpp"
#include "ui/ScrollablePane.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TitleBar.hpp"

#include <algorithm>
#include <set>

namespace vz {

namespace pf = vz::platform;
using namespace caption;

namespace {

constexpr std::uint32_t TITLE_TINT = 0x999999;
constexpr double ICON_SIDE = 42, ICON_STEP = 44, ICON_BOTTOM = 9, EDGE = 2, GROUP_GAP = 6;
constexpr std::size_t SELL_ALL_HELP_AT = 34;
const std::string FILTER_PROPERTY = "filterString";
const std::vector<std::string> RARITY_FRAMES = {"standard", "uncommon", "rare", "epic",
                                                "legendary"};

// Of the decoy and the character it hides, only the one the player knows is offered.
bool offered(const Character& character) {
    if (!character.playable) return false;
    if (character.id == "zavizoda") return Startup::TURBOT_DEKE;
    if (character.id == "turbot") return !Startup::TURBOT_DEKE;
    return true;
}

// Stretches the picture to a square, each axis on its own, so its proportions may change. The
// scale goes back to 1 first because the size must be measured unscaled: a width of 84 and a side
// of 42 give a scale of 0.5. An empty picture keeps scale 1, which avoids dividing by zero.
void fitInto(pf::DisplayObject& picture, double side) {
    picture.setScaleX(1);
    picture.setScaleY(1);
    const double width = picture.width(), height = picture.height();
    if (width > 0) picture.setScaleX(side / width);
    if (height > 0) picture.setScaleY(side / height);
}

// Starts from a fresh transform each time, so a full icon loses any earlier dimming and repeated
// calls do not darken it further.
void setBrightness(pf::DisplayObject& icon, bool full) {
    pf::ColorTransform shade;
    if (!full) shade.redMultiplier = shade.greenMultiplier = shade.blueMultiplier = 0.5;
    icon.setColorTransform(shade);
}

} // namespace

void LootAwardPanel::resetShared() {
    activeLootAwardPanel.reset();
}

LootAwardPanel::LootAwardPanel() {
    setName("lootAwardPanel");
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &LootAwardPanel::eventAddedToStage);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &LootAwardPanel::eventRemovedFromStage);
}

LootAwardPanel::~LootAwardPanel() = default;

void LootAwardPanel::init() {
    built_ = true;
    bulkSellIDs.clear();
    bulkSellValue = bulkSellCount = valuableSaleItems = 0;
    removeChildren();
    characters_.clear();
    rarities_.clear();
    const auto& area = Startup::DEVICE_RECT;

    if (auto mask = pf::Library::create("blackMask")) {
        mask->setPosition(area.x - 100, area.y - 100);
        // The scale counts the mask art as 100 units wide. With the offset above it reaches 100
        // units past each side of the area: a width of 1000 gives scale 12, or 1200 units.
        mask->setScaleX((area.width + 200) / 100);
        mask->setScaleY((area.height + 200) / 100);
        addChild(mask);
    }
    double barHeight = 0;
    if (auto bar = pf::Library::create("lootFilterClip")) {
        barHeight = bar->height();
        bar->setPosition(area.x, area.y + area.height - barHeight);
        addChild(bar);
    }
    // Measured up from the bottom edge: with the area at 0 and 640 high, the icons start at 640 -
    // 9 - 42 = 589.
    const double iconY = area.y + area.height - ICON_BOTTOM - ICON_SIDE;
    double x = area.x + EDGE;
    for (const auto& character : Startup::CHARACTER_DATA) {
        if (!character || !offered(*character)) continue;
        addFilterIcon(characters_, character->getCharacterIcon(), character->id, x, iconY, false);
        // Advances only for characters that are offered, so skipped ones leave no gap in the row.
        x += ICON_STEP;
    }
    x += GROUP_GAP;
    for (std::size_t rarity = 0; rarity < RARITY_FRAMES.size(); ++rarity) {
        auto picture = pf::Library::create("lootFilterIcon");
        if (auto* clip = dynamic_cast<pf::MovieClip*>(picture.get()))
            clip->gotoAndStop(RARITY_FRAMES[rarity]);
        // The index serves as the button's name and as the filter value, so the order of
        // RARITY_FRAMES decides which rarity number each icon selects.
        addFilterIcon(rarities_, picture, std::to_string(rarity), x, iconY, true);
        x += ICON_STEP;
    }
    playerFilter.clear();
    rarityFilter.clear();

    titleBar_ = std::make_shared<TitleBar>();
    titleBar_->setText("UPGRADES", TITLE_TINT);
    titleBar_->enableBackButton();
    titleBar_->addEventListener(TitleBar::TITLE_BAR_BUTTON_CLICK, this, &LootAwardPanel::eventBack);

    sellAll_ = std::make_shared<SquareButton>("buttonSquare");
    sellAll_->setName("sellAllButton");
    sellAll_->setup("SELL", "ALL VISIBLE", YELLOW, "coin");
    // Scales the button to the height of the filter icons, equally on both axes; an art without
    // height keeps scale 1. The position below is worked out afterwards because it needs the
    // scaled width.
    const double scale = sellAll_->height() > 0 ? ICON_SIDE / sellAll_->height() : 1;
    sellAll_->setScaleX(scale);
    sellAll_->setScaleY(scale);
    sellAll_->setPosition(area.x + area.width - EDGE - sellAll_->width(), iconY);
    sellAll_->addEventListener(ButtonClass::BUTTON_CLICK, this, &LootAwardPanel::eventSellAll);
    addChild(sellAll_);

    pane_ = std::make_shared<ScrollablePane>();
    pane_->setName("upgradesPane");
    pane_->setSize(area.width, area.height - TitleBar::ACTIVE_HEIGHT - barHeight);
    pane_->setPosition(area.x, area.y + TitleBar::ACTIVE_HEIGHT);
    addChild(pane_);
    // Added after the pane, so the title bar is drawn above tiles that scroll up to it.
    addChild(titleBar_);
    // Comes last because it runs applyFilters, which needs the pane, the filter icons and the sell
    // button to exist.
    populateIcons();
}

void LootAwardPanel::addFilterIcon(std::vector<std::shared_ptr<ButtonClass>>& row,
                                   const pf::DisplayObjectPtr& picture, const std::string& name,
                                   double x, double y, bool rarity) {
    auto button = std::make_shared<ButtonClass>();
    button->setName(name);
    button->actionID = name;
    if (picture) {
        fitInto(*picture, ICON_SIDE);
        button->addChild(picture);
    }
    button->setPosition(x, y);
    // The handler keeps its own copy of the name and chooses the filter at the time of the tap, so
    // one function serves both rows.
    button->addEventListener(ButtonClass::BUTTON_CLICK, this, [this, name, rarity](pf::Event&) {
        toggle(rarity ? rarityFilter : playerFilter, name);
    });
    row.push_back(button);
    addChild(button);
}

// A tap on the icon already selected clears that filter; a tap on another replaces it. The other
// row's filter is left as it is.
void LootAwardPanel::toggle(std::string& filter, const std::string& value) {
    filter = filter == value ? std::string() : value;
    applyFilters();
}

// Sets the value without toggling. Call it after init, which clears both filters.
void LootAwardPanel::setPlayerFilter(const std::string& characterID) {
    playerFilter = characterID;
    applyFilters();
}

// The tiles themselves move into new buttons; they are not copied. Does nothing until init has
// made the pane.
void LootAwardPanel::populateIcons() {
    if (!pane_) return;
    pane_->purgeList();
    for (const auto& tile : LootIcon::lootIcons) {
        auto button = std::make_shared<ButtonClass>();
        // The icon's full square, so that the grid's cells do not wait for its first redraw.
        auto& cell = button->graphics();
        cell.beginFill(0x000000, 0);
        cell.drawRect(0, 0, LootIcon::ICON_WIDTH, LootIcon::ICON_WIDTH);
        cell.endFill();
        tile->setPosition(0, 0);
        // The tile has to be the button's first child, because applyFilters finds it again at
        // index 0.
        button->addChild(tile);
        button->filterString = tile->filterType;
        button->actionID = std::to_string(tile->awardID);
        button->addEventListener(ButtonClass::BUTTON_CLICK, this, [this](pf::Event& event) {
            if (auto* tapped = dynamic_cast<ButtonClass*>(event.currentTarget()))
                eventTile(*tapped);
        });
        pane_->addToList(button);
    }
    pane_->setMultiColumn(LootIcon::ICON_WIDTH);
    applyFilters();
}

void LootAwardPanel::applyFilters() {
    if (!pane_) return;
    for (const auto& icon : characters_)
        setBrightness(*icon, playerFilter.empty() || icon->name() == playerFilter);
    for (const auto& icon : rarities_)
        setBrightness(*icon, rarityFilter.empty() || icon->name() == rarityFilter);
    // Both parts are always joined by an underscore: character "turbot" with rarity "2" gives
    // "turbot_2", the character alone "turbot_", and no filter at all "_".
    pane_->filterList(playerFilter + "_" + rarityFilter, FILTER_PROPERTY);

    bulkSellIDs.clear();
    bulkSellValue = bulkSellCount = valuableSaleItems = 0;
    for (const auto& item : pane_->filterContents) {
        auto* button = dynamic_cast<pf::DisplayObjectContainer*>(item.get());
        if (!button || button->numChildren() == 0) continue;
        auto* tile = dynamic_cast<LootIcon*>(button->getChildAt(0).get());
        // Only an assignment that is present and empty counts as free to sell. A tile with no
        // assignment value differs from the empty string too and is left out, as is an equipped
        // one.
        if (!tile || tile->assigned != std::string()) continue;
        if (!bulkSellIDs.empty()) bulkSellIDs += ",";
        bulkSellIDs += std::to_string(tile->awardID);
        // Adds in 64 bits and then clamps, so a very large sale stops at 2147483647 instead of
        // overflowing.
        bulkSellValue = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            std::int64_t{bulkSellValue} + tile->getSellValue(), INT32_MIN, INT32_MAX));
        ++bulkSellCount;
        // Holds the highest rarity found, not a number of items.
        valuableSaleItems = std::max(valuableSaleItems, tile->rarity);
    }
    sellAll_->setVisible(bulkSellCount > 0);
}

void LootAwardPanel::eventTile(ButtonClass& button) {
    // One info panel at a time; further taps are ignored while it is open.
    if (LootEquipPanel::activeLootEquipPanel.lock()) return;
    auto panel = std::make_shared<LootEquipPanel>();
    // Set before addChild, because the panel looks up its tile as soon as it reaches the stage.
    panel->lootAwardID = std::stoi(button.actionID);
    addChild(panel);
}

void LootAwardPanel::eventSellAll() {
    if (bulkSellCount <= 0) return;
    // The dialog takes its ids and totals from this screen in its constructor, so they must be up
    // to date by now.
    addChild(std::make_shared<LootBulkSell>());
}

void LootAwardPanel::eventAddedToStage() {
    activeLootAwardPanel = self<LootAwardPanel>();
    // Coming back to the stage keeps the earlier contents and filters.
    if (!built_) init();
    HelpSystem::targetMC = self<pf::DisplayObjectContainer>();
    HelpSystem::showHelp(LootIcon::lootIcons.empty() ? "upgradeMenuEmpty" : "upgradeMenu");
    if (LootIcon::lootIcons.size() >= SELL_ALL_HELP_AT) HelpSystem::showHelp("upgradeSellAll");
    CursorClass::resurfaceCursor();
}

void LootAwardPanel::eventRemovedFromStage() {
    // Clears the shared pointer only if it still means this screen, so a newer one that has
    // registered itself stays active.
    if (activeLootAwardPanel.lock().get() == this) activeLootAwardPanel.reset();
}

void LootAwardPanel::eventBack() {
    if (auto slots = CharacterLootPanel::activeCharacterLootPanel.lock()) slots->updateLootIcons();
    if (auto* holder = parent()) holder->removeChild(this);
}

// Reads the ids before populateIcons, which recomputes them from the tiles that remain.
void LootAwardPanel::sellAllItems() {
    std::set<std::string> sold;
    std::size_t start = 0;
    while (start <= bulkSellIDs.size()) {
        // At the last id find gives npos, which min turns into the string's length. For "12,7" the
        // cuts fall at 2 and 4, giving "12" and "7", and start becomes 5, which ends the loop.
        const std::size_t cut = std::min(bulkSellIDs.find(',', start), bulkSellIDs.size());
        sold.insert(bulkSellIDs.substr(start, cut - start));
        start = cut + 1;
    }
    auto& tiles = LootIcon::lootIcons;
    tiles.erase(std::remove_if(tiles.begin(), tiles.end(),
                               [&sold](const auto& tile) {
                                   return sold.count(std::to_string(tile->awardID)) > 0;
                               }),
                tiles.end());
    if (const auto& wallet = Startup::CURRENT_IAP) wallet->getCredits(true);
    populateIcons();
}

} // namespace vz
