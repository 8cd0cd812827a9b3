#pragma once

#include "platform/sound.hpp"

#include <vector>

namespace vz::platform {

// Plays nothing: for tests, and for machines with no audio device. It records every play and
// completes sounds on the virtual clock from their lengths, read from the WAV or Ogg Vorbis data
// or set by hand. It reads lengths on the loop thread, a few sounds a tick, so that loads in the
// background finish on the virtual clock alone.
class SilentSoundEngine : public SoundEngine {
public:
    struct Play {
        std::string name;
        double startMs;
        int loops;
        double volume;
        double pan;
        double at; // virtual time of the play
    };

    const char* backendName() const override { return "silent"; }

    // A sound of a known length, with no data.
    void setLength(const std::string& name, double lengthMs) { setLengthOf(name, lengthMs); }

    const std::vector<Play>& plays() const { return plays_; }
    // What a channel would sound at, master volume included.
    double heardVolume(const SoundChannel& channel) const { return outputVolume(channel); }

protected:
    SoundDecodeQueue::Decode decoder() const override;
    void install(const std::string& name, DecodedSound sound) override;
    bool decodesOnWorker() const override { return false; }
    bool startVoice(SoundChannel& channel) override;
    void updateVoice(SoundChannel&) override {}
    void stopVoice(SoundChannel&) override {}

private:
    std::vector<Play> plays_;
};

} // namespace vz::platform
