/*
 * Shows the loot tiles equipped by one character and opens the award panel for that character on a
 * tap. The tiles come from the shared list LootIcon::lootIcons, and each slot gets a copy, so the
 * originals stay untouched. setCharacter only stores the character; updateLootIcons must run
 * afterwards for the slots to change, as it does when the panel is added to the stage.
 */
#include "economy/CharacterLootPanel.hpp"

#include "content/Character.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/LootAwardPanel.hpp"
#include "economy/LootIcon.hpp"
#include "ui/ModalDialog.hpp"

#include <utility>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr int SLOTS = 3;

std::shared_ptr<LootIcon> slotIcon(const CharacterLootPanel& panel, int slot) {
    return panel.child<LootIcon>("upgradeIcon" + std::to_string(slot));
}

} // namespace

void CharacterLootPanel::resetShared() {
    activeCharacterLootPanel.reset();
}

CharacterLootPanel::CharacterLootPanel() : TimelineClip("characterLootPanel") {
    setName("characterLootPanel");
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &CharacterLootPanel::eventAddedToStage);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this,
                     &CharacterLootPanel::eventRemovedFromStage);
    addEventListener(pf::MouseEvent::CLICK, this, &CharacterLootPanel::eventTap);
}

void CharacterLootPanel::setCharacter(std::shared_ptr<Character> character) {
    character_ = std::move(character);
}

void CharacterLootPanel::updateLootIcons() {
    const auto& selected = character_;
    // Multiplayer games hide the panel even when a character is chosen; the slots are still
    // refreshed below.
    setVisible(selected && !Startup::IS_MULTIPLAYER_GAME);
    for (int slot = 0; slot < SLOTS; ++slot) {
        auto icon = slotIcon(*this, slot);
        if (!icon) continue;
        // Every slot is blanked before the search, so one whose tile was taken away does not keep
        // showing it.
        icon->actionNoteLarge.clear();
        icon->actionNoteSmall.clear();
        icon->assigned = "";
        icon->awardID = -1;
        icon->rarity = -1;
        icon->showRarityOnly(true);
        if (selected) {
            // A tile names its place as character id, underscore and slot: id "x" and slot 2 give
            // "x_2". Should several tiles carry the same key, the last in the list is shown.
            const std::string key = selected->id + "_" + std::to_string(slot);
            for (const auto& tile : LootIcon::lootIcons)
                if (tile->assigned == key) icon->clone(*tile);
        }
        icon->updateIconAppearance();
    }
}

void CharacterLootPanel::eventAddedToStage() {
    updateLootIcons();
    activeCharacterLootPanel = self<CharacterLootPanel>();
}

void CharacterLootPanel::eventRemovedFromStage() {
    // Another panel may have registered itself before this one leaves, and its entry must stay.
    if (activeCharacterLootPanel.lock().get() == this) activeCharacterLootPanel.reset();
}

void CharacterLootPanel::eventTap() {
    if (!UserAuthentication::hasAuthenticated) {
        ModalDialog::displayMessage(NEED_LOGIN, true);
        return;
    }
    const auto& selected = character_;
    if (!selected || !Startup::ACTIVE_STAGE) return;
    auto upgrades = std::make_shared<LootAwardPanel>();
    Startup::ACTIVE_STAGE->addChild(upgrades);
    upgrades->setPlayerFilter(selected->id);
}

} // namespace vz
