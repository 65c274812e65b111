// The document under any bytes: every read format (several code pages among them, double-byte
// ones included) cuts any stream into characters that cover every byte once; edits change
// exactly the bytes of their character; Convert Bytes To and Read Bytes As are undone to the
// exact bytes, read format and code page (Automatic resolved again from the restored bytes)
// and redone to the same result.
//
// Input: a format byte, an operation count byte, six bytes per operation (kind, position,
// code point), then the document's bytes.

#include <string>

#include "document/norvia_doc.h"
#include "document/read_formats.h"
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

/// The state undo gives back for `before`: Automatic is resolved again from the restored
/// bytes, so when an edit has taken the signature away since it was resolved, the effective
/// format is the one the bytes now give.
State restoredState(const State& before)
{
    State restored = before;
    if (before.readFormat == ReadFormat::Automatic)
        restored.effectiveReadFormat = detectSignature(reinterpret_cast<const uint8_t*>(before.bytes.data()), before.bytes.size());
    return restored;
}

/// A step that records one undo record: undone it gives `before` back, redone `after`.
void checkUndoRedo(CNorviaDoc& doc, const State& before)
{
    const State after = stateOf(doc);
    doc.OnCmdMsg(ID_EDIT_UNDO);
    FUZZ_CHECK(stateOf(doc) == restoredState(before));
    checkIndex(doc);
    doc.OnCmdMsg(ID_EDIT_REDO);
    FUZZ_CHECK(stateOf(doc) == after);
    checkIndex(doc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const Format& format = kFormats[input.byte() % std::size(kFormats)];
    const int operations = input.byte() % 8;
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

    fuzz::FuzzInput steps(reinterpret_cast<const uint8_t*>(ops.data()), ops.size());
    for (int i = 0; i < operations; ++i) {
        const uint8_t kind = steps.byte();
        const uint32_t position = steps.number(2);
        const uint32_t codePoint = steps.number(3) % 0x110000;
        chooser.codePage = kCodePages[position % std::size(kCodePages)];
        const int count = doc.charCount();
        const int index = count == 0 ? 0 : static_cast<int>(position % static_cast<uint32_t>(count + 1));
        int64_t length = 0;
        int64_t offset = doc.byteLength();
        if (index < count)
            doc.charSpan(index, length, offset);
        const std::string old(doc.bytes());
        switch (kind % 5) {
        case 0: { // insert a character before `index`
            const std::string encoded = doc.encodeChar(codePoint, index);
            doc.putCodePoint(codePoint, index, true);
            doc.rebuildIndex();
            FUZZ_CHECK(doc.bytes() == old.substr(0, offset) + encoded + old.substr(offset));
            break;
        }
        case 1: { // overwrite the character at `index`
            if (index == count)
                continue;
            const std::string encoded = doc.encodeChar(codePoint, index);
            doc.putCodePoint(codePoint, index, false);
            doc.rebuildIndex();
            FUZZ_CHECK(doc.bytes() == old.substr(0, offset) + encoded + old.substr(offset + length));
            break;
        }
        case 2: // delete the character at `index`
            if (index == count)
                continue;
            doc.deleteChar(index);
            doc.rebuildIndex();
            FUZZ_CHECK(doc.bytes() == old.substr(0, offset) + old.substr(offset + length));
            break;
        case 3: { // Convert Bytes To
            const State before = stateOf(doc);
            doc.OnCmdMsg(ID_FORMAT_CONVERT_CODEPAGE + kind / 5 % 7);
            checkIndex(doc);
            checkUndoRedo(doc, before);
            break;
        }
        default: { // Read Bytes As: the bytes stay, an undo step only when the format changed
            const State before = stateOf(doc);
            const bool hadUndo = doc.undoStack().canUndo();
            doc.OnCmdMsg(ID_FORMAT_READ_AUTOMATIC + kind / 5 % 8);
            FUZZ_CHECK(doc.bytes() == before.bytes);
            checkIndex(doc);
            // Choosing Automatic when it resolves to the format in use changes only the choice.
            if (doc.effectiveReadFormat() != before.effectiveReadFormat || doc.codePage() != before.codePage)
                checkUndoRedo(doc, before);
            else
                FUZZ_CHECK(doc.undoStack().canUndo() == hadUndo);
            break;
        }
        }
        checkIndex(doc);
    }
    return 0;
}
