#include "platform/sound_sdl.hpp"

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
    double level = std::clamp(1 + side * std::clamp(pan, -1.0, 1.0), 0.0, 1.0);
    return static_cast<Uint8>(std::lround(level * 255));
}

} // namespace

void SdlSoundEngine::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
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
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(FIRST_VOICES);
    return std::make_unique<SdlSoundEngine>(Opened{}, rate,
                                            channels * (SDL_AUDIO_BITSIZE(format) / 8));
}

SdlSoundEngine::SdlSoundEngine(Opened, int rate, int frameBytes)
    : rate_(rate), frameBytes_(frameBytes), voices_(FIRST_VOICES) {}

SdlSoundEngine::~SdlSoundEngine() {
    stopBackgroundLoads();
    Mix_HaltChannel(-1);
    voices_.clear();
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundDecodeQueue::Decode SdlSoundEngine::decoder() const {
    double bytesPerMs = rate_ * frameBytes_ / 1000.0;
    return [bytesPerMs](std::string_view bytes) {
        DecodedSound sound;
        SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
        if (!chunk) {
            sound.error = Mix_GetError();
            if (sound.error.empty()) sound.error = "unreadable sound data";
            return sound;
        }
        sound.lengthMs = chunk->alen / bytesPerMs;
        sound.samples = std::shared_ptr<Mix_Chunk>(chunk, ChunkDeleter{});
        return sound;
    };
}

void SdlSoundEngine::install(const std::string& name, DecodedSound sound) {
    // Views into the old samples must not outlive them.
    for (size_t v = 0; v < voices_.size(); ++v) {
        if (voices_[v].busy && voices_[v].sound == name) Mix_HaltChannel(static_cast<int>(v));
    }
    setLengthOf(name, sound.lengthMs);
    chunks_[name] = std::static_pointer_cast<Mix_Chunk>(sound.samples);
}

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

bool SdlSoundEngine::startVoice(SoundChannel& channel) {
    auto found = chunks_.find(channel.soundName());
    if (found == chunks_.end()) return false;
    Mix_Chunk* chunk = found->second.get();
    Chunk view;
    if (channel.startMs() > 0) {
        Uint32 offset = static_cast<Uint32>(channel.startMs() * rate_ / 1000) * frameBytes_;
        // Starting at or past the end sounds nothing; the play still runs its (empty) course.
        if (offset >= chunk->alen) return true;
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

void SdlSoundEngine::updateVoice(SoundChannel& channel) {
    if (voiceOf(channel) >= 0) applyMix(voiceOf(channel), channel);
}

void SdlSoundEngine::stopVoice(SoundChannel& channel) {
    int voice = voiceOf(channel);
    if (voice < 0) return;
    Mix_HaltChannel(voice);
    voices_[voice] = Voice{};
    voiceOf(channel) = -1;
}

} // namespace vz::platform
