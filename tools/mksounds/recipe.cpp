/*
 * Turns the text of a sound description into a list of recipes. Parser reads it line by line: a
 * header opens a recipe, the lines below add layers, voices or drums to it, and the next header or
 * the end of the text closes, transposes and checks it. Options holds the key=value words of one
 * line and gives each out once, so that finish can reject what nobody asked for. Mistakes end the
 * parse with a RecipeError that carries a line number.
 */
#include "mksounds/recipe.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

namespace vz::mksounds {

// The message itself leaves out the line number; the caller puts it together with the path from
// line().
RecipeError::RecipeError(int line, const std::string& message)
    : std::runtime_error(message), line_(line) {}

namespace {

// Lengths such as 1/3 have no exact binary form, so sums of them can miss a whole number by a tiny
// amount.
constexpr double kBeatTolerance = 1e-6;

// noise is listed for the sake of voice lines; a tone line finds it here too but then refuses it.
const std::map<std::string, Wave, std::less<>> kWaves = {
    {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square},
    {"saw", Wave::Saw},   {"pulse", Wave::Pulse},       {"noise", Wave::Noise}};

const std::map<std::string, DrumKind, std::less<>> kDrums = {
    {"kick", DrumKind::Kick},       {"snare", DrumKind::Snare}, {"hat", DrumKind::Hat},
    {"openhat", DrumKind::OpenHat}, {"clap", DrumKind::Clap},   {"tom", DrumKind::Tom}};

// Splits at white space. A # starts a comment only at the beginning of a word, so in "C#4 # high"
// the note C#4 survives and the rest is dropped.
std::vector<std::string> tokenize(std::string_view line) {
    std::vector<std::string> tokens;
    std::istringstream in{std::string(line)};
    for (std::string token; in >> token;) {
        if (token.front() == '#') break;
        tokens.push_back(token);
    }
    return tokens;
}

// Reads a decimal number or a fraction: 1/4 gives 0.25. The split is at the first slash and the
// right side is read by the same function. A zero divisor gives no value.
std::optional<double> toNumber(std::string_view text) {
    if (const auto slash = text.find('/'); slash != std::string_view::npos) {
        const auto top = toNumber(text.substr(0, slash));
        const auto bottom = toNumber(text.substr(slash + 1));
        if (!top || !bottom || *bottom == 0) return std::nullopt;
        return *top / *bottom;
    }
    // from_chars does not accept a leading plus sign, so it is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up, which rejects "3x". from_chars also accepts inf and nan,
    // hence the test for a finite value.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The key=value words of one line; each key is taken once and leftovers are errors.
class Options {
public:
    // Splits each word at its first equals sign. The value may be empty at this point; a reader
    // that needs a number then refuses it. line_ is set before the loop because fail uses it.
    Options(int line, const std::vector<std::string>& words) : line_(line) {
        for (const auto& word : words) {
            const auto equals = word.find('=');
            if (equals == std::string::npos || equals == 0) {
                fail("expected key=value, got '" + word + "'");
            }
            // emplace leaves an existing key alone and reports false, which is how a repeated
            // option shows up.
            if (!values_.emplace(word.substr(0, equals), word.substr(equals + 1)).second) {
                fail("option '" + word.substr(0, equals) + "' given twice");
            }
        }
    }

    // Removes the option as it returns it. What is left in the map is therefore what no reader
    // wanted, and a second request for the same key finds nothing.
    std::optional<std::string> text(const std::string& key) {
        const auto found = values_.find(key);
        if (found == values_.end()) return std::nullopt;
        std::string value = found->second;
        values_.erase(found);
        return value;
    }

    // Both limits are included. The fallback is returned without a range check, which startRecipe
    // relies on to notice a song without bars.
    double number(const std::string& key, double fallback, double low, double high) {
        const auto value = text(key);
        if (!value) return fallback;
        const auto parsed = toNumber(*value);
        if (!parsed) fail(key + "=" + *value + " is not a number");
        if (*parsed < low || *parsed > high) {
            std::ostringstream message;
            message << key << "=" << *value << " is outside " << low << " to " << high;
            fail(message.str());
        }
        return *parsed;
    }

    // Comma-separated numbers, exactly `count` of them.
    std::optional<std::vector<double>> list(const std::string& key, std::size_t count) {
        const auto value = text(key);
        if (!value) return std::nullopt;
        std::vector<double> numbers;
        std::istringstream in(*value);
        for (std::string part; std::getline(in, part, ',');) {
            const auto parsed = toNumber(part);
            if (!parsed || *parsed < 0) fail(key + "=" + *value + " needs numbers of 0 or more");
            numbers.push_back(*parsed);
        }
        if (numbers.size() != count) {
            fail(key + "=" + *value + " needs " + std::to_string(count) + " numbers");
        }
        return numbers;
    }

    // "A" or "A>B", each end a number of Hz or a note name.
    std::optional<Sweep> sweep(const std::string& key) {
        const auto value = text(key);
        if (!value) return std::nullopt;
        return parseSweep(*value, key);
    }

    // "A4>A5" gives 440 to 880, and a plain "A4" gives 440 at both ends. parsePitch knows no line
    // number, so its exception is turned into a RecipeError here.
    Sweep parseSweep(const std::string& value, const std::string& what) const {
        const auto arrow = value.find('>');
        try {
            const double from = parsePitch(value.substr(0, arrow));
            const double to =
                arrow == std::string::npos ? from : parsePitch(value.substr(arrow + 1));
            return {from, to};
        } catch (const std::invalid_argument&) {
            fail(what + " '" + value + "' is not a pitch, a note name or a sweep A>B");
        }
    }

    // Call this after the last option has been read; called earlier, it would report valid options
    // as unknown.
    void finish() const {
        if (!values_.empty()) fail("unknown option '" + values_.begin()->first + "'");
    }

    [[noreturn]] void fail(const std::string& message) const { throw RecipeError(line_, message); }

private:
    int line_;
    std::map<std::string, std::string> values_;
};

// The values already in the timbre serve as defaults, so a caller can set its own before the call,
// as parseVoice does with the envelope.
void readTimbre(Options& options, Timbre& timbre) {
    timbre.volume = options.number("vol", timbre.volume, 0, 4);
    if (const auto env = options.list("env", 4)) {
        // list only ensures numbers of 0 or more. The other three parts of the envelope have no
        // upper limit here, but the sustain level needs one.
        if ((*env)[2] > 1) options.fail("the sustain level of env= is at most 1");
        timbre.envelope = {(*env)[0], (*env)[1], (*env)[2], (*env)[3]};
    }
    if (const auto vib = options.list("vib", 2)) {
        timbre.vibratoRate = (*vib)[0];
        timbre.vibratoDepth = (*vib)[1];
    }
    timbre.duty = options.number("duty", timbre.duty, 0.05, 0.95);
    timbre.detune = options.number("detune", timbre.detune, -100, 100);
    if (const auto lp = options.sweep("lp")) timbre.lowpass = *lp;
    if (const auto hp = options.sweep("hp")) timbre.highpass = *hp;
}

Wave readWave(const Options& options, const std::string& word) {
    const auto found = kWaves.find(word);
    if (found == kWaves.end()) {
        options.fail("unknown wave '" + word + "' (sine, triangle, square, saw, pulse, noise)");
    }
    return found->second;
}

// Zero is refused as well as negative values, so a layer always has some length.
double readLength(const Options& options, const std::string& word) {
    const auto length = toNumber(word);
    if (!length || *length <= 0 || *length > 60) {
        options.fail("length '" + word + "' must be seconds above 0 and at most 60");
    }
    return *length;
}

// Expands `repeat=N every=S rise=R` into N layers, each R semitones above the one before.
void addLayers(Recipe& recipe, Options& options, Layer layer) {
    // These are the last options of a tone or noise line, so the line's leftovers can be checked
    // here, before any layer is added.
    layer.start = options.number("at", 0, 0, 60);
    const int repeat = static_cast<int>(options.number("repeat", 1, 1, 64));
    // By default the copies follow one another without a gap, as each starts one layer length
    // after the last.
    const double every = options.number("every", layer.length, 0, 60);
    const double rise = options.number("rise", 0, -48, 48);
    options.finish();
    for (int i = 0; i < repeat; ++i) {
        Layer copy = layer;
        // Twelve semitones double the frequency. With rise=12 and repeat=3 the factors are 1, 2
        // and 4, so 440 Hz becomes 440, 880 and 1760. Both ends of a sweep get the same factor,
        // which keeps its interval.
        const double factor = std::pow(2.0, rise * i / 12.0);
        copy.pitch = {layer.pitch.from * factor, layer.pitch.to * factor};
        copy.start = layer.start + every * i;
        recipe.layers.push_back(copy);
    }
}

// beats is both input and output: a note without a length takes that of the note before it.
// "C4:1/2 E4 G4:1" gives 0.5, 0.5 and 1 beats, and 1 is left for the next call.
std::vector<Note> parseNotes(const Options& options, const std::vector<std::string>& words,
                             double& beats) {
    std::vector<Note> notes;
    for (const auto& word : words) {
        Note note;
        const auto colon = word.find(':');
        if (colon != std::string::npos) {
            const auto parsed = toNumber(word.substr(colon + 1));
            if (!parsed || *parsed <= 0) options.fail("note '" + word + "' has a bad length");
            beats = *parsed;
        }
        note.beats = beats;
        const std::string pitches = word.substr(0, colon);
        // A rest has no pitches but keeps its beats, so it still takes up time in the voice.
        if (pitches != "r") {
            std::istringstream in(pitches);
            // The parts of a chord share one length: C4+E4+G4:2 is a single note of 2 beats with
            // three pitches.
            for (std::string part; std::getline(in, part, '+');) {
                try {
                    note.pitches.push_back(parsePitch(part));
                } catch (const std::invalid_argument&) {
                    options.fail("note '" + word + "' is not a note name, a chord A+B or r");
                }
            }
        }
        notes.push_back(std::move(note));
    }
    return notes;
}

// Joins the words into one string, so spaces between steps are only for reading: "x... X.x." makes
// 8 steps. No words give an empty pattern, which checkFinished refuses.
std::string parsePattern(const Options& options, const std::vector<std::string>& words) {
    std::string pattern;
    for (const auto& word : words) {
        if (word.find_first_not_of("xX.") != std::string::npos) {
            options.fail("drum steps '" + word + "' may hold only x, X and .");
        }
        pattern += word;
    }
    return pattern;
}

// For a song of 32 beats, 8 fits four times, while 12 gives 2.67 and fails. The last condition
// rejects a part so long that the count is nearly 0 and would round to it. part must be above 0,
// as the callers make sure.
bool dividesEvenly(double whole, double part) {
    const double count = whole / part;
    return std::abs(count - std::round(count)) < kBeatTolerance && std::round(count) >= 1;
}

// Runs when a recipe is closed and not line by line, because | lines may still lengthen a voice or
// pattern. Effects may have tracks of any length above zero; the bar arithmetic applies to songs.
void checkFinished(const Recipe& recipe) {
    if (recipe.layers.empty() && recipe.voices.empty() && recipe.drums.empty()) {
        throw RecipeError(recipe.line, "sound '" + recipe.name + "' has nothing to play");
    }
    // With bars=8 and a meter of 4 a song has 32 beats, and each track must fill them by whole
    // repeats.
    const double songBeats = static_cast<double>(recipe.bars) * recipe.meter;
    for (const auto& voice : recipe.voices) {
        const double beats = voiceBeats(voice);
        if (beats <= 0) throw RecipeError(voice.line, "voice has no notes");
        if (recipe.kind == Kind::Song && !dividesEvenly(songBeats, beats)) {
            std::ostringstream message;
            message << "voice lasts " << beats << " beats, which does not fill the song's "
                    << songBeats << " beats a whole number of times";
            throw RecipeError(voice.line, message.str());
        }
    }
    for (const auto& drum : recipe.drums) {
        if (drum.pattern.empty()) throw RecipeError(drum.line, "drum has no steps");
        // 16 steps of 0.25 beats make 4 beats.
        const double beats = static_cast<double>(drum.pattern.size()) * drum.step;
        if (recipe.kind == Kind::Song && !dividesEvenly(songBeats, beats)) {
            std::ostringstream message;
            message << "drum pattern lasts " << beats << " beats, which does not fill the song's "
                    << songBeats << " beats a whole number of times";
            throw RecipeError(drum.line, message.str());
        }
    }
}

// Multiplies frequencies, so 12 semitones double them and 0 leaves them as they are. Noise is
// skipped, since for a noise layer the pitch field holds its rate. Drum tracks are not touched.
void transpose(Recipe& recipe, double semitones) {
    const double factor = std::pow(2.0, semitones / 12.0);
    for (auto& layer : recipe.layers) {
        if (layer.timbre.wave == Wave::Noise) continue;
        layer.pitch.from *= factor;
        layer.pitch.to *= factor;
    }
    for (auto& voice : recipe.voices) {
        if (voice.timbre.wave == Wave::Noise) continue;
        for (auto& note : voice.notes) {
            for (auto& pitch : note.pitches)
                pitch *= factor;
        }
    }
}

// The name becomes part of the output's file name, so path separators, dots and spaces are kept
// out.
bool validName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// Reads one text and keeps its place between lines. current_ is the recipe being filled; closed
// recipes move to recipes_, in the order of the text.
class Parser {
public:
    std::vector<Recipe> run(std::string_view text) {
        int number = 0;
        std::istringstream in{std::string(text)};
        for (std::string line; std::getline(in, line);) {
            // Blank and comment lines are counted too, so the number matches what an editor shows.
            ++number;
            const auto words = tokenize(line);
            if (words.empty()) continue;
            const bool header = words.front() == "effect" || words.front() == "song";
            if (header && (line.front() == ' ' || line.front() == '\t')) {
                // The build reads the names from unindented headers.
                throw RecipeError(number, "'" + words.front() + "' must start its line");
            }
            parseLine(number, words);
        }
        // No header follows the last recipe, so it has to be closed here or it would be lost.
        finishCurrent();
        return std::move(recipes_);
    }

private:
    void parseLine(int line, const std::vector<std::string>& words) {
        const std::string& kind = words.front();
        if (kind == "effect" || kind == "song") {
            // The recipe above must be closed first. Only then is it in recipes_, where the
            // duplicate check and like= look for it.
            finishCurrent();
            startRecipe(line, words);
            return;
        }
        // From here on the line adds to a recipe, and the functions below use current_ without
        // testing it again.
        if (!current_) {
            throw RecipeError(line, "'" + kind + "' comes before any 'effect NAME' or 'song NAME'");
        }
        if (kind == "tone" || kind == "noise") {
            parseLayer(line, words);
        } else if (kind == "voice") {
            parseVoice(line, words);
        } else if (kind == "drum") {
            parseDrum(line, words);
        } else if (kind == "|") {
            parseContinuation(line, words);
        } else {
            throw RecipeError(line, "unknown line '" + kind +
                                        "' (effect, song, tone, noise, voice, drum or |)");
        }
    }

    // Reads a header in a fixed order: defaults for the kind, then a copy through like=, then the
    // line's own options. Each step overrides the one before.
    void startRecipe(int line, const std::vector<std::string>& words) {
        if (words.size() < 2 || !validName(words[1])) {
            throw RecipeError(line, "a sound needs a name of letters, digits and _");
        }
        const std::string& name = words[1];
        const auto known = [&](const Recipe& r) { return r.name == name; };
        if (std::any_of(recipes_.begin(), recipes_.end(), known)) {
            throw RecipeError(line, "sound '" + name + "' is described twice");
        }
        Options options(line, {words.begin() + 2, words.end()});
        Recipe recipe;
        recipe.kind = words[0] == "song" ? Kind::Song : Kind::Effect;
        // These defaults hold for a recipe without like=; a copy replaces them with the values of
        // its source.
        recipe.peak = recipe.kind == Kind::Song ? 0.8 : 0.89;
        recipe.level = recipe.kind == Kind::Song ? 0.18 : 0;
        if (const auto like = options.text("like")) {
            const auto source = std::find_if(recipes_.begin(), recipes_.end(),
                                             [&](const Recipe& r) { return r.name == *like; });
            if (source == recipes_.end()) {
                options.fail("like=" + *like + " names no sound described above");
            }
            if (source->kind != recipe.kind) {
                options.fail("like=" + *like + " is not the same kind of sound");
            }
            // The source was transposed when it was closed, so its pitches are final. A transpose
            // on this header adds to that: 2 on the source and 3 here make 5.
            recipe = *source;
            // Copied tracks answer for themselves on this header's line.
            for (auto& voice : recipe.voices)
                voice.line = line;
            for (auto& drum : recipe.drums)
                drum.line = line;
        }
        // The copy brought the source's name and line along, so both are set after it.
        recipe.name = name;
        recipe.line = line;
        recipe.peak = options.number("peak", recipe.peak, 0.01, 0.99);
        recipe.level = options.number("level", recipe.level, 0, 0.7);
        recipe.bpm = options.number("bpm", recipe.bpm, 20, 2000);
        // Kept until the recipe is closed, so it also moves the layers and voices added below the
        // header. It starts from 0 and is not taken from the source.
        transposeBy_ = options.number("transpose", 0, -48, 48);
        // An effect does not read these options, so finish rejects bars=, meter= or drums= on an
        // effect's header.
        if (recipe.kind == Kind::Song) {
            recipe.bars = static_cast<int>(options.number("bars", recipe.bars, 1, 256));
            recipe.meter = static_cast<int>(options.number("meter", recipe.meter, 1, 16));
            // A given value is at least 1, so this catches the unchecked fallback of a song that
            // neither names nor copies a number of bars.
            if (recipe.bars < 1) options.fail("a song needs bars=N");
            if (const auto drums = options.text("drums")) {
                if (*drums != "off") options.fail("drums= takes only 'off'");
                // Removes only the copied tracks; drum lines below this header can add new ones.
                recipe.drums.clear();
            }
        }
        options.finish();
        current_ = std::move(recipe);
        // Without this, a | line right after the header could lengthen the last voice or drum
        // copied through like=.
        continuation_ = Continuation::None;
    }

    void parseLayer(int line, const std::vector<std::string>& words) {
        const bool noise = words[0] == "noise";
        // The number of words before the options: "noise LENGTH" has 2, "tone WAVE PITCH LENGTH"
        // has 4.
        const std::size_t fixed = noise ? 2 : 4;
        if (words.size() < fixed) {
            throw RecipeError(line, noise ? "usage: noise LENGTH [options]"
                                          : "usage: tone WAVE PITCH[>PITCH] LENGTH [options]");
        }
        Options options(line, {words.begin() + static_cast<long>(fixed), words.end()});
        Layer layer;
        if (noise) {
            layer.timbre.wave = Wave::Noise;
            layer.length = readLength(options, words[1]);
            // A noise layer has no pitch of its own, so the field carries the rate sweep.
            if (const auto rate = options.sweep("rate")) layer.pitch = *rate;
        } else {
            layer.timbre.wave = readWave(options, words[1]);
            if (layer.timbre.wave == Wave::Noise) options.fail("use a 'noise' line for noise");
            layer.pitch = options.parseSweep(words[2], "pitch");
            layer.length = readLength(options, words[3]);
        }
        readTimbre(options, layer.timbre);
        // Has to come after the other readers, because addLayers ends by rejecting unread options.
        addLayers(*current_, options, layer);
        continuation_ = Continuation::None;
    }

    // Splits "head words : sequence words" at the lone colon.
    static std::pair<std::vector<std::string>, std::vector<std::string>>
    splitSequence(const std::vector<std::string>& words, std::size_t from) {
        // Looks for a word that is just a colon, so the one inside C4:2 does not count. Without a
        // lone colon all words go to the head, where a note then fails as not being key=value.
        const auto colon = std::find(words.begin() + static_cast<long>(from), words.end(), ":");
        std::vector<std::string> head(words.begin() + static_cast<long>(from), colon);
        std::vector<std::string> sequence;
        if (colon != words.end()) sequence.assign(colon + 1, words.end());
        return {head, sequence};
    }

    // Options are read and checked before the notes. A voice without notes is stored all the same,
    // since | lines may supply them; checkFinished has the last word.
    void parseVoice(int line, const std::vector<std::string>& words) {
        if (words.size() < 2) throw RecipeError(line, "usage: voice WAVE [options] : NOTES");
        auto [head, sequence] = splitSequence(words, 2);
        Options options(line, head);
        Voice voice;
        voice.line = line;
        voice.timbre.wave = readWave(options, words[1]);
        // Set before readTimbre, which keeps these values unless the line has env=.
        voice.timbre.envelope = {0.005, 0.05, 0.7, 0.04};
        readTimbre(options, voice.timbre);
        voice.gate = options.number("gate", voice.gate, 0.05, 1);
        options.finish();
        // Each voice starts afresh, so a first note without a length lasts 1 beat whatever the
        // voice above ended with.
        lastBeats_ = 1;
        voice.notes = parseNotes(options, sequence, lastBeats_);
        current_->voices.push_back(std::move(voice));
        continuation_ = Continuation::Voice;
    }

    // Like a voice, a drum may start with no steps and receive them from | lines below.
    void parseDrum(int line, const std::vector<std::string>& words) {
        if (words.size() < 2) throw RecipeError(line, "usage: drum KIND [options] : STEPS");
        auto [head, sequence] = splitSequence(words, 2);
        Options options(line, head);
        const auto kind = kDrums.find(words[1]);
        if (kind == kDrums.end()) {
            options.fail("unknown drum '" + words[1] + "' (kick, snare, hat, openhat, clap, tom)");
        }
        DrumTrack drum;
        drum.line = line;
        drum.kind = kind->second;
        drum.volume = options.number("vol", drum.volume, 0, 4);
        drum.step = options.number("step", drum.step, 0.03125, 16);
        drum.pitch = options.number("pitch", drum.pitch, 0, 5000);
        options.finish();
        drum.pattern = parsePattern(options, sequence);
        current_->drums.push_back(std::move(drum));
        continuation_ = Continuation::Drum;
    }

    // Adds to the track opened last. The empty Options serves only to give errors this line's
    // number.
    void parseContinuation(int line, const std::vector<std::string>& words) {
        const Options options(line, {});
        const std::vector<std::string> sequence(words.begin() + 1, words.end());
        if (continuation_ == Continuation::Voice) {
            // lastBeats_ still holds the length of the voice's latest note, so a note without a
            // length continues from the line above.
            auto notes = parseNotes(options, sequence, lastBeats_);
            // back() has an element here, because continuation_ becomes Voice only after a voice
            // has been pushed, and Drum works the same way.
            auto& target = current_->voices.back().notes;
            target.insert(target.end(), notes.begin(), notes.end());
        } else if (continuation_ == Continuation::Drum) {
            current_->drums.back().pattern += parsePattern(options, sequence);
        } else {
            options.fail("'|' continues a voice or drum line, and none comes before it");
        }
    }

    // Does nothing when no recipe is open, as at the first header or in an empty text.
    void finishCurrent() {
        if (!current_) return;
        transpose(*current_, transposeBy_);
        checkFinished(*current_);
        recipes_.push_back(std::move(*current_));
        // Moving from the optional leaves it holding a moved-out recipe; reset is what marks it as
        // closed.
        current_.reset();
    }

    // Says what a | line may continue. Headers, tones and noises set it back to None.
    enum class Continuation { None, Voice, Drum };

    std::vector<Recipe> recipes_;
    std::optional<Recipe> current_;
    // Belongs to current_: set by each header and applied once, in finishCurrent.
    double transposeBy_ = 0;
    // The length in beats of the last note read, kept between a voice line and its | lines.
    double lastBeats_ = 1;
    Continuation continuation_ = Continuation::None;
};

} // namespace

// Accepts a note name such as F#3 or a plain number of Hz. Note letters must be capitals; other
// words are read as numbers and fail if they are none. Throws std::invalid_argument, which the
// callers in this namespace turn into an error with a line number.
double parsePitch(std::string_view token) {
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G, from C
    if (token.empty()) throw std::invalid_argument("empty pitch");
    const char letter = token.front();
    if (letter >= 'A' && letter <= 'G') {
        int semitone = kSteps[letter - 'A'];
        std::string_view rest = token.substr(1);
        if (!rest.empty() && (rest.front() == '#' || rest.front() == 'b')) {
            // The result may leave 0 to 11, which the sum below carries into the next octave: Cb4
            // becomes -1 and gives 59, the same as B3.
            semitone += rest.front() == '#' ? 1 : -1;
            rest.remove_prefix(1);
        }
        int octave = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), octave);
        // The octave is required and must end the word, so "C" and "C4x" are both refused.
        if (rest.empty() || error != std::errc{} || end != rest.data() + rest.size() ||
            octave < 0 || octave > 9) {
            throw std::invalid_argument("bad note name");
        }
        // The MIDI number, with C4 at 60. A4 gives 5 * 12 + 9 = 69 and so exactly 440 Hz; C4 lies
        // 9 semitones lower, at about 261.6 Hz.
        const int midi = (octave + 1) * 12 + semitone;
        return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    }
    const auto hz = toNumber(token);
    // Zero is allowed, as is a fraction, since toNumber reads the text.
    if (!hz || *hz < 0 || *hz > 20000) throw std::invalid_argument("bad frequency");
    return *hz;
}

// Rests count like notes, and a chord counts once, since it is a single note with several pitches.
double voiceBeats(const Voice& voice) {
    double beats = 0;
    for (const auto& note : voice.notes)
        beats += note.beats;
    return beats;
}

// Each call uses a new Parser, so nothing carries over from one text to the next and like= finds
// only sounds of the same text.
std::vector<Recipe> parseRecipes(std::string_view text) {
    return Parser().run(text);
}

} // namespace vz::mksounds
