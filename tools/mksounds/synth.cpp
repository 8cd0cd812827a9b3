/*
 * Flattens a recipe's layers, voice notes and drum hits into one list of timed layers, adds each
 * into a buffer of doubles, then scales the sum to 16 bits. events() builds that list, both for
 * recipeSeconds(), which sizes an effect's buffer, and for render(). mix() gives each layer its
 * own envelope, pitch glide, filter and noise state, so layers share only the output buffer. Noise
 * seeds depend on the recipe's name and the layer's place in the list, so the same recipe repeats
 * its noise exactly, while renaming or reordering changes it.
 */
#include "mksounds/synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vz::mksounds {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kAccent = 1.0;
constexpr double kHit = 0.65;

// A filter sweep left at its default runs from 0 to 0, which leaves that filter inactive. Vibrato
// and detune keep their defaults too, so kit sounds have neither.
Layer makeLayer(Wave wave, Sweep pitch, double start, double length, double volume,
                Envelope envelope, Sweep lowpass = {}, Sweep highpass = {}) {
    Layer layer;
    layer.timbre.wave = wave;
    layer.timbre.volume = volume;
    layer.timbre.envelope = envelope;
    layer.timbre.lowpass = lowpass;
    layer.timbre.highpass = highpass;
    layer.pitch = pitch;
    layer.start = start;
    layer.length = length;
    return layer;
}

// The fixed drum kit: each hit is a few short layers.
void addDrumHit(std::vector<Layer>& out, const DrumTrack& drum, double start, double volume) {
    // The track's pitch replaces only the starting frequency. End points are ratios of it, so a
    // kick at 150 Hz falls to 45 Hz and a retuned one keeps the same shape.
    const auto pitched = [&](double fallback) { return drum.pitch > 0 ? drum.pitch : fallback; };
    switch (drum.kind) {
    case DrumKind::Kick: {
        const double top = pitched(150);
        out.push_back(makeLayer(Wave::Sine, {top, top * 0.3}, start, 0.24, volume,
                                {0.001, 0.12, 0.35, 0.08}));
        out.push_back(makeLayer(Wave::Noise, {}, start, 0.012, volume * 0.25, {0.001, 0, 1, 0.008},
                                {3000, 3000}));
        break;
    }
    case DrumKind::Snare:
        out.push_back(makeLayer(Wave::Noise, {}, start, 0.2, volume * 0.7, {0.001, 0.05, 0.3, 0.12},
                                {7000, 7000}, {1200, 1200}));
        out.push_back(makeLayer(Wave::Triangle, {pitched(200), pitched(200) * 0.8}, start, 0.09,
                                volume * 0.5, {0.001, 0.03, 0.3, 0.04}));
        break;
    case DrumKind::Hat:
        out.push_back(makeLayer(Wave::Noise, {}, start, 0.05, volume * 0.35,
                                {0.001, 0.015, 0.3, 0.03}, {}, {6000, 6000}));
        break;
    case DrumKind::OpenHat:
        out.push_back(makeLayer(Wave::Noise, {}, start, 0.28, volume * 0.3, {0.001, 0.06, 0.4, 0.2},
                                {}, {5500, 5500}));
        break;
    case DrumKind::Clap:
        // Bursts start at 0, 11 and 22 ms and last 11 ms each, so the longer tail at 33 ms follows
        // the third directly.
        for (int burst = 0; burst < 3; ++burst) {
            out.push_back(makeLayer(Wave::Noise, {}, start + burst * 0.011, 0.011, volume * 0.6,
                                    {0.001, 0, 1, 0.006}, {3200, 3200}, {900, 900}));
        }
        out.push_back(makeLayer(Wave::Noise, {}, start + 0.033, 0.16, volume * 0.5,
                                {0.001, 0.04, 0.3, 0.1}, {3000, 3000}, {900, 900}));
        break;
    case DrumKind::Tom: {
        const double top = pitched(140);
        out.push_back(makeLayer(Wave::Sine, {top, top * 0.7}, start, 0.32, volume * 0.9,
                                {0.001, 0.1, 0.4, 0.18}));
        break;
    }
    }
}

