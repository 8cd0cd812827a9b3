/*
 * Shows a word and sends the player's yes or no on it. The text field is the sole store of the
 * word: updateQueryWord fills it, and an answer reads it back, so the word must be set before a
 * button is pressed.
 */
#include "battle/WordQuery.hpp"

#include "battle/WordRecord.hpp"
#include "platform/http.hpp"
#include "platform/text_field.hpp"
#include "ui/ButtonClass.hpp"

#include <algorithm>
#include <cctype>

namespace vz {

namespace pf = vz::platform;

namespace {

const char* const QUERY_FIELD = "queryText";

} // namespace

WordQuery::WordQuery() : TimelineClip("wordQueryWindow") {
    setVisible(false);
    // Each listener copies its own verdict, since the loop's variables are gone by the time of a
    // click. A missing button is skipped.
    for (const auto& [part, isWord] : {std::pair{"validButton", true}, {"invalidButton", false}}) {
        auto* button = dynamic_cast<ButtonClass*>(getChildByName(part).get());
        if (!button) continue;
        button->setRollover(GLOW_COLOUR, GLOW_STRENGTH, GLOW_SIZE);
        button->addEventListener(ButtonClass::BUTTON_CLICK, this,
                                 [this, verdict = isWord](pf::Event&) { answer(verdict); });
    }
}

std::string WordQuery::shownWord() const {
    auto* field = dynamic_cast<pf::TextField*>(getChildByName(QUERY_FIELD).get());
    return field ? field->text() : std::string();
}

void WordQuery::updateQueryWord(const std::string& word) {
    std::string upper = word;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (auto* field = dynamic_cast<pf::TextField*>(getChildByName(QUERY_FIELD).get())) {
        field->setText(upper);
    }
}

void WordQuery::toggleQueryWindow() {
    setVisible(!visible());
}

void WordQuery::answer(bool isWord) {
    // Sent first, because the next line empties the field the word is read from. The toggle then
    // hides the window, which was visible to be pressed.
    pf::sendToURL(WordRecord::verdictRequest(shownWord(), isWord));
    updateQueryWord("");
    toggleQueryWindow();
}

} // namespace vz
