/*
 * Swaps a run of bytes for one of equal length within one EditTransaction, and returns before
 * commit() when the change is not applied.
 */
#include "inspector/pane/inspector_edit.h"

#include "document/edit_transaction.h"
#include "document/norvia_doc.h"
#include "view/norvia_view.h"

namespace norvia {

bool overwriteBytesAt(CNorviaView& view, int64_t offset, std::string_view bytes)
{
    CNorviaDoc& d = view.document();
    const auto count = static_cast<int64_t>(bytes.size());
    EditTransaction edit(d, &view);
    edit.replacesBytes(offset, offset + count, count);
    if (!edit.changeBytes(offset, count, bytes).applied)
        return false;
    const int64_t caret = d.charFromByte(offset);
    int64_t length = 0;
    int64_t start = 0;
    d.charSpan(caret, length, start);
    // Binary format has two digits per byte: offset 34 in a character that starts at 32 puts the
    // caret on digit 4.
    edit.placeCaretAndAnchor(caret, view.editFormat() == EditFormat::Binary ? static_cast<int>(2 * (offset - start)) : 0);
    edit.commit();
    view.moveCaret(kNavNone, false, true, false);
    return true;
}

} // namespace norvia
