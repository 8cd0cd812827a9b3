// Feeds arbitrary text to the match record reader. Reading must never fail, and whatever it reads
// must either be refused by the writer or survive a write and a second read unchanged.
#include "core/GameData.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vz::GameData record;
    (void)record.deserialize(text);
    std::string written;
    try {
        written = record.serialize();
    } catch (const vz::RecordFormatError&) {
        return 0;
    }
    vz::GameData again;
    (void)again.deserialize(written);
    if (!(again == record) || again.serialize() != written) std::abort();
    return 0;
}
