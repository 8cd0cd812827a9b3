/*
 * Turns a help key into cards and leads the player through them one at a time. A request marks the
 * key as covered, builds a card for each matching placement and queues it; only a request that
 * found the queue empty puts a card up, as dismissing a card brings the next. A card new to the
 * screen restarts one shared timer, whose tick reveals the badge that makes the card answer taps.
 * That timer exists only once the runtime is bound, so requests and showing both bind first.
 * Layout, colours and spotlight are worked out when a card is built, not when it is shown.
 */
#include "help/HelpSystem.hpp"

#include "content/Character.hpp"
#include "content/Tile.hpp"
#include "content/TileModifier.hpp"
#include "content/XMLHandler.hpp"
#include "core/DataManager.hpp"
#include "core/GameScreen.hpp"
#include "core/Startup.hpp"
#include "help/HelpEntry.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/timer.hpp"
#include "platform/utf8.hpp"
#include "platform/value.hpp"
#include "ui/ButtonClass.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t BOX = 0x00008A, FRAME = 0x4A6AFC, LINE = 0x8CA4FF;
constexpr std::uint32_t TITLE_COLOUR = 0xFBF511;
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr double DIM_ALPHA = 0.3, SPOT_ALPHA = 0.8;
constexpr double TEXT_PADDING = 60, TILE_CARD_GROWTH = 90, POWER_CARD_GROWTH = 40;
constexpr double TILE_Y = 18, TILE_GAP = 22;
constexpr const char* ABILITY = "ability";

// The defaults serve every card except a power card whose character is found, which takes its
// colours from that character's hue.
struct Colours {
    std::uint32_t box = BOX, frame = FRAME, line = LINE;
    // The text's own colour and that of its styled lines; none: as the art has them.
    std::optional<std::uint32_t> text, styled;
};

// A box this light is read with dark text: white on a pilot's pale hue cannot be read.
constexpr double LIGHT_BOX = 150;
constexpr std::uint32_t DARK_TEXT = 0x101018;
constexpr double DARK_SHADE = 0.35;

// The weights add up to 1, so the result runs from 0 to 255: white gives 255, and the default box
// 0x00008A gives 138 × 0.114, about 15.7.
double brightness(std::uint32_t rgb) {
    return 0.299 * ((rgb >> 16) & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * (rgb & 0xFF);
}

// The share must lie between 0 and 1, or a channel would spill into its neighbour. At 0.35 a
// channel of 255 becomes 89.25 and is cut to 89.
std::uint32_t shaded(std::uint32_t rgb, double share) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        out |= static_cast<std::uint32_t>(((rgb >> shift) & 0xFF) * share) << shift;
    }
    return out;
}

// The badge's plate sits 8 above its place; the text keeps this much more clear of it.
constexpr double BADGE_RISE = 8, BADGE_CLEARANCE = 6, BADGE_PLACE = 10;

// The badge delay lives with the runtime it was armed on.
struct BadgeDelay {
    // Both the timer's listener and the listeners on the cards' tutorial buttons are registered
    // with this owner.
    pf::Lifetime owner;
    std::unique_ptr<pf::Timer> timer;
    // Only compared with the current runtime to see whether the timer belongs to it; null means
    // that nothing is bound.
    pf::Runtime* runtime = nullptr;
};

BadgeDelay& badgeDelay() {
    static BadgeDelay delay;
    return delay;
}

// The values of a placement that are read by name (a same-named element wins over the
// attribute); top and bottom are kept for placing the card from the edge afterwards.
struct Placement : Fillable {
    // NaN marks a value the placement does not give, so that 0 stays a usable coordinate. It
    // equals nothing, itself included, hence the isnan test in applyIfSet.
    static constexpr double UNSET = std::numeric_limits<double>::quiet_NaN();
    double x = UNSET, y = UNSET, w = UNSET, h = UNSET;
    double calloutX = UNSET, calloutY = UNSET, calloutScaleX = UNSET, calloutScaleY = UNSET;
    bool calloutVisible = true;
    double tileX = 0, tileY = 0;
    std::string tileID, tileModifier;
    std::vector<std::pair<std::string, double>> edges;

