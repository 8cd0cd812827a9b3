#pragma once

#include "platform/movie_clip.hpp"

#include <functional>
#include <memory>
#include <string>

namespace vz {

// The one full-screen cover behind which every change of screen happens. A request names a
// handler; the handlers run when the screen is covered (and again for every request that reaches a
// covered or uncovering transition); finishTransition uncovers, and the transition goes when its
// animation ends. Handlers are listeners of TRANSITION_READY: registering one twice adds nothing,
// and one whose owner has gone is skipped.
class TransitionAnimation : public platform::MovieClip {
public:
    static inline std::shared_ptr<TransitionAnimation> ACTIVE_TRANSITION;
    // Puts this class's shared state back as it starts.
    static void resetShared();
    static inline const std::string TRANSITION_READY = "TRANSITION_READY";
    static inline const std::string TRANSITION_STATE_START = "TRANSITION_STATE_START";
    static inline const std::string TRANSITION_STATE_READY = "TRANSITION_STATE_READY";
    static inline const std::string TRANSITION_STATE_FINISH = "TRANSITION_STATE_FINISH";

    static constexpr int READY_FRAME = 12;
    static constexpr int LAST_FRAME = 25;

    TransitionAnimation();
    ~TransitionAnimation() override;

    // Asks for a transition; the handler (a member of its owner) runs when the screen is covered.
    template <class T> static void addTransition(T* owner, void (T::*handler)()) {
        request([owner, handler](TransitionAnimation& t) {
            t.addEventListener(TRANSITION_READY, owner, handler);
        });
    }
    template <class T, class E> static void addTransition(T* owner, void (T::*handler)(E&)) {
        request([owner, handler](TransitionAnimation& t) {
            t.addEventListener(TRANSITION_READY, owner, handler);
        });
    }
    // A request without a handler.
    static void addTransition();
    // Asks the active transition, if any, to uncover.
    static void finishTransition();

    void atReadyState();
    // This transition's own finish (the class-wide finishTransition forwards here; one name
    // cannot serve both in C++).
    void uncover();
    void disposeTransition();

    const std::shared_ptr<platform::MovieClip>& activeAnimation() const { return activeAnimation_; }
    const std::string& currentState() const { return currentState_; }

private:
    static void request(const std::function<void(TransitionAnimation&)>& registerHandler);
    static void create();
    void eventFrameTick();

    std::shared_ptr<platform::MovieClip> activeAnimation_;
    std::string currentState_ = TRANSITION_STATE_START;
};

} // namespace vz
