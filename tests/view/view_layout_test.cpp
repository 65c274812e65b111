// The unit tables, lines, edges and conversions of every edit format, without a window.

#include <gtest/gtest.h>

#include <random>

#include <string>
#include <vector>

#include "../document/test_bytes.h"
#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "fake_measurer.h"
#include "layout_tables.h"
#include "view/edit_format.h"
#include "view/view_layout.h"

namespace norvia {
namespace {

using test::FakeMeasurer;
using test::hexBytes;
using test::toHex;

// Feeds raw bytes through a document into a ViewLayout and compares the resulting tables with
// expected values. Each build() call runs the whole path: bytes into the document, read format,
// document index, layout tables, then the flow into columns and rows. Some tests use hand-written
// cases, others use pseudo-random bytes or edits and compute the expected tables with separate
// code. The edit tests go on from a built layout: they change the document or the units, then tell
// the layout through patch, charChanged or regroupUtf8Units. GoogleTest makes a new fixture per
// test, but within one test the document and layout are reused by each build().
class LayoutTest : public testing::Test {
protected:
    // The order matters: the index depends on the read format, the layout reads the indexed
    // document, and the grid can flow only once the units are there. The returned reference is the
    // fixture's own layout, so the next build() changes what it shows.
    ViewLayout& build(const std::string& bytes, ReadFormat readFormat, EditFormat editFormat, int width = 1000)
    {
        // swapBytes needs a string it may modify. The copy keeps the caller's bytes intact, which
        // the loops that build the same bytes several times rely on.
        std::string copy = bytes;
        doc.swapBytes(copy);
        // The code page matters to the Codepage cases: under 1252 the byte 80 is the euro sign,
        // which is why a later case expects the unit 20AC.
        doc.setReadFormat(readFormat, 1252);
        doc.rebuildIndex();
        layout.build(doc, editFormat, &measurer);
        layout.flowGrid(width, measurer.charWidth());
        return layout;
    }

