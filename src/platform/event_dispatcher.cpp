/*
 * Stores listeners by event type, in the order they are to run, and sends events to them along the
 * chain of parents. Keyed and function listeners both enter through addRecord, and changes to the
 * lists end in listenersChanged, which keeps the runtime's frame registration in step with the
 * enterFrame listeners. dispatchEvent fixes the path first and then calls invoke for each node and
 * phase, while dispatchAtTargetOnly calls it for one node. When invoke answers false, a handler
 * has destroyed that dispatcher, and the caller must return without touching it.
 */
#include "platform/event_dispatcher.hpp"

#include "platform/runtime.hpp"

#include <algorithm>

namespace vz::platform {

// Keeps the runtime from holding a pointer to a dead dispatcher. The runtime may already be gone,
// hence the null check.
EventDispatcher::~EventDispatcher() {
    if (registeredForFrames_) {
        if (auto* rt = Runtime::currentOrNull()) rt->unregisterFrameListener(this);
    }
}

void EventDispatcher::addListener(const std::string& type, const void* owner,
                                  std::weak_ptr<void> token, const Key& key, Handler handler,
                                  bool useCapture, int priority) {
    auto& list = listeners_[type];
    for (const auto& l : list) {
        // Priority isn't compared: adding a listener at priority 0 and again at 5 leaves it at 0.
        if (l->hasKey && l->owner == owner && l->capture == useCapture && l->key == key) return;
    }
    auto* rt = Runtime::currentOrNull();
    addRecord(type, std::make_shared<Listener>(
                        Listener{useCapture, priority, rt ? rt->nextSerial() : 0, owner, true,
                                 std::move(token), true, key, std::move(handler)}));
}

// Stored without a key, so neither the duplicate check nor removeListener matches it. With a null
// owner watchesOwner is false, because the empty token would otherwise count as expired.
void EventDispatcher::addEventListener(const std::string& type, const Lifetime* owner,
                                       Handler handler, bool useCapture, int priority) {
    auto* rt = Runtime::currentOrNull();
    addRecord(type, std::make_shared<Listener>(Listener{
                        useCapture, priority, rt ? rt->nextSerial() : 0, owner, owner != nullptr,
                        owner ? owner->lifetimeToken() : std::weak_ptr<void>{}, false, Key{},
                        std::move(handler)}));
}

void EventDispatcher::addRecord(const std::string& type, std::shared_ptr<Listener> record) {
    auto& list = listeners_[type];
    // Finds the first listener of lower priority, which puts equal ones in order of registration.
    // With priorities 5, 0, 0 a new 3 goes after the 5, and a new 0 goes last.
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const auto& l) { return l->priority < record->priority; });
    list.insert(at, std::move(record));
    listenersChanged(type);
}

void EventDispatcher::removeListener(const std::string& type, const void* owner, const Key& key,
                                     bool useCapture) {
    auto found = listeners_.find(type);
    if (found == listeners_.end()) return;
    std::erase_if(found->second, [&](const auto& l) {
        return l->hasKey && l->owner == owner && l->capture == useCapture && l->key == key;
    });
    listenersChanged(type);
}

void EventDispatcher::removeEventListeners(const std::string& type, const void* owner) {
    auto found = listeners_.find(type);
    if (found == listeners_.end()) return;
    // Matches the owner alone, so keyed and function listeners of both phases go. A null owner
    // removes those added without one.
    std::erase_if(found->second, [&](const auto& l) { return l->owner == owner; });
    listenersChanged(type);
}

void EventDispatcher::removeAllEventListeners() {
    listeners_.clear();
    // Only enterFrame matters here, since listenersChanged ignores the other types.
    listenersChanged(Event::ENTER_FRAME);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto found = listeners_.find(type);
    return found != listeners_.end() && !found->second.empty();
}

void EventDispatcher::listenersChanged(const std::string& type) {
    if (type != Event::ENTER_FRAME) return;
    bool wanted = hasEventListener(Event::ENTER_FRAME);
    if (wanted == registeredForFrames_) return;
    auto* rt = Runtime::currentOrNull();
    // Returns before the flag changes, so the next change to the enterFrame listeners tries to
    // register again.
    if (!rt) return;
    registeredForFrames_ = wanted;
    if (wanted) {
        rt->registerFrameListener(this);
    } else {
        rt->unregisterFrameListener(this);
    }
}

bool EventDispatcher::invoke(Event& event, bool capture, std::uint64_t serialLimit) {
    auto found = listeners_.find(event.type());
    if (found == listeners_.end() || found->second.empty()) return true;
    // Copies the pointers, so a handler can change the list during the loop. A listener added now
    // waits for a later call, and one removed now still runs in this one.
    const ListenerList snapshot = found->second;
    std::weak_ptr<void> self = lifetimeToken();
    bool expiredSeen = false;
    event.currentTarget_ = this;
    for (const auto& l : snapshot) {
        if (l->capture != capture || l->serial >= serialLimit) continue;
        if (l->watchesOwner && l->ownerToken.expired()) {
            expiredSeen = true;
            continue;
        }
        l->handler(event);
        // The handler may have destroyed this dispatcher, so this test must come before any use of
        // a member.
        if (self.expired()) return false;
        // Set again because the handler may have sent the same event through another dispatcher.
        event.currentTarget_ = this;
        if (event.immediatePropagationStopped()) break;
    }
    if (expiredSeen) {
        // Looks the list up afresh, as handlers may have invalidated the iterator found above.
        std::erase_if(listeners_[event.type()],
                      [](const auto& l) { return l->watchesOwner && l->ownerToken.expired(); });
        listenersChanged(event.type());
    }
    return true;
}

void EventDispatcher::dispatchEvent(Event& event) {
    event.target_ = this;
    event.stopped_ = event.stoppedNow_ = false;
    // Hold every node of the path so that a handler can drop any of them.
    std::vector<std::shared_ptr<EventDispatcher>> held;
    std::vector<EventDispatcher*> path;
    // Nearest parent first. For a button in a panel in a root the path is panel, root: capture
    // walks it backwards, bubbling forwards. It is fixed before any handler runs, so moving a node
    // meanwhile doesn't change the route.
    for (auto* p = eventParent(); p; p = p->eventParent())
        path.push_back(p);
    if (auto me = weak_from_this().lock()) held.push_back(std::move(me));
    for (auto* p : path) {
        if (auto hold = p->weak_from_this().lock()) held.push_back(std::move(hold));
    }
    constexpr auto all = UINT64_MAX;

    event.phase_ = EventPhase::Capturing;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (!(*it)->invoke(event, true, all) || event.propagationStopped()) return;
    }
    event.phase_ = EventPhase::AtTarget;
    // Capture listeners on the target itself don't run; they serve only events sent to its
    // descendants.
    if (!invoke(event, false, all) || event.propagationStopped()) return;
    if (!event.bubbles()) return;
    event.phase_ = EventPhase::Bubbling;
    for (auto* p : path) {
        if (!p->invoke(event, false, all) || event.propagationStopped()) return;
    }
}

void EventDispatcher::dispatchAtTargetOnly(Event& event, std::uint64_t serialLimit) {
    auto hold = weak_from_this().lock();
    event.target_ = this;
    event.stopped_ = event.stoppedNow_ = false;
    event.phase_ = EventPhase::AtTarget;
    // The limit is exclusive: with a limit of 7, listeners with serials up to 6 run, and one with
    // serial 7 does not.
    invoke(event, false, serialLimit);
}

} // namespace vz::platform
