// Replacing the selection, typing and deleting whole characters.

#include "editing/edit_operations.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QMessageBox>

#include "document/edit_transaction.h"
#include "document/file_io.h"
#include "document/norvia_doc.h"
#include "editing/run_decoding.h"
#include "language/language_table.h"
#include "view/edit_format.h"
#include "view/norvia_view.h"

namespace norvia {

EditOperations::EditOperations(CNorviaView& view) : view_(view) {}

CNorviaDoc& EditOperations::doc() const { return view_.document(); }

int64_t EditOperations::offsetOf(int64_t ch) const
{
    int64_t length = 0;
    int64_t offset = 0;
    doc().charSpan(ch, length, offset);
    return std::max<int64_t>(offset, 0);
}

void EditOperations::collapseOntoCaret()
{
    view_.moveCaret(kNavNone, false, true, false);
}

std::pair<int64_t, int64_t> EditOperations::byteSelection() const
{
    const CNorviaDoc& d = doc();
    std::pair<int64_t, int> caret{d.caretChar(), view_.caretDigit()};
    std::pair<int64_t, int> anchor{d.anchorChar(), view_.anchorDigit()};
    if (anchor < caret)
        std::swap(caret, anchor);
    const int64_t start = std::min(offsetOf(caret.first) + caret.second / 2, d.byteLength());
    const int64_t end = std::min(offsetOf(anchor.first) + anchor.second / 2, d.byteLength());
    return {start, std::max(start, end)};
}

bool EditOperations::encodeAt(int64_t at, const uint32_t* cps, std::size_t count, std::string& out) const
{
    // Written one after another at the same place, each takes the literal state of `at`. In
    // blocks, so that a text too large for the document stops early.
    constexpr std::size_t kBlock = 64 * 1024;
    const std::size_t limit = static_cast<std::size_t>(kMaxFileSize - doc().byteLength());
    for (std::size_t i = 0; i < count; i += kBlock) {
        doc().appendEncodedAt(cps + i, std::min(kBlock, count - i), at, out);
        if (out.size() > limit)
            return false;
    }
    return true;
}

bool EditOperations::codePointBytes(int64_t first, int64_t end, const std::vector<uint32_t>& cps, std::string& out) const
{
    // The last characters are overwritten in turn, from the last one down; characters left
    // over at the front are deleted, code points left over go in before `first`.
    const std::size_t kept = std::min(cps.size(), static_cast<std::size_t>(std::max<int64_t>(end - first, 0)));
    const std::size_t left = cps.size() - kept;
    if (!encodeAt(first, cps.data(), left, out))
        return false;
    const int64_t firstKept = end - static_cast<int64_t>(kept);
    for (std::size_t k = 0; k < kept; ++k)
        out += doc().encodeChar(cps[left + k], firstKept + static_cast<int64_t>(k));
    return out.size() <= static_cast<std::size_t>(kMaxFileSize);
}

void EditOperations::refuseTooLarge()
{
    QMessageBox::warning(&view_, QString::fromStdU16String(languageText("APP_TITLE")),
                         QString::fromStdU16String(languageText("EDIT_TOO_LARGE")));
}

void EditOperations::replaceSelectionWithCodePoints(const uint32_t* cps, std::size_t count, bool quiet, bool caretOnLast)
{
    CNorviaDoc& d = doc();
    const int64_t start = std::min(d.caretChar(), d.anchorChar());
    const int64_t end = std::max(d.caretChar(), d.anchorChar());
    EditTransaction edit(d, &view_);
    edit.replacesChars(start, end, static_cast<int64_t>(count));
    std::string bytes;
    if (!encodeAt(start, cps, count, bytes) ||
        !edit.replaceChars(start, end, bytes)) {
        refuseTooLarge();
        return;
    }
    if (quiet)
        edit.tellNoOne();
    // The caret goes after the new bytes, found by byte offset: one code point may be written
    // as several characters (a code page that cuts it into single bytes), and a search that
    // went on from inside them would find its own replacement again.
    const int64_t endByte = offsetOf(start) + static_cast<int64_t>(bytes.size());
    int64_t newEnd = d.charFromByte(endByte);
    if (offsetOf(newEnd) < endByte)
        ++newEnd; // the last new byte joined the character after it
    newEnd = std::max(start, newEnd);
    if (caretOnLast && newEnd > start)
        edit.placeCaret(newEnd - 1, 1);
    else
        edit.placeCaret(newEnd, 0);
    edit.commit();
    if (!quiet)
        collapseOntoCaret();
}

void EditOperations::replaceSelectionWithBytes(const uint8_t* data, std::size_t count, bool quiet, bool caretOnLast)
{
    CNorviaDoc& d = doc();
    const auto [startByte, endByte] = byteSelection();
    const auto length = static_cast<int64_t>(count);
    EditTransaction edit(d, &view_);
    edit.replacesBytes(startByte, endByte, length);
    const std::string_view bytes(reinterpret_cast<const char*>(data), count);
    if (!edit.changeBytes(startByte, endByte - startByte, bytes).applied) {
        refuseTooLarge();
        return;
    }
    if (quiet)
        edit.tellNoOne();
    const int64_t p = startByte + length - (caretOnLast && count > 0 ? 1 : 0);
    const int64_t caret = d.charFromByte(p);
    std::optional<int> digit;
    if (view_.focusColumn() == 0)
        digit = static_cast<int>(2 * (p - offsetOf(caret))) + (caretOnLast && count > 0 ? 1 : 0);
    edit.placeCaret(caret, digit);
    edit.commit();
    if (!quiet)
        collapseOntoCaret();
}

bool EditOperations::utf8GridStale() const
{
    return view_.tables().mappedChars() != doc().charCount();
}

void EditOperations::keepUtf8GridInStep(bool wasInStep)
{
    // A UTF-8 document holds the grid's units as its bytes, cut as the grid groups them: the
    // tables are those a layout of the document would make, and the next change patches them.
    if (wasInStep && doc().effectiveReadFormat() == ReadFormat::Utf8 && !utf8GridStale())
        view_.tablesNowInStep();
}

void EditOperations::replaceSelectionWithUtf8Bytes(std::string units, bool quiet, bool caretOnLast)
{
    replaceSelectionWithRun(std::move(units), std::as_const(view_).tables().utf8Bytes, quiet, caretOnLast);
}

void EditOperations::replaceSelectionWithUtf16Units(std::u16string units, bool quiet, bool caretOnLast)
{
    replaceSelectionWithRun(std::move(units), std::as_const(view_).tables().utf16Text, quiet, caretOnLast);
}

template <typename Units, typename Buffer>
void EditOperations::replaceSelectionWithRun(Units units, const Buffer& buffer, bool quiet, bool caretOnLast)
{
    constexpr bool utf8 = sizeof(typename Units::value_type) == 1;
    CNorviaDoc& d = doc();
    const ViewLayout& t = view_.tables();
    const bool inStep = view_.tablesInStep();
    // The new units are decoded together with the characters on either side of them.
    int64_t start = std::min(d.caretChar(), d.anchorChar());
    int64_t end = std::max(d.caretChar(), d.anchorChar());
    // Where the new units stand in the run: after the units of the character before them.
    const auto newUnits = static_cast<int64_t>(units.size());
    int64_t unitsBefore = 0;
    if (start > 0) {
        --start;
        const auto [first, n] = t.charToUnits(start);
        units.insert(0, buffer.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(n)));
        unitsBefore = n;
    }
    const bool hasNext = end < d.charCount();
    if (hasNext) {
        const auto [first, n] = t.charToUnits(end);
        units.append(buffer.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(n)));
        ++end;
    }
    std::vector<uint32_t> cps;
    if constexpr (utf8)
        cps = decodeUtf8Run(units);
    else
        cps = decodeUtf16Run(units);
    EditTransaction edit(d, &view_);
    edit.replacesChars(start, end, static_cast<int64_t>(cps.size()));
    std::string bytes;
    // The bytes the character after the selection was written back as; the caret goes there.
    std::size_t nextBytes = 0;
    if (utf8 && d.effectiveReadFormat() == ReadFormat::Utf8) {
        // A UTF-8 document takes the bytes as they are, incomplete sequences included, as the
        // view shows them; encoding the decoded values would turn E2 into E2 80 80.
        bytes.assign(units.begin(), units.end());
        if (hasNext)
            nextBytes = static_cast<std::size_t>(t.charToUnits(end - 1).second);
    } else if (!encodeAt(start, cps.data(), cps.size(), bytes)) {
        refuseTooLarge();
        return;
    } else if (hasNext && !cps.empty()) {
        nextBytes = d.encodeChar(cps.back(), start).size();
    }
    const int64_t startByte = offsetOf(start);
    // The units of the characters replaced, found before the document changes: the grid of a
    // UTF-8 document finds its characters in the document's index.
    const int64_t spanStart = t.charToUnits(start).first;
    const int64_t spanEnd = t.charToUnits(end).first;
    if (!edit.replaceChars(start, end, bytes)) {
        refuseTooLarge();
        return;
    }
    bool keepsGrid = false;
    if constexpr (utf8) {
        // The view keeps the bytes as they were given, not as the document re-encodes them.
        view_.editableTables().utf8Bytes.replace(static_cast<std::size_t>(spanStart),
                                                 static_cast<std::size_t>(spanEnd - spanStart), units);
        view_.regroupUtf8Units(spanStart, spanEnd - spanStart, static_cast<int64_t>(units.size()));
        // A read format that wrote the units as another number of characters (a code page
        // that cuts byte by byte) leaves the grid nothing to keep: it is laid out again.
        keepsGrid = !utf8GridStale();
        if (keepsGrid)
            keepUtf8GridInStep(inStep);
    }
    if (quiet)
        edit.tellNoOne();
    else
        edit.tell(keepsGrid ? &view_ : nullptr, kHintRelayout);
    // The caret is placed in the units the views show once they heard of the change.
    edit.afterNotice([&, keepsGrid] {
        if (!quiet && keepsGrid)
            view_.updateScrollSizes();
        // The caret goes by byte offset to where the character after the selection was written
        // back: counting code points would put it inside a replacement that the read format wrote
        // as several characters, and a search going on from there would find it again.
        const int64_t caretByte = startByte + static_cast<int64_t>(bytes.size() - nextBytes);
        int64_t caret = d.charFromByte(caretByte);
        if (!hasNext && offsetOf(caret) < caretByte)
            ++caret; // the last new byte joined the character after it
        d.setCaretChar(std::max(start, caret));
        view_.setCaretDigit(0);
        if (caretOnLast && newUnits > 0) {
            // The caret goes onto the second digit of the last new unit, also where the decoding
            // joined that unit to the character before or after it: the unit is found among those
            // the view shows when they hold the run as it was decoded. A read format that wrote
            // the run otherwise leaves the caret on the character before the next one.
            const int64_t lastUnit = spanStart + unitsBefore + newUnits - 1;
            const auto at = static_cast<std::size_t>(spanStart);
            if (buffer.equals(at, units)) {
                d.setCaretChar(t.unitToCharIndex(lastUnit));
                const int64_t index = lastUnit - t.charToUnits(d.caretChar()).first;
                view_.setCaretDigit(static_cast<int>(digitsPerUnit(view_.editFormat()) * index) + 1);
            } else if (d.caretChar() > start) {
                d.setCaretChar(d.caretChar() - 1);
                view_.setCaretDigit(1);
            }
        }
    });
    edit.commit();
    if (!quiet)
        collapseOntoCaret();
}

