/*
 * Lays out the store as a column of product buttons with a note below, over a dark backdrop and
 * under a title bar. The column is built once from the products given to the constructor, and each
 * button carries its index as text. A click turns that text back into a position and passes it to
 * the chosen_ callback, so the purchase itself is left to the owner. The backdrop is fitted again
 * whenever the visible area changes.
 */
#include "economy/StoreScreen.hpp"

#include "core/Startup.hpp"
#include "economy/CreditsDisplay.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "platform/text_field.hpp"
#include "ui/InfoPanel.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TitleBar.hpp"

#include <algorithm>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t TITLE_TINT = 0xFFCC99;
// The backdrop covers the design area and 100 units beyond each edge, and the whole visible area
// of a wider or taller window too: the store opens over the battle, which must not take its taps.
constexpr double BACKDROP_MARGIN = 100, DESIGN_WIDTH = 640, DESIGN_HEIGHT = 960;
// The pitch is the distance from the top of one button to the top of the next.
constexpr double BUTTON_PITCH = 76, BUTTON_WIDTH = 300, COLUMN_GAP = 12;
constexpr double NOTE_WIDTH = 620, NOTE_GAP = 14, NOTE_SIZE = 18;

std::shared_ptr<pf::DisplayObject> backdrop() {
    auto mask = pf::Library::create("blackMask");
    // Runs in the constructor's initialiser list, so missing art means that no screen is made at
    // all.
    if (!mask) throw std::invalid_argument("no clip art is registered as 'blackMask'");
    mask->setName("storeBackdrop");
    return mask;
}

std::shared_ptr<pf::TextField> note(double y) {
    auto field = std::make_shared<pf::TextField>();
    field->setName("storeNote");
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setSelectable(false);
    field->setEmbedFonts(true);
    pf::TextFormat format;
    format.font = "nevis";
    format.size = NOTE_SIZE;
    format.color = 0xFFFFFF;
    format.align = pf::TextFormatAlign::Center;
    // Set before the text, because a default format applies to text that is put in afterwards.
    field->setDefaultTextFormat(format);
    field->setWidth(NOTE_WIDTH);
    // The width stays at 620 with wrapping on, so the field grows in height to fit the note.
    field->setAutoSize(pf::TextFieldAutoSize::Left);
    field->setHtmlText(StoreScreen::NOTE);
    const auto& area = Startup::DEVICE_RECT;
    // Centred in the visible area: with a left edge of 0 and a width of 640, x is 10.
    field->setPosition(area.x + (area.width - NOTE_WIDTH) / 2, y);
    return field;
}

} // namespace

StoreScreen::StoreScreen(const std::vector<Product>& products,
                         std::function<void(int position)> chosen)
    : chosen_(std::move(chosen)), backdrop_(backdrop()), titleBar_(std::make_shared<TitleBar>()) {
    setName("storeScreen");
    // Children are added from back to front: the backdrop first, then buttons and note, and the
    // title bar last, on top.
    addChild(backdrop_);
    fitBackdrop();
    pf::runtime().stage().addEventListener(Startup::VISIBLE_AREA_CHANGED, this,
                                           &StoreScreen::fitBackdrop);
    const auto& area = Startup::DEVICE_RECT;
    // A visible area 640 wide starting at 0 puts the buttons at x 170.
    const double x = area.x + (area.width - BUTTON_WIDTH) / 2;
    double y = area.y + TitleBar::ACTIVE_HEIGHT + COLUMN_GAP;
    for (std::size_t i = 0; i < products.size(); ++i) {
        const Product& product = products[i];
        auto button = std::make_shared<SquareButton>("buttonSquareLootPurchase");
        button->setName("product" + std::to_string(i));
        // The index into the product list, read back in eventProductClicked; the order of the
        // buttons must therefore match that of the list.
        button->actionID = std::to_string(i);
        button->setup(product.priceLabel, captionOf(product), product.colour, product.iconLabel);
        button->setPosition(x, y + BUTTON_PITCH * static_cast<double>(i));
        button->addEventListener(ButtonClass::BUTTON_CLICK, this,
                                 &StoreScreen::eventProductClicked);
        addChild(button);
        buttons_.push_back(std::move(button));
    }
    const double column =
        buttons_.empty() ? 0 : BUTTON_PITCH * (buttons_.size() - 1) + buttons_.back()->height();
    auto text = note(y + column + NOTE_GAP);
    text->addEventListener(pf::MouseEvent::CLICK, this, &StoreScreen::eventNoteClicked);
    addChild(text);
    titleBar_->setName("titleBar");
    titleBar_->enableBackButton();
    titleBar_->setText("STORE", TITLE_TINT);
    titleBar_->addEventListener(TitleBar::TITLE_BAR_BUTTON_CLICK, this, &StoreScreen::eventBack);
    addChild(titleBar_);
}

StoreScreen::~StoreScreen() = default;

// Covers the design area and the visible area together. With a visible area from -80 to 720
// across, left is -180 and right is 820, so the width is 1000.
void StoreScreen::fitBackdrop() {
    const auto& area = Startup::DEVICE_RECT;
    const double left = std::min(0.0, area.x) - BACKDROP_MARGIN;
    const double top = std::min(0.0, area.y) - BACKDROP_MARGIN;
    const double right = std::max(DESIGN_WIDTH, area.right()) + BACKDROP_MARGIN;
    const double bottom = std::max(DESIGN_HEIGHT, area.bottom()) + BACKDROP_MARGIN;
    backdrop_->setPosition(left, top);
    backdrop_->setWidth(right - left);
    backdrop_->setHeight(bottom - top);
}

// Credits win when a product holds both, and only they are named; a product with neither reads as
// 0 Loot Tiles.
std::string StoreScreen::captionOf(const Product& product) {
    if (product.credits != 0)
        return CreditsDisplay::addCommas(std::to_string(product.credits)) + " Credits";
    return CreditsDisplay::addCommas(std::to_string(product.lootTiles)) + " Loot Tiles";
}

void StoreScreen::eventProductClicked(pf::Event& event) {
    // currentTarget is the object that the listener was added to, so a click on a part inside the
    // button still yields the button.
    auto* button = dynamic_cast<ButtonClass*>(event.currentTarget());
    if (!button || !chosen_) return;
    // The callback may take this screen off the stage, so nothing is done after it.
    chosen_(std::stoi(button->actionID));
}

void StoreScreen::eventNoteClicked() {
    auto viewer = std::make_shared<InfoPanel>();
    viewer->loadInfo("legal");
    addChild(viewer);
}

// Only takes the screen off display; an owner that still holds it can add it again.
void StoreScreen::eventBack() {
    if (auto* holder = parent()) holder->removeChild(this);
}

} // namespace vz
