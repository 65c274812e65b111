#pragma once

#include <cstdint>

#include "document/norvia_doc.h"
#include "view/norvia_view.h"

namespace norvia {

/// The selection of a view and its search origin, as a command that lays the views out again
/// (or is cancelled) puts them back.
struct ViewSelection {
    explicit ViewSelection(const CNorviaView& view)
        : caretChar(view.document().caretChar()), anchorChar(view.document().anchorChar()), caretDigit(view.caretDigit()), anchorDigit(view.anchorDigit()), selStartChar(view.selStartChar()), selStartDigit(view.selStartDigit())
    {
    }
    void restore(CNorviaView& view) const
    {
        CNorviaDoc& doc = view.document();
        doc.setCaretChar(caretChar);
        doc.setAnchorChar(anchorChar);
        view.setCaretDigit(caretDigit);
        view.setAnchorDigit(anchorDigit);
        view.setSelStart(selStartChar, selStartDigit);
        doc.UpdateAllViews(nullptr, kHintRepaint);
    }
    int64_t caretChar, anchorChar;
    int caretDigit, anchorDigit;
    int64_t selStartChar;
    int selStartDigit;
};

} // namespace norvia
