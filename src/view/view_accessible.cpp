/*
 * Answers Qt's accessibility queries about an editor view from its document and layout tables,
 * keeping between calls just the line told last and how to tell the caret's place.
 * installViewAccessibility() has to run first: it registers the factory that makes the
 * ViewAccessible objects and sets the listening flag, without which notifications stop at once. A
 * caret move then goes from notifyViewCaretMoved() to caretMoved(), whose events lead clients back
 * to text() and so to caretAnnouncement(). Offsets that come in become character indexes in
 * charAtOffset() and go out through offsetOfChar(), while the queries by character, word or line
 * rest on boundsAt().
 */
#include "view/view_accessible.h"

#include <QAccessible>
#include <QTextBoundaryFinder>

#include <algorithm>

#include "charinfo/char_database.h"
#include "document/norvia_doc.h"
#include "language/language_table.h"
#include "view/edit_format.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

/// The most units a line's announcement or one text() read gives: a line of a file without
/// line breaks may be the whole file.
constexpr int64_t kMaxToldUnits = 4096;
// The cap of one text() read, 1,048,576 offsets. The smaller limit above also bounds how far
// boundsAt() looks for a word on either side of an offset.
constexpr int64_t kMaxTextUnits = 1 << 20;

void appendCodePoint(std::u16string& out, uint32_t c)
{
    // 0xD7C0 is 0xD800 - (0x10000 >> 10), so one addition both takes off 0x10000 and sets the high
    // surrogate's mark. U+1F600 gives 0xD7C0 + 0x7D = 0xD83D, then 0xDC00 | 0x200 = 0xDE00.
    if (c >= 0x10000 && c <= 0x10FFFF) {
        out.push_back(static_cast<char16_t>(0xD7C0 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

/// The units of character `ch` in the grid's own hex form, separated by blanks.
std::u16string unitsInHex(const CNorviaView& view, int64_t ch)
{
    const ViewLayout& tables = view.tables();
    const CNorviaDoc& doc = view.document();
    std::u16string out;
    const auto add = [&out](uint64_t value, int digits) {
        if (!out.empty())
            out.push_back(u' ');
        out += hexNumber(value, digits);
    };
    switch (view.editFormat()) {
    case EditFormat::Binary: {
        int64_t length = 0;
        int64_t offset = 0;
        doc.charSpan(ch, length, offset);
        for (int64_t i = 0; i < length; ++i)
            add(doc.byteAt(offset + i), 2);
        break;
    }
    case EditFormat::Utf8: {
        const auto [first, count] = tables.charToUnits(ch);
        // The cast to uint8_t matters where the element is a signed char: a byte such as 0xE2
        // would otherwise be sign-extended when widened to the 64-bit argument.
        for (int64_t i = first; i < first + count; ++i)
            add(static_cast<uint8_t>(tables.utf8Bytes[static_cast<std::size_t>(i)]), 2);
        break;
    }
    case EditFormat::Utf16: {
        const auto [first, count] = tables.charToUnits(ch);
        for (int64_t i = first; i < first + count; ++i)
            add(tables.utf16Text[static_cast<std::size_t>(i)], 4);
        break;
    }
    default:
        add(tables.utf32Chars[static_cast<std::size_t>(ch)], 8);
        break;
    }
    return out;
}

/// The byte where character `ch` starts (the stream's length from the end on).
int64_t byteOffsetOf(const CNorviaDoc& doc, int64_t ch)
{
    if (ch >= doc.charCount())
        return doc.byteLength();
    int64_t length = 0;
    int64_t offset = 0;
    doc.charSpan(std::max<int64_t>(ch, 0), length, offset);
    return std::max<int64_t>(offset, 0);
}

/// The offset of the unit under the caret in the grid's units (bytes in Binary): the first
/// unit of its character and, in a character of several units, the unit of its hex digit.
int64_t caretOffsetIn(const CNorviaView& view)
{
    const int64_t caret = view.document().caretChar();
    const int64_t first = view.editFormat() == EditFormat::Binary ? byteOffsetOf(view.document(), caret)
                                                                  : std::max<int64_t>(view.tables().charToUnits(caret).first, 0);
    // The integer division turns a hex digit into a unit: with two digits per unit, digit 3 of a
    // character that starts at offset 16 gives 16 + 3 / 2 = 17.
    return first + view.caretDigit() / digitsPerUnit(view.editFormat());
}

/// The cell of a grid where character `ch` starts, and the character of a cell.
int64_t cellOfChar(const CNorviaView& view, int64_t ch)
{
    switch (view.editFormat()) {
    case EditFormat::Binary: return byteOffsetOf(view.document(), ch);
    case EditFormat::Utf16: return std::max<int64_t>(view.tables().charToUnits(ch).first, 0);
    default: return ch;
    }
}

// A cell at or past the end gives the character count, so boundsAt() can ask for the exclusive end
// of a last row that is only partly filled.
int64_t charOfCell(const CNorviaView& view, int64_t cell)
{
    const int64_t count = view.document().charCount();
    switch (view.editFormat()) {
    case EditFormat::Binary:
        return cell >= view.document().byteLength() ? count : view.document().charFromByte(cell);
    case EditFormat::Utf16:
        return cell >= static_cast<int64_t>(view.tables().utf16Text.size()) ? count : view.tables().unitToCharIndex(cell);
    default: return std::min(cell, count);
    }
}

QString fromUnits(const std::u16string& units) { return QString::fromStdU16String(units); }

} // namespace

std::u16string codePointAnnouncement(uint32_t codePoint)
{
    std::u16string text = u"U+" + hexNumber(codePoint, 4);
    const int record = FindCharRecord(static_cast<int32_t>(codePoint));
    // A code point without a record is told by its number alone.
    if (record == kNoRecord)
        return text;
    std::u16string name = latin1ToUtf16(CharRecords[record].name);
    // Only the ASCII letters are raised; other Latin-1 letters in a name stay as they are.
    for (char16_t& c : name)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return name.empty() ? text : text + u' ' + name;
}

std::u16string caretAnnouncement(const CNorviaView& view, CaretTelling telling)
{
    const CNorviaDoc& doc = view.document();
    const ViewLayout& tables = view.tables();
    const int64_t caret = doc.caretChar();
    // Also true in an empty document, where caret 0 is not below the count of 0. No character may
    // be read at the caret then.
    const bool atEnd = caret < 0 || caret >= doc.charCount();
    // The byte formats ignore `telling`. The end is told apart first because it has an offset but
    // no units or code point.
    if (isByteFormat(view.editFormat())) {
        const std::u16string offset = hexNumber(caretOffsetIn(view), 1);
        if (atEnd)
            return languageTextWith("A11Y_OFFSET_END", {offset});
        return languageTextWith("A11Y_OFFSET", {offset, unitsInHex(view, caret), codePointAnnouncement(doc.codePointAt(caret))});
    }
    const int64_t line = tables.lineOfChar(caret).first;
    // Comes before the test for the end, so that a caret behind the last character can still have
    // its line told, be it a blank one.
    if (telling == CaretTelling::Line) {
        const int64_t first = tables.lineRange(line).first;
        const int64_t end = std::min(tables.lineContentEnd(line), first + kMaxToldUnits);
        std::u16string content = tables.utf16Text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(end - first));
        if (content.empty())
            content = languageText("A11Y_BLANK_LINE");
        return languageTextWith("A11Y_LINE", {CNorviaView::formatNumber(line + 1), content});
    }
    if (atEnd)
        return languageText("A11Y_END");
    const uint32_t c = doc.codePointAt(caret);
    const std::u16string named = codePointAnnouncement(c);
    // A control character is told by number and name alone, without being put into the text
    // itself.
    if (isControlValue(c))
        return named;
    std::u16string shown;
    appendCodePoint(shown, c);
    return languageTextWith("A11Y_CHAR", {shown, named});
}

ViewAccessible::ViewAccessible(CNorviaView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

// The cast needs no check because the constructor takes nothing but a CNorviaView.
CNorviaView& ViewAccessible::view() const { return *static_cast<CNorviaView*>(widget()); }

void* ViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The text interface is a second base class, at another address within the object. The pointer
    // has to be converted before it becomes a void*, or the caller would use the wrong part of the
    // object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString ViewAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        // A name set on the widget wins over the general one from the language table.
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        return fromUnits(languageText("A11Y_EDITOR"));
    case QAccessible::Description:
    case QAccessible::Value:
        // Worked out anew at each query from the present caret; only the choice between line and
        // character dates from the last caretMoved().
        return fromUnits(caretAnnouncement(view(), telling_));
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State ViewAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.multiLine = true;
    s.focusable = true;
    s.selectableText = true;
    return s;
}

void ViewAccessible::caretMoved()
{
    CNorviaView& v = view();
    telling_ = CaretTelling::Character;
    int64_t line = -1;
    if (isTextFormat(v.editFormat())) {
        line = v.tables().lineOfChar(v.document().caretChar()).first;
        if (line != toldLine_)
            telling_ = CaretTelling::Line;
    }
    toldLine_ = line;
    QAccessibleTextCursorEvent moved(&v, cursorPosition());
    QAccessible::updateAccessibility(&moved);
    QAccessibleEvent told(&v, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&told);
}

// In a text format this is the first unit of the character; in a grid, offsets and character
// indexes are the same. The count itself is allowed and stands for the end.
int64_t ViewAccessible::offsetOfChar(int64_t ch) const
{
    const CNorviaView& v = view();
    const int64_t count = v.document().charCount();
    ch = std::clamp<int64_t>(ch, 0, count);
    if (!isTextFormat(v.editFormat()))
        return ch;
    return std::max<int64_t>(v.tables().charToUnits(ch).first, 0);
}

int64_t ViewAccessible::charAtOffset(int64_t offset) const
{
    const CNorviaView& v = view();
    const int64_t count = v.document().charCount();
    if (offset < 0)
        return 0;
    if (!isTextFormat(v.editFormat()))
        return std::min(offset, count);
    // The end is caught here, so the unit map is asked only for units that exist.
    if (offset >= v.tables().unitTextLength())
        return count;
    return v.tables().unitToCharIndex(offset);
}

int ViewAccessible::characterCount() const
{
    const CNorviaView& v = view();
    const int64_t n = isTextFormat(v.editFormat()) ? v.tables().unitTextLength() : v.document().charCount();
    // Qt's interface counts in int, so a longer text is reported as INT32_MAX long. text() and
    // boundsAt() clamp their offsets to this same count.
    return static_cast<int>(std::min<int64_t>(n, INT32_MAX));
}

int ViewAccessible::cursorPosition() const { return static_cast<int>(offsetOfChar(view().document().caretChar())); }

int ViewAccessible::selectionCount() const
{
    const CNorviaDoc& doc = view().document();
    return doc.caretChar() != doc.anchorChar() ? 1 : 0;
}

// Reports the offsets in ascending order whichever way the selection was made, and 0, 0 for an
// index other than 0 or when nothing is selected.
void ViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    const CNorviaDoc& doc = view().document();
    *startOffset = static_cast<int>(offsetOfChar(std::min(doc.caretChar(), doc.anchorChar())));
    *endOffset = static_cast<int>(offsetOfChar(std::max(doc.caretChar(), doc.anchorChar())));
}

void ViewAccessible::placeSelection(int64_t anchor, int64_t caret)
{
    CNorviaView& v = view();
    CNorviaDoc& doc = v.document();
    doc.setAnchorChar(anchor);
    doc.setCaretChar(caret);
    // A digit left from the old character could point past the units of the new one, as
    // caretOffsetIn() adds the digit's unit to the character's start.
    v.setCaretDigit(0);
    v.setAnchorDigit(0);
    v.scrollCaretIntoView(false);
    if (v.hasFocus())
        v.createCaret();
    else
        v.placeCaret();
    doc.UpdateAllViews(&v, kHintScrollToCaret);
}

void ViewAccessible::setCursorPosition(int position)
{
    const int64_t ch = charAtOffset(position);
    placeSelection(ch, ch);
}

void ViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The caret goes to endOffset, so an end before the start makes a backward selection. Other
    // indexes are ignored, as there is one selection at most.
    if (selectionIndex == 0)
        placeSelection(charAtOffset(startOffset), charAtOffset(endOffset));
}

