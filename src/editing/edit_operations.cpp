// Replacing the selection, typing and deleting whole characters.

#include "editing/edit_operations.h"

#include <algorithm>
#include <memory>

#include "document/norvia_doc.h"
#include "document/undo_records.h"
#include "editing/run_decoding.h"
#include "view/edit_format.h"
#include "view/norvia_view.h"

namespace norvia {

EditOperations::EditOperations(CNorviaView& view) : view_(view) {}

CNorviaDoc& EditOperations::doc() const { return view_.document(); }

int EditOperations::offsetOf(int ch) const
{
    int length = 0;
    int offset = 0;
    doc().charSpan(ch, length, offset);
    return std::max(offset, 0);
}

void EditOperations::refreshAll()
{
    doc().rebuildIndex();
    doc().UpdateAllViews(nullptr, kHintRelayout);
}

void EditOperations::refreshOthers()
{
    doc().rebuildIndex();
    doc().UpdateAllViews(&view_, kHintRelayout);
    view_.updateScrollSizes();
}

void EditOperations::collapseOntoCaret()
{
    view_.moveCaret(kNavNone, false, true, false);
}

std::pair<int, int> EditOperations::byteSelection() const
{
    const CNorviaDoc& d = doc();
    std::pair<int, int> caret{d.caretChar, view_.caretDigit()};
    std::pair<int, int> anchor{d.anchorChar, view_.anchorDigit()};
    if (anchor < caret)
        std::swap(caret, anchor);
    const int start = std::min(offsetOf(caret.first) + caret.second / 2, d.byteLength());
    const int end = std::min(offsetOf(anchor.first) + anchor.second / 2, d.byteLength());
    return {start, std::max(start, end)};
}

void EditOperations::insertCodePoints(int at, const uint32_t* cps, int count)
{
    // Encoding them one after another at the same place is the same as putting each at
    // `at`, last one first; one splice keeps a long paste linear.
    std::string encoded;
    for (int i = 0; i < count; ++i)
        encoded += doc().encodeChar(cps[i], at);
    const int offset = offsetOf(at);
    doc().insertBytes(static_cast<int>(encoded.size()), offset);
    doc().writeBytes(offset, encoded);
}

void EditOperations::deleteCharacters(int first, int end)
{
    if (end <= first)
        return;
    const int from = offsetOf(first);
    doc().deleteBytes(from, offsetOf(end) - from);
    doc().SetModifiedFlag(true);
}

void EditOperations::applyCodePoints(int first, int end, const std::vector<uint32_t>& cps)
{
    // From the last character down, so that the spans of the earlier ones stay valid.
    std::size_t left = cps.size();
    for (int i = end - 1; i >= first; --i) {
        if (left > 0)
            doc().putCodePoint(cps[--left], i, false);
        else
            doc().deleteChar(i);
    }
    if (left > 0)
        insertCodePoints(first, cps.data(), static_cast<int>(left));
    doc().SetModifiedFlag(true);
}

void EditOperations::replaceSelectionWithCodePoints(const uint32_t* cps, int count, bool quiet, bool caretOnLast)
{
    CNorviaDoc& d = doc();
    const int start = std::min(d.caretChar, d.anchorChar);
    const int end = std::max(d.caretChar, d.anchorChar);
    auto record = std::make_unique<UndoOpBlockReplace>(d, start, end, count);
    deleteCharacters(start, end);
    d.SetModifiedFlag(true);
    insertCodePoints(start, cps, count);
    d.rebuildIndex();
    if (!quiet)
        d.UpdateAllViews(nullptr, kHintRelayout);
    d.caretChar = start + count;
    view_.setCaretDigit(0);
    if (caretOnLast && count > 0) {
        d.caretChar = start + count - 1;
        view_.setCaretDigit(1);
    }
    record->captureResult();
    d.undoStack.push(std::move(record));
    if (!quiet)
        collapseOntoCaret();
}

void EditOperations::replaceSelectionWithBytes(const uint8_t* data, int count, bool quiet, bool caretOnLast)
{
    CNorviaDoc& d = doc();
    const auto [startByte, endByte] = byteSelection();
    auto record = std::make_unique<UndoOpBlockReplaceBytes>(d, startByte, endByte, count);
    d.deleteBytes(startByte, endByte - startByte);
    d.insertBytes(count, startByte);
    if (count > 0)
        d.writeBytes(startByte, std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(count)));
    d.SetModifiedFlag(true);
    d.rebuildIndex();
    if (!quiet)
        d.UpdateAllViews(nullptr, kHintRelayout);
    const int p = startByte + count - (caretOnLast && count > 0 ? 1 : 0);
    d.caretChar = d.charFromByte(p);
    if (view_.focusColumn() == 0)
        view_.setCaretDigit(2 * (p - offsetOf(d.caretChar)) + (caretOnLast && count > 0 ? 1 : 0));
    record->captureResult();
    d.undoStack.push(std::move(record));
    if (!quiet)
        collapseOntoCaret();
}

