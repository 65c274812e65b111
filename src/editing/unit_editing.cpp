// Editing single code units at the caret: hex digits, unit insertion and deletion, and
// bytes typed into the Binary character column.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "document/edit_transaction.h"
#include "document/norvia_doc.h"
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

std::vector<uint32_t> decodeRun(const std::string& units, std::size_t from, std::size_t to)
{
    return decodeUtf8Run(units.substr(from, to - from));
}
std::vector<uint32_t> decodeRun(const std::u16string& units, std::size_t from, std::size_t to)
{
    return decodeUtf16Run(units.substr(from, to - from));
}

/// Where the run decoding of `buffer` from `from` stops when it may read up to the
/// buffer's end: past `to` when the last character of [from, to) takes units beyond it.
int64_t decodedEnd(const std::string& buffer, int64_t from, int64_t to)
{
    const auto size = static_cast<int64_t>(buffer.size());
    int64_t p = from;
    while (p < to) {
        const int role = utf8ByteRole(static_cast<uint8_t>(buffer[static_cast<std::size_t>(p++)]));
        for (int k = 1; role >= 2 && k < role && p < size && utf8ByteRole(static_cast<uint8_t>(buffer[static_cast<std::size_t>(p)])) == 1; ++k)
            ++p;
    }
    return p;
}
int64_t decodedEnd(const std::u16string& buffer, int64_t from, int64_t to)
{
    const auto role = [&](int64_t p) { return utf16SurrogateRole(buffer[static_cast<std::size_t>(p)]); };
    bool loneHighLast = false;
    for (int64_t p = from; p < to;) {
        if (role(p) == 1 && p + 1 < to && role(p + 1) == 2) {
            p += 2;
            loneHighLast = false;
        } else {
            loneHighLast = role(p) == 1;
            ++p;
        }
    }
    return loneHighLast && to < static_cast<int64_t>(buffer.size()) && role(to) == 2 ? to + 1 : to;
}

} // namespace

void EditOperations::editUnitAtCaret(uint32_t value, UnitEditMode mode)
{
    // Whether the tables are the document's before the units are changed directly.
    const bool inStep = view_.tablesInStep();
    switch (view_.editFormat()) {
    case EditFormat::Binary: editBinaryUnit(value, mode); break;
    case EditFormat::Utf8: editRunUnit(std::as_const(view_).tables().utf8Bytes, value, mode, inStep); break;
    case EditFormat::Utf16: editRunUnit(std::as_const(view_).tables().utf16Text, value, mode, inStep); break;
    case EditFormat::Utf32: editUtf32Unit(value, mode, inStep); break;
    default: break;
    }
}

