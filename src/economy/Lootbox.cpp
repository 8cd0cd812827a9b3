/*
 * Runs the screen on which a waiting award is fetched, opened and revealed. LootboxTimeline loops
 * while its playUntil is empty; Lootbox sets playUntil from the award's rarity, and the timeline
 * calls Lootbox::lootReadyToOpen where it stops. The string status_ then goes from "ready" to
 * "opening" on a tap, to "open" at the reveal, and a further tap starts again through init. A
 * second flag, boxTaps_, decides whether a tap counts at all, which keeps one award from being
 * claimed twice. The shared activeLootScreen leads from the timeline back to the screen, so it is
 * set before init starts the box.
 */
#include "economy/Lootbox.hpp"

#include "content/XMLHandler.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "core/StringUtils.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/CreditsDisplay.hpp"
#include "economy/IAP.hpp"
#include "economy/LootIcon.hpp"
#include "help/HelpSystem.hpp"
#include "platform/http.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/text_field.hpp"
#include "platform/timer.hpp"
#include "ui/CursorClass.hpp"
#include "ui/TitleBar.hpp"

#include <algorithm>
#include <iostream>
#include <vector>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t TITLE_TINT = 0xFF99FF;
constexpr double OPEN_TICK_MS = 50;
constexpr int SPARK_ROUNDS = 8;
constexpr int REVEAL_EXPLOSIONS = 9;
constexpr std::size_t AWARD_FIELDS = 7;
const std::string LOOT_CHANNEL = "loot";
const std::string TUNE_CHANNEL = "lootTune";
// The claim's charge by rarity (plaid shares the rarest), and the reveal's tune by rarity.
const std::array<std::string, 6> CHARGES = {"charge1", "charge2", "charge3",
                                            "charge4", "charge5", "charge5"};
const std::array<std::string, 6> TUNES = {"lootTune0", "lootTune1", "lootTune2",
                                          "lootTune3", "lootTune4", "lootTune5"};
const std::array<std::string, 4> ICON_CLIPS = {"baseIcon", "topIcon", "baseRarity", "topRarity"};

// The frames at which the box stops for each rarity key, and the loudness of the hit after each.
struct Stop {
    int frame;
    const char* rarity;
    // Played one frame past the stop, so it is heard only when the box runs on: an "epic" box
    // sounds at frames 66, 74 and 82, then halts at 89.
    double hitAfter;
};
constexpr Stop STOPS[] = {{65, "standard", 0.25},
                          {73, "uncommon", 0.4},
                          {81, "rare", 0.8},
                          {89, "epic", 1},
                          {98, "legendary", 1}};
// WAIT_END comes before FIRST_HIT, so the waiting loop turns back before the first hit can sound.
constexpr int FIRST_HIT = 59, LAST_FRAME = 105, WAIT_END = 57, INTRO_END = 13;

// The search resumes behind the inserted text, so a replacement that itself contains the mark is
// not replaced again.
std::string replaceAll(std::string text, const std::string& mark, const std::string& with) {
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + with.size()))
        text.replace(at, mark.size(), with);
    return text;
}

// The server's decimal text; not a number gives 0, fractions are cut toward zero.
std::int32_t integerOf(const std::string& text) {
    return clampToInteger<std::int32_t>(parseNumber(text));
}

// The counter is held weakly; when no credits display is alive this does nothing.
void refreshCounter() {
    if (auto counter = CreditsDisplay::activeCreditsDisplay.lock()) counter->eventUpdateCredits();
}

void setText(pf::DisplayObjectContainer& art, const char* name, const std::string& text) {
    if (auto field = art.child<pf::TextField>(name)) field->setText(text);
}

} // namespace

