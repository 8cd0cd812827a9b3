/*
 * Assembles the battle screen and holds its small shared operations. The constructor creates the
 * boards, panels, menus, bars and buttons, tolerating art that the library lacks, and then binds
 * step names to handlers on one action timer. Match flow runs by arming those names through
 * setTimerAction, which gives the closing dialogue priority once an outcome is set. create
 * publishes the screen in CURRENT_GAME, which the static helpers and other classes use to reach
 * the running match.
 */
#include "battle/ActionTimer.hpp"
#include "battle/BattleScreen.hpp"
#include "battle/HealthBar.hpp"
#include "battle/PowerButton.hpp"
#include "battle/TurnTimer.hpp"
#include "battle/WordScore.hpp"
#include "content/Character.hpp"
#include "content/GameMain.hpp"
#include "content/TileBoard.hpp"
#include "content/WordBoard.hpp"
#include "content/XMLHandler.hpp"
#include "core/GameData.hpp"
#include "core/Startup.hpp"
#include "effects/WeaponEffect.hpp"
#include "frontend/PauseMenu.hpp"
#include "help/HelpSystem.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/sprite.hpp"
#include "platform/tween.hpp"
#include "ui/ButtonClass.hpp"
#include "ui/CursorClass.hpp"
#include "ui/ScrollablePane.hpp"
#include "ui/SquareButton.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t BUTTON_TINT = 0xFFCC99;
// The screen's own layers, which the set-up keeps below everything it adds.
constexpr const char* SCREEN_LAYERS[] = {"backgroundClip", "screenShadeTop", "screenShadeBottom"};

// Null when the library has no such class, so each use of the result must allow for a missing
// part.
pf::DisplayObjectPtr make(const std::string& className) {
    return pf::Library::has(className) ? pf::Library::create(className) : nullptr;
}

// Null as well when the art exists but is not a T, so a wrongly typed clip is treated like a
// missing one.
template <class T> std::shared_ptr<T> makeAs(const std::string& className) {
    return std::dynamic_pointer_cast<T>(make(className));
}

// A panel button holding its art, parked left of the visible area. The reload must stay
// tappable in a build without its art: a plain plate stands in.
pf::DisplayObjectPtr parkedPanel(const std::string& artClass, bool required = false) {
    auto art = make(artClass);
    if (!art && !required) return nullptr;
    auto button = std::make_shared<ButtonClass>();
    if (art) {
        button->addChild(art);
    } else {
        auto& g = button->graphics();
        g.beginFill(0x33AA55);
        g.drawRoundRect(0, 0, 150, 70, 16, 16);
        g.endFill();
    }
    // Measured after the art or plate is inside, since the button is moved left by its full width.
    // With the visible area starting at 0 and the plate 150 wide, x is -150 less the gap.
    button->setX(Startup::DEVICE_RECT.x - button->width() - BattleScreen::PANEL_PARK_GAP);
    return button;
}

} // namespace