    // The table holds member pointers, not addresses, so one static copy serves every placement.
    // The names top and bottom are missing from it on purpose: they arrive through placeFromEdge.
    FieldRef field(const std::string& name) override {
        static const FieldTable<Placement> table{
            {"x", &Placement::x},
            {"y", &Placement::y},
            {"w", &Placement::w},
            {"h", &Placement::h},
            {"calloutX", &Placement::calloutX},
            {"calloutY", &Placement::calloutY},
            {"calloutScaleX", &Placement::calloutScaleX},
            {"calloutScaleY", &Placement::calloutScaleY},
            {"calloutVisible", &Placement::calloutVisible},
            {"tileX", &Placement::tileX},
            {"tileY", &Placement::tileY},
            {"tileID", &Placement::tileID},
            {"tileModifier", &Placement::tileModifier},
        };
        return table.find(*this, name);
    }
    void placeFromEdge(const std::string& edge, double distance) override {
        edges.emplace_back(edge, distance);
    }
};

// A missing, empty or non-finite attribute gives 0, which buildCard takes as "not given" for
// helpWidth and helpHeight and as no offset for the close button.
double numberAttribute(const platform::XmlElement& element, const char* name) {
    const std::string text = element.attribute(name).value_or("");
    if (text.empty()) return 0;
    const double value = parseNumber(text);
    return std::isfinite(value) ? value : 0;
}

void applyIfSet(double value, void (pf::DisplayObject::*setter)(double), pf::DisplayObject& to) {
    if (!std::isnan(value)) (to.*setter)(value);
}

// White × (1 − share) + colour × share per channel, truncated.
std::uint32_t intoWhite(std::uint32_t colour, double share) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        // At a share of 0.4 a channel of 138 becomes 153 + 55.2 and is cut to 208; the smaller the
        // share, the closer to white.
        const double channel = 255 * (1 - share) + ((colour >> shift) & 0xFF) * share;
        out |= static_cast<std::uint32_t>(channel) << shift;
    }
    return out;
}

// The search string must not be empty, since it would be found at every position and the loop
// would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        // Continues behind the inserted text, so a replacement that contains the search string is
        // not replaced again.
        at += to.size();
    }
    return text;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but white space ends here; substr would throw if given npos as its start.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The index, in characters, of the first line break after the first character; the length when
// there is none.
int titleEnd(const std::string& utf8) {
    // Counts characters rather than bytes because text formats are applied by character: "Héros"
    // followed by a line break gives 5, although the break is at byte 6.
    int index = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++index) {
        const char32_t c = pf::nextCodePoint(utf8, pos);
        if (index > 0 && (c == U'\n' || c == U'\r')) return index;
    }
    return index;
}

// The first entry with the id wins. Without one the returned element tests false, and the card is
// still built, with an empty text.
platform::XmlElement textEntryFor(const std::string& id) {
    if (!HelpSystem::helpTextXML) return {};
    for (const auto& entry : HelpSystem::helpTextXML.children("helpEntry")) {
        if (entry.attribute("id").value_or("") == id) return entry;
    }
    return {};
}

void drawFramedRect(pf::Graphics& g, double x, double y, double w, double h, std::uint32_t fill,
                    std::uint32_t line) {
    g.lineStyle(2, line);
    g.beginFill(fill);
    g.drawRect(x, y, w, h);
    g.endFill();
    // Clears the line style so that shapes drawn later on the same graphics get no outline.
    g.lineStyle();
}

// Passing a null holder through as null lets spotFor look inside buttons and bars that may not
// exist.
std::shared_ptr<pf::DisplayObject> partOf(const std::shared_ptr<pf::DisplayObjectContainer>& holder,
                                          const char* name) {
    return holder ? holder->getChildByName(name) : nullptr;
}

// What a spotlight kind lights and how its rectangle is adjusted.
struct Spot {
    std::shared_ptr<pf::DisplayObject> target;
    // Added to the measured bounds: dx and dy move the rectangle, dw and dh enlarge it, or shrink
    // it when negative.
    double dx = 0, dy = 0, dw = 0, dh = 0;
};