void EditOperations::editBinaryUnit(uint32_t value, UnitEditMode mode)
{
    CNorviaDoc& d = doc();
    int digit = view_.caretDigit();
    const int64_t u = offsetOf(d.caretChar()) + digit / 2;
    int64_t p = u;
    EditTransaction edit(d, &view_);
    switch (mode) {
    case OverwriteDigit:
    case OverwriteByte: {
        if (u >= d.byteLength())
            return;
        edit.replacesBytes(u, u + 1, 1);
        uint32_t b = d.byteAt(u);
        if (mode == OverwriteDigit) {
            const int shift = digit % 2 == 0 ? 4 : 0;
            b = (b & ~(0xFu << shift)) | ((value & 0xF) << shift);
        } else {
            b = value & 0xFF;
        }
        edit.changeBytes(u, 1, std::string(1, static_cast<char>(b)));
        break;
    }
    case InsertUnit:
    case InsertByte: {
        edit.insertsByteAtCaret();
        const uint32_t b = mode == InsertUnit ? (value & 0xF) << 4 : value & 0xFF;
        if (!edit.changeBytes(u, 0, std::string(1, static_cast<char>(b))).applied) {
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
        edit.deletesByteOf(backspace && digit == 0 ? d.caretChar() - 1 : d.caretChar());
        digit &= ~1;
        edit.changeBytes(p, 1, {});
        break;
    }
    }
    const int64_t caret = d.charFromByte(p);
    edit.placeCaretAndAnchor(caret, static_cast<int>(2 * (p - offsetOf(caret))) + (view_.focusColumn() == 0 ? digit % 2 : 0));
    edit.commit();
}

void EditOperations::editUtf32Unit(uint32_t value, UnitEditMode mode, bool inStep)
{
    CNorviaDoc& d = doc();
    const int64_t at = d.caretChar();
    const int digit = view_.caretDigit();
    if (mode == OverwriteDigit) {
        if (at < 0 || at >= static_cast<int64_t>(view_.tables().utf32Chars.size()))
            return;
        auto& units = view_.editableTablesAt(at).utf32Chars;
        const int shift = 4 * (7 - digit % 8);
        const uint32_t old = units[static_cast<std::size_t>(at)];
        const uint32_t c = (old & ~(0xFu << shift)) | ((value & 0xF) << shift);
        // The view shows the value as typed, whatever the document makes of it.
        units.overwrite(static_cast<std::size_t>(at), static_cast<char32_t>(c));
        writeCaretChar(c, at, inStep);
        return;
    }
    if (mode != InsertUnit)
        return;
    // The new value goes into the document; the views lay it out from there.
    const uint32_t c = (value & 0xF) << 28;
    EditTransaction edit(d, &view_);
    edit.insertsWordAtCaret();
    std::string bytes;
    if (!encodeAt(at, &c, 1, bytes) || !edit.replaceChars(at, at, bytes)) {
        refuseTooLarge();
        return;
    }
    edit.placeCaretAndAnchor(at, digit);
    edit.commit();
}

template <typename Units>
void EditOperations::editRunUnit(const Units& buffer, uint32_t value, UnitEditMode mode, bool inStep)
{
    constexpr bool utf8 = sizeof(typename Units::value_type) == 1;
    constexpr int kDigits = utf8 ? 2 : 4;
    using Unit = typename Units::value_type;
    using View = std::basic_string_view<Unit>;
    CNorviaDoc& d = doc();
    const ViewLayout& t = view_.tables();
    const int64_t at = d.caretChar();
    int digit = view_.caretDigit();
    const int64_t u = t.charToUnits(at).first + digit / kDigits;
    const auto size = static_cast<int64_t>(buffer.size());
    const int64_t n = d.charCount();
    // First unit of a character in the buffer as it was before the change.
    const auto unitStart = [&](int64_t ch) { return ch >= n ? size : t.charToUnits(ch).first; };
    // The caret character is decoded again with its neighbours, from a copy of the units
    // around it that takes the change: from the character before the caret to enough
    // characters after it for the longest sequence a changed unit can start (a UTF-8 lead
    // byte takes up to five continuation bytes after the characters decoded), and the units
    // on either side of the caret's unit wherever its digit puts it.
    const int64_t first = std::max<int64_t>(at - 1, 0);
    const int64_t firstUnit = unitStart(first);
    const int64_t base = std::min(firstUnit, std::clamp<int64_t>(u - 1, 0, size));
    const int64_t copyEnd = std::max(unitStart(std::clamp<int64_t>(at + 8, 0, n)), std::clamp<int64_t>(u + 1, 0, size));
    auto units = buffer.substr(static_cast<std::size_t>(base), static_cast<std::size_t>(copyEnd - base));
    const auto local = [base](int64_t unit) { return static_cast<std::size_t>(unit - base); };
    // The UTF-8 grid keeps the units as given, not as the document re-encodes them: they
    // change in the view as they change here.
    const auto keepInView = [&](int64_t unit, int oldCount, View with) {
        if constexpr (utf8)
            view_.editableTables().utf8Bytes.replace(static_cast<std::size_t>(unit), static_cast<std::size_t>(oldCount), with);
    };
    int delta = 0;
    int64_t pos = u;
    switch (mode) {
    case OverwriteDigit: {
        if (u < 0 || u >= size)
            return;
        const uint32_t old = unitValue(units[local(u)]);
        const int shift = 4 * (kDigits - 1 - digit % kDigits);
        const uint32_t now = (old & ~(0xFu << shift)) | ((value & 0xF) << shift);
        const auto written = static_cast<Unit>(now);
        units[local(u)] = written;
        if (unitRole(buffer, old) == unitRole(buffer, now)) {
            // The view shows the unit as typed, whatever the document makes of it; every cell
            // keeps its place.
            ViewLayout& shown = view_.editableTablesAt(at);
            if constexpr (utf8)
                shown.utf8Bytes.replace(static_cast<std::size_t>(u), 1, View(&written, 1));
            else
                shown.overwriteUtf16Unit(u, written);
            const auto [charFirst, count] = t.charToUnits(at);
            const std::vector<uint32_t> cps = decodeRun(units, local(charFirst), local(charFirst + count));
            writeCaretChar(cps.empty() ? now : cps.front(), u, inStep);
            return;
        }
        keepInView(u, 1, View(&written, 1));
        break;
    }
    case InsertUnit: {
        const auto unit = static_cast<Unit>((value & 0xF) << (utf8 ? 4 : 12));
        const int64_t insertAt = std::clamp<int64_t>(u, 0, size);
        units.insert(local(insertAt), 1, unit);
        keepInView(insertAt, 0, View(&unit, 1));
        delta = 1;
        break;
    }
    case DeleteUnit: {
        const bool backspace = value == kBackspaceValue;
        pos = backspace && digit % kDigits == 0 ? u - 1 : u;
        if (pos < 0 || pos >= size)
            return;
        digit -= digit % kDigits;
        units.erase(local(pos), 1);
        keepInView(pos, 1, View());
        delta = -1;
        break;
    }
    default:
        return;
    }

    int64_t end = at >= n - 1 ? n : at + 2;
    int64_t endUnit = unitStart(end) + delta;
    // A character that now reaches into the next one takes that one in as well.
    const int64_t from = firstUnit - base;
    while (end < n && decodedEnd(units, from, endUnit - base) > endUnit - base) {
        ++end;
        endUnit = unitStart(end) + delta;
    }
    const std::vector<uint32_t> cps = decodeRun(units, local(firstUnit), local(endUnit));
    EditTransaction edit(d, &view_);
    edit.replacesChars(first, end, static_cast<int64_t>(cps.size()));
    std::string bytes;
    bool fits = true;
    if constexpr (utf8) {
        // In a UTF-8 document the view's bytes are the document's: the changed units are the
        // new bytes.
        if (d.effectiveReadFormat() == ReadFormat::Utf8)
            bytes = units.substr(local(firstUnit), local(endUnit) - local(firstUnit));
        else
            fits = codePointBytes(first, end, cps, bytes);
    } else {
        fits = codePointBytes(first, end, cps, bytes);
    }
    if (!fits || !edit.replaceChars(first, end, bytes)) {
        refuseTooLarge();
        // The document stayed as it was: the units the grid took are laid out from it again.
        if constexpr (utf8) {
            edit.tell(nullptr, kHintRelayout);
            edit.commit();
        }
        return;
    }
    if constexpr (utf8) {
        // One unit at pos was overwritten (delta 0), inserted (1) or deleted (-1).
        view_.regroupUtf8Units(std::clamp<int64_t>(pos, 0, size), delta > 0 ? 0 : 1, delta < 0 ? 0 : 1);
        keepUtf8GridInStep(inStep);
        // This view's own units already hold the change.
        edit.tell(&view_, kHintRelayout);
    }
    // The caret is found in the units the views show once they heard of the change.
    edit.afterNotice([&] {
        if constexpr (utf8)
            view_.updateScrollSizes();
        d.setCaretAndAnchor(t.unitToCharIndex(pos));
        if (view_.focusColumn() == 0)
            digit = digit % kDigits + kDigits * static_cast<int>(std::max<int64_t>(0, pos - t.charToUnits(d.caretChar()).first));
        else
            digit = 0;
        view_.setCaretAndAnchorDigit(digit);
    });
    edit.commit();
}

void EditOperations::writeCaretChar(uint32_t c, int64_t changedUnit, bool inStep)
{
    CNorviaDoc& d = doc();
    const int64_t at = d.caretChar();
    EditTransaction edit(d, &view_);
    if (view_.editFormat() == EditFormat::Utf8 && d.effectiveReadFormat() == ReadFormat::Utf8) {
        // The view's bytes are the document's: the changed byte is copied as it stands.
        edit.replacesChars(at, at + 1, 1);
        const int64_t byte = offsetOf(at) + changedUnit - view_.tables().charToUnits(at).first;
        const bool changed =
            byte >= 0 && byte < d.byteLength() &&
            edit.changeBytes(byte, 1, std::string(1, view_.tables().utf8Bytes[static_cast<std::size_t>(changedUnit)])).applied;
        const bool cutChanged = d.lastChange().cutChanged;
        edit.tellCharChanged(cutChanged ? nullptr : &view_, kHintCharChanged, at);
        // Cut as before, the characters keep their units and lengths: the byte written into
        // this view's units makes them those of the document again.
        if (changed && !cutChanged)
            edit.afterNotice([this] { view_.tablesNowInStep(); });
        edit.recordWithoutChange();
        edit.commit();
        return;
    }
    edit.writesCaretChar();
    const CNorviaDoc::Put put = edit.putCodePoint(c, at, false);
    if (put == CNorviaDoc::Put::Refused) {
        // This view's units already hold the new value: they are laid out again from the
        // document, which is as it was.
        refuseTooLarge();
        edit.tell(nullptr, kHintRelayout);
    } else if (put == CNorviaDoc::Put::LengthChanged) {
        // This view's own units already hold the change.
        edit.tell(&view_, kHintRelayout);
        edit.afterNotice([this, inStep, at] {
            view_.updateScrollSizes();
            stayInStepAfterCharWritten(inStep, at);
        });
    } else {
        const bool cutChanged = d.lastChange().cutChanged;
        edit.tellCharChanged(cutChanged ? nullptr : &view_, kHintCharChanged, at);
        if (!cutChanged)
            edit.afterNotice([this, inStep, at] { stayInStepAfterCharWritten(inStep, at); });
    }
    edit.commit();
}

void EditOperations::stayInStepAfterCharWritten(bool inStep, int64_t at)
{
    if (!inStep)
        return;
    const ByteChange& change = doc().lastChange();
    // The same bytes written again change nothing (no serial), and a change that cut no
    // character anew changed the caret character alone; else the characters cut anew around
    // it are checked, as many as there were.
    int64_t first = at;
    int64_t end = at + 1;
    if (change.serial != 0 && change.cutChanged) {
        if (change.oldChars != change.newChars || at < change.firstChar || at >= change.firstChar + change.newChars)
            return;
        first = change.firstChar;
        end = change.firstChar + change.newChars;
    }
    if (view_.tables().showsCharsAsLaidOut(first, end))
        view_.tablesNowInStep();
}

} // namespace norvia
