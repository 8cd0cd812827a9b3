/*
 * Registers for push notifications and passes what the service reports on to the account script.
 * apnsSubscribe hands the service to the single subscriber, which attaches its listeners and then
 * subscribes; later each token or status event sends one request. The account is read when the
 * event arrives, not when subscribing, so a login in between counts.
 */
#include "core/PushSubscription.hpp"

#include "core/UserAuthentication.hpp"

#include <iostream>

namespace vz {

namespace pf = vz::platform;

namespace {

void report(const UserAuthentication::Parameters& parameters) {
    // A token is kept per account: with nobody logged in there is no one to keep it for.
    if (UserAuthentication::username.empty()) return;
    pf::sendToURL(UserAuthentication::scriptRequest(UserAuthentication::APNS_SCRIPT, parameters,
                                                    UserAuthentication::APNS_SERVER));
}

// Runs one step and turns any exception into a line on the error stream. Each step of subscribe is
// wrapped separately, so a failure in one does not keep the next from running.
template <class Step> void ignoringErrors(const char* what, Step step) {
    try {
        step();
    } catch (const std::exception& error) {
        std::cerr << "vocabrazor: push notifications are unavailable (" << what
                  << "): " << error.what() << '\n';
    } catch (...) {
        std::cerr << "vocabrazor: push notifications are unavailable (" << what << ")\n";
    }
}

} // namespace

// Built on the first call and kept until the program ends, because the service is given this
// object as the target of its listeners.
PushSubscription& PushSubscription::instance() {
    static PushSubscription subscriber;
    return subscriber;
}

void PushSubscription::subscribe(pf::PushNotifications& service) {
    ignoringErrors("token", [&] {
        service.addEventListener(pf::PushNotificationEvent::TOKEN, this,
                                 &PushSubscription::eventToken);
    });
    ignoringErrors("status", [&] {
        service.addEventListener(pf::PushNotificationEvent::STATUS, this,
                                 &PushSubscription::eventStatus);
    });
    // Comes after both listeners are attached, so an event raised during the call itself is not
    // missed.
    ignoringErrors("subscribe", [&] { service.subscribe(); });
}

void PushSubscription::eventToken(pf::PushNotificationEvent& event) {
    report({{"p", UserAuthentication::username},
            {"a", UserAuthentication::passwordHash},
            {"t", event.text}});
}

// Sends the same account fields as a token event but without "t", which is how the two requests
// differ.
void PushSubscription::eventStatus() {
    report({{"p", UserAuthentication::username}, {"a", UserAuthentication::passwordHash}});
}

pf::PushNotifications& UserAuthentication::apnsInterface() {
    return pf::Application::current().pushNotifications();
}

void UserAuthentication::apnsSubscribe() {
    PushSubscription::instance().subscribe(apnsInterface());
}

} // namespace vz
