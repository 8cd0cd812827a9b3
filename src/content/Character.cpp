#include "content/Character.hpp"

#include "content/Achievement.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"
#include "shell/DataManager.hpp"
#include "shell/Startup.hpp"
#include "ui/CursorClass.hpp"

#include <cmath>

namespace vz {

namespace pf = vz::platform;

namespace {

// The load step fills these by name, in this order.
const char* const FILLED_FIELDS[] = {"id",
                                     "name",
                                     "tagline",
                                     "maxHealth",
                                     "maxEnergy",
                                     "attackType",
                                     "chargeType",
                                     "color",
                                     "iconBorderColor",
                                     "iconBackgroundColor",
                                     "borderGlowColor",
                                     "gunRed",
                                     "gunGreen",
                                     "gunBlue",
                                     "gunAlpha",
                                     "gunBlur",
                                     "speechHue",
                                     "tileClickSound",
                                     "tileUndoSound",
                                     "tileReloadSound",
                                     "validWordSound",
                                     "validWordSoundChargeStep",
                                     "validWordSoundCount",
                                     "targetLockSound",
                                     "mainWeaponSound",
                                     "mainWeaponSoundCount",
                                     "mainWeaponSoundStep",
                                     "backgroundContainerID",
                                     "backgroundContainerScale",
                                     "backgroundContainerX",
                                     "backgroundContainerY",
                                     "unlockCost",
                                     "unlockHint",
                                     "playable",
                                     "upgradeSource"};

std::shared_ptr<pf::DisplayObjectContainer> createContainer(const std::string& className) {
    return pf::Library::create<pf::DisplayObjectContainer>(className);
}

void setText(const pf::DisplayObjectContainer* holder, const std::string& fieldName,
             const std::string& text) {
    if (!holder) return;
    if (auto* field = dynamic_cast<pf::TextField*>(holder->getChildByName(fieldName).get())) {
        field->setText(text);
    }
}

// The pieces are drawn white, so a full tint gives the colour a multiply would.
void dressIcon(pf::DisplayObjectContainer& icon, std::uint32_t borderColor,
               std::uint32_t backgroundColor) {
    auto border = createContainer("iconBorder");
    auto borderTint = pf::Library::create("iconBorderMultiplier");
    auto background = createContainer("iconBackground");
    auto backgroundMask = pf::Library::create("iconBackgroundMask");
    if (!border || !borderTint || !background || !backgroundMask) return;
    borderTint->setColorTransform(pf::ColorTransform::tint(borderColor));
    backgroundMask->setColorTransform(pf::ColorTransform::tint(backgroundColor));
    background->addChild(backgroundMask);
    icon.addChildAt(background, 0);
    border->addChild(borderTint);
    icon.addChild(border);
}

} // namespace

FieldRef Character::field(const std::string& fieldName) {
    static const FieldTable<Character> table{
        {"id", &Character::id},
        {"name", &Character::name},
        {"tagline", &Character::tagline},
        {"description", &Character::description},
        {"color", &Character::color},
        {"iconBorderColor", &Character::iconBorderColor},
        {"iconBackgroundColor", &Character::iconBackgroundColor},
        {"borderGlowColor", &Character::borderGlowColor},
        {"speechHue", &Character::speechHue},
        {"attackType", &Character::attackType},
        {"chargeType", &Character::chargeType},
        {"gunRed", &Character::gunRed},
        {"gunGreen", &Character::gunGreen},
        {"gunBlue", &Character::gunBlue},
        {"gunAlpha", &Character::gunAlpha},
        {"gunBlur", &Character::gunBlur},
        {"maxHealth", &Character::maxHealth},
        {"maxEnergy", &Character::maxEnergy},
        {"tileClickSound", &Character::tileClickSound},
        {"tileUndoSound", &Character::tileUndoSound},
        {"tileReloadSound", &Character::tileReloadSound},
        {"targetLockSound", &Character::targetLockSound},
        {"validWordSound", &Character::validWordSound},
        {"validWordSoundChargeStep", &Character::validWordSoundChargeStep},
        {"validWordSoundCount", &Character::validWordSoundCount},
        {"mainWeaponSound", &Character::mainWeaponSound},
        {"mainWeaponSoundCount", &Character::mainWeaponSoundCount},
        {"mainWeaponSoundStep", &Character::mainWeaponSoundStep},
        {"backgroundContainerID", &Character::backgroundContainerID},
        {"backgroundContainerScale", &Character::backgroundContainerScale},
        {"backgroundContainerX", &Character::backgroundContainerX},
        {"backgroundContainerY", &Character::backgroundContainerY},
        {"unlockCost", &Character::unlockCost},
        {"unlockHint", &Character::unlockHint},
        {"playable", &Character::playable},
        {"hasBeenEncountered", &Character::hasBeenEncountered},
        {"upgradeSource", &Character::upgradeSource}};
    return table.find(*this, fieldName);
}

void Character::XMLLoaded() {
    description = coreXML().child("description").value();
    tagline.clear();

    missions.clear();
    backgroundMusic_.clear();
    actionMusic_.clear();
    currentActionMusic_ = ACTION_MUSIC_UNSET;

    canDie = true;
    displayExtendedInfo = false;
    healthFactor = 1;

    iconBorderColor = 0x999999;
    borderGlowColor = 0;
    upgradeSource.clear();
    unlockHint = DEFAULT_UNLOCK_HINT;

    for (const auto& mission : coreXML().child("missions").children("mission")) {
        missions.push_back(std::make_shared<Mission>(mission));
    }
    for (const auto& music : coreXML().children("music")) {
        auto& list =
            music.attribute("type").value_or("") == "background" ? backgroundMusic_ : actionMusic_;
        list.push_back(music.attribute("id").value_or(""));
    }

    tileClickSound = "lowSelectSound";
    tileUndoSound = "undoSound";
    tileReloadSound = "tileReloadSound";
    targetLockSound = "alert1";
    validWordSound = "charge";
    validWordSoundChargeStep = 500;
    validWordSoundCount = 5;
    mainWeaponSound = "hissingBlast";
    mainWeaponSoundCount = 1;
    mainWeaponSoundStep = 500;
    backgroundContainerID = "viviBackground";
    backgroundContainerScale = 1;
    backgroundContainerX = 0;
    backgroundContainerY = 0;
    unlockCost = 0;
    hasBeenEncountered = false;
    playable = false;

    for (const char* fieldName : FILLED_FIELDS)
        autoPopulateFromXML(fieldName);

    const auto& store = Startup::CURRENT_DATA;
    if ((store && !store->loadData("ENCOUNTERED_" + id).isNull()) || playable) {
        hasBeenEncountered = true;
    }

    _coreMaxHealth = maxHealth;
    _coreMaxEnergy = maxEnergy;
    maxHealingLevel = maxHealth;
    displayExtendedInfo = false;
    canUseEnemyTiles = false;
}

std::shared_ptr<Character> Character::cloneFromXML() const {
    auto copy = std::make_shared<Character>();
    copy->id = id;
    copy->name = name;
    copy->setFilePath(filePath());
    copy->coreXML_ = coreXML_;
    copy->XMLLoaded();
    return copy;
}

void Character::resetCharacter() {
    XMLLoaded();
}

std::shared_ptr<Mission> Character::getMissionByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(missions.size())) return nullptr;
    return missions[index];
}

