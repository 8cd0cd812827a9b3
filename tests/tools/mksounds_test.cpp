// The sound synthesizer: its description language, its rendering, and the built sound set.

#include "mksounds/ogg.hpp"
#include "mksounds/recipe.hpp"
#include "mksounds/synth.hpp"
#include "platform/sound_silent.hpp"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include <vorbis/vorbisfile.h>

namespace ms = vz::mksounds;
namespace fs = std::filesystem;

namespace {

// Opens in binary mode so that line ends arrive unchanged. A file that cannot be opened gives an
// empty string rather than an error, so callers notice it only through their own checks.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Root mean square as a fraction of full scale: samples all at 16384 give about 0.5. An empty
// vector divides zero by zero and gives NaN, which fails a greater-than check.
double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (const auto sample : samples)
        sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(samples.size())) / 32767.0;
}

// Each sample is widened to int before abs, so -32768 counts as 32768, which a 16-bit value could
// not hold. An empty vector gives 0.
int peak(const std::vector<std::int16_t>& samples) {
    int loudest = 0;
    for (const auto sample : samples)
        loudest = std::max(loudest, std::abs(int{sample}));
    return loudest;
}

} // namespace

TEST(MksoundsParser, ReadsEffectsSongsAndCopies) {
    const auto recipes = ms::parseRecipes(R"(# a comment
effect blip peak=0.5   # trailing comment
  tone square A4>A5 0.1 vol=0.5 env=0.01,0.02,0.6,0.03 repeat=3 every=0.2 rise=12
  noise 0.2 at=0.05 rate=800>200 lp=3000 hp=100

song loop bpm=100 bars=2 meter=3
  voice saw detune=7 gate=0.5 : C4+E4+G4:2 r:1 A3
  | Bb3:1/2 C#4 D4:1
  drum kick step=0.5 : x.X.
  | x.
effect blipHigh like=blip transpose=12
song quiet like=loop drums=off
)");
    // An ASSERT, because the checks below index recipes 0 to 3 and would read past the end of a
    // shorter list.
    ASSERT_EQ(recipes.size(), 4u);

    const auto& blip = recipes[0];
    EXPECT_EQ(blip.name, "blip");
    EXPECT_EQ(blip.kind, ms::Kind::Effect);
    EXPECT_EQ(blip.line, 2);
    EXPECT_DOUBLE_EQ(blip.peak, 0.5);
    ASSERT_EQ(blip.layers.size(), 4u); // three repeats and the noise
    EXPECT_EQ(blip.layers[0].timbre.wave, ms::Wave::Square);
    EXPECT_DOUBLE_EQ(blip.layers[0].pitch.from, 440);
    EXPECT_DOUBLE_EQ(blip.layers[0].pitch.to, 880);
    EXPECT_DOUBLE_EQ(blip.layers[2].pitch.from, 1760); // two octaves up by the third copy
    // Copies are spaced by every=0.2, so the third starts at 0 + 2 * 0.2 = 0.4.
    EXPECT_DOUBLE_EQ(blip.layers[2].start, 0.4);
    EXPECT_DOUBLE_EQ(blip.layers[0].timbre.envelope.sustain, 0.6);
    EXPECT_EQ(blip.layers[3].timbre.wave, ms::Wave::Noise);
    // Noise has no note, so its rate sweep 800>200 is held in the same pitch range that a tone
    // uses.
    EXPECT_DOUBLE_EQ(blip.layers[3].pitch.to, 200);
    EXPECT_DOUBLE_EQ(blip.layers[3].timbre.highpass.from, 100);

    const auto& loop = recipes[1];
    EXPECT_EQ(loop.kind, ms::Kind::Song);
    EXPECT_EQ(loop.bars, 2);
    EXPECT_EQ(loop.meter, 3);
    ASSERT_EQ(loop.voices.size(), 1u);
    const auto& notes = loop.voices[0].notes;
    // A chord counts as one note and a rest as a note without pitches. The line starting with a
    // bar sign goes on with the same voice: three notes before it and three after.
    ASSERT_EQ(notes.size(), 6u);
    EXPECT_EQ(notes[0].pitches.size(), 3u);
    EXPECT_TRUE(notes[1].pitches.empty());
    EXPECT_DOUBLE_EQ(notes[2].beats, 1); // a note without a length keeps the one before
    EXPECT_DOUBLE_EQ(notes[3].beats, 0.5);
    // 2 + 1 + 1 + 0.5 + 0.5 + 1 = 6 beats, which is exactly the song's 2 bars of 3.
    EXPECT_DOUBLE_EQ(ms::voiceBeats(loop.voices[0]), 6);
    ASSERT_EQ(loop.drums.size(), 1u);
    // The continued pattern is joined without a gap. Six steps of half a beat make 3 beats, one
    // bar of the two, so a drum pattern may be shorter than its song.
    EXPECT_EQ(loop.drums[0].pattern, "x.X.x.");

    // A copy takes the layers and the peak of its model; 12 semitones up doubles 440 to 880.
    EXPECT_DOUBLE_EQ(recipes[2].layers[0].pitch.from, 880);
    EXPECT_DOUBLE_EQ(recipes[2].peak, 0.5);
    // Switching the drums off drops them from the copy alone: the voice stays, and the loop
    // checked above still has its drum.
    EXPECT_TRUE(recipes[3].drums.empty());
    EXPECT_EQ(recipes[3].voices.size(), 1u);
}

