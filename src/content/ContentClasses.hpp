#pragma once

namespace vz {

// Registers the tile (tileTemplate) and the board (tileboardClass) under their clip names.
void registerContentClasses();

} // namespace vz
