/*
 * Runs a dialog as a loop over its speeches. beginDialog places the strip and enters beginTween,
 * which slides it to the speaker's side; startNextDialog then runs the speech's animations and
 * optional stall, and displayNextDialog fills the text boxes and starts the per-frame reveal. Once
 * the text is complete, a tap on clickArea leads back to beginTween. currentDialogIndex ties the
 * steps together: it moves on only after a speech is set up, and when it reaches the number of
 * speeches beginTween closes the window. Slide, stall timer, reveal and taps are separate
 * mechanisms, so leaving a phase means stopping what it started.
 */
#include "battle/DialogWindow.hpp"

#include "battle/BattleScreen.hpp"
#include "content/Character.hpp"
#include "content/XMLHandler.hpp"
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "platform/tween.hpp"
#include "platform/utf8.hpp"
#include "ui/ButtonClass.hpp"

#include <algorithm>
#include <cmath>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr std::int32_t FALLBACK_HUE = 0x666666;
// The brightness a lit letter settles at: setTextAlphas adds steps below it and pins the value to
// it from there on.
constexpr double FULL_BRIGHTNESS = 0.99999;
// A letter starting at 0 lights up in five passes of setTextAlphas: 0.2, 0.4, 0.6, 0.8, 1.
constexpr double BRIGHTEN_STEP = 0.2;
constexpr double BACKGROUND_DARKNESS = 0.8;
constexpr double SKIP_MARGIN = 4;
// The reveal does not step past this character on its own; it holds there until the text is
// completed, as by a tap.
constexpr char32_t HALT_MARK = U'`';

bool has(const platform::XmlElement& speech, const char* attribute) {
    return speech.attribute(attribute).has_value();
}

std::string text(const platform::XmlElement& speech, const char* attribute) {
    return speech.attribute(attribute).value_or("");
}

// Callers ask has() first, so an attribute that is missing does not get here as an empty string.
std::int32_t numberOf(const platform::XmlElement& speech, const char* attribute) {
    return toInt32(parseNumber(text(speech, attribute)));
}

// One entry per code point, not per byte, so that textIndex and textAlphas count an accented
// letter once although UTF-8 stores it in two bytes.
std::u32string decode(const std::string& utf8) {
    std::u32string out;
    for (std::size_t pos = 0; pos < utf8.size();)
        out.push_back(pf::nextCodePoint(utf8, pos));
    return out;
}

// Each channel of the colour halved and rounded.
std::uint32_t halfTint(std::uint32_t colour) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        // A channel of 0xFF gives 127.5 and rounds to 128; the grey 0x666666 becomes 0x333333.
        const auto channel =
            static_cast<std::uint32_t>(std::lround(((colour >> shift) & 0xFF) * 0.5));
        out |= channel << shift;
    }
    return out;
}

// The base colour moved towards white by the brightness, channel by channel, truncated.
std::uint32_t brightened(std::uint32_t base, double brightness) {
    // The clamp keeps each channel within 0 to 255; a larger value would spill into the
    // neighbouring channel when shifted.
    const double b = std::clamp(brightness, 0.0, 1.0);
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        // With the base 0x333333 and brightness 0.2, a channel goes from 51 to 51 + 204 * 0.2 =
        // 91.8 and is stored as 91.
        const double channel = (base >> shift) & 0xFF;
        out |= static_cast<std::uint32_t>(channel + (255 - channel) * b) << shift;
    }
    return out;
}

// A bar takes half of its own colour and half of the hue.
pf::ColorTransform halfHueTint(std::int32_t hue) {
    return pf::ColorTransform::tint(static_cast<std::uint32_t>(hue) & 0xFFFFFF, 0.5);
}

// A side's robot, when the side has one made and it takes match commands; nothing is created here.
MatchRobot* robotOf(const std::shared_ptr<Character>& side) {
    return side ? side->robot() : nullptr;
}

} // namespace

