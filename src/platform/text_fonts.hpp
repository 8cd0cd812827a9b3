#pragma once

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

// The family to ask fontconfig for: a registered font that is missing reads as its fallback.
std::string resolveFontFamily(const std::string& family);

} // namespace vz::platform
