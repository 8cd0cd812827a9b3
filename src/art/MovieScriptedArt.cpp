#include "art/ArtLibrary.hpp"
#include "art/MotionPresets.hpp"
#include "art/MovieArt.hpp"
#include "art/MovieScene.hpp"
#include "art/PartBuilders.hpp"

#include <cmath>
#include <numbers>

// The movies whose scripts the effects hold, and the clips those scripts drive.
namespace vz::art::movie {

namespace pf = vz::platform;
namespace mf = movieframes;

namespace {

void push(ClipDesign& design, std::vector<Keyframe> keys) {
    design.keyframes.insert(design.keyframes.end(), keys.begin(), keys.end());
}

// A caption that stays up to its last frame, for a movie that holds there.
void addHeldCaption(ClipDesign& design, const std::string& name, int first, int last,
                    const std::string& text, double y) {
    CaptionStyle style{.size = 26,
                       .color = 0xFFEE99,
                       .x = 30,
                       .y = y,
                       .width = W - 60,
                       .height = 40,
                       .halo = true};
    design.parts.push_back(spanned(textPart(name, style, text), first, last));
    push(design, {fade(name, first, 0), fade(name, first + 15, 1), fade(name, last, 1)});
}

void polygon(pf::Graphics& g, std::initializer_list<std::pair<double, double>> points) {
    bool first = true;
    for (auto [x, y] : points) {
        if (first) {
            g.moveTo(x, y);
        } else {
            g.lineTo(x, y);
        }
        first = false;
    }
}

// A pilot's head and shoulders on a hologram panel, the mouth left to its own clip.
void drawBust(pf::Graphics& g, std::uint32_t skin, std::uint32_t hair, std::uint32_t suit) {
    g.beginFill(suit);
    polygon(g, {{-120, 170}, {-90, 90}, {-30, 70}, {30, 70}, {90, 90}, {120, 170}});
    g.endFill();
    g.beginFill(skin);
    g.drawRect(-18, 40, 36, 40);
    g.endFill();
    g.beginFill(skin);
    g.drawEllipse(-55, -80, 110, 140);
    g.endFill();
    g.beginFill(hair);
    polygon(g, {{-62, 0},
                {-66, -60},
                {-30, -98},
                {30, -100},
                {66, -60},
                {62, 10},
                {48, -50},
                {0, -62},
                {-48, -50},
                {-62, 0}});
    g.endFill();
    g.beginFill(0x101020);
    g.drawEllipse(-34, -22, 22, 10);
    g.drawEllipse(12, -22, 22, 10);
    g.endFill();
    g.beginFill(0xFFFFFF, 0.8);
    g.drawCircle(-22, -18, 2.5);
    g.drawCircle(24, -18, 2.5);
    g.endFill();
}

void drawPanel(pf::Graphics& g, const Palette&) {
    g.beginFill(0x000000, 0.75);
    g.drawRect(0, 0, W, H);
    g.endFill();
    g.lineStyle(3, 0xCC99FF, 0.9);
    g.drawRoundRect(60, 40, W - 120, 380, 20);
    g.lineStyle(1, 0xCC99FF, 0.2);
    for (double y = 50; y < 420; y += 6) {
        g.moveTo(64, y);
        g.lineTo(W - 64, y);
    }
    g.lineStyle();
}

struct Shape {
    const char* label;
    double width, height;
    int frames;
    bool holds = false;
};

// A mouth clip: frame 1 at rest (held), then one short run of frames per shape, each running on
// into the next unless it holds.
ClipDesign mouthDesign(const std::vector<Shape>& shapes, const char* restLabel,
                       std::uint32_t lips) {
    ClipDesign design;
    auto lipsOf = [lips](double w, double h) {
        return [=](pf::Graphics& g, const Palette&) {
            g.lineStyle(2, 0x330011);
            g.beginFill(lips);
            g.drawEllipse(-w / 2, -h / 2 - 2, w, h + 4);
            g.endFill();
            g.lineStyle();
            if (h > 3) {
                g.beginFill(0x220008);
                g.drawEllipse(-w / 2 + 3, -h / 2, w - 6, h);
                g.endFill();
            }
        };
    };
    SegmentDesign rest{1, 1, {}, SegmentEnd::Stop, {}};
    if (*restLabel) rest.labels = {restLabel};
    design.segments.push_back(rest);
    design.parts.push_back(spanned(drawn("mouth_rest", lipsOf(30, 2)), 1, 1));
    int first = 2;
    for (const auto& shape : shapes) {
        const int last = first + shape.frames - 1;
        design.segments.push_back(
            {first, last, {shape.label}, shape.holds ? SegmentEnd::Stop : SegmentEnd::Next, {}});
        design.parts.push_back(
            spanned(drawn(std::string("mouth_") + shape.label, lipsOf(shape.width, shape.height)),
                    first, last));
        first = last + 1;
    }
    design.totalFrames = first - 1;
    return design;
}

// Eight shapes of three frames; after the last the clip comes round to frame 1, "start", and
// rests there.
ClipDesign mainMouthDesign() {
    return mouthDesign({{"T", 30, 8, 3},
                        {"AW", 26, 22, 3},
                        {"K", 32, 10, 3},
                        {"E", 38, 8, 3},
                        {"S", 36, 4, 3},
                        {"o", 18, 18, 3},
                        {"r", 22, 12, 3},
                        {"Tt", 30, 6, 3}},
                       "start", 0xCC6688);
}

// The side mouth rests on frame 1 and closes on "start", its frame 23.
ClipDesign sideMouthDesign() {
    return mouthDesign({{"Who", 16, 16, 5},
                        {"I", 30, 14, 5},
                        {"Ss", 34, 4, 5},
                        {"it", 28, 8, 6},
                        {"start", 26, 2, 1, true}},
                       "", 0x8844AA);
}

ClipDesign sideBustDesign() {
    ClipDesign design;
    design.parts = {
        drawn("bust",
              [](pf::Graphics& g, const Palette&) { drawBust(g, 0x9A88B0, 0x1A0A2A, 0x331155); }),
        nested("sideMouth", "zavizodaSideMouth", 0, 32)};
    return design;
}

ClipDesign chatterFlipDesign() {
    ClipDesign design;
    design.totalFrames = 12;
    design.parts = {drawn("static", [](pf::Graphics& g, const Palette&) {
        g.beginFill(0xCC99FF, 0.35);
        for (int i = 0; i < 9; ++i) {
            g.drawRect(-90 + (i * 37) % 60, -100 + i * 24, 90 + (i * 53) % 80, 4 + i % 3);
        }
        g.endFill();
    })};
    for (int f = 1; f <= 12; f += 2) {
        push(design, {fade("static", f, f % 4 == 1 ? 1.0 : 0.3)});
    }
    return design;
}

ClipDesign heartDesign() {
    ClipDesign design;
    design.parts = {drawn("heart", [](pf::Graphics& g, const Palette&) {
        g.beginFill(0xFF3366, 0.3);
        g.drawCircle(0, 0, 60);
        g.endFill();
        g.lineStyle(3, 0x660022);
        g.beginFill(0xFF3366);
        g.moveTo(0, 36);
        g.curveTo(-60, -6, -32, -34);
        g.curveTo(-12, -50, 0, -20);
        g.curveTo(12, -50, 32, -34);
        g.curveTo(60, -6, 0, 36);
        g.endFill();
        g.lineStyle();
    })};
    return design;
}

ClipDesign cubeDesign() {
    ClipDesign design;
    design.parts = {drawn("cube", [](pf::Graphics& g, const Palette&) {
        g.beginFill(0x33CCFF, 0.3);
        g.drawCircle(0, 0, 60);
        g.endFill();
        g.lineStyle(3, 0x003355);
        g.beginFill(0x66DDFF);
        polygon(g, {{0, -40}, {36, -20}, {0, 0}, {-36, -20}, {0, -40}});
        g.endFill();
        g.beginFill(0x2299CC);
        polygon(g, {{-36, -20}, {0, 0}, {0, 42}, {-36, 22}, {-36, -20}});
        g.endFill();
        g.beginFill(0x11668A);
        polygon(g, {{36, -20}, {0, 0}, {0, 42}, {36, 22}, {36, -20}});
        g.endFill();
        g.lineStyle();
    })};
    return design;
}

ClipDesign runeRingDesign() {
    ClipDesign design;
    design.parts = {drawn("rune", [](pf::Graphics& g, const Palette&) {
        g.lineStyle(6, 0x66FFCC, 0.9);
        g.drawCircle(0, 0, 200);
        g.lineStyle(2, 0x66FFCC, 0.7);
        g.drawCircle(0, 0, 170);
        for (int i = 0; i < 12; ++i) {
            const double a = i * std::numbers::pi / 6;
            const double x = 185 * std::cos(a), y = 185 * std::sin(a);
            g.moveTo(x - 8, y - 8);
            g.lineTo(x + 8, y + 8);
            g.moveTo(x + 8, y - 8);
            g.lineTo(x, y);
        }
        g.lineStyle();
    })};
    return design;
}

ClipDesign explosionBallDesign() {
    ClipDesign design;
    design.totalFrames = 6;
    const std::uint32_t colours[] = {0xFFAA33, 0xFF6633, 0xFFDD66, 0xFF3322, 0xFFFFAA};
    for (int f = 2; f <= 6; ++f) {
        design.segments.push_back({f, f, {}, SegmentEnd::Stop, {}});
        const double size = 14 + f * 5;
        const std::uint32_t colour = colours[f - 2];
        design.parts.push_back(spanned(drawn("ball" + std::to_string(f - 1),
                                             [size, colour](pf::Graphics& g, const Palette&) {
                                                 g.beginFill(colour, 0.5);
                                                 g.drawCircle(0, 0, size * 1.4);
                                                 g.endFill();
                                                 g.beginFill(colour);
                                                 g.drawCircle(0, 0, size);
                                                 g.endFill();
                                                 g.beginFill(0xFFFFEE);
                                                 g.drawCircle(-size * 0.2, -size * 0.2, size * 0.4);
                                                 g.endFill();
                                             }),
                                       f, f));
    }
    return design;
}

void drawJet(pf::Graphics& g, const Palette&) {
    g.beginFill(0xFFAA33, 0.7);
    polygon(g, {{-30, -3}, {-60, 0}, {-30, 3}});
    g.endFill();
    g.lineStyle(1.5, 0x111111);
    g.beginFill(0x667788);
    polygon(g, {{30, 0}, {-24, -6}, {-30, 0}, {-24, 6}, {30, 0}});
    polygon(g, {{4, -2}, {-12, -22}, {-18, -22}, {-10, -2}});
    polygon(g, {{4, 2}, {-12, 22}, {-18, 22}, {-10, 2}});
    g.endFill();
    g.lineStyle();
}

// Four flights across the sky, each ending on a frame where the fighter draws its next.
ClipDesign fighterDesign() {
    ClipDesign design;
    design.totalFrames = mf::FIGHTER_FLIGHT_ENDS[3];
    const char* labels[] = {"a", "b", "c", "d"};
    struct Path {
        double x0, y0, x1, y1, turn;
    };
    const Path paths[] = {{-80, 90, W + 80, 60, 0},
                          {W + 80, 160, -80, 110, 180},
                          {-80, 300, W + 80, 20, -20},
                          {W + 80, 40, -80, 240, 165}};
    design.parts = {drawn("jet", drawJet)};
    int first = 1;
    for (int i = 0; i < 4; ++i) {
        const int last = mf::FIGHTER_FLIGHT_ENDS[i];
        design.segments.push_back({first, last, {labels[i]}, SegmentEnd::Next, {}});
        Keyframe from = key("jet", first), to = key("jet", last);
        from.dx = paths[i].x0, from.dy = paths[i].y0, from.rotation = paths[i].turn;
        to.dx = paths[i].x1, to.dy = paths[i].y1, to.rotation = paths[i].turn;
        push(design, {from, to});
        first = last + 1;
    }
    return design;
}

ClipDesign blockDesign() {
    ClipDesign design;
    design.totalFrames = 40;
    design.parts = {drawn("stone", [](pf::Graphics& g, const Palette&) {
        g.lineStyle(2, 0x0A2A22);
        g.beginFill(0x3A6A5A);
        g.drawRect(-30, -22, 60, 44);
        g.endFill();
        g.lineStyle(1, 0x99FFCC, 0.6);
        g.moveTo(-22, -8);
        g.lineTo(10, -8);
        g.moveTo(-22, 4);
        g.lineTo(22, 4);
        g.lineStyle();
    })};
    Keyframe a = key("stone", 1, Ease::EaseInOut), b = key("stone", 20, Ease::EaseInOut),
             c = key("stone", 40);
    a.dy = 0, b.dy = -16, c.dy = 0;
    a.rotation = -4, b.rotation = 4, c.rotation = -4;
    push(design, {a, b, c});
    return design;
}

ClipDesign sparkLineDesign() {
    ClipDesign design;
    design.totalFrames = mf::SPARK_LINE_LOOP_END;
    design.parts = {drawn("trace",
                          [](pf::Graphics& g, const Palette&) {
                              g.lineStyle(2, 0x66FFFF, 0.3);
                              g.moveTo(0, 0);
                              g.lineTo(300, 0);
                              g.lineStyle();
                          }),
                    drawn("spark", [](pf::Graphics& g, const Palette&) {
                        g.beginFill(0x66FFFF, 0.4);
                        g.drawCircle(0, 0, 12);
                        g.endFill();
                        g.beginFill(0xFFFFFF);
                        g.drawCircle(0, 0, 4);
                        g.endFill();
                    })};
    Keyframe s0 = key("spark", 1), s1 = key("spark", mf::SPARK_LINE_LOOP_START),
             s2 = key("spark", mf::SPARK_LINE_LOOP_END);
    s0.dx = 0, s1.dx = 0, s2.dx = 300;
    Keyframe t0 = key("trace", 1), t1 = key("trace", mf::SPARK_LINE_LOOP_START);
    t0.scaleX = 0.01, t1.scaleX = 1;
    push(design, {s0, s1, s2, t0, t1});
    return design;
}

ClipDesign risingSparkDesign() {
    ClipDesign design;
    design.totalFrames = mf::RISING_SPARK_END;
    design.parts = {drawn("ember", [](pf::Graphics& g, const Palette&) {
        g.beginFill(0xFFCC33, 0.4);
        g.drawCircle(0, 0, 9);
        g.endFill();
        g.beginFill(0xFFFFAA);
        g.drawCircle(0, 0, 3.5);
        g.endFill();
    })};
    Keyframe a = key("ember", 1), b = key("ember", mf::RISING_SPARK_END);
    a.dy = 0, a.alpha = 1, a.dx = 0;
    b.dy = -340, b.alpha = 0.1, b.dx = 30;
    push(design, {a, b});
    return design;
}

void drawFlame(pf::Graphics& g, double x, double y) {
    g.beginFill(0xFF5522, 0.85);
    g.moveTo(x - 16, y);
    g.curveTo(x - 18, y - 26, x - 4, y - 44);
    g.curveTo(x - 2, y - 26, x + 6, y - 30);
    g.curveTo(x + 16, y - 14, x + 16, y);
    g.lineTo(x - 16, y);
    g.endFill();
    g.beginFill(0xFFDD55, 0.9);
    g.moveTo(x - 8, y);
    g.curveTo(x - 8, y - 14, x - 2, y - 22);
    g.curveTo(x + 8, y - 10, x + 8, y);
    g.lineTo(x - 8, y);
    g.endFill();
}

ClipDesign smokerDesign() {
    return ClipDesign{};
}

} // namespace

ClipDesign introZavizodaDesign(const Story& s, int frames) {
    ClipDesign design;
    design.totalFrames = frames;
    addIntroScene(design, s, 1, 700, false);
    design.parts.push_back(drawn("panel", drawPanel));
    design.parts.push_back(drawn(
        "zavizodaBust",
        [](pf::Graphics& g, const Palette&) { drawBust(g, 0xE8C8B0, 0x6633AA, 0x442266); }, 250,
        230));
    design.parts.push_back(nested("zavizodaMouth", "zavizodaMainMouth", 250, 262));
    design.parts.push_back(nested("sideBust", "zavizodaSideBust", 500, 230, 0.8));
    design.parts.push_back(
        spanned(nested("chatterFlip", "zavizodaChatterFlip", 500, 230), 3800, 4720));
    // The transmission opens after the opening scene and closes before the launch; Zavizoda
    // moves aside while the echo speaks.
    push(design, {fade("panel", 1, 0), fade("panel", 720, 0), fade("panel", 760, 1),
                  fade("panel", 5300, 1), fade("panel", 5340, 0)});
    for (const char* part : {"zavizodaBust", "zavizodaMouth"}) {
        push(design, {at(part, 1, 0, 0, 0), at(part, 720, 0, 0, 0), at(part, 760, 0, 0, 1),
                      at(part, 3790, 0, 0, 1), at(part, 3820, -80, 0, 1), at(part, 4720, -80, 0, 1),
                      at(part, 4750, 0, 0, 1), at(part, 5300, 0, 0, 1), at(part, 5340, 0, 0, 0)});
    }
    push(design, {fade("sideBust", 1, 0), fade("sideBust", 3800, 0), fade("sideBust", 3830, 1),
                  fade("sideBust", 4700, 1), fade("sideBust", 4730, 0)});
    push(design, {at("hero", 5340, 0, 0, 1), at("hero", 5420, 0, 20, 1),
                  at("hero", 5600, 0, -700, 1, Ease::Linear)});
    addBlast(design, "launch", 5420, 5480, 190, GROUND - 10, 110, 0xCC99FF);
    addCaptions(design,
                {{760, 1100, "INCOMING TRANSMISSION"},
                 {1150, 1550, "UNIVERCITY TOWERS, CHANNEL NINE. THE SAME SIGNAL, OVER AND OVER."},
                 {1600, 2000, "A VOICE. A FACE. HER FACE."},
                 {2050, 2330, "ZAVIZODA OPENS THE CHANNEL."},
                 {2350, 2440, "ZAVIZODA: THAT SIGNAL IS MINE."},
                 {2470, 2710, "I WROTE IT WHEN THE TOWERS WERE NEW."},
                 {2740, 3095, "WHOEVER SENDS IT HAS STOLEN MY VOICE."},
                 {3110, 3560, "AND WHOEVER STOLE MY VOICE CAN SPELL."},
                 {3570, 3790, "SO I WILL OUT-SPELL THEM."},
                 {3970, 4310, "THE ECHO: WHO IS IT THAT CALLS?"},
                 {4380, 4705, "THE ECHO: IT IS YOU. IT WAS ALWAYS YOU."},
                 {4740, 5075, "ZAVIZODA: NOT FOR LONG."},
                 {5105, 5280, "MEET ME IN THE ARENA."}});
    addTitle(design, 5480, frames - 2, s.pilot, s.subtitle, s.colour);
    addCurtain(design);
    return design;
}

ClipDesign victoryZavizodaDesign(const Story& s, int frames) {
    ClipDesign design;
    design.totalFrames = frames;
    addVictoryScene(design, s, 1, 520, false);
    // The burning towers: nine smoke generators over the wreck and the skyline.
    const std::pair<double, double> smokers[] = {{420, 300}, {560, 430}, {620, 250},
                                                 {80, 280},  {470, 440}, {660, 420},
                                                 {600, 440}, {500, 420}, {540, 430}};
    for (int i = 0; i < 9; ++i) {
        design.parts.push_back(nested("smoker" + std::to_string(i + 1), "zavizodaSmoker",
                                      smokers[i].first, smokers[i].second));
    }
    std::vector<std::pair<double, double>> flames(std::begin(smokers), std::end(smokers));
    design.parts.push_back(spanned(drawn("embers",
                                         [flames](pf::Graphics& g, const Palette&) {
                                             g.beginFill(0xFF6622, 0.6);
                                             g.drawEllipse(430, 410, 240, 50);
                                             g.endFill();
                                             g.beginFill(0xFFCC33, 0.7);
                                             g.drawEllipse(480, 425, 140, 24);
                                             g.endFill();
                                             for (auto [x, y] : flames) {
                                                 drawFlame(g, x, y);
                                             }
                                         }),
                                   400, frames));
    for (int f = 400; f <= frames; f += 6) {
        push(design, {fade("embers", f, (f / 6) % 2 ? 0.7 : 1.0)});
    }
    addCaptions(design, {{560, 760, "THE TOWERS OF THE UNIVERCITY BURN."},
                         {790, 960, "THE SIGNAL IS SILENT AT LAST."}});
    addTitle(design, 980, frames - 2, "VICTORY", s.pilot + ": " + s.subtitle, s.colour);
    addCurtain(design);
    return design;
}

ClipDesign victoryDuruvuDesign(const Story& s, int frames) {
    ClipDesign design;
    design.totalFrames = frames;
    // The heart's ending, then the cube's, then the close that both reach.
    design.segments = {{mf::DURUVU_CHOICE_WAIT + 1,
                        mf::DURUVU_FIRST_ENDING_LAST,
                        {"useHeart"},
                        SegmentEnd::Next,
                        {}},
                       {mf::DURUVU_FIRST_ENDING_LAST + 1,
                        mf::DURUVU_THE_END - 1,
                        {"useCube"},
                        SegmentEnd::Next,
                        {}},
                       {mf::DURUVU_THE_END, frames, {"theEnd"}, SegmentEnd::Next, {}}};
    addVictoryScene(design, s, 1, 700, false);
    const int heart = mf::DURUVU_CHOICE_WAIT + 1, cube = mf::DURUVU_FIRST_ENDING_LAST + 1;
    const int end = mf::DURUVU_THE_END;
    // The fallen rival stays gone in every ending.
    push(design, {fade("rival", heart, 0), fade("rival", cube, 0), fade("rival", end, 0)});
    design.parts.push_back(
        spanned(nested("useHeart", "duruvuHeart", 330, 250), mf::DURUVU_CHOICE_SHOWN, heart + 90));
    design.parts.push_back(
        spanned(nested("useCube", "duruvuCube", 480, 250), mf::DURUVU_CHOICE_SHOWN, heart + 90));
    for (const char* part : {"useHeart", "useCube"}) {
        push(design, {at(part, mf::DURUVU_CHOICE_SHOWN, 0, 140, 0, Ease::EaseOut),
                      at(part, mf::DURUVU_CHOICE_SHOWN + 40, 0, 0, 1),
                      at(part, mf::DURUVU_CHOICE_WAIT, 0, -10, 1)});
    }
    // Taken, the heart flies into the robot's chest; the cube is left to fade.
    push(design, {at("useHeart", heart, 0, 0, 1, Ease::EaseInOut),
                  at("useHeart", heart + 90, HERO_X - 330, GROUND - 130 - 250, 0),
                  fade("useCube", heart, 1), fade("useCube", heart + 40, 0)});
    addHeldCaption(design, "choice", 800, mf::DURUVU_CHOICE_WAIT, "TAKE THE HEART, OR THE CUBE?",
                   60);
    addBlast(design, "heartGlow", heart + 80, heart + 200, 190, GROUND - 130, 120, 0xFF3366);
    std::vector<Caption> lines = {
        {heart + 100, heart + 400, "DURUVU TAKES THE HEART."},
        {heart + 420, heart + 760, "THE OLD MACHINE BEATS WITH IT."},
        {heart + 780, mf::DURUVU_FIRST_ENDING_LAST - 10, "A SOLDIER LEARNS TO STOP."}};
    // The rune flicker belongs to the cube's ending: its frames lie in that ending's stretch.
    design.parts.push_back(spanned(nested("cubeOpen", "duruvuCube", 360, 260), cube, end - 1));
    push(design, {at("cubeOpen", cube, 0, 0, 1), at("cubeOpen", cube + 15, 0, -20, 1),
                  at("cubeOpen", end - 1, 0, -20, 0.4)});
    design.parts.push_back(spanned(nested("runeRing", "duruvuRuneRing", 360, 260), cube, end - 1));
    design.parts.push_back(
        spanned(nested("runeRing1", "duruvuRuneRing", 360, 260, 0.7), cube, end - 1));
    // The rings are dark but for the flicker, where the script sets them after the pose.
    for (const char* ring : {"runeRing", "runeRing1"}) {
        push(design, {fade(ring, cube, 0), fade(ring, mf::DURUVU_RUNES_LIT, 0),
                      fade(ring, mf::DURUVU_RUNES_LAST + 1, 0), fade(ring, end - 1, 0)});
    }
    lines.push_back({cube + 40, end - 5, "DURUVU TAKES THE CUBE. OLD RUNES WAKE."});
    // The close: the robot walks off into the dawn.
    push(design, {at("hero", end, 0, 0, 1), at("hero", end + 600, 640, 0, 1, Ease::Linear)});
    lines.push_back({end + 50, end + 500, "THE WAR IS OVER."});
    lines.push_back({end + 540, end + 1000, "DURUVU WALKS HOME."});
    addCaptions(design, lines);
    addTitle(design, end + 1050, frames - 2, s.pilot, s.subtitle, s.colour);
    addCurtain(design);
    return design;
}

ClipDesign introDuruvuDesign(const Story& s, int frames) {
    ClipDesign design;
    design.totalFrames = frames;
    addIntroScene(design, s, 1, frames);
    design.parts.push_back(nested("fighter1", "duruvuFighter", 0, 0));
    design.parts.push_back(nested("fighter2", "duruvuFighter", 0, 60, 0.7));
    // Flak bursting in the sky, a new drawing each time.
    const int bursts[][3] = {{30, 60, 120}, {90, 120, 560}, {150, 185, 300}, {230, 260, 620}};
    int n = 0;
    for (const auto& b : bursts) {
        const std::string name = "flak" + std::to_string(++n);
        design.parts.push_back(
            spanned(nested(name, "duruvuExplosionBall", b[2], 80 + 30 * n), b[0], b[1]));
        Keyframe from = key(name, b[0], Ease::EaseOut), to = key(name, b[1]);
        from.scaleX = from.scaleY = 0.3, to.scaleX = to.scaleY = 1.6, to.alpha = 0;
        push(design, {from, to});
    }
    return design;
}

ClipDesign introDizadeviDesign(const Story& s, int frames) {
    ClipDesign design;
    design.totalFrames = frames;
    addIntroScene(design, s, 1, frames);
    const std::pair<double, double> blocks[] = {{90, 90},   {200, 150}, {330, 70},
                                                {460, 130}, {590, 80},  {660, 190}};
    int n = 0;
    for (auto [x, y] : blocks) {
        ++n;
        design.parts.push_back(
            nested("block" + std::to_string(n), "dizadeviBlock", x, y, 0.6 + 0.1 * (n % 3)));
    }
    return design;
}

ClipDesign victoryDizadeviDesign(const Story& s, int frames) {
    ClipDesign design;
    design.totalFrames = frames;
    addVictoryScene(design, s, 1, frames);
    for (int n = 1; n <= 5; ++n) {
        PartDesign line = spanned(nested("sparkLine" + std::to_string(n), "dizadeviSparkLine",
                                         RIVAL_X, GROUND - 60 - 30 * n),
                                  150, frames);
        line.rotation = 180 + (n - 3) * 12;
        design.parts.push_back(line);
    }
    return design;
}

ClipDesign victoryZanwuDesign(const Story& s, int frames) {
    ClipDesign design;
    design.totalFrames = frames;
    addVictoryScene(design, s, 1, frames);
    for (int n = 1; n <= 8; ++n) {
        design.parts.push_back(
            spanned(nested("spark" + std::to_string(n), "zanwuRisingSpark", 60 + n * 75, GROUND),
                    140, frames));
    }
    return design;
}

void registerScriptedMovieClips() {
    defineClip("zavizodaMainMouth", mainMouthDesign);
    defineClip("zavizodaSideMouth", sideMouthDesign);
    defineClip("zavizodaSideBust", sideBustDesign);
    defineClip("zavizodaChatterFlip", chatterFlipDesign);
    defineClip("zavizodaSmoker", smokerDesign);
    defineClip("duruvuHeart", heartDesign);
    defineClip("duruvuCube", cubeDesign);
    defineClip("duruvuRuneRing", runeRingDesign);
    defineClip("duruvuExplosionBall", explosionBallDesign);
    defineClip("duruvuFighter", fighterDesign);
    defineClip("dizadeviBlock", blockDesign);
    defineClip("dizadeviSparkLine", sparkLineDesign);
    defineClip("zanwuRisingSpark", risingSparkDesign);
}

} // namespace vz::art::movie
