/*
 * Turns queued sound data into decoded results and hands them back in the order asked. push() and
 * pushFile() append a Job to jobs_, and run() reads and decodes it, called from work() on the
 * worker or from takeFinished() when there is none. A job stays queued until takeFinished()
 * removes it; with a worker, mutex_ guards the deque and the ready flags.
 */
#include "platform/sound_loader.hpp"

#include <SDL.h>
#include <fstream>
#include <sstream>

namespace vz::platform {

SoundDecodeQueue::SoundDecodeQueue(Decode decode, bool onWorker) : decode_(std::move(decode)) {
    if (onWorker) {
        // Started in the body, once the members that work() uses have been constructed.
        worker_ = std::jthread([this](const std::stop_token& stop) {
            work(stop);
            // The decoders read through SDL, which keeps per-thread state (its last error) that
            // only this thread can free.
            SDL_TLSCleanup();
        });
    }
}

SoundDecodeQueue::~SoundDecodeQueue() {
    if (worker_.joinable()) {
        worker_.request_stop();
        wake_.notify_all();
        worker_.join();
    }
}

void SoundDecodeQueue::push(std::string name, std::string bytes, Done done, const Lifetime* owner) {
    enqueue(std::move(name), std::move(bytes), {}, std::move(done), owner);
}

void SoundDecodeQueue::pushFile(std::string name, std::string file, Done done,
                                const Lifetime* owner) {
    enqueue(std::move(name), {}, std::move(file), std::move(done), owner);
}

DecodedSound SoundDecodeQueue::run(Job& job) const {
    if (!job.file.empty()) {
        std::ifstream in(job.file, std::ios::binary);
        std::ostringstream bytes;
        if (in) bytes << in.rdbuf();
        if (!in || in.bad()) {
            DecodedSound failed;
            failed.error = "cannot read " + job.file;
            return failed;
        }
        job.bytes = std::move(bytes).str();
    }
    DecodedSound sound = decode_(job.bytes, job.file);
    // The job may wait in the queue until a later tick, so its input is released now. The decoded
    // sound must therefore not point into these bytes.
    job.bytes.clear();
    job.bytes.shrink_to_fit();
    return sound;
}

void SoundDecodeQueue::enqueue(std::string name, std::string bytes, std::string file, Done done,
                               const Lifetime* owner) {
    auto job = std::make_shared<Job>();
    job->result.name = std::move(name);
    job->result.done = std::move(done);
    // Recorded apart from the token, because an empty weak_ptr can't be told from one whose owner
    // has gone.
    job->result.watchesOwner = owner != nullptr;
    if (owner) job->result.owner = owner->lifetimeToken();
    job->bytes = std::move(bytes);
    job->file = std::move(file);
    {
        // The job is filled in before it is published, so the worker never sees a partial one.
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void SoundDecodeQueue::work(const std::stop_token& stop) {
    while (true) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            // Decoded jobs stay in the deque until taken, so the search skips them to the oldest
            // one still undecoded.
            auto waiting = [&] {
                for (const auto& j : jobs_) {
                    if (!j->ready) return j;
                }
                return std::shared_ptr<Job>{};
            };
            if (!wake_.wait(lock, stop, [&] { return waiting() != nullptr; })) return;
            job = waiting();
        }
        // Only this thread writes a job that is not ready, and the loop thread reads none of it
        // until it is.
        DecodedSound sound = run(*job);
        // The lock is not held during the decode, which keeps push() and pending() from waiting on
        // it. Result and flag change under one lock, so takeFinished() sees both or neither.
        const std::lock_guard lock(mutex_);
        job->result.sound = std::move(sound);
        job->ready = true;
    }
}

std::vector<SoundDecodeQueue::Finished> SoundDecodeQueue::takeFinished() {
    if (!worker_.joinable()) {
        // Without a worker no other thread touches the jobs, so no lock is taken here. Ten queued
        // loads are decoded over three calls, as 4, 4 and 2.
        for (std::size_t i = 0; i < jobs_.size() && i < DECODES_PER_TAKE; ++i) {
            Job& job = *jobs_[i];
            if (job.ready) continue;
            job.result.sound = run(job);
            job.ready = true;
        }
    }
    std::vector<Finished> out;
    const std::lock_guard lock(mutex_);
    // Stops at the first job not ready, even if later ones are, which keeps the results in order.
    while (!jobs_.empty() && jobs_.front()->ready) {
        out.push_back(std::move(jobs_.front()->result));
        jobs_.pop_front();
    }
    return out;
}

std::size_t SoundDecodeQueue::pending() const {
    const std::lock_guard lock(mutex_);
    return jobs_.size();
}

} // namespace vz::platform