DialogWindow::DialogWindow() : TimelineClip("DialogWindow") {
    stallTimer.addEventListener(pf::TimerEvent::TIMER, this, &DialogWindow::eventStallTimer);
    for (const char* name : {"playerText", "enemyText", "playerName", "enemyName"}) {
        if (auto field = child<pf::TextField>(name)) field->setText("");
    }
    currentSkipButton = pf::Library::create<ButtonClass>("skipButton");
    // Without its art the button stays null, and the methods that show, place or remove it then do
    // nothing.
    if (currentSkipButton) {
        currentSkipButton->setRollover(0x000000, 10, 2);
        currentSkipButton->addEventListener(ButtonClass::BUTTON_CLICK, this,
                                            &DialogWindow::eventClickSkip);
    }
    hurryUp = false;
    pf::runtime().stage().addEventListener(Startup::VISIBLE_AREA_CHANGED, this,
                                           &DialogWindow::placeSkipButton);
    setVisible(false);
    // The battle is dimmed from construction on; beginTween takes the dimming back to 0 when the
    // dialog closes.
    if (BattleScreen::CURRENT_GAME)
        BattleScreen::CURRENT_GAME->darkenBackgroundTo(BACKGROUND_DARKNESS);
}

DialogWindow::~DialogWindow() = default;

// Measured on the tap area, because the icon and the skip button are added to this clip and should
// not shift the places computed from the strip.
double DialogWindow::windowWidth() const {
    auto area = getChildByName("clickArea");
    return area ? area->width() : width();
}

std::vector<platform::XmlElement> DialogWindow::speeches() const {
    return dialogXML ? dialogXML.children("speech") : std::vector<platform::XmlElement>{};
}

// An index outside the list yields an empty element instead of reading past the end.
platform::XmlElement DialogWindow::speechAt(std::int32_t index) const {
    auto list = speeches();
    if (index < 0 || index >= static_cast<std::int32_t>(list.size())) return {};
    return list[static_cast<std::size_t>(index)];
}

std::string DialogWindow::sideOf(const platform::XmlElement& speech) const {
    const std::string speaker = text(speech, "speaker");
    auto player = Startup::getCurrentCharacter();
    // The speaker may be written as the player character's name or id. Anyone else, and everyone
    // while there is no current character, lands on the enemy side unless forceSide names a side;
    // other forceSide values are ignored.
    std::string side =
        player && (speaker == player->name || speaker == player->id) ? "player" : "enemy";
    const std::string forced = text(speech, "forceSide");
    if (forced == "player" || forced == "enemy") side = forced;
    return side;
}

// The player's strip rests at 0 and the opponent's against the right edge: a strip 500 wide in a
// container of 720 rests at 220.
double DialogWindow::placeOf(const std::string& side) const {
    return side == "player" ? 0 : containerWidth - windowWidth();
}

void DialogWindow::slideTo(double x, std::function<void()> done) {
    auto& tweens = pf::runtime().tweens();
    // A slide still running would otherwise finish later and run its own completion.
    tweens.killTweensOf(this);
    tweens.to(
        self<pf::DisplayObject>(), {{pf::TweenProperty::X, x}},
        {.seconds = SLIDE_SECONDS, .ease = pf::Ease::EaseOutQuint, .onComplete = std::move(done)});
}

void DialogWindow::beginDialog(const platform::XmlElement& dialog, double width) {
    dialogXML = dialog;
    containerWidth = width;
    auto list = speeches();
    if (list.empty()) {
        finishDialog();
        return;
    }
    currentDialogIndex = 0;
    setVisible(true);
    // The start position must be set before beginTween, which compares x() with the resting place
    // to decide whether to slide. A speaker written as "player" starts at the right edge, any
    // other just past the left one.
    setX(text(list.front(), "speaker") == "player" ? containerWidth : -windowWidth());
    setDialogHues(list.front());
    beginTween();
}

void DialogWindow::beginTween() {
    removeSkipButton();
    const auto count = static_cast<std::int32_t>(speeches().size());
    if (currentDialogIndex < count) {
        const platform::XmlElement speech = speechAt(currentDialogIndex);
        currentSpeaker = sideOf(speech);
        setDialogHues(speech);
        const double place = placeOf(currentSpeaker);
        // A stalled speech sends the strip 10 units past the edge opposite its resting place and
        // does not wait for that slide, so the stall is timed from now.
        if (has(speech, "stallTimer")) {
            slideTo(currentSpeaker == "player" ? containerWidth + 10 : -10 - windowWidth());
            startNextDialog();
        } else if (x() != place) {
            // The text waits for the strip to arrive, but the icon is swapped at once and travels
            // with it. updateIcon reads currentSpeaker, so that has to be set first.
            slideTo(place, [this] { startNextDialog(); });
            updateIcon(speech);
        } else {
            startNextDialog();
        }
        return;
    }
    if (BattleScreen::CURRENT_GAME) BattleScreen::CURRENT_GAME->darkenBackgroundTo(0);
    // No speech is left. A strip resting at 0 leaves to the right, one standing anywhere else
    // leaves to the left, and the completion event waits for the end of the slide.
    slideTo(x() != 0 ? -windowWidth() : containerWidth, [this] { finishDialog(); });
}

