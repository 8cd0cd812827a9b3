/*
 * Checks the sound service against a silent engine that records each play with its name, volume,
 * loop count and time. The base fixture installs the engine and a frame clock; a test then
 * registers sounds with chosen lengths, plays them, advances time and compares the recorded plays.
 * Sounds on a named channel replace each other, and music is one such channel, with hand-overs to
 * a next song and a tail. The derived fixtures add a storage folder for the switches or a data
 * folder for real files, and undo their own part before the base teardown. The service's state is
 * static, so tests also set its master volumes directly.
 */
#include "core/DataManager.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "platform/file_loader.hpp"
#include "platform/shared_object.hpp"
#include "platform/sound_silent.hpp"
#include "platform/xml_element.hpp"
#include "support/harness.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;
using Play = pf::SilentSoundEngine::Play;
// Limits on hand-over times are given in this unit, because the look-ahead is measured in frame
// steps.
constexpr double FRAME = pf::Runtime::FRAME_MS;
// The channel playMusicByName plays on; tests use it to get hold of the current song.
const std::string& MUSIC = SoundManager::MUSIC_INTERRUPT;

// The service over a silent engine whose sounds have lengths set by hand, with a frame clock.
class SoundManagerTest : public RuntimeFixture {
protected:
    void SetUp() override {
        auto silent = std::make_unique<pf::SilentSoundEngine>();
        // The raw pointer is taken before the move leaves the unique_ptr empty.
        engine = silent.get();
        pf::setSoundEngine(std::move(silent));
        SoundManager::setFrameClock(clock);
    }
    void TearDown() override {
        // The base teardown runs while the silent engine is still installed; the engine is taken
        // away only afterwards.
        RuntimeFixture::TearDown();
        pf::setSoundEngine(nullptr);
    }

    // Tests fill this by position, so the order of the fields matters: {"a", 100, 2, "b", "t",
    // 0.5} is a 100 ms sound with loop 2, next song "b", tail "t" and volume 0.5. Left-out fields
    // give a plain 500 ms sound without a follower.
    struct Sound {
        std::string name;
        double lengthMs = 500;
        std::int32_t loop = 0;
        std::string next;
        std::string tail;
        double volume = 1;
    };
    // The name doubles as the file, which is the name the engine records, so lengths and plays can
    // be looked up by it. Songs are registered as effects too: the call that plays them puts them
    // on the music channel, not this type. Note that addSound takes the tail before the volume and
    // the next song last, unlike the struct.
    void add(const Sound& s) {
        engine->setLength(s.name, s.lengthMs);
        SoundManager::addSound(s.name, s.name, SoundManager::SOUND_TYPE_EFFECT, s.loop, s.tail,
                               s.volume, "", s.next);
    }
    // Returns copies in order of play, so a result taken earlier stays as it was when more time is
    // advanced.
    std::vector<Play> playsOf(const std::string& name) const {
        std::vector<Play> out;
        for (const auto& p : engine->plays())
            if (p.name == name) out.push_back(p);
        return out;
    }
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (const auto& p : engine->plays())
            out.push_back(p.name);
        return out;
    }

    // Not owned; usable from SetUp until TearDown replaces the engine.
    pf::SilentSoundEngine* engine = nullptr;
    std::shared_ptr<pf::EventDispatcher> clock = std::make_shared<pf::EventDispatcher>();
};

TEST_F(SoundManagerTest, RegisteringANameAgainReplacesItsFieldsInPlace) {
    add({"a", 100, 2, "b", "t", 0.5});
    add({"b"});
    // The second "a" keeps index 0, and its empty next and tail overwrite "b" and "t" instead of
    // leaving them in place.
    add({"a", 300, 0, "", "", 0.25});

    ASSERT_EQ(SoundManager::sounds().size(), 2u);
    EXPECT_EQ(SoundManager::soundIndex("a"), 0);
    EXPECT_EQ(SoundManager::soundIndex("b"), 1);
    EXPECT_EQ(SoundManager::soundIndex("c"), -1);
    const auto& a = SoundManager::sounds()[0];
    EXPECT_EQ(a.loop, 0);
    EXPECT_EQ(a.next, "");
    EXPECT_EQ(a.tail, "");
    EXPECT_EQ(a.volume, 0.25);
}

