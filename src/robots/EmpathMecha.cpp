/*
 * Drives a robot whose armour comes off as it is hit. The frame table triggers partial damage,
 * explosions and wing and lens animations, while takeDamage walks the display tree and starts the
 * shedding clips. A flag records that everything has been shed; it blocks further damage until the
 * timeline passes frame 1 again.
 */
#include "robots/EmpathMecha.hpp"

#include "platform/movie_clip.hpp"
#include "platform/runtime.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

// The cast is unchecked, so the table is valid only for an EmpathMecha.
EmpathMecha& empath(Mecha& robot) {
    return static_cast<EmpathMecha&>(robot);
}

} // namespace

const ScriptTable& empathMechaScripts() {
    using namespace act;
    const auto blast = [] { return explosion(500, 750, 200, 700); };
    // Frames 318, 321 and 324 each start a different lens label and then jump to the same
    // "specialAttack", so three attacks share one body sequence.
    static const ScriptTable table = {
        {1, {call([](Mecha& m) { empath(m).hasShedAll = false; })}},
        {58, {next()}},
        {105, {next("aim")}},
        {108, {partStopsAt("lens", "hero"), raise("FIRE_WEAPON")}},
        {109, {raise("TARGET_HIT")}},
        {152, {raise("FIRE_SEQUENCE_DONE")}},
        {154, {next()}},
        {159, {call([](Mecha& m) { empath(m).takeDamage(); }), blast()}},
        {190, {raise("HIT_SEQUENCE_DONE")}},
        {192, {next()}},
        {209, {partStopsAt("lens", "hero")}},
        {232, {next()}},
        {238,
         {partPlays("backWing", "die"), partPlays("frontWing", "die"), partPlays("lens", "die"),
          blast()}},
        {242, {blast()}},
        {244, {blast()}},
        {246, {blast()}},
        {249, {blast()}},
        {252, {blast()}},
        {256, {blast()}},
        {313, {stop()}},
        {318, {partPlays("lens", "Seg Fault"), jump("specialAttack")}},
        {321, {partPlays("lens", "Sentinel"), jump("specialAttack")}},
        {324, {partPlays("lens", "Overload"), jump("specialAttack")}},
        {378, {next()}},
        {439, {next("victory_loop")}},
    };
    return table;
}

EmpathMecha::EmpathMecha() : Mecha("empathMecha", empathMechaScripts()) {}

void EmpathMecha::takeDamage(pf::DisplayObject& target, bool total) {
    // Nested calls test this too, which is why the flag is set only after the whole walk.
    if (hasShedAll) return;
    auto* holder = dynamic_cast<pf::DisplayObjectContainer*>(&target);
    if (!holder) return;
    // Shedding may add or remove children, so the count is read at every step.
    for (int i = 0; i < holder->numChildren(); ++i) {
        // Holding the pointer keeps the child usable if shedding removes it from its holder.
        pf::DisplayObjectPtr child = holder->getChildAt(i);
        auto* clip = dynamic_cast<pf::MovieClip*>(child.get());
        if (!clip) continue;
        if (clip->property(GO_DEEPER) == "true") {
            // The container itself is passed over; only the clips inside it are played.
            takeDamage(*clip, total);
        } else if (total) {
            if (clip->hasLabel("shedAll")) {
                clip->gotoAndPlay("shedAll");
            } else {
                clip->play();
            }
        } else if (pf::runtime().random() < 0.2) {
            clip->play();
        }
    }
    // Only a call on the whole robot ends here; total damage to a part leaves the flag alone.
    if (total && &target == this) {
        for (const char* wing : {"frontWing", "backWing"}) {
            if (auto* part = partClip(wing); part && part->hasLabel("mechaHero"))
                part->gotoAndPlay("mechaHero");
        }
        hasShedAll = true;
    }
}

} // namespace vz
