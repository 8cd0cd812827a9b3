/*
 * Plays registered sounds by name through the platform's sound engine and keeps music running from
 * song to song. A play cuts off whatever holds the same channel name, looks its own name up in the
 * registry and starts the data. A song gives way to its follow-up in eventPlayNextMusic, reached
 * either from the frame listener shortly before a looped song ends or from the channel's
 * completion event. Apart from the two switches, the shared data sits in one State, created on
 * first use and destroyed by resetShared. The look-ahead needs a frame clock; without one, songs
 * change on completion.
 */
#include "core/SoundManager.hpp"

#include "core/DataFolder.hpp"
#include "core/DataManager.hpp"
#include "core/NumberRules.hpp"
#include "core/Startup.hpp"
#include "platform/runtime.hpp"
#include "platform/timer.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace vz {

namespace pf = vz::platform;

namespace {

// Frames of music before the end of a looped song at which the next one starts.
constexpr double LOOK_AHEAD_FRAMES = 4;

// Follows the looped song now playing. repeatIndex counts the passes already finished, so the last
// pass of a song with repeatCount 3 is the one where repeatIndex is 2.
struct LoopTracker {
    std::shared_ptr<pf::SoundChannel> channel; // none while idle
    std::string sound;
    std::int32_t repeatIndex = 0;
    std::int32_t repeatCount = 0;
    double lastPosition = 0;
};

struct Echo {
    std::string name;
    double volume = 0;
    double decay = 0;
};

void playEcho();

struct State {
    State() {
        echoTimer.addEventListener(pf::TimerEvent::TIMER, &owner, [](pf::Event&) { playEcho(); });
    }

    // Owns every listener and load of the service; a reset drops them all with it.
    pf::Lifetime owner;
    std::vector<SoundManager::Entry> registry;
    // Holds at most one channel per name, because a play erases the old pair before it adds its
    // own. A channel that has finished stays here until the next play under its name.
    std::vector<std::pair<std::string, std::shared_ptr<pf::SoundChannel>>> channels;
    std::string currentSong;
    std::string nextSong;
    std::string musicTail;
    double rememberedVolume = -1;
    int muteCount = 0;
    LoopTracker tracker;
    // How far music moves per frame, averaged over the whole run.
    double stepSum = 300;
    int stepCount = 10;
    Echo echo;
    // One timer for every echo, so that an echo may end inside its own tick.
    pf::Timer echoTimer{625, 0};
    std::weak_ptr<pf::EventDispatcher> clock;
};

std::unique_ptr<State>& statePtr() {
    static std::unique_ptr<State> state;
    return state;
}

State& state() {
    auto& s = statePtr();
    if (!s) s = std::make_unique<State>();
    return *s;
}

void onFrame();

// Removes the listener before adding it, so repeated starts still give one onFrame per frame. If
// the clock is unset or gone, tracking simply stands still.
void watchFrames(bool on) {
    auto clock = state().clock.lock();
    if (!clock) return;
    clock->removeEventListeners(pf::Event::ENTER_FRAME, &state().owner);
    if (on)
        clock->addEventListener(pf::Event::ENTER_FRAME, &state().owner,
                                [](pf::Event&) { onFrame(); });
}

void stopTracking() {
    state().tracker = {};
    watchFrames(false);
}

void startTracking(const std::shared_ptr<pf::SoundChannel>& channel, const std::string& sound,
                   std::int32_t repeatCount) {
    state().tracker = {channel, sound, 0, repeatCount, 0};
    watchFrames(true);
}

void onFrame() {
    auto& s = state();
    auto& t = s.tracker;
    if (!t.channel) return;
    double position = t.channel->position();
    // Only forward steps enter the average; the jump back at a loop's start would pull it down.
    if (position > t.lastPosition) {
        s.stepSum += position - t.lastPosition;
        s.stepCount += 1;
    }
    double length = pf::soundEngine().length(t.sound);
    // With the starting values the average step is 300 / 10 = 30, so the look-ahead is 4 * 30 =
    // 120: a song of length 60000 hands over once the last position has reached 59880 in its final
    // pass.
    double ahead = LOOK_AHEAD_FRAMES * (s.stepSum / s.stepCount);
    if (t.lastPosition + ahead >= length && t.repeatIndex + 1 == t.repeatCount && length > 0) {
        // Tracking must end before the next song starts, since that song may set up the tracker
        // for itself.
        stopTracking();
        SoundManager::eventPlayNextMusic();
        return;
    }
    // A falling position means a new pass has begun. This has to come after the hand-over test:
    // there lastPosition is still near the end, and an index already raised to the final pass
    // would hand over one whole pass early.
    if (t.lastPosition > position) t.repeatIndex += 1;
    t.lastPosition = position;
}

// The pointer is only compared. A song played without looping is not tracked but still leads on to
// the next one.
void onMusicComplete(const pf::SoundChannel* channel) {
    if (state().tracker.channel.get() == channel) stopTracking();
    SoundManager::eventPlayNextMusic();
}

// Reads the file into the engine under the sound's name; failures leave it without data. Reading
// and decoding happen in the background: a start-up that registers every sound at once does not
// stall on them.
void loadSound(const std::string& sound, const std::string& file) {
    pf::soundEngine().loadFileInBackground(sound, file, {}, &state().owner);
}

// Text that parses to NaN counts like a missing attribute and gives the fallback.
double numberOr(const std::optional<std::string>& text, double fallback) {
    if (!text) return fallback;
    double value = parseNumber(*text);
    return std::isnan(value) ? fallback : value;
}

void playEcho() {
    auto& s = state();
    // Taken before the decay, so a tick plays the current volume and leaves the next one. With
    // volume 1 and decay 0.25 the plays are at 0.75, 0.5, 0.25 and 0; the last leaves -0.25, which
    // stops the timer. The decay must be above zero for an echo to end by itself.
    double volume = s.echo.volume;
    s.echo.volume -= s.echo.decay;
    if (s.echo.volume < 0) s.echoTimer.stop();
    SoundManager::playSoundByName(s.echo.name, "", nullptr, volume);
}

void saveSwitch(const std::string& key, double volume) {
    if (Startup::CURRENT_DATA) Startup::CURRENT_DATA->saveData(key, volume);
}

} // namespace

