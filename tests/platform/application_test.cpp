/*
 * Drives a runtime's application object through focus changes, quitting, stage settings, error
 * reporting and its push, rewarded video and host page services. The tests reach it through app()
 * on the fixture's runtime, call it directly, and use runFrames() or advance() where an effect
 * comes on a later tick. What happened is read back from event logs and getters, and from
 * takeErrors() when a handler threw. Nothing answers for the push and video services here, so the
 * tests play that part themselves with the deliver calls.
 */
#include "platform/application.hpp"
#include "platform/timer.hpp"
#include "support/harness.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace vz::test {
namespace {

using pf::Application;
using pf::Event;
using pf::PushNotificationEvent;
using pf::RewardedVideoEvent;

class ApplicationTest : public RuntimeFixture {
protected:
    Application& app() { return rt.application(); }
};

TEST_F(ApplicationTest, FocusChangesRaiseActivationOnStageThenApplicationOncePerChange) {
    EventLog log;
    // Both dispatchers are cast to their common base because the braced list needs a single
    // element type. The label then comes from comparing addresses.
    for (auto* source :
         {static_cast<pf::EventDispatcher*>(&stage()), static_cast<pf::EventDispatcher*>(&app())}) {
        std::string label = source == &app() ? "app" : "stage";
        log.listen(*source, Event::ACTIVATE, label);
        log.listen(*source, Event::DEACTIVATE, label);
    }
    // Only two of these four calls change the state: the first deactivate finds the application
    // already inactive, and the second activate finds it already active. Two changes, each heard
    // by the stage and then the application, make the four entries.
    app().deactivate();
    app().activate();
    app().activate();
    app().deactivate();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"stage:activate", "app:activate",
                                                     "stage:deactivate", "app:deactivate"}));
    EXPECT_FALSE(app().active());
}

TEST_F(ApplicationTest, AThrowingActivationHandlerStillLetsTheApplicationHearIt) {
    // The stage hears activation first, so its exception comes before the application's turn. The
    // dispatch must catch it and carry on, and the message then turns up in takeErrors().
    stage().addEventListener(Event::ACTIVATE, nullptr,
                             [](Event&) { throw std::runtime_error("stage handler"); });
    int heard = 0;
    app().addEventListener(Event::ACTIVATE, nullptr, [&](Event&) { ++heard; });
    app().activate();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(takeErrors(), (std::vector<std::string>{"stage handler"}));
}

TEST_F(ApplicationTest, QuitKeepsTheFirstExitCode) {
    EXPECT_FALSE(app().quitRequested());
    app().quit(3);
    // A later quit must not overwrite the code: after quit(3) and quit(0) the exit code is still
    // 3.
    app().quit(0);
    EXPECT_TRUE(app().quitRequested());
    EXPECT_EQ(app().exitCode(), 3);
}

TEST_F(ApplicationTest, QualityAndScreenSizeAreTheStagesAndEachRuntimeHasItsOwn) {
    app().setQuality("low");
    EXPECT_EQ(stage().quality(), "low");
    stage().setScreenSize(1920, 1080);
    EXPECT_EQ(app().screenWidth(), 1920);
    EXPECT_EQ(app().screenHeight(), 1080);
    app().setKeepAwake(true);
    EXPECT_EQ(&Application::current(), &app());
    {
        // Constructing a second runtime makes its application the current one, and leaving the
        // scope restores the outer one. The keepAwake set above stays with the outer application,
        // which is why the inner one reads false.
        pf::Runtime inner;
        EXPECT_NE(&Application::current(), &app());
        EXPECT_FALSE(Application::current().keepAwake());
    }
    EXPECT_EQ(&Application::current(), &app());
}

TEST_F(ApplicationTest, ErrorsWiredToTheReportReachItsListenersAndTheLoopGoesOn) {
    // Sends exceptions that escape from handlers to reportError(), which raises them as
    // UNCAUGHT_ERROR events carrying the exception's message as text.
    rt.setErrorHandler([this](std::exception_ptr e) { app().reportError(e); });
    std::vector<std::string> reported;
    app().addEventListener(pf::UncaughtErrorEvent::UNCAUGHT_ERROR, nullptr, [&](Event& e) {
        reported.push_back(static_cast<pf::UncaughtErrorEvent&>(e).text);
    });
    // With an interval of 100, advancing 250 reaches the ticks at 100 and 200 but not the one at
    // 300, so fired ends at 2. The second tick also shows that the first exception did not stop
    // the timer.
    pf::Timer timer(100, 0);
    int fired = 0;
    timer.addEventListener(pf::TimerEvent::TIMER, nullptr, [&](Event&) {
        ++fired;
        throw std::runtime_error("timer " + std::to_string(fired));
    });
    timer.start();
    advance(250);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(reported, (std::vector<std::string>{"timer 1", "timer 2"}));
}

