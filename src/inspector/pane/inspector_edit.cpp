#include "inspector/pane/inspector_edit.h"

#include <memory>

#include "document/norvia_doc.h"
#include "document/undo_records.h"
#include "view/norvia_view.h"

namespace norvia {

bool overwriteBytesAt(CNorviaView& view, int64_t offset, std::string_view bytes)
{
    CNorviaDoc& d = view.document();
    const auto count = static_cast<int64_t>(bytes.size());
    auto record = std::make_unique<UndoOpBlockReplaceBytes>(d, offset, offset + count, count);
    if (!d.changeBytes(offset, count, bytes).applied)
        return false;
    d.UpdateAllViews(nullptr, kHintRelayout);
    d.setCaretAndAnchor(d.charFromByte(offset));
    int64_t length = 0;
    int64_t start = 0;
    d.charSpan(d.caretChar(), length, start);
    view.setCaretAndAnchorDigit(view.editFormat() == EditFormat::Binary ? static_cast<int>(2 * (offset - start)) : 0);
    record->captureResult();
    d.undoStack().push(std::move(record));
    view.moveCaret(kNavNone, false, true, false);
    return true;
}

} // namespace norvia