void SoundManager::addSoundFromXML(const platform::XmlElement& element) {
    std::string file = DataFolder::basePath + element.attribute("file").value_or("");
    addSound(file, element.attribute("name").value_or(""),
             toInt32(numberOr(element.attribute("type"), SOUND_TYPE_EFFECT)),
             toInt32(numberOr(element.attribute("loop"), 0)),
             element.attribute("tail").value_or(""), numberOr(element.attribute("volume"), 1), file,
             element.attribute("next").value_or(""));
    // The file path is both the engine's key and the entry's fileRequest, so a later play can ask
    // for the same load again.
    loadSound(file, file);
    pf::soundEngine().setPlaybackMode("ambient");
}

void SoundManager::addSound(const std::string& sound, const std::string& name, std::int32_t type,
                            std::int32_t loop, const std::string& tail, double volume,
                            const std::string& fileRequest, const std::string& next) {
    Entry entry{name, sound, type, loop, tail, next, volume, fileRequest};
    auto& registry = state().registry;
    int index = soundIndex(name);
    if (index < 0) {
        registry.push_back(std::move(entry));
    } else {
        registry[index] = std::move(entry);
    }
}

// Gives -1 for an unknown name. Entries are replaced in place and not removed singly, so an index
// holds until resetShared.
int SoundManager::soundIndex(const std::string& name) {
    const auto& registry = state().registry;
    auto it = std::find_if(registry.begin(), registry.end(),
                           [&](const Entry& entry) { return entry.name == name; });
    return it == registry.end() ? -1 : static_cast<int>(it - registry.begin());
}

int SoundManager::interruptIndex(const std::string& channelName) {
    const auto& channels = state().channels;
    auto it = std::find_if(channels.begin(), channels.end(),
                           [&](const auto& pair) { return pair.first == channelName; });
    return it == channels.end() ? -1 : static_cast<int>(it - channels.begin());
}

const std::vector<SoundManager::Entry>& SoundManager::sounds() {
    return state().registry;
}

std::shared_ptr<pf::SoundChannel> SoundManager::interruptChannel(const std::string& channelName) {
    int index = interruptIndex(channelName);
    return index < 0 ? nullptr : state().channels[index].second;
}

