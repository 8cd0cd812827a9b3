#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vz {

class Mecha;

// One action of a robot's frame script. The robots' timelines are written as tables of
// {frame, actions} in this vocabulary and run by one interpreter (Mecha::runFrameActions).
struct ScriptAction {
    enum class Kind {
        Next,           // hand over to the queue; `text` is the fallback ("hero" for plain next)
        NextFlushing,   // empty the queue and play `text` as a state
        Jump,           // jump to the label `text` and play, bypassing the queue
        Stop,           // hold this frame
        Raise,          // dispatch the event `text` on the robot
        FireLabel,      // the label the next shot plays
        Explosion,      // an explosion1 at x in [x0, x1), y in [y0, y1)
        Flash,          // a full-screen flash of colour `text` at opacity x0
        Shake,          // a screen shake of strength x0
        Sound,          // play the registered sound `text`
        PartPlays,      // the part `part` plays from its label `text`
        PartStopsAt,    // the part `part` stops at its label `text`
        PartCalls,      // the part `part` runs its operation `text`
        State,          // set currentState to `text`
        TenPercentIdle, // one time in ten an idle variant "hero1".."heroN" (x0 = 2.99999
                        // or 3.99999)
        HeroChoose,     // "hero1" or "hero2" at even odds
        Call,           // a robot's own operation
    };
    Kind kind = Kind::Next;
    std::string text;
    std::string part;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool draws = true; // an explosion placed by two draws, or at (x0, y0)
    std::function<void(Mecha&)> call;
};

// The actions of one frame, run in order each time the playhead enters it.
struct FrameActions {
    int frame = 1;
    std::vector<ScriptAction> actions;
};

// A robot's frame scripts. A frame may appear in several rows; its actions run in row order.
using ScriptTable = std::vector<FrameActions>;

// Builders for the table rows.
namespace act {
ScriptAction next(std::string fallback = "hero");
ScriptAction nextFlushing(std::string label);
ScriptAction jump(std::string label);
ScriptAction stop();
ScriptAction raise(std::string event);
ScriptAction fireLabel(std::string label);
ScriptAction fireLabelDefault();
ScriptAction explosion(double x0, double x1, double y0, double y1);
ScriptAction explosionAt(double x, double y);
ScriptAction flash(std::string colour = "Red", double opacity = 1);
ScriptAction shake(double strength);
ScriptAction sound(std::string name);
ScriptAction partPlays(std::string part, std::string label);
ScriptAction partStopsAt(std::string part, std::string label);
ScriptAction partCalls(std::string part, std::string operation);
ScriptAction state(std::string name);
ScriptAction tenPercentIdle(double variants = 2.99999);
ScriptAction heroChoose();
// The twin's idle choice, which never varies.
ScriptAction twinHeroChoose();
ScriptAction call(std::function<void(Mecha&)> operation);
} // namespace act

// The idle choosers' draws, each from the uniform source in [0, 1).
// Ten per cent variant: none (plain next) when r > 0.1, else "hero" + ceil(s * m), at least 1.
std::string tenPercentIdleLabel(double r, double s, double m);
// Even variant: "hero" + floor(r * 1.99999999 + 1).
std::string heroChooseLabel(double r);

} // namespace vz
