/*
 * Returns the game's class-wide state to its start by calling resetShared on one class after
 * another. The order matters: what points at other objects lets go before those objects do, so
 * screens and panels come early, and records, login and sound late. A class that gains shared
 * state needs a call here, at a place that fits this order.
 */
#include "shell/GameState.hpp"

#include "battle/WordInfo.hpp"
#include "content/Achievement.hpp"
#include "content/City.hpp"
#include "content/Tile.hpp"
#include "content/XMLHandler.hpp"
#include "core/GameScreen.hpp"
#include "core/PseudoRandom.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/CharacterLootPanel.hpp"
#include "economy/CreditsDisplay.hpp"
#include "economy/IAP.hpp"
#include "economy/LootAwardPanel.hpp"
#include "economy/LootEquipPanel.hpp"
#include "economy/LootIcon.hpp"
#include "economy/Lootbox.hpp"
#include "effects/Particle.hpp"
#include "frontend/CharacterSelectMenu.hpp"
#include "help/HelpSystem.hpp"
#include "online/FriendLineItem.hpp"
#include "online/GravatarImage.hpp"
#include "ui/CursorClass.hpp"
#include "ui/Cutscene.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/ScrollablePane.hpp"
#include "ui/TitleBar.hpp"
#include "ui/TransitionAnimation.hpp"

namespace vz {

void resetGameState() {
    // Screens first: they may still point at the records and services below.
    TransitionAnimation::resetShared();
    GameScreen::resetShared();
    WordInfo::resetShared();
    // Stops a running shake and drops the shared storage, IAP and character list, so the resets
    // after this one cannot count on Startup::CURRENT_DATA.
    Startup::resetShared();
    CharacterSelectMenu::resetShared();
    Cutscene::resetShared();
    HelpSystem::resetShared();
    ModalDialog::resetShared();
    CursorClass::resetShared();
    ScrollablePane::resetShared();
    TitleBar::resetShared();
    CreditsDisplay::resetShared();
    IAP::resetShared();
    // The loot screens before the tiles they show.
    Lootbox::resetShared();
    LootAwardPanel::resetShared();
    LootEquipPanel::resetShared();
    CharacterLootPanel::resetShared();
    LootIcon::resetShared();
    Particle::resetShared();
    Tile::resetShared();
    Achievement::resetShared();
    City::resetShared();
    XMLHandler::resetShared();
    PseudoRandom::resetShared();
    UserAuthentication::resetShared();
    GravatarImage::resetShared();
    FriendLineItem::resetShared();
    SoundManager::resetShared();
}

} // namespace vz
