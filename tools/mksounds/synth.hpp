// Renders parsed recipes to 16-bit mono samples.
#pragma once

#include "mksounds/recipe.hpp"

#include <cstdint>
#include <vector>

namespace vz::mksounds {

inline constexpr int kSampleRate = 44100;

// Seconds a rendered recipe lasts: a song its loop, an effect up to the end of its last layer.
double recipeSeconds(const Recipe& recipe);

// Mixes every layer, voice and drum hit and scales the mix to the recipe's level or peak. A song's
// notes that ring past the loop's end wrap round to its start, so the loop joins without a gap.
// Throws RecipeError (on the recipe's line) when the mix is silent.
std::vector<std::int16_t> render(const Recipe& recipe);

} // namespace vz::mksounds