// An empty target means that there is nothing to light, which is also the answer for an unknown
// kind; createLightbox then draws nothing.
Spot spotFor(const std::string& kind) {
    if (kind == "loot") {
        auto counter = HelpSystem::creditsCounter ? HelpSystem::creditsCounter() : nullptr;
        return {counter ? counter->getChildByName("lootMaskClickArea") : nullptr};
    }
    // Only the loot kind works without a running game; the kinds below all look for their target
    // in it.
    auto game = GameScreen::CURRENT_GAME;
    if (!game) return {};
    if (kind == "tileboard") return {game->currentTileboard};
    if (kind == "wordboard") return {game->currentWordboard, 0, 0, 400, 72};
    if (kind == "wordboardValid") return {game->currentWordboard, 0, 0, 72, 0};
    if (kind == "healthbar" || kind == "energybar") {
        auto bar = game->playerHealth;
        auto holder = partOf(bar, "playerNameHolder");
        if (!bar || !holder) return {};
        if (kind == "healthbar") {
            // The growth cancels the bar's own width. With an unscaled bar 300 wide and a name
            // holder 120 wide, dw is 124 − 300 = −176, which leaves 124 lit from the bar's left
            // edge.
            return {bar, 0, 0, holder->width() + 4 - bar->width(), bar->height() - 16};
        }
        auto energy = partOf(bar, "energyBg");
        if (!energy) return {};
        // Starts where the health part ends. With the same bar and an energy background 100 wide,
        // dw is 100 − 300 + 8 = −192, so 108 are lit from 124 onwards.
        return {bar, holder->width() + 4, 0, energy->width() - bar->width() + 8,
                bar->height() - 16};
    }
    if (kind == "powerbutton") {
        auto frame = partOf(game->playerPower1, "buttonFrame");
        // Stretches the light down from the first button to three frame heights plus 22: a frame
        // 40 high grows by 102 to 142.
        return {frame, 0, 0, 2, frame ? 2 * frame->height() + 22 : 0};
    }
    // The order matters, as the loop indexes by side × 3 + n − 1: "powerbuttone2" is side 1 with n
    // 2, so index 4, enemyPower2.
    const std::shared_ptr<pf::DisplayObjectContainer> powers[] = {
        game->playerPower1, game->playerPower2, game->playerPower3,
        game->enemyPower1,  game->enemyPower2,  game->enemyPower3};
    for (int side = 0; side < 2; ++side) {
        for (int n = 1; n <= 3; ++n) {
            if (kind == std::string(side == 0 ? "powerbuttonp" : "powerbuttone") + char('0' + n)) {
                return {partOf(powers[side * 3 + n - 1], "buttonFrame"), 0, 0, 2, 2};
            }
        }
    }
    // A side's robot is lit only when it has been made; the light itself needs it on screen.
    if (kind == "playerMecha" || kind == "enemyMecha") {
        const auto& side =
            kind == "playerMecha" ? GameScreen::CURRENT_PLAYER : GameScreen::CURRENT_ENEMY;
        return {side ? side->madeMecha() : nullptr};
    }
    return {};
}

} // namespace

void HelpSystem::bindRuntime() {
    auto& delay = badgeDelay();
    auto& rt = pf::runtime();
    // Repeated calls on the same runtime stop here, so the timer, its listener and the shutdown
    // hook are set up once for each binding.
    if (delay.runtime == &rt) return;
    delay.runtime = &rt;
    // Decision: the delay is a timer on the virtual clock, so the badge shows on the first frame
    // at or after 750 ms (at most one frame, 33 ms, later), when it can first be seen anyway.
    delay.timer = std::make_unique<pf::Timer>(BADGE_DELAY_MS, 1);
    delay.timer->addEventListener(pf::TimerEvent::TIMER, &delay.owner,
                                  [](pf::Event&) { eventEnableClick(); });
    // The timer and the cards are held in statics, which would otherwise keep them beyond the end
    // of the runtime they were made on.
    rt.atShutdown(releaseState);
}

// Clearing the runtime pointer makes the next bindRuntime create a new timer. Covered topics and
// the on/off state are kept; resetShared is what clears those.
void HelpSystem::releaseState() {
    auto& delay = badgeDelay();
    delay.timer.reset();
    delay.runtime = nullptr;
    _helpsShown.clear();
    active_.reset();
    targetMC.reset();
}

