#pragma once

#include "art/TimelineClip.hpp"

#include <string>

namespace vz {

// A detail card of the databank (an achievement, a character, a city), filled by the record that
// shows it. It opens, waits for a tap on itself, then closes and leaves its parent.
class DatabankCard : public art::TimelineClip {
public:
    DatabankCard(const std::string& className, int waitFrame, int lastFrame);

private:
    void eventTap();
};

// Registers the three cards under their clip names, after the art.
void registerDatabankCards();

} // namespace vz
