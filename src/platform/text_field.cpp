/*
 * Holds editable styled text, lays it out on demand and paints it with cairo. Characters sit in
 * chars_, and styleOf_ runs parallel to them with an index into styles_, the table of distinct
 * formats. Edits go through changed(), which raises the revision and marks the layout stale;
 * getters that depend on line positions call ensureLayout() first. Scrolling, selection and the
 * caret build on that layout, and paint() draws background, border, selection, text and caret in
 * that order.
 */
#include "platform/text_field.hpp"

#include "platform/html_text.hpp"
#include "platform/render_cairo.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "platform/text_utf8.hpp"

#include <cmath>
#include <stdexcept>

namespace vz::platform {

namespace {

// Blank margin between the box and its text on each side. Layout widths lose twice this, and
// points lose it once on the way from box to text coordinates.
constexpr double GUTTER = 2;
constexpr char32_t PASSWORD_BULLET = U'\u2022';
// Styles no character uses any more are dropped once the table grows past this.
constexpr size_t STYLE_TABLE_LIMIT = 256;
// Half a blink: the caret shows for this long and hides for as long.
constexpr double CARET_BLINK_MS = 500;

bool isBreak(char32_t c) {
    return c == U'\r' || c == U'\n';
}

} // namespace

TextField::TextField() {
    addEventListener(MouseEvent::MOUSE_DOWN, this, &TextField::onMouseDown);
    addEventListener(MouseEvent::MOUSE_MOVE, this, &TextField::onMouseMove);
    addEventListener(MouseEvent::MOUSE_UP, this, &TextField::onMouseUp);
    addEventListener(MouseEvent::CLICK, this, &TextField::onClick);
    addEventListener(TextEvent::TEXT_INPUT, this, &TextField::onTextInput);
    addEventListener(KeyboardEvent::KEY_DOWN, this, &TextField::onKeyDown);
    addEventListener(MouseEvent::MOUSE_WHEEL, this, &TextField::onMouseWheel);
}

std::string TextField::text() const {
    return toUtf8(chars_);
}

void TextField::setText(std::string_view text) {
    std::u32string chars = fromUtf8(text);
    // Counters rewrite their text every frame; the same text in the default format changes
    // nothing and keeps its layout.
    bool plain = styles_.size() == 1 && styles_[0] == defaultFormat_;
    if (chars == chars_ && (plain || chars.empty())) return;
    chars_ = std::move(chars);
    // With the table emptied first, the default format gets index 0 and is the one entry left. The
    // caret keeps its place where the new text is long enough, and any selection collapses onto
    // it.
    styles_.clear();
    styleOf_.assign(chars_.size(), intern(defaultFormat_));
    caret_ = anchor_ = std::min(caret_, length());
    changed();
}

std::string TextField::htmlText() const {
    std::vector<StyledSpan> spans;
    for (int i = 0; i < length();) {
        int j = i;
        // Equal formats share one index, so a run of equal indexes is one span: styles 0, 0, 1
        // give two spans.
        while (j < length() && styleOf_[j] == styleOf_[i])
            ++j;
        spans.push_back(
            {toUtf8(std::u32string_view(chars_).substr(i, j - i)), styles_[styleOf_[i]]});
        i = j;
    }
    return toHtmlText(spans);
}

void TextField::setHtmlText(std::string_view html) {
    chars_.clear();
    styles_.clear();
    styleOf_.clear();
    for (const auto& span : parseHtmlText(html, defaultFormat_)) {
        std::u32string part = fromUtf8(span.text);
        chars_ += part;
        styleOf_.insert(styleOf_.end(), part.size(), intern(span.format));
    }
    caret_ = anchor_ = std::min(caret_, length());
    changed();
}

void TextField::appendText(std::string_view text) {
    replaceChars(length(), length(), fromUtf8(text), intern(defaultFormat_));
}

void TextField::replaceText(int begin, int end, std::string_view text) {
    // The end is clamped to no less than the start, so a reversed range such as (3, 1) inserts at
    // 3 and removes nothing.
    int b = std::clamp(begin, 0, length());
    replaceChars(b, std::clamp(end, b, length()), fromUtf8(text), intern(defaultFormat_));
}

// Expects 0 <= begin <= end <= length() and a style already in the table. Characters and style
// indexes are edited alike, to keep the two sequences the same length.
void TextField::replaceChars(int begin, int end, std::u32string_view chars, std::uint16_t style) {
    chars_.replace(begin, end - begin, chars);
    styleOf_.erase(styleOf_.begin() + begin, styleOf_.begin() + end);
    styleOf_.insert(styleOf_.begin() + begin, chars.size(), style);
    // Indexes at or past the replaced part move with the text behind it, and those inside it go to
    // the end of the new text. Replacing [2, 5) with one character takes 7 to 5, 4 to 3, and
    // leaves 2 alone. An insertion right at the caret pushes the caret past it.
    auto shift = [&](int& index) {
        if (index >= end) {
            index += static_cast<int>(chars.size()) - (end - begin);
        } else if (index > begin) {
            index = begin + static_cast<int>(chars.size());
        }
    };
    shift(caret_);
    shift(anchor_);
    compactStyles();
    changed();
}

// A negative begin means the whole text, and a negative end means the single character at begin,
// so (3, -1) gives [3, 4). At the end of the text that range comes out empty.
std::pair<int, int> TextField::range(int begin, int end) const {
    if (begin < 0) return {0, length()};
    int b = std::clamp(begin, 0, length());
    int e = end < 0 ? b + 1 : end;
    return {b, std::clamp(e, b, length())};
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
    defaultFormat_ = defaultFormat_.mergedWith(format);
    // Existing characters keep their own styles; an empty field has just the default format to lay
    // out with, so it alone needs redoing.
    if (chars_.empty()) changed();
}

// Splits the format in two: alignment, leading and bullet apply to whole paragraphs, the rest to
// exactly the characters given.
void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    auto [b, e] = range(begin, end);
    if (b >= e) return;
    TextFormat characterPart = format;
    characterPart.align.reset();
    characterPart.leading.reset();
    characterPart.bullet.reset();
    TextFormat paragraphPart;
    paragraphPart.align = format.align;
    paragraphPart.leading = format.leading;
    paragraphPart.bullet = format.bullet;
    // Restyling maps each old style to one new style; remember the pairs seen in this call.
    auto restyle = [&](int from, int to, const TextFormat& over) {
        std::vector<std::pair<std::uint16_t, std::uint16_t>> seen;
        for (int i = from; i < to; ++i) {
            std::uint16_t old = styleOf_[i];
            auto hit = std::find_if(seen.begin(), seen.end(),
                                    [old](const auto& p) { return p.first == old; });
            if (hit == seen.end()) {
                // Merged into a local first, since intern() may grow styles_ and move the entry it
                // was made from.
                TextFormat merged = styles_[old].mergedWith(over);
                seen.push_back({old, intern(merged)});
                // Appending may move the vector's storage, so the iterator is taken afresh.
                hit = seen.end() - 1;
            }
            styleOf_[i] = hit->second;
        }
    };
    restyle(b, e, characterPart);
    if (paragraphPart.align || paragraphPart.leading || paragraphPart.bullet) {
        // Widens the range to the surrounding breaks and takes in the closing one. In "ab\ncd\nef"
        // the range [4, 5) grows to [3, 6), which is "cd" with its break.
        int pb = b, pe = e;
        while (pb > 0 && !isBreak(chars_[pb - 1]))
            --pb;
        while (pe < length() && !isBreak(chars_[pe]))
            ++pe;
        restyle(pb, std::min(pe + 1, length()), paragraphPart);
    }
    compactStyles();
    changed();
}

