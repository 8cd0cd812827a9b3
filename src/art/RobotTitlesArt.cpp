/*
 * Builds the champion select's title clips from the layout table, plus a small equaliser clip that
 * one of them nests. A title plays in two segments that meet at the layout's info frame: in the
 * first the band, emblem and name arrive, in the second the emblem rolls right, the name slides
 * left and the description fades in. The layouts supply colours, star points and frames. Motion is
 * given as keyframes that refer to parts by name, so a renamed part needs its keys renamed too.
 */
#include "art/RobotTitlesArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/CaptionText.hpp"
#include "art/PartBuilders.hpp"

#include <cmath>
#include <numbers>

namespace vz::art {

namespace pf = vz::platform;

namespace {

constexpr double BAND_W = 560, BAND_H = 150;
// The name stands beside the emblem; once the emblem rolls away the name moves to the band's left
// end and the description fades in under it, clear of the upgrade slots on the band's right.
constexpr double NAME_X = TITLE_INFO_X, NAME_Y = 14, NAME_W = 370, NAME_SHIFT = 20 - NAME_X;
// NAME_SHIFT is 20 - 160 = -140, so TEXT_X comes to 20: the description starts at the x where the
// name stops. Its box spans 20 to 300.
constexpr double TEXT_X = NAME_X + NAME_SHIFT, DESCRIPTION_Y = 56, DESCRIPTION_W = 280,
                 DESCRIPTION_H = 88;
// Both text moves end this many frames after the info frame, so a layout's stopFrame has to lie at
// least 12 past its infoFrame; the tightest rows leave 20.
constexpr int TEXT_FRAMES = 12;

CaptionStyle haloed(const char* font, double size, double x, double y, double width,
                    double height) {
    CaptionStyle style =
        caption(font, size, 0xFFFFFF, pf::TextFormatAlign::Left, x, y, width, height);
    style.halo = true;
    return style;
}

// Traces the outline and leaves the fill to the caller. Even steps use the outer radius and odd
// ones the inner, starting straight up at -90 degrees. The loop includes points * 2 so that the
// last line closes the shape: 5 points give one moveTo and ten lineTo calls.
void star(pf::Graphics& g, int points, double outer, double inner) {
    for (int i = 0; i <= points * 2; ++i) {
        const double a = std::numbers::pi * i / points - std::numbers::pi / 2;
        const double r = i % 2 ? inner : outer;
        if (i == 0) {
            g.moveTo(r * std::cos(a), r * std::sin(a));
        } else {
            g.lineTo(r * std::cos(a), r * std::sin(a));
        }
    }
}

Keyframe at(const std::string& part, int frame, Ease ease = Ease::EaseOut) {
    return key(part, frame, ease);
}

// A band in the pilot's colour sweeps in with the emblem, which spins up when the title plays on.
ClipDesign titleDesign(const TitleClipLayout& title) {
    ClipDesign c;
    c.totalFrames = title.stopFrame;
    c.palette = {title.colour, title.trim, title.trim, 0x101418, 0xFFFFFF, title.colour};
    c.parts.push_back(drawn("band", [](pf::Graphics& g, const Palette& p) {
        g.beginGradientFill(pf::GradientType::Linear, {p.primary, p.secondary}, {0.9, 0.2},
                            {0, 255}, pf::Matrix::gradientBox(BAND_W, BAND_H, 0, 0, 0));
        g.moveTo(0, 0);
        g.lineTo(BAND_W, 0);
        g.lineTo(BAND_W - 40, BAND_H);
        g.lineTo(0, BAND_H);
        g.lineTo(0, 0);
        g.endFill();
        g.beginFill(p.accent);
        g.drawRect(0, BAND_H - 8, BAND_W - 38, 8);
        g.endFill();
    }));
    c.parts.push_back(drawn(
        "emblem",
        [points = title.points](pf::Graphics& g, const Palette& p) {
            g.lineStyle(5, p.dark);
            g.beginFill(p.secondary);
            g.drawCircle(0, 0, 58);
            g.endFill();
            g.beginFill(p.primary);
            star(g, points, 48, 22);
            g.endFill();
            g.lineStyle();
            g.beginFill(p.light, 0.8);
            g.drawCircle(0, 0, 10);
            g.endFill();
        },
        90, BAND_H / 2));
    const int in = title.infoFrame, last = title.stopFrame;
    c.segments = {{1, in, {}, SegmentEnd::Next, {}}, {in + 1, last, {}, SegmentEnd::Next, {}}};
    Keyframe bandIn = at("band", 1);
    bandIn.dx = -BAND_W;
    bandIn.alpha = 0;
    Keyframe bandHome = at("band", in);
    bandHome.dx = 0;
    bandHome.alpha = 1;
    Keyframe emblemIn = at("emblem", 1);
    emblemIn.scaleX = emblemIn.scaleY = 0.2;
    emblemIn.rotation = -90;
    Keyframe emblemHome = at("emblem", in);
    emblemHome.scaleX = emblemHome.scaleY = 1;
    emblemHome.rotation = 0;
    // Repeats the home pose one frame on, so the roll starts from rest in the second segment.
    Keyframe emblemOn = at("emblem", in + 1, Ease::EaseInOut);
    emblemOn.rotation = 0;
    emblemOn.dx = 0;
    Keyframe emblemLast = at("emblem", last, Ease::EaseInOut);
    emblemLast.rotation = 360;
    // 360 pixels go with one full turn: the circle's circumference is 2 * pi * 58, about 364, so
    // the emblem seems to roll and not slide. It ends centred at 90 + 360 = 450.
    emblemLast.dx = BAND_W - 200;
    c.parts.push_back(
        textPart("characterName", haloed("Audiowide", 30, NAME_X, NAME_Y, NAME_W, 42)));
    c.parts.push_back(textPart(
        "description", haloed("Aldrich", 15, TEXT_X, DESCRIPTION_Y, DESCRIPTION_W, DESCRIPTION_H),
        {}, true));
    Keyframe nameIn = at("characterName", 1);
    nameIn.alpha = 0;
    Keyframe nameHome = at("characterName", in);
    nameHome.alpha = 1;
    nameHome.dx = 0;
    Keyframe nameOn = at("characterName", in + 1, Ease::EaseInOut);
    nameOn.dx = 0;
    Keyframe nameLeft = at("characterName", in + TEXT_FRAMES);
    nameLeft.dx = NAME_SHIFT;
    Keyframe aboutBefore = at("description", 1);
    aboutBefore.alpha = 0;
    // Without this second zero the text would already be fading in from frame 1, before the info
    // frame.
    Keyframe aboutHidden = at("description", in + 1);
    aboutHidden.alpha = 0;
    Keyframe aboutShown = at("description", in + TEXT_FRAMES);
    aboutShown.alpha = 1;
    c.keyframes = {bandIn,   bandHome, emblemIn, emblemHome,  emblemOn,    emblemLast, nameIn,
                   nameHome, nameOn,   nameLeft, aboutBefore, aboutHidden, aboutShown};
    return c;
}

// The turbot title's music track: a little equaliser that runs on its own.
ClipDesign musicTrackDesign() {
    ClipDesign c;
    c.totalFrames = 24;
    c.palette = {0x33CCFF, 0xFF9933, 0xFFFFFF, 0x101418, 0xFFFFFF, 0x33CCFF};
    for (int i = 0; i < 4; ++i) {
        const std::string bar = "bar" + std::to_string(i + 1);
        c.parts.push_back(drawn(
            bar,
            [](pf::Graphics& g, const Palette& p) {
                g.beginFill(p.primary);
                g.drawRect(-6, -40, 12, 40);
                g.endFill();
            },
            20.0 * i, 0));
        // The second and fourth frames move towards the middle bar by bar, 7 and 19 for the first,
        // 10 and 16 for the last, so the bars peak at different times. Frames 1 and 24 share the
        // height 0.3, so a replay starts without a jump.
        for (int f : {1, 7 + i, 13, 19 - i, 24}) {
            Keyframe k = at(bar, f, Ease::Linear);
            k.scaleY = f == 1 || f == 24 ? 0.3 : (f == 13 ? 0.6 : 1);
            c.keyframes.push_back(k);
        }
    }
    return c;
}

} // namespace

void registerTitleClipsArt() {
    defineClip(TITLE_MUSIC_TRACK, musicTrackDesign);
    for (const auto& title : TITLE_CLIPS) {
        defineClip(title.className, [title] {
            ClipDesign c = titleDesign(title);
            // className is a char pointer; wrapping it in std::string compares the text and not
            // the address.
            if (std::string(title.className) == "turbotMecha_title")
                c.parts.push_back(nested("musicTrack", TITLE_MUSIC_TRACK, 260, 110));
            return c;
        });
    }
}

} // namespace vz::art
