/*
 * Plays sounds through SDL2_mixer: decoded samples on mixer channels, Ogg data on the mixer's
 * single music stream. The function from decoder() turns bytes into a Samples block, install()
 * files it under the sound's name, and startVoice() picks the route by whether that block holds a
 * chunk. voices_ runs parallel to the mixer's channels, one entry per index, while stream_
 * describes the music. The mixer reads samples in place, so playback is halted before they are let
 * go.
 */
#include "platform/sound_sdl.hpp"

#include "platform/sound_ogg.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace vz::platform {

namespace {

constexpr int RATE = 44100;
constexpr int OUTPUT_CHANNELS = 2;
constexpr int BUFFER_FRAMES = 1024;
constexpr int FIRST_VOICES = 32;

// A pan of -1 silences the right side, 1 the left; 0 leaves both full.
Uint8 sideLevel(double pan, double side) {
    // For a pan of 0.5 the left side (-1) gets 1 - 0.5 = 0.5, sent as 128, and the right side gets
    // 1.5, clamped to 1 and sent as 255.
    double level = std::clamp(1 + side * std::clamp(pan, -1.0, 1.0), 0.0, 1.0);
    return static_cast<Uint8>(std::lround(level * 255));
}

} // namespace

void SdlSoundEngine::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

void SdlSoundEngine::MusicDeleter::operator()(Mix_Music* music) const {
    Mix_FreeMusic(music);
}

std::unique_ptr<SdlSoundEngine> SdlSoundEngine::open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(RATE, AUDIO_S16SYS, OUTPUT_CHANNELS, BUFFER_FRAMES) != 0) {
        if (error) *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    // The device may settle on another rate or channel count than asked, so later byte arithmetic
    // uses what the mixer reports. Stereo 16-bit output gives 2 * (16 / 8) = 4 bytes a frame.
    Mix_QuerySpec(&rate, &format, &channels);
    // Without the Ogg decoder songs cannot stream; they then fail to start like a bad file.
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(FIRST_VOICES);
    return std::make_unique<SdlSoundEngine>(Opened{}, rate,
                                            channels * (SDL_AUDIO_BITSIZE(format) / 8));
}

SdlSoundEngine::SdlSoundEngine(Opened, int rate, int frameBytes)
    : rate_(rate), frameBytes_(frameBytes), voices_(FIRST_VOICES) {}

SdlSoundEngine::~SdlSoundEngine() {
    // Loads stop first because the decoder calls into the mixer closed below. Channels and music
    // halt before voices_ and sounds_ are cleared, and the voices go before the sounds because
    // their views point into the sounds' samples.
    stopBackgroundLoads();
    Mix_HaltChannel(-1);
    stopStream();
    voices_.clear();
    sounds_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundDecodeQueue::Decode SdlSoundEngine::decoder() const {
    // At 44100 Hz and 4 bytes a frame this is 176.4 bytes per millisecond. The lambda captures the
    // number and not the engine, so it can run on another thread without touching engine state.
    double bytesPerMs = rate_ * frameBytes_ / 1000.0;
    return [bytesPerMs](std::string_view bytes, const std::string& file) {
        DecodedSound sound;
        auto samples = std::make_shared<Samples>();
        if (isOgg(bytes)) {
            sound.lengthMs = oggLengthMs(bytes, &sound.error);
            // A song read from a file streams from it; bytes handed in are kept.
            if (file.empty()) {
                samples->ogg = bytes;
            } else {
                samples->oggFile = file;
            }
            if (sound.error.empty()) sound.samples = std::move(samples);
            return sound;
        }
        // The stream reads the caller's bytes in place, but loading converts them into memory the
        // chunk owns, so they need to live only for this call. The 1 passed to the loader makes it
        // close the stream, on failure too.
        SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
        if (!chunk) {
            sound.error = Mix_GetError();
            if (sound.error.empty()) sound.error = "unreadable sound data";
            return sound;
        }
        // alen counts bytes after conversion to the device's format, so 176400 bytes at 176.4 per
        // millisecond last 1000 ms.
        sound.lengthMs = chunk->alen / bytesPerMs;
        samples->chunk.reset(chunk);
        sound.samples = std::move(samples);
        return sound;
    };
}

void SdlSoundEngine::install(const std::string& name, DecodedSound sound) {
    // Views into the old samples must not outlive them.
    for (size_t v = 0; v < voices_.size(); ++v) {
        // This silences the mixer but leaves the entry busy; its channel gives it back through
        // stopVoice().
        if (voices_[v].busy && voices_[v].sound == name) Mix_HaltChannel(static_cast<int>(v));
    }
    if (stream_.channel && stream_.channel->soundName() == name) stopStream();
    setLengthOf(name, sound.lengthMs);
    sounds_[name] = std::static_pointer_cast<const Samples>(sound.samples);
}

// Returns the lowest idle index. When all are busy the table and the mixer's channels double
// together, so with 32 busy the answer is 32 and both then hold 64.
int SdlSoundEngine::freeVoice() {
    auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.busy; });
    if (it != voices_.end()) return static_cast<int>(it - voices_.begin());
    int first = static_cast<int>(voices_.size());
    voices_.resize(voices_.size() * 2);
    Mix_AllocateChannels(static_cast<int>(voices_.size()));
    return first;
}

