/*
 * Turns mouse, text and key events into caret moves, selection changes and edits of a text field.
 * The selection is the span between anchor_ and caret_; insertions go through typeIn and removals
 * through deleteRange, which both collapse it and report whether anything changed. Event::CHANGE
 * is dispatched only on such a report, so an edit that comes to nothing stays silent. Typed and
 * pasted text passes through admitted first, while Enter hands its break straight to typeIn.
 */
#include "platform/clipboard.hpp"
#include "platform/stage.hpp"
#include "platform/text_field.hpp"
#include "platform/text_utf8.hpp"

#include <algorithm>
#include <functional>
#include <utility>

namespace vz::platform {

namespace {

constexpr std::string_view LINK_SCHEME = "event:";
constexpr unsigned KEY_A = 65;
constexpr unsigned KEY_C = 67;
constexpr unsigned KEY_V = 86;
constexpr unsigned KEY_X = 88;

// Input fields on the stage in tree order, the ones hidden (or under a hidden parent) left out.
std::vector<TextField*> inputFields(DisplayObject& root) {
    std::vector<TextField*> found;
    // A std::function gives the lambda a name by which it can call itself for the children.
    std::function<void(DisplayObject&)> walk = [&](DisplayObject& o) {
        if (!o.visible()) return;
        if (auto* t = dynamic_cast<TextField*>(&o); t && t->type() == TextFieldType::Input) {
            found.push_back(t);
        }
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o)) {
            for (const auto& child : c->children())
                walk(*child);
        }
    };
    walk(root);
    return found;
}

} // namespace

void TextField::onMouseDown(MouseEvent& e) {
    Point p = textPoint(e.stageX, e.stageY);
    // Kept for onClick, which wants the same link under press and release. It is set before the
    // early return so that links also work in fields that cannot be selected.
    pressedLink_ = urlAt(p);
    if (type_ != TextFieldType::Input && !selectable_) return;
    // Both ends start at the pressed spot; onMouseMove then shifts only caret_, which leaves
    // anchor_ as the fixed end of the drag.
    caret_ = anchor_ = layout_.caretIndexAt(p.x, p.y);
    dragging_ = true;
    scrollToCaret();
    ++revision_;
    requestRedraw();
}

void TextField::onMouseMove(MouseEvent& e) {
    // dragging_ alone is not enough: it stays set if the button's release never reached this
    // field.
    if (!dragging_ || !e.buttonDown) return;
    Point p = textPoint(e.stageX, e.stageY);
    caret_ = layout_.caretIndexAt(p.x, p.y);
    scrollToCaret();
    ++revision_;
    requestRedraw();
}

void TextField::onMouseUp(MouseEvent&) {
    dragging_ = false;
}

void TextField::onClick(MouseEvent& e) {
    // Emptying pressedLink_ here makes one press count for at most one click.
    std::string pressed = std::exchange(pressedLink_, {});
    if (pressed.empty() || urlAt(textPoint(e.stageX, e.stageY)) != pressed) return;
    if (pressed.starts_with(LINK_SCHEME)) {
        dispatchEvent(TextEvent(TextEvent::LINK, pressed.substr(LINK_SCHEME.size())));
    }
}

std::u32string TextField::admitted(std::u32string_view typed, bool keepBreaks) const {
    std::u32string kept;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        char32_t c = typed[i];
        // Breaks are handled before the control character test below, which would drop them, and
        // they skip the restrict set. "a\r\nb" becomes "a\rb" with keepBreaks and "ab" without.
        if (c == U'\r' || c == U'\n') {
            // "\r\n" is one break.
            if (c == U'\r' && i + 1 < typed.size() && typed[i + 1] == U'\n') ++i;
            if (keepBreaks) kept.push_back(U'\r');
            continue;
        }
        if (c < 0x20 || c == 0x7F) continue;
        if (restrict_) {
            auto admittedChar = restrict_->admit(c);
            if (!admittedChar) continue;
            // The set may admit a character as a different one, so its answer is what gets stored.
            c = *admittedChar;
        }
        kept.push_back(c);
    }
    return kept;
}

void TextField::onTextInput(TextEvent& e) {
    if (type_ != TextFieldType::Input) return;
    if (typeIn(admitted(fromUtf8(e.text), false))) dispatchEvent(Event(Event::CHANGE, true));
}

bool TextField::paste() {
    return typeIn(admitted(fromUtf8(clipboard().text()), multiline_));
}

void TextField::onMouseWheel(MouseEvent& e) {
    if (type_ != TextFieldType::Input && !multiline_) return;
    const int before = scrollV();
    setScrollV(before - e.delta);
    // At either end of the text scrollV stays put, and the event travels on so that a parent can
    // use it.
    if (scrollV() != before) e.stopPropagation();
}

bool TextField::typeIn(std::u32string_view typed) {
    int begin = selectionBeginIndex(), end = selectionEndIndex();
    if (maxChars_ > 0) {
        // The selection is about to be replaced, so its characters count as free: with maxChars_
        // 10, 8 characters and 3 selected, room is 10 - (8 - 3) = 5. Text set by code may already
        // exceed the limit, hence the floor of 0 below.
        int room = maxChars_ - (length() - (end - begin));
        typed = typed.substr(0, static_cast<size_t>(std::max(0, room)));
    }
    // Leaving before the replacement keeps the selected text when nothing admitted is left to put
    // in its place.
    if (typed.empty()) return false;
    replaceChars(begin, end, typed, intern(defaultFormat_));
    caret_ = anchor_ = begin + static_cast<int>(typed.size());
    scrollToCaret();
    return true;
}

