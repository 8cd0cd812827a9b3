#pragma once

#include "art/TimelineClip.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace vz {

class SquareButton;

// The tinted strip at the top of the full-screen menus (the art titleBarObject): the screen's
// title and its shadow, a back button shown after enableBackButton, and the credits counter
// drawn into the art as its child creditDisplay, which the bar never touches. Placed at the
// top-left corner of the visible area and as wide as it, also after the area changes.
class TitleBar : public art::TimelineClip {
public:
    // Raised on the bar when its back button is clicked; does not bubble.
    static inline const std::string TITLE_BAR_BUTTON_CLICK = "TITLE_BAR_BUTTON_CLICK";
    // The height screens leave free for the bar above their content.
    static inline double ACTIVE_HEIGHT = 48;
    // Puts this class's shared state back as it starts.
    static void resetShared();

    TitleBar();
    ~TitleBar() override;

    // Shows the back button in the bar's tint; calling it again changes nothing.
    void enableBackButton();
    // Sets the title and the tint of the strip and of the back button, shown or not.
    void setText(const std::string& text, std::uint32_t colour);

    std::uint32_t tint() const { return tint_; }
    const std::shared_ptr<SquareButton>& backButton() const { return backButton_; }

private:
    void eventBackButtonClick();
    void fitToVisibleArea();

    std::uint32_t tint_ = 0xFFFFFF;
    std::shared_ptr<SquareButton> backButton_;
    std::shared_ptr<platform::DisplayObject> backMask_;
};

} // namespace vz
