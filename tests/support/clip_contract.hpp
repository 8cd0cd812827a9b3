#pragma once

#include "platform/movie_clip.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vz::test {

// What the code expects of one clip class's timeline. A family's contract test is a table of
// these, each checked with checkClipContract.
struct ClipContract {
    std::string className; // made with Library::create unless `make` is given
    std::function<std::shared_ptr<platform::MovieClip>()> make;
    std::vector<std::string> labels;     // must exist
    std::vector<std::string> fireLabels; // each raises fireEvent exactly once before handing over
    std::string fireEvent = "FIRE_WEAPON";
    int lastScriptedFrame = 0; // the clip must be at least this long
    // Labels the code only stops at (style or pose frames): not played through.
    std::vector<std::string> poseLabels;
    // Labels whose segment runs on into frame 1 on purpose.
    std::vector<std::string> mayRunIntoFrameOne;
    // Run on every fresh instance before it is played (set the state the code would set).
    std::function<void(platform::MovieClip&)> prepare;
};

// Builds the clip headless in a runtime of its own (current while the check runs, so objects of
// another runtime must not be destroyed meanwhile) and plays it from frame 1 and from each of its
// labels, one fresh instance each time, until the playhead hands over (a jump), stops, is taken
// off its parent or runs into frame 1. Answers one line per breach, none when the contract holds:
// - a label the code names is missing;
// - a fire label raises the fire event other than exactly once before it hands over;
// - a label sits on its own hand-over frame (its segment jumps away on the frame it starts), or a
//   hand-over jumps to the frame it stands on, which does nothing and lets the playhead run on;
// - the clip is shorter than its last scripted frame (the contract's, or the last code script a
//   timeline clip was given);
// - a segment runs into frame 1 by wrapping past the last frame;
// - a script throws while the clip plays.
std::vector<std::string> checkClipContract(const ClipContract& contract);

} // namespace vz::test
