/*
 * Builds one timeline script in two variants, for Zavizoda's own robot and for its dark twin, and
 * handles the trophies that only the first one wears. Scripts reach into child clips by name, and
 * the hand and trophy lookups throw when a part is missing. Frame one hides the portal and, on
 * Zavizoda's own robot, the trophies too. setSpecial shows the chosen trophies again, so it has to
 * come after that script has run for them to stay visible.
 */
#include "robots/ZavizodaMecha.hpp"

#include "platform/runtime.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

ScriptAction hands(const std::string& label) {
    return act::call([label](Mecha& m) {
        for (const char* hand : {"nearHand", "farHand"}) {
            auto clip = m.child<pf::MovieClip>(hand);
            if (!clip) throw std::runtime_error(std::string("the robot has no part ") + hand);
            clip->gotoAndPlay(label);
        }
    });
}

ScriptAction idleChoice() {
    return act::call([](Mecha& m) { static_cast<ZavizodaMecha&>(m).heroChoose(); });
}

ScriptAction setPartVisible(std::string part, bool visible) {
    return act::call([part = std::move(part), visible](Mecha& m) {
        auto child = m.getChildByName(part);
        if (!child) throw std::runtime_error("the robot has no part " + part);
        child->setVisible(visible);
    });
}

ScriptAction hideEveryChild() {
    return act::call([](Mecha& m) {
        for (int i = 0; i < m.numChildren(); ++i)
            m.getChildAt(i)->setVisible(false);
    });
}

ScriptTable buildScripts(bool twin) {
    using namespace act;
    // The twin flashes Black at 0.35, or at 1 when last is true; Zavizoda's own robot takes the
    // default flash and ignores last.
    const auto robotFlash = [twin](bool last = false) {
        return twin ? flash("Black", last ? 1 : ZavizodaMecha::TWIN_FLASH_OPACITY) : flash();
    };
    const auto mouth = [](const char* label) { return partPlays("mouth", label); };
    const auto blast = [] { return explosion(350, 950, 150, 550); };
    // Only Zavizoda's own table may call hideTrophies: the twin is not a ZavizodaTrophyMecha, and
    // the unchecked cast would be invalid for it.
    ScriptAction frameOne = twin ? setPartVisible("portalInstance", false) : call([](Mecha& m) {
        static_cast<ZavizodaTrophyMecha&>(m).hideTrophies();
        m.getChildByName("portalInstance")->setVisible(false);
    });
    // Rows are not in frame order: 420 stands before 417 and 474 before 466. The second death
    // repeats the rows of the first 610 frames later as far as 482, so 465 matches 1075 and 482
    // matches 1092; a change to one usually has to be made in both.
    ScriptTable table = {
        {1, {frameOne}},
        {3, {hands("hero")}},
        {5, {hands("hero")}},
        {61, {idleChoice()}},
        {117, {idleChoice()}},
        {169, {idleChoice()}},
        {171, {hands("aim")}},
        {199, {hands("hero")}},
        {260, {next("aim")}},
        {262, {mouth("attack1"), hands("attack")}},
        {283, {raise("FIRE_WEAPON")}},
        {284, {raise("TARGET_HIT")}},
        {389, {idleChoice()}},
        {390, {blast()}},
        {391, {mouth("attack1"), hands("attack")}},
        {420, {mouth("attack1"), hands("attack")}},
        {417, {idleChoice()}},
        {464, {idleChoice()}},
        {465, {blast()}},
        {469, {blast()}},
        {472, {blast()}},
        {474, {blast()}},
        {466, {mouth("die1"), partPlays("nearHand", "die")}},
        {467, {partPlays("farHand", "die")}},
        {482, {explosion(550, 1150, 250, 650)}},
        {493, {explosion(700, 1300, 500, 900)}},
        {497, {explosion(750, 1350, 700, 1100)}},
        {542, {stop()}},
        {543, {hands("hero")}},
        {544, {partPlays("farHand", "attack")}},
        {662, {next("aim")}},
        {665, {mouth("biteToGo1"), hands("hero"), fireLabel("bite_attack")}},
        {732, {next("bite_loop")}},
        {734, {mouth("attack1"), hands("attack")}},
        {752, {raise("FIRE_WEAPON")}},
        {753, {raise("TARGET_HIT")}},
        {795, {idleChoice()}},
        {798, {fireLabel("despoil_attack")}},
        {847, {next("despoil_loop")}},
        {850, {mouth("attack1"), hands("attack")}},
        {860, {raise("FIRE_WEAPON")}},
        {861, {raise("TARGET_HIT")}},
        {925, {idleChoice()}},
        {1040, {next("victory_loop")}},
        {1042, {mouth("biteToGo1"), hands("dice")}},
        {1070, {stop()}},
        {1075, {blast()}},
        {1079, {blast()}},
        {1082, {blast()}},
        {1084, {blast()}},
        {1076, {mouth("die1"), partPlays("nearHand", "die")}},
        {1077, {partPlays("farHand", "die")}},
        {1092, {explosion(550, 1150, 250, 650)}},
        {1123, {next("die_injury_loop")}},
        {1129, {setPartVisible("portalInstance", true)}},
        {1183, {robotFlash(true), setPartVisible("portalInstance", false), hideEveryChild()}},
        {1186, {stop()}},
    };
    // Frame 1183 is left out because its row already carries the last flash.
    for (int frame : {1127, 1131, 1133, 1142, 1152, 1161, 1164, 1175})
        table.push_back({frame, {robotFlash()}});
    return table;
}

} // namespace

