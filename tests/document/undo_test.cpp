// The undo stack and its records: merging, limits, the modified flag, carets and digits,
// read format changes and conversions, and a randomized sequence that must always unwind.

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstring>
#include <memory>
#include <random>

#include "common/temp_dir.h"
#include "document/doc_fixtures.h"
#include "document/edit_transaction.h"
#include "document/norvia_doc.h"
#include "document/test_bytes.h"
#include "document/undo_records.h"

namespace norvia {
namespace {

using test::setContent;

/// Types one code point at the caret in insert mode, as the editor does.
void typeAtCaret(CNorviaDoc& doc, uint32_t cp)
{
    EditTransaction edit(doc);
    // An empty character range with a count of 1 announces a pure insertion. The announcement
    // comes before the bytes change, as in the other helpers here.
    edit.replacesChars(doc.caretChar(), doc.caretChar(), 1);
    edit.putCodePoint(cp, doc.caretChar(), true);
    // The caret is placed by character index, so the index is cut again first. The caret moves on
    // by one even where the code point was written as several characters.
    doc.rebuildIndex();
    edit.placeCaretAndAnchor(doc.caretChar() + 1);
    edit.commit();
}

/// Overwrites character `index` in place with a code point of the same byte length.
void overwriteInPlace(CNorviaDoc& doc, int index, uint32_t cp)
{
    // writesCaretChar() takes no index, so the caret has to stand on the character before the edit
    // announces what it overwrites.
    doc.setCaretAndAnchor(index);
    EditTransaction edit(doc);
    edit.writesCaretChar();
    // The last argument false means overwrite. A code point of another byte length fails here and
    // the helper returns before the commit, so callers have to pick one that fits.
    ASSERT_EQ(edit.putCodePoint(cp, index, false), CNorviaDoc::Put::SameLength);
    edit.commit();
}

/// Replaces bytes [start, end) by `with`, as byte edits in the Binary format do.
void replaceBytes(CNorviaDoc& doc, int start, int end, const std::string& with)
{
    EditTransaction edit(doc);
    // The announcement takes the end of the range, but changeBytes() takes its length: replacing
    // [1, 2) by "x" passes 1, 2, 1 here and then 1, 1, "x". Equal start and end insert.
    edit.replacesBytes(start, end, static_cast<int>(with.size()));
    edit.changeBytes(start, end - start, with);
    edit.commit();
}

/// Deletes character `index` with no selection, as Delete does.
void deleteAt(CNorviaDoc& doc, int index)
{
    doc.setCaretAndAnchor(index);
    EditTransaction edit(doc);
    edit.deletesChar(index);
    edit.deleteChar(index);
    edit.commit();
}

/// Characters [start, end) replaced by code points, as typing over a selection does.
void replaceCharacters(CNorviaDoc& doc, int start, int end, const std::u32string& cps)
{
    // The caret goes to the end and the anchor to the start, so the edit begins with the replaced
    // characters selected.
    doc.setCaretChar(end);
    doc.setAnchorChar(start);
    EditTransaction edit(doc);
    edit.replacesChars(start, end, static_cast<int>(cps.size()));
    std::string bytes;
    // Each code point is encoded for the position `start`, while the document still holds the old
    // characters. None is encoded for the context that the ones before it will create.
    for (char32_t cp : cps)
        bytes += doc.encodeChar(cp, start);
    ASSERT_TRUE(edit.replaceChars(start, end, bytes));
    // This counts code points, not the characters they are cut into once written, so the caret can
    // end up inside the new text when one code point gives several characters.
    edit.placeCaretAndAnchor(start + static_cast<int>(cps.size()));
    edit.commit();
}

/// The index is the one a fresh cut of the same bytes gives.
void expectFreshCut(const CNorviaDoc& doc)
{
    // The second document gets the same bytes, read format and code page but has no edit history,
    // so any difference comes from how the edits kept the index up to date.
    CNorviaDoc fresh;
    setContent(fresh, std::string(doc.bytes()), doc.readFormat(), doc.codePage());
    // Stops here on a mismatch, since the loop below asks both documents for the same character
    // indexes.
    ASSERT_EQ(doc.charCount(), fresh.charCount());
    for (int i = 0; i < fresh.charCount(); ++i) {
        int64_t length = 0, offset = 0, freshLength = 0, freshOffset = 0;
        doc.charSpan(i, length, offset);
        fresh.charSpan(i, freshLength, freshOffset);
        EXPECT_EQ(std::make_pair(offset, length), std::make_pair(freshOffset, freshLength)) << "character " << i;
        // Equal spans are not enough: the quote state also has to match.
        EXPECT_EQ(doc.quoteStateAt(i), fresh.quoteStateAt(i)) << "character " << i;
    }
}

struct ExactUndoCase {
    const char* name;
    ReadFormat format;
    // Zero in the cases whose format is not Codepage.
    uint32_t codePage;
    // Hex text in the form toHex() writes, because the test compares it directly with the
    // document's bytes after the undo.
    std::string bytes;
    bool deleting; ///< delete character `index`, else type `codePoint` before it
    int index;
    uint32_t codePoint;
};

class ExactUndo : public testing::TestWithParam<ExactUndoCase> {};

// An edit that makes its neighbours cut differently (a lone lead byte joining the next byte,
// a surrogate pairing up, a quote closing a literal, one code point written as several
// characters) is still undone and redone to the exact bytes.
TEST_P(ExactUndo, UndoAndRedoGiveBackTheExactBytes)
{
    const ExactUndoCase& c = GetParam();
    CNorviaDoc doc;
    setContent(doc, test::hexBytes(c.bytes), c.format, c.codePage);
    // Makes the starting bytes the unmodified state, so that the undo has to clear the flag and
    // the redo has to set it again.
    doc.SetModifiedFlag(false);
    if (c.deleting) {
        deleteAt(doc, c.index);
    } else {
        doc.setCaretAndAnchor(c.index);
        typeAtCaret(doc, c.codePoint);
    }
    expectFreshCut(doc);
    // Kept from the edited document instead of being listed in the case: the redo is measured
    // against what the edit really wrote.
    const std::string after = test::toHex(doc.bytes());
    doc.undoStack().undo();
    EXPECT_EQ(test::toHex(doc.bytes()), c.bytes);
    EXPECT_FALSE(doc.IsModified());
    expectFreshCut(doc);
    doc.undoStack().redo();
    EXPECT_EQ(test::toHex(doc.bytes()), after);
    EXPECT_TRUE(doc.IsModified());
    expectFreshCut(doc);
}

// In the double-byte case, deleting 00 puts 81 before 82 40, so 81 takes 82 and 40 is left on its
// own. In the UTF-8 case, deleting 28 leaves C3 80, one character. In the UTF-16 case with a
// deletion, taking out 41 00 brings D800 and DC00 together. The SourceCode bytes spell the literal
// "\x4", quotes included.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExactUndo,
    testing::Values(
        ExactUndoCase{"Utf8AsCodePageTypedIntoEmpty", ReadFormat::Codepage, 65001, "", false, 0, 0xE9},
        ExactUndoCase{"DoubleByteLeadJoinsTheNextByte", ReadFormat::Codepage, 932, "81 00 82 40 83", true, 1, 0},
        ExactUndoCase{"Utf8LeadJoinsAContinuationByte", ReadFormat::Utf8, 0, "41 C3 28 80 42", true, 2, 0},
        ExactUndoCase{"Utf16LowSurrogatePairsUp", ReadFormat::Utf16, 0, "00 D8 41 00", false, 1, 0xDC00},
        ExactUndoCase{"Utf16DeletionPairsSurrogates", ReadFormat::Utf16, 0, "00 D8 41 00 00 DC", true, 1, 0},
        ExactUndoCase{"SourceTypedIntoAnEscape", ReadFormat::SourceCode, 0, "22 5C 78 34 22", false, 2, '1'},
        ExactUndoCase{"Gb18030WritesSeveralCharacters", ReadFormat::Codepage, 54936, "41 42", false, 1, 0x1F600}),
    [](const auto& info) { return info.param.name; });

TEST(ExactUndo, RedoAfterReplacingAQuoteWithSupplementaryCharacters)
{
    CNorviaDoc doc;
    setContent(doc, "", ReadFormat::SourceCode);
    doc.SetModifiedFlag(false);
    typeAtCaret(doc, '\'');
    // The replaced quote is written again as the first of the three code points, so the two that
    // follow it are cut after an opening quote.
    replaceCharacters(doc, 0, 1, U"'\U0010FFFF\u3042");
    const int last = doc.charCount() - 1;
    // How many characters the text is cut into depends on the encoding, so the target 7 is limited
    // to the last character. That keeps the range of the overwrite below inside the document.
    doc.setCaretAndAnchor(std::min(7, last));
    {
        EditTransaction edit(doc);
        // Announced as a range of one character, not with writesCaretChar(), because code point 0
        // may need another number of bytes than the character it replaces.
        edit.replacesChars(doc.caretChar(), doc.caretChar() + 1, 1);
        edit.putCodePoint(0, doc.caretChar(), false);
        edit.commit();
    }
    const std::string end = test::toHex(doc.bytes());
    // One undo for each edit: the typed quote, the replacement and the overwrite.
    for (int i = 0; i < 3; ++i)
        doc.undoStack().undo();
    EXPECT_EQ(test::toHex(doc.bytes()), "");
    EXPECT_FALSE(doc.IsModified());
    for (int i = 0; i < 3; ++i)
        doc.undoStack().redo();
    EXPECT_EQ(test::toHex(doc.bytes()), end);
    expectFreshCut(doc);
}

TEST(ExactUndo, SameLengthOverwriteThatOpensALiteralCutsAgain)
{
    CNorviaDoc doc;
    setContent(doc, test::hexBytes("41 C3 A9"), ReadFormat::SourceCode);
    // Outside a literal C3 A9 is one character, so the three bytes make two.
    ASSERT_EQ(doc.charCount(), 2);
    doc.setCaretAndAnchor(0);
    {
        EditTransaction edit(doc);
        edit.writesCaretChar();
        EXPECT_EQ(edit.putCodePoint('"', 0, false), CNorviaDoc::Put::SameLength);
        // The quote takes one byte just as "A" did, yet it changes the cut after it: C3 and A9 now
        // lie in a literal and count separately, which gives the three characters expected below.
        // Equal length alone does not mean that the index can stay.
        EXPECT_TRUE(doc.lastChange().cutChanged);
        edit.commit();
    }
    expectFreshCut(doc);
    EXPECT_EQ(doc.charCount(), 3);
    doc.undoStack().undo();
    EXPECT_EQ(test::toHex(doc.bytes()), "41 C3 A9");
    expectFreshCut(doc);
}

TEST(ExactUndo, TheModifiedFlagFollowsTheSavedBytes)
{
    CNorviaDoc doc;
    setContent(doc, "", ReadFormat::Utf8);
    doc.SetModifiedFlag(false);
    typeAtCaret(doc, 'a');
    // Moves the unmodified state from the empty document to "a". Of the three states "", "a" and
    // "ab", the middle one is now the clean one, so the flag is set on both sides of it.
    doc.SetModifiedFlag(false); // saved with "a"
    typeAtCaret(doc, 'b');
    EXPECT_TRUE(doc.IsModified());
    doc.undoStack().undo();
    EXPECT_FALSE(doc.IsModified()) << "back at the saved bytes";
    doc.undoStack().undo();
    EXPECT_TRUE(doc.IsModified()) << "before the saved bytes";
    doc.undoStack().redo();
    EXPECT_FALSE(doc.IsModified());
    doc.undoStack().redo();
    EXPECT_TRUE(doc.IsModified());
}

TEST(Undo, ThreeTypedCharactersAreThreeSteps)
{
    CNorviaDoc doc;
    setContent(doc, "", ReadFormat::Utf8);
    // The code points take one, two and three bytes, so a step that counted bytes as characters
    // would show in the caret checked below.
    for (uint32_t cp : {U'a', U'\u00E9', U'\u20AC'})
        typeAtCaret(doc, cp);
    EXPECT_EQ(doc.bytes(), "a\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(doc.undoStack().undoList().size(), 3u);
    doc.undoStack().undo();
    EXPECT_EQ(doc.bytes(), "a\xC3\xA9");
    // Two characters are left in three bytes, and the caret is back behind the second.
    EXPECT_EQ(doc.caretChar(), 2);
    doc.undoStack().undo();
    doc.undoStack().undo();
    EXPECT_EQ(doc.bytes(), "");
    EXPECT_FALSE(doc.IsModified()) << "undoing every edit of a fresh document leaves it unmodified";
    doc.undoStack().redo();
    EXPECT_EQ(doc.bytes(), "a");
    EXPECT_TRUE(doc.IsModified());
}

TEST(Undo, OverwritesOfOneCharacterMergeIntoOneStep)
{
    CNorviaDoc doc;
    setContent(doc, test::hexBytes("41 00 42 00"), ReadFormat::Utf16);
    // The three values are stored as 41 01, 41 12 and 34 12, each two bytes like the 41 00 they
    // replace, so each can go through the in-place overwrite.
    overwriteInPlace(doc, 0, 0x0141);
    overwriteInPlace(doc, 0, 0x1241);
    overwriteInPlace(doc, 0, 0x1234);
    EXPECT_EQ(doc.undoStack().undoList().size(), 1u);
    // Another character starts a new record, even though the kind of edit is the same.
    overwriteInPlace(doc, 1, 0x43);
    EXPECT_EQ(doc.undoStack().undoList().size(), 2u);

    doc.undoStack().undo();
    doc.undoStack().undo();
    EXPECT_EQ(test::toHex(doc.bytes()), "41 00 42 00") << "restores the character as before the first overwrite";
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.caretChar(), 0);
    // The merged step leads straight from 41 00 to 34 12. The values in between cannot be reached
    // by undo or redo. The second step stays undone, so 42 00 is unchanged.
    doc.undoStack().redo();
    EXPECT_EQ(test::toHex(doc.bytes()), "34 12 42 00");
}

TEST(Undo, ByteEditsNeverMerge)
{
    CNorviaDoc doc;
    setContent(doc, "abcd", ReadFormat::Codepage);
    // Both edits hit the same byte with the same length, which would merge if they were character
    // overwrites. One undo has to stop at "x", the value between them.
    replaceBytes(doc, 0, 1, "x");
    replaceBytes(doc, 0, 1, "y");
    EXPECT_EQ(doc.undoStack().undoList().size(), 2u);
    doc.undoStack().undo();
    EXPECT_EQ(doc.bytes(), "xbcd");
}

TEST(Undo, ANewEditDiscardsTheRedoSteps)
{
    CNorviaDoc doc;
    setContent(doc, "", ReadFormat::Utf8);
    typeAtCaret(doc, 'a');
    typeAtCaret(doc, 'b');
    // Leaves "a" with the caret behind it and "b" waiting as a redo step, so the next character
    // gives "ac".
    doc.undoStack().undo();
    ASSERT_TRUE(doc.undoStack().canRedo());
    typeAtCaret(doc, 'c');
    EXPECT_FALSE(doc.undoStack().canRedo());
    EXPECT_EQ(doc.bytes(), "ac");
}

TEST(UndoLimits, OnlyTheLatest4096StepsAreKept)
{
    CNorviaDoc doc;
    setContent(doc, "x", ReadFormat::Codepage);
    // One edit more than the limit. The first writes "a", and its record is the one that goes, so
    // undoing the 4096 others ends at the state after it instead of at "x".
    for (int i = 0; i < 4097; ++i)
        replaceBytes(doc, 0, 1, std::string(1, static_cast<char>('a' + i % 26)));
    EXPECT_EQ(doc.undoStack().undoList().size(), 4096u);
    while (doc.undoStack().canUndo())
        doc.undoStack().undo();
    EXPECT_EQ(doc.bytes(), "a") << "the first edit (x to a) was dropped";
}

TEST(UndoLimits, LargeRecordsAreDroppedUntilTheTotalFitsOr32Remain)
{
    CNorviaDoc doc;
    setContent(doc, std::string(1000000, 'x'), ReadFormat::Codepage);
    // Ten records of two million bytes each (a million old, a million new): over the limit,
    // but no more than 32 records.
    for (int i = 0; i < 10; ++i)
        replaceBytes(doc, 0, 1000000, std::string(1000000, static_cast<char>('a' + i)));
    // Each record counts 2,000,068, together 20,000,680. All ten stay because the size limit does
    // not act on a list of up to 32 records.
    EXPECT_EQ(doc.undoStack().undoList().size(), 10u);
    EXPECT_GT(doc.undoStack().totalSize(), UndoStack::kMaxTotalSize);
    // Small records: from the 33rd record on, each push drops the oldest while over the limit,
    // until two large records are left (2 x 2,000,068 plus the small ones fit in 4,194,304).
    for (int i = 0; i < 40; ++i)
        replaceBytes(doc, 0, 1, "s");
    const auto& list = doc.undoStack().undoList();
    EXPECT_LE(doc.undoStack().totalSize(), UndoStack::kMaxTotalSize);
    // Small pushes 23 to 30 each find 33 records and drop one large one. The last ten find the
    // total within the limit and just add. Two large and 40 small records of 70 make 4,002,936; a
    // third large one would exceed the limit.
    EXPECT_EQ(list.size(), 2u + 40u);
    // The front is the oldest record, so a large one here shows that dropping began at the old end
    // and spared the newer records.
    EXPECT_EQ(list.front()->recordSize(), 68 + 2000000);
    // Adds the sizes up again to check that the running total was reduced for the dropped records
    // too.
    int64_t sum = 0;
    for (const auto& record : list)
        sum += record->recordSize();
    EXPECT_EQ(sum, doc.undoStack().totalSize());
}

TEST(UndoRecords, SizesAreAccountedAsMadeAndCompleted)
{
    CNorviaDoc doc;
    setContent(doc, "abc", ReadFormat::Utf8);
    UndoOpReadBytes readBytes(doc);
    EXPECT_EQ(readBytes.recordSize(), 28);
    EXPECT_EQ(readBytes.typeCode(), 200);
    // The extra 3 are the bytes of the whole document "abc".
    UndoOpConvertBytes convert(doc);
    EXPECT_EQ(convert.recordSize(), 32 + 3);
    // The caret is set before the next record is made, because that record takes the character at
    // the caret when constructed: "b", one byte.
    doc.setCaretChar(1);
    UndoOpOverwrite overwrite(doc);
    EXPECT_EQ(overwrite.recordSize(), 28 + 1);
    // Covers "ab", so two old bytes count on top of the fixed 68. New bytes are not counted yet,
    // as no edit has been made; a completed record includes both, as the two million in the large
    // record test show.
    UndoOpBlockReplace block(doc, 0, 2, 1);
    EXPECT_EQ(block.recordSize(), 68 + 2);
    UndoOpInsertWord insertWord(doc);
    EXPECT_EQ(insertWord.recordSize(), 72 + 1);
    EXPECT_EQ(insertWord.typeCode(), 104);
    UndoOpDeleteWord deleteWord(doc, 2);
    EXPECT_EQ(deleteWord.typeCode(), 106);
    EXPECT_EQ(UndoOpInsert(doc).typeCode(), 103);
    EXPECT_EQ(UndoOpDelete(doc, 0).typeCode(), 105);
}

/// Bytes of heap memory in use.
int64_t heapBytes()
{
    const struct mallinfo2 info = ::mallinfo2();
    // glibc counts blocks it maps separately, in hblkhd, apart from those in its arenas, in
    // uordblks. A 64 MB copy would be a mapped block and go unnoticed without the second term.
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

struct LargeBlockCase {
    const char* name;
    bool mapped;  ///< the stream is a mapped file, else bytes read into memory
    bool byBytes; ///< the record of a byte edit (Binary), else that of characters
};

class LargeBlockUndo : public testing::TestWithParam<LargeBlockCase> {};

// Deleting all but 20 bytes of 64 MB keeps no copy of what it deleted, in the undo record nor
// in the journal that takes back a failed command: both put back the very memory the bytes
// lay in, and the records count the bytes as a copy would.
TEST_P(LargeBlockUndo, KeepsNoCopyOfTheBytesItTakesAway)
{
    const LargeBlockCase& c = GetParam();
    constexpr int64_t kSize = int64_t{64} << 20;
    std::string bytes(kSize, '\0');
    std::mt19937_64 rng(7);
    // Filled eight bytes at a time, which fits exactly because the size is a multiple of eight.
    // The fixed seed gives the same bytes in each run, and random content makes a span put back at
    // the wrong place show.
    for (std::size_t i = 0; i < bytes.size(); i += sizeof(uint64_t)) {
        const uint64_t word = rng();
        std::memcpy(bytes.data() + i, &word, sizeof word);
    }
    const std::string left = bytes.substr(0, 10) + bytes.substr(kSize - 10);
    // Declared before the document so that it is destroyed after it: the document lets go of the
    // file before the folder is removed.
    const test::TempDir folder;
    CNorviaDoc doc;
    if (c.mapped) {
        // Lowers the size from which files are mapped to one byte, so this file is mapped.
        doc.setMapFilesFrom(1);
        ASSERT_EQ(doc.loadFile(folder.file("large", bytes), {ReadFormat::Codepage, 1252}), FileError::None);
    } else {
        setContent(doc, bytes, ReadFormat::Codepage);
    }
    std::string scratch;
    // Byte 1000 lies in the deleted range. Finding it at the same address after an undo shows that
    // the old memory came back, where equal bytes alone could also come from a copy.
    const char* memory = doc.bytesIn(1000, 1001, scratch).data();
    const auto expectBytes = [&](const std::string& expected, const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(doc.byteLength(), static_cast<int64_t>(expected.size()));
        EXPECT_TRUE(doc.forEachByteSpan(0, doc.byteLength(), [&](int64_t at, std::string_view span) {
            return span == std::string_view(expected).substr(static_cast<std::size_t>(at), span.size());
        }));
        // Skipped for the 20 bytes left after the deletion, which have no byte 1000.
        if (expected.size() == bytes.size()) {
            EXPECT_EQ(doc.bytesIn(1000, 1001, scratch).data(), memory);
        }
    };
    // Taken after the test's own strings and the document are filled, so that later differences
    // show just what the commands keep.
    const int64_t heapBefore = heapBytes();
    constexpr int64_t kLittle = 1 << 20;
    const auto deleteAlmostAll = [&] {
        EditTransaction edit(doc);
        if (c.byBytes)
            edit.replacesBytes(10, kSize - 10, 0);
        else
            edit.replacesChars(10, kSize - 10, 0);
        // The range ends at kSize - 10 but is kSize - 20 long, since ten bytes stay at each end.
        // The character variant can use the same numbers because each byte is one character in
        // this code page.
        ASSERT_TRUE(edit.changeBytes(10, kSize - 20, {}).applied);
        edit.commit();
        // Measured while the journal is still open and the undo record exists, so a copy held by
        // either would be seen.
        EXPECT_LT(heapBytes() - heapBefore, kLittle);
    };
    // A command that fails, taken back from its journal.
    std::size_t mark = doc.beginJournal();
    deleteAlmostAll();
    doc.rollBackJournal(mark);
    doc.endJournal(mark);
    // Empties the stack so that the total checked after the second run counts one deletion.
    doc.undoStack().clear();
    expectBytes(bytes, "rolled back");
    // The command that ends well, undone and redone.
    mark = doc.beginJournal();
    deleteAlmostAll();
    doc.endJournal(mark);
    // The record counts 67,108,912 although it holds no copy. That is far over the size limit, yet
    // it stays because the list is short.
    EXPECT_EQ(doc.undoStack().totalSize(), 68 + kSize - 20);
    expectBytes(left, "deleted");
    doc.undoStack().undo();
    expectBytes(bytes, "undone");
    doc.undoStack().redo();
    expectBytes(left, "redone");
    doc.undoStack().undo();
    expectBytes(bytes, "undone again");
    EXPECT_LT(heapBytes() - heapBefore, kLittle);
}

INSTANTIATE_TEST_SUITE_P(Cases, LargeBlockUndo,
                         testing::Values(LargeBlockCase{"CharactersInMemory", false, false},
                                         LargeBlockCase{"BytesInMemory", false, true},
                                         LargeBlockCase{"CharactersOfAMappedFile", true, false},
                                         LargeBlockCase{"BytesOfAMappedFile", true, true}),
                         [](const auto& info) { return info.param.name; });

struct DigitCase {
    const char* name;
    // The format and column the view has when the undo runs; `formatAtEdit` is the format it had
    // when the bytes were changed.
    EditFormat viewFormat;
    int focusColumn;
    EditFormat formatAtEdit;
    int expectedDigit;
};

class UndoDigits : public testing::TestWithParam<DigitCase> {};

TEST_P(UndoDigits, RestoresTheCaretDigitOnlyInTheSameHexFormat)
{
    const DigitCase& c = GetParam();
    CNorviaDoc doc;
    test::FakeEditorView view;
    doc.setActiveViewSource(&view);
    setContent(doc, "abcd", ReadFormat::Codepage);
    view.format = c.formatAtEdit;
    view.digit = 1;
    replaceBytes(doc, 1, 2, "x");
    view.format = c.viewFormat;
    view.column = c.focusColumn;
    // The edit was made at digit 1. Setting 5 before the undo tells three outcomes apart: 1 is
    // restored, 0 is reset, and 5 would mean that the undo left the digit alone.
    view.digit = view.anchorDigit = 5;
    doc.undoStack().undo();
    EXPECT_EQ(view.digit, c.expectedDigit);
    EXPECT_EQ(view.anchorDigit, c.expectedDigit);
}

// The last case has the same format at both times and still expects 0, because Text shows no hex
// digits.
INSTANTIATE_TEST_SUITE_P(
    Undo, UndoDigits,
    testing::Values(DigitCase{"SameHexFormat", EditFormat::Binary, 0, EditFormat::Binary, 1},
                    DigitCase{"CharacterColumn", EditFormat::Binary, 1, EditFormat::Binary, 0},
                    DigitCase{"OtherFormat", EditFormat::Utf16, 0, EditFormat::Binary, 0},
                    DigitCase{"TextFormat", EditFormat::Text, 0, EditFormat::Text, 0}),
    [](const auto& info) { return info.param.name; });

TEST(UndoReadFormat, UndoAndRedoSwapTheReadFormatWithoutTouchingBytes)
{
    CNorviaDoc doc;
    test::FixedChooser chooser(932);
    doc.setCodePageChooser(&chooser);
    test::RecordingView view;
    doc.AddView(&view);
    // Code page 1252 reads four characters here. Code page 932 reads three: 82 A0 is one
    // double-byte character, while C3 and A9 stand alone. The counts below thus prove that the
    // index was cut again.
    const std::string bytes = test::hexBytes("82 A0 C3 A9");
    setContent(doc, bytes, ReadFormat::Codepage, 1252);
    doc.OnCmdMsg(ID_FORMAT_READ_CODEPAGE); // asks: 932
    EXPECT_EQ(doc.codePage(), 932u);
    doc.OnCmdMsg(ID_FORMAT_READ_UTF8);
    EXPECT_EQ(doc.undoStack().undoList().size(), 2u);
    // Two read format changes are on the undo stack, but the bytes are the same, so the document
    // does not count as modified.
    EXPECT_FALSE(doc.IsModified());

    doc.OnCmdMsg(ID_EDIT_UNDO);
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
    EXPECT_EQ(doc.codePage(), 932u);
    EXPECT_EQ(doc.charCount(), 3);
    doc.OnCmdMsg(ID_EDIT_UNDO);
    EXPECT_EQ(doc.codePage(), 1252u);
    EXPECT_EQ(doc.charCount(), 4);
    doc.OnCmdMsg(ID_EDIT_REDO);
    EXPECT_EQ(doc.codePage(), 932u);
    EXPECT_EQ(doc.bytes(), bytes);
    EXPECT_EQ(chooser.asked.size(), 1u) << "undo and redo never ask for a code page";
    EXPECT_EQ(view.hints.back(), kHintReadFormatChanged);
    // The view is declared after the document and so destroyed first; it has to be detached before
    // that.
    doc.RemoveView(&view);
}

TEST(UndoReadFormat, ARecordedCodePageZeroComesBackWithoutAsking)
{
    CNorviaDoc doc;
    // The answer 437 differs from the recorded 0, so an undo that asked would show both in the
    // code page and in the chooser's list.
    test::FixedChooser chooser(437);
    doc.setCodePageChooser(&chooser);
    doc.OnNewDocument({ReadFormat::Codepage, 0});
    doc.OnCmdMsg(ID_FORMAT_READ_UTF8);
    doc.OnCmdMsg(ID_EDIT_UNDO);
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
    EXPECT_EQ(doc.codePage(), 0u);
    EXPECT_TRUE(chooser.asked.empty());
}

TEST(Commands, UpdateHandlersEnableAndCheck)
{
    CNorviaDoc doc;
    // The bytes begin with the UTF-8 byte order mark, so Automatic settles on UTF-8 and both
    // entries are checked: the format chosen and the one in effect.
    setContent(doc, test::hexBytes("EF BB BF 41"), ReadFormat::Automatic);
    EXPECT_FALSE(routeUpdate({&doc}, ID_EDIT_UNDO).enabled);
    EXPECT_FALSE(routeUpdate({&doc}, ID_EDIT_REDO).enabled);
    for (int id = ID_FORMAT_READ_AUTOMATIC; id <= ID_FORMAT_READ_SOURCECODE; ++id) {
        const CCmdUI ui = routeUpdate({&doc}, id);
        EXPECT_TRUE(ui.enabled) << id;
        EXPECT_EQ(ui.checked, id == ID_FORMAT_READ_AUTOMATIC || id == ID_FORMAT_READ_UTF8) << id;
    }
    for (int id = ID_FORMAT_CONVERT_CODEPAGE; id <= ID_FORMAT_CONVERT_SOURCECODE; ++id) {
        const CCmdUI ui = routeUpdate({&doc}, id);
        EXPECT_TRUE(ui.enabled) << id;
        EXPECT_FALSE(ui.checked) << id;
    }
    EXPECT_FALSE(routeUpdate({&doc}, 40000).enabled) << "a command nobody handles is disabled";
    doc.OnCmdMsg(ID_FORMAT_CONVERT_UTF16);
    EXPECT_TRUE(routeUpdate({&doc}, ID_EDIT_UNDO).enabled);
    doc.OnCmdMsg(ID_EDIT_UNDO);
    EXPECT_TRUE(routeUpdate({&doc}, ID_EDIT_REDO).enabled);
}

/// Everything an undo step must restore.
struct Snapshot {
    std::string bytes;
    ReadFormat readFormat;
    // Kept apart from `readFormat` because with Automatic the format in effect is found from the
    // bytes.
    ReadFormat effective;
    uint32_t codePage;
    bool modified;
    // Compares all five members, so a field added to the struct is checked without further work.
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const CNorviaDoc& doc)
{
    return {std::string(doc.bytes()), doc.readFormat(), doc.effectiveReadFormat(), doc.codePage(), doc.IsModified()};
}

// Lets gtest print a failed comparison as hex and format numbers instead of raw object bytes.
std::ostream& operator<<(std::ostream& out, const Snapshot& s)
{
    return out << "{" << test::toHex(s.bytes) << " read " << static_cast<int>(s.readFormat) << "/" << static_cast<int>(s.effective) << " cp "
               << s.codePage << (s.modified ? " modified}" : "}");
}

/// One random step: an edit, a read format change or a conversion.
void randomStep(CNorviaDoc& doc, std::mt19937& rng, test::FixedChooser& chooser)
{
    static const uint32_t kCodePages[] = {1252, 932, 437};
    // Includes a lone surrogate and the first value above the Unicode range, so that the edits
    // also meet code points that are not valid characters.
    static const uint32_t kCodePoints[] = {'a', '"', '\\', 0xE9, 0x20AC, 0x1F600, 0x3042, 0xD800, 0x110000};
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<std::size_t> pickCp(0, std::size(kCodePoints) - 1);
    std::uniform_int_distribution<std::size_t> pickPage(0, std::size(kCodePages) - 1);
    // The upper bound is included, so the position can be the end of the document, where a
    // character can be inserted but not overwritten.
    std::uniform_int_distribution<int> position(0, doc.charCount());
    // 0 and 1 insert, 2 and 3 overwrite, 4 deletes, 5 replaces bytes, 6 and 7 change the read
    // format, 8 and 9 convert. On an empty document 4 and 5 fall through to the read format
    // change.
    const int k = kind(rng);
    chooser.answer = kCodePages[pickPage(rng)];
    if (k <= 3) { // type or overwrite one character
        const int index = position(rng);
        const uint32_t cp = kCodePoints[pickCp(rng)];
        int64_t length = 0;
        int64_t offset = 0;
        doc.charSpan(index, length, offset);
        const bool insert = k <= 1 || index == doc.charCount();
        // Equal lengths go through the in-place overwrite, whose records can merge. Other lengths
        // need the general replacement below, as the helper asserts that the length stays the
        // same.
        if (!insert && doc.encodeChar(cp, index).size() == static_cast<std::size_t>(length)) {
            overwriteInPlace(doc, index, cp);
            return;
        }
        doc.setCaretAndAnchor(index);
        EditTransaction edit(doc);
        edit.replacesChars(index, insert ? index : index + 1, 1);
        edit.putCodePoint(cp, index, insert);
        doc.rebuildIndex();
        edit.placeCaretAndAnchor(index + 1);
        edit.commit();
    } else if (k == 4 && doc.charCount() > 0) { // delete one character
        // The draw can give the end of the document, which has no character to delete, so it is
        // limited to the last one.
        const int index = static_cast<int>(std::min<int64_t>(position(rng), doc.charCount() - 1));
        doc.setCaretAndAnchor(index);
        EditTransaction edit(doc);
        edit.deletesChar(index);
        edit.deleteChar(index);
        doc.rebuildIndex();
        edit.commit();
    } else if (k == 5 && doc.byteLength() > 0) { // replace a byte range
        std::uniform_int_distribution<int> byte(0, doc.byteLength());
        int a = byte(rng);
        int b = byte(rng);
        if (a > b)
            std::swap(a, b);
        // FF cannot occur in valid UTF-8 and 22 is a quote, so the bytes can change both the
        // decoding and the literals after them. Equal ends make this an insertion.
        replaceBytes(doc, a, b, "\xFF\x22z");
    } else if (k <= 7) { // read bytes as
        std::uniform_int_distribution<int> format(ID_FORMAT_READ_AUTOMATIC, ID_FORMAT_READ_SOURCECODE);
        doc.OnCmdMsg(format(rng));
    } else { // convert bytes to
        std::uniform_int_distribution<int> target(ID_FORMAT_CONVERT_CODEPAGE, ID_FORMAT_CONVERT_SOURCECODE);
        doc.OnCmdMsg(target(rng));
    }
}

TEST(UndoSequence, UndoingEverythingRestoresTheStartAndRedoingRestoresTheEnd)
{
    // The fixed seed makes a failing run repeatable. One generator serves all twelve sequences, so
    // each continues with other numbers.
    std::mt19937 rng(4242);
    for (int sequence = 0; sequence < 12; ++sequence) {
        CNorviaDoc doc;
        test::FixedChooser chooser(1252);
        doc.setCodePageChooser(&chooser);
        // Holds a literal with the escape \t in it and a two-byte character after it, so edits can
        // hit all of these.
        setContent(doc, "x\"a\\tb\" \xC3\xA9", ReadFormat::Automatic);
        doc.SetModifiedFlag(false);
        const Snapshot start = snapshot(doc);
        for (int step = 0; step < 40; ++step) {
            randomStep(doc, rng, chooser);
            const Snapshot end = snapshot(doc);
            // Counted from the list because the number of records can differ from the number of
            // steps: overwrites merge, and the undo further down takes steps back. At most 40
            // records can arise, so the limit of 4096 steps drops none and the start stays
            // reachable.
            const std::size_t steps = doc.undoStack().undoList().size();
            for (std::size_t i = 0; i < steps; ++i)
                doc.undoStack().undo();
            ASSERT_EQ(snapshot(doc), start) << "sequence " << sequence << " step " << step;
            for (std::size_t i = 0; i < steps; ++i)
                doc.undoStack().redo();
            ASSERT_EQ(snapshot(doc), end) << "sequence " << sequence << " step " << step;
            // Now and then go back part of the way, so that later steps discard redo records.
            if (step % 7 == 3 && doc.undoStack().canUndo())
                doc.undoStack().undo();
        }
    }
}

} // namespace
} // namespace norvia