bool SoundManager::playSoundByName(const std::string& name, const std::string& channelName,
                                   const SoundTransform*, double factor) {
    auto& s = state();
    // Runs before the switch and name checks, so a play that starts nothing still silences the
    // channel. toggleMusic relies on this when it plays the empty name.
    if (!channelName.empty()) {
        int held = interruptIndex(channelName);
        if (held >= 0) {
            auto channel = s.channels[held].second;
            s.channels.erase(s.channels.begin() + held);
            // Without this, a completion of the song being cut off could start yet another song.
            channel->removeEventListeners(pf::Event::SOUND_COMPLETE, &s.owner);
            if (s.tracker.channel == channel) stopTracking();
            channel->stop();
        }
    }
    bool music = channelName == MUSIC_INTERRUPT;
    if ((music ? masterMusicTransform : masterSoundTransform).volume == 0) return true;
    if (name.empty()) return false;
    int index = soundIndex(name);
    if (index < 0) {
        throw std::runtime_error("SoundManager.playSoundByName(\"" + name +
                                 "\"): cannot find sound.");
    }
    const Entry& entry = s.registry[index];

    auto& engine = pf::soundEngine();
    auto channel = engine.play(entry.sound, 0, entry.loop, entry.volume * factor);
    if (!channel) {
        // An idle channel takes the place of the missing one, so the steps below need no null
        // checks. This play stays silent, and the data is requested again only if the engine lacks
        // it.
        channel = std::make_shared<pf::SoundChannel>();
        if (!engine.loaded(entry.sound) && !entry.fileRequest.empty()) {
            loadSound(entry.sound, entry.fileRequest);
        }
    }
    // Decision: only the music channel is tracked. The rules track any looped sound, but there is
    // one tracker and its end starts the next song: a looped effect would take it from the music
    // and start the follow-up song early, or leave the music without its hand-over.
    if (entry.loop > 0 && music) startTracking(channel, entry.sound, entry.loop);
    // Overrides a follow-up set earlier; setNextSong called after the play wins over the entry.
    if (!entry.next.empty()) s.nextSong = entry.next;
    if (!channelName.empty()) {
        s.channels.emplace_back(channelName, channel);
        if (music) {
            s.musicTail = entry.tail;
            // Captures a raw pointer, as a shared one would make the channel keep itself alive
            // through its own listener.
            channel->addEventListener(pf::Event::SOUND_COMPLETE, &s.owner,
                                      [raw = channel.get()](pf::Event&) { onMusicComplete(raw); });
        }
    }
    return true;
}

bool SoundManager::playMusicByName(const std::string& name) {
    auto& s = state();
    // A copy: the name may be the next song, which is cleared here.
    std::string song = name;
    s.currentSong = song;
    // Cleared before the play, which fills in the new song's own follow-up; a song without one
    // then ends the chain.
    s.nextSong.clear();
    return playSoundByName(song, MUSIC_INTERRUPT, &masterMusicTransform);
}

void SoundManager::setNextSong(const std::string& name) {
    state().nextSong = name;
}

void SoundManager::eventPlayNextMusic() {
    auto& s = state();
    // Taken, so that a song that completes after its look-ahead does not play it again.
    std::string tail = std::exchange(s.musicTail, "");
    // Played without a channel name, so the next song does not cut the tail off.
    if (!tail.empty()) playSoundByName(tail, "", &masterMusicTransform, 1);
    if (!s.nextSong.empty()) playMusicByName(s.nextSong);
}

void SoundManager::combSoundByName(const std::string& name, double volume, double delay,
                                   double decay) {
    auto& s = state();
    s.echoTimer.reset();
    s.echo = {name, volume - decay, decay};
    s.echoTimer.setDelay(delay);
    playEcho();
    // The first play may already have used up the volume; starting the timer then would add a play
    // below zero.
    if (s.echo.volume >= 0) s.echoTimer.start();
}

void SoundManager::toggleMusic() {
    auto& s = state();
    if (masterMusicTransform.volume == 1) {
        masterMusicTransform.volume = 0;
        // playMusicByName overwrites currentSong with the empty name, so the song is put back for
        // the next switch-on. Songs requested while music is off are remembered the same way.
        std::string song = s.currentSong;
        playMusicByName("");
        s.currentSong = song;
    } else {
        masterMusicTransform.volume = 1;
        playMusicByName(s.currentSong);
    }
    saveSwitch("optionMusicVolume", masterMusicTransform.volume);
}

void SoundManager::toggleSFX() {
    masterSoundTransform.volume = masterSoundTransform.volume == 1 ? 0 : 1;
    saveSwitch("optionSoundVolume", masterSoundTransform.volume);
}

void SoundManager::muteAll() {
    auto& s = state();
    auto& engine = pf::soundEngine();
    // Only the outermost mute reads the volume; a nested one would remember 0. From 0.7, two mutes
    // need two unmutes to return to 0.7.
    if (s.muteCount++ == 0) s.rememberedVolume = engine.masterVolume();
    engine.setMasterVolume(0);
}

void SoundManager::unmuteAll() {
    auto& s = state();
    if (s.muteCount == 0) return;
    if (--s.muteCount > 0) return;
    if (s.rememberedVolume >= 0) pf::soundEngine().setMasterVolume(s.rememberedVolume);
    s.rememberedVolume = -1;
}

void SoundManager::setFrameClock(const std::shared_ptr<pf::EventDispatcher>& clock) {
    bool tracking = state().tracker.channel != nullptr;
    // Detaches from the old clock while it is still known, then a song being tracked carries on
    // with the new one.
    watchFrames(false);
    state().clock = clock;
    watchFrames(tracking);
}

void SoundManager::resetShared() {
    // Uses statePtr, as state() would create a State just to destroy it.
    auto& s = statePtr();
    if (s) {
        s->echoTimer.stop();
        watchFrames(false);
        for (const auto& [name, channel] : s->channels)
            channel->stop();
        s.reset();
    }
    masterMusicTransform = {};
    masterSoundTransform = {};
}

} // namespace vz