TEST_F(ApplicationTest, PushNotificationsAreInertUntilATestDeliversThem) {
    auto& push = app().pushNotifications();
    std::vector<std::string> heard;
    for (const auto& type : {PushNotificationEvent::TOKEN, PushNotificationEvent::STATUS,
                             PushNotificationEvent::NOTIFICATION}) {
        push.addEventListener(type, nullptr, [&](Event& e) {
            auto& p = static_cast<PushNotificationEvent&>(e);
            // Only the notification carries data here, and at() throws on a missing key, hence the
            // check for empty. The notification has no text, so its entry is "notification:"
            // followed by "42".
            heard.push_back(p.type() + ":" + p.text + (p.data.empty() ? "" : p.data.at("game")));
        });
    }
    // Both requests are counted, yet 30 frames later no event has been raised and the token is
    // still empty.
    push.subscribe();
    push.subscribe();
    runFrames(30);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(push.subscriptions(), 2);
    EXPECT_EQ(push.deviceToken(), "");

    push.deliverToken("a1b2");
    push.failSubscription("no service");
    push.deliverNotification({{"game", "42"}});
    EXPECT_EQ(push.deviceToken(), "a1b2");
    EXPECT_EQ(heard,
              (std::vector<std::string>{"token:a1b2", "status:no service", "notification:42"}));
}

TEST_F(ApplicationTest, RewardedVideoShowsOnlyWhatTheServiceMadeReady) {
    auto& video = app().rewardedVideo();
    EventLog log;
    for (const auto& type :
         {RewardedVideoEvent::CONTENT_READY, RewardedVideoEvent::CONTENT_SHOW,
          RewardedVideoEvent::CONTENT_DISMISS, RewardedVideoEvent::REQUEST_FAILURE}) {
        log.listen(video, type);
    }
    video.connect("service-key", "anon-7");
    video.preload("matchEndVideo");
    EXPECT_EQ(video.userId(), "anon-7");
    EXPECT_EQ(video.preloaded(), "matchEndVideo");
    EXPECT_FALSE(video.isAvailable());
    // Before any content is ready, show() refuses by returning false, and dismiss() with nothing
    // showing raises no event, even after two frames.
    EXPECT_FALSE(video.show("matchEndVideo"));
    video.dismiss();
    runFrames(2);
    EXPECT_TRUE(log.entries.empty()) << "nothing happens without a service";

    video.deliver(RewardedVideoEvent::CONTENT_READY, "matchEndVideo");
    EXPECT_TRUE(video.isAvailable());
    EXPECT_TRUE(video.show("matchEndVideo"));
    // deliver() raises its event at once, so the log already holds contentReady. The contentShow
    // event appears only after the next frame, although show() has already returned true.
    EXPECT_EQ(log.entries.size(), 1u) << "the show comes on a later tick";
    runFrames(1);
    video.dismiss();
    runFrames(1);
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"contentReady", "contentShow", "contentDismiss"}));
    // One ready report covers one showing: after the show and dismiss the video is unavailable
    // until the service reports content again.
    EXPECT_FALSE(video.isAvailable());

    video.deliver(RewardedVideoEvent::CONTENT_READY, "matchEndVideo");
    // A failure that follows a ready report withdraws the availability.
    video.deliver(RewardedVideoEvent::REQUEST_FAILURE, "matchEndVideo", "no fill");
    EXPECT_FALSE(video.isAvailable());
}

TEST_F(ApplicationTest, HostPageCallsRegisteredFunctionsAsCallbacks) {
    auto& page = app().hostPage();
    EXPECT_FALSE(page.available());
    std::vector<std::string> got;
    // The arguments are stored before the throw, so the callback can both record a normal call and
    // fail on an empty one.
    page.addCallback("setPlayer", [&](const std::vector<std::string>& args) {
        got = args;
        if (args.empty()) throw std::runtime_error("no player");
    });
    EXPECT_TRUE(page.call("setPlayer", {"vivi"}));
    EXPECT_EQ(got, (std::vector<std::string>{"vivi"}));
    EXPECT_FALSE(page.call("unknown"));
    // The result of call() says whether the name is registered, not whether the callback
    // succeeded. This callback throws, yet call() returns true and the message goes to
    // takeErrors(), while an unregistered name gives false.
    EXPECT_TRUE(page.call("setPlayer"));
    EXPECT_EQ(takeErrors(), (std::vector<std::string>{"no player"}));
}

} // namespace
} // namespace vz::test
