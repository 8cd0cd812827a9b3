#pragma once

#include "platform/application.hpp"
#include "platform/lifetime.hpp"

namespace vz {

// Reports the device's push-notification token to apnsSubscribe.php for the session's account,
// or, when the subscription failed, the account alone. Nothing is read of the replies.
class PushSubscription : public platform::Lifetime {
public:
    // The one subscriber of the process.
    static PushSubscription& instance();

    // Listens on the service (once) and asks it to subscribe again. A service that raises an
    // error at any step is passed over: the game runs without notifications.
    void subscribe(platform::PushNotifications& service);

private:
    void eventToken(platform::PushNotificationEvent& event);
    void eventStatus();
};

} // namespace vz
