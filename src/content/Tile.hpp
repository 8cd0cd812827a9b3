#pragma once

#include "content/Character.hpp"
#include "content/TileModifier.hpp"
#include "content/XMLHandler.hpp"
#include "ui/ButtonClass.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz {

class TileBoard;

// One letter tile: a square of the board, a copy in the word row, the tile of an achievement or
// of a help card. Its type (by tag or id from the tile section of the core data) gives it an
// owner, four multipliers, a damage type and a hint; it holds a letter and its value, a vacancy
// flag and at most one modifier. A tile made without art keeps state only and draws nothing.
class Tile : public ButtonClass, public Fillable {
public:
    // The `tiles` element of the core data and the tags of its `tile` children in file order.
    static inline platform::XmlElement tileTypes;
    static inline std::vector<std::string> tileTags;
    static inline const std::string TILE_MOUSE_CLICK = "TILE_MOUSE_CLICK";
    // Makes "b" layout tiles the opponent's and "r" ones the player's.
    static inline bool INVERT_OWNED_TILES = false;
    static constexpr std::int32_t TILE_SIZE = 76;
    // The word row's extra height for its readouts.
    static inline double TILE_HEIGHT_ADJUSTMENT = 0;
    // Suppresses the help hooks while an achievement notice prepares its tile.
    static inline bool TILE_HELP_PAUSED = false;
    // Where tiles ask for context help ("tile_<id>", "modifier_<id>"); the help system sets it.
    static inline std::function<void(const std::string&)> helpRequest;
    // Puts this class's shared state back as it starts.
    static void resetShared();

    // The one child element of the tile section of that kind whose attribute has that value;
    // throws std::invalid_argument when there is none or more than one.
    static platform::XmlElement findTypeElement(const std::string& kind,
                                                const std::string& attribute,
                                                const std::string& value);

    // A bare tile, made only to hold a copy of another tile's state.
    Tile();
    // A tile drawn by its clip art (the tile template).
    explicit Tile(std::shared_ptr<const art::ClipClass> art);

    // Types the tile by tag ("CURRENT": its own). An unknown or ambiguous tag throws
    // std::invalid_argument before anything changes.
    void setByTag(const std::string& newTag = "CURRENT", bool stripModifier = false);
    void setByID(const std::string& newID);
    // Sets the letter, and the value when it is above 0; then the bars and the drawing.
    void setLetter(const std::string& letter, std::int32_t value = -1);
    void SetFrame();
    // Whether the character may add this tile to its word now; a refusal in a live battle shows
    // a mark and plays the error sound.
    bool canSelect(const Character& character, const TileBoard& board);
    std::int32_t intrinsicAdjustedValue(const Character& character) const;
    void Clone(const Tile& other);
    // One change of turn for the attached modifier.
    void updateModifier();
    void cycleTileType();
    void cycleTileVacancy();
    void startFlashEffect();

    std::int32_t value() const { return currentValue; }
    void setValue(std::int32_t v) { currentValue = v; }
    std::int32_t owner() const { return currentOwner; }
    void setOwner(std::int32_t o) { currentOwner = o; }

    // The type's values times the attached modifier's.
    double letterMultiplier() const;
    double wordMultiplier() const;
    double letterEnergyMultiplier() const;
    double wordEnergyMultiplier() const;
    double unadjustedMultiplier() const { return letterMultiplier_; }
    double unadjustedWordMultiplier() const { return wordMultiplier_; }
    double unadjustedEnergyMultiplier() const { return letterEnergyMultiplier_; }
    double unadjustedWordEnergyMultiplier() const { return wordEnergyMultiplier_; }

    const std::shared_ptr<TileModifier>& currentTileModifier() const { return modifier_; }
    // Attaches a modifier (or none), ending any mimic first and starting the new one's.
    void setCurrentTileModifier(std::shared_ptr<TileModifier> modifier);
    const platform::XmlElement& typeElement() const { return type_.coreXML(); }

    FieldRef field(const std::string& name) override;

    std::optional<std::string> id;
    std::string tag = "n";
    std::string currentLetter;
    std::int32_t currentValue = 0;
    std::int32_t currentOwner = 0;
    std::int32_t currentPosition = 0;
    bool isVacant = false;
    std::string damageType = "damage";
    std::string hint;
    std::uint32_t hintColor = 0;
    // While mimicking: the id of the type to return to, and the owner apart from the mimic.
    std::string mimicCompleteID;
    std::int32_t mimicCompleteOwner = 0;

private:
    void showLetter();
    void showBars();
    void showOverlay(const std::string& label);
    void askHelp(const std::string& key) const;
    void eventButtonClick();

    double letterMultiplier_ = 1;
    double wordMultiplier_ = 1;
    double letterEnergyMultiplier_ = 1;
    double wordEnergyMultiplier_ = 1;
    std::shared_ptr<TileModifier> modifier_;
    XMLHandler type_;
};

} // namespace vz
