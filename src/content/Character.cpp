/*
 * Turns a fighter's XML record into a playing character and runs its health, energy and abilities
 * through a battle. XMLLoaded sets defaults, lays the record over them and builds the abilities
 * and missions; startBattle then fills health, empties energy and ties in the opponent, health bar
 * and robot clip. Damage and healing go through adjustHealth, which passes each result to
 * setCurHealth and the bar, while the hit animation waits for the clip's next frame. Abilities
 * carry their own state, and the modifier methods recompute their answers from the whole ability
 * list on each call. The enemy-tile flag is the exception: it is stored and has to be refreshed.
 */
#include "content/Character.hpp"

#include "content/Achievement.hpp"
#include "content/CardText.hpp"
#include "content/Tile.hpp"
#include "content/TileBoard.hpp"
#include "core/DataManager.hpp"
#include "core/GameScreen.hpp"
#include "core/PseudoRandom.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/text_field.hpp"
#include "ui/CursorClass.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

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

// The pieces are drawn white, so a full tint gives the colour a multiply would.
void dressIcon(pf::DisplayObjectContainer& icon, std::uint32_t borderColor,
               std::uint32_t backgroundColor) {
    auto border = createContainer("iconBorder");
    auto borderTint = pf::Library::create("iconBorderMultiplier");
    auto background = createContainer("iconBackground");
    auto backgroundMask = pf::Library::create("iconBackgroundMask");
    // All four pieces are needed before anything is attached, so an icon is either fully dressed
    // or left as it was.
    if (!border || !borderTint || !background || !backgroundMask) return;
    borderTint->setColorTransform(pf::ColorTransform::tint(borderColor));
    backgroundMask->setColorTransform(pf::ColorTransform::tint(backgroundColor));
    background->addChildAt(backgroundMask, 0); // beneath the background's pattern
    // Index 0 puts the background beneath the icon's own artwork, while the border is added last
    // and so lies on top.
    icon.addChildAt(background, 0);
    border->addChild(borderTint);
    icon.addChild(border);
}

// Counts that the powers multiply up can pass 32 bits; beyond it they mean "unlimited" anyway.
std::int32_t toCheckedInt32(std::int64_t value) {
    return clampToInteger<std::int32_t>(static_cast<double>(value));
}

// -1 when every value is -1; else the others summed, cut to a whole number at every step.
double overrideSum(const std::vector<double>& values) {
    bool any = false;
    double sum = 0;
    for (double value : values) {
        if (value == -1) continue;
        // The cut happens at each addition, so the result can be lower than the cut of the plain
        // sum: 1.5 and 1.5 give 1, then 2.5 cut to 2, not 3.
        sum = std::trunc(any ? sum + value : value);
        any = true;
    }
    // A separate flag is kept because a sum of 0 is a real override, while -1 tells the caller
    // that no ability overrides anything.
    return any ? sum : -1;
}

// Serves both as the frame label of the health bar's background and as the name of the warning
// sound.
const std::string CRITICAL_HEALTH = "criticalHealth";

} // namespace

// Maps a field's name to the member it stands for, which is how the load step reaches members by
// text. The table is built once and holds member pointers, so one table serves every character. A
// name added to FILLED_FIELDS needs an entry here too.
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

