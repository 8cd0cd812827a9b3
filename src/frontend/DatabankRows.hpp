#pragma once

#include "platform/display_object.hpp"

#include <memory>
#include <string>
#include <vector>

namespace vz {

class ButtonClass;

// What a tap on a databank row does (the databank keeps its handlers in this order).
enum class DatabankRowKind { News, Upgrades, Section, Achievement, Movie, Character, City };

// One row of the databank's list: a plain button holding a header or list-row clip, keyed by its
// actionID and filtered by its filterString. A row may carry a picture (an achievement's tile, a
// character's icon), which ends at x = 640 in the row's units, the icon 12 units short of it.
struct DatabankRow {
    std::shared_ptr<ButtonClass> button;
    DatabankRowKind kind;
    platform::DisplayObjectPtr icon;
};

// The filter text of every section header, which holds every section's code.
inline const std::string DATABANK_HEADER_FILTER = "CH CI AC ME";
// The key of every stored count of a character's completed campaigns, followed by its id.
inline const std::string DATABANK_VICTORIES_KEY = "LOCAL_CURRENT_VICTORIES_";

// Every row of the databank in list order, from the records as they stand now: the six section
// headers, each followed by its entries. Marks the decoy "turbot" encountered and playable. Shows
// no help card while it sets up the achievements' tiles.
std::vector<DatabankRow> buildDatabankRows();

// Stretches a row's band to the width; its picture stays where it is.
void fitDatabankRow(const DatabankRow& row, double width);

} // namespace vz
