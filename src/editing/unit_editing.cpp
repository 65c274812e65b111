// Editing single code units at the caret: hex digits, unit insertion and deletion, and
// bytes typed into the Binary character column.

#include <algorithm>
#include <memory>
#include <string_view>

#include "document/norvia_doc.h"
#include "document/undo_records.h"
#include "editing/edit_operations.h"
#include "editing/run_decoding.h"
#include "view/edit_format.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

uint32_t unitValue(char c) { return static_cast<uint8_t>(c); }
uint32_t unitValue(char16_t c) { return c; }

int unitRole(const ByteStore&, uint32_t u) { return utf8ByteRole(static_cast<uint8_t>(u)); }
int unitRole(const Utf16Text&, uint32_t u) { return utf16SurrogateRole(static_cast<uint16_t>(u)); }

std::vector<uint32_t> decodeRun(const ByteStore& buffer, int from, int to)
{
    return decodeUtf8Run(buffer.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}
std::vector<uint32_t> decodeRun(const Utf16Text& buffer, int from, int to)
{
    return decodeUtf16Run(buffer.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

/// Where the run decoding of `buffer` from `from` stops when it may read up to the
/// buffer's end: past `to` when the last character of [from, to) takes units beyond it.
int decodedEnd(const ByteStore& buffer, int from, int to)
{
    const int size = static_cast<int>(buffer.size());
    int p = from;
    while (p < to) {
        const int role = utf8ByteRole(static_cast<uint8_t>(buffer[static_cast<std::size_t>(p++)]));
        for (int k = 1; role >= 2 && k < role && p < size && utf8ByteRole(static_cast<uint8_t>(buffer[static_cast<std::size_t>(p)])) == 1; ++k)
            ++p;
    }
    return p;
}
int decodedEnd(const Utf16Text& buffer, int from, int to)
{
    const auto role = [&](int p) { return utf16SurrogateRole(buffer[static_cast<std::size_t>(p)]); };
    bool loneHighLast = false;
    for (int p = from; p < to;) {
        if (role(p) == 1 && p + 1 < to && role(p + 1) == 2) {
            p += 2;
            loneHighLast = false;
        } else {
            loneHighLast = role(p) == 1;
            ++p;
        }
    }
    return loneHighLast && to < static_cast<int>(buffer.size()) && role(to) == 2 ? to + 1 : to;
}

} // namespace

void EditOperations::editUnitAtCaret(uint32_t value, UnitEditMode mode)
{
    // Whether the tables are the document's before the units are changed directly.
    const bool inStep = view_.tablesInStep();
    switch (view_.editFormat()) {
    case EditFormat::Binary: editBinaryUnit(value, mode); break;
    case EditFormat::Utf8: editRunUnit(view_.editableTables().utf8Bytes, value, mode, inStep); break;
    case EditFormat::Utf16: editRunUnit(view_.editableTables().utf16Text, value, mode, inStep); break;
    case EditFormat::Utf32: editUtf32Unit(value, mode); break;
    default: break;
    }
}

void EditOperations::editBinaryUnit(uint32_t value, UnitEditMode mode)
{
    CNorviaDoc& d = doc();
    int digit = view_.caretDigit();
    const int u = offsetOf(d.caretChar()) + digit / 2;
    int p = u;
    std::unique_ptr<UndoOpBlockReplaceBase> record;
    switch (mode) {
    case OverwriteDigit:
    case OverwriteByte: {
        if (u >= d.byteLength())
            return;
        record = std::make_unique<UndoOpBlockReplaceBytes>(d, u, u + 1, 1);
        uint32_t b = d.byteAt(u);
        if (mode == OverwriteDigit) {
            const int shift = digit % 2 == 0 ? 4 : 0;
            b = (b & ~(0xFu << shift)) | ((value & 0xF) << shift);
        } else {
            b = value & 0xFF;
        }
        d.changeBytes(u, 1, std::string(1, static_cast<char>(b)));
        break;
    }
    case InsertUnit:
    case InsertByte: {
        record = std::make_unique<UndoOpInsertWord>(d);
        const uint32_t b = mode == InsertUnit ? (value & 0xF) << 4 : value & 0xFF;
        if (!d.changeBytes(u, 0, std::string(1, static_cast<char>(b))).applied) {
            refuseTooLarge();
            return;
        }
        break;
    }
    case DeleteUnit: {
        const bool backspace = value == kBackspaceValue;
        p = backspace && digit % 2 == 0 ? u - 1 : u;
        if (p < 0 || p >= d.byteLength())
            return;
        record = std::make_unique<UndoOpDeleteWord>(d, backspace && digit == 0 ? d.caretChar() - 1 : d.caretChar());
        digit &= ~1;
        d.changeBytes(p, 1, {});
        break;
    }
    }
    refreshAll();
    d.setCaretAndAnchor(d.charFromByte(p));
    view_.setCaretAndAnchorDigit(2 * (p - offsetOf(d.caretChar())) + (view_.focusColumn() == 0 ? digit % 2 : 0));
    record->captureResult();
    d.undoStack().push(std::move(record));
}

void EditOperations::editUtf32Unit(uint32_t value, UnitEditMode mode)
{
    CNorviaDoc& d = doc();
    const int at = d.caretChar();
    const int digit = view_.caretDigit();
    if (mode == OverwriteDigit) {
        auto& units = view_.editableTables().utf32Chars;
        if (at < 0 || at >= static_cast<int>(units.size()))
            return;
        const int shift = 4 * (7 - digit % 8);
        const uint32_t old = units[static_cast<std::size_t>(at)];
        const uint32_t c = (old & ~(0xFu << shift)) | ((value & 0xF) << shift);
        units[static_cast<std::size_t>(at)] = static_cast<char32_t>(c);
        writeCaretChar(c, at);
        return;
    }
    if (mode != InsertUnit)
        return;
    // The new value goes into the document; the views lay it out from there.
    const uint32_t c = (value & 0xF) << 28;
    auto record = std::make_unique<UndoOpInsert>(d);
    std::string bytes;
    if (!encodeAt(at, &c, 1, bytes) || !replaceCharacters(at, at, bytes)) {
        refuseTooLarge();
        return;
    }
    refreshAll();
    d.setCaretAndAnchor(at);
    view_.setCaretAndAnchorDigit(digit);
    record->captureResult();
    d.undoStack().push(std::move(record));
}

template <typename Units>
void EditOperations::editRunUnit(Units& buffer, uint32_t value, UnitEditMode mode, bool inStep)
{
    constexpr bool utf8 = sizeof(typename Units::value_type) == 1;
    constexpr int kDigits = utf8 ? 2 : 4;
    using Unit = typename Units::value_type;
    CNorviaDoc& d = doc();
    const ViewLayout& t = view_.tables();
    const int at = d.caretChar();
    int digit = view_.caretDigit();
    const int u = t.charToUnits(at).first + digit / kDigits;
    const int size = static_cast<int>(buffer.size());
    const int n = d.charCount();
    // First unit of a character in the buffer as it was before the change.
    const auto unitStart = [&](int ch) { return ch >= n ? size : t.charToUnits(ch).first; };
    int delta = 0;
    int pos = u;
    // The unit that the change overwrote or deleted.
    Unit replaced{};
    switch (mode) {
    case OverwriteDigit: {
        if (u < 0 || u >= size)
            return;
        replaced = buffer[static_cast<std::size_t>(u)];
        const uint32_t old = unitValue(replaced);
        const int shift = 4 * (kDigits - 1 - digit % kDigits);
        const uint32_t now = (old & ~(0xFu << shift)) | ((value & 0xF) << shift);
        const auto written = static_cast<Unit>(now);
        buffer.replace(static_cast<std::size_t>(u), 1, std::basic_string_view<Unit>(&written, 1));
        if (unitRole(buffer, old) == unitRole(buffer, now)) {
            const auto [first, count] = t.charToUnits(at);
            const std::vector<uint32_t> cps = decodeRun(buffer, first, first + count);
            writeCaretChar(cps.empty() ? now : cps.front(), u);
            return;
        }
        break;
    }
    case InsertUnit: {
        const auto unit = static_cast<Unit>((value & 0xF) << (utf8 ? 4 : 12));
        buffer.replace(static_cast<std::size_t>(std::clamp(u, 0, size)), 0, std::basic_string_view<Unit>(&unit, 1));
        delta = 1;
        break;
    }
    case DeleteUnit: {
        const bool backspace = value == kBackspaceValue;
        pos = backspace && digit % kDigits == 0 ? u - 1 : u;
        if (pos < 0 || pos >= size)
            return;
        digit -= digit % kDigits;
        replaced = buffer[static_cast<std::size_t>(pos)];
        buffer.replace(static_cast<std::size_t>(pos), 1, std::basic_string_view<Unit>());
        delta = -1;
        break;
    }
    default:
        return;
    }

    // The caret character is decoded again with its neighbours, in the old maps' terms.
    const int first = std::max(at - 1, 0);
    int end = at >= n - 1 ? n : at + 2;
    const int firstUnit = unitStart(first);
    int endUnit = unitStart(end) + delta;
    // A character that now reaches into the next one takes that one in as well.
    while (end < n && decodedEnd(buffer, firstUnit, endUnit) > endUnit) {
        ++end;
        endUnit = unitStart(end) + delta;
    }
    const std::vector<uint32_t> cps = decodeRun(buffer, firstUnit, endUnit);
    if constexpr (!utf8) {
        // The views take their units from the document: the unit changed here to decode the
        // new characters is put back, so that tables that were the document's stay so and
        // follow the change of the document like any other.
        if (delta > 0)
            buffer.replace(static_cast<std::size_t>(std::clamp(pos, 0, size)), 1, std::basic_string_view<Unit>());
        else
            buffer.replace(static_cast<std::size_t>(pos), delta < 0 ? 0 : 1, std::basic_string_view<Unit>(&replaced, 1));
        view_.directEditTakenBack();
        if (inStep)
            view_.tablesNowInStep();
    }
    auto record = std::make_unique<UndoOpBlockReplace>(d, first, end, static_cast<int>(cps.size()));
    std::string bytes;
    bool fits = true;
    if constexpr (utf8) {
        // In a UTF-8 document the view's bytes are the document's: the changed units are the
        // new bytes.
        if (d.effectiveReadFormat() == ReadFormat::Utf8)
            bytes = buffer.substr(static_cast<std::size_t>(firstUnit), static_cast<std::size_t>(endUnit - firstUnit));
        else
            fits = codePointBytes(first, end, cps, bytes);
    } else {
        fits = codePointBytes(first, end, cps, bytes);
    }
    if (!fits) {
        refuseTooLarge();
        return;
    }
    if (!replaceCharacters(first, end, bytes)) {
        refuseTooLarge();
        return;
    }
    if constexpr (utf8) {
        // One unit at pos was overwritten (delta 0), inserted (1) or deleted (-1).
        view_.regroupUtf8Units(std::clamp(pos, 0, size), delta > 0 ? 0 : 1, delta < 0 ? 0 : 1);
        keepUtf8GridInStep(inStep);
        refreshOthers();
    } else {
        refreshAll();
    }
    d.setCaretAndAnchor(t.unitToCharIndex(pos));
    if (view_.focusColumn() == 0)
        digit = digit % kDigits + kDigits * std::max(0, pos - t.charToUnits(d.caretChar()).first);
    else
        digit = 0;
    view_.setCaretAndAnchorDigit(digit);
    record->captureResult();
    d.undoStack().push(std::move(record));
}

void EditOperations::writeCaretChar(uint32_t c, int changedUnit)
{
    CNorviaDoc& d = doc();
    const int at = d.caretChar();
    CUpdateCharChanged hint(at);
    if (view_.editFormat() == EditFormat::Utf8 && d.effectiveReadFormat() == ReadFormat::Utf8) {
        // The view's bytes are the document's: the changed byte is copied as it stands.
        auto record = std::make_unique<UndoOpBlockReplace>(d, at, at + 1, 1);
        const int byte = offsetOf(at) + changedUnit - view_.tables().charToUnits(at).first;
        const bool changed =
            byte >= 0 && byte < d.byteLength() &&
            d.changeBytes(byte, 1, std::string(1, view_.tables().utf8Bytes[static_cast<std::size_t>(changedUnit)])).applied;
        hint.cutChanged = d.lastChange().cutChanged;
        d.UpdateAllViews(hint.cutChanged ? nullptr : &view_, kHintCharChanged, &hint);
        // Cut as before, the characters keep their units and lengths: the byte written into
        // this view's units makes them those of the document again.
        if (changed && !hint.cutChanged)
            view_.tablesNowInStep();
        record->captureResult();
        d.undoStack().push(std::move(record));
        return;
    }
    auto overwrite = std::make_unique<UndoOpOverwrite>(d);
    auto block = std::make_unique<UndoOpBlockReplace>(d, at, at + 1, 1);
    const CNorviaDoc::Put put = d.putCodePoint(c, at, false);
    if (put == CNorviaDoc::Put::Refused) {
        // This view's units already hold the new value: they are laid out again from the
        // document, which is as it was.
        refuseTooLarge();
        refreshAll();
    } else if (put == CNorviaDoc::Put::LengthChanged) {
        refreshOthers();
        block->captureResult();
        d.undoStack().push(std::move(block));
    } else {
        hint.cutChanged = d.lastChange().cutChanged;
        d.UpdateAllViews(hint.cutChanged ? nullptr : &view_, kHintCharChanged, &hint);
        d.undoStack().push(std::move(overwrite));
    }
}

} // namespace norvia
