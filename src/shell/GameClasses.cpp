#include "shell/GameClasses.hpp"

#include "art/ArtLibrary.hpp"
#include "frontend/MainTitle.hpp"
#include "platform/library.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

template <class T> void defineClass(const std::string& className) {
    pf::Library::define(className, [] { return std::make_shared<T>(); });
}

} // namespace

void registerGameClasses() {
    art::registerAll();
    defineClass<MainTitle>("mainMenu");
}

} // namespace vz