// Rebuilds everything that comes from the record, so it can run again on a used character.
// Defaults must be set before the fill loop, since they would otherwise overwrite the record's
// values. Current health, energy, the opponent and the robot clip are not touched here.
void Character::XMLLoaded() {
    description = coreXML().child("description").value();
    tagline.clear();

    // The lists are emptied first because the loops below append; a second load would otherwise
    // double every ability, mission and track.
    abilities_.clear();
    missions.clear();
    backgroundMusic_.clear();
    actionMusic_.clear();
    currentActionMusic_ = ACTION_MUSIC_UNSET;

    canDie_ = true;
    displayExtendedInfo = false;
    healthFactor = 1;

    iconBorderColor = 0x999999;
    borderGlowColor = 0;
    upgradeSource.clear();
    unlockHint = DEFAULT_UNLOCK_HINT;

    for (const auto& ability : coreXML().child("abilities").children("ability")) {
        abilities_.push_back(std::make_shared<Ability>(ability));
    }
    for (const auto& mission : coreXML().child("missions").children("mission")) {
        missions.push_back(std::make_shared<Mission>(mission));
    }
    for (const auto& music : coreXML().children("music")) {
        // Only the exact type "background" goes to the background list; a track with another type
        // or none counts as action music.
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

    // This check has to follow the fill loop, because both the id in the storage key and the
    // playable flag come from it. A playable character counts as encountered even with nothing
    // stored.
    const auto& store = Startup::CURRENT_DATA;
    if ((store && !store->loadData("ENCOUNTERED_" + id).isNull()) || playable) {
        hasBeenEncountered = true;
    }

    // The unscaled maxima are kept apart from maxHealth, so that adjustMaxHealth can start from
    // the record's value each time.
    _coreMaxHealth = maxHealth;
    _coreMaxEnergy = maxEnergy;
    maxHealingLevel = maxHealth;
    // Comes after the abilities are built, since it resets each of them and derives the enemy-tile
    // flag from them.
    resetTemporaryAdjustments();
}

// Gives a fresh character built from the same record rather than a copy of the present state:
// battle health, energy and ability use do not carry over. The XML has to be in place before
// XMLLoaded runs, as that reads all its values from it.
std::shared_ptr<Character> Character::cloneFromXML() const {
    auto copy = std::make_shared<Character>();
    copy->id = id;
    copy->name = name;
    copy->setFilePath(filePath());
    copy->coreXML_ = coreXML_;
    copy->XMLLoaded();
    return copy;
}

// Reloading replaces the Ability and Mission objects, so pointers fetched earlier refer to objects
// this character no longer uses.
void Character::resetCharacter() {
    XMLLoaded();
}

std::shared_ptr<Mission> Character::getMissionByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(missions.size())) return nullptr;
    return missions[index];
}

platform::XmlElement Character::playerMecha() const {
    return coreXML().child("gameScreen").child("playerMecha");
}

std::string Character::mechaID() const {
    return coreXML().child("mecha").attribute("id").value_or("");
}

// Tries the custom class, or the id's own icon when none is given, then falls back to the icon
// named after the mecha. The result is null when neither can be created.
pf::DisplayObjectPtr Character::getCharacterIcon(const std::string& customIconToGet) const {
    auto icon = createContainer(customIconToGet.empty() ? id + "Mecha_icon" : customIconToGet);
    if (!icon) icon = createContainer(mechaID() + "_icon");
    if (icon) dressIcon(*icon, iconBorderColor, iconBackgroundColor);
    return icon;
}

pf::DisplayObjectPtr Character::getCharacterTitleImage() const {
    return pf::Library::create(mechaID() + "_title");
}

// Naming a class also resets the stored position and scale, because those belong to the record's
// own background. The reset stays in the fields until the record is loaded again, so later calls
// without a name use it too.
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
    setCardText(card.get(), "title", "titleText", name);
    setCardText(card.get(), "descriptionText", "description", description);
    if (auto* holder =
            dynamic_cast<pf::DisplayObjectContainer*>(card->getChildByName("iconHolder").get())) {
        // Empties the holder first, so the character's icon replaces whatever the card's artwork
        // holds there.
        holder->removeChildren();
        if (auto icon = getCharacterIcon()) holder->addChild(icon);
    }
    Startup::ACTIVE_STAGE->addChild(card);
    // The card has just been added above everything else on the stage, so the cursor must be
    // raised again afterwards.
    CursorClass::resurfaceCursor();
}

std::string Character::getBackgroundMusic() const {
    return backgroundMusic_.empty() ? std::string() : backgroundMusic_.front();
}

// Each call moves on to the next track and starts over after the last: with three tracks, index 2
// becomes 3 and wraps to 0. Calling it just to look at the current track would therefore skip one.
std::string Character::getActionMusic() {
    if (actionMusic_.empty()) return {};
    ++currentActionMusic_;
    if (currentActionMusic_ >= static_cast<std::int32_t>(actionMusic_.size())) {
        currentActionMusic_ = 0;
    }
    return actionMusic_[currentActionMusic_];
}