TextFormat TextField::getTextFormat(int begin, int end) const {
    auto [b, e] = range(begin, end);
    if (b >= e) return defaultFormat_;
    TextFormat common = styles_[styleOf_[b]];
    for (int i = b + 1; i < e; ++i) {
        // Within a run of one style there is nothing further to narrow, so formats are compared
        // just where the index changes.
        if (styleOf_[i] != styleOf_[i - 1]) common = common.commonWith(styles_[styleOf_[i]]);
    }
    return common;
}

void TextField::setTextColor(std::uint32_t color) {
    defaultFormat_.color = color;
    TextFormat f;
    f.color = color;
    setTextFormat(f);
    // setTextFormat() returns early on an empty range, so the field is marked here for the new
    // default colour to show.
    changed();
}

// Finds an equal format or appends a new one. The index holds until styles_ is cleared or
// compactStyles() renumbers it, so callers must not keep it past either.
std::uint16_t TextField::intern(const TextFormat& format) {
    for (size_t i = 0; i < styles_.size(); ++i) {
        if (styles_[i] == format) return static_cast<std::uint16_t>(i);
    }
    styles_.push_back(format);
    return static_cast<std::uint16_t>(styles_.size() - 1);
}

void TextField::compactStyles() {
    if (styles_.size() <= STYLE_TABLE_LIMIT) return;
    std::vector<TextFormat> old = std::move(styles_);
    // A moved-from vector has no promised contents, so it is emptied explicitly.
    styles_.clear();
    // -1 marks a style not yet met. Survivors are numbered by first use: if the text uses style 7
    // and then 290 of 300, they become 0 and 1, and the others are dropped.
    std::vector<int> remap(old.size(), -1);
    for (auto& s : styleOf_) {
        if (remap[s] < 0) remap[s] = intern(old[s]);
        s = static_cast<std::uint16_t>(remap[s]);
    }
}

