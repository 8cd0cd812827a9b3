#include "ui/ScrollablePane.hpp"

#include "core/Startup.hpp"
#include "core/StringUtils.hpp"
#include "platform/stage.hpp"
#include "ui/ButtonClass.hpp"
#include "ui/CursorClass.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t BAR_FILL = 0x666666, BAR_LINE = 0x999999;
constexpr std::uint32_t ARROW_FILL = 0x999999, ARROW_LINE = 0xC0C0C0;
constexpr double SNAP_DISTANCE = 0.05;
// How far a release carries the list on: this many times the travel since the last move.
// Decision: the carry follows the finger (release minus last move). Taken the other way round, as
// last move minus release, a flick would throw the list back against the finger.
constexpr double RELEASE_CARRY = 5;
// How far one line of the mouse wheel moves the list.
constexpr double WHEEL_LINE = 60;

// The text an item holds under a property name: a control's filterString, else the item's
// property bag. None when it holds nothing.
std::optional<std::string> readProperty(const pf::DisplayObject& item, const std::string& name) {
    const std::string* text = &item.property(name);
    const auto* button = dynamic_cast<const ButtonClass*>(&item);
    if (button && name == "filterString") text = &button->filterString;
    if (text->empty()) return std::nullopt;
    return *text;
}

std::shared_ptr<ButtonClass> makeArrowBar(double width, bool pointsDown) {
    auto bar = std::make_shared<ButtonClass>();
    auto& g = bar->graphics();
    g.lineStyle(1, BAR_LINE);
    g.beginFill(BAR_FILL);
    g.drawRect(0, 0, width, ScrollablePane::SCROLL_BUTTON_HEIGHT);
    g.endFill();

    const double pad = ScrollablePane::SCROLL_ARROW_PADDING;
    const double height = ScrollablePane::SCROLL_BUTTON_HEIGHT - 2 * pad;
    const double halfBase = height / 1.732;
    const double mid = width / 2;
    const double tip = pointsDown ? pad + height : pad;
    const double base = pointsDown ? pad : pad + height;
    auto arrow = std::make_shared<pf::Shape>();
    arrow->setName("arrow");
    auto& a = arrow->graphics();
    a.lineStyle(1, ARROW_LINE);
    a.beginFill(ARROW_FILL);
    a.moveTo(mid - halfBase, base);
    a.lineTo(mid + halfBase, base);
    a.lineTo(mid, tip);
    a.lineTo(mid - halfBase, base);
    a.endFill();
    bar->addChild(arrow);
    bar->setVisible(false);
    return bar;
}

} // namespace

bool ScrollablePane::defaultTouchScrolling() {
    return Startup::CURRENT_COMPILE == "iOS";
}

ScrollablePane::ScrollablePane(bool touchScrolling)
    : touchScrolling_(touchScrolling), contentHolder_(std::make_shared<pf::Sprite>()),
      contentMask_(std::make_shared<pf::Shape>()) {
    contentHolder_->setName("contentHolder");
    contentMask_->setName("contentMask");
    // Hidden, it still clips drawing and hits, but takes no presses itself: the rows beneath get
    // them.
    contentMask_->setVisible(false);
    addChildAt(contentHolder_, 0);
    addChild(contentMask_);
    setMask(contentMask_);
    if (touchScrolling_) {
        listenForPress(true);
        addEventListener(pf::MouseEvent::CLICK, this, &ScrollablePane::eventClickCapture, true);
    }
    addEventListener(pf::MouseEvent::MOUSE_WHEEL, this, &ScrollablePane::eventWheel);
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &ScrollablePane::eventAddedToStage);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &ScrollablePane::eventRemovedFromStage);
}

ScrollablePane::~ScrollablePane() {
    // A pane dropped mid-drag must not leave every button of the game disabled.
    if (drag_ == Drag::Dragging) scrollActive = false;
}

void ScrollablePane::setSize(double width, double height) {
    auto& g = contentMask_->graphics();
    g.clear();
    g.beginFill(0x000000);
    g.drawRect(0, 0, width, height);
    g.endFill();
    contentWidth_ = width;
    scrollHeight_ = height;
}

void ScrollablePane::drawBorder(std::uint32_t outerColour, std::uint32_t innerColour,
                                double cornerSize, std::uint32_t fillColour, double fillAlpha) {
    auto& g = graphics();
    g.clear();
    g.lineStyle(4, 0xFFFFFF);
    g.beginFill(fillColour, fillAlpha);
    g.drawRoundRect(2, 2, contentWidth_ - 4, scrollHeight_ - 4, cornerSize, cornerSize);
    g.endFill();
    g.lineStyle(3, outerColour);
    g.beginFill(0x000000, 0);
    g.drawRoundRect(1.5, 1.5, contentWidth_ - 3, scrollHeight_ - 3, cornerSize, cornerSize);
    g.endFill();
    g.lineStyle(2, innerColour);
    g.beginFill(0x000000, 0);
    g.drawRoundRect(1, 1, contentWidth_ - 2, scrollHeight_ - 2, cornerSize, cornerSize);
    g.endFill();
}