void EditOperations::replaceSelectionWithUtf8Bytes(std::string units, bool quiet, bool caretOnLast)
{
    replaceSelectionWithRun(std::move(units), view_.tables().utf8Bytes, quiet, caretOnLast);
}

void EditOperations::replaceSelectionWithUtf16Units(std::u16string units, bool quiet, bool caretOnLast)
{
    replaceSelectionWithRun(std::move(units), view_.tables().utf16Text, quiet, caretOnLast);
}

template <typename Units>
void EditOperations::replaceSelectionWithRun(Units units, Units& buffer, bool quiet, bool caretOnLast)
{
    constexpr bool utf8 = sizeof(typename Units::value_type) == 1;
    CNorviaDoc& d = doc();
    const ViewLayout& t = view_.tables();
    // The new units are decoded together with the characters on either side of them.
    int start = std::min(d.caretChar, d.anchorChar);
    int end = std::max(d.caretChar, d.anchorChar);
    if (start > 0) {
        --start;
        const auto [first, n] = t.charToUnits(start);
        units.insert(0, buffer, static_cast<std::size_t>(first), static_cast<std::size_t>(n));
    }
    const bool hasNext = end < d.charCount();
    if (hasNext) {
        const auto [first, n] = t.charToUnits(end);
        units.append(buffer, static_cast<std::size_t>(first), static_cast<std::size_t>(n));
        ++end;
    }
    std::vector<uint32_t> cps;
    if constexpr (utf8)
        cps = decodeUtf8Run(units);
    else
        cps = decodeUtf16Run(units);
    const int count = static_cast<int>(cps.size());
    auto record = std::make_unique<UndoOpBlockReplace>(d, start, end, count);
    const int startByte = offsetOf(start);
    deleteCharacters(start, end);
    d.SetModifiedFlag(true);
    if (utf8 && d.effectiveReadFormat() == ID_FORMAT_READ_UTF8) {
        // A UTF-8 document takes the bytes as they are, incomplete sequences included, as the
        // view shows them; encoding the decoded values would turn E2 into E2 80 80.
        const std::string raw(units.begin(), units.end());
        d.insertBytes(static_cast<int>(raw.size()), startByte);
        d.writeBytes(startByte, raw);
    } else {
        insertCodePoints(start, cps.data(), count);
    }
    if constexpr (utf8) {
        // The view keeps the bytes as they were given, not as the document re-encodes them.
        const int spanStart = t.charToUnits(start).first;
        const int spanEnd = t.charToUnits(end).first;
        buffer.replace(static_cast<std::size_t>(spanStart), static_cast<std::size_t>(spanEnd - spanStart), units);
        view_.rebuildUtf8Maps();
    }
    d.rebuildIndex();
    if (!quiet) {
        d.UpdateAllViews(utf8 ? &view_ : nullptr, kHintRelayout);
        if (utf8)
            view_.updateScrollSizes();
    }
    d.caretChar = std::max(start, start + count - (hasNext ? 1 : 0));
    view_.setCaretDigit(0);
    if (caretOnLast && d.caretChar > start) {
        --d.caretChar;
        view_.setCaretDigit(1);
    }
    record->captureResult();
    d.undoStack.push(std::move(record));
    if (!quiet)
        collapseOntoCaret();
}

void EditOperations::typeCharacter(char32_t c)
{
    CNorviaDoc& d = doc();
    const int digit = view_.caretDigit();
    const int at = d.caretChar;
    if (view_.environment().overwriteMode && at < d.charCount()) {
        auto overwrite = std::make_unique<UndoOpOverwrite>(d);
        auto block = std::make_unique<UndoOpBlockReplace>(d, at, at + 1, 1);
        if (d.putCodePoint(c, at, false)) {
            refreshAll();
            view_.setCaretDigit(digit);
            block->captureResult();
            d.undoStack.push(std::move(block));
        } else {
            CUpdateCharChanged hint(at);
            d.UpdateAllViews(nullptr, kHintCharChanged, &hint);
            d.undoStack.push(std::move(overwrite));
        }
        return;
    }
    auto record = std::make_unique<UndoOpBlockReplace>(d, at, at, 1);
    d.putCodePoint(c, at, true);
    refreshAll();
    view_.setCaretDigit(digit);
    record->captureResult();
    d.undoStack.push(std::move(record));
}

void EditOperations::deleteCharacterAt(int i)
{
    CNorviaDoc& d = doc();
    view_.setCaretDigit(0);
    auto record = std::make_unique<UndoOpDelete>(d, i);
    d.caretChar = i;
    d.deleteChar(i);
    refreshAll();
    record->captureResult();
    d.undoStack.push(std::move(record));
    view_.setSelStart(std::min(d.caretChar, d.anchorChar), std::min(view_.caretDigit(), view_.anchorDigit()));
}

} // namespace norvia
