#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/Mission.hpp"
#include "content/XMLHandler.hpp"

namespace vz {

// A pilot with its robot, its powers and its campaign.
class Character : public XMLHandler {
public:
    std::string id;
    std::string name;
    // The campaign's missions in file order.
    std::vector<std::shared_ptr<Mission>> missions;

    // The mission at that place, counted from 0; the index must be below their number.
    std::shared_ptr<Mission> getMissionByIndex(int index) const;
};

} // namespace vz