void ScrollablePane::addToList(pf::DisplayObjectPtr item) {
    paneContents_.push_back(item);
    filterContents.push_back(std::move(item));
}

void ScrollablePane::purgeList() {
    paneContents_.clear();
    filterContents.clear();
}

void ScrollablePane::setMultiColumn(double columnWidth) {
    // A width of zero or less has no column count; keep the single unscaled column.
    if (!(columnWidth > 0)) {
        itemsPerRow_ = 1;
        itemSpacing_ = -1;
        columnWidth_ = 0;
        return;
    }
    // A column wider than the view still makes one column (no row may hold zero items), with no
    // gaps rather than negative ones that would stack the rows upwards.
    itemsPerRow_ = std::max<std::int32_t>(
        1, static_cast<std::int32_t>(std::floor(contentWidth_ / columnWidth)));
    itemSpacing_ = std::max(0.0, (contentWidth_ - columnWidth * itemsPerRow_) / (itemsPerRow_ + 1));
    columnWidth_ = columnWidth;
}

void ScrollablePane::filterList(const std::string& criteria, const std::string& filterProperty,
                                bool wildcardMatch) {
    contentHolder_->removeChildren();
    auto& backdrop = contentHolder_->graphics();
    backdrop.clear();
    filterContents.clear();

    const std::string wanted = StringUtils::toLower(criteria);
    int column = 0;
    double y = itemSpacing_;
    for (const auto& item : paneContents_) {
        bool readable = true;
        if (!wanted.empty()) {
            auto text = readProperty(*item, filterProperty);
            readable = text.has_value();
            if (readable) {
                const std::string value = StringUtils::toLower(*text);
                const bool matches =
                    wildcardMatch ? value.find(wanted) != std::string::npos : value == wanted;
                if (!matches) continue;
            }
        }
        filterContents.push_back(item);
        item->setPosition(itemSpacing_ + (itemSpacing_ + columnWidth_) * column, y);
        ++column;
        if (columnWidth_ != 0) {
            item->setScale(1);
            const double unscaled = item->width();
            if (unscaled > 0) item->setScale(columnWidth_ / unscaled);
        }
        if (column >= itemsPerRow_) {
            column = 0;
            y += item->height() + itemSpacing_;
        }
        if (readable) {
            // Behind the rows, so a press between two rows still lands on the pane.
            const double w = contentHolder_->width(), h = contentHolder_->height();
            if (w > 0 && h > 0) {
                backdrop.beginFill(0x000000, 0);
                backdrop.drawRect(0, 0, w, h);
                backdrop.endFill();
            }
        }
        contentHolder_->addChild(item);
    }

    targetY_ = 0;
    setArrowVisibility();
    startSmoothing();
}

double ScrollablePane::contentHeight() const {
    return contentHolder_->height();
}

double ScrollablePane::clampTarget(double target) const {
    if (target >= 0) return 0;
    const double bottom = -(contentHeight() - scrollHeight_);
    if (target < bottom) return bottom < 0 ? bottom : 0;
    return target;
}

void ScrollablePane::startSmoothing() {
    smoothing_ = true;
    addEventListener(pf::Event::ENTER_FRAME, this, &ScrollablePane::eventSmooth);
}

void ScrollablePane::stopSmoothing() {
    smoothing_ = false;
    removeEventListener(pf::Event::ENTER_FRAME, this, &ScrollablePane::eventSmooth);
}

void ScrollablePane::eventSmooth() {
    double offset = contentHolder_->y();
    offset -= (offset - targetY_) * SCROLL_RATE;
    if (std::abs(offset - targetY_) < SNAP_DISTANCE) {
        offset = targetY_;
        stopSmoothing();
    }
    contentHolder_->setY(offset);
}

void ScrollablePane::setArrowVisibility() {
    if (!upButton_) return;
    upButton_->setVisible(true);
    downButton_->setVisible(true);
    const double height = contentHeight();
    if (height < scrollHeight_) {
        upButton_->setVisible(false);
        downButton_->setVisible(false);
    } else if (targetY_ == 0) {
        upButton_->setVisible(false);
    } else if (targetY_ <= -(height - scrollHeight_ - 2)) {
        downButton_->setVisible(false);
    }
}

void ScrollablePane::makeArrowBars() {
    const double barWidth = width();
    downButton_ = makeArrowBar(barWidth, true);
    upButton_ = makeArrowBar(barWidth, false);
    downButton_->setName("downButton");
    upButton_->setName("upButton");
    upButton_->setY(0);
    downButton_->setY(scrollHeight_ - SCROLL_BUTTON_HEIGHT);
    addChild(downButton_);
    addChild(upButton_);
    upButton_->addEventListener(ButtonClass::BUTTON_CLICK, this,
                                [this](pf::Event&) { eventArrowClick(SCROLL_DISTANCE); });
    downButton_->addEventListener(ButtonClass::BUTTON_CLICK, this,
                                  [this](pf::Event&) { eventArrowClick(-SCROLL_DISTANCE); });
    addEventListener(pf::MouseEvent::MOUSE_MOVE, this, &ScrollablePane::eventPaneMouseMove);
}