LootboxTimeline::LootboxTimeline() : TimelineClip("lootboxBg_209") {
    // This script wipes the target. Code that restarts the box therefore goes to frame 2, which
    // lets a failed claim keep its rarity.
    addFrameScript(1, [this] {
        playUntil.clear();
        lootType = "credits";
    });
    // A target that is already known here sends the box straight to the "standard" label; without
    // one it plays on into the wait.
    addFrameScript(INTRO_END, [this] {
        if (!playUntil.empty()) gotoAndPlay("standard");
    });
    // Without a target the box turns back to "loadCycle". Once a target is set the script does
    // nothing, and play runs on towards the hits and stops.
    addFrameScript(WAIT_END, [this] {
        if (playUntil.empty()) gotoAndPlay("loadCycle");
    });
    addFrameScript(FIRST_HIT, [this] { hit(0.15); });
    for (const Stop& stop : STOPS) {
        addFrameScript(stop.frame, [this, rarity = std::string(stop.rarity)] { stopAt(rarity); });
        addFrameScript(stop.frame + 1, [this, loud = stop.hitAfter] { hit(loud); });
    }
    // The end for rarity 5 and for rarities outside the scale, whose keys match none of the stops.
    // It must report ready just as stopAt does, or the award could never be claimed.
    addFrameScript(LAST_FRAME, [this] {
        stop();
        Lootbox::lootReadyToOpen();
    });
}

// Called at each stop frame the box passes; it halts only at the one whose name equals the target.
void LootboxTimeline::stopAt(const std::string& rarity) {
    if (playUntil != rarity) return;
    stop();
    Lootbox::lootReadyToOpen();
}

void LootboxTimeline::hit(double factor) {
    SoundManager::playSoundByName("lootHit", LOOT_CHANNEL, nullptr, factor);
}

// Static because the timeline holds no pointer to its screen. If the screen has gone, the call has
// no effect.
void Lootbox::lootReadyToOpen() {
    if (auto screen = activeLootScreen.lock()) screen->eventReady();
}

void Lootbox::resetShared() {
    activeLootScreen.reset();
    claimed_ = false;
}

Lootbox::Lootbox() : TimelineClip("lootboxScreen") {
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &Lootbox::eventAddedToStage);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &Lootbox::eventRemovedFromStage);
    // Both parts take taps because the reveal hides the box and shows the tile in its place; the
    // tap that starts the next round can then land on the tile.
    for (const char* part : {"theBox", "lootReceived"})
        if (auto clip = getChildByName(part))
            clip->addEventListener(pf::MouseEvent::CLICK, this, &Lootbox::eventTap);
}

Lootbox::~Lootbox() = default;

void Lootbox::eventAddedToStage() {
    activeLootScreen = self<Lootbox>();
    SoundManager::playMusicByName("");
    init();
}

void Lootbox::eventRemovedFromStage() {
    // Cleared only if it still points to this screen, so a newer screen that has already
    // registered itself stays registered.
    if (activeLootScreen.lock().get() == this) activeLootScreen.reset();
    if (openTimer_) openTimer_->stop();
    fetch_.reset();
    claim_.reset();
    // The tiles are reloaded once on leaving, however many awards were claimed during the visit.
    if (claimed_) {
        claimed_ = false;
        LootIcon::LoadAllFromServer();
    }
}

// Removal from the parent leads to eventRemovedFromStage, which does the cleaning up.
void Lootbox::eventBack() {
    if (auto* holder = parent()) holder->removeChild(this);
}

// Null when the art has no such child or the child is of another class, so callers test the
// result.
LootboxTimeline* Lootbox::box() const {
    return dynamic_cast<LootboxTimeline*>(getChildByName("theBox").get());
}

// The key is compared with the names in STOPS: rarity 3 gives "epic" and halts at frame 89, while
// rarity 5 gives "plaid" and runs to frame 105.
std::string Lootbox::rarityKey() const {
    if (award_.rarity >= 0 && award_.rarity < static_cast<std::int32_t>(rarityNames.size()))
        return rarityNames[static_cast<std::size_t>(award_.rarity)];
    // Matches no stop: the box runs to its last frame.
    return "rarity " + std::to_string(award_.rarity);
}

