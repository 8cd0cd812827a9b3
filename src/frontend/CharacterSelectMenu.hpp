#pragma once

#include "platform/event_dispatcher.hpp"
#include "platform/sprite.hpp"
#include "platform/xml_element.hpp"

#include <memory>
#include <string>

namespace vz {

// The champion select: one plate per playable character and a way back. In the campaign a tap on
// a plate chooses that character; opened from the lobby it issues a challenge, or accepts the one
// whose record is in MULTIPLAYER_DATA.
class CharacterSelectMenu : public platform::EventDispatcher {
public:
    static inline const std::string START_TOURNAMENT = "START_TOURNAMENT";
    static inline const std::string CANCEL_TOURNAMENT = "CANCEL_TOURNAMENT";

    // Builds the screen from the characterSelect element of a screen-layout section.
    void initialize(const platform::XmlElement& layout);

    // The clip to add to the root container.
    std::shared_ptr<platform::Sprite> activeDisplay;
    // The id of the chosen character.
    std::string activeCharacterID;
    // Opened from the lobby: the choice issues or accepts a challenge.
    bool multiplayerMode = false;

private:
    void eventChoose(const std::string& id);
    void eventBack();
};

} // namespace vz
