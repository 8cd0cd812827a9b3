/*
 * Hooks help into the rest of the program: two clip names gain factories for their classes, then
 * tiles get their route to help.
 */
#include "help/HelpClasses.hpp"

#include "help/HelpEntry.hpp"
#include "help/HelpSystem.hpp"
#include "help/helpDisableTutorial.hpp"
#include "platform/library.hpp"

namespace vz {

void registerHelpClasses() {
    platform::Library::define("helpDisableTutorial",
                              [] { return std::make_shared<helpDisableTutorial>(); });
    platform::Library::define("HelpEntry", [] { return std::make_shared<HelpEntry>(); });
    HelpSystem::connectTiles();
}

} // namespace vz