void Lootbox::describe(const std::string& text) {
    setText(*this, "rewardDescription", text);
}

// Starts one round, at first showing and again after each reveal. The title bar and timer are made
// once and kept, so their listeners are not added twice; the two loaders are new for every round.
void Lootbox::init() {
    if (!titleBar_) {
        titleBar_ = std::make_shared<TitleBar>();
        titleBar_->setText("COLLECT LOOT", TITLE_TINT);
        titleBar_->enableBackButton();
        titleBar_->addEventListener(TitleBar::TITLE_BAR_BUTTON_CLICK, this, &Lootbox::eventBack);
        openTimer_ = std::make_shared<pf::Timer>(OPEN_TICK_MS);
        openTimer_->addEventListener(pf::TimerEvent::TIMER, this, &Lootbox::eventOpenTick);
        openTimer_->addEventListener(pf::TimerEvent::TIMER_COMPLETE, this, &Lootbox::eventReveal);
    }
    openTimer_->stop();
    if (auto tile = child<pf::DisplayObjectContainer>("lootReceived")) {
        tile->setVisible(false);
        for (const auto& name : ICON_CLIPS)
            if (auto clip = tile->child<pf::MovieClip>(name)) clip->stop();
    }
    auto* theBox = box();
    if (theBox) {
        theBox->setVisible(true);
        // Measured in the first round only, as the mean of width and height; a negative value
        // means not measured yet. Sparks and explosions take their spread from it.
        if (boxSize_ < 0) boxSize_ = (theBox->width() + theBox->height()) / 2;
    }
    addChild(titleBar_);

    fetch_ = std::make_shared<pf::URLLoader>();
    fetch_->addEventListener(pf::Event::COMPLETE, this, &Lootbox::eventFetched);
    fetch_->addEventListener(pf::IOErrorEvent::IO_ERROR, this, &Lootbox::eventFetchFailed);
    claim_ = std::make_shared<pf::URLLoader>();
    claim_->addEventListener(pf::Event::COMPLETE, this, &Lootbox::eventClaimed);
    claim_->addEventListener(pf::IOErrorEvent::IO_ERROR, this, &Lootbox::eventClaimFailed);
    setText(*this, "rewardRarity", "");
    setText(*this, "rewardTitle", "");

    // Comes before the request, since it clears the target; run after the reply, it would erase
    // the new award's rarity.
    waitInLoop();

    const std::int32_t waiting = Startup::CURRENT_LOOT_AVAILABLE;
    if (waiting > 0) {
        describe("Loading Loot Tile...");
        // Taps are on, but eventTap has no branch for "loading", so they do nothing until the box
        // is ready.
        boxTaps_ = true;
        fetch_->load(UserAuthentication::scriptRequest(
            UserAuthentication::LOOT_SCRIPT,
            {{"u", UserAuthentication::username}, {"p", UserAuthentication::passwordHash}}));
        status_ = "loading";
    } else if (waiting == 0) {
        describe("No Loot Tiles available.");
        status_ = "empty";
        // Taps stay on here because a tap on an empty box opens the purchase screen.
        boxTaps_ = true;
    } else {
        // A negative count is shown as an unreachable server, and taps are turned off.
        describe(NO_SERVER);
        boxTaps_ = false;
    }
    CursorClass::resurfaceCursor();
}

// The box waits in its loop, with no target: a new award, whatever the last one was, is awaited.
void Lootbox::waitInLoop() {
    if (auto* theBox = box()) {
        theBox->playUntil.clear();
        theBox->gotoAndPlay(2);
    }
}

