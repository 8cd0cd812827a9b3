#pragma once

namespace vz::art {

// The Zezazur Lawgiver's robot "auxexisMecha" (a gilded hovering judge with pulse lights and a
// skiff) and R.E.Z.'s "melMecha" (a green, leafy gardener with a skiff and a story scene at the
// end of its timeline, frames 1096 to 1349, where two nested Zezazur robots and a Vadodo robot
// take part).
void registerZezazurArt();

} // namespace vz::art
