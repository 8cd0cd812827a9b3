/*
 * Builds the tile, its faces, the board, the readout and the effects that play over a tile, and
 * registers them by class name. The tile's timeline comes from tileFrames() and the faces from
 * faceLooks(); the two tables are joined by label, as each tile segment poses the nested tileFace
 * clip on the frame faceFrame() finds. The cross and exit effects are registered twice, first as a
 * design and then through defineOneShot, which makes them leave their parent on the last frame.
 * EXIT_LOOKS feeds both the registration and tileExitAnimations().
 */
#include "art/TileArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/PartBuilders.hpp"
#include "art/TileGeometry.hpp"
#include "art/TileModifierArt.hpp"
#include "art/TimelineClip.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"

#include <cmath>
#include <numbers>

namespace vz::art {

namespace pf = vz::platform;

namespace {

using namespace tile;
// Shared by the design and by the frame script that removes the clip, so both end on the same
// frame.
constexpr int X_EFFECT_FRAMES = 19;
// The readout hangs under its copy; the row is 115.35 high with it.
constexpr double READOUT_TOP = SIZE;
// The tile's 76 plus this makes the 115.35.
constexpr double READOUT_HEIGHT = 39.35;

enum class Emblem { None, Owner, Gem, Hazard, Slot };

// How a tile type's face is drawn: a vertical gradient and a corner mark.
struct FaceLook {
    // Must equal a label in tileFrames(); the match is by text.
    std::string label;
    std::uint32_t top, base, bottom;
    Emblem emblem;
};

// The position here is the frame number in tileFace, counted from 1: normal is 1, gold 5, empty
// 12. Both faceDesign and faceFrame read this list, so entries may be reordered without touching
// either.
const std::vector<FaceLook>& faceLooks() {
    static const std::vector<FaceLook> looks = {
        {"normal", 0x667788, 0x3E4C5A, 0x232C36, Emblem::None},
        {"blue", 0x7CC4FF, 0x1F6FD1, 0x0B3470, Emblem::Owner},
        {"red", 0xFF8A7A, 0xD1281F, 0x6E0B0B, Emblem::Owner},
        {"silver", 0xE4E9EE, 0x9AA6B2, 0x56626E, Emblem::Gem},
        {"gold", 0xFFE27A, 0xDDA11C, 0x7E5200, Emblem::Gem},
        {"emerald", 0x86F5B0, 0x1FAE5A, 0x0A5228, Emblem::Gem},
        {"ruby", 0xFF86BA, 0xC2185B, 0x560826, Emblem::Gem},
        {"plasma", 0xE597FF, 0x8E2DE2, 0x380966, Emblem::Gem},
        {"fusion", 0xFFBD70, 0xF06A0F, 0x702A00, Emblem::Gem},
        {"quantum", 0x86FFF2, 0x14B8C8, 0x054C55, Emblem::Gem},
        {"blocked", 0x3C3C3C, 0x262626, 0x121212, Emblem::Hazard},
        {"empty", 0x1C232A, 0x161C22, 0x10151A, Emblem::Slot},
    };
    return looks;
}

Keyframe pose(std::string part, int at) {
    Keyframe k;
    k.part = std::move(part);
    k.at = at;
    return k;
}

void gem(pf::Graphics& g, double x, double y, double r, std::uint32_t colour) {
    g.lineStyle(1.5, INK, 0.8);
    g.beginFill(colour);
    g.moveTo(x, y - r);
    g.lineTo(x + r, y);
    g.lineTo(x, y + r);
    g.lineTo(x - r, y);
    g.lineTo(x, y - r);
    g.endFill();
    g.lineStyle();
    g.beginFill(WHITE, 0.7);
    g.moveTo(x, y - r);
    g.lineTo(x + r * 0.45, y - r * 0.2);
    g.lineTo(x, y);
    g.lineTo(x - r * 0.45, y - r * 0.2);
    g.endFill();
}

void drawFace(pf::Graphics& g, const FaceLook& look) {
    // Inset on both sides, so the same w serves as width and height of the face.
    const double w = SIZE - 2 * INSET;
    g.lineStyle(2, INK);
    g.beginGradientFill(pf::GradientType::Linear, {look.top, look.base, look.bottom}, {1, 1, 1},
                        {0, 120, 255}, pf::Matrix::gradientBox(w, w, 90, INSET, INSET));
    g.drawRoundRect(INSET, INSET, w, w, RADIUS);
    g.endFill();
    g.lineStyle();
    // A sheen across the upper half.
    g.beginFill(WHITE, look.emblem == Emblem::Slot ? 0.03 : 0.16);
    g.drawRoundRect(INSET + 4, INSET + 3, w - 8, w * 0.42, RADIUS - 4);
    g.endFill();
    switch (look.emblem) {
    case Emblem::None:
        break;
    case Emblem::Owner:
        // A band along the top edge in the owner's light tone.
        g.beginFill(look.top, 0.9);
        g.drawRoundRect(INSET + 10, INSET + 1, w - 20, 5, 4);
        g.endFill();
        break;
    case Emblem::Gem:
        gem(g, 13, 13, 7, look.top);
        break;
    case Emblem::Hazard:
        g.lineStyle(5, 0xFFCC00, 0.55);
        g.moveTo(16, 16);
        g.lineTo(SIZE - 16, SIZE - 16);
        g.moveTo(SIZE - 16, 16);
        g.lineTo(16, SIZE - 16);
        g.lineStyle();
        break;
    case Emblem::Slot:
        g.lineStyle(2, 0x4A5866, 0.9);
        g.drawRoundRect(INSET + 6, INSET + 6, w - 12, w - 12, RADIUS - 6);
        g.lineStyle();
        break;
    }
}

void drawBar(pf::Graphics& g, const Palette&) {
    g.lineStyle(1, INK, 0.9);
    g.beginFill(0xFFF2B3);
    g.drawRoundRect(0, 0, 9, 6, 3);
    g.endFill();
}

void drawDetailBackground(pf::Graphics& g, const Palette&) {
    g.beginFill(0x000000, 0.7);
    g.drawRoundRect(4, 20, SIZE - 8, 36, 8);
    g.endFill();
}

void drawShader(pf::Graphics& g, const Palette&) {
    g.beginFill(0x000000, 0.65);
    // Same rectangle and corners as the face, so only the face darkens and not the margin round
    // it.
    g.drawRoundRect(INSET, INSET, SIZE - 2 * INSET, SIZE - 2 * INSET, RADIUS);
    g.endFill();
}

PartDesign letterText(std::string name, double dx, double dy, std::uint32_t colour) {
    CaptionStyle text;
    text.font = "Audiowide";
    text.size = 38;
    text.color = colour;
    // The shadow copies are offset inside the same 76-unit band, so the tile stays 76 wide.
    text.x = 2 + dx;
    text.y = 8 + dy;
    // With dx from -2 to 2 the field runs from 0 to 72 at one end and 4 to 76 at the other, within
    // the tile.
    text.width = SIZE - 4;
    text.height = 54;
    return textPart(std::move(name), text);
}

// One frame per face look, posed by the tile clip's segments.
ClipDesign faceDesign() {
    ClipDesign design;
    const auto& looks = faceLooks();
    design.totalFrames = static_cast<int>(looks.size());
    for (int i = 0; i < design.totalFrames; ++i) {
        const FaceLook& look = looks[i];
        // A segment of one frame that stops, so the clip holds the face it is sent to.
        design.segments.push_back({i + 1, i + 1, {look.label}, SegmentEnd::Stop, {}});
        PartDesign face = drawn("face_" + look.label,
                                [look](pf::Graphics& g, const Palette&) { drawFace(g, look); });
        // Limits each face to its own frame, otherwise all twelve would lie on top of one another.
        face.spanFirst = face.spanLast = i + 1;
        design.parts.push_back(face);
    }
    return design;
}

// An unknown label falls back to 1, the normal face.
int faceFrame(const std::string& label) {
    const auto& looks = faceLooks();
    for (size_t i = 0; i < looks.size(); ++i) {
        if (looks[i].label == label) return static_cast<int>(i) + 1;
    }
    return 1;
}

ClipDesign tileDesign() {
    ClipDesign design;
    // Relies on the table being in frame order: the last entry's end, 86, is the length of the
    // timeline.
    design.totalFrames = tileFrames().back().last;
    PartDesign face;
    face.name = "face";
    face.clipClass = "tileFace";
    design.parts.push_back(face);
    for (const auto& frame : tileFrames()) {
        design.segments.push_back({frame.first, frame.last, {frame.label}, SegmentEnd::Stop, {}});
        Keyframe k = pose("face", frame.first);
        // For gold, the key sits on tile frame 22 and poses tileFace on its frame 5.
        k.frame = faceFrame(frame.label);
        design.keyframes.push_back(k);
    }
    const std::vector<std::string> letters = {"txtLabelBg1", "txtLabelBg2", "txtLabelBg3",
                                              "txtLabelBg4", "txtLabel"};
    // Four dark copies shifted two units along the diagonals outline the white letter, which is
    // added after them so that it lies on top.
    const double shadow[4][2] = {{-2, -2}, {2, -2}, {-2, 2}, {2, 2}};
    for (int i = 0; i < 4; ++i) {
        design.parts.push_back(letterText(letters[i], shadow[i][0], shadow[i][1], INK));
    }
    design.parts.push_back(letterText("txtLabel", 0, 0, WHITE));
    std::vector<std::string> hidden = letters;
    for (int k = 1; k <= 6; ++k) {
        const std::string name = "bar" + std::to_string(k);
        // Bars are 9 wide at a step of 11, which leaves gaps of 2: the first starts at x 6, the
        // sixth at 61 and ends at 70.
        design.parts.push_back(drawn(name, drawBar, 6 + (k - 1) * 11, SIZE - 13));
        hidden.push_back(name);
    }
    PartDesign overlay;
    overlay.name = "modifierOverlay";
    overlay.clipClass = "tileModifiers_9";
    design.parts.push_back(overlay);
    design.parts.push_back(drawn("detailBackground", drawDetailBackground));
    CaptionStyle detail;
    detail.font = "Audiowide";
    detail.size = 12;
    detail.x = 5;
    detail.y = 24;
    detail.width = SIZE - 10;
    detail.height = 30;
    design.parts.push_back(textPart("tileDetail", detail, {}, true));
    design.parts.push_back(drawn("achievementShader", drawShader));
    // The letter and its bars are hidden on the blocked and the vacant faces.
    for (const auto& frame : tileFrames()) {
        // Shown labels get an explicit 1 as well, so that each label's state rests on a key at its
        // own first frame and not on a neighbour's.
        const bool shown = frame.label != "blocked" && frame.label != "empty";
        for (const auto& name : hidden) {
            Keyframe k = pose(name, frame.first);
            k.alpha = shown ? 1 : 0;
            design.keyframes.push_back(k);
        }
    }
    return design;
}

void drawBoard(pf::Graphics& g, const Palette&) {
    // The origin is the corner of the first tile, not of the panel: the panel runs from -10 to 6 *
    // 76 + 10 = 466.
    const double edge = 10, span = 6 * SIZE;
    g.lineStyle(3, 0x05080B);
    g.beginGradientFill(
        pf::GradientType::Linear, {0x2A3744, 0x141B22}, {1, 1}, {0, 255},
        pf::Matrix::gradientBox(span + 2 * edge, span + 2 * edge, 90, -edge, -edge));
    g.drawRoundRect(-edge, -edge, span + 2 * edge, span + 2 * edge, 24);
    g.endFill();
    g.lineStyle(2, 0x33CCFF, 0.35);
    g.drawRoundRect(-edge + 4, -edge + 4, span + 2 * edge - 8, span + 2 * edge - 8, 18);
    g.lineStyle();
    g.beginFill(0x000000, 0.35);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            // Wells are 74 square on a grid of 76, so they keep 2 apart and can share one fill; an
            // overlap would cancel out under the even-odd rule.
            g.drawRoundRect(column * SIZE + 1, row * SIZE + 3, SIZE - 2, SIZE - 2, RADIUS);
        }
    }
    g.endFill();
}

