#pragma once

#include "art/TimelineClip.hpp"
#include "platform/event.hpp"
#include "platform/sprite.hpp"
#include "platform/text_field.hpp"

#include <functional>
#include <memory>
#include <string>

namespace vz {

// One context help card: a framed text box with a title, a badge that invites a tap, the help icon
// and the END TUTORIAL button, over a dimmed screen or a spotlight. The help system builds, queues
// and shows cards; a tap dismisses a card once its badge is visible.
class HelpEntry : public art::TimelineClip {
public:
    HelpEntry();
    ~HelpEntry() override;

    // Detaches the card from its container and puts the next card on screen.
    void dismissHelp();

    // The title styling, applied now and again each time the card is added to the display.
    void setTitleStyling(std::function<void(platform::TextField&)> styling);

    std::shared_ptr<platform::Sprite> bg() const { return child<platform::Sprite>("bg"); }
    std::shared_ptr<platform::TextField> helpText() const {
        return child<platform::TextField>("helpText");
    }
    std::shared_ptr<platform::Sprite> badge() const {
        return child<platform::Sprite>("clickToContinue");
    }
    bool badgeVisible() const;
    // The spotlight kind the card was built with ("" dims the whole screen).
    std::string spotlight;
    void setBadgeVisible(bool visible);

private:
    void armTaps();
    void eventTap(platform::MouseEvent& event);
    void eventForceFormat();
    void eventLeftStage();

    std::function<void(platform::TextField&)> titleStyling_;
};

} // namespace vz
