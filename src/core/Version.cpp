/*
 * Hands out VZ_VERSION, which the build has to define as text.
 */
#include "core/Version.hpp"

namespace vz {

const char* versionText() {
    return VZ_VERSION;
}

} // namespace vz
