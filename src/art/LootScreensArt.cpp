/*
 * Builds the art of the loot screens: the box that is opened, the reward screen around it, the
 * filter bar and icons, and the sale, title and slot panels. The box is the one clip with motion;
 * its keyframes are computed from three frame constants. The reward screen nests the box and, in
 * the same place, the loot tile, which is also used at half size in the slot panel. That tile,
 * lootIconObject, is registered by registerLootIconArt, so these clips depend on that registration
 * too.
 */
#include "art/LootScreensArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/ButtonArtIcons.hpp"
#include "art/Cover.hpp"
#include "art/NeonDrawing.hpp"
#include "art/PartBuilders.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace vz::art {

namespace pf = vz::platform;

namespace {

constexpr double BOX = 220; // the box's side, from its origin
constexpr std::uint32_t BOX_EDGE = 0xFF99FF, BOX_FACE = 0x2A1030, BOX_INK = 0x0A0610;
constexpr std::uint32_t STANDARD_GREY = 0xA8B0B8;
// Starts of the second and third stretch and the last frame: the box arrives on 1 to 13, waits on
// 14 to 57 and strains on 58 to 105. Segments and keyframes are both derived from these.
constexpr int LOAD_CYCLE = 14, STANDARD = 58, LAST = 105;
// Five keys, without the plaid that the loot tile knows; filterIconDesign makes one frame for
// each.
const std::vector<std::string> RARITIES = {"standard", "uncommon", "rare", "epic", "legendary"};

// A crate seen face on: a bevelled square with a glowing seam and a lock plate.
void drawBox(pf::Graphics& g, const Palette&) {
    g.beginGradientFill(pf::GradientType::Linear, {0x4A2058, BOX_FACE}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(BOX, BOX, 90, 0, 0));
    g.drawRoundRect(0, 0, BOX, BOX, 18);
    g.endFill();
    g.lineStyle(6, BOX_INK);
    g.drawRoundRect(0, 0, BOX, BOX, 18);
    g.lineStyle(3, BOX_EDGE);
    g.drawRoundRect(3, 3, BOX - 6, BOX - 6, 16);
    g.lineStyle(2, BOX_EDGE, 0.6);
    g.moveTo(12, BOX * 0.38);
    g.lineTo(BOX - 12, BOX * 0.38);
    // Clears the stroke, which would otherwise still be set when the glow is drawn.
    g.lineStyle();
    glowEllipse(g, BOX / 2, BOX * 0.38, BOX * 0.42, 5, 0xFFCCFF);
    g.lineStyle(3, BOX_INK);
    g.beginFill(0xFFCC66);
    g.drawRoundRect(BOX / 2 - 22, BOX * 0.38 - 14, 44, 44, 8);
    g.endFill();
    g.lineStyle();
    g.beginFill(BOX_INK);
    g.drawCircle(BOX / 2, BOX * 0.38 + 4, 6);
    // The slot starts inside the circle above it, at y 89.6 against the circle's lower edge at
    // 93.6, so the two join into one keyhole.
    g.drawRect(BOX / 2 - 2.5, BOX * 0.38 + 6, 5, 14);
    g.endFill();
}

// The glow behind the box, which swells while it opens.
void drawHalo(pf::Graphics& g, const Palette&) {
    // Radius 136.4 around the box's centre, so the glow shows 26.4 units beyond the middle of each
    // side although the box is drawn over it.
    glowEllipse(g, BOX / 2, BOX / 2, BOX * 0.62, BOX * 0.62, 0xFF66FF);
}

ClipDesign boxDesign() {
    ClipDesign design;
    design.totalFrames = LAST;
    design.segments = {{1, LOAD_CYCLE - 1, {}},
                       {LOAD_CYCLE, STANDARD - 1, {"loadCycle"}},
                       {STANDARD, LAST, {"standard"}}};
    design.parts = {drawn("halo", drawHalo), drawn("box", drawBox)};
    // Adds one keyframe to the design. The scale works from the part's origin, its top left
    // corner, so the shift makes up for it: at 0.6 the box is 132 wide and moves by 44, leaving 44
    // on both sides of the 220. Above 1 the shift turns negative.
    auto pose = [&design](const std::string& part, int at, double scale, double alpha,
                          double rotation = 0) {
        Keyframe k = key(part, at, Ease::EaseInOut);
        k.scaleX = scale;
        k.scaleY = scale;
        k.alpha = alpha;
        k.rotation = rotation;
        // Scaled about the box's centre.
        k.dx = BOX / 2 * (1 - scale);
        k.dy = BOX / 2 * (1 - scale);
        design.keyframes.push_back(k);
    };
    // Arrives, then breathes while it waits, then strains harder with every hit of the run.
    pose("box", 1, 0.6, 0);
    pose("box", LOAD_CYCLE - 1, 1, 1);
    pose("halo", 1, 0.6, 0);
    pose("halo", LOAD_CYCLE - 1, 1, 0.4);
    // The waiting stretch begins and ends with the same values, which also match the end of the
    // arrival on frame 13. It can therefore be repeated without a visible jump. The peak lies
    // halfway, on frame 36.
    pose("box", LOAD_CYCLE, 1, 1);
    pose("box", (LOAD_CYCLE + STANDARD) / 2, 1.04, 1);
    pose("box", STANDARD - 1, 1, 1);
    pose("halo", LOAD_CYCLE, 1, 0.4);
    pose("halo", (LOAD_CYCLE + STANDARD) / 2, 1.1, 0.8);
    pose("halo", STANDARD - 1, 1, 0.4);
    // One hit every 4 frames, twelve in all, from frame 58 with step 0 to frame 102 with step 11.
    // A longer run adds hits, and the halo's alpha passes 1 from step 13 on.
    for (int at = STANDARD, step = 0; at <= LAST; at += 4, ++step) {
        // The box grows from 1 to 1.088 while its tilt flips between -3 and 3 degrees. The halo
        // grows faster, to about 1.36 with alpha 0.94 at the last hit.
        const double strain = 1 + step * 0.008;
        pose("box", at, strain, 1, step % 2 ? 3 : -3);
        pose("halo", at, strain + 0.05 * step / 2, 0.5 + 0.04 * step);
    }
    return design;
}

// The screen's own ground: it hides the screen beneath and takes every tap that misses the box.
void drawBackdrop(pf::Graphics& g, const Palette&) {
    // The gradient is laid out over the 640 by 960 design area, whereas the rectangle uses the
    // cover bounds.
    g.beginGradientFill(pf::GradientType::Linear, {0x1C0A24, 0x06030A}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(640, 960, 90, 0, 0));
    g.drawRect(COVER_X, COVER_Y, COVER_W, COVER_H);
    g.endFill();
}

ClipDesign screenDesign() {
    ClipDesign design;
    // Centres the box on x 320, so it covers 210 to 430 sideways and 300 to 520 in height.
    const double boxX = 320 - BOX / 2, boxY = 300;
    // The loot tile measures 110 and is doubled to 220, so it covers exactly the same square as
    // the box and, listed after it, lies on top. The captions keep clear of that square: the
    // rarity ends at y 234, the title starts at 580.
    design.parts = {
        drawn("backdrop", drawBackdrop),
        nested("theBox", "lootboxBg_209", boxX, boxY),
        nested("lootReceived", "lootIconObject", 320 - 110, boxY + BOX / 2 - 110, 2),
        textPart("rewardRarity",
                 caption("Audiowide", 30, 0xFF99FF, pf::TextFormatAlign::Center, 20, 190, 600, 44)),
        textPart("rewardTitle",
                 caption("Audiowide", 26, 0xFFFFFF, pf::TextFormatAlign::Center, 20, 580, 600, 40)),
        textPart("rewardDescription",
                 caption("Aldrich", 20, 0xFFCC99, pf::TextFormatAlign::Center, 40, 630, 560, 120),
                 {}, true),
    };
    return design;
}

ClipDesign filterBarDesign() {
    ClipDesign design;
    design.parts = {drawn("bar", [](pf::Graphics& g, const Palette&) {
        g.beginFill(0x1A1F26, 0.95);
        g.drawRect(0, 0, 640, 60);
        g.endFill();
        g.lineStyle(2, 0x999999);
        g.moveTo(0, 1);
        g.lineTo(640, 1);
        g.lineStyle();
    })};
    return design;
}

// The store's scale has no colour of its own for the commonest rarity.
std::uint32_t filterColour(const std::string& rarity) {
    return rarity == "standard" ? STANDARD_GREY : rarityColour(rarity);
}

ClipDesign filterIconDesign() {
    ClipDesign design;
    // Both parts of a frame are scaled by 42/52 and centred on 21, 21, so art 52 units wide fills
    // 0 to 42. The 42.0 matters: with two whole numbers the division would give 0. The key is
    // captured by value, since the drawings outlive this call.
    addLabelledFrames(design, RARITIES, [](const std::string& rarity) {
        return std::vector<PartDesign>{drawn(
                                           "base" + rarity,
                                           [rarity](pf::Graphics& g, const Palette&) {
                                               drawRarityBase(g, filterColour(rarity));
                                           },
                                           21, 21, 42.0 / 52),
                                       drawn(
                                           "top" + rarity,
                                           [rarity](pf::Graphics& g, const Palette&) {
                                               drawRarityTop(g, filterColour(rarity));
                                           },
                                           21, 21, 42.0 / 52)};
    });
    return design;
}

// Draws from the origin and leaves the placing to the caller. The outline is a second pass with no
// fill, so its inner half lies on top of the face.
void drawPanel(pf::Graphics& g, double width, double height, std::uint32_t edge) {
    g.beginFill(0x0E1116, 0.96);
    g.drawRoundRect(0, 0, width, height, 16);
    g.endFill();
    g.lineStyle(3, edge);
    g.drawRoundRect(0, 0, width, height, 16);
    g.lineStyle();
}

ClipDesign bulkSellDesign() {
    ClipDesign design;
    // The panel is placed at 60, 300 by its part, so it covers x 60 to 580 and y 300 to 660. Text
    // and buttons are not inside it: their positions count from the clip's origin and have to be
    // moved along with it.
    design.parts = {
        drawn("backdrop",
              [](pf::Graphics& g, const Palette&) {
                  g.beginFill(0x000000, 0.7);
                  g.drawRect(COVER_X, COVER_Y, COVER_W, COVER_H);
                  g.endFill();
              }),
        drawn(
            "panel", [](pf::Graphics& g, const Palette&) { drawPanel(g, 520, 360, 0xFFCC00); }, 60,
            300),
        textPart("sellText",
                 caption("Aldrich", 24, 0xFFFFFF, pf::TextFormatAlign::Center, 90, 330, 460, 110),
                 {}, true),
        nested("sellButton", "buttonSquareWide", 170, 460),
        nested("cancelButton", "buttonSquareWide", 170, 550),
    };
    return design;
}

ClipDesign equipTitleDesign() {
    ClipDesign design;
    // The texts keep 12 units from both sides of the 500 wide panel, and the description ends at y
    // 106, just inside its height of 110.
    design.parts = {
        drawn("panel", [](pf::Graphics& g, const Palette&) { drawPanel(g, 500, 110, 0x999999); }),
        textPart("title",
                 caption("Audiowide", 22, 0xFFCC99, pf::TextFormatAlign::Left, 12, 8, 476, 32)),
        textPart("description",
                 caption("Aldrich", 16, 0xFFFFFF, pf::TextFormatAlign::Left, 12, 42, 476, 64), {},
                 true),
    };
    return design;
}

ClipDesign slotPanelDesign() {
    ClipDesign design;
    // A tile of 110 at half size is 55 wide, so a step of 62 leaves a gap of 7. Being constexpr,
    // step can be read in the lambda below without a capture.
    constexpr double scale = 0.5, step = 62;
    design.parts = {drawn("back", [](pf::Graphics& g, const Palette&) {
        g.beginFill(0x0E1116, 0.8);
        // Runs from -4 to 186 sideways and -4 to 59 in height, around tiles that end at 179 and
        // 55. The width follows step but the count of 3 is written out, here and in the loop.
        g.drawRoundRect(-4, -4, 3 * step + 4, 63, 10);
        g.endFill();
        g.lineStyle(1.5, 0xFFCC99, 0.8);
        g.drawRoundRect(-4, -4, 3 * step + 4, 63, 10);
        g.lineStyle();
    })};
    for (int slot = 0; slot < 3; ++slot)
        design.parts.push_back(
            nested("upgradeIcon" + std::to_string(slot), "lootIconObject", slot * step, 0, scale));
    return design;
}

} // namespace

void registerLootScreensArt() {
    defineClip("lootboxBg_209", boxDesign);
    defineClip("lootboxScreen", screenDesign);
    defineClip("lootFilterClip", filterBarDesign);
    defineClip("lootFilterIcon", filterIconDesign);
    defineClip("lootBulkSellMenu", bulkSellDesign);
    defineClip("lootEquipTitle", equipTitleDesign);
    defineClip("characterLootPanel", slotPanelDesign);
}

} // namespace vz::art
