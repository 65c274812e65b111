#include "editing/selected_bytes.h"

#include <algorithm>

#include "document/norvia_doc.h"
#include "editing/edit_operations.h"
#include "view/norvia_view.h"

namespace norvia {

std::pair<int64_t, int64_t> selectedBytes(const CNorviaView& view)
{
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
    return {from, std::max(from, offsetOf(std::max(doc.caretChar(), doc.anchorChar())))};
}

} // namespace norvia
