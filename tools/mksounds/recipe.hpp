// The sound description language: one file of named recipes, parsed into plain values that the
// synthesizer renders. The language itself is documented at the top of data/sounds.txt.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vz::mksounds {

// A bad description line; line() is 1-based within the parsed text.
class RecipeError : public std::runtime_error {
public:
    RecipeError(int line, const std::string& message);
    int line() const { return line_; }

private:
    int line_;
};

enum class Wave { Sine, Triangle, Square, Saw, Pulse, Noise };
enum class DrumKind { Kick, Snare, Hat, OpenHat, Clap, Tom };

// A value that moves from `from` to `to` over a layer's length (exponentially); equal ends hold.
struct Sweep {
    double from = 0;
    double to = 0;
};

// Attack, decay to the sustain level, and a release that ends with the layer.
struct Envelope {
    double attack = 0.002;
    double decay = 0;
    double sustain = 1;
    double release = 0.01;
};

// How a tone, a noise or a voice sounds; shared by effect layers and song voices.
struct Timbre {
    Wave wave = Wave::Sine;
    double volume = 1;
    Envelope envelope;
    double vibratoRate = 0;  // Hz
    double vibratoDepth = 0; // semitones
    double duty = 0.5;       // pulse wave only
    double detune = 0;       // cents of a second oscillator; 0 for none
    Sweep lowpass;           // Hz; 0 for none
    Sweep highpass;          // Hz; 0 for none
};

// One sounding event in seconds: a tone sweeping between two pitches, or noise (`pitch` then
// being its sample-and-hold rate, 0 for plain white noise).
struct Layer {
    Timbre timbre;
    Sweep pitch;
    double start = 0;
    double length = 0;
};

// One step of a voice: a rest (no pitches), a note, or a chord, `beats` long.
struct Note {
    std::vector<double> pitches;
    double beats = 1;
};

struct Voice {
    Timbre timbre;
    double gate = 0.9; // share of each note that sounds before the next one
    std::vector<Note> notes;
    int line = 0;
};

struct DrumTrack {
    DrumKind kind = DrumKind::Kick;
    double volume = 1;
    double step = 0.25;  // beats per pattern character
    double pitch = 0;    // Hz; 0 for the kind's own
    std::string pattern; // 'x' hit, 'X' accent, '.' rest
    int line = 0;
};

enum class Kind { Effect, Song };

struct Recipe {
    std::string name;
    Kind kind = Kind::Effect;
    int line = 0;
    double peak = 0.89; // the rendered peak, as a share of full scale
    double level = 0;   // the rendered RMS level (peaks limited softly to `peak`); 0: peak only
    double bpm = 120;
    int bars = 0;  // songs: the loop length
    int meter = 4; // beats per bar
    std::vector<Layer> layers;
    std::vector<Voice> voices;
    std::vector<DrumTrack> drums;
};

// Beats that one pass through a voice's notes lasts.
double voiceBeats(const Voice& voice);

// Parses a whole description; throws RecipeError on the first bad line.
std::vector<Recipe> parseRecipes(std::string_view text);

// A pitch as a note name ("A4", "C#5", "Bb2") or a number of Hz; throws std::invalid_argument.
double parsePitch(std::string_view token);

} // namespace vz::mksounds
