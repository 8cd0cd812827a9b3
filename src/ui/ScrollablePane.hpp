#pragma once

#include "platform/event.hpp"
#include "platform/sprite.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vz {

class ButtonClass;

// The one list widget: a clipped view onto a column (or equal columns) of the callers' items,
// filtered by a text against a named property of each item and scrolled smoothly. The touch build
// scrolls it by dragging; every other build shows an arrow bar at the top and at the bottom.
//
// The items stay the callers' objects: the pane only places, scales and shows them. Call setSize
// before the pane first reaches the stage (the arrow bars take its size then), setMultiColumn after
// setSize, and filterList to lay the items out.
class ScrollablePane : public platform::Sprite {
public:
    static constexpr double SCROLL_BUTTON_HEIGHT = 30;
    static constexpr double SCROLL_ARROW_PADDING = 4;
    static constexpr double SCROLL_RATE = 0.2;
    static constexpr double SCROLL_DISTANCE = 0.45;

    // Set from the first move of a list drag until its release; every button ignores presses and
    // releases meanwhile, so a drag never clicks the row under it.
    static inline bool scrollActive = false;
    // Puts this class's shared state back as it starts.
    static void resetShared();

    // Drag scrolling in the touch build, arrow bars elsewhere.
    explicit ScrollablePane(bool touchScrolling = defaultTouchScrolling());
    ~ScrollablePane() override;

    static bool defaultTouchScrolling();

    void setSize(double width, double height);
    void drawBorder(std::uint32_t outerColour = 0xCCCCCC, std::uint32_t innerColour = 0x999999,
                    double cornerSize = 4, std::uint32_t fillColour = 0x666666,
                    double fillAlpha = 0.5);
    // Shown from the next layout on.
    void addToList(platform::DisplayObjectPtr item);
    // Items already laid out stay in view until the next layout.
    void purgeList();
    // A column width above zero; a width that is not (or that exceeds the view) keeps one column.
    void setMultiColumn(double columnWidth);
    // Lays out the items whose property contains (or, without wildcardMatch, equals) the criteria,
    // ignoring case, and glides back to the top. Items whose property holds nothing always show.
    void filterList(const std::string& criteria = "", const std::string& filterProperty = "",
                    bool wildcardMatch = true);

    // The items the last layout showed, in layout order, then any added since.
    std::vector<platform::DisplayObjectPtr> filterContents;

    const std::vector<platform::DisplayObjectPtr>& paneContents() const { return paneContents_; }
    platform::Sprite& contentHolder() const { return *contentHolder_; }
    const std::shared_ptr<ButtonClass>& upButton() const { return upButton_; }
    const std::shared_ptr<ButtonClass>& downButton() const { return downButton_; }
    double targetY() const { return targetY_; }
    std::int32_t itemsPerRow() const { return itemsPerRow_; }
    double columnWidth() const { return columnWidth_; }
    double itemSpacing() const { return itemSpacing_; }
    double scrollHeight() const { return scrollHeight_; }
    double contentWidth() const { return contentWidth_; }
    bool isSmoothing() const { return smoothing_; }
    bool isDragging() const { return drag_ == Drag::Dragging; }

private:
    enum class Drag { Idle, Pressed, Dragging };

    double contentHeight() const;
    double clampTarget(double target) const;
    void startSmoothing();
    void stopSmoothing();
    void eventSmooth();
    void setArrowVisibility();
    void makeArrowBars();
    void eventAddedToStage();
    void eventRemovedFromStage();
    void eventArrowClick(double step);
    void eventPaneMouseMove();
    void eventPress(platform::MouseEvent& event);
    void eventDragMove(platform::MouseEvent& event);
    void eventRelease(platform::MouseEvent& event);
    void eventClickCapture(platform::MouseEvent& event);
    void eventWheel(platform::MouseEvent& event);
    double pointerY(const platform::MouseEvent& event) const;
    void listenForPress(bool listen);
    void unhookDrag();
    void endDrag(double releaseTravel);

    bool touchScrolling_;
    std::shared_ptr<ButtonClass> downButton_, upButton_;
    std::vector<platform::DisplayObjectPtr> paneContents_;
    std::shared_ptr<platform::Sprite> contentHolder_;
    std::shared_ptr<platform::Shape> contentMask_;
    double targetY_ = 0;
    double prevY_ = 0, dragStageStartY_ = 0, dragStartY_ = 0;
    std::int32_t itemsPerRow_ = 1;
    double columnWidth_ = 0;
    double itemSpacing_ = -1;
    double scrollHeight_ = 0;
    double contentWidth_ = 0;

    bool smoothing_ = false;
    bool refreshArrowsOnMove_ = false;
    // Set by the release that ends a drag, so the click that follows it reaches no item.
    bool swallowClick_ = false;
    Drag drag_ = Drag::Idle;
    std::weak_ptr<platform::EventDispatcher> releaseStage_;
};

} // namespace vz
