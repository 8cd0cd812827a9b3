// Writes 16-bit PCM mono WAV files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace vz::mksounds {

// Writes beside the target first and renames, so a reader never sees half a file.
// Throws std::runtime_error when the file cannot be written.
void writeWav(const std::filesystem::path& path, std::span<const std::int16_t> samples,
              int sampleRate);

} // namespace vz::mksounds
