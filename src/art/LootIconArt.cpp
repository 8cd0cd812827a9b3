/*
 * Builds the loot tile icon as a stack of nested clips that are switched independently: rarity
 * face, picture, rarity rim, stat badge, amount and action note. The pieces are clips with one
 * labelled frame per choice, made by passing a list of labels and a function that returns the
 * parts for one label. The lists RARITIES, NOTES and STATS drive both the frames and the drawing,
 * so a new entry there is picked up by the builders. lootIconDesign then places the pieces over
 * one another in a shared 110 by 110 square.
 */
#include "art/LootIconArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/ButtonArtIcons.hpp"
#include "art/PartBuilders.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace vz::art {

namespace pf = vz::platform;

namespace {

constexpr double SIZE = 110;
// The face runs from 5 to 105 on both axes. Face, empty slot and rim repeat the same rectangle and
// radius, so they line up when stacked; change these values together for the three.
constexpr double INSET = 5;
constexpr double RADIUS = 16;
constexpr std::uint32_t INK = 0x0C1218;
constexpr std::uint32_t STANDARD = 0xA8B0B8;
constexpr std::uint32_t PLAID_RED = 0xC8202A, PLAID_GREEN = 0x1E5A32, PLAID_GOLD = 0xFFD23C;
// Centre of the stat badge. Its disc has radius 16, so it covers x 70 to 102 and y 8 to 40, within
// the tile.
constexpr double BADGE_X = 86, BADGE_Y = 24;
// The note covers y 84 to 106, across the lower edge of the face, which ends at 105.
constexpr double NOTE_Y = 84, NOTE_HEIGHT = 22;

// Characters whose tiles the server may hand out, each drawn with its own icon.
constexpr std::array<std::string_view, 18> CHARACTERS = {
    "vadodo",     "vivi",       "rezuva",     "dizadevi", "zanwu",       "zavizoda",
    "turbot",     "duruvu",     "mel",        "empath",   "rudodaroda",  "devil",
    "theobardep", "theodouble", "sabinemkii", "zezazur",  "gideondebug", "darkzavizoda"};

// The order matters: rarityTopDesign turns the position into the number of gems, so standard gets
// 1 and plaid, the sixth, gets 6. Inserting a key raises the count of those after it.
const std::vector<std::string> RARITIES = {"standard", "uncommon",  "rare",
                                           "epic",     "legendary", "plaid"};

struct Note {
    std::string label;
    std::uint32_t colour;
};

const std::vector<Note> NOTES = {
    {"equip", 0x00CC66}, {"swap", 0xFFCC99}, {"unequip", 0xFF3333}, {"active", 0xFF9900}};

using Points = std::vector<pf::Point>;

// Traces the path only; the caller sets fill and line beforehand. The last line back to the start
// closes the outline as well as the fill. The list must hold at least one point, since front() on
// an empty vector is undefined.
void polygon(pf::Graphics& g, const Points& points) {
    g.moveTo(points.front().x, points.front().y);
    for (size_t i = 1; i < points.size(); ++i)
        g.lineTo(points[i].x, points[i].y);
    g.lineTo(points.front().x, points.front().y);
}

// Settles two keys here before turning to the shared rarityColour. The key "empty" does not get
// this far, because rarityBaseDesign sends it to drawEmptySlot.
std::uint32_t colourOf(const std::string& rarity) {
    if (rarity == "standard") return STANDARD;
    if (rarity == "plaid") return PLAID_RED;
    return rarityColour(rarity);
}

// Crossed bands of a tartan over the plaid tile, kept inside its rounded face.
void drawTartan(pf::Graphics& g) {
    // The bands run from 11 to 99, 6 units inside the face on each side, so their square ends stay
    // clear of its rounded corners.
    constexpr double from = INSET + 6, length = SIZE - 2 * from;
    // One step draws a green band 10 wide and a gold thread 14 further on, down and across. For 18
    // that is green from 18 to 28 and gold from 32 to 34; the last thread ends at 86, still inside
    // 99.
    for (double at : {18.0, 44.0, 70.0}) {
        g.beginFill(PLAID_GREEN, 0.55);
        g.drawRect(at, from, 10, length);
        g.drawRect(from, at, length, 10);
        g.endFill();
        g.beginFill(PLAID_GOLD, 0.6);
        g.drawRect(at + 14, from, 2, length);
        g.drawRect(from, at + 14, length, 2);
        g.endFill();
    }
}

void drawRarityFace(pf::Graphics& g, const std::string& rarity) {
    const std::uint32_t colour = colourOf(rarity);
    // The box is 143 units wide and shifted by -16.5 and -27.5, which puts the glow's centre at x
    // 55, y 44: middle of the tile sideways, 11 above the middle in height.
    g.beginGradientFill(
        pf::GradientType::Radial, {colour, 0x10161C}, {0.95, 0.95}, {0, 255},
        pf::Matrix::gradientBox(SIZE * 1.3, SIZE * 1.3, 0, -SIZE * 0.15, -SIZE * 0.25));
    g.drawRoundRect(INSET, INSET, SIZE - 2 * INSET, SIZE - 2 * INSET, RADIUS);
    g.endFill();
    if (rarity == "plaid") drawTartan(g);
}

// An empty slot: a dim socket with a plus where a tile may go.
void drawEmptySlot(pf::Graphics& g) {
    g.lineStyle(2, 0x5A6470, 0.9);
    g.beginFill(0x10161C, 0.7);
    g.drawRoundRect(INSET, INSET, SIZE - 2 * INSET, SIZE - 2 * INSET, RADIUS);
    g.endFill();
    g.lineStyle();
    g.beginFill(0x5A6470, 0.9);
    // The two bars of the plus cross at the tile's centre, 55, 55, and reach 20 units each way.
    g.drawRect(SIZE / 2 - 3, SIZE / 2 - 20, 6, 40);
    g.drawRect(SIZE / 2 - 20, SIZE / 2 - 3, 40, 6);
    g.endFill();
}

// The rim in the rarity's colour, with a gem at the top; rarer tiles get more gems.
void drawRarityRim(pf::Graphics& g, const std::string& rarity, int gems) {
    const std::uint32_t colour = colourOf(rarity);
    // The dark line is 5 wide and the coloured one 3 on the same path, so 1 unit of ink shows on
    // either side. The reverse order would hide the colour.
    g.lineStyle(5, INK);
    g.drawRoundRect(INSET, INSET, SIZE - 2 * INSET, SIZE - 2 * INSET, RADIUS);
    g.lineStyle(3, colour);
    g.drawRoundRect(INSET, INSET, SIZE - 2 * INSET, SIZE - 2 * INSET, RADIUS);
    g.lineStyle(1, 0xFFFFFF, 0.5);
    g.drawRoundRect(INSET + 4, INSET + 4, SIZE - 2 * INSET - 8, SIZE - 2 * INSET - 8, RADIUS - 4);
    g.lineStyle(1.5, INK);
    g.beginFill(rarity == "plaid" ? PLAID_GOLD : colour);
    for (int i = 0; i < gems; ++i) {
        // Centres the row on x 55 for odd and even counts alike: one gem sits at 55, two at 48 and
        // 62, six from 20 to 90. The divisor must stay 2.0, since whole-number division would push
        // even counts off centre. Gems are 12 wide at a spacing of 14, and reach from y -1 to 11,
        // slightly above the tile's origin.
        const double x = SIZE / 2 + (i - (gems - 1) / 2.0) * 14;
        polygon(g, {{x, INSET - 6}, {x + 6, INSET}, {x, INSET + 6}, {x - 6, INSET}});
    }
    g.endFill();
    g.lineStyle();
}

void drawDamage(pf::Graphics& g) {
    Points burst;
    for (int i = 0; i < 16; ++i) {
        // Sixteen points 22.5 degrees apart, alternating between radius 13 and 6, give eight
        // spikes. Like the other stat symbols it is drawn around 0, 0 to sit in the middle of the
        // badge's disc.
        const double a = i * std::numbers::pi / 8, r = i % 2 ? 6 : 13;
        burst.push_back({r * std::cos(a), r * std::sin(a)});
    }
    g.lineStyle(2, INK);
    g.beginFill(0xFF5533);
    polygon(g, burst);
    g.endFill();
    g.lineStyle();
    g.beginFill(0xFFE066);
    g.drawCircle(0, 0, 4);
    g.endFill();
}

void drawHealth(pf::Graphics& g) {
    g.lineStyle(2, INK);
    g.beginFill(0x33DD66);
    polygon(g, {{-4, -12},
                {4, -12},
                {4, -4},
                {12, -4},
                {12, 4},
                {4, 4},
                {4, 12},
                {-4, 12},
                {-4, 4},
                {-12, 4},
                {-12, -4},
                {-4, -4}});
    g.endFill();
    g.lineStyle();
}

void drawEnergy(pf::Graphics& g) {
    g.lineStyle(2, INK);
    g.beginFill(0xFFD23C);
    polygon(g, {{3, -13}, {-9, 2}, {-1, 2}, {-4, 13}, {9, -3}, {1, -3}});
    g.endFill();
    g.lineStyle();
}

// A star: every stat at once.
void drawAll(pf::Graphics& g) {
    Points star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, outer and inner in turn, make five arms. Taking off 90
        // degrees starts at 0, -13, so one arm points straight up.
        const double a = (i * 36 - 90) * std::numbers::pi / 180, r = i % 2 ? 5.5 : 13;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    g.lineStyle(2, INK);
    g.beginFill(0xFFCC33);
    polygon(g, star);
    g.endFill();
    g.lineStyle();
}

// Pairs a frame label with its symbol. A plain function pointer is enough because the symbols
// depend on nothing but the Graphics they draw to.
struct Stat {
    std::string label;
    void (*draw)(pf::Graphics&);
};

const std::vector<Stat> STATS = {
    {"damage", drawDamage}, {"health", drawHealth}, {"energy", drawEnergy}, {"all", drawAll}};

// Works for any list whose entries have a label, here Stat and Note, and keeps the list's order.
template <class Entries> std::vector<std::string> labelsOf(const Entries& entries) {
    std::vector<std::string> labels;
    for (const auto& entry : entries)
        labels.emplace_back(entry.label);
    return labels;
}

ClipDesign baseIconDesign() {
    std::vector<std::string> labels(CHARACTERS.begin(), CHARACTERS.end());
    labels.emplace_back("credits");
    ClipDesign design;
    // The return type has to be spelled out, as the braced lists returned below give the compiler
    // nothing to deduce it from.
    addLabelledFrames(design, labels, [](const std::string& label) -> std::vector<PartDesign> {
        if (label == "credits") {
            IconDrawing coins = itemTypeDrawing("credits");
            // The inner lambda holds its own copy of the drawing, because the local one is gone
            // once this function returns.
            return {drawn(
                "coins", [coins](pf::Graphics& g, const Palette&) { coins(g, iconInk()); },
                SIZE / 2, SIZE / 2 - 6, 1.6)};
        }
        // The clip name is the label plus a suffix, so "vivi" nests "viviMecha_icon". At 0.7 an
        // icon of 100 units covers x 20 to 90 and y 12 to 82, centred sideways and ending just
        // above the note.
        return {nested(label, label + "Mecha_icon", 20, 12, 0.7)};
    });
    return design;
}

ClipDesign statIconDesign() {
    ClipDesign design;
    addLabelledFrames(design, labelsOf(STATS), [](const std::string& label) {
        // The search finds a match for the labels used here, since they were taken from STATS
        // itself; the null start value would otherwise be called when the frame is drawn.
        void (*draw)(pf::Graphics&) = nullptr;
        for (const Stat& stat : STATS) {
            if (stat.label == label) draw = stat.draw;
        }
        return std::vector<PartDesign>{drawn(label, [draw](pf::Graphics& g, const Palette&) {
            g.lineStyle(2, INK);
            g.beginFill(0x1C242C, 0.9);
            g.drawCircle(0, 0, 16);
            g.endFill();
            g.lineStyle();
            draw(g);
        })};
    });
    return design;
}

ClipDesign rarityBaseDesign() {
    // Works on a copy, so that "empty" gets a face here without also gaining a rim in
    // rarityTopDesign.
    std::vector<std::string> labels = RARITIES;
    labels.emplace_back("empty");
    ClipDesign design;
    addLabelledFrames(design, labels, [](const std::string& label) {
        return std::vector<PartDesign>{drawn(label, [label](pf::Graphics& g, const Palette&) {
            if (label == "empty") {
                drawEmptySlot(g);
            } else {
                drawRarityFace(g, label);
            }
        })};
    });
    return design;
}

ClipDesign rarityTopDesign() {
    ClipDesign design;
    addLabelledFrames(design, RARITIES, [](const std::string& label) {
        int gems = 1;
        // Counts up to the label's place in the list: "rare" stops at 3. The loop has no other
        // bound, so the label must come from RARITIES.
        while (RARITIES[gems - 1] != label)
            ++gems;
        return std::vector<PartDesign>{drawn(label, [label, gems](pf::Graphics& g, const Palette&) {
            drawRarityRim(g, label, gems);
        })};
    });
    return design;
}

ClipDesign actionDesign() {
    ClipDesign design;
    addLabelledFrames(design, labelsOf(NOTES), [](const std::string& label) {
        std::uint32_t colour = 0;
        for (const Note& note : NOTES) {
            if (note.label == label) colour = note.colour;
        }
        return std::vector<PartDesign>{drawn(label, [colour](pf::Graphics& g, const Palette&) {
            g.lineStyle(2, INK);
            g.beginFill(colour, 0.92);
            g.drawRoundRect(INSET + 4, 0, SIZE - 2 * INSET - 8, NOTE_HEIGHT, 10);
            g.endFill();
            g.lineStyle();
        })};
    });
    CaptionStyle large = caption("Audiowide", 13, 0xFFFFFF, pf::TextFormatAlign::Center, INSET + 4,
                                 1, SIZE - 2 * INSET - 8, 18);
    large.halo = true;
    CaptionStyle small = caption("Aldrich", 8, 0xFFFFFF, pf::TextFormatAlign::Center, INSET + 4, 14,
                                 SIZE - 2 * INSET - 8, 10);
    small.halo = true;
    // Over the bands, which as frame parts sit above every part without a span.
    design.parts.push_back(spanned(textPart("largeLabel", large), 1, design.totalFrames));
    design.parts.push_back(spanned(textPart("smallLabel", small), 1, design.totalFrames));
    return design;
}

// The amount and the four copies behind it, shifted a little each way, that draw its outline.
std::vector<PartDesign> amountParts() {
    const CaptionStyle amount =
        caption("Audiowide", 30, 0x0000FF, pf::TextFormatAlign::Left, 10, 46, 80, 40);
    const std::array<pf::Point, 4> shifts = {{{-2, 0}, {2, 0}, {0, -2}, {0, 2}}};
    std::vector<PartDesign> parts;
    for (size_t i = 0; i < shifts.size(); ++i) {
        // Copies the base style, so font, size and box stay the same and the outline fits the
        // digits. From x 10, y 46 the copies land on x 8 and 12, or y 44 and 48. The blue amount
        // goes in last and lies on top. The five are separate text fields, so a new amount has to
        // be written to them all.
        CaptionStyle border = amount;
        border.color = 0xFFFFFF;
        border.x += shifts[i].x;
        border.y += shifts[i].y;
        parts.push_back(textPart("borderText" + std::to_string(i + 1), border));
    }
    parts.push_back(textPart("amountText", amount));
    return parts;
}

ClipDesign lootIconDesign() {
    ClipDesign design;
    // The order is the stacking order: the rim covers the picture's edges, the badge lies over the
    // rim, and the action note ends up above everything.
    design.parts = {nested("baseRarity", "lootIconRarityBase"), nested("baseIcon", "lootIconBase"),
                    nested("topRarity", "lootIconRarityTop"),
                    nested("topIcon", "lootIconStat", BADGE_X, BADGE_Y)};
    for (auto& part : amountParts())
        design.parts.push_back(std::move(part));
    design.parts.push_back(nested("actionIndicator", "lootIconAction", 0, NOTE_Y));
    return design;
}

} // namespace

// lootIconDesign nests the first five names, so they must match the strings used there.
void registerLootIconArt() {
    defineClip("lootIconBase", baseIconDesign);
    defineClip("lootIconStat", statIconDesign);
    defineClip("lootIconRarityBase", rarityBaseDesign);
    defineClip("lootIconRarityTop", rarityTopDesign);
    defineClip("lootIconAction", actionDesign);
    defineClip("lootIconObject", lootIconDesign);
}

} // namespace vz::art