    FakeMeasurer measurer;
    CNorviaDoc doc;
    ViewLayout layout;
};

struct LineCase {
    const char* name;
    std::string text;
    EditFormat editFormat;
    std::vector<int64_t> lineStarts;
    // Counted in units with the line break included; a last line without a line feed counts one
    // more for the position at its end. "abc" gives 4, "a\nb\n" gives 2, and empty text gives 1.
    int64_t longestLine;
    int64_t line0First; // lineRange(0).first
};

TEST_F(LayoutTest, LinesOfTheTextFormats)
{
    const LineCase cases[] = {
        {"empty text: one empty line", "", EditFormat::Text, {0}, 1, 0},
        {"a LF b LF: last line empty", "a\nb\n", EditFormat::Text, {0, 2, 4}, 2, 0},
        {"no final LF counts one more", "abc", EditFormat::TextMarkup, {0}, 4, 0},
        {"CR LF breaks only at LF", "ab\r\ncd\rx\n", EditFormat::Text, {0, 4, 9}, 5, 0},
        {"leading BOM skipped in Text", "\xEF\xBB\xBFhi", EditFormat::Text, {0}, 4, 1},
        {"leading BOM is a character in Markup", "\xEF\xBB\xBFhi", EditFormat::TextMarkup, {0}, 4, 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.text, ReadFormat::Utf8, c.editFormat);
        EXPECT_EQ(layout.lineStarts.values(), c.lineStarts);
        EXPECT_EQ(layout.longestLine, c.longestLine);
        // In the text formats the grid's size comes from the lines, not from the window width: one
        // row per line start, and as many columns as the longest line.
        EXPECT_EQ(layout.rows, static_cast<int>(c.lineStarts.size()));
        EXPECT_EQ(layout.columns, c.longestLine);
        EXPECT_EQ(layout.lineRange(0).first, c.line0First);
    }
}

// A high and a low surrogate each written as UTF-8 are two characters of one unit, although
// their units look like a pair: the character after them keeps its own unit.
TEST_F(LayoutTest, SurrogatesWrittenAsUtf8AreCharactersOfOneUnit)
{
    for (const EditFormat editFormat : {EditFormat::Text, EditFormat::Utf16}) {
        // The units are D83D DE00, D83D, DE00 and 0041. The first two come from one four-byte
        // sequence and share character 0; the next two come from separate three-byte sequences, so
        // pairing by unit values alone would wrongly merge characters 1 and 2.
        const ViewLayout& t = build(hexBytes("F0 9F 98 80 ED A0 BD ED B8 80 41"), ReadFormat::Utf8, editFormat);
        EXPECT_EQ(test::firstUnits(t), (std::vector<int64_t>{0, 2, 3, 4})) << static_cast<int>(editFormat);
        EXPECT_EQ(test::charsOfUnits(t), (std::vector<int64_t>{0, 0, 1, 2, 3})) << static_cast<int>(editFormat);
    }
}

TEST_F(LayoutTest, LineConversions)
{
    build("ab\r\ncd\n\xF0\x9F\x98\x80", ReadFormat::Utf8, EditFormat::TextMarkup);
    // units: a b CR LF | c d LF | D83D DE00 ; characters: 0..6 then the emoji 7
    EXPECT_EQ(layout.lineRange(-1), UnitSpan(-1, 0));
    EXPECT_EQ(layout.lineRange(0), UnitSpan(0, 4));
    EXPECT_EQ(layout.lineRange(2), UnitSpan(7, 2));
    EXPECT_EQ(layout.lineRange(3), UnitSpan(9, 0));
    // The content ends before the line break: at 2 for CR LF, at 6 for a lone LF, and at the unit
    // count for the last line, which has no break.
    EXPECT_EQ(layout.lineContentEnd(0), 2);
    EXPECT_EQ(layout.lineContentEnd(1), 6);
    EXPECT_EQ(layout.lineContentEnd(2), 9);
    // Here the pair holds the line and then the first unit of the character, not a start and a
    // count. The two numberings part after the emoji: character 8 is at unit 9, since character 7
    // takes two units.
    EXPECT_EQ(layout.lineOfChar(0), UnitSpan(0, 0));
    EXPECT_EQ(layout.lineOfChar(3), UnitSpan(0, 3));
    EXPECT_EQ(layout.lineOfChar(4), UnitSpan(1, 4));
    EXPECT_EQ(layout.lineOfChar(7), UnitSpan(2, 7));
    EXPECT_EQ(layout.lineOfChar(8), UnitSpan(2, 9)); // the character count maps to the last line
    // Positions out of range are clamped rather than refused: anything before the text gives -1,
    // and the unit count gives the character count.
    EXPECT_EQ(layout.unitToCharIndex(-5), -1);
    EXPECT_EQ(layout.unitToCharIndex(8), 7); // both halves of the pair
    EXPECT_EQ(layout.unitToCharIndex(9), 8);
    // The reverse direction keeps the same ends: -1 gives an empty span at -1, and the character
    // count gives an empty span at the unit count.
    EXPECT_EQ(layout.charToUnits(-1), UnitSpan(-1, 0));
    EXPECT_EQ(layout.charToUnits(7), UnitSpan(7, 2));
    EXPECT_EQ(layout.charToUnits(8), UnitSpan(9, 0));
}

TEST_F(LayoutTest, TextEdgesWithTabsPairsAndNarrowGlyphs)
{
    build("a\t\xC3\xA9\xF0\x9F\x98\x80\t\nb\xEF\xBB\xBF", ReadFormat::Utf8, EditFormat::Text);
    // a(10) tab->80 é(+7) high(same) low(+20) tab->160 LF(+10) | b(10) FEFF(+10)
    const std::vector<int32_t> edges = {10, 80, 87, 87, 107, 160, 170, 10, 20};
    // Each entry is the right edge of one unit, starting again from 0 on every line. Tabs advance
    // to the next multiple of 80, so 10 goes to 80 and 107 to 160. The high surrogate adds nothing
    // and the low one carries the whole width of the pair. FEFF has a width here because it does
    // not lead the text.
    EXPECT_EQ(test::edgesOf(layout), edges);
    EXPECT_EQ(layout.unitEdges(-1), std::make_pair(0, 0));
    EXPECT_EQ(layout.unitEdges(0), std::make_pair(0, 10));
    // The left edge of a unit is the right edge of the one before it, so the low surrogate spans
    // the whole emoji, 87 to 107.
    EXPECT_EQ(layout.unitEdges(4), std::make_pair(87, 107));
    EXPECT_EQ(layout.unitEdges(7), std::make_pair(0, 10));  // after a line feed
    EXPECT_EQ(layout.unitEdges(9), std::make_pair(20, 20)); // beyond the table
}

TEST_F(LayoutTest, AMalformedByteChangedInPlaceStaysItselfInTheUtf8Grid)
{
    // A lone lead byte replaced by another lone lead byte: the cut stays, and the grid of a
    // UTF-8 document shows the byte as it stands, as a layout does.
    build("a\xF0"
          "b",
          ReadFormat::Utf8, EditFormat::Utf8);
    ASSERT_TRUE(doc.changeBytes(1, 1, "\xF1").applied);
    // This is the precondition for the next call: as long as the bytes are divided into characters
    // as before, character 1 is still the same single unit and can be patched in place.
    ASSERT_FALSE(doc.lastChange().cutChanged);
    EXPECT_TRUE(layout.charChanged(1));
    EXPECT_EQ(toHex(layout.utf8Bytes.whole()), "61 F1 62");
}

// The UTF-8 grid of a UTF-8 document keeps no table of its own: its units share the
// document's bytes and its characters are found in the document's index, also after changes,
// which widen and narrow the cells as the longest character comes and goes.
TEST_F(LayoutTest, Utf8GridOfAUtf8DocumentTakesAlmostNoMemory)
{
    std::string text;
    // The pattern is 13 bytes long and holds sequences of one, two, three and four bytes, so the
    // widest character is 4 at first.
    while (text.size() < (std::size_t{8} << 20))
        text += "ab\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80 \n";
    build(text, ReadFormat::Utf8, EditFormat::Utf8);
    EXPECT_EQ(layout.maxUtf8Length, 4);
    // For 8 MiB of text this allows the layout about 8 KiB, far less than even one bit per unit
    // would need.
    EXPECT_LE(layout.memoryBytes() * 1024, text.size());
    // Makes one change in the document and hands its record straight to the layout, which has to
    // follow it without a new build. Comparing all bytes after each change shows that the layout
    // still sees the document's current content.
    const auto change = [&](int64_t offset, int64_t oldLength, const std::string& bytes) {
        ASSERT_TRUE(layout.patch(doc.changeBytes(offset, oldLength, bytes), &measurer));
        ASSERT_EQ(layout.utf8Bytes, doc.bytesBetween(0, doc.byteLength()));
    };
    const std::string sixBytes = "\xFC\x80\x80\x80\x80\x80";
    // The offsets fall at varying places of the 13-byte pattern, also inside a sequence. The
    // insert at 250007 comes after 250006 bytes of text, which is 13 * 19231 + 3, and so lands
    // between C3 and A9.
    for (int64_t k = 0; k < 32; ++k)
        change(k * 250007, 0, "x");
    change(4000000, 0, sixBytes);
    EXPECT_EQ(layout.maxUtf8Length, 6);
    // Three for each of the six bytes of the longest character.
    EXPECT_EQ(layout.hexCellWidth(), 18);
    // Taking the only six-byte sequence out again must bring the maximum back to 4, so the layout
    // cannot just remember the largest length it has met.
    change(4000000, static_cast<int64_t>(sixBytes.size()), "");
    EXPECT_EQ(layout.maxUtf8Length, 4);
    // The bound is four times looser than before the changes, about 32 KiB, leaving room for what
    // the layout keeps after edits.
    EXPECT_LE(layout.memoryBytes() * 256, text.size());
}

TEST_F(LayoutTest, LeadingByteOrderMarkHasNoWidth)
{
    // The letters are written as escapes because a plain a or b after \xBF would be read as
    // further hex digits of that escape.
    build("\xEF\xBB\xBF\x61\x62", ReadFormat::Utf8, EditFormat::Text);
    EXPECT_EQ(test::edgesOf(layout), (std::vector<int32_t>{0, 10, 20}));
    // The mark keeps its unit and its entry in the edges, but the line starts behind it, at unit
    // 1.
    EXPECT_EQ(layout.lineRange(0), UnitSpan(1, 2));
}

TEST_F(LayoutTest, LongLineEdgesAreLinear)
{
    // A line long enough that measuring every prefix would not finish in a test's time.
    build(std::string(2'000'000, 'x'), ReadFormat::Utf8, EditFormat::Text);
    const std::vector<int32_t>& edges = layout.lineEdges(0);
    ASSERT_EQ(edges.size(), 2'000'000u);
    // Ten per character, as in the short lines above.
    EXPECT_EQ(edges.back(), 20'000'000); // no 16-bit wrap
}

struct GridCase {
    const char* name;
    std::string bytes;
    ReadFormat readFormat;
    EditFormat editFormat;
    int width;
    int columns;
    int rows;
};

TEST_F(LayoutTest, GridOfTheByteFormats)
{
    // With characters 10 wide, a width of 1000 holds 100 of them; less 9 for the address leaves
    // 91, and at 4 per unit that is 22 columns. 45 units then need 3 rows. At a width of 50 the
    // minimum of 8 columns applies, so 17 units also take 3 rows.
    const GridCase cases[] = {
        {"empty Binary has no rows", "", ReadFormat::Codepage, EditFormat::Binary, 1000, 22, 0},
        {"Binary: 4 widths per unit after 9 of address", std::string(45, 'a'), ReadFormat::Codepage,
         EditFormat::Binary, 1000, 22, 3},
        {"narrow window still shows 8 units", std::string(17, 'a'), ReadFormat::Codepage, EditFormat::Binary, 50,
         8, 3},
        {"UTF-16 counts words", hexBytes("3DD8 00DE 4100"), ReadFormat::Utf16, EditFormat::Utf16, 150, 8, 1},
        {"UTF-8 cell widens with the longest sequence", "a\xE2\x82\xAC", ReadFormat::Utf8, EditFormat::Utf8, 1090,
         10, 1},
        {"UTF-32 counts characters", hexBytes("41000000 42"), ReadFormat::Utf32, EditFormat::Utf32, 1090, 10, 1},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.bytes, c.readFormat, c.editFormat, c.width);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.rows, c.rows);
    }
}