// With a single selection to hold, adding one replaces it.
void ViewAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void ViewAccessible::removeSelection(int selectionIndex)
{
    // Moves the anchor to the caret, which itself stays on its character.
    if (selectionIndex == 0)
        setCursorPosition(cursorPosition());
}

QString ViewAccessible::text(int startOffset, int endOffset) const
{
    const CNorviaView& v = view();
    const int64_t count = characterCount();
    const int64_t first = std::clamp<int64_t>(startOffset, 0, count);
    // A negative end means the end of the text. An end before the start is raised to it and yields
    // an empty string.
    int64_t end = endOffset < 0 ? count : std::clamp<int64_t>(endOffset, first, count);
    end = std::min(end, first + kMaxTextUnits);
    if (isTextFormat(v.editFormat()))
        return fromUnits(v.tables().utf16Text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(end - first)));
    std::u16string out;
    // Offsets count characters here, so the result can be longer than end - first: a supplementary
    // code point adds two units.
    v.document().forEachCodePointIn(first, end, [&out](int64_t, uint32_t c, uint8_t) { appendCodePoint(out, c); });
    return fromUnits(out);
}

std::pair<int64_t, int64_t> ViewAccessible::boundsAt(int64_t offset, QAccessible::TextBoundaryType type) const
{
    const CNorviaView& v = view();
    const ViewLayout& tables = v.tables();
    const int64_t count = characterCount();
    if (type == QAccessible::NoBoundary)
        return {0, count};
    // At the end there is no character: the caret there is on the last line, or an empty one.
    offset = std::clamp<int64_t>(offset, 0, count);
    const int64_t ch = charAtOffset(offset);
    const bool atEnd = ch >= v.document().charCount();
    if (!isTextFormat(v.editFormat())) {
        // A grid has no words, so a word is a single character; at the end the range is empty.
        if (type == QAccessible::CharBoundary || type == QAccessible::WordBoundary)
            return {ch, atEnd ? ch : ch + 1};
        // A line is a row of the grid.
        const int64_t k = std::max(tables.columns, 1);
        // With 16 columns, cell 37 lies in row 2, which runs from cell 32 up to cell 48. The
        // std::max below keeps `ch` in the range even when it runs on into the next row, as a
        // character of several bytes can in Binary.
        const int64_t row = cellOfChar(v, ch) / k;
        return {charOfCell(v, row * k), std::max(charOfCell(v, (row + 1) * k), atEnd ? ch : ch + 1)};
    }
    const auto [unit, units] = tables.charToUnits(ch);
    if (type == QAccessible::CharBoundary || (atEnd && type == QAccessible::WordBoundary))
        return {unit, unit + units};
    const auto [line, lineUnit] = tables.lineOfChar(ch);
    const auto [first, lineUnits] = tables.lineRange(line);
    // Line, sentence and paragraph requests all get the whole line.
    if (type != QAccessible::WordBoundary)
        return {first, first + lineUnits};
    // A word: the boundaries around the offset within a window of its line.
    const int64_t from = std::max(first, offset - kMaxToldUnits);
    const int64_t to = std::min(first + lineUnits, offset + kMaxToldUnits);
    const QString part = fromUnits(tables.utf16Text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    // The finder works on positions within the window, so `from` is taken off before and added
    // back after. For "the cat" starting at unit 100, offset 105 is position 5; the boundaries 4
    // and 7 give [104, 107).
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, part);
    finder.setPosition(static_cast<int>(offset - from));
    const int start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    // Set again because toPreviousBoundary() may have moved the finder.
    finder.setPosition(static_cast<int>(offset - from));
    const int end = finder.toNextBoundary();
    // The finder returns -1 when it finds no boundary; the window's own edge then stands in.
    return {from + std::max(start, 0), from + (end < 0 ? part.size() : end)};
}

