/*
 * Builds the battle screen once loading is done and decides where everything on it stands.
 * startGameAfterLoad clones the two characters, stacks the background, robots and effect layers,
 * adds the widgets, works out the health factors and then starts both characters. Positions come
 * from defaults in code, over which setObjectAttributesFromXML lays the values from the screen,
 * character and mission XML. The placing methods can run again later, and eventVisibleAreaChanged
 * uses them to lay the screen out anew when the visible area changes.
 */
#include "battle/BattleScreen.hpp"
#include "battle/MatchRules.hpp"
#include "battle/OffensiveWords.hpp"
#include "battle/PowerButton.hpp"
#include "content/Achievement.hpp"
#include "content/Character.hpp"
#include "content/City.hpp"
#include "content/MatchRobot.hpp"
#include "content/TileBoard.hpp"
#include "content/WordBoard.hpp"
#include "content/XMLHandler.hpp"
#include "core/GameData.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/LootIcon.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/sprite.hpp"
#include "platform/stage.hpp"

#include <cmath>

namespace vz {

namespace pf = vz::platform;

namespace {

// The number of children at the bottom of the display list that survive when startGameAfterLoad
// clears the screen.
constexpr int OWN_LAYERS = 3;
constexpr double ROBOT_SCALE = 0.62;
constexpr double ROBOT_EDGE = 40, ROBOT_TOP = 160;
constexpr double PLAYER_SIDE = 2, ENEMY_SIDE = 1;
// Both columns of power buttons share these heights, one for each ability index from 0 to 2.
constexpr double POWER_Y[] = {403, 435.7, 468.45};
constexpr double PLAYER_POWER_X = 8, ENEMY_POWER_X = 510;

// A missing attribute and one that parses to NaN both give nullopt, so callers leave the value
// they already have untouched.
std::optional<double> number(const pf::XmlElement& element, const char* attribute) {
    auto text = element.attribute(attribute);
    if (!text) return std::nullopt;
    const double value = parseNumber(*text);
    if (std::isnan(value)) return std::nullopt;
    return value;
}

// An attribute that is present but empty counts as not given, rather than being passed on to the
// number parser.
std::optional<double> givenFactor(const pf::XmlElement& mission, const char* attribute) {
    auto text = mission.attribute(attribute);
    if (!text || text->empty()) return std::nullopt;
    return number(mission, attribute);
}

// Sets the scale as well as the position, so a call without a scale puts the object back to 1.
void place(const pf::DisplayObjectPtr& object, double x, double y, double scale = 1) {
    if (!object) return;
    object->setPosition(x, y);
    object->setScale(scale);
}

// Copies the robot's scales separately because the enemy's horizontal one is negative; the effects
// are then mirrored with the robot.
std::shared_ptr<pf::Sprite> effectLayerFor(const pf::DisplayObject& robot) {
    auto layer = std::make_shared<pf::Sprite>();
    layer->setPosition(robot.x(), robot.y());
    layer->setScaleX(robot.scaleX());
    layer->setScaleY(robot.scaleY());
    return layer;
}

} // namespace

void BattleScreen::startGameAfterLoad() {
    // Removing at the same index each time works because the children above move down by one,
    // until only the screen's own layers are left.
    while (numChildren() > OWN_LAYERS)
        removeChildAt(OWN_LAYERS);
    buildBackground();
    playedWordRecord.clear();
    placeSide(true);
    placeSide(false);
    for (const auto& robot : {playerMecha, enemyMecha}) {
        if (auto* r = dynamic_cast<MatchRobot*>(robot.get())) r->resetMecha();
    }
    layOut(currentTurnTimer);

    const bool online = Startup::IS_MULTIPLAYER_GAME && gameData;
    pf::DisplayObjectPtr background;
    if (Startup::IS_QUICK_GAME || online) {
        // Here the background belongs to the character who owns the city. With no such city or
        // owner it stays null, and the layer loop below skips it.
        auto city = City::getCityByID(online ? gameData->stageID : Startup::SKIRMISH_CITY);
        if (auto owner = city ? Startup::getCharacter(city->character) : nullptr) {
            background = owner->getCharacterBackground();
        }
    } else {
        const std::string stage = gameXML.attribute("stageBackground").value_or("");
        background = enemyCharacter->getCharacterBackground(stage);
    }
    // Null if the background is not a MovieClip; it is still shown then, but fitArenaToArea leaves
    // it alone.
    backgroundContainer = std::dynamic_pointer_cast<pf::MovieClip>(background);
    darkenLayer = pf::Library::create("blackMask");
    if (darkenLayer) {
        const auto& area = Startup::DEVICE_RECT;
        // Starts fully transparent and reaches one unit past the visible area on each side: an
        // area from 0 to 800 is covered from -1 to 801.
        darkenLayer->setAlpha(0);
        darkenLayer->setPosition(area.x - 1, area.y - 1);
        darkenLayer->setWidth(area.width + 2);
        darkenLayer->setHeight(area.height + 2);
    }
    // The order added is the order drawn, back to front: the dark layer covers the background but
    // not the robots, and the effects lie above both robots.
    for (const auto& layer :
         std::vector<pf::DisplayObjectPtr>{background, darkenLayer, playerMecha, enemyMecha,
                                           currentTurnTimer, playerEffectLayer, enemyEffectLayer}) {
        if (layer) addChild(layer);
    }
    if (auto* r = dynamic_cast<MatchRobot*>(playerMecha.get())) {
        r->linkEffectLayer(playerEffectLayer);
    }
    if (auto* r = dynamic_cast<MatchRobot*>(enemyMecha.get())) {
        r->linkEffectLayer(enemyEffectLayer);
    }
    CURRENT_PLAYER = playerCharacter;
    CURRENT_ENEMY = enemyCharacter;

    placeWidgets();
    // Needs the background in place, since it enlarges the art only as far as the visible area
    // requires.
    fitArenaToArea();
    pf::runtime().stage().addEventListener(Startup::VISIBLE_AREA_CHANGED, this,
                                           &BattleScreen::eventVisibleAreaChanged);
    // Comes before startBattle, so both characters enter the battle with their adjusted maximum
    // health.
    applyFactors();
    playerCharacter->startBattle(
        enemyCharacter, std::dynamic_pointer_cast<MatchHealthBar>(playerHealth), playerMecha);
    enemyCharacter->startBattle(playerCharacter,
                                std::dynamic_pointer_cast<MatchHealthBar>(enemyHealth), enemyMecha);
    setupPowerButtons();
    offensiveWords = buildOffensiveWordList();
    // A status already waiting when the screen opens is handled last, once the characters and
    // widgets are ready.
    if (UserAuthentication::MP_STATUS_FLAG && UserAuthentication::MP_STATUS_COUNT > 0) {
        eventAPNSReceived();
    }
}

// Sets up one side: its character, robot and effect layer. The match plays on a reset clone, so
// the character it was made from keeps its own state.
void BattleScreen::placeSide(bool player) {
    std::shared_ptr<Character> source;
    if (Startup::IS_MULTIPLAYER_GAME && gameData) {
        // The record is asked by user name, as which of its two characters is the local player's
        // depends on who is looking.
        const std::string& user = UserAuthentication::username;
        source = Startup::getCharacter(player ? gameData->playerMechaID(user)
                                              : gameData->enemyMechaID(user));
    } else {
        source = player ? Startup::getCurrentCharacter() : Startup::getCurrentOpponent();
    }
    auto side = source->cloneFromXML();
    side->resetCharacter();
    auto robot = side->currentMecha();
    // The player's side is 2 and the enemy's is 1.
    side->ownerID = static_cast<std::int32_t>(player ? PLAYER_SIDE : ENEMY_SIDE);
    (player ? playerCharacter : enemyCharacter) = side;
    (player ? playerMecha : enemyMecha) = robot;
    // The character and robot members must be assigned by now: placeRobot works on the member
    // robot, and the XML step reads the character's own element.
    placeRobot(player);
    // Made after the robot is placed because it copies the robot's final position and scale. A
    // side without a robot still gets an empty layer.
    auto layer = robot ? effectLayerFor(*robot) : std::make_shared<pf::Sprite>();
    side->mechaEffectLayer = layer;
    (player ? playerEffectLayer : enemyEffectLayer) = layer;
}

void BattleScreen::placeRobot(bool player) {
    const auto& robot = player ? playerMecha : enemyMecha;
    if (!robot) return;
    if (player) {
        place(robot, ROBOT_EDGE, ROBOT_TOP, ROBOT_SCALE);
    } else {
        Startup::positionToEdge(*robot, "right", ROBOT_EDGE);
        Startup::positionToEdge(*robot, "top", ROBOT_TOP);
        // The negative scale mirrors the enemy, so both robots can use art drawn facing the same
        // way.
        robot->setScaleX(-ROBOT_SCALE);
        robot->setScaleY(ROBOT_SCALE);
    }
    // Comes last so that values from the XML win over the defaults above.
    setObjectAttributesFromXML(player ? "playerMecha" : "enemyMecha");
}

// Each row holds the XML name, the object, its default x, y and scale, and whether placeWidgets
// adds it to the screen at once. The name must be one setObjectAttributesFromXML knows, or no XML
// value reaches the object. The list is built anew on each call, so it holds the current objects,
// some of which may be null.
std::vector<BattleScreen::WidgetPlace> BattleScreen::widgetPlaces() const {
    return {
        {"reloadButton", reloadButton, 0, 350, 1, false},
        {"healBurstButton", healBurstButton, 0, 230, 1, false},
        {"energyBurstButton", energyBurstButton, 0, 166, 1, false},
        {"currentTileboard", currentTileboard, 220, 250, 0.62, true},
        {"extendedInfoPanel", extendedInfoPanel, 560, 288, 1, true},
        {"aiThoughtBubble", aiThoughtBubble, 430, 90, 1, false},
        {"currentWordboard", currentWordboard, 143, 53, 1, true},
        {"playerHealth", playerHealth, 0, 0, 1, true},
        {"enemyHealth", enemyHealth, 0, 24, 1, true},
        {"playerPower1", playerPower1, PLAYER_POWER_X, POWER_Y[0], 1, true},
        {"playerPower2", playerPower2, PLAYER_POWER_X, POWER_Y[1], 1, true},
        {"playerPower3", playerPower3, PLAYER_POWER_X, POWER_Y[2], 1, true},
        {"enemyPower1", enemyPower1, ENEMY_POWER_X, POWER_Y[0], 1, true},
        {"enemyPower2", enemyPower2, ENEMY_POWER_X, POWER_Y[1], 1, true},
        {"enemyPower3", enemyPower3, ENEMY_POWER_X, POWER_Y[2], 1, true},
        {"pauseButton", pauseButton, 4, 512, 1, true},
        {"helpButton", helpButton, 104, 512, 1, true},
        {"currentTurnTimer", currentTurnTimer, 247, 200, 1, false},
        {"currentWordQuery", currentWordQuery, 250, 366, 1, false},
    };
}

// Finds the row by object; a null object or one not in the table is left as it is.
void BattleScreen::layOut(const pf::DisplayObjectPtr& object) {
    for (const auto& entry : widgetPlaces())
        if (object && entry.object == object) layOut(entry);
}

void BattleScreen::layOut(const WidgetPlace& entry) {
    if (!entry.object) return;
    // A row holding letters keeps the scale they give it; only its place and resting height move.
    const bool filledRow = wordRow_ && entry.object == wordRow_ && wordRow_->totalTiles > 0;
    if (filledRow) {
        wordRow_->setX(entry.x);
    } else {
        place(entry.object, entry.x, entry.y, entry.scale);
    }
    // Set before the XML is read, so that a y, top or bottom given there can still replace the
    // resting height.
    if (wordRow_ && entry.object == wordRow_) wordRow_->baseY = entry.y;
    setObjectAttributesFromXML(entry.name);
    // Realigned last, as the XML may just have changed the row's place or its maximum width.
    if (filledRow) wordRow_->Realign();
}

void BattleScreen::placeWidgets() {
    const auto& area = Startup::DEVICE_RECT;
    wordChargeEffect->setX(area.x);
    addChild(wordChargeEffect);
    for (const auto& entry : widgetPlaces()) {
        // The turn timer was placed and added with the robots, beneath the effect layers. The word
        // query is held back so that it can be added above the other widgets.
        if (!entry.object || entry.object == currentTurnTimer || entry.object == currentWordQuery)
            continue;
        layOut(entry);
        // Widgets not marked as shown are placed but stay off the display list for now.
        if (entry.shown) addChild(entry.object);
    }
    if (extendedInfoPanel) extendedInfoPanel->setVisible(false);
    if (wordCheckButton) {
        wordCheckButton->setY(50);
        setObjectAttributesFromXML("wordCheckButton");
        // Parks the button just outside the left edge. This follows the XML step, so an x given
        // there is overridden and the width is the one after scaling.
        wordCheckButton->setX(area.x - wordCheckButton->width() - PANEL_PARK_GAP);
        addChild(wordCheckButton);
    }
    if (currentWordQuery) {
        layOut(currentWordQuery);
        addChild(currentWordQuery);
    }
    if (currentBeginMatchScreen) addChild(currentBeginMatchScreen);
    // These are on the display list already but start invisible, so showing them later needs no
    // new placing.
    for (const auto& hidden : std::vector<pf::DisplayObjectPtr>{
             playerPower1, playerPower2, playerPower3, enemyPower1, enemyPower2, enemyPower3,
             currentTileboard, pauseButton, helpButton}) {
        if (hidden) hidden->setVisible(false);
    }
}

// Pairs each button with the ability of the same index. A button is left as it was if the
// character has no such ability.
void BattleScreen::setupPowerButtons() {
    struct Side {
        const std::shared_ptr<Character>& character;
        std::vector<std::shared_ptr<pf::DisplayObjectContainer>> buttons;
        bool player;
    };
    for (const Side& side :
         {Side{playerCharacter, {playerPower1, playerPower2, playerPower3}, true},
          Side{enemyCharacter, {enemyPower1, enemyPower2, enemyPower3}, false}}) {
        for (int index = 0; index < 3; ++index) {
            auto button = std::dynamic_pointer_cast<PowerButton>(side.buttons[index]);
            auto power = side.character->getAbilityByIndex(index);
            if (!button || !power) continue;
            // Abilities are looked up from 0 while the button is given a number from 1, so index 2
            // becomes 3.
            button->setupPowerButton(power->label, index + 1, side.character->id,
                                     side.character->color, power->cost, button->artBarWidth(),
                                     side.player, power->auto_);
        }
    }
}

// Gathers what MatchRules needs for the current kind of match, then applies the result to both
// characters. The factors are kept in members because takeLootUpgrades uses the player's again.
void BattleScreen::applyFactors() {
    MatchRules::HealthInputs in;
    if (Startup::IS_MULTIPLAYER_GAME && gameData) {
        in.mode = MatchRules::Mode::Online;
        // Online the factor comes from the match record, not from this device's settings.
        in.recordFactor = gameData->healthFactor;
    } else if (Startup::IS_QUICK_GAME) {
        in.mode = MatchRules::Mode::Skirmish;
        auto city = City::getCityByID(Startup::SKIRMISH_CITY);
        // An unknown city counts as a factor of 1.
        in.cityFactor = city ? city->mpDefaultHealthFactor : 1;
        in.challengeLevel = Startup::SKIRMISH_DIFFICULTY;
    } else {
        in.mode = MatchRules::Mode::Campaign;
        in.difficultyDelta = gameDifficultyDelta;
        // A factor the mission does not give stays empty, so the rules can tell it from one that
        // is set.
        in.missionPlayerFactor = givenFactor(gameXML, "playerHealthFactor");
        in.missionEnemyFactor = givenFactor(gameXML, "enemyHealthFactor");
    }
    // Achievement and loot bonuses belong to the local player's progress and are left out of an
    // online match.
    if (in.mode != MatchRules::Mode::Online) {
        in.healthBonus = Achievement::getAchievementAdjustment("spHealthFactor");
        in.energyBonus = Achievement::getAchievementAdjustment("spEnergyFactor");
        in.lootHealthPercent = LootIcon::getStatistic(Startup::CURRENT_CHARACTER, "health");
    }
    const MatchRules::Factors factors = MatchRules::healthFactors(in);
    playerHealthFactor = factors.playerHealth;
    enemyHealthFactor = factors.enemyHealth;
    playerEnergyFactor = factors.playerEnergy;
    // The player's maximum has a factor of its own, separate from the playerHealthFactor kept
    // above; the enemy uses one factor for both.
    playerCharacter->adjustMaxHealth(factors.playerMaxHealth);
    enemyCharacter->adjustMaxHealth(enemyHealthFactor);
}

// Applies up to three sources in turn, each overriding the one before: the game screen's XML, the
// character's own element for a robot, and the mission's XML. An attribute that is absent changes
// nothing, except the enemy robot's x.
void BattleScreen::setObjectAttributesFromXML(const std::string& name) {
    // The table holds pointers to members, not objects, so one static copy serves every screen and
    // finds the object the member holds at the time of the call.
    static const std::map<std::string, pf::DisplayObjectPtr BattleScreen::*> members = {
        {"playerMecha", &BattleScreen::playerMecha},
        {"enemyMecha", &BattleScreen::enemyMecha},
        {"currentTurnTimer", &BattleScreen::currentTurnTimer},
        {"reloadButton", &BattleScreen::reloadButton},
        {"healBurstButton", &BattleScreen::healBurstButton},
        {"energyBurstButton", &BattleScreen::energyBurstButton},
        {"extendedInfoPanel", &BattleScreen::extendedInfoPanel},
        {"pauseButton", &BattleScreen::pauseButton},
        {"helpButton", &BattleScreen::helpButton},
        {"wordCheckButton", &BattleScreen::wordCheckButton},
        {"currentWordQuery", &BattleScreen::currentWordQuery},
    };
    pf::DisplayObjectPtr object;
    if (auto found = members.find(name); found != members.end()) object = this->*(found->second);
    // A second table is needed because these members have a different pointer type.
    static const std::map<std::string, std::shared_ptr<pf::DisplayObjectContainer> BattleScreen::*>
        containers = {
            {"playerHealth", &BattleScreen::playerHealth},
            {"enemyHealth", &BattleScreen::enemyHealth},
            {"playerPower1", &BattleScreen::playerPower1},
            {"playerPower2", &BattleScreen::playerPower2},
            {"playerPower3", &BattleScreen::playerPower3},
            {"enemyPower1", &BattleScreen::enemyPower1},
            {"enemyPower2", &BattleScreen::enemyPower2},
            {"enemyPower3", &BattleScreen::enemyPower3},
        };
    if (auto found = containers.find(name); found != containers.end()) {
        object = this->*(found->second);
    }
    if (name == "currentTileboard") object = currentTileboard;
    if (name == "currentWordboard") object = currentWordboard;
    if (name == "aiThoughtBubble") object = aiThoughtBubble;
    if (!object) return;
    // Null for anything but a word row; only a row has the resting height and maximum width set
    // below.
    auto* row = dynamic_cast<WordBoard*>(object.get());

    const auto& area = Startup::DEVICE_RECT;
    if (pf::XmlElement element = gameScreenXML->coreXML().descendant(name)) {
        if (auto x = number(element, "x")) object->setX(*x);
        if (auto y = number(element, "y")) {
            object->setY(*y);
            if (row) row->baseY = *y;
        }
        if (auto sx = number(element, "scaleX")) object->setScaleX(*sx);
        if (auto sy = number(element, "scaleY")) object->setScaleY(*sy);
        if (auto width = number(element, "maxWidth"); width && row) row->maxWidth = *width;
        // Read after y, so top wins over y, and bottom in turn wins over both.
        if (auto top = number(element, "top")) {
            object->setY(*top + area.y);
            if (row) row->baseY = object->y();
        }
        if (auto bottom = number(element, "bottom")) {
            // Measured up from the lower edge of the area: with area.y 0, height 600, bottom 10
            // and an object 40 high, y becomes 550. The scales are set earlier because the height
            // is read here.
            object->setY(area.height + area.y - *bottom - object->height());
            if (row) row->baseY = object->y();
        }
    }
    // Both sides read the element named playerMecha; the enemy branch mirrors its values instead
    // of having an element of its own.
    auto robotElement = [](const std::shared_ptr<Character>& side) {
        return side ? side->coreXML().child("gameScreen").child("playerMecha") : pf::XmlElement{};
    };
    if (name == "playerMecha") {
        if (pf::XmlElement element = robotElement(playerCharacter)) {
            if (auto x = number(element, "x")) object->setX(*x);
            if (auto y = number(element, "y")) object->setY(*y);
            if (auto sx = number(element, "scaleX")) object->setScaleX(*sx);
            if (auto sy = number(element, "scaleY")) object->setScaleY(*sy);
        }
    }
    if (name == "enemyMecha") {
        if (pf::XmlElement element = robotElement(enemyCharacter)) {
            // Mirrored across the published width: at a width of 800, an x of 40 becomes 760. A
            // missing x counts as 0 and gives the full width.
            object->setX(Startup::PUBLISH_WIDTH - number(element, "x").value_or(0));
            if (auto y = number(element, "y")) object->setY(*y);
            // Negated to keep the enemy mirrored: a scaleX of 0.5 is applied as -0.5.
            if (auto sx = number(element, "scaleX")) object->setScaleX(-*sx);
            if (auto sy = number(element, "scaleY")) object->setScaleY(*sy);
        }
        // The enemy robot stops here, so the mission's XML does not move it.
        return;
    }
    // Only a campaign match goes on to the mission's XML, which has the last word on the values it
    // gives.
    if (Startup::IS_QUICK_GAME || Startup::IS_MULTIPLAYER_GAME) return;
    if (pf::XmlElement element = gameXML.child("gameScreen").descendant(name)) {
        if (auto x = number(element, "x")) object->setX(*x);
        if (auto y = number(element, "y")) object->setY(*y);
        if (auto sx = number(element, "scaleX")) object->setScaleX(*sx);
        if (auto sy = number(element, "scaleY")) object->setScaleY(*sy);
    }
}

} // namespace vz
