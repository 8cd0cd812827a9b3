/*
 * Checks how events travel through the display tree and how listeners are registered, ordered,
 * stopped and removed. Each test adds listeners to a chain of three sprites on the stage,
 * dispatches an event from the innermost one and compares the order of entries in a shared log.
 * Several tests change the tree or the listeners in the middle of a dispatch, or destroy a
 * listener's owner before it, because dispatch has to survive both.
 */
#include "platform/sprite.hpp"
#include "support/harness.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

using pf::Event;
using pf::EventPhase;
using pf::Sprite;

// A listener owner for the member function form of addEventListener. Deriving from Lifetime is
// what lets the dispatcher notice that the owner has been destroyed. It writes to the caller's log
// by reference, so that log must outlive it.
class Listener : public pf::Lifetime {
public:
    explicit Listener(std::vector<std::string>& log) : log_(log) {}
    void onEvent(Event& e) {
        // Indexed by the numeric value of the phase; the blank first entry keeps capture, target
        // and bubble at 1, 2 and 3.
        const char* phase[] = {"", "capture", "target", "bubble"};
        log_.push_back(phase[static_cast<int>(e.eventPhase())]);
    }
    // Takes no event: handlers may leave the parameter out when they don't need it.
    void onPlain() { log_.push_back("plain"); }

private:
    std::vector<std::string>& log_;
};

class EventTest : public RuntimeFixture {
protected:
    // Builds stage > root > mid > leaf, so an event dispatched from leaf has two sprites to pass
    // through in each direction.
    void SetUp() override {
        root = std::make_shared<Sprite>();
        mid = std::make_shared<Sprite>();
        leaf = std::make_shared<Sprite>();
        root->addChild(mid);
        mid->addChild(leaf);
        stage().addChild(root);
    }
    std::shared_ptr<Sprite> root, mid, leaf;
    std::vector<std::string> log;
};

TEST_F(EventTest, CaptureTargetAndBubblePhasesInOrder) {
    auto note = [&](Sprite& s, const std::string& who, bool capture) {
        s.addEventListener(
            "PING", nullptr,
            [this, who](Event& e) {
                const char* phase[] = {"", "capture", "target", "bubble"};
                log.push_back(who + " " + phase[static_cast<int>(e.eventPhase())]);
            },
            capture);
    };
    note(*root, "root", true);
    note(*mid, "mid", true);
    note(*leaf, "leaf", true); // capture listeners of the target do not run
    note(*leaf, "leaf", false);
    note(*mid, "mid", false);
    note(*root, "root", false);
    leaf->dispatchEvent(Event("PING", true));
    EXPECT_EQ(log, (std::vector<std::string>{"root capture", "mid capture", "leaf target",
                                             "mid bubble", "root bubble"}));
    log.clear();
    // Bubbling governs only the way back up. Ancestors still get their capture listeners for an
    // event that does not bubble.
    leaf->dispatchEvent(Event("PING", false));
    EXPECT_EQ(log, (std::vector<std::string>{"root capture", "mid capture", "leaf target"}));
}

TEST_F(EventTest, StopPropagationFinishesTheNodeAndStopImmediateDoesNot) {
    mid->addEventListener("PING", nullptr, [&](Event& e) {
        log.push_back("mid 1");
        // Stops the event from moving on to root, but the remaining listeners on mid still run,
        // hence "mid 2".
        e.stopPropagation();
    });
    mid->addEventListener("PING", nullptr, [&](Event&) { log.push_back("mid 2"); });
    root->addEventListener("PING", nullptr, [&](Event&) { log.push_back("root"); });
    leaf->dispatchEvent(Event("PING", true));
    EXPECT_EQ(log, (std::vector<std::string>{"mid 1", "mid 2"}));

    log.clear();
    leaf->addEventListener("STOP", nullptr, [&](Event& e) {
        log.push_back("first");
        // Cuts off even the later listeners on the same object, so "second" is never logged.
        e.stopImmediatePropagation();
    });
    leaf->addEventListener("STOP", nullptr, [&](Event&) { log.push_back("second"); });
    leaf->dispatchEvent(Event("STOP", true));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(EventTest, ListenersAreASetAndRemovalNeedsNoToken) {
    Listener l(log);
    leaf->addEventListener("PING", &l, &Listener::onEvent);
    // Type, owner and method together identify a listener, so this repeat adds nothing. The same
    // owner with another method counts as a separate listener, and removal names the same three
    // values.
    leaf->addEventListener("PING", &l, &Listener::onEvent);
    leaf->addEventListener("PING", &l, &Listener::onPlain);
    leaf->dispatchEvent(Event("PING"));
    EXPECT_EQ(log, (std::vector<std::string>{"target", "plain"}));
    leaf->removeEventListener("PING", &l, &Listener::onEvent);
    log.clear();
    leaf->dispatchEvent(Event("PING"));
    EXPECT_EQ(log, (std::vector<std::string>{"plain"}));
}

TEST_F(EventTest, PriorityThenRegistrationOrder) {
    // Registered first but run last: higher priorities go first, and the default lies between -1
    // and 5. Equal priorities keep their order of registration, so a comes before b.
    leaf->addEventListener(
        "PING", nullptr, [&](Event&) { log.push_back("low"); }, false, -1);
    leaf->addEventListener("PING", nullptr, [&](Event&) { log.push_back("a"); });
    leaf->addEventListener(
        "PING", nullptr, [&](Event&) { log.push_back("high"); }, false, 5);
    leaf->addEventListener("PING", nullptr, [&](Event&) { log.push_back("b"); });
    leaf->dispatchEvent(Event("PING"));
    EXPECT_EQ(log, (std::vector<std::string>{"high", "a", "b", "low"}));
}

TEST_F(EventTest, AListenerWhoseOwnerDiedIsSkippedAndDropped) {
    auto owner = std::make_unique<Listener>(log);
    leaf->addEventListener("PING", owner.get(), &Listener::onPlain);
    owner.reset();
    leaf->dispatchEvent(Event("PING"));
    EXPECT_TRUE(log.empty());
    // Asked after the dispatch, which is when the dead entry is seen to be gone. Nobody removed it
    // explicitly.
    EXPECT_FALSE(leaf->hasEventListener("PING"));
}

TEST_F(EventTest, TheListenerListIsCopiedWhenDispatchStarts) {
    leaf->addEventListener("PING", nullptr, [&](Event&) {
        log.push_back("first");
        // Added while the dispatch is running on its copy of the list, so the new listener is not
        // called for the current event.
        leaf->addEventListener("PING", nullptr, [&](Event&) { log.push_back("added"); });
    });
    leaf->dispatchEvent(Event("PING"));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(EventTest, AnObjectMayRemoveAndDropItselfInsideItsOwnHandler) {
    std::weak_ptr<Sprite> watch = leaf;
    Sprite* raw = leaf.get();
    // Holding a raw pointer matters here: a shared_ptr inside the sprite's own listener would keep
    // it alive, and the expiry check below would fail.
    leaf->addEventListener("PING", nullptr, [raw, this](Event&) {
        raw->parent()->removeChild(raw);
        log.push_back("removed");
    });
    leaf->addEventListener("PING", nullptr, [this](Event&) { log.push_back("after"); });
    // From here only mid owns the sprite, so the first handler gives up its last owner. The
    // dispatch must keep the sprite alive until "after" has run and then let it go, which the
    // expired weak pointer confirms.
    leaf.reset();
    raw->dispatchEvent(Event("PING", true));
    EXPECT_EQ(log, (std::vector<std::string>{"removed", "after"}));
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace vz::test
