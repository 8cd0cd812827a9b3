#pragma once

namespace vz {

// Registers the code classes of the front-end screens under their clip names, after the art.
void registerFrontendClasses();

} // namespace vz
