#pragma once

#include "platform/xml_element.hpp"

#include <string>

namespace vz::test {

// The root of a text that must parse; a failure fails the test that asked.
platform::XmlElement parseOrFail(const std::string& text);
// The root of a file of the build's data folder, which must parse ("core.xml",
// "characters/vivi.xml").
platform::XmlElement dataFile(const std::string& relativePath);

} // namespace vz::test
