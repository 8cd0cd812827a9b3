#pragma once

#include "platform/lifetime.hpp"

#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace vz::platform {

class Application;
class EventDispatcher;
class MovieClip;
class Stage;
class Timer;
class Tweens;

// Owns the loop, the virtual clock and every service. Game code never reads wall time: the window
// backend advances the clock from real time, tests advance it by hand.
//
// One tick, every FRAME_MS:
//   0. posted completions and pollers (I/O) run;
//   1. due timers fire in due-time order across all timers (ties in start order), each once for
//      every period that has passed (bounded per tick);
//   2. playing clips advance one frame: clips on the display list in tree pre-order, then live
//      clips off the list in creation order; a clip moved by a jump in this tick is skipped;
//   3. enterFrame reaches every listener registered before the tick began;
//   4. tweens update;
//   5. the frame is drawn (when a drawer is set).
// After every top-level callback the deferred queue is drained until empty, and an exception
// escaping a callback goes to the error handler while the loop goes on.
class Runtime {
public:
    static constexpr int FRAME_RATE = 30;
    static constexpr double FRAME_MS = 1000.0 / FRAME_RATE;

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static Runtime* currentOrNull();

    double now() const { return now_; }
    std::uint64_t frameCount() const { return tickCount_; }
    double nextTickTime() const;

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
    Tweens& tweens() { return *tweens_; }
    // The application's life cycle and device services, made on first use.
    Application& application();

    void advance(double ms);
    void runFrames(int frames);

    // Runs fn at the end of the current top-level callback.
    void defer(std::function<void()> fn);
    void drainDeferred();
    // Runs fn as a top-level callback at the start of the next tick, unless the owner is gone.
    void post(std::function<void()> fn, const Lifetime* owner = nullptr);
    // Calls fn at the start of every tick while the owner lives (network and sound polling).
    void addPoller(const Lifetime* owner, std::function<void()> fn);

    // Runs a callback the way the loop does: errors to the handler, then the deferred queue.
    void runCallback(const std::function<void()>& fn);
    void setErrorHandler(std::function<void(std::exception_ptr)> handler);
    void reportError(std::exception_ptr error);

    // The uniform source in [0, 1) for everything but the game's seeded generator.
    double random();
    void setRandomSource(std::function<double()> source);

    void setFrameDrawer(std::function<void()> drawer) { drawer_ = std::move(drawer); }

    // Runs fn first when the runtime shuts down, while every registry is still valid: statics
    // that keep objects of this run let go of them there.
    void atShutdown(std::function<void()> fn) { shutdown_.push_back(std::move(fn)); }

    // Registries kept by the objects themselves.
    std::uint64_t nextSerial() { return ++serial_; }
    std::uint64_t tickSerial() const { return tickSerial_; }
    std::list<MovieClip*>::iterator registerClip(MovieClip* clip);
    void unregisterClip(std::list<MovieClip*>::iterator where);
    void registerFrameListener(EventDispatcher* dispatcher);
    void unregisterFrameListener(EventDispatcher* dispatcher);
    void registerTimer(Timer* timer);
    void unregisterTimer(Timer* timer);

private:
    struct Posted {
        std::function<void()> fn;
        bool watchesOwner;
        std::weak_ptr<void> owner;
    };

    void tick();
    void runPosted();
    void fireTimers();
    void advanceClips();
    void dispatchEnterFrame();

    double now_ = 0;
    std::uint64_t tickCount_ = 0;
    std::uint64_t serial_ = 0;
    std::uint64_t tickSerial_ = 0;
    std::shared_ptr<Stage> stage_;
    std::unique_ptr<Tweens> tweens_;
    std::shared_ptr<Application> application_;
    std::vector<std::function<void()>> deferred_;
    std::vector<Posted> posted_;
    std::vector<Posted> pollers_;
    std::list<MovieClip*> clips_;
    std::vector<EventDispatcher*> frameListeners_;
    std::vector<Timer*> timers_;
    std::function<void(std::exception_ptr)> errorHandler_;
    std::function<double()> random_;
    std::function<void()> drawer_;
    std::vector<std::function<void()>> shutdown_;
    Runtime* previous_;
};

inline Runtime& runtime() {
    return Runtime::current();
}

} // namespace vz::platform
