/*
 * Builds the champion select under activeDisplay from its layout element and keeps it in place
 * when the visible area changes. initialize runs the set-up in a fixed order: backdrop, marker,
 * title bar and start button, then the layout values, then the portraits that are scaled by them.
 * Each portrait carries its character's id as its name, and its click leads to
 * eventClickCharacterButton, which shows the choice. The mode is read once into online_ and
 * decides on the decoy, the locks, the title text and the online parts.
 */
#include "frontend/CharacterSelectMenu.hpp"

#include "art/Cover.hpp"
#include "content/Character.hpp"
#include "core/Startup.hpp"
#include "help/HelpSystem.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "ui/ButtonClass.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TitleBar.hpp"

#include <cmath>
#include <iostream>
#include <stdexcept>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t BACKDROP_COLOUR = 0xFFFFFF;

// Ties each layout key to its member of Layout, so that field() can hand out the member for a
// name.
const FieldTable<CharacterSelectMenu::Layout> LAYOUT_FIELDS = {
    {"buttonScale", &CharacterSelectMenu::Layout::buttonScale},
    {"mechaX", &CharacterSelectMenu::Layout::mechaX},
    {"mechaY", &CharacterSelectMenu::Layout::mechaY},
    {"startButtonX", &CharacterSelectMenu::Layout::startButtonX},
    {"startButtonY", &CharacterSelectMenu::Layout::startButtonY},
    {"startButtonBottom", &CharacterSelectMenu::Layout::startButtonBottom},
    {"startButtonScale", &CharacterSelectMenu::Layout::startButtonScale},
    {"blockButtonScale", &CharacterSelectMenu::Layout::blockButtonScale},
    {"blockButtonX", &CharacterSelectMenu::Layout::blockButtonX},
    {"blockButtonY", &CharacterSelectMenu::Layout::blockButtonY},
    {"blockButtonBottom", &CharacterSelectMenu::Layout::blockButtonBottom},
    {"blockButtonTop", &CharacterSelectMenu::Layout::blockButtonTop},
    {"declineButtonScale", &CharacterSelectMenu::Layout::declineButtonScale},
    {"declineButtonX", &CharacterSelectMenu::Layout::declineButtonX},
    {"declineButtonY", &CharacterSelectMenu::Layout::declineButtonY},
    {"declineButtonBottom", &CharacterSelectMenu::Layout::declineButtonBottom},
    {"declineButtonTop", &CharacterSelectMenu::Layout::declineButtonTop},
    {"wordBoardX", &CharacterSelectMenu::Layout::wordBoardX},
    {"wordBoardY", &CharacterSelectMenu::Layout::wordBoardY},
    {"multiplayerStageInfoX", &CharacterSelectMenu::Layout::multiplayerStageInfoX},
    {"multiplayerStageInfoY", &CharacterSelectMenu::Layout::multiplayerStageInfoY},
    {"wordBoardScale", &CharacterSelectMenu::Layout::wordBoardScale},
    {"startButtonSound", &CharacterSelectMenu::Layout::startButtonSound},
};

// readLayout walks this list, while field() looks names up in LAYOUT_FIELDS. A new layout value
// therefore needs a line in both, besides its member in Layout.
const char* const LAYOUT_KEYS[] = {"buttonScale",
                                   "mechaX",
                                   "mechaY",
                                   "startButtonX",
                                   "startButtonY",
                                   "startButtonBottom",
                                   "startButtonScale",
                                   "blockButtonScale",
                                   "blockButtonX",
                                   "blockButtonY",
                                   "blockButtonBottom",
                                   "blockButtonTop",
                                   "declineButtonScale",
                                   "declineButtonX",
                                   "declineButtonY",
                                   "declineButtonBottom",
                                   "declineButtonTop",
                                   "wordBoardX",
                                   "wordBoardY",
                                   "multiplayerStageInfoX",
                                   "multiplayerStageInfoY",
                                   "wordBoardScale",
                                   "startButtonSound"};

// A position the layout leaves out, or gives as no number, stands at 0; such a scale is 1.
double placed(double value) {
    return std::isnan(value) ? 0 : value;
}
double scaled(double value) {
    return std::isnan(value) ? 1 : value;
}

const std::string NO_CHAMPIONS = "No champion can be shown: the core data file lists none for this "
                                 "screen.";

// Throws instead of returning null, so callers use the result unchecked. It suits art the screen
// cannot do without; optional art is tested with Library::has, as in addLootSlots.
template <class T> std::shared_ptr<T> make(const std::string& className) {
    auto made = pf::Library::create<T>(className);
    if (!made) throw std::runtime_error("champion select: no clip class '" + className + "'");
    return made;
}

} // namespace

CharacterSelectMenu::CharacterSelectMenu() = default;
CharacterSelectMenu::~CharacterSelectMenu() = default;