ClipDesign boardDesign() {
    ClipDesign design;
    design.parts.push_back(drawn("boardBackground", drawBoard));
    return design;
}

void drawReadout(pf::Graphics& g, const Palette&) {
    // The panel fills its band exactly: the row's height is measured from it.
    g.beginFill(0x05080B);
    g.drawRoundRect(0, READOUT_TOP, SIZE, READOUT_HEIGHT, 10);
    g.endFill();
    g.beginFill(0x18222C);
    g.drawRoundRect(2, READOUT_TOP + 2, SIZE - 4, READOUT_HEIGHT - 4, 8);
    g.endFill();
}

void drawTypeIcons(pf::Graphics& g, const Palette&) {
    // A burst for damage over a bolt for energy.
    g.beginFill(0xFF6644);
    // Even points lie at radius 7 and odd ones at 3, 45 degrees apart, which gives a star of four
    // tips round (10, 87).
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        const double r = i % 2 ? 3 : 7;
        const double x = 10 + r * std::cos(a), y = READOUT_TOP + 11 + r * std::sin(a);
        if (i == 0) {
            g.moveTo(x, y);
        } else {
            g.lineTo(x, y);
        }
    }
    g.endFill();
    g.beginFill(0x33CCFF);
    const double y = READOUT_TOP + 28;
    g.moveTo(11, y - 7);
    g.lineTo(6, y + 1);
    g.lineTo(10, y + 1);
    g.lineTo(9, y + 7);
    g.lineTo(14, y - 1);
    g.lineTo(10, y - 1);
    g.lineTo(11, y - 7);
    g.endFill();
}

