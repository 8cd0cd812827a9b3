/*
 * Builds the timelines of the cutscenes whose scripts hold, jump or light things on given frames.
 * A builder sets totalFrames first, has addIntroScene or addVictoryScene lay down the shared
 * scene, then adds its own parts and keys them by name; keys for "hero" and "rival" here go to
 * parts of that shared scene. Where the scene covers just the opening stretch it is asked for
 * untitled, and the builder adds captions, title and curtain itself, the curtain last. Where it
 * runs the full length, it brings its own ending.
 */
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
    // The name must not begin with "caption", the prefix addCaptions counts to number its own.
    design.parts.push_back(spanned(textPart(name, style, text), first, last));
    // Full from first + 15 to the last frame, with no fade-out. The span has to be longer than 15
    // frames for the keys to stay in order.
    push(design, {fade(name, first, 0), fade(name, first + 15, 1), fade(name, last, 1)});
}

// Darkens the whole picture, not just the framed screen. The scan lines run from y 50 to 416 and
// stop 4 inside the frame on both sides.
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

// x and y mark the middle of the flame's base; it rises 44 from there, with an inner flame half as
// high.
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
    // The mouth is a part of its own so that a script can drive it. It sits 32 below the bust's
    // origin, and the loop below gives both the same keys to keep them together.
    design.parts.push_back(nested("zavizodaMouth", "zavizodaMainMouth", 250, 262));
    design.parts.push_back(nested("sideBust", "zavizodaSideBust", 500, 230, 0.8));
    design.parts.push_back(
        spanned(nested("chatterFlip", "zavizodaChatterFlip", 500, 230), 3800, 4720));
    // The transmission opens after the opening scene and closes before the launch; Zavizoda
    // moves aside while the echo speaks.
    push(design, {fade("panel", 1, 0), fade("panel", 720, 0), fade("panel", 760, 1),
                  fade("panel", 5300, 1), fade("panel", 5340, 0)});
    // The zero keys at 1 and 720 keep both hidden until the fade; without the second they would
    // come in gradually from the start. Between 3790 and 3820 they step 80 to the left to make
    // room for the side bust, and they return from 4720 as it fades out.
    for (const char* part : {"zavizodaBust", "zavizodaMouth"}) {
        push(design, {at(part, 1, 0, 0, 0), at(part, 720, 0, 0, 0), at(part, 760, 0, 0, 1),
                      at(part, 3790, 0, 0, 1), at(part, 3820, -80, 0, 1), at(part, 4720, -80, 0, 1),
                      at(part, 4750, 0, 0, 1), at(part, 5300, 0, 0, 1), at(part, 5340, 0, 0, 0)});
    }
    push(design, {fade("sideBust", 1, 0), fade("sideBust", 3800, 0), fade("sideBust", 3830, 1),
                  fade("sideBust", 4700, 1), fade("sideBust", 4730, 0)});
    // A dip of 20, then the launch: 700 up from the ground line puts the feet at y -250, above the
    // picture. It starts when the panel has closed at 5340, and the blast goes off on the take-off
    // frame.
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
    // Ending at frames - 2, the title is gone on the next frame, where the curtain is fully black.
    addTitle(design, 5480, frames - 2, s.pilot, s.subtitle, s.colour);
    addCurtain(design);
    return design;
}

