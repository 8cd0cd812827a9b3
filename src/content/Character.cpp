#include "content/Character.hpp"

namespace vz {

std::shared_ptr<Mission> Character::getMissionByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(missions.size())) return nullptr;
    return missions[index];
}

} // namespace vz
