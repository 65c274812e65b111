// The editor view through Qt's accessibility interfaces: its text interface (caret, text,
// selection), the texts that tell the caret's place in every edit format, and the events of
// a caret move.

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "view/view_accessible.h"
#include "view_fixture.h"

namespace norvia::test {
namespace {

std::string utf8(const QString& text) { return text.toStdString(); }
std::string utf8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }

/// What an assistive technology is told: each event of the views, with the view's
/// description at that moment.
struct Told {
    QAccessible::Event type;
    // The cursor position that a caret move event carries, or -1 for an event of another type.
    int caret;
    std::string description;
};
// Where recordEvent puts its records. It points at the local list of the running movesTold and is
// null at other times, so events that arrive outside a recorded run are dropped.
std::vector<Told>* told = nullptr;

// Qt takes the update handler as a plain function pointer, which can hold no state, so the list is
// reached through `told`.
void recordEvent(QAccessibleEvent* event)
{
    if (!told || !qobject_cast<CNorviaView*>(event->object()))
        return;
    // The cast holds only for TextCaretMoved, whose events are of the cursor class, so the type is
    // tested before it.
    const int caret = event->type() == QAccessible::TextCaretMoved
                          ? static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition()
                          : -1;
    // The description is read here, while the event is being delivered. Read after the run, it
    // would be that of the last caret position for each record.
    told->push_back({event->type(), caret, utf8(event->accessibleInterface()->text(QAccessible::Description))});
}

/// Switches accessibility on or off, as the platform does when an assistive technology comes
/// or goes.
void setAccessibilityActive(bool active)
{
    // A platform integration may have no accessibility object; then nothing is switched.
    if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
        platform->setActive(active);
}

class ViewAccessibleTest : public ViewFixture {
protected:
    void SetUp() override
    {
        // The installation runs before each test, ahead of the first query for an interface, since
        // the tests count on Qt answering that query with a ViewAccessible.
        ViewFixture::SetUp();
        installViewAccessibility();
    }
    // Asks Qt on each call instead of keeping the pointer: open() replaces the view, and the
    // interface of a destroyed view goes with it.
    QAccessibleInterface* accessible() const { return QAccessible::queryAccessibleInterface(view.get()); }
    QAccessibleTextInterface* textOf() const { return accessible()->textInterface(); }
    std::string announced(CaretTelling telling = CaretTelling::Character) const
    {
        return utf8(caretAnnouncement(*view, telling));
    }
    using Moves = std::vector<std::pair<int, std::string>>;
    /// The caret moves by `keys` with accessibility active or not: the caret offset of each
    /// caret event and the description that the change event after it tells.
    Moves movesTold(bool active, std::initializer_list<int> keys)
    {
        std::vector<Told> events;
        told = &events;
        // The handler is global to the process, so the previous one is kept and put back below. It
        // is in place before accessibility is switched on, so that no move goes unrecorded.
        const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordEvent);
        setAccessibilityActive(active);
        for (const int key : keys)
            view->moveCaret(key, false, false, false);
        // Switched off again before the handler goes back, so that later tests start inactive.
        // `told` is cleared last, because `events` dies with this call.
        setAccessibilityActive(false);
        QAccessible::installUpdateHandler(previous);
        told = nullptr;
        Moves moves;
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (events[i].type != QAccessible::TextCaretMoved)
                continue;
            // Only the event directly after the caret move counts as its description. A missing
            // one, or another event in between, gives the placeholder text, which makes the
            // comparison fail with a readable message.
            const bool described = i + 1 < events.size() && events[i + 1].type == QAccessible::DescriptionChanged;
            moves.emplace_back(events[i].caret, described ? events[i + 1].description : "(no description event)");
        }
        return moves;
    }
    // The text at `offset`, with its bounds written to `start` and `end`. Bounds are half-open: a
    // one-unit character at 5 gives (5, 6).
    std::string at(int offset, QAccessible::TextBoundaryType type, int& start, int& end) const
    {
        return utf8(textOf()->textAtOffset(offset, type, &start, &end));
    }
};

TEST_F(ViewAccessibleTest, TheViewIsAnEditableTextWithATextInterface)
{
    open("abc", ReadFormat::Utf8, EditFormat::Text);
    QAccessibleInterface* iface = accessible();
    ASSERT_NE(iface, nullptr);
    EXPECT_NE(dynamic_cast<ViewAccessible*>(iface), nullptr);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_EQ(utf8(iface->text(QAccessible::Name)), "Editor");
    ASSERT_NE(iface->textInterface(), nullptr);
    EXPECT_EQ(iface->textInterface()->characterCount(), 3);
    EXPECT_TRUE(iface->state().editable);
    EXPECT_TRUE(iface->state().multiLine);
}

