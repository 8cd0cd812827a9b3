#include "art/DialogArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/CaptionText.hpp"
#include "art/PartBuilders.hpp"

#include <string>

namespace vz::art {

namespace pf = vz::platform;

namespace {

// The strip is wider than the design area: at the opponent's place its far end runs off a 640-unit
// screen, so everything the opponent's side shows stands within the strip's first 600 units.
constexpr double WIDTH = 680, HEIGHT = 200;
constexpr double BODY_TOP = 48, BODY_HEIGHT = 148;
constexpr double TAB_HEIGHT = 30, TAB_WIDTH = 330, TAB_SLANT = 24;
constexpr std::uint32_t BODY_TOP_COLOUR = 0x1B2430, BODY_BOTTOM_COLOUR = 0x07090D;
constexpr std::uint32_t BODY_EDGE = 0x3A4756;
constexpr std::uint32_t BAR_COLOUR = 0xB8C2CC; // tinted by the speakers' hues
constexpr std::uint32_t SHADOW_COLOUR = 0x000000;
constexpr double VISIBLE_WIDTH = 600;
// The window puts a 100-unit icon by the text it speaks: the player's centred on the top edge of
// the text and 125 units to its left, the opponent's centred on the bottom edge of the text and
// reaching 75 units past its right end. With these boxes both icons stay inside the strip, the
// player's name stands to the right of its icon, and the text keeps clear of both icons.
constexpr double TEXT_Y = BODY_TOP + 12, TEXT_HEIGHT = 80;
constexpr double PLAYER_TEXT_X = 150, PLAYER_TEXT_WIDTH = 450;
constexpr double ENEMY_TEXT_X = 30, ENEMY_TEXT_WIDTH = 470;

// A slanted name tab: the player's leans right from the left end, the opponent's mirrors it.
void drawTab(pf::Graphics& g, std::uint32_t colour, double alpha, bool leftEnd) {
    g.beginFill(colour, alpha);
    if (leftEnd) {
        g.moveTo(0, 0);
        g.lineTo(TAB_WIDTH, 0);
        g.lineTo(TAB_WIDTH - TAB_SLANT, TAB_HEIGHT);
        g.lineTo(0, TAB_HEIGHT);
    } else {
        g.moveTo(TAB_SLANT, 0);
        g.lineTo(TAB_WIDTH, 0);
        g.lineTo(TAB_WIDTH, TAB_HEIGHT);
        g.lineTo(0, TAB_HEIGHT);
    }
    g.lineTo(leftEnd ? 0 : TAB_SLANT, 0);
    g.endFill();
    // A thin rule along the body.
    g.beginFill(colour, alpha);
    g.drawRect(0, TAB_HEIGHT, TAB_WIDTH, 3);
    g.endFill();
}

PartDesign bar(std::string name, std::uint32_t colour, double alpha, bool leftEnd, double offset) {
    const double x = (leftEnd ? 0 : WIDTH - TAB_WIDTH) + offset;
    return drawn(
        std::move(name),
        [colour, alpha, leftEnd](pf::Graphics& g, const Palette&) {
            drawTab(g, colour, alpha, leftEnd);
        },
        x, BODY_TOP - TAB_HEIGHT + offset);
}

// White text with a halo, legible over every speaker's hue.
CaptionStyle style(const char* font, double size, pf::TextFormatAlign align, double x, double y,
                   double width, double height) {
    CaptionStyle s = caption(font, size, 0xFFFFFF, align, x, y, width, height);
    s.halo = true;
    return s;
}

ClipDesign clickAreaDesign() {
    ClipDesign design;
    design.parts = {drawn("hit", [](pf::Graphics& g, const Palette&) {
        g.beginFill(0x000000, 0.004);
        g.drawRect(0, 0, WIDTH, HEIGHT);
        g.endFill();
    })};
    return design;
}

ClipDesign windowDesign() {
    ClipDesign design;
    design.parts = {
        drawn("body",
              [](pf::Graphics& g, const Palette&) {
                  g.lineStyle(2, BODY_EDGE);
                  g.beginGradientFill(pf::GradientType::Linear,
                                      {BODY_TOP_COLOUR, BODY_BOTTOM_COLOUR}, {0.92, 0.92}, {0, 255},
                                      pf::Matrix::gradientBox(WIDTH, BODY_HEIGHT, 90, 0, BODY_TOP));
                  g.drawRect(0, BODY_TOP, WIDTH, BODY_HEIGHT);
                  g.endFill();
                  g.lineStyle();
                  // A bright rim along the bottom edge.
                  g.beginFill(0xFFFFFF, 0.18);
                  g.drawRect(0, BODY_TOP + BODY_HEIGHT - 4, WIDTH, 2);
                  g.endFill();
              }),
        bar("playerShadowBar", SHADOW_COLOUR, 0.5, true, 3),
        bar("enemyShadowBar", SHADOW_COLOUR, 0.5, false, 3),
        bar("playerMainBar", BAR_COLOUR, 1, true, 0),
        bar("enemyMainBar", BAR_COLOUR, 1, false, 0),
        textPart("playerName",
                 style("Audiowide", 18, pf::TextFormatAlign::Left, PLAYER_TEXT_X,
                       BODY_TOP - TAB_HEIGHT + 3, TAB_WIDTH - TAB_SLANT - PLAYER_TEXT_X - 6,
                       TAB_HEIGHT),
                 {}, false),
        textPart("enemyName",
                 style("Audiowide", 18, pf::TextFormatAlign::Right, WIDTH - TAB_WIDTH + 26,
                       BODY_TOP - TAB_HEIGHT + 3, VISIBLE_WIDTH - (WIDTH - TAB_WIDTH + 26) - 14,
                       TAB_HEIGHT),
                 {}, false),
        textPart("playerText",
                 style("Aldrich", 17, pf::TextFormatAlign::Left, PLAYER_TEXT_X, TEXT_Y,
                       PLAYER_TEXT_WIDTH, TEXT_HEIGHT),
                 {}, true),
        textPart("enemyText",
                 style("Aldrich", 17, pf::TextFormatAlign::Left, ENEMY_TEXT_X, TEXT_Y,
                       ENEMY_TEXT_WIDTH, TEXT_HEIGHT),
                 {}, true),
        // On top of the art, so a tap anywhere on the strip reaches it.
        nested("clickArea", "dialogClickArea"),
    };
    return design;
}

} // namespace

void registerDialogArt() {
    defineClip("dialogClickArea", clickAreaDesign);
    defineClip("DialogWindow", windowDesign);
}

} // namespace vz::art
