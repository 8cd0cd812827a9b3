/*
 * Builds the frame tables of two robots from one set of shared rows, and moves one of them off
 * screen at the end of its victory. That movement starts and ends from the table: a row on frame
 * 797 attaches a listener that shifts the robot on each display frame, and the row on 856 detaches
 * it. The speeds live in the robot between those steps.
 */
#include "robots/DuruvuMecha.hpp"

#include "platform/movie_clip.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

enum class Pilot { Duruvu, MkII };

ScriptTable duruvuFamily(Pilot pilot) {
    using namespace act;
    const bool duruvu = pilot == Pilot::Duruvu;
    // Each use makes a new action for the same area, and each performance draws its own point
    // inside it.
    const auto wide = [] { return explosion(75, 475, 150, 500); };
    // The idle factor stays just under 3 so that the rounded-up product never passes 3: a draw of
    // 0.5 gives 1.499995 and so "hero2".
    ScriptTable rows = {
        {32, {tenPercentIdle(2.99999)}},
        {76, {next("hero")}},
        {104, {next("hero")}},
        {130, {next("hero")}},
        {171, {next("aim")}},
        {180, {raise("FIRE_WEAPON")}},
        {181, {raise("TARGET_HIT")}},
        {235, {next("hero")}},
        {237, {explosion(150, 450, 200, 400)}},
        {261, {next("hero")}},
        {317, {next("hero")}},
        {320, {explosion(275, 300, 300, 320)}},
        {321, {call(playPartDeaths)}},
        {324, {wide()}},
        {327, {wide()}},
        {333, {wide()}},
        {336, {wide()}},
        {346, {wide()}},
        {362, {wide()}},
        {378, {explosion(200, 300, 175, 225)}},
        {416, {stop()}},
        {419, {fireLabel("turbo_fire")}},
        {450, {next("turbo_aim")}},
        {461, {raise("FIRE_WEAPON")}},
        {462, {raise("TARGET_HIT")}},
        {520, {next("hero")}},
        {523, {fireLabel("gemini_fire")}},
        {555, {next("gemini_loop")}},
        {564, {raise("FIRE_WEAPON")}},
        // The Gemini Cannon lasts one shot.
        {565, {raise("TARGET_HIT"), fireLabelDefault()}},
        {603, {next("aim")}},
        {719, {next("victory_loop")}},
        {792, {sound("takeoffJets1")}},
    };
    // The flash and the return to aiming fall on different frames for each pilot, and both tables
    // halt on 856.
    if (duruvu) {
        rows.push_back({233, {raise("FIRE_SEQUENCE_DONE")}});
        rows.push_back({259, {raise("HIT_SEQUENCE_DONE")}});
        rows.push_back({663, {flash("Teal", 1)}});
        rows.push_back({667, {next("aim")}});
        // The cast is unchecked, so this table may only drive a DuruvuMecha, whose constructor
        // passes it to the base.
        rows.push_back({797, {call([](Mecha& m) { static_cast<DuruvuMecha&>(m).startFlyOut(); })}});
        // The listener goes on the same frame that halts the timeline, so the growing steps end
        // there too.
        rows.push_back(
            {856, {call([](Mecha& m) { static_cast<DuruvuMecha&>(m).endFlyOut(); }), stop()}});
    } else {
        rows.push_back({615, {flash("Red", 1)}});
        rows.push_back({631, {next("aim")}});
        rows.push_back({856, {stop()}});
    }
    return rows;
}

} // namespace

const ScriptTable& duruvuMechaScripts() {
    static const ScriptTable table = duruvuFamily(Pilot::Duruvu);
    return table;
}

const ScriptTable& sabinemkiiMechaScripts() {
    static const ScriptTable table = duruvuFamily(Pilot::MkII);
    return table;
}

void playPartDeaths(Mecha& robot) {
    for (int i = 0; i < robot.numChildren(); ++i) {
        auto* part = dynamic_cast<pf::MovieClip*>(robot.getChildAt(i).get());
        if (!part) continue;
        // Clips without the label stay frozen on this frame.
        part->gotoAndStop(1);
        if (part->hasLabel("deathFrame")) part->gotoAndPlay("deathFrame");
    }
}

DuruvuMecha::DuruvuMecha() : Mecha("duruvuMecha", duruvuMechaScripts()) {}

void DuruvuMecha::startFlyOut() {
    // Both speeds are set anew, so a repeated fly-out does not continue with the grown values of
    // the last one.
    deltaX = 0.6;
    deltaY = -0.05;
    addEventListener(pf::Event::ENTER_FRAME, this, &DuruvuMecha::eventFlyOut);
}

void DuruvuMecha::endFlyOut() {
    removeEventListener(pf::Event::ENTER_FRAME, this, &DuruvuMecha::eventFlyOut);
}

void DuruvuMecha::eventFlyOut() {
    // The move comes before the speed change, so the first step is exactly 0.6 right and 0.05 up,
    // the second 0.6504 right and 0.08 up.
    setX(x() + deltaX);
    setY(y() + deltaY);
    deltaX *= 1.084;
    deltaY -= 0.03;
}

} // namespace vz
