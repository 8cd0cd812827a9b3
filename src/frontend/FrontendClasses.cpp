#include "frontend/FrontendClasses.hpp"

#include "frontend/MainTitle.hpp"
#include "platform/library.hpp"

namespace vz {

void registerFrontendClasses() {
    platform::Library::define("mainMenu", [] { return std::make_shared<MainTitle>(); });
}

} // namespace vz
