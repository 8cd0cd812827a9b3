#pragma once

#include "platform/event_dispatcher.hpp"
#include "platform/sound_loader.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vz::platform {

class SoundEngine;

// One play of a sound. What the game sees runs on the virtual clock, whatever the backend: a play
// that starts at `startMs` of a sound of length L repeats the stretch from startMs to L `loops`
// times (0 and 1 both play it once), position() is the place within the current repetition, and
// Event::SOUND_COMPLETE comes on the first tick at or after the end of the last repetition.
// stop() and the engine's stopAll() end a play without that event. The engine keeps a playing
// channel alive, so its completion arrives even when the game let go of it.
class SoundChannel : public EventDispatcher {
public:
    // A channel that plays nothing and never completes.
    SoundChannel() = default;
    ~SoundChannel() override;

    const std::string& soundName() const { return name_; }
    double startMs() const { return startMs_; }
    int loops() const { return loops_; }
    bool playing() const { return playing_; }
    // Milliseconds from the start of the sound (startMs included), within the current repetition;
    // frozen where a stop left it, and the sound's length once completed.
    double position() const;

    // 0 silent to 1 full; pan -1 left to 1 right. Both apply at once to a playing channel.
    double volume() const { return volume_; }
    void setVolume(double volume);
    double pan() const { return pan_; }
    void setPan(double pan);

    void stop();

private:
    friend class SoundEngine;

    double runningPosition() const;
    void checkEnd();

    SoundEngine* engine_ = nullptr;
    std::string name_;
    double lengthMs_ = 0;
    double startMs_ = 0;
    int loops_ = 1;
    double startedAt_ = 0;
    double endsAt_ = 0;
    double stoppedAt_ = 0;
    double volume_ = 1;
    double pan_ = 0;
    bool playing_ = false;
    int voice_ = -1;
    std::shared_ptr<Lifetime> polling_;
};

// Sounds by name and the plays of them. Backends supply the output; the timing lives here, so the
// silent backend and the device backend behave alike for the game.
class SoundEngine {
public:
    SoundEngine() = default;
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;
    virtual ~SoundEngine();

    virtual const char* backendName() const = 0;

    // Reads a WAV or Ogg Vorbis sound under a name, replacing a sound of that name. False, with
    // the reason in `error` when given, if the data cannot be read; a sound already under the
    // name stays then.
    bool load(const std::string& name, const std::filesystem::path& file,
              std::string* error = nullptr);
    bool loadData(const std::string& name, std::string_view bytes, std::string* error = nullptr);

    // The same without holding up the loop: the data is decoded in the background (on a worker
    // thread where the backend decodes there, else a few sounds a tick), and the sound is
    // installed at the start of a later tick, in the order asked, on the loop thread; `done` runs
    // then with the outcome, unless its owner is gone.
    using LoadDone = std::function<void(bool ok, const std::string& error)>;
    void loadInBackground(const std::string& name, std::string bytes, LoadDone done = {},
                          const Lifetime* owner = nullptr);
    // The same for a file of the data folder (relative to it, as FileLoader takes it): reading it
    // is part of the background work. A refused path or an unreadable file fails the load.
    void loadFileInBackground(const std::string& name, const std::string& relativePath,
                              LoadDone done = {}, const Lifetime* owner = nullptr);
    // Sounds handed to loadInBackground or loadFileInBackground and not yet installed.
    std::size_t pendingLoads() const;
    bool loaded(const std::string& name) const { return lengths_.contains(name); }
    // Milliseconds; 0 for a name with no sound.
    double length(const std::string& name) const;

    // Null when the name has no sound or the backend cannot start it.
    std::shared_ptr<SoundChannel> play(const std::string& name, double startMs = 0, int loops = 1,
                                       double volume = 1, double pan = 0);
    void stopAll();

    // Scales every channel, those playing included.
    double masterVolume() const { return master_; }
    void setMasterVolume(double volume);

    // The phone platform's audio session mode ("ambient"); remembered only on the desktop.
    const std::string& playbackMode() const { return playbackMode_; }
    void setPlaybackMode(std::string mode) { playbackMode_ = std::move(mode); }

protected:
    // What reads sound data. It may run on a worker thread (decodesOnWorker), so it holds copies
    // of what it needs and never reaches into the engine.
    virtual SoundDecodeQueue::Decode decoder() const = 0;
    // Keeps decoded data under the name; on the loop thread.
    virtual void install(const std::string& name, DecodedSound sound) = 0;
    virtual bool decodesOnWorker() const { return true; }
    // Ends background decoding; a backend calls it first when it shuts down, before what the
    // decoder relies on (the audio device) goes.
    void stopBackgroundLoads();

    void setLengthOf(const std::string& name, double lengthMs) { lengths_[name] = lengthMs; }
    // What a channel sounds at: its volume times the master volume, within [0, 1].
    double outputVolume(const SoundChannel& channel) const;
    static int& voiceOf(SoundChannel& channel) { return channel.voice_; }
    // The channels now playing, in start order.
    const std::vector<std::shared_ptr<SoundChannel>>& playingChannels() const { return playing_; }

    // Starts the output of a channel, or answers false when it cannot.
    virtual bool startVoice(SoundChannel& channel) = 0;
    // Volume or pan changed while playing.
    virtual void updateVoice(SoundChannel& channel) = 0;
    virtual void stopVoice(SoundChannel& channel) = 0;

private:
    friend class SoundChannel;

    void finish(SoundChannel& channel, bool completed);
    SoundDecodeQueue& queue();
    // Installs what is decoded at the start of each tick while loads are pending.
    void pollLoads();
    void installFinished();

    std::map<std::string, double> lengths_;
    std::vector<std::shared_ptr<SoundChannel>> playing_;
    double master_ = 1;
    std::string playbackMode_;
    std::unique_ptr<SoundDecodeQueue> decodes_;
    // Owns the per-tick poll that installs decoded sounds, while loads are pending.
    std::shared_ptr<Lifetime> pollOwner_;
    const void* polledBy_ = nullptr;
};

// The device backend, or the silent one with a line on stderr when there is no audio device.
std::unique_ptr<SoundEngine> openSoundEngine();

// The engine the game plays through; a silent one until the application installs its own.
SoundEngine& soundEngine();
void setSoundEngine(std::unique_ptr<SoundEngine> engine);

} // namespace vz::platform