XmlElement Character::playerMecha() const {
    return coreXML().child("gameScreen").child("playerMecha");
}

std::string Character::mechaID() const {
    return coreXML().child("mecha").attribute("id").value_or("");
}

pf::DisplayObjectPtr Character::getCharacterIcon(const std::string& customIconToGet) const {
    auto icon = createContainer(customIconToGet.empty() ? id + "Mecha_icon" : customIconToGet);
    if (!icon) icon = createContainer(mechaID() + "_icon");
    if (icon) dressIcon(*icon, iconBorderColor, iconBackgroundColor);
    return icon;
}

pf::DisplayObjectPtr Character::getCharacterTitleImage() const {
    return pf::Library::create(mechaID() + "_title");
}

pf::DisplayObjectPtr Character::getCharacterBackground(const std::string& className) {
    if (!className.empty()) {
        backgroundContainerX = 0;
        backgroundContainerY = 0;
        backgroundContainerScale = 1;
    }
    auto clip = pf::Library::create(className.empty() ? backgroundContainerID : className);
    if (!clip) return nullptr;
    clip->setPosition(backgroundContainerX, backgroundContainerY);
    clip->setScaleX(backgroundContainerScale);
    clip->setScaleY(backgroundContainerScale);
    return clip;
}

void Character::displayCharacter() const {
    auto card = createContainer("databankCharacter");
    if (!card || !Startup::ACTIVE_STAGE) return;
    auto* title = dynamic_cast<pf::DisplayObjectContainer*>(card->getChildByName("title").get());
    setText(title, "titleText", name);
    auto* text =
        dynamic_cast<pf::DisplayObjectContainer*>(card->getChildByName("descriptionText").get());
    setText(text, "description", description);
    if (auto* holder =
            dynamic_cast<pf::DisplayObjectContainer*>(card->getChildByName("iconHolder").get())) {
        holder->removeChildren();
        if (auto icon = getCharacterIcon()) holder->addChild(icon);
    }
    Startup::ACTIVE_STAGE->addChild(card);
    CursorClass::resurfaceCursor();
}

