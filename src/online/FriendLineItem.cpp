/*
 * Rebuilds a friend's row on demand and takes its picture through a small state machine. Both
 * addFriendData and placement on the stage lead to draw, which ends in checkVisibility; that
 * either repeats itself on every frame or, once the row is in view, starts the noise and sends the
 * request. The loader's events then put the picture over the noise or freeze it. Leaving the stage
 * drops the frame listeners but keeps state_, so the next placement carries on from there.
 */
#include "online/FriendLineItem.hpp"

#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "platform/text_field.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr std::array<std::uint32_t, 6> NOISE_GREYS = {0x000000, 0x333333, 0x666666,
                                                      0x999999, 0xC0C0C0, 0xFFFFFF};
// The icon's square spans 5 to 55 (ICON_INSET + ICON_SIZE), so with another inset of 5 the text
// starts at 60; the same sum gives ROW_HEIGHT.
constexpr double ICON_INSET = 5;
constexpr double NAME_LEFT = 60, NAME_TOP = 8, NAME_SIZE = 24;
constexpr std::uint32_t NAME_COLOUR = 0x990000;
constexpr std::uint32_t ROW_FILL = 0xC0C0C0, ROW_LINE = 0x999999;
constexpr double ROW_CORNER = 4;
constexpr double NOTE_TOP = 40, NOTE_SIZE = 10, NOTE_HEIGHT = 16;
constexpr std::uint32_t NOTE_COLOUR = 0x666666;

// Shared by every row for the whole run: made when the first row is.
const pf::SurfacePtr& noiseTemplate() {
    static const pf::SurfacePtr noise = [] {
        const int size = FriendLineItem::NOISE_SIZE;
        // RGB24 keeps each pixel in 32 bits and ignores the top byte, so the greys can be stored
        // as they are.
        pf::SurfacePtr image =
            pf::shareSurface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size));
        // Cairo wants a flush before its pixels are touched directly and a mark_dirty afterwards;
        // without them it may work from stale contents.
        cairo_surface_flush(image.get());
        unsigned char* data = cairo_image_surface_get_data(image.get());
        const int stride = cairo_image_surface_get_stride(image.get());
        auto& rt = pf::runtime();
        for (int y = 0; y < size; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            // For a random() between 0 and 1 the index stays within 0 to 5: 0.5 gives 2.99995,
            // floored to 2, the grey 0x666666.
            for (int x = 0; x < size; ++x)
                row[x] = NOISE_GREYS[static_cast<size_t>(std::floor(rt.random() * 5.9999))];
        }
        cairo_surface_mark_dirty(image.get());
        return image;
    }();
    return noise;
}

// One coordinate of the window that copyNoise cuts from the template, 0 to 449. The last pixel
// read is then 449 + 49 = 498, inside the 500 of NOISE_SIZE; a larger ICON_SIZE or smaller
// template needs a smaller factor here.
int noiseOrigin() {
    return static_cast<int>(std::floor(pf::runtime().random() * 449.9999));
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// These three turn an event into the one-line text of the diagnostic field, for example ending in
// "status=404]".
std::string describe(const pf::HTTPStatusEvent& event) {
    return "[HTTPStatusEvent type=" + quoted(event.type()) +
           " status=" + std::to_string(event.status) + "]";
}

std::string describe(const pf::IOErrorEvent& event) {
    return "[IOErrorEvent type=" + quoted(event.type()) + " text=" + quoted(event.text) + "]";
}

std::string describe(const pf::Event& event) {
    return "[Event type=" + quoted(event.type()) + "]";
}

// The friend's picture, or "" when it has none: no service configured, or an id that would
// step out of its own path segment.
std::string pictureAddress(const std::string& id) {
    // Dots are left alone by percent-encoding, so "." and ".." have to be refused here.
    if (FriendLineItem::PICTURE_SERVER.empty() || id.empty() || id == "." || id == "..") return {};
    return FriendLineItem::PICTURE_SERVER + pf::percentEncode(id) + "/picture";
}

} // namespace

void FriendLineItem::resetShared() {
    PICTURE_SERVER.clear();
}