QString ViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                     int* endOffset) const
{
    const auto [first, end] = boundsAt(offset, boundaryType);
    *startOffset = static_cast<int>(first);
    *endOffset = static_cast<int>(end);
    return text(*startOffset, *endOffset);
}

QString ViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const
{
    // The piece before is the one that holds the offset just ahead of this piece's start. In "the
    // cat", offset 5 has its word at 4, so offset 3 is looked up and the blank between the words
    // is returned.
    const int64_t at = boundsAt(offset, boundaryType).first;
    if (at <= 0) {
        *startOffset = *endOffset = 0;
        return {};
    }
    return textAtOffset(static_cast<int>(at - 1), boundaryType, startOffset, endOffset);
}

QString ViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                        int* endOffset) const
{
    const int64_t end = boundsAt(offset, boundaryType).second;
    // With nothing behind this piece, both offsets are set to the end and the text is empty.
    if (end >= characterCount()) {
        *startOffset = *endOffset = characterCount();
        return {};
    }
    return textAtOffset(static_cast<int>(end), boundaryType, startOffset, endOffset);
}

QRect ViewAccessible::characterRect(int offset) const
{
    const CNorviaView& v = view();
    // A rectangle is given only for the character at the caret; other offsets get an empty one.
    if (charAtOffset(offset) != v.document().caretChar())
        return {};
    const QRect caret = v.caretRect();
    if (caret.isEmpty())
        return {};
    return {v.viewport()->mapToGlobal(caret.topLeft()), caret.size()};
}

