/*
 * Recognises Ogg data by its leading bytes and measures the length of Ogg Vorbis data held in
 * memory. vorbisfile reads through callbacks that move a position within the caller's bytes, which
 * must outlive the call.
 */
#include "platform/sound_ogg.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vorbis/vorbisfile.h>

namespace vz::platform {

namespace {

// Ogg data in memory, read through vorbisfile's callbacks.
struct MemoryStream {
    std::string_view bytes;
    std::size_t at = 0;
};

size_t readMemory(void* out, size_t size, size_t count, void* source) {
    auto& s = *static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    // Whole items only, as with fread: with 10 bytes left and size 4, a request for 5 copies 2
    // items and moves on by 8. `at` never passes the end, so the subtraction can't wrap.
    std::size_t items = std::min(count, (s.bytes.size() - s.at) / size);
    std::memcpy(out, s.bytes.data() + s.at, items * size);
    s.at += items * size;
    return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& s = *static_cast<MemoryStream*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s.at)
                                            : static_cast<ogg_int64_t>(s.bytes.size());
    ogg_int64_t to = base + offset;
    // Seeking exactly to the end is allowed; a refused seek leaves the position unchanged.
    if (to < 0 || to > static_cast<ogg_int64_t>(s.bytes.size())) return -1;
    s.at = static_cast<std::size_t>(to);
    return 0;
}

long tellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryStream*>(source)->at);
}

} // namespace

bool isOgg(std::string_view bytes) {
    return bytes.starts_with("OggS");
}

double oggLengthMs(std::string_view bytes, std::string* error) {
    MemoryStream stream{bytes};
    OggVorbis_File file;
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) {
        if (error) *error = "not Ogg Vorbis data";
        return -1;
    }
    const vorbis_info* info = ov_info(&file, -1);
    ogg_int64_t samples = ov_pcm_total(&file, -1);
    double length = -1;
    if (info && info->rate > 0 && samples >= 0) {
        // 66150 samples at a rate of 44100 give 1500 ms.
        length = samples * 1000.0 / info->rate;
    } else if (error) {
        *error = "Ogg Vorbis data without a length";
    }
    // `info` belongs to `file`, so the rate has to be used before this.
    ov_clear(&file);
    return length;
}

} // namespace vz::platform
