/*
 * Holds the frame script tables of five robots, which say what runs on which frame of the
 * timeline. Three of them come from one shared set of rows, built with a frame offset and then
 * extended; the other two are written out in full. Each table is a local static, built on its
 * first request and returned by reference, so callers may keep its address for the life of the
 * program.
 */
#include "robots/VadodoMecha.hpp"

namespace vz {

namespace {

// The family's rows from the aim hand-over on, at Vadodo's frames; the Devil plays them six
// frames earlier.
ScriptTable vadodoFamilyRows(int offset) {
    using namespace act;
    // Frames are written as Vadodo's and moved earlier by the offset: at(88) stays 88 with offset
    // 0 and becomes 82 with the Devil's 6.
    const auto at = [offset](int frame) { return frame - offset; };
    const auto blast = [] { return explosion(150, 450, 150, 350); };
    return {
        {at(88), {next("aim")}},
        {at(102), {raise("FIRE_WEAPON")}},
        {at(103), {raise("TARGET_HIT")}},
        {at(151), {next()}},
        {at(153), {blast()}},
        {at(155), {blast()}},
        {at(188), {next("hero")}},
        {at(232), {jump("hero")}},
        {at(236), {blast()}},
        {at(239), {blast()}},
        {at(242), {blast()}},
        {at(248), {explosion(200, 500, 200, 400)}},
        {at(252), {explosion(250, 550, 250, 450)}},
        {at(258), {explosion(500, 800, 500, 700)}},
        {at(260), {explosion(500, 800, 500, 700)}},
        {at(320), {stop()}},
        {at(403), {next("aim")}},
        {at(454), {next("spike_loop")}},
        {at(456), {fireLabel("nourish_fire")}},
        {at(557), {next("nourish_loop")}},
        {at(558), {raise("FIRE_WEAPON")}},
        {at(609), {next("")}},
        {at(666), {next("victory_loop")}},
        {at(723), {stop()}},
    };
}

ScriptTable withIdleRow(ScriptTable rows) {
    // The idle row stands at frame 56 for the whole family, so it goes in after the shift; written
    // with at() it would land on 50 for the Devil.
    rows.insert(rows.begin(), {56, {act::next()}});
    return rows;
}

} // namespace

const ScriptTable& gideondebugMechaScripts() {
    static const ScriptTable table = withIdleRow(vadodoFamilyRows(0));
    return table;
}

const ScriptTable& vadodoMechaScripts() {
    static const ScriptTable table = [] {
        // Copied, so that the extra row below reaches Vadodo alone and the table of gideondebug
        // stays as it is.
        ScriptTable rows = gideondebugMechaScripts();
        rows.push_back({812, {act::next("zezazur_loop")}});
        return rows;
    }();
    return table;
}

const ScriptTable& devilMechaScripts() {
    static const ScriptTable table = [] {
        ScriptTable rows = withIdleRow(vadodoFamilyRows(6));
        // These frames are already the Devil's own and are not shifted. They are appended behind
        // the last family row, which lies at 717 for the Devil, so the table is not in frame
        // order.
        rows.push_back({143, {act::raise("FIRE_SEQUENCE_DONE")}});
        rows.push_back({180, {act::raise("HIT_SEQUENCE_DONE")}});
        rows.push_back({601, {act::raise("FIRE_SEQUENCE_DONE")}});
        return rows;
    }();
    return table;
}

const ScriptTable& rudodarodaMechaScripts() {
    using namespace act;
    // The shot is raised one frame ahead of its hit, at 66 and 67, and the end of the fire
    // sequence follows at 83, two frames before the queue moves on.
    static const ScriptTable table = {
        {22, {next()}},
        {60, {next("aim")}},
        {66, {raise("FIRE_WEAPON")}},
        {67, {raise("TARGET_HIT")}},
        {83, {raise("FIRE_SEQUENCE_DONE")}},
        {85, {next()}},
        {88, {explosion(50, 250, -300, 50)}},
        {99, {raise("HIT_SEQUENCE_DONE")}},
        {101, {next()}},
        {123, {next()}},
        {130, {explosion(50, 250, -300, 50)}},
        {167, {stop()}},
        {201, {next("victory_loop")}},
        {219, {stop()}},
    };
    return table;
}

const ScriptTable& viviMechaScripts() {
    using namespace act;
    const auto high = [] { return explosion(-350, -50, -650, -450); };
    // Row 240 tells the booster to close before it raises the shot, and row 632 opens it again.
    // ViviBooster plays nothing when it is already in the state asked for, so a second pass over
    // 240 does not replay the closing.
    static const ScriptTable table = {
        {76, {next()}},
        {80, {partPlays("backFist", "hand_open")}},
        {166, {next("aim")}},
        {177, {raise("FIRE_WEAPON")}},
        {178, {raise("TARGET_HIT")}},
        {200, {partPlays("backFist", "flutter")}},
        {206, {next("attack_recovery")}},
        {240, {partCalls("forearm", "closeBooster"), raise("FIRE_WEAPON")}},
        {241, {raise("TARGET_HIT")}},
        {259, {partPlays("backFist", "flutter")}},
        {355, {next("hero")}},
        {356, {partPlays("backFist", "pop_open")}},
        {358, {high()}},
        {385, {partPlays("backFist", "hand_close")}},
        {387, {next("hero")}},
        {482, {partPlays("backFist", "point_start")}},
        {533, {partPlays("backFist", "point_end")}},
        {562, {next("hero")}},
        {564, {partPlays("backFist", "pop_open")}},
        {565, {high()}},
        {567, {high()}},
        {570, {high()}},
        {581, {explosion(-350, -50, -600, -400)}},
        {595, {explosion(-350, -50, -400, -200)}},
        {613, {explosion(-350, -50, 200, 400)}},
        {616, {explosion(-350, -50, 300, 500)}},
        {618, {explosion(-350, -50, 300, 500)}},
        {630, {stop()}},
        // The booster opens before the fire label changes and the queue moves on.
        {632,
         {partCalls("forearm", "openBooster"), fireLabel("nitro_fire"),
          partPlays("backFist", "hand_close"), next("aim")}},
        {642, {fireLabel("armor_fire")}},
        {715, {next("power_armor_aim")}},
        {727, {raise("FIRE_WEAPON")}},
        {728, {raise("TARGET_HIT")}},
        {750, {partPlays("backFist", "flutter")}},
        {834, {next("armor_hero")}},
        {909, {next("armor_hero")}},
        {912, {partPlays("backFist", "hand_open")}},
        {970, {partPlays("backFist", "hand_close")}},
        {998, {next("aim")}},
        {1044, {partPlays("backFist", "point_start")}},
        {1184, {next("victory_loop")}},
        {1186, {partPlays("backFist", "flutter")}},
        {1216, {sound("takeoffJets1")}},
        {1313, {stop()}},
    };
    return table;
}

} // namespace vz
