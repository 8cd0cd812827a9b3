/*
 * Builds a complete WAV image in memory, a 44-byte header followed by the samples, and hands it to
 * writeWhole(), which saves any bytes through a temporary file and a rename.
 */
#include "mksounds/wav.hpp"

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vz::mksounds {

namespace {

// WAV fields are little-endian whatever the machine.
void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

void writeWhole(const std::filesystem::path& path, std::string_view bytes) {
    auto partial = path;
    // Staying in the target's directory lets the rename replace it without copying across file
    // systems.
    partial += ".part";
    {
        // The inner scope closes the stream before the rename, which some platforms refuse for
        // open files.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out buffered write errors here; a failed open or write also leaves the
        // stream false.
        if (!out.flush()) throw std::runtime_error("cannot write " + partial.string());
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) throw std::runtime_error("cannot write " + path.string() + ": " + error.message());
}

void writeWav(const std::filesystem::path& path, std::span<const std::int16_t> samples,
              int sampleRate) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    std::string bytes = "RIFF";
    bytes.reserve(44 + dataBytes);
    // The RIFF size leaves out its own 8 bytes, hence 36 rather than 44.
    put(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    put(bytes, 16, 4);
    put(bytes, 1, 2); // PCM
    put(bytes, kChannels, 2);
    put(bytes, static_cast<std::uint32_t>(sampleRate), 4);
    put(bytes, static_cast<std::uint32_t>(sampleRate) * kChannels * kBytesPerSample, 4);
    put(bytes, kChannels * kBytesPerSample, 2);
    put(bytes, 8 * kBytesPerSample, 2);
    bytes += "data";
    put(bytes, dataBytes, 4);
    for (const std::int16_t sample : samples)
        put(bytes, static_cast<std::uint16_t>(sample), 2);

    writeWhole(path, bytes);
}

} // namespace vz::mksounds