TEST_F(SoundManagerTest, PlaysAtTheEntryVolumeTimesTheFactorWithItsLoopCount) {
    add({"a", 100, 3, "", "", 0.5});
    EXPECT_TRUE(SoundManager::playSoundByName("a", "", nullptr, 0.5));
    ASSERT_EQ(engine->plays().size(), 1u);
    // 0.5 for the entry times 0.5 for the call; both are exact in binary, so an exact comparison
    // works.
    EXPECT_EQ(engine->plays()[0].volume, 0.25);
    EXPECT_EQ(engine->plays()[0].loops, 3);
    EXPECT_EQ(engine->plays()[0].startMs, 0);
}

TEST_F(SoundManagerTest, AnUnregisteredNameFailsOnlyWhileItsKindIsOn) {
    const std::string message = "SoundManager.playSoundByName(\"missing\"): cannot find sound.";
    struct Case {
        const char* label;
        double music;
        double effects;
        bool onMusicChannel;
        bool fails;
    };
    // The third and fourth rows set the two switches against each other, which shows that a play
    // on the music channel follows the music switch alone.
    for (const Case& c : {Case{"effect, effects on", 1, 1, false, true},
                          Case{"effect, effects off", 1, 0, false, false},
                          Case{"music, music on, effects off", 1, 0, true, true},
                          Case{"music, music off", 0, 1, true, false}}) {
        SoundManager::masterMusicTransform.volume = c.music;
        SoundManager::masterSoundTransform.volume = c.effects;
        auto play = [&] {
            // Both calls end in the same lookup, so the expected message names playSoundByName
            // even for music.
            return c.onMusicChannel ? SoundManager::playMusicByName("missing")
                                    : SoundManager::playSoundByName("missing");
        };
        if (c.fails) {
            try {
                play();
                // Reached only if nothing was thrown; it records the failure and lets the
                // remaining rows run.
                ADD_FAILURE() << c.label << ": no failure";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(e.what(), message) << c.label;
            }
        } else {
            // With its kind off, the call answers true without looking the name up.
            EXPECT_TRUE(play()) << c.label;
        }
    }
    EXPECT_TRUE(engine->plays().empty());
}

TEST_F(SoundManagerTest, AnUnregisteredNextSongReachesTheErrorHandler) {
    add({"a", 100, 0, "nowhere"});
    SoundManager::playMusicByName("a");
    // The song ends after 100 ms, so the lookup of its follower fails during a tick and not inside
    // a call of the test. The exception can't be caught here and is read from the collected errors
    // instead.
    advance(200);
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "SoundManager.playSoundByName(\"nowhere\"): cannot find sound.");
}

TEST_F(SoundManagerTest, TheEmptyNamePlaysNothing) {
    EXPECT_FALSE(SoundManager::playSoundByName(""));
    SoundManager::masterSoundTransform.volume = 0;
    // The switch is checked before the name: with effects off even the empty name gets true.
    EXPECT_TRUE(SoundManager::playSoundByName(""));
}

