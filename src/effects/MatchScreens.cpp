/*
 * Gives the match clips their behaviour through scripts tied to frame numbers, which stop the
 * clip, fill in text, raise events or take the clip off its parent. Child fields and buttons are
 * looked up by name when a script runs, and an absent one is skipped. Once the clips are
 * registered they can be created by name, and their owner plays labels and listens for the events.
 */
#include "effects/MatchScreens.hpp"

#include "effects/OneShotClip.hpp"
#include "platform/event.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"
#include "ui/ButtonClass.hpp"
#include "ui/SquareButton.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t CONFIRM = 0x00FF00;
constexpr double TITLE_OFFSET = 8;

// Returns null when the child is absent or is not a container, so callers test the result.
std::shared_ptr<pf::DisplayObjectContainer> holder(const pf::DisplayObjectContainer& clip,
                                                   const std::string& name) {
    return std::dynamic_pointer_cast<pf::DisplayObjectContainer>(clip.getChildByName(name));
}

void deafen(pf::DisplayObjectContainer& clip) {
    clip.setMouseEnabled(false);
    clip.setMouseChildren(false);
}

} // namespace

void setEndGameText(pf::DisplayObjectContainer& screen, const std::string& text) {
    auto texts = holder(screen, "endGameText");
    if (!texts) return;
    for (const char* field : {"displayText", "displayTextShadow"}) {
        if (auto shown = std::dynamic_pointer_cast<pf::TextField>(texts->getChildByName(field))) {
            shown->setText(text);
        }
    }
}

BeginMatchScreen::BeginMatchScreen() : TimelineClip("beginMatchScreen") {
    addFrameScript(HOLD_FRAME, [this] { stop(); });
    addFrameScript(FIGHT_FRAME, [this] { setEndGameText(*this, FIGHT); });
    addFrameScript(END_FRAME, [this] {
        stop();
        // The event must go out before the clip leaves its parent: a bubbling event climbs through
        // the parents, and after the removal those ancestors would not hear it.
        dispatchEvent(pf::Event("BEGIN_MATCH", true));
        leaveParent(*this);
    });
}

EndMatchScreen::EndMatchScreen() : TimelineClip("endMatchScreen") {
    addFrameScript(SETUP_FRAME, [this] {
        if (auto button =
                std::dynamic_pointer_cast<SquareButton>(getChildByName("continueButton"))) {
            button->setup("CONTINUE", "", CONFIRM, "check", TITLE_OFFSET);
        }
    });
    // The button is captioned at frame 93 but armed only here, at 113, so a click in the twenty
    // frames between raises nothing.
    addFrameScript(HOLD_FRAME, [this] {
        stop();
        if (auto button = getChildByName("continueButton")) {
            button->addEventListener(ButtonClass::BUTTON_CLICK, this,
                                     &EndMatchScreen::eventContinue);
        }
    });
}

void EndMatchScreen::eventContinue() {
    // The listener goes before the event is raised, so a second click, even one made while
    // END_MATCH is being handled, cannot raise it again.
    if (auto button = getChildByName("continueButton")) {
        button->removeEventListener(ButtonClass::BUTTON_CLICK, this,
                                    &EndMatchScreen::eventContinue);
    }
    dispatchEvent(pf::Event(END_MATCH));
}

ThoughtIcon::ThoughtIcon() : TimelineClip("thoughtIcon") {
    addFrameScript(HOLD_FRAME, [this] { stop(); });
    // Each ending needs its own stop; without the one at 81 the playhead could run on into the
    // frames of the other ending.
    for (int end : {FOUND_END, NONE_END}) {
        addFrameScript(end, [this] {
            stop();
            leaveParent(*this);
        });
    }
}

ForfeitNotifier::ForfeitNotifier() : TimelineClip("forfeitNotifier") {
    addFrameScript(1, [this] {
        deafen(*this);
        // The caption sits two levels down: titleText is a container and coreText the field inside
        // it.
        if (auto title = holder(*this, "titleText")) {
            if (auto core =
                    std::dynamic_pointer_cast<pf::TextField>(title->getChildByName("coreText"))) {
                core->setText(TITLE);
            }
        }
    });
    addFrameScript(LAST_FRAME, [this] {
        stop();
        leaveParent(*this);
    });
}

void defineMatchScreens() {
    pf::Library::define("beginMatchScreen", [] { return std::make_shared<BeginMatchScreen>(); });
    pf::Library::define("endMatchScreen", [] { return std::make_shared<EndMatchScreen>(); });
    pf::Library::define("thoughtIcon", [] { return std::make_shared<ThoughtIcon>(); });
    pf::Library::define("forfeitNotifier", [] { return std::make_shared<ForfeitNotifier>(); });
}

} // namespace vz
