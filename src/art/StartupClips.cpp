#include "art/StartupClips.hpp"

#include "art/EffectClipsArt.hpp"
#include "art/ShellArt.hpp"
#include "effects/EffectClips.hpp"
#include "shell/CloudSaveIndicator.hpp"

namespace vz::art {

void registerStartupClips() {
    registerEffectClipsArt();
    registerShellArt();
    defineEffectClips();
    CloudSaveIndicator::define();
}

} // namespace vz::art