struct UnitCase {
    const char* name;
    std::string bytes;
    ReadFormat readFormat;
    EditFormat editFormat;
    std::string units; // utf8Bytes, or the UTF-16/UTF-32 values as hex
    // One entry per unit, holding the index of its character. It is empty for UTF-32, where a unit
    // and its character have the same index and no map is needed.
    std::vector<int64_t> unitToChar;
    // One entry per character, holding its first unit; also empty for UTF-32.
    std::vector<int64_t> charToUnit;
    // The longest character in units of the UTF-8 grid. The cases for other formats expect 1.
    int maxUtf8Length;
};

// Picks the units that belong to the layout's edit format and writes them as hex separated by
// spaces, so that one expected string can serve each format. Formats other than UTF-8 and UTF-32
// are read from the UTF-16 text.
std::string unitsAsHex(const ViewLayout& l)
{
    if (l.editFormat == EditFormat::Utf8)
        return toHex(l.utf8Bytes.whole());
    char buffer[16];
    std::string out;
    if (l.editFormat == EditFormat::Utf32) {
        for (const uint32_t v : l.utf32Chars.whole()) {
            // The format string without a leading space is used for the first value alone, so the
            // result has no space at either end. The longest output, a space and eight digits,
            // fits the buffer with its terminator.
            std::snprintf(buffer, sizeof buffer, out.empty() ? "%08X" : " %08X", v);
            out += buffer;
        }
        return out;
    }
    for (char16_t u : l.utf16Text.whole()) {
        // The cast is needed because char16_t would be promoted to int, while %X expects an
        // unsigned int.
        std::snprintf(buffer, sizeof buffer, out.empty() ? "%04X" : " %04X", unsigned(u));
        out += buffer;
    }
    return out;
}

