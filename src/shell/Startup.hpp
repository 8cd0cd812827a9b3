/*
 * Gives the game one place for shared state and for helpers that need no object in hand, so most
 * members are static. The values written here are the starting ones, and Startup::resetShared
 * writes them again: a changed default must change in both places. The pointers to the stage, the
 * data and the IAP are empty until init fills them. The character look-ups search CHARACTER_DATA,
 * so they find nothing before the core data is read.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/movie_clip.hpp"

namespace vz {

// Shared pointers need no more than these declarations; code that uses the members includes the
// full headers.
class Character;
class DataManager;
class IAP;

// The application's main object and the root of the display tree. It holds the state the whole
// game shares, and the layout, screen-effect and look-up operations every screen uses.
class Startup : public platform::MovieClip {
public:
    // Shared state.
    static inline std::shared_ptr<Startup> ACTIVE_STAGE;
    static inline std::shared_ptr<DataManager> CURRENT_DATA;
    static inline std::shared_ptr<IAP> CURRENT_IAP;
    static inline std::vector<std::shared_ptr<Character>> CHARACTER_DATA;
    // The visible part of the stage in its own units; x or y turns negative when the window is
    // wider or taller in shape than 640 by 960.
    static inline platform::Rectangle DEVICE_RECT{0, 0, 640, 960};
    static inline std::string DEVICE_IDENTIFIER;
    // The value "low" also turns off shakes and flashes.
    static inline std::string DEVICE_QUALITY = "high";
    static inline std::int32_t DEVICE_CREDITS = 0;
    static inline bool NETWORK_AVAILABLE = false;
    static inline bool REQUIRE_CLOUD_LOAD = false;
    static inline std::int32_t CURRENT_LOOT_AVAILABLE = -1;
    static inline std::string CURRENT_CHARACTER = "vadodo";
    // Index of the current character's mission, which names the opponent unless IS_QUICK_GAME is
    // set.
    static inline std::int32_t CURRENT_LEVEL = 0;
    static inline std::int32_t CURRENT_VICTORY_COUNT = 0;
    static inline bool IS_MULTIPLAYER_GAME = false;
    static inline bool IS_QUICK_GAME = false;
    static inline bool IS_MULTIPLAYER_CONFIRM_LOSS = false;
    static inline std::string MULTIPLAYER_DATA;
    static inline std::string MULTIPLAYER_OPPONENT_SEARCH;
    static inline std::string SKIRMISH_OPPONENT;
    static inline std::string SKIRMISH_CITY;
    static inline std::int32_t SKIRMISH_ID = 0;
    static inline double SKIRMISH_DIFFICULTY = 1;
    static inline std::string CLOSING_ANIMATION;
    static inline bool TURBOT_DEKE = false;
    static inline std::int32_t HEAL_BURST_COST = 80000;
    static inline std::int32_t ENERGY_BURST_COST = 20000;
    static inline std::string PLAYER_DICTIONARY = "dictionary.dat";
    static inline std::int32_t PUBLISH_WIDTH = 640;
    static inline std::int32_t PUBLISH_HEIGHT = 960;
    static inline std::int32_t STAGE_WIDTH = -1;
    static inline std::int32_t STAGE_HEIGHT = -1;

    // Constants.
    static constexpr int DATA_VERSION = 6;
    static constexpr int MULTIPLAYER_VERSION = 15;
    static inline const std::string CURRENT_COMPILE = "iOS";
    static constexpr bool FACEBOOK_COMPILE = false;
    static constexpr bool VANILLA_COMPILE = true;
    static constexpr bool ENABLE_INTERNET = true;

    // Layout and screen effects.
    static void positionToEdge(platform::DisplayObject& object, const std::string& edge,
                               double margin = 0);
    // Amounts add up while a shake runs, and each frame keeps 0.74 of the last. A lone 10 falls to
    // 0.49 by the 11th frame, which is under the limit of 0.5 and ends it.
    static void addShake(double amount);
    // The colour completes the art's name, as in "flashRed"; opacity is capped at 1.
    static void addFlash(double brightness, double red = 0, double green = 0, double blue = 0,
                         const std::string& colour = "Red", double opacity = 1);
    static void displayNotifier(const std::string& title, const std::string& description = "",
                                const std::string& kind = "fast", double y = 0);
    // Lifts the clip one parent at a time until the ancestor is its parent. Returns false if the
    // ancestor is the clip itself or doesn't contain it; a null ancestor means the present parent,
    // so nothing moves.
    static bool moveUpDisplayList(platform::DisplayObject& clip,
                                  platform::DisplayObjectContainer* ancestor = nullptr,
                                  bool below = false);
    static void setUpCaching(platform::DisplayObjectContainer& clip);
    static void displayBannerAd() {}
    static void hideBannerAd() {}

    // Re-reads the settings that live in storage.
    void refreshLoadedData();

    // Look-ups of the character templates.
    static std::shared_ptr<Character> getCharacter(const std::string& id);
    static std::shared_ptr<Character> getCurrentCharacter();
    static std::shared_ptr<Character> getCurrentOpponent();

private:
    static void eventShakeFrame();
};

} // namespace vz
