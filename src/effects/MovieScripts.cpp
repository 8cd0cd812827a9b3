/*
 * Scripts the story movies: mouths that move with speech, drifting smoke and a choice between two
 * endings. The movie factories attach lambdas to frames, and these find mouths and smoke
 * generators by child name and call them, so the cue tables decide when a child acts and the
 * child's class decides how. Chatter and smoke then run on ENTER_FRAME listeners, independently of
 * the movie's own frames, while the rune flicker is driven by frame scripts. Registration makes
 * the clips creatable by name.
 */
#include "effects/MovieScripts.hpp"

#include "art/MovieArt.hpp"
#include "platform/event.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"

#include <cmath>

namespace vz {

namespace pf = vz::platform;
namespace mf = art::movieframes;

namespace {

double r() {
    return pf::runtime().random();
}

// Each chance is the shape's share of a draw between 0 and 1. Eight shapes at 0.1 and "start" at
// 0.2 add up to 1, so "start" comes up twice as often as any other.
const MouthClip::Shapes MAIN_SHAPES = {{"T", 0.1}, {"AW", 0.1}, {"K", 0.1},
                                       {"E", 0.1}, {"S", 0.1},  {"o", 0.1},
                                       {"r", 0.1}, {"Tt", 0.1}, {"start", 0.2}};
const MouthClip::Shapes SIDE_SHAPES = {
    {"Who", 0.2}, {"I", 0.2}, {"Ss", 0.2}, {"it", 0.2}, {"start", 0.2}};

// The intro of Zavizoda's spoken line: one shape shown and held on each cue frame.
constexpr std::pair<int, const char*> SPOKEN_LINE[] = {
    {2353, "T"}, {2358, "AW"}, {2364, "K"},  {2370, "E"}, {2385, "AW"},
    {2390, "S"}, {2396, "r"},  {2401, "Tt"}, {2413, "E"}, {2426, "start"}};

// A span of frames in which one mouth chatters, from the first frame until it is put back to
// "start" at the last. Spans for the same mouth must not overlap, since the end of one would
// silence the other.
struct Chatter {
    bool side;
    int from, to;
};
constexpr Chatter CHATTER[] = {
    {false, 2474, 2704}, {false, 2745, 2874}, {false, 2904, 2994}, {false, 3064, 3090},
    {false, 3116, 3261}, {false, 3284, 3381}, {false, 3410, 3488}, {false, 3500, 3528},
    {false, 3541, 3552}, {false, 3574, 3587}, {false, 3640, 3787}, {true, 3978, 4051},
    {true, 4142, 4162},  {true, 4274, 4300},  {true, 4387, 4573},  {true, 4596, 4701},
    {false, 4742, 4976}, {false, 5003, 5071}, {false, 5112, 5272}};

// The smoke of Zavizoda's victory: which generator starts on which frame (smoker4 never does).
constexpr std::pair<int, const char*> SMOKE_STARTS[] = {
    {413, "smoker9"}, {472, "smoker8"}, {541, "smoker6"}, {611, "smoker7"},
    {667, "smoker3"}, {733, "smoker1"}, {760, "smoker5"}, {791, "smoker2"}};

// Gives null when the child is absent or of another type. The pointer is only borrowed from the
// parent, so it is fetched anew for each use and not stored.
template <class T> T* childAs(pf::DisplayObjectContainer& parent, const std::string& name) {
    return dynamic_cast<T*>(parent.getChildByName(name).get());
}

std::shared_ptr<art::TimelineClip> introZavizoda() {
    auto movie = std::make_shared<art::TimelineClip>("introZavizodaMovie");
    // The scripts hold a raw pointer because the movie owns them; a shared pointer captured here
    // would keep the movie alive through its own scripts.
    auto* raw = movie.get();
    auto mainMouth = [raw] { return childAs<MouthClip>(*raw, "zavizodaMouth"); };
    // The side mouth is nested in the bust, so both lookups can fail, and the cue then does
    // nothing.
    auto sideMouth = [raw]() -> MouthClip* {
        auto* bust = childAs<pf::DisplayObjectContainer>(*raw, "sideBust");
        return bust ? childAs<MouthClip>(*bust, "sideMouth") : nullptr;
    };
    for (const auto& cue : SPOKEN_LINE) {
        movie->addFrameScript(cue.first, [mainMouth, shape = cue.second] {
            if (auto* mouth = mainMouth()) mouth->gotoAndStop(shape);
        });
    }
    for (const auto& c : CHATTER) {
        // The two lambdas have different types, so one is wrapped in std::function to give the
        // conditional a common type.
        auto mouth = c.side ? std::function<MouthClip*()>(sideMouth) : mainMouth;
        movie->addFrameScript(c.from, [mouth] {
            if (auto* m = mouth()) m->startChatter();
        });
        movie->addFrameScript(c.to, [mouth] {
            if (auto* m = mouth()) m->endChatter();
        });
    }
    movie->addFrameScript(mf::ZAVIZODA_INTRO_SIDE_STOP, [sideMouth] {
        if (auto* m = sideMouth()) m->stop();
    });
    movie->addFrameScript(mf::ZAVIZODA_INTRO_SIDE_START, [sideMouth] {
        if (auto* m = sideMouth()) m->gotoAndPlay("start");
    });
    movie->addFrameScript(mf::ZAVIZODA_INTRO_HOLD, [raw] { raw->stop(); });
    return movie;
}

// Shows its drawing in one of four mirrored forms each time it passes its frame 1.
std::shared_ptr<art::TimelineClip> chatterFlip() {
    auto clip = std::make_shared<art::TimelineClip>("zavizodaChatterFlip");
    clip->addFrameScript(1, [raw = clip.get()] {
        // Two separate draws make the four combinations of signs equally likely.
        raw->setScaleX(r() < 0.5 ? -1 : 1);
        raw->setScaleY(r() < 0.5 ? -1 : 1);
    });
    return clip;
}

std::shared_ptr<art::TimelineClip> victoryZavizoda() {
    auto movie = std::make_shared<art::TimelineClip>("victoryZavizodaMovie");
    auto* raw = movie.get();
    for (const auto& start : SMOKE_STARTS) {
        movie->addFrameScript(start.first, [raw, name = start.second] {
            if (auto* smoker = childAs<SmokeGenerator>(*raw, name)) smoker->startSmoke();
        });
    }
    // This halts the movie's playhead only; the generators go on smoking through their own
    // listeners.
    movie->addFrameScript(mf::ZAVIZODA_VICTORY_HOLD, [raw] { raw->stop(); });
    return movie;
}

} // namespace

// The shapes must not be empty, because eventChatter falls back on the last one.
MouthClip::MouthClip(const std::string& className, Shapes shapes)
    : TimelineClip(className), shapes_(std::move(shapes)) {}

void MouthClip::startChatter() {
    addEventListener(pf::Event::ENTER_FRAME, this, &MouthClip::eventChatter);
}

void MouthClip::endChatter() {
    removeEventListener(pf::Event::ENTER_FRAME, this, &MouthClip::eventChatter);
    // A count of 0 makes the next chatter pick a shape on its very first frame instead of waiting
    // out what was left of this one.
    chatterCount = 0;
    gotoAndStop("start");
}

void MouthClip::eventChatter() {
    if (--chatterCount > 0) return;
    // The wait is 2 to 12 frames. A draw of 0.33 gives 2 + 4 = 6, so the next shape is picked six
    // frames later.
    chatterCount = 2 + static_cast<std::int32_t>(std::ceil(r() * 10));
    const double pick = r();
    double odds = 0;
    // Adds up the chances until the sum passes the pick. With the main shapes a pick of 0.35
    // passes 0.1, 0.2 and 0.3 and stops at 0.4, which is "E".
    for (const auto& [shape, chance] : shapes_) {
        odds += chance;
        if (odds > pick) {
            gotoAndPlay(shape);
            return;
        }
    }
    // Reached when rounding leaves the sum a hair under 1 and the pick lies above it; the last
    // shape takes that sliver.
    gotoAndPlay(shapes_.back().first);
}

SmokeGenerator::SmokeGenerator() : TimelineClip("zavizodaSmoker") {
    addFrameScript(1, [this] {
        // Sets this generator's steady drift per frame: 0.15 to 0.4 to the right and 0.5 to 0.75
        // upwards, y growing downwards.
        dx = 0.15 + r() * 0.25;
        dy = (-2 - r()) * 0.25;
    });
}

void SmokeGenerator::startSmoke() {
    addEventListener(pf::Event::ENTER_FRAME, this, &SmokeGenerator::eventSmoke);
}

void SmokeGenerator::eventSmoke() {
    // A new ball appears on about two frames in five, and it is moved by the loop below in the
    // same frame.
    if (r() < 0.4) {
        if (auto ball = pf::Library::create("univercitySmokeBall")) addChild(ball);
    }
    for (int k = 0; k < numChildren(); ++k) {
        const auto& ball = getChildAt(k);
        // The jitter of up to half a unit either way averages out, so over time the drift decides
        // the path. The scale only grows, by less than 0.015 a frame.
        ball->setX(ball->x() + dx + r() - 0.5);
        ball->setY(ball->y() + dy + r() - 0.5);
        ball->setScaleX(ball->scaleX() + r() * 0.015);
        ball->setScaleY(ball->scaleY() + r() * 0.015);
    }
}

DuruvuVictoryMovie::DuruvuVictoryMovie() : TimelineClip("victoryDuruvuMovie") {
    addFrameScript(mf::DURUVU_CHOICE_SHOWN, [this] { hookChoice(); });
    addFrameScript(mf::DURUVU_CHOICE_WAIT, [this] { stop(); });
    // Without this jump the heart's ending would run on into the cube's.
    addFrameScript(mf::DURUVU_FIRST_ENDING_LAST, [this] { gotoAndPlay("theEnd"); });
    // The rune flicker falls in the cube's ending, which runs from the frame after the heart's.
    addFrameScript(mf::DURUVU_RUNES_LIT, [this] { runeRingAlphaFactor = 1; });
    for (int frame = mf::DURUVU_RUNES_FIRST; frame <= mf::DURUVU_RUNES_LAST; ++frame) {
        addFrameScript(frame, [this] { flickerRunes(); });
    }
    addFrameScript(mf::DURUVU_HOLD, [this] { stop(); });
}

// Called from the frame that shows the choice, since the two buttons are looked up as children at
// that moment. A click resumes the movie, held at the waiting frame, from the label of the chosen
// ending.
void DuruvuVictoryMovie::hookChoice() {
    if (auto heart = getChildByName("useHeart")) {
        heart->addEventListener(pf::MouseEvent::CLICK, this, &DuruvuVictoryMovie::eventUseHeart);
    }
    if (auto cube = getChildByName("useCube")) {
        cube->addEventListener(pf::MouseEvent::CLICK, this, &DuruvuVictoryMovie::eventUseCube);
    }
}

void DuruvuVictoryMovie::eventUseHeart() {
    gotoAndPlay("useHeart");
}

void DuruvuVictoryMovie::eventUseCube() {
    gotoAndPlay("useCube");
}

void DuruvuVictoryMovie::flickerRunes() {
    for (const char* name : {"runeRing", "runeRing1"}) {
        auto ring = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(getChildByName(name));
        if (!ring) continue;
        const double scale = r();
        ring->setScaleX(scale);
        ring->setScaleY(scale);
        // The factor caps the random opacity, so the flicker fades as it goes: the cap is 1 on the
        // first frame, 0.95 on the second and about 0.5 on the eleventh.
        ring->setAlpha(r() * runeRingAlphaFactor);
        if (ring->numChildren() > 0) ring->getChildAt(0)->setRotation(r() * 360);
    }
    // Lowered once per frame, after both rings, so that they share the same cap.
    runeRingAlphaFactor -= 0.05;
}

void registerMovieClasses() {
    // The movie cues cast their children to MouthClip and SmokeGenerator, so these names must
    // yield those classes; with a plain clip the cast gives null and the cues do nothing.
    pf::Library::define("zavizodaMainMouth", [] {
        return std::make_shared<MouthClip>("zavizodaMainMouth", MAIN_SHAPES);
    });
    pf::Library::define("zavizodaSideMouth", [] {
        return std::make_shared<MouthClip>("zavizodaSideMouth", SIDE_SHAPES);
    });
    pf::Library::define("zavizodaChatterFlip", chatterFlip);
    pf::Library::define("introZavizodaMovie", introZavizoda);
    pf::Library::define("zavizodaSmoker", [] { return std::make_shared<SmokeGenerator>(); });
    pf::Library::define("victoryZavizodaMovie", victoryZavizoda);
    pf::Library::define("victoryDuruvuMovie",
                        [] { return std::make_shared<DuruvuVictoryMovie>(); });
    registerMovieLoopClasses();
}

} // namespace vz
