#include "robots/RobotRoster.hpp"

#include "robots/BasicMecha.hpp"
#include "robots/Mecha.hpp"

#include <algorithm>

namespace vz {

namespace pf = vz::platform;

namespace {

// A robot drawn as its own class and run by the plain robot's scripts.
std::function<pf::DisplayObjectPtr()> basicScripted(std::string artClass) {
    return [artClass] { return std::make_shared<Mecha>(artClass, basicMechaScripts()); };
}

RobotRole role(std::string className, std::vector<std::string> characters,
               std::vector<std::string> powers) {
    auto make = basicScripted(className);
    return {std::move(className), std::move(characters), std::move(powers), std::move(make)};
}

} // namespace

const std::vector<RobotRole>& robotRoster() {
    static const std::vector<RobotRole> roster = {
        role("vadodoMecha", {"vadodo"}, {"Ancient Wisdom", "Data Spike", "Nourish The Soul"}),
        role("gideondebugMecha", {"gideondebug"}, {"Debug", "Overwrite", "Degauss"}),
        role("devilMecha", {"devil"}, {"Details", "Dust", "Due"}),
        role("basicMecha", {"bar", "chandra", "crowd1", "crowd2", "foo", "spenser"},
             {"Lockdown", "Autocannon", "Auto~cannon", "Impound"}),
        role("rudodarodaMecha", {"rudodaroda"},
             {"Crystalline Burst", "Blackout", "Sublime Knowledge"}),
        role("viviMecha", {"vivi"}, {"Nitro Punch", "Power Armor", "Fire Trap"}),
        role("duruvuMecha", {"duruvu"}, {"Gemini Cannon", "EMP", "Turbocharge"}),
        role("sabinemkiiMecha", {"sabinemkii"}, {"Hypercharge", "Auto-Turret", "E.C.M."}),
        role("auxexisMecha", {"zezazur"}, {"Lockdown", "Autocannon", "Impound"}),
        role("melMecha", {"mel"}, {"Regenerate", "Recombination", "Primal Scream"}),
        role("zanwuMecha", {"zanwu"}, {"Confiscate", "Autofire", "Blockade"}),
        role("zavizodaMecha", {"zavizoda"}, {"Scavenge", "A Bite To Go", "Despoil"}),
        role("darkzavizodaMecha", {"darkzavizoda"}, {"Reave", "Disemvowel", "Infest"}),
        role("dizadeviMecha", {"dizadevi"}, {"Power Surge", "Dazzle", "Jukebox Shuffle"}),
        role("theobardepMecha", {"theobardep"}, {"Insight", "Great Artist", "Muse Beam"}),
        role("theodoubleMecha", {"theodouble"}, {"Power Surge", "Pyrotechnics", "Jukebox Slam"}),
        role("empathMecha", {"empath"}, {"Overload", "Sentinel", "Seg Fault"}),
        role("rezuvaMecha", {"rezuva"}, {"Open Source", "Virus", "Null Pointer"}),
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
