#pragma once

#include "art/TimelineClip.hpp"
#include "content/MatchRobot.hpp"
#include "content/RobotOperations.hpp"
#include "robots/FrameScript.hpp"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace vz {

// A fighting robot: one clip whose frame labels are animation states. A first-in, first-out
// queue of labels plays one state after the other; each segment's last frame hands over to the
// queue (runNextCommandInQueue) naming a fallback to loop on when the queue is empty. Beside the
// queue it holds the label of the next shot, a per-frame pump of damage images, the body styles
// and the layer that receives the robot's effect clips.
//
// A robot class is its art (registered under its class name) plus a table of frame scripts.
// An error inside a frame script ends that frame's actions and goes to the runtime's error
// handler; the robot plays on.
class Mecha : public art::TimelineClip, public MatchRobot, public FireSequence {
public:
    static inline const std::string TARGET_HIT = "TARGET_HIT";
    static inline const std::string FIRE_SEQUENCE_DONE = "FIRE_SEQUENCE_DONE";
    static inline const std::string HIT_SEQUENCE_DONE = "HIT_SEQUENCE_DONE";

    // The parts whose `primary` and `secondary` sub-clips carry the styles, in the order the
    // styles are walked.
    static constexpr std::array<const char*, 12> STYLE_PARTS = {
        "torso",        "rightArmLower", "leftArmLower", "rightArmUpper",
        "leftArmUpper", "rightLegLower", "leftLegLower", "rightLegUpper",
        "leftLegUpper", "rightFoot",     "leftFoot",     "head"};
    // The parts that carry a `gun` sub-clip.
    static constexpr std::array<const char*, 2> GUN_PARTS = {"rightArmLower", "leftArmLower"};

    explicit Mecha(const std::string& artClass, const ScriptTable& scripts = {});
    Mecha(std::shared_ptr<const art::ClipClass> art, const ScriptTable& scripts = {});

    // The state queue.
    void addToStateQueue(const std::string& label) override;
    void addToStateQueue(const std::string& label, bool interrupt, bool force = false);
    void runNextCommandInQueue(const std::string& fallbackCommand = "hero",
                               bool flushQueue = false) override;
    void flushQueue() { queue_.clear(); }
    const std::deque<std::string>& stateQueue() const { return queue_; }

    // The fire sequence. A robot that cannot play its fire label (none in its timeline, or
    // running) raises FIRE_WEAPON at once, and one whose fire sequence is cut off before its
    // firing frame (a hit flushing it) raises it as it leaves, so a shot never waits for an event
    // that cannot come.
    void setAlternateFireSequence(const std::string& label = DEFAULT_FIRE_LABEL) override;
    const std::string& nextFireLabel() const { return fireLabel_; }
    void activateFireSequence() override;

    // Damage images: each call forwards one frame of takeDamage to a robot that draws them.
    void showDamage(std::int32_t amount, bool complete = false) override;

    void setPrimaryStyle(const std::string& style) override;
    void setSecondaryStyle(const std::string& style) override;

    // Effect clips: placed in robot coordinates on the linked layer (above both robots), at the
    // inverse of its scale so they show at their drawn size and never mirrored.
    void linkEffectLayer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) override;
    void addParticleEffect(const platform::DisplayObjectPtr& clip);
    // A new clip of that class at (x, y) in robot coordinates, placed as above; nothing (false)
    // when the library has no such class.
    bool addParticleEffect(const std::string& className, double x, double y);

    // Restarts every child clip of more than one frame and the robot from frame 1; the queue
    // and the states stay as they are.
    void resetMecha() override;

    void setOutlineFilter(std::uint32_t) override {}
    void setColors(std::uint32_t, std::uint32_t) {}
    bool cacheBitmaps() const { return cacheBitmaps_; }
    void setCacheBitmaps(bool value) override { cacheBitmaps_ = value; }

    bool supressAnimations() const override { return supressAnimations_; }
    void setSupressAnimations(bool value) override { supressAnimations_ = value; }
    bool damageComplete() const { return damageComplete_; }
    void setDamageComplete(bool value) { damageComplete_ = value; }
    std::string currentState() const override { return currentState_; }
    void setCurrentState(const std::string& value) { currentState_ = value; }
    const std::string& currentPlayerState() const { return currentPlayerState_; }
    void setCurrentPlayerState(const std::string& value) override { currentPlayerState_ = value; }
    std::string matchStartAnimation() const override { return matchStartAnimation_; }
    void setMatchStartAnimation(const std::string& value) override { matchStartAnimation_ = value; }
    std::string matchDeathAnimation() const override { return matchDeathAnimation_; }
    void setMatchDeathAnimation(const std::string& value) override { matchDeathAnimation_ = value; }
    std::string matchVictoryAnimation() const override { return matchVictoryAnimation_; }
    void setMatchVictoryAnimation(const std::string& value) override {
        matchVictoryAnimation_ = value;
    }
    std::string matchVictoryExitAnimation() const override { return matchVictoryExitAnimation_; }
    void setMatchVictoryExitAnimation(const std::string& value) override {
        matchVictoryExitAnimation_ = value;
    }

    const platform::DisplayObject* chargePoint() const override;
    // A named child clip of the robot, or none.
    platform::MovieClip* partClip(const std::string& name) const;

    // Runs one frame's actions; the first error ends them and reaches the error handler.
    void runFrameActions(const std::vector<ScriptAction>& actions);

private:
    void installScripts(const ScriptTable& scripts);
    void perform(const ScriptAction& action);
    void placeExplosion(const ScriptAction& action);
    platform::MovieClip& requirePart(const std::string& name) const;
    void applyStyle(const char* subClip, const std::string& style);
    void eventDamagePump();
    void raiseEvent(const std::string& type);
    static bool isRunning(const std::string& state);

    std::string currentState_;
    std::deque<std::string> queue_;
    std::string currentPlayerState_;
    std::string fireLabel_ = DEFAULT_FIRE_LABEL;
    // A fire sequence has started and its FIRE_WEAPON has not been raised yet.
    bool shotOwed_ = false;
    int shotsRaised_ = 0;
    bool supressAnimations_ = true;
    int damageCount_ = 0;
    bool damageComplete_ = false;
    std::weak_ptr<platform::DisplayObjectContainer> effectLayer_;
    std::string matchStartAnimation_;
    std::string matchDeathAnimation_ = "die";
    std::string matchVictoryAnimation_ = "victory";
    std::string matchVictoryExitAnimation_ = "victory_exit";
    bool cacheBitmaps_ = true;
};

} // namespace vz
