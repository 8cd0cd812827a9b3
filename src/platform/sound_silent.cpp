/*
 * Stands in for audio output by working out how long sounds last and noting each play that is
 * started. The decoder yields a length and no samples, install() stores that length, and
 * startVoice() appends the channel's settings with the current virtual time to plays_.
 */
#include "platform/sound_silent.hpp"

#include "platform/runtime.hpp"
#include "platform/sound_ogg.hpp"

#include <SDL.h>

namespace vz::platform {

namespace {

// The length in milliseconds of WAV data, or a negative value with the reason in `error`.
double wavLengthMs(std::string_view bytes, std::string* error) {
    SDL_AudioSpec audio;
    Uint8* samples = nullptr;
    Uint32 size = 0;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source || !SDL_LoadWAV_RW(source, 1, &audio, &samples, &size)) {
        if (error) *error = SDL_GetError();
        return -1;
    }
    // Just the byte count is needed, so the samples are freed at once.
    SDL_FreeWAV(samples);
    double bytesPerSecond =
        double(audio.freq) * audio.channels * (SDL_AUDIO_BITSIZE(audio.format) / 8);
    if (bytesPerSecond <= 0) {
        if (error) *error = "WAV data without a sample rate";
        return -1;
    }
    // For 16-bit mono at 44100 Hz, 44100 bytes over 88200 bytes a second give 500 ms.
    return size * 1000.0 / bytesPerSecond;
}

} // namespace

SoundDecodeQueue::Decode SilentSoundEngine::decoder() const {
    return [](std::string_view bytes, const std::string&) {
        DecodedSound sound;
        sound.lengthMs =
            isOgg(bytes) ? oggLengthMs(bytes, &sound.error) : wavLengthMs(bytes, &sound.error);
        return sound;
    };
}

void SilentSoundEngine::install(const std::string& name, DecodedSound sound) {
    setLengthOf(name, sound.lengthMs);
}

bool SilentSoundEngine::startVoice(SoundChannel& channel) {
    plays_.push_back({channel.soundName(), channel.startMs(), channel.loops(), channel.volume(),
                      channel.pan(), runtime().now()});
    return true;
}

} // namespace vz::platform
