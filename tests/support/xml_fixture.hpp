#pragma once

#include "content/XmlElement.hpp"

#include <string>

namespace vz::test {

// The root of a text that must parse; a failure fails the test that asked.
XmlElement parseOrFail(const std::string& text);
// The root of a file of the build's data folder, which must parse ("core.xml",
// "characters/vivi.xml").
XmlElement dataFile(const std::string& relativePath);

} // namespace vz::test
