/*
 * Connects the document's bookmarks, which are byte ranges, with the view's selection, which is a
 * pair of characters plus a digit for each end. Toggling turns the selection or caret into a byte
 * range; moving to a bookmark goes the other way, from its bytes to characters and digits. Both
 * the toggle command and its enabled state ask bookmarkRangeOf, so they agree on the range.
 */
#include "editing/bookmark_commands.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "document/bookmarks.h"
#include "document/norvia_doc.h"
#include "editing/selected_bytes.h"
#include "framework/command_ids.h"
#include "view/edit_format.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

/// The character that holds byte `offset` and the digit of the byte within it.
std::pair<int64_t, int> positionOfByte(const CNorviaDoc& doc, int64_t offset)
{
    const int64_t ch = doc.charFromByte(offset);
    int64_t length = 0;
    int64_t start = 0;
    doc.charSpan(ch, length, start);
    // Two hex digits stand for each byte, so the third byte of a character gives digit 4.
    return {ch, static_cast<int>(2 * std::max<int64_t>(0, offset - start))};
}

void goToBookmark(CNorviaView& view, bool forward)
{
    const CNorviaDoc& doc = view.document();
    const Bookmarks& marks = doc.bookmarks();
    // From the first selected byte; in the character formats a bookmark that starts inside
    // the first selected character is the one there.
    int64_t first = selectedBytes(view).first;
    int64_t last = first;
    const int64_t ch = std::min(doc.caretChar(), doc.anchorChar());
    if (view.editFormat() != EditFormat::Binary && ch < doc.charCount()) {
        int64_t length = 0;
        // This also moves first back to the character's start. A character of 3 bytes at offset 10
        // gives first 10 and last 12, so the search forward starts from its last byte and the
        // search backward from its first.
        doc.charSpan(ch, length, first);
        last = first + std::max<int64_t>(length, 1) - 1;
    }
    const std::optional<std::size_t> at = forward ? marks.next(last) : marks.previous(first);
    if (at)
        selectBookmark(view, marks.all()[*at]);
}

} // namespace

std::pair<int64_t, int64_t> bookmarkRangeOf(const CNorviaView& view)
{
    const CNorviaDoc& doc = view.document();
    const auto [from, to] = selectedBytes(view);
    if (to > from || doc.byteLength() == 0)
        return {from, to};
    // With the caret at the end of the document the minimum leaves the range empty, which disables
    // Toggle Bookmark.
    if (view.editFormat() == EditFormat::Binary)
        return {from, std::min(from + 1, doc.byteLength())};
    if (doc.caretChar() >= doc.charCount())
        return {from, from};
    int64_t length = 0;
    int64_t offset = 0;
    doc.charSpan(doc.caretChar(), length, offset);
    return {offset, offset + length};
}

void selectBookmark(CNorviaView& view, const Bookmark& mark)
{
    CNorviaDoc& doc = view.document();
    const int64_t first = std::clamp<int64_t>(mark.offset, 0, doc.byteLength());
    // The lower bound is first, so the range cannot turn round when a mark reaches past the
    // document's end; it shrinks to nothing instead.
    const int64_t end = std::clamp<int64_t>(mark.end(), first, doc.byteLength());
    auto [anchor, anchorDigit] = positionOfByte(doc, first);
    int64_t caret = 0;
    int caretDigit = 0;
    if (view.editFormat() == EditFormat::Binary) {
        // No character holds the offset just past the last byte, so that end becomes the character
        // count with digit 0.
        std::tie(caret, caretDigit) = end >= doc.byteLength() ? std::pair{doc.charCount(), 0} : positionOfByte(doc, end);
    } else {
        // Whole characters: from the one that holds the first byte past the one that holds the last.
        anchorDigit = 0;
        caret = end > first ? doc.charFromByte(end - 1) + 1 : anchor;
    }
    // The document holds the characters and the view the digits. Both are set before the scrolling
    // and the new caret, which work on the finished selection.
    doc.setAnchorChar(anchor);
    doc.setCaretChar(caret);
    view.setAnchorDigit(anchorDigit);
    view.setCaretDigit(caretDigit);
    view.setSelStart(anchor, anchorDigit);
    view.scrollCaretIntoView(true);
    view.createCaret();
    doc.UpdateAllViews(&view, kHintScrollToCaretKeepOrigin);
    view.viewport()->update();
}

void registerBookmarkCommands(CNorviaView& view)
{
    // The handlers outlive this call, so they capture a copy of the pointer, not the local
    // variable.
    CNorviaView* v = &view;
    view.addCommand(
        ID_BOOKMARK_TOGGLE,
        [v](int) {
            const auto [from, to] = bookmarkRangeOf(*v);
            if (v->document().bookmarks().toggle(from, to - from))
                v->document().UpdateAllViews(nullptr, kHintRepaint);
        },
        [v](CCmdUI& ui) {
            const auto [from, to] = bookmarkRangeOf(*v);
            ui.Enable(to > from);
        });
    for (const int id : {ID_BOOKMARK_NEXT, ID_BOOKMARK_PREVIOUS})
        view.addCommand(
            id, [v](int id) { goToBookmark(*v, id == ID_BOOKMARK_NEXT); },
            [v](CCmdUI& ui) { ui.Enable(!v->document().bookmarks().empty()); });
}

} // namespace norvia