struct TellingCase {
    const char* name;
    std::string bytes;
    ReadFormat read;
    EditFormat edit;
    // A character index, whatever the edit format; the offset in the expected text counts the
    // units of the format instead.
    int caret;
    CaretTelling telling;
    const char* expected;
};

TEST_F(ViewAccessibleTest, CaretTextsOfEveryEditFormat)
{
    // The euro sign is character 31 and starts at byte 31, hex 1F. It takes three bytes, so the
    // "y" after it is character 32 but byte 34, hex 22.
    const std::string euroAt31 = std::string(31, 'x') + "\xE2\x82\xAC" + "y";
    const std::string clef = "a\xF0\x9D\x84\x9E"
                             "b"; // U+1D11E, two UTF-16 words
    // Offsets are told in hex and in the grid's own units. For the clef string, the "b" is
    // character 2: the UTF-16 grid tells 3, as "a" takes one word and the clef two. In the UTF-8
    // grid of a UTF-16 document, the "A" after a euro sign is at 3, the length of the sign in
    // UTF-8, not at 2, its length in the document. Grids tell an offset even when asked for the
    // line, while the text formats count lines from 1.
    const TellingCase cases[] = {
        {"Binary: byte offset, bytes and name", euroAt31, ReadFormat::Utf8, EditFormat::Binary, 31, CaretTelling::Character,
         "offset 1F, E2 82 AC, U+20AC EURO SIGN"},
        {"Binary: the byte offset after a long character", euroAt31, ReadFormat::Utf8, EditFormat::Binary, 32, CaretTelling::Character,
         "offset 22, 79, U+0079 LATIN SMALL LETTER Y"},
        {"Binary over a code page", "A\xE9", ReadFormat::Codepage, EditFormat::Binary, 1, CaretTelling::Character,
         "offset 1, E9, U+00E9 LATIN SMALL LETTER E WITH ACUTE"},
        {"UTF-8 grid", euroAt31, ReadFormat::Utf8, EditFormat::Utf8, 31, CaretTelling::Line,
         "offset 1F, E2 82 AC, U+20AC EURO SIGN"},
        {"UTF-8 grid of a UTF-16 document", hexBytes("AC20 4100"), ReadFormat::Utf16, EditFormat::Utf8, 1, CaretTelling::Character,
         "offset 3, 41, U+0041 LATIN CAPITAL LETTER A"},
        {"UTF-16 grid: words", clef, ReadFormat::Utf8, EditFormat::Utf16, 1, CaretTelling::Character,
         "offset 1, D834 DD1E, U+1D11E MUSICAL SYMBOL G CLEF"},
        {"UTF-16 grid: word offset after a pair", clef, ReadFormat::Utf8, EditFormat::Utf16, 2, CaretTelling::Character,
         "offset 3, 0062, U+0062 LATIN SMALL LETTER B"},
        {"UTF-32 grid", clef, ReadFormat::Utf8, EditFormat::Utf32, 1, CaretTelling::Character,
         "offset 1, 0001D11E, U+1D11E MUSICAL SYMBOL G CLEF"},
        {"grid at the end", "ab", ReadFormat::Utf8, EditFormat::Binary, 2, CaretTelling::Character, "offset 2, end of document"},
        {"Text: the character", "a\xE2\x82\xAC", ReadFormat::Utf8, EditFormat::Text, 1, CaretTelling::Character,
         "\xE2\x82\xAC, U+20AC EURO SIGN"},
        {"Text: a line break is told by name", "a\nb", ReadFormat::Utf8, EditFormat::Text, 1, CaretTelling::Character,
         "U+000A LINE FEED (LF)"},
        {"Text: the line, without its break", "one\ntwo words\nthree", ReadFormat::Utf8, EditFormat::Text, 6, CaretTelling::Line,
         "line 2: two words"},
        {"Text with Markup: a blank line", "one\n\nthree", ReadFormat::Utf8, EditFormat::TextMarkup, 4, CaretTelling::Line,
         "line 2: blank"},
        {"Text: at the end", "ab", ReadFormat::Utf8, EditFormat::Text, 2, CaretTelling::Character, "end of document"},
        {"Text with Markup over UTF-16", hexBytes("4100 3DD8"), ReadFormat::Utf16, EditFormat::TextMarkup, 0, CaretTelling::Character,
         "A, U+0041 LATIN CAPITAL LETTER A"},
    };
    for (const TellingCase& c : cases) {
        open(c.bytes, c.read, c.edit);
        // Caret and anchor are equal, so no case has a selection.
        setCaret(c.caret, c.caret);
        EXPECT_EQ(announced(c.telling), c.expected) << c.name;
    }
}

