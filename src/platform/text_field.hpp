#pragma once

#include "platform/display_object.hpp"
#include "platform/render_content.hpp"
#include "platform/text_format.hpp"
#include "platform/text_layout.hpp"
#include "platform/text_restrict.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::platform {

class KeyboardEvent;
class MouseEvent;
class TextEvent;

enum class TextFieldType { Dynamic, Input };
// How the box follows its text: not at all, or growing and shrinking with the left edge, the
// centre or the right edge kept in place (with word wrap only the height follows).
enum class TextFieldAutoSize { None, Left, Center, Right };

// A box of styled text laid out with Pango. Character indices count Unicode characters; "\r",
// "\n" and "\r\n" break lines. The text sits 2 units inside the box and is clipped to it.
//
// Text set with setText, appendText or replaceText (and text typed in) takes the default format;
// setTextFormat restyles existing characters (alignment, leading and bullet apply to whole
// paragraphs). htmlText reads and writes the subset of html_text.hpp.
//
// Clicking an anchor whose href begins "event:" dispatches TextEvent::LINK (bubbling) with the
// rest of the href. An input field takes the keyboard focus when pressed and edits its text from
// TextEvent::TEXT_INPUT and key presses (arrows, Home, End, Backspace, Delete, Enter in multiline
// fields, Tab to the next input field on the stage, Ctrl+A, and the clipboard: Ctrl+C copies the
// selection, Ctrl+X cuts it, Ctrl+V pastes in its place as typing would, line breaks kept only in
// multiline fields; a password field gives nothing out), dispatching Event::CHANGE (bubbling) when
// the user changes the text. A selectable field that is not an input takes the focus when pressed
// too, selects by dragging and answers Ctrl+A and Ctrl+C. The field listens to its own mouse, text
// and key events for this.
//
// Lines scroll vertically: scrollV is the first line shown (from 1), maxScrollV the highest it
// can be, bottomScrollV the last line wholly shown. The wheel over an input or multiline field
// scrolls it (and goes no further when it did); an input field keeps its caret's line in view.
// Event::SCROLL follows every change of scrollV.
class TextField : public DisplayObject, public PaintedContent {
public:
    TextField();

    std::string text() const;
    void setText(std::string_view text);
    std::string htmlText() const;
    void setHtmlText(std::string_view html);
    void appendText(std::string_view text);
    // Replaces the characters [begin, end) (clamped to the text).
    void replaceText(int begin, int end, std::string_view text);
    int length() const { return static_cast<int>(chars_.size()); }

    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    // Fields left unset keep their current default.
    void setDefaultTextFormat(const TextFormat& format);
    // Restyles [begin, end): the whole text when begin is -1, one character when only end is -1.
    // Indices are clamped to the text.
    void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
    // The fields shared by every character of the range (same indices as setTextFormat).
    TextFormat getTextFormat(int begin = -1, int end = -1) const;
    std::uint32_t textColor() const { return defaultFormat_.color.value_or(0); }
    // The colour of the whole text and of the default format.
    void setTextColor(std::uint32_t color);

    // The box, in local units (100 x 100 at first). Setting width or height sizes the box.
    void setWidth(double w) override;
    void setHeight(double h) override;

