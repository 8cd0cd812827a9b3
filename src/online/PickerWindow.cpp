/*
 * Draws a rounded panel over the stage and stacks a title, a filter field and a scrolling list
 * inside it. The constructor only waits for ADDED_TO_STAGE, since the sizes come from the stage;
 * that event leads to build(), which makes the parts and ends with listReady(), where a subclass
 * can act on the new list. From then on each key release in the filter field hands its text to the
 * list, which does the narrowing.
 */
#include "online/PickerWindow.hpp"

#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "platform/text_field.hpp"
#include "platform/tween.hpp"
#include "ui/ScrollablePane.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t PANEL_FILL = 0xFFFFFF, PANEL_LINE = 0xC0C0C0;
constexpr double PANEL_ALPHA = 0.95, PANEL_LINE_WIDTH = 2;
constexpr double FADE_SECONDS = 0.25;
constexpr std::uint32_t TITLE_COLOUR = 0x660000, FILTER_COLOUR = 0x666666;
constexpr double TITLE_SIZE = 24, FILTER_SIZE = 18;
// The list and the filter field sit this far inside the panel's left edge (and its right one).
constexpr double INNER_MARGIN = 10;
constexpr double FILTER_TOP = 50, LIST_TOP = 95;
// The list is this much shorter than the panel.
constexpr double LIST_SHORTFALL = 100;
// The filter field is one line of text plus this much high.
constexpr double FILTER_EXTRA_HEIGHT = 6;

} // namespace

PickerWindow::PickerWindow() {
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &PickerWindow::eventAddedToStage);
}

void PickerWindow::addTitle(const std::string& text) {
    title_ = text;
    // Before build() there is no field to write to; build() calls showTitle() itself, so a title
    // given early is not lost.
    if (titleField_) showTitle();
}

void PickerWindow::eventAddedToStage() {
    // Removed on the first arrival, so a window taken off the stage and put back keeps its rows
    // and typed filter instead of being built anew.
    removeEventListener(pf::Event::ADDED_TO_STAGE, this, &PickerWindow::eventAddedToStage);
    build();
}

void PickerWindow::build() {
    removeChildren();
    const pf::Stage& held = *stage();
    // On a stage 640 wide the panel is 632 wide from x = 4; the inner parts then start at 14 and
    // are 612 wide, ending at 626, 10 short of the panel's right edge.
    const double panelWidth = held.stageWidth() - 2 * BORDER_PADDING;
    const double panelHeight = held.stageHeight() - 2 * BORDER_PADDING;

    auto& g = graphics();
    g.clear();
    g.lineStyle(PANEL_LINE_WIDTH, PANEL_LINE);
    g.beginFill(PANEL_FILL, PANEL_ALPHA);
    g.drawRoundRect(BORDER_PADDING, BORDER_PADDING, panelWidth, panelHeight, CORNER_ROUNDING,
                    CORNER_ROUNDING);
    g.endFill();

    setAlpha(0);
    pf::runtime().tweens().to(self<pf::DisplayObject>(), {{pf::TweenProperty::Alpha, 1}},
                              {.seconds = FADE_SECONDS, .ease = pf::Ease::Linear});

    const double innerLeft = BORDER_PADDING + INNER_MARGIN;
    const double innerWidth = panelWidth - 2 * INNER_MARGIN;
    list_ = std::make_shared<ScrollablePane>();
    list_->setName("list");
    // The list begins 95 below the panel's top but is 100 shorter than the panel, so it ends 5
    // above the panel's bottom edge.
    list_->setSize(innerWidth, panelHeight - LIST_SHORTFALL);
    list_->setPosition(innerLeft, BORDER_PADDING + LIST_TOP);
    addChild(list_);

    titleField_ = std::make_shared<pf::TextField>();
    titleField_->setName("title");
    titleField_->setSelectable(false);
    titleField_->setDefaultTextFormat(
        {.font = TITLE_FONT, .size = TITLE_SIZE, .color = TITLE_COLOUR});
    titleField_->setPosition(2 * BORDER_PADDING, 2 * BORDER_PADDING);
    addChild(titleField_);
    showTitle();

    filterField_ = std::make_shared<pf::TextField>();
    filterField_->setName("filter");
    filterField_->setType(pf::TextFieldType::Input);
    filterField_->setBorder(true);
    filterField_->setDefaultTextFormat(
        {.font = "Arial", .size = FILTER_SIZE, .color = FILTER_COLOUR});
    // One line's height, measured on a sample before the field is emptied.
    filterField_->setText("Xg");
    const double lineHeight = filterField_->textHeight();
    filterField_->setText("");
    filterField_->setWidth(innerWidth);
    filterField_->setHeight(lineHeight + FILTER_EXTRA_HEIGHT);
    filterField_->setPosition(innerLeft, BORDER_PADDING + FILTER_TOP);
    filterField_->addEventListener(pf::KeyboardEvent::KEY_UP, this,
                                   &PickerWindow::eventFilterKeyUp);
    addChild(filterField_);

    // Comes last, so that an override finds the list, the title and the filter field all in place.
    listReady();
}

void PickerWindow::showTitle() {
    titleField_->setText(title_);
    titleField_->setWidth(titleField_->textWidth() + 2);
    // The text sits 2 units inside the box at the top and the bottom as well.
    titleField_->setHeight(titleField_->textHeight() + 4);
}

void PickerWindow::eventFilterKeyUp() {
    list_->filterList(filterField_->text(), filterProperty);
}

} // namespace vz