void DialogWindow::startNextDialog() {
    const platform::XmlElement speech = speechAt(currentDialogIndex);
    const struct {
        MatchRobot* robot;
        const char* animation;
        const char* matchStart;
    } sides[] = {
        {robotOf(BattleScreen::CURRENT_PLAYER), "playerAnimation", "playerMatchStartAnimation"},
        {robotOf(BattleScreen::CURRENT_ENEMY), "enemyAnimation", "enemyMatchStartAnimation"}};
    // Both robots are served whoever speaks, so one speech can animate the two sides together. A
    // side without a robot is skipped.
    for (const auto& side : sides) {
        if (!side.robot) continue;
        if (has(speech, side.animation))
            side.robot->runNextCommandInQueue(text(speech, side.animation), true);
        if (has(speech, side.matchStart))
            side.robot->setMatchStartAnimation(text(speech, side.matchStart));
    }
    if (has(speech, "backgroundAction")) {
        auto game = BattleScreen::current();
        if (game && game->backgroundContainer) {
            try {
                game->backgroundContainer->gotoAndPlay(text(speech, "backgroundAction"));
            } catch (const pf::LabelNotFound&) {
                // The arena has no such sequence; the speech goes on without it.
            }
        }
    }
    if (has(speech, "stallTimer")) {
        // The timer fires once per start, so it is reset before each reuse; a negative delay from
        // the dialog file counts as 0.
        stallTimer.reset();
        stallTimer.setDelay(std::max(0, numberOf(speech, "stallTimer")));
        stallTimer.start();
        return;
    }
    displayNextDialog();
}

// The reveal begins while the strip is still sliding back in, unlike an ordinary speech, whose
// text starts after the slide.
void DialogWindow::eventStallTimer() {
    stallTimer.stop();
    slideTo(placeOf(currentSpeaker));
    displayNextDialog();
}

void DialogWindow::displayNextDialog() {
    const platform::XmlElement speech = speechAt(currentDialogIndex);
    auto playerName = child<pf::TextField>("playerName");
    auto enemyName = child<pf::TextField>("enemyName");
    auto playerText = child<pf::TextField>("playerText");
    auto enemyText = child<pf::TextField>("enemyText");
    // Both sides are emptied, since the previous speech may have been on the other one.
    for (const auto& field : {playerName, enemyName, playerText, enemyText}) {
        if (field) field->setText("");
    }
    currentSpeaker = sideOf(speech);
    const bool playerSide = currentSpeaker == "player";
    currentTextBox = playerSide ? playerText : enemyText;
    currentNameBox = playerSide ? playerName : enemyName;
    updateIcon(speech);

    auto speaker = Startup::getCharacter(text(speech, "speaker"));
    std::int32_t& sideHue = playerSide ? playerHue : enemyHue;
    if (has(speech, "hue")) {
        sideHue = numberOf(speech, "hue");
    } else if (speaker) {
        sideHue = static_cast<std::int32_t>(speaker->speechHue);
    }
    textTargetColor = halfTint(static_cast<std::uint32_t>(playerHue) & 0xFFFFFF);
    setDialogHues(speech);

    // The rate is the number of frames per letter. At 0.25 the counter drops to -0.75 each frame
    // and takes four refills to rise above 0, so four letters appear; at 2 one letter appears
    // every second frame. The negated test also catches a rate that parses to NaN.
    dialogPace = has(speech, "rate") ? parseNumber(text(speech, "rate")) : DEFAULT_RATE;
    if (!(dialogPace > 0)) dialogPace = MIN_RATE;
    dialogPaceIndex = dialogPace;

    // The reveal stops as soon as its index reaches the end, so the padding gives the last real
    // letters time to light up: 48 spaces at four a frame last twelve frames, and a letter needs
    // five.
    const std::string said = speech.value() + std::string(TRAILING_SPACES, ' ');
    shownText_ = decode(said);
    textAlphas.assign(shownText_.size(), 0);
    textIndex = 0;
    if (currentNameBox) {
        // The name shown is the speech's label, else the known character's name, else the speaker
        // attribute as written.
        currentNameBox->setText(has(speech, "label") ? text(speech, "label")
                                : speaker            ? speaker->name
                                                     : text(speech, "speaker"));
    }
    if (currentTextBox) {
        currentTextBox->setText(said);
        // Hidden until the first setTextAlphas has coloured it, so the text does not show in its
        // old format for a frame.
        currentTextBox->setAlpha(0);
    }
    startReveal();
    armTaps(&DialogWindow::eventQuickCompleteDialog);
    // Advanced last, because everything above reads the current speech. From here on the index is
    // one ahead of the text on screen.
    ++currentDialogIndex;
}