void Lootbox::eventFetched() {
    const std::string reply = fetch_->data();
    // The reply is "fail", "0" for nothing waiting, or seven fields parted by backticks. Each case
    // but the last sends the box back to its loop with no target.
    if (reply == "fail") {
        describe(LOAD_ERROR);
        waitInLoop();
        boxTaps_ = false;
        return;
    }
    if (reply == "0") {
        describe("No Loot Tiles available. If you have fewer than 5 Loot Tiles, free Loot Tiles "
                 "are awarded every 4 hours.");
        waitInLoop();
        status_ = "empty";
        boxTaps_ = true;
        return;
    }
    const auto fields = StringUtils::split(reply, '`');
    if (fields.size() != AWARD_FIELDS) {
        std::cerr << "The loot box could not read the award the data server sent.\n";
        describe(LOAD_ERROR);
        waitInLoop();
        boxTaps_ = false;
        return;
    }
    describe("");
    // The braces fill the struct in its declared order, which differs from the order of the reply:
    // field 5 goes in before 3 and 4. Field 0 is not used.
    award_ = {integerOf(fields[1]), fields[2], fields[5], fields[3], fields[4],
              integerOf(fields[6])};
    if (auto* theBox = box()) {
        theBox->play();
        // The box is still looping, so the target takes effect when play next reaches frame 13 or
        // 57.
        theBox->playUntil = rarityKey();
    }
}

void Lootbox::eventFetchFailed() {
    std::cerr << "The loot box could not reach the data server.\n";
    describe(NO_SERVER);
    waitInLoop();
    boxTaps_ = false;
}

// Also reached after a failed claim, when the box has run to its stop again; the same award_ can
// then be claimed by another tap.
void Lootbox::eventReady() {
    status_ = "ready";
    const bool known =
        award_.rarity >= 0 && award_.rarity < static_cast<std::int32_t>(rarityDisplayNames.size());
    setText(*this, "rewardRarity",
            known ? rarityDisplayNames[static_cast<std::size_t>(award_.rarity)] : "");
    describe("Tap to claim!");
    HelpSystem::targetMC = self<pf::DisplayObjectContainer>();
    HelpSystem::showHelp("lootClaim");
    boxTaps_ = true;
}

// One tap handler for all states. Taps are turned off before the claim is sent, so a second tap
// cannot send it again; eventReady or eventReveal turns them back on.
void Lootbox::eventTap() {
    if (!boxTaps_) return;
    if (status_ == "empty") {
        const auto& wallet = Startup::CURRENT_IAP;
        if (wallet && !wallet->isPurchaseScreenShowing()) wallet->showPurchaseScreen();
    } else if (status_ == "ready") {
        status_ = "opening";
        describe("opening...");
        boxTaps_ = false;
        sendClaim();
    } else if (status_ == "open") {
        boxTaps_ = false;
        init();
    }
}

void Lootbox::sendClaim() {
    claim_->load(UserAuthentication::scriptRequest(UserAuthentication::LOOT_SCRIPT,
                                                   {{"u", UserAuthentication::username},
                                                    {"p", UserAuthentication::passwordHash},
                                                    {"a", std::to_string(award_.id)}}));
}

void Lootbox::eventClaimed() {
    claimed_ = true;
    refreshCounter();
    const std::int32_t rarity = std::clamp(award_.rarity, 0, 5);
    // The charge grows louder with rarity: 0 gives 0.15, 2 gives 0.35, 4 gives 0.55, and 5 jumps
    // to 0.8.
    const double factor = rarity == 5 ? 0.8 : 0.15 + rarity / 10.0;
    SoundManager::playSoundByName(CHARGES[static_cast<std::size_t>(rarity)], TUNE_CHANNEL, nullptr,
                                  factor);
    openTimer_->reset();
    // The number of ticks sets how long the opening lasts: rarity 0 gives 5 ticks of 50 ms, a
    // quarter of a second, and rarity 5 gives 30 ticks, one and a half seconds.
    openTimer_->setRepeatCount(5 + 5 * rarity);
    openTimer_->start();
    auto& waiting = Startup::CURRENT_LOOT_AVAILABLE;
    // The local count is lowered at once, so the init of the next round knows whether to fetch;
    // the test keeps it from falling below zero.
    if (waiting > 0) --waiting;
    refreshCounter();
}

