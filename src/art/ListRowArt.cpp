/*
 * Builds the header row and the entry row of the scrolling lists. Both follow one pattern: a
 * gradient band under the part name bgClip, with captions laid over it as separate parts. Because
 * the band is a part of its own, it can be stretched without distorting the text.
 */
#include "art/ListRowArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/PartBuilders.hpp"

namespace vz::art {

namespace pf = vz::platform;

namespace {

// Short names for the sizes published in the header, so that the drawings follow when those
// change; the caption positions below are plain numbers and do not.
constexpr double W = LIST_ROW_WIDTH;
constexpr double HEADER_H = LIST_HEADER_HEIGHT, ENTRY_H = LIST_ENTRY_HEIGHT;

constexpr std::uint32_t PEACH = 0xFFCC99;
constexpr std::uint32_t HEADER_TOP = 0x2E3947, HEADER_BOTTOM = 0x10151C;
// Mid-grey steel, so that both the bright captions and the dark ones of locked entries read.
constexpr std::uint32_t ENTRY_TOP = 0x66707C, ENTRY_BOTTOM = 0x434C57;
constexpr std::uint32_t ENTRY_LIT = 0x9AA4AE, ENTRY_SHADE = 0x1C2228;

// The peach line takes the lowest two units inside the band, 58 to 60, so the row keeps its exact
// height when others are stacked under it.
void drawHeaderBand(pf::Graphics& g, const Palette&) {
    g.beginGradientFill(pf::GradientType::Linear, {HEADER_TOP, HEADER_BOTTOM}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(W, HEADER_H, 90, 0, 0));
    g.drawRect(0, 0, W, HEADER_H);
    g.endFill();
    g.beginFill(PEACH, 0.55);
    g.drawRect(0, HEADER_H - 2, W, 2);
    g.endFill();
}

// The peach edge at the header's left end and a chevron before its title; apart from the band,
// so that stretching the band leaves them as drawn.
void drawHeaderMark(pf::Graphics& g, const Palette&) {
    g.beginFill(PEACH);
    g.drawRect(0, 0, 6, HEADER_H);
    g.endFill();
    g.beginFill(PEACH);
    // The chevron points right and is centred on 30, half the header's height.
    g.moveTo(24, 23);
    g.lineTo(34, 30);
    g.lineTo(24, 37);
    g.lineTo(24, 23);
    g.endFill();
}

// A light line on top and a dark one at the bottom, both inside the 76 units, give the row a
// raised edge and separate it from its neighbours.
void drawEntryBand(pf::Graphics& g, const Palette&) {
    g.beginGradientFill(pf::GradientType::Linear, {ENTRY_TOP, ENTRY_BOTTOM}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(W, ENTRY_H, 90, 0, 0));
    g.drawRect(0, 0, W, ENTRY_H);
    g.endFill();
    g.beginFill(ENTRY_LIT);
    g.drawRect(0, 0, W, 1);
    g.endFill();
    g.beginFill(ENTRY_SHADE);
    g.drawRect(0, ENTRY_H - 2, W, 2);
    g.endFill();
}

// The title starts at 48, clear of the chevron, which ends at 34, and its field runs to 608.
ClipDesign headerDesign() {
    ClipDesign design;
    design.parts = {drawn("bgClip", drawHeaderBand), drawn("headerMark", drawHeaderMark),
                    textPart("headerText", caption("Audiowide", 28, PEACH,
                                                   pf::TextFormatAlign::Left, 48, 11, 560, 38))};
    return design;
}

// The name and the status are stacked at the left, at 7 and 42. The timer is aligned to the right,
// ending at 620, and its field of 28 at height 24 is centred on 38, the middle of the row.
ClipDesign entryDesign() {
    ClipDesign design;
    design.parts = {drawn("bgClip", drawEntryBand),
                    textPart("opponentName", caption("Audiowide", 24, 0xFFFFFF,
                                                     pf::TextFormatAlign::Left, 18, 7, 530, 34)),
                    textPart("battleStatus", caption("Aldrich", 18, PEACH,
                                                     pf::TextFormatAlign::Left, 18, 42, 530, 28)),
                    textPart("battleTimer", caption("Aldrich", 18, 0xFFFFFF,
                                                    pf::TextFormatAlign::Right, 470, 24, 150, 28))};
    return design;
}

} // namespace

void registerListRowArt() {
    defineClip("multiplayerGameEntryHeader", headerDesign);
    defineClip("multiplayerGameEntry", entryDesign);
    // An empty design defines the class name with no parts of its own.
    defineClip("databankMenuObject", [] { return ClipDesign{}; });
}

} // namespace vz::art