// How often a pattern repeats to fill the loop: 4 bars of 4 beats over an 8-beat pattern give 2.
// Rounding absorbs small errors in summed fractional beats, where truncation could lose a whole
// pass. For a song patternBeats must be above zero, as it is the divisor.
int passes(const Recipe& recipe, double patternBeats) {
    if (recipe.kind != Kind::Song) return 1;
    return static_cast<int>(std::lround(recipe.bars * recipe.meter / patternBeats));
}

// Every sounding event of a recipe, in seconds.
std::vector<Layer> events(const Recipe& recipe) {
    // Written layers come first and are already in seconds, so the tempo does not touch them. The
    // order matters because render() seeds noise by position.
    std::vector<Layer> out = recipe.layers;
    const double beat = 60.0 / recipe.bpm;
    for (const auto& voice : recipe.voices) {
        const double pattern = voiceBeats(voice);
        for (int pass = 0, count = passes(recipe, pattern); pass < count; ++pass) {
            // Starting each pass from a product keeps rounding errors from building up over many
            // passes.
            double at = pass * pattern;
            for (const auto& note : voice.notes) {
                // A chord yields one layer per pitch, all with the same start. A rest yields none
                // but still moves `at` forward.
                for (const double pitch : note.pitches) {
                    Layer layer;
                    layer.timbre = voice.timbre;
                    layer.pitch = {pitch, pitch};
                    layer.start = at * beat;
                    // At 120 bpm a one-beat note with gate 0.9 sounds for 0.45 of its 0.5 seconds.
                    layer.length = note.beats * beat * voice.gate;
                    out.push_back(layer);
                }
                at += note.beats;
            }
        }
    }
    for (const auto& drum : recipe.drums) {
        const double pattern = static_cast<double>(drum.pattern.size()) * drum.step;
        for (int pass = 0, count = passes(recipe, pattern); pass < count; ++pass) {
            for (std::size_t i = 0; i < drum.pattern.size(); ++i) {
                const char step = drum.pattern[i];
                if (step == '.') continue;
                const double at = (pass * pattern + static_cast<double>(i) * drum.step) * beat;
                addDrumHit(out, drum, at, drum.volume * (step == 'X' ? kAccent : kHit));
            }
        }
    }
    return out;
}

// A deterministic noise source (xorshift64*), seeded per sound and event.
class Noise {
public:
    // A zero state would stay zero under the shifts and XORs, so a zero seed is replaced.
    explicit Noise(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    double next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        const std::uint64_t bits = state_ * 0x2545F4914F6CDD1Dull;
        // The top 53 bits divided by 2^52 lie in [0, 2), so the result lies in [-1, 1).
        return static_cast<double>(bits >> 11) / 4503599627370496.0 - 1.0; // 2^52
    }

private:
    std::uint64_t state_;
};

