#pragma once

#include "platform/color.hpp"
#include "platform/geometry.hpp"
#include "platform/text_fonts.hpp"
#include "platform/text_format.hpp"

#include <cairo.h>
#include <cstdint>
#include <memory>
#include <pango/pango.h>
#include <string>
#include <vector>

namespace vz::platform {

// Styled characters to lay out: one style index per character into a table of complete formats.
struct TextLayoutSource {
    const std::u32string& chars;
    const std::vector<std::uint16_t>& styleOf;
    const std::vector<TextFormat>& styles;
    // The format of an empty text (for the height of its one line).
    const TextFormat& emptyFormat;
    // Lines wrap at words to this width; 0 or less: no wrapping.
    double wrapWidth;
    // The spaces that end a wrapped paragraph hang past the width instead of taking its last
    // word onto a line of its own. Off where they are typed, so that the caret follows them.
    bool hangTrailingSpaces = false;
};

// The Pango layout of a text field's text, in the field's text space (inside its gutter). Each
// paragraph (text between "\r", "\n" or "\r\n") is laid out on its own, taking its alignment,
// leading and bullet from its first character.
class TextLayout {
public:
    struct Line {
        int paragraph;
        // Characters of the whole text: the first, and how many, the line break included.
        int offset;
        int length;
        // Where the paragraph's layout starts for this line (indent and alignment), and the
        // line's logical box.
        double originX;
        double x, y, width, height;
        double baseline;
        PangoLayoutLine* pango;
    };

    TextLayout();
    ~TextLayout();
    TextLayout(TextLayout&&) noexcept;
    TextLayout& operator=(TextLayout&&) noexcept;

    void build(const TextLayoutSource& source);
    // Places each line within the inner width of the box by its paragraph's alignment.
    void align(double innerWidth);

    double width() const { return width_; }
    double height() const { return height_; }
    const std::vector<Line>& lines() const { return lines_; }
    // The line holding a character (a caret position), or -1.
    int lineOf(int index) const;

    // The character whose glyph is at the point, or -1.
    int charAt(double x, double y) const;
    // The caret position nearest to the point.
    int caretIndexAt(double x, double y) const;
    // The caret's box before a character index (0..length).
    Rectangle caretRect(int index) const;

    void paintSelection(cairo_t* cr, int begin, int end) const;
    void paintText(cairo_t* cr, const ColorTransform& transform) const;

private:
    struct Paragraph;

    const TextFormat& styleAt(int index) const;

    TextContextUse use_;
    std::vector<std::unique_ptr<Paragraph>> paragraphs_;
    std::vector<Line> lines_;
    std::vector<std::uint16_t> styleOf_;
    std::vector<TextFormat> styles_;
    double width_ = 0, height_ = 0;
};

} // namespace vz::platform