FriendLineItem::FriendLineItem()
    : staticIcon_(std::make_shared<pf::Bitmap>(pf::makeImage(ICON_SIZE, ICON_SIZE))),
      imageHolder_(std::make_shared<pf::Sprite>()), imageLoader_(std::make_shared<pf::URLLoader>()),
      diagnostic_(std::make_shared<pf::TextField>()) {
    staticIcon_->setName("staticIcon");
    imageHolder_->setName("imageHolder");
    diagnostic_->setName("diagnostic");
    diagnostic_->setSelectable(false);
    diagnostic_->setDefaultTextFormat({.size = NOTE_SIZE, .color = NOTE_COLOUR});
    // A first still frame of noise, so that the icon isn't blank before the flicker starts.
    copyNoise();
    // The picture servers' access-policy files mean nothing here: the platform draws any PNG it
    // loads, so none is loaded.
    imageLoader_->addEventListener(pf::HTTPStatusEvent::HTTP_STATUS, this,
                                   &FriendLineItem::eventPictureStatus);
    imageLoader_->addEventListener(pf::Event::COMPLETE, this, &FriendLineItem::eventPictureLoaded);
    imageLoader_->addEventListener(pf::IOErrorEvent::IO_ERROR, this,
                                   &FriendLineItem::eventPictureError);
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &FriendLineItem::eventAddedToStage);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &FriendLineItem::eventRemovedFromStage);
}

void FriendLineItem::addFriendData(const std::string& id, const std::string& name, double width) {
    // Set ahead of draw, which lays out friendName and, if the row is already in view, requests
    // the picture by friendID.
    friendID = id;
    friendName = name;
    setProperty("searchFilter", name);
    width_ = width;
    draw(width);
}

// Makes a fresh name field each time and puts the lasting parts back around it, so it can run
// again for a new name or width.
void FriendLineItem::draw(double width) {
    auto nameField = std::make_shared<pf::TextField>();
    nameField->setName("nameField");
    nameField->setSelectable(false);
    nameField->setDefaultTextFormat({.font = NAME_FONT, .size = NAME_SIZE, .color = NAME_COLOUR});
    nameField->setText(friendName);
    // Measured only after font and text are set, as the size follows from both; the 4 leaves a
    // small margin around the letters.
    nameField->setWidth(nameField->textWidth() + 4);
    nameField->setHeight(nameField->textHeight() + 4);
    nameField->setPosition(NAME_LEFT, NAME_TOP);

    // The children go back in from back to front: imageHolder_ comes after staticIcon_, so that a
    // picture covers the noise. The holder keeps its own child, so an arrived picture outlives a
    // redraw.
    removeChildren();
    auto& g = graphics();
    g.clear();
    g.lineStyle(1, ROW_LINE);
    g.beginFill(ROW_FILL);
    // Inset by half the outline, so that the row with its outline is exactly width x height.
    g.drawRoundRect(0.5, 0.5, width - 1, ROW_HEIGHT - 1, ROW_CORNER, ROW_CORNER);
    g.endFill();

    staticIcon_->setPosition(ICON_INSET, ICON_INSET);
    addChild(staticIcon_);
    addChild(nameField);
    imageHolder_->setPosition(ICON_INSET, ICON_INSET);
    addChild(imageHolder_);
    diagnostic_->setPosition(NAME_LEFT, NOTE_TOP);
    // A row 300 wide leaves 300 - 60 - 5 = 235 for the note; one narrower than 65 gets 0 and not a
    // negative width.
    diagnostic_->setWidth(std::max(0.0, width - NAME_LEFT - ICON_INSET));
    diagnostic_->setHeight(NOTE_HEIGHT);
    addChild(diagnostic_);

    checkVisibility();
}

// Judges by the row's top edge alone, in stage coordinates: on a stage 480 high, 1 and 479 count
// as in view, 0 and 480 don't.
bool FriendLineItem::onScreen() const {
    const pf::Stage* held = stage();
    if (!held) return false;
    const double top = localToGlobal({0, 0}).y;
    return top > 0 && top < held->stageHeight();
}

// Called by draw, and by its own frame listener for as long as the row is on the stage but out of
// view. A row that is Shown or Frozen only has the check stopped.
void FriendLineItem::checkVisibility() {
    if (!onScreen()) {
        // Off the stage there is nothing to wait for: the next placement draws and checks again.
        if (stage())
            addEventListener(pf::Event::ENTER_FRAME, this, &FriendLineItem::checkVisibility);
        return;
    }
    stopCheck();
    if (state_ == State::Waiting) {
        // State and noise are set before the request because requestPicture can fail at once, when
        // there is no address. pictureFailed then sets Frozen and stops the noise; in the other
        // order both would be undone.
        state_ = State::Static;
        startStatic();
        requestPicture();
    } else if (state_ == State::Static) {
        // The row left the stage while its picture was under way: only the flicker is resumed,
        // with no second request.
        startStatic();
    }
}

