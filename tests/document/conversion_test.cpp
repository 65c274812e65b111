// Convert Bytes To: every target, the code page choice, and its single undo step.

#include <gtest/gtest.h>

#include <string>

#include "document/conversion.h"
#include "document/doc_fixtures.h"
#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "document/test_bytes.h"

namespace norvia {
namespace {

using test::hexBytes;
using test::toHex;

struct ConvertCase {
    const char* name;
    // The document's bytes before the conversion, in hex, as are the expected ones after it.
    const char* bytes;
    ReadFormat readFormat;
    int command;
    const char* expected;
    // What the code page chooser answers. Cases that don't name one get 1252, the same code page
    // the document is loaded with.
    uint32_t chosenCodePage = 1252;
};

class Convert : public testing::TestWithParam<ConvertCase> {};

TEST_P(Convert, ReencodesEveryCharacterAndReadsTheResultInTheTarget)
{
    const ConvertCase& c = GetParam();
    CNorviaDoc doc;
    test::FixedChooser chooser(c.chosenCodePage);
    doc.setCodePageChooser(&chooser);
    const std::string before = hexBytes(c.bytes);
    // The code page 1252 is set even when the read format is a Unicode one, because the undo below
    // has to bring it back after a conversion to another, such as 932.
    test::setContent(doc, before, c.readFormat, 1252);
    doc.OnCmdMsg(c.command);
    EXPECT_EQ(toHex(doc.bytes()), toHex(hexBytes(c.expected)));
    // The command for converting to a format is expected to be exactly 7 above the one for reading
    // in it. Renumbering either group of commands without the other breaks this check.
    EXPECT_EQ(readCommandOf(doc.readFormat()), c.command - 7);
    EXPECT_EQ(readCommandOf(doc.effectiveReadFormat()), c.command - 7);
    EXPECT_TRUE(doc.IsModified());
    // The new bytes and the new read format must form one entry, as the single undo below has to
    // take back both.
    ASSERT_EQ(doc.undoStack().undoList().size(), 1u);

    doc.OnCmdMsg(ID_EDIT_UNDO);
    EXPECT_EQ(toHex(doc.bytes()), toHex(before)) << "one undo restores the exact bytes";
    EXPECT_EQ(doc.readFormat(), c.readFormat);
    EXPECT_EQ(doc.codePage(), 1252u);
    // Undoing the conversion returns the document to its unmodified state, not just to its old
    // bytes.
    EXPECT_FALSE(doc.IsModified());
    doc.OnCmdMsg(ID_EDIT_REDO);
    EXPECT_EQ(toHex(doc.bytes()), toHex(hexBytes(c.expected)));
}

// Some cases traced: FF FE is read as the character U+FEFF and so becomes EF BB BF in UTF-8. The
// value 0x110000 lies above UTF-16's limit of 0x10FFFF and turns into U+FFFD, while UTF-32 takes
// even 0x7FFFFFFF. For code page 1252, 'e' with a combining accent joins into the one byte E9, and
// a character it lacks becomes a single '?', 3F. As Source Code, an accented letter between quotes
// is written as the escape \xE9, but outside them stays UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Conversion, Convert,
    testing::Values(
        ConvertCase{"Utf8ToUtf16", "C3 A9", ReadFormat::Utf8, ID_FORMAT_CONVERT_UTF16, "E9 00"},
        ConvertCase{"Utf16BomToUtf8", "FF FE 41 00", ReadFormat::Utf16, ID_FORMAT_CONVERT_UTF8, "EF BB BF 41"},
        ConvertCase{"Utf8ToUtf16BeWithPair", "F0 9F 98 80", ReadFormat::Utf8, ID_FORMAT_CONVERT_UTF16BE,
                    "D8 3D DE 00"},
        ConvertCase{"TooLargeForUtf16", "00 00 11 00", ReadFormat::Utf32, ID_FORMAT_CONVERT_UTF16, "FD FF"},
        ConvertCase{"TooLargeForUtf16Be", "00 00 11 00", ReadFormat::Utf32, ID_FORMAT_CONVERT_UTF16BE, "FF FD"},
        ConvertCase{"AnyValueToUtf32", "FD BF BF BF BF BF", ReadFormat::Utf8, ID_FORMAT_CONVERT_UTF32BE,
                    "7F FF FF FF"},
        ConvertCase{"Utf16ToUtf32", "41 00 3D D8 00 DE", ReadFormat::Utf16, ID_FORMAT_CONVERT_UTF32,
                    "41 00 00 00 00 F6 01 00"},
        ConvertCase{"ToCodePageChosen", "E2 82 AC", ReadFormat::Utf8, ID_FORMAT_CONVERT_CODEPAGE, "80"},
        ConvertCase{"ToCodePagePrecomposes", "65 CC 81", ReadFormat::Utf8, ID_FORMAT_CONVERT_CODEPAGE, "E9"},
        ConvertCase{"ToCodePageLacking", "F0 9F 98 80 41", ReadFormat::Utf8, ID_FORMAT_CONVERT_CODEPAGE, "3F 41"},
        ConvertCase{"ToCodePage932", "E3 81 82", ReadFormat::Utf8, ID_FORMAT_CONVERT_CODEPAGE, "82 A0", 932},
        ConvertCase{"ToSourceEscapesInsideLiterals", "61 22 C3 A9 22", ReadFormat::Utf8,
                    ID_FORMAT_CONVERT_SOURCECODE, "61 22 5C 78 45 39 22"},
        ConvertCase{"ToSourceKeepsOutsideAsUtf8", "C3 A9 27 0A 27", ReadFormat::Utf8, ID_FORMAT_CONVERT_SOURCECODE,
                    "C3 A9 27 5C 6E 27"},
        ConvertCase{"SourceToSourceKeepsEscapedQuote", "22 5C 22 22", ReadFormat::SourceCode,
                    ID_FORMAT_CONVERT_SOURCECODE, "22 5C 22 22"},
        ConvertCase{"Utf8QuoteClosesTheLiteral", "22 5C 22 22", ReadFormat::Utf8, ID_FORMAT_CONVERT_SOURCECODE,
                    "22 5C 5C 22 22"},
        ConvertCase{"SourceToSourceRewritesEscapes", "22 5C 78 34 31 5C 31 30 31 5C 65 22", ReadFormat::SourceCode,
                    ID_FORMAT_CONVERT_SOURCECODE, "22 41 41 5C 78 31 42 22"},
        ConvertCase{"ToSourceOtherQuoteInside", "22 27 22", ReadFormat::Utf8, ID_FORMAT_CONVERT_SOURCECODE,
                    "22 27 22"},
        ConvertCase{"LossyConversionStillUndoes", "E4 B8 80", ReadFormat::Utf8, ID_FORMAT_CONVERT_CODEPAGE, "3F"}),
    [](const auto& info) { return info.param.name; });

// A stream of one-byte characters is converted from a table of its 256 byte values: it must
// give what encoding each character on its own gives, undefined bytes of a code page included.
TEST(ConvertBytes, AStreamOfOneByteCharactersConvertsAsEachCharacterOnItsOwn)
{
    std::string every;
    // The counter is an int because a byte-sized one could never reach 256 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b)
        every.push_back(static_cast<char>(b));
    for (const uint32_t codePage : {1252u, 437u, 1251u}) {
        CNorviaDoc doc;
        test::setContent(doc, every, ReadFormat::Codepage, codePage);
        // Confirms that each byte, defined in the code page or not, is read as one character; the
        // table conversion is meant for just such streams.
        ASSERT_EQ(doc.charCount(), 256);
        for (const ReadFormat target : {ReadFormat::Utf8, ReadFormat::Utf16, ReadFormat::Utf16BE,
                                        ReadFormat::Utf32, ReadFormat::Utf32BE}) {
            // Built by encoding the code points one by one, the slow way that the table's result
            // has to match. The targets are all Unicode formats, so the code page is passed as 0.
            std::string expected;
            for (int i = 0; i < doc.charCount(); ++i)
                appendEncodedChar(target, doc.codePointAt(i), 0, nullptr, expected);
            EXPECT_EQ(toHex(convertCharacters(doc, target, 0)), toHex(expected)) << codePage << " to " << static_cast<int>(target);
        }
    }
}

TEST(ConvertBytes, AResultLargerThanTheMemoryForItIsRefusedBeforeItIsMadeAndChangesNothing)
{
    // Each way a result is made: from a table of byte values, character by character, through
    // a code page, as Source Code.
    struct Case {
        ReadFormat from;
        ReadFormat to;
    };
    // Each repeat is 10 bytes, 200000 in all. Read as UTF-8 it is 9 characters, so the smallest
    // result, in the code page, has 180000 bytes; the largest, UTF-16 from one-byte characters,
    // has 400000. All of them exceed the limit of 100000 used below.
    std::string text;
    while (text.size() < 200000)
        text += "caf\xC3\xA9 \"x\" ";
    for (const Case c : {Case{ReadFormat::Codepage, ReadFormat::Utf16}, Case{ReadFormat::Utf8, ReadFormat::Utf16},
                         Case{ReadFormat::Utf8, ReadFormat::Codepage}, Case{ReadFormat::Utf8, ReadFormat::SourceCode}}) {
        CNorviaDoc doc;
        test::setContent(doc, text, c.from, 1252);
        const std::string context = std::to_string(static_cast<int>(c.from)) + " to " + std::to_string(static_cast<int>(c.to));
        const ConversionResult refused = convertCharacters(doc, c.to, 1252, nullptr, 100000);
        EXPECT_EQ(refused.outcome, ConversionOutcome::TooLarge) << context;
        // A refused conversion hands back no partial result, so a caller can't mistake the
        // beginning for the whole.
        EXPECT_TRUE(refused.bytes.empty()) << context;
        // The limit of 10485760 bytes lies far above each result. The bytes must then equal those
        // made without a limit given: the limit decides whether a result is made, not what it
        // contains.
        const ConversionResult fits = convertCharacters(doc, c.to, 1252, nullptr, 10 << 20);
        ASSERT_EQ(fits.outcome, ConversionOutcome::Converted) << context;
        EXPECT_EQ(fits.bytes, convertCharacters(doc, c.to, 1252)) << context;

        // Convert Bytes To under the same budget leaves the document as it was.
        const int64_t chars = doc.charCount();
        // Sets on the document the same limit that was passed directly above, so convertBytesTo
        // has to refuse as well.
        doc.setConversionMemory(100000);
        EXPECT_EQ(doc.convertBytesTo(c.to), ConversionOutcome::TooLarge) << context;
        EXPECT_EQ(doc.bytes(), text) << context;
        EXPECT_EQ(doc.readFormat(), c.from) << context;
        EXPECT_EQ(doc.codePage(), 1252u) << context;
        EXPECT_EQ(doc.charCount(), chars) << context;
        // No undo entry may remain from a refused conversion, or an undo would appear to take back
        // something that never happened.
        EXPECT_FALSE(doc.undoStack().canUndo()) << context;
        EXPECT_FALSE(doc.IsModified()) << context;
    }
}

TEST(ConvertCodePage, CancellingTheDialogConvertsToTheCurrentCodePage)
{
    CNorviaDoc doc;
    // A chooser that cancels answers the code page it was opened with.
    class Cancelling : public CodePageChooser {
    public:
        uint32_t chooseCodePage(uint32_t preselected) override { return preselected; }
    } chooser;
    doc.setCodePageChooser(&chooser);
    // Loading as code page 1250 gives the document its current code page. The switch to UTF-8
    // afterwards must leave that code page in place, which the ASSERT below confirms before the
    // conversion relies on it.
    test::setContent(doc, hexBytes("C3 A9"), ReadFormat::Codepage, 1250);
    doc.setReadFormat(ReadFormat::Utf8, 0);
    doc.rebuildIndex();
    ASSERT_EQ(doc.codePage(), 1250u);
    doc.OnCmdMsg(ID_FORMAT_CONVERT_CODEPAGE);
    // The two bytes were read as one UTF-8 character, which is E9 in code page 1250. Read as code
    // page bytes they would have been two characters.
    EXPECT_EQ(toHex(doc.bytes()), "E9");
    EXPECT_EQ(doc.codePage(), 1250u);
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
}

TEST(ConvertCodePage, AnUnsupportedTargetLeavesAnEmptyStreamThatUndoes)
{
    CNorviaDoc doc;
    test::FixedChooser chooser(12345);
    doc.setCodePageChooser(&chooser);
    test::setContent(doc, "abc", ReadFormat::Utf8);
    doc.OnCmdMsg(ID_FORMAT_CONVERT_CODEPAGE);
    // The empty result is still applied as an edit, so it has an undo step that brings the text
    // back.
    EXPECT_EQ(doc.bytes(), "");
    doc.OnCmdMsg(ID_EDIT_UNDO);
    EXPECT_EQ(doc.bytes(), "abc");
}

TEST(ConvertViews, ViewsAreToldToReresolveTheirFormat)
{
    CNorviaDoc doc;
    test::RecordingView view;
    doc.AddView(&view);
    test::setContent(doc, "abc", ReadFormat::Utf8);
    doc.OnCmdMsg(ID_FORMAT_CONVERT_UTF32);
    doc.OnCmdMsg(ID_EDIT_UNDO);
    // Exactly two hints, one for the conversion and one for its undo. The view was added before
    // the content was set, so loading must not add a hint of its own.
    EXPECT_EQ(view.hints, (std::vector<int>{kHintReadFormatChanged, kHintReadFormatChanged}));
    EXPECT_EQ(doc.charCount(), 3);
    // The view is declared after the document and destroyed before it, so it is taken off the
    // document's list while it still exists.
    doc.RemoveView(&view);
}

} // namespace
} // namespace norvia
