/*
 * Builds the databank's rows as one flat list: each entry of SECTIONS gives a header, followed at
 * once by the rows its function adds. makeRow makes the common part, a button holding a clip named
 * rowClip, and the other helpers reach the text fields through that name. The button's actionID
 * tells the databank what to open, its filterString which section the row belongs to. Game records
 * and saved victories are read during the build, so a later unlock or win adds no row to a
 * finished list.
 */
#include "frontend/DatabankRows.hpp"

#include "content/Achievement.hpp"
#include "content/Character.hpp"
#include "content/City.hpp"
#include "content/Tile.hpp"
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"
#include "ui/ButtonClass.hpp"

#include <cstdint>
#include <iostream>
#include <stdexcept>

namespace vz {

namespace pf = vz::platform;

namespace {

const std::string HEADER_CLIP = "multiplayerGameEntryHeader";
const std::string ENTRY_CLIP = "multiplayerGameEntry";
const std::string ROW_CLIP = "rowClip";

constexpr double TILE_SHARE = 0.8;
constexpr double ICON_SIZE = 60, ICON_MARGIN = 12;
// Row pictures end here, in the row's units, however wide the list is.
constexpr double PICTURE_RIGHT = 640;

constexpr std::uint32_t EARNED_TITLE = 0xFFFFFF, EARNED_LINE = 0x00FF00;
constexpr std::uint32_t UNEARNED_TITLE = 0x999999, UNEARNED_LINE = 0x333333;

// Sets the help pause for the life of the guard, then puts back what was there.
class HelpPause {
public:
    // Remembers the earlier value instead of simply clearing the flag at the end, so a pause that
    // a caller had already set outlasts this guard.
    HelpPause() : was_(Tile::TILE_HELP_PAUSED) { Tile::TILE_HELP_PAUSED = true; }
    ~HelpPause() { Tile::TILE_HELP_PAUSED = was_; }
    HelpPause(const HelpPause&) = delete;
    HelpPause& operator=(const HelpPause&) = delete;

private:
    bool was_;
};

std::shared_ptr<pf::DisplayObjectContainer> rowClip(const DatabankRow& row) {
    return row.button->child<pf::DisplayObjectContainer>(ROW_CLIP);
}

std::shared_ptr<pf::TextField> rowField(const DatabankRow& row, const char* name) {
    auto clip = rowClip(row);
    return clip ? clip->child<pf::TextField>(name) : nullptr;
}

// Throws std::invalid_argument if the clip art is not registered, so the art must be in the
// library before the databank is built. Each row returned has its rowClip, which carry and
// addAchievements use without a test.
DatabankRow makeRow(const std::string& clipClass, const std::string& key, const std::string& filter,
                    DatabankRowKind kind) {
    auto clip = pf::Library::create<pf::DisplayObjectContainer>(clipClass);
    if (!clip) throw std::invalid_argument("no clip art is registered as '" + clipClass + "'");
    clip->setName(ROW_CLIP);
    auto button = std::make_shared<ButtonClass>();
    button->setInternalHighlight(true);
    button->actionID = key;
    button->filterString = filter;
    button->addChild(clip);
    return {button, kind, nullptr};
}

DatabankRow headerRow(const std::string& text, const std::string& key, DatabankRowKind kind) {
    auto row = makeRow(HEADER_CLIP, key, DATABANK_HEADER_FILTER, kind);
    if (auto field = rowField(row, "headerText")) field->setText(text);
    return row;
}

// The clip is that of a multiplayer game entry, hence the field names: the title goes into
// opponentName, the second line into battleStatus, and battleTimer is blanked because these rows
// have no timer.
DatabankRow entryRow(const std::string& key, const std::string& section, DatabankRowKind kind,
                     const std::string& title, const std::string& secondLine) {
    auto row = makeRow(ENTRY_CLIP, key, section, kind);
    if (auto field = rowField(row, "opponentName")) field->setText(title);
    if (auto field = rowField(row, "battleStatus")) field->setText(secondLine);
    if (auto field = rowField(row, "battleTimer")) field->setText("");
    return row;
}

// Puts a picture on the row, its right side `margin` left of PICTURE_RIGHT, centred on the row
// clip's height, deaf to the pointer.
void carry(DatabankRow& row, pf::DisplayObjectPtr picture, double margin) {
    picture->setMouseEnabled(false);
    // Switching off the picture alone would leave its children answering the pointer.
    if (auto* container = dynamic_cast<pf::DisplayObjectContainer*>(picture.get()))
        container->setMouseChildren(false);
    row.button->addChild(picture);
    // The clip is measured, not the button, whose height can now include the picture.
    const double rowHeight = rowClip(row)->height();
    const auto bounds = picture->getBounds(row.button.get());
    // Shifts by the gap between the measured bounds and the goal, so the picture's own origin does
    // not matter. With x at 0, bounds from -30 to 30 and a margin of 12, x becomes 640 - 12 - 30 =
    // 598 and the right side lands on 628.
    picture->setX(picture->x() + PICTURE_RIGHT - margin - (bounds.x + bounds.width));
    picture->setY(picture->y() + (rowHeight - bounds.height) / 2 - bounds.y);
    row.icon = std::move(picture);
}

void addAchievements(std::vector<DatabankRow>& rows) {
    for (const auto& achievement : Achievement::activeAchievements()) {
        const bool earned = achievement->awarded.has_value();
        auto row = entryRow(achievement->id, "AC", DatabankRowKind::Achievement, achievement->name,
                            Achievement::dekeText(earned ? achievement->awardDescription
                                                         : achievement->description));
        if (auto field = rowField(row, "opponentName"))
            field->setTextColor(earned ? EARNED_TITLE : UNEARNED_TITLE);
        if (auto field = rowField(row, "battleStatus"))
            field->setTextColor(earned ? EARNED_LINE : UNEARNED_LINE);
        if (auto tile = achievement->workingTile) {
            try {
                // An exception skips only the picture: the row is pushed after the catch, so the
                // achievement is still listed.
                achievement->setTileIcon();
                tile->setScale(TILE_SHARE * Tile::TILE_SIZE / rowClip(row)->height());
                tile->setPosition(0, 0);
                carry(row, tile, 0);
            } catch (const std::invalid_argument& error) {
                std::cerr << "Achievement \"" << achievement->id
                          << "\" has a tile the core data does not define (" << error.what()
                          << "); its databank row shows none.\n";
            }
        }
        rows.push_back(std::move(row));
    }
}

// The movie of that type that a character file names, or "" for none.
std::string movieLink(const Character& character, const std::string& type) {
    // The first cutscene of the type decides, even if it has no link; the result is then "" and
    // addMovies leaves the row out.
    for (const auto& cutscene : character.coreXML().child("cutscenes").children("cutscene")) {
        if (cutscene.attribute("type").value_or("") == type)
            return cutscene.attribute("link").value_or("");
    }
    return {};
}

double victories(const std::string& id) {
    const auto& data = Startup::CURRENT_DATA;
    return data ? data->loadData(DATABANK_VICTORIES_KEY + id).asNumber(0) : 0;
}

void addMovies(std::vector<DatabankRow>& rows) {
    auto movie = [&rows](const std::string& key, const std::string& title,
                         const std::string& secondLine) {
        // An empty key means that the character has no such movie, and the row would have nothing
        // to play.
        if (!key.empty())
            rows.push_back(entryRow(key, "ME", DatabankRowKind::Movie, title, secondLine));
    };
    movie("gameIntro", "Vocabrazor Teaser/Intro", "Animation");
    movie("creditsClip", "Credits", "We'd Like To Thank");
    for (const auto& character : Startup::CHARACTER_DATA) {
        // The intro and victory tests are independent: an activated playable character with two
        // victories can get both rows, a locked one with none gets neither.
        if (character->playable && character->isActivated())
            movie(movieLink(*character, "intro"), "Introduction: " + character->name, "Animation");
        if (victories(character->id) >= 1)
            movie(movieLink(*character, "victory"), "Victory: " + character->name, "Animation");
    }
}

void addCharacters(std::vector<DatabankRow>& rows) {
    // This writes to the shared character record, so the change lasts beyond the databank.
    if (auto turbot = Startup::getCharacter("turbot")) {
        turbot->hasBeenEncountered = true;
        turbot->playable = true;
    }
    for (const auto& character : Startup::CHARACTER_DATA) {
        if (character->id == "zavizoda" && !Startup::TURBOT_DEKE) continue;
        if (!character->hasBeenEncountered) continue;
        std::string secondLine = character->tagline;
        if (character->playable)
            secondLine += character->isActivated() ? " (playable)" : " (locked)";
        auto row =
            entryRow(character->id, "CH", DatabankRowKind::Character, character->name, secondLine);
        if (auto icon = character->getCharacterIcon()) {
            // Sized before carry, which measures the icon to place it.
            icon->setWidth(ICON_SIZE);
            icon->setHeight(ICON_SIZE);
            carry(row, icon, ICON_MARGIN);
        }
        rows.push_back(std::move(row));
    }
}

void addCities(std::vector<DatabankRow>& rows) {
    for (const auto& city : City::activeCities()) {
        if (city->inDatabank)
            rows.push_back(
                entryRow(city->id, "CI", DatabankRowKind::City, city->name, city->shortDesc));
    }
}

struct Section {
    const char* headerText;
    const char* key;
    DatabankRowKind kind;
    void (*entries)(std::vector<DatabankRow>&);
};

// In display order. A section's key is the two-letter code that its rows use as their filter, plus
// "0" for closed: "AC0" here goes with "AC" in addAchievements. eventToggleSection cuts the code
// out of the key, so both places must change together.
const Section SECTIONS[] = {
    {"NEWS", "NEWS", DatabankRowKind::News, nullptr},
    {"UPGRADES", "LOOT", DatabankRowKind::Upgrades, nullptr},
    {"ACHIEVEMENTS", "AC0", DatabankRowKind::Section, addAchievements},
    {"MEDIA", "ME0", DatabankRowKind::Section, addMovies},
    {"CHARACTERS", "CH0", DatabankRowKind::Section, addCharacters},
    {"CITIES", "CI0", DatabankRowKind::Section, addCities},
};

} // namespace

std::vector<DatabankRow> buildDatabankRows() {
    // Holds tile help back until the function ends, by return or by an exception from makeRow.
    const HelpPause quiet;
    std::vector<DatabankRow> rows;
    for (const auto& section : SECTIONS) {
        rows.push_back(headerRow(section.headerText, section.key, section.kind));
        if (section.entries) section.entries(rows);
    }
    return rows;
}

// Only the background band follows the list's width; texts and pictures keep their places.
void fitDatabankRow(const DatabankRow& row, double width) {
    if (auto clip = rowClip(row)) {
        if (auto band = clip->getChildByName("bgClip")) band->setWidth(width);
    }
}

} // namespace vz