TEST(MksoundsParser, PitchesByNameOrHertz) {
    EXPECT_DOUBLE_EQ(ms::parsePitch("A4"), 440);
    // C4 lies nine semitones under A4: 440 * 2^(-9/12) is about 261.6256.
    EXPECT_NEAR(ms::parsePitch("C4"), 261.6256, 1e-3);
    EXPECT_NEAR(ms::parsePitch("C#4"), ms::parsePitch("Db4"), 1e-9);
    EXPECT_NEAR(ms::parsePitch("Bb2"), 116.5409, 1e-3);
    EXPECT_DOUBLE_EQ(ms::parsePitch("123.5"), 123.5);
    // In turn: a letter past G, no octave, an octave of two digits, a sharp without an octave, a
    // negative number, a word, and nothing at all.
    for (const char* bad : {"H4", "A", "A10", "C#", "-5", "x1", ""}) {
        EXPECT_THROW(ms::parsePitch(bad), std::invalid_argument) << bad;
    }
}

TEST(MksoundsParser, ReportsTheBadLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"effect a\n  tone sqare A4 0.1\n", 2, "unknown wave 'sqare'"},
        {"\n  tone sine A4 0.1\n", 2, "before any"},
        {"effect a\n  tone sine A4 0.1 wobble=3\n", 2, "unknown option 'wobble'"},
        {"effect a\n  tone sine A4 0.1 vol=loud\n", 2, "not a number"},
        {"effect a\n  tone sine Q4 0.1\n", 2, "not a pitch"},
        {"effect a\n  tone sine A4 0\n", 2, "length"},
        {"effect a\n  tone sine A4 0.1 env=1,2\n", 2, "needs 4 numbers"},
        {"song s bars=1\n  voice sine : C4:1 D4 Z9\n", 2, "note 'Z9'"},
        {"song s bars=1\n  voice sine : C4:3\n", 2, "does not fill"},
        {"song s bars=1\n  drum kick : x..\n", 2, "does not fill"},
        {"song s bars=1\n  drum cowbell : x...\n", 2, "unknown drum"},
        {"song s bars=1\n  drum kick : x-x-\n", 2, "only x, X and ."},
        {"song s\n  drum kick : x...\n", 1, "bars=N"},
        {"song s bars=2\n  voice sine : C4:8\nsong t like=s bars=3\n", 3, "does not fill"},
        {"effect a\n  tone sine A4 0.1\neffect a\n  tone sine A4 0.1\n", 3, "twice"},
        {"effect a\n  | C4\n", 2, "continues a voice or drum"},
        {"effect a like=b\n", 1, "names no sound"},
        {"effect a\n\n# nothing\neffect b\n  tone sine A4 0.1\n", 1, "nothing to play"},
        {"effect a/../b\n", 1, "a name of letters"},
        {"  effect a\n  tone sine A4 0.1\n", 1, "must start its line"},
        {"effect a\n  sparkle 3\n", 2, "unknown line 'sparkle'"},
    };
    for (const auto& c : cases) {
        try {
            // A text that parses is recorded as a failure and the loop goes on, so one run shows
            // each wrong case. Messages are matched by a fragment, which leaves their full wording
            // free.
            ms::parseRecipes(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ms::RecipeError& error) {
            EXPECT_EQ(error.line(), c.line) << c.text;
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.text << " gave: " << error.what();
        }
    }
}

