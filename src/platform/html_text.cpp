/*
 * Converts between a small HTML subset and styled spans, in both directions. For reading,
 * HtmlReader cuts the input into text, comments and tags; each known opening tag pushes a changed
 * copy of the current format on a stack, and text takes the format on top. The line break after a
 * closed paragraph is held back until more content arrives, so one at the very end of the input is
 * dropped. For writing, toHtmlText() cuts spans at line breaks and wraps each piece in a full set
 * of font and style tags, which makes pieces independent of each other.
 */
#include "platform/html_text.hpp"

#include "platform/text_fonts.hpp"
#include "platform/text_utf8.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

namespace vz::platform {

namespace {

std::string lower(std::string_view s) {
    std::string r(s);
    // The cast matters: tolower is undefined for negative values, which bytes of UTF-8 text can be
    // where char is signed.
    for (auto& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Decodes the entity at `pos` (which holds '&') into `out`; answers how many bytes it used, or 0
// when it is not one we know (the '&' then stands for itself).
size_t decodeEntity(std::string_view s, size_t pos, std::string& out) {
    size_t end = s.find(';', pos);
    // The distance limit keeps a stray '&' from pairing with a semicolon far away. The longest
    // code point in hex, &#x10FFFF; has its semicolon at distance 9 and fits.
    if (end == std::string_view::npos || end - pos > 10) return 0;
    std::string_view name = s.substr(pos + 1, end - pos - 1);
    static const std::map<std::string_view, std::string_view> named = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\u00A0"}};
    // Names are matched with their case, so &AMP; stays as written.
    if (auto found = named.find(name); found != named.end()) {
        out += found->second;
        return end - pos + 1;
    }
    if (name.size() < 2 || name[0] != '#') return 0;
    bool hex = name[1] == 'x' || name[1] == 'X';
    std::string_view digits = name.substr(hex ? 2 : 1);
    unsigned long value = 0;
    auto [ptr, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    // All digits must be consumed, so &#12a; is refused and stays plain text.
    if (digits.empty() || ec != std::errc{} || ptr != digits.data() + digits.size()) return 0;
    // Numbers past the last code point, 0x10FFFF, all become 0x110000, the first value that is not
    // one, and are left to appendUtf8.
    appendUtf8(out, static_cast<char32_t>(std::min(value, 0x110000UL)));
    return end - pos + 1;
}

// Makes a single pass and never looks at its own output again, so &amp;lt; yields the four
// characters &lt; and not a '<'.
std::string decodeText(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '&') {
            if (size_t used = decodeEntity(s, i, out)) {
                i += used;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

// Names and attribute keys are stored in lower case, so lookups need no case handling. Values keep
// their case.
struct Tag {
    std::string name;
    bool closing = false;
    bool selfClosing = false;
    std::map<std::string, std::string> attributes;
};

// Parses the tag between '<' and '>' (exclusive).
Tag parseTag(std::string_view body) {
    Tag tag;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i])))
            ++i;
    };
    skipSpace();
    if (i < body.size() && body[i] == '/') {
        tag.closing = true;
        ++i;
    }
    size_t start = i;
    // Stopping at '/' lets "br/" yield the name br, with the slash then read below as
    // self-closing.
    while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i])) &&
           body[i] != '/') {
        ++i;
    }
    tag.name = lower(body.substr(start, i - start));
    while (i < body.size()) {
        skipSpace();
        if (i >= body.size()) break;
        if (body[i] == '/') {
            tag.selfClosing = true;
            ++i;
            continue;
        }
        // A key can be empty only when the text here starts with '='. That sign is then consumed
        // below and its value thrown away, so every turn of the loop moves forward.
        start = i;
        while (i < body.size() && body[i] != '=' && body[i] != '/' &&
               !std::isspace(static_cast<unsigned char>(body[i]))) {
            ++i;
        }
        std::string name = lower(body.substr(start, i - start));
        skipSpace();
        std::string value;
        if (i < body.size() && body[i] == '=') {
            ++i;
            skipSpace();
            if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
                char quote = body[i++];
                size_t close = body.find(quote, i);
                // An unclosed quote takes the rest of the tag; the min() below then keeps i from
                // passing the end.
                if (close == std::string_view::npos) close = body.size();
                value = decodeText(body.substr(i, close - i));
                i = std::min(close + 1, body.size());
            } else {
                start = i;
                // An unquoted value runs to the next space, so slashes belong to it, as in
                // href=a/b.
                while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i])))
                    ++i;
                value = decodeText(body.substr(start, i - start));
            }
        }
        // An attribute without '=' gets an empty value, and a repeated one keeps its last value.
        if (!name.empty()) tag.attributes[name] = value;
    }
    return tag;
}