TEST_F(SoundManagerTest, ANamedChannelCutsOffItsSoundEvenWithEffectsOff) {
    add({"charge", 1000});
    add({"fire", 1000});
    add({"tune", 1000});
    SoundManager::playSoundByName("charge", "weaponSound");
    SoundManager::playSoundByName("tune", "lootTune");
    // Keeping this handle lets the test ask about the old sound after another has taken its
    // channel.
    auto charge = SoundManager::interruptChannel("weaponSound");
    ASSERT_TRUE(charge && charge->playing());
    EXPECT_EQ(SoundManager::interruptIndex("weaponSound"), 0);
    EXPECT_EQ(SoundManager::interruptIndex("lootTune"), 1);

    // The old entry is removed and the new one appended: "weaponSound" goes from 0 to 1, and
    // "lootTune" moves up to 0.
    SoundManager::playSoundByName("fire", "weaponSound");
    EXPECT_FALSE(charge->playing());
    EXPECT_EQ(SoundManager::interruptIndex("weaponSound"), 1) << "moved to the end";
    auto fire = SoundManager::interruptChannel("weaponSound");

    // Cutting off comes before the switch is looked at, so a play that makes no sound still stops
    // "fire" and removes its entry. The other channel is left alone.
    SoundManager::masterSoundTransform.volume = 0;
    EXPECT_TRUE(SoundManager::playSoundByName("x", "weaponSound")) << "x is never looked up";
    EXPECT_FALSE(fire->playing());
    EXPECT_EQ(SoundManager::interruptIndex("weaponSound"), -1);
    EXPECT_TRUE(SoundManager::interruptChannel("lootTune")->playing());
}

TEST_F(SoundManagerTest, EmptyMusicStopsTheSongAndAnswersByTheSwitch) {
    add({"song", 1000});
    EXPECT_TRUE(SoundManager::playMusicByName("song"));
    auto song = SoundManager::interruptChannel(MUSIC);
    // The empty name stops the song in both states of the switch; only the answer differs, false
    // with music on and true with it off.
    EXPECT_FALSE(SoundManager::playMusicByName(""));
    EXPECT_FALSE(song->playing());

    SoundManager::playMusicByName("song");
    // Setting the volume directly does not end the song, so it is the empty name below that
    // removes the channel's entry.
    SoundManager::masterMusicTransform.volume = 0;
    EXPECT_TRUE(SoundManager::playMusicByName(""));
    EXPECT_EQ(SoundManager::interruptIndex(MUSIC), -1);
}

// What a song hands over to, and when: the next song and the tail by time of play.
struct HandOver {
    const char* label;
    // With 0 the sound plays once and hands over at completion. From 1 up it plays that many times
    // and hands over shortly before the end.
    std::int32_t loop;
    // Empty for no tail.
    const char* tail;
    double lengthMs;
    // The next song starts in [earliest, latest] ms.
    double earliest;
    double latest;
};

// GoogleTest finds this by argument-dependent lookup and prints the label of a failing row instead
// of the struct's bytes.
void PrintTo(const HandOver& h, std::ostream* out) {
    *out << h.label;
}

// Inherits the engine and clock setup and runs the test body once for each row of the table below.
class SoundHandOverTest : public SoundManagerTest,
                          public ::testing::WithParamInterface<HandOver> {};

TEST_P(SoundHandOverTest, TheNextSongStartsOnceWithItsTailOnce) {
    const HandOver& h = GetParam();
    add({"a", h.lengthMs, h.loop, "b", h.tail});
    add({"b", 10000});
    add({"t", 200});
    SoundManager::playMusicByName("a");
    auto a = SoundManager::interruptChannel(MUSIC);
    // Loop 0 and loop 1 both play once, hence the max. For loop 3 at 1000 ms this runs to 4000 ms,
    // well past the completion, so a second hand-over would show up as a second play of "b".
    advance(h.lengthMs * std::max(1, h.loop) + 1000);

    auto b = playsOf("b");
    ASSERT_EQ(b.size(), 1u);
    EXPECT_GE(b[0].at, h.earliest);
    EXPECT_LE(b[0].at, h.latest);
    // The old song is silent by now, also where the hand-over came before its natural end.
    EXPECT_FALSE(a->playing());
    auto t = playsOf("t");
    // Tests the first character, which is the terminator when there is no tail.
    if (*h.tail) {
        ASSERT_EQ(t.size(), 1u);
        // The tail starts in the same tick as the next song, not after it.
        EXPECT_EQ(t[0].at, b[0].at);
    } else {
        EXPECT_TRUE(t.empty());
    }
    EXPECT_EQ(SoundManager::interruptChannel(MUSIC)->soundName(), "b");
}

