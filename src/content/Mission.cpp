/*
 * Loads a mission's two named values from its XML element during construction; field() ties each
 * name to the member that receives it.
 */
#include "content/Mission.hpp"

namespace vz {

Mission::Mission(platform::XmlElement element) : XMLHandler(std::move(element)) {
    autoPopulateFromXML("opponent");
    autoPopulateFromXML("special");
}

FieldRef Mission::field(const std::string& name) {
    static const FieldTable<Mission> table{{"opponent", &Mission::opponent},
                                           {"special", &Mission::special}};
    return table.find(*this, name);
}

} // namespace vz
