#pragma once

#include "platform/event.hpp"
#include "platform/lifetime.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace vz::platform {

// Dispatches events to listeners. A listener is identified by (type, phase, owner, handler):
// adding the same one again changes nothing and removing it needs no token. Owners are held
// weakly through their Lifetime; a listener whose owner is gone is skipped and dropped. Listeners
// run by priority (higher first), then in registration order. The list is copied when a dispatch
// starts, so adding or removing listeners inside a handler is safe.
class EventDispatcher : public Lifetime, public std::enable_shared_from_this<EventDispatcher> {
public:
    using Handler = std::function<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher() override;

    // A member function of the owner, taking the event (or a subclass of it) or nothing.
    template <class T, class E>
    void addEventListener(const std::string& type, T* owner, void (T::*method)(E&),
                          bool useCapture = false, int priority = 0) {
        static_assert(std::is_base_of_v<Event, E>);
        addListener(type, owner, ownerToken(owner), keyOf(method), wrap(owner, method), useCapture,
                    priority);
    }
    template <class T>
    void addEventListener(const std::string& type, T* owner, void (T::*method)(),
                          bool useCapture = false, int priority = 0) {
        addListener(
            type, owner, ownerToken(owner), keyOf(method),
            [owner, method](Event&) { (owner->*method)(); }, useCapture, priority);
    }
    template <class T, class E>
    void removeEventListener(const std::string& type, T* owner, void (T::*method)(E&),
                             bool useCapture = false) {
        removeListener(type, owner, keyOf(method), useCapture);
    }
    template <class T>
    void removeEventListener(const std::string& type, T* owner, void (T::*method)(),
                             bool useCapture = false) {
        removeListener(type, owner, keyOf(method), useCapture);
    }

    // A function listener; each call adds one. Remove with removeEventListeners(type, owner).
    // A null owner never expires.
    void addEventListener(const std::string& type, const Lifetime* owner, Handler handler,
                          bool useCapture = false, int priority = 0);
    void removeEventListeners(const std::string& type, const void* owner);
    void removeAllEventListeners();

    bool hasEventListener(const std::string& type) const;

    // Sends the event through capture, target and bubble phases along eventParent().
    void dispatchEvent(Event& event);
    void dispatchEvent(Event&& event) { dispatchEvent(event); }

    // The next dispatcher up the path of a dispatched event (the display parent).
    virtual EventDispatcher* eventParent() const { return nullptr; }

    // Used by the runtime for enterFrame: the target phase only, to listeners older than `serial`.
    void dispatchAtTargetOnly(Event& event, std::uint64_t serialLimit);

private:
    using Key = std::array<unsigned char, 16>;
    struct Listener {
        bool capture;
        int priority;
        std::uint64_t serial;
        const void* owner;
        bool watchesOwner;
        std::weak_ptr<void> ownerToken;
        bool hasKey;
        Key key;
        Handler handler;
    };
    using ListenerList = std::vector<std::shared_ptr<Listener>>;

    template <class M> static Key keyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    template <class T> static std::weak_ptr<void> ownerToken(T* owner) {
        if constexpr (std::is_base_of_v<Lifetime, T>) {
            return owner->lifetimeToken();
        } else {
            static_assert(std::is_base_of_v<Lifetime, T>, "listener owners derive from Lifetime");
            return {};
        }
    }
    template <class T, class E> static Handler wrap(T* owner, void (T::*method)(E&)) {
        if constexpr (std::is_same_v<E, Event>) {
            return [owner, method](Event& e) { (owner->*method)(e); };
        } else {
            return [owner, method](Event& e) {
                if (auto* typed = dynamic_cast<E*>(&e)) (owner->*method)(*typed);
            };
        }
    }

    void addListener(const std::string& type, const void* owner, std::weak_ptr<void> token,
                     const Key& key, Handler handler, bool useCapture, int priority);
    void addRecord(const std::string& type, std::shared_ptr<Listener> record);
    void removeListener(const std::string& type, const void* owner, const Key& key,
                        bool useCapture);
    void listenersChanged(const std::string& type);
    // Runs this node's listeners of one phase; false when this dispatcher died meanwhile.
    bool invoke(Event& event, bool capture, std::uint64_t serialLimit);

    std::unordered_map<std::string, ListenerList> listeners_;
    bool registeredForFrames_ = false;
};

} // namespace vz::platform
