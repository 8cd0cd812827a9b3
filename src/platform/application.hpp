#pragma once

#include "platform/event_dispatcher.hpp"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vz::platform {

// An error that escaped a callback; `text` is its message.
class UncaughtErrorEvent : public Event {
public:
    UncaughtErrorEvent(std::exception_ptr error, std::string text)
        : Event(UNCAUGHT_ERROR), error(std::move(error)), text(std::move(text)) {}

    std::exception_ptr error;
    std::string text;

    static inline const std::string UNCAUGHT_ERROR = "uncaughtError";
};

// What the remote-notification service reports: the device token (TOKEN), a failed subscription
// (STATUS, with the reason in `text`) or a notification that arrived (NOTIFICATION, with its
// fields).
class PushNotificationEvent : public Event {
public:
    explicit PushNotificationEvent(std::string type) : Event(std::move(type)) {}

    std::string text;
    std::map<std::string, std::string> data;

    static inline const std::string TOKEN = "token";
    static inline const std::string STATUS = "status";
    static inline const std::string NOTIFICATION = "notification";
};

// Remote notifications. A desktop has no such service: subscribing is recorded and nothing ever
// arrives, unless a test delivers it. Deliveries are top-level callbacks.
class PushNotifications : public EventDispatcher {
public:
    void subscribe() { ++subscriptions_; }
    int subscriptions() const { return subscriptions_; }
    // The token last delivered; "" while none has come.
    const std::string& deviceToken() const { return token_; }

    // Test hooks standing in for the service.
    void deliverToken(const std::string& token);
    void failSubscription(const std::string& reason);
    void deliverNotification(std::map<std::string, std::string> data);

private:
    int subscriptions_ = 0;
    std::string token_;
};

class RewardedVideoEvent : public Event {
public:
    RewardedVideoEvent(std::string type, std::string placement, std::string text = {})
        : Event(std::move(type)), placement(std::move(placement)), text(std::move(text)) {}

    std::string placement;
    // The error of a failure.
    std::string text;

    static inline const std::string CONNECT_SUCCESS = "connectSuccess";
    static inline const std::string CONNECT_FAIL = "connectFail";
    static inline const std::string REQUEST_FAILURE = "requestFailure";
    static inline const std::string CONTENT_READY = "contentReady";
    static inline const std::string CONTENT_SHOW = "contentShow";
    static inline const std::string CONTENT_DISMISS = "contentDismiss";
    static inline const std::string VIDEO_START = "videoStart";
    static inline const std::string VIDEO_COMPLETE = "videoComplete";
    static inline const std::string VIDEO_ERROR = "videoError";
};

// The rewarded-video advertising service. A desktop has none: connecting and preloading are
// recorded, no video ever becomes available and show() does nothing. A test delivers the
// service's reports; CONTENT_READY makes a video available (until a failure or a dismissal), and
// then show() raises CONTENT_SHOW on the next tick and dismiss() CONTENT_DISMISS.
class RewardedVideo : public EventDispatcher {
public:
    // The service key is for a real service only.
    void connect(const std::string& serviceKey, const std::string& userId);
    void setUserId(const std::string& userId) { userId_ = userId; }
    const std::string& userId() const { return userId_; }
    void preload(const std::string& placement);
    const std::string& preloaded() const { return preloaded_; }

    bool isAvailable() const { return available_; }
    // False when no video is available.
    bool show(const std::string& placement);
    void dismiss();
    bool showing() const { return showing_; }

    // Test hook standing in for the service: raises its report as a top-level callback.
    void deliver(const std::string& type, const std::string& placement,
                 const std::string& text = {});

private:
    void raiseLater(const std::string& type, const std::string& placement);

    std::string userId_;
    std::string preloaded_;
    bool available_ = false;
    bool showing_ = false;
};

// The web page the game may be embedded in. None is: available() is false, registered callbacks
// are kept but only a test calls them.
class HostPage {
public:
    using Callback = std::function<void(const std::vector<std::string>& arguments)>;

    bool available() const { return available_; }
    void addCallback(const std::string& name, Callback callback);

    // Test hooks: the page embeds the game; the page calls a function by name, as a top-level
    // callback. False when nothing is registered under the name.
    void setAvailable(bool available) { available_ = available; }
    bool call(const std::string& name, const std::vector<std::string>& arguments = {});

private:
    bool available_ = false;
    std::map<std::string, Callback> callbacks_;
};

// The application's life cycle and device services, one per runtime (Runtime::application()).
// The window backend reports focus changes through activate()/deactivate(), which raise
// Event::ACTIVATE / DEACTIVATE on the stage and then on this object, once per change.
class Application : public EventDispatcher {
public:
    Application();
    ~Application() override;

    static Application& current();

    bool active() const { return active_; }
    void activate();
    void deactivate();

    // Ends the loop after the current callback; the process exits with the code.
    void quit(int exitCode = 0);
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    // Holds the screen saver off while set.
    bool keepAwake() const { return keepAwake_; }
    void setKeepAwake(bool keepAwake) { keepAwake_ = keepAwake; }

    // A hint that this is a good moment to give unused memory back to the system.
    void reclaimMemory();

    // Whether the system's own pointer shows over the window; a window applies it, headless it
    // is only kept.
    bool systemCursorVisible() const { return systemCursorVisible_; }
    void setSystemCursorVisible(bool visible) { systemCursorVisible_ = visible; }

    // The screen's size in pixels, as the window backend found it.
    int screenWidth() const;
    int screenHeight() const;

    // "low" or "medium": the renderer's antialiasing, kept by the stage.
    const std::string& quality() const;
    void setQuality(const std::string& quality);

    // Raises UncaughtErrorEvent::UNCAUGHT_ERROR here and writes the error on stderr; the runtime's
    // error handler in the game.
    void reportError(std::exception_ptr error);

    PushNotifications& pushNotifications() { return *push_; }
    RewardedVideo& rewardedVideo() { return *video_; }
    HostPage& hostPage() { return host_; }

private:
    void raise(const std::string& type);

    bool active_ = false;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    bool keepAwake_ = false;
    bool systemCursorVisible_ = true;
    std::shared_ptr<PushNotifications> push_;
    std::shared_ptr<RewardedVideo> video_;
    HostPage host_;
};

} // namespace vz::platform
