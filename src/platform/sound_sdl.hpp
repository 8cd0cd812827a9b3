#pragma once

#include "platform/sound.hpp"

#include <map>
#include <memory>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;
using Mix_Music = _Mix_Music;

namespace vz::platform {

// Output through SDL2_mixer. The mixer plays the samples; positions and completion still come
// from the virtual clock and each sound's length, so game logic never waits on the audio thread.
// WAV sounds are decoded once into the device's format. Ogg Vorbis sounds (the songs) are streamed
// by the mixer's one music channel from their file (or from their bytes, when handed bytes), so a
// song costs next to no memory rather than minutes of samples; an Ogg sound started while another
// streams takes the music channel over (the earlier play goes on silently on the virtual clock).
// Streamed sounds have no pan, and one started from an offset repeats from the sound's start.
class SdlSoundEngine : public SoundEngine {
    struct Opened {
        explicit Opened() = default;
    };

public:
    // Opens the audio device; null, with the reason, when there is none.
    static std::unique_ptr<SdlSoundEngine> open(std::string* error);
    SdlSoundEngine(Opened, int rate, int frameBytes);
    ~SdlSoundEngine() override;

    const char* backendName() const override { return "sdl"; }

protected:
    // Decodes WAV into the device's format, and reads the length of Ogg Vorbis, on the worker
    // thread.
    SoundDecodeQueue::Decode decoder() const override;
    void install(const std::string& name, DecodedSound sound) override;
    bool startVoice(SoundChannel& channel) override;
    void updateVoice(SoundChannel& channel) override;
    void stopVoice(SoundChannel& channel) override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(Mix_Music* music) const;
    };
    using Chunk = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    using Music = std::unique_ptr<Mix_Music, MusicDeleter>;
    // What the decoder keeps of a sound: decoded samples, or the Ogg file or bytes to stream.
    struct Samples {
        Chunk chunk;
        std::string oggFile;
        std::string ogg;
    };
    // A mixer channel held by one of our channels until its play ends on the virtual clock.
    struct Voice {
        bool busy = false;
        std::string sound;
        // For a play from an offset: a view into the sound's samples.
        Chunk view;
    };
    // The music channel's stream; it reads the bytes of `samples`, which it holds.
    struct Stream {
        SoundChannel* channel = nullptr;
        std::shared_ptr<const Samples> samples;
        Music music;
    };

    int freeVoice();
    void applyMix(int voice, const SoundChannel& channel);
    bool startStream(SoundChannel& channel, const std::shared_ptr<const Samples>& samples);
    void stopStream();

    int rate_;
    int frameBytes_;
    std::map<std::string, std::shared_ptr<const Samples>> sounds_;
    std::vector<Voice> voices_;
    Stream stream_;
};

} // namespace vz::platform
