/*
 * Binds clip class names to factories in the platform library, so that creating a clip by name
 * yields an object with its behaviour attached. The flashes, the fade-in and the banners are built
 * from the constants and tables at hand, and the remaining groups are delegated to their own
 * define functions.
 */
#include "effects/EffectClasses.hpp"

#include "art/EffectClipsArt.hpp"
#include "effects/Explosion.hpp"
#include "effects/MatchScreens.hpp"
#include "effects/MovieScripts.hpp"
#include "effects/NoticeBanner.hpp"
#include "effects/OneShotClip.hpp"
#include "effects/OneShots.hpp"
#include "effects/ParticleKinds.hpp"
#include "effects/ShotClip.hpp"
#include "effects/TileModifierClips.hpp"
#include "effects/ZRobotParts.hpp"
#include "platform/library.hpp"

#include <string>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr int FLASH_LAST_FRAME = 11;
constexpr int FADE_IN_LAST_FRAME = 6;

struct BannerScript {
    const char* className;
    int lastFrame;
    bool waitsForHelp;
};

constexpr BannerScript BANNERS[] = {
    {"abilityNotifier", 102, true},
    {"abilityNotifierFast", 39, true},
    {"damageNotifier", 65, false},
};

} // namespace

void registerEffectClasses() {
    defineExplosionClips();
    defineZRobotPartClasses();
    for (const auto& flash : art::FLASH_COLOURS) {
        // The factory is kept and run after the loop has ended, so it carries its own copy of the
        // name.
        pf::Library::define(flash.className, [name = std::string(flash.className)] {
            return std::make_shared<OneShotClip>(name, FLASH_LAST_FRAME);
        });
    }
    pf::Library::define("fadeIn",
                        [] { return std::make_shared<OneShotClip>("fadeIn", FADE_IN_LAST_FRAME); });
    for (const auto& banner : BANNERS) {
        // Captured by value, so each factory keeps its own row; the class name in it points to a
        // string literal and stays valid.
        pf::Library::define(banner.className, [banner] {
            return std::make_shared<NoticeBanner>(banner.className, banner.lastFrame,
                                                  banner.waitsForHelp);
        });
    }
    pf::Library::define("achievementNotifier",
                        [] { return std::make_shared<AchievementNotice>(); });
    defineParticleKinds();
    defineShotClips();
    defineOneShots();
    defineMatchScreens();
    registerTileModifierClasses();
    // This also brings in the looping movie clips, which registerMovieClasses registers last.
    registerMovieClasses();
}

} // namespace vz