std::uint64_t hashName(const std::string& name) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const char c : name) {
        // Going through unsigned char gives the same hash whether plain char is signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Moves from one end of a sweep to the other by a constant ratio per sample.
class Glide {
public:
    // Dividing by samples - 1 makes the last sample land on `to`: 400 to 100 over three samples
    // has ratio 0.5 and gives 400, 200, 100. A ratio cannot reach or leave zero, so such sweeps
    // move by equal steps instead. A single sample holds `from`.
    Glide(Sweep sweep, std::size_t samples) : value_(sweep.from) {
        if (sweep.from > 0 && sweep.to > 0 && sweep.from != sweep.to && samples > 1) {
            ratio_ = std::pow(sweep.to / sweep.from, 1.0 / static_cast<double>(samples - 1));
        } else if (sweep.from != sweep.to && samples > 1) {
            step_ = (sweep.to - sweep.from) / static_cast<double>(samples - 1);
        }
    }
    double value() const { return value_; }
    // One formula serves both modes, because the unused term keeps its neutral value, ratio 1 or
    // step 0.
    void advance() { value_ = value_ * ratio_ + step_; }

private:
    double value_;
    double ratio_ = 1;
    double step_ = 0;
};

// Two cascaded one-pole filters (12 dB per octave), low-pass or high-pass.
class Filter {
public:
    Filter(Sweep cutoff, std::size_t samples, bool highpass)
        : glide_(cutoff, samples), active_(cutoff.from > 0 || cutoff.to > 0), highpass_(highpass) {}

    double process(double input) {
        if (!active_) return input;
        // Keeps the cutoff between 10 Hz and 19845 Hz, so a sweep that touches 0 still filters.
        const double cutoff = std::clamp(glide_.value(), 10.0, kSampleRate * 0.45);
        glide_.advance();
        // The share of the gap to the input closed per sample, between 0 and 1; a 1000 Hz cutoff
        // gives about 0.13.
        const double a = 1.0 - std::exp(-kTwoPi * cutoff / kSampleRate);
        first_ += a * (input - first_);
        second_ += a * (first_ - second_);
        // The high-pass result is what the two smoothing stages leave out, so both modes run the
        // same state.
        return highpass_ ? input - second_ : second_;
    }

private:
    Glide glide_;
    bool active_;
    bool highpass_;
    double first_ = 0;
    double second_ = 0;
};

// Smooths the jump of an ideal wave over one phase step on each side of the wrap. It rises from 0
// to 1 just before the wrap and from -1 to 0 just after it, and is 0 elsewhere. Add it for an
// upward jump of 2, subtract it for a downward one. With dt 0 neither branch is taken, so nothing
// divides by zero.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

// Band-limited periodic waves; phase in [0, 1), dt the phase step per sample.
double oscillator(Wave wave, double phase, double dt, double duty) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(kTwoPi * phase);
    case Wave::Triangle:
        return 1.0 - 4.0 * std::abs(phase - 0.5);
    case Wave::Saw:
        return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    case Wave::Square:
        // A square ignores the timbre's duty and is rendered as an even pulse.
        duty = 0.5;
        [[fallthrough]];
    case Wave::Pulse: {
        // Reads 0 exactly where phase equals duty, which places the second correction on the
        // falling edge.
        const double shifted = std::fmod(phase + 1.0 - duty, 1.0);
        return (phase < duty ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(shifted, dt);
    }
    case Wave::Noise:
        break;
    }
    return 0;
}

// Attack, then an exponential fall to the sustain level, and a linear release at the end.
class Shape {
public:
    // The minimum times keep even a zero attack or release from starting or ending in an abrupt
    // step. When both do not fit they shrink in proportion: attack 0.01 and release 0.03 in a 0.02
    // second layer become 0.005 and 0.015, so they never overlap.
    Shape(const Envelope& envelope, double length)
        : attack_(std::max(envelope.attack, 0.001)), release_(std::max(envelope.release, 0.003)),
          decay_(envelope.decay), sustain_(envelope.sustain), length_(length) {
        if (attack_ + release_ > length_) {
            const double scale = length_ / (attack_ + release_);
            attack_ *= scale;
            release_ *= scale;
        }
    }

    double at(double t) const {
        double level = 1;
        if (t < attack_) {
            level = t / attack_;
        } else if (decay_ > 0) {
            // After `decay` seconds about 2% of the fall remains, since exp(-4) is near 0.018; a
            // sustain of 0.3 is then at about 0.313.
            level = sustain_ + (1.0 - sustain_) * std::exp(-4.0 * (t - attack_) / decay_);
        } else {
            level = sustain_;
        }
        // Scales whatever level has been reached, so a release that begins during the decay causes
        // no jump.
        if (t > length_ - release_) level *= std::max(0.0, (length_ - t) / release_);
        return level;
    }

private:
    double attack_;
    double release_;
    double decay_;
    double sustain_;
    double length_;
};

