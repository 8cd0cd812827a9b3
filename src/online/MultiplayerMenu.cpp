#include "online/MultiplayerMenu.hpp"

#include "art/CaptionText.hpp"
#include "art/TransitionArt.hpp"
#include "shell/Startup.hpp"

namespace vz {

namespace pf = vz::platform;

MultiplayerMenu::MultiplayerMenu() {
    setName("multiplayerMenu");
    auto& g = graphics();
    g.beginGradientFill(pf::GradientType::Linear, {0x2A1030, 0x0A060F}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(1040, 1560, 90, -200, -300));
    g.drawRect(-200, -300, 1040, 1560);
    g.endFill();
    auto title = art::captionField(
        {.font = "Audiowide", .size = 36, .color = 0xFF99FF, .y = 80, .width = 640, .height = 56});
    title->setName("titleText");
    title->setText("ONLINE MATCHES");
    addChild(title);
    auto challenge = art::captionedPanel("newChallenge", "CHALLENGE", "ISSUE A NEW ONE", 0x00FF00);
    challenge->setPosition(170, 420);
    challenge->addEventListener(pf::MouseEvent::CLICK, this,
                                [this](pf::Event&) { eventNewChallenge(); });
    addChild(challenge);
    auto back = art::captionedPanel("backButton", "BACK", "", 0x999999, 200, 70);
    back->setPosition(220, 780);
    back->addEventListener(pf::MouseEvent::CLICK, this,
                           [this](pf::Event&) { dispatchEvent(pf::Event(CANCEL_TOURNAMENT)); });
    addChild(back);
}

void MultiplayerMenu::getActiveGames() {
    ++activeGameRequests_;
}

void MultiplayerMenu::eventNewChallenge() {
    Startup::MULTIPLAYER_DATA.clear();
    dispatchEvent(pf::Event(CHOOSE_PLAYER));
}

} // namespace vz
