/*
 * Describes four animated notices as timelines: parts drawn around their own origins, labelled
 * frame ranges to jump to, and keyframes that move, scale and fade the parts. Each design function
 * fills in a palette, and the drawing functions read their colours from it, so a colour is changed
 * in the design and not in the drawing. Captions and the word list are left empty for calling code
 * to fill through the part and field names. The designs are only stored at registration and run
 * when a class is first needed.
 */
#include "art/BannerArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/CaptionText.hpp"
#include "art/ClipDesign.hpp"
#include "art/Cover.hpp"
#include "art/PartBuilders.hpp"
#include "platform/sprite.hpp"

namespace vz::art {

namespace pf = vz::platform;

namespace {

// Each value is the clip's length, and most also serve as the frame of a closing key. Moving one
// shifts that end but not the other keys, which are plain frame numbers.
constexpr int BEGIN_FRAMES = 92, END_FRAMES = 113, THOUGHT_FRAMES = 112, FORFEIT_FRAMES = 102;
// The match screens' band is as wide as any visible area.
constexpr double CENTRE_X = 320, BAND_W = COVER_W;
// A 640 wide pane scaled by 0.875 becomes 560 wide and spans 40 to 600, leaving 20 units inside
// each edge of the panel, which spans 20 to 620.
constexpr double WORDS_X = 40, WORDS_SCALE = 560.0 / 640;

// Two stacked fields: a dark shadow a little down and right, the caption above it.
PartDesign endGameText(double y, double size) {
    PartDesign part;
    part.name = "endGameText";
    part.x = CENTRE_X;
    part.y = y;
    // The fields lie from -300 to 300 around the holder's origin, so when the keyframes scale the
    // part it grows evenly to both sides. Vertically the origin is the top edge, so it grows
    // downwards.
    part.make = [size] {
        auto holder = std::make_shared<pf::Sprite>();
        CaptionStyle shadow{.font = "Audiowide",
                            .size = size,
                            .color = 0x000000,
                            .x = -300 + 4,
                            .y = 4,
                            .width = 600,
                            .height = size * 1.5};
        // The caption starts as a copy of the shadow's style, so both keep the same font, size and
        // box; only colour, offset and halo differ.
        CaptionStyle text = shadow;
        text.color = 0xFFCC99;
        text.x = -300, text.y = 0;
        text.halo = true;
        auto back = captionField(shadow);
        // Both fields are named because the same words have to be set in each; setting one alone
        // would leave the caption and its shadow out of step.
        back->setName("displayTextShadow");
        auto front = captionField(text);
        front->setName("displayText");
        holder->addChild(back);
        holder->addChild(front);
        holder->setMouseChildren(false);
        return holder;
    };
    return part;
}

// The band is centred on its origin, so scaling it in height opens and closes it around its middle
// line. The two glow strips overlap its edges by one unit at the top and bottom.
void drawBand(pf::Graphics& g, const Palette& p) {
    g.beginGradientFill(pf::GradientType::Linear, {p.dark, p.primary, p.dark}, {0.92, 0.92, 0.92},
                        {0, 128, 255}, pf::Matrix::gradientBox(BAND_W, 150, 90, -BAND_W / 2, -75));
    g.drawRect(-BAND_W / 2, -75, BAND_W, 150);
    g.endFill();
    g.beginFill(p.glow, 0.95);
    g.drawRect(-BAND_W / 2, -78, BAND_W, 4);
    g.drawRect(-BAND_W / 2, 74, BAND_W, 4);
    g.endFill();
}

// Three arrowheads on each side point away from the centre. The factor side mirrors them: the
// right ones start at 230, 256 and 282 with the last tip at 300, and the left ones are the same
// with a minus sign.
void drawChevrons(pf::Graphics& g, const Palette& p) {
    g.beginFill(p.accent, 0.85);
    for (int side : {-1, 1}) {
        for (int i = 0; i < 3; ++i) {
            const double x = side * (230 + i * 26);
            g.moveTo(x, -22);
            g.lineTo(x + side * 18, 0);
            g.lineTo(x, 22);
            g.lineTo(x + side * 8, 0);
            g.lineTo(x, -22);
        }
    }
    g.endFill();
}

// The clip has two stages. In "ready" the band opens and holds still; in "continue" it jumps to
// 1.15 of its height, the chevrons and the caption arrive, and everything leaves by the last
// frame.
ClipDesign beginMatchDesign() {
    ClipDesign design;
    design.totalFrames = BEGIN_FRAMES;
    design.palette.primary = 0x163A5C;
    design.palette.dark = 0x05101C;
    design.palette.glow = 0x33CCFF;
    design.palette.accent = 0xFFCC33;
    design.segments = {{.first = 1, .last = 24, .labels = {"ready"}},
                       {.first = 25, .last = BEGIN_FRAMES, .labels = {"continue"}}};
    design.parts = {drawn("band", drawBand, CENTRE_X, 400),
                    drawn("chevrons", drawChevrons, CENTRE_X, 400), endGameText(370, 64)};
    auto in = key("band", 1, Ease::EaseOut), open = key("band", 10), hold = key("band", 24),
         go = key("band", 25), punch = key("band", 40), leave = key("band", 78, Ease::EaseInOut),
         gone = key("band", BEGIN_FRAMES);
    // At 0.02 the 150 unit band is only 3 units high, so it seems to open out of a thin line.
    in.scaleY = 0.02, in.alpha = 0;
    open.scaleY = 1, open.alpha = 1;
    hold.scaleY = 1, hold.alpha = 1;
    go.scaleY = 1.15, go.alpha = 1;
    punch.scaleY = 1, punch.alpha = 1;
    leave.scaleY = 1, leave.alpha = 1;
    gone.scaleY = 0.02, gone.alpha = 0;
    auto cin = key("chevrons", 25, Ease::EaseOut), cthere = key("chevrons", 40),
         cleave = key("chevrons", 78), cgone = key("chevrons", BEGIN_FRAMES);
    cin.scaleX = 2, cin.alpha = 0;
    cthere.scaleX = 1, cthere.alpha = 1;
    cleave.alpha = 1;
    cgone.scaleX = 0.3, cgone.alpha = 0;
    // These two keys keep the chevrons invisible for the whole "ready" stage. They are made last
    // but listed before the arrival key, so that each part's keys stay in frame order.
    auto quiet = key("chevrons", 1), quietHold = key("chevrons", 24);
    quiet.alpha = 0, quietHold.alpha = 0;
    auto tin = key("endGameText", 25, Ease::EaseOut), tthere = key("endGameText", 34),
         tleave = key("endGameText", 80, Ease::EaseInOut), tgone = key("endGameText", BEGIN_FRAMES);
    // The caption lands at frame 34, before the band and chevrons settle at 40, and starts to
    // leave at 80, two frames after they do.
    tin.scaleX = 3, tin.scaleY = 3, tin.alpha = 0;
    tthere.scaleX = 1, tthere.scaleY = 1, tthere.alpha = 1;
    tleave.scaleX = 1, tleave.scaleY = 1, tleave.alpha = 1;
    tgone.scaleX = 1.6, tgone.scaleY = 1.6, tgone.alpha = 0;
    design.keyframes = {in,  open,   hold,   go,    punch, leave,  gone,   quiet, quietHold,
                        cin, cthere, cleave, cgone, tin,   tthere, tleave, tgone};
    return design;
}

// The origin is the middle of the top edge, so the part's position gives the panel's top centre.
// The outline is a second pass over the same shape, after the fill has ended.
void drawPanel(pf::Graphics& g, const Palette& p) {
    g.beginGradientFill(pf::GradientType::Linear, {p.primary, p.dark}, {0.94, 0.96}, {0, 255},
                        pf::Matrix::gradientBox(600, 780, 90, -300, 0));
    g.drawRoundRect(-300, 0, 600, 780, 28, 28);
    g.endFill();
    g.lineStyle(3, p.glow, 0.9);
    g.drawRoundRect(-300, 0, 600, 780, 28, 28);
}

// The parts arrive one after another: the panel slides up by frame 20, the caption lands by 34,
// the words fade in by 60 and the button rises between 93 and 108. The clip then stops on its last
// frame and stays on screen.
ClipDesign endMatchDesign() {
    ClipDesign design;
    design.totalFrames = END_FRAMES;
    design.palette.primary = 0x1C2A3A;
    design.palette.dark = 0x070B12;
    design.palette.glow = 0xFFCC99;
    design.segments = {
        {.first = 1, .last = END_FRAMES, .labels = {"show"}, .end = SegmentEnd::Stop}};
    // The played-word pane is made 640 units wide: the holder scales it into the panel.
    PartDesign words;
    words.name = "wordsList";
    words.x = WORDS_X;
    words.y = 230;
    words.scaleX = words.scaleY = WORDS_SCALE;
    // The holder is an empty sprite; the scale set on the part applies to whatever is put into it.
    words.make = [] { return std::make_shared<pf::Sprite>(); };
    design.parts = {drawn("panel", drawPanel, CENTRE_X, 90), endGameText(120, 56), words,
                    nested("continueButton", "buttonSquareWide", 170, 760)};
    auto pin = key("panel", 1, Ease::EaseOut), pthere = key("panel", 20);
    // An offset of 900 puts the top of the panel at 990 instead of 90 at the start.
    pin.dy = 900, pthere.dy = 0;
    auto tin = key("endGameText", 1), tstill = key("endGameText", 20, Ease::EaseOut),
         tthere = key("endGameText", 34);
    // The caption stays invisible until the panel is in place, then shrinks from double size while
    // it fades in.
    tin.alpha = 0, tstill.alpha = 0, tstill.scaleX = 2, tstill.scaleY = 2;
    tthere.alpha = 1, tthere.scaleX = 1, tthere.scaleY = 1;
    auto win = key("wordsList", 1), wstill = key("wordsList", 34, Ease::EaseOut),
         wthere = key("wordsList", 60);
    win.alpha = 0, wstill.alpha = 0, wthere.alpha = 1;
    auto bin = key("continueButton", 1), bstill = key("continueButton", 93, Ease::EaseOut),
         bthere = key("continueButton", 108);
    bin.alpha = 0, bstill.alpha = 0, bstill.dy = 60, bthere.alpha = 1, bthere.dy = 0;
    design.keyframes = {pin, pthere, tin, tstill, tthere, win, wstill, wthere, bin, bstill, bthere};
    return design;
}

void drawBubble(pf::Graphics& g, const Palette& p) {
    g.beginFill(p.light, 0.92);
    g.drawEllipse(-70, -46, 140, 92);
    g.drawCircle(-54, 58, 12);
    g.drawCircle(-76, 80, 7);
    g.endFill();
    g.lineStyle(3, p.dark, 0.8);
    g.drawEllipse(-70, -46, 140, 92);
    // Clearing the line style keeps the outline of the bubble from being drawn around the three
    // dots as well.
    g.lineStyle();
    g.beginFill(p.dark);
    for (int i = -1; i <= 1; ++i)
        g.drawCircle(i * 30, 0, 9);
    g.endFill();
}

void drawCheck(pf::Graphics& g, const Palette& p) {
    g.lineStyle(10, p.accent, 1);
    g.moveTo(-26, 0);
    g.lineTo(-6, 20);
    g.lineTo(28, -22);
}

void drawCross(pf::Graphics& g, const Palette& p) {
    g.lineStyle(10, p.glow, 1);
    g.moveTo(-20, -20);
    g.lineTo(20, 20);
    g.moveTo(20, -20);
    g.lineTo(-20, 20);
}

// The bubble runs through all three stages, while the check and the cross exist only in the frames
// of their own stage. The spans repeat the segment limits and have to change together with them.
ClipDesign thoughtDesign() {
    ClipDesign design;
    design.totalFrames = THOUGHT_FRAMES;
    design.palette.light = 0xF2F6FA;
    design.palette.dark = 0x1C2228;
    design.palette.accent = 0x00CC44;
    design.palette.glow = 0xDD2222;
    design.segments = {{.first = 1, .last = 50, .labels = {"enter"}},
                       {.first = 51, .last = 81, .labels = {"foundWord"}},
                       {.first = 82, .last = THOUGHT_FRAMES, .labels = {"noWord"}}};
    design.parts = {drawn("bubble", drawBubble), spanned(drawn("found", drawCheck), 51, 81),
                    spanned(drawn("none", drawCross), 82, THOUGHT_FRAMES)};
    auto in = key("bubble", 1, Ease::EaseOut), there = key("bubble", 12), hold = key("bubble", 50);
    in.scaleX = 0.1, in.scaleY = 0.1, in.alpha = 0;
    there.scaleX = 1, there.scaleY = 1, there.alpha = 1;
    hold.scaleX = 1, hold.scaleY = 1, hold.alpha = 1;
    std::vector<Keyframe> keys = {in, there, hold};
    // Both outcomes get the same ending: full opacity at the first frame, a fade from 12 frames
    // before the end, and nothing at the end. For 51 to 81 the fade starts at 69, for 82 to 112 at
    // 100. The key at the first frame matters most for the second range, since the bubble has just
    // faded out at 81.
    for (auto [first, last] : {std::pair{51, 81}, std::pair{82, THOUGHT_FRAMES}}) {
        auto full = key("bubble", first), fade = key("bubble", last - 12, Ease::EaseInOut),
             gone = key("bubble", last);
        full.alpha = 1, fade.alpha = 1, gone.alpha = 0, gone.scaleX = 1.3, gone.scaleY = 1.3;
        keys.insert(keys.end(), {full, fade, gone});
    }
    design.keyframes = keys;
    return design;
}

void drawForfeitBand(pf::Graphics& g, const Palette& p) {
    g.beginGradientFill(pf::GradientType::Linear, {p.primary, p.dark, p.primary}, {0.9, 0.9, 0.9},
                        {0, 128, 255}, pf::Matrix::gradientBox(860, 88, 90, -430, -44));
    g.drawRect(-430, -44, 860, 88);
    g.endFill();
}

// The palette sets just the two colours that the band's drawing reads.
ClipDesign forfeitDesign() {
    ClipDesign design;
    design.totalFrames = FORFEIT_FRAMES;
    design.palette.primary = 0xFF3333;
    design.palette.dark = 0x360A0A;
    PartDesign title;
    title.name = "titleText";
    title.x = CENTRE_X;
    title.y = 26;
    title.make = [] {
        auto holder = std::make_shared<pf::Sprite>();
        auto field = captionField({.font = "Audiowide",
                                   .size = 40,
                                   .color = 0xFFFFFF,
                                   .x = -300,
                                   .width = 600,
                                   .height = 52,
                                   .halo = true});
        field->setName("coreText");
        holder->addChild(field);
        return holder;
    };
    // Only the band has keyframes here; the title has none, so the opening and closing of the band
    // do not carry it along.
    design.parts = {drawn("laserBackground", drawForfeitBand, CENTRE_X, 48), title};
    auto open = key("laserBackground", 1, Ease::EaseOut), opened = key("laserBackground", 10),
         closing = key("laserBackground", 86, Ease::EaseInOut),
         closed = key("laserBackground", FORFEIT_FRAMES);
    // The band opens sideways from 43 of its 860 units and closes vertically down to about 4 of
    // its 88.
    open.scaleX = 0.05, open.alpha = 0.3;
    opened.scaleX = 1, opened.alpha = 1;
    closing.scaleX = 1, closing.alpha = 1;
    closed.scaleY = 0.05, closed.alpha = 0;
    design.keyframes = {open, opened, closing, closed};
    return design;
}

} // namespace

// These strings are the class names by which the library creates the clips and looks up their art.
void registerBannerArt() {
    defineClip("beginMatchScreen", beginMatchDesign);
    defineClip("endMatchScreen", endMatchDesign);
    defineClip("thoughtIcon", thoughtDesign);
    defineClip("forfeitNotifier", forfeitDesign);
}

} // namespace vz::art
