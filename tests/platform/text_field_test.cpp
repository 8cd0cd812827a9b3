/*
 * Checks text fields as a user meets them: links, typing, clipboard, scrolling, line breaking,
 * sizing, formats and fonts, with the HTML reader and the restrict patterns also tested on their
 * own. Fields sit inside a holder sprite, and input is sent to the stage, which passes it to the
 * focused field or the one under the pointer. Events then bubble up to the holder, where several
 * tests count them. A field therefore has to be added before the holder is listened to, and given
 * the focus before it is typed into.
 */
#include "platform/clipboard.hpp"
#include "platform/file_loader.hpp"
#include "platform/html_text.hpp"
#include "platform/sprite.hpp"
#include "platform/stage.hpp"
#include "platform/text_field.hpp"
#include "platform/text_fonts.hpp"
#include "support/harness.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace vz::test {
namespace {

using pf::Event;
using pf::KeyboardEvent;
using pf::TextEvent;
using pf::TextField;
using pf::TextFieldAutoSize;
using pf::TextFieldType;
using pf::TextFormat;
using pf::TextFormatAlign;

// The other members stay unset, so applying this format changes only the face and the size.
TextFormat sized(const char* font, double size) {
    TextFormat f;
    f.font = font;
    f.size = size;
    return f;
}

class TextFieldTest : public RuntimeFixture {
protected:
    // A field inside a holder sprite (which hears the bubbling events), both on the stage.
    std::shared_ptr<TextField> addField(const std::string& name, double x, double y) {
        // The holder is made with the first field and shared by later ones; until then the pointer
        // is null.
        if (!holder_) {
            holder_ = std::make_shared<pf::Sprite>();
            holder_->setName("holder");
            stage().addChild(holder_);
        }
        auto t = std::make_shared<TextField>();
        // The name completes the path that click takes, such as holder.page.
        t->setName(name);
        t->setPosition(x, y);
        // Set before there is text, because new text takes the default format of that moment.
        t->setDefaultTextFormat(sized("Aldrich", 20));
        holder_->addChild(t);
        return t;
    }
    std::shared_ptr<TextField> addInput(const std::string& name, double x, double y) {
        auto t = addField(name, x, y);
        t->setType(TextFieldType::Input);
        t->setWidth(300);
        t->setHeight(30);
        return t;
    }
    // Sends the key alone; characters are sent separately through textInput.
    void key(unsigned code, bool shift = false) { stage().keyDown(code, 0, shift); }

