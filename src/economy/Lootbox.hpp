#pragma once

#include "art/TimelineClip.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vz {

class TitleBar;
namespace platform {
class Timer;
class URLLoader;
} // namespace platform

// The loot box's timeline (the art lootboxBg_209): it waits in its loop until it is given the
// rarity key to stop at (playUntil), then runs its hits up to that rarity's stop.
class LootboxTimeline : public art::TimelineClip {
public:
    LootboxTimeline();
    // The rarity key to stop at; empty keeps the box waiting.
    std::string playUntil;
    // Set to "credits" on frame 1; read by nothing.
    std::string lootType;

private:
    void stopAt(const std::string& rarity);
    void hit(double factor);
};

// The COLLECT LOOT screen (the art lootboxScreen): fetches the next waiting award from
// claimLoot.php, lets the box run to its rarity, claims it on a tap and reveals it as a tile. A
// tap on the revealed tile fetches the next one; closing after a claim reloads the inventory.
class Lootbox : public art::TimelineClip {
public:
    // Indexed by rarity 0 to 5: the frame label of each rarity, and its caption.
    static inline const std::array<std::string, 6> rarityNames = {"standard", "uncommon",  "rare",
                                                                  "epic",     "legendary", "plaid"};
    static inline const std::array<std::string, 6> rarityDisplayNames = {
        "STANDARD", "UNCOMMON", "RARE", "EPIC", "LEGENDARY", "LUDICROUS"};
    static inline const std::string NO_SERVER =
        "Unable to contact the Vocabrazor server. Please try again later.";
    static inline const std::string LOAD_ERROR =
        "There was an error loading this Loot Tile. Please try again later.";
    static inline const std::string CLAIM_FAILED =
        "Unable to contact the Vocabrazor server to claim this Loot Tile. Don't worry, it's still "
        "there. Please try again later.";

    // The loot screen on stage, or none.
    static inline std::weak_ptr<Lootbox> activeLootScreen;
    // Called by the box at its stop: the screen on stage becomes ready to open.
    static void lootReadyToOpen();
    static void resetShared();

    Lootbox();
    ~Lootbox() override;

    // Starts a cycle: resets the screen and fetches the next award.
    void init();

    // "loading", "empty", "ready", "opening", "open", or empty before the first cycle.
    const std::string& status() const { return status_; }

private:
    struct Award {
        std::int32_t rarity = 0;
        std::string title, description, type, amount;
        std::int32_t id = 0;
    };

    void eventAddedToStage();
    void eventRemovedFromStage();
    void eventBack();
    void eventTap();
    void eventFetched();
    void eventFetchFailed();
    void eventClaimed();
    void eventClaimFailed();
    void eventReady();
    void eventOpenTick();
    void eventReveal();
    void sendClaim();
    void waitInLoop();
    void showRevealedTile();
    void describe(const std::string& text);
    LootboxTimeline* box() const;
    std::string rarityKey() const;

    std::shared_ptr<TitleBar> titleBar_;
    std::shared_ptr<platform::Timer> openTimer_;
    std::shared_ptr<platform::URLLoader> fetch_, claim_;
    std::string status_;
    Award award_;
    double boxSize_ = -1;
    bool boxTaps_ = false;

    // Set by every completed claim; cleared when a loot screen leaves the stage.
    static inline bool claimed_ = false;
};

} // namespace vz
