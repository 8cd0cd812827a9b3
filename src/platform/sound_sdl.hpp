#pragma once

#include "platform/sound.hpp"

#include <map>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace vz::platform {

// Output through SDL2_mixer. The mixer plays the samples; positions and completion still come
// from the virtual clock and each sound's length, so game logic never waits on the audio thread.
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
    // Decodes WAV and Ogg Vorbis into the device's format on the worker thread.
    SoundDecodeQueue::Decode decoder() const override;
    void install(const std::string& name, DecodedSound sound) override;
    bool startVoice(SoundChannel& channel) override;
    void updateVoice(SoundChannel& channel) override;
    void stopVoice(SoundChannel& channel) override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using Chunk = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    // A mixer channel held by one of our channels until its play ends on the virtual clock.
    struct Voice {
        bool busy = false;
        std::string sound;
        // For a play from an offset: a view into the sound's samples.
        Chunk view;
    };

    int freeVoice();
    void applyMix(int voice, const SoundChannel& channel);

    int rate_;
    int frameBytes_;
    std::map<std::string, std::shared_ptr<Mix_Chunk>> chunks_;
    std::vector<Voice> voices_;
};

} // namespace vz::platform