TEST(MksoundsSynth, EffectHasItsLengthAndLevel) {
    const auto recipe = ms::parseRecipes(R"(effect zap
  tone saw C5>C4 0.3 env=0.01,0.1,0.5,0.1
  noise 0.1 at=0.25 vol=0.5 hp=2000
)")[0];
    // The noise ends last, at 0.25 + 0.1 = 0.35, after the tone has stopped at 0.3.
    EXPECT_DOUBLE_EQ(ms::recipeSeconds(recipe), 0.35);
    const auto samples = ms::render(recipe);
    // Rounded up, so a fraction of a sample at the end still gets a whole one.
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::ceil(0.35 * ms::kSampleRate)));
    // Scaled to its peak of 0.89: loud enough, never at full scale.
    EXPECT_NEAR(peak(samples), 0.89 * 32767, 2);
    EXPECT_GT(rms(samples), 0.1);
    // Starts and ends in silence rather than with a click.
    EXPECT_LT(std::abs(samples.front()), 300);
    EXPECT_LT(std::abs(samples.back()), 300);
    // This recipe has a noise layer, so equal output means that the noise must also repeat from
    // one render to the next.
    EXPECT_EQ(ms::render(recipe), samples) << "the same recipe renders the same samples";
}

TEST(MksoundsSynth, SongLoopsOverItsBarsAndWrapsItsTail) {
    // The one kick sits on the last step; its ring wraps into the loop's start.
    const auto recipe = ms::parseRecipes(R"(song beat bpm=120 bars=2
  drum kick : ...............x
)")[0];
    // Two bars of four beats at 120 beats a minute: 8 * 0.5 s = 4 s.
    EXPECT_DOUBLE_EQ(ms::recipeSeconds(recipe), 4.0);
    const auto samples = ms::render(recipe);
    // Exactly the bars and nothing more. A tail added at the end would lengthen the loop and put
    // it off the beat.
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(4 * ms::kSampleRate));
    EXPECT_LT(peak(samples), 32767);
    const std::vector<std::int16_t> head(samples.begin(), samples.begin() + 1000);
    EXPECT_GT(peak(head), 1000) << "the kick's tail is heard at the start of the loop";
}

TEST(MksoundsSynth, SilentRecipeIsAnError) {
    const auto recipe = ms::parseRecipes("\neffect hush\n  tone sine A4 0.2 vol=0\n")[0];
    try {
        ms::render(recipe);
        ADD_FAILURE() << "a silent sound rendered";
    } catch (const ms::RecipeError& error) {
        EXPECT_EQ(error.line(), 2);
    }
}

TEST(MksoundsTool, NamesTheFileAndLineOfABadDescription) {
    const fs::path folder = fs::path(VZ_BINARY_DIR) / "mksounds_test";
    // Clears what an earlier run left, so that an old ok.wav cannot fail the last check.
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "bad.txt") << "effect ok\n  tone sine A4 0.1\n  tone sine A4 -1\n";
    const std::string command =
        std::string(VZ_MKSOUNDS_PATH) + " --in " + (folder / "bad.txt").string() + " --out " +
        (folder / "out").string() + " 2> " + (folder / "error.txt").string();
    EXPECT_NE(std::system(command.c_str()), 0);
    const std::string error = readFile(folder / "error.txt");
    EXPECT_NE(error.find("bad.txt:3: length"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(folder / "out" / "ok.wav")) << "nothing is written from a bad file";
}

