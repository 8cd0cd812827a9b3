/*
 * Screens user names for characters that can't be seen and reduces names to one comparable form,
 * relying on GLib's Unicode tables; both paths check the UTF-8 first, because the GLib calls that
 * follow need valid text.
 */
#include "UserNames.hpp"

#include <glib.h>
#include <memory>

namespace vz::server::names {

namespace {

struct GFree {
    void operator()(gchar* text) const { g_free(text); }
};
using GText = std::unique_ptr<gchar, GFree>;

bool looksLikeNothing(gunichar c) {
    // U+0020 is itself a space separator, so it must pass before the switch.
    if (c == ' ') return false;
    switch (g_unichar_type(c)) {
    case G_UNICODE_CONTROL:
    case G_UNICODE_FORMAT:
    case G_UNICODE_UNASSIGNED:
    case G_UNICODE_PRIVATE_USE:
    case G_UNICODE_SURROGATE:
    case G_UNICODE_LINE_SEPARATOR:
    case G_UNICODE_PARAGRAPH_SEPARATOR:
    case G_UNICODE_SPACE_SEPARATOR:
        return true;
    default:
        // Hangul fillers and the like are letters that draw nothing.
        return c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0;
    }
}

// With an explicit length GLib also rejects an embedded NUL, so later loops that stop at NUL still
// see the whole name.
bool valid(const std::string& text) {
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

} // namespace

bool distinguishable(const std::string& name) {
    if (name.empty() || !valid(name) || name.front() == ' ' || name.back() == ' ') return false;
    for (const gchar* at = name.c_str(); *at; at = g_utf8_next_char(at))
        if (looksLikeNothing(g_utf8_get_char(at))) return false;
    return true;
}

std::string folded(const std::string& name) {
    if (!valid(name)) return name;
    const auto size = static_cast<gssize>(name.size());
    GText normal(g_utf8_normalize(name.data(), size, G_NORMALIZE_NFKC));
    GText caseless(g_utf8_casefold(normal.get(), -1));
    // Case folding can undo normalisation, hence the second pass; "Straße" and "STRASSE" both end
    // as "strasse".
    GText result(g_utf8_normalize(caseless.get(), -1, G_NORMALIZE_NFKC));
    return result.get();
}

bool sameName(const std::string& a, const std::string& b) {
    return folded(a) == folded(b);
}

} // namespace vz::server::names