void mix(std::vector<double>& out, const Layer& layer, std::uint64_t seed, bool wrap) {
    // Start and length must not be negative, as the unsigned cast would turn a negative count into
    // a huge one.
    const auto samples = static_cast<std::size_t>(std::lround(layer.length * kSampleRate));
    const auto first = static_cast<std::size_t>(std::lround(layer.start * kSampleRate));
    const Timbre& timbre = layer.timbre;
    const Shape shape(timbre.envelope, layer.length);
    Glide pitch(layer.pitch, samples);
    Filter lowpass(timbre.lowpass, samples, false);
    Filter highpass(timbre.highpass, samples, true);
    Noise noise(seed);
    const double detune = std::pow(2.0, timbre.detune / 1200.0);
    double phase = 0;
    double second = 0.25; // the detuned partner starts out of phase
    double held = 0;
    for (std::size_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double frequency = pitch.value();
        pitch.advance();
        if (timbre.vibratoDepth > 0) {
            frequency *= std::pow(2.0, timbre.vibratoDepth *
                                           std::sin(kTwoPi * timbre.vibratoRate * t) / 12.0);
        }
        // Half a cycle per sample is the highest frequency the rate can carry, and the cap also
        // keeps the two polyBlep windows of the main oscillator apart.
        const double dt = std::min(frequency / kSampleRate, 0.5);
        double value = 0;
        if (timbre.wave == Wave::Noise) {
            // With a rate the noise holds each value for one period: a pitched crunch.
            if (frequency <= 0 || phase + dt >= 1.0 || i == 0) held = noise.next();
            value = held;
        } else {
            value = oscillator(timbre.wave, phase, dt, timbre.duty);
            if (timbre.detune != 0) {
                // Averaging the pair keeps it within the range of a single oscillator.
                value = 0.5 * (value + oscillator(timbre.wave, second, dt * detune, timbre.duty));
                second = std::fmod(second + dt * detune, 1.0);
            }
        }
        phase = std::fmod(phase + dt, 1.0);
        // Filtering comes before the envelope, so the filters' lag cannot blur the fade to zero.
        value = highpass.process(lowpass.process(value));
        std::size_t index = first + i;
        if (index >= out.size()) {
            if (!wrap) break;
            // In a loop of 88200 frames, index 88300 lands on frame 100. An effect stops at the
            // buffer's end instead.
            index %= out.size();
        }
        out[index] += value * shape.at(t) * timbre.volume;
    }
}

} // namespace

double recipeSeconds(const Recipe& recipe) {
    // Eight bars of 4 beats at 120 bpm last 16 seconds, however long the last notes ring.
    if (recipe.kind == Kind::Song) return recipe.bars * recipe.meter * 60.0 / recipe.bpm;
    double end = 0;
    for (const auto& layer : events(recipe))
        end = std::max(end, layer.start + layer.length);
    return end;
}

std::vector<std::int16_t> render(const Recipe& recipe) {
    // The small subtraction stops a product a hair above a whole number from adding a frame.
    const auto frames =
        static_cast<std::size_t>(std::ceil(recipeSeconds(recipe) * kSampleRate - 1e-6));
    // At least one frame keeps the modulo in mix() and the mean below defined; a recipe without
    // events then fails the silence check.
    std::vector<double> mixed(std::max<std::size_t>(frames, 1), 0.0);
    const std::uint64_t seed = hashName(recipe.name);
    const auto all = events(recipe);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // A distinct seed per event keeps identical noise layers from being exact copies that add
        // up in step.
        mix(mixed, all[i], seed + 0x9E3779B97F4A7C15ull * (i + 1), recipe.kind == Kind::Song);
    }
    double loudest = 0;
    double power = 0;
    for (const double value : mixed) {
        loudest = std::max(loudest, std::abs(value));
        power += value * value;
    }
    if (loudest < 1e-6) throw RecipeError(recipe.line, "sound '" + recipe.name + "' is silent");
    if (recipe.level > 0) {
        // Songs sit at one loudness; the few peaks above it are bent softly under the ceiling.
        const double gain = recipe.level / std::sqrt(power / static_cast<double>(mixed.size()));
        const double ceiling = recipe.peak;
        // Samples up to 60% of the ceiling pass unbent. With peak 0.89 the knee is 0.534, and a
        // size of 0.89 comes out near 0.805. The curve leaves the knee at slope 1, so there is no
        // kink, and tanh keeps it from passing the ceiling. Bending lowers the final RMS a little
        // below `level`.
        const double knee = 0.6 * ceiling;
        for (double& value : mixed) {
            const double size = std::abs(value * gain);
            const double bent =
                size <= knee
                    ? size
                    : knee + (ceiling - knee) * std::tanh((size - knee) / (ceiling - knee));
            value = std::copysign(bent, value);
        }
    } else {
        for (double& value : mixed)
            value *= recipe.peak / loudest;
    }
    std::vector<std::int16_t> samples(mixed.size());
    std::transform(mixed.begin(), mixed.end(), samples.begin(), [](double value) {
        // Clamping before the narrowing cast prevents wraparound, and the symmetric range leaves
        // -32768 unused.
        return static_cast<std::int16_t>(std::clamp(std::lround(value * 32767.0), -32767L, 32767L));
    });
    return samples;
}

} // namespace vz::mksounds
