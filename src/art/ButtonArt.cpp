/*
 * Builds the game's square buttons in three layouts, with their backgrounds, colour masks,
 * pictograms and rarity marks, and a few small clips around them: a tile flash, an info button and
 * cutscene controls. A Layout holds what differs between the three; defineSquareButton registers a
 * background, a mask and the button that nests both by name. Icons, item types and rarities become
 * labelled frames, so the code picks a picture by its label. A label without a drawing throws
 * while the design is being built. The tile flash also gets a script that takes it off its parent.
 */
#include "art/ButtonArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/ButtonArtIcons.hpp"
#include "art/CaptionText.hpp"
#include "art/PartBuilders.hpp"
#include "art/TimelineClip.hpp"
#include "platform/library.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace vz::art {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t PANEL_TOP = 0x34404E;
constexpr std::uint32_t PANEL_BOTTOM = 0x12171E;
constexpr std::uint32_t PANEL_EDGE = 0x05080B;
constexpr std::uint32_t TITLE_COLOUR = 0xFFFFFF;
constexpr std::uint32_t SUBTITLE_COLOUR = 0xC8D2DC;
constexpr std::uint32_t FLASH_COLOUR = 0xFFFFFF;
constexpr double RADIUS = 14;
// The flasher starts right after the rest frame; FLASHER_PULSE is the number of frames between its
// dark and bright keys.
constexpr int FLASHER_FIRST = 2, FLASHER_LAST = 25, FLASHER_PULSE = 4;
// Used by the design and by the frame script in registerButtonArt, so the removal falls on the
// last frame of the fade.
constexpr int FLASH_FRAMES = 4;
// The closing stretch must start on the frame after the rest, so that the two segments meet.
constexpr int INFO_REST = 8, INFO_CLOSE = 9, INFO_LAST = 15;
constexpr int CUTSCENE_LAST = 141;
constexpr double SHADOW_OFFSET = 2;

// Where the parts of one of the three square button symbols stand.
struct Layout {
    double width, height;
    // The middle of the icon, since pictograms are drawn around their origin, and the scale they
    // are drawn at.
    double iconX, iconY, iconScale;
    CaptionStyle title, subtitle;
    // Adds the item type and the two rarity layers around it.
    bool storeItem;
};

// The icon stands above centred captions; in the two wide layouts it stands to their left.
const Layout SQUARE{
    100,
    100,
    50,
    35,
    0.92,
    caption("Audiowide", 14, TITLE_COLOUR, pf::TextFormatAlign::Center, 2, 59, 96, 22),
    caption("Aldrich", 9, SUBTITLE_COLOUR, pf::TextFormatAlign::Center, 2, 78, 96, 16),
    false};
// The captions start at 80 and are 214 wide, so they end 6 before the right edge. STORE keeps the
// same margin with 76 and 218.
const Layout WIDE{
    300,
    80,
    42,
    40,
    1.1,
    caption("Audiowide", 20, TITLE_COLOUR, pf::TextFormatAlign::Left, 80, 11, 214, 30),
    caption("Aldrich", 11, SUBTITLE_COLOUR, pf::TextFormatAlign::Left, 80, 44, 214, 20),
    false};
const Layout STORE{
    300,
    72,
    38,
    36,
    1.0,
    caption("Audiowide", 18, TITLE_COLOUR, pf::TextFormatAlign::Left, 76, 9, 218, 28),
    caption("Aldrich", 11, SUBTITLE_COLOUR, pf::TextFormatAlign::Left, 76, 40, 218, 20),
    true};

// A stretch that holds on its last frame; without labels it is reached by frame number.
SegmentDesign stopAt(int first, int last, std::vector<std::string> labels = {}) {
    return {first, last, std::move(labels), SegmentEnd::Stop, {}};
}

Keyframe alphaAt(std::string part, int at, double alpha) {
    Keyframe k;
    k.part = std::move(part);
    k.at = at;
    k.alpha = alpha;
    return k;
}

// A pose that scales a part about the centre of a box of `size` whose corner is its origin.
Keyframe scaledAbout(std::string part, int at, double scale, double size, double alpha,
                     Ease ease = Ease::EaseOut) {
    Keyframe k;
    k.part = std::move(part);
    k.at = at;
    k.scaleX = k.scaleY = scale;
    // Scaling works from the corner, so the part is shifted by half of what it gains or loses.
    // With a size of 50, a scale of 1.15 moves it by 25 * -0.15 = -3.75 and a scale of 0.2 by 20,
    // and the middle stays where it was.
    k.dx = k.dy = size / 2 * (1 - scale);
    k.alpha = alpha;
    k.ease = ease;
    return k;
}