// Picks a numbered sound by strength: the amount is divided into steps, rounded up and held
// between 1 and count. With stem "charge", step 500 and count 5, an amount of 1200 gives 2.4, so
// "charge3", and 4000 gives 8, cut to "charge5".
std::string Character::soundLevel(const std::string& stem, double amount, double step,
                                  std::int32_t count) const {
    double level = std::ceil(amount / step);
    if (level > count) level = count;
    // Written as a negated test so that NaN, as from 0 divided by 0, also becomes 1; a plain "less
    // than 1" would let it through to the integer cast.
    if (!(level >= 1)) level = 1;
    return stem + std::to_string(static_cast<std::int32_t>(level));
}

std::string Character::weaponFireSound(double damage) const {
    return soundLevel(mainWeaponSound, damage, mainWeaponSoundStep, mainWeaponSoundCount);
}

std::string Character::weaponChargeSound(double wordValue) const {
    return soundLevel(validWordSound, wordValue, validWordSoundChargeStep, validWordSoundCount);
}

// The id "turbot" has no unlock state of its own and follows "zavizoda"; if that character can't
// be found, it counts as locked. Any other character is open when it costs nothing or when an
// awarded achievement carries a bonus of kind "unlock_" plus its id.
bool Character::isActivated() const {
    if (id == "turbot") {
        auto zavizoda = Startup::getCharacter("zavizoda");
        return zavizoda && zavizoda->isActivated();
    }
    return unlockCost == 0 || Achievement::getAchievementAdjustment("unlock_" + id) > 0;
}

// Characters are shown by default: only the exact text "false" hides one, and a missing attribute
// does not.
bool Character::showInCharacterSelect() const {
    return coreXML().child("mecha").attribute("showMechaInCharacterSelect").value_or("") != "false";
}

double Character::mechaScaleX() const {
    double scale = parseNumber(playerMecha().attribute("scaleX").value_or(""));
    // A scale of 0 would make the clip vanish, so zero and unreadable values both mean normal
    // size.
    return scale == 0 || std::isnan(scale) ? 1 : scale;
}

double Character::mechaScaleY() const {
    double scale = parseNumber(playerMecha().attribute("scaleY").value_or(""));
    return scale == 0 || std::isnan(scale) ? 1 : scale;
}

// The first damage entry of the wanted type decides, and later ones of that type are ignored. A
// type without an entry, or an entry without a modifier, leaves damage unchanged at 1.
double Character::intrinsicModifier(const std::string& intrinsicToCheck) const {
    for (const auto& damage : coreXML().child("intrinsics").children("damage")) {
        if (damage.attribute("type").value_or("") != intrinsicToCheck) continue;
        const std::string factor = damage.attribute("modifier").value_or("");
        return factor.empty() ? 1.0 : parseNumber(factor);
    }
    return 1;
}

// Scales from the record's maximum, so factors replace each other instead of piling up: with a
// core of 200, a factor of 1.5 gives 300 and a later 2 gives 400, not 600. It also refills health,
// and the stored factor scales the abilities' flat damage and energy additions.
void Character::adjustMaxHealth(double factor) {
    healthFactor = factor;
    maxHealth = _coreMaxHealth * factor;
    maxHealingLevel = maxHealth;
    curHealth = maxHealth;
    if (auto bar = activeHealthBar()) bar->setupHealthBar(name, color, maxHealth, maxEnergy);
}

void Character::startBattle(const std::shared_ptr<Character>& opponent,
                            const std::shared_ptr<MatchHealthBar>& healthBar,
                            const pf::DisplayObjectPtr& robotClip) {
    curHealth = maxHealth;
    maxHealingLevel = maxHealth;
    // The value -1 means that no health change is waiting for its frame check, so the first
    // adjustHealth of the battle can register one.
    _previousHealth = -1;
    curEnergy = 0;
    currentOpponent_ = opponent;
    activeHealthBar_ = healthBar;
    // A null clip keeps the one already held, so a character can enter a new battle with its
    // existing robot.
    if (robotClip) currentMecha_ = robotClip;
    if (auto* r = robot()) r->setOutlineFilter(borderGlowColor);
    if (healthBar) healthBar->setupHealthBar(name, color, maxHealth, maxEnergy);
    _hasSoundedHealthWarning = false;
}