void SdlSoundEngine::applyMix(int voice, const SoundChannel& channel) {
    Mix_Volume(voice, static_cast<int>(std::lround(outputVolume(channel) * MIX_MAX_VOLUME)));
    Mix_SetPanning(voice, sideLevel(channel.pan(), -1), sideLevel(channel.pan(), 1));
}

bool SdlSoundEngine::startStream(SoundChannel& channel,
                                 const std::shared_ptr<const Samples>& samples) {
    stopStream();
    SDL_RWops* source =
        samples->oggFile.empty()
            ? SDL_RWFromConstMem(samples->ogg.data(), static_cast<int>(samples->ogg.size()))
            : SDL_RWFromFile(samples->oggFile.c_str(), "rb");
    Music music(source ? Mix_LoadMUS_RW(source, 1) : nullptr);
    if (!music) return false;
    Mix_VolumeMusic(static_cast<int>(std::lround(outputVolume(channel) * MIX_MAX_VOLUME)));
    // Mix_PlayMusic counts plays, whereas Mix_PlayChannel in startVoice() counts repeats after the
    // first, hence the "- 1" there: three loops are 3 here and 2 there.
    if (Mix_PlayMusic(music.get(), std::max(1, channel.loops())) < 0) return false;
    if (channel.startMs() > 0) Mix_SetMusicPosition(channel.startMs() / 1000);
    // Holding the samples keeps the bytes the music reads alive, even once install() has replaced
    // the map's entry.
    stream_ = Stream{&channel, samples, std::move(music)};
    voiceOf(channel) = -1;
    return true;
}

void SdlSoundEngine::stopStream() {
    if (!stream_.music) return;
    Mix_HaltMusic();
    stream_ = Stream{};
}

bool SdlSoundEngine::startVoice(SoundChannel& channel) {
    auto found = sounds_.find(channel.soundName());
    if (found == sounds_.end()) return false;
    if (!found->second->chunk) return startStream(channel, found->second);
    Mix_Chunk* chunk = found->second->chunk.get();
    Chunk view;
    if (channel.startMs() > 0) {
        // The cast drops the fraction before multiplying by the frame size, so the offset falls on
        // a whole frame: 10.5 ms at 44100 Hz is 463 frames, or 1852 bytes at 4 each. An offset
        // inside a frame would mix up the channels' bytes.
        Uint32 offset = static_cast<Uint32>(channel.startMs() * rate_ / 1000) * frameBytes_;
        // Starting at or past the end sounds nothing; the play still runs its (empty) course.
        if (offset >= chunk->alen) return true;
        // The view points into the chunk's buffer without copying it. It loops as a whole, so
        // repeats also begin at the offset.
        view.reset(Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset));
        if (!view) return false;
        chunk = view.get();
    }
    int voice = freeVoice();
    // Volume and panning set on an idle mixer channel carry into its next play, so the first
    // samples already sound as asked.
    Mix_HaltChannel(voice);
    applyMix(voice, channel);
    if (Mix_PlayChannel(voice, chunk, std::max(1, channel.loops()) - 1) < 0) return false;
    voices_[voice] = Voice{true, channel.soundName(), std::move(view)};
    voiceOf(channel) = voice;
    return true;
}

// A play whose stream was taken over matches neither test, so changes to it have no effect on the
// mixer.
void SdlSoundEngine::updateVoice(SoundChannel& channel) {
    if (stream_.channel == &channel) {
        Mix_VolumeMusic(static_cast<int>(std::lround(outputVolume(channel) * MIX_MAX_VOLUME)));
    }
    if (voiceOf(channel) >= 0) applyMix(voiceOf(channel), channel);
}

void SdlSoundEngine::stopVoice(SoundChannel& channel) {
    if (stream_.channel == &channel) stopStream();
    int voice = voiceOf(channel);
    if (voice < 0) return;
    Mix_HaltChannel(voice);
    // Clearing the entry frees any view, which is why the halt comes first, and lets freeVoice()
    // hand the index out again.
    voices_[voice] = Voice{};
    voiceOf(channel) = -1;
}

} // namespace vz::platform