TEST_F(LayoutTest, UnitsOfEachFormat)
{
    // Bytes are given in document order, so little-endian 3DD8 00DE reads as D83D DE00. A last odd
    // byte becomes a unit of its own: 42 gives 0042 in little-endian, DC gives DC00 in big-endian.
    // That DC00 looks like a low surrogate but must not join the D83D before it. Likewise, a
    // cut-off sequence such as E2 82 at the end of UTF-8 stays one character of two units.
    const UnitCase cases[] = {
        {"UTF-8 copies a UTF-8 document", "a\xC3\xA9\xE2\x82\xAC", ReadFormat::Utf8, EditFormat::Utf8, "61 C3 A9 E2 82 AC", {0, 1, 1, 2, 2, 2}, {0, 1, 3}, 3},
        {"UTF-8 keeps malformed bytes of a UTF-8 document", "\xC3\x41\xE2\x82", ReadFormat::Utf8, EditFormat::Utf8, "C3 41 E2 82", {0, 1, 2, 2}, {0, 1, 2}, 2},
        {"UTF-8 of 7FFFFFFF is six bytes", hexBytes("FFFFFF7F"), ReadFormat::Utf32, EditFormat::Utf8, "FD BF BF BF BF BF", {0, 0, 0, 0, 0, 0}, {0}, 6},
        {"UTF-8 of 80000000 is EF BF BD", hexBytes("00000080"), ReadFormat::Utf32, EditFormat::Utf8, "EF BF BD", {0, 0, 0}, {0}, 3},
        {"UTF-8 of a Source Code escape is its code point", "\"\\u00E9\"", ReadFormat::SourceCode, EditFormat::Utf8, "22 C3 A9 22", {0, 1, 1, 2}, {0, 1, 3}, 2},
        {"UTF-16 of a value above 10FFFF is FFFD", hexBytes("41000000 00001100"), ReadFormat::Utf32, EditFormat::Utf16, "0041 FFFD", {0, 1}, {0, 1}, 1},
        {"UTF-16 pair maps both words to one character", hexBytes("3DD8 00DE 4100"), ReadFormat::Utf16, EditFormat::Utf16, "D83D DE00 0041", {0, 0, 1}, {0, 2}, 1},
        {"UTF-16 from a code page", "\x80", ReadFormat::Codepage, EditFormat::Utf16, "20AC", {0}, {0}, 1},
        {"UTF-16 keeps lone surrogates and a last odd byte", hexBytes("00DC 3DD8 4100 3DD8 42"), ReadFormat::Utf16, EditFormat::Utf16, "DC00 D83D 0041 D83D 0042", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, 1},
        {"UTF-16 pairs no last odd byte", hexBytes("D83D DC"), ReadFormat::Utf16BE, EditFormat::Utf16, "D83D DC00", {0, 1}, {0, 1}, 1},
        {"UTF-16 ends on a high surrogate", hexBytes("D83D DE00 D83D"), ReadFormat::Utf16BE, EditFormat::Utf16, "D83D DE00 D83D", {0, 0, 1}, {0, 2}, 1},
        {"UTF-32 keeps every value", hexBytes("41000000 00001100 42"), ReadFormat::Utf32, EditFormat::Utf32, "00000041 00110000 00000042", {}, {}, 1},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.bytes, c.readFormat, c.editFormat);
        EXPECT_EQ(unitsAsHex(layout), c.units);
        EXPECT_EQ(test::charsOfUnits(layout), c.unitToChar);
        EXPECT_EQ(test::firstUnits(layout), c.charToUnit);
        EXPECT_EQ(layout.maxUtf8Length, c.maxUtf8Length);
    }
}

