/*
 * Lays out styled text with Pango, one layout per paragraph, then measures, hit-tests and paints
 * it. build fills the paragraphs and one flat list of lines; align may then shift those lines, and
 * the queries and painters read the resulting boxes. Three kinds of position are in play:
 * character indexes into the whole text, byte offsets into one paragraph's UTF-8, and Pango units.
 * Each line keeps a bare pointer into its paragraph's layout, so the two lists have to be rebuilt
 * together.
 */
#include "platform/text_layout.hpp"

#include "platform/render_cairo.hpp"
#include "platform/text_fonts.hpp"
#include "platform/text_utf8.hpp"

#include <algorithm>
#include <cmath>
#include <pango/pangocairo.h>

namespace vz::platform {

namespace {

// Pango units per unit of text space: multiply on the way into Pango, divide on the way out. As a
// double it keeps the fractions when dividing.
constexpr double PS = PANGO_SCALE;
constexpr const char* BULLET = "\u2022";
// A list item's text starts this many em in from the bullet.
constexpr double BULLET_INDENT = 1.2;
constexpr Rgba SELECTION{0.2, 0.6, 1.0, 0.5};
// Hanging spaces are laid out this much narrower: a run of a hundred is as wide as one space.
constexpr double HANGING_SCALE = 0.01;

bool isBreak(char32_t c) {
    return c == U'\r' || c == U'\n';
}

// Owns a Pango font description for one scope. Pango copies it both into a layout and into a font
// attribute, so it may be freed while they live on.
struct FontDescription {
    explicit FontDescription(const TextFormat& f) : d(pango_font_description_new()) {
        const std::string family = resolveFontFamily(f.font.value_or(""));
        const double size = boundedFontSize(f.size.value_or(12));
        noteFontVariant(family, size, f.bold.value_or(false), f.italic.value_or(false));
        pango_font_description_set_family(d, family.c_str());
        // An absolute size is in device units, not points, so the font resolution does not scale
        // it.
        pango_font_description_set_absolute_size(d, size * PS);
        pango_font_description_set_weight(d, f.bold.value_or(false) ? PANGO_WEIGHT_BOLD
                                                                    : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(d, f.italic.value_or(false) ? PANGO_STYLE_ITALIC
                                                                     : PANGO_STYLE_NORMAL);
    }
    ~FontDescription() { pango_font_description_free(d); }
    FontDescription(const FontDescription&) = delete;
    FontDescription& operator=(const FontDescription&) = delete;
    PangoFontDescription* d;
};

// Gives an attribute its range in UTF-8 bytes, the end excluded. The list takes ownership of the
// attribute, so callers must not free it.
void insertAttr(PangoAttrList* list, PangoAttribute* a, int begin, int end) {
    a->start_index = begin;
    a->end_index = end;
    pango_attr_list_insert(list, a);
}

} // namespace

// One paragraph's layouts and the tables that tie them to the whole text. It holds a reference to
// each layout and drops it on destruction, hence no copying.
struct TextLayout::Paragraph {
    PangoLayout* layout = nullptr;
    PangoLayout* bullet = nullptr;
    std::string utf8;
    // The byte where each character starts, and the end.
    std::vector<int> byteOf;
    // Index of the first character in the whole text; count leaves out the line break that
    // follows.
    int start = 0;
    int count = 0;
    // 0 for the last paragraph, 2 for "\r\n", otherwise 1.
    int breakLength = 0;
    // Index in lines_ of this paragraph's first line; adding Pango's line number within the layout
    // gives the others.
    int firstLine = 0;
    TextFormat format;
    double indent = 0;
    double y = 0;