// Sets health without any limits, then matches the bar's background to it. With a maximum of 100,
// health below 20 is critical, below about 33.3 low, and otherwise stable. Clamping is left to
// adjustHealth.
void Character::setCurHealth(double value) {
    curHealth = value;
    std::string state = "stable";
    if (curHealth < maxHealth / 5) {
        state = CRITICAL_HEALTH;
        // The warning sounds only for the current player and once per drop; climbing back to a
        // fifth of the maximum or more arms it again.
        if (GameScreen::CURRENT_PLAYER.get() == this && !_hasSoundedHealthWarning) {
            _hasSoundedHealthWarning = true;
            SoundManager::playSoundByName(CRITICAL_HEALTH);
        }
    } else {
        if (curHealth < maxHealth / 3) state = "lowHealth";
        _hasSoundedHealthWarning = false;
    }
    auto bar = activeHealthBar();
    pf::MovieClip* background = bar ? bar->healthBg() : nullptr;
    if (background && background->hasLabel(state)) background->gotoAndPlay(state);
}

// Applies a change, negative for damage, and returns the resulting health. The order matters: the
// shield takes its share first, the healing cap then shrinks by what is left, and only after that
// is health changed and limited.
double Character::adjustHealth(double change, bool allowDeathAnimation, bool bypassShield) {
    MatchRobot* r = robot();
    // The first change since the last check notes the starting health and registers one frame
    // listener. Further changes before that frame find a value other than -1 and add no listener,
    // so several blows together cause a single hit animation.
    if (_previousHealth == -1 && currentMecha_) {
        _previousHealth = curHealth;
        // The listener is stored on the clip itself, so holding the clip strongly inside it would
        // keep the clip alive through its own listener.
        std::weak_ptr<pf::DisplayObject> heard = currentMecha_;
        currentMecha_->addEventListener(pf::Event::ENTER_FRAME, this, [this, heard](pf::Event&) {
            if (auto clip = heard.lock()) clip->removeEventListeners(pf::Event::ENTER_FRAME, this);
            eventHitCheck();
        });
    }
    if (std::isnan(maxHealingLevel)) maxHealingLevel = maxHealth;
    // With the shield up, energy pays before health: 20 energy against a change of -30 falls to
    // -10, so -10 goes on to health and energy is set to 0. With 50 energy the same blow leaves 20
    // and health is spared.
    if (!bypassShield && energyShield()) {
        curEnergy += change;
        if (curEnergy < 0) {
            change = curEnergy;
            curEnergy = 0;
        } else {
            change = 0;
        }
    }
    if (r) {
        const std::int32_t amount = toInt32(_previousHealth - curHealth);
        if (curHealth < maxHealth / 2) {
            r->showDamage(amount, true);
        } else if (change < 0) {
            r->showDamage(amount, false);
        }
    }
    // In quick and multiplayer games damage also lowers how far healing can go, by 30 percent of
    // the loss: a blow of 100 takes 30 off the cap. What the shield absorbed doesn't count, since
    // change has already been reduced.
    if (change <= 0 && (Startup::IS_QUICK_GAME || Startup::IS_MULTIPLAYER_GAME)) {
        maxHealingLevel += 0.3 * change;
    }
    setCurHealth(curHealth + change);
    // A character that may not die is held at 1, which must happen before the death test below
    // sees the value.
    if (!canDie_ && curHealth < 1) setCurHealth(1);
    if (curHealth <= 0) {
        setCurHealth(0);
        if (allowDeathAnimation && r) {
            // The death animation is queued before animations are suppressed; eventHitCheck reads
            // that flag and plays no hit on top of it.
            r->runNextCommandInQueue(r->matchDeathAnimation(), true);
            r->setSupressAnimations(true);
        }
    } else if (curHealth > maxHealingLevel) {
        setCurHealth(maxHealingLevel);
    }
    if (auto bar = activeHealthBar()) {
        bar->setNewHealthLevel(curHealth);
        bar->setNewMaxHealLevel(maxHealingLevel);
    }
    return curHealth;
}

