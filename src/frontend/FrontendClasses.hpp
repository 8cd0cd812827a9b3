#pragma once

namespace vz {

// Registers the front end's code classes under their clip class names. Their art must be
// registered first.
void registerFrontendClasses();

} // namespace vz
