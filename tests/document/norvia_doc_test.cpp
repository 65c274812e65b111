// Positions, byte changes, read format resolution and new documents.

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

#include "document/doc_fixtures.h"
#include "document/norvia_doc.h"
#include "document/test_bytes.h"

namespace norvia {
namespace {

using test::hexBytes;
using test::toHex;

class DocTest : public testing::Test {
protected:
    // The order matters: the index is cut from the bytes by the format, so both must be in place
    // before rebuildIndex(). swapBytes() gets a copy since bytes is const. A code page other than
    // 0 keeps setReadFormat() from asking the chooser.
    void load(const std::string& bytes, ReadFormat format, uint32_t codePage = 1252)
    {
        std::string copy = bytes;
        doc.swapBytes(copy);
        doc.setReadFormat(format, codePage);
        doc.rebuildIndex();
    }
    // charSpan() hands back the length first and the offset second; the pair turns this round, so
    // expected values read {offset, length}.
    std::pair<int, int> span(int index) const
    {
        int64_t length = 0;
        int64_t offset = 0;
        doc.charSpan(index, length, offset);
        return {offset, length};
    }
    CNorviaDoc doc;
};

TEST_F(DocTest, EmptyDocumentHasNoCharactersAndAppendsAtZero)
{
    load("", ReadFormat::Utf8);
    EXPECT_EQ(doc.charCount(), 0);
    EXPECT_EQ(span(0), std::make_pair(0, 0));
    EXPECT_EQ(doc.charFromByte(0), 0);
    EXPECT_EQ(doc.putCodePoint('A', 0, false), CNorviaDoc::Put::LengthChanged);
    EXPECT_EQ(doc.bytes(), "A");
    EXPECT_TRUE(doc.IsModified());
}

struct PositionCase {
    const char* name;
    ReadFormat format;
    const char* bytes;
    int byteOffset;
    int expectedChar;
};

class CharFromByte : public DocTest, public testing::WithParamInterface<PositionCase> {};

TEST_P(CharFromByte, MapsByteOffsetsToCharacters)
{
    const PositionCase& c = GetParam();
    load(hexBytes(c.bytes), c.format);
    EXPECT_EQ(doc.charFromByte(c.byteOffset), c.expectedChar);
}

// In 41 E2 82 AC 42 the characters start at bytes 0, 1 and 4, so byte 3 belongs to character 1 and
// byte 5, the end, gives the count 3. UTF-32 has two edges: -1 / 4 is 0 in C++, so a negative
// offset needs its own check, and the end of 5 bytes must give 2, counting the short last
// character, where 5 / 4 would give 1.
INSTANTIATE_TEST_SUITE_P(Positions, CharFromByte,
                         testing::Values(PositionCase{"NegativeIsNone", ReadFormat::Utf8, "41 42", -1, -1},
                                         PositionCase{"InsideMultiByte", ReadFormat::Utf8, "41 E2 82 AC 42", 3, 1},
                                         PositionCase{"AtEndIsCount", ReadFormat::Utf8, "41 E2 82 AC 42", 5, 3},
                                         PositionCase{"PastEndIsCount", ReadFormat::Utf8, "41 42", 99, 2},
                                         PositionCase{"Utf32ByArithmetic", ReadFormat::Utf32, "41 00 00 00 42 00", 5, 1},
                                         PositionCase{"Utf32NegativeIsNone", ReadFormat::Utf32, "41 00 00 00", -1, -1},
                                         PositionCase{"Utf32AtEndOfShortLast", ReadFormat::Utf32, "41 00 00 00 42", 5, 2}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DocTest, CharSpanOutsideTheStream)
{
    // The 5 bytes are five characters as UTF-8 and two as UTF-32, yet the answers agree: {-1, 0}
    // before the start, and the byte length 5 with length 0 at or after the end.
    for (ReadFormat format : {ReadFormat::Utf8, ReadFormat::Utf32}) {
        load(hexBytes("41 00 00 00 42"), format);
        const int n = doc.charCount();
        EXPECT_EQ(span(-1), std::make_pair(-1, 0)) << static_cast<int>(format);
        EXPECT_EQ(span(n), std::make_pair(5, 0)) << static_cast<int>(format);
        EXPECT_EQ(span(n + 7), std::make_pair(5, 0)) << static_cast<int>(format);
    }
}

TEST_F(DocTest, Utf32ShortLastCharacter)
{
    load(hexBytes("41 00 00 00 42"), ReadFormat::Utf32);
    EXPECT_EQ(doc.charCount(), 2);
    EXPECT_EQ(span(1), std::make_pair(4, 1));
}

struct PutCase {
    const char* name;
    ReadFormat format;
    const char* before;
    int index;
    uint32_t codePoint;
    bool insert;
    bool lengthChanged;
    const char* after;
};

class PutCodePoint : public DocTest, public testing::WithParamInterface<PutCase> {};

TEST_P(PutCodePoint, WritesTheEncodedCharacter)
{
    const PutCase& c = GetParam();
    load(hexBytes(c.before), c.format);
    EXPECT_EQ(doc.putCodePoint(c.codePoint, c.index, c.insert) == CNorviaDoc::Put::LengthChanged, c.lengthChanged);
    EXPECT_EQ(toHex(doc.bytes()), toHex(hexBytes(c.after)));
    EXPECT_TRUE(doc.IsModified());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, PutCodePoint,
    testing::Values(
        PutCase{"OverwriteGrows", ReadFormat::Utf8, "41 42", 0, 0x20AC, false, true, "E2 82 AC 42"},
        PutCase{"OverwriteSameLength", ReadFormat::Utf8, "41 42", 1, 'C', false, false, "41 43"},
        PutCase{"OverwriteShrinks", ReadFormat::Utf8, "E2 82 AC 42", 0, 'A', false, true, "41 42"},
        PutCase{"InsertBefore", ReadFormat::Utf8, "41 42", 1, 0xE9, true, true, "41 C3 A9 42"},
        PutCase{"OverwriteAtEndAppends", ReadFormat::Utf8, "41", 1, 'B', false, true, "41 42"},
        PutCase{"Utf16Pair", ReadFormat::Utf16, "41 00", 0, 0x1F600, false, true, "3D D8 00 DE"},
        PutCase{"Utf32OverwriteShortLast", ReadFormat::Utf32, "41 00 00 00 42", 1, 0x43, false, true,
                "41 00 00 00 43 00 00 00"},
        PutCase{"CodepageLacksCharacter", ReadFormat::Codepage, "41", 0, 0x4E00, false, false, "3F"},
        PutCase{"SourceInsideLiteralLatin1", ReadFormat::SourceCode, "22 61 22", 1, 0xE9, true, true,
                "22 5C 78 45 39 61 22"},
        PutCase{"SourceInsideLiteralEuro", ReadFormat::SourceCode, "22 61 22", 1, 0x20AC, false, true,
                "22 5C 75 32 30 41 43 22"},
        PutCase{"SourceBeforeClosingQuoteIsUtf8", ReadFormat::SourceCode, "22 61 22", 2, 0x20AC, true, true,
                "22 61 E2 82 AC 22"}),
    [](const auto& info) { return info.param.name; });

TEST_F(DocTest, SameLengthOverwriteKeepsTheIndexValid)
{
    load("abc", ReadFormat::Utf8);
    EXPECT_EQ(doc.putCodePoint('X', 1, false), CNorviaDoc::Put::SameLength);
    // No rebuild: the index must still describe the bytes.
    EXPECT_EQ(doc.charCount(), 3);
    EXPECT_EQ(doc.codePointAt(1), static_cast<uint32_t>('X'));
    EXPECT_EQ(span(2), std::make_pair(2, 1));
}

TEST_F(DocTest, DeleteCharRemovesExactlyItsSpan)
{
    load(hexBytes("41 E2 82 AC 42"), ReadFormat::Utf8);
    doc.deleteChar(1);
    EXPECT_EQ(doc.bytes(), "AB");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocTest, InsertBytesWritesPlaceholdersAndClamps)
{
    load("ab", ReadFormat::Utf8);
    // The count comes first and the position second: two placeholders go in at byte 1. Further
    // down, position -5 is taken as the start and 100 as the end.
    doc.insertBytes(2, 1);
    EXPECT_EQ(toHex(doc.bytes()), "61 FF FF 62");
    EXPECT_TRUE(doc.IsModified());
    doc.insertBytes(1, -5);
    doc.insertBytes(1, 100);
    EXPECT_EQ(toHex(doc.bytes()), "FF 61 FF FF 62 FF");
}

TEST_F(DocTest, DeleteBytesClampsAndLeavesTheModifiedFlag)
{
    load("abcdef", ReadFormat::Utf8);
    // Here the position comes first and the count second, the reverse of insertBytes(): 4 and 100
    // remove the last two of six bytes. A negative position becomes 0 while the count stays, so -3
    // and 1 remove one byte.
    doc.deleteBytes(4, 100);
    EXPECT_EQ(doc.bytes(), "abcd");
    doc.deleteBytes(-3, 1);
    EXPECT_EQ(doc.bytes(), "bcd");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocTest, ReadingAnEditedStreamAnewReadsItsPiecesWhereTheyLie)
{
    std::string bytes;
    while (bytes.size() < (std::size_t(5) << 20))
        bytes += "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n";
    load(bytes, ReadFormat::Codepage);
    // Edits far apart leave the stream in pieces, one inside a character of UTF-8.
    doc.changeBytes(4, 0, "\xC3");
    doc.changeBytes(int64_t{3} << 20, 2, "\xE2\x82");
    // The same edits in the same order on a plain string, since the first one shifts what the
    // second offset points at.
    bytes.replace(4, 0, "\xC3");
    bytes.replace(std::size_t{3} << 20, 2, "\xE2\x82");
    const std::size_t pieces = doc.bytePieceCount();
    // With a single piece the comparison below would show nothing about reading across the seams.
    ASSERT_GT(pieces, 1u);
    doc.setReadFormat(ReadFormat::Utf8, 0);
    ASSERT_TRUE(doc.rebuildIndex());
    EXPECT_EQ(doc.bytePieceCount(), pieces); // not joined into one block
    CNorviaDoc fresh;
    std::string copy = bytes;
    fresh.swapBytes(copy);
    fresh.setReadFormat(ReadFormat::Utf8, 0);
    fresh.rebuildIndex();
    test::expectSameCharacters(doc, fresh, 997);
}

TEST_F(DocTest, ReadBytesAsCancelledDuringTheCutKeepsTheReadingAndRecordsNothing)
{
    test::CancellingSource cancelling;
    std::string bytes;
    while (bytes.size() < (std::size_t(5) << 20))
        bytes += "caf\xC3\xA9 \xE2\x82\xAC\n";
    load(bytes, ReadFormat::Codepage);
    // Set after load(), so that the cancel meets readBytesAs() and not the first cut. The document
    // outlives this local source, so the pointer has to be taken back before the test ends.
    doc.setProgressSource(&cancelling);
    doc.readBytesAs(ReadFormat::Utf8);
    EXPECT_EQ(doc.readFormat(), ReadFormat::Codepage);
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
    EXPECT_EQ(doc.codePage(), 1252u);
    // As code page 1252 each byte is a character: the count is the byte count, and character 3 is
    // the lone C3 that UTF-8 reads together with A9 as U+00E9.
    EXPECT_EQ(doc.charCount(), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(doc.codePointAt(3), 0xC3u);
    EXPECT_FALSE(doc.undoStack().canUndo());
    // Without a cancel the same command takes.
    doc.setProgressSource(nullptr);
    doc.readBytesAs(ReadFormat::Utf8);
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Utf8);
    EXPECT_EQ(doc.codePointAt(3), 0xE9u);
    EXPECT_TRUE(doc.undoStack().canUndo());
}

TEST_F(DocTest, GrowingPastTheLargestLengthIsRefusedAndChangesNothing)
{
    load("ab", ReadFormat::Utf8);
    EXPECT_FALSE(doc.insertBytes(kMaxFileSize - 1, 0));
    EXPECT_EQ(doc.bytes(), "ab");
    // writeBytes() overwrites and doesn't grow the stream: two bytes at offset 1 of 2 would end at
    // 3, so the whole write is refused and not even the x is stored.
    EXPECT_FALSE(doc.writeBytes(1, "xy"));
    EXPECT_FALSE(doc.writeBytes(-1, "x"));
    EXPECT_EQ(doc.bytes(), "ab");
    EXPECT_FALSE(doc.IsModified());
}

using test::FixedChooser;
using test::RecordingView;

TEST_F(DocTest, CodepageWithZeroAsksTheChooserWithTheCurrentCodePage)
{
    FixedChooser chooser(1251);
    doc.setCodePageChooser(&chooser);
    load("abc", ReadFormat::Codepage, 1250);
    doc.setReadFormat(ReadFormat::Codepage, 0);
    // One entry, as load() passed 1250 and so didn't ask. The chooser is handed the code page in
    // force, and its answer 1251 replaces it.
    ASSERT_EQ(chooser.asked, std::vector<uint32_t>{1250});
    EXPECT_EQ(doc.codePage(), 1251u);
}

TEST_F(DocTest, OtherFormatsNeitherAskNorChangeTheCodePage)
{
    FixedChooser chooser(1251);
    doc.setCodePageChooser(&chooser);
    load("abc", ReadFormat::Codepage, 1250);
    doc.setReadFormat(ReadFormat::Utf8, 0);
    doc.setReadFormat(ReadFormat::Automatic, 0); // "<?" would be UTF-8; "abc" is code page text
    EXPECT_TRUE(chooser.asked.empty());
    EXPECT_EQ(doc.codePage(), 1252u) << "Automatic without a signature replaces the code page by 1252";
}

TEST_F(DocTest, ReadBytesAsTwiceChangesOnlyOnce)
{
    RecordingView view;
    doc.AddView(&view);
    load(hexBytes("C3 A9"), ReadFormat::Codepage, 1252);
    EXPECT_TRUE(doc.applyReadBytesAs(ReadFormat::Utf8));
    EXPECT_EQ(doc.charCount(), 1);
    EXPECT_FALSE(doc.applyReadBytesAs(ReadFormat::Utf8));
    // A single hint: neither load() nor the second call, which finds UTF-8 already in effect, told
    // the views anything.
    EXPECT_EQ(view.hints, std::vector<int>{kHintReadFormatChanged});
    EXPECT_FALSE(doc.IsModified());
    // The view ends before the fixture's document does, so the document must not keep its address.
    doc.RemoveView(&view);
}

TEST_F(DocTest, ReadBytesAsAutomaticOnTheDetectedFormatOnlyMovesTheCheckMark)
{
    load(hexBytes("EF BB BF 41"), ReadFormat::Utf8);
    // The signature EF BB BF makes Automatic resolve to UTF-8 again, so the characters stay and
    // the result is false. readFormat() tells the choice, effectiveReadFormat() what it resolved
    // to.
    EXPECT_FALSE(doc.applyReadBytesAs(ReadFormat::Automatic));
    EXPECT_EQ(doc.readFormat(), ReadFormat::Automatic);
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Utf8);
}

TEST_F(DocTest, ReadBytesAsCodepageAlwaysAsks)
{
    FixedChooser chooser(1252);
    doc.setCodePageChooser(&chooser);
    load("abc", ReadFormat::Codepage, 1252);
    // False because the answer 1252 is the code page already in use, which can't be known before
    // the question is asked.
    EXPECT_FALSE(doc.applyReadBytesAs(ReadFormat::Codepage));
    EXPECT_EQ(chooser.asked.size(), 1u);
}

TEST(NewDocument, AutomaticStartsAsCodepageWithTheDefaultCodePage)
{
    CNorviaDoc doc;
    ASSERT_TRUE(doc.OnNewDocument({ReadFormat::Automatic, 1251}));
    EXPECT_EQ(doc.readFormat(), ReadFormat::Automatic);
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
    // The given 1251 is kept here, whereas setReadFormat() with Automatic on text without a
    // signature sets 1252.
    EXPECT_EQ(doc.codePage(), 1251u);
    EXPECT_EQ(doc.charCount(), 0);
    EXPECT_FALSE(doc.IsModified());
}

TEST(NewDocument, OtherDefaultsAreTakenAsTheyAre)
{
    CNorviaDoc doc;
    FixedChooser chooser(437);
    doc.setCodePageChooser(&chooser);
    ASSERT_TRUE(doc.OnNewDocument({ReadFormat::Utf16BE, 0}));
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Utf16BE);
    EXPECT_EQ(doc.codePage(), 0u);
    EXPECT_TRUE(chooser.asked.empty()) << "a new document never shows the dialog";
}

TEST(Views, BroadcastSkipsTheSenderAndViewsRemovedOnTheWay)
{
    struct RemovingView : CView {
        CDocument* doc = nullptr;
        CView* victim = nullptr;
        int calls = 0;
        void OnUpdate(CView*, int, CObject*) override
        {
            ++calls;
            if (victim)
                doc->RemoveView(victim);
        }
    };
    CNorviaDoc doc;
    RemovingView sender, first, second;
    first.doc = &doc;
    first.victim = &second;
    doc.AddView(&sender);
    doc.AddView(&first);
    // Added last, so its turn comes after first has removed it in the middle of the broadcast. A
    // broadcast that walked a list taken at its start, without checking it again, would still call
    // second.
    doc.AddView(&second);
    doc.UpdateAllViews(&sender, kHintRepaint);
    EXPECT_EQ(sender.calls, 0);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
}

} // namespace
} // namespace norvia
