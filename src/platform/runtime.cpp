/*
 * Drives the program from a virtual clock: advance and runFrames move the time to tick boundaries,
 * and tick runs the phases in a fixed order. Timers, clips and frame listeners are kept as raw
 * pointers that the objects register and withdraw. Since a callback may change these registries or
 * destroy their objects, each phase first takes a list of what to run and checks lifetimes through
 * weak pointers or holds shared ones. Callbacks go through runCallback, which contains their
 * errors and then empties the deferred queue.
 */
#include "platform/runtime.hpp"

#include "platform/application.hpp"
#include "platform/event.hpp"
#include "platform/event_dispatcher.hpp"
#include "platform/movie_clip.hpp"
#include "platform/stage.hpp"
#include "platform/timer.hpp"
#include "platform/tween.hpp"

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <utility>

namespace vz::platform {

namespace {

// The newest living runtime. Each one remembers its predecessor and puts it back when destroyed,
// so nested runtimes must end in reverse order of creation.
Runtime* currentRuntime = nullptr;
// Slack for rounding: a tick or timer that lies a hair past the time reached still counts as due.
constexpr double EPSILON_MS = 1e-6;
// Enough for a 1 ms timer to keep its pace across a frame.
constexpr int MAX_TIMER_FIRINGS_PER_TICK = 64;

// An exception_ptr can only be examined by rethrowing it, and the catch-all keeps anything from
// leaving.
void defaultErrorHandler(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "uncaught error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "uncaught error of an unknown kind\n");
    }
}

} // namespace

// previous_ takes the old pointer before the body replaces it. The new pointer is set before the
// tweens and the stage are made, so code run by their constructors already finds this runtime.
Runtime::Runtime() : errorHandler_(defaultErrorHandler), previous_(currentRuntime) {
    currentRuntime = this;
    tweens_ = std::make_unique<Tweens>();
    std::mt19937_64 engine{std::random_device{}()};
    random_ = [engine]() mutable { return std::uniform_real_distribution<double>(0, 1)(engine); };
    stage_ = std::make_shared<Stage>();
}

Runtime::~Runtime() {
    // The list is emptied before the loop, so a function that calls atShutdown again does not
    // disturb the iteration; what it adds is not run.
    for (auto& fn : std::exchange(shutdown_, {}))
        fn();
    // Take the tree down while the registries are still valid.
    stage_->removeChildren();
    stage_.reset();
    deferred_.clear();
    posted_.clear();
    pollers_.clear();
    tweens_.reset();
    application_.reset();
    // Last, because destructors set off by the steps above may still ask for the current runtime.
    currentRuntime = previous_;
}

Runtime& Runtime::current() {
    if (!currentRuntime) throw std::logic_error("no platform runtime");
    return *currentRuntime;
}

Runtime* Runtime::currentOrNull() {
    return currentRuntime;
}

Application& Runtime::application() {
    if (!application_) application_ = std::make_shared<Application>();
    return *application_;
}

// Computed from the count rather than by adding to now_, so rounding errors do not pile up: with 2
// ticks done the next is at 3 * 33.33 = 100 ms.
double Runtime::nextTickTime() const {
    return (tickCount_ + 1) * FRAME_MS;
}

// Time between ticks is kept. From 0, advance(50) ticks at 33.3 and leaves the clock at 50;
// advance(20) then reaches 70 and ticks at 66.7.
void Runtime::advance(double ms) {
    double target = now_ + ms;
    while (nextTickTime() <= target + EPSILON_MS) {
        now_ = nextTickTime();
        tick();
    }
    // The last tick may lie up to EPSILON_MS past the target, and the clock must not step back.
    now_ = std::max(now_, target);
}

// Jumps from boundary to boundary: with the clock at 50 ms the first frame is at 66.7.
void Runtime::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        now_ = nextTickTime();
        tick();
    }
}

void Runtime::defer(std::function<void()> fn) {
    deferred_.push_back(std::move(fn));
}

