/*
 * Carries a tap on a portrait through to the champion shown and the tournament started. A tap
 * moves the marker, takes off what the previous choice showed, publishes the new character in
 * selectedCharacter, and then builds its robot, title, loot slots, start caption and music.
 * activeCharacter_ links the steps: the removal needs it to name the old choice still, and the
 * building needs the new one. The start and back buttons end in an event raised on the menu,
 * except that a locked character gets its unlock hint instead.
 */
#include "content/Character.hpp"
#include "core/DataManager.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "economy/CharacterLootPanel.hpp"
#include "frontend/ChampionCaptions.hpp"
#include "frontend/CharacterSelectMenu.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"
#include "ui/ButtonClass.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TitleBar.hpp"

#include <cmath>
#include <iostream>

namespace vz {

namespace pf = vz::platform;

namespace {

const std::string LEVEL_KEY = "LOCAL_CURRENT_LEVEL_";
const std::string VICTORIES_KEY = "LOCAL_CURRENT_VICTORIES_";
// The select screen's arrangement of a character's music, where one exists.
const std::string SELECT_MUSIC_SUFFIX = "cs";

// Does nothing for a null object or one with no parent, so callers may pass the same object twice.
void leaveParent(const pf::DisplayObjectPtr& object) {
    if (!object) return;
    if (auto* parent = object->parent()) parent->removeChild(object.get());
}

const std::string LOOT_SLOTS = "characterLootPanel";
constexpr double LOOT_SLOTS_X = 310, LOOT_SLOTS_Y = 92;

// A missing or unreadable attribute counts as 0, because a NaN would spoil the whole sum it is
// added to.
double attributeNumber(const pf::XmlElement& element, const char* name) {
    const double value = parseNumber(element.attribute(name).value_or(""));
    return std::isnan(value) ? 0 : value;
}

// With no data store open the result is null, which campaignStartCaption reads as a new game
// without victories.
pf::Value stored(const std::string& key) {
    return Startup::CURRENT_DATA ? Startup::CURRENT_DATA->loadData(key) : pf::Value();
}

void fillText(const pf::DisplayObjectPtr& art, const char* part, const std::string& text) {
    auto* container = dynamic_cast<pf::DisplayObjectContainer*>(art.get());
    if (!container) return;
    if (auto field = container->child<pf::TextField>(part)) field->setText(text);
}

} // namespace

// The selected character's upgrade slots ride on its title, so that every choice shows them anew.
void CharacterSelectMenu::addLootSlots() {
    auto* title = dynamic_cast<pf::DisplayObjectContainer*>(activeCharacterTitle_.get());
    auto slots = pf::Library::has(LOOT_SLOTS) ? pf::Library::create(LOOT_SLOTS) : nullptr;
    if (!title || !slots) return;
    if (auto panel = std::dynamic_pointer_cast<CharacterLootPanel>(slots))
        panel->setCharacter(selectedCharacter);
    slots->setPosition(LOOT_SLOTS_X, LOOT_SLOTS_Y);
    title->addChild(slots);
}

std::string CharacterSelectMenu::activeCharacterID() const {
    return activeCharacter_ ? activeCharacter_->id : std::string();
}

void CharacterSelectMenu::eventClickCharacterButton(ButtonClass& portrait) {
    selectedPlayerHighlight_->setPosition(portrait.x(), portrait.y());
    selectedPlayerHighlight_->setScaleX(portrait.scaleX());
    selectedPlayerHighlight_->setScaleY(portrait.scaleY());
    activeDisplay->addChild(selectedPlayerHighlight_);
    if (accepting_) keepOpponentMarker(portrait.scaleX());
    chosenPortrait_ = portrait.self<ButtonClass>();
    // Must run before activeCharacter_ changes: it checks whether the outgoing choice is the
    // decoy, whose title has to be silenced.
    removeActiveCharacterInfo();
    // The portrait's name is the character id, set in createSelectPlayerButton.
    activeCharacter_ = Startup::getCharacter(portrait.name());
    selectedCharacter = activeCharacter_;
    if (!activeCharacter_) return;
    // After the choice is published: a title's art may hold a panel that reads it when shown.
    addActiveCharacterInfo();
    playSelectMusic();
}

void CharacterSelectMenu::removeActiveCharacterInfo() {
    // activeMecha_ is set only while a robot is on display. The title can be there without one,
    // online or for the decoy, so it is also taken off below, outside this block.
    if (activeMecha_) {
        leaveParent(activeMecha_);
        leaveParent(activeCharacterTitle_);
        leaveParent(activeStartButton_);
        activeMecha_.reset();
    }
    if (activeCharacterID() == DECOY) silenceDecoyTitle();
    leaveParent(activeCharacterTitle_);
}

void CharacterSelectMenu::addActiveCharacterInfo() {
    auto& character = *activeCharacter_;
    if (!online_) {
        if (character.id != DECOY) {
            if (auto robot = character.currentMecha()) {
                const auto rest = character.coreXML().child("gameScreen").child("playerMecha");
                // The character's own offset is added to the layout's: an x of 20 with the default
                // mechaX of 10 puts the robot at 30. The y also moves down by half the title bar's
                // height.
                robot->setPosition(attributeNumber(rest, "x") + layout_.mechaX,
                                   attributeNumber(rest, "y") + layout_.mechaY +
                                       TitleBar::ACTIVE_HEIGHT / 2);
                robot->setScaleX(character.mechaScaleX());
                robot->setScaleY(character.mechaScaleY());
                if (auto* match = character.robot()) {
                    match->addToStateQueue("hero");
                    match->resetMecha();
                }
                // A character may opt out of showing its robot. activeMecha_ then stays empty, so
                // the next choice has no robot to remove.
                if (character.showInCharacterSelect()) {
                    activeDisplay->addChild(robot);
                    activeMecha_ = robot;
                }
            }
        }
        activeCharacterTitle_ = character.getCharacterTitleImage();
        if (activeCharacterTitle_) {
            activeCharacterTitle_->setName("activeCharacterTitle");
            placeTitle();
            // Index 0 puts the title behind the portraits and the robot. The start button and the
            // title bar are added last, to lie in front.
            activeDisplay->addChildAt(activeCharacterTitle_, 0);
            fillText(activeCharacterTitle_, "description", character.description);
            fillText(activeCharacterTitle_, "characterName", character.name);
            addLootSlots();
        } else {
            std::cerr << "Champion select: no title animation '" << character.mechaID()
                      << "_title' for " << character.id << ".\n";
        }
    }
    captionStartButton();
    activeDisplay->addChild(activeStartButton_);
    activeDisplay->addChild(activeTitleBar_);
}

void CharacterSelectMenu::placeTitle() {
    // The height is that of the bar's background clip, not of the whole bar. With the bar at y 5
    // and a background 60 high, the title hangs at 65; without that clip it starts at 5.
    auto bar = activeTitleBar_->getChildByName("bgClip");
    activeCharacterTitle_->setY(activeTitleBar_->y() + (bar ? bar->height() : 0));
}

void CharacterSelectMenu::captionStartButton() {
    StartCaption shown;
    if (online_) {
        shown = onlineStartCaption(!Startup::MULTIPLAYER_DATA.empty());
    } else {
        // The progress is kept per character under a prefix plus the id, such as
        // "LOCAL_CURRENT_LEVEL_turbot".
        shown = campaignStartCaption(activeCharacter_->isActivated(),
                                     stored(LEVEL_KEY + activeCharacter_->id),
                                     stored(VICTORIES_KEY + activeCharacter_->id));
    }
    activeStartButton_->setup(shown.title, shown.subtitle, shown.tint, shown.icon);
}

void CharacterSelectMenu::playSelectMusic() {
    std::string song;
    if (activeCharacter_->id != DECOY) {
        // The decoy's title carries its own track: for it the music channel only stops.
        const std::string music = activeCharacter_->getBackgroundMusic();
        // The select screen's own arrangement wins over the plain track: for music named "theme",
        // "themecs" is tried before "theme". If neither is registered, the song stays empty, as it
        // does for the decoy.
        if (SoundManager::soundIndex(music + SELECT_MUSIC_SUFFIX) >= 0) {
            song = music + SELECT_MUSIC_SUFFIX;
        } else if (SoundManager::soundIndex(music) >= 0) {
            song = music;
        }
    }
    SoundManager::playMusicByName(song);
}

void CharacterSelectMenu::silenceDecoyTitle() {
    // A title that is not a movie clip has no frames to stop and is only taken off.
    if (auto* title = dynamic_cast<pf::MovieClip*>(activeCharacterTitle_.get())) {
        if (auto track = title->child<pf::MovieClip>("musicTrack")) track->gotoAndStop(1);
        title->gotoAndStop(1);
    }
    leaveParent(activeCharacterTitle_);
}

void CharacterSelectMenu::eventStartGame() {
    if (!activeCharacter_) return;
    // A locked character can be chosen and looked at, but here it gets its unlock hint and
    // START_TOURNAMENT is not raised.
    if (!activeCharacter_->isActivated()) {
        activeDialog_ = std::make_shared<ModalDialog>();
        activeDialog_->displayDialog(activeCharacter_->unlockHint, true);
        activeDisplay->addChild(activeDialog_);
        return;
    }
    if (activeCharacter_->id == DECOY) silenceDecoyTitle();
    raise(START_TOURNAMENT);
}

void CharacterSelectMenu::eventCancelGame() {
    // The back button works before any choice too, so the id is asked for through
    // activeCharacterID(), which copes with no character.
    if (activeCharacterID() == DECOY) silenceDecoyTitle();
    raise(CANCEL_TOURNAMENT);
}

} // namespace vz
