/*
 * Builds the designs for character icons, their border and background pieces, three databank cards
 * and a sliding notice, and registers them by clip name. Icons are static and come from one table
 * of id, colour and head shape. The cards share a pattern: parts are added first, then
 * fadeInAndOut keys them by name, then addCardBackdrop puts the dim layer underneath; both helpers
 * read totalFrames, so it has to be set before them. The cards' text parts are made by factories,
 * so the fields are built per call and not shared through the design.
 */
#include "art/CharacterArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/CaptionText.hpp"
#include "art/Cover.hpp"
#include "art/PartBuilders.hpp"
#include "platform/library.hpp"
#include "platform/sprite.hpp"

#include <string>

namespace vz::art {

namespace pf = vz::platform;

namespace {

constexpr double ICON = 100;
constexpr std::uint32_t PANEL = 0x101828;
constexpr std::uint32_t PEACH = 0xFFCC99;

enum class Head { Dome, Block, Visor, Horned };

struct IconLook {
    const char* id;
    std::uint32_t color;
    Head head;
};

// The id is only the stem of the clip names, so vadodo becomes vadodoMecha_icon. The table has to
// outlive registration, because the registered factories keep references to its rows.
const IconLook ICONS[] = {
    {"vadodo", 0x44CC77, Head::Dome},       {"vivi", 0xFF4488, Head::Visor},
    {"rezuva", 0x33DDFF, Head::Block},      {"dizadevi", 0xCC66FF, Head::Horned},
    {"zanwu", 0xFF9933, Head::Block},       {"zavizoda", 0x99CC33, Head::Horned},
    {"turbot", 0xFFCC33, Head::Dome},       {"duruvu", 0x3388FF, Head::Visor},
    {"mel", 0x66FFCC, Head::Dome},          {"empath", 0xFF6666, Head::Visor},
    {"rudodaroda", 0xAA88FF, Head::Horned}, {"devil", 0xCC2222, Head::Horned},
    {"theobardep", 0xDD88FF, Head::Horned}, {"theodouble", 0xBB44DD, Head::Horned},
    {"sabinemkii", 0x5599FF, Head::Visor},  {"zezazur", 0xFFDD55, Head::Block},
    {"gideondebug", 0x88DDAA, Head::Dome},  {"darkzavizoda", 0x667722, Head::Horned},
    {"spenser", 0x999999, Head::Block},     {"chandra", 0xFF99CC, Head::Block},
    {"foo", 0x99FF99, Head::Block},         {"bar", 0x9999FF, Head::Block},
    {"crowd1", 0xAAAAAA, Head::Dome},       {"crowd2", 0x888888, Head::Dome}};

// The switch draws only the skull; the eye band, eyes and neck are shared, so every skull has to
// leave room for the band at x 30 to 70, y 40 to 54.
void drawHead(pf::Graphics& g, const Palette& p, Head head) {
    g.lineStyle(3, p.dark);
    switch (head) {
    case Head::Dome:
        // Ratio 200 of 255 means the blend is done about 47 units down the 60-unit box; below that
        // the face is plain primary colour.
        g.beginGradientFill(pf::GradientType::Linear, {p.light, p.primary}, {1, 1}, {0, 200},
                            pf::Matrix::gradientBox(60, 60, 90, 20, 18));
        g.moveTo(20, 70);
        g.curveTo(20, 18, 50, 18);
        g.curveTo(80, 18, 80, 70);
        g.lineTo(20, 70);
        g.endFill();
        break;
    case Head::Block:
        g.beginGradientFill(pf::GradientType::Linear, {p.light, p.primary}, {1, 1}, {0, 200},
                            pf::Matrix::gradientBox(60, 54, 90, 20, 20));
        g.drawRoundRect(20, 22, 60, 50, 10);
        g.endFill();
        break;
    case Head::Visor:
        g.beginGradientFill(pf::GradientType::Linear, {p.light, p.primary}, {1, 1}, {0, 200},
                            pf::Matrix::gradientBox(64, 56, 90, 18, 18));
        g.moveTo(18, 40);
        g.lineTo(50, 16);
        g.lineTo(82, 40);
        g.lineTo(74, 74);
        g.lineTo(26, 74);
        g.lineTo(18, 40);
        g.endFill();
        break;
    case Head::Horned:
        // Horns come before the skull, whose rounded box then covers their inner ends.
        g.beginFill(p.secondary);
        g.moveTo(22, 34);
        g.lineTo(14, 10);
        g.lineTo(36, 26);
        g.moveTo(78, 34);
        g.lineTo(86, 10);
        g.lineTo(64, 26);
        g.endFill();
        g.beginGradientFill(pf::GradientType::Linear, {p.light, p.primary}, {1, 1}, {0, 200},
                            pf::Matrix::gradientBox(56, 52, 90, 22, 22));
        g.drawRoundRect(22, 24, 56, 48, 22);
        g.endFill();
        break;
    }
    // An alpha of 0 hides the outline, so the band, eyes and neck have fills only.
    g.lineStyle(0, 0, 0);
    g.beginFill(p.dark);
    g.drawRoundRect(30, 40, 40, 14, 6);
    g.endFill();
    g.beginFill(p.glow);
    g.drawCircle(41, 47, 4);
    g.drawCircle(59, 47, 4);
    g.endFill();
    g.beginFill(p.secondary);
    g.drawRect(36, 72, 28, 12);
    g.endFill();
}

void drawDamage(pf::Graphics& g, const Palette&) {
    g.lineStyle(3, 0x111111);
    g.moveTo(30, 24);
    g.lineTo(40, 38);
    g.lineTo(34, 50);
    g.moveTo(70, 58);
    g.lineTo(62, 66);
    g.beginFill(0xFF3300, 0.8);
    g.drawCircle(66, 30, 6);
    g.endFill();
}

ClipDesign iconDesign(const IconLook& look, bool damaged) {
    ClipDesign design;
    design.palette.primary = look.color;
    // Halves each channel at once. The mask drops the bit that the shift carries into the channel
    // below: 0x33DDFF becomes 0x19EEFF, and then 0x196E7F.
    design.palette.secondary = (look.color >> 1) & 0x7F7F7F;
    design.palette.glow = damaged ? 0xFF3300 : 0xFFFFFF;
    const Head head = look.head;
    design.parts.push_back({.name = "head", .drawing = [head](pf::Graphics& g, const Palette& p) {
                                drawHead(g, p, head);
                            }});
    // Added after the head, so the cracks lie over it.
    if (damaged) design.parts.push_back({.name = "damage", .drawing = drawDamage});
    return design;
}

// The icon pieces are white where they take the character's tint.
ClipDesign pieceDesign(Drawing drawing) {
    ClipDesign design;
    if (drawing) design.parts.push_back({.name = "shape", .drawing = std::move(drawing)});
    return design;
}

void drawBorderFrame(pf::Graphics& g, const Palette&) {
    // Shares its path with drawBorderTint but is twice as thick: this line covers -2 to 4, the
    // tint -0.5 to 2.5, so the tint laid on top leaves 1.5 dark units on either side.
    g.lineStyle(6, 0x222222);
    g.drawRoundRect(1, 1, ICON - 2, ICON - 2, 18);
}

void drawBorderTint(pf::Graphics& g, const Palette&) {
    g.lineStyle(3, 0xFFFFFF);
    g.drawRoundRect(1, 1, ICON - 2, ICON - 2, 18);
}

// Faint scan lines over the background colour, inside its rounded corners.
void drawBackgroundPattern(pf::Graphics& g, const Palette&) {
    g.lineStyle(1.5, 0x000000, 0.22);
    for (double y = 6; y < ICON - 4; y += 6) {
        // Lines run from y 6 to 90. Only the first and the last meet these limits and are drawn 10
        // units in, clear of the rounded corners; the others start 4 units in.
        const double inset = y < 12 || y > ICON - 12 ? 10 : 4;
        g.moveTo(inset, y);
        g.lineTo(ICON - inset, y);
    }
    g.lineStyle();
}

void drawBackgroundMask(pf::Graphics& g, const Palette&) {
    g.beginFill(0xFFFFFF);
    g.drawRoundRect(0, 0, ICON, ICON, 18);
    g.endFill();
}

// Draws from the origin and leaves placement to the caller, so it serves both a card's drawing
// callback and the notice's own sprite.
void drawPanel(pf::Graphics& g, double w, double h, std::uint32_t edge) {
    g.lineStyle(3, edge);
    g.beginGradientFill(pf::GradientType::Linear, {0x1E2A4A, PANEL}, {0.96, 0.96}, {0, 255},
                        pf::Matrix::gradientBox(w, h, 90, 0, 0));
    g.drawRoundRect(0, 0, w, h, 24);
    g.endFill();
}

// A container with one text field inside: the cards' named text parts.
pf::DisplayObjectPtr textHolder(const std::string& fieldName, const CaptionStyle& style) {
    // The cards leave the style's x and y at 0, so the part's own placement decides where the text
    // goes. Holder and field have separate names: the part "title", for instance, holds the field
    // "titleText".
    auto holder = std::make_shared<pf::Sprite>();
    auto field = captionField(style);
    field->setName(fieldName);
    // Boxes over 40 units high may break lines: a 34-unit tagline stays on one line, a 90-unit
    // goal text wraps.
    field->setMultiline(style.height > 40);
    field->setWordWrap(style.height > 40);
    holder->addChild(field);
    return holder;
}

// Keys four frames for each part: hidden at 1, shown at shownAt, still shown at holdTo + 1, hidden
// again at the last frame. holdTo has to be the opening segment's last frame, so that holdTo + 1
// starts the closing one; for the 27-frame cards these are 1, 15, 16 and 27.
void fadeInAndOut(ClipDesign& design, const std::vector<std::string>& parts, int shownAt,
                  int holdTo) {
    for (const auto& part : parts) {
        // Scales multiply the rest scale, so the city layer grows from 0.18 to 0.3.
        design.keyframes.push_back(
            {.part = part, .at = 1, .scaleX = 0.6, .scaleY = 0.6, .alpha = 0});
        design.keyframes.push_back({.part = part,
                                    .at = shownAt,
                                    .scaleX = 1,
                                    .scaleY = 1,
                                    .alpha = 1,
                                    .ease = Ease::EaseOut});
        // Poses do not blend across segments, so full alpha is stated again here. With no scale
        // keyed in this segment, the part fades out at its rest size.
        design.keyframes.push_back({.part = part, .at = holdTo + 1, .alpha = 1});
        design.keyframes.push_back({.part = part, .at = design.totalFrames, .alpha = 0});
    }
}

// A dim layer over the whole screen beneath a card: it keeps the card legible over the list, and
// since the card hears taps anywhere on itself, a tap anywhere closes the card and reaches no row.
void addCardBackdrop(ClipDesign& design, int shownAt, int holdTo) {
    // Inserted at the front to be drawn below the parts that are already there. Keyframes name
    // their part, so shifting the list does not upset them.
    design.parts.insert(design.parts.begin(),
                        {.name = "backdrop", .drawing = [](pf::Graphics& g, const Palette&) {
                             g.beginFill(0x000000, 0.7);
                             g.drawRect(COVER_X, COVER_Y, COVER_W, COVER_H);
                             g.endFill();
                         }});
    design.keyframes.push_back({.part = "backdrop", .at = 1, .alpha = 0});
    design.keyframes.push_back({.part = "backdrop", .at = shownAt, .alpha = 1});
    design.keyframes.push_back({.part = "backdrop", .at = holdTo + 1, .alpha = 1});
    design.keyframes.push_back({.part = "backdrop", .at = design.totalFrames, .alpha = 0});
}

ClipDesign databankCharacterDesign() {
    ClipDesign design;
    design.totalFrames = 27;
    // Playback stops on 15 with the card open; going on from 16 fades it and stops on 27.
    design.segments = {{.first = 1, .last = 15, .end = SegmentEnd::Stop},
                       {.first = 16, .last = 27, .end = SegmentEnd::Stop}};
    design.parts.push_back(
        {.name = "panel",
         .drawing = [](pf::Graphics& g, const Palette&) { drawPanel(g, 560, 560, PEACH); },
         .x = 40,
         .y = 200});
    // An empty sprite for the code to fill. A 100-unit icon put at its origin spans x 270 to 370,
    // centred in the 640-unit width.
    design.parts.push_back({.name = "iconHolder",
                            .make = [] { return std::make_shared<pf::Sprite>(); },
                            .x = 270,
                            .y = 230});
    design.parts.push_back(
        {.name = "title",
         .make =
             [] {
                 return textHolder(
                     "titleText",
                     {.font = "Audiowide", .size = 36, .color = PEACH, .width = 520, .height = 48});
             },
         .x = 60,
         .y = 345});
    design.parts.push_back(
        {.name = "descriptionText",
         .make =
             [] {
                 return textHolder(
                     "description",
                     {.size = 20, .align = pf::TextFormatAlign::Left, .width = 500, .height = 340});
             },
         .x = 70,
         .y = 405});
    // The names have to match the parts above; a part left out would show at once, while the rest
    // is still fading in.
    fadeInAndOut(design, {"panel", "iconHolder", "title", "descriptionText"}, 15, 15);
    addCardBackdrop(design, 15, 15);
    return design;
}

// The arena card: the city's background, small, above the texts; the layer rests at a third of
// full size, so a full-screen arena clip fits the card.
ClipDesign databankCityDesign() {
    ClipDesign design;
    design.totalFrames = 27;
    design.segments = {{.first = 1, .last = 15, .end = SegmentEnd::Stop},
                       {.first = 16, .last = 27, .end = SegmentEnd::Stop}};
    design.parts.push_back(
        {.name = "panel",
         .drawing = [](pf::Graphics& g, const Palette&) { drawPanel(g, 560, 640, PEACH); },
         .x = 40,
         .y = 160});
    // A 640 x 960 clip shrinks to 192 x 288 here: it spans x 224 to 416, centred, and ends at y
    // 466, just above the title at 478.
    design.parts.push_back({.name = "cityLayer",
                            .make = [] { return std::make_shared<pf::Sprite>(); },
                            .x = 224,
                            .y = 178,
                            .scaleX = 0.3,
                            .scaleY = 0.3});
    const struct {
        const char* part;
        const char* field;
        CaptionStyle style;
        double y;
    } texts[] = {{"title",
                  "titleText",
                  {.font = "Audiowide", .size = 36, .color = PEACH, .width = 520, .height = 48},
                  478},
                 {"taglineText",
                  "tagline",
                  {.size = 20, .color = 0xFFFF66, .width = 500, .height = 34},
                  528},
                 {"descriptionText",
                  "description",
                  {.size = 20, .align = pf::TextFormatAlign::Left, .width = 500, .height = 220},
                  568}};
    std::vector<std::string> parts = {"panel", "cityLayer"};
    for (const auto& t : texts) {
        // The factories run after this function has returned and its table is gone, so they
        // capture copies of the row's values.
        const std::string field = t.field;
        const CaptionStyle style = t.style;
        design.parts.push_back({.name = t.part,
                                .make = [field, style] { return textHolder(field, style); },
                                .x = 320 - style.width / 2,
                                .y = t.y});
        parts.emplace_back(t.part);
    }
    fadeInAndOut(design, parts, 15, 15);
    addCardBackdrop(design, 15, 15);
    return design;
}

ClipDesign databankAchievementDesign() {
    ClipDesign design;
    // Slower than the other two cards: 25 frames to open, stopping on 25, and 25 to close.
    design.totalFrames = 50;
    design.segments = {{.first = 1, .last = 25, .end = SegmentEnd::Stop},
                       {.first = 26, .last = 50, .end = SegmentEnd::Stop}};
    design.parts.push_back(
        {.name = "panel",
         .drawing = [](pf::Graphics& g, const Palette&) { drawPanel(g, 560, 420, 0x00FF00); },
         .x = 40,
         .y = 270});
    const struct {
        const char* part;
        const char* field;
        CaptionStyle style;
        double y;
    } texts[] = {
        {"title",
         "titleText",
         {.font = "Audiowide", .size = 32, .color = 0x00FF00, .width = 520, .height = 44},
         290},
        {"goal", "goalText", {.size = 22, .width = 500, .height = 90}, 350},
        {"status", "statusText", {.size = 20, .color = PEACH, .width = 500, .height = 60}, 460},
        {"award", "awardText", {.size = 20, .color = 0xFFFF66, .width = 500, .height = 90}, 540}};
    std::vector<std::string> parts = {"panel"};
    for (const auto& t : texts) {
        const std::string field = t.field;
        const CaptionStyle style = t.style;
        design.parts.push_back({.name = t.part,
                                .make = [field, style] { return textHolder(field, style); },
                                .x = 320 - style.width / 2,
                                .y = t.y});
        parts.emplace_back(t.part);
    }
    fadeInAndOut(design, parts, 25, 25);
    addCardBackdrop(design, 25, 25);
    return design;
}

// Builds the whole notice as one sprite, so a single part's keyframes move panel, tile and texts
// together. The panel goes into the sprite's own graphics, which lie beneath its children.
pf::DisplayObjectPtr makeNotifier() {
    auto notifier = std::make_shared<pf::Sprite>();
    auto& g = notifier->graphics();
    drawPanel(g, 600, 150, 0xFFFF66);
    // The tile is optional: if none is created, the notice still has its panel and texts, and the
    // tile's space stays empty.
    if (auto tile = pf::Library::create("tileTemplate")) {
        tile->setName("notifierTile");
        tile->setPosition(20, 37);
        notifier->addChild(tile);
    }
    const struct {
        const char* name;
        CaptionStyle style;
    } texts[] = {{"title",
                  {.font = "Audiowide",
                   .size = 26,
                   .color = 0xFFFF66,
                   .align = pf::TextFormatAlign::Left,
                   .x = 115,
                   .y = 12,
                   .width = 470,
                   .height = 36}},
                 {"description",
                  {.size = 18,
                   .align = pf::TextFormatAlign::Left,
                   .x = 115,
                   .y = 52,
                   .width = 470,
                   .height = 50}},
                 {"bonus",
                  {.size = 18,
                   .color = 0x00FF00,
                   .align = pf::TextFormatAlign::Left,
                   .x = 115,
                   .y = 104,
                   .width = 470,
                   .height = 30}}};
    // No holders here: each field is a direct child and takes its place from the style's x and y.
    // Only the 50-unit description passes the height test and wraps.
    for (const auto& t : texts) {
        auto field = captionField(t.style);
        field->setName(t.name);
        field->setMultiline(t.style.height > 40);
        field->setWordWrap(t.style.height > 40);
        notifier->addChild(field);
    }
    return notifier;
}

// Slides in from above, holds while it can be tapped away, closes from "closeNotice".
ClipDesign achievementNotifierDesign() {
    ClipDesign design;
    design.totalFrames = 240;
    // The first segment keeps the default end, so it runs on into the closing one after frame 218;
    // playing closeNotice earlier jumps straight to the slide out.
    design.segments = {
        {.first = 1, .last = 218},
        {.first = 219, .last = 240, .labels = {"closeNotice"}, .end = SegmentEnd::Stop}};
    design.parts.push_back({.name = "notifier", .make = makeNotifier, .x = 20, .y = 40});
    // With the rest place at y 40, a dy of -220 puts the 150-unit panel at -180 to -30, just above
    // the design area. Frames 218 and 219 hold the same pose because each segment needs its own
    // keyframes.
    design.keyframes = {{.part = "notifier", .at = 1, .dy = -220, .alpha = 0},
                        {.part = "notifier", .at = 14, .dy = 0, .alpha = 1, .ease = Ease::EaseOut},
                        {.part = "notifier", .at = 218, .dy = 0, .alpha = 1},
                        {.part = "notifier", .at = 219, .dy = 0, .alpha = 1},
                        {.part = "notifier", .at = 240, .dy = -220, .alpha = 0}};
    return design;
}

} // namespace

void registerCharacterArt() {
    for (const auto& look : ICONS) {
        const std::string icon = std::string(look.id) + "Mecha_icon";
        // The reference stays valid after the loop, since it names a row of ICONS and not a copy;
        // iterating by value would leave it dangling.
        defineClip(icon, [&look] { return iconDesign(look, false); });
        defineClip(icon + "_damage", [&look] { return iconDesign(look, true); });
    }
    defineClip("iconBorder", [] { return pieceDesign(drawBorderFrame); });
    defineClip("iconBorderMultiplier", [] { return pieceDesign(drawBorderTint); });
    defineClip("iconBackgroundPattern_196", [] { return pieceDesign(drawBackgroundPattern); });
    defineClip("iconBackground", [] {
        ClipDesign design;
        design.parts.push_back(nested("pattern", "iconBackgroundPattern_196"));
        return design;
    });
    defineClip("iconBackgroundMask", [] { return pieceDesign(drawBackgroundMask); });
    defineClip("databankCharacter", databankCharacterDesign);
    defineClip("databankCity", databankCityDesign);
    defineClip("databankAchievement", databankAchievementDesign);
    defineClip("achievementNotifier", achievementNotifierDesign);
}

} // namespace vz::art
