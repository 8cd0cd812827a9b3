/*
 * Ties each robot class name to its pilots, its script table and a function that makes it. The
 * list is built once; createRobot looks a class up in it by name and calls its make, so each call
 * that finds one yields a new clip. Robots without a C++ class of their own become a plain Mecha
 * fed with their table, while the others construct their own type without arguments.
 */
#include "robots/RobotRoster.hpp"

#include "robots/BasicMecha.hpp"
#include "robots/DizadeviMecha.hpp"
#include "robots/DuruvuMecha.hpp"
#include "robots/EmpathMecha.hpp"
#include "robots/Mecha.hpp"
#include "robots/RezuvaMecha.hpp"
#include "robots/VadodoMecha.hpp"
#include "robots/ZanwuMecha.hpp"
#include "robots/ZavizodaMecha.hpp"
#include "robots/ZezazurMecha.hpp"

#include <algorithm>

namespace vz {

namespace pf = vz::platform;

namespace {

// A robot whose whole code is its table of frame scripts.
RobotRole scripted(std::string className, std::vector<std::string> characters,
                   const ScriptTable& scripts) {
    // The closure takes its own copy of the name, because className itself is moved into the role
    // on the return below. The table is held by address, so it has to outlive the roster.
    auto make = [artClass = className, table = &scripts] {
        return std::make_shared<Mecha>(artClass, *table);
    };
    return {std::move(className), std::move(characters), &scripts, std::move(make)};
}

// A robot with a class and scripts of its own.
template <class Robot>
RobotRole ownRole(std::string className, std::vector<std::string> characters,
                  const ScriptTable& scripts) {
    // make passes no table on, so the constructor of Robot has to supply the same one that is
    // named here.
    return {std::move(className), std::move(characters), &scripts,
            [] { return std::make_shared<Robot>(); }};
}

} // namespace

const std::vector<RobotRole>& robotRoster() {
    static const std::vector<RobotRole> roster = {
        scripted("vadodoMecha", {"vadodo"}, vadodoMechaScripts()),
        scripted("gideondebugMecha", {"gideondebug"}, gideondebugMechaScripts()),
        scripted("devilMecha", {"devil"}, devilMechaScripts()),
        scripted("basicMecha", {"bar", "chandra", "crowd1", "crowd2", "foo", "spenser"},
                 basicMechaScripts()),
        scripted("rudodarodaMecha", {"rudodaroda"}, rudodarodaMechaScripts()),
        scripted("viviMecha", {"vivi"}, viviMechaScripts()),
        ownRole<DuruvuMecha>("duruvuMecha", {"duruvu"}, duruvuMechaScripts()),
        scripted("sabinemkiiMecha", {"sabinemkii"}, sabinemkiiMechaScripts()),
        ownRole<AuxexisMecha>("auxexisMecha", {"zezazur"}, AuxexisMecha::scripts()),
        ownRole<MelMecha>("melMecha", {"mel"}, MelMecha::scripts()),
        ownRole<ZanwuMecha>("zanwuMecha", {"zanwu"}, ZanwuMecha::scripts()),
        ownRole<ZavizodaTrophyMecha>("zavizodaMecha", {"zavizoda"}, ZavizodaMecha::scripts(false)),
        ownRole<DarkZavizodaMecha>("darkzavizodaMecha", {"darkzavizoda"},
                                   ZavizodaMecha::scripts(true)),
        scripted("dizadeviMecha", {"dizadevi"}, dizadeviMechaScripts()),
        scripted("theobardepMecha", {"theobardep"}, theobardepMechaScripts()),
        scripted("theodoubleMecha", {"theodouble"}, theodoubleMechaScripts()),
        ownRole<EmpathMecha>("empathMecha", {"empath"}, empathMechaScripts()),
        ownRole<RezuvaMecha>("rezuvaMecha", {"rezuva"}, rezuvaMechaScripts()),
    };
    return roster;
}

pf::DisplayObjectPtr createRobot(const std::string& className) {
    if (className == NO_ROBOT_CLASS) return nullptr;
    const auto& roster = robotRoster();
    auto found = std::find_if(roster.begin(), roster.end(),
                              [&](const RobotRole& r) { return r.className == className; });
    // An unknown name goes round once more as basicMecha. That entry has to stay in the roster, or
    // this call would repeat without end.
    if (found == roster.end()) return createRobot("basicMecha");
    return found->make();
}

} // namespace vz
