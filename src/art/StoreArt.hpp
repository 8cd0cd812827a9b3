#pragma once

namespace vz::art {

// The purchase status screen (purchaseProgressInfo): a dimmed screen with a box in the middle
// holding the title (purchaseTitle), the message (statusText) and one wide button
// (actionButton).
void registerStoreArt();

} // namespace vz::art
