#pragma once

#include "platform/event_dispatcher.hpp"
#include "platform/sound.hpp"
#include "platform/xml_element.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vz {

// A switch for one kind of sound: volume 1 on, 0 off.
struct SoundTransform {
    double volume = 1;
};

// The game's one sound service: named sounds from the audio list, one music channel whose songs
// chain into each other, named effect channels on which a new sound cuts off the one before, a
// fading echo, the music and effect switches kept in storage, and a global mute.
class SoundManager {
public:
    static constexpr std::int32_t SOUND_TYPE_EFFECT = 0;
    static constexpr std::int32_t SOUND_TYPE_MUSIC = 1;
    static inline const std::string MUSIC_INTERRUPT = "##RESERVED_MUSIC";

    static inline SoundTransform masterMusicTransform;
    static inline SoundTransform masterSoundTransform;

    // One registered sound. `sound` names the data in the platform's sound engine.
    struct Entry {
        std::string name;
        std::string sound;
        std::int32_t type = SOUND_TYPE_EFFECT;
        std::int32_t loop = 0;
        std::string tail;
        std::string next;
        double volume = 1;
        std::string fileRequest;
    };

    SoundManager() = delete;

    // Registers a `sound` element of the audio list and starts loading its file below the data
    // folder; a file that fails to load leaves an entry that plays nothing.
    static void addSoundFromXML(const platform::XmlElement& element);
    // Adds the name at the end, or replaces everything but the name of the entry already there.
    static void addSound(const std::string& sound, const std::string& name, std::int32_t type,
                         std::int32_t loop, const std::string& tail, double volume,
                         const std::string& fileRequest, const std::string& next);
    static int soundIndex(const std::string& name);
    static int interruptIndex(const std::string& channelName);
    static const std::vector<Entry>& sounds();
    // The channel held under that name, or none.
    static std::shared_ptr<platform::SoundChannel> interruptChannel(const std::string& channelName);

    // True when started or when its kind is switched off; false for the empty name. A name that
    // is not registered throws while its kind is on. `transform` is accepted for the callers that
    // pass the music switch; the volume of the play does not depend on it.
    static bool playSoundByName(const std::string& name, const std::string& channelName = "",
                                const SoundTransform* transform = nullptr, double factor = 1);
    static bool playMusicByName(const std::string& name);
    static void setNextSong(const std::string& name);
    static void eventPlayNextMusic();
    static void combSoundByName(const std::string& name, double volume = 1, double delay = 625,
                                double decay = 0.2);

    // Flip a switch and save it ("optionMusicVolume", "optionSoundVolume").
    static void toggleMusic();
    static void toggleSFX();

    // Nested mutes count: the first remembers the mixer volume, the last unmute restores it.
    static void muteAll();
    static void unmuteAll();

    // The object whose enterFrame drives the look-ahead at the end of looped songs.
    static void setFrameClock(const std::shared_ptr<platform::EventDispatcher>& clock);

    // Stops what the service plays and forgets every sound and setting, for a new runtime.
    static void resetShared();
};

} // namespace vz