void CharacterSelectMenu::resetShared() {
    selectedCharacter.reset();
}

FieldRef CharacterSelectMenu::field(const std::string& name) {
    return LAYOUT_FIELDS.find(layout_, name);
}

void CharacterSelectMenu::initialize(const pf::XmlElement& layout) {
    // Copied once, so that the screen keeps its mode even if the shared flag changes while it is
    // up.
    online_ = Startup::IS_MULTIPLAYER_GAME;
    updateXML(layout);
    activeDisplay = std::make_shared<pf::Sprite>();
    activeDisplay->setName("characterSelect");
    // The white backdrop reaches far past the design area, so that no screen sees its edge.
    auto& g = activeDisplay->graphics();
    g.beginFill(BACKDROP_COLOUR);
    g.drawRect(art::COVER_X, art::COVER_Y, art::COVER_W, art::COVER_H);
    g.endFill();

    // Only created here: eventClickCharacterButton places it on the display with the first choice.
    selectedPlayerHighlight_ = make<pf::DisplayObject>("playerSelectedIcon");
    selectedPlayerHighlight_->setName("selectedPlayerHighlight");
    // The marker sits on the chosen portrait, which a second tap chooses again.
    selectedPlayerHighlight_->setMouseEnabled(false);
    HelpSystem::targetMC = activeDisplay;

    // This wash fills the title's place until a character is chosen. removeActiveCharacterInfo
    // then takes it off like any other title.
    activeCharacterTitle_ = make<pf::DisplayObject>("rudodarodaLightWash");
    activeCharacterTitle_->setName("activeCharacterTitle");
    activeDisplay->addChild(activeCharacterTitle_);
    activeTitleBar_ = make<TitleBar>("titleBarObject");
    activeTitleBar_->setName("titleBar");
    activeTitleBar_->enableBackButton();
    activeTitleBar_->addEventListener(TitleBar::TITLE_BAR_BUTTON_CLICK, this,
                                      &CharacterSelectMenu::eventCancelGame);

    activeStartButton_ = make<SquareButton>("buttonSquareWide");
    activeStartButton_->setName("startButton");
    // A first caption only: each choice replaces it through captionStartButton, and
    // addActiveCharacterInfo puts the button on the display.
    activeStartButton_->setup("BEGIN", "NEW GAME", caption::GREEN, "star");
    activeStartButton_->addEventListener(ButtonClass::BUTTON_CLICK, this, [this](pf::Event&) {
        if (online_) {
            eventStartOnline();
        } else {
            eventStartGame();
        }
    });

    // Has to come before placeButton and createPortraits, which use the values in layout_.
    readLayout(layout);
    placeButton(*activeStartButton_, layout_.startButtonX, layout_.startButtonY,
                layout_.startButtonScale, layout_.startButtonBottom);
    activeStartButton_->clickSound = layout_.startButtonSound;
    if (online_) {
        buildOnlineControls();
        buildOnlineArena();
    }

    createPortraits(layout);
    // Needs the portraits, so it follows createPortraits.
    if (online_) markOpponentPortrait();

    if (!online_) {
        activeTitleBar_->setText("SELECT CHAMPION", caption::CYAN);
    } else if (Startup::MULTIPLAYER_OPPONENT_SEARCH.empty()) {
        activeTitleBar_->setText("PREPARE CHALLENGE", caption::PINK);
    } else {
        activeTitleBar_->setText("VS. " + Startup::MULTIPLAYER_OPPONENT_SEARCH, caption::PINK);
    }
    activeDisplay->addChild(activeTitleBar_);
    if (online_) finishOnlineScreen();
    // After the bar's own listener, so that the title follows the bar once it has moved.
    pf::runtime().stage().addEventListener(Startup::VISIBLE_AREA_CHANGED, this,
                                           &CharacterSelectMenu::eventVisibleAreaChanged);
}

void CharacterSelectMenu::eventVisibleAreaChanged() {
    // A portrait set by its bottom margin may have moved, so the marker copies its position again.
    // Before the first choice lock() gives nothing and the marker is left alone.
    if (auto portrait = chosenPortrait_.lock()) {
        selectedPlayerHighlight_->setPosition(portrait->x(), portrait->y());
    }
    // A title animation hangs below the bar, which keeps to the top edge.
    if (activeCharacter_ && activeCharacterTitle_) placeTitle();
}

