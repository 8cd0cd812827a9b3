#pragma once

#include "art/TimelineClip.hpp"
#include "platform/text_field.hpp"
#include "platform/timer.hpp"
#include "platform/xml_element.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vz {

class ButtonClass;
class Character;

// Plays one dialog of a character file over the battle screen: each speech slides in on the
// player's or the opponent's side with the speaker's name, icon and hue, and its text is revealed
// a few letters a frame. A tap completes the text, the next goes on; the skip button ends the whole
// dialog. After the last speech the window slides away, hides and raises DIALOG_COMPLETE. The
// window never removes itself from its parent.
class DialogWindow : public art::TimelineClip {
public:
    static inline const std::string DIALOG_COMPLETE = "DIALOG_COMPLETE";
    static constexpr double DEFAULT_CONTAINER_WIDTH = 720;
    static constexpr double DEFAULT_RATE = 0.25;
    // A rate at or below zero would never refill the pace counter; it reveals this fast instead.
    static constexpr double MIN_RATE = 0.01;
    static constexpr int TRAILING_SPACES = 48;
    static constexpr int HURRY_THRESHOLD = 15;
    static constexpr double SLIDE_SECONDS = 0.5;

    DialogWindow();
    ~DialogWindow() override;

    // Starts the dialog. A dialog without speeches completes during the call, so listen for
    // DIALOG_COMPLETE first.
    void beginDialog(const platform::XmlElement& dialog, double width = DEFAULT_CONTAINER_WIDTH);

    // The width of the strip, which the places on either side are computed from.
    double windowWidth() const;

    platform::XmlElement dialogXML;
    std::string currentSpeaker;
    std::int32_t currentDialogIndex = 0;
    double dialogPace = DEFAULT_RATE;
    double dialogPaceIndex = 0;
    std::shared_ptr<platform::TextField> currentTextBox;
    std::shared_ptr<platform::TextField> currentNameBox;
    double containerWidth = DEFAULT_CONTAINER_WIDTH;
    std::int32_t playerHue = 0x666666;
    std::int32_t enemyHue = 0x666666;
    platform::Timer stallTimer{0, 1};
    // The brightness of each character of the shown text, 0 to 1; as long as the text.
    std::vector<double> textAlphas;
    std::int32_t textIndex = 0;
    std::uint32_t textTargetColor = 0;
    platform::DisplayObjectPtr playerIcon;
    platform::DisplayObjectPtr enemyIcon;
    std::shared_ptr<ButtonClass> currentSkipButton;
    bool hurryUp = false;

    // Whether the reveal is running (the per-frame step is hooked).
    bool revealing() const { return revealing_; }

private:
    void placeSkipButton();
    std::vector<platform::XmlElement> speeches() const;
    platform::XmlElement speechAt(std::int32_t index) const;
    std::string sideOf(const platform::XmlElement& speech) const;
    double placeOf(const std::string& side) const;
    void slideTo(double x, std::function<void()> done = {});

    void beginTween();
    void startNextDialog();
    void displayNextDialog();
    void setDialogHues(const platform::XmlElement& speech);
    void updateIcon(const platform::XmlElement& speech);
    void setTextAlphas();
    void displaySkipButton();
    void removeSkipButton();
    void completeText();
    void finishDialog();

    void eventDialogEnterFrame();
    void eventQuickCompleteDialog();
    void eventContinueDialog();
    void eventClickSkip();
    void eventStallTimer();

    void startReveal();
    void stopReveal();
    void armTaps(void (DialogWindow::*handler)());
    void disarmTaps();

    std::u32string shownText_;
    bool revealing_ = false;
    void (DialogWindow::*tapHandler_)() = nullptr;
};

} // namespace vz
