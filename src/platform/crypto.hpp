#pragma once

#include <cstdint>
#include <string>

namespace vz::platform {

// Lower-case hex SHA-1 over one byte per UTF-16 code unit of the text: the UTF-8 is decoded to
// code points and then to UTF-16 units, and each unit keeps only its low 8 bits (so a character
// above U+00FF keeps its low byte, and one outside the BMP gives two surrogate units, each
// reduced to its low byte). The data server computes its hashes the same way. Invalid UTF-8
// bytes count as U+FFFD.
std::string sha1Hex(const std::string& utf8Text);

// Lower-case hex MD5 over the UTF-8 bytes of the text as they stand.
std::string md5Hex(const std::string& utf8Text);

// 32 bits from the system's cryptographic random source, for identifiers and seeds.
std::uint32_t randomSeed();

} // namespace vz::platform
