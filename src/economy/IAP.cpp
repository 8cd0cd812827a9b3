#include "economy/IAP.hpp"

#include "platform/application.hpp"

namespace vz {

void IAP::hideAd() {
    auto& video = platform::Application::current().rewardedVideo();
    if (video.isAvailable()) video.dismiss();
}

} // namespace vz
