/*
 * Keeps the strip's tint, title, width and optional back button in step. The button and its
 * invisible pad are made in the constructor but join the bar only in enableBackButton, so setText
 * can tint the button before it is shown. A click on the button is passed on as the bar's own
 * event, and a change of the visible area runs the fitting again.
 */
#include "ui/TitleBar.hpp"

#include "core/Startup.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "platform/text_field.hpp"
#include "ui/SquareButton.hpp"

#include <stdexcept>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr double BACK_X = 2, BACK_Y = 2, BACK_SIZE = 32;
constexpr double TITLE_X = 38, SHADOW_X = 39;
// In the back button's own units: a wide invisible pad around the small button.
constexpr double BACK_MASK_SIZE = 256;

} // namespace

TitleBar::TitleBar()
    : TimelineClip("titleBarObject"), backButton_(std::make_shared<SquareButton>()),
      backMask_(pf::Library::create("blackMask")) {
    if (!backMask_) throw std::invalid_argument("no clip art is registered as 'blackMask'");
    backMask_->setWidth(BACK_MASK_SIZE);
    backMask_->setHeight(BACK_MASK_SIZE);
    backMask_->setAlpha(0);
    fitToVisibleArea();
    pf::runtime().stage().addEventListener(Startup::VISIBLE_AREA_CHANGED, this,
                                           &TitleBar::fitToVisibleArea);
}

void TitleBar::fitToVisibleArea() {
    const auto& area = Startup::DEVICE_RECT;
    setPosition(area.x, area.y);
    for (const char* strip : {"bgClip", "colorMask"}) {
        if (auto part = getChildByName(strip)) part->setWidth(area.width);
    }
}

TitleBar::~TitleBar() = default;

void TitleBar::enableBackButton() {
    // The parent doubles as the "already enabled" flag, so a second call does not repeat the
    // setup.
    if (backButton_->parent() == this) return;
    addChild(backButton_);
    // tint_ holds the last colour given to setText, or white before the first, so the two methods
    // may be called in either order.
    backButton_->setup("", "", tint_, "backFull");
    backButton_->setPosition(BACK_X, BACK_Y);
    backButton_->setWidth(BACK_SIZE);
    backButton_->setHeight(BACK_SIZE);
    if (auto title = getChildByName("titleText")) title->setX(TITLE_X);
    if (auto shadow = getChildByName("titleShadow")) shadow->setX(SHADOW_X);
    // The pad joins after the button has been sized, so its 256 units play no part in fitting the
    // button to 32.
    backButton_->addChild(backMask_);
    backButton_->addEventListener(ButtonClass::BUTTON_CLICK, this, &TitleBar::eventBackButtonClick);
}

void TitleBar::setText(const std::string& text, std::uint32_t colour) {
    tint_ = colour;
    auto mask = child<pf::DisplayObjectContainer>("colorMask");
    if (mask) mask->setColorTransform(pf::ColorTransform::tint(colour, 1));
    backButton_->setTint(colour);
    for (const char* name : {"titleText", "titleShadow"}) {
        if (auto field = child<pf::TextField>(name)) field->setText(text);
    }
    if (mask) {
        mask->setMouseEnabled(false);
        mask->setMouseChildren(false);
    }
}

void TitleBar::eventBackButtonClick() {
    dispatchEvent(pf::Event(TITLE_BAR_BUTTON_CLICK, false));
}

void TitleBar::resetShared() {
    // Must equal the initial value in the class, or a reset would differ from a fresh start.
    ACTIVE_HEIGHT = 48;
}

} // namespace vz
