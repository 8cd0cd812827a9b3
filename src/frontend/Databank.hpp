#pragma once

#include "frontend/DatabankRows.hpp"
#include "ui/MenuClass.hpp"

#include <memory>
#include <string>
#include <vector>

namespace vz {

class ButtonClass;
class Cutscene;
class ScrollablePane;
class TitleBar;

// The databank: the game's encyclopedia, one scrolling list in six sections (news, upgrades,
// achievements, media, characters, cities) under a title bar. A tap on NEWS opens the general
// news page, on UPGRADES the upgrades screen, on a section header expands that section (and
// collapses the others, so at most one is open), on a movie plays it, and on an achievement,
// character or city shows its card. The rows are fixed when the databank is built. Its back
// button raises CANCEL_TOURNAMENT on it (not bubbling).
class Databank : public MenuClass {
public:
    static inline const std::string CANCEL_TOURNAMENT = "CANCEL_TOURNAMENT";
    static inline const std::string UPGRADES_NEED_LOGIN =
        "Upgrades are only available when you are logged in to Vocabrazor.\n\nTo create your free "
        "Vocabrazor account, return to the main menu and select the \"Log In\" button in the lower "
        "right.";
    static inline const std::string UPGRADES_UNAVAILABLE =
        "The upgrades screen is not available in this version of Vocabrazor.";

    Databank();
    ~Databank() override;

    const std::shared_ptr<ScrollablePane>& databankPane() const { return databankPane_; }
    const std::shared_ptr<TitleBar>& activeTitleBar() const { return activeTitleBar_; }
    // The six section headers, in list order.
    const std::vector<std::shared_ptr<ButtonClass>>& menuToggles() const { return menuToggles_; }
    // The movie player now playing, or none.
    const std::shared_ptr<Cutscene>& workingCutscene() const { return workingCutscene_; }
    const std::vector<DatabankRow>& rows() const { return rows_; }

private:
    // Black over the visible area, the list below the title bar and every row as wide as the list,
    // also after the area changes.
    void fitToVisibleArea();
    void eventBack();
    using TapHandler = void (Databank::*)(platform::Event&);
    static TapHandler tapHandler(DatabankRowKind kind);
    void eventNews(platform::Event& event);
    void eventUpgrades(platform::Event& event);
    void eventToggleSection(platform::Event& event);
    void eventMovie(platform::Event& event);
    void eventMovieComplete();
    void eventAchievement(platform::Event& event);
    void eventCharacter(platform::Event& event);
    void eventCity(platform::Event& event);
    // Where the upgrades screen opens once the game has one; until then the player is told.
    void openUpgradesScreen();

    std::shared_ptr<ScrollablePane> databankPane_;
    std::shared_ptr<TitleBar> activeTitleBar_;
    std::vector<std::shared_ptr<ButtonClass>> menuToggles_;
    std::shared_ptr<Cutscene> workingCutscene_;
    std::vector<DatabankRow> rows_;
};

} // namespace vz
