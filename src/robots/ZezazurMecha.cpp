/*
 * Sets up two skiff robots, each with its own frame script table and wander values handed to
 * SkiffMecha. The helpers at the top wrap robot methods as script actions, so that a row can hide
 * the skiff, start a flash or change the state of the parts when its frame is reached. Mel's table
 * also drives a story scene by giving labels to robots nested inside it. The tables are shared, so
 * these actions are handed the robot at run time and cast it to the class they need.
 */
#include "robots/ZezazurMecha.hpp"

#include <stdexcept>
#include <vector>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr SkiffWander ZEZAZUR_WANDER = {0, 900, 100, 600, 1.5, 3.0};
constexpr SkiffWander MEL_WANDER = {-200, 100, 200, 400, 0.5, 1.0};

// Robot is deduced from the member pointer, so the cast goes to the class that declares the
// operation; on(&SkiffMecha::hideSkiff) therefore fits both tables.
template <class Robot> ScriptAction on(void (Robot::*operation)()) {
    return act::call([operation](Mecha& m) { (static_cast<Robot&>(m).*operation)(); });
}

ScriptAction pulse(bool on) {
    return act::call([on](Mecha& m) { static_cast<AuxexisMecha&>(m).setFastPulse(on); });
}

ScriptAction parts(std::string label, bool advance = false) {
    return act::call([label = std::move(label), advance](Mecha& m) {
        static_cast<MelMecha&>(m).setAnimationState(label, advance);
    });
}

// A nested robot of the story scene is told to play a label as a state.
ScriptAction nested(std::string robot, std::string label) {
    // The robot is looked up each time the action runs, so it has to be a child of the scene by
    // that frame, or the action throws.
    return act::call([robot = std::move(robot), label = std::move(label)](Mecha& m) {
        auto inner = m.child<Mecha>(robot);
        if (!inner) throw std::runtime_error("the story scene has no robot '" + robot + "'");
        inner->runNextCommandInQueue(label, true);
    });
}

ScriptAction clearFilters(std::string robot) {
    return act::call([robot = std::move(robot)](Mecha& m) {
        auto inner = m.child<Mecha>(robot);
        if (!inner) throw std::runtime_error("the story scene has no robot '" + robot + "'");
        inner->setFilters({});
    });
}

} // namespace

AuxexisMecha::AuxexisMecha() : SkiffMecha("auxexisMecha", scripts(), ZEZAZUR_WANDER) {}

const ScriptTable& AuxexisMecha::scripts() {
    using namespace act;
    // From the aim at 161 to the explosion at 349 these rows stand fourteen frames before their
    // counterparts in ZanwuMecha, whose shot at 179 is 165 here. The tables are separate, so a
    // change to one does not reach the other.
    static const ScriptTable table = {
        {1, {on(&SkiffMecha::hideSkiff)}},
        {6, {pulse(false)}},
        {70, {next("hero")}},
        {161, {next("aim")}},
        {165, {raise("FIRE_WEAPON")}},
        {166, {raise("TARGET_HIT")}},
        {167, {pulse(false)}},
        {219, {next("hero")}},
        {222, {explosion(200, 800, 300, 700)}},
        {251, {next("hero")}},
        {307, {next("hero")}},
        {309, {on(&AuxexisMecha::startDeathFlash), explosion(200, 800, 300, 700)}},
        {323, {explosion(100, 700, 400, 800)}},
        {332, {explosion(200, 800, 450, 850)}},
        {345, {explosion(600, 1200, 900, 1900)}},
        {346, {explosion(600, 1200, 900, 1900)}},
        {347, {explosion(600, 1200, 900, 1900)}},
        {348, {explosion(600, 1200, 900, 1900)}},
        {349, {explosion(600, 1200, 900, 1900)}},
        {446, {act::stop()}},
        {506, {pulse(true)}},
        {522, {next("aim")}},
        {608, {next("victory_loop")}},
        {616, {act::stop()}},
        {655, {next("aim")}},
        {658, {fireLabel("autocannon_fire")}},
        {701, {next("autocannon_loop")}},
        {705, {raise("FIRE_WEAPON")}},
        {706, {raise("TARGET_HIT")}},
        {717, {next("autocannon_loop")}},
        {721, {on(&SkiffMecha::hideSkiff)}},
        {751, {next("hero")}},
    };
    return table;
}