// Every name of the description has its file in the built data folder (effects as WAV, songs as
// Ogg Vorbis), readable by the loader that the game uses, and within the lengths the set is held
// to; the whole set stays small enough to load at start-up.
TEST(MksoundsBuiltSet, EveryNameHasItsFile) {
    const auto recipes =
        ms::parseRecipes(readFile(fs::path(VZ_SOURCE_DIR) / "data" / "sounds.txt"));
    // Stops a missing or cut-down description from passing with hardly any sounds checked.
    ASSERT_GT(recipes.size(), 50u);
    vz::platform::SilentSoundEngine loader;
    std::uintmax_t setBytes = 0;
    for (const auto& recipe : recipes) {
        const bool song = recipe.kind == ms::Kind::Song;
        const auto path =
            fs::path(VZ_TEST_DATA_DIR) / "sounds" / (recipe.name + (song ? ".ogg" : ".wav"));
        std::string error;
        // A file that does not load is recorded and skipped, since the checks below need it; the
        // other names are still looked at.
        if (!loader.load(recipe.name, path, &error)) {
            ADD_FAILURE() << recipe.name << ": " << error;
            continue;
        }
        setBytes += fs::file_size(path);
        if (song) {
            // ov_fopen returns 0 on success, after which ov_clear closes the file and frees the
            // decoder. Link -1 asks for the current stream.
            OggVorbis_File file;
            ASSERT_EQ(ov_fopen(path.string().c_str(), &file), 0) << recipe.name;
            EXPECT_EQ(ov_info(&file, -1)->rate, ms::kSampleRate) << recipe.name;
            EXPECT_EQ(ov_info(&file, -1)->channels, 1) << recipe.name;
            ov_clear(&file);
        } else {
            SDL_AudioSpec audio{};
            Uint8* buffer = nullptr;
            Uint32 bytes = 0;
            // On success SDL allocates the buffer, which must go back through SDL_FreeWAV. The
            // format lives in the separate spec, so it can still be read after that.
            ASSERT_NE(SDL_LoadWAV(path.string().c_str(), &audio, &buffer, &bytes), nullptr)
                << recipe.name << ": " << SDL_GetError();
            SDL_FreeWAV(buffer);
            EXPECT_EQ(audio.freq, ms::kSampleRate) << recipe.name;
            EXPECT_EQ(audio.channels, 1) << recipe.name;
            EXPECT_EQ(audio.format, AUDIO_S16LSB) << recipe.name;
        }
        // An encoded song keeps every sample, so its loop keeps its length.
        const double seconds = loader.length(recipe.name) / 1000;
        // One sample of slack, because rendering rounds an effect's length up to a whole sample.
        EXPECT_NEAR(seconds, ms::recipeSeconds(recipe), 1.0 / ms::kSampleRate) << recipe.name;
        if (song) {
            EXPECT_TRUE(seconds >= 8 && seconds <= 20) << recipe.name << " " << seconds;
        } else {
            EXPECT_TRUE(seconds >= 0.05 && seconds <= 1.5) << recipe.name << " " << seconds;
        }
    }
    // 16u << 20 is 16 MiB, for the files of all sounds together as they lie on disk.
    EXPECT_LT(setBytes, 16u << 20) << "the sound set has grown to " << setBytes << " bytes";
}

TEST(MksoundsOgg, WritesAStreamTheGameReadsBackAtItsLength) {
    const fs::path folder = fs::path(VZ_BINARY_DIR) / "mksounds_ogg_test";
    fs::create_directories(folder);
    // About a third of a second. The division drops any remainder, so the expected length is
    // worked out from samples.size() and not from a third of 1000 ms.
    std::vector<std::int16_t> samples(ms::kSampleRate / 3);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.05));
    ms::writeOgg(folder / "tone.ogg", samples, ms::kSampleRate);
    vz::platform::SilentSoundEngine loader;
    std::string error;
    ASSERT_TRUE(loader.load("tone", folder / "tone.ogg", &error)) << error;
    // The tolerance is far below the length of one sample, so a single sample lost or added by the
    // encoder would show.
    EXPECT_NEAR(loader.length("tone"), 1000.0 * samples.size() / ms::kSampleRate, 1e-6);
    EXPECT_FALSE(fs::exists(folder / "tone.ogg.part"));
}
