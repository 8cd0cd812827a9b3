#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vz::platform {

enum class TextFormatAlign { Left, Center, Right, Justify };

// Character formatting of a text field. Unset fields leave what is there unchanged when the
// format is applied to a range; a field's default format has every field set.
struct TextFormat {
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<std::uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<TextFormatAlign> align;
    // Extra space between lines, in design units.
    std::optional<double> leading;
    std::optional<double> letterSpacing;
    // The target of an anchor; "event:..." raises a link event when clicked.
    std::optional<std::string> url;
    // A list item: the paragraph is indented behind a bullet.
    std::optional<bool> bullet;

    // This format with the fields set in `over` replacing its own.
    TextFormat mergedWith(const TextFormat& over) const {
        TextFormat r = *this;
        auto take = [](auto& field, const auto& value) {
            if (value) field = value;
        };
        take(r.font, over.font);
        take(r.size, over.size);
        take(r.color, over.color);
        take(r.bold, over.bold);
        take(r.italic, over.italic);
        take(r.underline, over.underline);
        take(r.align, over.align);
        take(r.leading, over.leading);
        take(r.letterSpacing, over.letterSpacing);
        take(r.url, over.url);
        take(r.bullet, over.bullet);
        return r;
    }

    // The fields on which both agree; the others are unset.
    TextFormat commonWith(const TextFormat& other) const {
        TextFormat r = *this;
        auto keep = [](auto& field, const auto& value) {
            if (field != value) field.reset();
        };
        keep(r.font, other.font);
        keep(r.size, other.size);
        keep(r.color, other.color);
        keep(r.bold, other.bold);
        keep(r.italic, other.italic);
        keep(r.underline, other.underline);
        keep(r.align, other.align);
        keep(r.leading, other.leading);
        keep(r.letterSpacing, other.letterSpacing);
        keep(r.url, other.url);
        keep(r.bullet, other.bullet);
        return r;
    }

    // The format a new text field starts with.
    static TextFormat defaults() {
        return {"DejaVu Sans",         12.0, 0x000000u, false,         false, false,
                TextFormatAlign::Left, 0.0,  0.0,       std::string{}, false};
    }

    bool operator==(const TextFormat&) const = default;
};

} // namespace vz::platform
