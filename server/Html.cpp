/*
 * Escapes text for HTML in one pass over the input, so the ampersand of an entity just written is
 * not escaped again; calling it on its own result would do that.
 */
#include "Html.hpp"

namespace vz::server {

std::string htmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace vz::server
