#pragma once

#include "content/XMLHandler.hpp"
#include "platform/value.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz {

class Tile;

// One goal of the core data, and through the class-wide members the statistics counter, the
// awards with their notices and bonuses, and the list of all achievements.
class Achievement : public XMLHandler {
public:
    static inline const std::string TRACKING_PREFIX = "TRACKING_";
    static inline const std::string STORE_PREFIX = "ACHIEVEMENTS_STORE_";

    // Every achievement of the core data, first of each id only, in file order.
    static std::vector<std::shared_ptr<Achievement>>& activeAchievements();
    static inline bool achievementNotifierRunning = false;
    // Puts this class's shared state back as it starts.
    static void resetShared();

    // Builds a record from its element and lists it unless its id is listed already.
    static std::shared_ptr<Achievement> add(platform::XmlElement element);

    // Feeds a statistic: adds the value to its stored total (or, absolute, tests the value as
    // the total without storing) and awards every unawarded achievement whose goal it meets.
    static void registerStatistic(const std::string& statistic, double value,
                                  bool absolute = false);
    // The summed bonus of that kind over the awarded achievements.
    static double getAchievementAdjustment(const std::string& kind);
    static std::shared_ptr<Achievement> getAchievementByID(const std::string& id);
    // Reads every award from storage again; an award found counts as announced.
    static void refreshAchievementStatus();
    // Forgets every award in memory, leaving storage to the caller.
    static void resetAchievements();
    // Shows the first awarded, unannounced achievement's notice unless one is on screen.
    static void showNextAchievementNotifier();
    // A text as shown: until the decoy is revealed, its first "Zavizoda" reads "Turbot".
    static std::string dekeText(std::string text);

    explicit Achievement(platform::XmlElement element);

    // Draws the record's letter tile, shaded until the award.
    void setTileIcon();
    // Shows the record's databank card on the root container.
    void displayAchievement() const;
    // The text of the card's status line.
    std::string statusText() const;

    bool announced() const { return announced_; }

    FieldRef field(const std::string& name) override;

    std::string id;
    std::string goalType = "none";
    std::string goalCheck = "totalMin";
    double goalValue = 1;
    std::string name = "Unknown Acheivement";
    std::string description = "No description for this achievement.";
    std::string awardType = "none";
    double awardValue = 0;
    std::string awardDescription;
    std::optional<std::string> letter;
    std::optional<std::string> tile;
    bool steamTriggerOnAward = false;

    std::optional<platform::Date> awarded;
    std::shared_ptr<Tile> workingTile;

private:
    static double getSavedStatistic(const std::string& statistic);
    bool goalMet(double total, double fed) const;
    void awardAchievement();
    void readAward();

    bool announced_ = false;
};

} // namespace vz
