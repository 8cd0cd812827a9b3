/*
 * Fetches text pages from the server and shows them in a scrolling window with links and a back
 * and forward history. loadInfo sends the request and puts up a notice; eventReply takes the text
 * and showPage rebuilds the window around it. Links and the history buttons move navigationIndex_
 * first and then go through openLink back to loadInfo. History entries are link texts such as
 * "define:laser", so a page is revisited by requesting it again. The text field and buttons are
 * made once and reused for every page.
 */
#include "ui/InfoPanel.hpp"

#include "core/Startup.hpp"
#include "core/StringUtils.hpp"
#include "core/UserAuthentication.hpp"
#include "platform/library.hpp"
#include "ui/ScrollablePane.hpp"
#include "ui/SquareButton.hpp"

#include <algorithm>
#include <cctype>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr double BUTTON_SCALE = 0.7;
constexpr double EDGE_MARGIN = 4;
constexpr double TEXT_INSET = 15;
// What the page window leaves of the art's size, and where it stands.
constexpr double TEXT_WIDTH_LESS = 280, TEXT_HEIGHT_MORE = 120;
constexpr double PANE_WIDTH_LESS = 244, PANE_HEIGHT_LESS = 248, PANE_INSET = 22;
constexpr std::uint32_t PAGE_TEXT = 0xE6EEF4;

std::shared_ptr<SquareButton> makeButton(const std::string& title, const std::string& subtitle,
                                         std::uint32_t tint, const std::string& icon) {
    auto button = std::make_shared<SquareButton>("buttonSquare");
    button->setup(title, subtitle, tint, icon);
    button->setScale(BUTTON_SCALE);
    // Sets the vertical place only; the constructor gives each button its left or right edge.
    Startup::positionToEdge(*button, "bottom", EDGE_MARGIN);
    return button;
}

} // namespace

InfoPanel::InfoPanel() : infoText_(std::make_shared<pf::TextField>()) {
    infoText_->setName("infoText");
    infoText_->setPosition(TEXT_INSET, TEXT_INSET);
    infoText_->setMultiline(true);
    infoText_->setWordWrap(true);
    infoText_->setSelectable(false);
    infoText_->setEmbedFonts(true);
    pf::TextFormat format;
    format.font = "Aldrich";
    format.size = 20;
    format.color = PAGE_TEXT;
    format.leading = 4;
    infoText_->setDefaultTextFormat(format);

    closeInfoButton_ = makeButton("CLOSE", "WINDOW", caption::GREEN, "x");
    closeInfoButton_->setName("closeInfoButton");
    Startup::positionToEdge(*closeInfoButton_, "right", EDGE_MARGIN);
    navigateBackButton_ = makeButton("", "", caption::WHITE, "backFull");
    navigateBackButton_->setName("navigateBackButton");
    Startup::positionToEdge(*navigateBackButton_, "left", EDGE_MARGIN);
    navigateForwardButton_ = makeButton("", "", caption::WHITE, "nextFull");
    navigateForwardButton_->setName("navigateForwardButton");
    // Leaves one margin before the back button and one after it: with a back button 70 wide,
    // forward stands 4 + 70 + 4 = 78 from the left edge.
    Startup::positionToEdge(*navigateForwardButton_, "left",
                            navigateBackButton_->width() + 2 * EDGE_MARGIN);

    closeInfoButton_->addEventListener(ButtonClass::BUTTON_CLICK, this, &InfoPanel::closeWindow);
    navigateBackButton_->addEventListener(ButtonClass::BUTTON_CLICK, this,
                                          &InfoPanel::navigateBack);
    navigateForwardButton_->addEventListener(ButtonClass::BUTTON_CLICK, this,
                                             &InfoPanel::navigateForward);
}

pf::URLRequest InfoPanel::requestFor(const std::string& kind, const std::string& argument) {
    const std::string& data = UserAuthentication::AUTH_SERVER;
    if (kind == "define") {
        // The word is sent in lower case: "define" with "Laser" asks for w=laser.
        return pf::URLRequest(data + UserAuthentication::DICTIONARY_SCRIPT,
                              pf::URLRequestMethod::GET, {{"w", StringUtils::toLower(argument)}});
    }
    if (kind == "legal") {
        return pf::URLRequest(UserAuthentication::WEB_SERVER + UserAuthentication::LEGAL_SCRIPT);
    }
    if (kind == "news") {
        return pf::URLRequest(
            data + UserAuthentication::INFO_SCRIPT, pf::URLRequestMethod::GET,
            {{"p", UserAuthentication::username}, {"a", UserAuthentication::passwordHash}});
    }
    return pf::URLRequest(data + UserAuthentication::INFO_SCRIPT);
}