// Accepts "#FF0000", "0xFF0000" and bare "FF0000". The whole text must be hex and fit 32 bits,
// otherwise there is no result and the caller keeps its colour. Bits above the lowest 24 are
// masked off: FF112233 gives 112233.
std::optional<std::uint32_t> parseColor(std::string_view v) {
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
    } else if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        v.remove_prefix(2);
    }
    std::uint32_t value = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value, 16);
    if (v.empty() || ec != std::errc{} || ptr != v.data() + v.size()) return std::nullopt;
    return value & 0xFFFFFF;
}

// A sign makes the size relative to `current`: with 12, "+2" gives 14, "-2" gives 10 and "20"
// gives 20. from_chars takes no leading '+', so that is cut off, while '-' stays to make the value
// negative. Text after the number is ignored, so "12px" reads as 12.
std::optional<double> parseSize(std::string_view v, double current) {
    bool relative = !v.empty() && (v[0] == '+' || v[0] == '-');
    std::string_view digits = v.substr(!v.empty() && v[0] == '+' ? 1 : 0);
    double value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars also reads "inf" and "nan", which the finite test turns away.
    if (digits.empty() || ec != std::errc{} || !std::isfinite(value)) return std::nullopt;
    double size = relative ? current + value : value;
    return size > 0 ? std::optional(boundedFontSize(size)) : std::nullopt;
}

std::optional<TextFormatAlign> parseAlign(const std::string& v) {
    static const std::map<std::string, TextFormatAlign> names = {
        {"left", TextFormatAlign::Left},
        {"center", TextFormatAlign::Center},
        {"right", TextFormatAlign::Right},
        {"justify", TextFormatAlign::Justify}};
    auto found = names.find(lower(v));
    return found == names.end() ? std::nullopt : std::optional(found->second);
}

// Turns one HTML string into spans. The bottom of stack_ holds the base format under an empty name
// and is never popped, so current() has an answer even after surplus closing tags. read() moves
// the spans out, so a reader is used once.
class HtmlReader {
public:
    explicit HtmlReader(const TextFormat& base) { stack_.push_back({"", base}); }