ClipDesign readoutDesign() {
    ClipDesign design;
    design.parts.push_back(drawn("readoutBackground", drawReadout));
    design.parts.push_back(drawn("typeIcons", drawTypeIcons));
    for (auto [name, colour, y] : {std::tuple{"hintDamage", 0xFF8866u, READOUT_TOP + 2},
                                   {"hintEnergy", 0x66DDFFu, READOUT_TOP + 19}}) {
        CaptionStyle text;
        text.font = "Aldrich";
        text.size = 13;
        text.color = colour;
        text.align = pf::TextFormatAlign::Right;
        text.x = 18;
        // The lines start at y 78 and 95 and are 18 high, so the lower one ends at 113, above the
        // panel's edge at 115.35.
        text.y = y;
        text.width = SIZE - 24;
        text.height = 18;
        design.parts.push_back(textPart(name, text));
    }
    return design;
}

void drawCross(pf::Graphics& g, const Palette&) {
    g.lineStyle(12, 0x000000, 0.5);
    g.moveTo(-20, -20);
    g.lineTo(20, 20);
    g.moveTo(20, -20);
    g.lineTo(-20, 20);
    g.lineStyle(7, 0xFF0000);
    g.moveTo(-20, -20);
    g.lineTo(20, 20);
    g.moveTo(20, -20);
    g.lineTo(-20, 20);
    g.lineStyle();
}

