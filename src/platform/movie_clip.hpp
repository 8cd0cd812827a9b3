#pragma once

#include "platform/sprite.hpp"

#include <functional>
#include <list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vz::platform {

// A jump to a label the clip does not have.
class LabelNotFound : public std::runtime_error {
public:
    explicit LabelNotFound(const std::string& label)
        : std::runtime_error("frame label not found: " + label) {}
};

// A timeline of numbered frames (from 1) with labels, frame scripts and parts placed for a span of
// frames. Entering a frame poses the parts, creates the span parts that start and removes those
// that end, then runs the frame's script. A jump enters its frame at once (the script runs nested
// in the caller; the last jump wins); a jump to the current frame only sets the play state. A new
// clip starts on frame 1, playing; its frame-1 script is deferred to the end of the creating
// callback and skipped if a jump entered another frame first. Child clips keep their own playheads.
class MovieClip : public Sprite {
public:
    using Script = std::function<void()>;
    using PartFactory = std::function<DisplayObjectPtr()>;

    MovieClip();
    ~MovieClip() override;
    MovieClip* clip() override { return this; }

    int totalFrames() const { return totalFrames_; }
    int currentFrame() const { return currentFrame_; }
    // The label of the last labelled frame at or before the current one, or "".
    const std::string& currentLabel() const;
    // The label exactly on the current frame, or "".
    const std::string& currentFrameLabel() const;
    bool hasLabel(const std::string& label) const { return labels_.contains(label); }
    int labelFrame(const std::string& label) const;
    const std::map<std::string, int>& labels() const { return labels_; }
    bool isPlaying() const { return playing_; }

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label) { gotoAndPlay(labelFrame(label)); }
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label) { gotoAndStop(labelFrame(label)); }
    void nextFrame();
    void prevFrame();

    // One script per frame; a new one replaces the old, an empty one removes it. Virtual so that a
    // timeline with actions of its own can compose them with the code's scripts.
    virtual void addFrameScript(int frame, Script script);

    // Building the timeline (the art does this in its constructor).
    void setTotalFrames(int frames);
    void addLabel(const std::string& label, int frame);
    // A part that exists while the playhead is within [first, last]; kept across jumps inside it.
    void addSpan(int first, int last, std::string name, PartFactory make);

    // Called by the runtime once a tick.
    void advanceFrame();
    bool movedInTick(std::uint64_t tick) const { return movedTick_ == tick; }

    // Counters for tools that watch a timeline run: frames entered (by playing on or by a jump),
    // and jump calls, including those to the current frame, which enter nothing.
    std::uint64_t framesEntered() const { return framesEntered_; }
    std::uint64_t jumps() const { return jumps_; }

protected:
    // Poses the parts for a frame; the art overrides it.
    virtual void poseFrame(int frame) { (void)frame; }

private:
    struct Span {
        int first;
        int last;
        std::string name;
        PartFactory make;
        std::weak_ptr<DisplayObject> live;
    };

    void jump(int frame, bool playing);
    void enterFrame(int frame);
    void updateSpans(int frame);
    void placeSpan(size_t index);
    void runInitialScript();

    int totalFrames_ = 1;
    int currentFrame_ = 1;
    bool playing_ = true;
    bool jumpedSinceCreation_ = false;
    std::uint64_t movedTick_ = UINT64_MAX;
    std::uint64_t framesEntered_ = 0;
    std::uint64_t jumps_ = 0;
    std::map<std::string, int> labels_;
    std::map<int, std::string> labelAt_;
    std::map<int, Script> scripts_;
    std::vector<Span> spans_;
    std::list<MovieClip*>::iterator registration_;
    bool registered_ = false;
};

} // namespace vz::platform