// A pictogram and its drop shadow, drawn at (x, y).
std::vector<PartDesign> iconParts(const std::string& label, double x, double y, double scale) {
    // An unknown label gives an empty function. Throwing here names the label, where calling it
    // later in a drawing would not.
    IconDrawing draw = iconDrawing(label);
    if (!draw) throw std::invalid_argument("no pictogram for the icon '" + label + "'");
    // The shadow comes first so that it lies under the icon. The label in both names keeps them
    // distinct when the parts of many icons share one clip.
    return {drawn(
                label + "Shadow", [draw](pf::Graphics& g, const Palette&) { draw(g, shadowInk()); },
                x + SHADOW_OFFSET, y + SHADOW_OFFSET, scale),
            drawn(
                label + "Icon", [draw](pf::Graphics& g, const Palette&) { draw(g, iconInk()); }, x,
                y, scale)};
}

ClipDesign backgroundDesign(const Layout& layout) {
    ClipDesign design;
    // The layout is captured by copy because the drawing runs after this function has returned.
    design.parts = {drawn("panel", [layout](pf::Graphics& g, const Palette&) {
        g.lineStyle(2, PANEL_EDGE);
        g.beginGradientFill(pf::GradientType::Linear, {PANEL_TOP, PANEL_BOTTOM}, {1, 1}, {0, 255},
                            pf::Matrix::gradientBox(layout.width, layout.height, 90, 0, 0));
        g.drawRoundRect(0, 0, layout.width, layout.height, RADIUS);
        g.endFill();
    })};
    return design;
}

// Drawn in white; the button tints the whole mask with its caption colour.
ClipDesign colorMaskDesign(const Layout& layout) {
    const double w = layout.width, h = layout.height;
    ClipDesign design;
    design.totalFrames = FLASHER_LAST;
    // Frame 1 is the resting mask; "flasher" runs once through frames 2 to 25 and stops.
    design.segments = {stopAt(1, 1), stopAt(FLASHER_FIRST, FLASHER_LAST, {"flasher"})};
    design.parts = {drawn("wash",
                          [w, h](pf::Graphics& g, const Palette&) {
                              // White at both ends with alpha falling from 0.34 to 0.12: the tint
                              // supplies the colour, the gradient just its strength.
                              g.beginGradientFill(pf::GradientType::Linear, {0xFFFFFF, 0xFFFFFF},
                                                  {0.34, 0.12}, {0, 255},
                                                  pf::Matrix::gradientBox(w, h, 90, 0, 0));
                              g.drawRoundRect(3, 3, w - 6, h - 6, RADIUS - 3);
                              g.endFill();
                          }),
                    drawn("rim",
                          [w, h](pf::Graphics& g, const Palette&) {
                              g.beginFill(0xFFFFFF);
                              g.drawRoundRect(1, 1, w - 2, h - 2, RADIUS - 1);
                              g.drawRoundRect(4, 4, w - 8, h - 8, RADIUS - 4);
                              g.endFill();
                          }),
                    drawn("pulse", [w, h](pf::Graphics& g, const Palette&) {
                        g.beginFill(0xFFFFFF, 0.75);
                        g.drawRoundRect(3, 3, w - 6, h - 6, RADIUS - 3);
                        g.endFill();
                    })};
    // Hides the pulse sheet at rest; without this key it would cover the mask at 0.75.
    design.keyframes.push_back(alphaAt("pulse", 1, 0));
    // Keys on frames 2, 6, 10, 14, 18 and 22 get alpha 0, 1, 0, 1, 0, 1 through the whole-number
    // division, which makes three pulses.
    for (int f = FLASHER_FIRST; f <= FLASHER_LAST; f += FLASHER_PULSE)
        design.keyframes.push_back(alphaAt("pulse", f, ((f - FLASHER_FIRST) / FLASHER_PULSE) % 2));
    // The loop leaves off bright on frame 22, so this key brings the sheet back to 0 for the frame
    // the clip stops on.
    design.keyframes.push_back(alphaAt("pulse", FLASHER_LAST, 0));
    return design;
}

