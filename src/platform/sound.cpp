/*
 * Times and ends plays of named sounds on the runtime clock, leaving decoding and audible output
 * to the backend's virtual methods. A play needs a length recorded through setLengthOf; from it
 * play() fixes the end time and registers a poller whose checkEnd() ends the play. That ending and
 * stop() both go through finish(), which takes the channel out of playing_. Background loads pass
 * through a SoundDecodeQueue and are installed by a poll that exists only while loads are pending.
 */
#include "platform/sound.hpp"

#include "platform/file_loader.hpp"
#include "platform/runtime.hpp"
#include "platform/sound_sdl.hpp"
#include "platform/sound_silent.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <sstream>

namespace vz::platform {

namespace {

constexpr double EPSILON_MS = 1e-6;

// The static is destroyed at program exit, which is why ~SoundEngine cannot count on a runtime.
std::unique_ptr<SoundEngine>& installedEngine() {
    static std::unique_ptr<SoundEngine> engine;
    return engine;
}

} // namespace

SoundChannel::~SoundChannel() = default;

// With length 1000 and start 200 a repetition lasts 800 ms, so 1900 ms after the start the
// remainder is 300 and the position 500. A start at or past the end leaves no repetition, and the
// early return avoids fmod by zero.
double SoundChannel::runningPosition() const {
    double repetition = lengthMs_ - startMs_;
    double elapsed = std::max(0.0, runtime().now() - startedAt_);
    if (repetition <= 0) return startMs_;
    return startMs_ + std::fmod(elapsed, repetition);
}

double SoundChannel::position() const {
    return playing_ ? runningPosition() : stoppedAt_;
}

void SoundChannel::setVolume(double volume) {
    volume_ = volume;
    // engine_ is set whenever playing_ is true; an idle channel just stores the value.
    if (playing_) engine_->updateVoice(*this);
}

void SoundChannel::setPan(double pan) {
    pan_ = pan;
    if (playing_) engine_->updateVoice(*this);
}

void SoundChannel::stop() {
    if (playing_) engine_->finish(*this, false);
}

void SoundChannel::checkEnd() {
    if (playing_ && runtime().now() + EPSILON_MS >= endsAt_) engine_->finish(*this, true);
}

SoundEngine::~SoundEngine() {
    stopBackgroundLoads();
    // At exit the runtime may be gone already; a channel then stops where it began.
    bool clock = Runtime::currentOrNull() != nullptr;
    // Channels are detached by hand, not through finish(): the backend part of the object is
    // already destroyed, so stopVoice can't be called. Handles the game still holds then find
    // playing_ false and never reach engine_.
    for (const auto& channel : playing_) {
        channel->stoppedAt_ = clock ? channel->runningPosition() : channel->startMs_;
        channel->playing_ = false;
        channel->engine_ = nullptr;
        channel->polling_.reset();
    }
}

bool SoundEngine::load(const std::string& name, const std::filesystem::path& file,
                       std::string* error) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    // An empty file passes this test, since inserting nothing sets the fail bit on `bytes`, not on
    // `in`; the decoder then gets no data.
    if (!in || in.bad()) {
        if (error) *error = "cannot read " + file.string();
        return false;
    }
    DecodedSound sound = decoder()(bytes.view(), file.string());
    if (!sound.error.empty()) {
        if (error) *error = sound.error;
        return false;
    }
    install(name, std::move(sound));
    return true;
}

bool SoundEngine::loadData(const std::string& name, std::string_view bytes, std::string* error) {
    DecodedSound sound = decoder()(bytes, {});
    if (!sound.error.empty()) {
        if (error) *error = sound.error;
        return false;
    }
    install(name, std::move(sound));
    return true;
}

void SoundEngine::loadInBackground(const std::string& name, std::string bytes, LoadDone done,
                                   const Lifetime* owner) {
    queue().push(name, std::move(bytes), std::move(done), owner);
    pollLoads();
}

void SoundEngine::loadFileInBackground(const std::string& name, const std::string& relativePath,
                                       LoadDone done, const Lifetime* owner) {
    // A refused path still goes through the queue, so its failure reaches `done` on a later tick
    // and in order, like any other.
    auto file = FileLoader::resolve(relativePath);
    if (file) {
        queue().pushFile(name, *file, std::move(done), owner);
    } else {
        // Refused: empty data, which no decoder reads.
        queue().push(name, {}, std::move(done), owner);
    }
    pollLoads();
}

// Made on first use because decoder() is virtual and can't be asked in the base constructor. After
// stopBackgroundLoads() the next load makes a new queue.
SoundDecodeQueue& SoundEngine::queue() {
    if (!decodes_) {
        decodes_ = std::make_unique<SoundDecodeQueue>(decoder(), decodesOnWorker());
    }
    return *decodes_;
}

void SoundEngine::pollLoads() {
    Runtime& rt = runtime();
    // Loads that arrive while a poll is active share it; a changed runtime needs a poller of its
    // own, and replacing the token lets go of the old one.
    if (!pollOwner_ || polledBy_ != &rt) {
        pollOwner_ = std::make_shared<Lifetime>();
        polledBy_ = &rt;
        rt.addPoller(pollOwner_.get(), [this] { installFinished(); });
    }
}

