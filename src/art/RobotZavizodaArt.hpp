#pragma once

namespace vz::art {

// The Zavizoda robots: "zavizodaMecha", a hunched olive scavenger with two clawed hands, a maw
// and the trophies of seven pilots on its plates (hidden until shown), and its dark twin
// "darkzavizodaMecha", the same beast in black and violet without trophies. Both keep a dark
// portal behind them for their escape.
void registerZavizodaArt();

} // namespace vz::art