void Runtime::drainDeferred() {
    while (!deferred_.empty()) {
        // Functions may defer more while the batch runs, which would invalidate a loop over
        // deferred_ itself. The additions form the next round, and an error in one function does
        // not stop the others.
        auto batch = std::move(deferred_);
        deferred_.clear();
        for (auto& fn : batch) {
            try {
                fn();
            } catch (...) {
                reportError(std::current_exception());
            }
        }
    }
}

void Runtime::post(std::function<void()> fn, const Lifetime* owner) {
    // The flag tells "no owner given" from "owner gone", since the weak pointer looks expired in
    // both cases.
    posted_.push_back(
        {std::move(fn), owner != nullptr, owner ? owner->lifetimeToken() : std::weak_ptr<void>{}});
}

void Runtime::addPoller(const Lifetime* owner, std::function<void()> fn) {
    pollers_.push_back(
        {std::move(fn), owner != nullptr, owner ? owner->lifetimeToken() : std::weak_ptr<void>{}});
}

void Runtime::runCallback(const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        reportError(std::current_exception());
    }
    // Reached after an error too, so work deferred before the throw still runs.
    drainDeferred();
}

void Runtime::setErrorHandler(std::function<void(std::exception_ptr)> handler) {
    errorHandler_ = handler ? std::move(handler) : defaultErrorHandler;
}

void Runtime::reportError(std::exception_ptr error) {
    try {
        errorHandler_(error);
    } catch (...) {
        // Prints what the handler itself threw, so a failing handler cannot end the loop.
        defaultErrorHandler(std::current_exception());
    }
}

double Runtime::random() {
    return random_();
}

void Runtime::setRandomSource(std::function<double()> source) {
    random_ = std::move(source);
}

std::list<MovieClip*>::iterator Runtime::registerClip(MovieClip* clip) {
    // A list iterator stays valid while other clips come and go, so a clip can be removed later
    // without a search.
    return clips_.insert(clips_.end(), clip);
}

void Runtime::unregisterClip(std::list<MovieClip*>::iterator where) {
    clips_.erase(where);
}

void Runtime::registerFrameListener(EventDispatcher* dispatcher) {
    frameListeners_.push_back(dispatcher);
}

void Runtime::unregisterFrameListener(EventDispatcher* dispatcher) {
    std::erase(frameListeners_, dispatcher);
}

void Runtime::registerTimer(Timer* timer) {
    timers_.push_back(timer);
}

void Runtime::unregisterTimer(Timer* timer) {
    std::erase(timers_, timer);
}

void Runtime::tick() {
    ++tickCount_;
    // Divides old from new: with serial_ at 7 this is 8, and whatever takes a serial during the
    // tick gets 8 or more.
    tickSerial_ = serial_ + 1;
    // Runs what was deferred outside a callback since the last tick.
    drainDeferred();
    runPosted();
    fireTimers();
    advanceClips();
    dispatchEnterFrame();
    runCallback([this] { tweens_->update(now_); });
    if (drawer_) runCallback(drawer_);
}

void Runtime::runPosted() {
    std::erase_if(pollers_, [](const Posted& p) { return p.watchesOwner && p.owner.expired(); });
    // A copy, because a poller may add pollers.
    auto polls = pollers_;
    for (const auto& p : polls) {
        if (!p.watchesOwner || !p.owner.expired()) runCallback(p.fn);
    }
    // Taken after the pollers ran, so what they post runs in this tick, while posts made by the
    // batch wait for the next.
    auto batch = std::move(posted_);
    posted_.clear();
    for (const auto& p : batch) {
        if (!p.watchesOwner || !p.owner.expired()) runCallback(p.fn);
    }
}

