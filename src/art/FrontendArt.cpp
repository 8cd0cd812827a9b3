#include "art/FrontendArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/CaptionText.hpp"
#include "art/Cover.hpp"
#include "platform/sprite.hpp"

namespace vz::art {

namespace pf = vz::platform;

namespace {

std::shared_ptr<pf::TextField> caption(const std::string& name, const CaptionStyle& style,
                                       const std::string& text) {
    auto field = captionField(style);
    field->setName(name);
    field->setText(text);
    return field;
}

constexpr std::uint32_t NIGHT = 0x0B1020;
constexpr std::uint32_t DUSK = 0x1E2A4A;

// The gradient runs over the design area and its margins; the fill covers any visible area.
void drawBackdrop(pf::Graphics& g, const Palette&) {
    g.beginGradientFill(pf::GradientType::Linear, {DUSK, NIGHT}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(900, 1400, 90, -130, -220));
    g.drawRect(COVER_X, COVER_Y, COVER_W, COVER_H);
    g.endFill();
    g.lineStyle(1, 0x33FFFF, 0.15);
    for (double y = COVER_Y; y < COVER_Y + COVER_H; y += 40) {
        g.moveTo(COVER_X, y);
        g.lineTo(COVER_X + COVER_W, y);
    }
}

struct MenuButton {
    const char* name;
    const char* title;
    const char* subtitle;
    std::uint32_t tint;
    double y;
};

const MenuButton MENU_BUTTONS[] = {{"startButton", "PLAY", "GAME", 0x00FFFF, 430},
                                   {"skirmishButton", "QUICK", "MATCH", 0x0099FF, 540},
                                   {"multiplayerButton", "ONLINE", "MULTIPLAYER", 0xFF99FF, 650},
                                   {"databankButton", "INFO", "DATABANK", 0xFFCC99, 760}};

pf::DisplayObjectPtr makeMenuButton(const MenuButton& b) {
    auto button = std::make_shared<pf::Sprite>();
    button->setName(b.name);
    auto& g = button->graphics();
    g.lineStyle(3, b.tint);
    g.beginFill(b.tint, 0.18);
    g.drawRoundRect(0, 0, 300, 90, 18);
    g.endFill();
    button->addChild(caption("titleText",
                             {
                                 .font = "Audiowide",
                                 .size = 34,
                                 .color = b.tint,
                                 .y = 8,
                                 .width = 300,
                                 .height = 44,
                             },
                             b.title));
    button->addChild(caption("subtitleText",
                             {.size = 18, .color = 0xFFFFFF, .y = 52, .width = 300, .height = 28},
                             b.subtitle));
    return button;
}

ClipDesign mainMenuDesign() {
    ClipDesign design;
    design.parts.push_back({.name = "background", .drawing = drawBackdrop});
    design.parts.push_back({.name = "titleClip",
                            .make =
                                [] {
                                    return caption("titleText",
                                                   {
                                                       .font = "Audiowide",
                                                       .size = 64,
                                                       .color = 0x33FFFF,
                                                       .width = 640,
                                                       .height = 90,
                                                   },
                                                   "VOCABRAZOR");
                                },
                            .y = 200});
    for (const auto& b : MENU_BUTTONS) {
        design.parts.push_back(
            {.name = b.name, .make = [&b] { return makeMenuButton(b); }, .x = 170, .y = b.y});
    }
    // The menu places it in the visible area's bottom-left corner.
    design.parts.push_back(
        {.name = "optionButton", .clipClass = "buttonSquare", .scaleX = 0.7, .scaleY = 0.7});
    return design;
}

void drawSpeaker(pf::Graphics& g, const Palette&) {
    g.beginFill(0xFFCC99);
    g.moveTo(-40, -20);
    g.lineTo(-15, -20);
    g.lineTo(20, -50);
    g.lineTo(20, 50);
    g.lineTo(-15, 20);
    g.lineTo(-40, 20);
    g.endFill();
    g.lineStyle(6, 0xFFCC99, 1, pf::CapsStyle::Round);
    for (double r : {40.0, 62.0}) {
        g.moveTo(30 + r * 0.5, -r * 0.8);
        g.curveTo(30 + r, 0, 30 + r * 0.5, r * 0.8);
    }
}

pf::DisplayObjectPtr makeOkButton() {
    auto button = std::make_shared<pf::Sprite>();
    button->setName("audioOK");
    auto& g = button->graphics();
    g.lineStyle(3, 0x00FF00);
    g.beginFill(0x00FF00, 0.2);
    g.drawRoundRect(0, 0, 200, 80, 16);
    g.endFill();
    button->addChild(caption("titleText",
                             {
                                 .font = "Audiowide",
                                 .size = 28,
                                 .color = 0x00FF00,
                                 .y = 8,
                                 .width = 200,
                                 .height = 38,
                             },
                             "GOT IT"));
    button->addChild(
        caption("subtitleText", {.size = 16, .y = 46, .width = 200, .height = 24}, "LET'S GO"));
    return button;
}

ClipDesign audioRecommendedDesign() {
    ClipDesign design;
    design.totalFrames = 59;
    design.parts.push_back({.name = "background", .drawing = drawBackdrop});
    design.parts.push_back({.name = "speaker", .drawing = drawSpeaker, .x = 300, .y = 330});
    design.parts.push_back({.name = "message",
                            .make =
                                [] {
                                    return caption("messageText",
                                                   {
                                                       .font = "Audiowide",
                                                       .size = 30,
                                                       .width = 640,
                                                       .height = 120,
                                                   },
                                                   "VOCABRAZOR IS BEST\nPLAYED WITH SOUND");
                                },
                            .y = 430});
    design.parts.push_back({.name = "audioOK", .make = makeOkButton, .x = 220, .y = 600});
    for (const char* part : {"background", "speaker", "message", "audioOK"}) {
        design.keyframes.push_back({.part = part, .at = 1, .alpha = 0});
        design.keyframes.push_back({.part = part, .at = 12, .alpha = 1});
        design.keyframes.push_back({.part = part, .at = 21, .alpha = 1, .ease = Ease::EaseInOut});
        design.keyframes.push_back({.part = part, .at = 58, .alpha = 0});
    }
    return design;
}

} // namespace

void registerFrontendArt() {
    defineClip("mainMenu", mainMenuDesign);
    defineClip("audioRecommended", audioRecommendedDesign);
}

} // namespace vz::art
