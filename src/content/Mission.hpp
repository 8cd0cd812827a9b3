#pragma once

#include "content/XMLHandler.hpp"

#include <optional>
#include <string>

namespace vz {

// A campaign mission: its opponent and its special code. The whole element is also the settings
// of that match.
class Mission : public XMLHandler {
public:
    explicit Mission(platform::XmlElement element);

    FieldRef field(const std::string& name) override;

    std::optional<std::string> opponent;
    std::string special;
};

} // namespace vz
