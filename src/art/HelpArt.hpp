#pragma once

namespace vz::art {

// The help card (HelpEntry) with its background, text field, pointer, tap badge (helpClickBadge),
// help icon (helpDexieIcon), END TUTORIAL button and screen-sized tap catcher.
void registerHelpArt();

} // namespace vz::art
