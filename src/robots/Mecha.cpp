/*
 * Plays a robot's labelled timeline segments one after another and tracks whether a started shot
 * has raised FIRE_WEAPON. Labels enter through addToStateQueue and leave through
 * runNextCommandInQueue, which also picks what to play once the queue is dry. While currentState_
 * is empty, a new label starts at once instead of waiting. activateFireSequence takes the same
 * path with a flush, and shotOwed_ links the two: moving on from a segment raises a shot still
 * due.
 */
#include "robots/Mecha.hpp"

#include "art/ArtLibrary.hpp"
#include "content/RobotOperations.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"

#include <map>
#include <stdexcept>
#include <vector>

namespace vz {

namespace pf = vz::platform;

namespace {

std::shared_ptr<const art::ClipClass> robotArt(const std::string& className) {
    auto art = art::findClipClass(className);
    if (!art) throw std::invalid_argument("no robot art is registered as '" + className + "'");
    return art;
}

bool isAim(const std::string& state) {
    return state == "hero_aim" || state == "aim";
}

} // namespace

Mecha::Mecha(const std::string& artClass, const ScriptTable& scripts)
    : Mecha(robotArt(artClass), scripts) {}

Mecha::Mecha(std::shared_ptr<const art::ClipClass> art, const ScriptTable& scripts)
    : TimelineClip(std::move(art)) {
    setPrimaryStyle("basic");
    setSecondaryStyle("basic");
    if (auto marker = getChildByName("chargePoint")) marker->setVisible(false);
    for (const char* name : GUN_PARTS) {
        auto arm = child<pf::DisplayObjectContainer>(name);
        auto gun = arm ? arm->child<pf::MovieClip>("gun") : nullptr;
        if (gun && gun->hasLabel("blast1")) gun->gotoAndStop("blast1");
    }
    stop();
    installScripts(scripts);
}

bool Mecha::isRunning(const std::string& state) {
    return state == "startRunning" || state == "continueRunning";
}

void Mecha::addToStateQueue(const std::string& label) {
    addToStateQueue(label, false, false);
}

void Mecha::addToStateQueue(const std::string& label, bool interrupt, bool force) {
    // Suppression is on from construction, so until it is lifted an unforced request for any
    // label, say "victory", drops the queue and plays "hero" instead.
    if (supressAnimations_ && !force) {
        queue_.assign({"hero"});
        runNextCommandInQueue();
        return;
    }
    if (!hasLabel(label)) return;
    // The interrupted state goes back to the front and later replays from its first frame. With no
    // current state there is nothing to interrupt, and the label joins the back like any other.
    if (interrupt && !currentState_.empty()) {
        queue_.push_front(currentState_);
        currentState_ = label;
        gotoAndPlay(label);
        return;
    }
    queue_.push_back(label);
    if (currentState_.empty()) runNextCommandInQueue();
}

void Mecha::runNextCommandInQueue(const std::string& fallbackCommand, bool flush) {
    if (shotOwed_) raiseEvent(FIRE_WEAPON);
    if (flush) queue_.clear();
    std::string fallback = fallbackCommand;
    if (fallback == "hero" && !currentPlayerState_.empty()) fallback = currentPlayerState_;
    if (!queue_.empty()) {
        const std::string last = currentState_;
        currentState_ = queue_.front();
        queue_.pop_front();
        // A second aim state in a row is skipped, and so is a label the timeline lacks.
        if ((isAim(currentState_) && isAim(last)) || !hasLabel(currentState_)) {
            // Each skip has already popped an entry, so the recursion ends with the queue. It goes
            // on with the default fallback: after "aim", a lone queued "hero_aim" is dropped and
            // the robot returns to "hero" or the player state.
            runNextCommandInQueue();
            return;
        }
        gotoAndPlay(currentState_);
        return;
    }
    // A run with nothing queued goes on running and ignores the fallback; the cleared state lets
    // the next label cut in at once.
    if (isRunning(currentState_)) {
        currentState_.clear();
        if (hasLabel("continueRunning")) {
            gotoAndPlay("continueRunning");
        } else {
            stop();
        }
        return;
    }
    currentState_.clear();
    if (!hasLabel(fallback)) {
        stop();
        return;
    }
    gotoAndPlay(fallback);
    // Only a flushed-in state is recorded, so labels added later wait for it to finish; a plain
    // fallback leaves the state empty and can be cut short.
    if (flush) currentState_ = fallback;
}

void Mecha::setAlternateFireSequence(const std::string& label) {
    fireLabel_ = label;
}

void Mecha::activateFireSequence() {
    // Settled before the count below is taken; otherwise the earlier shot's event, raised inside
    // runNextCommandInQueue, would pass for this one's and the new shot would not be owed.
    if (shotOwed_) raiseEvent(FIRE_WEAPON);
    // Must be read before the flush, which clears or replaces currentState_.
    const bool canPlay = hasLabel(fireLabel_) && !isRunning(currentState_);
    const int raisedBefore = shotsRaised_;
    runNextCommandInQueue(fireLabel_, true);
    if (!canPlay) {
        raiseEvent(FIRE_WEAPON);
        return;
    }
    // The fire label's first frame may already have fired.
    shotOwed_ = shotsRaised_ == raisedBefore;
}

void Mecha::raiseEvent(const std::string& type) {
    if (type == FIRE_WEAPON) {
        // Cleared before dispatch, so a listener that moves the queue on does not raise the same
        // shot again.
        shotOwed_ = false;
        ++shotsRaised_;
    }
    dispatchEvent(pf::Event(type));
}

// Calls add up: three before the next frame give three pump ticks, all using the `complete` of the
// latest call. The amount plays no part.
void Mecha::showDamage(std::int32_t, bool complete) {
    damageComplete_ = complete;
    ++damageCount_;
    addEventListener(pf::Event::ENTER_FRAME, this, &Mecha::eventDamagePump);
}

void Mecha::eventDamagePump() {
    if (auto* images = dynamic_cast<DamageImages*>(this)) {
        try {
            images->takeDamage(*this, damageComplete_);
        } catch (...) {
            // A damage image that fails to draw leaves the robot as it was.
        }
    }
    if (--damageCount_ <= 0) {
        damageCount_ = 0;
        removeEventListener(pf::Event::ENTER_FRAME, this, &Mecha::eventDamagePump);
    }
}

void Mecha::applyStyle(const char* subClip, const std::string& style) {
    for (const char* name : STYLE_PARTS) {
        auto part = child<pf::DisplayObjectContainer>(name);
        auto clip = part ? part->child<pf::MovieClip>(subClip) : nullptr;
        // The first part without the sub-clip or the style label ends the walk; parts before it
        // keep the new style.
        if (!clip || !clip->hasLabel(style)) return;
        clip->gotoAndStop(style);
    }
}

void Mecha::setPrimaryStyle(const std::string& style) {
    applyStyle("primary", style);
}

void Mecha::setSecondaryStyle(const std::string& style) {
    applyStyle("secondary", style);
}

void Mecha::linkEffectLayer(const std::shared_ptr<pf::DisplayObjectContainer>& layer) {
    effectLayer_ = layer;
}

void Mecha::addParticleEffect(const pf::DisplayObjectPtr& clip) {
    if (!clip) return;
    auto layer = effectLayer_.lock();
    pf::DisplayObjectContainer& holder = layer ? *layer : *this;
    // A container of scale 0 shows nothing anyway; keep the clip's scale finite.
    auto inverse = [](double scale) { return scale == 0 ? 1 : 1 / scale; };
    // A holder mirrored at scale -2 gives the clip -0.5, and the product is 1.
    clip->setScaleX(inverse(holder.scaleX()));
    clip->setScaleY(inverse(holder.scaleY()));
    holder.addChild(clip);
}

bool Mecha::addParticleEffect(const std::string& className, double x, double y) {
    auto clip = pf::Library::create(className);
    if (!clip) return false;
    clip->setPosition(x, y);
    addParticleEffect(clip);
    return true;
}

void Mecha::resetMecha() {
    // Copied first, because a restarting clip may run scripts that change the child list under a
    // live index.
    std::vector<pf::DisplayObjectPtr> children;
    for (int i = 0; i < numChildren(); ++i)
        children.push_back(getChildAt(i));
    for (const auto& child : children) {
        auto* clip = dynamic_cast<pf::MovieClip*>(child.get());
        if (!clip || clip->totalFrames() <= 1) continue;
        try {
            clip->gotoAndPlay(1);
        } catch (...) {
            // A part that cannot restart keeps its playhead.
        }
    }
    gotoAndPlay(1);
}

const pf::DisplayObject* Mecha::chargePoint() const {
    return getChildByName("chargePoint").get();
}

pf::MovieClip* Mecha::partClip(const std::string& name) const {
    return child<pf::MovieClip>(name).get();
}

pf::MovieClip& Mecha::requirePart(const std::string& name) const {
    auto* clip = partClip(name);
    if (!clip) {
        throw std::runtime_error("robot '" + art().className() + "' has no part clip '" + name +
                                 "' (frame " + std::to_string(currentFrame()) + ")");
    }
    return *clip;
}

void Mecha::installScripts(const ScriptTable& scripts) {
    // Rows for one frame are joined in table order, so each frame gets a single script, and an
    // error in an early row also drops the later rows' actions.
    std::map<int, std::vector<ScriptAction>> byFrame;
    for (const auto& row : scripts) {
        auto& actions = byFrame[row.frame];
        actions.insert(actions.end(), row.actions.begin(), row.actions.end());
    }
    for (auto& [frame, actions] : byFrame) {
        addFrameScript(frame, [this, actions = std::move(actions)] { runFrameActions(actions); });
    }
}

void Mecha::runFrameActions(const std::vector<ScriptAction>& actions) {
    try {
        for (const auto& action : actions)
            perform(action);
    } catch (...) {
        pf::runtime().reportError(std::current_exception());
    }
}

} // namespace vz
