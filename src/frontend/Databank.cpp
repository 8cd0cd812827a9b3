/*
 * Connects the rows from buildDatabankRows to what a tap on each one opens. The constructor gives
 * every row the handler for its kind and puts it in the pane; a handler then needs only the tapped
 * button, whose actionID names a record or holds a section's open state. Sections open and close
 * by filtering the pane on the rows' filterString, so no row is made or removed after
 * construction.
 */
#include "frontend/Databank.hpp"

#include "content/Achievement.hpp"
#include "content/Character.hpp"
#include "content/City.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/LootAwardPanel.hpp"
#include "platform/runtime.hpp"
#include "platform/sound.hpp"
#include "platform/stage.hpp"
#include "ui/ButtonClass.hpp"
#include "ui/Cutscene.hpp"
#include "ui/InfoPanel.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/ScrollablePane.hpp"
#include "ui/TitleBar.hpp"

#include <iostream>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t TITLE_TINT = 0xFFCC99;
const std::string FILTER_PROPERTY = "filterString";

// Returns a reference into the button the listener was attached to; the static empty string stands
// in when that target is not a ButtonClass.
const std::string& rowKey(const pf::Event& event) {
    static const std::string none;
    const auto* row = dynamic_cast<const ButtonClass*>(event.currentTarget());
    return row ? row->actionID : none;
}

} // namespace

Databank::TapHandler Databank::tapHandler(DatabankRowKind kind) {
    // In the order of DatabankRowKind.
    static constexpr TapHandler HANDLERS[] = {
        &Databank::eventNews,        &Databank::eventUpgrades, &Databank::eventToggleSection,
        &Databank::eventAchievement, &Databank::eventMovie,    &Databank::eventCharacter,
        &Databank::eventCity};
    // The kind is an unchecked index, so a new kind needs its handler at the matching place in the
    // table.
    return HANDLERS[static_cast<int>(kind)];
}

Databank::Databank() : MenuClass("databankMenuObject") {
    setName("databank");
    activeTitleBar_ = std::make_shared<TitleBar>();
    activeTitleBar_->enableBackButton();
    activeTitleBar_->setText("DATABANK", TITLE_TINT);
    activeTitleBar_->addEventListener(TitleBar::TITLE_BAR_BUTTON_CLICK, this, &Databank::eventBack);

    databankPane_ = std::make_shared<ScrollablePane>();
    databankPane_->setName("databankPane");
    addChild(databankPane_);

    rows_ = buildDatabankRows();
    for (const auto& row : rows_) {
        auto& button = *row.button;
        button.addEventListener(ButtonClass::BUTTON_CLICK, this, tapHandler(row.kind));
        if (button.filterString == DATABANK_HEADER_FILTER) menuToggles_.push_back(row.button);
        databankPane_->addToList(row.button);
    }
    // Sizes the pane and the rows, so both must exist by now.
    fitToVisibleArea();
    // The list starts collapsed, with the headers' filter applied.
    databankPane_->filterList(DATABANK_HEADER_FILTER, FILTER_PROPERTY);
    // Added last, so that the title bar lies in front of the pane.
    addChild(activeTitleBar_);
    pf::runtime().stage().addEventListener(Startup::VISIBLE_AREA_CHANGED, this,
                                           &Databank::fitToVisibleArea);
}

Databank::~Databank() = default;

void Databank::fitToVisibleArea() {
    const auto& area = Startup::DEVICE_RECT;
    auto& g = graphics();
    // This runs again after each area change, and without the clear the old rectangles would stay
    // under the new one.
    g.clear();
    g.beginFill(0x000000);
    g.drawRect(area.x, area.y, area.width, area.height);
    g.endFill();
    databankPane_->setSize(area.width, area.height - TitleBar::ACTIVE_HEIGHT);
    databankPane_->setPosition(area.x, area.y + TitleBar::ACTIVE_HEIGHT);
    for (const auto& row : rows_)
        fitDatabankRow(row, area.width);
}

void Databank::eventBack() {
    dispatchEvent(pf::Event(CANCEL_TOURNAMENT, false));
}

void Databank::eventNews(pf::Event&) {
    auto viewer = std::make_shared<InfoPanel>();
    viewer->loadInfo("allNews");
    addChild(viewer);
}

void Databank::eventUpgrades(pf::Event&) {
    if (!UserAuthentication::hasAuthenticated) {
        ModalDialog::displayMessage(UPGRADES_NEED_LOGIN, true);
        return;
    }
    openUpgradesScreen();
}

void Databank::openUpgradesScreen() {
    auto upgrades = std::make_shared<LootAwardPanel>();
    upgrades->init();
    addChild(upgrades);
}

// The third character of the key is the section's state. A tap on "AC0" makes it "AC1" and filters
// on "AC"; a tap on "AC1" puts back "AC0" and the headers' filter.
void Databank::eventToggleSection(pf::Event& event) {
    auto* tapped = dynamic_cast<ButtonClass*>(event.currentTarget());
    if (!tapped || tapped->actionID.size() < 3) return;
    const std::string code = tapped->actionID.substr(0, 2);
    if (tapped->actionID[2] == '0') {
        tapped->actionID = code + "1";
        databankPane_->filterList(code, FILTER_PROPERTY);
    } else {
        tapped->actionID = code + "0";
        databankPane_->filterList(DATABANK_HEADER_FILTER, FILTER_PROPERTY);
    }
    // Marks the other headers closed, so that the next tap on one opens it. This also turns "NEWS"
    // into "NE0" and "LOOT" into "LO0", which changes nothing for those two because their handlers
    // do not read the key.
    for (const auto& header : menuToggles_) {
        if (header.get() != tapped) header->actionID = header->actionID.substr(0, 2) + "0";
    }
}

void Databank::eventMovie(pf::Event& event) {
    // An earlier player is unhooked first; otherwise its completion would reset workingCutscene_
    // while the new movie plays.
    if (workingCutscene_)
        workingCutscene_->removeEventListener(Cutscene::CUTSCENE_COMPLETE, this,
                                              &Databank::eventMovieComplete);
    workingCutscene_ = std::make_shared<Cutscene>();
    workingCutscene_->addEventListener(Cutscene::CUTSCENE_COMPLETE, this,
                                       &Databank::eventMovieComplete);
    addChild(workingCutscene_);
    workingCutscene_->startCutsceneFromURL(Cutscene::moviePath(rowKey(event)));
}

void Databank::eventMovieComplete() {
    if (workingCutscene_)
        workingCutscene_->removeEventListener(Cutscene::CUTSCENE_COMPLETE, this,
                                              &Databank::eventMovieComplete);
    workingCutscene_.reset();
    // Stops the sounds of the whole engine, not just the movie's.
    pf::soundEngine().stopAll();
}

void Databank::eventAchievement(pf::Event& event) {
    // A key that finds no record makes the tap do nothing; the character and city handlers work
    // the same way.
    if (auto achievement = Achievement::getAchievementByID(rowKey(event)))
        achievement->displayAchievement();
}

void Databank::eventCharacter(pf::Event& event) {
    if (auto character = Startup::getCharacter(rowKey(event))) character->displayCharacter();
}

void Databank::eventCity(pf::Event& event) {
    if (auto city = City::getCityByID(rowKey(event))) city->displayCity();
}

} // namespace vz
