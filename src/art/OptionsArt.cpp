/*
 * Builds the overlay menus from one table, so they share a layout and differ in heading, accent,
 * note and buttons. Each row of the table is registered under its class name with a builder that
 * hands the row to menuDesign. That function gets the panel's size from panelHeight, centres it,
 * and stacks the buttons downward with the same constants, so the measuring and the stacking must
 * be changed together.
 */
#include "art/OptionsArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/Cover.hpp"
#include "art/PartBuilders.hpp"

#include <string>
#include <vector>

namespace vz::art {

namespace pf = vz::platform;

namespace {

constexpr double PANEL_W = 360, BUTTON_W = 300, BUTTON_H = 80, BUTTON_GAP = 14;
constexpr double CENTRE_X = 320, CENTRE_Y = 480, HEADING_H = 96, NOTE_H = 70, PADDING = 22;
constexpr std::uint32_t SHADE = 0x05070C, PANEL_TOP = 0x1F2A38, PANEL_BOTTOM = 0x0B0F16;
constexpr std::uint32_t PANEL_EDGE = 0x4A5A6E;

// The entries of buttons become the names of the nested parts, from top to bottom, so their order
// is the order on screen.
struct MenuLook {
    const char* className;
    const char* heading;
    std::uint32_t accent;
    const char* note; // a line under the heading, or none
    std::vector<const char*> buttons;
};

// The registered builders keep references to these rows, so the table has to outlive them; at
// namespace scope it does.
const MenuLook MENUS[] = {
    {"optionsMenuObject",
     "OPTIONS",
     0xFFCC99,
     nullptr,
     {"musicButton", "soundEffectsButton", "qualityButton", "helpSystemButton",
      "backToPreviousMenuButton"}},
    {"pauseMenuObject",
     "PAUSED",
     0xFFCC99,
     nullptr,
     {"resumeButton", "optionsButton", "backToMainMenuButton", "forefitButton"}},
    {"forefitMenuObject",
     "SELF-DESTRUCT?",
     0xFF3333,
     "Your robot will be destroyed\nand the match counted as lost.",
     {"continueButton", "forefitButton"}},
    {"hardResetMenuObject",
     "RESET ALL DATA?",
     0xFF3333,
     "Progress, settings and the saved login\nare deleted from this device.",
     {"continueButton", "hardResetButton"}},
};

double panelHeight(const MenuLook& look) {
    // Converted to double before the subtraction below. Five buttons without a note give 96 + 400
    // + 56 + 22 = 574; two with a note give 96 + 70 + 160 + 14 + 22 = 362.
    const double buttons = double(look.buttons.size());
    return HEADING_H + (look.note ? NOTE_H : 0) + buttons * BUTTON_H + (buttons - 1) * BUTTON_GAP +
           PADDING;
}

Drawing panelDrawing(const MenuLook& look) {
    // The height and accent are copied into the closure, so the drawing does not depend on the row
    // it came from.
    const double h = panelHeight(look);
    const std::uint32_t accent = look.accent;
    return [h, accent](pf::Graphics& g, const Palette&) {
        g.lineStyle(2, PANEL_EDGE);
        g.beginGradientFill(pf::GradientType::Linear, {PANEL_TOP, PANEL_BOTTOM}, {0.97, 0.97},
                            {0, 255}, pf::Matrix::gradientBox(PANEL_W, h, 90, 0, 0));
        g.drawRoundRect(0, 0, PANEL_W, h, 20);
        g.endFill();
        g.lineStyle();
        // The accent strip under the heading, with a slanted end.
        g.beginFill(accent, 0.9);
        // The strip lies at y 70 to 76, below the heading's box, which ends at 62, and above the
        // first row at 96. Its right end slants from x 320 to 328.
        g.moveTo(24, HEADING_H - 26);
        g.lineTo(PANEL_W - 40, HEADING_H - 26);
        g.lineTo(PANEL_W - 32, HEADING_H - 20);
        g.lineTo(24, HEADING_H - 20);
        g.lineTo(24, HEADING_H - 26);
        g.endFill();
    };
}

ClipDesign menuDesign(const MenuLook& look) {
    const double h = panelHeight(look);
    // The panel is centred on (320, 480), so a taller menu grows both up and down: a height of 574
    // puts its top at 193.
    const double left = CENTRE_X - PANEL_W / 2, top = CENTRE_Y - h / 2;
    ClipDesign design;
    // The shade goes in first so that it lies behind the panel and the buttons.
    design.parts.push_back(drawn("shade", [](pf::Graphics& g, const Palette&) {
        g.beginFill(SHADE, 0.78);
        g.drawRect(COVER_X, COVER_Y, COVER_W, COVER_H);
        g.endFill();
    }));
    design.parts.push_back(drawn("panel", panelDrawing(look), left, top));
    CaptionStyle heading = caption("Audiowide", 30, look.accent, pf::TextFormatAlign::Center, left,
                                   top + 18, PANEL_W, 44);
    heading.halo = true;
    design.parts.push_back(textPart("heading", heading, look.heading));
    double y = top + HEADING_H;
    // A null note takes no space; otherwise the buttons start 70 lower, matching what panelHeight
    // added.
    if (look.note) {
        design.parts.push_back(
            textPart("note",
                     caption("Aldrich", 15, 0xE6EEF4, pf::TextFormatAlign::Center, left + 16, y - 6,
                             PANEL_W - 32, NOTE_H),
                     look.note, true));
        y += NOTE_H;
    }
    for (const char* button : look.buttons) {
        // Buttons start at x 170, leaving 30 on either side of the panel. In the five-button menu
        // they begin at y 289 and the last ends at 745, which leaves the 22 of padding.
        design.parts.push_back(nested(button, "buttonSquareWide", CENTRE_X - BUTTON_W / 2, y));
        y += BUTTON_H + BUTTON_GAP;
    }
    return design;
}

} // namespace

void registerOptionsArt() {
    // Capturing look by reference is valid after the loop, since it refers to the table's row and
    // not to a copy local to the loop.
    for (const MenuLook& look : MENUS)
        defineClip(look.className, [&look] { return menuDesign(look); });
}

} // namespace vz::art