    std::vector<StyledSpan> read(std::string_view html) {
        size_t i = 0;
        while (i < html.size()) {
            if (html[i] != '<') {
                size_t next = html.find('<', i);
                if (next == std::string_view::npos) next = html.size();
                text(decodeText(html.substr(i, next - i)));
                i = next;
                continue;
            }
            if (html.substr(i, 4) == "<!--") {
                size_t end = html.find("-->", i + 4);
                // A comment that is never closed swallows the rest of the input.
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            size_t end = html.find('>', i);
            if (end == std::string_view::npos) {
                // A lone '<' is text.
                text(decodeText(html.substr(i)));
                break;
            }
            tag(parseTag(html.substr(i + 1, end - i - 1)));
            i = end + 1;
        }
        return std::move(spans_);
    }

private:
    struct Open {
        std::string name;
        TextFormat format;
    };

    const TextFormat& current() const { return stack_.back().format; }

    void emit(const std::string& s, const TextFormat& f) {
        if (s.empty()) return;
        // Neighbouring text in an equal format joins the previous span, so tags that change
        // nothing do not split the text.
        if (!spans_.empty() && spans_.back().format == f) {
            spans_.back().text += s;
        } else {
            spans_.push_back({s, f});
        }
        lastWasBreak_ = s.back() == '\r' || s.back() == '\n';
    }
    void flushBreak() {
        if (!pendingBreak_) return;
        // The break carries the format of the block that ended, not that of the text which follows
        // it.
        pendingBreak_ = false;
        emit("\r", breakFormat_);
    }
    void text(const std::string& s) {
        if (s.empty()) return;
        flushBreak();
        emit(s, current());
    }
    void startBlock(const std::string& name, TextFormat f) {
        flushBreak();
        // A block starts on a line of its own.
        if (!spans_.empty() && !lastWasBreak_) emit("\r", current());
        stack_.push_back({name, std::move(f)});
    }
    void endBlock(const std::string& name) {
        // A copy, because close() shrinks the stack and would leave a reference dangling.
        const TextFormat f = current();
        if (!close(name)) return;
        breakFormat_ = f;
        // A flag and not a counter: closing an li and then the p around it yields one break, in
        // the format of the later one.
        pendingBreak_ = true;
    }
    // Pops back to the innermost open tag of that name; false when there is none.
    bool close(const std::string& name) {
        // Runs from the top down to index 1, sparing the base entry. Tags opened inside the closed
        // one go with it: after b, i, text and a closing b, the stack is back to the base alone.
        for (size_t i = stack_.size(); i-- > 1;) {
            if (stack_[i].name == name) {
                stack_.resize(i);
                return true;
            }
        }
        return false;
    }

    void tag(const Tag& t) {
        const auto& n = t.name;
        if (t.closing) {
            if (n == "p" || n == "li") {
                endBlock(n);
            } else {
                close(n);
            }
            return;
        }
        auto attr = [&](const char* key) -> const std::string* {
            auto found = t.attributes.find(key);
            return found == t.attributes.end() ? nullptr : &found->second;
        };
        TextFormat f = current();
        if (n == "br") {
            // A break owed by a closed paragraph comes first, so a br after it makes a second,
            // blank line.
            flushBreak();
            emit("\r", current());
            return;
        }
        if (n == "p" || n == "li") {
            if (const auto* a = attr("align")) {
                if (auto align = parseAlign(*a)) f.align = align;
            }
            if (n == "li") f.bullet = true;
            startBlock(n, f);
        } else if (n == "b") {
            f.bold = true;
        } else if (n == "i") {
            f.italic = true;
        } else if (n == "u") {
            f.underline = true;
        } else if (n == "font") {
            if (const auto* a = attr("color")) {
                if (auto c = parseColor(*a)) f.color = c;
            }
            if (const auto* a = attr("size")) {
                // Reads the size without a check, which is why the base format must have one;
                // later formats inherit it, and it is only ever replaced by another value.
                if (auto s = parseSize(*a, *current().size)) f.size = s;
            }
            if (const auto* a = attr("face"); a && !a->empty()) f.font = *a;
        } else if (n == "a") {
            // Without href the link becomes empty instead of inheriting an outer one, and
            // openRun() writes no a tag for an empty link.
            f.url = attr("href") ? *attr("href") : std::string{};
        } else if (n != "span") {
            // Unknown tags never reach the stack, so their closing tag usually finds no partner
            // and does nothing. A span changes no format but is pushed, so that its own closing
            // tag matches.
            return;
        }
        // startBlock() has already pushed p and li. Self-closing tags hold no text, so their
        // format is not kept.
        if (n != "p" && n != "li" && !t.selfClosing) stack_.push_back({n, f});
    }

    std::vector<Open> stack_;
    std::vector<StyledSpan> spans_;
    bool pendingBreak_ = false;
    bool lastWasBreak_ = false;
    TextFormat breakFormat_;
};

// Quotes are escaped as well because the result is also placed inside quoted attributes.
std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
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
        default:
            out += c;
        }
    }
    return out;
}

