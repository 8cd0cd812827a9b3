#pragma once

#include "platform/movie_clip.hpp"
#include "platform/xml_element.hpp"

#include <memory>
#include <string>

namespace vz {

class Character;

// The battle screen as the rest of the game sees it: the match's shared statics, its events, the
// state others read and the few operations they call. The whole screen lives in the battle.
class GameScreen : public platform::MovieClip {
public:
    static inline const std::string END_GAME_SCREEN = "END_GAME_SCREEN";
    static inline const std::string RETURN_TO_MENU = "RETURN_TO_MENU";
    static inline const std::string BEGIN_MATCH = "BEGIN_MATCH";

    // The battle screen now shown; cleared by the router when it drops it.
    static std::shared_ptr<GameScreen> CURRENT_GAME;
    // The two sides' copies in the running match.
    static std::shared_ptr<Character> CURRENT_PLAYER;
    static std::shared_ptr<Character> CURRENT_ENEMY;
    // The tap-for-help mode is on: the match's input handlers ignore input.
    static bool HELP_ENABLED;
    // Set by powers that change the board: the computer drops the word it has chosen.
    static bool AI_FORCE_RECALCULATE;

    // Puts this class's shared state back as it starts.
    static void resetShared();

    // The loot factor of a kind ("health", "damage", "energy") for a side: 1 but for the
    // player's side of a local match with a record.
    static double getUpgradeModifier(const Character& character, const std::string& kind);

    ~GameScreen() override;

    // Entry of a campaign mission (with its mission element) or a skirmish (without one).
    virtual void startGame(const platform::XmlElement& mission = {},
                           const platform::XmlElement& layout = {}) = 0;
    // Entry of the online match whose record text is MULTIPLAYER_DATA.
    virtual void startMultiplayerGame(const platform::XmlElement& layout) = 0;
    // The outcome ("victory" or "defeat"), empty while the match goes on.
    virtual const std::string& outcome() const = 0;
    // The router's drop: the teardown, once.
    virtual void dispose() = 0;

    // Leaves the match for the main menu behind the transition.
    virtual void eventReturnToMainMenu() = 0;
    // Appends a move to the match record; nothing while the match is rebuilt or replayed.
    virtual void saveGameData(const std::string& action, const std::string& data,
                              const std::string& letters, bool endsTurn = false) = 0;
    // Ends the point-help mode when it is on.
    virtual void doneWithPointHelp() = 0;
    // Tweens the darkening layer's opacity in 0.5 s.
    virtual void darkenBackgroundTo(double opacity = 0) = 0;

    // Match state others read.
    bool safeToSave = true;
    bool isLoadingData = true;
    bool replayMode = false;
    double tileBoardYTarget = 0;

    // The two sides.
    std::shared_ptr<Character> playerCharacter, enemyCharacter;

    // The board and the word row as the help cards frame them, the health bars and the power
    // buttons; those whose classes a build lacks stay none.
    platform::DisplayObjectPtr currentTileboard, currentWordboard;
    std::shared_ptr<platform::DisplayObjectContainer> playerHealth, enemyHealth;
    std::shared_ptr<platform::DisplayObjectContainer> playerPower1, playerPower2, playerPower3;
    std::shared_ptr<platform::DisplayObjectContainer> enemyPower1, enemyPower2, enemyPower3;

protected:
    GameScreen();
};

} // namespace vz
