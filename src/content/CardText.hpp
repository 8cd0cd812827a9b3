#pragma once

#include "platform/display_object.hpp"
#include "platform/text_field.hpp"

#include <string>

namespace vz {

// Writes a text into the field `fieldName` of the card's part `partName`; a card without that
// part or field is left as it is.
inline void setCardText(const platform::DisplayObjectContainer* card, const std::string& partName,
                        const std::string& fieldName, const std::string& text) {
    auto* part =
        card ? dynamic_cast<platform::DisplayObjectContainer*>(card->getChildByName(partName).get())
             : nullptr;
    auto* field =
        part ? dynamic_cast<platform::TextField*>(part->getChildByName(fieldName).get()) : nullptr;
    if (field) field->setText(text);
}

} // namespace vz
