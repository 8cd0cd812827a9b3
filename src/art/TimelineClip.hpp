#pragma once

#include "art/ClipClass.hpp"
#include "platform/movie_clip.hpp"

#include <memory>
#include <string>
#include <vector>

namespace vz::art {

// A clip built from the shared art of its class: the constructor adds the parts (span parts as
// frame spans), the labels and the segment ends, and poses frame 1 at once, so named parts exist
// right after creation. Entering a frame poses the animated parts from the class's pose table; a
// posed part's transform belongs to the timeline, the rest of it to the code.
//
// Segment ends are frame scripts. A code class may add its own script on such a frame: the two
// compose, the code's script first, and the engine's stop or loop runs after it unless the code's
// script jumped or changed the play state (then the code's choice stands).
class TimelineClip : public platform::MovieClip {
public:
    explicit TimelineClip(std::shared_ptr<const ClipClass> art);
    // The art registered under a class name; throws std::invalid_argument for an unknown one.
    explicit TimelineClip(const std::string& className);

    void addFrameScript(int frame, Script script) override;

    const ClipClass& art() const { return *art_; }
    // The last frame the code added a script on (0: none), which the timeline must reach.
    int lastCodeScriptFrame() const { return lastCodeScriptFrame_; }

protected:
    void poseFrame(int frame) override;

private:
    struct Slot {
        std::weak_ptr<platform::DisplayObject> object;
        platform::MovieClip* clip = nullptr; // the same object when it is a clip
    };

    platform::DisplayObjectPtr makePart(int part);
    void posePart(int part, const PartPose& pose);
    const EndAction* endActionOn(int frame) const;
    void runEndAction(const EndAction& action);

    std::shared_ptr<const ClipClass> art_;
    std::vector<Slot> slots_;
    int lastCodeScriptFrame_ = 0;
};

} // namespace vz::art