ClipDesign xEffectDesign() {
    ClipDesign design;
    design.totalFrames = X_EFFECT_FRAMES;
    design.segments.push_back({1, X_EFFECT_FRAMES, {}, SegmentEnd::Stop, {}});
    design.parts.push_back(drawn("cross", drawCross, MID, MID));
    for (auto [at, scale, alpha] :
         {std::tuple{1, 1.4, 0.0}, {4, 1.0, 1.0}, {13, 1.0, 1.0}, {X_EFFECT_FRAMES, 0.9, 0.0}}) {
        Keyframe k = pose("cross", at);
        k.scaleX = k.scaleY = scale;
        k.alpha = alpha;
        k.ease = Ease::EaseOut;
        design.keyframes.push_back(k);
    }
    return design;
}

void drawBurst(pf::Graphics& g, std::uint32_t outer, std::uint32_t inner, int points) {
    g.beginFill(outer, 0.85);
    // Runs one step past the last corner to close the outline. With 9 points there are 18 corners
    // 20 degrees apart, and step 18 is even, so it returns to radius 34 where it started.
    for (int i = 0; i <= 2 * points; ++i) {
        const double a = i * std::numbers::pi / points;
        const double r = i % 2 ? 14 : 34;
        if (i == 0) {
            g.moveTo(r * std::cos(a), r * std::sin(a));
        } else {
            g.lineTo(r * std::cos(a), r * std::sin(a));
        }
    }
    g.endFill();
    g.beginFill(inner);
    g.drawCircle(0, 0, 11);
    g.endFill();
}

