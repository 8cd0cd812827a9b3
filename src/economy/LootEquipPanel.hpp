#pragma once

#include "platform/sprite.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vz {

class ButtonClass;
class LootIcon;
class SquareButton;
class TitleBar;
namespace platform {
class Timer;
class URLLoader;
} // namespace platform

// UPGRADE INFO: one inventory tile with its title and description, its character's three slots,
// and the actions on it (equip, unequip, boost, sell after a confirmation), each one request to
// lootDetails.php. The inventory changes only after the server's "ok"; then the panel rebuilds.
class LootEquipPanel : public platform::Sprite {
public:
    static inline const std::string ACTION_FAILED =
        "An error occured trying to complete this action. Please try again later.";
    // The panel on stage, or none; UPGRADES opens no second one while it is set.
    static inline std::weak_ptr<LootEquipPanel> activeLootEquipPanel;
    static void resetShared();

    LootEquipPanel();
    ~LootEquipPanel() override;

    // The award id of the tile to show; set before the panel is added.
    std::int32_t lootAwardID = -1;

    // The panel's parts, for the screens and tests that look at them.
    const std::shared_ptr<SquareButton>& boostButton() const { return boost_; }
    const std::shared_ptr<SquareButton>& sellButton() const { return sell_; }
    const std::shared_ptr<SquareButton>& confirmButton() const { return confirm_; }
    const std::shared_ptr<SquareButton>& cancelSaleButton() const { return cancelSale_; }
    const std::array<std::shared_ptr<LootIcon>, 3>& slotIcons() const { return slotIcons_; }
    const std::array<std::shared_ptr<ButtonClass>, 3>& slotButtons() const { return slotButtons_; }
    const std::shared_ptr<TitleBar>& titleBar() const { return titleBar_; }

private:
    enum class Action { None, Upgrade, Sell, Equip, Unequip };

    void eventAddedToStage();
    void eventRemovedFromStage();
    void build();
    void buildButtons();
    void captionBoost();
    void captionSell();
    void refreshSlots();
    void closePanel();
    void eventBoost();
    void eventSell();
    void eventConfirm();
    void eventCancelSale();
    void eventSlot(ButtonClass& slot);
    void startAction(Action action);
    void send(const std::vector<std::pair<std::string, std::string>>& parameters);
    void eventReply();
    void eventFailed();
    void eventBoostSettled();
    void settle();
    void unassignSlot(std::int32_t slot);

    std::shared_ptr<LootIcon> tile_;
    std::string characterID_;
    Action action_ = Action::None;
    std::int32_t slot_ = -1;
    std::array<std::shared_ptr<LootIcon>, 3> slotIcons_;
    std::array<std::shared_ptr<ButtonClass>, 3> slotButtons_;
    std::shared_ptr<TitleBar> titleBar_;
    std::shared_ptr<SquareButton> boost_, sell_, confirm_, cancelSale_;
    std::shared_ptr<platform::URLLoader> request_;
    std::shared_ptr<platform::Timer> settleTimer_;
};

} // namespace vz