void FriendLineItem::stopCheck() {
    removeEventListener(pf::Event::ENTER_FRAME, this, &FriendLineItem::checkVisibility);
}

void FriendLineItem::startStatic() {
    addEventListener(pf::Event::ENTER_FRAME, this, &FriendLineItem::copyNoise);
}

void FriendLineItem::stopStatic() {
    removeEventListener(pf::Event::ENTER_FRAME, this, &FriendLineItem::copyNoise);
}

// Copies a randomly placed ICON_SIZE square of the shared template into this row's icon; run on
// each frame, the changing place makes the flicker.
void FriendLineItem::copyNoise() {
    const pf::SurfacePtr& noise = noiseTemplate();
    const pf::SurfacePtr& icon = staticIcon_->image();
    cairo_surface_flush(icon.get());
    const int left = noiseOrigin(), top = noiseOrigin();
    const unsigned char* from = cairo_image_surface_get_data(noise.get());
    const int fromStride = cairo_image_surface_get_stride(noise.get());
    unsigned char* to = cairo_image_surface_get_data(icon.get());
    const int toStride = cairo_image_surface_get_stride(icon.get());
    // Strides count bytes, so rows are stepped before the cast, while left is added after it and
    // counts pixels. With top 100, left 30 and a stride of 2000, the first row starts at byte
    // 200000 + 120.
    for (int y = 0; y < ICON_SIZE; ++y) {
        // The template is opaque; the icon's alpha channel comes with its pixels.
        const auto* source =
            reinterpret_cast<const std::uint32_t*>(from + (top + y) * fromStride) + left;
        auto* target = reinterpret_cast<std::uint32_t*>(to + y * toStride);
        for (int x = 0; x < ICON_SIZE; ++x)
            target[x] = source[x] | 0xFF000000u;
    }
    cairo_surface_mark_dirty(icon.get());
    staticIcon_->setImage(icon);
}

void FriendLineItem::requestPicture() {
    const std::string address = pictureAddress(friendID);
    if (address.empty()) {
        pictureFailed("no picture address for this friend");
        return;
    }
    imageLoader_->load(pf::URLRequest(address));
}

// The common end of a missing address, a failed load and an undecodable picture. Frozen is final:
// checkVisibility starts nothing from it.
void FriendLineItem::pictureFailed(const std::string& description) {
    diagnostic_->setText(description);
    state_ = State::Frozen;
    stopStatic();
}

// Without a width from addFriendData the row takes its parent's, less 2. That isn't stored in
// width_, so the next placement measures again.
void FriendLineItem::eventAddedToStage() {
    double width = width_;
    if (width <= 0) {
        const auto* holder = parent();
        width = holder ? holder->width() - 2 : 0;
    }
    draw(width);
}

// Stops the per-frame work only. A request under way goes on, and its outcome is still handled
// while the row is off the stage.
void FriendLineItem::eventRemovedFromStage() {
    stopCheck();
    stopStatic();
}

void FriendLineItem::eventPictureStatus(pf::HTTPStatusEvent& event) {
    diagnostic_->setText(describe(event));
}

void FriendLineItem::eventPictureLoaded(pf::Event& event) {
    pf::SurfacePtr picture = pf::Bitmap::decodePng(imageLoader_->data());
    if (!picture) {
        pictureFailed(describe(event) + ": not a PNG picture");
        return;
    }
    diagnostic_->setText(describe(event));
    stopStatic();
    state_ = State::Shown;
    friendImage = std::make_shared<pf::Bitmap>(std::move(picture));
    friendImage->setName("friendImage");
    // Pictures come in any size; they are fitted to the icon's square.
    const double side = std::max(friendImage->imageWidth(), friendImage->imageHeight());
    // The longer side decides, which keeps the proportions: 200 x 100 is scaled by 0.25 to 50 x
    // 25.
    friendImage->setScale(ICON_SIZE / side);
    imageHolder_->removeChildren();
    imageHolder_->addChild(friendImage);
}

void FriendLineItem::eventPictureError(pf::IOErrorEvent& event) {
    pictureFailed(describe(event));
}

} // namespace vz