    Paragraph() = default;
    Paragraph(const Paragraph&) = delete;
    Paragraph& operator=(const Paragraph&) = delete;
    ~Paragraph() {
        if (layout) g_object_unref(layout);
        if (bullet) g_object_unref(bullet);
    }
    // Finds the character that contains a byte by stepping back from the first start beyond it.
    // With characters of 1, 2 and 1 bytes, byteOf is 0, 1, 3, 4: byte 2 gives character 1, and
    // byte 4, the end, gives 3, which equals count.
    int charOfByte(int byte) const {
        auto at = std::upper_bound(byteOf.begin(), byteOf.end(), byte);
        return static_cast<int>(at - byteOf.begin()) - 1;
    }
};

TextLayout::TextLayout() = default;
TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

// Clamps the index to the text, which must have at least one character; build uses emptyFormat
// itself when there are none.
const TextFormat& TextLayout::styleAt(int index) const {
    return styles_[styleOf_[std::clamp(index, 0, static_cast<int>(styleOf_.size()) - 1)]];
}

// Stacks the paragraphs from top to bottom, with y as the running top. The loop tests for the end
// after laying out, so an empty text still gets one line, and "a\n" gets a second, empty paragraph
// for the caret to stand in.
void TextLayout::build(const TextLayoutSource& source) {
    paragraphs_.clear();
    lines_.clear();
    styleOf_ = source.styleOf;
    styles_ = source.styles;
    // Without a style table every character shares emptyFormat as style 0.
    if (styles_.empty()) {
        styles_.push_back(source.emptyFormat);
        styleOf_.assign(source.chars.size(), 0);
    }
    width_ = height_ = 0;
    PangoContext* context = textContext();
    const auto& chars = source.chars;
    int n = static_cast<int>(chars.size());
    double y = 0;
    for (int begin = 0;;) {
        int end = begin;
        while (end < n && !isBreak(chars[end]))
            ++end;
        auto p = std::make_unique<Paragraph>();
        p->start = begin;
        p->count = end - begin;
        p->breakLength =
            end >= n ? 0 : (chars[end] == U'\r' && end + 1 < n && chars[end + 1] == U'\n' ? 2 : 1);
        // An empty last paragraph begins at n, past the last character, so it takes the format of
        // the break before it.
        p->format = n == 0 ? source.emptyFormat : styleAt(std::min(begin, n - 1));
        for (int i = begin; i < end; ++i) {
            p->byteOf.push_back(static_cast<int>(p->utf8.size()));
            appendUtf8(p->utf8, chars[i]);
        }
        // The extra entry makes byteOf[count] valid, so ranges and carets can reach the
        // paragraph's end.
        p->byteOf.push_back(static_cast<int>(p->utf8.size()));

        p->layout = pango_layout_new(context);
        FontDescription base(p->format);
        // The base font gives an empty paragraph its height, as no attribute below covers any text
        // there.
        pango_layout_set_font_description(p->layout, base.d);
        pango_layout_set_text(p->layout, p->utf8.c_str(), static_cast<int>(p->utf8.size()));
        PangoAttrList* attrs = pango_attr_list_new();
        // A word broken at the wrap keeps its characters as they are: no hyphen is added, so
        // that addresses and codes read whole.
        insertAttr(attrs, pango_attr_insert_hyphens_new(FALSE), 0,
                   static_cast<int>(p->utf8.size()));
        // Each pass covers one run of equal style indexes, from i up to but not including j.
        for (int i = begin; i < end;) {
            int j = i;
            while (j < end && styleOf_[j] == styleOf_[i])
                ++j;
            const TextFormat& f = styleAt(i);
            int b0 = p->byteOf[i - begin], b1 = p->byteOf[j - begin];
            FontDescription desc(f);
            insertAttr(attrs, pango_attr_font_desc_new(desc.d), b0, b1);
            // Colour and underline split the runs, which paintText draws one by one.
            std::uint32_t c = f.color.value_or(0);
            insertAttr(attrs,
                       pango_attr_foreground_new(((c >> 16) & 0xFF) * 257, ((c >> 8) & 0xFF) * 257,
                                                 (c & 0xFF) * 257),
                       b0, b1);
            if (f.underline.value_or(false)) {
                insertAttr(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), b0, b1);
            }
            const double spacing = f.letterSpacing.value_or(0);
            // Converting a non-finite or huge double to int is undefined, so the spacing is
            // checked and bounded before the cast.
            if (std::isfinite(spacing) && spacing != 0) {
                const double bounded = std::clamp(spacing, -MAX_FONT_SIZE, MAX_FONT_SIZE);
                insertAttr(attrs, pango_attr_letter_spacing_new(static_cast<int>(bounded * PS)), b0,
                           b1);
            }
            i = j;
        }
        if (source.wrapWidth > 0 && source.hangTrailingSpaces) {
            // Finds where the trailing spaces begin: for "ab   " tail stops at 2 and the spaces 2
            // to 5 are shrunk. A paragraph of nothing but spaces keeps its full width.
            int tail = end;
            while (tail > begin && chars[tail - 1] == U' ')
                --tail;
            if (tail > begin && tail < end) {
                insertAttr(attrs, pango_attr_scale_new(HANGING_SCALE), p->byteOf[tail - begin],
                           p->byteOf[end - begin]);
            }
        }
        pango_layout_set_attributes(p->layout, attrs);
        // The layout holds its own reference to the list by now.
        pango_attr_list_unref(attrs);

        double size = boundedFontSize(p->format.size.value_or(12));
        if (p->format.bullet.value_or(false)) {
            p->indent = size * BULLET_INDENT;
            p->bullet = pango_layout_new(context);
            TextFormat upright = p->format;
            // The bullet keeps the size and font of the text but looks the same beside bold or
            // italic words.
            upright.bold = upright.italic = false;
            FontDescription bulletFont(upright);
            pango_layout_set_font_description(p->bullet, bulletFont.d);
            pango_layout_set_text(p->bullet, BULLET, -1);
        }
        if (source.wrapWidth > 0) {
            // The indent is taken off the wrap width: a bullet at size 10 indents by 12, leaving
            // 88 of 100. The minimum of 1 matters because Pango reads a negative width as no
            // wrapping.
            pango_layout_set_width(
                p->layout, static_cast<int>(std::max(1.0, source.wrapWidth - p->indent) * PS));
            // Breaks between words, and inside a word only when it is too wide for a line of its
            // own.
            pango_layout_set_wrap(p->layout, PANGO_WRAP_WORD_CHAR);
            // Pango stretches justified lines itself; centre and right alignment are left to
            // align.
            pango_layout_set_justify(p->layout, p->format.align == TextFormatAlign::Justify);
        }
        double leading = p->format.leading.value_or(0);
        // Pango adds this between the lines of one layout only, so the gap between paragraphs is
        // added at the end of the loop.
        pango_layout_set_spacing(p->layout, static_cast<int>(leading * PS));
        p->y = y;
        p->firstLine = static_cast<int>(lines_.size());

        PangoLayoutIter* it = pango_layout_get_iter(p->layout);
        do {
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            // Pango gives the line's range in bytes; both ends are turned into characters of the
            // paragraph.
            int first = p->charOfByte(line->start_index);
            int last = p->charOfByte(line->start_index + line->length);
            Line l;
            l.paragraph = static_cast<int>(paragraphs_.size());
            l.offset = begin + first;
            // The break counts towards the paragraph's last line, so that line lengths add up to
            // the whole text.
            l.length = last - first + (pango_layout_iter_at_last_line(it) ? p->breakLength : 0);
            l.originX = p->indent;
            l.x = p->indent + logical.x / PS;
            l.y = y + logical.y / PS;
            l.width = logical.width / PS;
            l.height = logical.height / PS;
            l.baseline = y + pango_layout_iter_get_baseline(it) / PS;
            // Borrowed from the layout, which must not be changed from here on, or its lines would
            // be dropped.
            l.pango = line;
            width_ = std::max(width_, l.x + l.width);
            lines_.push_back(l);
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);

        PangoRectangle extents;
        pango_layout_get_extents(p->layout, nullptr, &extents);
        y += extents.height / PS;
        height_ = y;
        paragraphs_.push_back(std::move(p));
        if (end >= n) break;
        begin = end + paragraphs_.back()->breakLength;
        y += leading;
    }
}

// Moves each line by its paragraph's alignment: in a width of 100 a line of 40 shifts by 30 when
// centred and by 60 when right-aligned. A line wider than the box stays at the left edge. The
// offset within the layout is recovered from the previous originX first, so repeated calls with
// new widths do not add up.
void TextLayout::align(double innerWidth) {
    for (auto& l : lines_) {
        const Paragraph& p = *paragraphs_[l.paragraph];
        double avail = innerWidth - p.indent;
        double shift = 0;
        if (p.format.align == TextFormatAlign::Center) shift = (avail - l.width) / 2;
        if (p.format.align == TextFormatAlign::Right) shift = avail - l.width;
        double logicalX = l.x - l.originX;
        l.originX = p.indent + std::max(0.0, shift);
        l.x = l.originX + logicalX;
    }
}

int TextLayout::lineOf(int index) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (index < lines_[i].offset + lines_[i].length) return static_cast<int>(i);
    }
    return lines_.empty() ? -1 : static_cast<int>(lines_.size()) - 1;
}