void TextField::setWidth(double w) {
    // The width given includes the field's scale while the box is kept without it, so 200 at scale
    // 2 stores 100. A zero scale cannot be divided by, and the value is then taken as it is.
    double scale = std::abs(scaleX());
    boxWidth_ = std::max(0.0, scale > 0 ? w / scale : w);
    changed();
}

void TextField::setHeight(double h) {
    double scale = std::abs(scaleY());
    boxHeight_ = std::max(0.0, scale > 0 ? h / scale : h);
    changed();
}

void TextField::setType(TextFieldType type) {
    type_ = type;
    changed();
}

void TextField::setAutoSize(TextFieldAutoSize autoSize) {
    autoSize_ = autoSize;
    changed();
}

void TextField::setWordWrap(bool v) {
    wordWrap_ = v;
    changed();
}

void TextField::setDisplayAsPassword(bool v) {
    password_ = v;
    changed();
}

void TextField::setRestrict(std::optional<std::string> pattern) {
    restrictPattern_ = std::move(pattern);
    restrict_.reset();
    if (restrictPattern_) restrict_.emplace(*restrictPattern_);
}

// Border and background change the painting but not the text's layout, so these setters raise the
// revision without going through changed().
void TextField::setBorder(bool v) {
    border_ = v;
    ++revision_;
    requestRedraw();
}

void TextField::setBorderColor(std::uint32_t c) {
    borderColor_ = c & 0xFFFFFF;
    ++revision_;
    requestRedraw();
}

void TextField::setBackground(bool v) {
    background_ = v;
    ++revision_;
    requestRedraw();
}

void TextField::setBackgroundColor(std::uint32_t c) {
    backgroundColor_ = c & 0xFFFFFF;
    ++revision_;
    requestRedraw();
}

void TextField::changed() {
    ++revision_;
    requestRedraw();
    layoutDirty_ = true;
    // A box that grows around a kept centre or right edge moves the field, which callers read
    // through x() at once.
    bool moves = autoSize_ == TextFieldAutoSize::Center || autoSize_ == TextFieldAutoSize::Right;
    // With word wrap the box keeps its width and therefore its place, so the layout can wait.
    if (moves && !wordWrap_) layout();
}

void TextField::ensureLayout() const {
    // Layout is lazy so that many edits in one frame cost one layout; a field is never a const
    // object, only seen through const paths (bounds, painting).
    if (layoutDirty_) const_cast<TextField*>(this)->layout();
}

void TextField::layout() {
    // Cleared first, so a query made during the work below does not start a second layout.
    layoutDirty_ = false;
    std::u32string shown = chars_;
    if (password_) {
        for (auto& c : shown) {
            // Breaks stay as they are and each other character becomes one bullet, so lines split
            // alike and indexes still match chars_.
            if (!isBreak(c)) c = PASSWORD_BULLET;
        }
    }
    layout_.build({shown, styleOf_, styles_, defaultFormat_, wordWrap_ ? boxWidth_ - 2 * GUTTER : 0,
                   type_ != TextFieldType::Input});
    if (autoSize_ != TextFieldAutoSize::None) {
        double w = wordWrap_ ? boxWidth_ : std::ceil(layout_.width()) + 2 * GUTTER;
        double h = std::ceil(layout_.height()) + 2 * GUTTER;
        // The shift that keeps the centre or right edge in place. A box 100 wide whose text
        // measures 55.2 becomes 56 + 4 = 60, so it moves by 20 when centred and by 40 when held at
        // the right.
        double dx = autoSize_ == TextFieldAutoSize::Center  ? (boxWidth_ - w) / 2
                    : autoSize_ == TextFieldAutoSize::Right ? boxWidth_ - w
                                                            : 0;
        if (!wordWrap_ && dx != 0) {
            // dx is in the field's own units and the position in its parent's, so the matrix
            // converts it: at scale 2 a shift of 20 moves x by 40.
            Matrix m = localMatrix();
            setPosition(x() + m.a * dx, y() + m.b * dx);
        }
        boxWidth_ = w;
        boxHeight_ = h;
    }
    // Lines are aligned once the box has its final width.
    layout_.align(boxWidth_ - 2 * GUTTER);
    // Shorter text can leave the first line past the end, and scrollY() indexes the lines with it.
    firstLine_ = std::clamp(firstLine_, 0, maxFirstLine());
}

