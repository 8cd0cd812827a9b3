#include "robots/RobotRoster.hpp"

#include "robots/BasicMecha.hpp"
#include "robots/DizadeviMecha.hpp"
#include "robots/DuruvuMecha.hpp"
#include "robots/EmpathMecha.hpp"
#include "robots/Mecha.hpp"
#include "robots/RezuvaMecha.hpp"
#include "robots/VadodoMecha.hpp"

#include <algorithm>

namespace vz {

namespace pf = vz::platform;

namespace {

// A robot drawn as its own class and run by the plain robot's scripts.
RobotRole role(std::string className, std::vector<std::string> characters) {
    auto make = [artClass = className] {
        return std::make_shared<Mecha>(artClass, basicMechaScripts());
    };
    return {std::move(className), std::move(characters), &basicMechaScripts(), std::move(make)};
}

// A robot whose whole code is its table of frame scripts.
RobotRole scripted(std::string className, std::vector<std::string> characters,
                   const ScriptTable& scripts) {
    auto make = [artClass = className, table = &scripts] {
        return std::make_shared<Mecha>(artClass, *table);
    };
    return {std::move(className), std::move(characters), &scripts, std::move(make)};
}

// A robot with operations of its own.
template <class Robot>
RobotRole coded(std::string className, std::vector<std::string> characters,
                const ScriptTable& scripts) {
    return {std::move(className), std::move(characters), &scripts,
            [] { return std::make_shared<Robot>(); }};
}

} // namespace

const std::vector<RobotRole>& robotRoster() {
    static const std::vector<RobotRole> roster = {
        scripted("vadodoMecha", {"vadodo"}, vadodoMechaScripts()),
        scripted("gideondebugMecha", {"gideondebug"}, gideondebugMechaScripts()),
        scripted("devilMecha", {"devil"}, devilMechaScripts()),
        role("basicMecha", {"bar", "chandra", "crowd1", "crowd2", "foo", "spenser"}),
        scripted("rudodarodaMecha", {"rudodaroda"}, rudodarodaMechaScripts()),
        scripted("viviMecha", {"vivi"}, viviMechaScripts()),
        coded<DuruvuMecha>("duruvuMecha", {"duruvu"}, duruvuMechaScripts()),
        scripted("sabinemkiiMecha", {"sabinemkii"}, sabinemkiiMechaScripts()),
        role("auxexisMecha", {"zezazur"}),
        role("melMecha", {"mel"}),
        role("zanwuMecha", {"zanwu"}),
        role("zavizodaMecha", {"zavizoda"}),
        role("darkzavizodaMecha", {"darkzavizoda"}),
        scripted("dizadeviMecha", {"dizadevi"}, dizadeviMechaScripts()),
        scripted("theobardepMecha", {"theobardep"}, theobardepMechaScripts()),
        scripted("theodoubleMecha", {"theodouble"}, theodoubleMechaScripts()),
        coded<EmpathMecha>("empathMecha", {"empath"}, empathMechaScripts()),
        coded<RezuvaMecha>("rezuvaMecha", {"rezuva"}, rezuvaMechaScripts()),
    };
    return roster;
}

pf::DisplayObjectPtr createRobot(const std::string& className) {
    if (className == NO_ROBOT_CLASS) return nullptr;
    const auto& roster = robotRoster();
    auto found = std::find_if(roster.begin(), roster.end(),
                              [&](const RobotRole& r) { return r.className == className; });
    if (found == roster.end()) return createRobot("basicMecha");
    return found->make();
}

} // namespace vz
