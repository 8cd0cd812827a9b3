#pragma once

#include "platform/http.hpp"
#include "ui/MenuClass.hpp"

#include <memory>
#include <string>
#include <vector>

namespace vz {

class ButtonClass;
class ScrollablePane;
class TitleBar;

// The rankings of the online players, asked of leaderboard.php as soon as the leaderboard is
// made: a scrolling list of two collapsible sections, "PERSONAL" then "GLOBAL", both collapsed at
// first and at most one open. Its title bar's back button closes it; so does a tap on the error
// frame of its overlay when the request fails or the reply is broken.
class Leaderboard : public MenuClass {
public:
    // The filter text that shows the section headers alone.
    static inline const std::string filterResetString = "PE GL SD SA";

    using Row = std::vector<std::string>;

    Leaderboard();

    const std::vector<Row>& globalTable() const { return globalTable_; }
    const std::vector<Row>& personalTable() const { return personalTable_; }
    const std::shared_ptr<ScrollablePane>& list() const { return list_; }
    const std::shared_ptr<TitleBar>& titleBar() const { return titleBar_; }
    const std::shared_ptr<platform::MovieClip>& communicating() const { return communicating_; }
    // The section header rows, personal then global.
    const std::vector<std::shared_ptr<ButtonClass>>& sectionHeaders() const { return headers_; }

private:
    void eventReply();
    void eventFailure();
    void showError();
    void buildList(const std::string& tables);
    void addSection(const std::string& title, const std::string& code,
                    const std::vector<Row>& table);
    void eventHeaderClick(ButtonClass& header);
    void close();

    std::shared_ptr<platform::URLLoader> loader_;
    std::shared_ptr<platform::MovieClip> communicating_;
    std::shared_ptr<TitleBar> titleBar_;
    std::shared_ptr<ScrollablePane> list_;
    std::vector<Row> globalTable_, personalTable_;
    std::vector<std::shared_ptr<ButtonClass>> headers_;
};

} // namespace vz
