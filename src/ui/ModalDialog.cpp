/*
 * Keeps one message on display through a weak, class-wide pointer to the current dialog.
 * displayDialog clears whatever that pointer holds, sets the text, lays it out over the backdrop
 * and records itself there. A tap or a later display ends in clearDialog, which raises the event
 * before it detaches the dialog and gives up the pointer. Dialogs need a shared_ptr owner, since
 * they register through weak_from_this.
 */
#include "ui/ModalDialog.hpp"

#include "core/Startup.hpp"
#include "platform/event.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr double TOUCH_SIZE = 36;
constexpr double POINTER_SIZE = 18;
constexpr std::uint32_t TEXT_COLOUR = 0xFFFFFF;
constexpr double SIDE_MARGIN = 30;
constexpr double BACKDROP_BLEED = 10;
const std::string TAP_HINT = "\n\n(Tap to continue.)";
const std::string CLICK_HINT = "\n\n(Click to continue.)";

bool touchBuild() {
    return Startup::CURRENT_COMPILE == "iOS";
}

pf::GlowFilter textOutline() {
    pf::GlowFilter glow;
    glow.color = 0x000000;
    glow.alpha = 1;
    glow.blurX = glow.blurY = 12;
    glow.strength = 4;
    return glow;
}

} // namespace

ModalDialog::ModalDialog() : messageText_(std::make_shared<pf::TextField>()) {
    messageFormat_.font = "Aldrich";
    messageFormat_.size = touchBuild() ? TOUCH_SIZE : POINTER_SIZE;
    messageFormat_.color = TEXT_COLOUR;
    messageFormat_.align = pf::TextFormatAlign::Center;

    messageText_->setDefaultTextFormat(messageFormat_);
    messageText_->setEmbedFonts(true);
    messageText_->setMultiline(true);
    messageText_->setWordWrap(true);
    messageText_->setSelectable(false);
    messageText_->setFilters({textOutline()});
    // Taps land on the dialog itself, whatever lies under the pointer.
    messageText_->setMouseEnabled(false);
    setMouseChildren(false);
    fitToVisibleArea();
    pf::runtime().stage().addEventListener(Startup::VISIBLE_AREA_CHANGED, this,
                                           &ModalDialog::fitToVisibleArea);
}

// Sets the width before reading the text height, because word wrap makes that height depend on it.
// In an area 600 high, text 100 high starts 250 below the area's top.
void ModalDialog::fitToVisibleArea() {
    const auto& area = Startup::DEVICE_RECT;
    messageText_->setWidth(area.width - 2 * SIDE_MARGIN);
    messageText_->setHeight(area.height);
    messageText_->setX(area.x + SIDE_MARGIN);
    messageText_->setY(area.y + (area.height - messageText_->textHeight()) / 2);
    if (displayed_) drawBackdrop();
}

std::shared_ptr<ModalDialog> ModalDialog::displayDialog(const std::string& text, bool tapToDismiss,
                                                        bool removeAfterResponse) {
    dismissAfterResponse = removeAfterResponse;
    // If this same dialog is still the one shown, it clears itself with the new flag already in
    // force, so it may leave its parent and need adding again.
    if (auto shown = std::static_pointer_cast<ModalDialog>(shownDialog.lock())) {
        shown->clearDialog();
    }
    messageText_->setText(text);
    if (tapToDismiss) {
        addEventListener(pf::MouseEvent::CLICK, this, &ModalDialog::eventTap);
        messageText_->appendText(touchBuild() ? TAP_HINT : CLICK_HINT);
    } else {
        removeEventListener(pf::MouseEvent::CLICK, this, &ModalDialog::eventTap);
    }
    // Must precede the layout, which otherwise skips the backdrop; text and hint are already set,
    // so both count in the centring.
    displayed_ = true;
    fitToVisibleArea();
    addChild(messageText_);
    shownDialog = weak_from_this();
    return self<ModalDialog>();
}

void ModalDialog::displayMessage(const std::string& text, bool tapToDismiss) {
    auto dialog = std::make_shared<ModalDialog>();
    dialog->displayDialog(text, tapToDismiss, true);
    if (Startup::ACTIVE_STAGE) {
        Startup::ACTIVE_STAGE->addChild(dialog);
    } else {
        // Before start-up has made the root container the message still shows.
        pf::runtime().stage().addChild(dialog);
    }
}

void ModalDialog::clearDialog() {
    // Holds a reference to the end, as a listener or the removal may drop the last owner while
    // members are still in use.
    auto keep = weak_from_this().lock();
    dispatchEvent(pf::Event(MODAL_DISMISSED, false));
    removeEventListener(pf::MouseEvent::CLICK, this, &ModalDialog::eventTap);
    if (dismissAfterResponse) {
        if (auto* parent = this->parent()) parent->removeChild(this);
    }
    // Only this dialog stops being the one shown: clearing a stale dialog must not let the shown
    // one escape the next dismissal.
    if (shownDialog.lock().get() == this) shownDialog.reset();
}

void ModalDialog::eventTap() {
    clearDialog();
}

void ModalDialog::drawBackdrop() {
    const auto& area = Startup::DEVICE_RECT;
    auto& g = graphics();
    // Without this, each new layout would stack another translucent fill on the last.
    g.clear();
    g.beginGradientFill(pf::GradientType::Linear, {0x000000, 0x000000, 0x000000}, {1, 0.8, 1},
                        {0, 127, 255},
                        pf::Matrix::gradientBox(area.width, area.height, 90, area.x, area.y));
    // A 320 by 480 area at 0, 0 gives a 340 by 500 rectangle starting at -10, -10.
    g.drawRect(area.x - BACKDROP_BLEED, area.y - BACKDROP_BLEED, area.width + 2 * BACKDROP_BLEED,
               area.height + 2 * BACKDROP_BLEED);
    g.endFill();
}

// Forgets the shown dialog without dismissing it: no event is raised and it stays on its parent.
void ModalDialog::resetShared() {
    shownDialog.reset();
}

} // namespace vz