void CharacterSelectMenu::readLayout(const pf::XmlElement& layout) {
    // Back to the defaults first, so that nothing from an earlier layout remains. With no layout
    // element they stand as they are: the start button's NaN position becomes 0 in placeButton,
    // and its scale is 1.
    layout_ = Layout{};
    if (!layout) {
        std::cerr << "Champion select: the core data file has no characterSelect layout for "
                  << Startup::CURRENT_COMPILE << ".\n";
        return;
    }
    for (const char* key : LAYOUT_KEYS)
        autoPopulateFromXML(key);
    // The start button is needed in both modes and its position has no numeric default, so a gap
    // here is reported. Other values may be missing without a message.
    for (const char* key : {"startButtonX", "startButtonY"}) {
        // real is read as a pointer to the member's number, so a key added to this loop must name
        // a double in Layout, not startButtonSound.
        if (std::isnan(*field(key).real)) {
            std::cerr << "Champion select: the layout gives no number for '" << key
                      << "'; 0 is used.\n";
        }
    }
}

void CharacterSelectMenu::placeButton(SquareButton& button, double x, double y, double scale,
                                      double bottom) {
    button.setPosition(placed(x), placed(y));
    button.setScaleX(scaled(scale));
    button.setScaleY(scaled(scale));
    // The exact comparison holds because the default is this very constant, untouched by
    // arithmetic. A margin of 0 is a real one and puts the button at the edge.
    if (bottom != UNSET_MARGIN) Startup::positionToEdge(button, "bottom", bottom);
}

void CharacterSelectMenu::createPortraits(const pf::XmlElement& layout) {
    const auto decoy = layout.child("characterSelectButtonDeke");
    // The decoy stands in only in the campaign, while TURBOT_DEKE is unset and the layout has an
    // element for it.
    const bool useDecoy = !online_ && !Startup::TURBOT_DEKE && decoy;
    for (const auto& entry : layout.children("characterSelectButton")) {
        const bool replaced = useDecoy && entry.attribute("id").value_or("") == DECOYED;
        // The decoy's element replaces the whole entry, with its own id, position and sound, but
        // keeps the entry's turn in the order. An entry with the id "zavizoda" is thus built from
        // characterSelectButtonDeke.
        auto portrait = createSelectPlayerButton(replaced ? decoy : entry);
        if (!portrait) continue;
        characterButtons_.push_back(portrait);
        activeDisplay->addChild(portrait);
    }
    // Also reached when entries exist but none of them names a known character. The dialog then
    // explains the otherwise empty screen.
    if (characterButtons_.empty()) {
        std::cerr << "Champion select: " << NO_CHAMPIONS << "\n";
        activeDialog_ = std::make_shared<ModalDialog>();
        activeDialog_->displayDialog(NO_CHAMPIONS, true);
        activeDisplay->addChild(activeDialog_);
    }
}

std::shared_ptr<ButtonClass>
CharacterSelectMenu::createSelectPlayerButton(const pf::XmlElement& entry) {
    const std::string id = entry.attribute("id").value_or("");
    auto character = Startup::getCharacter(id);
    if (!character) {
        std::cerr << "Champion select: the portrait '" << id
                  << "' names no character of the core data file; it is left out.\n";
        return nullptr;
    }
    auto portrait = std::make_shared<ButtonClass>();
    // eventClickCharacterButton looks the character up by this name, so it must stay the plain id.
    portrait->setName(id);
    portrait->clickSound = entry.attribute("sound").value_or("");
    if (auto icon = character->getCharacterIcon()) portrait->addChild(icon);
    // The lock is only a picture that lets taps through to the portrait: a locked character can
    // still be chosen, and eventStartGame holds it back. Online no lock is shown.
    if (!online_ && !character->isActivated()) {
        auto lock = make<pf::DisplayObject>("characterIconLock");
        lock->setName("lock");
        lock->setMouseEnabled(false);
        portrait->addChild(lock);
    }
    portrait->setPosition(placed(parseNumber(entry.attribute("x").value_or(""))),
                          placed(parseNumber(entry.attribute("y").value_or(""))));
    portrait->setScaleX(scaled(layout_.buttonScale));
    portrait->setScaleY(scaled(layout_.buttonScale));
    const std::string bottom = entry.attribute("bottom").value_or("");
    // Here a missing attribute, not UNSET_MARGIN, means that there is no margin. The edge
    // placement comes last, so it overrides the y set above; a text that is no number counts as a
    // margin of 0.
    if (!bottom.empty()) {
        Startup::positionToEdge(*portrait, "bottom", placed(parseNumber(bottom)));
    }
    // The listener holds a raw pointer because a shared one, kept by the portrait's own listener,
    // would keep the portrait alive for good. characterButtons_ and the display own it.
    portrait->addEventListener(
        ButtonClass::BUTTON_CLICK, this,
        [this, raw = portrait.get()](pf::Event&) { eventClickCharacterButton(*raw); });
    return portrait;
}

void CharacterSelectMenu::raise(const std::string& type) {
    dispatchEvent(pf::Event(type, false));
}

} // namespace vz