void Runtime::fireTimers() {
    struct Due {
        std::uint64_t serial;
        Timer* timer;
        std::weak_ptr<void> alive;
        int fired = 0;
    };
    // Timers armed in this tick wait for the next one, so a delay of 0 never fires twice in a
    // tick; every other timer fires once for each period that has passed.
    std::vector<Due> due;
    for (auto* t : timers_) {
        if (t->dueTime() <= now_ + EPSILON_MS && t->startSerial() < tickSerial_)
            due.push_back({t->startSerial(), t, t->lifetimeToken()});
    }
    // The lifetime test must come first, as the raw pointer may dangle.
    const auto stillDue = [this](const Due& d) {
        // Skip timers stopped, re-armed or gone since the list was taken.
        return !d.alive.expired() && d.timer->running() && d.timer->startSerial() == d.serial &&
               d.timer->dueTime() <= now_ + EPSILON_MS && d.fired < MAX_TIMER_FIRINGS_PER_TICK;
    };
    // Searches afresh after each firing. Timers of 10 and 15 ms started at 0 fire, in the tick at
    // 33.3, for 10, 15, 20, 30 and 30, the one started first leading the tie.
    for (;;) {
        Due* next = nullptr;
        for (auto& d : due) {
            if (!stillDue(d)) continue;
            if (!next || d.timer->dueTime() < next->timer->dueTime() ||
                (d.timer->dueTime() == next->timer->dueTime() && d.serial < next->serial)) {
                next = &d;
            }
        }
        if (!next) break;
        const double firedAt = next->timer->dueTime();
        ++next->fired;
        // Keeps a shared timer alive when its own callback drops the last reference.
        auto hold = next->timer->weak_from_this().lock();
        Timer* timer = next->timer;
        runCallback([timer] { timer->fire(); });
        // A period of 0 gains nothing by firing again in the same tick.
        if (stillDue(*next) && timer->dueTime() <= firedAt)
            next->fired = MAX_TIMER_FIRINGS_PER_TICK;
    }
    // A timer far behind (a stalled process, a tiny delay) drops the periods it could not fire.
    for (auto& d : due) {
        // A 0.5 ms timer has 66 periods in a frame; 64 fire and the rest are skipped.
        if (d.fired >= MAX_TIMER_FIRINGS_PER_TICK && !d.alive.expired() && d.timer->running() &&
            d.timer->startSerial() == d.serial && d.timer->dueTime() <= now_ + EPSILON_MS) {
            d.timer->skipPeriodsUntilAfter(now_);
        }
    }
}

// The whole order is fixed, and the clips held, before the first one moves, so frame code may
// rearrange the tree freely. A clip created meanwhile waits for the next tick.
void Runtime::advanceClips() {
    std::vector<std::shared_ptr<EventDispatcher>> order;
    std::vector<const MovieClip*> seen;
    std::vector<DisplayObject*> pending{stage_.get()};
    while (!pending.empty()) {
        DisplayObject* node = pending.back();
        pending.pop_back();
        if (auto* clip = node->clip()) {
            if (auto held = clip->weak_from_this().lock()) {
                order.push_back(std::move(held));
                seen.push_back(clip);
            }
        }
        if (auto* c = node->container()) {
            const auto& kids = c->children();
            // Pushed in reverse so that the first child is popped first, which gives pre-order.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                pending.push_back(it->get());
        }
    }
    std::sort(seen.begin(), seen.end());
    for (auto* clip : clips_) {
        if (std::binary_search(seen.begin(), seen.end(), clip)) continue;
        if (auto held = clip->weak_from_this().lock()) order.push_back(std::move(held));
    }
    for (const auto& held : order) {
        auto* clip = static_cast<MovieClip*>(held.get());
        // Asked just before the move, because an earlier clip in this loop may have made this one
        // jump.
        if (clip->movedInTick(tickCount_)) continue;
        runCallback([clip] { clip->advanceFrame(); });
    }
}

void Runtime::dispatchEnterFrame() {
    struct Listener {
        EventDispatcher* dispatcher;
        std::weak_ptr<void> alive;
    };
    std::vector<Listener> listeners;
    listeners.reserve(frameListeners_.size());
    for (auto* d : frameListeners_)
        listeners.push_back({d, d->lifetimeToken()});
    for (const auto& l : listeners) {
        if (l.alive.expired()) continue;
        auto hold = l.dispatcher->weak_from_this().lock();
        runCallback([&] {
            Event e(Event::ENTER_FRAME);
            // The serial lets the dispatcher tell listeners added during this tick from older
            // ones.
            l.dispatcher->dispatchAtTargetOnly(e, tickSerial_);
        });
    }
}

} // namespace vz::platform
