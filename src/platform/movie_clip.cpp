/*
 * Moves a clip's playhead and keeps its parts and scripts in step with it. Playing on through
 * advanceFrame() and jumping through jump() both lead to enterFrame(), which poses the parts,
 * updates the spans and runs the script. Scripts may jump again, so frame entries can nest. Labels
 * are kept in two maps, by name and by frame, for the two directions of lookup.
 */
#include "platform/movie_clip.hpp"

#include "platform/runtime.hpp"

#include <algorithm>

namespace vz::platform {

MovieClip::MovieClip() {
    auto& rt = Runtime::current();
    registration_ = rt.registerClip(this);
    registered_ = true;
    // The deferred call holds a bare `this`, so it checks the token first: the clip may be gone by
    // the time it runs.
    std::weak_ptr<void> alive = lifetimeToken();
    rt.defer([this, alive] {
        if (!alive.expired()) runInitialScript();
    });
}

MovieClip::~MovieClip() {
    if (registered_) {
        if (auto* rt = Runtime::currentOrNull()) rt->unregisterClip(registration_);
    }
}

const std::string& MovieClip::currentLabel() const {
    static const std::string none;
    auto it = labelAt_.upper_bound(currentFrame_);
    // upper_bound finds the first label past the playhead, so the one before it applies: with
    // labels on 1 and 5, frame 4 gives the label on 1.
    if (it == labelAt_.begin()) return none;
    return std::prev(it)->second;
}

const std::string& MovieClip::currentFrameLabel() const {
    static const std::string none;
    auto it = labelAt_.find(currentFrame_);
    return it == labelAt_.end() ? none : it->second;
}

int MovieClip::labelFrame(const std::string& label) const {
    auto it = labels_.find(label);
    if (it == labels_.end()) throw LabelNotFound(label);
    return it->second;
}

void MovieClip::setTotalFrames(int frames) {
    totalFrames_ = std::max(1, frames);
    // The playhead is pulled back without entering the frame: no pose, span update or script.
    if (currentFrame_ > totalFrames_) currentFrame_ = totalFrames_;
}

void MovieClip::addLabel(const std::string& label, int frame) {
    // Clamped to the present length, so setTotalFrames() has to come first for labels on later
    // frames.
    frame = std::clamp(frame, 1, totalFrames_);
    if (auto old = labels_.find(label); old != labels_.end()) labelAt_.erase(old->second);
    labels_[label] = frame;
    labelAt_[frame] = label;
}

void MovieClip::addFrameScript(int frame, Script script) {
    if (script) {
        scripts_[frame] = std::move(script);
    } else {
        scripts_.erase(frame);
    }
}

void MovieClip::addSpan(int first, int last, std::string name, PartFactory make) {
    spans_.push_back({first, last, std::move(name), std::move(make), {}});
    if (currentFrame_ >= first && currentFrame_ <= last) placeSpan(spans_.size() - 1);
}

void MovieClip::placeSpan(size_t index) {
    Span& span = spans_[index];
    DisplayObjectPtr part = span.make();
    if (!part) return;
    if (!span.name.empty()) part->setName(span.name);
    // Keep the declared order: go just below the first later span part that is live.
    int at = numChildren();
    for (size_t j = index + 1; j < spans_.size(); ++j) {
        auto later = spans_[j].live.lock();
        if (later && later->parent() == this) {
            at = getChildIndex(later.get());
            break;
        }
    }
    span.live = part;
    addChildAt(std::move(part), at);
}

void MovieClip::updateSpans(int frame) {
    for (size_t i = 0; i < spans_.size(); ++i) {
        Span& span = spans_[i];
        bool inside = frame >= span.first && frame <= span.last;
        auto live = span.live.lock();
        // A part taken off the clip by other code counts as absent, so the next frame entered
        // inside the span makes a new one.
        bool present = live && live->parent() == this;
        if (inside && !present) {
            placeSpan(i);
        } else if (!inside && present) {
            removeChild(live.get());
            span.live.reset();
        }
    }
}

void MovieClip::enterFrame(int frame) {
    if (frame != currentFrame_) requestRedraw();
    currentFrame_ = frame;
    ++framesEntered_;
    poseFrame(frame);
    updateSpans(frame);
    // The script comes last so that it finds this frame's parts in place; it may jump, which
    // changes currentFrame_ before this call returns.
    auto script = scripts_.find(frame);
    if (script != scripts_.end()) {
        Script run = script->second; // the script may replace itself
        run();
    }
}

void MovieClip::jump(int frame, bool playing) {
    frame = std::clamp(frame, 1, totalFrames_);
    // Set before the frame is entered, so a stop() or play() in its script has the last word.
    playing_ = playing;
    ++jumps_;
    if (frame == currentFrame_) return;
    jumpedSinceCreation_ = true;
    if (auto* rt = Runtime::currentOrNull()) movedTick_ = rt->frameCount();
    enterFrame(frame);
}

void MovieClip::gotoAndPlay(int frame) {
    jump(frame, true);
}
void MovieClip::gotoAndStop(int frame) {
    jump(frame, false);
}
void MovieClip::nextFrame() {
    jump(std::min(currentFrame_ + 1, totalFrames_), false);
}
void MovieClip::prevFrame() {
    jump(std::max(currentFrame_ - 1, 1), false);
}

void MovieClip::advanceFrame() {
    if (!playing_ || totalFrames_ <= 1) return;
    jumpedSinceCreation_ = true;
    // The last frame wraps to the first: with 5 frames, 4 goes to 5 and 5 to 1.
    enterFrame(currentFrame_ >= totalFrames_ ? 1 : currentFrame_ + 1);
}

void MovieClip::runInitialScript() {
    if (jumpedSinceCreation_ || currentFrame_ != 1) return;
    jumpedSinceCreation_ = true;
    auto script = scripts_.find(1);
    if (script != scripts_.end()) {
        Script run = script->second;
        run();
    }
}

} // namespace vz::platform