TEST_F(LayoutTest, BinaryAndUtf32UseTheGridIndex)
{
    build("ab", ReadFormat::Codepage, EditFormat::Binary);
    // In these formats units and characters are numbered alike, so the conversions work without
    // tables but keep the same limits: an empty span at the count and at -1.
    EXPECT_EQ(layout.unitToCharIndex(1), 1);
    EXPECT_EQ(layout.charToUnits(1), UnitSpan(1, 1));
    EXPECT_EQ(layout.charToUnits(2), UnitSpan(2, 0));
    EXPECT_EQ(layout.charToUnits(-1), UnitSpan(-1, 0));
}

TEST_F(LayoutTest, RebuildUtf8MapsAfterADirectEdit)
{
    build("abc", ReadFormat::Utf8, EditFormat::Utf8, 400);
    // The units are replaced behind the layout's back, so its groups are out of date until the
    // next call, which is told the position, the 3 units removed and the 7 put in.
    layout.utf8Bytes = hexBytes("41 C3 A9 80 F0 9F 98");
    layout.regroupUtf8Units(0, 3, 7);
    // The groups are 41, C3 A9, 80 and F0 9F 98. The stray continuation byte stands alone, and the
    // unfinished four-byte sequence forms one group of three, which is also the widest.
    EXPECT_EQ(test::firstUnits(layout), (std::vector<int64_t>{0, 1, 3, 4}));
    EXPECT_EQ(test::charsOfUnits(layout), (std::vector<int64_t>{0, 1, 1, 2, 3, 3, 3}));
    EXPECT_EQ(layout.maxUtf8Length, 3);
}

