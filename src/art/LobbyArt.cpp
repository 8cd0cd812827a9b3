/*
 * Builds the designs of the online lobby's clips and hands their builder functions to the clip
 * library under fixed names. A builder returns a ClipDesign: parts listed from back to front, plus
 * frames, labelled segments and keyframes where the clip is more than a still picture. Parts are
 * drawings, text fields or nested clips, and nested clips are found by name, so the strings in
 * registerLobbyArt tie the builders together. The builders share no state beyond the colour
 * constants and the helpers for the framed panel and the dimming layer.
 */
#include "art/LobbyArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/Cover.hpp"
#include "art/PartBuilders.hpp"

namespace vz::art {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t PANEL_TOP = 0x2A3442, PANEL_BOTTOM = 0x0E1218;
constexpr std::uint32_t EDGE = 0x8C9AA8, SIGNAL = 0x33CCFF, PINK = 0xFF99FF;
constexpr std::uint32_t PEACH = 0xFFCC99, WHITE = 0xFFFFFF, GREY = 0x999999;
constexpr std::uint32_t GOLD = 0xFFCC33, RED = 0xFF6666;

using Align = pf::TextFormatAlign;

// Draws the frame first, then clears the line style so that the accent bar under the top edge gets
// no outline. The bar is inset 24 on both sides to stay clear of the rounded corners: for x 50 and
// w 540 it runs from 74 to 566. The width must exceed 48, or no bar is left.
void panel(pf::Graphics& g, double x, double y, double w, double h, std::uint32_t edge) {
    g.lineStyle(2, edge);
    g.beginGradientFill(pf::GradientType::Linear, {PANEL_TOP, PANEL_BOTTOM}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(w, h, 90, x, y));
    g.drawRoundRect(x, y, w, h, 22, 22);
    g.endFill();
    g.lineStyle();
    g.beginFill(edge, 0.8);
    g.drawRect(x + 24, y + 6, w - 48, 3);
    g.endFill();
}

// A dim layer over the whole screen beneath a dialog, so that nothing beneath can be tapped.
PartDesign dimmer() {
    return drawn("backdrop", [](pf::Graphics& g, const Palette&) {
        g.beginFill(0x000000, 0.75);
        g.drawRect(COVER_X, COVER_Y, COVER_W, COVER_H);
        g.endFill();
    });
}

// Two names in registerLobbyArt share this builder, so a part added here would show up in both
// menus.
ClipDesign emptyDesign() {
    return {};
}

// A robot head in a rounded frame, for characters the game has no icon of.
ClipDesign basicIconDesign() {
    // The art keeps to a 100 by 100 square from the origin. resultDesign counts on that: its icons
    // start at x 110 and therefore end at 210, 20 short of the text at 230.
    ClipDesign design;
    design.parts = {drawn("icon", [](pf::Graphics& g, const Palette&) {
        g.lineStyle(3, EDGE);
        g.beginGradientFill(pf::GradientType::Linear, {0x4A5866, 0x1C2430}, {1, 1}, {0, 255},
                            pf::Matrix::gradientBox(100, 100, 90, 0, 0));
        g.drawRoundRect(0, 0, 100, 100, 18, 18);
        g.endFill();
        g.lineStyle(2, 0x0A0E14);
        g.beginFill(0xA8B4C0);
        g.drawRoundRect(24, 28, 52, 44, 12, 12);
        g.endFill();
        g.beginFill(SIGNAL);
        g.drawCircle(40, 48, 6);
        g.drawCircle(60, 48, 6);
        g.endFill();
        // The antenna is a bare stroke from the top of the head at y 28 up to 14; the lamp drawn
        // after it at y 12 covers its tip.
        g.lineStyle(3, 0xA8B4C0);
        g.moveTo(50, 28);
        g.lineTo(50, 14);
        g.lineStyle();
        g.beginFill(RED);
        g.drawCircle(50, 12, 4);
        g.endFill();
        g.beginFill(0x6A7683);
        g.drawRect(36, 72, 28, 14);
        g.endFill();
    })};
    return design;
}

ClipDesign buttonRowDesign() {
    ClipDesign design;
    design.parts = {drawn("band",
                          [](pf::Graphics& g, const Palette&) {
                              // A fill with alpha 0 shows nothing but still gives the row a fixed
                              // area of 640 by 128, whatever the buttons inside it measure.
                              g.beginFill(0x000000, 0);
                              g.drawRect(0, 0, 640, 128);
                              g.endFill();
                          }),
                    nested("newGameSpecific", "buttonSquare", 95, 14),
                    nested("newGameRandom", "buttonSquare", 270, 14),
                    nested("leaderboards", "buttonSquare", 445, 14)};
    return design;
}

ClipDesign challengeDesign() {
    ClipDesign design;
    // The dimming layer must stay first, since later parts are drawn over earlier ones. The panel
    // spans x 50 to 590, centred on the 640 wide screen. The entry field is inset 12 from both
    // sides of its drawn box: 102 to 538 inside 90 to 550. Moving the box means moving the field
    // as well, because nothing links the two.
    design.parts = {
        dimmer(),
        drawn("panel",
              [](pf::Graphics& g, const Palette&) {
                  panel(g, 50, 300, 540, 400, PINK);
                  // The entry box.
                  g.lineStyle(2, SIGNAL);
                  g.beginFill(0x05080C);
                  g.drawRoundRect(90, 470, 460, 52, 10, 10);
                  g.endFill();
              }),
        textPart("titleText", caption("Audiowide", 30, PINK, Align::Center, 50, 326, 540, 42),
                 "DIRECT CHALLENGE"),
        textPart("promptText", caption("Aldrich", 18, PEACH, Align::Center, 80, 384, 480, 70),
                 "Type the user name or e-mail address of the player you want to challenge.", true),
        textPart("challengeSearch", caption("Aldrich", 24, WHITE, Align::Left, 102, 481, 436, 34)),
    };
    return design;
}

ClipDesign resultDesign() {
    ClipDesign design;
    // Winner and loser use the same layout, 120 units apart: icon at y 290 and 410, label at 300
    // and 420, name at 332 and 452. Keep that offset when one block moves. The two name fields
    // start without text, while the labels carry theirs from here.
    design.parts = {
        dimmer(),
        drawn("bg", [](pf::Graphics& g, const Palette&) { panel(g, 60, 200, 520, 600, PINK); }),
        textPart("titleText", caption("Audiowide", 30, PINK, Align::Center, 60, 222, 520, 42),
                 "BATTLE COMPLETE"),
        textPart("winnerLabel", caption("Audiowide", 18, GOLD, Align::Left, 230, 300, 320, 28),
                 "VICTOR"),
        textPart("winningPlayer", caption("Audiowide", 26, WHITE, Align::Left, 230, 332, 330, 36)),
        nested("winIcon", "basicMecha_icon", 110, 290),
        textPart("loserLabel", caption("Audiowide", 18, RED, Align::Left, 230, 420, 320, 28),
                 "DEFEATED"),
        textPart("losingPlayer", caption("Audiowide", 26, GREY, Align::Left, 230, 452, 330, 36)),
        nested("loseIcon", "basicMecha_icon", 110, 410),
    };
    return design;
}

// One still frame per look. The segments stop on their single frame, so a row keeps its look until
// it is sent to another label.
ClipDesign entryBackgroundDesign() {
    ClipDesign design;
    design.totalFrames = 3;
    design.segments = {{1, 1, {"normal"}, SegmentEnd::Stop, ""},
                       {2, 2, {"header"}, SegmentEnd::Stop, ""},
                       {3, 3, {"player"}, SegmentEnd::Stop, ""}};
    // Returns the drawing for one look. The inner lambda captures by value because the three
    // colours are parameters of a call that has ended by the time the drawing runs. The line fills
    // y 44 to 46, inside the band, so stacked rows of 46 do not overlap.
    const auto band = [](std::uint32_t top, std::uint32_t bottom, std::uint32_t line) {
        return [=](pf::Graphics& g, const Palette&) {
            g.beginGradientFill(pf::GradientType::Linear, {top, bottom}, {1, 1}, {0, 255},
                                pf::Matrix::gradientBox(640, 46, 90, 0, 0));
            g.drawRect(0, 0, 640, 46);
            g.endFill();
            g.beginFill(line);
            g.drawRect(0, 44, 640, 2);
            g.endFill();
        };
    };
    // The spans repeat the frame numbers of the segments above, so a look is visible on its own
    // frame alone. A new look needs a segment, a span and a higher totalFrames.
    design.parts = {spanned(drawn("plain", band(0x3C4550, 0x262D36, 0x141A20)), 1, 1),
                    spanned(drawn("columns", band(0x1A2A38, 0x0E161E, SIGNAL)), 2, 2),
                    spanned(drawn("own", band(0x5A3A66, 0x3A2244, PINK)), 3, 3)};
    return design;
}

ClipDesign leaderboardEntryDesign() {
    ClipDesign design;
    // The background comes first to lie under the text. The columns run from x 10 to 90, 100 to
    // 210, 226 to 516 and 520 to 630, so they do not overlap within the 640 wide band.
    design.parts = {
        nested("bg", "leaderboardEntryBackground"),
        textPart("rank", caption("Audiowide", 20, PEACH, Align::Center, 10, 9, 80, 30)),
        textPart("elo", caption("Audiowide", 20, SIGNAL, Align::Center, 100, 9, 110, 30)),
        textPart("leaderName", caption("Aldrich", 20, WHITE, Align::Left, 226, 12, 290, 30)),
        textPart("record", caption("Aldrich", 20, WHITE, Align::Center, 520, 12, 110, 30)),
    };
    return design;
}

ClipDesign stageInfoDesign() {
    ClipDesign design;
    design.totalFrames = 20;
    design.segments = {{1, 9, {"extend"}, SegmentEnd::Next, ""},
                       {10, 20, {"accept"}, SegmentEnd::Next, ""}};
    design.parts = {
        drawn("bg", [](pf::Graphics& g, const Palette&) { panel(g, 0, 0, 600, 230, PEACH); }),
        textPart("cityName", caption("Audiowide", 26, PEACH, Align::Center, 80, 16, 440, 36)),
        textPart("description", caption("Aldrich", 16, WHITE, Align::Center, 80, 58, 440, 110), {},
                 true),
        textPart("startingHealth", caption("Aldrich", 18, SIGNAL, Align::Center, 80, 182, 440, 30)),
        nested("prevButton", "buttonSquare", 12, 80, 0.6),
        nested("nextButton", "buttonSquare", 528, 80, 0.6),
    };
    // Both layouts open the same way: the panel grows in.
    for (const auto& [first, last] : {std::pair{1, 9}, std::pair{10, 20}}) {
        // The first key of a range puts the panel back to flat and invisible. Since 9 and 10 are
        // neighbouring frames, the jump from full size to flat has no frame in between to be seen
        // on. The panel is drawn from y 0, so scaling its height makes it grow downwards from the
        // top edge. Text and buttons have no keys and do not move.
        design.keyframes.push_back({.part = "bg", .at = first, .scaleY = 0.2, .alpha = 0});
        // Full size is reached six frames in, on 7 and on 16, which leaves 2 and 4 frames of rest
        // before the range ends.
        design.keyframes.push_back(
            {.part = "bg", .at = first + 6, .scaleY = 1, .alpha = 1, .ease = Ease::EaseOut});
        design.keyframes.push_back({.part = "bg", .at = last, .scaleY = 1, .alpha = 1});
    }
    return design;
}

} // namespace

// The names are the link between clips: resultDesign nests "basicMecha_icon" and
// leaderboardEntryDesign nests "leaderboardEntryBackground", so a rename here has to be made there
// too.
void registerLobbyArt() {
    defineClip("multiplayerMenuObject", emptyDesign);
    defineClip("leaderboardMenuObject", emptyDesign);
    defineClip("basicMecha_icon", basicIconDesign);
    defineClip("newMpGameButtons", buttonRowDesign);
    defineClip("challengeSpecificUser", challengeDesign);
    defineClip("endGameInfo", resultDesign);
    defineClip("leaderboardEntryBackground", entryBackgroundDesign);
    defineClip("leaderboardEntry", leaderboardEntryDesign);
    defineClip("multiplayerStageInfo", stageInfoDesign);
}

} // namespace vz::art