std::optional<Rectangle> TextField::contentBounds() const {
    ensureLayout();
    return Rectangle{0, 0, boxWidth_, boxHeight_};
}

double TextField::textWidth() const {
    ensureLayout();
    return layout_.width();
}

double TextField::textHeight() const {
    ensureLayout();
    return layout_.height();
}

int TextField::numLines() const {
    ensureLayout();
    return static_cast<int>(layout_.lines().size());
}

int TextField::getLineOffset(int line) const {
    ensureLayout();
    // A line number out of range makes at() throw std::out_of_range.
    return layout_.lines().at(line).offset;
}

int TextField::getLineLength(int line) const {
    ensureLayout();
    return layout_.lines().at(line).length;
}

std::string TextField::getLineText(int line) const {
    ensureLayout();
    const auto& l = layout_.lines().at(line);
    return toUtf8(std::u32string_view(chars_).substr(l.offset, l.length));
}

int TextField::getCharIndexAtPoint(double x, double y) const {
    ensureLayout();
    // Box coordinates become text coordinates by taking off the gutter and adding what has been
    // scrolled away.
    return layout_.charAt(x - GUTTER + scrollH_, y - GUTTER + scrollY());
}

int TextField::scrollV() const {
    ensureLayout();
    // Scroll positions count lines from 1 for callers and from 0 in firstLine_.
    return firstLine_ + 1;
}

void TextField::setScrollV(int line) {
    ensureLayout();
    scrollTo(line - 1);
}

int TextField::maxScrollV() const {
    ensureLayout();
    return maxFirstLine() + 1;
}

int TextField::bottomScrollV() const {
    ensureLayout();
    return lastLineShownFrom(firstLine_) + 1;
}

// Walks back from the last line while the tail still fits the box. Ten lines of 20 in a box 64
// high leave 60 inside, so the last three fit and the answer is 7. A last line taller than the box
// still counts as reachable. This reads the layout as it stands, because layout() itself calls it.
int TextField::maxFirstLine() const {
    const auto& lines = layout_.lines();
    if (lines.empty()) return 0;
    const double bottom = lines.back().y + lines.back().height;
    const double inner = boxHeight_ - 2 * GUTTER;
    int first = static_cast<int>(lines.size()) - 1;
    while (first > 0 && bottom - lines[first - 1].y <= inner)
        --first;
    return first;
}

// The first line counts as shown even when it does not fit. With the same ten lines and 60 of
// room, starting from 0 gives 2.
int TextField::lastLineShownFrom(int first) const {
    const auto& lines = layout_.lines();
    if (lines.empty()) return 0;
    const double top = lines[first].y;
    const double inner = boxHeight_ - 2 * GUTTER;
    int last = first;
    while (last + 1 < static_cast<int>(lines.size()) &&
           lines[last + 1].y + lines[last + 1].height - top <= inner)
        ++last;
    return last;
}

void TextField::scrollTo(int first) {
    first = std::clamp(first, 0, maxFirstLine());
    // Stopping here when nothing moved avoids a needless redraw and scroll event.
    if (first == firstLine_) return;
    firstLine_ = first;
    ++revision_;
    requestRedraw();
    dispatchEvent(Event(Event::SCROLL));
}

double TextField::scrollY() const {
    const auto& lines = layout_.lines();
    return lines.empty() ? 0 : lines[firstLine_].y - lines.front().y;
}

void TextField::setSelection(int begin, int end) {
    // The anchor is the fixed end and the caret the moving one, so begin may lie after end.
    anchor_ = std::clamp(begin, 0, length());
    caret_ = std::clamp(end, 0, length());
    scrollToCaret();
    ++revision_;
    requestRedraw();
}

