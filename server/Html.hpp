#pragma once

#include <string>

namespace vz::server {

// The text with the characters that HTML gives a meaning to written as entities.
std::string htmlEscaped(const std::string& text);

} // namespace vz::server
