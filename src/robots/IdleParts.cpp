#include "robots/IdleParts.hpp"

#include "art/RobotIdlePartsArt.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vz {

namespace pf = vz::platform;

namespace {

double r() {
    return pf::runtime().random();
}

// A drawn wave that now and then passes over a checkpoint frame, running one frame ahead, so that
// copies side by side drift out of step.
class SkippingWave : public art::TimelineClip {
public:
    SkippingWave(const std::string& className, const std::vector<int>& checkpoints)
        : TimelineClip(className) {
        for (int frame : checkpoints) {
            addFrameScript(frame, [this, frame] {
                if (r() < 0.1) gotoAndPlay(frame + 1);
            });
        }
    }
};

struct WaveCheckpoints {
    const std::string& className;
    std::vector<int> frames;
};

const WaveCheckpoints WAVES[] = {
    {art::ANKLE_WAVE, {1, 4, 6, 9, 11, 13}},
    {art::TENTACLE_WAVE_NONE, {1, 5, 8, 12, 15, 18}},
    {art::TENTACLE_WAVE_SIX, {1, 6, 10, 15, 19, 23}},
};

// Idles on its first three frames and riffles on about one pass in fifty.
class FarFinger : public art::TimelineClip {
public:
    FarFinger() : TimelineClip(art::FAR_FINGER) {
        addFrameScript(art::FAR_FINGER_IDLE_END, [this] {
            if (r() <= 0.98) gotoAndPlay(1);
        });
    }
};

// After its first pass it loops from a random point of its steaming.
class Casserole : public art::TimelineClip {
public:
    Casserole() : TimelineClip(art::CASSEROLE) {
        addFrameScript(art::CASSEROLE_FRAMES,
                       [this] { gotoAndPlay(30 + int(std::ceil(r() * 160))); });
    }
};

// Rises once from a random phase and holds at its end.
class DustObject : public art::TimelineClip {
public:
    DustObject() : TimelineClip(art::DUST_OBJECT) {
        addFrameScript(1, [this] { gotoAndPlay(int(std::ceil(r() * 100))); });
        addFrameScript(art::DUST_OBJECT_FRAMES, [this] { stop(); });
    }
};

// Holds one of its looks, chosen once.
class DustPuff : public art::TimelineClip {
public:
    DustPuff() : TimelineClip(art::DUST_PUFF) {
        addFrameScript(1, [this] { gotoAndStop(int(std::floor(r() * 45)) + 2); });
    }
};

constexpr const char* SLIDES[] = {"slide1", "slide2", "slide3"};

} // namespace

ShieldBubble::ShieldBubble() : TimelineClip(art::SHIELD_BUBBLE) {
    addFrameScript(1, [this] {
        dieLevel = 0;
        setSlidesAlpha(1);
    });
    for (int frame : {8, 11})
        addFrameScript(frame, [this] { gotoAndStop(2); });
    for (int frame : {46, 79, 112, 232, 234})
        addFrameScript(frame, [this] { stop(); });
    addFrameScript(art::BUBBLE_FLICKER_FRAME, [this] {
        addEventListener(pf::Event::ENTER_FRAME, this, &ShieldBubble::eventFlicker);
    });
}

void ShieldBubble::eventFlicker() {
    if (dieLevel < maxDie) {
        for (const char* name : SLIDES) {
            if (auto slide = getChildByName(name))
                slide->setAlpha(std::max(0.0, 1 - r() * (double(dieLevel) / flickerDelta)));
        }
        ++dieLevel;
        return;
    }
    removeEventListener(pf::Event::ENTER_FRAME, this, &ShieldBubble::eventFlicker);
    setSlidesAlpha(0);
}

void ShieldBubble::setSlidesAlpha(double alpha) {
    for (const char* name : SLIDES) {
        if (auto slide = getChildByName(name)) slide->setAlpha(alpha);
    }
}

void registerIdlePartClasses() {
    for (const auto& wave : WAVES) {
        pf::Library::define(wave.className, [&wave] {
            return std::make_shared<SkippingWave>(wave.className, wave.frames);
        });
    }
    pf::Library::define(art::FAR_FINGER, [] { return std::make_shared<FarFinger>(); });
    pf::Library::define(art::CASSEROLE, [] { return std::make_shared<Casserole>(); });
    pf::Library::define(art::DUST_OBJECT, [] { return std::make_shared<DustObject>(); });
    pf::Library::define(art::DUST_PUFF, [] { return std::make_shared<DustPuff>(); });
    pf::Library::define(art::SHIELD_BUBBLE, [] { return std::make_shared<ShieldBubble>(); });
}

} // namespace vz
