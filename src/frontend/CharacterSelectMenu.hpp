#pragma once

#include "content/XMLHandler.hpp"
#include "core/GameData.hpp"
#include "platform/movie_clip.hpp"
#include "platform/sprite.hpp"
#include "platform/xml_element.hpp"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz {

namespace platform {
class URLLoader;
}

class ButtonClass;
class Character;
class City;
class TileBoard;
class ModalDialog;
class SquareButton;
class TitleBar;

// The champion select, on which the player picks the character to play: the campaign's, or the
// one that issues or answers an online challenge. The screen is not drawn itself: it builds the
// display root activeDisplay, which the router puts on screen, and raises its results on itself.
// It fills its layout values by name from the characterSelect section of the core data file.
class CharacterSelectMenu : public XMLHandler {
public:
    static inline const std::string START_TOURNAMENT = "START_TOURNAMENT";
    static inline const std::string CANCEL_TOURNAMENT = "CANCEL_TOURNAMENT";
    // The character the decoy portrait stands for until it has been played once.
    static inline const std::string DECOY = "turbot";
    static inline const std::string DECOYED = "zavizoda";
    // A margin of this value is not set.
    static constexpr double UNSET_MARGIN = 8675309;
    static constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

    // The character last chosen on any champion select; kept after the screen has gone.
    static inline std::shared_ptr<Character> selectedCharacter;
    // Puts this class's shared state back as it starts.
    static void resetShared();

    CharacterSelectMenu();
    ~CharacterSelectMenu() override;

    // Builds the whole screen from the layout element for the mode the shared state selects now:
    // the campaign, or online (issuing a challenge, or answering the one in MULTIPLAYER_DATA).
    void initialize(const platform::XmlElement& layout);

    // The root the router puts on screen and takes away.
    std::shared_ptr<platform::Sprite> activeDisplay;
    // The chosen character's id, "" while none is chosen.
    std::string activeCharacterID() const;

    // The layout values, filled by their key names.
    struct Layout {
        double buttonScale = 1;
        double mechaX = 10, mechaY = 10;
        double startButtonX = NONE, startButtonY = NONE, startButtonScale = 1;
        double startButtonBottom = UNSET_MARGIN;
        double blockButtonX = NONE, blockButtonY = NONE, blockButtonScale = 1;
        double blockButtonBottom = UNSET_MARGIN, blockButtonTop = UNSET_MARGIN;
        double declineButtonX = NONE, declineButtonY = NONE, declineButtonScale = 1;
        double declineButtonBottom = UNSET_MARGIN, declineButtonTop = UNSET_MARGIN;
        double wordBoardX = NONE, wordBoardY = NONE, wordBoardScale = NONE;
        double multiplayerStageInfoX = NONE, multiplayerStageInfoY = NONE;
        std::string startButtonSound;
    };
    const Layout& layout() const { return layout_; }
    FieldRef field(const std::string& name) override;

    const std::shared_ptr<Character>& activeCharacter() const { return activeCharacter_; }
    const std::vector<std::shared_ptr<ButtonClass>>& characterButtons() const {
        return characterButtons_;
    }
    const platform::DisplayObjectPtr& activeMecha() const { return activeMecha_; }
    const platform::DisplayObjectPtr& activeCharacterTitle() const { return activeCharacterTitle_; }
    const std::shared_ptr<SquareButton>& activeStartButton() const { return activeStartButton_; }
    const std::shared_ptr<TitleBar>& activeTitleBar() const { return activeTitleBar_; }
    const platform::DisplayObjectPtr& selectedPlayerHighlight() const {
        return selectedPlayerHighlight_;
    }
    const std::shared_ptr<ModalDialog>& activeDialog() const { return activeDialog_; }

    // The handlers of a portrait's click, of the start button and of the back button.
    void eventClickCharacterButton(ButtonClass& portrait);
    void eventStartGame();
    void eventCancelGame();

    // Online: the record whose challenge is answered (accept mode), the arena with its panel and
    // board preview, the communicating overlay, the opponent's portrait, and the confirm-twice
    // block and decline buttons (accept mode).
    GameData workingGameData;
    std::shared_ptr<City> currentMpCity;
    std::shared_ptr<platform::MovieClip> activeMultiplayerStageInfo;
    std::shared_ptr<TileBoard> multiplayerTileboardSetup;
    std::shared_ptr<platform::MovieClip> loadingNotice;
    platform::DisplayObjectPtr selectedOpponentHighlight;
    std::shared_ptr<SquareButton> activeDeclineButton, activeBlockButton;
    // The opponent's portrait (accept mode): none while no portrait shows it.
    struct Rect {
        double x = 0, y = 0, width = 0, height = 0, scale = 1;
    };
    std::optional<Rect> selectedOpponentRect;
    // The address of the request in flight or last sent.
    std::string requestURL;
    // Online and answering a challenge.
    bool accepting() const { return accepting_; }
    // Shows the city as the arena (none: the current one).
    void setMultiplayerStage(const std::shared_ptr<City>& city = nullptr);

private:
    // Keeps the marker on its portrait and the title below the bar, which a new visible area
    // may have moved.
    void eventVisibleAreaChanged();
    void readLayout(const platform::XmlElement& layout);
    void placeButton(SquareButton& button, double x, double y, double scale, double bottom);
    void createPortraits(const platform::XmlElement& layout);
    std::shared_ptr<ButtonClass> createSelectPlayerButton(const platform::XmlElement& entry);
    void removeActiveCharacterInfo();
    void addActiveCharacterInfo();
    void addLootSlots();
    // Hangs the title animation below the title bar.
    void placeTitle();
    void captionStartButton();
    void playSelectMusic();
    // Sends the decoy's title and its music track to frame 1, stopped, and takes it off.
    void silenceDecoyTitle();
    void raise(const std::string& type);

    // The online set-up.
    enum class Request { Issue, Accept, Block, Decline };
    void buildOnlineControls();
    void buildOnlineArena();
    void finishOnlineScreen();
    void markOpponentPortrait();
    void keepOpponentMarker(double scale);
    void eventStartOnline();
    void eventConfirmTwice(Request request);
    void sendRequest(Request request);
    void eventRequestReply();
    void eventRequestFailed();
    void showErrorFrame(const std::string& label);
    void eventServerMessageDismissed();
    std::shared_ptr<platform::URLLoader> request_;
    Request pending_ = Request::Issue;
    bool accepting_ = false;
    int declinePresses_ = 0, blockPresses_ = 0;

    Layout layout_;
    bool online_ = false;
    std::shared_ptr<Character> activeCharacter_;
    std::vector<std::shared_ptr<ButtonClass>> characterButtons_;
    platform::DisplayObjectPtr activeMecha_;
    platform::DisplayObjectPtr activeCharacterTitle_;
    std::shared_ptr<SquareButton> activeStartButton_;
    platform::DisplayObjectPtr selectedPlayerHighlight_;
    std::weak_ptr<ButtonClass> chosenPortrait_;
    std::shared_ptr<ModalDialog> activeDialog_;
    std::shared_ptr<TitleBar> activeTitleBar_;
};

} // namespace vz
