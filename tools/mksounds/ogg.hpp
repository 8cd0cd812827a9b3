// Writes mono Ogg Vorbis files: the songs, which as WAV would make most of the sound set.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace vz::mksounds {

// Variable bit rate at a quality from -0.1 to 1; 0.3 is about 80 kbit/s for mono 44.1 kHz.
inline constexpr float kOggQuality = 0.3f;

// Encodes the samples; the stream holds exactly as many samples as given, so a looped song keeps
// its length. Written with writeWhole; throws std::runtime_error when encoding or writing fails.
void writeOgg(const std::filesystem::path& path, std::span<const std::int16_t> samples,
              int sampleRate, float quality = kOggQuality);

} // namespace vz::mksounds
