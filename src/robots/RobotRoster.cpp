#include "robots/RobotRoster.hpp"

#include "robots/BasicMecha.hpp"
#include "robots/Mecha.hpp"
#include "robots/ZanwuMecha.hpp"
#include "robots/ZavizodaMecha.hpp"
#include "robots/ZezazurMecha.hpp"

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

// A robot with a class and scripts of its own.
template <class Robot>
RobotRole ownRole(std::string className, std::vector<std::string> characters,
                  const ScriptTable& scripts) {
    return {std::move(className), std::move(characters), &scripts,
            [] { return std::make_shared<Robot>(); }};
}

} // namespace

const std::vector<RobotRole>& robotRoster() {
    static const std::vector<RobotRole> roster = {
        role("vadodoMecha", {"vadodo"}),
        role("gideondebugMecha", {"gideondebug"}),
        role("devilMecha", {"devil"}),
        role("basicMecha", {"bar", "chandra", "crowd1", "crowd2", "foo", "spenser"}),
        role("rudodarodaMecha", {"rudodaroda"}),
        role("viviMecha", {"vivi"}),
        role("duruvuMecha", {"duruvu"}),
        role("sabinemkiiMecha", {"sabinemkii"}),
        ownRole<AuxexisMecha>("auxexisMecha", {"zezazur"}, AuxexisMecha::scripts()),
        ownRole<MelMecha>("melMecha", {"mel"}, MelMecha::scripts()),
        ownRole<ZanwuMecha>("zanwuMecha", {"zanwu"}, ZanwuMecha::scripts()),
        ownRole<ZavizodaTrophyMecha>("zavizodaMecha", {"zavizoda"}, ZavizodaMecha::scripts(false)),
        ownRole<DarkZavizodaMecha>("darkzavizodaMecha", {"darkzavizoda"},
                                   ZavizodaMecha::scripts(true)),
        role("dizadeviMecha", {"dizadevi"}),
        role("theobardepMecha", {"theobardep"}),
        role("theodoubleMecha", {"theodouble"}),
        role("empathMecha", {"empath"}),
        role("rezuvaMecha", {"rezuva"}),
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
