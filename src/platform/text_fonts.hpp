#pragma once

#include <cstddef>
#include <pango/pango.h>
#include <string>

namespace vz::platform {

// The Pango context every text field lays out with. At first use it registers the fonts
// "Aldrich" and "Audiowide" from <data folder>/fonts with fontconfig; a missing file makes that
// family fall back to DejaVu Sans, with one line on stderr saying so. Layout is unhinted, so text
// keeps its shape at any scale.
PangoContext* textContext();

// Held by whatever keeps Pango objects of the context, so that the fonts are released at exit
// only after the last of them.
class TextContextUse {
public:
    TextContextUse();
    ~TextContextUse();
    TextContextUse(const TextContextUse&) : TextContextUse() {}
    TextContextUse& operator=(const TextContextUse&) { return *this; }
};

// The family to draw a face with. Only the game's own fonts are drawn: "Aldrich", "Audiowide" and
// "DejaVu Sans" (names in any case); a registered font that is missing reads as DejaVu Sans, an
// empty face as DejaVu Sans (the default format's) and any other face (texts from the data server
// name any) as Aldrich.
std::string resolveFontFamily(const std::string& family);

// Font sizes are drawn within [MIN_FONT_SIZE, MAX_FONT_SIZE]; a size that is not a number draws at
// the default 12.
inline constexpr double MIN_FONT_SIZE = 1;
inline constexpr double MAX_FONT_SIZE = 256;
double boundedFontSize(double size);

// Pango keeps every font it has made. Layouts report each (family, size, weight, style) they ask
// for; past MAX_FONT_VARIANTS different ones the font map's caches are emptied and counting starts
// again, so a page of many sizes cannot grow them without end.
inline constexpr std::size_t MAX_FONT_VARIANTS = 256;
void noteFontVariant(const std::string& family, double size, bool bold, bool italic);
std::size_t fontVariantsInUse();

} // namespace vz::platform
