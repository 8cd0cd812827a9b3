#pragma once

#include "art/ClipDesign.hpp"
#include "platform/graphics.hpp"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Builders of the cutscene movies' scenes, in the 720 x 540 picture at the movie's origin.
namespace vz::art::movie {

inline constexpr double W = 720, H = 540;
inline constexpr double GROUND = 450;
// Where the pilot's robot and the rival stand, and how tall they are drawn.
inline constexpr double HERO_X = 190, RIVAL_X = 530, ROBOT_HEIGHT = 230;

// A line of text shown over [first, last], fading in and out.
struct Caption {
    int first, last;
    std::string text;
};

// A night sky with a city skyline and the arena floor, in the scene's colours.
struct Setting {
    std::uint32_t skyTop, skyBottom, city, floor, glow;
};
void addSetting(ClipDesign& design, const Setting& setting);

// A robot made from the library by its class name when the part is placed, scaled to `height`
// with its feet at the part's origin; mirrored to face left when asked. An unknown class is a
// fault of the design, as for any part.
PartDesign robot(std::string name, std::string className, double x, double height, bool facingLeft);

// A large caption in the lower third; several in a row read as the movie's story.
void addCaptions(ClipDesign& design, const std::vector<Caption>& captions, double y = 470);
// A title and a subtitle rising in over [first, last].
void addTitle(ClipDesign& design, int first, int last, const std::string& title,
              const std::string& subtitle, std::uint32_t colour);
// A beam of light from one point to another, flashing over [first, last].
void addBeam(ClipDesign& design, const std::string& name, int first, int last, double x0, double y0,
             double x1, double y1, std::uint32_t colour);
// A burst of light that grows and fades over [first, last].
void addBlast(ClipDesign& design, const std::string& name, int first, int last, double x, double y,
              double size, std::uint32_t colour);
// Black over the first and the last frames: the movie opens from and closes to black.
void addCurtain(ClipDesign& design);

// A filled or stroked path through the points.
void polygon(platform::Graphics& g, std::initializer_list<std::pair<double, double>> points);
// A pilot's head and shoulders, its origin mid-face; the mouth is left to its own clip.
void drawBust(platform::Graphics& g, std::uint32_t skin, std::uint32_t hair, std::uint32_t suit);

// A keyframe of a part's opacity alone.
Keyframe fade(const std::string& part, int frame, double alpha, Ease ease = Ease::EaseInOut);
// A keyframe of a part's position and its opacity.
Keyframe at(const std::string& part, int frame, double dx, double dy, double alpha = 1,
            Ease ease = Ease::EaseInOut);

// One movie's story: the pilot and robot it follows, the rival it meets, where, and its lines.
struct Story {
    std::string movie;
    std::string pilot;
    std::string robotClass;
    std::uint32_t colour;
    std::string rival;
    std::string rivalClass;
    std::uint32_t rivalColour;
    Setting setting;
    std::vector<std::string> lines; // three captions told one after the other
    std::string subtitle;           // under the pilot's name at the end
};

// An opening over [first, last]: the pilot's robot strides in, the rival lands, they trade
// shots, and the pilot's name closes it. A victory: the pilot's robot fires, the rival shakes,
// bursts and falls, the winner hops, and "VICTORY" closes it. Untitled, the movie closes itself.
void addIntroScene(ClipDesign& design, const Story& story, int first, int last, bool titled = true);
void addVictoryScene(ClipDesign& design, const Story& story, int first, int last,
                     bool titled = true);

// The designs of the movies that carry scripts, and their clips.
ClipDesign introZavizodaDesign(const Story& story, int frames);
ClipDesign victoryZavizodaDesign(const Story& story, int frames);
ClipDesign victoryDuruvuDesign(const Story& story, int frames);
ClipDesign introDuruvuDesign(const Story& story, int frames);
ClipDesign introDizadeviDesign(const Story& story, int frames);
ClipDesign victoryDizadeviDesign(const Story& story, int frames);
ClipDesign victoryZanwuDesign(const Story& story, int frames);
void registerScriptedMovieClips();

} // namespace vz::art::movie
