/*
 * Designs the game's movies and registers each one as a clip. The stories table supplies cast,
 * colours and text, and movies() joins it with lengths and designers, some scripted and the others
 * falling back to a plain intro or victory. movieCards() publishes the cards from that list, and
 * registerMovieArt() defines a clip for each entry that runs its designer with the card's frame
 * count. The tables are built on first use and then kept, so references into them stay valid.
 */
#include "art/MovieArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/MotionPresets.hpp"
#include "art/MovieScene.hpp"
#include "art/PartBuilders.hpp"
#include "platform/sprite.hpp"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace vz::art {

namespace pf = vz::platform;
using namespace movie;

namespace {

// Default lengths for story movies, used unless the scripted table in movies() gives another.
constexpr int INTRO_FRAMES = 360;
constexpr int VICTORY_FRAMES = 300;

constexpr Setting NIGHT{0x050A1E, 0x1E2A5A, 0x0A0F1E, 0x1A2233, 0x33CCFF};
constexpr Setting DUSK{0x1A0A24, 0x7A2E3A, 0x12081A, 0x2A1A22, 0xFF9966};
constexpr Setting DAWN{0x0E1A3A, 0xE08A4A, 0x141022, 0x2A2430, 0xFFDD88};
constexpr Setting TOXIC{0x04140C, 0x1E5A3A, 0x06100A, 0x14261A, 0x99FF66};
constexpr Setting VIOLET{0x0A0620, 0x4A2A8A, 0x0A0818, 0x1E1A33, 0xCC99FF};

// The pilots' stories: each campaign opens on its pilot's robot and ends on its last rival.
const std::vector<Story>& stories() {
    // The movie name is a key: story() and the scripted table match it exactly, and a name
    // starting with "intro" gets the intro defaults while any other gets the victory ones. Table
    // order is also the order of the movie cards and of the robots in the credits parade.
    static const std::vector<Story> all = {
        {"introVivi",
         "VIVI",
         "viviMecha",
         0x33CCFF,
         "CHANDRA",
         "basicMecha",
         0xAA8866,
         NIGHT,
         {"THE CITY SLEEPS. VIVI DOES NOT.", "A NEW CHALLENGER DROPS INTO HER ARENA.",
          "EVERY WORD SHE SPELLS IS A SHOT FIRED."},
         "THE CIRCUIT BEGINS"},
        {"victoryVivi",
         "VIVI",
         "viviMecha",
         0x33CCFF,
         "VADODO",
         "vadodoMecha",
         0xFF9933,
         DAWN,
         {"VADODO'S LAST VOLLEY GOES WIDE.", "VIVI ANSWERS WITH ONE PERFECT WORD.",
          "THE CHAMPION OF THE CIRCUIT IS DOWN."},
         "VIVI RULES THE ARENA"},
        {"introVadodo",
         "VADODO",
         "vadodoMecha",
         0xFF9933,
         "SPENSER",
         "basicMecha",
         0x8899AA,
         DUSK,
         {"VADODO HAS HELD THE TITLE FOR YEARS.", "THE YOUNG ONES COME FOR IT EVERY SEASON.",
          "HE MEANS TO SEND EACH ONE HOME."},
         "THE CHAMPION DEFENDS"},
        {"victoryVadodo",
         "VADODO",
         "vadodoMecha",
         0xFF9933,
         "RUDODARODA",
         "rudodarodaMecha",
         0xCC3344,
         DAWN,
         {"RUDODARODA THOUGHT THE OLD MAN WAS SLOW.", "VADODO SPELLED HIS ANSWER IN FIRE.",
          "THE TITLE STAYS WHERE IT BELONGS."},
         "STILL THE CHAMPION"},
        {"introZavizoda",
         "ZAVIZODA",
         "zavizodaMecha",
         0x9966FF,
         "DARK ZAVIZODA",
         "darkzavizodaMecha",
         0x552288,
         VIOLET,
         {"A SIGNAL FROM THE UNIVERCITY TOWERS.", "ZAVIZODA ANSWERS IT.",
          "SOMEONE WEARS HER FACE OUT THERE."},
         "THE ECHO HUNT BEGINS"},
        {"victoryZavizoda",
         "ZAVIZODA",
         "zavizodaMecha",
         0x9966FF,
         "DARK ZAVIZODA",
         "darkzavizodaMecha",
         0x552288,
         VIOLET,
         {"THE ECHO FIRES ITS LAST WORD.", "ZAVIZODA SPELLS IT BACK, LOUDER.",
          "THE TOWERS BURN. THE SIGNAL IS SILENT."},
         "ONLY ONE ZAVIZODA"},
        {"introMel",
         "MEL",
         "melMecha",
         0xFF66CC,
         "FOO",
         "basicMecha",
         0x88AA66,
         NIGHT,
         {"MEL BUILT HER ROBOT FROM A SCRAPYARD.", "THE ARENA LAUGHED AT THE PATCHWORK.",
          "THE LAUGHING STOPS TONIGHT."},
         "SCRAP AND SPIRIT"},
        {"victoryMel",
         "MEL",
         "melMecha",
         0xFF66CC,
         "RUDODARODA",
         "rudodarodaMecha",
         0xCC3344,
         DAWN,
         {"RUDODARODA'S ARMOUR CRACKS.", "ONE MORE WORD FROM THE PATCHWORK ROBOT.",
          "THE SCRAPYARD HAS A CHAMPION."},
         "MEL TAKES THE CROWN"},
        {"introDuruvu",
         "DURUVU",
         "duruvuMecha",
         0x33FF99,
         "CROWD",
         "basicMecha",
         0x778899,
         DUSK,
         {"THE WAR ABOVE THE CITY NEVER ENDED.", "DURUVU FLIES THROUGH IT TO THE ARENA.",
          "HERE AT LEAST THE RULES ARE WORDS."},
         "A SOLDIER'S CIRCUIT"},
        {"victoryDuruvu",
         "DURUVU",
         "duruvuMecha",
         0x33FF99,
         "SABINE MK II",
         "sabinemkiiMecha",
         0xFF3366,
         DAWN,
         {"SABINE MK II FALLS SILENT.", "IN THE WRECK, TWO THINGS STILL GLOW.",
          "A HEART. A CUBE. DURUVU MAY TAKE ONE."},
         "THE WAR IS OVER"},
        {"introRezuva",
         "REZUVA",
         "rezuvaMecha",
         0xFFCC33,
         "BAR",
         "basicMecha",
         0x998877,
         NIGHT,
         {"REZUVA COUNTS EVERY LETTER TWICE.", "THE CIRCUIT IS A PUZZLE TO SOLVE.",
          "HER FIRST OPPONENT IS THE FIRST PIECE."},
         "THE PUZZLE OPENS"},
        {"victoryRezuva",
         "REZUVA",
         "rezuvaMecha",
         0xFFCC33,
         "RUDODARODA",
         "rudodarodaMecha",
         0xCC3344,
         DAWN,
         {"THE LAST PIECE FALLS INTO PLACE.", "RUDODARODA NEVER SAW THE WORD COMING.",
          "REZUVA HAS SOLVED THE CIRCUIT."},
         "SOLVED"},
        {"introDizadevi",
         "DIZADEVI",
         "dizadeviMecha",
         0x66FFFF,
         "CROWD",
         "basicMecha",
         0x778899,
         TOXIC,
         {"THE BLOCKS OF THE OLD CITY DRIFT AND TURN.", "DIZADEVI READS THEM LIKE A BOOK.",
          "TONIGHT SHE READS ALOUD."},
         "THE READER WAKES"},
        {"victoryDizadevi",
         "DIZADEVI",
         "dizadeviMecha",
         0x66FFFF,
         "THEOBARD EP",
         "theobardepMecha",
         0xDDAA44,
         TOXIC,
         {"THEOBARD EP SPARKS AND STALLS.", "THE LINES OF LIGHT RUN BACK TO DIZADEVI.",
          "THE OLD CITY HAS ITS WORDS AGAIN."},
         "THE STORY IS HERS"},
        {"introZanwu",
         "ZANWU",
         "zanwuMecha",
         0xFF3333,
         "FOO",
         "basicMecha",
         0x88AA66,
         DUSK,
         {"ZANWU FIGHTS FOR THE CROWD.", "THE CROWD FIGHTS FOR A SEAT.",
          "TONIGHT EVERY SEAT IS TAKEN."},
         "THE SHOW STARTS"},
        {"victoryZanwu",
         "ZANWU",
         "zanwuMecha",
         0xFF3333,
         "DEVIL",
         "devilMecha",
         0x990000,
         DUSK,
         {"THE DEVIL'S ROBOT BURNS.", "SPARKS RISE OVER THE ARENA LIKE CONFETTI.",
          "THE CROWD CHANTS ONE NAME."},
         "ZANWU, ZANWU"},
    };
    return all;
}

// A linear search that returns a reference into the static table. An unknown name throws, so a
// movie without a story must not be looked up here.
const Story& story(const std::string& movie) {
    for (const auto& s : stories()) {
        if (s.movie == movie) return s;
    }
    throw std::invalid_argument("no story for the movie " + movie);
}

// Turns a fraction of a scene into a frame: t = 0 gives first and t = 1 gives last. For frames 1
// to 360, t = 0.22 gives 1 + round(78.98) = 80.
int share(int first, int last, double t) {
    return first + static_cast<int>(std::lround(t * (last - first)));
}

void push(ClipDesign& design, std::vector<Keyframe> keys) {
    design.keyframes.insert(design.keyframes.end(), keys.begin(), keys.end());
}

// Letter tiles spelling a word, dropping in one after the other.
void addLetters(ClipDesign& design, const std::string& word, int first, double y) {
    const double size = 64, gap = 8;
    // Each tile takes 72 across, with no gap after the last, so "SPELL" is 5 * 72 - 8 = 352 wide
    // and half of what remains goes to its left.
    const double left = (W - word.size() * (size + gap) + gap) / 2;
    for (size_t i = 0; i < word.size(); ++i) {
        // Numbering restarts at letter1 on each call, so a second word in the same design would
        // repeat these part names.
        const std::string name = "letter" + std::to_string(i + 1);
        PartDesign tile;
        tile.name = name;
        tile.x = left + i * (size + gap);
        tile.y = y;
        // The letter and size are captured by value because the design keeps this function after
        // addLetters has returned. A letter is one char, so the word must use single-byte
        // characters.
        tile.make = [letter = std::string(1, word[i]), size] {
            auto holder = std::make_shared<pf::Sprite>();
            auto& g = holder->graphics();
            g.lineStyle(2, 0x0E141A);
            g.beginGradientFill(pf::GradientType::Linear, {0x7CC4FF, 0x1F6FD1}, {1, 1}, {0, 255},
                                pf::Matrix::gradientBox(size, size, 90, 0, 0));
            g.drawRoundRect(0, 0, size, size, 12);
            g.endFill();
            auto text = captionField({.font = "Audiowide",
                                      .size = 36,
                                      .color = 0xFFFFFF,
                                      .width = size,
                                      .height = 50,
                                      .halo = true});
            text->setText(letter);
            text->setY(8);
            holder->addChild(text);
            return holder;
        };
        design.parts.push_back(tile);
        // Tiles start 6 frames apart and take 10 to land, so neighbours overlap. With first = 80,
        // "SPELL" starts its tiles on 80, 86, 92, 98 and 104, and the last lands on 114.
        const int drop = first + static_cast<int>(i) * 6;
        design.keyframes.push_back(at(name, 1, 0, -400, 0));
        // Repeats the raised position of frame 1, so the tile waits there until its own drop
        // instead of sinking slowly from the start. This needs first to be above 1, or the first
        // tile would have two keys on one frame.
        design.keyframes.push_back(at(name, drop, 0, -400, 0, Ease::Linear));
        design.keyframes.push_back(at(name, drop + 10, 0, 0, 1, Ease::EaseOut));
    }
}

// The action sits on fixed frames up to 200 and only the title stretches with the length, so
// frames must stay well above 207.
ClipDesign gameIntroDesign(int frames) {
    ClipDesign design;
    design.totalFrames = frames;
    addSetting(design, NIGHT);
    design.parts.push_back(robot("hero", "viviMecha", HERO_X, ROBOT_HEIGHT, false));
    design.parts.push_back(robot("rival", "zavizodaMecha", RIVAL_X, ROBOT_HEIGHT, true));
    push(design, {at("hero", 1, -400, 0), at("hero", 60, 0, 0, 1, Ease::EaseOut),
                  at("rival", 1, 400, 0), at("rival", 70, 0, 0, 1, Ease::EaseOut)});
    addLetters(design, "SPELL", 80, 90);
    addBeam(design, "shot", 150, 168, HERO_X + 60, GROUND - 150, RIVAL_X - 40, GROUND - 140,
            0x33CCFF);
    // The blast starts on 164, before the shot ends on 168, so the hit overlaps the beam's
    // arrival. The rival's shake below uses the same frames as the blast and must move with it.
    addBlast(design, "hit", 164, 184, RIVAL_X, GROUND - 140, 70, 0xFFAA33);
    push(design, motion::hitShake("rival", 164, 184, 10));
    // Captions are timed to the action: the second covers the falling letters and the third starts
    // with the shot on 150. The title waits until 205, after the last caption has ended.
    addCaptions(design, {{20, 75, "TWO PILOTS. ONE BOARD OF LETTERS."},
                         {82, 145, "EVERY WORD YOU SPELL CHARGES YOUR ROBOT."},
                         {150, 200, "AND FIRES ITS WEAPON."}});
    addTitle(design, 205, frames - 2, "VOCABRAZOR", "SPELL. CHARGE. FIRE.", 0xFFCC99);
    addCurtain(design);
    return design;
}

ClipDesign creditsDesign(int frames) {
    ClipDesign design;
    design.totalFrames = frames;
    addSetting(design, DAWN);
    // The campaign's robots parade across the floor, one after the other.
    int n = 0;
    for (const auto& s : stories()) {
        // Each pilot has both an intro and a victory story, so taking the intros alone brings each
        // robot on once. rfind with position 0 tests the start of the name only.
        if (s.movie.rfind("intro", 0) != 0) continue;
        const std::string name = "parade" + std::to_string(++n);
        design.parts.push_back(robot(name, s.robotClass, -120, 150, false));
        // Starts are 40 frames apart and a crossing takes 200, so several robots walk at once. The
        // eighth starts on 290 and finishes on 490, which the 540 frames given in movies() leave
        // room for.
        const int start = 10 + (n - 1) * 40;
        design.keyframes.push_back(at(name, 1, 0, 0, 1));
        design.keyframes.push_back(at(name, start, 0, 0, 1, Ease::Linear));
        // The part stands at x = -120, so a shift of W + 240 ends it at W + 120, the same distance
        // beyond the other side.
        design.keyframes.push_back(at(name, start + 200, W + 240, 0, 1, Ease::Linear));
    }
    PartDesign roll;
    roll.name = "roll";
    roll.y = H;
    roll.make = [] {
        auto field =
            captionField({.size = 24, .color = 0x99DDFF, .width = W, .height = 900, .halo = true});
        field->setMultiline(true);
        field->setName("rollText");
        field->setText("VOCABRAZOR\n\n\nDESIGN AND CODE\nTHE VOCABRAZOR TEAM\n\n\nROBOTS\nEIGHT "
                       "PILOTS AND THEIR MACHINES\n\n\nWORDS\nEVERY ONE YOU SPELLED");
        return field;
    };
    design.parts.push_back(roll);
    design.keyframes.push_back(at("roll", 1, 0, 0, 1, Ease::Linear));
    // The roll starts at y = H, so this shift leaves its top at -330. It stops 10 frames before
    // the closing title begins: 390 and 400 in a movie of 540 frames.
    design.keyframes.push_back(at("roll", frames - 150, 0, -H - 330, 1, Ease::Linear));
    addTitle(design, frames - 140, frames - 2, "THANK YOU", "FOR PLAYING VOCABRAZOR", 0xFFCC99);
    addCurtain(design);
    return design;
}

using Designer = std::function<ClipDesign(const Story&, int)>;

// The scene fills the whole clip. addIntroScene sets neither the length nor the curtain, so both
// are done here.
ClipDesign plainIntro(const Story& s, int frames) {
    ClipDesign design;
    design.totalFrames = frames;
    addIntroScene(design, s, 1, frames);
    addCurtain(design);
    return design;
}

// The victory counterpart of plainIntro, with the same split: the scene function places the
// action, while the length and curtain are set here.
ClipDesign plainVictory(const Story& s, int frames) {
    ClipDesign design;
    design.totalFrames = frames;
    addVictoryScene(design, s, 1, frames);
    addCurtain(design);
    return design;
}

// The card's frame count is also what the designer receives, so the published length and the
// designed length come from one number.
struct MovieEntry {
    MovieCard card;
    Designer design;
};

const std::vector<MovieEntry>& movies() {
    static const std::vector<MovieEntry> all = [] {
        // Replacements for the default length and designer. A key must equal a story's movie name,
        // or its entry is never picked up. The HOLD + 1 lengths leave one frame after the hold
        // frame, so it lies inside the clip.
        const std::map<std::string, std::pair<int, Designer>> scripted = {
            {"introZavizoda", {movieframes::ZAVIZODA_INTRO_HOLD + 1, introZavizodaDesign}},
            {"victoryZavizoda", {movieframes::ZAVIZODA_VICTORY_HOLD + 1, victoryZavizodaDesign}},
            {"victoryDuruvu", {movieframes::DURUVU_HOLD + 1, victoryDuruvuDesign}},
            {"introDuruvu", {420, introDuruvuDesign}},
            {"introDizadevi", {INTRO_FRAMES, introDizadeviDesign}},
            {"victoryDizadevi", {330, victoryDizadeviDesign}},
            {"victoryZanwu", {VICTORY_FRAMES, victoryZanwuDesign}},
        };
        std::vector<MovieEntry> out;
        // The opening and the credits have no story, so they are added by hand and their designers
        // ignore that argument.
        out.push_back({{"gameIntro", "gameIntroMovie", 300},
                       [](const Story&, int frames) { return gameIntroDesign(frames); }});
        out.push_back({{"creditsClip", "creditsClipMovie", 540},
                       [](const Story&, int frames) { return creditsDesign(frames); }});
        for (const auto& s : stories()) {
            const bool intro = s.movie.rfind("intro", 0) == 0;
            auto found = scripted.find(s.movie);
            // Defaults come first and a scripted entry then replaces both together. introMel keeps
            // 360 frames and plainIntro, while introDuruvu gets 420 and introDuruvuDesign.
            int frames = intro ? INTRO_FRAMES : VICTORY_FRAMES;
            Designer designer = intro ? Designer(plainIntro) : Designer(plainVictory);
            if (found != scripted.end()) {
                frames = found->second.first;
                designer = found->second.second;
            }
            // The clip class is the movie name plus "Movie", as in introMelMovie.
            out.push_back({{s.movie, s.movie + "Movie", frames}, designer});
        }
        return out;
    }();
    return all;
}

} // namespace