// A light sheen over the top half, above the tint.
Drawing glossOf(const Layout& layout) {
    return [layout](pf::Graphics& g, const Palette&) {
        // Fades from 0.22 to nothing over half the button's height, so the sheen has no hard lower
        // edge.
        g.beginGradientFill(pf::GradientType::Linear, {0xFFFFFF, 0xFFFFFF}, {0.22, 0}, {0, 255},
                            pf::Matrix::gradientBox(layout.width, layout.height / 2, 90, 0, 4));
        g.drawRoundRect(5, 5, layout.width - 10, layout.height / 2 - 4, RADIUS - 5);
        g.endFill();
    };
}

ClipDesign squareButtonDesign(const Layout& layout, const std::string& name) {
    ClipDesign design;
    // The suffixes must match those in defineSquareButton. The mask lies over the background and
    // the gloss over both, out of reach of the mask's tint.
    design.parts = {nested("bg", name + "Background"), nested("colorMask", name + "ColorMask"),
                    drawn("gloss", glossOf(layout))};
    // Stacked around the icon's middle: rarity base, item type, then the rarity's top layer.
    if (layout.storeItem) {
        design.parts.push_back(
            nested("baseRarity", "buttonRarityBase", layout.iconX, layout.iconY));
        design.parts.push_back(nested("typeIcon", "buttonItemType", layout.iconX, layout.iconY));
        design.parts.push_back(nested("topRarity", "buttonRarityTop", layout.iconX, layout.iconY));
    }
    design.parts.push_back(textPart("title", layout.title));
    design.parts.push_back(textPart("subtitle", layout.subtitle));
    // Gives each icon label its own shadow and pictogram at the layout's icon position, while the
    // parts above are shared by the labels.
    addLabelledFrames(design, iconLabels(), [&layout](const std::string& label) {
        return iconParts(label, layout.iconX, layout.iconY, layout.iconScale);
    });
    return design;
}

// Serves both rarity layers; the function passed in draws either the base or the top.
ClipDesign rarityClipDesign(void (*draw)(pf::Graphics&, std::uint32_t)) {
    ClipDesign design;
    addLabelledFrames(design, rarityLabels(), [draw](const std::string& rarity) {
        // Looked up while the design is built and copied into the drawing, so drawing needs no
        // further lookup.
        const std::uint32_t colour = rarityColour(rarity);
        return std::vector<PartDesign>{
            drawn(rarity, [draw, colour](pf::Graphics& g, const Palette&) { draw(g, colour); })};
    });
    return design;
}

ClipDesign itemTypeDesign() {
    ClipDesign design;
    addLabelledFrames(design, itemTypeLabels(), [](const std::string& type) {
        // Works like iconParts but around the origin, since the button places the whole clip at
        // its icon position.
        IconDrawing draw = itemTypeDrawing(type);
        if (!draw) throw std::invalid_argument("no item icon for the type '" + type + "'");
        return std::vector<PartDesign>{
            drawn(
                type + "Shadow", [draw](pf::Graphics& g, const Palette&) { draw(g, shadowInk()); },
                SHADOW_OFFSET, SHADOW_OFFSET),
            drawn(type, [draw](pf::Graphics& g, const Palette&) { draw(g, iconInk()); })};
    });
    return design;
}

// Four frames of a white sheet fading out; the code removes it on the last.
ClipDesign flashDesign() {
    ClipDesign design;
    design.totalFrames = FLASH_FRAMES;
    design.segments = {stopAt(1, FLASH_FRAMES)};
    design.parts = {drawn("flash", [](pf::Graphics& g, const Palette&) {
        g.beginFill(FLASH_COLOUR);
        // The sheet has the size and corner radius of the square button.
        g.drawRoundRect(0, 0, 100, 100, RADIUS);
        g.endFill();
    })};
    design.keyframes = {alphaAt("flash", 1, 0.85), alphaAt("flash", FLASH_FRAMES, 0)};
    return design;
}

