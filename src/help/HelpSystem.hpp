#pragma once

#include "platform/display_object.hpp"
#include "platform/xml_element.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vz {

class DataManager;
class HelpEntry;

// Context help and the tutorial, a class-wide service. Other parts name a help key when something
// happens for the first time or when the player asks; each key builds one card per placement of
// the current screen layout that it triggers. Cards queue and show one at a time on targetMC; a
// card can be tapped away 750 ms after it comes on screen. A key shows only the first time unless
// forced, and not at all once the tutorial is ended, except in the battle's point-help mode.
class HelpSystem {
public:
    static constexpr double BADGE_DELAY_MS = 750;
    static inline const std::string COVERED_KEY = "HELP_COVERED";
    static inline const std::string ENABLED_KEY = "HELP_ENABLED";

    // Asks for the help of a key.
    static void showHelp(const std::string& key, bool force = false);
    // Drops that card from the queue and puts the first card of the queue on screen.
    static void showNextHelp(const std::shared_ptr<HelpEntry>& card = nullptr);
    static bool hasBeenTriggered(const std::string& key);
    // Whether the card last put on screen is attached to a container.
    static bool isActive();
    // Help on, no topic covered, queue empty; both saved.
    static void resetAll();

    static bool helpEnabled() { return helpEnabled_; }
    // False empties the queue (a card on screen stays); every write is saved.
    static void setHelpEnabled(bool enabled);

    // Start-up's restore from storage: the topics covered and the on/off state (missing: on).
    static void loadStoredState(const DataManager& data);
    // Makes tiles ask for their type's and modifier's help here.
    static void connectTiles();
    // Puts this class's shared state back as it starts.
    static void resetShared();

    static std::shared_ptr<HelpEntry> activeCard() { return active_; }

    // The placements (help children of the layout's helpSystem element) and the texts.
    static inline platform::XmlElement helpXML;
    static inline platform::XmlElement helpTextXML;
    static inline std::vector<std::string> _topicsCovered;
    // The queue of built cards; the card on screen is the first until it is dismissed.
    static inline std::vector<std::shared_ptr<HelpEntry>> _helpsShown;
    // The container on which cards are shown; each screen names itself or its help layer.
    static inline std::weak_ptr<platform::DisplayObjectContainer> targetMC;
    // The credits counter shown, if any, whose loot mark a "loot" card lights; the economy sets
    // it when it registers.
    static inline std::function<std::shared_ptr<platform::DisplayObjectContainer>()> creditsCounter;

private:
    static std::shared_ptr<HelpEntry> buildCard(const platform::XmlElement& placement);
    static void createLightbox(HelpEntry& card, const std::string& kind);
    static void eventDisableTutorial();
    static void eventEnableClick();
    static void startBadgeDelay();
    static void saveTopics();
    static void bindRuntime();
    static void releaseState();

    static inline bool helpEnabled_ = true;
    static inline std::shared_ptr<HelpEntry> active_;
};

} // namespace vz
