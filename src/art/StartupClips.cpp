/*
 * Registers the effect clips, then the shell's clips, in one call.
 */
#include "art/StartupClips.hpp"

#include "art/EffectClipsArt.hpp"
#include "art/ShellArt.hpp"

namespace vz::art {

void registerStartupClips() {
    registerEffectClipsArt();
    registerShellArt();
}

} // namespace vz::art