    std::shared_ptr<pf::Sprite> holder_;
};

TEST_F(TextFieldTest, ClickingAnEventLinkDeliversItsText) {
    auto t = addField("page", 100, 100);
    t->setAutoSize(TextFieldAutoSize::Left);
    t->setHtmlText("<a href=\"event:info:robots\">ROBOTS</a>");
    std::vector<std::string> links;
    // The listener is on the holder while the event's target is the field, which shows that the
    // event bubbles.
    holder_->addEventListener(TextEvent::LINK, nullptr, [&](Event& e) {
        links.push_back(static_cast<TextEvent&>(e).text);
        EXPECT_EQ(e.target(), t.get());
    });
    click("holder.page");
    // Only the leading "event:" is taken off; a later colon belongs to the text.
    EXPECT_EQ(links, std::vector<std::string>{"info:robots"});

    // Only on the link's glyphs, only for "event:", and only when released where pressed.
    t->setHtmlText("plain <a href=\"event:go\">GO</a> <a href=\"http://example.com\">WEB</a>");
    // Finds a word by asking the field, pixel by pixel, which character lies there, until it meets
    // the word's first one. The field stands at 100, 100, so the local point (x, 12) becomes (100
    // + x, 112) on the stage, moved one pixel further in from the glyph's edge.
    auto at = [&](const std::string& word) {
        int index = static_cast<int>(t->text().find(word));
        for (double x = 0; x < t->width(); x += 1) {
            if (t->getCharIndexAtPoint(x, 12) == index) return pf::Point{100 + x + 1, 112};
        }
        ADD_FAILURE() << "no glyph of " << word;
        return pf::Point{};
    };
    links.clear();
    for (const char* word : {"plain", "WEB"}) {
        auto p = at(word);
        clickAt(p.x, p.y);
    }
    auto go = at("GO"), plain = at("plain");
    pressAt(go.x, go.y);
    releaseAt(plain.x, plain.y);
    EXPECT_TRUE(links.empty());
    clickAt(go.x, go.y);
    EXPECT_EQ(links, std::vector<std::string>{"go"});
}

TEST_F(TextFieldTest, TypingHonoursRestrictAndMaxChars) {
    auto name = addInput("name", 20, 20);
    name->setMaxChars(5);
    name->setRestrict("A-Z0-9");
    int changes = 0;
    holder_->addEventListener(Event::CHANGE, nullptr, [&](Event&) { ++changes; });
    click("holder.name");
    EXPECT_EQ(stage().focus(), name.get());

    // The hyphen is refused, lower case is raised to upper, and d is the fifth character and fills
    // the field. One call counts as one change, however many characters it brings.
    stage().textInput("ab-1cdef");
    EXPECT_EQ(name->text(), "AB1CD");
    EXPECT_EQ(changes, 1);
    stage().textInput("Z");
    EXPECT_EQ(name->text(), "AB1CD") << "full";
    EXPECT_EQ(changes, 1) << "nothing typed, nothing changed";

    // Leaves AB1C with the caret at 4. Two steps left bring it to 2, so the x lands between B and
    // 1.
    key(KeyboardEvent::BACKSPACE);
    key(KeyboardEvent::LEFT);
    key(KeyboardEvent::LEFT);
    stage().textInput("x");
    EXPECT_EQ(name->text(), "ABX1C");
    EXPECT_EQ(name->caretIndex(), 3);
    // Removes the 1 after the caret, giving ABXC. Home with shift then selects ABX, back to the
    // start, and q replaces it.
    key(KeyboardEvent::DELETE);
    key(KeyboardEvent::HOME, true);
    stage().textInput("q");
    EXPECT_EQ(name->text(), "QC") << "typing replaces the selection";
    key(KeyboardEvent::END);
    key(KeyboardEvent::LEFT, true);
    key(KeyboardEvent::BACKSPACE);
    EXPECT_EQ(name->text(), "Q");
    // The first text, the backspace, x, delete, q and the last backspace make six; moving the
    // caret and selecting count for nothing.
    EXPECT_EQ(changes, 6);

    // Enter in a one-line field only bubbles; code may set any text.
    std::vector<unsigned> keys;
    // Added only now, so the list holds just the Enter that follows.
    holder_->addEventListener(KeyboardEvent::KEY_DOWN, nullptr, [&](Event& e) {
        keys.push_back(static_cast<KeyboardEvent&>(e).keyCode);
    });
    key(KeyboardEvent::ENTER);
    EXPECT_EQ(name->text(), "Q");
    EXPECT_EQ(keys, std::vector<unsigned>{KeyboardEvent::ENTER});
    // Setting the text from code passes by both limits and sends no CHANGE, so the count stays at
    // 6.
    name->setText("lower-case, longer");
    EXPECT_EQ(name->text(), "lower-case, longer");
    EXPECT_EQ(changes, 6);
}

class ClipboardTest : public TextFieldTest {
protected:
    // Members are built before this body runs, so board already exists here. The destructor has to
    // undo the setting, or later tests would go on using this board.
    ClipboardTest() { pf::setClipboard(board); }
    ~ClipboardTest() override { pf::setClipboard(nullptr); }
    // A letter's key code is its capital, so ctrl('C') sends 67; the last argument is the control
    // key.
    void ctrl(char letter) { stage().keyDown(static_cast<unsigned>(letter), 0, false, true); }

