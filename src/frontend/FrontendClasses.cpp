/*
 * Ties clip names to the menu classes behind them, so that the library can build each one from its
 * name alone.
 */
#include "frontend/FrontendClasses.hpp"

#include "frontend/DatabankCards.hpp"
#include "frontend/EraseAllMenu.hpp"
#include "frontend/ForfeitMenu.hpp"
#include "frontend/MainTitle.hpp"
#include "frontend/OptionsMenu.hpp"
#include "frontend/PauseMenu.hpp"
#include "platform/library.hpp"

namespace vz {

namespace {

template <class T> void defineClass(const std::string& className) {
    // The factory passes no arguments, so each class needs a default constructor; PauseMenu and
    // ForefitMenu meet this with empty callbacks.
    platform::Library::define(className, [] { return std::make_shared<T>(); });
}

} // namespace

void registerFrontendClasses() {
    defineClass<MainTitle>("mainMenu");
    defineClass<OptionsMenu>("optionsMenuObject");
    defineClass<PauseMenu>("pauseMenuObject");
    defineClass<ForefitMenu>("forefitMenuObject");
    defineClass<HardResetMenu>("hardResetMenuObject");
    registerDatabankCards();
}

} // namespace vz