// Runs one frame after the first change and compares the net result, so a loss healed back within
// the same frame shows no hit. Both fighters must still be alive.
void Character::eventHitCheck() {
    auto opponent = currentOpponent();
    MatchRobot* r = robot();
    if (_previousHealth > curHealth && opponent && opponent->curHealth > 0 && curHealth > 0 && r &&
        !r->supressAnimations()) {
        r->runNextCommandInQueue("hit1", true);
    }
    // Reset even when no animation played; otherwise adjustHealth would never register another
    // check.
    _previousHealth = -1;
}

double Character::adjustEnergy(double change) {
    curEnergy += change;
    if (curEnergy > maxEnergy) curEnergy = maxEnergy;
    if (curEnergy < 0) curEnergy = 0;
    return curEnergy;
}

void Character::setCanDie(bool value) {
    // A character already at zero stays mortal, since the protection in adjustHealth would
    // otherwise lift it back to 1.
    canDie_ = curHealth <= 0 ? true : value;
}

// Refuses when the character is down, the power is unknown, energy falls short of the cost or the
// activations are used up. Nothing has changed when it returns false, not even the random
// sequence.
bool Character::activateAbility(const std::string& powerName, TileBoard* board, WordBoard* wordRow,
                                std::int32_t seed) {
    if (curHealth <= 0) return false;
    auto power = getAbilityByName(powerName);
    if (!power || curEnergy < power->cost) return false;
    if (power->activationCount >= power->maxActivations) return false;
    // Seeded only after the checks and just before the effect, so the ability's draws from
    // PseudoRandom start from the caller's seed.
    PseudoRandom::seedRnd(seed);
    power->applyAbility(*this, board, wordRow);
    refreshPowerFlags();
    return true;
}

bool Character::activateAbilityByIndex(std::int32_t index, TileBoard* board, WordBoard* wordRow,
                                       std::int32_t seed) {
    auto power = getAbilityByIndex(index);
    return power && activateAbility(power->powerName, board, wordRow, seed);
}

// Goes through the abilities from last to first, activates at most one and returns its index, or
// -1. Later abilities in the record therefore get the first chance.
std::int32_t Character::aiActivateAbility(TileBoard* board, WordBoard* wordRow, std::int32_t seed,
                                          const std::string& phase) {
    for (auto index = static_cast<std::int32_t>(abilities_.size()) - 1; index >= 0; --index) {
        const Ability& power = *abilities_[index];
        double draw = pf::runtime().random();
        // A draw of 0 lets any ability with positive odds pass when the AI is stumped; odds of 0
        // still fail, because the test is strictly greater.
        if (phase == "STUMPED" && power.aiUseWhenStumped) draw = 0;
        if (!(power.aiOdds > draw)) continue;
        // A power that works on owned tiles is passed over while the board has none, unless it is
        // automatic.
        if (power.tileMethod == "owned" && !power.auto_ && !(board && board->ownedTilesExist())) {
            continue;
        }
        // The phases split the abilities: before the word only those usable at any time qualify,
        // after it only the others, and when stumped only those marked for it.
        if (phase == "PREWORD" && !power.aiOkAnytime) continue;
        if (phase == "POSTWORD" && power.aiOkAnytime) continue;
        if (phase == "STUMPED" && !power.aiUseWhenStumped) continue;
        if (!activateAbility(power.powerName, board, wordRow, seed)) continue;
        if (auto* r = robot()) r->addToStateQueue(power.powerName);
        if (GameScreen::CURRENT_GAME) GameScreen::CURRENT_GAME->darkenBackgroundTo(0.8);
        return index;
    }
    return -1;
}

void Character::setAbilityOdds(std::int32_t index, double odds) {
    if (auto power = getAbilityByIndex(index)) power->aiOdds = odds;
}

void Character::startOfTurnActions(TileBoard* board, WordBoard* wordRow, std::int32_t seed,
                                   GameScreen* screen) {
    for (std::size_t index = 0; index < abilities_.size(); ++index) {
        const auto power = abilities_[index];
        const std::int32_t used = power->startOfTurnAction(*this, board, wordRow, seed);
        // A result of -1 means there is nothing to record for this ability; anything else is saved
        // with the ability's index and the board's letters as they stand after the action.
        if (used == -1 || !screen) continue;
        screen->saveGameData(std::to_string(index), std::to_string(used),
                             board ? board->GetAllLetters({0, 1, 2}, true, true) : std::string());
    }
}