// Destroying the queue joins its worker and drops untaken loads without calling their `done`. The
// poll must go too, as installFinished() uses decodes_ unchecked.
void SoundEngine::stopBackgroundLoads() {
    decodes_.reset();
    pollOwner_.reset();
}

std::size_t SoundEngine::pendingLoads() const {
    return decodes_ ? decodes_->pending() : 0;
}

void SoundEngine::installFinished() {
    auto finished = decodes_->takeFinished();
    // Idle until the next load: a still game polls nothing. The file bytes read for the loads
    // were freed on the worker; hand their pages back rather than keep them for good.
    if (decodes_->pending() == 0) {
        // This comes before the callbacks below: a `done` that starts another load registers a
        // fresh poll, which a later reset would drop.
        pollOwner_.reset();
        malloc_trim(0);
    }
    for (auto& load : finished) {
        bool ok = load.sound.error.empty();
        std::string error = load.sound.error;
        if (ok) install(load.name, std::move(load.sound));
        // The sound is installed even if the owner is gone; only the callback is skipped.
        // watchesOwner is needed because the empty weak_ptr of a load without an owner also reads
        // as expired.
        if (load.done && !(load.watchesOwner && load.owner.expired())) load.done(ok, error);
    }
}

double SoundEngine::length(const std::string& name) const {
    auto it = lengths_.find(name);
    return it == lengths_.end() ? 0 : it->second;
}

std::shared_ptr<SoundChannel> SoundEngine::play(const std::string& name, double startMs, int loops,
                                                double volume, double pan) {
    auto known = lengths_.find(name);
    if (known == lengths_.end()) return nullptr;
    auto channel = std::make_shared<SoundChannel>();
    channel->engine_ = this;
    channel->name_ = name;
    channel->lengthMs_ = known->second;
    channel->startMs_ = std::max(0.0, startMs);
    channel->loops_ = loops;
    channel->volume_ = volume;
    channel->pan_ = pan;
    channel->startedAt_ = runtime().now();
    double repetition = std::max(0.0, channel->lengthMs_ - channel->startMs_);
    // Starting at 5000 with length 1000, startMs 200 and 3 loops, the end is 5000 + 3 * 800 =
    // 7400. A zero-length repetition ends at the first poll.
    channel->endsAt_ = channel->startedAt_ + std::max(1, loops) * repetition;
    // Tried before the channel is listed or polled, so a refusal leaves nothing to undo.
    if (!startVoice(*channel)) return nullptr;

    channel->playing_ = true;
    channel->polling_ = std::make_shared<Lifetime>();
    // The weak pointer leaves ownership with playing_ and the game; the locked one keeps the
    // channel alive through checkEnd().
    runtime().addPoller(channel->polling_.get(), [weak = std::weak_ptr<SoundChannel>(channel)] {
        if (auto held = weak.lock()) held->checkEnd();
    });
    playing_.push_back(channel);
    return channel;
}

void SoundEngine::stopAll() {
    // A copy, because each stop() erases from playing_ and would invalidate the iteration.
    auto channels = playing_;
    for (const auto& channel : channels)
        channel->stop();
}

void SoundEngine::setMasterVolume(double volume) {
    master_ = volume;
    for (const auto& channel : playing_)
        updateVoice(*channel);
}

double SoundEngine::outputVolume(const SoundChannel& channel) const {
    // Only the product is clamped: volume 0.8 under master 1.5 sounds at 1, and at 0.4 once the
    // master drops to 0.5.
    return std::clamp(channel.volume() * master_, 0.0, 1.0);
}

void SoundEngine::finish(SoundChannel& channel, bool completed) {
    auto it = std::find_if(playing_.begin(), playing_.end(),
                           [&](const auto& held) { return held.get() == &channel; });
    if (it == playing_.end()) return;
    // Held until the completion has been dispatched.
    std::shared_ptr<SoundChannel> hold = *it;
    playing_.erase(it);
    // A completed play gets the length explicitly, since the remainder in runningPosition() would
    // wrap back to startMs at the exact end.
    channel.stoppedAt_ = completed ? channel.lengthMs_ : channel.runningPosition();
    channel.playing_ = false;
    channel.polling_.reset();
    stopVoice(channel);
    // Dispatched last, when the channel is already off the list and its voice stopped, so a
    // listener can start another play at once.
    if (completed) channel.dispatchEvent(Event(Event::SOUND_COMPLETE));
}

std::unique_ptr<SoundEngine> openSoundEngine() {
    std::string reason;
    if (auto device = SdlSoundEngine::open(&reason)) return device;
    std::fprintf(stderr, "sound: no audio device (%s), playing silently\n", reason.c_str());
    return std::make_unique<SilentSoundEngine>();
}

SoundEngine& soundEngine() {
    auto& engine = installedEngine();
    if (!engine) engine = std::make_unique<SilentSoundEngine>();
    return *engine;
}

// The previous engine is destroyed here, so references from soundEngine() must not be kept across
// this call. After a null engine the next soundEngine() makes a silent one.
void setSoundEngine(std::unique_ptr<SoundEngine> engine) {
    installedEngine() = std::move(engine);
}

} // namespace vz::platform
