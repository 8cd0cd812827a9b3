/*
 * Fills one entry of a word list and, where reporting applies, sends the matching record.
 * setValues does both in one pass: it picks the look, stores the word and score, then signs a
 * record made from those stored values. A click opens a definition panel for the same stored word
 * on the current battle screen.
 */
#include "battle/WordInfo.hpp"

#include "battle/BattleScreen.hpp"
#include "battle/WordRecord.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "platform/http.hpp"
#include "platform/text_field.hpp"
#include "ui/InfoPanel.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

const char* const WORD_FIELD = "wordText";
const char* const SCORE_FIELD = "scoreText";
const char* const OPPONENT_FRAME = "red";

} // namespace

void WordInfo::resetShared() {
    DISABLE_SEND_DATA = false;
}

WordInfo::WordInfo() : ButtonClass("wordSummaryButton") {
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &WordInfo::eventAddedToDisplay);
    setButtonMode(true);
    for (const char* field : {WORD_FIELD, SCORE_FIELD}) {
        // Keeps the texts from taking the mouse, so that a press lands on the entry itself.
        if (auto text = getChildByName(field)) text->setMouseEnabled(false);
    }
    gotoAndStop(1);
}

void WordInfo::showText(const std::string& field, const std::string& text) {
    // Art without the field still makes a working entry.
    if (auto* label = dynamic_cast<pf::TextField*>(getChildByName(field).get())) {
        label->setText(text);
    }
}

void WordInfo::setWord(const std::string& value) {
    word_ = value;
    showText(WORD_FIELD, value);
}

void WordInfo::setScore(const std::string& value) {
    score_ = value;
    showText(SCORE_FIELD, value);
}

void WordInfo::setValues(const std::string&, const std::string& word, const std::string& score,
                         int side, const std::string& spellerId, const std::string& targetId) {
    // The signed-in user's name goes into an opponent's entry too; the record's side flag tells
    // the two apart.
    player_ = UserAuthentication::username;
    const bool playerSide = side != 0;
    // The frame is chosen before the texts are set, because showText looks its fields up at the
    // moment it is called.
    if (!playerSide && hasLabel(OPPONENT_FRAME)) gotoAndStop(OPPONENT_FRAME);
    // The reduced word is what gets stored, so the field, the record and the definition page
    // agree.
    setWord(WordRecord::playedWord(spellerId, word));
    setScore(score);
    // Online, only the player's own words are reported.
    if (!playerSide && Startup::IS_MULTIPLAYER_GAME) return;
    const WordRecord record{.word = word_,
                            .username = player_,
                            .score = score_,
                            .passwordHash = UserAuthentication::passwordHash,
                            .playerSide = playerSide,
                            .spellerId = spellerId,
                            .targetId = targetId};
    // Kept even when nothing is sent. An opponent's word in an online match returns earlier and
    // leaves the hash as it was.
    workingHash_ = record.signature();
    if (Startup::ENABLE_INTERNET && !DISABLE_SEND_DATA) pf::sendToURL(record.request());
}

void WordInfo::eventAddedToDisplay() {
    addEventListener(BUTTON_CLICK, this, &WordInfo::eventClicked);
}

void WordInfo::eventClicked() {
    const auto& screen = BattleScreen::CURRENT_GAME;
    // Without a current battle there is nothing to hold the panel, so the click does nothing.
    if (!screen) return;
    auto viewer = std::make_shared<InfoPanel>();
    viewer->loadInfo("define", word_);
    screen->addChild(viewer);
}

} // namespace vz
