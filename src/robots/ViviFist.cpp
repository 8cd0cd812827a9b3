/*
 * Plays the fist as a timeline whose frames start moves on four child fingers, each a timeline of
 * its own. The fist looks a finger up by name at the moment a step needs it, and stops itself on
 * the steps that end a run. Each finger remembers whether it is curled in, so a repeated curl does
 * nothing, and whether it should hold once it is out.
 */
#include "robots/ViviFist.hpp"

#include "art/RobotPartClipsArt.hpp"
#include "platform/library.hpp"

namespace vz {

namespace pf = vz::platform;

ViviFinger::ViviFinger() : TimelineClip(art::VIVI_FINGER) {
    addFrameScript(1, [this] {
        fingerIn = true;
        pauseAction = false;
        stop();
    });
    addFrameScript(art::VIVI_FINGER_OUT, [this] {
        // curlOut sets pauseAction, so the finger rests here; curlFull clears it when it starts
        // from curled in, so the finger runs on past this frame.
        if (pauseAction) stop();
    });
    addFrameScript(art::VIVI_FINGER_IN, [this] { stop(); });
}

void ViviFinger::curlOut() {
    if (!fingerIn) return;
    pauseAction = true;
    fingerIn = false;
    gotoAndPlay("curlOut");
}

void ViviFinger::curlIn() {
    if (fingerIn) return;
    pauseAction = true;
    fingerIn = true;
    gotoAndPlay("curlIn");
}

void ViviFinger::curlFull() {
    if (!fingerIn) {
        curlIn();
        return;
    }
    // fingerIn stays true during the flick, since the finger ends up curled in again.
    pauseAction = false;
    gotoAndPlay("curlOut");
}

namespace {

// What the fist does on a frame: a finger (1 to 4, 0 for all four) and its move.
struct FistStep {
    int frame;
    int finger;
    void (ViviFinger::*move)();
    bool hold;
};

void popOpen(ViviFinger& f) {
    f.gotoAndPlay("popOpen");
}

// Frames 11 to 17 flick fingers 1 to 4 two frames apart, and the hold on 17 stops the fist there.
constexpr FistStep FIST_STEPS[] = {
    {11, 1, &ViviFinger::curlFull, false}, {13, 2, &ViviFinger::curlFull, false},
    {15, 3, &ViviFinger::curlFull, false}, {17, 4, &ViviFinger::curlFull, true},
    {22, 4, &ViviFinger::curlOut, true},   {33, 4, &ViviFinger::curlIn, true},
    {44, 1, &ViviFinger::curlOut, false},  {46, 2, &ViviFinger::curlOut, false},
    {48, 3, &ViviFinger::curlOut, false},  {50, 4, &ViviFinger::curlOut, true},
    {54, 1, &ViviFinger::curlIn, false},   {56, 2, &ViviFinger::curlIn, false},
    {58, 3, &ViviFinger::curlIn, false},   {60, 4, &ViviFinger::curlIn, true},
};
constexpr int POP_OPEN_FRAME = 63;

} // namespace

ViviFist::ViviFist() : TimelineClip(art::VIVI_FIST) {
    addFrameScript(1, [this] { stop(); });
    for (const auto& step : FIST_STEPS) {
        addFrameScript(step.frame, [this, step] {
            if (auto* f = finger(step.finger)) (f->*step.move)();
            if (step.hold) stop();
        });
    }
    addFrameScript(POP_OPEN_FRAME, [this] {
        for (int i = 1; i <= 4; ++i) {
            if (auto* f = finger(i)) popOpen(*f);
        }
        stop();
    });
}

// Null when no child has that name or the child is not a ViviFinger; the callers then skip the
// finger.
ViviFinger* ViviFist::finger(int index) const {
    return dynamic_cast<ViviFinger*>(getChildByName("finger" + std::to_string(index)).get());
}

void registerViviFistClasses() {
    pf::Library::define(art::VIVI_FINGER, [] { return std::make_shared<ViviFinger>(); });
    pf::Library::define(art::VIVI_FIST, [] { return std::make_shared<ViviFist>(); });
}

} // namespace vz
