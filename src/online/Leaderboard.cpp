/*
 * Requests the ranking tables on construction and shows the communicating screen until the answer
 * comes. An accepted reply is cut into a global and a personal table, each added to one list as a
 * section: a clickable header, a row of column titles, then the players. Opening and closing
 * sections is done by filtering that list on a two-letter code, with the open or closed state kept
 * as the last character of the header's actionID. A refused reply or a failed load brings the
 * communicating screen back in its error state.
 */
#include "online/Leaderboard.hpp"

#include "core/Startup.hpp"
#include "core/StringUtils.hpp"
#include "core/UserAuthentication.hpp"
#include "online/MatchRow.hpp"
#include "online/OnlineScreens.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"
#include "ui/ButtonClass.hpp"
#include "ui/ScrollablePane.hpp"
#include "ui/TitleBar.hpp"

#include <stdexcept>

namespace vz {

namespace pf = vz::platform;

namespace {

const std::string OK_PREFIX = "OK;";
constexpr std::uint32_t TITLE_TINT = 0xFF99FF;
constexpr std::size_t FIELDS = 5;
const std::string COLUMN_HEADER_KEY = "-1";

// Rows are parted by ";" and fields by ":", and empty rows, as after a trailing ";", are dropped.
std::vector<Leaderboard::Row> tableOf(const std::string& text) {
    std::vector<Leaderboard::Row> table;
    for (const auto& row : StringUtils::split(text, ';')) {
        if (row.empty()) continue;
        auto fields = StringUtils::split(row, ':');
        // Pads short rows with empty texts, so that addSection can read fields 0 to 4 unchecked;
        // longer rows keep their extra fields.
        fields.resize(std::max(fields.size(), FIELDS));
        table.push_back(std::move(fields));
    }
    return table;
}

// A table row (leaderboardEntry) with its four texts, on a button keyed and filtered as given.
std::shared_ptr<ButtonClass> tableRow(const std::string& rank, const std::string& elo,
                                      const std::string& name, const std::string& record,
                                      const std::string& background, const std::string& key,
                                      const std::string& filter, double width) {
    auto clip = pf::Library::create<pf::DisplayObjectContainer>("leaderboardEntry");
    if (!clip) throw std::invalid_argument("no clip art is registered as 'leaderboardEntry'");
    clip->setName("rowClip");
    // The columns keep their place over the design area; the band spans the whole row.
    const double shift = (width - Startup::PUBLISH_WIDTH) / 2;
    for (const char* part : {"rank", "elo", "leaderName", "record"}) {
        if (auto field = clip->getChildByName(part)) field->setX(field->x() + shift);
    }
    if (auto bg = clip->getChildByName("bg")) bg->setWidth(width);
    for (const auto& [part, text] : {std::pair<const char*, const std::string&>{"rank", rank},
                                     {"elo", elo},
                                     {"leaderName", name},
                                     {"record", record}}) {
        if (auto field = clip->child<pf::TextField>(part)) field->setText(text);
    }
    // An empty background name leaves the band on the frame it is on.
    if (auto bg = clip->child<pf::MovieClip>("bg"); bg && !background.empty())
        bg->gotoAndStop(background);
    auto button = std::make_shared<ButtonClass>();
    button->actionID = key;
    button->filterString = filter;
    button->addChild(clip);
    return button;
}

} // namespace

Leaderboard::Leaderboard()
    : MenuClass("leaderboardMenuObject"),
      communicating_(pf::Library::create<pf::MovieClip>("communicatingScreen")),
      titleBar_(std::make_shared<TitleBar>()) {
    if (!communicating_)
        throw std::invalid_argument("no clip art is registered as 'communicatingScreen'");
    setName("leaderboard");
    addChild(makeScreenBackdrop());
    titleBar_->enableBackButton();
    titleBar_->addEventListener(TitleBar::TITLE_BAR_BUTTON_CLICK, this, &Leaderboard::close);
    communicating_->setName("communicating");
    addChild(communicating_);
    communicating_->gotoAndPlay(1);
    loader_ = std::make_shared<pf::URLLoader>();
    loader_->addEventListener(pf::Event::COMPLETE, this, &Leaderboard::eventReply);
    loader_->addEventListener(pf::IOErrorEvent::IO_ERROR, this, &Leaderboard::eventFailure);
    loader_->load(UserAuthentication::scriptRequest(UserAuthentication::LEADERBOARD_SCRIPT,
                                                    {{"u", UserAuthentication::username}}));
}

void Leaderboard::eventReply() {
    // Copied out before the loader is let go.
    const std::string reply = loader_->data();
    loader_.reset();
    removeChild(communicating_.get());
    // List and title bar are added before the reply is judged, so a refused reply also has them,
    // beneath the error screen.
    list_ = makeScreenList();
    addChild(list_);
    titleBar_->setText("LEADERBOARD", TITLE_TINT);
    addChild(titleBar_);
    if (!reply.starts_with(OK_PREFIX)) {
        showError();
        return;
    }
    buildList(reply.substr(OK_PREFIX.size()));
}

void Leaderboard::buildList(const std::string& tables) {
    const auto cut = tables.find('~');
    globalTable_ = tableOf(tables.substr(0, cut));
    // Tested apart because npos + 1 wraps to 0, and substr(0) would show the global table as the
    // personal one.
    personalTable_ =
        cut == std::string::npos ? std::vector<Row>{} : tableOf(tables.substr(cut + 1));
    // The personal section is shown first, though its table comes second in the reply.
    addSection("PERSONAL", "PE", personalTable_);
    addSection("GLOBAL", "GL", globalTable_);
    // The view starts under the same filter that closing a section applies.
    list_->filterList(filterResetString, "filterString");
}

void Leaderboard::addSection(const std::string& title, const std::string& code,
                             const std::vector<Row>& table) {
    const double width = Startup::DEVICE_RECT.width;
    auto header = makeHeaderRow(title, code + "0", filterResetString, width);
    // The lambda holds a plain pointer because the listener belongs to the button itself; a shared
    // one would keep the button alive for good.
    header->addEventListener(
        ButtonClass::BUTTON_CLICK, this,
        [this, button = header.get()](pf::Event&) { eventHeaderClick(*button); });
    headers_.push_back(header);
    list_->addToList(header);
    list_->addToList(
        tableRow("Rank", "Rating", "Challenger", "W-L", "header", COLUMN_HEADER_KEY, code, width));
    for (const auto& row : table) {
        // The check for an empty user name matters for padded rows, whose empty name would
        // otherwise match a player who has none.
        const bool own =
            !UserAuthentication::username.empty() && row[1] == UserAuthentication::username;
        // The fields come as rating, name, wins, losses, rank: "1500:ace:3:1:7" shows rank 7,
        // rating 1500 and "3-1".
        list_->addToList(tableRow(row[4], row[0], row[1], row[2] + "-" + row[3],
                                  own ? "player" : "", row[1], code, width));
    }
}

// Toggles a section by its key: "PE0" is closed and becomes "PE1" with the list filtered on "PE";
// the next click turns it back.
void Leaderboard::eventHeaderClick(ButtonClass& header) {
    const std::string code = header.actionID.substr(0, 2);
    if (header.actionID.ends_with("0")) {
        header.actionID = code + "1";
        list_->filterList(code, "filterString");
    } else {
        header.actionID = code + "0";
        list_->filterList(filterResetString, "filterString");
    }
    // One filter serves the whole list, so opening a section closes the others; their keys go back
    // to "0" so that their next click opens them.
    for (const auto& other : headers_) {
        if (other.get() != &header) other->actionID = other->actionID.substr(0, 2) + "0";
    }
}

void Leaderboard::showError() {
    // After a reply the screen has been taken out and is put back on top here; after a failed load
    // it is still in place. A click on it is then the way out.
    addChild(communicating_);
    communicating_->gotoAndStop("errorState");
    communicating_->addEventListener(pf::MouseEvent::MOUSE_UP, this, &Leaderboard::close);
}

void Leaderboard::eventFailure() {
    loader_.reset();
    showError();
}

// Reached from the title bar's back button and from a click on the error screen.
void Leaderboard::close() {
    loader_.reset();
    removeChildren();
    closeMenu();
}

} // namespace vz