    TextFieldType type() const { return type_; }
    void setType(TextFieldType type);
    TextFieldAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextFieldAutoSize autoSize);
    bool multiline() const { return multiline_; }
    void setMultiline(bool v) { multiline_ = v; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    bool displayAsPassword() const { return password_; }
    void setDisplayAsPassword(bool v);
    // Fonts are always the registered ones; kept for callers that set it.
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool v) { embedFonts_ = v; }

    // What the user may type: at most maxChars characters (0: no limit), of the restrict set
    // (none: any character); text set by code is not limited.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = std::max(0, n); }
    const std::optional<std::string>& restrict() const { return restrictPattern_; }
    void setRestrict(std::optional<std::string> pattern);

    bool border() const { return border_; }
    void setBorder(bool v);
    std::uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(std::uint32_t c);
    bool background() const { return background_; }
    void setBackground(bool v);
    std::uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::uint32_t c);

    // Metrics of the laid-out text.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    // Each laid-out line: its first character, its length (the line break included) and text.
    // A line number out of range throws std::out_of_range.
    int getLineOffset(int line) const;
    int getLineLength(int line) const;
    std::string getLineText(int line) const;
    // The character under a point in local units, or -1.
    int getCharIndexAtPoint(double x, double y) const;

    int scrollV() const;
    void setScrollV(int line);
    int maxScrollV() const;
    int bottomScrollV() const;

    int caretIndex() const { return caret_; }
    int selectionBeginIndex() const { return std::min(anchor_, caret_); }
    int selectionEndIndex() const { return std::max(anchor_, caret_); }
    void setSelection(int begin, int end);

    bool isInteractive() const override { return true; }
    // A selectable field takes the focus too, so that its text can be copied.
    bool acceptsFocus() const override { return type_ == TextFieldType::Input || selectable_; }
    std::optional<Rectangle> contentBounds() const override;

    void paint(cairo_t* cr, const ColorTransform& transform) const override;
    std::uint64_t paintRevision() const override;

private:
    void changed();
    void ensureLayout() const;
    void layout();
    std::uint16_t intern(const TextFormat& format);
    void compactStyles();
    void replaceChars(int begin, int end, std::u32string_view chars, std::uint16_t style);
    std::pair<int, int> range(int begin, int end) const;
    bool focused() const;
    bool caretShown() const;
    Point textPoint(double stageX, double stageY) const;
    void scrollToCaret();
    // Vertical scrolling over the current layout, lines counted from 0.
    int maxFirstLine() const;
    int lastLineShownFrom(int first) const;
    void scrollTo(int first);
    double scrollY() const;
    std::string urlAt(Point textSpace) const;

    // Editing (text_field_input.cpp).
    void onMouseDown(MouseEvent& e);
    void onMouseMove(MouseEvent& e);
    void onMouseUp(MouseEvent& e);
    void onClick(MouseEvent& e);
    void onTextInput(TextEvent& e);
    void onKeyDown(KeyboardEvent& e);
    // Ctrl+A and Ctrl+C; answers whether the key was one of them.
    bool selectionKey(const KeyboardEvent& e);
    void onMouseWheel(MouseEvent& e);
    bool paste();
    std::u32string admitted(std::u32string_view typed, bool keepBreaks) const;
    bool typeIn(std::u32string_view typed);
    bool deleteRange(int begin, int end);
    void moveCaret(int to, bool extend);
    void focusNextField(bool backwards);

    std::u32string chars_;
    std::vector<std::uint16_t> styleOf_;
    std::vector<TextFormat> styles_;
    TextFormat defaultFormat_ = TextFormat::defaults();

    double boxWidth_ = 100, boxHeight_ = 100;
    TextFieldType type_ = TextFieldType::Dynamic;
    TextFieldAutoSize autoSize_ = TextFieldAutoSize::None;
    bool multiline_ = false;
    bool wordWrap_ = false;
    bool selectable_ = true;
    bool password_ = false;
    bool embedFonts_ = false;
    int maxChars_ = 0;
    std::optional<std::string> restrictPattern_;
    std::optional<TextRestrict> restrict_;
    bool border_ = false;
    std::uint32_t borderColor_ = 0x000000;
    bool background_ = false;
    std::uint32_t backgroundColor_ = 0xFFFFFF;

    TextLayout layout_;
    bool layoutDirty_ = true;
    std::uint64_t revision_ = 1;
    double scrollH_ = 0;
    int firstLine_ = 0;

    int caret_ = 0;
    int anchor_ = 0;
    bool dragging_ = false;
    std::string pressedLink_;
};

} // namespace vz::platform
