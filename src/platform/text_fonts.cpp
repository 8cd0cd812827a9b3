/*
 * Sets up one Pango font map and context on first use, turns requested faces into families that
 * can be drawn, and limits how many font variants pile up in the map's caches. The shared state is
 * a single Fonts object, whose constructor registers the font files and records a substitute for
 * each one it could not add. resolveFontFamily consults those substitutes, so resolving a
 * non-empty face also triggers the setup.
 */
#include "platform/text_fonts.hpp"

#include "platform/file_loader.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <iostream>
#include <map>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <set>
#include <tuple>
#include <vector>

namespace vz::platform {

namespace {

constexpr const char* FALLBACK_FAMILY = "DejaVu Sans";
constexpr const char* BODY_FAMILY = "Aldrich";
constexpr const char* KNOWN_FAMILIES[] = {"Aldrich", "Audiowide", FALLBACK_FAMILY};
constexpr double DEFAULT_FONT_SIZE = 12;

struct FontFile {
    const char* family;
    const char* file;
};
constexpr FontFile FONT_FILES[] = {
    {"Aldrich", "aldrich-latin-400-normal.ttf"},
    {"Audiowide", "audiowide-latin-400-normal.ttf"},
};

// Kept outside Fonts so that a TextContextUse can come and go without creating the fonts, and can
// still count down after Fonts has been destroyed at exit.
int layoutsInUse = 0;

struct Fonts {
    PangoFontMap* map = nullptr;
    PangoContext* context = nullptr;
    std::map<std::string, std::string> substitutes;
    std::set<std::tuple<std::string, double, bool, bool>> variants;

    Fonts() {
        FcInit();
        std::filesystem::path dir = std::filesystem::path(FileLoader::dataFolder()) / "fonts";
        std::vector<std::string> missing;
        for (const auto& f : FONT_FILES) {
            std::string path = (dir / f.file).string();
            std::error_code ec;
            // With the error_code overload a path that cannot be examined counts as a missing font
            // instead of throwing.
            bool added =
                std::filesystem::is_regular_file(path, ec) &&
                FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()));
            if (!added) {
                missing.push_back(f.family);
                substitutes[f.family] = FALLBACK_FAMILY;
            }
        }
        if (!missing.empty()) {
            std::string names;
            for (const auto& m : missing)
                names += (names.empty() ? "" : ", ") + m;
            std::cerr << "fonts: " << names << " not found in " << dir.string() << "; using "
                      << FALLBACK_FAMILY << " instead\n";
        }
        // A font map of our own, made after the registration so that it sees the fonts.
        map = pango_cairo_font_map_new();
        context = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        // Pango rounds glyph positions to whole units by default, which would make letter spacing
        // uneven once the text is scaled.
        pango_context_set_round_glyph_positions(context, FALSE);
    }
    // Handing back the font map at exit keeps leak checkers to fontconfig's own caches (which
    // FcFini cannot be trusted to free). Layouts still alive then (held by static objects) keep
    // it.
    ~Fonts() {
        if (layoutsInUse > 0) return;
        g_object_unref(context);
        g_object_unref(map);
    }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
};

Fonts& fonts() {
    static Fonts f;
    return f;
}

} // namespace

PangoContext* textContext() {
    return fonts().context;
}

TextContextUse::TextContextUse() {
    ++layoutsInUse;
}

TextContextUse::~TextContextUse() {
    --layoutsInUse;
}

std::string resolveFontFamily(const std::string& family) {
    if (family.empty()) return FALLBACK_FAMILY;
    const auto sameName = [&family](const char* known) {
        // Given both ends of both ranges, std::equal also compares lengths, so "Aldrich Bold" does
        // not pass for "Aldrich".
        return std::equal(family.begin(), family.end(), known, known + std::strlen(known),
                          [](char a, char b) {
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
    };
    const auto* known =
        std::find_if(std::begin(KNOWN_FAMILIES), std::end(KNOWN_FAMILIES), sameName);
    // Takes the spelling of the known list, because substitutes is keyed by it: "AUDIOWIDE"
    // becomes "Audiowide". An unlisted face such as "Arial" becomes "Aldrich", and then DejaVu
    // Sans if the Aldrich file was not added.
    const std::string name = known == std::end(KNOWN_FAMILIES) ? BODY_FAMILY : *known;
    const auto& subs = fonts().substitutes;
    auto found = subs.find(name);
    return found == subs.end() ? name : found->second;
}

double boundedFontSize(double size) {
    // Tested first because every comparison with NaN is false, so std::clamp would hand it back
    // unchanged. Infinities need no such care and end at the bounds.
    if (std::isnan(size)) return DEFAULT_FONT_SIZE;
    return std::clamp(size, MIN_FONT_SIZE, MAX_FONT_SIZE);
}

void noteFontVariant(const std::string& family, double size, bool bold, bool italic) {
    Fonts& f = fonts();
    // A variant already counted cannot add to the total, so repeated layouts in the same font end
    // here.
    if (!f.variants.emplace(family, size, bold, italic).second) return;
    if (f.variants.size() <= MAX_FONT_VARIANTS) return;
    pango_fc_font_map_cache_clear(PANGO_FC_FONT_MAP(f.map));
    f.variants.clear();
    // The variant that went over the limit is about to be used, so it opens the new count: the
    // 257th different one empties the caches and leaves the set at 1.
    f.variants.emplace(family, size, bold, italic);
}

std::size_t fontVariantsInUse() {
    return fonts().variants.size();
}

} // namespace vz::platform