void InfoPanel::loadInfo(const std::string& kind, const std::string& argument) {
    const pf::URLRequest request = requestFor(kind, argument);
    // Only the first page records itself here, as "kind:argument", a form openLink can split
    // again. For later pages eventLink or the history buttons have already updated the history.
    if (navigationHistory_.empty()) {
        navigationHistory_.push_back(kind + ":" + argument);
        navigationIndex_ = 0;
    }
    // The loader it replaces is dropped, which cancels its request: only the latest one answers.
    infoLoader_ = std::make_shared<pf::URLLoader>();
    infoLoaderURL_ = pf::toHttpRequest(request).url;
    // The handlers carry the address of the loader they belong to, so that a reply can be matched
    // against the current infoLoader_.
    pf::URLLoader* loader = infoLoader_.get();
    loader->addEventListener(pf::Event::COMPLETE, this,
                             [this, loader](pf::Event&) { eventReply(loader); });
    loader->addEventListener(pf::IOErrorEvent::IO_ERROR, this,
                             [this, loader](pf::Event&) { eventFailure(loader); });
    loader->load(request);

    // A notice is still up if this load starts before the previous one has finished. The new one
    // is added last and so lies over the old page until showPage clears both.
    if (loadingNotice_) removeChild(loadingNotice_.get());
    loadingNotice_ = pf::Library::create<pf::MovieClip>("communicatingScreen");
    loadingNotice_->setName("loadingNotice");
    addChild(loadingNotice_);
}

void InfoPanel::closeWindow() {
    // Set before anything else, so that a reply or failure arriving during or after the closing is
    // ignored.
    closed_ = true;
    if (infoLoader_) infoLoader_->close();
    if (auto* holder = parent()) holder->removeChild(this);
}

void InfoPanel::eventReply(pf::URLLoader* loader) {
    if (closed_ || loader != infoLoader_.get()) return;
    // An empty reply counts as nothing to show and closes the window.
    if (loader->data().empty()) {
        closeWindow();
        return;
    }
    // The text must be in the field before showPage, which sizes the field by the text's height.
    infoText_->setHtmlText(loader->data());
    showPage();
}

void InfoPanel::showPage() {
    removeChildren();
    loadingNotice_.reset();
    auto art = pf::Library::create("infoPanelArt");
    addChild(art);
    const double artWidth = art->width(), artHeight = art->height();

    // The width comes first because wrapping decides the text height. Art 1000 wide gives a text
    // width of 720 inside a pane of 756; text 500 high gives a field of 620.
    infoText_->setWidth(artWidth - TEXT_WIDTH_LESS);
    infoText_->setHeight(infoText_->textHeight() + TEXT_HEIGHT_MORE);
    // Hooked once per page: openLink takes the listener off before the next page is requested.
    infoText_->addEventListener(pf::TextEvent::LINK, this, &InfoPanel::eventLink);

    auto holder = std::make_shared<pf::Sprite>();
    holder->setName("pageHolder");
    holder->addChild(infoText_);
    infoPane_ = std::make_shared<ScrollablePane>();
    infoPane_->setName("infoPane");
    infoPane_->setSize(artWidth - PANE_WIDTH_LESS, artHeight - PANE_HEIGHT_LESS);
    infoPane_->setPosition(PANE_INSET, PANE_INSET);
    infoPane_->addToList(holder);
    infoPane_->filterList();
    addChild(infoPane_);

    addChild(closeInfoButton_);
    // Back needs an earlier entry and forward a later one: with three entries, index 0 shows only
    // forward, index 1 both and index 2 only back.
    if (navigationIndex_ > 0) addChild(navigateBackButton_);
    if (navigationIndex_ < static_cast<std::int32_t>(navigationHistory_.size()) - 1) {
        addChild(navigateForwardButton_);
    }
}

void InfoPanel::eventFailure(pf::URLLoader* loader) {
    if (closed_ || loader != infoLoader_.get() || !loadingNotice_) return;
    // The notice stays up in its error look, and releasing the pointer on it closes the whole
    // window.
    loadingNotice_->gotoAndStop("errorState");
    loadingNotice_->addEventListener(pf::MouseEvent::MOUSE_UP, this, &InfoPanel::closeWindow);
}

void InfoPanel::eventLink(pf::TextEvent& event) {
    ++navigationIndex_;
    // Following a link drops the entries ahead of the current page. With entries a, b, c and index
    // 0, a link to d moves the index to 1, cuts the list to a and appends d, so the index points
    // at d.
    navigationHistory_.resize(static_cast<std::size_t>(navigationIndex_));
    navigationHistory_.push_back(event.text);
    openLink(event.text);
}

void InfoPanel::navigateBack() {
    // Held at 0, so going back from the first page requests that page again.
    navigationIndex_ = std::max(navigationIndex_ - 1, 0);
    openLink(navigationHistory_[static_cast<std::size_t>(navigationIndex_)]);
}

void InfoPanel::navigateForward() {
    const auto last = static_cast<std::int32_t>(navigationHistory_.size()) - 1;
    // Held at the last entry in the same way. The history has at least one entry by now, as
    // loadInfo fills it before a page can show the buttons.
    navigationIndex_ = std::min(navigationIndex_ + 1, last);
    openLink(navigationHistory_[static_cast<std::size_t>(navigationIndex_)]);
}

void InfoPanel::openLink(const std::string& linkText) {
    // Links on the old page do nothing while the next one loads; showPage hooks them again.
    infoText_->removeEventListener(pf::TextEvent::LINK, this, &InfoPanel::eventLink);
    const auto parts = StringUtils::split(linkText, ':');
    // A link without a colon is an "info" page: "story" loads kind "info" with argument "story",
    // while "define:laser" loads kind "define" with argument "laser".
    if (parts.size() == 1) {
        loadInfo("info", parts[0]);
    } else {
        loadInfo(parts[0], parts[1]);
    }
}

} // namespace vz
