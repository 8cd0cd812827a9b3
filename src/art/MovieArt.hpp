#pragma once

#include <string>
#include <vector>

namespace vz::art {

// One cutscene movie: its name, as the data names it, the clip class its descriptor names and its
// length.
struct MovieCard {
    std::string movie;
    std::string clipClass;
    int frames;
};

// Every movie the game plays, in the 720 x 540 picture area at the movie's origin.
const std::vector<MovieCard>& movieCards();

// Frames the movies' scripts name. Each scripted movie's last hold lies on its last frame but one,
// where the player closes it.
namespace movieframes {
inline constexpr int ZAVIZODA_INTRO_HOLD = 5857;
inline constexpr int ZAVIZODA_INTRO_SIDE_STOP = 3825;
inline constexpr int ZAVIZODA_INTRO_SIDE_START = 3848;
inline constexpr int ZAVIZODA_VICTORY_HOLD = 1170;
inline constexpr int DURUVU_CHOICE_SHOWN = 773;
inline constexpr int DURUVU_CHOICE_WAIT = 1042;
inline constexpr int DURUVU_FIRST_ENDING_LAST = 2276;
inline constexpr int DURUVU_RUNES_LIT = 2294;
inline constexpr int DURUVU_RUNES_FIRST = 2295;
inline constexpr int DURUVU_RUNES_LAST = 2313;
inline constexpr int DURUVU_THE_END = 2400;
inline constexpr int DURUVU_HOLD = 3938;
// The fighter's flights end on these frames and the next flight is drawn there.
inline constexpr int FIGHTER_FLIGHT_ENDS[] = {72, 139, 217, 288};
// The side mouth holds on these frames (the main mouth on its frame 1).
inline constexpr int SIDE_MOUTH_REST = 1;
inline constexpr int SIDE_MOUTH_CLOSED = 23;
inline constexpr int SPARK_LINE_LOOP_END = 97;
inline constexpr int SPARK_LINE_LOOP_START = 35;
inline constexpr int RISING_SPARK_END = 78;
} // namespace movieframes

// Registers one clip class per movie (a short animated scene with the characters' own robots and
// captions) and the clips the scripted movies place.
void registerMovieArt();

} // namespace vz::art
