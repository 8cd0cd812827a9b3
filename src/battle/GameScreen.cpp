#include "battle/GameScreen.hpp"

#include "art/CaptionText.hpp"
#include "art/TransitionArt.hpp"
#include "content/Tile.hpp"
#include "online/UserAuthentication.hpp"
#include "platform/runtime.hpp"
#include "shell/GameData.hpp"
#include "shell/Startup.hpp"
#include "shell/TransitionAnimation.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t WIN_COLOUR = 0x00FF00;
constexpr std::uint32_t LOSE_COLOUR = 0xFF0000;
constexpr std::uint32_t QUIT_COLOUR = 0x999999;

std::string upper(std::string text) {
    for (auto& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

GameScreen::GameScreen() {
    stop();
    setName("gamePlay");
    setVisible(false);
    auto& g = graphics();
    g.beginGradientFill(pf::GradientType::Linear, {0x1A1030, 0x07060F}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(1040, 1560, 90, -200, -300));
    g.drawRect(-200, -300, 1040, 1560);
    g.endFill();
}

GameScreen::~GameScreen() = default;

std::shared_ptr<GameScreen> GameScreen::create() {
    auto screen = std::make_shared<GameScreen>();
    CURRENT_GAME = screen;
    if (Startup::ACTIVE_STAGE) Startup::ACTIVE_STAGE->resetDiagnostics();
    return screen;
}

void GameScreen::showMatch(const std::string& heading, const std::string& sides) {
    auto title = art::captionField(
        {.font = "Audiowide", .size = 40, .color = 0xFFCC99, .y = 240, .width = 640, .height = 56});
    title->setName("matchTitle");
    title->setText(heading);
    addChild(title);
    auto versus = art::captionField({.size = 26, .y = 310, .width = 640, .height = 40});
    versus->setName("matchSides");
    versus->setText(sides);
    addChild(versus);
    struct Choice {
        const char* name;
        const char* title;
        const char* result;
        std::uint32_t colour;
        double y;
    };
    for (const Choice& c : {Choice{"winButton", "WIN", "victory", WIN_COLOUR, 480},
                            Choice{"loseButton", "LOSE", "defeat", LOSE_COLOUR, 600}}) {
        auto panel = art::captionedPanel(c.name, c.title, "", c.colour);
        panel->setPosition(170, c.y);
        std::string result = c.result;
        panel->addEventListener(pf::MouseEvent::CLICK, this,
                                [this, result](pf::Event&) { endMatch(result); });
        addChild(panel);
    }
    auto quit = art::captionedPanel("quitButton", "QUIT", "", QUIT_COLOUR, 200, 70);
    quit->setPosition(220, 760);
    quit->addEventListener(pf::MouseEvent::CLICK, this,
                           [this](pf::Event&) { eventReturnToMainMenu(); });
    addChild(quit);
    setVisible(true);
    TransitionAnimation::finishTransition();
}

void GameScreen::startGame(const platform::XmlElement& mission, const platform::XmlElement&) {
    std::string player = upper(Startup::CURRENT_CHARACTER);
    if (!mission) {
        showMatch("QUICK MATCH", player + " VS " + upper(Startup::SKIRMISH_OPPONENT));
        return;
    }
    showMatch("MISSION " + std::to_string(Startup::CURRENT_LEVEL + 1),
              player + " VS " + upper(mission.attribute("opponent").value_or("?")));
}

void GameScreen::startMultiplayerGame(const platform::XmlElement&) {
    GameData record;
    bool playable = record.deserialize(Startup::MULTIPLAYER_DATA);
    Tile::INVERT_OWNED_TILES = playable && !UserAuthentication::username.empty() &&
                               record.startingPlayer == UserAuthentication::username;
    showMatch("ONLINE MATCH", upper(record.playerUsername(UserAuthentication::username)) + " VS " +
                                  upper(record.enemyUsername(UserAuthentication::username)));
}

void GameScreen::endMatch(const std::string& result) {
    if (ending_ || leaving_ || disposed_) return;
    ending_ = true;
    outcome = result;
    TransitionAnimation::addTransition(this, &GameScreen::eventEndCovered);
}

void GameScreen::eventEndCovered() {
    if (endRaised_ || disposed_) return;
    endRaised_ = true;
    setVisible(false);
    stop();
    pf::runtime().post([this] { dispatchEvent(pf::Event(END_GAME_SCREEN, true)); }, this);
}

void GameScreen::eventReturnToMainMenu() {
    if (ending_ || leaving_ || disposed_) return;
    leaving_ = true;
    TransitionAnimation::addTransition(this, &GameScreen::eventLeaveCovered);
}

void GameScreen::eventLeaveCovered() {
    if (disposed_) return;
    outcome = "defeat";
    UserAuthentication::multiplayerActive();
    auto held = self<GameScreen>();
    dispose();
    dispatchEvent(pf::Event(RETURN_TO_MENU));
}

void GameScreen::dispose() {
    if (disposed_) return;
    disposed_ = true;
    for (const auto& child : children())
        child->removeAllEventListeners();
    stop();
}

void GameScreen::resetShared() {
    CURRENT_GAME.reset();
    CURRENT_PLAYER.reset();
    CURRENT_ENEMY.reset();
    AI_FORCE_RECALCULATE = false;
    HELP_ENABLED = false;
}

} // namespace vz
