#pragma once

#include "platform/event.hpp"
#include "platform/http.hpp"
#include "platform/movie_clip.hpp"
#include "platform/text_field.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vz {

class ScrollablePane;
class SquareButton;

// Shows an HTML page from the data server or the game's web site (the news, the legal text, the
// definition of a word) in a scrolling pane, with links that open further pages in the same panel
// and back and forward over the pages visited. While a page loads the communicating notice covers
// the panel; a failed request turns it to its error state, and a tap on it closes the panel. An
// empty reply closes the panel at once.
//
// Only the reply of the latest request is ever shown; a closed panel shows nothing more. Pages
// are rendered through the text field's HTML subset, which draws no images and runs no scripts.
class InfoPanel : public platform::MovieClip {
public:
    InfoPanel();

    // kind: "define" (uses the argument), "legal", "news", "allNews", or "info" and anything else.
    void loadInfo(const std::string& kind, const std::string& argument = "");
    void closeWindow();
    void navigateBack();
    void navigateForward();

    const std::string& infoLoaderURL() const { return infoLoaderURL_; }
    const std::shared_ptr<platform::TextField>& infoText() const { return infoText_; }
    const std::shared_ptr<ScrollablePane>& infoPane() const { return infoPane_; }
    const std::shared_ptr<SquareButton>& closeInfoButton() const { return closeInfoButton_; }
    const std::shared_ptr<SquareButton>& navigateBackButton() const { return navigateBackButton_; }
    const std::shared_ptr<SquareButton>& navigateForwardButton() const {
        return navigateForwardButton_;
    }
    const std::vector<std::string>& navigationHistory() const { return navigationHistory_; }
    std::int32_t navigationIndex() const { return navigationIndex_; }
    const std::shared_ptr<platform::MovieClip>& loadingNotice() const { return loadingNotice_; }

private:
    static platform::URLRequest requestFor(const std::string& kind, const std::string& argument);
    void eventReply(platform::URLLoader* loader);
    void eventFailure(platform::URLLoader* loader);
    void eventLink(platform::TextEvent& event);
    void openLink(const std::string& linkText);
    void showPage();

    std::shared_ptr<platform::URLLoader> infoLoader_;
    std::string infoLoaderURL_;
    std::shared_ptr<platform::TextField> infoText_;
    std::shared_ptr<ScrollablePane> infoPane_;
    std::shared_ptr<SquareButton> closeInfoButton_, navigateBackButton_, navigateForwardButton_;
    std::vector<std::string> navigationHistory_;
    std::int32_t navigationIndex_ = 0;
    std::shared_ptr<platform::MovieClip> loadingNotice_;
    bool closed_ = false;
};

} // namespace vz