// Only the key is passed on, so force stays false and a tile's help appears once per key.
void HelpSystem::connectTiles() {
    Tile::helpRequest = [](const std::string& key) { showHelp(key); };
}

bool HelpSystem::hasBeenTriggered(const std::string& key) {
    return std::find(_topicsCovered.begin(), _topicsCovered.end(), key) != _topicsCovered.end();
}

// active_ still points to the last card after it is dismissed, so having a parent is what tells a
// card that is up from one that is gone.
bool HelpSystem::isActive() {
    return active_ && active_->parent() != nullptr;
}

void HelpSystem::saveTopics() {
    // Without a data manager the topics are simply kept in memory.
    if (!Startup::CURRENT_DATA) return;
    pf::List topics(_topicsCovered.begin(), _topicsCovered.end());
    Startup::CURRENT_DATA->saveData(COVERED_KEY, pf::Value(std::move(topics)));
}

// Covered topics are left alone, so switching help off and on again does not repeat old cards;
// resetAll is the way to do that.
void HelpSystem::setHelpEnabled(bool enabled) {
    helpEnabled_ = enabled;
    if (!enabled) _helpsShown.clear();
    if (Startup::CURRENT_DATA) Startup::CURRENT_DATA->saveData(ENABLED_KEY, enabled);
}

void HelpSystem::resetAll() {
    _topicsCovered.clear();
    setHelpEnabled(true);
    // Needed on its own because setHelpEnabled empties the queue only when switching off.
    _helpsShown.clear();
    saveTopics();
}

// Replaces the topics in memory instead of merging them, and skips stored entries that are not
// strings.
void HelpSystem::loadStoredState(const DataManager& data) {
    _topicsCovered.clear();
    const pf::Value covered = data.loadData(COVERED_KEY);
    if (covered.isList()) {
        for (const auto& topic : covered.asList()) {
            if (topic.isString()) _topicsCovered.push_back(topic.asString());
        }
    }
    const pf::Value enabled = data.loadData(ENABLED_KEY);
    // Assigned directly rather than through setHelpEnabled, so that restoring neither writes to
    // storage nor touches the queue.
    helpEnabled_ = enabled.isNull() || enabled.asBool(true);
}

void HelpSystem::showHelp(const std::string& key, bool force) {
    // Either flag is enough to let help through. force does not override this test, only the one
    // for covered keys.
    if (!helpEnabled_ && !GameScreen::HELP_ENABLED) return;
    if (hasBeenTriggered(key) && !force) return;
    bindRuntime();
    // Must be read before cards are added below; afterwards it could not tell whether cards were
    // already waiting.
    const bool wasEmpty = _helpsShown.empty();
    // The test keeps a forced repeat from listing the key twice. A key counts as covered even if
    // no placement matches it.
    if (!hasBeenTriggered(key)) _topicsCovered.push_back(key);
    saveTopics();
    if (helpXML) {
        for (const auto& placement : helpXML.children("help")) {
            // One test for both attributes, so a placement whose trigger and id both equal the key
            // still gives a single card.
            if (placement.attribute("trigger").value_or("") == key ||
                placement.attribute("id").value_or("") == key) {
                _helpsShown.push_back(buildCard(placement));
            }
        }
    }
    // If no placement matched, the queue is still empty and showNextHelp tells a running game that
    // point help is done.
    if (wasEmpty) showNextHelp();
}

void HelpSystem::showNextHelp(const std::shared_ptr<HelpEntry>& card) {
    try {
        bindRuntime();
        // Called without a card, nothing is dropped and the first card of the queue is put up
        // again.
        if (card) std::erase(_helpsShown, card);
        if (_helpsShown.empty()) {
            if (GameScreen::CURRENT_GAME) GameScreen::CURRENT_GAME->doneWithPointHelp();
            return;
        }
        // Holds the old card while active_ is reassigned, both to detach it and to recognise a
        // card that is merely coming back.
        auto previous = active_;
        if (previous && previous->parent()) previous->parent()->removeChild(previous.get());
        active_ = _helpsShown.front();
        // A card new to the screen always waits out the delay; one coming back keeps its badge.
        if (active_ != previous) {
            active_->setBadgeVisible(false);
            startBadgeDelay();
        }
        // With no live container the card stays active, unattached and first in the queue, so a
        // later call can still add it.
        if (auto target = targetMC.lock()) target->addChild(active_);
    } catch (const std::exception&) {
        // Help never stops the game; the queue stays as it is.
    }
}

