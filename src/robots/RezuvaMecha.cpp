/*
 * Runs the Rezuva robot's timeline and the two particle streams that accompany it. Frame scripts
 * call showBuddies, which subscribes or unsubscribes one per-frame handler for each stream. While
 * subscribed, a handler works out its stream's centre from the clock, and emit puts new particles
 * there.
 */
#include "robots/RezuvaMecha.hpp"

#include "platform/library.hpp"
#include "platform/runtime.hpp"

#include <cmath>

namespace vz {

namespace pf = vz::platform;

namespace {

RezuvaMecha& rezuva(Mecha& robot) {
    // The cast is unchecked, so this table may run only on a RezuvaMecha.
    return static_cast<RezuvaMecha&>(robot);
}

ScriptAction buddies(bool foo, bool bar) {
    return act::call([foo, bar](Mecha& m) { rezuva(m).showBuddies(foo, bar); });
}

} // namespace

const ScriptTable& rezuvaMechaScripts() {
    using namespace act;
    const auto high = [] { return explosion(-300, 0, -1000, -600); };
    // Built once and shared by all robots of the class, which works because the actions take the
    // robot as an argument and hold none.
    static const ScriptTable table = {
        {1, {buddies(false, false)}},
        {11, {tenPercentIdle(3.99999)}},
        {32, {next()}},
        {65, {next()}},
        {74, {next()}},
        {107, {next()}},
        {137, {next()}},
        {162, {next("aim")}},
        {165, {raise("FIRE_WEAPON")}},
        {166, {raise("TARGET_HIT")}},
        {198, {next()}},
        {199, {high()}},
        {219, {next()}},
        {259, {next()}},
        {296, {high()}},
        {297, {high()}},
        {298, {high()}},
        {299, {high()}},
        {300, {high()}},
        {301, {high()}},
        {329, {explosion(200, 500, -600, -400)}},
        {331, {explosion(200, 500, -600, -400)}},
        {402, {stop()}},
        {406, {buddies(false, true)}},
        {480, {shake(10)}},
        {543, {next("hero_aim")}},
        {546, {buddies(true, false)}},
        {567, {flash("Green", 1)}},
        {603, {next("aim")}},
        {661, {buddies(true, true)}},
        {709, {next("victory_loop")}},
        {745, {buddies(false, false)}},
        {748, {sound("teleport")}},
        {761, {flash("White", 1)}},
        {763, {stop()}},
        {766, {call([](Mecha& m) { rezuva(m).killBuddies = true; })}},
        {785, {call([](Mecha& m) {
             // The nested run catches its own errors, so a failing flash still lets showBuddies
             // follow.
             if (rezuva(m).killBuddies) m.runFrameActions({act::flash("Yellow", 1)});
             rezuva(m).showBuddies(true, true);
         })}},
        {849, {buddies(true, true)}},
        {858, {next("hero_buddies")}},
    };
    return table;
}

RezuvaMecha::RezuvaMecha() : Mecha("rezuvaMecha", rezuvaMechaScripts()) {}

void RezuvaMecha::showBuddies(bool foo, bool bar) {
    // Setting killBuddies stops nothing by itself; the next call here does. Once frame 766 has set
    // it, the (true, true) of frame 785 turns both streams off.
    if (killBuddies) foo = bar = false;
    if (foo) {
        addEventListener(pf::Event::ENTER_FRAME, this, &RezuvaMecha::eventFoo);
    } else {
        removeEventListener(pf::Event::ENTER_FRAME, this, &RezuvaMecha::eventFoo);
    }
    if (bar) {
        addEventListener(pf::Event::ENTER_FRAME, this, &RezuvaMecha::eventBar);
    } else {
        removeEventListener(pf::Event::ENTER_FRAME, this, &RezuvaMecha::eventBar);
    }
}

pf::Point RezuvaMecha::fooCentre(double t) {
    // The angles are in radians, so x repeats about every 7.1 s and y about every 7.8 s; the
    // unequal periods keep the path from settling into one ellipse. At t = 0 the centre is (-150,
    // -1050).
    return {-200 + 50 * std::cos(t / 1129), -1050 + 50 * std::sin(t / 1237)};
}

pf::Point RezuvaMecha::barCentre(double t) {
    return {50 * std::cos(t / 1141), -1050 + 50 * std::sin(t / 1263)};
}

void RezuvaMecha::eventFoo() {
    emit(fooCentre(pf::runtime().now()), "fooCloud", "fooLine", "fooEyes");
}

void RezuvaMecha::eventBar() {
    emit(barCentre(pf::runtime().now()), "barCloud", "barLine", "barEyes");
}

void RezuvaMecha::emit(pf::Point centre, const char* cloud, const char* line, const char* eyes) {
    auto place = [&](const char* kind) {
        if (auto particle = pf::Library::create(kind)) {
            particle->setPosition(centre.x, centre.y);
            addChild(particle);
        }
    };
    // About three frames in ten add a cloud, and it goes in first so that the line and eyes lie
    // above it.
    if (pf::runtime().random() < 0.3) place(cloud);
    place(line);
    place(eyes);
}

} // namespace vz