    std::shared_ptr<pf::MemoryClipboard> board = std::make_shared<pf::MemoryClipboard>();
};

TEST_F(ClipboardTest, CopyCutAndPasteGoThroughTheClipboardAsTyping) {
    auto name = addInput("name", 20, 20);
    name->setRestrict("A-Z ");
    name->setMaxChars(12);
    int changes = 0;
    holder_->addEventListener(Event::CHANGE, nullptr, [&](Event&) { ++changes; });
    click("holder.name");
    stage().textInput("robot pilot");
    name->setSelection(0, 5);
    ctrl('C');
    EXPECT_EQ(board->text(), "ROBOT");
    EXPECT_EQ(name->text(), "ROBOT PILOT");
    ctrl('X');
    EXPECT_EQ(name->text(), " PILOT");
    // The typing and the cut; copying is no change.
    EXPECT_EQ(changes, 2);

    // Pasted text is filtered as typed text is: restrict, line breaks, the length limit.
    board->setText("ace\r\nof-9 spades");
    // The cut left 6 characters and the limit is 12, so 6 more fit. A, C, E, O, F and the space
    // get in, the line break, hyphen and digit are dropped on the way, and "spades" finds the
    // field full. The caret ends after the inserted part.
    ctrl('V');
    EXPECT_EQ(name->text(), "ACEOF  PILOT");
    EXPECT_EQ(name->caretIndex(), 6);
    EXPECT_EQ(changes, 3);
    name->setText("");
    board->setText("-9-");
    ctrl('V');
    EXPECT_EQ(changes, 3) << "nothing admitted, nothing changed";

    auto notes = addInput("notes", 20, 80);
    // A multiline field keeps line breaks but stores each kind, \r\n included, as a single \r.
    notes->setMultiline(true);
    click("holder.notes");
    board->setText("one\r\ntwo\nthree\rfour");
    ctrl('V');
    EXPECT_EQ(notes->text(), "one\rtwo\rthree\rfour");

    auto secret = addInput("secret", 20, 140);
    secret->setDisplayAsPassword(true);
    click("holder.secret");
    stage().textInput("hunter2");
    secret->setSelection(0, 7);
    // A marker that a copy or a cut would overwrite. The password field has to refuse both, and
    // the cut must not remove its text either.
    board->setText("kept");
    ctrl('C');
    ctrl('X');
    EXPECT_EQ(board->text(), "kept");
    EXPECT_EQ(secret->text(), "hunter2");
}

TEST_F(ClipboardTest, ASelectableFieldCopiesWhatIsSelectedAndTakesNoTyping) {
    auto shown = addField("shown", 20, 20);
    shown->setWidth(400);
    shown->setHeight(30);
    shown->setText("https://pay.example/page?e=0123456789abcdef");
    auto fixed = addField("fixed", 20, 80);
    fixed->setWidth(400);
    fixed->setHeight(30);
    fixed->setText("not for copying");
    fixed->setSelectable(false);

    click("holder.shown");
    ctrl('A');
    ctrl('C');
    EXPECT_EQ(board->text(), "https://pay.example/page?e=0123456789abcdef");
    // The digits begin after 27 characters and the end index is exclusive, so 27 to 31 takes four
    // of them.
    shown->setSelection(27, 31);
    ctrl('C');
    EXPECT_EQ(board->text(), "0123");
    // Cut, typing and paste each try to alter a field that is not an input field.
    ctrl('X');
    stage().textInput("typed");
    board->setText("pasted");
    ctrl('V');
    EXPECT_EQ(shown->text(), "https://pay.example/page?e=0123456789abcdef");

    // If either field copied here, its text would replace "pasted" on the clipboard.
    click("holder.fixed");
    ctrl('A');
    ctrl('C');
    EXPECT_EQ(board->text(), "pasted");
}

TEST_F(TextFieldTest, LinesScrollVerticallyByCodeAndWheel) {
    auto log = addField("log", 0, 0);
    log->setMultiline(true);
    log->setWidth(300);
    std::string text;
    // There is no break after the last line, since a trailing one would open an eleventh, empty
    // line.
    for (int i = 1; i <= 10; ++i)
        text += "line " + std::to_string(i) + (i < 10 ? "\r" : "");
    log->setText(text);
    const double lineHeight = log->textHeight() / 10;
    // 4 pixels of margin and three and a half lines, so three whole lines show. The last valid
    // scrollV is then 10 - 3 + 1 = 8, and the bottom line is scrollV + 2.
    log->setHeight(4 + lineHeight * 3.5);
    int scrolls = 0, reachedHolder = 0;
    log->addEventListener(Event::SCROLL, nullptr, [&](Event&) { ++scrolls; });
    holder_->addEventListener(pf::MouseEvent::MOUSE_WHEEL, nullptr,
                              [&](Event&) { ++reachedHolder; });
    ASSERT_EQ(log->numLines(), 10);

    const struct {
        int set;
        int scrollV, bottomScrollV;
    } cases[] = {{1, 1, 3}, {5, 5, 7}, {100, 8, 10}, {-3, 1, 3}};
    // Setting 1 at the start moves nothing and sends no event, so the four cases give three SCROLL
    // events. Values outside 1 to 8 are brought to the nearer end.
    for (const auto& c : cases) {
        log->setScrollV(c.set);
        EXPECT_EQ(log->scrollV(), c.scrollV) << c.set;
        EXPECT_EQ(log->bottomScrollV(), c.bottomScrollV) << c.set;
    }
    EXPECT_EQ(log->maxScrollV(), 8);
    EXPECT_EQ(scrolls, 3);

    // The wheel scrolls it and stops there, except past the ends.
    const pf::Rectangle r = log->getBounds(&stage());
    // Clears an earlier request, so that the one found below comes from the wheel.
    stage().takeRedrawRequest();
    // A negative delta moves down, one line for each unit: 1 becomes 3.
    stage().pointerWheel(r.x + 20, r.y + 10, -2);
    EXPECT_EQ(log->scrollV(), 3);
    EXPECT_TRUE(stage().takeRedrawRequest());
    // Line indexes count from 0 where scrollV counts from 1, so index 2 is the line now on top.
    // Looking up a character by point takes the scrolling into account too.
    EXPECT_EQ(log->getLineText(2).substr(0, 6), "line 3");
    EXPECT_EQ(log->getCharIndexAtPoint(3, 4), log->getLineOffset(2));
    // Five lines up from 3 stops at 1. The field did move, so the event ends there; the next turn
    // moves nothing and reaches the holder.
    stage().pointerWheel(r.x + 20, r.y + 10, 5);
    EXPECT_EQ(log->scrollV(), 1);
    EXPECT_EQ(reachedHolder, 0);
    stage().pointerWheel(r.x + 20, r.y + 10, 1);
    EXPECT_EQ(reachedHolder, 1);

    // Shorter text brings scrollV back into range; a one-line caption ignores the wheel.
    log->setScrollV(8);
    // Two lines fit whole, so 1 is the only valid position left.
    log->setText("only\rtwo");
    EXPECT_EQ(log->scrollV(), 1);
    EXPECT_EQ(log->maxScrollV(), 1);
    log->setMultiline(false);
    log->setText(text);
    stage().pointerWheel(r.x + 20, r.y + 10, -2);
    EXPECT_EQ(log->scrollV(), 1);
    EXPECT_EQ(reachedHolder, 2);
}

TEST_F(TextFieldTest, AnInputFieldKeepsItsCaretLineInView) {
    auto notes = addInput("notes", 20, 20);
    notes->setMultiline(true);
    click("holder.notes");
    stage().textInput("first");
    // Measured while the field holds a single line, so it is the height of one.
    const double lineHeight = notes->textHeight();
    notes->setHeight(4 + lineHeight * 2.5);
    for (int i = 0; i < 5; ++i) {
        key(KeyboardEvent::ENTER);
        stage().textInput("more");
    }
    EXPECT_EQ(notes->bottomScrollV(), 6);
    EXPECT_EQ(notes->scrollV(), 5);
    // Moving the caret from code scrolls the field as typing does.
    notes->setSelection(0, 0);
    EXPECT_EQ(notes->scrollV(), 1);
}

TEST(TextRestrictTest, AcceptsByRangesExclusionsAndEscapes) {
    struct Case {
        const char* pattern;
        const char* typed;
        const char* kept;
    };
    // Backslashes are doubled for C++. A leading ^ admits what the rest does not name, a later ^
    // takes away from what came before it, a backslash makes the next character literal, and an
    // empty pattern admits nothing.
    const Case cases[] = {
        {"A-Z", "abcXYZ1", "ABCXYZ"}, {"a-c", "ABCD", "abc"},    {"^0-9", "a1b2", "ab"},
        {"A-Z^Q", "PQR", "PR"},       {"0-9\\-", "1-2+", "1-2"}, {"\\^a", "^ab", "^a"},
        {"a\\\\", "a\\b", "a\\"},     {"", "abc", ""},
    };
    for (const auto& c : cases) {
        pf::TextRestrict r(c.pattern);
        std::string kept;
        for (char ch : std::string_view(c.typed)) {
            // The result may differ from what was typed: a letter allowed only in its other case
            // comes back in that case, as a does under A-Z. The cast keeps a char above 127 from
            // being taken as negative.
            if (auto admitted = r.admit(static_cast<unsigned char>(ch))) {
                kept += static_cast<char>(*admitted);
            }
        }
        EXPECT_EQ(kept, c.kept) << c.pattern;
    }
}

TEST_F(TextFieldTest, InputEditsOnlyWhenFocusedAndTabMovesOn) {
    auto first = addInput("first", 20, 20);
    auto second = addInput("second", 20, 80);
    auto label = addField("label", 20, 140);
    label->setText("static");
    // No field has the focus yet, so the text goes nowhere.
    stage().textInput("lost");
    EXPECT_EQ(first->text(), "");

    // A static field may take the focus, to copy from, but typing never edits it.
    click("holder.label");
    stage().textInput("lost");
    EXPECT_EQ(label->text(), "static");
    click("holder.first");
    stage().textInput("one");
    // Tab goes round the input fields: the static label is passed over, although a click can give
    // it the focus, and after the second field comes the first again.
    key(KeyboardEvent::TAB);
    EXPECT_EQ(stage().focus(), second.get());
    stage().textInput("two");
    key(KeyboardEvent::TAB);
    EXPECT_EQ(stage().focus(), first.get());
    // Arriving by Tab selects the whole text.
    EXPECT_EQ(first->selectionBeginIndex(), 0);
    EXPECT_EQ(first->selectionEndIndex(), 3);
    EXPECT_EQ(first->text(), "one");
    EXPECT_EQ(second->text(), "two");
    EXPECT_EQ(label->text(), "static");

    first->setMultiline(true);
    // Drops that selection; otherwise the Enter would replace "one" and not add a line after it.
    key(KeyboardEvent::END);
    key(KeyboardEvent::ENTER);
    stage().textInput("more");
    EXPECT_EQ(first->text(), "one\rmore");
    EXPECT_EQ(first->numLines(), 2);
}

TEST_F(TextFieldTest, PressingPlacesTheCaretAndDraggingSelects) {
    auto t = addInput("box", 20, 20);
    t->setText("ABCDEFGH");
    // One pixel inside the field's left edge, ahead of the first glyph's middle, so the caret goes
    // to 0. Dragging to 300, beyond the last glyph but still inside the field, selects up to 8.
    pressAt(21, 30);
    EXPECT_EQ(t->caretIndex(), 0);
    moveTo(300, 30);
    releaseAt(300, 30);
    EXPECT_EQ(t->selectionBeginIndex(), 0);
    EXPECT_EQ(t->selectionEndIndex(), 8);
    t->setDisplayAsPassword(true);
    EXPECT_EQ(t->text(), "ABCDEFGH") << "only the display hides the text";
}

TEST_F(TextFieldTest, LinesBreakAtEveryLineBreakAndWrapAtWords) {
    auto t = addField("lines", 0, 0);
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // A break belongs to the line it ends, \r\n counts as one break, a trailing break opens an
    // empty line, and empty text is still one line.
    const Case cases[] = {
        {"one line", {"one line"}},
        {"a\rb\nc", {"a\r", "b\n", "c"}},
        {"a\r\nb", {"a\r\n", "b"}},
        {"end\r", {"end\r", ""}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        t->setText(c.text);
        std::vector<std::string> lines;
        for (int i = 0; i < t->numLines(); ++i)
            lines.push_back(t->getLineText(i));
        EXPECT_EQ(lines, c.lines) << c.text;
    }

    t->setText("one two three four five six seven");
    // Measured before wrapping is turned on, while the text is one line. Squeezed into 1/2.5 of
    // that width it needs at least three.
    double oneLine = t->textWidth();
    t->setWordWrap(true);
    t->setWidth(oneLine / 2.5);
    ASSERT_GE(t->numLines(), 3);
    // The lines must cover the text without gaps or overlaps: each starts where the one before it
    // ended, and joined together they give the text back.
    int offset = 0;
    std::string joined;
    for (int i = 0; i < t->numLines(); ++i) {
        EXPECT_EQ(t->getLineOffset(i), offset);
        offset += t->getLineLength(i);
        joined += t->getLineText(i);
        EXPECT_NE(t->getLineText(i).front(), ' ') << "lines break after the spaces";
    }
    EXPECT_EQ(offset, t->length());
    EXPECT_EQ(joined, t->text());
    EXPECT_LT(t->textWidth(), oneLine / 2.5);
    // Valid line indexes stop at numLines() - 1.
    EXPECT_THROW(t->getLineOffset(t->numLines()), std::out_of_range);

    // Spaces that end a paragraph hang past the width: the last word keeps its line. Typed into
    // an input field they take their room, so the caret moves on with them.
    const std::string said = "Let us oblige him.";
    t->setWordWrap(false);
    t->setText(said);
    // Wide enough for the sentence and its margins, with far too little room left for 48 spaces.
    t->setWidth(t->textWidth() + 12);
    t->setWordWrap(true);
    t->setText(said + std::string(48, ' ') + "\r" + said + std::string(48, ' '));
    // The text holds two paragraphs, so two lines mean that neither of them wrapped.
    ASSERT_EQ(t->numLines(), 2);
    EXPECT_EQ(t->getLineText(1), said + std::string(48, ' '));
    t->setType(pf::TextFieldType::Input);
    t->setText(said + std::string(48, ' '));
    EXPECT_GT(t->numLines(), 1);
}

TEST_F(TextFieldTest, AutoSizeKeepsTheNamedEdge) {
    struct Case {
        TextFieldAutoSize mode;
        double keptLeft; // which edge stays: left 1, centre 0.5, right 0
    };
    for (auto [mode, keep] :
         {Case{TextFieldAutoSize::Left, 1}, Case{TextFieldAutoSize::Center, 0.5},
          Case{TextFieldAutoSize::Right, 0}}) {
        auto t = addField("auto", 200, 50);
        t->setAutoSize(mode);
        t->setText("short");
        // The point that must stay: x for left, x plus half the width for centre, x plus the whole
        // width for right. It is taken after the first text, so only the growth to the second is
        // judged.
        double anchor = t->x() + t->width() * (1 - keep);
        t->setText("a good deal longer");
        EXPECT_NEAR(t->width(), t->textWidth() + 4, 1);
        EXPECT_NEAR(t->x() + t->width() * (1 - keep), anchor, 1e-6) << int(mode);
        EXPECT_NEAR(t->height(), t->textHeight() + 4, 1);
        holder_->removeChild(t.get());
    }

    auto wrapped = addField("wrapped", 0, 0);
    wrapped->setWordWrap(true);
    wrapped->setAutoSize(TextFieldAutoSize::Left);
    wrapped->setWidth(120);
    wrapped->setText("word");
    double oneLine = wrapped->height();
    wrapped->setText("word word word word word word");
    // With wrapping on, the width that was set holds and the height alone follows the text.
    EXPECT_EQ(wrapped->width(), 120);
    EXPECT_GT(wrapped->height(), 2 * oneLine);

    auto fixed = addField("fixed", 0, 0);
    fixed->setText("a long text that does not fit in the default box");
    // Without auto-sizing the box keeps its default 100 by 100, however long the text.
    EXPECT_EQ(fixed->width(), 100);
    EXPECT_EQ(fixed->height(), 100);
}

TEST_F(TextFieldTest, RangedFormatsAreKeptPerCharacter) {
    auto t = addField("styled", 0, 0);
    t->setText("plain bold");
    TextFormat bold;
    bold.bold = true;
    bold.color = 0xFF0000u;
    // Characters 6 to 9, the second word, as the end is exclusive. Just the two members set in the
    // format are changed.
    t->setTextFormat(bold, 6, 10);
    EXPECT_EQ(t->getTextFormat(6, 10).bold, true);
    EXPECT_EQ(t->getTextFormat(0, 5).bold, false);
    EXPECT_EQ(t->getTextFormat().bold, std::nullopt) << "mixed over the whole text";
    EXPECT_EQ(t->getTextFormat().font, "Aldrich") << "shared by all";
    EXPECT_EQ(t->getTextFormat(7).color, 0xFF0000u);

    TextFormat centred;
    centred.align = TextFormatAlign::Center;
    t->setTextFormat(centred, 8, 9);
    EXPECT_EQ(t->getTextFormat().align, TextFormatAlign::Center) << "the whole paragraph";

    t->setText("fresh");
    EXPECT_EQ(t->getTextFormat().bold, false) << "new text takes the default format";
    // Colours the text already there and also what is appended later: index 5 is the added mark.
    t->setTextColor(0x00FF00);
    EXPECT_EQ(t->getTextFormat().color, 0x00FF00u);
    t->appendText("!");
    EXPECT_EQ(t->getTextFormat(5).color, 0x00FF00u);
}

TEST_F(TextFieldTest, TheTwoFontsAreRegistered) {
    auto t = addField("fonts", 0, 0);
    t->setText("Vocabulary 123");
    std::map<std::string, double> widths;
    for (const char* face : {"Aldrich", "Audiowide", "DejaVu Sans"}) {
        // A face whose file is missing is drawn in DejaVu Sans, so its width would equal that
        // one's and the comparison below would fail.
        t->setTextFormat(sized(face, 40));
        widths[face] = t->textWidth();
    }
    EXPECT_NE(widths["Aldrich"], widths["DejaVu Sans"]) << "no font files? run scripts/setup";
    EXPECT_NE(widths["Audiowide"], widths["DejaVu Sans"]);
    EXPECT_NE(widths["Aldrich"], widths["Audiowide"]);
}

TEST_F(TextFieldTest, OnlyTheGamesFontsAreDrawn) {
    const struct {
        const char* face;
        const char* drawn;
    } cases[] = {
        {"Aldrich", "Aldrich"},         {"AUDIOWIDE", "Audiowide"},
        {"dejavu sans", "DejaVu Sans"}, {"", "DejaVu Sans"},
        {"Times New Roman", "Aldrich"}, {"Audiowide, Comic Sans", "Aldrich"},
    };
    // Case does not matter, and a name is taken whole: the list that starts with Audiowide is not
    // split, counts as unknown and gives Aldrich. An empty name gives DejaVu Sans.
    for (const auto& c : cases)
        EXPECT_EQ(pf::resolveFontFamily(c.face), c.drawn) << c.face;
}

TEST_F(TextFieldTest, AnySizeLaysOutAndFontCachesStayBounded) {
    auto t = addField("sizes", 0, 0);
    t->setText("Size");
    for (double size : {std::numeric_limits<double>::infinity(), -1e300, std::nan(""), 1e300}) {
        TextFormat f = sized("Aldrich", size);
        // The letter spacing takes the same extreme, so infinity, NaN and 1e300 reach the layout
        // in two ways. A width that is finite and above 0 shows that both were brought into range.
        f.letterSpacing = std::fabs(size);
        t->setTextFormat(f);
        EXPECT_TRUE(std::isfinite(t->textWidth())) << size;
        EXPECT_GT(t->textWidth(), 0) << size;
    }
    t->setTextFormat(sized("Audiowide", 20));
    const double before = t->textWidth();
    for (int i = 0; i < 300; ++i) {
        t->setTextFormat(sized("Audiowide", 10 + i * 0.1));
        // Asking for the width forces a layout, and with it a font of this size; the result is not
        // needed. The 300 sizes run from 10 to 39.9.
        t->textWidth();
        ASSERT_LE(pf::fontVariantsInUse(), pf::MAX_FONT_VARIANTS);
    }
    // Emptied caches measure as before.
    t->setTextFormat(sized("Audiowide", 20));
    EXPECT_EQ(t->textWidth(), before);
}

TEST(TextFontsTest, MissingFontFilesFallBackWithOneLineOnStderr) {
    // The threadsafe style runs the test program anew for the child, so fonts set up by an earlier
    // test are not in the way, and the folder changed there does not affect this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The folder must be set before the text context is made. The exit code carries the two
    // lookups back, and the anchored pattern demands this one line and nothing else on stderr.
    EXPECT_EXIT(
        {
            pf::FileLoader::setDataFolder("/nonexistent-data-folder");
            pf::textContext();
            std::exit(pf::resolveFontFamily("Aldrich") == "DejaVu Sans" &&
                              pf::resolveFontFamily("Audiowide") == "DejaVu Sans"
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0),
        "^fonts: Aldrich, Audiowide not found in /nonexistent-data-folder/fonts; using DejaVu "
        "Sans instead\n$");
}

struct HtmlCase {
    const char* html;
    const char* text;
    // A character to look at and what its format must hold.
    int index;
    // Only the members set here are compared; an empty format leaves the text as the sole check.
    TextFormat expected;
};

TextFormat with(auto setter) {
    TextFormat f;
    // The setter has to take its argument by reference, or its changes would be lost in a copy.
    setter(f);
    return f;
}

TEST(HtmlTextTest, ReadsTheSubset) {
    // The base size is 12. A size with a plus sign adds to it, 12 + 4 = 16; infinity and NaN fall
    // back to it; the rest are held between 1 and 256.
    TextFormat base = TextFormat::defaults();
    // Paragraphs and list items are parted by \r, with none after the last. Unknown tags vanish
    // while their text stays, and a tag left open lasts to the end.
    const HtmlCase cases[] = {
        {"<b>bold</b> plain", "bold plain", 0, with([](auto& f) { f.bold = true; })},
        {"<b>bold</b> plain", "bold plain", 5, with([](auto& f) { f.bold = false; })},
        {"<i><u>iu</u></i>", "iu", 1, with([](auto& f) { f.italic = f.underline = true; })},
        {"<p align=\"center\">a</p><p>b</p>", "a\rb", 0,
         with([](auto& f) { f.align = TextFormatAlign::Center; })},
        {"<P ALIGN='right'>a</P><p>b</p>", "a\rb", 2,
         with([](auto& f) { f.align = TextFormatAlign::Left; })},
        {"x<br>y<br/>z", "x\ry\rz", 0, {}},
        {"<font color=\"#FF8000\" size=\"20\" face=\"Audiowide\">f</font>", "f", 0,
         with([](auto& f) {
             f.color = 0xFF8000u;
             f.size = 20.0;
             f.font = "Audiowide";
         })},
        {"<font size=\"+4\">r</font>", "r", 0, with([](auto& f) { f.size = 16.0; })},
        // Sizes from outside stay drawable.
        {"<font size=\"inf\">r</font>", "r", 0, with([](auto& f) { f.size = 12.0; })},
        {"<font size=\"nan\">r</font>", "r", 0, with([](auto& f) { f.size = 12.0; })},
        {"<font size=\"1e9\">r</font>", "r", 0, with([](auto& f) { f.size = 256.0; })},
        {"<font size=\"+1e308\">r</font>", "r", 0, with([](auto& f) { f.size = 256.0; })},
        {"<font size=\"0.01\">r</font>", "r", 0, with([](auto& f) { f.size = 1.0; })},
        {"<a href=\"event:x:y\">l</a>k", "lk", 0, with([](auto& f) { f.url = "event:x:y"; })},
        {"<a href=\"event:x:y\">l</a>k", "lk", 1, with([](auto& f) { f.url = ""; })},
        {"<li>one</li><li>two</li>", "one\rtwo", 4, with([](auto& f) { f.bullet = true; })},
        {"<span class=\"c\">s</span>", "s", 0, {}},
        {"<unknown>kept</unknown><img src=\"x.png\"><script>code</script>", "keptcode", 0, {}},
        {"&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&nbsp;", "&<>\"'AB\u00A0", 0, {}},
        {"a &bogus; b & c", "a &bogus; b & c", 0, {}},
        {"</b>stray<!-- note -->", "stray", 0, with([](auto& f) { f.bold = false; })},
        {"<b>open", "open", 0, with([](auto& f) { f.bold = true; })},
        {"1 < 2", "1 < 2", 0, {}},
    };
    for (const auto& c : cases) {
        auto spans = pf::parseHtmlText(c.html, base);
        std::string text;
        TextFormat at;
        for (const auto& s : spans) {
            // Finds the span that covers the index, counted in bytes. For "bold plain" and index
            // 5, 4 bytes have been gathered when the span of 6 arrives, and 4 <= 5 < 10 picks it.
            // An index that no span covers leaves the format empty.
            if (static_cast<int>(text.size()) <= c.index &&
                c.index < static_cast<int>(text.size() + s.text.size())) {
                at = s.format;
            }
            text += s.text;
        }
        EXPECT_EQ(text, c.text) << c.html;
        // Merging the expected members into the found format must change nothing, which holds only
        // if it has those values already.
        EXPECT_EQ(at.mergedWith(c.expected), at) << c.html << " at " << c.index;
    }
}

TEST_F(TextFieldTest, HtmlTextReadsBackWhatWasSet) {
    auto t = addField("html", 0, 0);
    t->setHtmlText("<p align=\"right\"><b>Bold</b> and <a href=\"event:go\">a &amp; link</a></p>"
                   "<li><font color=\"#00FF00\">item</font></li>");
    auto copy = addField("copy", 0, 0);
    // Compares what the two fields hold and not the markup, which may be written differently from
    // what was set.
    copy->setHtmlText(t->htmlText());
    EXPECT_EQ(copy->text(), t->text());
    EXPECT_EQ(copy->text(), "Bold and a & link\ritem");
    // With equal texts, one index means the same character in both fields, so the formats can be
    // compared one by one.
    for (int i = 0; i < t->length(); ++i) {
        EXPECT_EQ(copy->getTextFormat(i), t->getTextFormat(i)) << i;
    }
}

} // namespace
} // namespace vz::test