void AuxexisMecha::setFastPulse(bool on) {
    vz::setFastPulse(*this, on);
}

MelMecha::MelMecha() : SkiffMecha("melMecha", scripts(), MEL_WANDER) {}

const ScriptTable& MelMecha::scripts() {
    using namespace act;
    // Where a row holds both, parts stands before next, so the parts get their new state before
    // the queue moves on. The nested rows from 1131 on address robots by child name; vadodoMech1
    // gets its label at 1197 and loses its filters one frame later.
    static const ScriptTable table = {
        {1, {on(&SkiffMecha::hideSkiff)}},
        {2, {parts("hero")}},
        {75, {next("hero")}},
        {78, {parts("aim", true)}},
        {167, {next("aim")}},
        {170, {raise("FIRE_WEAPON")}},
        {171, {raise("TARGET_HIT")}},
        {246, {parts("hero"), next("hero")}},
        {251, {explosion(-75, 0, 100, 400)}},
        {280, {state("")}},
        {433, {parts("hero"), next("hero")}},
        {514, {parts("hero"), next("hero")}},
        {519, {explosion(-75, 0, 100, 400)}},
        {520, {explosion(-75, 0, 100, 400)}},
        {521, {explosion(-75, 0, 100, 400)}},
        {522, {explosion(-75, 0, 100, 400)}},
        {523, {explosion(-75, 0, 100, 400)}},
        {541, {explosion(-50, 25, 250, 450)}},
        {556, {explosion(-50, 25, 250, 450)}},
        {609, {explosionAt(0, 450)}},
        {621, {act::stop()}},
        {627, {parts("Regenerate", true), next("aim")}},
        {638, {parts("Language Instinct", true)}},
        {726, {next("aim")}},
        {731, {parts("Primal Scream", true)}},
        {849, {flash("White", 1)}},
        {850, {raise("FIRE_WEAPON")}},
        {851, {raise("TARGET_HIT")}},
        {915, {nextFlushing("hero")}},
        {919, {parts("aim")}},
        {1053, {next("victory_loop")}},
        {1095, {act::stop()}},
        {1131, {nested("zezazurMech1", "entranceFromAbove")}},
        {1135, {nested("zezazurMech2", "entranceFromAbove")}},
        {1168, {next("zezazur1loop")}},
        {1172, {nested("zezazurMech1", "die")}},
        {1184, {nested("zezazurMech2", "die")}},
        {1197, {nested("vadodoMech1", "zezazur_defense")}},
        {1198, {clearFilters("vadodoMech1")}},
        {1236, {next("zezazur2loop")}},
        {1242, {on(&SkiffMecha::moveSkiffToExamPoint)}},
        {1283, {next("freedom1loop")}},
        {1303, {on(&SkiffMecha::smackSkiff)}},
        {1349, {next("victory_loop")}},
    };
    return table;
}

void MelMecha::setAnimationState(const std::string& label, bool advance) {
    // The children are copied first, so a part that changes the child list while taking its state
    // cannot upset the walk; the copied pointers also keep each part alive until the end.
    std::vector<pf::DisplayObjectPtr> children;
    for (int i = 0; i < numChildren(); ++i)
        children.push_back(getChildAt(i));
    for (const auto& child : children) {
        auto* clip = dynamic_cast<pf::MovieClip*>(child.get());
        // Parts without the label are left in their present state, so a label that only some parts
        // know moves just those.
        if (!clip || !clip->hasLabel(label)) continue;
        try {
            // The property is set before nextState is called, so the operation finds the new label
            // in place. A clip that is no PartOperations takes the state without being advanced.
            clip->setProperty("animationState", label);
            if (advance) {
                if (auto* ops = dynamic_cast<PartOperations*>(clip))
                    ops->callOperation("nextState");
            }
        } catch (...) {
            // A part that cannot take the state keeps its own; the walk goes on.
        }
    }
}

} // namespace vz
