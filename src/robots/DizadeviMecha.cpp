/*
 * Builds the tables that tell a robot which actions to perform on which timeline frame. Two of
 * them come from one builder that varies shared rows by model, and the third is written out
 * because its frames lie elsewhere. Each is built on the first request and then kept, so callers
 * share one table by reference. The steam function is reached through the table's own call
 * actions.
 */
#include "robots/DizadeviMecha.hpp"

#include "platform/library.hpp"
#include "robots/Mecha.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

enum class Model { Dizadevi, EP };

ScriptTable dizadeviFamily(Model model) {
    using namespace act;
    // Chooses the actions of frames 972 and 1038: the full model flashes yellow and passes
    // "hero_aim" to the queue, the other fires and passes no label.
    const bool full = model == Model::Dizadevi;
    // Only the area is fixed here. The point is drawn when the action is performed, so the rows on
    // 617 to 621 burst in different places.
    const auto low = [] { return explosion(50, 250, 0, 200); };
    ScriptTable rows = {
        {62, {heroChoose()}},
        {120, {heroChoose()}},
        {179, {heroChoose()}},
        {270, {next("aim")}},
        {288, {raise("FIRE_WEAPON")}},
        {289, {raise("TARGET_HIT")}},
        {412, {heroChoose()}},
        {414, {low()}},
        {474, {heroChoose()}},
        {596, {heroChoose()}},
        {617, {low()}},
        {618, {low()}},
        {619, {low()}},
        {620, {low()}},
        {621, {low()}},
        {656, {low()}},
        {687, {explosion(-100, 100, 50, 250)}},
        {688, {explosion(-100, 100, 50, 250)}},
        {702, {explosion(-250, -50, 100, 300)}},
        {703, {explosion(-250, -50, 100, 300)}},
        {738, {stop()}},
        {841, {next("aim")}},
        {929, {next("aim")}},
        {972, {full ? flash("Yellow", 1) : raise("FIRE_WEAPON")}},
        {1038, {full ? next("hero_aim") : next()}},
        {1102, {next("victory_loop")}},
        {1171, {stop()}},
    };
    // The rows below are appended after frame 1171 and start again at 410, so the full table is
    // not sorted by frame. No frame occurs in both parts.
    if (!full) return rows;
    // This event and the one on 472 come two frames before the idle choices on 412 and 474.
    rows.push_back({410, {raise("FIRE_SEQUENCE_DONE")}});
    rows.push_back({472, {raise("HIT_SEQUENCE_DONE")}});
    rows.push_back({772, {flash("Purple", 1)}});
    rows.push_back({1233, {next("intro1loop")}});
    rows.push_back({1291, {next("intro1loop")}});
    // 49 frames with six bursts each add 294 bursts in one pass.
    for (int frame = 1317; frame <= 1365; ++frame)
        rows.push_back({frame, {call(addSteam)}});
    rows.push_back({1465, {next("intro2loop")}});
    for (int frame = 1489; frame <= 1494; ++frame)
        rows.push_back({frame, {call(addSteam)}});
    rows.push_back({1523, {next()}});
    return rows;
}

} // namespace

const ScriptTable& dizadeviMechaScripts() {
    static const ScriptTable table = dizadeviFamily(Model::Dizadevi);
    return table;
}

const ScriptTable& theobardepMechaScripts() {
    static const ScriptTable table = dizadeviFamily(Model::EP);
    return table;
}

const ScriptTable& theodoubleMechaScripts() {
    using namespace act;
    // The twin's choice is a plain next("hero"), so it uses up no random number.
    static const ScriptTable table = {
        {51, {twinHeroChoose()}},  {109, {twinHeroChoose()}},      {168, {twinHeroChoose()}},
        {231, {next("aim")}},      {249, {raise("FIRE_WEAPON")}},  {250, {raise("TARGET_HIT")}},
        {373, {twinHeroChoose()}}, {435, {twinHeroChoose()}},      {557, {twinHeroChoose()}},
        {699, {stop()}},           {802, {next("aim")}},           {890, {next("aim")}},
        {999, {next()}},           {1063, {next("victory_loop")}}, {1170, {stop()}},
    };
    return table;
}

void addSteam(Mecha& robot) {
    for (int round = 0; round < 3; ++round) {
        // With the sides as the inner loop the bursts alternate; swapping the loops would add
        // three on the left before the first on the right.
        for (double x : {50.0, 200.0}) {
            auto burst = pf::Library::create("steamBurst");
            if (!burst) return;
            burst->setPosition(x, 450);
            robot.addChild(burst);
        }
    }
}

} // namespace vz
