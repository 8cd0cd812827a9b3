#pragma once

#include "platform/lifetime.hpp"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vz::platform {

// Sound data in the form a backend plays it, made by its decoder.
struct DecodedSound {
    double lengthMs = 0;
    // The backend's own samples; none for a backend that plays nothing.
    std::shared_ptr<void> samples;
    // Why the data could not be read; empty when it could.
    std::string error;
};

// Sound data waiting to be decoded, in the order it was handed in, as bytes or as a file to read
// first. With a worker, reading and decoding run on that thread, which touches nothing but what
// it was given; the results are taken on the loop thread. Without one, takeFinished() reads and
// decodes a few loads itself, so that no tick does them all.
class SoundDecodeQueue {
public:
    // `file` is where the bytes were read from, or empty.
    using Decode = std::function<DecodedSound(std::string_view bytes, const std::string& file)>;
    using Done = std::function<void(bool ok, const std::string& error)>;

    struct Finished {
        std::string name;
        DecodedSound sound;
        Done done;
        std::weak_ptr<void> owner;
        bool watchesOwner = false;
    };

    static constexpr std::size_t DECODES_PER_TAKE = 4;

    SoundDecodeQueue(Decode decode, bool onWorker);
    // Stops the worker after the decode it is in; loads not yet taken are dropped.
    ~SoundDecodeQueue();
    SoundDecodeQueue(const SoundDecodeQueue&) = delete;
    SoundDecodeQueue& operator=(const SoundDecodeQueue&) = delete;

    void push(std::string name, std::string bytes, Done done, const Lifetime* owner);
    // The same for a file, read when its turn comes.
    void pushFile(std::string name, std::string file, Done done, const Lifetime* owner);
    // The loads decoded so far, in the order they were handed in.
    std::vector<Finished> takeFinished();
    std::size_t pending() const;

private:
    struct Job {
        Finished result;
        std::string bytes;
        std::string file;
        bool ready = false;
    };

    void enqueue(std::string name, std::string bytes, std::string file, Done done,
                 const Lifetime* owner);
    DecodedSound run(Job& job) const;
    void work(const std::stop_token& stop);

    Decode decode_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::shared_ptr<Job>> jobs_;
    std::jthread worker_;
};

} // namespace vz::platform
