/*
 * Builds the clips laid over the screen: the colour flashes, the dark fade-in and the notice
 * banners. Painting and motion are kept apart: the draw functions fill a shape from the palette,
 * while keyframes on the named parts change its alpha, scale and offset over the frames. All the
 * flashes share one design and differ just in the primary colour, and the banners come from one
 * builder fed by a table row. registerEffectClipsArt hands these builders and colour variants to
 * the art library under their class names.
 */
#include "art/EffectClipsArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/CaptionText.hpp"
#include "art/ClipDesign.hpp"
#include "art/Cover.hpp"
#include "art/PartBuilders.hpp"
#include "platform/sprite.hpp"

#include <string>

namespace vz::art {

namespace pf = vz::platform;

namespace {

// Frames of the flash, which fades out over them, and of the full and the short power banner and
// the damage banner.
constexpr int FLASH_FRAMES = 11;
constexpr int ABILITY_NOTIFIER_FRAMES = 102;
constexpr int ABILITY_NOTIFIER_FAST_FRAMES = 39;
constexpr int DAMAGE_NOTIFIER_FRAMES = 65;
constexpr int FADE_IN_FRAMES = 6;

// The banner band, centred on the design width and as wide as any visible area.
constexpr double BAND_CENTRE_X = 320, BAND_CENTRE_Y = NOTICE_BAND_CENTRE_Y;
constexpr double BAND_W = COVER_W, BAND_H = NOTICE_BAND_HEIGHT;
constexpr double TEXT_W = 600;

constexpr std::uint32_t BANNER_TITLE = 0xFFFFFF;
constexpr std::uint32_t BANNER_DESCRIPTION = 0xFFCC99;

// One banner's timing and colours. bannerDesign puts edge, core and plate into the palette as
// primary, light and dark, which is how drawLaserBand receives them.
struct BannerLook {
    const char* className;
    int frames;
    int inEnd;    // the band has opened and the texts have arrived
    int outStart; // the texts start to leave
    std::uint32_t edge, core, plate;
};

// bannerDesign derives further frames from inEnd and outStart, so each row needs inEnd + 4 before
// outStart, and outStart + 2 before frames. In the fast row the description arrives at 9, starts
// to leave at 30 and is gone at 39.
constexpr BannerLook BANNERS[] = {
    {"abilityNotifier", ABILITY_NOTIFIER_FRAMES, 8, 84, 0x33CCFF, 0xCCF2FF, 0x0A2236},
    {"abilityNotifierFast", ABILITY_NOTIFIER_FAST_FRAMES, 5, 28, 0x33CCFF, 0xCCF2FF, 0x0A2236},
    {"damageNotifier", DAMAGE_NOTIFIER_FRAMES, 6, 50, 0xFF3333, 0xFFD6CC, 0x360A0A},
};

// Reads just the primary colour and paints it opaque, so a variant needs no more than that one
// colour, and the fading is left to the alpha keyframes.
void drawFlash(pf::Graphics& g, const Palette& p) {
    g.beginFill(p.primary);
    g.drawRect(COVER_X, COVER_Y, COVER_W, COVER_H);
    g.endFill();
}

// A dark plate lit by the edge colour toward its rims, bright rims and a laser streak.
void drawLaserBand(pf::Graphics& g, const Palette& p) {
    // The band is drawn around its own origin, from -44 to 44 in height, so the scale keyframes
    // open and close it about its middle line instead of its top edge.
    const double left = -BAND_W / 2, top = -BAND_H / 2;
    // The angle of 90 runs the gradient from top to bottom. Both stops at 100 and 155 are dark,
    // which keeps an even plate behind the texts between the coloured rims.
    g.beginGradientFill(pf::GradientType::Linear, {p.primary, p.dark, p.dark, p.primary},
                        {0.9, 0.85, 0.85, 0.9}, {0, 100, 155, 255},
                        pf::Matrix::gradientBox(BAND_W, BAND_H, 90, left, top));
    g.drawRect(left, top, BAND_W, BAND_H);
    g.endFill();
    g.beginFill(p.light, 0.95);
    g.drawRect(left, top - 2, BAND_W, 3);
    // Mirrors the upper rim: that one covers -46 to -43, this one 43 to 46, so both overlap the
    // plate by one unit and leave no gap.
    g.drawRect(left, -top - 1, BAND_W, 3);
    g.endFill();
    // The streak is transparent at both ends and brightest in the middle; its gradient box has the
    // same place and size as the rectangle drawn next.
    g.beginGradientFill(pf::GradientType::Linear, {p.primary, p.light, p.primary}, {0, 0.5, 0},
                        {0, 128, 255}, pf::Matrix::gradientBox(BAND_W, 4, 0, left, top + 6));
    g.drawRect(left, top + 6, BAND_W, 4);
    g.endFill();
}

// Wraps the caption in a sprite that bears the part's name, so the keyframes move the holder while
// the field inside keeps its own position and the fixed name coreText.
PartDesign textHolder(const std::string& name, double y, const CaptionStyle& style) {
    PartDesign part;
    part.name = name;
    part.x = BAND_CENTRE_X;
    part.y = y;
    // The style is captured by value because the builder is stored in the part and the caller's
    // style is a local that is gone once bannerDesign returns.
    part.make = [style] {
        auto holder = std::make_shared<pf::Sprite>();
        auto field = captionField(style);
        field->setName("coreText");
        holder->addChild(field);
        return holder;
    };
    return part;
}

// A text slides in from the right and out to the left, fading.
void slideText(ClipDesign& design, const std::string& part, int first, int arrive, int leave,
               int last) {
    // Four keys make three stages: arriving, resting and leaving. The frames must rise from first
    // to last.
    auto in = key(part, first, Ease::EaseOut), there = key(part, arrive),
         away = key(part, leave, Ease::EaseInOut), out = key(part, last);
    in.dx = 120, in.alpha = 0;
    // This key and the next hold the same offset and alpha, so the text stands still between
    // arrive and leave; without the second one it would start drifting out as soon as it had
    // arrived.
    there.dx = 0, there.alpha = 1;
    away.dx = 0, away.alpha = 1;
    out.dx = -120, out.alpha = 0;
    design.keyframes.insert(design.keyframes.end(), {in, there, away, out});
}

// Lays out the band and both texts, then times them from the row's frames. The title's holder is
// at 8 and its field is 48 high, which leads to 56, where the description's holder sits.
ClipDesign bannerDesign(const BannerLook& look) {
    ClipDesign design;
    design.totalFrames = look.frames;
    design.palette.primary = look.edge;
    design.palette.light = look.core;
    design.palette.dark = look.plate;

    PartDesign band;
    band.name = "laserBackground";
    band.drawing = drawLaserBand;
    band.x = BAND_CENTRE_X;
    band.y = BAND_CENTRE_Y;
    // The field starts half its width left of the holder's origin, so with the holder at 320 it
    // spans 20 to 620 and stays centred on the design.
    CaptionStyle title{.font = "Audiowide",
                       .size = 34,
                       .color = BANNER_TITLE,
                       .x = -TEXT_W / 2,
                       .width = TEXT_W,
                       .height = 48,
                       .halo = true};
    CaptionStyle description{
        .size = 21, .color = BANNER_DESCRIPTION, .x = -TEXT_W / 2, .width = TEXT_W, .halo = true};
    design.parts = {band, textHolder("titleText", 8, title),
                    textHolder("descriptionText", 56, description)};

    // The band opens from a line, holds, then closes to a line as the texts leave.
    auto open = key("laserBackground", 1, Ease::EaseOut),
         opened = key("laserBackground", look.inEnd),
         closing = key("laserBackground", look.outStart + 2, Ease::EaseInOut),
         closed = key("laserBackground", look.frames);
    open.scaleX = 0.05, open.scaleY = 0.2, open.alpha = 0.3;
    opened.scaleX = 1, opened.scaleY = 1, opened.alpha = 1;
    closing.scaleX = 1, closing.scaleY = 1, closing.alpha = 1;
    closed.scaleX = 1.1, closed.scaleY = 0.05, closed.alpha = 0;
    design.keyframes = {open, opened, closing, closed};
    // The title runs two frames ahead of the description at each stage. For abilityNotifier its
    // keys fall on 1, 10, 84 and 100, those of the description on 3, 12, 86 and 102, so the last
    // text goes out together with the band.
    slideText(design, "titleText", 1, look.inEnd + 2, look.outStart, look.frames - 2);
    slideText(design, "descriptionText", 3, look.inEnd + 4, look.outStart + 2, look.frames);
    return design;
}

// Alpha falls slowly at first, from 1 to 0.8 by frame 3, then to 0 on frame 11. The white primary
// set here is what the other colours replace.
ClipDesign flashDesign() {
    ClipDesign design;
    design.totalFrames = FLASH_FRAMES;
    design.palette.primary = 0xFFFFFF;
    PartDesign fill;
    fill.name = "fill";
    fill.drawing = drawFlash;
    design.parts = {fill};
    auto full = key("fill", 1), bright = key("fill", 3, Ease::EaseInOut),
         gone = key("fill", FLASH_FRAMES);
    full.alpha = 1, bright.alpha = 0.8, gone.alpha = 0;
    design.keyframes = {full, bright, gone};
    return design;
}

// Black over everything, gone by the last frame: the main menu appears out of the dark.
ClipDesign fadeInDesign() {
    // Reuses the flash's fill with a black primary. Its one segment covers all the frames and ends
    // in Stop, on a frame where the fill's alpha is 0.
    ClipDesign design;
    design.totalFrames = FADE_IN_FRAMES;
    design.segments = {{.first = 1, .last = FADE_IN_FRAMES, .end = SegmentEnd::Stop}};
    design.palette.primary = 0x000000;
    PartDesign fill;
    fill.name = "fill";
    fill.drawing = drawFlash;
    design.parts = {fill};
    auto dark = key("fill", 1), gone = key("fill", FADE_IN_FRAMES, Ease::EaseOut);
    dark.alpha = 1, gone.alpha = 0;
    design.keyframes = {dark, gone};
    return design;
}

} // namespace

void registerEffectClipsArt() {
    defineClip("fadeIn", fadeInDesign);
    const std::string design = "flashWhite";
    defineClip(design, flashDesign);
    for (const auto& colour : FLASH_COLOURS) {
        // The white flash is the design itself and is already defined above; the other rows of the
        // table become variants of it.
        if (colour.className == design) continue;
        Palette palette;
        palette.primary = colour.rgb;
        defineVariant(colour.className, design, palette);
    }
    for (const auto& look : BANNERS) {
        // The lambda keeps its own copy of the row, so each registered name builds with its own
        // timing and colours.
        defineClip(look.className, [look] { return bannerDesign(look); });
    }
}

} // namespace vz::art
