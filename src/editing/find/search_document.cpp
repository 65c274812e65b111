#include "editing/find/search_document.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "document/norvia_doc.h"
#include "editing/find/document_search.h"
#include "frame/long_operation.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

/// Positions searched between two steps of the progress.
constexpr int64_t kPositionsPerStep = 1 << 16;

/// The first match at a position in [from, to), or -1, searched in slices so that a long
/// pass shows its progress (`done` of `total` positions) and can be cancelled; -2 when it was.
int64_t findWithProgress(const DocumentSearch& search, int64_t from, int64_t to, Progress& progress, int64_t& done, int64_t total)
{
    to = std::min(to, search.positionCount());
    for (int64_t first = std::max<int64_t>(from, 0); first < to;) {
        if (!progress.step(done, total))
            return -2;
        const int64_t last = to - first > kPositionsPerStep ? first + kPositionsPerStep : to;
        const int64_t found = search.findFirst(first, last);
        if (found >= 0)
            return found;
        done += last - first;
        first = last;
    }
    return -1;
}

void orderSelection(CNorviaView& view)
{
    CNorviaDoc& doc = view.document();
    if (doc.caretChar() < doc.anchorChar() || (doc.caretChar() == doc.anchorChar() && view.caretDigit() < view.anchorDigit())) {
        const int64_t caret = doc.caretChar();
        doc.setCaretChar(doc.anchorChar());
        doc.setAnchorChar(caret);
        const int caretDigit = view.caretDigit();
        view.setCaretDigit(view.anchorDigit());
        view.setAnchorDigit(caretDigit);
    }
}

} // namespace

bool searchDocument(CNorviaView& view, int mode, const FindState& state, const std::function<void()>& finished,
                    bool* cancelled)
{
    CNorviaDoc& doc = view.document();
    const int64_t caretBefore = doc.caretChar();
    const int64_t anchorBefore = doc.anchorChar();
    const int caretDigitBefore = view.caretDigit();
    const int anchorDigitBefore = view.anchorDigit();
    orderSelection(view);
    const DocumentSearch search(doc, view.tables(), view.editFormat(), state);
    const int64_t selStart = search.rawPosition(doc.anchorChar(), view.anchorDigit());
    const int64_t selEnd = search.rawPosition(doc.caretChar(), view.caretDigit());

    if (mode == SearchMatchesSelection) {
        if (!search.isSearchBoundary(selStart) || !search.isSearchBoundary(selEnd))
            return false;
        return search.matchesRange(search.searchPosition(selStart), search.searchPosition(selEnd));
    }

    const int64_t originRaw = search.rawPosition(view.selStartChar(), view.selStartDigit());
    const int64_t origin = search.searchPosition(originRaw);
    const int64_t start = search.searchPosition(std::min(selEnd, selStart + 1));
    int64_t found = -1;
    {
        LongOperation operation(&view);
        const bool wraps = selStart >= originRaw;
        const int64_t total = wraps ? search.positionCount() - start + origin : origin - start;
        int64_t done = 0;
        found = findWithProgress(search, start, wraps ? std::numeric_limits<int64_t>::max() : origin, operation, done, total);
        if (found == -1 && wraps)
            found = findWithProgress(search, 0, origin, operation, done, total);
    }
    if (found == -2) {
        // Cancelled: the selection is as it was, and the pass is not over.
        doc.setCaretChar(caretBefore);
        doc.setAnchorChar(anchorBefore);
        view.setCaretDigit(caretDigitBefore);
        view.setAnchorDigit(anchorDigitBefore);
        if (cancelled)
            *cancelled = true;
        return false;
    }

    if (found >= 0) {
        const auto [anchorChar, anchorDigit] = search.viewPosition(found);
        const auto [caretChar, caretDigit] = search.viewPosition(found + search.patternLength());
        doc.setAnchorChar(anchorChar);
        doc.setCaretChar(caretChar);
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
    view.setSelStart(doc.anchorChar(), view.anchorDigit());
    return false;
}

} // namespace norvia