void DialogWindow::setDialogHues(const platform::XmlElement& speech) {
    auto speaker = Startup::getCharacter(text(speech, "speaker"));
    // Both sides fall back to the speaker's own hue, or to grey for an unknown speaker, so a
    // speech without hue attributes colours the two bars alike.
    const auto fallback = speaker ? static_cast<std::int32_t>(speaker->speechHue) : FALLBACK_HUE;
    playerHue = has(speech, "playerHue") ? numberOf(speech, "playerHue") : fallback;
    enemyHue = has(speech, "enemyHue") ? numberOf(speech, "enemyHue") : fallback;
    if (auto bar = getChildByName("playerMainBar")) bar->setColorTransform(halfHueTint(playerHue));
    if (auto bar = getChildByName("enemyMainBar")) bar->setColorTransform(halfHueTint(enemyHue));
}

// A sliding speech comes through here twice, from beginTween and again from displayNextDialog, so
// the old icons are removed before the new one is added. An unknown speaker leaves the present
// icon in place.
void DialogWindow::updateIcon(const platform::XmlElement& speech) {
    auto speaker = Startup::getCharacter(text(speech, "speaker"));
    if (!speaker) return;
    if (Startup::CURRENT_DATA) Startup::CURRENT_DATA->saveData("ENCOUNTERED_" + speaker->id, true);
    speaker->hasBeenEncountered = true;

    const bool playerSide = currentSpeaker == "player";
    auto& icon = playerSide ? playerIcon : enemyIcon;
    // One icon at a time: once the strip has moved, the other side's would cover this side's text.
    for (const auto& shown : {playerIcon, enemyIcon}) {
        if (shown && shown->parent() == this) removeChild(shown.get());
    }
    icon = speaker->getCharacterIcon(text(speech, "customIcon"));
    if (!icon) return;
    // The icon must not take the mouse, or a tap on it would miss clickArea.
    icon->setMouseEnabled(false);
    if (auto* holder = dynamic_cast<pf::DisplayObjectContainer*>(icon.get())) {
        holder->setMouseChildren(false);
    }
    const double w = icon->width(), h = icon->height();
    if (playerSide) {
        if (auto field = getChildByName("playerText")) {
            icon->setPosition(field->x() - 1.25 * w, field->y() - h / 2);
        }
    } else if (auto field = getChildByName("enemyText")) {
        icon->setPosition(field->x() + field->width() + 0.75 * w,
                          field->y() + field->height() - w / 2);
        // The absolute value keeps the mirroring stable: an icon that arrives already flipped
        // stays flipped instead of turning back.
        icon->setScaleX(-std::abs(icon->scaleX()));
    }
    addChild(icon);
}

void DialogWindow::setTextAlphas() {
    if (!currentTextBox) return;
    pf::TextFormat format;
    format.color = textTargetColor;
    // The whole text gets the base colour first; the runs below then recolour only the revealed
    // part. With four letters at 0.4 followed by four at 0.2, the runs are 0 to 4 and 4 to 8, end
    // excluded.
    currentTextBox->setTextFormat(format);
    currentTextBox->setAlpha(1);
    const int revealed = std::min<int>(textIndex, static_cast<int>(textAlphas.size()));
    // Neighbours of one colour are styled as one run: most of the text is either fully lit or
    // not yet revealed.
    int runStart = 0;
    std::uint32_t runColour = 0;
    for (int i = 0; i < revealed; ++i) {
        double& brightness = textAlphas[static_cast<std::size_t>(i)];
        brightness = brightness < FULL_BRIGHTNESS ? brightness + BRIGHTEN_STEP : FULL_BRIGHTNESS;
        const std::uint32_t colour = brightened(textTargetColor, brightness);
        if (i > 0 && colour != runColour) {
            format.color = runColour;
            currentTextBox->setTextFormat(format, runStart, i);
            runStart = i;
        }
        runColour = colour;
    }
    // The loop styles a run only when the next colour begins, so the last run is still open here.
    if (revealed > 0) {
        format.color = runColour;
        currentTextBox->setTextFormat(format, runStart, revealed);
    }
}