TEST_F(ViewAccessibleTest, TheDescriptionFollowsTheEditFormat)
{
    open("a\xE2\x82\xAC", ReadFormat::Utf8, EditFormat::Text);
    setCaret(1, 1);
    EXPECT_EQ(utf8(accessible()->text(QAccessible::Description)), "line 1: a\xE2\x82\xAC");
    // The caret stays on character 1 while the format changes, so the same interface query must
    // now answer in the manner of a grid: an offset in words instead of a line.
    view->onEditFormat(EditFormat::Utf16);
    EXPECT_EQ(utf8(accessible()->text(QAccessible::Description)), "offset 1, 20AC, U+20AC EURO SIGN");
}

TEST_F(ViewAccessibleTest, AnUnassignedCodePointHasNoName)
{
    // U+0378 is unassigned in Unicode. The text must end after the number, without a trailing
    // space or a substitute name.
    EXPECT_EQ(utf8(codePointAnnouncement(0x0378)), "U+0378");
    EXPECT_EQ(utf8(codePointAnnouncement(0x41)), "U+0041 LATIN CAPITAL LETTER A");
}

TEST_F(ViewAccessibleTest, TextFormatsCountUtf16UnitsAroundTheCaret)
{
    // "ab\n", then a G clef (two units) and "cd": the caret on "c" is at unit 6.
    open("ab\n\xF0\x9D\x84\x9E"
         "cd",
         ReadFormat::Utf8, EditFormat::Text);
    // Character 4 is the "c". Before it lie "a", "b" and the line break, one unit each, and the
    // clef with two, so the interface reports position 5. The whole text has 4 + 2 + 1 = 7 units,
    // although it has 6 characters.
    setCaret(4, 4);
    QAccessibleTextInterface* text = textOf();
    EXPECT_EQ(text->characterCount(), 7);
    EXPECT_EQ(text->cursorPosition(), 5);
    EXPECT_EQ(utf8(text->text(0, 3)), "ab\n");
    int start = 0;
    int end = 0;
    EXPECT_EQ(at(5, QAccessible::CharBoundary, start, end), "c");
    EXPECT_EQ(std::pair(start, end), std::pair(5, 6));
    // Offset 4 falls between the halves of the pair at units 3 and 4. The answer widens to the
    // whole character, so that no lone surrogate is handed out.
    EXPECT_EQ(at(4, QAccessible::CharBoundary, start, end), "\xF0\x9D\x84\x9E") << "the low surrogate's character";
    EXPECT_EQ(std::pair(start, end), std::pair(3, 5));
    EXPECT_EQ(at(5, QAccessible::LineBoundary, start, end), "\xF0\x9D\x84\x9E"
                                                            "cd");
    EXPECT_EQ(std::pair(start, end), std::pair(3, 7));
    EXPECT_EQ(at(1, QAccessible::LineBoundary, start, end), "ab\n");
    EXPECT_EQ(utf8(text->textBeforeOffset(5, QAccessible::LineBoundary, &start, &end)), "ab\n");
    EXPECT_EQ(utf8(text->textAfterOffset(1, QAccessible::LineBoundary, &start, &end)), "\xF0\x9D\x84\x9E"
                                                                                       "cd");
    // Offset 5 is already on the last line, so there is no line after it and the text is empty.
    EXPECT_EQ(utf8(text->textAfterOffset(5, QAccessible::LineBoundary, &start, &end)), "");
    EXPECT_EQ(at(7, QAccessible::CharBoundary, start, end), "") << "no character at the end";
    EXPECT_EQ(std::pair(start, end), std::pair(7, 7));
    // The end offset belongs to no character, but it does belong to a line: the text has no final
    // break, so the last line, units 3 to 7, is returned.
    EXPECT_EQ(at(7, QAccessible::LineBoundary, start, end), "\xF0\x9D\x84\x9E"
                                                            "cd")
        << "the last line";
}

TEST_F(ViewAccessibleTest, AfterAFinalLineBreakTheEndIsAnEmptyLine)
{
    for (const EditFormat format : {EditFormat::Text, EditFormat::Binary}) {
        open("ab\n", ReadFormat::Utf8, format);
        int start = 0;
        int end = 0;
        EXPECT_EQ(at(3, QAccessible::CharBoundary, start, end), "") << static_cast<int>(format);
        EXPECT_EQ(std::pair(start, end), std::pair(3, 3));
    }
    // Opened again in the Text format, as the loop ends with Binary, where lines are rows of
    // cells. Here offset 3 lies after the break, on a line of its own, so the answer is the empty
    // range (3, 3) and not "ab\n".
    open("ab\n", ReadFormat::Utf8, EditFormat::Text);
    int start = 0;
    int end = 0;
    EXPECT_EQ(at(3, QAccessible::LineBoundary, start, end), "");
    EXPECT_EQ(std::pair(start, end), std::pair(3, 3));
}