// Any name other than darkzavizodaMecha selects the table whose frame one casts to
// ZavizodaTrophyMecha, so a robot that plays it has to be of that class.
ZavizodaMecha::ZavizodaMecha(const std::string& artClass)
    : Mecha(artClass, scripts(artClass == "darkzavizodaMecha")) {}

const ScriptTable& ZavizodaMecha::scripts(bool twin) {
    // Both tables are built on the first call, whichever is asked for, and last for the life of
    // the program, so the returned reference stays valid.
    static const ScriptTable own = buildScripts(false);
    static const ScriptTable dark = buildScripts(true);
    return twin ? dark : own;
}

// A new random number is drawn on each call, so every idle frame that ends here chooses afresh.
void ZavizodaMecha::heroChoose() {
    runNextCommandInQueue(heroChooseLabel(pf::runtime().random()));
}

const std::vector<ZavizodaTrophyMecha::Trophy>& ZavizodaTrophyMecha::trophies() {
    // A trophy may sit on several parts, and a part may carry several: torsoClip holds both
    // trophy_duruvu and trophy_zanwu, told apart by subClip.
    static const std::vector<Trophy> all = {
        {'B', "trophy_vivi", {"backElbow"}},
        {'S', "trophy_duruvu", {"torsoClip"}},
        {'G', "trophy_vadodo", {"farBracerObject", "commPlate"}},
        {'T', "trophy_rezuva", {"nearBracerObject"}},
        {'H', "trophy_dizadevi", {"shoulder", "backCalf"}},
        {'M', "trophy_mel", {"forwardCalf"}},
        {'Z', "trophy_zanwu", {"torsoClip", "hood"}},
    };
    return all;
}

ZavizodaTrophyMecha::ZavizodaTrophyMecha() : ZavizodaMecha("zavizodaMecha") {}

namespace {

pf::DisplayObjectPtr trophyOf(const Mecha& robot, const char* part, const char* subClip) {
    auto holder = robot.child<pf::DisplayObjectContainer>(part);
    auto trophy = holder ? holder->getChildByName(subClip) : nullptr;
    if (!trophy) {
        throw std::runtime_error(std::string("the robot has no trophy ") + part + "." + subClip);
    }
    return trophy;
}

} // namespace

void ZavizodaTrophyMecha::hideTrophies() {
    for (const auto& trophy : trophies()) {
        for (const char* part : trophy.parts)
            trophyOf(*this, part, trophy.subClip)->setVisible(false);
    }
}

// Trophies shown by an earlier call stay visible, since nothing is hidden here. The loop runs over
// the trophies and not over the text, so unknown letters have no effect; "GZ" shows four clips, on
// farBracerObject, commPlate, torsoClip and hood.
void ZavizodaTrophyMecha::setSpecial(const std::string& codes) {
    for (const auto& trophy : trophies()) {
        if (codes.find(trophy.letter) == std::string::npos) continue;
        for (const char* part : trophy.parts)
            trophyOf(*this, part, trophy.subClip)->setVisible(true);
    }
}

DarkZavizodaMecha::DarkZavizodaMecha() : ZavizodaMecha("darkzavizodaMecha") {}

} // namespace vz