// The grid regroups only the units around a direct edit: after any sequence of units
// inserted, deleted or overwritten anywhere, the groups are those of grouping every unit
// anew, and so is the widest group.
TEST_F(LayoutTest, RegroupingAfterDirectEditsMatchesGroupingEveryUnit)
{
    // The fixed seed makes each run repeat the same edits, so a step number in a failure message
    // can be reproduced.
    std::mt19937 random(99);
    // One ordinary letter, two continuation bytes, lead bytes of two to six byte sequences, and
    // FE, which starts no sequence. Edits made of these often join or split the groups next to
    // them.
    const unsigned char kUnits[] = {'a', 0x80, 0xBF, 0xC3, 0xE2, 0xF0, 0xF8, 0xFC, 0xFE};
    build(std::string(300, 'a'), ReadFormat::Utf8, EditFormat::Utf8, 400);
    for (int step = 0; step < 400; ++step) {
        const int size = static_cast<int>(layout.utf8Bytes.size());
        const int at = static_cast<int>(random() % static_cast<unsigned>(size + 1));
        // Limited to the units left after the position, so a deletion never runs past the end; at
        // the very end only insertions remain.
        const int oldCount = static_cast<int>(random() % static_cast<unsigned>(std::min(size - at, 3) + 1));
        std::string units(random() % 4, 'a');
        for (char& unit : units)
            unit = static_cast<char>(kUnits[random() % sizeof kUnits]);
        if (units.empty() && oldCount == 0)
            continue;
        // The units must change before the regrouping, which reads the new units and gets only the
        // position and the two counts.
        layout.utf8Bytes.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(oldCount), units);
        layout.regroupUtf8Units(at, oldCount, static_cast<int>(units.size()));

        // The expected groups come from a walk that starts at the first unit and knows nothing of
        // the edit, so a group left stale far from the edit would show up too.
        std::vector<int64_t> starts;
        int widest = 1;
        const auto* p = reinterpret_cast<const uint8_t*>(layout.utf8Bytes.whole().data());
        const int n = static_cast<int>(layout.utf8Bytes.size());
        for (int i = 0; i < n;) {
            starts.push_back(i);
            // The number of units left is passed along so that a sequence cut off by the end
            // counts just the units that are there.
            const int length = utf8CharLength(p + i, static_cast<std::size_t>(n - i));
            widest = std::max(widest, length);
            i += length;
        }
        ASSERT_EQ(test::firstUnits(layout), starts) << "step " << step;
        ASSERT_EQ(layout.maxUtf8Length, widest) << "step " << step;
    }
}

struct CharChangedCase {
    const char* name;
    EditFormat editFormat;
    std::string replacement; // UTF-8 bytes of the new second character
    // The result expected from charChanged. False means the layout has to be built again, so the
    // case lists no units to compare.
    bool patchedInPlace;
    std::string units;
};

