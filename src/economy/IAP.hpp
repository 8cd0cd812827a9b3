#pragma once

#include "platform/event_dispatcher.hpp"

namespace vz {

// The credits wallet and store.
class IAP : public platform::EventDispatcher {
public:
    // Dismisses rewarded-video content that is ready; otherwise nothing.
    void hideAd();
};

} // namespace vz
