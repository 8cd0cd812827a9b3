/*
 * Lays out the two front-end screens, the main menu and the sound notice, over a shared backdrop.
 * Each design is a list of parts that are drawn here, made as captions or taken from another clip
 * class by name. The menu gets positions but no keyframes, while the notice fades all its parts in
 * and out together. Both are handed to the art library by registerFrontendArt.
 */
#include "art/FrontendArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/CaptionText.hpp"
#include "art/Cover.hpp"
#include "platform/sprite.hpp"

namespace vz::art {

namespace pf = vz::platform;

namespace {

// Gives the field a name of its own, apart from the name of the part it is made for: the menu's
// titleClip part makes a field called titleText.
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
    // Faint horizontal lines every 40 units, counted from the top of the cover area and not from
    // the design's own top.
    for (double y = COVER_Y; y < COVER_Y + COVER_H; y += 40) {
        g.moveTo(COVER_X, y);
        g.lineTo(COVER_X + COVER_W, y);
    }
}

// The four choices, one under the other.
const char* const MENU_BUTTONS[] = {"startButton", "skirmishButton", "multiplayerButton",
                                    "databankButton"};
// Left edge, first height, spacing and scale of the button column. The buttons land at 380, 484,
// 588 and 692, and the beacon and the counter take their heights from the same values, so they
// follow when the column moves.
constexpr double MENU_X = 140, MENU_TOP = 380, MENU_STEP = 104, MENU_SCALE = 1.2;

// A fan of light behind the title; the menu flickers it.
void drawLaserGlow(pf::Graphics& g, const Palette&) {
    g.beginGradientFill(pf::GradientType::Radial, {0x33FFFF, 0x33FFFF}, {0.45, 0}, {0, 255},
                        pf::Matrix::gradientBox(640, 220, 0, 0, 0));
    // The ellipse fills the same 640 by 220 box as the gradient, so the light reaches alpha 0
    // right at the outline.
    g.drawEllipse(0, 0, 640, 220);
    g.endFill();
    g.lineStyle(3, 0xAAFFFF, 0.9);
    g.moveTo(20, 110);
    g.lineTo(620, 110);
    // A thinner, shorter white line on the same height lies over the wide cyan one and gives the
    // beam a bright core with coloured ends.
    g.lineStyle(1, 0xFFFFFF, 1);
    g.moveTo(80, 110);
    g.lineTo(560, 110);
}

// A pulsing marker at the end of the ONLINE button: matches await the player.
void drawBeacon(pf::Graphics& g, const Palette&) {
    g.beginFill(0xFF3366, 0.35);
    g.drawCircle(0, 0, 22);
    g.endFill();
    // Set after the outer disc is finished, so that the faint halo has no outline and just the
    // inner disc gets the white ring.
    g.lineStyle(2, 0xFFFFFF);
    g.beginFill(0xFF3366);
    g.drawCircle(0, 0, 14);
    g.endFill();
    // The line style is cleared before the white mark, a bar above a dot, or both rectangles would
    // get a two-unit outline as well and nearly close the gap between them.
    g.lineStyle();
    g.beginFill(0xFFFFFF);
    g.drawRect(-2, -9, 4, 11);
    g.drawRect(-2, 5, 4, 4);
    g.endFill();
}

// Adds the backdrop first, so that the glow, the title and the buttons lie over it. The glow's
// part is at 150, which puts its beam, drawn at 110, at 260 on the screen.
ClipDesign mainMenuDesign() {
    ClipDesign design;
    design.parts.push_back({.name = "background", .drawing = drawBackdrop});
    design.parts.push_back({.name = "laserGlow", .drawing = drawLaserGlow, .y = 150});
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
                                                       .halo = true,
                                                   },
                                                   "VOCABRAZOR");
                                },
                            .y = 215});
    // Advances by MENU_STEP after each button, so the order of MENU_BUTTONS is the order on the
    // screen, and a name added there shifts nothing above it.
    double y = MENU_TOP;
    for (const char* name : MENU_BUTTONS) {
        design.parts.push_back({.name = name,
                                .clipClass = "buttonSquareWide",
                                .x = MENU_X,
                                .y = y,
                                .scaleX = MENU_SCALE,
                                .scaleY = MENU_SCALE});
        y += MENU_STEP;
    }
    // Two steps down is the row of the third button, multiplayerButton: 380 + 208 + 6 gives 594
    // against the button's 588. Reordering the buttons means changing this factor too.
    design.parts.push_back({.name = "notifyBeacon",
                            .drawing = drawBeacon,
                            .x = 492,
                            .y = MENU_TOP + 2 * MENU_STEP + 6});
    // Four steps down is one row past the last button, at 380 + 416 + 4 = 800. The caption starts
    // empty and spans the design width.
    design.parts.push_back(
        {.name = "onlineCounter",
         .make =
             [] {
                 return caption("onlineCounter",
                                {.size = 16, .color = 0xFF99FF, .width = 640, .height = 26}, "");
             },
         .y = MENU_TOP + 4 * MENU_STEP + 4});
    // The menu places these along the bottom edge of the visible area; the counter places itself.
    for (const char* name : {"optionButton", "facebookButton", "twitterButton"})
        design.parts.push_back(
            {.name = name, .clipClass = "buttonSquare", .scaleX = 0.7, .scaleY = 0.7});
    design.parts.push_back(
        {.name = "loginButton", .clipClass = "buttonSquareWide", .scaleX = 0.8, .scaleY = 0.8});
    design.parts.push_back({.name = "creditDisplay", .clipClass = "creditsDisplay"});
    return design;
}

// The outline is a small box on the left that widens to a cone on the right; the last edge, from
// (-40, 20) back to the start, is closed by the fill.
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
    // Each sound wave is one quadratic curve, symmetric about the speaker's axis. For r = 40 it
    // runs from (50, -32) to (50, 32) with its control point at (70, 0), so it bulges to x = 60.
    for (double r : {40.0, 62.0}) {
        g.moveTo(30 + r * 0.5, -r * 0.8);
        g.curveTo(30 + r, 0, 30 + r * 0.5, r * 0.8);
    }
}

// The notice plays over 59 frames. Its parts are listed first, and the keyframes below refer to
// them by name.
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
    // The notice captions it when it stops for the player.
    design.parts.push_back(
        {.name = "audioOK", .clipClass = "buttonSquareWide", .x = 170, .y = 600});
    // All the parts share one fade: in by frame 12, held until 21 and out by 58, one frame before
    // the clip's end. A part added above must be named here as well, or it would not fade with the
    // others.
    for (const char* part : {"background", "speaker", "message", "audioOK"}) {
        design.keyframes.push_back({.part = part, .at = 1, .alpha = 0});
        design.keyframes.push_back({.part = part, .at = 12, .alpha = 1});
        // Repeats the alpha of frame 12 so that the notice stays fully visible up to here; without
        // this key the fade-out would begin at 12.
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