int TextLayout::charAt(double x, double y) const {
    for (const auto& l : lines_) {
        // Unlike caretIndexAt, a point outside every line box hits nothing.
        if (y < l.y || y >= l.y + l.height || x < l.x || x >= l.x + l.width) continue;
        const Paragraph& p = *paragraphs_[l.paragraph];
        int index = 0, trailing = 0;
        pango_layout_line_x_to_index(l.pango, static_cast<int>((x - l.x) * PS), &index, &trailing);
        int c = p.charOfByte(index);
        // An index at the paragraph's end has no glyph behind it.
        return c < p.count ? p.start + c : -1;
    }
    return -1;
}

int TextLayout::caretIndexAt(double x, double y) const {
    if (lines_.empty()) return 0;
    size_t i = 0;
    // A point above the text stays on the first line and one below it ends on the last.
    while (i + 1 < lines_.size() && y >= lines_[i].y + lines_[i].height)
        ++i;
    const Line& l = lines_[i];
    const Paragraph& p = *paragraphs_[l.paragraph];
    int index = 0, trailing = 0;
    pango_layout_line_x_to_index(l.pango, static_cast<int>((x - l.x) * PS), &index, &trailing);
    // trailing is 0 on the leading half of a character and counts the characters to step over on
    // the other half, so the caret goes to the nearer side.
    int c = std::min(p.charOfByte(index) + trailing, p.count);
    bool lastOfParagraph = i + 1 == lines_.size() || lines_[i + 1].paragraph != l.paragraph;
    // A click past the end of a paragraph puts the caret before its break, not after it.
    int lineEnd = l.offset + l.length - (lastOfParagraph ? p.breakLength : 0);
    return std::clamp(p.start + c, l.offset, lineEnd);
}

