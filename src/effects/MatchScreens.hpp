#pragma once

#include "art/TimelineClip.hpp"

#include <string>

namespace vz {

// The match start banner: holds at HOLD_FRAME until its label "continue" is played, writes
// "FIGHT!" on the next frame, and at END_FRAME stops, raises "BEGIN_MATCH" (bubbling) and leaves
// its parent.
class BeginMatchScreen : public art::TimelineClip {
public:
    static constexpr int HOLD_FRAME = 24, FIGHT_FRAME = 25, END_FRAME = 92;
    static inline const std::string FIGHT = "FIGHT!";
    BeginMatchScreen();
};

// The end-of-match panel: at SETUP_FRAME it captions its continue button, at HOLD_FRAME it stops
// and arms the button, whose first click raises "END_MATCH" (not bubbling) and disarms it.
class EndMatchScreen : public art::TimelineClip {
public:
    static constexpr int SETUP_FRAME = 93, HOLD_FRAME = 113;
    static inline const std::string END_MATCH = "END_MATCH";
    EndMatchScreen();

private:
    void eventContinue();
};

// The computer's thought bubble, reused every computer turn: "enter" holds at HOLD_FRAME;
// "foundWord" and "noWord" play its ending, after which it leaves its parent.
class ThoughtIcon : public art::TimelineClip {
public:
    static constexpr int HOLD_FRAME = 50, FOUND_END = 81, NONE_END = 112;
    ThoughtIcon();
};

// The self-destruct banner of an online forfeit: deaf to the pointer, captioned on its first
// frame, gone at its last.
class ForfeitNotifier : public art::TimelineClip {
public:
    static constexpr int LAST_FRAME = 102;
    static inline const std::string TITLE = "SELF-DESTRUCT";
    ForfeitNotifier();
};

// Writes the same text into a holder's displayText and displayTextShadow fields.
void setEndGameText(platform::DisplayObjectContainer& screen, const std::string& text);

// Registers the match screens' code classes under their clip names.
void defineMatchScreens();

} // namespace vz
