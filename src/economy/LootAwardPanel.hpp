#pragma once

#include "platform/sprite.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vz {

class ButtonClass;
class ScrollablePane;
class SquareButton;
class TitleBar;

// The UPGRADES screen: every loot tile in a scrolling grid, filtered by character and rarity;
// a tap on a tile opens UPGRADE INFO, and SELL ALL VISIBLE sells the unequipped tiles shown.
class LootAwardPanel : public platform::Sprite {
public:
    // The UPGRADES screen on stage, or none.
    static inline std::weak_ptr<LootAwardPanel> activeLootAwardPanel;
    static void resetShared();

    LootAwardPanel();
    ~LootAwardPanel() override;

    // Builds or rebuilds the whole screen with both filters cleared.
    void init();
    void setPlayerFilter(const std::string& characterID);
    // Applies both filters and recomputes the sale totals.
    void applyFilters();
    // Refills the pane from the inventory, keeping the filters.
    void populateIcons();
    // After the data server confirmed a bulk sale: the sold tiles leave the inventory.
    void sellAllItems();

    // A character id, or empty for all characters.
    std::string playerFilter;
    // "0" to "4", or empty for all rarities.
    std::string rarityFilter;
    // Over the shown tiles that are not equipped.
    std::string bulkSellIDs;
    std::int32_t bulkSellValue = 0;
    std::int32_t bulkSellCount = 0;
    std::int32_t valuableSaleItems = 0;

    const std::shared_ptr<ScrollablePane>& pane() const { return pane_; }
    const std::shared_ptr<SquareButton>& sellAllButton() const { return sellAll_; }
    const std::vector<std::shared_ptr<ButtonClass>>& characterIcons() const { return characters_; }
    const std::vector<std::shared_ptr<ButtonClass>>& rarityIcons() const { return rarities_; }

private:
    void eventAddedToStage();
    void eventRemovedFromStage();
    void eventBack();
    void eventSellAll();
    void eventTile(ButtonClass& button);
    void toggle(std::string& filter, const std::string& value);
    void addFilterIcon(std::vector<std::shared_ptr<ButtonClass>>& row,
                       const platform::DisplayObjectPtr& picture, const std::string& name, double x,
                       double y, bool rarity);

    std::shared_ptr<ScrollablePane> pane_;
    std::shared_ptr<TitleBar> titleBar_;
    std::shared_ptr<SquareButton> sellAll_;
    std::vector<std::shared_ptr<ButtonClass>> characters_, rarities_;
    bool built_ = false;
};

} // namespace vz