// Pops in over frames 1 to 8 and rests; from "closeButton" it swells and shrinks away by 15.
ClipDesign characterInfoDesign() {
    // SIZE is the size on screen after the part's own scale, 100 * 0.5 = 50; scaledAbout needs
    // that and not the 100 of the symbol.
    constexpr double SCALE = 0.5, SIZE = 100 * SCALE;
    ClipDesign design;
    design.totalFrames = INFO_LAST;
    design.segments = {stopAt(1, INFO_REST), stopAt(INFO_CLOSE, INFO_LAST, {"closeButton"})};
    design.parts = {nested("infoButton", "buttonSquare", 0, 0, SCALE)};
    // Grows from 0.2 past full size to 1.15, then settles at 1. Frames 8 and 9 hold the same pose,
    // so the jump to "closeButton" does not show, and the closing swells to 1.15 before it shrinks
    // to nothing.
    design.keyframes = {scaledAbout("infoButton", 1, 0.2, SIZE, 0),
                        scaledAbout("infoButton", 5, 1.15, SIZE, 1),
                        scaledAbout("infoButton", INFO_REST, 1, SIZE, 1),
                        scaledAbout("infoButton", INFO_CLOSE, 1, SIZE, 1),
                        scaledAbout("infoButton", 11, 1.15, SIZE, 1),
                        scaledAbout("infoButton", INFO_LAST, 0, SIZE, 0, Ease::EaseInOut)};
    return design;
}

// Shown at once, fading in again whenever the player wakes it (frame 2), held for about three
// seconds, then faded out by its last frame.
ClipDesign cutsceneControlDesign(void (*glyph)(pf::Graphics&, const IconInk&)) {
    // The glyph is drawn around its origin, so this offset moves its middle to (28, 28), away from
    // the clip's corner.
    constexpr double HALF = 28;
    ClipDesign design;
    design.totalFrames = CUTSCENE_LAST;
    design.segments = {stopAt(1, CUTSCENE_LAST)};
    design.parts = {drawn(
        "glyph", [glyph](pf::Graphics& g, const Palette&) { glyph(g, iconInk()); }, HALF, HALF)};
    // Rises from 0.3 at frame 2 to 1 at frame 7, holds until 105 and reaches 0 at 141. The clip
    // stops there, invisible but still in place, until it is sent back to an earlier frame.
    design.keyframes = {alphaAt("glyph", 1, 0.3), alphaAt("glyph", 2, 0.3), alphaAt("glyph", 7, 1),
                        alphaAt("glyph", 105, 1), alphaAt("glyph", CUTSCENE_LAST, 0)};
    return design;
}

// A square button at 0.8, so 80 by 80, under the child name "clickSkip". Two classes share it, and
// a change here alters both.
ClipDesign captionedSymbolDesign() {
    ClipDesign design;
    design.parts = {nested("clickSkip", "buttonSquare", 0, 0, 0.8)};
    return design;
}

// Registers the three classes of one button. Layout and name are captured by copy, as the
// factories outlive this call.
void defineSquareButton(const std::string& className, const Layout& layout) {
    defineClip(className + "Background", [layout] { return backgroundDesign(layout); });
    defineClip(className + "ColorMask", [layout] { return colorMaskDesign(layout); });
    defineClip(className, [layout, className] { return squareButtonDesign(layout, className); });
}

} // namespace

void registerButtonArt() {
    // These three are the clips that the store layout nests.
    defineClip("buttonRarityBase", [] { return rarityClipDesign(drawRarityBase); });
    defineClip("buttonRarityTop", [] { return rarityClipDesign(drawRarityTop); });
    defineClip("buttonItemType", itemTypeDesign);
    defineSquareButton("buttonSquare", SQUARE);
    defineSquareButton("buttonSquareWide", WIDE);
    defineSquareButton("buttonSquareLootPurchase", STORE);

    defineClip("tileFlashEffect", flashDesign);
    // defineClip supplies the frames under this name; the factory here makes a TimelineClip from
    // that name and adds the script for its last frame.
    pf::Library::define("tileFlashEffect", [] {
        auto flash = std::make_shared<TimelineClip>("tileFlashEffect");
        // The script holds a plain pointer because the clip owns the script: a shared pointer
        // would make the clip keep itself alive for good.
        flash->addFrameScript(FLASH_FRAMES, [raw = flash.get()] {
            raw->stop();
            // A clip without a parent is left as it is. The removal comes last because it may
            // release the final owner, after which raw must not be used.
            if (auto* parent = raw->parent()) parent->removeChild(raw);
        });
        return flash;
    });

    defineClip("buttonCharacterInfo", characterInfoDesign);
    defineClip("cutsceneCloseButton", [] { return cutsceneControlDesign(drawCloseGlyph); });
    defineClip("cutsceneRotateButton", [] { return cutsceneControlDesign(drawRotateGlyph); });
    defineClip("helpDisableTutorial", captionedSymbolDesign);
    defineClip("skipButton", captionedSymbolDesign);
}

} // namespace vz::art