BattleScreen::BattleScreen() : turnActionTimer_(std::make_unique<ActionTimer>()) {
    stop();
    setName("gamePlay");
    for (const char* layer : SCREEN_LAYERS) {
        // The library class carries the battle_ prefix, the child only the bare layer name. An
        // empty sprite stands in for missing art, so a lookup by name still finds the layer.
        auto part = make(std::string("battle_") + layer);
        if (!part) part = std::make_shared<pf::Sprite>();
        part->setName(layer);
        addChild(part);
    }
    if (Startup::ACTIVE_STAGE) Startup::ACTIVE_STAGE->resetDiagnostics();
    safeToSave = true;
    helpLayer = std::make_shared<pf::Sprite>();
    helpLayer->setName("helpLayer");
    // A static target: building another screen redirects the help system to that screen's layer.
    HelpSystem::targetMC = helpLayer;
    setVisible(false);
    reloadButton = parkedPanel("reloadInterface", true);
    healBurstButton = parkedPanel("healingBurstInterface");
    energyBurstButton = parkedPanel("energyBurstInterface");
    // The widgets take their art by clip name: a build without it leaves their places empty.
    if (pf::Library::has("countdownTimer")) {
        // The callback looks the screen up when it fires instead of capturing this one, and does
        // nothing if no match is current.
        currentTurnTimer = std::make_shared<TurnTimer>([] {
            if (auto game = current()) game->forfeitGame();
        });
    }
    loadingNotice = make("communicatingScreen");
    aiThoughtBubble = makeAs<pf::MovieClip>("thoughtIcon");
    extendedInfoPanel = make("wordInfoDisplay");
    reloadCreditsDisplay = make("creditsDisplay");
    tileBoard_ = makeAs<TileBoard>("tileboardClass");
    // A second handle to the same board, not a copy; the same holds for the word row below.
    currentTileboard = tileBoard_;
    wordRow_ = std::make_shared<WordBoard>();
    currentWordboard = wordRow_;
    if (pf::Library::has("pauseMenuObject")) {
        auto menu = std::make_shared<PauseMenu>(
            PauseMenu::BattleHooks{.mayForfeit = [this] { return currentTurn_ && !replayMode; },
                                   .forfeit = [this] { forfeitGame(true); }});
        menu->addEventListener(PauseMenu::RETURN_TO_MAIN_MENU, this,
                               &BattleScreen::eventReturnToMainMenu);
        currentPauseMenu = menu;
    }
    wordChargeEffect = std::make_shared<pf::Sprite>();
    wordChargeEffect->setMouseEnabled(false);
    wordChargeEffect->setMouseChildren(false);
    currentBeginMatchScreen = makeAs<pf::MovieClip>("beginMatchScreen");
    activeEndMatchScreen = makeAs<pf::MovieClip>("endMatchScreen");
    // Held on its first frame so that it does not play through during the match.
    if (activeEndMatchScreen) activeEndMatchScreen->gotoAndStop(1);
    currentWordQuery = make("wordQueryWindow");
    if (pf::Library::has("healthBarClass")) {
        playerHealth = std::make_shared<HealthBar>();
        enemyHealth = std::make_shared<HealthBar>();
    }
    if (pf::Library::has("powerButtonClass")) {
        // The loop fills the members through their addresses, so either all six buttons exist or
        // none does.
        for (auto* power : {&playerPower1, &playerPower2, &playerPower3, &enemyPower1, &enemyPower2,
                            &enemyPower3}) {
            *power = std::make_shared<PowerButton>();
        }
    }
    // Pause and help are separate instances of one class. They stay local with their concrete type
    // while setup is called, and go into the members further down.
    auto pause = makeAs<SquareButton>("buttonSquare");
    auto help = makeAs<SquareButton>("buttonSquare");
    helpOverlay = make("helpMenuOverlay");
    if (helpOverlay) helpOverlay->setMouseEnabled(false);
    wordCheckButton = make("wordQueryButton");
    gameScreenXML = std::make_shared<XMLHandler>();
    if (help) help->setup("", "", BUTTON_TINT, "helpFull");
    if (pause) pause->setup("", "", BUTTON_TINT, "gearFull");
    if (pause)
        pause->addEventListener(ButtonClass::BUTTON_CLICK, this, &BattleScreen::eventPauseClicked);
    // The member is a plain display object, so the cast finds out whether the art can report
    // button clicks; if it cannot, it gets no listener.
    if (auto* check = dynamic_cast<ButtonClass*>(wordCheckButton.get())) {
        check->addEventListener(ButtonClass::BUTTON_CLICK, this,
                                &BattleScreen::eventDisplayWordQuery);
    }
    pauseButton = pause;
    helpButton = help;
    // The board needs the row it feeds. The row is created unconditionally above, so only the
    // board is checked.
    if (tileBoard_) tileBoard_->linkedWordboard = wordRow_;
    HELP_ENABLED = false;

    // The names are the contract with setTimerAction: a step runs the handler bound under exactly
    // that string. The handlers capture this, which holds because the screen owns the timer.
    turnActionTimer_->bind("watchForLoad", [this] { loadTimerTick(); });
    turnActionTimer_->bind("beginOpeningDialog", [this] { eventBeginOpeningDialog(); });
    turnActionTimer_->bind("showSkirmishPowerRating", [this] { eventShowSkirmishPowerRating(); });
    // Bound through the constant because setTimerAction compares the armed step with the same one.
    turnActionTimer_->bind(CLOSING_DIALOG_STEP, [this] { eventBeginClosingDialog(); });
    turnActionTimer_->bind("forfeitGame", [this] { eventForfeitGame(); });
    turnActionTimer_->bind("reloadLetters", [this] { reloadLettersDuringGameplay(); });
    turnActionTimer_->bind("startEnemyTurn", [this] { eventStartEnemyTurn(); });
    turnActionTimer_->bind("stepThroughReplay", [this] { stepThroughReplay(); });
    turnActionTimer_->bind("replayClicks", [this] { replayClicks(); });
    turnActionTimer_->bind("replaySubmitWord", [this] { replaySubmitWord(); });
    turnActionTimer_->bind("holdEnemyTurn", [this] { eventHoldEnemyTurn(); });
    turnActionTimer_->bind("checkForMpTurn", [this] { eventCheckForMpTurn(); });
    turnActionTimer_->bind("buildEnemyWord", [this] { enemyClicks(); });
    // Both names run the same letter step.
    turnActionTimer_->bind("holdBuildEnemyWord", [this] { enemyClicks(); });
    weaponEffectSource = std::make_shared<WeaponEffect>();
    listenForOnlineStatus();
    // Every build takes the touch gestures: a release on a robot fires or opens the reload panel.
    addEventListener(pf::MouseEvent::MOUSE_UP, this, &BattleScreen::eventPointerReleased);
    if (help) {
        help->addEventListener(ButtonClass::BUTTON_CLICK, this,
                               &BattleScreen::eventEnterHelpInterface);
    }
}

