#include "art/MovieArt.hpp"
#include "effects/MovieScripts.hpp"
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

int ceilOf(double v) {
    return static_cast<int>(std::ceil(v));
}

int floorOf(double v) {
    return static_cast<int>(std::floor(v));
}

// A fighter of the intro of Duruvu: at the end of each flight it draws the next one anew, so a
// flight follows itself with odds one quarter.
class DuruvuFighter : public art::TimelineClip {
public:
    DuruvuFighter() : TimelineClip("duruvuFighter") {
        for (int end : mf::FIGHTER_FLIGHT_ENDS) {
            addFrameScript(end, [this] {
                randomNumber = r();
                gotoAndPlay(randomNumber < 0.25   ? "a"
                            : randomNumber < 0.5  ? "b"
                            : randomNumber < 0.75 ? "c"
                                                  : "d");
            });
        }
    }
    double randomNumber = 0;
};

// A floating block of the intro of Dizadevi: starts from a random frame, so blocks placed
// together move out of step.
class DizadeviBlock : public art::TimelineClip {
public:
    DizadeviBlock() : TimelineClip("dizadeviBlock") {
        addFrameScript(1, [this] {
            myNum = std::floor(r() * 20);
            gotoAndPlay(static_cast<int>(myNum));
        });
    }
    double myNum = 0;
};

std::shared_ptr<art::TimelineClip> explosionBall() {
    auto clip = std::make_shared<art::TimelineClip>("duruvuExplosionBall");
    clip->addFrameScript(1, [raw = clip.get()] { raw->gotoAndStop(ceilOf(r() * 5) + 1); });
    return clip;
}

// Loops frames 35 to 97 after a random start among its first frames.
std::shared_ptr<art::TimelineClip> sparkLine() {
    auto clip = std::make_shared<art::TimelineClip>("dizadeviSparkLine");
    auto* raw = clip.get();
    clip->addFrameScript(1, [raw] { raw->gotoAndPlay(floorOf(r() * 15) + 2); });
    clip->addFrameScript(mf::SPARK_LINE_LOOP_END,
                         [raw] { raw->gotoAndPlay(mf::SPARK_LINE_LOOP_START); });
    return clip;
}

std::shared_ptr<art::TimelineClip> risingSpark() {
    auto clip = std::make_shared<art::TimelineClip>("zanwuRisingSpark");
    auto* raw = clip.get();
    clip->addFrameScript(1, [raw] { raw->gotoAndPlay(ceilOf(r() * 55) + 20); });
    clip->addFrameScript(mf::RISING_SPARK_END, [raw] { raw->gotoAndPlay(1 + ceilOf(r() * 20)); });
    return clip;
}

} // namespace

void registerMovieLoopClasses() {
    pf::Library::define("duruvuExplosionBall", explosionBall);
    pf::Library::define("duruvuFighter", [] { return std::make_shared<DuruvuFighter>(); });
    pf::Library::define("dizadeviBlock", [] { return std::make_shared<DizadeviBlock>(); });
    pf::Library::define("dizadeviSparkLine", sparkLine);
    pf::Library::define("zanwuRisingSpark", risingSpark);
}

} // namespace vz
