#include "editing/find/search_document.h"

#include <QApplication>

#include <climits>
#include <utility>

#include "document/norvia_doc.h"
#include "editing/find/document_search.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

/// Shows the busy cursor while a search runs through a document large enough to take longer
/// than a moment.
class BusyCursor {
public:
    explicit BusyCursor(bool on) : on_(on && qApp)
    {
        if (on_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor() { end(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    void end()
    {
        if (on_)
            QApplication::restoreOverrideCursor();
        on_ = false;
    }

private:
    bool on_;
};

constexpr int kBusyPositions = 1 << 22;

void orderSelection(CNorviaView& view)
{
    CNorviaDoc& doc = view.document();
    if (doc.caretChar < doc.anchorChar || (doc.caretChar == doc.anchorChar && view.caretDigit() < view.anchorDigit())) {
        std::swap(doc.caretChar, doc.anchorChar);
        const int caretDigit = view.caretDigit();
        view.setCaretDigit(view.anchorDigit());
        view.setAnchorDigit(caretDigit);
    }
}

} // namespace

bool searchDocument(CNorviaView& view, int mode, const FindState& state, const std::function<void()>& finished)
{
    orderSelection(view);
    CNorviaDoc& doc = view.document();
    const DocumentSearch search(doc, view.tables(), view.editFormat(), state);
    const int selStart = search.rawPosition(doc.anchorChar, view.anchorDigit());
    const int selEnd = search.rawPosition(doc.caretChar, view.caretDigit());

    if (mode == SearchMatchesSelection) {
        if (!search.isSearchBoundary(selStart) || !search.isSearchBoundary(selEnd))
            return false;
        return search.matchesRange(search.searchPosition(selStart), search.searchPosition(selEnd));
    }

    const int originRaw = search.rawPosition(view.selStartChar(), view.selStartDigit());
    const int origin = search.searchPosition(originRaw);
    const int start = search.searchPosition(std::min(selEnd, selStart + 1));
    BusyCursor busy(search.positionCount() >= kBusyPositions);
    int found = -1;
    if (selStart >= originRaw) {
        found = search.findFirst(start, INT_MAX);
        if (found < 0)
            found = search.findFirst(0, origin);
    } else {
        found = search.findFirst(start, origin);
    }
    busy.end();

    if (found >= 0) {
        const auto [anchorChar, anchorDigit] = search.viewPosition(found);
        const auto [caretChar, caretDigit] = search.viewPosition(found + search.patternLength());
        doc.anchorChar = anchorChar;
        doc.caretChar = caretChar;
        view.setAnchorDigit(anchorDigit);
        view.setCaretDigit(caretDigit);
        if (mode != SearchNextQuiet) {
            view.scrollCaretIntoView(true);
            view.createCaret();
            doc.UpdateAllViews(&view, kHintScrollToCaretKeepOrigin);
        }
        return true;
    }

    if (mode == SearchNextQuiet) {
        doc.UpdateAllViews(nullptr, kHintRelayout);
        view.moveCaret(kNavNone, false, true);
    }
    if (finished)
        finished();
    view.setSelStart(doc.anchorChar, view.anchorDigit());
    return false;
}

} // namespace norvia