TEST_F(LayoutTest, CharChangedPatchesOnlyWhenTheLengthStays)
{
    // What has to stay is the length in units of the edit format, not in document bytes. Going
    // from é to the euro sign grows from two bytes to three, yet stays one UTF-16 unit and can be
    // patched; the emoji needs two units and cannot. In UTF-32 a character is one value, so even
    // the emoji fits.
    const CharChangedCase cases[] = {
        {"UTF-8 same length", EditFormat::Utf8, "\xC3\xB6", true, "61 C3 B6 62"},
        {"UTF-8 longer", EditFormat::Utf8, "\xE2\x82\xAC", false, ""},
        {"UTF-16 same length", EditFormat::Utf16, "\xE2\x82\xAC", true, "0061 20AC 0062"},
        {"UTF-16 becomes a pair", EditFormat::Utf16, "\xF0\x9F\x98\x80", false, ""},
        {"Text always lays out again", EditFormat::Text, "\xC3\xB6", false, ""},
        {"UTF-32 replaces the value", EditFormat::Utf32, "\xF0\x9F\x98\x80", true, "00000061 0001F600 00000062"},
    };
    for (const CharChangedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The literal is split because b is a hex digit and would otherwise become part of the
        // escape \xA9.
        build("a\xC3\xA9"
              "b",
              ReadFormat::Utf8, c.editFormat);
        std::string bytes = "a" + c.replacement + "b";
        // The document is changed directly and not through build(), which would lay it out anew.
        // The index has to be rebuilt before charChanged, while the layout still holds the old
        // units.
        doc.swapBytes(bytes);
        doc.rebuildIndex();
        EXPECT_EQ(layout.charChanged(1), c.patchedInPlace);
        if (c.patchedInPlace) {
            EXPECT_EQ(unitsAsHex(layout), c.units);
        }
    }
}

TEST_F(LayoutTest, AutomaticFormatFollowsTheReadFormat)
{
    const std::pair<ReadFormat, EditFormat> cases[] = {
        {ReadFormat::Codepage, EditFormat::Binary},
        {ReadFormat::Utf8, EditFormat::Utf8},
        {ReadFormat::SourceCode, EditFormat::Utf8},
        {ReadFormat::Utf16, EditFormat::Utf16},
        {ReadFormat::Utf16BE, EditFormat::Utf16},
        {ReadFormat::Utf32, EditFormat::Utf32},
        {ReadFormat::Utf32BE, EditFormat::Utf32},
        {ReadFormat::Automatic, EditFormat::Text},
    };
    for (const auto& [read, edit] : cases)
        EXPECT_EQ(automaticEditFormat(read, EditFormat::Text), edit) << static_cast<int>(read);
}

} // namespace
} // namespace norvia

namespace norvia {
namespace {

/// The tables as the document's characters define them: one code point per character.
struct Reference {
    std::string utf8;
    std::u16string utf16;
    std::vector<uint32_t> utf32;
    // One entry per unit with the index of its character, so a character of three UTF-8 bytes
    // appears three times in a row.
    std::vector<int64_t> utf8ToChar, utf16ToChar;
};

// Works from the document's code points alone, one character at a time, and so shares no shortcut
// with the layout's way of building from bytes.
Reference referenceOf(const CNorviaDoc& doc)
{
    Reference r;
    for (int i = 0; i < doc.charCount(); ++i) {
        const uint32_t c = doc.codePointAt(i);
        r.utf32.push_back(c);
        const std::size_t before = r.utf8.size();
        appendUtf8(c, r.utf8);
        // The growth of the string tells how many bytes this character took, so the map needs no
        // length rule of its own.
        r.utf8ToChar.insert(r.utf8ToChar.end(), r.utf8.size() - before, i);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            // For 1F600 the offset is F600; its upper ten bits, 3D, give D83D, and the lower ten,
            // 200, give DE00. The low half can be taken from c itself, because subtracting 10000
            // leaves the lower ten bits unchanged.
            r.utf16 += static_cast<char16_t>(0xD800 | ((c - 0x10000) >> 10));
            r.utf16 += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
            r.utf16ToChar.insert(r.utf16ToChar.end(), 2, i);
        } else {
            // Values above 10FFFF have no UTF-16 form and become FFFD. A lone surrogate value
            // passes through as a single unit.
            r.utf16 += static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c);
            r.utf16ToChar.push_back(i);
        }
    }
    return r;
}

