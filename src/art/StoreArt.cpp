/*
 * Builds the purchase status screen from a backdrop, a framed box, a card icon, two captions and a
 * nested button, and registers it by name. Positions derive from the box constants, so moving or
 * resizing the box carries its contents along; the parts are listed from back to front.
 */
#include "art/StoreArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/Cover.hpp"
#include "art/PartBuilders.hpp"

namespace vz::art {

namespace pf = vz::platform;

namespace {

constexpr double BOX_X = 70, BOX_Y = 260, BOX_W = 500, BOX_H = 400;
// The button's top is 260 + 400 - 104 = 556.
constexpr double BUTTON_W = 300, BUTTON_Y = BOX_Y + BOX_H - 104;
constexpr std::uint32_t DIM = 0x05080C;
constexpr std::uint32_t BOX_TOP = 0x2A3442, BOX_BOTTOM = 0x090C11, BOX_EDGE = 0x8C9AA8;
constexpr std::uint32_t TITLE_PEACH = 0xFFCC99, MESSAGE_WHITE = 0xFFFFFF;
constexpr std::uint32_t CARD = 0xFFCC33, CARD_DARK = 0x6B5214;

// The dimmed backdrop covers every shape of window and takes the taps meant for the screen beneath.
void drawBackdrop(pf::Graphics& g, const Palette&) {
    g.beginFill(DIM, 0.86);
    g.drawRect(COVER_X, COVER_Y, COVER_W, COVER_H);
    g.endFill();
}

void drawBox(pf::Graphics& g, const Palette&) {
    g.lineStyle(2, BOX_EDGE);
    g.beginGradientFill(pf::GradientType::Linear, {BOX_TOP, BOX_BOTTOM}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(BOX_W, BOX_H, 90, BOX_X, BOX_Y));
    g.drawRoundRect(BOX_X, BOX_Y, BOX_W, BOX_H, 18);
    g.endFill();
    g.lineStyle();
    // A rule under the title.
    g.beginFill(TITLE_PEACH, 0.6);
    g.drawRect(BOX_X + 24, BOX_Y + 66, BOX_W - 48, 2);
    g.endFill();
}

// A payment card beside the title.
void drawCard(pf::Graphics& g, const Palette&) {
    g.beginFill(CARD_DARK);
    g.drawRoundRect(1, 2, 38, 26, 6);
    g.endFill();
    g.beginFill(CARD);
    g.drawRoundRect(0, 0, 38, 26, 6);
    g.endFill();
    g.beginFill(CARD_DARK);
    // The stripe and the short line share one fill, which works because they do not overlap.
    g.drawRect(0, 6, 38, 5);
    g.drawRect(5, 17, 12, 3);
    g.endFill();
}

ClipDesign purchaseProgressInfoDesign() {
    ClipDesign design;
    // Starts at x 148, clear of the card that ends near 137, and is 400 wide, to x 548 within the
    // box's 570.
    const CaptionStyle title{.font = "Audiowide",
                             .size = 26,
                             .color = TITLE_PEACH,
                             .align = pf::TextFormatAlign::Left,
                             .x = BOX_X + 78,
                             .y = BOX_Y + 22,
                             .width = BOX_W - 100,
                             .height = 38};
    // The height is what remains above the button: 556 - 260 - 96 = 200, from y 346 to 546, ten
    // units short of it.
    const CaptionStyle message{.font = "Aldrich",
                               .size = 18,
                               .color = MESSAGE_WHITE,
                               .align = pf::TextFormatAlign::Center,
                               .x = BOX_X + 28,
                               .y = BOX_Y + 86,
                               .width = BOX_W - 56,
                               .height = BUTTON_Y - BOX_Y - 96};
    // BUTTON_W only centres the button, 70 + (500 - 300) / 2 = 170; it does not size the nested
    // clip.
    design.parts = {
        drawn("backdrop", drawBackdrop),
        drawn("box", drawBox),
        drawn("card", drawCard, BOX_X + 28, BOX_Y + 26),
        textPart("purchaseTitle", title),
        textPart("statusText", message, {}, true),
        nested("actionButton", "buttonSquareWide", BOX_X + (BOX_W - BUTTON_W) / 2, BUTTON_Y),
    };
    return design;
}

} // namespace

void registerStoreArt() {
    defineClip("purchaseProgressInfo", purchaseProgressInfoDesign);
}

} // namespace vz::art