// Needs a bound runtime, as the timer is used without a check. The reset gives the new card the
// full delay even if the timer has run out or is partway.
void HelpSystem::startBadgeDelay() {
    auto& timer = *badgeDelay().timer;
    timer.reset();
    timer.start();
}

// Acts on whichever card is active when the timer fires, not on the one that started it.
void HelpSystem::eventEnableClick() {
    badgeDelay().timer->stop();
    if (active_) active_->setBadgeVisible(true);
}

void HelpSystem::eventDisableTutorial() {
    // Empties the queue first, so no card is left to follow the one detached next.
    setHelpEnabled(false);
    if (active_ && active_->parent()) active_->parent()->removeChild(active_.get());
}

// The order of steps carries the result: position and width come first, then the wrapped text
// gives a height H that later steps raise, then styling, background, badge and icon use them. H is
// final only once the background is drawn, which is why the badge is placed at the very end.
std::shared_ptr<HelpEntry> HelpSystem::buildCard(const platform::XmlElement& placement) {
    auto card = std::make_shared<HelpEntry>();
    const std::string id = placement.attribute("id").value_or("");
    const platform::XmlElement entry = textEntryFor(id);
    auto text = card->helpText();
    auto bg = card->bg();
    auto callout = card->getChildByName("callout");

    std::string body;
    if (entry) {
        XMLHandler reader(entry);
        // A helpText element inside the entry takes precedence over a parameter of that name.
        if (auto element = entry.descendant("helpText")) {
            body = element.value();
        } else {
            body = reader.getParameter("helpText");
        }
    }
    body = trimmed(body);

    XMLHandler reader(placement);
    Placement values;
    for (const char* name : {"x", "y", "top", "bottom", "w", "h", "calloutX", "calloutY",
                             "calloutScaleX", "calloutScaleY", "calloutVisible"}) {
        reader.autoPopulateFromXML(name, &values);
    }
    applyIfSet(values.x, &pf::DisplayObject::setX, *card);
    applyIfSet(values.y, &pf::DisplayObject::setY, *card);
    // Applied after x and y, so an edge distance has the last word on the coordinate it sets.
    for (const auto& [edge, distance] : values.edges)
        Startup::positionToEdge(*card, edge, distance);
    if (bg) {
        // Matters beyond the art itself: without a helpWidth, the background's width becomes the
        // box width W below.
        applyIfSet(values.w, &pf::DisplayObject::setWidth, *bg);
        applyIfSet(values.h, &pf::DisplayObject::setHeight, *bg);
    }
    if (callout) {
        applyIfSet(values.calloutX, &pf::DisplayObject::setX, *callout);
        applyIfSet(values.calloutY, &pf::DisplayObject::setY, *callout);
        applyIfSet(values.calloutScaleX, &pf::DisplayObject::setScaleX, *callout);
        applyIfSet(values.calloutScaleY, &pf::DisplayObject::setScaleY, *callout);
        callout->setVisible(values.calloutVisible);
    }
    const double helpWidth = numberAttribute(placement, "helpWidth");
    const double helpHeight = numberAttribute(placement, "helpHeight");
    const double closeButtonY = numberAttribute(placement, "closeTutorialButtonY");

    const double W = helpWidth > 0 ? helpWidth : (bg ? bg->width() : 0);
    body = replaceAll(replaceAll(body, "%INTERACT_UPPERCASE%", "Tap"), "%INTERACT%", "tap");
    // Decision: the box is measured from the text as it will stand (its final width, the pointer
    // words replaced), not as first filled at the art's width, so the text never overflows it.
    if (text) {
        text->setWidth(W - 12);
        text->setText(body);
    }
    // A text 100 high starts at 160; a tile card then grows to 250 and a power card to 200.
    double H = (text ? text->textHeight() : 0) + TEXT_PADDING;

    std::string& kind = card->spotlight;
    kind = entry ? entry.attribute("lightboxObject").value_or("") : "";
    if (callout) callout->setVisible(false);

    Colours colours;
    const bool tileCard = placement.attribute("tileX").has_value();
    // The id is "ability", a character id and one closing digit. "ability" has 7 letters, so more
    // than 8 leaves at least one for the character.
    const bool powerCard = !tileCard && id.starts_with(ABILITY) && id.size() > 8;
    std::shared_ptr<Character> powerCharacter;
    if (tileCard) {
        for (const char* name : {"tileX", "tileY", "tileID"}) {
            reader.autoPopulateFromXML(name, &values);
        }
        if (auto tile = pf::Library::create<Tile>("tileTemplate")) {
            tile->setLetter("?");
            tile->setPosition(values.tileX, values.tileY);
            tile->id = values.tileID;
            tile->setY(TILE_Y);
            // With mouse input off the tile cannot become a tap's target, which matters because
            // eventTap does not count it among the parts that dismiss the card.
            tile->setMouseEnabled(false);
            tile->setMouseChildren(false);
            // Moves the text below the tile; the minimum box height further down takes this in
            // through text->y().
            if (text) text->setY(text->y() + tile->height() + TILE_GAP);
            tile->setByID(values.tileID);
            card->addChild(tile);
            if (placement.attribute("tileModifier")) {
                reader.autoPopulateFromXML("tileModifier", &values);
                auto modifier = std::make_shared<TileModifier>();
                modifier->id = values.tileModifier;
                tile->setCurrentTileModifier(modifier);
            }
        }
        H += TILE_CARD_GROWTH;
    } else if (powerCard) {
        // For "abilityfoo2", 11 long, this takes 3 letters from position 7, "foo", and the last
        // character gives the power's number, 2.
        const std::string characterId = id.substr(7, id.size() - 8);
        const char number = id.back();
        powerCharacter = Startup::getCharacter(characterId);
        // An unknown character leaves the default colours, but the card is still laid out as a
        // power card.
        if (powerCharacter) {
            colours.box = powerCharacter->speechHue & 0xFFFFFF;
            colours.frame = intoWhite(colours.box, 0.4);
            colours.line = intoWhite(colours.box, 0.1);
            // A hue of 0xFFE680 has a brightness of about 226, so its text turns dark and its
            // styled lines use 0x59502C.
            if (brightness(colours.box) > LIGHT_BOX) {
                colours.text = DARK_TEXT;
                colours.styled = shaded(colours.box, DARK_SHADE);
            }
        }
        if (auto game = GameScreen::CURRENT_GAME) {
            // Any character that is not the player's counts as the enemy's. In a game this
            // replaces the entry's own spotlight, for example with "powerbuttone2".
            const bool players = game->playerCharacter && game->playerCharacter->id == characterId;
            kind = std::string(players ? "powerbuttonp" : "powerbuttone") + number;
        }
        H += POWER_CARD_GROWTH;
    }

    const auto& r = Startup::DEVICE_RECT;
    if (auto button = card->getChildByName("disableTutorial")) {
        // In point-help mode there is no tutorial to end, so the button is hidden rather than
        // placed.
        if (GameScreen::HELP_ENABLED) {
            button->setVisible(false);
        } else {
            Startup::positionToEdge(*button, "right", 2);
            Startup::positionToEdge(*button, "top", 2 + closeButtonY);
            // Turns the screen position into one relative to the card: 700 on screen with the card
            // at 150 becomes 550.
            button->setPosition(button->x() - card->x(), button->y() - card->y());
            button->addEventListener(ButtonClass::BUTTON_CLICK, &badgeDelay().owner,
                                     [](pf::Event&) { eventDisableTutorial(); });
        }
    }

    if (text) {
        const auto frame = colours.styled.value_or(colours.frame);
        const auto line = colours.styled.value_or(colours.line);
        // Sets the colour of the whole text first; the styling then recolours its own ranges on
        // top.
        if (colours.text) text->setTextColor(*colours.text);
        if (powerCard) {
            // Captures the colours by value because the card keeps this function and runs it again
            // whenever it is added to the stage, long after buildCard has returned.
            card->setTitleStyling([frame, line](pf::TextField& field) {
                struct LineStyle {
                    const char* font;
                    double size;
                    std::uint32_t colour;
                    bool centred;
                };
                const LineStyle styles[] = {
                    {"Aldrich", 16, frame, false},
                    {"Aldrich", 12, frame, false},
                    {"Audiowide", 32, line, true},
                };
                for (int n = 0; n < 3 && n < field.numLines(); ++n) {
                    pf::TextFormat format;
                    format.font = styles[n].font;
                    format.size = styles[n].size;
                    format.italic = true;
                    format.color = styles[n].colour;
                    if (styles[n].centred) format.align = pf::TextFormatAlign::Center;
                    // Looked up afresh for each line, since a font set on an earlier line can
                    // change where the following lines break.
                    const int offset = field.getLineOffset(n);
                    field.setTextFormat(format, offset, offset + field.getLineLength(n));
                }
            });
        } else {
            // Taken from the text's own line break, not from the wrapped lines, so a title that
            // wraps is styled in full.
            const int end = titleEnd(body);
            card->setTitleStyling([end, tileCard](pf::TextField& field) {
                pf::TextFormat format;
                format.font = "Audiowide";
                format.size = 18;
                format.bold = true;
                format.color = TITLE_COLOUR;
                if (tileCard) format.align = pf::TextFormatAlign::Center;
                field.setTextFormat(format, 0, end);
            });
        }
    }

    if (auto overlay = card->getChildByName("clickOverlay")) {
        // One unit larger than the visible area on each side, with the card's position taken off
        // so that it covers the screen wherever the card stands.
        overlay->setWidth(r.width + 2);
        overlay->setHeight(r.height + 2);
        overlay->setPosition(r.x - card->x() - 1, r.y - card->y() - 1);
    }

    if (bg) {
        // The art's background is wiped and redrawn. The dimming or spotlight has to come before
        // the box, as later shapes on the same graphics cover earlier ones.
        bg->removeChildren();
        bg->graphics().clear();
        if (kind.empty()) {
            auto& g = bg->graphics();
            g.beginFill(0x000000, DIM_ALPHA);
            g.drawRect(r.x - card->x() - bg->x() - 100, r.y - card->y() - bg->y() - 100,
                       r.width + 200, r.height + 200);
            g.endFill();
        } else {
            createLightbox(*card, kind);
        }
        if (helpHeight > 0) H = helpHeight;
        // The text as styled, tile and all, ends above the badge that closes the box.
        if (text) {
            const double textBottom = text->y() + text->textHeight() - bg->y();
            // If the text ends at 150, H is at least 174 even with a helpHeight of 160. The badge
            // then stands at 164 and its plate starts at 156, 6 below the text.
            H = std::max(H, textBottom + BADGE_RISE + BADGE_CLEARANCE + BADGE_PLACE);
        }
        auto& g = bg->graphics();
        // The frame reaches 6 beyond the box on every side and is drawn first, so the box covers
        // its middle.
        drawFramedRect(g, -6, -6, W + 12, H + 12, colours.frame, colours.line);
        drawFramedRect(g, 0, 0, W, H, colours.box, colours.line);
    }
    card->setScale(1);

    if (auto badge = card->badge()) {
        // Removes the badge's art from the back until only the topmost child is left; the plate is
        // redrawn beneath it.
        while (badge->numChildren() > 1)
            badge->removeChildAt(0);
        if (colours.text && badge->numChildren() > 0) {
            if (auto prompt = std::dynamic_pointer_cast<pf::TextField>(badge->getChildAt(0))) {
                prompt->setTextColor(*colours.text);
            }
        }
        auto& g = badge->graphics();
        g.clear();
        drawFramedRect(g, 6, -8, 170, 40, colours.frame, colours.line);
        drawFramedRect(g, 12, -2, 158, 28, colours.box, colours.line);
    }

    if (auto dexie = card->getChildByName("dexieIcon")) {
        // An icon 60 by 60 on a box 300 wide goes to (270, −30), half its size beyond the point
        // (W, 0).
        dexie->setPosition(W - dexie->width() / 2, -dexie->height() / 2);
        if (powerCard && powerCharacter) {
            if (auto icon =
                    std::dynamic_pointer_cast<pf::Sprite>(powerCharacter->getCharacterIcon())) {
                // Measured before the frame is drawn, because the drawing itself makes the icon
                // larger.
                const double iw = icon->width(), ih = icon->height();
                auto& g = icon->graphics();
                drawFramedRect(g, -8, -8, iw + 14, ih + 14, colours.frame, colours.line);
                icon->setWidth(dexie->width());
                // Copies the scale that setting the width produced, so the icon and its frame keep
                // their proportions.
                icon->setScaleY(icon->scaleX());
                icon->setPosition(dexie->x(), dexie->y());
                icon->setMouseEnabled(false);
                icon->setMouseChildren(false);
                card->addChild(icon);
                dexie->setVisible(false);
            }
        }
    }

    if (text) {
        text->setWidth(W - 12);
        // Measured again because the styling has changed the fonts since H was first worked out;
        // the 20 is spare room.
        text->setHeight(text->textHeight() + 20);
    }
    // Adding a child again moves it to the top, above the tile and icon added meanwhile, so the
    // button can still be tapped.
    if (auto button = card->getChildByName("disableTutorial")) card->addChild(button);
    if (auto badge = card->badge()) {
        const double bx = bg ? bg->x() : 0, by = bg ? bg->y() : 0;
        badge->setPosition(bx + W - badge->width() - 15, by + H - BADGE_PLACE);
    }
    return card;
}