void Character::endOfAttackActions(TileBoard* board) {
    for (const auto& power : abilities_)
        power->endOfAttackAction(*this, board);
}

void Character::endOfTurnActions(TileBoard* board) {
    for (const auto& power : abilities_)
        power->endOfTurnAction(*this, board);
}

void Character::resetTemporaryAdjustments() {
    tempEnergyToHealth = false;
    tempEnergyToAttack = false;
    tempWordHint = false;
    displayExtendedInfo = false;
    tempUsedTileAction.clear();
    for (const auto& power : abilities_)
        power->reset();
    refreshPowerFlags();
}

// Stores the answer instead of asking the abilities on every use, so it stays as it is until the
// next call, such as after an activation or a reset.
void Character::refreshPowerFlags() {
    canUseEnemyTiles = std::any_of(abilities_.begin(), abilities_.end(),
                                   [](const auto& power) { return power->canUseEnemyTiles(); });
}

std::shared_ptr<Ability> Character::getAbilityByIndex(std::int32_t index) const {
    if (index < 0 || index >= static_cast<std::int32_t>(abilities_.size())) return nullptr;
    return abilities_[index];
}

// The first match wins, so ability names need to be unique within a character:
// activateAbilityByIndex and the AI also activate through the name.
std::shared_ptr<Ability> Character::getAbilityByName(const std::string& powerName) const {
    auto found = std::find_if(abilities_.begin(), abilities_.end(),
                              [&](const auto& power) { return power->powerName == powerName; });
    return found == abilities_.end() ? nullptr : *found;
}

std::shared_ptr<Ability> Character::getAbilityByLabel(const std::string& label) const {
    auto found = std::find_if(abilities_.begin(), abilities_.end(),
                              [&](const auto& power) { return power->label == label; });
    return found == abilities_.end() ? nullptr : *found;
}

std::int32_t Character::getAbilityIndexByName(const std::string& powerName) const {
    auto found = std::find_if(abilities_.begin(), abilities_.end(),
                              [&](const auto& power) { return power->powerName == powerName; });
    return found == abilities_.end() ? -1 : static_cast<std::int32_t>(found - abilities_.begin());
}

// Starts from the one ordinary turn and adds each ability's extras. The sum is held in 64 bits so
// that large counts can't overflow before the final clamp.
std::int32_t Character::availableTurns() const {
    std::int64_t turns = 1;
    for (const auto& power : abilities_)
        turns += power->extraTurns();
    return toCheckedInt32(turns);
}

// The strictest demand wins, so the largest minimum applies; -1 means that no ability sets one.
std::int32_t Character::minWordLength() const {
    std::int32_t longest = -1;
    for (const auto& power : abilities_)
        longest = std::max(longest, power->minActiveWordLength());
    return longest;
}

std::int32_t Character::maxWordLength() const {
    std::int32_t shortest = Ability::UNLIMITED;
    for (const auto& power : abilities_) {
        const std::int32_t limit = power->maxActiveWordLength();
        // An ability's -1 means no limit and must be skipped, or it would win as the smallest.
        // Limits of -1, 5 and 4 give 4, and with no limit at all the method returns -1.
        if (limit != -1) shortest = std::min(shortest, limit);
    }
    return shortest == Ability::UNLIMITED ? -1 : shortest;
}

double Character::tempDamageAdd() const {
    double sum = 0;
    for (const auto& power : abilities_)
        sum += power->damageAdd() * healthFactor;
    return sum;
}

double Character::tempEnergyAdd() const {
    double sum = 0;
    for (const auto& power : abilities_)
        sum += power->energyAdd() * healthFactor;
    return sum;
}

double Character::tempDamageMultiply() const {
    // The product starts from the upgrade modifier, so upgrades still count when no ability
    // multiplies damage.
    double product = GameScreen::getUpgradeModifier(*this, "damage");
    for (const auto& power : abilities_)
        product *= power->damageMultiplier();
    return product;
}

double Character::tempEnergyMultiply() const {
    double product = GameScreen::getUpgradeModifier(*this, "energy");
    for (const auto& power : abilities_)
        product *= power->energyMultiplier();
    return product;
}

