// The document under any bytes: every read format (several code pages among them, double-byte
// ones included) cuts any stream into characters that cover every byte once; edits change
// exactly the bytes of their characters, and the index they patch is the one a fresh cut of
// the new bytes gives; every step (typing, overwriting, deleting, pasting over and cutting
// characters, the Binary grid's hex digits and bytes, Convert Bytes To, Read Bytes As) is undone to the exact bytes, read format and
// code page (Automatic resolved again from the restored bytes where the step reads anew) and
// redone to the same result.
//
// Input: a format byte, an operation count byte, six bytes per operation (kind, position,
// code point), then the document's bytes.

#include <memory>
#include <string>
#include <vector>

#include "document/edit_transaction.h"
#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "document/undo_records.h"
#include "document/undo_stack.h"
#include "fuzz_input.h"

using namespace norvia;

namespace {

struct Format {
    ReadFormat format;
    uint32_t codePage;
};

const Format kFormats[] = {
    {ReadFormat::Codepage, 1252},
    {ReadFormat::Codepage, 932},
    {ReadFormat::Codepage, 936},
    {ReadFormat::Codepage, 949},
    {ReadFormat::Codepage, 950},
    {ReadFormat::Codepage, 54936},
    {ReadFormat::Codepage, 51932},
    {ReadFormat::Codepage, 20127},
    {ReadFormat::Codepage, 65001},
    {ReadFormat::Codepage, 12345},
    {ReadFormat::Utf8, 0},
    {ReadFormat::Utf16, 0},
    {ReadFormat::Utf16BE, 0},
    {ReadFormat::Utf32, 0},
    {ReadFormat::Utf32BE, 0},
    {ReadFormat::SourceCode, 0},
    {ReadFormat::Automatic, 0},
};

const uint32_t kCodePages[] = {1252, 932, 936, 949, 950, 54936, 51932, 20127, 65001, 437};

/// Answers the code page question with the code page the input chose.
class Chooser : public CodePageChooser {
public:
    uint32_t chooseCodePage(uint32_t) override { return codePage; }
    uint32_t codePage = 1252;
};

/// Every byte lies in exactly one character, in order, and charFromByte agrees with charSpan.
void checkIndex(const CNorviaDoc& doc)
{
    const int count = doc.charCount();
    int next = 0;
    for (int i = 0; i < count; ++i) {
        int64_t length = 0;
        int64_t offset = 0;
        doc.charSpan(i, length, offset);
        FUZZ_CHECK(offset == next && length >= 1);
        for (int b = offset; b < offset + length; ++b)
            FUZZ_CHECK(doc.charFromByte(b) == i);
        const uint8_t quote = doc.quoteStateAt(i);
        FUZZ_CHECK(quote == 0 || ((quote == '"' || quote == '\'') && doc.effectiveReadFormat() == ReadFormat::SourceCode));
        (void)doc.codePointAt(i);
        next += length;
    }
    FUZZ_CHECK(next == doc.byteLength());
    FUZZ_CHECK(doc.charFromByte(doc.byteLength()) == count);
}

/// The index the edits patched is the one a fresh cut of the same bytes in the same reading
/// makes: the same characters, quote states and code points.
void checkAgainstFreshCut(const CNorviaDoc& doc)
{
    checkIndex(doc);
    CNorviaDoc fresh;
    std::string bytes(doc.bytes());
    fresh.swapBytes(bytes);
    fresh.restoreReadFormat(doc.effectiveReadFormat(), doc.codePage());
    fresh.rebuildIndex();
    const int64_t count = doc.charCount();
    FUZZ_CHECK(fresh.charCount() == count);
    for (int64_t i = 0; i < count; ++i) {
        int64_t length = 0, offset = 0, freshLength = 0, freshOffset = 0;
        doc.charSpan(i, length, offset);
        fresh.charSpan(i, freshLength, freshOffset);
        FUZZ_CHECK(length == freshLength && offset == freshOffset);
        FUZZ_CHECK(doc.quoteStateAt(i) == fresh.quoteStateAt(i));
        FUZZ_CHECK(doc.codePointAt(i) == fresh.codePointAt(i));
    }
    FUZZ_CHECK(doc.longestCharLength() == fresh.longestCharLength());
}

/// What an undo step must give back exactly.
struct State {
    std::string bytes;
    ReadFormat readFormat;
    ReadFormat effectiveReadFormat;
    uint32_t codePage;
    bool operator==(const State&) const = default;
};

State stateOf(const CNorviaDoc& doc)
{
    return {std::string(doc.bytes()), doc.readFormat(), doc.effectiveReadFormat(), doc.codePage()};
}

/// The state undo gives back for `before` from `now`: a step that reads the bytes anew
/// (Convert Bytes To, Read Bytes As) gives back the reading it began with, Automatic resolved
/// again from the restored bytes (so when an edit has taken the signature away since it was
/// resolved, the effective format is the one the bytes now give). An edit of the bytes gives
/// back the bytes and leaves the reading as it is now (choosing Automatic where it resolves
/// to the format in use is no step of its own).
State restoredState(const State& before, bool readsAnew, const State& now)
{
    if (!readsAnew)
        return {before.bytes, now.readFormat, now.effectiveReadFormat, now.codePage};
    State restored = before;
    if (before.readFormat == ReadFormat::Automatic)
        restored.effectiveReadFormat = detectSignature(reinterpret_cast<const uint8_t*>(before.bytes.data()), before.bytes.size());
    return restored;
}

/// The state before each step on the undo list, oldest first: a step merged into the one
/// before it (overwriting the same character again) is undone to the state before both.
struct UndoStep {
    State before;
    bool readsAnew;
};

/// After a step that began in `before`: when it recorded a step of its own, that step is
/// remembered; then the last step is undone to the state it began in, and redone.
void checkUndoRedo(CNorviaDoc& doc, std::vector<UndoStep>& steps, std::size_t recordsBefore, const State& before,
                   bool readsAnew)
{
    const std::size_t records = doc.undoStack().undoList().size();
    FUZZ_CHECK(records == recordsBefore || records == recordsBefore + 1);
    if (records > recordsBefore)
        steps.push_back({before, readsAnew});
    if (steps.empty())
        return;
    const State after = stateOf(doc);
    doc.OnCmdMsg(ID_EDIT_UNDO);
    FUZZ_CHECK(stateOf(doc) == restoredState(steps.back().before, steps.back().readsAnew, after));
    checkAgainstFreshCut(doc);
    doc.OnCmdMsg(ID_EDIT_REDO);
    FUZZ_CHECK(stateOf(doc) == after);
    checkAgainstFreshCut(doc);
}

/// `count` code points that follow from `first`, to paste.
std::vector<uint32_t> codePointsFrom(uint32_t first, int count)
{
    std::vector<uint32_t> out;
    for (int k = 0; k < count; ++k)
        out.push_back((first + static_cast<uint32_t>(k) * 0x1F3D) % 0x110000);
    return out;
}

/// The bytes [0, from) of `bytes`, then `middle`, then the bytes from `to` on.
std::string spliced(const std::string& bytes, int64_t from, int64_t to, const std::string& middle)
{
    return bytes.substr(0, static_cast<std::size_t>(from)) + middle + bytes.substr(static_cast<std::size_t>(to));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const Format& format = kFormats[input.byte() % std::size(kFormats)];
    const int operations = input.byte() % 12;
    std::string ops;
    for (int i = 0; i < operations * 6; ++i)
        ops += static_cast<char>(input.byte());
    std::string bytes = input.rest();

    Chooser chooser;
    CNorviaDoc doc;
    doc.setCodePageChooser(&chooser);
    doc.swapBytes(bytes);
    doc.setReadFormat(format.format, format.codePage);
    doc.rebuildIndex();
    checkIndex(doc);

    std::vector<UndoStep> undoSteps;
    fuzz::FuzzInput steps(reinterpret_cast<const uint8_t*>(ops.data()), ops.size());
    for (int i = 0; i < operations; ++i) {
        const uint8_t kind = steps.byte();
        const uint32_t position = steps.number(2);
        const uint32_t codePoint = steps.number(3) % 0x110000;
        chooser.codePage = kCodePages[position % std::size(kCodePages)];
        const int64_t count = doc.charCount();
        const int64_t index = count == 0 ? 0 : static_cast<int64_t>(position % static_cast<uint32_t>(count + 1));
        int64_t length = 0;
        int64_t offset = doc.byteLength();
        if (index < count)
            doc.charSpan(index, length, offset);
        const State before = stateOf(doc);
        const std::string& old = before.bytes;
        const std::size_t records = doc.undoStack().undoList().size();
        bool readsAnew = false;
        // The caret stands where the editor's edit would begin: the records read it.
        doc.setCaretAndAnchor(index);
        // The edits record their undo steps as the editor's typing, deleting and pasting do.
        switch (kind % 8) {
        case 0: { // type a character before `index`
            const std::string encoded = doc.encodeChar(codePoint, index);
            EditTransaction edit(doc);
            edit.replacesChars(index, index, 1);
            if (edit.putCodePoint(codePoint, index, true) == CNorviaDoc::Put::Refused)
                continue;
            edit.commit();
            FUZZ_CHECK(doc.bytes() == spliced(old, offset, offset, encoded));
            break;
        }
        case 1: { // type over the character at `index`
            if (index == count)
                continue;
            const std::string encoded = doc.encodeChar(codePoint, index);
            EditTransaction edit(doc);
            edit.writesCaretChar();
            if (edit.putCodePoint(codePoint, index, false) == CNorviaDoc::Put::Refused)
                continue;
            edit.commit();
            FUZZ_CHECK(doc.bytes() == spliced(old, offset, offset + length, encoded));
            break;
        }
        case 2: { // delete the character at `index`
            if (index == count)
                continue;
            EditTransaction edit(doc);
            edit.deletesChar(index);
            edit.deleteChar(index);
            edit.commit();
            FUZZ_CHECK(doc.bytes() == spliced(old, offset, offset + length, ""));
            break;
        }
        case 3:   // paste code points over up to three characters from `index`
        case 4: { // cut up to three characters from `index`
            const int64_t end = std::min<int64_t>(count, index + kind / 8 % 4);
            const std::vector<uint32_t> cps = kind % 8 == 3 ? codePointsFrom(codePoint, 1 + kind / 32 % 4) : std::vector<uint32_t>{};
            int64_t endLength = 0;
            int64_t endOffset = doc.byteLength();
            if (end < count)
                doc.charSpan(end, endLength, endOffset);
            std::string encoded;
            doc.appendEncodedAt(cps.data(), cps.size(), index, encoded);
            EditTransaction edit(doc);
            edit.replacesChars(index, end, static_cast<int64_t>(cps.size()));
            if (!edit.changeBytes(offset, endOffset - offset, encoded).applied)
                continue;
            edit.placeCaretAndAnchor(doc.charFromByte(offset + static_cast<int64_t>(encoded.size())));
            edit.commit();
            FUZZ_CHECK(doc.bytes() == spliced(old, offset, endOffset, encoded));
            break;
        }
        case 5: { // a hex digit typed over, a byte inserted or deleted at digit `digit` of the caret's
                  // character, as the Binary grid edits its units
            // The caret stands on one of the digits of its character, or after the last one.
            const int digit = index < count ? static_cast<int>((codePoint >> 8) % (2 * length)) : 0;
            const int64_t u = offset + digit / 2;
            EditTransaction edit(doc);
            std::string expected;
            switch (kind / 8 % 3) {
            case 0: {
                if (u >= doc.byteLength())
                    continue;
                edit.replacesBytes(u, u + 1, 1);
                const int shift = digit % 2 == 0 ? 4 : 0;
                const auto b = static_cast<char>((doc.byteAt(u) & ~(0xF << shift)) | (codePoint & 0xF) << shift);
                expected = spliced(old, u, u + 1, std::string(1, b));
                edit.changeBytes(u, 1, std::string(1, b));
                break;
            }
            case 1: {
                if (u > doc.byteLength())
                    continue;
                edit.insertsByteAtCaret();
                const std::string b(1, static_cast<char>((codePoint & 0xF) << 4));
                expected = spliced(old, u, u, b);
                edit.changeBytes(u, 0, b);
                break;
            }
            default:
                if (u >= doc.byteLength())
                    continue;
                edit.deletesByteOf(index);
                expected = spliced(old, u, u + 1, "");
                edit.changeBytes(u, 1, {});
                break;
            }
            edit.placeCaretAndAnchor(doc.charFromByte(u));
            edit.commit();
            FUZZ_CHECK(doc.bytes() == expected);
            break;
        }
        case 6: // Convert Bytes To
            doc.OnCmdMsg(ID_FORMAT_CONVERT_CODEPAGE + kind / 8 % 7);
            readsAnew = true;
            break;
        default: { // Read Bytes As: the bytes stay, an undo step only when the format changed
            doc.OnCmdMsg(ID_FORMAT_READ_AUTOMATIC + kind / 8 % 8);
            FUZZ_CHECK(doc.bytes() == before.bytes);
            // Choosing Automatic when it resolves to the format in use changes only the choice.
            const bool changed = doc.effectiveReadFormat() != before.effectiveReadFormat || doc.codePage() != before.codePage;
            FUZZ_CHECK(doc.undoStack().undoList().size() == records + (changed ? 1 : 0));
            readsAnew = true;
            break;
        }
        }
        checkAgainstFreshCut(doc);
        checkUndoRedo(doc, undoSteps, records, before, readsAnew);
    }
    return 0;
}