void Lootbox::eventClaimFailed() {
    std::cerr << "The loot box could not reach the data server to claim the award.\n";
    describe(CLAIM_FAILED);
    boxTaps_ = false;
    // The target still holds the award's rarity: the box runs to its stop and is ready again.
    if (auto* theBox = box()) theBox->gotoAndPlay(2);
}

void Lootbox::eventOpenTick() {
    Startup::addShake(2);
    auto* theBox = box();
    if (!theBox) return;
    auto& rt = pf::runtime();
    const double r1 = rt.random(), r2 = rt.random(), r3 = rt.random(), r4 = rt.random();
    const double x = theBox->x(), y = theBox->y(), w = boxSize_;
    // One random point on each side of a square of side boxSize_, in the order bottom, top, right,
    // left, shifted by 2 units.
    const pf::Point points[] = {{x - 2 + r1 * w, y + w - 2},
                                {x + w - 2 - r2 * w, y - 2},
                                {x + w - 2, y - 2 + r3 * w},
                                {x - 2, y + w - 2 - r4 * w}};
    // Every round uses the same four points, so a tick adds 32 sparks in four clusters.
    for (int round = 0; round < SPARK_ROUNDS; ++round) {
        for (const auto& at : points) {
            auto spark = pf::Library::create("spark1");
            if (!spark) return;
            spark->setScaleX(0.25);
            spark->setScaleY(0.25);
            spark->setPosition(at.x, at.y);
            addChild(spark);
        }
    }
}

// Runs when the timer has completed its ticks. The box is hidden before the tile takes its place,
// and taps come back on last, with status_ at "open".
void Lootbox::eventReveal() {
    Startup::addShake(20);
    Startup::addFlash(0, 0, 0, 0, "White", 0.3);
    // With an amount of "15", "%%" in the description becomes "15%".
    describe(replaceAll(award_.description, "%%", award_.amount + "%"));
    setText(*this, "rewardTitle", award_.title);
    status_ = "open";
    openTimer_->stop();
    if (auto* theBox = box()) theBox->setVisible(false);
    showRevealedTile();
    const std::int32_t rarity = std::clamp(award_.rarity, 0, 5);
    SoundManager::playSoundByName(TUNES[static_cast<std::size_t>(rarity)], TUNE_CHANNEL);
    HelpSystem::targetMC = self<pf::DisplayObjectContainer>();
    HelpSystem::showHelp(award_.type == "credits" ? "lootClaimCredits" : "lootClaimUpgrade");
    if (const auto& wallet = Startup::CURRENT_IAP) wallet->getCredits(true);
    boxTaps_ = true;
}

// The award drawn as a tile at level 0, with nine explosions over it.
void Lootbox::showRevealedTile() {
    auto tile = child<LootIcon>("lootReceived");
    if (!tile) return;
    const char tick = '`';
    // The tile is filled through the same text form it reads from the server, so the order and
    // number of fields must match what SetValuesFromServerString expects. The zeros and the blank
    // field stand after the award's own values.
    tile->SetValuesFromServerString(std::to_string(award_.id) + tick + award_.title + tick +
                                    award_.type + tick + std::to_string(award_.rarity) + tick +
                                    award_.amount + tick + award_.description + tick + "0" + tick +
                                    "0" + tick + "0" + tick + "0" + tick + tick + "0" + tick);
    tile->setVisible(true);
    tile->updateIconAppearance();
    auto& rt = pf::runtime();
    // Explosions are children of the tile and are placed in its own units, so the size is divided
    // by its scale: 200 at scale 0.5 gives 400. The lower bound prevents division by zero.
    const double side = boxSize_ / std::max(0.01, tile->scaleX());
    for (int i = 0; i < REVEAL_EXPLOSIONS; ++i) {
        auto explosion = pf::Library::create("explosion1");
        if (!explosion) return;
        explosion->setPosition(rt.random() * side, rt.random() * side);
        tile->addChild(explosion);
    }
}

} // namespace vz