// The tables are built straight from the bytes for the Unicode read formats and for a code
// page of single bytes, and by one walk over the index for Source Code: they must equal what
// the characters of the document give, for any bytes.
TEST_F(LayoutTest, TablesFromBytesMatchTheDocumentsCharacters)
{
    uint32_t seed = 12345;
    const auto next = [&seed] {
        // Unsigned arithmetic wraps around by definition, so the sequence is the same on each run
        // and platform.
        seed = seed * 1103515245 + 12345;
        return (seed >> 16) & 0xFF;
    };
    // Bytes biased toward lead bytes, continuations and surrogates so that every kind of
    // sequence and every kind of malformation turns up.
    const uint8_t palette[] = {0x41, 0x0A, 0xC3, 0xA9, 0xE2, 0x82, 0xF0, 0x9F, 0x80, 0xD8, 0xDC, 0x3D,
                               0x00, 0xFF, 0xFE, 0xED, 0xA0, 0x11, 0xFD, 0xBF};
    const ReadFormat readFormats[] = {ReadFormat::Utf8, ReadFormat::Utf16, ReadFormat::Utf16BE,
                                      ReadFormat::Utf32, ReadFormat::Utf32BE, ReadFormat::Codepage,
                                      ReadFormat::SourceCode};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        // Lengths run from 0 to 39, which takes in the empty document and lengths that leave an
        // incomplete unit at the end of UTF-16 and UTF-32.
        const int length = static_cast<int>(next() % 40);
        for (int i = 0; i < length; ++i)
            bytes += static_cast<char>(palette[next() % sizeof palette]);
        for (ReadFormat read : readFormats) {
            SCOPED_TRACE(toHex(bytes) + " read as " + std::to_string(static_cast<int>(read)));
            build(bytes, read, EditFormat::Utf16);
            // Has to follow a build(), since it reads the indexed document. It stays valid for the
            // builds below, which use the same bytes and read format and differ only in the edit
            // format.
            const Reference r = referenceOf(doc);
            std::vector<int64_t> charStarts16;
            // A character starts wherever the index differs from that of the unit before: the map
            // 0 0 1 gives the starts 0 and 2.
            for (int i = 0; i < static_cast<int>(r.utf16ToChar.size()); ++i)
                if (i == 0 || r.utf16ToChar[i] != r.utf16ToChar[i - 1])
                    charStarts16.push_back(i);
            ASSERT_EQ(layout.utf16Text, r.utf16);
            ASSERT_EQ(test::charsOfUnits(layout), r.utf16ToChar);
            ASSERT_EQ(test::firstUnits(layout), charStarts16);
            build(bytes, read, EditFormat::Text);
            // Text uses the same units as the UTF-16 grid, a leading byte order mark included; the
            // formats differ in how these are arranged.
            ASSERT_EQ(layout.utf16Text, r.utf16);
            build(bytes, read, EditFormat::Utf32);
            ASSERT_EQ(test::valuesOf(layout.utf32Chars.whole()), r.utf32);
            build(bytes, read, EditFormat::Utf8);
            // The reference does not apply here: it encodes code points anew, while this grid
            // shows malformed bytes as they stand. The document's own bytes and character spans
            // are the measure instead.
            if (read == ReadFormat::Utf8) {
                ASSERT_EQ(layout.utf8Bytes, bytes); // the document's own bytes
                ASSERT_EQ(layout.mappedUnits(), static_cast<int>(bytes.size()));
                for (int i = 0; i < doc.charCount(); ++i) {
                    int64_t len = 0;
                    int64_t offset = 0;
                    doc.charSpan(i, len, offset);
                    ASSERT_EQ(layout.charToUnits(i), UnitSpan(offset, len));
                    // The last unit is the telling one, since a lookup that matched just the first
                    // unit of a character would fail here for longer sequences.
                    ASSERT_EQ(layout.unitToCharIndex(offset + len - 1), i);
                }
            } else {
                ASSERT_EQ(layout.utf8Bytes, r.utf8);
                ASSERT_EQ(test::charsOfUnits(layout), r.utf8ToChar);
            }
        }
    }
}

} // namespace
} // namespace norvia