namespace movie {

// Times are fractions of first to last, so the scene scales to any stretch of a longer clip. It
// adds parts with fixed names such as "hero" and "rival", so placing two scenes in one design
// would repeat them.
void addIntroScene(ClipDesign& design, const Story& s, int first, int last, bool titled) {
    auto p = [&](double t) { return share(first, last, t); };
    addSetting(design, s.setting);
    design.parts.push_back(robot("hero", s.robotClass, HERO_X, ROBOT_HEIGHT, false));
    design.parts.push_back(robot("rival", s.rivalClass, RIVAL_X, ROBOT_HEIGHT, true));
    // The hero slides in from the left while the rival waits 640 above its place until p(0.3),
    // then lands on p(0.38), the frame on which the landing blast starts. Without the waiting key
    // the rival would sink from the first frame.
    push(design, {at("hero", first, -430, 0), at("hero", p(0.22), 0, 0, 1, Ease::EaseOut),
                  at("rival", first, 0, -640), at("rival", p(0.3), 0, -640, 1, Ease::Linear),
                  at("rival", p(0.38), 0, 0)});
    // The bob fits between the hero's entry and its shot. Over frames 1 to 360 the entry ends on
    // 80, the bob runs from 84 to 177 and the shot starts on 181.
    push(design, motion::idleBob("hero", p(0.23), p(0.49), 6, 30));
    addBlast(design, "landing", p(0.38), p(0.46), RIVAL_X, GROUND - 20, 90, s.rivalColour);
    addBeam(design, "heroShot", p(0.5), p(0.56), HERO_X + 60, GROUND - 150, RIVAL_X - 40,
            GROUND - 140, s.colour);
    // Each hit starts a hundredth before its beam ends. Over 360 frames the hero's beam ends on
    // 202 and the rival's blast starts on 198.
    addBlast(design, "rivalHit", p(0.55), p(0.62), RIVAL_X, GROUND - 140, 60, 0xFFAA33);
    addBeam(design, "rivalShot", p(0.62), p(0.68), RIVAL_X - 60, GROUND - 150, HERO_X + 40,
            GROUND - 140, s.rivalColour);
    addBlast(design, "heroHit", p(0.67), p(0.74), HERO_X, GROUND - 140, 60, 0xFFAA33);
    push(design, motion::hitShake("hero", p(0.67), p(0.74), 8));
    addCaptions(design, {{p(0.04), p(0.3), s.lines[0]},
                         {p(0.34), p(0.58), s.lines[1]},
                         {p(0.6), p(0.8), s.lines[2]}});
    // The title takes over on the frame where the last caption ends. Passing titled as false
    // leaves that stretch free for the caller.
    if (titled) addTitle(design, p(0.8), last - 2, s.pilot, s.subtitle, s.colour);
}

// Follows the same scheme as addIntroScene, but the rival never fires: it is hit, falls and fades,
// and then the hero celebrates. The length and curtain are again left to the caller.
void addVictoryScene(ClipDesign& design, const Story& s, int first, int last, bool titled) {
    auto p = [&](double t) { return share(first, last, t); };
    addSetting(design, s.setting);
    design.parts.push_back(robot("hero", s.robotClass, HERO_X, ROBOT_HEIGHT, false));
    design.parts.push_back(robot("rival", s.rivalClass, RIVAL_X, ROBOT_HEIGHT, true));
    push(design, motion::idleBob("hero", first, p(0.12), 6, 30));
    addBeam(design, "heroShot", p(0.12), p(0.2), HERO_X + 60, GROUND - 150, RIVAL_X - 40,
            GROUND - 140, s.colour);
    // The three blasts overlap and the last is the largest. Over frames 1 to 300 they run 55 to
    // 85, 73 to 103 and 91 to 133.
    addBlast(design, "blast1", p(0.18), p(0.28), RIVAL_X - 20, GROUND - 150, 60, 0xFFAA33);
    addBlast(design, "blast2", p(0.24), p(0.34), RIVAL_X + 30, GROUND - 90, 70, 0xFF6633);
    addBlast(design, "blast3", p(0.3), p(0.44), RIVAL_X, GROUND - 110, 120, 0xFFDD66);
    push(design, motion::hitShake("rival", p(0.18), p(0.3), 10));
    // The fall starts on the frame where the shake ends. They can share it because the shake sets
    // dx and the fall sets rotation and dy.
    push(design, motion::collapse("rival", p(0.3), p(0.45), 75, 20));
    // The key of 1 holds the rival fully visible until the fall is over; without it the fade would
    // have no set start. Over 300 frames it fades from 136 to 165, and the hero's hop starts on
    // 165.
    push(design, {fade("rival", p(0.45), 1), fade("rival", p(0.55), 0)});
    push(design, motion::victory("hero", p(0.55), p(0.7), 40));
    addCaptions(design, {{p(0.04), p(0.28), s.lines[0]},
                         {p(0.32), p(0.54), s.lines[1]},
                         {p(0.56), p(0.76), s.lines[2]}});
    if (titled)
        addTitle(design, p(0.78), last - 2, "VICTORY", s.pilot + ": " + s.subtitle, s.colour);
}

} // namespace movie

const std::vector<MovieCard>& movieCards() {
    // Copies the cards once, in the order of movies(): the opening, the credits, then the stories.
    // Callers get a reference to this lasting list.
    static const std::vector<MovieCard> cards = [] {
        std::vector<MovieCard> out;
        for (const auto& m : movies())
            out.push_back(m.card);
        return out;
    }();
    return cards;
}

void registerMovieArt() {
    for (const auto& m : movies()) {
        // The function keeps a reference to the entry, which works because the list in movies() is
        // static and never changes after it is built.
        defineClip(m.card.clipClass, [&m] {
            // These two names have no story, and looking them up would throw. Another movie
            // without a story must be added to this test; the shared empty Story only fills the
            // argument.
            const bool told = m.card.movie != "gameIntro" && m.card.movie != "creditsClip";
            static const Story none{};
            return m.design(told ? story(m.card.movie) : none, m.card.frames);
        });
    }
    registerScriptedMovieClips();
}

} // namespace vz::art
