/*
 * Assembles scenery, actors, text and effects for the cutscenes by appending parts and keyframes
 * to a ClipDesign that the caller owns. Keys find their part by name, so names have to be unique
 * within a design; captions number themselves for that reason, while the title and the curtain use
 * fixed names and suit one call per design. Drawing lambdas copy their settings, since they
 * outlive the call. addCurtain reads totalFrames, so the length must be set before it, and callers
 * add it last so that its black covers the rest.
 */
#include "art/MovieScene.hpp"

#include "art/PartBuilders.hpp"
#include "platform/library.hpp"
#include "platform/sprite.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vz::art::movie {

namespace pf = vz::platform;

namespace {

// Longest fade of a caption, in frames; short captions get less.
constexpr int FADE = 8;

void drawSky(pf::Graphics& g, const Setting& s) {
    g.beginGradientFill(pf::GradientType::Linear, {s.skyTop, s.skyBottom}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(W, GROUND, 90, 0, 0));
    g.drawRect(0, 0, W, GROUND);
    g.endFill();
    // Stars on a fixed pattern.
    g.beginFill(0xFFFFFF, 0.6);
    // Positions are remainders of the index, so the stars keep their places at each drawing: star
    // 5 sits at x 66.5, y 194.5. They stay in the upper half of the sky, and one in three is
    // larger.
    for (int i = 0; i < 40; ++i) {
        const double x = std::fmod(i * 157.3, W), y = std::fmod(i * 83.9, GROUND * 0.5);
        g.drawCircle(x, y, i % 3 ? 1 : 1.8);
    }
    g.endFill();
}

void drawCity(pf::Graphics& g, const Setting& s) {
    g.beginFill(s.city);
    double x = 0;
    for (int i = 0; x < W; ++i) {
        const double w = 30 + (i * 37) % 50, h = 60 + (i * 71) % 150;
        g.drawRect(x, GROUND - h, w, h);
        x += w + 4;
    }
    g.endFill();
    g.beginFill(s.glow, 0.7);
    // Walks the same row again, so the width, height and step formulas must match the first pass
    // or the windows leave their walls. Building 0 is 30 wide and 60 high; it gets right-hand
    // windows at y 400 and 436 and none on the left.
    x = 0;
    for (int i = 0; x < W; ++i) {
        const double w = 30 + (i * 37) % 50, h = 60 + (i * 71) % 150;
        for (double wy = GROUND - h + 10; wy < GROUND - 12; wy += 18) {
            if ((i + int(wy)) % 3 == 0) g.drawRect(x + 6, wy, 5, 6);
            if ((i * 7 + int(wy)) % 4 == 0) g.drawRect(x + w - 12, wy, 5, 6);
        }
        x += w + 4;
    }
    g.endFill();
}

void drawFloor(pf::Graphics& g, const Setting& s) {
    g.beginGradientFill(pf::GradientType::Linear, {s.floor, 0x000000}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(W, H - GROUND, 90, 0, GROUND));
    g.drawRect(0, GROUND, W, H - GROUND);
    g.endFill();
    g.lineStyle(2, s.glow, 0.6);
    g.moveTo(0, GROUND);
    g.lineTo(W, GROUND);
    g.lineStyle(1, s.glow, 0.25);
    for (int i = -6; i <= 6; ++i) {
        g.moveTo(W / 2 + i * 40, GROUND);
        g.lineTo(W / 2 + i * 160, H);
    }
    g.lineStyle();
}

} // namespace

// Added back to front: the sky fills the area the city stands in, so it has to come first.
void addSetting(ClipDesign& design, const Setting& setting) {
    design.parts.push_back(
        drawn("sky", [setting](pf::Graphics& g, const Palette&) { drawSky(g, setting); }));
    design.parts.push_back(
        drawn("city", [setting](pf::Graphics& g, const Palette&) { drawCity(g, setting); }));
    design.parts.push_back(
        drawn("floor", [setting](pf::Graphics& g, const Palette&) { drawFloor(g, setting); }));
}