TEST_F(ViewAccessibleTest, WordsOfALine)
{
    open("first line\nhello wide world", ReadFormat::Utf8, EditFormat::Text);
    int start = 0;
    int end = 0;
    // The first line takes units 0 to 10 with its break, so "hello" starts at 11, the space is at
    // 16 and "wide" covers 17 to 21. Offset 19 is inside that word and still yields all of it.
    EXPECT_EQ(at(19, QAccessible::WordBoundary, start, end), "wide");
    EXPECT_EQ(std::pair(start, end), std::pair(17, 21));
    EXPECT_EQ(at(11, QAccessible::WordBoundary, start, end), "hello");
    // The stretch between two words is a segment of its own, so what follows "hello" is the space
    // and not "wide".
    EXPECT_EQ(utf8(textOf()->textAfterOffset(11, QAccessible::WordBoundary, &start, &end)), " ");
}

TEST_F(ViewAccessibleTest, GridsCountCharactersAndTheirLinesAreRows)
{
    open(std::string(20, 'x') + "\xE2\x82\xAC" + "y", ReadFormat::Utf8, EditFormat::Utf8, QSize(200, 200));
    setCaret(21, 21);
    QAccessibleTextInterface* text = textOf();
    // Twenty "x", the euro sign and "y" make 22 characters, although the grid shows 24 bytes.
    // Offsets here are character indexes, so the caret on "y" is 21.
    EXPECT_EQ(text->characterCount(), 22);
    EXPECT_EQ(text->cursorPosition(), 21);
    EXPECT_EQ(utf8(text->text(19, 22)), "x\xE2\x82\xAC"
                                        "y");
    const int columns = view->tables().columns;
    ASSERT_GT(columns, 0);
    // With fewer than 20 columns the first row holds only "x", one cell per character, and ends
    // because of the width. Its character range is then exactly the column count.
    ASSERT_LT(columns, 20);
    int start = 0;
    int end = 0;
    at(0, QAccessible::LineBoundary, start, end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, columns));
    EXPECT_EQ(at(20, QAccessible::CharBoundary, start, end), "\xE2\x82\xAC");
}

TEST_F(ViewAccessibleTest, SelectionIsReadAndSet)
{
    open("ab\ncdef", ReadFormat::Utf8, EditFormat::Text);
    // The caret is ahead of the anchor here; the interface must still report the selection in
    // ascending order, as (1, 5). Each character is one unit, so offsets and character indexes
    // agree.
    setCaret(5, 1);
    QAccessibleTextInterface* text = textOf();
    ASSERT_EQ(text->selectionCount(), 1);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 5));

    // The first offset becomes the anchor and the second the caret, even when they run backwards:
    // 6 and 3 must not be sorted.
    text->setSelection(0, 6, 3);
    EXPECT_EQ(doc.anchorChar(), 6);
    EXPECT_EQ(doc.caretChar(), 3);
    // Setting the cursor moves the anchor along, which leaves no selection behind.
    text->setCursorPosition(4);
    EXPECT_EQ(doc.caretChar(), 4);
    EXPECT_EQ(doc.anchorChar(), 4);
    EXPECT_EQ(text->selectionCount(), 0);
}

TEST_F(ViewAccessibleTest, EveryCaretMoveIsToldWhileAccessibilityIsActive)
{
    open("one\ntwo", ReadFormat::Utf8, EditFormat::Text);
    setCaret(0, 0);
    // The first move onto a line tells the line; a move along it, the character.
    EXPECT_EQ(movesTold(true, {kNavRight, kNavDown}), (Moves{{1, "line 1: one"}, {5, "line 2: two"}}));
    // The move itself still happens: it takes the caret from 5 to 6 without an event.
    EXPECT_EQ(movesTold(false, {kNavRight}), Moves{}) << "nothing listens";
    EXPECT_EQ(movesTold(true, {kNavLeft}), (Moves{{5, "w, U+0077 LATIN SMALL LETTER W"}}));
}

TEST_F(ViewAccessibleTest, GridsTellTheOffsetOnEveryMove)
{
    open("a\xE2\x82\xAC", ReadFormat::Utf8, EditFormat::Binary);
    // Four moves from byte 0 cross the three bytes of the euro sign and reach the end at byte 4.
    // The caret offset stays 1 for three of them, yet each must give an event of its own, since
    // only the told byte offset changes.
    setCaret(0, 0);
    // Each byte of a character is a cell of its own.
    EXPECT_EQ(movesTold(true, {kNavRight, kNavRight, kNavRight, kNavRight}),
              (Moves{{1, "offset 1, E2 82 AC, U+20AC EURO SIGN"},
                     {1, "offset 2, E2 82 AC, U+20AC EURO SIGN"},
                     {1, "offset 3, E2 82 AC, U+20AC EURO SIGN"},
                     {2, "offset 4, end of document"}}));
}

} // namespace
} // namespace norvia::test
