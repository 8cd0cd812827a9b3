/*
 * Captions, tints and animates a button built from named child clips. Each part is looked up when
 * it is needed, and one the art lacks is passed over without an error. setup fills the parts and
 * hooks the click to eventFlare, which lays a flash effect into the background.
 */
#include "ui/SquareButton.hpp"

#include "platform/library.hpp"
#include "platform/text_field.hpp"

namespace vz {

namespace pf = vz::platform;

SquareButton::SquareButton(const std::string& className) : ButtonClass(className) {}

void SquareButton::setup(const std::string& title, const std::string& subtitle, std::uint32_t tint,
                         const std::string& icon, double titleOffset) {
    auto titleField = child<pf::TextField>("title");
    // Read once only, because the end of setup moves this same field. With a drawn y of 10 and an
    // offset of 8, a second call gives 18 again, not 26.
    if (!startingTitleYSet && titleField) {
        startingTitleY = titleField->y();
        startingTitleYSet = true;
    }
    setTint(tint);
    if (titleField) titleField->setText(title);
    if (auto subtitleField = child<pf::TextField>("subtitle")) subtitleField->setText(subtitle);
    if (hasLabel(icon)) gotoAndStop(icon);
    showItemIcon(icon);
    if (titleField && startingTitleYSet) titleField->setY(startingTitleY + titleOffset);
    addEventListener(BUTTON_CLICK, this, &SquareButton::eventFlare);
}

void SquareButton::setTint(std::uint32_t colour) {
    if (auto mask = child<pf::DisplayObject>("colorMask")) {
        mask->setColorTransform(pf::ColorTransform::tint(colour, 1));
    }
}

void SquareButton::startFlash() {
    // Asks for a MovieClip where setTint takes any display object, since a label can only be
    // played on a clip; a mask without "flasher" keeps still.
    auto mask = child<pf::MovieClip>("colorMask");
    if (mask && mask->hasLabel("flasher")) mask->gotoAndPlay("flasher");
}

void SquareButton::showItemIcon(const std::string& icon) {
    // Splits at the first underscore: "rare_loot" gives the rarity "rare" and the type "loot",
    // while a plain name such as "backFull" has none and leaves the item parts alone.
    const auto split = icon.find('_');
    if (split == std::string::npos) return;
    const std::string rarity = icon.substr(0, split);
    const std::string type = icon.substr(split + 1);
    // In this order; the first part that is missing or lacks its frame ends the step.
    const std::pair<const char*, const std::string&> steps[] = {
        {"typeIcon", type}, {"baseRarity", rarity}, {"topRarity", rarity}};
    for (const auto& [part, label] : steps) {
        auto clip = child<pf::MovieClip>(part);
        if (!clip || !clip->hasLabel(label)) return;
        clip->gotoAndStop(label);
    }
}

void SquareButton::eventFlare() {
    auto bg = child<pf::DisplayObjectContainer>("bg");
    if (!bg) return;
    auto flash = pf::Library::create("tileFlashEffect");
    if (!flash) return;
    const double width = bg->width(), height = bg->height();
    flash->setPosition(bg->x() + 1, bg->y() + 1);
    flash->setWidth(width - 2);
    flash->setHeight(height - 2);
    bg->addChild(flash);
}

} // namespace vz