void HelpSystem::createLightbox(HelpEntry& card, const std::string& kind) {
    const Spot spot = spotFor(kind);
    auto root = Startup::ACTIVE_STAGE;
    auto bg = card.bg();
    // Tested while the card is being built, so a target not on stage at that moment gets no light
    // later either.
    if (!spot.target || !spot.target->onStage() || !root || !bg) return;
    // Drawn in the root's coordinates less the card's: the card's container is taken to sit
    // unscaled at the root's origin.
    const double ox = -card.x() - bg->x(), oy = -card.y() - bg->y();
    pf::Rectangle R = spot.target->getBounds(root.get());
    R.x += spot.dx + ox;
    R.y += spot.dy + oy;
    R.width += spot.dw;
    R.height += spot.dh;
    const auto& v = Startup::DEVICE_RECT;
    // From the visible area's corner, which lies left of and above the root's origin on a
    // screen wider or taller than the design.
    const double left = ox + std::min(v.x, 0.0) - 200, top = oy + std::min(v.y, 0.0) - 200;
    // With the area at x −50 and 900 wide, the cover starts at −250 and is 1350 wide, so it ends
    // at 1100, well past the visible edge at 850.
    const double wide = v.width + 400 + std::max(-v.x, 0.0);
    auto& g = bg->graphics();
    g.beginFill(0x000000, SPOT_ALPHA);
    // Four bands leave the target's rectangle unpainted. The upper and lower ones span the full
    // width and the side ones only the target's height, so no two overlap.
    g.drawRect(left, top, wide, R.y - top);
    g.drawRect(left, R.bottom(), wide, v.height + 400 + std::max(-v.y, 0.0));
    g.drawRect(left, R.y, R.x - left, R.height);
    g.drawRect(R.right(), R.y, wide, R.height);
    g.endFill();
    struct Ring {
        double thickness;
        std::uint32_t colour;
    };
    // Drawn from thick to thin on the same outline, so each lighter line leaves a rim of the one
    // before.
    for (const Ring ring : {Ring{5, 0xDDDDDD}, Ring{3, 0xEEEEEE}, Ring{1, WHITE}}) {
        g.lineStyle(ring.thickness, ring.colour);
        g.drawRect(R.x, R.y, R.width, R.height);
    }
    g.lineStyle();
    if (auto overlay = card.getChildByName("clickOverlay")) overlay->setAlpha(0);
}

// Sets the fields directly, so stored topics and the stored on/off state are not overwritten.
void HelpSystem::resetShared() {
    releaseState();
    helpXML = {};
    helpTextXML = {};
    _topicsCovered.clear();
    helpEnabled_ = true;
}

} // namespace vz
