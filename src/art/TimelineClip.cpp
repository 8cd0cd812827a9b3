/*
 * Turns the shared, read-only art of a clip class into one playable clip. Construction copies the
 * frame count, labels and segment ends into the base MovieClip, creates the parts and poses frame
 * 1; after that, poseFrame looks up the pose row of a frame and posePart applies it to the parts
 * that are live. slots_ ties a part's index to its current object: makePart writes it and posePart
 * reads it. Code scripts added later go through addFrameScript, which keeps a segment end on the
 * same frame working.
 */
#include "art/TimelineClip.hpp"

#include "art/ArtLibrary.hpp"
#include "platform/library.hpp"

#include <stdexcept>

namespace vz::art {

namespace pf = vz::platform;

namespace {

std::shared_ptr<const ClipClass> artOf(const std::string& className) {
    auto art = findClipClass(className);
    if (!art) throw std::invalid_argument("no clip art is registered as '" + className + "'");
    return art;
}

} // namespace

TimelineClip::TimelineClip(const std::string& className) : TimelineClip(artOf(className)) {}

TimelineClip::TimelineClip(std::shared_ptr<const ClipClass> art) : art_(std::move(art)) {
    const Timeline& tl = art_->timeline();
    setTotalFrames(tl.totalFrames());
    for (const auto& [label, frame] : tl.labels())
        addLabel(label, frame);
    for (const auto& action : tl.endActions()) {
        // The qualified call goes past this class's own override, which would count the engine's
        // action as a code script in lastCodeScriptFrame_ and pair it with itself.
        MovieClip::addFrameScript(action.frame, [this, action] { runEndAction(action); });
    }
    const auto& parts = tl.parts();
    // Sized before any part is made, because makePart writes slots_[part].
    slots_.resize(parts.size());
    for (int i = 0; i < int(parts.size()); ++i) {
        if (parts[i].hasSpan()) continue;
        addChild(makePart(i));
    }
    for (int i = 0; i < int(parts.size()); ++i) {
        if (!parts[i].hasSpan()) continue;
        addSpan(parts[i].spanFirst, parts[i].spanLast, parts[i].name, [this, i] {
            auto part = makePart(i);
            int column = art_->timeline().columnOf(i);
            // Without this a part made in the middle of the timeline would stand at its rest
            // placement until the next poseFrame.
            if (column >= 0) posePart(i, art_->timeline().pose(currentFrame(), column));
            return part;
        });
    }
    poseFrame(1);
}

pf::DisplayObjectPtr TimelineClip::makePart(int part) {
    const PartDesign& design = art_->timeline().parts()[part];
    pf::DisplayObjectPtr object;
    if (!design.clipClass.empty()) {
        object = pf::Library::create(design.clipClass);
        if (!object) {
            throw std::invalid_argument("clip '" + art_->className() + "': part '" + design.name +
                                        "' needs the unknown class '" + design.clipClass + "'");
        }
    } else if (design.make) {
        object = design.make();
    } else {
        auto sprite = std::make_shared<pf::Sprite>();
        sprite->graphics() = art_->drawing(part);
        object = sprite;
    }
    object->setName(design.name);
    object->setPosition(design.x, design.y);
    object->setRotation(design.rotation);
    object->setScaleX(design.scaleX);
    object->setScaleY(design.scaleY);
    // The slot holds the object weakly, so it does not keep a removed part alive; the raw clip
    // pointer is used only after the weak one has locked.
    slots_[part] = {object, dynamic_cast<pf::MovieClip*>(object.get())};
    return object;
}

void TimelineClip::posePart(int part, const PartPose& pose) {
    const Slot& slot = slots_[part];
    auto object = slot.object.lock();
    if (!object) return;
    const PartDesign& design = art_->timeline().parts()[part];
    // Offsets add to the rest placement and scales multiply it: a rest y of 480 with dy -780 gives
    // -300, and a rest scale of 2 posed at 0.5 gives 1.
    object->setPosition(design.x + pose.dx, design.y + pose.dy);
    object->setRotation(design.rotation + pose.rotation);
    object->setScaleX(design.scaleX * pose.scaleX);
    object->setScaleY(design.scaleY * pose.scaleY);
    object->setAlpha(pose.alpha);
    if (pose.frame > 0 && slot.clip) slot.clip->gotoAndStop(pose.frame);
}

void TimelineClip::poseFrame(int frame) {
    const Timeline& tl = art_->timeline();
    const PartPose* row = tl.row(frame);
    for (int column = 0; column < tl.columns(); ++column) {
        int part = tl.columnPart(column);
        const PartDesign& design = tl.parts()[part];
        // A span part outside its span is gone (or about to go); its factory poses a new one.
        if (design.hasSpan() && (frame < design.spanFirst || frame > design.spanLast)) continue;
        posePart(part, row[column]);
    }
}

const EndAction* TimelineClip::endActionOn(int frame) const {
    for (const auto& action : art_->timeline().endActions()) {
        if (action.frame == frame) return &action;
    }
    return nullptr;
}

void TimelineClip::runEndAction(const EndAction& action) {
    if (action.end == SegmentEnd::Stop) {
        stop();
    } else {
        gotoAndPlay(action.loopFrame);
    }
}

void TimelineClip::addFrameScript(int frame, Script script) {
    if (script) lastCodeScriptFrame_ = std::max(lastCodeScriptFrame_, frame);
    const EndAction* action = endActionOn(frame);
    if (!action) {
        MovieClip::addFrameScript(frame, std::move(script));
        return;
    }
    EndAction end = *action;
    // Clearing the code's script must not clear the segment end, so the bare engine action is put
    // back.
    if (!script) {
        MovieClip::addFrameScript(frame, [this, end] { runEndAction(end); });
        return;
    }
    // jumps() is compared as well as isPlaying() because a jump can leave the clip playing as
    // before, and the end action would then override the code's target.
    MovieClip::addFrameScript(frame, [this, end, code = std::move(script)] {
        auto jumps = this->jumps();
        bool playing = isPlaying();
        code();
        if (this->jumps() == jumps && isPlaying() == playing) runEndAction(end);
    });
}

} // namespace vz::art
