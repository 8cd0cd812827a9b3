#pragma once

#include "content/Character.hpp"
#include "platform/movie_clip.hpp"
#include "platform/runtime.hpp"
#include "platform/tween.hpp"
#include "platform/xml_element.hpp"
#include "shell/GameData.hpp"
#include "shell/Startup.hpp"

#include <memory>
#include <string>

namespace vz {

// The battle screen of the running match.
class GameScreen : public platform::MovieClip {
public:
    // The battle screen of the running match, or none; cleared by the router when it drops it.
    static inline std::shared_ptr<GameScreen> CURRENT_GAME;

    // The local player's and the opponent's copies in the running match.
    static inline std::shared_ptr<Character> CURRENT_PLAYER;
    static inline std::shared_ptr<Character> CURRENT_ENEMY;

    // Set by powers: the computer opponent drops the word it has chosen and searches again.
    static inline bool AI_FORCE_RECALCULATE = false;
    // Puts this class's shared state back as it starts.
    static void resetShared();
    // The board's height on the screen; power banners are placed there.
    double tileBoardYTarget = 0;
    // The match record of the running match, or none.
    std::shared_ptr<GameData> gameData;

    // The loot factor of a kind ("health", "damage", "energy") for a side: 1 but for the
    // player's side of a local match with a record.
    static double getUpgradeModifier(const Character& character, const std::string& kind) {
        const auto& game = CURRENT_GAME;
        if (Startup::IS_MULTIPLAYER_GAME || !game || !game->gameData) return 1;
        if (game->playerCharacter.get() != &character) return 1;
        const GameData& record = *game->gameData;
        if (kind == "health") return 1 + record.playerUpgradeHealth / 100.0;
        if (kind == "damage") return 1 + record.playerUpgradeDamage / 100.0;
        if (kind == "energy") return 1 + record.playerUpgradeEnergy / 100.0;
        return 1;
    }
    // Appends a move (action code, its data, the board's letters) to the match record; nothing
    // while the match is rebuilt or replayed. The last flag tells a move that ends the turn.
    virtual void saveGameData(const std::string& action, const std::string& data,
                              const std::string& letters, bool = false) {
        if (isLoadingData || replayMode || !gameData) return;
        TurnData move;
        move.action = action;
        move.actionData = data;
        move.newLetters = letters;
        gameData->gameMoves.push_back(std::move(move));
    }

    // While false the match writes nothing to storage.
    bool safeToSave = true;
    // True until the match has been rebuilt silently from its stored record.
    bool isLoadingData = true;
    // True while stored moves are shown one by one.
    bool replayMode = false;

    // True while the battle's point-help mode is on: cards show on demand, without END TUTORIAL.
    static inline bool HELP_ENABLED = false;
    // Ends the point-help mode when it is on.
    virtual void doneWithPointHelp() { HELP_ENABLED = false; }
    // Tweens the opacity of the full-screen darkening layer (when there is one) in 0.5 s.
    void darkenBackgroundTo(double opacity = 0) {
        if (!darkenLayer) return;
        platform::runtime().tweens().to(darkenLayer, {{platform::TweenProperty::Alpha, opacity}},
                                        {.seconds = 0.5, .ease = platform::Ease::EaseInOutQuad});
    }
    std::shared_ptr<platform::DisplayObject> darkenLayer;
    // The arena clip, played from a label by the speech window.
    std::shared_ptr<platform::MovieClip> backgroundContainer;
    // What the help cards spotlight.
    std::shared_ptr<platform::DisplayObject> currentTileboard;
    std::shared_ptr<platform::DisplayObject> currentWordboard;
    // The player's health bar, with its parts playerNameHolder and energyBg.
    std::shared_ptr<platform::DisplayObjectContainer> playerHealth;
    // The power buttons in power order, each with its part buttonFrame.
    std::shared_ptr<platform::DisplayObjectContainer> playerPower1, playerPower2, playerPower3;
    std::shared_ptr<platform::DisplayObjectContainer> enemyPower1, enemyPower2, enemyPower3;
    // The player's copy of the match (the same object as CURRENT_PLAYER).
    std::shared_ptr<Character> playerCharacter;

    // Leaves the match for the main menu behind the transition.
    virtual void eventReturnToMainMenu();

    // Raised once at the end of a match, one frame after the battle's own transition has covered
    // the screen; bubbles.
    static inline const std::string END_GAME_SCREEN = "END_GAME_SCREEN";
    // Raised when the player has left the match, once the screen is covered.
    static inline const std::string RETURN_TO_MENU = "RETURN_TO_MENU";

    GameScreen();
    ~GameScreen() override;

    // A new battle screen, made CURRENT_GAME; hidden until its match is ready.
    static std::shared_ptr<GameScreen> create();

    // Starts a campaign mission (or, with no mission, a skirmish) with the screen layout given,
    // then uncovers the screen.
    void startGame(const platform::XmlElement& mission, const platform::XmlElement& layout);
    // Starts or resumes the online match whose record is MULTIPLAYER_DATA.
    void startMultiplayerGame(const platform::XmlElement& layout);
    // Ends the match with that outcome ("victory" or "defeat") behind the transition.
    void endMatch(const std::string& result);
    // Lets go of the match's listeners, timers and polls; the screen is inert afterwards.
    void dispose();

    // "victory" or "defeat" once the match has ended, "" before.
    std::string outcome;
    bool disposed() const { return disposed_; }

private:
    void showMatch(const std::string& heading, const std::string& sides);
    void eventEndCovered();
    void eventLeaveCovered();

    bool ending_ = false;
    bool leaving_ = false;
    bool endRaised_ = false;
    bool disposed_ = false;
};

} // namespace vz
