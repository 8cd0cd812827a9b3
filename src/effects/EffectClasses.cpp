#include "effects/EffectClasses.hpp"

#include "effects/NoticeBanner.hpp"
#include "effects/OneShotClip.hpp"
#include "platform/library.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr int FADE_IN_LAST_FRAME = 6;

} // namespace

void registerEffectClasses() {
    pf::Library::define("fadeIn",
                        [] { return std::make_shared<OneShotClip>("fadeIn", FADE_IN_LAST_FRAME); });
    pf::Library::define("achievementNotifier",
                        [] { return std::make_shared<AchievementNotice>(); });
}

} // namespace vz
