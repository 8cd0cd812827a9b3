#pragma once

#include "platform/text_format.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace vz::platform {

// A stretch of text (UTF-8) in one format.
struct StyledSpan {
    std::string text;
    TextFormat format;
    bool operator==(const StyledSpan&) const = default;
};

// Reads the HTML subset of text fields over `base` (a complete format): p (align), br, b, i, u,
// font (color, size, face), a (href), li, span (class ignored) and the entities &amp; &lt; &gt;
// &quot; &apos; &nbsp; &#N; &#xN;. Paragraphs and list items end with "\r"; br gives "\r".
// Unknown tags are dropped and their text kept; a closing tag without its opening one is ignored.
std::vector<StyledSpan> parseHtmlText(std::string_view html, const TextFormat& base);

// Writes styled text back in the same subset, one p per paragraph.
std::string toHtmlText(const std::vector<StyledSpan>& spans);

} // namespace vz::platform