// The body sits inside a holder because keyframes act on the part itself; the fitting done on the
// body is then left alone by the animation.
PartDesign robot(std::string name, std::string className, double x, double height,
                 bool facingLeft) {
    PartDesign part;
    part.name = std::move(name);
    part.x = x;
    part.y = GROUND;
    part.creates = {className};
    part.make = [className, height, facingLeft]() -> pf::DisplayObjectPtr {
        auto holder = std::make_shared<pf::Sprite>();
        auto body = pf::Library::create(className);
        // The failure comes when the part is made, not when the design is built.
        if (!body) {
            throw std::invalid_argument("movie part needs the unknown robot class '" + className +
                                        "'");
        }
        // Measured before scaling. Bounds of x -20, y -100, 60 by 115 at height 230 give scale 2,
        // and offsets of -20 and -30 then centre the body and put its feet at 0. Mirrored, the x
        // offset is +20. A height of zero falls back to scale 1 instead of dividing by it.
        auto b = body->getBounds(body.get());
        const double scale = b.height > 0 ? height / b.height : 1;
        body->setScaleY(scale);
        body->setScaleX(facingLeft ? -scale : scale);
        body->setX((facingLeft ? 1 : -1) * (b.x + b.width / 2) * scale);
        body->setY(-(b.y + b.height) * scale);
        body->setName("body");
        holder->addChild(body);
        return holder;
    };
    return part;
}

Keyframe at(const std::string& part, int frame, double dx, double dy, double alpha, Ease ease) {
    Keyframe k = key(part, frame, ease);
    k.dx = dx;
    k.dy = dy;
    k.alpha = alpha;
    return k;
}

void addCaptions(ClipDesign& design, const std::vector<Caption>& captions, double y) {
    // Numbered on from the captions the design already has.
    int n = static_cast<int>(
        std::count_if(design.parts.begin(), design.parts.end(),
                      [](const PartDesign& p) { return p.name.rfind("caption", 0) == 0; }));
    for (const auto& c : captions) {
        const std::string name = "caption" + std::to_string(++n);
        CaptionStyle style{.font = "Aldrich",
                           .size = 24,
                           .color = 0xFFFFFF,
                           .x = 30,
                           .y = y,
                           .width = W - 60,
                           .height = 64,
                           .halo = true};
        design.parts.push_back(spanned(textPart(name, style, c.text, true), c.first, c.last));
        // At most a third of the span, so that the fade-in ends before the fade-out starts: 12
        // frames between first and last give 4 instead of 8. Below 3 the fade has no length.
        const int fade = std::min(FADE, (c.last - c.first) / 3);
        // The line slides up 8 while appearing but fades out in place.
        design.keyframes.push_back(at(name, c.first, 0, 8, 0));
        design.keyframes.push_back(at(name, c.first + fade, 0, 0, 1));
        design.keyframes.push_back(at(name, c.last - fade, 0, 0, 1));
        design.keyframes.push_back(at(name, c.last, 0, 0, 0));
    }
}

void addTitle(ClipDesign& design, int first, int last, const std::string& title,
              const std::string& subtitle, std::uint32_t colour) {
    CaptionStyle big{.font = "Audiowide",
                     .size = 56,
                     .color = 0xFFFFFF,
                     .x = 0,
                     .y = 170,
                     .width = W,
                     .height = 80,
                     .halo = true};
    CaptionStyle small{.font = "Aldrich",
                       .size = 24,
                       .color = colour,
                       .x = 0,
                       .y = 250,
                       .width = W,
                       .height = 40,
                       .halo = true};
    design.parts.push_back(spanned(textPart("titleText", big, title), first, last));
    design.parts.push_back(spanned(textPart("subtitleText", small, subtitle), first, last));
    // The subtitle waits one and a half rises before it fades in. Over frames 1 to 200 the title
    // is up at 21 and the subtitle comes in from 31 to 51; the min with last keeps that key inside
    // a short span.
    const int rise = std::min(20, (last - first) / 3);
    design.keyframes.insert(design.keyframes.end(),
                            {at("titleText", first, 0, 30, 0, Ease::EaseOut),
                             at("titleText", first + rise, 0, 0, 1), at("titleText", last, 0, 0, 1),
                             at("subtitleText", first, 0, 0, 0),
                             at("subtitleText", first + rise + rise / 2, 0, 0, 0),
                             at("subtitleText", std::min(last, first + 2 * rise + 10), 0, 0, 1),
                             at("subtitleText", last, 0, 0, 1)});
}

