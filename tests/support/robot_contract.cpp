/*
 * Checks robot classes, and the part clips they use, against what the scripts and data files ask
 * of them. The script table is first boiled down to the labels, fire labels, part labels and last
 * frame it names; these fill a clip contract for the timeline check, and a checker then builds the
 * robot and inspects its parts. Findings are added to one report as text lines, so one run shows
 * many faults at once. The lists at the end supply the contracts for the roster and for the part
 * clips.
 */
#include "support/robot_contract.hpp"

#include "art/ArtLibrary.hpp"
#include "art/RobotIdlePartsArt.hpp"
#include "art/RobotPartClipsArt.hpp"
#include "core/SoundManager.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "robots/Mecha.hpp"
#include "robots/RobotRoster.hpp"
#include "support/clip_contract.hpp"
#include "support/xml_fixture.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace vz::test {

namespace pf = vz::platform;
using Kind = ScriptAction::Kind;

namespace {

// The names that must exist on a robot, gathered from the base class's needs and its script table.
// Sets merge names that several rows share, so a missing label is looked for once.
struct Named {
    std::set<std::string> labels;
    std::set<std::string> fireLabels{Mecha::DEFAULT_FIRE_LABEL};
    std::map<std::string, std::set<std::string>> partLabels;
    int lastFrame = 0;
};

// A robot without scripts keeps the base labels and a last frame of 0. With rows on frames 5 and
// 30, lastFrame becomes 30 whatever the order of the rows.
Named namedBy(const ScriptTable* scripts) {
    Named named;
    named.labels = {"hero", "hero_aim", "aim", Mecha::DEFAULT_FIRE_LABEL};
    if (!scripts) return named;
    for (const auto& row : *scripts) {
        named.lastFrame = std::max(named.lastFrame, row.frame);
        for (const auto& a : row.actions) {
            switch (a.kind) {
            case Kind::Next:
            case Kind::NextFlushing:
            case Kind::Jump:
                // An action with empty text names no label, so there is nothing to require.
                if (!a.text.empty()) named.labels.insert(a.text);
                break;
            case Kind::FireLabel:
                // Kept apart from the plain labels, because the clip contract takes fire labels as
                // a list of their own.
                named.fireLabels.insert(a.text);
                break;
            case Kind::PartPlays:
            case Kind::PartStopsAt:
                // The first mention of a part creates its set, so each part appears once with all
                // the labels asked of it.
                named.partLabels[a.part].insert(a.text);
                break;
            default:
                break;
            }
        }
    }
    return named;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Inspects a built robot's parts and adds to the report it is given. It holds references only, so
// the contract, the names and the report must outlive it.
class PartChecker {
public:
    PartChecker(const RobotContract& contract, const Named& named, RobotReport& report)
        : contract_(contract), named_(named), report_(report) {}

    void run() {
        // Declared before the robot, so that the robot's pointer is released while the runtime
        // still exists.
        pf::Runtime rt;
        std::shared_ptr<Mecha> robot;
        rt.runCallback([&] { robot = pf::Library::create<Mecha>(contract_.className); });
        if (!robot) {
            breach("is not a robot (Library::create gives no Mecha)");
            // Every later check reads the robot, so nothing more can be tested here.
            return;
        }
        if (!robot->chargePoint()) breach("has no part \"chargePoint\"");
        for (const char* name : Mecha::STYLE_PARTS)
            checkStylePart(*robot, name);
        for (const char* name : Mecha::GUN_PARTS)
            checkGun(*robot, name);
        for (const auto& [part, labels] : named_.partLabels) {
            auto* clip = robot->partClip(part);
            if (!clip) {
                breach("has no part clip " + quoted(part) + ", which its scripts play");
                // One breach covers the missing clip; its labels are not reported one by one.
                continue;
            }
            for (const auto& label : labels) {
                if (!clip->hasLabel(label)) {
                    breach("part " + quoted(part) + " lacks the label " + quoted(label));
                }
            }
        }
        // Gathers the missing powers into one warning for each pilot: lacking "a" and "b" gives a
        // single line that lists "a", "b". A power without a name is skipped.
        for (const auto& pilot : contract_.characters) {
            std::string missing;
            for (const auto& ability :
                 dataFile("characters/" + pilot + ".xml").child("abilities").children("ability")) {
                const std::string power = ability.attribute("powerName").value_or("");
                if (!power.empty() && !robot->hasLabel(power)) {
                    missing += (missing.empty() ? "" : ", ") + quoted(power);
                }
            }
            if (!missing.empty()) {
                report_.warnings.push_back(contract_.className + ": no label for the powers " +
                                           missing + " of " + pilot);
            }
        }
    }

private:
    void breach(const std::string& what) {
        report_.breaches.push_back(contract_.className + ": " + what);
    }

    void checkStylePart(const Mecha& robot, const std::string& name) {
        auto part = robot.child<pf::DisplayObjectContainer>(name);
        // A robot need not have every style part, so an absent one is no breach. Once present, it
        // must hold both clips with both styles.
        if (!part) return;
        for (const char* sub : {"primary", "secondary"}) {
            auto clip = part->child<pf::MovieClip>(sub);
            if (!clip) {
                breach("style part " + quoted(name) + " has no " + quoted(sub) + " clip");
                continue;
            }
            for (const char* style : {"basic", "steam"}) {
                if (!clip->hasLabel(style)) {
                    breach(quoted(name + "." + sub) + " lacks the style " + quoted(style));
                }
            }
        }
    }

    void checkGun(const Mecha& robot, const std::string& name) {
        auto arm = robot.child<pf::DisplayObjectContainer>(name);
        // As with style parts, an absent arm passes, but an arm that is there must carry a gun.
        if (!arm) return;
        auto gun = arm->child<pf::MovieClip>("gun");
        if (!gun) {
            breach("arm " + quoted(name) + " has no \"gun\" clip");
            return;
        }
        std::set<std::string> labels{"blast1"};
        for (const auto& pilot : contract_.characters) {
            // The gun label is the attack type with "1" added, so type "x" asks for "x1". "blast1"
            // is required even when no pilot is listed, and pilots with the same type add it once.
            auto type = dataFile("characters/" + pilot + ".xml").attribute("attackType");
            if (type && !type->empty()) labels.insert(*type + "1");
        }
        for (const auto& label : labels) {
            if (!gun->hasLabel(label)) {
                breach(quoted(name + ".gun") + " lacks the label " + quoted(label));
            }
        }
        // Looked at only when the label exists, since its absence has been reported above. The gun
        // must both stand on that frame and be stopped: one that is merely passing through it is a
        // breach.
        if (gun->hasLabel("blast1") &&
            (gun->currentFrame() != gun->labelFrame("blast1") || gun->isPlaying())) {
            breach(quoted(name + ".gun") + " is not stopped at \"blast1\" after construction");
        }
    }

    const RobotContract& contract_;
    const Named& named_;
    RobotReport& report_;
};

} // namespace

RobotReport checkRobotContract(const RobotContract& contract) {
    RobotReport report;
    // The sounds the robots play by name are those of the core data file's audio list.
    for (const auto& sound : dataFile("core.xml").child("audio").children("sound")) {
        const std::string name = sound.attribute("name").value_or("");
        // Only sounds not yet known are added, so checking several robots in one process does not
        // register them again. This comes before the checker builds the robot.
        if (SoundManager::soundIndex(name) < 0) SoundManager::addSoundFromXML(sound);
    }
    const Named named = namedBy(contract.scripts);
    ClipContract clip;
    clip.className = contract.className;
    clip.labels.assign(named.labels.begin(), named.labels.end());
    clip.fireLabels.assign(named.fireLabels.begin(), named.fireLabels.end());
    clip.lastScriptedFrame = named.lastFrame;
    // This assignment replaces the list, so it must come before the PartChecker, which appends to
    // it.
    report.breaches = checkClipContract(clip);
    PartChecker(contract, named, report).run();
    return report;
}

std::vector<RobotContract> rosterContracts() {
    std::vector<RobotContract> contracts;
    for (const auto& role : robotRoster())
        contracts.push_back({role.className, role.scripts, role.characters});
    return contracts;
}

std::vector<std::string> checkPartClipContract(const PartClipContract& contract) {
    std::vector<std::string> breaches = checkClipContract(contract.clip);
    const std::string& name = contract.clip.className;
    for (const auto& holder : contract.heldBy) {
        auto art = art::findClipClass(holder);
        // A holder whose art is not found counts as not placing the clip and gives the same
        // breach. A match is by the part's clip class, not by its name in the holder.
        const bool placed =
            art && std::any_of(art->timeline().parts().begin(), art->timeline().parts().end(),
                               [&](const art::PartDesign& part) { return part.clipClass == name; });
        if (!placed)
            breaches.push_back(name + ": the art of " + quoted(holder) + " does not place it");
    }
    return breaches;
}

std::vector<PartClipContract> partClipContracts() {
    const std::vector<std::string> zavizodas = {"zavizodaMecha", "darkzavizodaMecha"};
    // Looping clips wrap into frame 1 by design; the holds and jumps are the clips' own.
    const std::vector<std::string> loops = {""};
    // Each row pairs a clip's own contract with the classes that must place it. A holder may
    // itself be a part clip: DUST_PUFF is looked for in DUST_OBJECT, which in turn is looked for
    // in "vadodoMecha". Fields left out keep their defaults, so a clip without `.labels` has none
    // required by its row.
    return {
        {{.className = art::ANKLE_WAVE, .lastScriptedFrame = 13, .mayRunIntoFrameOne = loops},
         zavizodas},
        {{.className = art::TENTACLE_WAVE_NONE,
          .lastScriptedFrame = 18,
          .mayRunIntoFrameOne = loops},
         zavizodas},
        {{.className = art::TENTACLE_WAVE_SIX,
          .lastScriptedFrame = 23,
          .mayRunIntoFrameOne = loops},
         zavizodas},
        {{.className = art::FAR_FINGER, .lastScriptedFrame = 3}, {"viviMecha"}},
        {{.className = art::CASSEROLE, .lastScriptedFrame = 210}, {"melMecha"}},
        {{.className = art::DUST_OBJECT, .lastScriptedFrame = 180}, {"vadodoMecha"}},
        {{.className = art::DUST_PUFF, .lastScriptedFrame = 46}, {art::DUST_OBJECT}},
        {{.className = "laserBlast_692", .lastScriptedFrame = 23}, {"melMecha"}},
        {{.className = art::SHIELD_BUBBLE, .labels = {"shedAll"}, .lastScriptedFrame = 234},
         {"empathMecha"}},
        {{.className = art::EMPATH_TALON, .mayRunIntoFrameOne = loops}, {"empathMecha"}},
        {{.className = art::EMPATH_WING,
          .labels = {"bugHero", "mechaHero", "die"},
          .lastScriptedFrame = 211},
         {"empathMecha"}},
        {{.className = art::VIVI_BOOSTER,
          .labels = {"openBooster", "openLoop", "closeBooster"},
          .lastScriptedFrame = 110},
         {"viviMecha"}},
    };
}

} // namespace vz::test
