/*
 * Gives Zanwu's robot its frame scripts and the two effects that they start, the fast pulse and
 * the death flash. One table serves every robot of the class, so these actions receive the robot
 * as a Mecha when they run and cast it back to ZanwuMecha. The cast is unchecked, so the table
 * must not be given to a robot of another class.
 */
#include "robots/ZanwuMecha.hpp"

namespace vz {

namespace {

ScriptAction pulse(bool on) {
    return act::call([on](Mecha& m) { static_cast<ZanwuMecha&>(m).setFastPulse(on); });
}

} // namespace

ZanwuMecha::ZanwuMecha() : Mecha("zanwuMecha", scripts()) {}

const ScriptTable& ZanwuMecha::scripts() {
    using namespace act;
    const auto deathFlash = call([](Mecha& m) { static_cast<ZanwuMecha&>(m).startDeathFlash(); });
    // Each FIRE_WEAPON is followed by TARGET_HIT on the next frame. The guns hand over to each
    // other: after the shot at 606 the rows name autofire_fire_2 and autofire_aim_2, and after the
    // one at 694 row 710 names autofire_aim_1.
    static const ScriptTable table = {
        {6, {pulse(false)}},
        {70, {next("hero")}},
        {175, {next("aim")}},
        {179, {raise("FIRE_WEAPON")}},
        {180, {raise("TARGET_HIT")}},
        {181, {pulse(false)}},
        {231, {raise("FIRE_SEQUENCE_DONE")}},
        {233, {next("hero")}},
        {236, {explosion(200, 800, 300, 700)}},
        {263, {raise("HIT_SEQUENCE_DONE")}},
        {265, {next("hero")}},
        {321, {next("hero")}},
        {323, {deathFlash, explosion(200, 800, 300, 700)}},
        {337, {explosion(100, 700, 400, 800)}},
        {346, {explosion(200, 800, 450, 850)}},
        {359, {explosion(600, 1200, 900, 1900)}},
        {360, {explosion(600, 1200, 900, 1900)}},
        {361, {explosion(600, 1200, 900, 1900)}},
        {362, {explosion(600, 1200, 900, 1900)}},
        {363, {explosion(600, 1200, 900, 1900)}},
        {440, {act::stop()}},
        {443, {fireLabel("confiscate_fire")}},
        {496, {next("confiscate_loop")}},
        {498, {raise("FIRE_WEAPON")}},
        {499, {raise("TARGET_HIT")}},
        {546, {next("hero")}},
        {549, {fireLabel("autofire_fire_1")}},
        {553, {fireLabel("autofire_fire_1")}},
        {603, {next("autofire_aim_1")}},
        {606, {raise("FIRE_WEAPON")}},
        {607, {raise("TARGET_HIT")}},
        {608, {fireLabel("autofire_fire_2")}},
        {619, {next("autofire_aim_2")}},
        {620, {fireLabel("autofire_fire_2")}},
        {692, {next("autofire_aim_2")}},
        {694, {raise("FIRE_WEAPON")}},
        {695, {raise("TARGET_HIT")}},
        {710, {next("autofire_aim_1")}},
        {761, {pulse(true)}},
        {777, {next("aim")}},
        {837, {next("victory_loop")}},
        {856, {sound("takeoffJets1")}},
        {939, {act::stop()}},
    };
    return table;
}

void ZanwuMecha::setFastPulse(bool on) {
    // The vz:: is needed: inside the class the plain name finds this one-argument member first,
    // which hides the free function.
    vz::setFastPulse(*this, on);
}

} // namespace vz