bool TextField::focused() const {
    const Stage* s = stage();
    return s && s->focus() == this;
}

bool TextField::caretShown() const {
    if (type_ != TextFieldType::Input || !focused()) return false;
    const Runtime* rt = Runtime::currentOrNull();
    // At 1200 ms the remainder is 200, below 500, so the caret shows; at 1700 it is 700 and the
    // caret hides. Without a runtime there is no clock, and it stays on.
    return !rt || std::fmod(rt->now(), 2 * CARET_BLINK_MS) < CARET_BLINK_MS;
}

std::uint64_t TextField::paintRevision() const {
    ensureLayout();
    // The two low bits carry focus and caret, so a blink changes the number without an edit:
    // revision 5 gives 20, or 23 when focused with the caret showing.
    return revision_ * 4 + (focused() ? 2 : 0) + (caretShown() ? 1 : 0);
}

Point TextField::textPoint(double stageX, double stageY) const {
    ensureLayout();
    Point local = globalToLocal({stageX, stageY});
    return {local.x - GUTTER + scrollH_, local.y - GUTTER + scrollY()};
}

void TextField::scrollToCaret() {
    ensureLayout();
    if (type_ == TextFieldType::Input) {
        const int line = layout_.lineOf(caret_);
        if (line >= 0 && line < firstLine_) {
            scrollTo(line);
        } else if (line > lastLineShownFrom(firstLine_)) {
            int first = line;
            while (first > 0 && lastLineShownFrom(first - 1) >= line)
                --first;
            scrollTo(first);
        }
    }
    double inner = boxWidth_ - 2 * GUTTER;
    if (type_ != TextFieldType::Input || wordWrap_ || layout_.width() <= inner) {
        scrollH_ = 0;
        return;
    }
    double x = layout_.caretRect(caret_).x;
    // Scrolls just far enough to bring the caret to the nearer edge. With 100 of room, a caret at
    // 130 scrolls to 30, and going back to 10 scrolls to 10.
    if (x - scrollH_ > inner) scrollH_ = x - inner;
    if (x < scrollH_) scrollH_ = x;
    // Deleting text can leave the scroll past its end; 120 of text in 100 of room allows at most
    // 20.
    scrollH_ = std::clamp(scrollH_, 0.0, std::max(0.0, layout_.width() - inner));
}

std::string TextField::urlAt(Point p) const {
    int index = layout_.charAt(p.x, p.y);
    // A negative index means there is no character at the point, and so no link.
    if (index < 0) return {};
    return styles_[styleOf_[index]].url.value_or("");
}

void TextField::paint(cairo_t* cr, const ColorTransform& transform) const {
    ensureLayout();
    if (background_) {
        cairo_rectangle(cr, 0, 0, boxWidth_, boxHeight_);
        setSource(cr, transformColor(backgroundColor_, 1, transform));
        cairo_fill(cr);
    }
    if (border_) {
        // The half-unit inset puts the one-unit stroke wholly inside the box, covering 0 to 1
        // along the left and top edges.
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, boxWidth_ - 1), std::max(0.0, boxHeight_ - 1));
        setSource(cr, transformColor(borderColor_, 1, transform));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Background and border are drawn before this because they must not scroll with the text. The
    // clip and shift remain on cr at return, so a caller that goes on drawing needs its own save
    // and restore.
    cairo_rectangle(cr, 0, 0, boxWidth_, boxHeight_);
    cairo_clip(cr);
    cairo_translate(cr, GUTTER - scrollH_, GUTTER - scrollY());
    bool focus = focused();
    if (focus && selectionBeginIndex() < selectionEndIndex()) {
        // Painted before the text, so the characters lie on top of it.
        layout_.paintSelection(cr, selectionBeginIndex(), selectionEndIndex());
    }
    layout_.paintText(cr, transform);
    if (caretShown() && selectionBeginIndex() == selectionEndIndex()) {
        Rectangle r = layout_.caretRect(caret_);
        // The caret takes the colour of the character before it, or the default format's at the
        // start of the text.
        const TextFormat& f = caret_ > 0 ? styles_[styleOf_[caret_ - 1]] : defaultFormat_;
        setSource(cr, transformColor(f.color.value_or(0), 1, transform));
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_fill(cr);
    }
}

} // namespace vz::platform
