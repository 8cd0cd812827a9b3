/*
 * Ties clip names to code classes in the clip library; each entry is a factory that makes a new
 * shared object of its class on every call.
 */
#include "online/OnlineClasses.hpp"

#include "online/ChallengePlayer.hpp"
#include "online/GameInfo.hpp"
#include "online/multiplayerGameEntryHeader.hpp"
#include "online/multiplayerStageInfo.hpp"
#include "platform/library.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

template <class T> void defineClass(const std::string& className) {
    pf::Library::define(className, [] { return std::make_shared<T>(); });
}

} // namespace

void registerOnlineClasses() {
    defineClass<multiplayerGameEntryHeader>("multiplayerGameEntryHeader");
    defineClass<multiplayerStageInfo>("multiplayerStageInfo");
    // This clip name and the next differ from their class names, so a lookup must use the string.
    defineClass<ChallengePlayer>("challengeSpecificUser");
    defineClass<GameInfo>("endGameInfo");
}

} // namespace vz
