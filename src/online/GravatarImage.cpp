/*
 * Asks for one avatar picture at a time and, when it arrives and decodes, adds it to the clip and
 * shifts the neighbouring field to make room.
 */
#include "online/GravatarImage.hpp"

#include "platform/bitmap.hpp"
#include "platform/crypto.hpp"

namespace vz {

namespace pf = vz::platform;

void GravatarImage::resetShared() {
    AVATAR_SERVER.clear();
}

std::string GravatarImage::avatarURL(const std::string& address, std::int32_t size) {
    return AVATAR_SERVER + "avatar/" + pf::md5Hex(address) + "?s=" + std::to_string(size) +
           "&d=404";
}

void GravatarImage::loadGravatar(const std::string& address, std::int32_t size) {
    imageSize = size;
    if (AVATAR_SERVER.empty()) return;
    loader_ = std::make_shared<pf::URLLoader>();
    loader_->addEventListener(pf::Event::COMPLETE, this, &GravatarImage::eventLoaded);
    loader_->load(pf::URLRequest(avatarURL(address, size)));
}

void GravatarImage::eventLoaded() {
    auto image = pf::Bitmap::decodePng(loader_->data());
    // Let go only after decoding, which reads the loader's data.
    loader_.reset();
    if (!image) return;
    addChild(std::make_shared<pf::Bitmap>(image));
    // The clip doesn't own the field, so it may be gone by now; then nothing is moved.
    if (auto field = mcToRealign.lock()) field->setX(field->x() - imageSize);
}

} // namespace vz