void addBeam(ClipDesign& design, const std::string& name, int first, int last, double x0, double y0,
             double x1, double y1, std::uint32_t colour) {
    // Drawn along +x from the origin and then turned towards the target, so that scaleX lengthens
    // it from its starting point.
    const double length = std::hypot(x1 - x0, y1 - y0);
    PartDesign beam = drawn(name, [length, colour](pf::Graphics& g, const Palette&) {
        g.lineStyle(14, colour, 0.35);
        g.moveTo(0, 0);
        g.lineTo(length, 0);
        g.lineStyle(5, colour, 0.9);
        g.moveTo(0, 0);
        g.lineTo(length, 0);
        g.lineStyle(2, 0xFFFFFF);
        g.moveTo(0, 0);
        g.lineTo(length, 0);
        g.lineStyle();
        g.beginFill(0xFFFFFF, 0.9);
        g.drawCircle(length, 0, 10);
        g.endFill();
    });
    beam.x = x0;
    beam.y = y0;
    beam.rotation = std::atan2(y1 - y0, x1 - x0) * 180 / std::numbers::pi;
    design.parts.push_back(spanned(beam, first, last));
    // Keys on alternate frames: scaleX goes 0.2, 0.6, 1 and stays there, so the beam reaches its
    // target on the fifth frame, while the opacity flips between 1 and 0.4.
    for (int f = first; f <= last; f += 2) {
        Keyframe k = key(name, f);
        k.alpha = (f - first) % 4 == 0 ? 1.0 : 0.4;
        k.scaleX = std::min(1.0, 0.2 + (f - first) * 0.2);
        design.keyframes.push_back(k);
    }
}

void addBlast(ClipDesign& design, const std::string& name, int first, int last, double x, double y,
              double size, std::uint32_t colour) {
    PartDesign blast = drawn(name, [size, colour](pf::Graphics& g, const Palette&) {
        g.beginFill(colour, 0.5);
        g.drawCircle(0, 0, size);
        g.endFill();
        g.beginFill(colour);
        // Eleven spikes: even steps reach 0.85 of the size, odd ones 0.45. Step 22 lands on the
        // starting angle again and closes the star.
        for (int i = 0; i <= 22; ++i) {
            const double a = i * std::numbers::pi / 11, r = size * (i % 2 ? 0.45 : 0.85);
            if (i == 0) {
                g.moveTo(r * std::cos(a), r * std::sin(a));
            } else {
                g.lineTo(r * std::cos(a), r * std::sin(a));
            }
        }
        g.endFill();
        g.beginFill(0xFFFFEE);
        g.drawCircle(0, 0, size * 0.3);
        g.endFill();
    });
    blast.x = x;
    blast.y = y;
    design.parts.push_back(spanned(blast, first, last));
    Keyframe from = key(name, first, Ease::EaseOut), to = key(name, last);
    from.scaleX = from.scaleY = 0.2, from.alpha = 1, from.rotation = 0;
    to.scaleX = to.scaleY = 1.6, to.alpha = 0, to.rotation = 40;
    design.keyframes.push_back(from);
    design.keyframes.push_back(to);
}

void addCurtain(ClipDesign& design) {
    // With 1171 frames the closing starts at 1155 and is fully black at 1170, the last frame but
    // one, where a scripted movie holds.
    const int last = design.totalFrames;
    auto black = [](pf::Graphics& g, const Palette&) {
        g.beginFill(0x000000);
        g.drawRect(0, 0, W, H);
        g.endFill();
    };
    design.parts.push_back(spanned(drawn("curtainIn", black), 1, 16));
    design.parts.push_back(spanned(drawn("curtainOut", black), last - 16, last));
    Keyframe k1 = key("curtainIn", 1, Ease::EaseOut), k2 = key("curtainIn", 16);
    Keyframe k3 = key("curtainOut", last - 16, Ease::EaseInOut), k4 = key("curtainOut", last - 1);
    k1.alpha = 1, k2.alpha = 0, k3.alpha = 0, k4.alpha = 1;
    design.keyframes.insert(design.keyframes.end(), {k1, k2, k3, k4});
}

Keyframe fade(const std::string& part, int frame, double alpha, Ease ease) {
    Keyframe k = key(part, frame, ease);
    k.alpha = alpha;
    return k;
}

// Leaves the path open: a fill closes itself, but a stroked outline keeps a gap unless the caller
// repeats the first point. An empty list draws nothing.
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

// Painted in layers: the suit goes first so that the neck overlaps it, and the hair comes after
// the head to cover its top. The mouth clips are placed 32 below this origin.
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

} // namespace vz::art::movie
