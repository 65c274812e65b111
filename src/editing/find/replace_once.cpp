#include "editing/find/replace_once.h"

#include <algorithm>
#include <string>
#include <vector>

#include "document/edit_transaction.h"
#include "document/norvia_doc.h"
#include "editing/edit_operations.h"
#include "editing/find/case_fold.h"
#include "editing/find/document_search.h"
#include "editing/find/search_document.h"
#include "editing/run_decoding.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

std::string utf8Units(const std::vector<uint32_t>& words)
{
    std::string bytes;
    for (uint32_t w : words)
        bytes.push_back(static_cast<char>(w & 0xFF));
    return bytes;
}

std::u16string utf16Units(const std::vector<uint32_t>& words)
{
    std::u16string units;
    for (uint32_t w : words)
        units.push_back(static_cast<char16_t>(w & 0xFFFF));
    return units;
}

/// The code points of a text replacement: the replace text, with the groups of the regular
/// expression's match at the selection filled in.
std::vector<uint32_t> textReplacement(const CNorviaView& view, const FindState& state)
{
    if (state.regex) {
        const CNorviaDoc& doc = view.document();
        const DocumentSearch search(doc, view.tables(), view.editFormat(), state);
        if (auto cps = search.regexReplacement(std::min(doc.anchorChar(), doc.caretChar()), state.replaceText))
            return std::move(*cps);
    }
    return searchCodePoints(state.replaceText, false);
}

/// Replaces the selection by the replacement of `state` in the units of the view's format,
/// quietly. Returns whether the operation left the view's own unit tables stale.
bool replaceSelection(CNorviaView& view, const FindState& state)
{
    EditOperations ops(view);
    if (state.findType == FindTextString) {
        const std::vector<uint32_t> cps = textReplacement(view, state);
        ops.replaceSelectionWithCodePoints(cps.data(), cps.size(), true);
        return false;
    }
    const std::vector<uint32_t>& words = state.replaceWords;
    switch (view.editFormat()) {
    case EditFormat::Binary: {
        std::vector<uint8_t> bytes(words.begin(), words.end());
        ops.replaceSelectionWithBytes(bytes.data(), bytes.size(), true);
        return false;
    }
    case EditFormat::Utf8:
        ops.replaceSelectionWithUtf8Bytes(utf8Units(words), true);
        return ops.utf8GridStale(); // the operation keeps utf8Bytes in step when it can
    case EditFormat::Utf32:
        ops.replaceSelectionWithCodePoints(words.data(), words.size(), true);
        return true;
    default:
        ops.replaceSelectionWithUtf16Units(utf16Units(words), true);
        return true;
    }
}

} // namespace

std::vector<uint32_t> replacementCodePoints(const CNorviaView& view, const FindState& state)
{
    if (state.findType == FindTextString)
        return textReplacement(view, state);
    switch (view.editFormat()) {
    case EditFormat::Binary: return {};
    case EditFormat::Utf8:
        // A UTF-8 document takes the grid's bytes as they are.
        if (view.document().effectiveReadFormat() == ReadFormat::Utf8)
            return {};
        return decodeUtf8Run(utf8Units(state.replaceWords));
    case EditFormat::Utf32: return state.replaceWords;
    default: return decodeUtf16Run(utf16Units(state.replaceWords));
    }
}

bool replaceOnce(CNorviaView& view, bool all, const FindState& state, const std::function<void()>& finished,
                 bool* cancelled, const std::function<bool()>& mayReplace)
{
    CNorviaDoc& doc = view.document();
    const bool binary = view.editFormat() == EditFormat::Binary;
    if (searchDocument(view, SearchMatchesSelection, state, finished)) {
        if (mayReplace && !mayReplace())
            return false;
        // Ordered by the test above: the anchor is the selection's start, the caret its end.
        int64_t selStart = 0;
        int64_t selEnd = 0;
        int64_t origin = 0;
        {
            const DocumentSearch positions(doc, view.tables(), view.editFormat(), state);
            selStart = positions.rawPosition(doc.anchorChar(), view.anchorDigit());
            selEnd = positions.rawPosition(doc.caretChar(), view.caretDigit());
            origin = positions.rawPosition(view.selStartChar(), view.selStartDigit());
        }
        const int64_t lengthBefore = binary ? doc.byteLength() : doc.charCount();
        // One replacement, told to the views below when it is not part of a Replace All
        // (which tells them when its pass is over).
        EditTransaction replacement(doc, &view);
        const bool tablesStale = replaceSelection(view, state);
        const int64_t change = (binary ? doc.byteLength() : doc.charCount()) - lengthBefore;
        const int caretDigit = view.caretDigit();
        // A refresh scrolls the caret into view and so would make it the origin: the pass
        // would end right after this replacement. The origin is kept through it.
        const int64_t originChar = view.selStartChar();
        const int originDigit = view.selStartDigit();
        if (all)
            replacement.tellNoOne();
        else
            replacement.tell(nullptr, kHintRelayout);
        replacement.commit();
        if (!all) {
            if (binary)
                view.setCaretDigit(caretDigit);
        } else if (tablesStale) {
            // The next search reads the view's units: they must show the replacement.
            view.layout();
            view.setCaretDigit(caretDigit);
        }
        view.setSelStart(originChar, originDigit);

        const DocumentSearch positions(doc, view.tables(), view.editFormat(), state);
        if (selStart < origin && selEnd <= origin) {
            origin += change;
            if (binary) {
                int64_t length = 0;
                int64_t offset = 0;
                const int64_t ch = doc.charFromByte(origin);
                doc.charSpan(ch, length, offset);
                view.setSelStart(ch, static_cast<int>(2 * (origin - offset)));
            } else {
                view.setSelStart(origin, 0);
            }
        }
        const int64_t caret = positions.rawPosition(doc.caretChar(), view.caretDigit());
        const bool replacementEmpty =
            state.findType == FindTextString ? state.replaceText.empty() : state.replaceWords.empty();
        if (!replacementEmpty && caret > 0) {
            if (binary) {
                int64_t length = 0;
                int64_t offset = 0;
                const int64_t ch = doc.charFromByte(caret - 1);
                doc.charSpan(ch, length, offset);
                doc.setAnchorChar(ch);
                view.setAnchorDigit(static_cast<int>(2 * (caret - 1 - offset)));
            } else {
                doc.setAnchorChar(doc.caretChar() - 1);
                view.setAnchorDigit(0);
                view.setCaretDigit(0);
            }
        } else {
            doc.setAnchorChar(doc.caretChar());
            view.setAnchorDigit(view.caretDigit());
        }
    }

    const bool found = searchDocument(view, all ? SearchNextQuiet : SearchNext, state, finished, cancelled);
    if (!found) {
        doc.setAnchorChar(doc.caretChar());
        view.setAnchorDigit(view.caretDigit());
        view.setSelStart(doc.caretChar(), view.caretDigit());
        view.scrollCaretIntoView(true);
        view.createCaret();
        doc.UpdateAllViews(&view, kHintScrollToCaretKeepOrigin);
    }
    return found;
}

} // namespace norvia
