#pragma once

#include <string>
#include <string_view>

namespace vz::platform {

// Whether the data is an Ogg stream (its first page's capture pattern).
bool isOgg(std::string_view bytes);

// The length in milliseconds of Ogg Vorbis data, from its headers and last page; a negative value
// with the reason in `error` when it cannot be read.
double oggLengthMs(std::string_view bytes, std::string* error);

} // namespace vz::platform
