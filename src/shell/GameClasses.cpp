#include "shell/GameClasses.hpp"

#include "art/ArtLibrary.hpp"
#include "battle/GameScreen.hpp"
#include "effects/EffectClasses.hpp"
#include "frontend/MainTitle.hpp"
#include "platform/library.hpp"
#include "ui/DialogWindow.hpp"
#include "ui/HelpEntry.hpp"
#include "ui/HelpSystem.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

template <class T> void defineClass(const std::string& className) {
    pf::Library::define(className, [] { return std::make_shared<T>(); });
}

} // namespace

void registerGameClasses() {
    art::registerAll();
    registerEffectClasses();
    defineClass<MainTitle>("mainMenu");
    pf::Library::define("gamePlay", [] { return GameScreen::create(); });
    defineClass<DialogWindow>("DialogWindow");
    defineClass<HelpEntry>("HelpEntry");
    HelpSystem::connectTiles();
}

} // namespace vz
