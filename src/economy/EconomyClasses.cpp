#include "economy/EconomyClasses.hpp"

#include "economy/CreditsDisplay.hpp"
#include "platform/library.hpp"

namespace vz {

void registerEconomyClasses() {
    platform::Library::define("creditsDisplay", [] { return std::make_shared<CreditsDisplay>(); });
}

} // namespace vz
