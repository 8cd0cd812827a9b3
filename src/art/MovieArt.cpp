#include "art/MovieArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/CaptionText.hpp"
#include "art/ClipDesign.hpp"
#include "art/PartBuilders.hpp"

namespace vz::art {

namespace pf = vz::platform;

namespace {

constexpr double AREA_W = 720, AREA_H = 540;
constexpr int CARD_FRAMES = 120;
constexpr int CREDITS_FRAMES = 240;

struct Pilot {
    const char* id;
    const char* name;
};
constexpr Pilot PILOTS[] = {
    {"Vivi", "VIVI"},     {"Vadodo", "VADODO"}, {"Zavizoda", "ZAVIZODA"}, {"Mel", "MEL"},
    {"Duruvu", "DURUVU"}, {"Rezuva", "REZUVA"}, {"Dizadevi", "DIZADEVI"}, {"Zanwu", "ZANWU"}};

std::vector<MovieCard> makeCards() {
    std::vector<MovieCard> cards;
    cards.push_back(
        {"gameIntro", "gameIntroMovie", CARD_FRAMES, "VOCABRAZOR", "SPELL. CHARGE. FIRE.", {}});
    cards.push_back({"creditsClip",
                     "creditsClipMovie",
                     CREDITS_FRAMES,
                     "CAMPAIGN COMPLETE",
                     "THANK YOU FOR PLAYING",
                     {"DESIGN AND CODE", "THE VOCABRAZOR TEAM", "", "ROBOTS", "EIGHT PILOTS", "",
                      "WORDS", "EVERY ONE YOU SPELLED"}});
    for (const auto& pilot : PILOTS) {
        std::string id = pilot.id;
        cards.push_back({"intro" + id,
                         "intro" + id + "Movie",
                         CARD_FRAMES,
                         pilot.name,
                         "A NEW CHALLENGER ENTERS",
                         {}});
        cards.push_back(
            {"victory" + id, "victory" + id + "Movie", CARD_FRAMES, pilot.name, "VICTORY", {}});
    }
    return cards;
}

Palette cardPalette() {
    Palette p;
    p.dark = 0x05080E;
    p.secondary = 0x142238;
    p.primary = 0x33CCFF;
    p.accent = 0xFFCC99;
    p.light = 0xFFFFFF;
    return p;
}

void drawBackdrop(pf::Graphics& g, const Palette& p) {
    g.beginGradientFill(
        pf::GradientType::Radial, {p.secondary, p.dark}, {1, 1}, {0, 255},
        pf::Matrix::gradientBox(AREA_W * 1.2, AREA_H * 1.4, 0, -AREA_W * 0.1, -AREA_H * 0.2));
    g.drawRect(0, 0, AREA_W, AREA_H);
    g.endFill();
    g.lineStyle(1, p.primary, 0.12);
    for (double y = 12; y < AREA_H; y += 24) {
        g.moveTo(0, y);
        g.lineTo(AREA_W, y);
    }
}

void drawRing(pf::Graphics& g, const Palette& p) {
    g.lineStyle(6, p.primary, 0.7);
    g.drawCircle(0, 0, 150);
    g.lineStyle(2, p.accent, 0.8);
    g.drawCircle(0, 0, 128);
    g.lineStyle();
    g.beginFill(p.primary, 0.8);
    g.drawRect(-6, -170, 12, 30);
    g.drawRect(-6, 140, 12, 30);
    g.drawRect(-170, -6, 30, 12);
    g.drawRect(140, -6, 30, 12);
    g.endFill();
}

void drawCurtain(pf::Graphics& g, const Palette& p) {
    g.beginFill(p.dark);
    g.drawRect(0, 0, AREA_W, AREA_H);
    g.endFill();
}

std::function<pf::DisplayObjectPtr()> text(const std::string& name, CaptionStyle style,
                                           const std::string& value) {
    return [name, style, value] {
        auto field = captionField(style);
        field->setName(name);
        field->setText(value);
        return field;
    };
}

ClipDesign cardDesign(const MovieCard& card) {
    ClipDesign design;
    design.totalFrames = card.frames;
    design.palette = cardPalette();
    const int last = card.frames;
    design.parts.push_back({.name = "backdrop", .drawing = drawBackdrop});
    design.parts.push_back({.name = "ring", .drawing = drawRing, .x = AREA_W / 2, .y = 230});
    design.parts.push_back({.name = "title",
                            .make = text("titleText",
                                         {.font = "Audiowide",
                                          .size = 52,
                                          .color = 0xFFFFFF,
                                          .width = AREA_W,
                                          .height = 72,
                                          .halo = true},
                                         card.title),
                            .y = 194});
    design.parts.push_back(
        {.name = "subtitle",
         .make =
             text("subtitleText", {.size = 24, .color = 0xFFCC99, .width = AREA_W, .height = 36},
                  card.subtitle),
         .y = 268});
    std::string roll;
    for (const auto& line : card.rollLines)
        roll += (roll.empty() ? "" : "\n") + line;
    if (!roll.empty()) {
        design.parts.push_back(
            {.name = "roll",
             .make =
                 [roll] {
                     auto field = captionField(
                         {.size = 22, .color = 0x99DDFF, .width = AREA_W, .height = 260});
                     field->setMultiline(true);
                     field->setName("rollText");
                     field->setText(roll);
                     return field;
                 },
             .y = 340});
    }
    design.parts.push_back({.name = "curtain", .drawing = drawCurtain});

    // Opening from black, the ring turning the whole time, the texts rising in.
    auto open = key("curtain", 1, Ease::EaseOut), opened = key("curtain", 16);
    open.alpha = 1, opened.alpha = 0;
    auto closing = key("curtain", last - 16, Ease::EaseInOut), closed = key("curtain", last - 1);
    closing.alpha = 0, closed.alpha = 1;
    auto ringFrom = key("ring", 1), ringTo = key("ring", last);
    ringFrom.rotation = 0, ringTo.rotation = card.frames * 1.5;
    ringFrom.scaleX = ringFrom.scaleY = 0.8, ringTo.scaleX = ringTo.scaleY = 1.1;
    auto titleHidden = key("title", 10, Ease::EaseOut), titleShown = key("title", 30);
    titleHidden.alpha = 0, titleHidden.dy = 24, titleShown.alpha = 1, titleShown.dy = 0;
    auto subHidden = key("subtitle", 24, Ease::EaseOut), subShown = key("subtitle", 44);
    subHidden.alpha = 0, subShown.alpha = 1;
    auto titleStart = key("title", 1), subStart = key("subtitle", 1);
    titleStart.alpha = 0, subStart.alpha = 0;
    design.keyframes = {open,       opened,      closing,    closed,   ringFrom,  ringTo,
                        titleStart, titleHidden, titleShown, subStart, subHidden, subShown};
    if (!roll.empty()) {
        auto below = key("roll", 40), above = key("roll", last - 20);
        below.dy = 220, below.alpha = 0, above.dy = -40, above.alpha = 1;
        auto rollStart = key("roll", 1);
        rollStart.alpha = 0, rollStart.dy = 220;
        design.keyframes.insert(design.keyframes.end(), {rollStart, below, above});
    }
    return design;
}

} // namespace

const std::vector<MovieCard>& movieCards() {
    static const std::vector<MovieCard> cards = makeCards();
    return cards;
}

void registerMovieArt() {
    for (const auto& card : movieCards()) {
        defineClip(card.clipClass, [&card] { return cardDesign(card); });
    }
}

} // namespace vz::art
