/*
 * Checks how sounds play, stop, complete and load. The first tests drive a silent engine while the
 * fixture moves a virtual clock by hand, so completion times can be compared exactly. The later
 * ones open a device engine with SDL's driver chosen through environment variables, which have to
 * be set before the engine opens. Positions and completions follow the virtual clock there too,
 * but worker decoding and the device's output take real time, so those tests poll with short
 * sleeps.
 */
#include "platform/sound.hpp"
#include "platform/sound_silent.hpp"
#include "support/harness.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vz::test {
namespace {

using pf::Event;
using pf::SilentSoundEngine;
using pf::SoundChannel;
constexpr double FRAME = pf::Runtime::FRAME_MS;

// 16-bit mono PCM at 8000 Hz.
std::string wavOf(int milliseconds) {
    // One millisecond is exactly 8 samples, so whole milliseconds come out without rounding:
    // wavOf(250) makes 2000 samples, or 4000 bytes. The product is 32-bit and would wrap from
    // 536871 ms on.
    const std::uint32_t rate = 8000;
    const std::uint32_t dataBytes = rate * milliseconds / 1000 * 2;
    std::string out;
    // Appends the low bytes of a value, least significant first as RIFF requires; put(16, 4) gives
    // 10 00 00 00 in hex.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    out += "RIFF";
    // The RIFF size leaves out its own eight-byte header: 4 bytes of form type, 24 of format chunk
    // and 8 of data header make 36, then come the samples.
    put(36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(dataBytes, 4);
    for (std::uint32_t i = 0; i < dataBytes / 2; ++i) {
        // Peaks of 8000 stay inside the 16-bit range. The cast wraps a negative sample to its
        // two's complement bits, so -1 is written as FF FF.
        put(static_cast<std::uint16_t>(std::lround(8000 * std::sin(i * 0.2))), 2);
    }
    return out;
}

// Sets an environment variable for one scope, putting the old value back afterwards.
class ScopedEnv {
public:
    // The old value is copied before setenv, because the pointer from getenv may not survive the
    // change. The name is kept as a bare pointer and must outlive this object, as a string literal
    // does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    // Declared ahead of the engine in a test, this runs after that engine is gone, since locals
    // are destroyed in reverse order.
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The first tick at or after a virtual time.
double tickAtOrAfter(double ms) {
    // The small allowance keeps rounding from pushing an exact tick to the next one: a quotient of
    // 3.0000000001 gives tick 3, while 3.1 gives tick 4.
    return std::ceil(ms / FRAME - 1e-9) * FRAME;
}

class SoundTest : public RuntimeFixture {
protected:
    SoundTest() {
        engine.setLength("beep", 100);
        engine.setLength("song", 1000);
    }

    // Notes when a channel completes.
    void watch(SoundChannel& channel, double& completedAt) {
        // The variable is captured by reference, so it must outlive a possible completion. Callers
        // start it at -1, which the clock does not reach, to mean "not completed".
        channel.addEventListener(Event::SOUND_COMPLETE, nullptr,
                                 [this, &completedAt](Event&) { completedAt = rt.now(); });
    }

    SilentSoundEngine engine;
};

TEST_F(SoundTest, CompletesAfterTheLastRepetitionOnTheVirtualClock) {
    // A play from the end of its sound has nothing to repeat and completes on the next tick.
    struct Case {
        double startMs;
        int loops;
        // The part from startMs to the end, times the repetitions: (100 - 40) * 2 = 120. A loop
        // count of 0 plays once, as 1 does.
        double endMs;
    } cases[] = {{0, 0, 100}, {0, 1, 100}, {0, 3, 300}, {40, 2, 120}, {100, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.startMs) + " loops " + std::to_string(c.loops));
        // The cases share one clock, so times are relative to the start of each case.
        double began = rt.now();
        double completedAt = -1;
        auto channel = engine.play("beep", c.startMs, c.loops);
        ASSERT_NE(channel, nullptr);
        watch(*channel, completedAt);
        if (c.endMs > 0) {
            advance(c.endMs - 1);
            EXPECT_EQ(completedAt, -1);
            EXPECT_TRUE(channel->playing());
        }
        // Brings the clock at least one whole frame past the end, so the tick that reports
        // completion has run.
        advance(FRAME + 1);
        EXPECT_DOUBLE_EQ(completedAt, tickAtOrAfter(began + std::max(c.endMs, 1e-9)));
        EXPECT_FALSE(channel->playing());
        EXPECT_DOUBLE_EQ(channel->position(), 100);
    }
}

TEST_F(SoundTest, PositionIsWithinTheCurrentRepetition) {
    // Both plays last 300 ms, as 3 * 100 and 5 * (100 - 40); the moments looked at have to stay
    // short of that.
    auto fromStart = engine.play("beep", 0, 3);
    auto fromOffset = engine.play("beep", 40, 5);
    double now = 0;
    for (double at : {0.0, FRAME, 3 * FRAME, 4 * FRAME, 8 * FRAME}) {
        advance(at - now);
        now = at;
        // The tiny addition moves a time that falls just short of a wrap across it, where the
        // expected position is near 0 and not near 100.
        EXPECT_NEAR(fromStart->position(), std::fmod(at + 1e-9, 100), 1e-6) << "at " << at;
        // A later repetition starts again from the offset: 100 ms in, this play is 40 ms into its
        // second round, at position 80.
        EXPECT_NEAR(fromOffset->position(), 40 + std::fmod(at + 1e-9, 60), 1e-6) << "at " << at;
    }
}

TEST_F(SoundTest, StopFreezesThePositionWithoutCompleting) {
    double completedAt = -1;
    auto channel = engine.play("song", 0, 2);
    watch(*channel, completedAt);
    advance(5 * FRAME);
    channel->stop();
    // The two rounds would have ended at 2000 ms, so a completion that wrongly survived the stop
    // would show up here.
    advance(3000);
    EXPECT_FALSE(channel->playing());
    EXPECT_NEAR(channel->position(), 5 * FRAME, 1e-6);
    EXPECT_EQ(completedAt, -1);
    channel->stop();
    channel->setVolume(0.5);
    EXPECT_EQ(channel->volume(), 0.5);
}

TEST_F(SoundTest, ADroppedChannelStillCompletes) {
    int completions = 0;
    // The returned pointer dies at the end of this statement, so the play has to live on in the
    // engine without the caller's help.
    engine.play("beep")->addEventListener(Event::SOUND_COMPLETE, nullptr,
                                          [&](Event&) { ++completions; });
    advance(200);
    EXPECT_EQ(completions, 1);
}

TEST_F(SoundTest, RecordsPlaysAndAppliesVolumePanAndMaster) {
    advance(50);
    auto channel = engine.play("song", 250, 2, 0.5, -0.25);
    ASSERT_EQ(engine.plays().size(), 1u);
    // Taken by reference, so no further play is started while it is in use.
    const auto& play = engine.plays()[0];
    EXPECT_EQ(play.name, "song");
    EXPECT_EQ(play.startMs, 250);
    EXPECT_EQ(play.loops, 2);
    EXPECT_EQ(play.volume, 0.5);
    EXPECT_EQ(play.pan, -0.25);
    EXPECT_DOUBLE_EQ(play.at, 50);

    channel->setVolume(0.8);
    channel->setPan(1);
    EXPECT_EQ(channel->volume(), 0.8);
    EXPECT_EQ(channel->pan(), 1);
    engine.setMasterVolume(0.5);
    EXPECT_DOUBLE_EQ(engine.heardVolume(*channel), 0.4);
    // The cap applies to the product: 4 * 0.5 = 2 is heard as 1, whereas capping the channel first
    // would give 0.5.
    channel->setVolume(4);
    EXPECT_DOUBLE_EQ(engine.heardVolume(*channel), 1);

    // Silence does not hold up the clock: completion still comes on time.
    double completedAt = -1;
    watch(*channel, completedAt);
    engine.setMasterVolume(0);
    EXPECT_DOUBLE_EQ(engine.heardVolume(*channel), 0);
    // The clock goes from 50 to 1600, past the end at 50 + 2 * 750 = 1550.
    advance(1550);
    EXPECT_DOUBLE_EQ(completedAt, tickAtOrAfter(50 + 2 * (1000 - 250)));
}

TEST_F(SoundTest, StopAllEndsEveryPlayQuietly) {
    double firstDone = -1, secondDone = -1;
    auto first = engine.play("beep", 0, 5);
    auto second = engine.play("song");
    watch(*first, firstDone);
    watch(*second, secondDone);
    advance(2 * FRAME);
    // Left alone, the plays would end at 500 and 1000 ms, both inside the 2000 that follow.
    engine.stopAll();
    advance(2000);
    EXPECT_FALSE(first->playing());
    EXPECT_FALSE(second->playing());
    EXPECT_EQ(firstDone, -1);
    EXPECT_EQ(secondDone, -1);
    EXPECT_NEAR(second->position(), 2 * FRAME, 1e-6);
    EXPECT_TRUE(engine.play("beep")->playing());
}

TEST_F(SoundTest, LoadsLengthsFromWavDataAndKeepsOldSoundsOnBadData) {
    std::string error;
    EXPECT_TRUE(engine.loadData("tone", wavOf(250), &error)) << error;
    EXPECT_DOUBLE_EQ(engine.length("tone"), 250);
    EXPECT_FALSE(engine.loadData("tone", "RIFF....WAVEjunk", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_DOUBLE_EQ(engine.length("tone"), 250);
    EXPECT_FALSE(engine.load("other", "/nonexistent/other.wav", &error));
    EXPECT_NE(error.find("other.wav"), std::string::npos);

    // An unknown name gives no channel, a length of 0 and no entry in the list of plays.
    EXPECT_EQ(engine.play("other"), nullptr);
    EXPECT_EQ(engine.length("other"), 0);
    EXPECT_TRUE(engine.plays().empty());
}

TEST_F(SoundTest, BackgroundLoadsFinishAFewATickInTheOrderAsked) {
    std::vector<std::string> done;
    auto owner = std::make_unique<pf::Lifetime>();
    for (int i = 0; i < 9; ++i) {
        std::string name = "s" + std::to_string(i);
        // Number 4 is bad, to show that a failure keeps its place in the order and does not hold
        // up the loads behind it.
        std::string bytes = i == 4 ? std::string("not a sound") : wavOf(100 + i);
        // The callback runs on a later tick, so it holds the loop's name by value; the list
        // outlives the ticks and is held by reference.
        engine.loadInBackground(
            name, bytes,
            [&done, name](bool ok, const std::string& error) {
                done.push_back(name + (ok              ? ""
                                       : error.empty() ? " failed"
                                                       : " failed, saying why"));
            },
            i == 8 ? owner.get() : nullptr);
    }
    // The owner goes before the first tick. That silences the callback of s8, yet its sound is
    // still installed, as the length of 108 shows below.
    owner.reset();
    EXPECT_FALSE(engine.loaded("s0")) << "nothing is decoded inside the call";
    EXPECT_EQ(engine.pendingLoads(), 9u);
    runFrames(1);
    EXPECT_EQ(done, (std::vector<std::string>{"s0", "s1", "s2", "s3"})) << "one tick takes a few";
    runFrames(2);
    EXPECT_EQ(done, (std::vector<std::string>{"s0", "s1", "s2", "s3", "s4 failed, saying why", "s5",
                                              "s6", "s7"}))
        << "a load whose owner is gone says nothing";
    EXPECT_EQ(engine.pendingLoads(), 0u);
    EXPECT_DOUBLE_EQ(engine.length("s8"), 108);
    EXPECT_FALSE(engine.loaded("s4"));
}

TEST_F(SoundTest, AnInertChannelNeverCompletes) {
    // Built without an engine, so nothing drives it, but its methods must still be callable.
    SoundChannel inert;
    double completedAt = -1;
    watch(inert, completedAt);
    inert.stop();
    advance(1000);
    EXPECT_FALSE(inert.playing());
    EXPECT_EQ(inert.position(), 0);
    EXPECT_EQ(completedAt, -1);
}

// The device backend with SDL's dummy driver: it opens, or falls back to silence, and either way
// plays on the virtual clock.
TEST_F(SoundTest, DeviceBackendOpensOrFallsBackQuietly) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto device = pf::openSoundEngine();
    ASSERT_NE(device, nullptr);
    auto file = std::filesystem::temp_directory_path() /
                ("vz_sound_test_" + std::to_string(getpid()) + ".wav");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(file, std::ios::binary) << wavOf(200);
    std::string error;
    ASSERT_TRUE(device->load("tone", file, &error)) << device->backendName() << ": " << error;
    EXPECT_NEAR(device->length("tone"), 200, 1);

    double completedAt = -1;
    auto channel = device->play("tone", 50, 2, 0.7, 0.5);
    ASSERT_NE(channel, nullptr);
    watch(*channel, completedAt);
    auto other = device->play("tone");
    channel->setVolume(0.2);
    channel->setPan(-1);
    device->setMasterVolume(0.5);
    advance(FRAME);
    EXPECT_NEAR(channel->position(), 50 + FRAME, 1);
    advance(400);
    // Two rounds from offset 50 last 2 * (length - 50), about 300 ms. The engine's own length is
    // used because it is only held to within a millisecond of 200.
    EXPECT_NEAR(completedAt, tickAtOrAfter(device->length("tone") * 2 - 100), 1e-6);
    device->stopAll();
    EXPECT_FALSE(other->playing());
    std::filesystem::remove(file);
}

// The device backend decodes on its worker thread; the sound is installed on the loop thread.
TEST_F(SoundTest, DeviceBackendDecodesInTheBackground) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto device = pf::openSoundEngine();
    bool finished = false;
    device->loadInBackground("tone", wavOf(300), [&](bool ok, const std::string& error) {
        EXPECT_TRUE(ok) << error;
        finished = true;
    });
    // Real time for the worker; the virtual clock for the hand-over.
    for (int i = 0; i < 200 && !finished; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        runFrames(1);
    }
    ASSERT_TRUE(finished) << device->backendName();
    EXPECT_NEAR(device->length("tone"), 300, 1);
    EXPECT_EQ(device->pendingLoads(), 0u);
    auto channel = device->play("tone");
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->playing());
    device->loadInBackground("late", wavOf(300));
    device.reset(); // an engine that goes with loads pending lets its worker finish first
}

// Songs stream from their files through the mixer's music channel: SDL's disk driver records what
// the device hears, the song while it plays and silence once it is stopped.
TEST_F(SoundTest, DeviceBackendStreamsOggSongsAndStopsThem) {
    auto heard = std::filesystem::temp_directory_path() /
                 ("vz_sound_heard_" + std::to_string(getpid()) + ".raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", heard.c_str());
    auto device = pf::openSoundEngine();
    // The rest reads what the device recorded, so the fallback to silence that the tests above
    // accept would not do here.
    ASSERT_STREQ(device->backendName(), "sdl");
    // Read from the data folder and measured on the worker; refused paths and bad data fail.
    std::vector<std::pair<std::string, bool>> outcomes;
    for (const char* file : {"sounds/intro1.ogg", "../sounds/intro1.ogg", "sounds/none.ogg"}) {
        // The pointer is copied because the loop variable is gone when the callback runs; the
        // literal it points to stays.
        device->loadFileInBackground(file, file, [&, file](bool ok, const std::string&) {
            outcomes.emplace_back(file, ok);
        });
    }
    for (int i = 0; i < 400 && outcomes.size() < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        runFrames(1);
    }
    using Outcomes = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(outcomes, (Outcomes{{"sounds/intro1.ogg", true},
                                  {"../sounds/intro1.ogg", false},
                                  {"sounds/none.ogg", false}}));
    EXPECT_GT(device->length("sounds/intro1.ogg"), 1000);
    std::string error;
    EXPECT_FALSE(device->loadData("bad", "OggS but no stream", &error));

    const auto bytesHeard = [&] {
        std::error_code ec;
        auto size = std::filesystem::file_size(heard, ec);
        // On an error file_size returns the largest value, which would end a wait at once.
        // Counting it as 0 covers a file not yet created.
        return ec ? std::uintmax_t{0} : size;
    };
    // Waits for the device to take in this many more bytes.
    const auto hearMore = [&](std::uintmax_t bytes) {
        // The target is relative to what is already recorded, so each wait asks for new output,
        // for about five seconds at most.
        const auto until = bytesHeard() + bytes;
        for (int i = 0; i < 1000 && bytesHeard() < until; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return bytesHeard() >= until;
    };
    constexpr std::uintmax_t BUFFER = 1024 * 4; // stereo 16-bit frames
    auto channel = device->play("sounds/intro1.ogg");
    ASSERT_NE(channel, nullptr);
    ASSERT_TRUE(hearMore(8 * BUFFER));
    const auto playedUpTo = bytesHeard();
    channel->stop();
    // Output mixed before the stop may still be written, so several more buffers must follow
    // before the tail is sure to be silent.
    ASSERT_TRUE(hearMore(4 * BUFFER));
    // Closing the engine first keeps the file from growing while it is read.
    device.reset();

    std::ifstream in(heard, std::ios::binary);
    std::vector<std::int16_t> samples(std::filesystem::file_size(heard) / 2);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * 2));
    const auto loud = [](std::int16_t v) { return std::abs(v) > 64; };
    // The end of the part heard before the stop; the byte count is halved into a sample index.
    auto playing = samples.begin() + static_cast<std::ptrdiff_t>(playedUpTo / 2);
    EXPECT_GT(std::count_if(samples.begin(), playing, loud), 1000) << "the song sounded";
    // BUFFER is in bytes, so half of it is the 2048 samples of the last whole buffer.
    EXPECT_EQ(std::count_if(samples.end() - BUFFER / 2, samples.end(), loud), 0)
        << "silent after the stop";
    std::filesystem::remove(heard);
}

TEST_F(SoundTest, NoAudioDeviceMeansSilenceAndOneLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    // Capturing has to start before the engine opens, because the line is written during that
    // call.
    testing::internal::CaptureStderr();
    auto engine = pf::openSoundEngine();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(engine->backendName(), "silent");
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("sound:"), std::string::npos) << said;
}

} // namespace
} // namespace vz::test