Rectangle TextLayout::caretRect(int index) const {
    for (const auto& pp : paragraphs_) {
        const Paragraph& p = *pp;
        // Takes the first paragraph whose end is at or after the index. In "a\r\nb" index 2 lies
        // inside the break: it is past paragraph 0 and clamps to the start of paragraph 1. The
        // last paragraph accepts any larger index.
        if (index > p.start + p.count && &pp != &paragraphs_.back()) continue;
        int c = std::clamp(index - p.start, 0, p.count);
        int lineNo = 0, xpos = 0;
        pango_layout_index_to_line_x(p.layout, p.byteOf[c], FALSE, &lineNo, &xpos);
        const Line& l = lines_[p.firstLine + lineNo];
        return {l.x + xpos / PS, l.y, 1, l.height};
    }
    return {};
}

// Highlights the characters from begin up to but not including end. The rectangles gather in one
// path filled once, so that overlapping ones do not deepen the translucent colour.
void TextLayout::paintSelection(cairo_t* cr, int begin, int end) const {
    setSource(cr, SELECTION);
    for (const auto& l : lines_) {
        const Paragraph& p = *paragraphs_[l.paragraph];
        int from = std::max(begin, l.offset) - p.start;
        // Stops before the break, which has no byte in the paragraph's text.
        int to = std::min({end, l.offset + l.length, p.start + p.count}) - p.start;
        if (from >= to) continue;
        int* ranges = nullptr;
        int count = 0;
        // Text of mixed direction can give several ranges for one line. They are measured from the
        // layout's left edge, hence originX below and not x, and the array is the caller's to
        // free.
        pango_layout_line_get_x_ranges(l.pango, p.byteOf[from], p.byteOf[to], &ranges, &count);
        for (int r = 0; r < count; ++r) {
            cairo_rectangle(cr, l.originX + ranges[2 * r] / PS, l.y,
                            (ranges[2 * r + 1] - ranges[2 * r]) / PS, l.height);
        }
        g_free(ranges);
    }
    cairo_fill(cr);
}

void TextLayout::paintText(cairo_t* cr, const ColorTransform& transform) const {
    for (const auto& l : lines_) {
        const Paragraph& p = *paragraphs_[l.paragraph];
        // The pointer difference is the line's index, so the bullet shows on the paragraph's first
        // line only.
        if (p.bullet && p.firstLine == &l - lines_.data()) {
            setSource(cr, transformColor(p.format.color.value_or(0), 1, transform));
            // A whole layout is drawn from its top left corner, while the glyph runs below are
            // drawn from the baseline.
            cairo_move_to(cr, l.originX - p.indent, l.y);
            pango_cairo_show_layout(cr, p.bullet);
        }
        double x = l.x;
        for (GSList* r = l.pango->runs; r; r = r->next) {
            auto* run = static_cast<PangoGlyphItem*>(r->data);
            double w = pango_glyph_string_get_width(run->glyphs) / PS;
            // Attributes split the runs wherever the style changes, so the first character's
            // format holds for the whole run. The colour is read from it, not from Pango, so that
            // the transform can apply.
            const TextFormat& f = styleAt(p.start + p.charOfByte(run->item->offset));
            Rgba c = transformColor(f.color.value_or(0), 1, transform);
            if (c.a > 0) {
                setSource(cr, c);
                cairo_move_to(cr, x, l.baseline);
                pango_cairo_show_glyph_item(cr, p.utf8.c_str(), run);
                if (f.underline.value_or(false)) {
                    PangoFontMetrics* m = pango_font_get_metrics(run->item->analysis.font, nullptr);
                    double position = pango_font_metrics_get_underline_position(m) / PS;
                    double thickness =
                        std::max(1.0, pango_font_metrics_get_underline_thickness(m) / PS);
                    pango_font_metrics_unref(m);
                    // Pango measures the underline's position upwards from the baseline and
                    // cairo's y grows downwards: a position of -2 draws at baseline + 2.
                    cairo_rectangle(cr, x, l.baseline - position, w, thickness);
                    cairo_fill(cr);
                }
            }
            // Invisible runs advance x too, keeping the later ones in place.
            x += w;
        }
    }
}

} // namespace vz::platform
