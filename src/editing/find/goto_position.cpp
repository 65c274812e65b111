/*
 * Converts between the caret and the number of the Go To dialog, whose unit depends on the view's
 * edit format: bytes, words or lines. The two functions are inverses except that a caret inside a
 * unit comes back at the unit's first digit. Both must therefore agree on the digits per unit.
 */
#include "editing/find/goto_position.h"

#include <algorithm>

#include "document/norvia_doc.h"
#include "view/edit_format.h"
#include "view/norvia_view.h"

namespace norvia {

GotoRequest gotoRequestFor(const CNorviaView& view)
{
    const CNorviaDoc& doc = view.document();
    const int64_t caret = doc.caretChar();
    GotoRequest request;
    switch (view.editFormat()) {
    case EditFormat::Binary: {
        int64_t length = 0;
        int64_t offset = 0;
        doc.charSpan(caret, length, offset);
        // Two hex digits make a byte: for a character starting at byte 10 with the caret at digit
        // 5, the number is 10 + 5 / 2 = 12.
        request = {GotoByte, offset + view.caretDigit() / 2};
        break;
    }
    case EditFormat::Utf8:
        request = {GotoByte, view.charToUnits(caret).first + view.caretDigit() / 2};
        break;
    case EditFormat::Utf16:
        // A UTF-16 unit has four digits, so digit 4 is already in the character's second unit.
        request = {GotoWord, view.charToUnits(caret).first + view.caretDigit() / 4};
        break;
    case EditFormat::Utf32:
        request = {GotoWord, caret};
        break;
    default:
        request = {GotoLine, 1 + view.lineOfChar(caret).first};
        break;
    }
    return request;
}

// Numbers out of range are moved to the nearest valid place instead of being refused.
void goToNumber(CNorviaView& view, int64_t number)
{
    CNorviaDoc& doc = view.document();
    const ViewLayout& tables = view.tables();
    number = std::max<int64_t>(number, 0);
    int64_t caret = 0;
    int digit = 0;
    switch (view.editFormat()) {
    case EditFormat::Binary: {
        number = std::min(number, doc.byteLength());
        caret = doc.charFromByte(number);
        int64_t length = 0;
        int64_t offset = 0;
        doc.charSpan(caret, length, offset);
        // The reverse of gotoRequestFor: byte 12 in a character starting at byte 10 gives digit 4.
        digit = static_cast<int>(2 * (number - offset));
        break;
    }
    case EditFormat::Utf8:
    case EditFormat::Utf16: {
        number = std::min(number, tables.unitTextLength());
        caret = view.unitToCharIndex(number);
        const int perUnit = view.editFormat() == EditFormat::Utf8 ? 2 : 4;
        digit = static_cast<int>(perUnit * (number - view.charToUnits(caret).first));
        break;
    }
    case EditFormat::Utf32:
        caret = std::min(number, static_cast<int64_t>(tables.utf32Chars.size()));
        break;
    default: {
        const int64_t line = std::clamp<int64_t>(number, 1, std::max<int64_t>(1, tables.lineCount()));
        caret = view.unitToCharIndex(view.lineRange(line - 1).first);
        break;
    }
    }
    doc.setCaretChar(caret);
    // Anchor and caret get the same character and digit, so no selection is left.
    doc.setAnchorChar(caret);
    view.setCaretDigit(digit);
    view.setAnchorDigit(digit);
    view.scrollCaretIntoView(false);
    view.placeCaret();
    doc.UpdateAllViews(&view, kHintScrollToCaret);
}

} // namespace norvia
