#pragma once

#include "ui/ButtonClass.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace vz {

// Caption colours shared by every screen: the tint of a square button and of a title bar.
namespace caption {
inline constexpr std::uint32_t GREEN = 0x00FF00;       // confirm or go on
inline constexpr std::uint32_t RED = 0xFF0000;         // destructive or locked
inline constexpr std::uint32_t GREY = 0x999999;        // disabled, busy or quit
inline constexpr std::uint32_t PEACH = 0xFFCC99;       // neutral and informational
inline constexpr std::uint32_t WHITE = 0xFFFFFF;       // switch off or cancel
inline constexpr std::uint32_t CYAN = 0x00FFFF;        // play and account actions
inline constexpr std::uint32_t PINK = 0xFF99FF;        // online
inline constexpr std::uint32_t YELLOW = 0xFFFF00;      // attention
inline constexpr std::uint32_t LIGHT_GREEN = 0x99FF99; // log in, "GOT IT", resume
inline constexpr std::uint32_t AMBER = 0xFFCC00;       // direct challenges, sell the selection
inline constexpr std::uint32_t ORANGE = 0xFF9900;      // turn off, review a replay, confirm a sale
inline constexpr std::uint32_t SALMON = 0xFF9999;      // sell a loot tile, block a user
inline constexpr std::uint32_t PALE_YELLOW = 0xFFFF99; // decline a challenge, cancel a sale
inline constexpr std::uint32_t STORE_CONTINUE = 0x66FF66;
inline constexpr std::uint32_t STORE_CANCEL = 0xFF6666;
inline constexpr std::uint32_t BULK_SALE_IDLE = 0xCCCCCC; // cancel, and busy, of the bulk sale
inline constexpr std::uint32_t LOOT_INACTIVE = 0x666666;
inline constexpr std::uint32_t QUICK_MATCH = 0x0099FF;
inline constexpr std::uint32_t SOCIAL_SHARE = 0x5E8DF2;
inline constexpr std::uint32_t MESSAGE_SHARE = 0x1DA1F2;
inline constexpr std::uint32_t LOW_QUALITY = 0xCC9966;
} // namespace caption

// The captioned icon button of every menu: a tinted panel with a title line, a subtitle line and
// an icon chosen by its frame label. Drawn by one of the symbols buttonSquare, buttonSquareWide
// and buttonSquareLootPurchase; the store's symbol also shows an item icon inside rarity frames,
// chosen by an icon name made of a rarity, "_" and a type ("rare_loot").
class SquareButton : public ButtonClass {
public:
    explicit SquareButton(const std::string& className = "buttonSquare");

    // Captions the button; may be called again at any time. The title line stands at its drawn
    // position plus titleOffset (callers pass 8 when the subtitle is empty). An icon the symbol
    // lacks leaves the picture as it is.
    void setup(const std::string& title, const std::string& subtitle, std::uint32_t tint,
               const std::string& icon, double titleOffset = 0);
    // Tints the colour mask fully with the colour.
    void setTint(std::uint32_t colour);
    // Plays the colour mask's flashing animation (a confirm-twice button's second look).
    void startFlash();

    // The title line's drawn vertical position, remembered at the first setup.
    double startingTitleY = 8675309;
    bool startingTitleYSet = false;

private:
    void showItemIcon(const std::string& icon);
    void eventFlare();
};

} // namespace vz