void DialogWindow::eventDialogEnterFrame() {
    // Colours come before the index moves, so letters revealed in this frame are first lit in the
    // next one.
    setTextAlphas();
    dialogPaceIndex -= 1;
    if (hurryUp) {
        eventQuickCompleteDialog();
        return;
    }
    const auto length = static_cast<std::int32_t>(shownText_.size());
    while (dialogPaceIndex <= 0) {
        if (textIndex < length) {
            // On the halt mark the index stays put, but the counter is still refilled, which lets
            // the loop end.
            if (shownText_[static_cast<std::size_t>(textIndex)] != HALT_MARK) ++textIndex;
            dialogPaceIndex += dialogPace;
        } else {
            displaySkipButton();
            dialogPaceIndex = 1;
            stopReveal();
            armTaps(&DialogWindow::eventContinueDialog);
            return;
        }
    }
}

void DialogWindow::eventQuickCompleteDialog() {
    displaySkipButton();
    // Tested before textIndex is overwritten. A tap this early, within the first three frames at
    // the default rate (12 letters), also sets hurryUp, which completes later speeches on their
    // first frame.
    if (textIndex < HURRY_THRESHOLD) hurryUp = true;
    textIndex = static_cast<std::int32_t>(shownText_.size());
    std::fill(textAlphas.begin(), textAlphas.end(), 1.0);
    setTextAlphas();
    stopReveal();
    armTaps(&DialogWindow::eventContinueDialog);
}

void DialogWindow::eventContinueDialog() {
    removeSkipButton();
    // Disarmed before the slide, so a second tap on the way cannot advance the dialog again.
    disarmTaps();
    beginTween();
}

void DialogWindow::eventClickSkip() {
    // Moving the index to the end makes beginTween take its closing branch, so a skipped dialog
    // leaves and reports completion like a finished one.
    currentDialogIndex = static_cast<std::int32_t>(speeches().size());
    removeSkipButton();
    disarmTaps();
    stopReveal();
    stallTimer.stop();
    beginTween();
}

void DialogWindow::displaySkipButton() {
    if (!currentSkipButton) return;
    addChild(currentSkipButton);
    // Placed after being added, because placeSkipButton ignores a button that is not a child of
    // this window.
    placeSkipButton();
}

void DialogWindow::placeSkipButton() {
    if (!currentSkipButton || currentSkipButton->parent() != this) return;
    // At the visible area's bottom-right corner, wherever the window stands.
    const auto& r = Startup::DEVICE_RECT;
    // The window's own position is subtracted to turn stage coordinates into local ones. With a
    // visible area of 0 to 720, the window at 220 and a button 60 wide, x is 436, so the button
    // ends at 716, four short of the edge.
    currentSkipButton->setPosition(r.x + r.width - x() - currentSkipButton->width() - SKIP_MARGIN,
                                   r.y + r.height - y() - currentSkipButton->height() -
                                       SKIP_MARGIN);
}

void DialogWindow::removeSkipButton() {
    if (currentSkipButton && currentSkipButton->parent() == this)
        removeChild(currentSkipButton.get());
}

void DialogWindow::finishDialog() {
    // Hidden before the event goes out, so a listener sees the window as it will stay.
    setVisible(false);
    dispatchEvent(pf::Event(DIALOG_COMPLETE, true));
}

void DialogWindow::startReveal() {
    revealing_ = true;
    addEventListener(pf::Event::ENTER_FRAME, this, &DialogWindow::eventDialogEnterFrame);
}

void DialogWindow::stopReveal() {
    revealing_ = false;
    removeEventListener(pf::Event::ENTER_FRAME, this, &DialogWindow::eventDialogEnterFrame);
}

// At most one tap handler is armed at a time, so completing the text and going on cannot both
// answer one tap. tapHandler_ remembers which one to remove.
void DialogWindow::armTaps(void (DialogWindow::*handler)()) {
    disarmTaps();
    auto area = getChildByName("clickArea");
    if (!area) return;
    tapHandler_ = handler;
    area->addEventListener(pf::MouseEvent::CLICK, this, handler);
}

void DialogWindow::disarmTaps() {
    auto area = getChildByName("clickArea");
    if (area && tapHandler_) area->removeEventListener(pf::MouseEvent::CLICK, this, tapHandler_);
    tapHandler_ = nullptr;
}

} // namespace vz
