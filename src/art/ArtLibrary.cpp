#include "art/ArtLibrary.hpp"

#include "art/AccountArt.hpp"
#include "art/BannerArt.hpp"
#include "art/BattleArt.hpp"
#include "art/BattleWidgetsArt.hpp"
#include "art/BurstArt.hpp"
#include "art/ButtonArt.hpp"
#include "art/ChampionSelectArt.hpp"
#include "art/CharacterArt.hpp"
#include "art/DialogArt.hpp"
#include "art/ExplosionArt.hpp"
#include "art/FrontendArt.hpp"
#include "art/HelpArt.hpp"
#include "art/ListRowArt.hpp"
#include "art/LobbyArt.hpp"
#include "art/LootIconArt.hpp"
#include "art/LootScreensArt.hpp"
#include "art/MenuArt.hpp"
#include "art/OneShotArt.hpp"
#include "art/OnlineNoticeArt.hpp"
#include "art/OptionsArt.hpp"
#include "art/PaneArt.hpp"
#include "art/ParticleArt.hpp"
#include "art/RobotArt.hpp"
#include "art/ShotArt.hpp"
#include "art/StartupClips.hpp"
#include "art/StoreArt.hpp"
#include "art/TileArt.hpp"
#include "art/TimelineClip.hpp"
#include "art/TransitionArt.hpp"
#include "art/WordArt.hpp"
#include "platform/library.hpp"

#include <chrono>
#include <future>
#include <malloc.h>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace vz::art {

namespace {

struct Entry {
    Describe describe;         // a design of its own
    std::string baseClassName; // or a colour variant of another class
    Palette palette;
    std::shared_ptr<const ClipClass> compiled;
    // A compile started ahead on a worker; taken over on first use.
    std::shared_future<std::shared_ptr<const Timeline>> pending;
    // The classes its parts name or create, when prepared as a tree.
    std::vector<std::string> nested;
    bool resolving = false; // set while the base of a variant is looked up
};

std::unordered_map<std::string, Entry>& registry() {
    static std::unordered_map<std::string, Entry> entries;
    return entries;
}

// A worker's scratch memory stays in its own heap arena when freed; hand those pages back, or
// every compile ahead would keep its working set for good.
void releaseScratch() {
    malloc_trim(0);
}

void defineFactory(const std::string& className) {
    platform::Library::define(className,
                              [className] { return std::make_shared<TimelineClip>(className); });
}

} // namespace

void defineClip(const std::string& className, Describe describe) {
    registry()[className] = Entry{std::move(describe), {}, {}, nullptr};
    defineFactory(className);
}

void defineVariant(const std::string& className, const std::string& baseClassName,
                   const Palette& palette) {
    registry()[className] = Entry{{}, baseClassName, palette, nullptr};
    defineFactory(className);
}

std::shared_ptr<const ClipClass> findClipClass(const std::string& className) {
    auto found = registry().find(className);
    if (found == registry().end()) return nullptr;
    Entry& entry = found->second;
    if (entry.compiled) return entry.compiled;
    if (entry.describe) {
        std::shared_ptr<const Timeline> timeline;
        if (entry.pending.valid()) {
            auto pending = std::exchange(entry.pending, {});
            timeline = pending.get();
        } else {
            timeline = Timeline::compile(className, entry.describe());
        }
        entry.compiled = std::make_shared<ClipClass>(className, timeline, timeline->palette());
        return entry.compiled;
    }
    if (entry.resolving) {
        throw std::invalid_argument("clip '" + className + "' is a variant of itself");
    }
    entry.resolving = true;
    std::shared_ptr<const ClipClass> base;
    try {
        base = findClipClass(entry.baseClassName);
    } catch (...) {
        entry.resolving = false;
        throw;
    }
    entry.resolving = false;
    if (!base) {
        throw std::invalid_argument("clip '" + className + "' is a variant of the unknown class '" +
                                    entry.baseClassName + "'");
    }
    entry.compiled = std::make_shared<ClipClass>(className, base->sharedTimeline(), entry.palette);
    return entry.compiled;
}

void prepareClipClass(const std::string& className) {
    auto found = registry().find(className);
    if (found == registry().end()) return;
    Entry& entry = found->second;
    if (entry.compiled || entry.pending.valid() || entry.resolving) return;
    if (!entry.describe) {
        entry.resolving = true;
        prepareClipClass(entry.baseClassName);
        entry.resolving = false;
        return;
    }
    // The worker owns copies of what it reads, so a class registered anew meanwhile is no matter.
    entry.pending = std::async(std::launch::async, [className, describe = entry.describe] {
                        auto timeline = Timeline::compile(className, describe());
                        releaseScratch();
                        return timeline;
                    }).share();
}

bool preparedClassesReady() {
    for (const auto& [name, entry] : registry()) {
        if (entry.pending.valid() &&
            entry.pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
    }
    return true;
}

namespace {

// No compile of the class (or of the base it is a variant of) is running: it is done, failed, or
// was never started ahead. The walk is bounded, as a faulty variant may name itself.
bool compileSettled(std::string className) {
    for (size_t hops = 0; hops <= registry().size(); ++hops) {
        auto found = registry().find(className);
        if (found == registry().end()) return true;
        const Entry& entry = found->second;
        if (entry.compiled) return true;
        if (entry.pending.valid())
            return entry.pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (entry.describe) return true;
        className = entry.baseClassName;
    }
    return true;
}

} // namespace

bool clipTreeReady(const std::string& className) {
    if (!compileSettled(className)) return false;
    auto found = registry().find(className);
    if (found == registry().end()) return true;
    for (const auto& name : found->second.nested) {
        if (!compileSettled(name)) return false;
    }
    return true;
}

void prepareClipTree(const std::string& className) {
    auto found = registry().find(className);
    if (found == registry().end()) return;
    Entry& entry = found->second;
    if (!entry.describe || entry.compiled || entry.pending.valid()) return;
    ClipDesign design;
    try {
        design = entry.describe();
    } catch (...) {
        return;
    }
    std::vector<std::string> nested;
    for (const auto& part : design.parts) {
        if (!part.clipClass.empty()) nested.push_back(part.clipClass);
        nested.insert(nested.end(), part.creates.begin(), part.creates.end());
    }
    entry.nested = nested;
    // Compiling reads only the design; its factories run later, on this thread.
    entry.pending =
        std::async(std::launch::async, [className, design = std::move(design)]() mutable {
            auto timeline = Timeline::compile(className, std::move(design));
            releaseScratch();
            return timeline;
        }).share();
    for (const auto& name : nested)
        prepareClipClass(name);
}

void registerAll() {
    registerTileArt();
    registerButtonArt();
    registerStartupClips();
    registerFrontendArt();
    registerAccountArt();
    registerTransitionArt();
    registerMenuArt();
    registerCharacterArt();
    registerChampionSelectArt();
    registerPaneArt();
    registerStoreArt();
    registerListRowArt();
    registerLobbyArt();
    registerDialogArt();
    registerHelpArt();
    registerBannerArt();
    registerOnlineNoticeArt();
    registerBattleArt();
    registerBattleWidgetsArt();
    registerBurstArt();
    registerOptionsArt();
    registerExplosionArt();
    registerRobotArt();
    registerParticleArt();
    registerShotArt();
    registerWordArt();
    registerOneShotArt();
    registerLootIconArt();
    registerLootScreensArt();
}

} // namespace vz::art