BattleScreen::~BattleScreen() = default;

std::shared_ptr<BattleScreen> BattleScreen::current() {
    // The cast is unchecked, so CURRENT_GAME must hold a BattleScreen or nothing; an empty pointer
    // stays empty.
    return std::static_pointer_cast<BattleScreen>(CURRENT_GAME);
}

std::shared_ptr<BattleScreen> BattleScreen::create() {
    auto screen = std::make_shared<BattleScreen>();
    // Assigned only after construction, so current() called inside the constructor would still
    // answer the previous screen or null. The shared pointer also keeps the screen alive until it
    // is replaced or cleared.
    CURRENT_GAME = screen;
    return screen;
}

void BattleScreen::resurfaceInterface() {
    const auto& game = CURRENT_GAME;
    if (!game) return;
    // The order sets the stacking, since each part added goes on top of the earlier ones: power
    // buttons lowest, then the tile board, then the word row. The cursor is raised last to stay
    // above them all.
    for (const pf::DisplayObjectPtr& part :
         {pf::DisplayObjectPtr(game->playerPower1), pf::DisplayObjectPtr(game->playerPower2),
          pf::DisplayObjectPtr(game->playerPower3), pf::DisplayObjectPtr(game->enemyPower1),
          pf::DisplayObjectPtr(game->enemyPower2), pf::DisplayObjectPtr(game->enemyPower3),
          pf::DisplayObjectPtr(game->currentTileboard),
          pf::DisplayObjectPtr(game->currentWordboard)}) {
        if (part) game->addChild(part);
    }
    CursorClass::resurfaceCursor();
}

void BattleScreen::setTimerAction(const std::string& step, double delayMs) {
    // A step of the ended match (the turn change after the lethal word) must not cancel the
    // pending closing dialogue, or the end panel would never come.
    if (!outcome_.empty() && turnActionTimer_->armedStep() == CLOSING_DIALOG_STEP) return;
    turnActionTimer_->setTimerAction(step, delayMs);
}

const ActionTimer& BattleScreen::actionTimer() const {
    return *turnActionTimer_;
}

bool BattleScreen::currentTurn() const {
    return currentTurn_;
}

void BattleScreen::setCurrentTurn(bool value) {
    currentTurn_ = value;
}

const std::string& BattleScreen::outcome() const {
    return outcome_;
}

void BattleScreen::setOutcome(const std::string& value) {
    // A non-empty value is what switches on the guard in setTimerAction.
    outcome_ = value;
}

double GameScreen::getUpgradeModifier(const Character& character, const std::string& kind) {
    const auto game = BattleScreen::current();
    // Left empty without a match or its saved data, so WordScore can tell missing upgrades from
    // upgrades of zero.
    std::optional<WordScore::Upgrades> record;
    if (game && game->gameData) {
        const GameData& data = *game->gameData;
        record = WordScore::Upgrades{data.playerUpgradeDamage, data.playerUpgradeHealth,
                                     data.playerUpgradeEnergy};
    }
    // Compared by address: only the very object the match holds counts as the player, not another
    // Character with the same id.
    const bool isPlayer = game && game->playerCharacter.get() == &character;
    return WordScore::getUpgradeModifier(Startup::IS_MULTIPLAYER_GAME, isPlayer, record, kind);
}

void BattleScreen::darkenBackgroundTo(double opacity) {
    // The layer may not exist yet, and a request made before then is dropped, not remembered.
    // DialogWindow asks for 0.8 when it is built and 0 when it closes.
    if (!darkenLayer) return;
    pf::runtime().tweens().to(darkenLayer, {{pf::TweenProperty::Alpha, opacity}},
                              {.seconds = 0.5, .ease = pf::Ease::EaseInOutQuad});
}

void BattleScreen::buildBackground() {}

void BattleScreen::toppleBuilding() {}

} // namespace vz