bool TextField::deleteRange(int begin, int end) {
    if (begin >= end) return false;
    replaceChars(begin, end, {}, 0);
    caret_ = anchor_ = begin;
    scrollToCaret();
    return true;
}

void TextField::moveCaret(int to, bool extend) {
    // The clamp lets callers pass caret_ - 1 or caret_ + 1 without checking the ends of the text.
    caret_ = std::clamp(to, 0, length());
    if (!extend) anchor_ = caret_;
    scrollToCaret();
    ++revision_;
    requestRedraw();
}

void TextField::focusNextField(bool backwards) {
    Stage* s = stage();
    if (!s) return;
    auto fields = inputFields(*s);
    auto at = std::find(fields.begin(), fields.end(), this);
    if (fields.size() < 2 || at == fields.end()) return;
    size_t i = static_cast<size_t>(at - fields.begin());
    // Adding size - 1 steps back without going below zero in unsigned arithmetic: from field 0 of
    // 3, (0 + 2) % 3 gives 2, the last.
    TextField* next = fields[(i + (backwards ? fields.size() - 1 : 1)) % fields.size()];
    s->setFocus(next);
    next->setSelection(0, next->length());
}

bool TextField::selectionKey(const KeyboardEvent& e) {
    if (!e.ctrlKey) return false;
    if (e.keyCode == KEY_A) {
        setSelection(0, length());
        return true;
    }
    if (e.keyCode != KEY_C) return false;
    const int begin = selectionBeginIndex(), end = selectionEndIndex();
    if (begin < end && !password_)
        clipboard().setText(toUtf8(std::u32string_view(chars_).substr(begin, end - begin)));
    // Ctrl+C counts as handled even when nothing was copied, so onKeyDown goes no further with it.
    return true;
}

void TextField::onKeyDown(KeyboardEvent& e) {
    if (type_ != TextFieldType::Input) {
        if (selectable_) selectionKey(e);
        return;
    }
    if (selectionKey(e)) return;
    int begin = selectionBeginIndex(), end = selectionEndIndex();
    bool hasSelection = begin < end;
    bool edited = false;
    ensureLayout();
    switch (e.keyCode) {
    case KeyboardEvent::BACKSPACE:
        // Without a selection end equals caret_, so caret 5 removes [4, 5), and caret 0 gives an
        // empty range that deleteRange refuses.
        edited = deleteRange(hasSelection ? begin : std::max(0, caret_ - 1), end);
        break;
    case KeyboardEvent::DELETE:
        edited = deleteRange(begin, hasSelection ? end : std::min(length(), caret_ + 1));
        break;
    case KeyboardEvent::LEFT:
        // A plain arrow collapses a selection to its near edge instead of stepping: with [3, 7)
        // selected, Left goes to 3 and Right to 7.
        moveCaret(hasSelection && !e.shiftKey ? begin : caret_ - 1, e.shiftKey);
        break;
    case KeyboardEvent::RIGHT:
        moveCaret(hasSelection && !e.shiftKey ? end : caret_ + 1, e.shiftKey);
        break;
    case KeyboardEvent::UP:
    case KeyboardEvent::DOWN: {
        int line = layout_.lineOf(caret_) + (e.keyCode == KeyboardEvent::UP ? -1 : 1);
        if (line < 0 || line >= numLines()) break;
        const auto& l = layout_.lines()[line];
        // Aims at the caret's x and halfway down the target line, so the caret keeps its column as
        // nearly as the glyphs allow.
        moveCaret(layout_.caretIndexAt(layout_.caretRect(caret_).x, l.y + l.height / 2),
                  e.shiftKey);
        break;
    }
    case KeyboardEvent::HOME:
    case KeyboardEvent::END: {
        int line = layout_.lineOf(caret_);
        if (line < 0) break;
        const auto& l = layout_.lines()[line];
        // The line's length includes its break, which End must stay in front of: offset 10 and
        // length 4 for "abc\r" give 14, trimmed to 13.
        int lineEnd = std::min(l.offset + l.length, length());
        while (lineEnd > l.offset &&
               (chars_[lineEnd - 1] == U'\r' || chars_[lineEnd - 1] == U'\n')) {
            --lineEnd;
        }
        moveCaret(e.keyCode == KeyboardEvent::HOME ? l.offset : lineEnd, e.shiftKey);
        break;
    }
    case KeyboardEvent::ENTER:
        if (multiline_) edited = typeIn(U"\r");
        break;
    case KeyboardEvent::TAB:
        focusNextField(e.shiftKey);
        break;
    case KEY_X:
        if (!e.ctrlKey || !hasSelection || password_) break;
        // The copy has to come first, since deleteRange removes these characters from chars_.
        clipboard().setText(toUtf8(std::u32string_view(chars_).substr(begin, end - begin)));
        edited = deleteRange(begin, end);
        break;
    case KEY_V:
        if (e.ctrlKey) edited = paste();
        break;
    default:
        break;
    }
    if (edited) dispatchEvent(Event(Event::CHANGE, true));
}

} // namespace vz::platform