int ViewAccessible::offsetAtPoint(const QPoint& point) const
{
    const CNorviaView& v = view();
    const HitResult hit = v.hitTest(v.viewport()->mapFromGlobal(point), false);
    // A point that hits no character gives -1.
    return hit.charIndex < 0 ? -1 : static_cast<int>(offsetOfChar(hit.charIndex));
}

// The view scrolls to what the caret shows; a substring alone does not move it.
void ViewAccessible::scrollToSubstring(int, int) {}

QString ViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = offset;
    *endOffset = offset + 1;
    return {};
}

namespace {

// Returning nullptr for other objects lets Qt go on to its other factories. Qt takes ownership of
// the interface returned.
QAccessibleInterface* viewAccessibleFactory(const QString&, QObject* object)
{
    if (auto* view = qobject_cast<CNorviaView*>(object))
        return new ViewAccessible(view);
    return nullptr;
}

/// Whether an assistive technology listens. The platform tells every change of that to the
/// observers of its activation, so a caret move asks only this flag.
class ActivityObserver : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override { listening = active; }
    bool listening = false;
};

ActivityObserver& activity()
{
    // Static, because Qt keeps the pointer given to it at installation and calls it on later
    // changes.
    static ActivityObserver observer;
    return observer;
}

} // namespace

void installViewAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(viewAccessibleFactory);
    // The observer hears only of later changes, so the present state is read here for a client
    // that is already active.
    activity().listening = QAccessible::isActive();
    QAccessible::installActivationObserver(&activity());
}

void notifyViewCaretMoved(CNorviaView& view)
{
    // Tested first because the query below would create an interface for a view that has none yet.
    if (!activity().listening)
        return;
    if (auto* ours = dynamic_cast<ViewAccessible*>(QAccessible::queryAccessibleInterface(&view)))
        ours->caretMoved();
}

} // namespace norvia