// For loop 3 at 1000 ms the end is at 3000, and the window runs from five frames to one frame
// before it: the look-ahead of four steps with a step to spare for where the ticks fall. For loop
// 0 the completion may be noticed up to one frame late, and the 0.01 only absorbs rounding.
INSTANTIATE_TEST_SUITE_P(
    Songs, SoundHandOverTest,
    ::testing::Values(
        // Without a repeat count the hand-over waits for the completion.
        HandOver{"loop 0 at completion", 0, "", 1000, 1000 - 0.01, 1000 + FRAME},
        HandOver{"loop 0 with tail", 0, "t", 1000, 1000 - 0.01, 1000 + FRAME},
        // Within four average frame steps of the end of the third repetition, not earlier.
        HandOver{"loop 3 look-ahead", 3, "", 1000, 3000 - 5 * FRAME, 3000 - FRAME},
        HandOver{"loop 3 with tail", 3, "t", 1000, 3000 - 5 * FRAME, 3000 - FRAME},
        HandOver{"loop 1 look-ahead", 1, "t", 900, 900 - 5 * FRAME, 900 - FRAME}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores here, so "loop 3 look-ahead"
        // becomes "loop_3_look_ahead". The names must stay distinct after the change. The cast is
        // needed because isalnum is undefined for negative values.
        std::string name = info.param.label;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(SoundManagerTest, ATailWithoutANextSongPlaysOnce) {
    add({"a", 1000, 2, "", "t"});
    add({"t", 200});
    SoundManager::playMusicByName("a");
    advance(3000);
    auto t = playsOf("t");
    ASSERT_EQ(t.size(), 1u) << "at the look-ahead, not again at the completion";
    // Two repetitions of 1000 ms end at 2000, so a tail before that came from the look-ahead; the
    // single play shows that the completion added none.
    EXPECT_LT(t[0].at, 2000);
}

TEST_F(SoundManagerTest, AChainedSongLooksAheadToItsOwnNextSong) {
    add({"a", 600, 1, "b"});
    add({"b", 900, 2, "c"});
    add({"c", 5000});
    SoundManager::playMusicByName("a");
    advance(4000);
    auto b = playsOf("b");
    auto c = playsOf("c");
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(c.size(), 1u);
    // Two repetitions of 900 ms make 1800, counted from the moment "b" began. That moment is
    // itself a little before 600, because "a" looks ahead too.
    EXPECT_LT(c[0].at, b[0].at + 1800) << "before b's second repetition ends";
    EXPECT_GT(c[0].at, b[0].at + 1800 - 5 * FRAME);
}

TEST_F(SoundManagerTest, ASetNextSongFollowsAtCompletion) {
    add({"a", 1000});
    add({"b", 1000});
    SoundManager::playMusicByName("a");
    // Set while "a" is already playing, whose own entry names no next song. With loop 0 there is
    // no look-ahead, so "b" starts once the 1000 ms are over.
    SoundManager::setNextSong("b");
    advance(1100);
    EXPECT_EQ(played(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(SoundManagerTest, ANewSongCancelsTheLookAheadOfTheOldOne) {
    add({"a", 1000, 3, "b"});
    add({"b", 1000});
    add({"c", 5000});
    SoundManager::playMusicByName("a");
    advance(500);
    SoundManager::playMusicByName("c");
    // This runs to 4500 ms, past the end of "a" at 3000, where "b" would have started. "c" lasts
    // until 5500, so nothing else can follow.
    advance(4000);
    EXPECT_EQ(played(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(SoundManagerTest, LoopedEffectsLeaveTheMusicHandOverAlone) {
    add({"a", 1000, 2, "b"});
    add({"b", 5000});
    add({"fx", 200, 1});
    SoundManager::playMusicByName("a");
    advance(100);
    SoundManager::playSoundByName("fx");
    // The effect has loop 1 and runs from 100 to 300 ms, so its look-ahead and its completion have
    // both passed by 700. The song's own hand-over is due just before 2000.
    advance(600);
    EXPECT_TRUE(playsOf("b").empty()) << "the effect's end is no hand-over";
    advance(1500);
    ASSERT_EQ(playsOf("b").size(), 1u);
    EXPECT_GT(playsOf("b")[0].at, 2000 - 5 * FRAME);
}

TEST_F(SoundManagerTest, SongsWithoutAFollowerLeaveTheMusicSilent) {
    add({"a", 1000});
    SoundManager::playMusicByName("a");
    advance(3000);
    EXPECT_EQ(played(), (std::vector<std::string>{"a"}));
}

TEST_F(SoundManagerTest, TheEchoFadesOverFivePlays) {
    add({"boom", 300});
    SoundManager::combSoundByName("boom");
    // The plays come every 625 ms, the fifth at 4 * 625 = 2500, so the remaining time would reveal
    // a sixth.
    advance(4000);
    auto plays = playsOf("boom");
    ASSERT_EQ(plays.size(), 5u);
    // Each play is 0.2 quieter than the one before. The last has volume 0 and still counts as a
    // play.
    const double volumes[] = {0.8, 0.6, 0.4, 0.2, 0};
    for (size_t i = 0; i < plays.size(); ++i) {
        EXPECT_NEAR(plays[i].volume, volumes[i], 1e-9) << "play " << i;
        EXPECT_NEAR(plays[i].at, 625.0 * i, FRAME) << "play " << i;
    }
}

TEST_F(SoundManagerTest, ANewEchoStopsTheOneStillSounding) {
    add({"first", 300});
    add({"second", 300});
    SoundManager::combSoundByName("first");
    advance(700);
    // "first" has sounded at 0 and 625 ms; its third play, due at 1250, must not come. The new
    // echo falls by 0.5 from 1, so it has only two plays.
    SoundManager::combSoundByName("second", 1, 100, 0.5);
    advance(3000);
    EXPECT_EQ(playsOf("first").size(), 2u);
    auto second = playsOf("second");
    ASSERT_EQ(second.size(), 2u) << "0.5, then 0";
    EXPECT_NEAR(second[1].volume, 0, 1e-9);
}

TEST_F(SoundManagerTest, MutesCountAndUnmutesRestoreOnce) {
    struct Case {
        const char* ops;     // m mute, u unmute
        const char* volumes; // master volume after each: 0 silent, v the original
    };
    // In "mmuu" the first unmute leaves the sound off, since two mutes are open. In "muu" and
    // "mmuuu" the extra unmute changes nothing. No row leaves a mute open, so the next one starts
    // from a count of zero.
    for (const Case& c : {Case{"u", "v"}, Case{"mu", "0v"}, Case{"muu", "0vv"},
                          Case{"mmuu", "000v"}, Case{"mumu", "0v0v"}, Case{"mmuuu", "000vv"}}) {
        pf::soundEngine().setMasterVolume(0.7);
        std::string seen;
        for (const char* op = c.ops; *op; ++op) {
            if (*op == 'm')
                SoundManager::muteAll();
            else
                SoundManager::unmuteAll();
            // The comparison is exact because unmuting must bring back the very value that was
            // saved; anything else is shown as '0'.
            seen += pf::soundEngine().masterVolume() == 0.7 ? 'v' : '0';
        }
        EXPECT_EQ(seen, c.volumes) << c.ops;
    }
}

// The switches with a storage behind them.
class SoundSwitchTest : public SoundManagerTest {
protected:
    void SetUp() override {
        SoundManagerTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("vz-sound-" + std::to_string(::getpid()));
        pf::SharedObject::setStorageFolder(folder.string());
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
    }
    void TearDown() override {
        // Storage is pointed elsewhere before its folder is deleted.
        pf::SharedObject::setStorageFolder("");
        fs::remove_all(folder);
        SoundManagerTest::TearDown();
    }
    pf::Value stored(const std::string& key) { return Startup::CURRENT_DATA->loadData(key); }

    fs::path folder;
};

TEST_F(SoundSwitchTest, MusicOffRemembersTheSongAndOnRestartsIt) {
    add({"menu", 5000});
    add({"song", 5000});
    SoundManager::playMusicByName("menu");
    auto menu = SoundManager::interruptChannel(MUSIC);

    SoundManager::toggleMusic();
    EXPECT_EQ(SoundManager::masterMusicTransform.volume, 0);
    EXPECT_FALSE(menu->playing());
    EXPECT_EQ(stored("optionMusicVolume"), pf::Value(0));

    // With music off the call records no play but still makes "song" the one to restart, in place
    // of "menu".
    EXPECT_TRUE(SoundManager::playMusicByName("song"));
    EXPECT_TRUE(playsOf("song").empty());
    advance(1000);
    SoundManager::toggleMusic();
    EXPECT_EQ(stored("optionMusicVolume"), pf::Value(1));
    ASSERT_EQ(playsOf("song").size(), 1u);
    // The restart is from the beginning; the 1000 ms spent with music off do not count as played.
    EXPECT_EQ(playsOf("song")[0].startMs, 0);
    EXPECT_TRUE(SoundManager::interruptChannel(MUSIC)->playing());
}

TEST_F(SoundSwitchTest, AnySwitchValueButOneTurnsOn) {
    // The switch turns off only from exactly 1, so 0.5 goes to 1 and not to 0.
    SoundManager::masterMusicTransform.volume = 0.5;
    SoundManager::masterSoundTransform.volume = 0.5;
    SoundManager::toggleMusic();
    SoundManager::toggleSFX();
    EXPECT_EQ(SoundManager::masterMusicTransform.volume, 1);
    EXPECT_EQ(SoundManager::masterSoundTransform.volume, 1);
}

TEST_F(SoundSwitchTest, EffectsOffLetsPlayingSoundsGoOn) {
    add({"hum", 5000});
    SoundManager::playSoundByName("hum", "loot");
    SoundManager::toggleSFX();
    EXPECT_EQ(stored("optionSoundVolume"), pf::Value(0));
    // Unlike the music switch, this one only keeps new sounds from starting.
    EXPECT_TRUE(SoundManager::interruptChannel("loot")->playing());
    EXPECT_TRUE(SoundManager::playSoundByName("hum"));
    // The one play is the first "hum"; the call above answered true without reaching the engine.
    EXPECT_EQ(engine->plays().size(), 1u);
    SoundManager::toggleSFX();
    EXPECT_EQ(stored("optionSoundVolume"), pf::Value(1));
}

// Registration from the audio list, with the files in a data folder of the test's own.
class SoundFileTest : public SoundManagerTest {
protected:
    void SetUp() override {
        SoundManagerTest::SetUp();
        // The data folder is a global setting, so the old one is kept for TearDown to put back.
        previous = pf::FileLoader::dataFolder();
        folder = fs::temp_directory_path() / ("vz-sound-files-" + std::to_string(::getpid()));
        fs::create_directories(folder / "sounds");
        pf::FileLoader::setDataFolder(folder.string());
    }
    void TearDown() override {
        pf::FileLoader::setDataFolder(previous);
        fs::remove_all(folder);
        SoundManagerTest::TearDown();
    }
    // 100 ms of 16-bit mono silence at 8000 Hz.
    void writeWav(const std::string& relative) {
        // 8000 samples a second for 0.1 s at 2 bytes each.
        const std::uint32_t dataBytes = 1600;
        std::string out = "RIFF";
        // Writes the lowest byte first, as the format asks, whatever the byte order of the
        // machine: 8000 is 0x1F40 and becomes 40 1F 00 00.
        auto put = [&](std::uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i)
                out += static_cast<char>((value >> (8 * i)) & 0xFF);
        };
        // The size field counts what follows it: 36 more bytes of header and the samples.
        put(36 + dataBytes, 4);
        out += "WAVEfmt ";
        // The format block: its size of 16, PCM, one channel, the sample rate, 8000 * 2 = 16000
        // bytes a second, 2 bytes a frame and 16 bits a sample. Order and widths are fixed by the
        // format.
        for (auto [value, bytes] :
             {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {8000u, 4}, {16000u, 4}, {2u, 2}, {16u, 2}})
            put(value, bytes);
        out += "data";
        put(dataBytes, 4);
        out += std::string(dataBytes, '\0');
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test loads it.
        std::ofstream(folder / relative, std::ios::binary) << out;
    }
    void registerXml(const std::string& xml) {
        auto parsed = platform::parseXml(xml);
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        SoundManager::addSoundFromXML(parsed.root);
    }

    std::string previous;
    fs::path folder;
};

TEST_F(SoundFileTest, ReadsTheAttributesWithTheirDefaults) {
    writeWav("sounds/song.wav");
    // The loop count is given in hexadecimal to check that this form is read as well: 0x3 gives 3.
    registerXml(R"(<sound name="song" file="sounds/song.wav" type="1" loop="0x3" tail="t")"
                R"( next="n" volume="0.5"/>)");
    // Only name and file are given, so the other fields show the defaults. No such file is written
    // here; the entry is filled in without it.
    registerXml(R"(<sound name="click" file="sounds/click.wav"/>)");
    EXPECT_EQ(pf::soundEngine().playbackMode(), "ambient");

    const auto& song = SoundManager::sounds()[0];
    EXPECT_EQ(song.type, SoundManager::SOUND_TYPE_MUSIC);
    EXPECT_EQ(song.loop, 3);
    EXPECT_EQ(song.tail, "t");
    EXPECT_EQ(song.next, "n");
    EXPECT_EQ(song.volume, 0.5);
    const auto& click = SoundManager::sounds()[1];
    EXPECT_EQ(click.type, SoundManager::SOUND_TYPE_EFFECT);
    EXPECT_EQ(click.loop, 0);
    EXPECT_EQ(click.tail, "");
    EXPECT_EQ(click.next, "");
    EXPECT_EQ(click.volume, 1);

    runFrames(2); // read on the first tick, decoded on the next
    EXPECT_NEAR(pf::soundEngine().length(song.sound), 100, 1e-6);
}

TEST_F(SoundFileTest, AFileThatFailedToLoadIsLoadedAgainOnAPlay) {
    registerXml(R"(<sound name="click" file="sounds/click.wav"/>)");
    // The file does not exist yet, so the load started by the registration fails in this tick.
    runFrames(1);
    EXPECT_TRUE(SoundManager::playSoundByName("click", "loot")) << "a failed play counts";
    auto silent = SoundManager::interruptChannel("loot");
    EXPECT_FALSE(silent->playing());
    EXPECT_TRUE(engine->plays().empty());
    advance(5000);
    EXPECT_EQ(SoundManager::interruptIndex("loot"), 0) << "the silent channel never completes";

    writeWav("sounds/click.wav");
    // This play starts the new load but is itself silent. The two frames below read and decode the
    // file, and only the play after them sounds.
    EXPECT_TRUE(SoundManager::playSoundByName("click"));
    EXPECT_TRUE(engine->plays().empty());
    runFrames(2);
    EXPECT_TRUE(SoundManager::playSoundByName("click"));
    // The engine records the file, which here differs from the registered name.
    EXPECT_EQ(played(), (std::vector<std::string>{"sounds/click.wav"}));
}

} // namespace
} // namespace vz::test
