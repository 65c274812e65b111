/*
 * Maps the view's selection to a byte range of the document and replaces that range, treating
 * selections outside Binary as whole characters.
 */
#include "editing/selected_bytes.h"

#include <algorithm>

#include "document/norvia_doc.h"
#include "editing/edit_operations.h"
#include "view/norvia_view.h"

namespace norvia {

std::pair<int64_t, int64_t> selectedBytes(const CNorviaView& view)
{
    // The cast is needed because EditOperations takes a mutable view.
    if (view.editFormat() == EditFormat::Binary)
        return EditOperations(const_cast<CNorviaView&>(view)).byteSelection();
    const CNorviaDoc& doc = view.document();
    const auto offsetOf = [&doc](int64_t ch) {
        int64_t length = 0;
        int64_t offset = 0;
        doc.charSpan(ch, length, offset);
        return std::clamp<int64_t>(offset, 0, doc.byteLength());
    };
    const int64_t from = offsetOf(std::min(doc.caretChar(), doc.anchorChar()));
    // The end is never put before the start: offsets 10 and 4 would give the empty range [10, 10).
    return {from, std::max(from, offsetOf(std::max(doc.caretChar(), doc.anchorChar())))};
}

void replaceSelectedBytes(CNorviaView& view, std::string_view bytes)
{
    // Outside Binary the selection is of whole characters: their digits take no part in it.
    const bool binary = view.editFormat() == EditFormat::Binary;
    if (!binary)
        view.setCaretAndAnchorDigit(0);
    EditOperations(view).replaceSelectionWithBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // A digit other than 0 after the edit is reset, and the caret placed again to match.
    if (!binary && view.caretDigit() != 0) {
        view.setCaretAndAnchorDigit(0);
        view.placeCaret();
    }
}

} // namespace norvia
