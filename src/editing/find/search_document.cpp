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

/// What a pass found: a match, nothing (position -1) or a cancel (position -2).
constexpr int64_t kCancelled = -2;

/// The first match at a position in [from, to), searched in slices so that a long pass
/// shows its progress (`done` of `total` positions) and can be cancelled.
SearchMatch findWithProgress(const DocumentSearch& search, int64_t from, int64_t to, Progress& progress, int64_t& done, int64_t total)
{
    to = std::min(to, search.positionCount());
    for (int64_t first = std::max<int64_t>(from, 0); first < to;) {
        if (!progress.step(done, total))
            return {kCancelled, kCancelled};
        const int64_t last = to - first > kPositionsPerStep ? first + kPositionsPerStep : to;
        const SearchMatch found = search.findMatch(first, last);
        if (found.found())
            return found;
        done += last - first;
        first = last;
    }
    return {};
}

/// findWithProgress for the match at the largest position in [from, to), slices from the end.
SearchMatch findLastWithProgress(const DocumentSearch& search, int64_t from, int64_t to, Progress& progress, int64_t& done,
                                 int64_t total)
{
    from = std::max<int64_t>(from, 0);
    for (int64_t last = std::min(to, search.positionCount()); last > from;) {
        if (!progress.step(done, total))
            return {kCancelled, kCancelled};
        const int64_t first = last - from > kPositionsPerStep ? last - kPositionsPerStep : from;
        const SearchMatch found = search.findLast(first, last);
        if (found.found())
            return found;
        done += last - first;
        last = first;
    }
    return {};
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
    SearchMatch match;
    if (state.backwards && state.findType == FindTextString && mode == SearchNext) {
        // The nearest match before the selection, then, wrapping once around the start,
        // down to the origin.
        LongOperation operation(&view);
        const int64_t limit = search.backwardStartLimit(search.searchPosition(selStart));
        const bool wraps = selStart <= originRaw;
        const int64_t total = std::max<int64_t>(wraps ? limit + search.positionCount() - origin : limit - origin, 1);
        int64_t done = 0;
        match = findLastWithProgress(search, wraps ? 0 : origin, limit, operation, done, total);
        if (!match.found() && match.position != kCancelled && wraps)
            match = findLastWithProgress(search, std::max(origin, limit), std::numeric_limits<int64_t>::max(), operation, done,
                                         total);
    } else {
        // A regular expression goes on after the selection, so that a match is not found
        // again inside the one before (its matches are never empty).
        const int64_t start = search.searchPosition(search.regex() ? selEnd : std::min(selEnd, selStart + 1));
        LongOperation operation(&view);
        const bool wraps = selStart >= originRaw;
        const int64_t total = wraps ? search.positionCount() - start + origin : origin - start;
        int64_t done = 0;
        match = findWithProgress(search, start, wraps ? std::numeric_limits<int64_t>::max() : origin, operation, done, total);
        if (!match.found() && match.position != kCancelled && wraps)
            match = findWithProgress(search, 0, origin, operation, done, total);
    }
    const int64_t found = match.position;
    if (found == kCancelled) {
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
        const auto [caretChar, caretDigit] = search.viewPosition(match.end);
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
