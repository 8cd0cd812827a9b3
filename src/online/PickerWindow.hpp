#pragma once

#include "platform/movie_clip.hpp"

#include <memory>
#include <string>

namespace vz::platform {
class TextField;
}

namespace vz {

class ScrollablePane;

// A full-stage window with a title, a filter field and a list of rows below it; typing in the
// field narrows the list to the rows whose `filterProperty` contains the text, ignoring case.
// Its content is built the first time it reaches the stage.
class PickerWindow : public platform::MovieClip {
public:
    static constexpr double BORDER_PADDING = 4;
    static constexpr double CORNER_ROUNDING = 6;
    static inline const std::string TITLE_FONT = "Lithos Pro";

    PickerWindow();

    // Kept until the window is built when it comes before.
    void addTitle(const std::string& text);

    // The row property the filter is matched against.
    std::string filterProperty = "playerName";

    // None until the window is built.
    const std::shared_ptr<ScrollablePane>& list() const { return list_; }
    const std::shared_ptr<platform::TextField>& titleField() const { return titleField_; }
    const std::shared_ptr<platform::TextField>& filterField() const { return filterField_; }

protected:
    // Runs once, when the list has just been made.
    virtual void listReady() {}

private:
    void eventAddedToStage();
    void build();
    void showTitle();
    void eventFilterKeyUp();

    std::shared_ptr<ScrollablePane> list_;
    std::shared_ptr<platform::TextField> titleField_;
    std::shared_ptr<platform::TextField> filterField_;
    std::string title_;
};

} // namespace vz