void ScrollablePane::eventAddedToStage() {
    if (touchScrolling_ || upButton_) return;
    makeArrowBars();
    setArrowVisibility();
}

void ScrollablePane::eventRemovedFromStage() {
    if (drag_ == Drag::Idle) return;
    // The release will never reach a pane off the stage: end the drag here.
    endDrag(0);
}

void ScrollablePane::eventArrowClick(double step) {
    targetY_ = clampTarget(targetY_ + step * scrollHeight_);
    startSmoothing();
    refreshArrowsOnMove_ = true;
}

void ScrollablePane::eventPaneMouseMove() {
    if (!refreshArrowsOnMove_) return;
    refreshArrowsOnMove_ = false;
    setArrowVisibility();
}

double ScrollablePane::pointerY(const pf::MouseEvent& event) const {
    return globalToLocal({event.stageX, event.stageY}).y;
}

void ScrollablePane::listenForPress(bool listen) {
    if (listen) {
        addEventListener(pf::MouseEvent::MOUSE_DOWN, this, &ScrollablePane::eventPress);
    } else {
        removeEventListener(pf::MouseEvent::MOUSE_DOWN, this, &ScrollablePane::eventPress);
    }
}

void ScrollablePane::eventPress(pf::MouseEvent& event) {
    pf::Stage* held = stage();
    if (!held) return;
    stopSmoothing();
    swallowClick_ = false;
    dragStageStartY_ = prevY_ = pointerY(event);
    dragStartY_ = contentHolder_->y();
    listenForPress(false);
    drag_ = Drag::Pressed;
    // Capture as well as target: a move over a row is taken before the row hears it.
    contentHolder_->addEventListener(pf::MouseEvent::MOUSE_MOVE, this,
                                     &ScrollablePane::eventDragMove, true);
    contentHolder_->addEventListener(pf::MouseEvent::MOUSE_MOVE, this,
                                     &ScrollablePane::eventDragMove);
    releaseStage_ = held->weak_from_this();
    held->addEventListener(pf::MouseEvent::MOUSE_UP, this, &ScrollablePane::eventRelease);
}

void ScrollablePane::eventDragMove(pf::MouseEvent& event) {
    event.stopPropagation();
    if (drag_ == Drag::Pressed) {
        CursorClass::sinkCursor();
        drag_ = Drag::Dragging;
    }
    scrollActive = true;
    const double y = pointerY(event);
    contentHolder_->setY(dragStartY_ + (y - dragStageStartY_));
    prevY_ = y;
}

void ScrollablePane::eventRelease(pf::MouseEvent& event) {
    if (drag_ == Drag::Pressed) {
        unhookDrag();
        scrollActive = false;
        return;
    }
    swallowClick_ = true;
    // The pointer's travel from its last move carries the list on in the same direction.
    endDrag(pointerY(event) - prevY_);
}

void ScrollablePane::eventClickCapture(pf::MouseEvent& event) {
    if (!swallowClick_) return;
    swallowClick_ = false;
    event.stopImmediatePropagation();
}

// A desktop's wheel moves the list as a drag would, and glides within the same bounds.
void ScrollablePane::eventWheel(pf::MouseEvent& event) {
    if (drag_ != Drag::Idle) return;
    const double target = clampTarget(targetY_ + event.delta * WHEEL_LINE);
    // A pane already at its end lets the wheel reach a pane around it.
    if (target == targetY_) return;
    event.stopPropagation();
    targetY_ = target;
    startSmoothing();
    setArrowVisibility();
}

void ScrollablePane::unhookDrag() {
    contentHolder_->removeEventListener(pf::MouseEvent::MOUSE_MOVE, this,
                                        &ScrollablePane::eventDragMove, true);
    contentHolder_->removeEventListener(pf::MouseEvent::MOUSE_MOVE, this,
                                        &ScrollablePane::eventDragMove);
    if (auto held = releaseStage_.lock()) {
        held->removeEventListener(pf::MouseEvent::MOUSE_UP, this, &ScrollablePane::eventRelease);
    }
    releaseStage_.reset();
    drag_ = Drag::Idle;
    listenForPress(true);
}

void ScrollablePane::endDrag(double releaseTravel) {
    const bool dragged = drag_ == Drag::Dragging;
    unhookDrag();
    scrollActive = false;
    if (!dragged) return;
    CursorClass::resurfaceCursor();
    targetY_ = clampTarget(contentHolder_->y() + RELEASE_CARRY * releaseTravel);
    startSmoothing();
}

void ScrollablePane::resetShared() {
    scrollActive = false;
}

} // namespace vz
