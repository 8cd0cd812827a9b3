#include "platform/application.hpp"

#include "platform/runtime.hpp"
#include "platform/stage.hpp"

#include <cstdio>
#include <malloc.h>

namespace vz::platform {

namespace {

// Rethrowing is the way to reach the exception behind the pointer. The pointer must not be null,
// and anything not derived from std::exception gets the fixed text.
std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an error of an unknown kind";
    }
}

} // namespace

void PushNotifications::deliverToken(const std::string& token) {
    // Kept before the event goes out, so a listener that asks deviceToken() already gets the new
    // one.
    token_ = token;
    Runtime::current().runCallback([&] {
        PushNotificationEvent e(PushNotificationEvent::TOKEN);
        e.text = token;
        dispatchEvent(e);
    });
}

void PushNotifications::failSubscription(const std::string& reason) {
    Runtime::current().runCallback([&] {
        PushNotificationEvent e(PushNotificationEvent::STATUS);
        e.text = reason;
        dispatchEvent(e);
    });
}

void PushNotifications::deliverNotification(std::map<std::string, std::string> data) {
    Runtime::current().runCallback([&] {
        PushNotificationEvent e(PushNotificationEvent::NOTIFICATION);
        e.data = std::move(data);
        dispatchEvent(e);
    });
}

void RewardedVideo::connect(const std::string&, const std::string& userId) {
    userId_ = userId;
    available_ = false;
}

void RewardedVideo::preload(const std::string& placement) {
    preloaded_ = placement;
    // A new preload drops the video that was ready; show() refuses until the next CONTENT_READY.
    available_ = false;
}

bool RewardedVideo::show(const std::string& placement) {
    if (!available_) return false;
    showing_ = true;
    raiseLater(RewardedVideoEvent::CONTENT_SHOW, placement);
    return true;
}

void RewardedVideo::dismiss() {
    // A second dismissal, or one with nothing showing, raises no event.
    if (!showing_) return;
    showing_ = false;
    // A dismissed video is used up: another show() needs a fresh CONTENT_READY.
    available_ = false;
    raiseLater(RewardedVideoEvent::CONTENT_DISMISS, preloaded_);
}

void RewardedVideo::raiseLater(const std::string& type, const std::string& placement) {
    // Posted, so show() and dismiss() return before a listener hears of it; type and placement are
    // captured by value because the task outlives this call.
    Runtime::current().post(
        [this, type, placement] { dispatchEvent(RewardedVideoEvent(type, placement)); }, this);
}

void RewardedVideo::deliver(const std::string& type, const std::string& placement,
                            const std::string& text) {
    // The flags are settled before the event, so a listener may call show() right from
    // CONTENT_READY. Types not named here leave both flags alone.
    if (type == RewardedVideoEvent::CONTENT_READY) available_ = true;
    if (type == RewardedVideoEvent::CONNECT_FAIL || type == RewardedVideoEvent::REQUEST_FAILURE) {
        available_ = false;
    }
    if (type == RewardedVideoEvent::CONTENT_DISMISS) showing_ = available_ = false;
    Runtime::current().runCallback(
        [&] { dispatchEvent(RewardedVideoEvent(type, placement, text)); });
}

void HostPage::addCallback(const std::string& name, Callback callback) {
    // A second registration under the same name replaces the first.
    callbacks_[name] = std::move(callback);
}

bool HostPage::call(const std::string& name, const std::vector<std::string>& arguments) {
    auto found = callbacks_.find(name);
    if (found == callbacks_.end()) return false;
    // Runs a copy, since the callback may register its own name again and so replace the stored
    // function while it is running.
    auto callback = found->second;
    Runtime::current().runCallback([&] { callback(arguments); });
    return true;
}

Application::Application()
    : push_(std::make_shared<PushNotifications>()), video_(std::make_shared<RewardedVideo>()) {}

Application::~Application() = default;

Application& Application::current() {
    return Runtime::current().application();
}

void Application::activate() {
    if (active_) return;
    // Set before the event, so listeners see the new state and a nested activate() does nothing.
    active_ = true;
    raise(Event::ACTIVATE);
}

void Application::deactivate() {
    if (!active_) return;
    active_ = false;
    raise(Event::DEACTIVATE);
}

void Application::raise(const std::string& type) {
    auto& rt = Runtime::current();
    rt.runCallback([&] { rt.stage().dispatchEvent(Event(type)); });
    rt.runCallback([&] { dispatchEvent(Event(type)); });
}

void Application::reclaimMemory() {
    // A glibc call that returns free heap memory to the system; 0 asks it to keep no spare room at
    // the top of the heap.
    malloc_trim(0);
}

void Application::quit(int exitCode) {
    // The first call wins: quit(1) followed by quit(0) leaves the exit code at 1. Nothing stops
    // here; the request is only recorded.
    if (quitRequested_) return;
    quitRequested_ = true;
    exitCode_ = exitCode;
}

int Application::screenWidth() const {
    return Runtime::current().stage().screenWidth();
}

int Application::screenHeight() const {
    return Runtime::current().stage().screenHeight();
}

const std::string& Application::quality() const {
    return Runtime::current().stage().quality();
}

void Application::setQuality(const std::string& quality) {
    Runtime::current().stage().setQuality(quality);
}

void Application::reportError(std::exception_ptr error) {
    std::string text = describe(error);
    // Written before the event is raised, so the message is out even if a listener fails.
    std::fprintf(stderr, "uncaught error: %s\n", text.c_str());
    UncaughtErrorEvent e(error, text);
    try {
        dispatchEvent(e);
    } catch (...) {
        std::fprintf(stderr, "uncaught error in the error handler: %s\n",
                     describe(std::current_exception()).c_str());
    }
}

} // namespace vz::platform
