#pragma once

#include <string>
#include <vector>

namespace vz::art {

// One cutscene movie's title card: its clip class, its length and its texts.
struct MovieCard {
    std::string movie;     // the movie's name, as the data names it
    std::string clipClass; // the clip class its descriptor names
    int frames;
    std::string title;
    std::string subtitle;
    std::vector<std::string> rollLines; // lines that scroll up under the title (the credits)
};

// Every movie the game plays, in the 720 x 540 picture area at the movie's origin.
const std::vector<MovieCard>& movieCards();

// Registers one clip class per movie: a short animated title card (a backdrop, a lit ring, the
// title and subtitle fading in, optional rolling lines, and a fade to black at the end).
void registerMovieArt();

} // namespace vz::art
