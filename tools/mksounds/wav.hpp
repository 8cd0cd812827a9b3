// Writes 16-bit PCM mono WAV files, and whole files safely.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace vz::mksounds {

// Writes beside the target first and renames, so a reader never sees half a file.
// Throws std::runtime_error when the file cannot be written.
void writeWhole(const std::filesystem::path& path, std::string_view bytes);

// Written with writeWhole.
void writeWav(const std::filesystem::path& path, std::span<const std::int16_t> samples,
              int sampleRate);

} // namespace vz::mksounds