void EditOperations::typeCharacter(char32_t c)
{
    CNorviaDoc& d = doc();
    const int digit = view_.caretDigit();
    const int64_t at = d.caretChar();
    EditTransaction edit(d, &view_);
    if (view_.environment().overwriteMode && at < d.charCount()) {
        edit.writesCaretChar();
        const CNorviaDoc::Put put = edit.putCodePoint(c, at, false);
        if (put == CNorviaDoc::Put::Refused) {
            refuseTooLarge();
            return;
        }
        if (put == CNorviaDoc::Put::LengthChanged)
            edit.placeCaret(at, digit);
        else
            edit.tellCharChanged(nullptr, kHintCharChanged, at);
        edit.commit();
        return;
    }
    edit.replacesChars(at, at, 1);
    if (edit.putCodePoint(c, at, true) == CNorviaDoc::Put::Refused) {
        refuseTooLarge();
        return;
    }
    edit.placeCaret(at, digit);
    edit.commit();
}

void EditOperations::deleteCharacterAt(int64_t i)
{
    CNorviaDoc& d = doc();
    view_.setCaretDigit(0);
    {
        EditTransaction edit(d, &view_);
        edit.deletesChar(i);
        // The views lay out with the caret where the character was.
        d.setCaretChar(i);
        edit.deleteChar(i);
        edit.commit();
    }
    view_.setSelStart(std::min(d.caretChar(), d.anchorChar()), std::min(view_.caretDigit(), view_.anchorDigit()));
}

} // namespace norvia