// A one-shot burst over the tile: grows and fades out, then removes itself.
ClipDesign burstDesign(std::uint32_t outer, std::uint32_t inner, int points, int frames) {
    ClipDesign design;
    design.totalFrames = frames;
    design.segments.push_back({1, frames, {}, SegmentEnd::Stop, {}});
    design.parts.push_back(drawn(
        "burst", [=](pf::Graphics& g, const Palette&) { drawBurst(g, outer, inner, points); }, MID,
        MID));
    for (auto [at, scale, alpha, turn] :
         {std::tuple{1, 0.3, 1.0, 0.0}, {frames / 2, 1.1, 0.9, 20.0}, {frames, 1.5, 0.0, 40.0}}) {
        // The middle key is at frames / 2, so 14 frames give keys at 1, 7 and 14. At least 4
        // frames are needed to keep the three in order.
        Keyframe k = pose("burst", at);
        k.scaleX = k.scaleY = scale;
        k.alpha = alpha;
        k.rotation = turn;
        k.ease = Ease::EaseOut;
        design.keyframes.push_back(k);
    }
    return design;
}

struct ExitLook {
    const char* className;
    std::uint32_t outer, inner;
    // frames is both the design's length and the frame on which the clip removes itself.
    int points, frames;
};

constexpr ExitLook EXIT_LOOKS[] = {
    {"tileExplosionEffect", 0xFF6A1A, 0xFFF2A0, 9, 14},
    {"tileShatterEffect", 0xBFE6FF, 0xFFFFFF, 6, 10},
};

// A clip that stops and takes itself off its parent on its last frame.
void defineOneShot(const std::string& className, int lastFrame) {
    pf::Library::define(className, [className, lastFrame] {
        auto clip = std::make_shared<TimelineClip>(className);
        // The script is stored in the clip, so it holds a raw pointer; a shared one would make the
        // clip own itself and never be freed.
        clip->addFrameScript(lastFrame, [raw = clip.get()] {
            raw->stop();
            // The parent may be null if the clip is already off the display list. Nothing uses raw
            // after removeChild, which may drop the last reference to it.
            if (auto* parent = raw->parent()) parent->removeChild(raw);
        });
        return clip;
    });
}

} // namespace

// Ranges run on from one another, 1 to 86. tileDesign keys each range on its first frame, so a
// changed range moves the keys with it.
const std::vector<TileFrame>& tileFrames() {
    static const std::vector<TileFrame> frames = {
        {"normal", 1, 2},   {"blue", 3, 10},     {"red", 11, 15},     {"silver", 16, 21},
        {"gold", 22, 27},   {"emerald", 28, 34}, {"ruby", 35, 42},    {"plasma", 43, 49},
        {"fusion", 50, 59}, {"quantum", 60, 67}, {"blocked", 68, 76}, {"empty", 77, 86},
    };
    return frames;
}

// Built once from EXIT_LOOKS, so a new entry there appears here too.
const std::vector<std::string>& tileExitAnimations() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& look : EXIT_LOOKS)
            out.emplace_back(look.className);
        return out;
    }();
    return names;
}

void registerTileArt() {
    defineClip("tileFace", faceDesign);
    registerTileModifierArt();
    defineClip("tileTemplate", tileDesign);
    defineClip("tileboardClass", boardDesign);
    defineClip("tileInfoDisplay", readoutDesign);
    defineClip("tileXEffect", xEffectDesign);
    // Comes after the design of the same name; its factory builds the clip from that name alone.
    defineOneShot("tileXEffect", X_EFFECT_FRAMES);
    for (const auto& look : EXIT_LOOKS) {
        defineClip(look.className, [look] {
            return burstDesign(look.outer, look.inner, look.points, look.frames);
        });
        defineOneShot(look.className, look.frames);
    }
}

} // namespace vz::art