ClipDesign victoryZavizodaDesign(const Story& s, int frames) {
    ClipDesign design;
    design.totalFrames = frames;
    addVictoryScene(design, s, 1, 520, false);
    // The burning towers: nine smoke generators over the wreck and the skyline.
    const std::pair<double, double> smokers[] = {{420, 440}, {560, 430}, {640, 445},
                                                 {90, 440},  {470, 445}, {680, 425},
                                                 {600, 440}, {500, 425}, {380, 445}};
    for (int i = 0; i < 9; ++i) {
        // Half size: the smoke balls are drawn for the battle screen.
        design.parts.push_back(nested("smoker" + std::to_string(i + 1), "zavizodaSmoker",
                                      smokers[i].first, smokers[i].second, 0.5));
    }
    // A copy for the drawing lambda, since the smokers array ends with this function. The flames
    // stand at the same nine points as the smokers.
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
    // The divisor equals the step, so the quotient grows by one per key and the opacity
    // alternates: 400 / 6 is 66 and gives 1.0, 406 / 6 is 67 and gives 0.7.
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
    // First frames of the two endings, 1043 and 2277, and of the shared close, 2400. They must
    // agree with the segment starts above, since the parts and captions below are timed from them.
    const int heart = mf::DURUVU_CHOICE_WAIT + 1, cube = mf::DURUVU_FIRST_ENDING_LAST + 1;
    const int end = mf::DURUVU_THE_END;
    // The fallen rival stays gone in every ending.
    push(design, {fade("rival", heart, 0), fade("rival", cube, 0), fade("rival", end, 0)});
    design.parts.push_back(
        spanned(nested("useHeart", "duruvuHeart", 330, 250), mf::DURUVU_CHOICE_SHOWN, heart + 90));
    design.parts.push_back(
        spanned(nested("useCube", "duruvuCube", 480, 250), mf::DURUVU_CHOICE_SHOWN, heart + 90));
    // Both rise from 140 below their places in 40 frames, then drift up 10 more until the wait at
    // 1042.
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
    // Starts ten frames before the heart arrives, at the same point: offsets of -140 and 70 from
    // (330, 250) bring the heart to (190, 320), 130 above the ground. Move the two together.
    addBlast(design, "heartGlow", heart + 80, heart + 200, 190, GROUND - 130, 120, 0xFF3366);
    // Gathered across the endings and added in one call further down. The ranges stop short of the
    // next stretch, as 2266 does before 2277, so no line carries over into it.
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
        // The zero keys at 2294 and 2314 bracket frames 2295 to 2313, so the keyed opacity is zero
        // there too and what shows is what the script sets.
        push(design, {fade(ring, cube, 0), fade(ring, mf::DURUVU_RUNES_LIT, 0),
                      fade(ring, mf::DURUVU_RUNES_LAST + 1, 0), fade(ring, end - 1, 0)});
    }
    lines.push_back({cube + 40, end - 5, "DURUVU TAKES THE CUBE. OLD RUNES WAKE."});
    // The close: the robot walks off into the dawn.
    push(design, {at("hero", end, 0, 0, 1), at("hero", end + 600, 640, 0, 1, Ease::Linear)});
    // The walk takes the robot from x 190 to 830, outside the picture, by frame 3000. The second
    // line, from 2940, stays up after it has gone.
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
    // The scene runs the full length with its title, so no title or curtain is added here.
    addIntroScene(design, s, 1, frames);
    design.parts.push_back(nested("fighter1", "duruvuFighter", 0, 0));
    design.parts.push_back(nested("fighter2", "duruvuFighter", 0, 60, 0.7));
    // Flak bursting in the sky, a new drawing each time.
    const int bursts[][3] = {{30, 60, 120}, {90, 120, 560}, {150, 185, 300}, {230, 260, 620}};
    int n = 0;
    // Entries are first frame, last frame and x. The height follows from the count: 110 for the
    // first burst, 200 for the fourth.
    for (const auto& b : bursts) {
        const std::string name = "flak" + std::to_string(++n);
        design.parts.push_back(
            spanned(nested(name, "duruvuExplosionBall", b[2], 80 + 30 * n), b[0], b[1]));
        Keyframe from = key(name, b[0], Ease::EaseOut), to = key(name, b[1]);
        // These keys scale the whole clip, on top of the size its current ball has, and fade the
        // burst out as it spreads.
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
    // n is raised before use, so names start at block1 and the scales run 0.7, 0.8, 0.6 and then
    // repeat.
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
        // The clip runs along +x, so a turn near 180 degrees points it from the rival towards the
        // hero's side. The turns go from 156 to 204 in steps of 12; with y growing downwards, the
        // lowest line slants down and the highest up, and they fan out.
        line.rotation = 180 + (n - 3) * 12;
        design.parts.push_back(line);
    }
    return design;
}

ClipDesign victoryZanwuDesign(const Story& s, int frames) {
    ClipDesign design;
    design.totalFrames = frames;
    addVictoryScene(design, s, 1, frames);
    // Eight embers 75 apart, from x 135 to 660, start on the ground line; their clip lifts them
    // 340 from there.
    for (int n = 1; n <= 8; ++n) {
        design.parts.push_back(
            spanned(nested("spark" + std::to_string(n), "zanwuRisingSpark", 60 + n * 75, GROUND),
                    140, frames));
    }
    return design;
}

} // namespace vz::art::movie