double Character::overrideDamageMultiplier() const {
    std::vector<double> values;
    for (const auto& power : abilities_)
        values.push_back(power->overrideDamageMultiplier());
    return overrideSum(values);
}

double Character::overrideEnergyMultiplier() const {
    std::vector<double> values;
    for (const auto& power : abilities_)
        values.push_back(power->overrideEnergyMultiplier());
    return overrideSum(values);
}

double Character::vampireHealth() const {
    double sum = 0;
    for (const auto& power : abilities_)
        sum = std::trunc(sum + power->vampireHealth());
    return sum;
}

bool Character::energyShield() const {
    return std::any_of(abilities_.begin(), abilities_.end(),
                       [](const auto& power) { return power->energyShield(); });
}

bool Character::replayLastWord() const {
    return std::any_of(abilities_.begin(), abilities_.end(),
                       [](const auto& power) { return power->replayLastWord(); });
}

std::int32_t Character::playRandomTiles() const {
    std::int64_t sum = 0;
    for (const auto& power : abilities_)
        sum += power->playRandomTiles();
    return toCheckedInt32(sum);
}

bool Character::freeReload() const {
    return std::any_of(abilities_.begin(), abilities_.end(), [](const auto& power) {
        return power->freeReload && power->activationCount != 0;
    });
}

// Only false has an effect: it uses up one activation of each free-reload power that has any left.
// The getter reads those same counts, so a power with two activations still grants a reload after
// one call.
void Character::setFreeReload(bool value) {
    if (value) return;
    for (const auto& power : abilities_) {
        if (power->freeReload && power->activationCount > 0) --power->activationCount;
    }
    refreshPowerFlags();
}

// Creates the clip on first use and keeps it, so the record's look is applied once. A clip handed
// in by startBattle or setCurrentMecha is returned as it is, without the record's tint.
pf::DisplayObjectPtr Character::currentMecha() {
    if (currentMecha_) return currentMecha_;
    currentMecha_ = pf::Library::create(mechaID());
    if (!currentMecha_) currentMecha_ = pf::Library::create("basicMecha");
    if (!currentMecha_) return nullptr;
    const platform::XmlElement look = playerMecha();
    if (auto* r = robot(); r && look.attribute("cacheBitmaps").value_or("") == "false") {
        r->setCacheBitmaps(false);
    }
    const auto offset = [&](const char* name) {
        const std::string text = look.attribute(name).value_or("");
        return text.empty() ? std::optional<double>() : parseNumber(text);
    };
    const auto red = offset("redOffset");
    const auto green = offset("greenOffset");
    const auto blue = offset("blueOffset");
    // One colour offset is enough to tint the clip, and the missing ones count as 0. With none
    // given, the clip's own colour transform is left alone.
    if (red || green || blue) {
        pf::ColorTransform tint;
        tint.redOffset = red.value_or(0);
        tint.greenOffset = green.value_or(0);
        tint.blueOffset = blue.value_or(0);
        currentMecha_->setColorTransform(tint);
    }
    return currentMecha_;
}

void Character::setCurrentMecha(pf::DisplayObjectPtr robotClip) {
    currentMecha_ = std::move(robotClip);
}

// Views the held clip as a MatchRobot without creating it; null when there is no clip yet or it is
// of another kind, so callers have to test it.
MatchRobot* Character::robot() {
    return dynamic_cast<MatchRobot*>(currentMecha_.get());
}

pf::Point Character::weaponChargePoint() {
    // Called for its effect of creating the clip, because robot() below only looks at what is
    // already there.
    currentMecha();
    const MatchRobot* r = robot();
    const pf::DisplayObject* marker = r ? r->chargePoint() : nullptr;
    if (!marker) return {};
    return currentMecha_->localToGlobal(pf::Point{marker->x(), marker->y()});
}

// Keeps separate Tile objects instead of sharing the caller's, so replacing or changing those
// tiles later doesn't put other objects in the stored word. The entries must not be null, as each
// is dereferenced.
void Character::setLastWordPlayed(const std::vector<std::shared_ptr<Tile>>& tiles) {
    lastWordPlayed_.clear();
    for (const auto& tile : tiles) {
        auto copy = std::make_shared<Tile>();
        copy->Clone(*tile);
        lastWordPlayed_.push_back(copy);
    }
}

} // namespace vz