std::string Character::getBackgroundMusic() const {
    return backgroundMusic_.empty() ? std::string() : backgroundMusic_.front();
}

std::string Character::getActionMusic() {
    if (actionMusic_.empty()) return {};
    ++currentActionMusic_;
    if (currentActionMusic_ >= static_cast<std::int32_t>(actionMusic_.size())) {
        currentActionMusic_ = 0;
    }
    return actionMusic_[currentActionMusic_];
}

std::string Character::soundLevel(const std::string& stem, double amount, double step,
                                  std::int32_t count) const {
    double level = std::ceil(amount / step);
    if (level > count) level = count;
    if (!(level >= 1)) level = 1;
    return stem + std::to_string(static_cast<std::int32_t>(level));
}

std::string Character::weaponFireSound(double damage) const {
    return soundLevel(mainWeaponSound, damage, mainWeaponSoundStep, mainWeaponSoundCount);
}

std::string Character::weaponChargeSound(double wordValue) const {
    return soundLevel(validWordSound, wordValue, validWordSoundChargeStep, validWordSoundCount);
}

bool Character::isActivated() const {
    if (id == "turbot") {
        auto zavizoda = Startup::getCharacter("zavizoda");
        return zavizoda && zavizoda->isActivated();
    }
    return unlockCost == 0 || Achievement::getAchievementAdjustment("unlock_" + id) > 0;
}

bool Character::showInCharacterSelect() const {
    return coreXML().child("mecha").attribute("showMechaInCharacterSelect").value_or("") != "false";
}

double Character::mechaScaleX() const {
    double scale = parseNumber(playerMecha().attribute("scaleX").value_or(""));
    return scale == 0 || std::isnan(scale) ? 1 : scale;
}

double Character::mechaScaleY() const {
    double scale = parseNumber(playerMecha().attribute("scaleY").value_or(""));
    return scale == 0 || std::isnan(scale) ? 1 : scale;
}

double Character::adjustHealth(double change) {
    curHealth += change;
    return curHealth;
}

double Character::intrinsicModifier(const std::string& intrinsicToCheck) const {
    for (const auto& damage : coreXML().child("intrinsics").children("damage")) {
        if (damage.attribute("type").value_or("") != intrinsicToCheck) continue;
        const std::string factor = damage.attribute("modifier").value_or("");
        return factor.empty() ? 1.0 : parseNumber(factor);
    }
    return 1;
}

} // namespace vz