const char* alignName(TextFormatAlign a) {
    switch (a) {
    case TextFormatAlign::Center:
        return "center";
    case TextFormatAlign::Right:
        return "right";
    case TextFormatAlign::Justify:
        return "justify";
    case TextFormatAlign::Left:
        break;
    }
    return "left";
}

std::string formatNumber(double v) {
    char buf[32];
    // %g drops trailing zeros, so 12 is written as "12" and 12.5 as "12.5", to six significant
    // digits.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string openRun(const TextFormat& f) {
    // Room for '#', six hex digits and the terminator.
    char color[8];
    std::snprintf(color, sizeof color, "#%06X", f.color.value_or(0));
    // Unset fields are written as an empty face, size 12 and black. The reader skips an empty
    // face, so it keeps its base font there.
    std::string s = "<font face=\"" + escape(f.font.value_or("")) + "\" size=\"" +
                    formatNumber(f.size.value_or(12)) + "\" color=\"" + color + "\">";
    if (f.url && !f.url->empty()) s += "<a href=\"" + escape(*f.url) + "\">";
    if (f.bold.value_or(false)) s += "<b>";
    if (f.italic.value_or(false)) s += "<i>";
    if (f.underline.value_or(false)) s += "<u>";
    return s;
}

// Undoes openRun() in reverse order under the same conditions. A style added to one must be added
// to the other, or the tags no longer nest.
std::string closeRun(const TextFormat& f) {
    std::string s;
    if (f.underline.value_or(false)) s += "</u>";
    if (f.italic.value_or(false)) s += "</i>";
    if (f.bold.value_or(false)) s += "</b>";
    if (f.url && !f.url->empty()) s += "</a>";
    return s + "</font>";
}

} // namespace

std::vector<StyledSpan> parseHtmlText(std::string_view html, const TextFormat& base) {
    return HtmlReader(base).read(html);
}

std::string toHtmlText(const std::vector<StyledSpan>& spans) {
    // Split into paragraphs of pieces; each paragraph takes its first piece's block format.
    std::string out;
    bool inParagraph = false;
    auto open = [&](const TextFormat& f) {
        const char* tag = f.bullet.value_or(false) ? "li" : "p";
        out += std::string("<") + tag + " align=\"" +
               alignName(f.align.value_or(TextFormatAlign::Left)) + "\">";
        inParagraph = true;
    };
    TextFormat paragraphFormat;
    for (const auto& span : spans) {
        size_t start = 0;
        while (start <= span.text.size()) {
            size_t brk = span.text.find_first_of("\r\n", start);
            std::string_view piece = std::string_view(span.text).substr(
                start, brk == std::string::npos ? std::string::npos : brk - start);
            if (!piece.empty()) {
                // The paragraph opens only when its first piece turns up, which may be in a later
                // span than the previous break.
                if (!inParagraph) {
                    paragraphFormat = span.format;
                    open(paragraphFormat);
                }
                out += openRun(span.format) + escape(piece) + closeRun(span.format);
            }
            if (brk == std::string::npos) break;
            // A break with no text before it still writes an empty paragraph, so blank lines
            // survive.
            if (!inParagraph) {
                paragraphFormat = span.format;
                open(paragraphFormat);
            }
            out += paragraphFormat.bullet.value_or(false) ? "</li>" : "</p>";
            inParagraph = false;
            // "\r\n" is one break.
            start = brk + (span.text.compare(brk, 2, "\r\n") == 0 ? 2 : 1);
        }
    }
    // Text that does not end in a break leaves its last paragraph open until here.
    if (inParagraph) out += paragraphFormat.bullet.value_or(false) ? "</li>" : "</p>";
    return out;
}

} // namespace vz::platform
