// The character information pages, against pages and pieces written by hand from their
// literal texts.

#include <gtest/gtest.h>

#include <string>

#include "charinfo/char_info_page.h"
#include "charinfo/char_info_template.h"
#include "charinfo/page_text.h"

namespace norvia {
namespace {

using test::narrow;

// Compares generated HTML with text assembled by hand, for whole pages as well as for the pieces
// that build them. The small helpers here rebuild the table markup independently of the page code,
// so a changed tab or line feed shows up as a difference. Most page tests go through body, which
// checks the template and the closing tags and strips both. Expected names, blocks and counts come
// from the Unicode data behind the pages, so a change of that data changes these texts too.
std::string page(PageKind kind, int32_t value)
{
    return narrow(BuildCharInfoPage(kind, value));
}

/// The page's body: what lies between the template and the closing tags.
std::string body(PageKind kind, int32_t value)
{
    const std::string text = page(kind, value);
    const std::string head(charInfoTemplate());
    // Bare line feeds here, although the template before the body ends its lines with CR LF.
    const std::string end = "</body>\n</html>\n";
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_EQ(text.compare(0, head.size(), head), 0) << "page does not start with the template";
    EXPECT_TRUE(text.size() >= head.size() + end.size() && text.ends_with(end)) << "page does not end with " << end;
    return text.substr(head.size(), text.size() - head.size() - end.size());
}

// Label and value are inserted as finished HTML; a caller that expects a literal "<" must write it
// as "&lt;".
std::string row(const std::string& label, const std::string& value)
{
    return "\t<tr>\n\t\t<th>" + label + "</th>\n\t\t<td>" + value + "</td>\n\t</tr>\n";
}

std::string groupRow(const std::string& group)
{
    return "\t<tr>\n\t\t<th colspan=\"2\" class=\"group\">" + group + "</th>\n\t</tr>\n";
}

// The ampersand of the entity row is itself escaped, so a reader sees the text "&#x0378;" instead
// of the character. The hex argument carries no prefix and is padded by the caller.
std::string encodingRows(const std::string& utf8, const std::string& utf16, const std::string& utf32,
                         const std::string& hex)
{
    return groupRow("Encodings") + row("UTF-8", utf8) + row("UTF-16", utf16) + row("UTF-32", utf32) +
           row("HTML Entity", "&amp;#x" + hex + ";");
}

// Counts matches that do not overlap. The piece must not be empty, or the search position would
// never advance.
std::size_t count(const std::string& text, const std::string& piece)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++n;
    return n;
}

TEST(CharInfoTemplate, IsTheHeadOfAPageWithCrLfLineEnds)
{
    const std::string head(charInfoTemplate());
    // The exact size catches any added or lost byte, including those in the style rules that the
    // checks below only sample.
    EXPECT_EQ(head.size(), 1343u);
    EXPECT_TRUE(head.starts_with("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                                 "\"http://www.w3.org/TR/html4/loose.dtd\">\r\n<html>\r\n<head>\r\n"
                                 "<title>Unicode Information</title>\r\n"));
    EXPECT_TRUE(head.ends_with("</style>\r\n</head>\r\n<body scroll=\"auto\">\r\n"));
    for (std::size_t i = 0; i < head.size(); ++i) {
        // ASSERT stops at the first bad byte; EXPECT could report over a thousand of them.
        ASSERT_LT(static_cast<unsigned char>(head[i]), 0x80u) << "byte " << i;
        if (head[i] == '\n') {
            ASSERT_TRUE(i > 0 && head[i - 1] == '\r') << "bare line feed at " << i;
        }
    }
    for (const char* rule : {"tr.odd td {", "td.image {", "th.group, table.info tr:hover th.group {"})
        EXPECT_NE(head.find(rule), std::string::npos) << rule;
}

TEST(CharInfoPage, UnassignedCodePoint)
{
    // The only test that compares a complete page, template included. An unassigned code point
    // stops after its encodings: no flags, cases or reference rows follow. It still names its
    // block, and U+0378 encodes as 13 * 64 + 56, hence CD B8.
    const std::string expected =
        std::string(charInfoTemplate()) +
        "<h1>Code Point U+0378</h1>\n<table class=\"info\">\n" + row("Image", "&lt;Unassigned&gt;") +
        row("Name", "&nbsp;") + row("Unicode Version", "Unassigned") +
        row("Character Block", "<a href=\"unicodeinfo:block-0370\">Greek and Coptic</a>") +
        row("Category", "Unassigned (Cn)") + encodingRows("0xCD 0xB8", "0x0378", "0x00000378", "0378") +
        "</table>\n</body>\n</html>\n";
    EXPECT_EQ(page(PageKind::CodePoint, 0x0378), expected);
}

TEST(CharInfoPage, CodePointWithEveryKindOfNote)
{
    // Rows without data stay in the table with an empty cell. Several cross references share one
    // cell, with "<br>" between them and none after the last, and the tag of the compatibility
    // mapping is escaped while the code point after it becomes a link.
    const std::string expected =
        std::string("<h1>Code Point U+00A0</h1>\n<table class=\"info\">\n") +
        "\t<tr>\n\t\t<th>Image</th>\n\t\t<td class=\"image\">&#x00A0;</td>\n\t</tr>\n" +
        row("Name", "No-Break Space") + row("Unicode Version", "1.1 (June 1993)") +
        row("Character Block", "<a href=\"unicodeinfo:block-0080\">Latin-1 Supplement</a>") +
        row("Category", "Space Separator (Zs)") + encodingRows("0xC2 0xA0", "0x00A0", "0x000000A0", "00A0") +
        groupRow("Flags") + row("Is Whitespace", "Yes") + row("Is Alphabetic", "No") + row("Is Numeric", "No") +
        row("Is Punctuation", "No") + row("Is Lower Case", "No") + row("Is Upper Case", "No") +
        row("Is Diacritic", "No") + row("Is Deprecated", "No") + groupRow("Character Interaction") +
        row("Numeric Type", "None (None)") + row("Combining Class", "0: Not Reordered (NR)") +
        row("Bidi Class", "Common Separator (CS)") + row("Joining Type", "Non Joining (U)") +
        groupRow("Alternate Cases") + row("Title Case", "") + row("Upper Case", "") + row("Lower Case", "") +
        row("Folding Case", "") + groupRow("Reference") + row("Decomposition Type", "Nobreak (Nb)") +
        row("Decomposition", "<a href=\"unicodeinfo:U+0020\" title=\"Space\">U+0020</a> &#x0020;") +
        row("Aliases", "") + row("Formal Aliases", "") +
        row("Comments", "Commonly Abbreviated As Nbsp") +
        row("Cross Reference",
            "<a href=\"unicodeinfo:U+0020\" title=\"Space\">U+0020</a> &#x0020; Space<br>"
            "<a href=\"unicodeinfo:U+2007\" title=\"Figure Space\">U+2007</a> &#x2007; Figure Space<br>"
            "<a href=\"unicodeinfo:U+202F\" title=\"Narrow No-Break Space\">U+202F</a> &#x202F; Narrow No-Break "
            "Space<br>"
            "<a href=\"unicodeinfo:U+2060\" title=\"Word Joiner\">U+2060</a> &#x2060; Word Joiner<br>"
            "<a href=\"unicodeinfo:U+FEFF\" title=\"Zero Width No-Break Space\">U+FEFF</a> &#xFEFF; Zero Width "
            "No-Break Space") +
        row("Compatibility Mapping",
            "&lt;noBreak&gt; <a href=\"unicodeinfo:U+0020\" title=\"Space\">U+0020</a> &#x0020;") +
        "</table>\n";
    EXPECT_EQ(body(PageKind::CodePoint, 0x00A0), expected);
}

TEST(CharInfoPage, ImageRowByCategory)
{
    // Controls, private use and surrogates get an explanatory text in a cell without the image
    // class. The combining mark U+0301 follows a no-break space, which gives it a base to sit on.
    // The noncharacter U+FFFE is still shown as an image.
    const std::pair<int32_t, std::string> cases[] = {
        {0x0000, "\t\t<td>&lt;Control Character&gt;</td>\n"},
        {0xE000, "\t\t<td>&lt;Private Use&gt;</td>\n"},
        {0xDB80, "\t\t<td>&lt;UTF-16 Surrogate Pair&gt;</td>\n"},
        {0x0301, "\t\t<td class=\"image\">&nbsp;&#x0301;</td>\n"},
        {0x1F601, "\t\t<td class=\"image\">&#x1F601;</td>\n"},
        {0xFFFE, "\t\t<td class=\"image\">&#xFFFE;</td>\n"},
    };
    // The heading and the cell are searched as one piece, so a matching cell in another row cannot
    // satisfy the check.
    for (const auto& [codePoint, cell] : cases)
        EXPECT_NE(body(PageKind::CodePoint, codePoint).find("\t\t<th>Image</th>\n" + cell), std::string::npos)
            << std::hex << codePoint;
}

TEST(CharInfoPage, PrivateUseNonCharacterAndTitleCaseCells)
{
    const std::string privateUse = body(PageKind::CodePoint, 0xE000);
    // The name cell is truly empty here, whereas an unassigned code point gets "&nbsp;".
    EXPECT_NE(privateUse.find(row("Name", "")), std::string::npos);
    EXPECT_NE(privateUse.find(row("Category", "Private Use (Co)")), std::string::npos);

    EXPECT_NE(body(PageKind::CodePoint, 0x1FFFE).find(row("Character Block", "No Block")), std::string::npos);

    // One character may map to several: the title case of U+00DF is "Ss", shown as two links with
    // a blank between them.
    EXPECT_NE(body(PageKind::CodePoint, 0x00DF)
                  .find(row("Title Case", "<a href=\"unicodeinfo:U+0053\" title=\"Latin Capital Letter S\">U+0053</a> "
                                          "&#x0053; <a href=\"unicodeinfo:U+0073\" title=\"Latin Small Letter "
                                          "S\">U+0073</a> &#x0073;")),
              std::string::npos);
}

TEST(CharInfoPage, AstralCodePointEncodings)
{
    // For the surrogate pair, 0x1F601 - 0x10000 = 0xF601; its upper ten bits 0x3D give D83D and
    // its lower ten 0x201 give DE01.
    EXPECT_NE(body(PageKind::CodePoint, 0x1F601)
                  .find(encodingRows("0xF0 0x9F 0x98 0x81", "0xD83D 0xDE01", "0x0001F601", "1F601")),
              std::string::npos);
}

TEST(CharInfoPage, FormatEncodingsAtTheLengthBoundaries)
{
    // Pairs on both sides of each change in UTF-8 length: 7F and 80, 7FF and 800, FFFF and 10000.
    // The last pair is also where UTF-16 goes from one unit to two. U+D800 is written as three
    // bytes, although strict UTF-8 has no form for surrogates.
    const std::tuple<int32_t, const char*, const char*> cases[] = {
        {0x0041, "0x41", "0x0041"},
        {0x007F, "0x7F", "0x007F"},
        {0x0080, "0xC2 0x80", "0x0080"},
        {0x07FF, "0xDF 0xBF", "0x07FF"},
        {0x0800, "0xE0 0xA0 0x80", "0x0800"},
        {0xD800, "0xED 0xA0 0x80", "0xD800"}, // a surrogate shows its own value
        {0xFFFF, "0xEF 0xBF 0xBF", "0xFFFF"},
        {0x10000, "0xF0 0x90 0x80 0x80", "0xD800 0xDC00"},
        {0x10FFFF, "0xF4 0x8F 0xBF 0xBF", "0xDBFF 0xDFFF"},
    };
    for (const auto& [codePoint, utf8, utf16] : cases) {
        char utf32[16], hex[16];
        std::snprintf(utf32, sizeof utf32, "0x%08X", static_cast<unsigned>(codePoint));
        // Four is only a minimum width: 0x41 becomes "0041" and 0x10FFFF keeps its six digits.
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(codePoint));
        EXPECT_EQ(narrow(FormatEncodings(codePoint)), encodingRows(utf8, utf16, utf32, hex)) << std::hex << codePoint;
    }
}

TEST(CharInfoPage, HomeListsEveryBlockBandedInFours)
{
    // The first heading row spans From and To with one cell, so the heading takes two table rows;
    // the count below relies on that.
    const std::string text = body(PageKind::Home, -1);
    const std::string head = "<h1>Unicode Blocks</h1>\n<table class=\"list\">\n\t<tr>\n\t\t<th colspan=\"2\">Code Point "
                             "Range</th>\n\t\t<th rowspan=\"2\">Name</th>\n\t</tr>\n\t<tr>\n\t\t<th>From</th>\n\t\t<th>"
                             "To</th>\n\t</tr>\n";
    const std::string firstRows =
        "\t<tr>\n\t\t<td>U+0000</td>\n\t\t<td>U+007F</td>\n\t\t<td><a href=\"unicodeinfo:block-0000\">Basic "
        "Latin</a></td>\n\t</tr>\n"
        "\t<tr>\n\t\t<td>U+0080</td>\n\t\t<td>U+00FF</td>\n\t\t<td><a href=\"unicodeinfo:block-0080\">Latin-1 "
        "Supplement</a></td>\n\t</tr>\n";
    EXPECT_TRUE(text.starts_with(head + firstRows));
    // Blocks 4-7 are shaded, 3 and 8 are not; block 208 (208 % 8 == 0), the last, is not.
    EXPECT_NE(text.find("\t<tr>\n\t\t<td>U+0180</td>"), std::string::npos);
    // U+0250 starts the block with index 4, the first of the shaded four.
    EXPECT_NE(text.find("\t<tr class=\"odd\">\n\t\t<td>U+0250</td>"), std::string::npos);
    EXPECT_NE(text.find("\t<tr class=\"odd\">\n\t\t<td>U+0370</td>"), std::string::npos);
    EXPECT_NE(text.find("\t<tr>\n\t\t<td>U+0400</td>"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\t<tr>\n\t\t<td>U+100000</td>\n\t\t<td>U+10FFFF</td>\n\t\t<td><a "
                               "href=\"unicodeinfo:block-100000\">Supplementary Private Use Area-B</a></td>\n\t</tr>\n"
                               "</table>\n"));
    // Two heading rows and one row for each of the 209 blocks. The piece has no closing bracket,
    // so it matches shaded rows as well.
    EXPECT_EQ(count(text, "\t<tr"), 2u + 209u);
    // The first 208 blocks make 26 full groups of eight with four shaded rows each, 26 * 4 = 104;
    // the last block begins a new group and adds none.
    EXPECT_EQ(count(text, "\t<tr class=\"odd\">"), 104u);
}

// Covers everything before the first listed code point: the summary table with its two rows, then
// the start of the list table with its heading row. The caller adds the rows and the closing tag.
std::string blockHead(const std::string& name, const std::string& range, const std::string& allocated)
{
    return "<h1>" + name + " Block</h1>\n<table class=\"info\">\n" + row("Code Point Range", range) +
           row("Code Points Allocated", allocated) +
           "</table>\n<table class=\"list\">\n\t<tr>\n\t\t<th>Codepoint</th>\n\t\t<th>Img</th>\n\t\t<th>Name</th>\n\t</tr>\n";
}

// The band is either empty or the whole class attribute with its leading blank, since it is put
// directly behind "<tr". An empty image stands for a character that is not drawn.
std::string blockRow(const std::string& band, const std::string& hex, const std::string& image,
                     const std::string& name)
{
    const std::string link = "<a href=\"unicodeinfo:U+" + hex + "\">";
    // Without an image the cell holds a bare "&nbsp;" and no link, while the code point and the
    // name stay linked.
    const std::string imageCell = image.empty() ? "\t\t<td>&nbsp;</td>\n" : "\t\t<td>" + link + image + "</a></td>\n";
    return "\t<tr" + band + ">\n\t\t<td>" + link + "U+" + hex + "</a></td>\n" + imageCell + "\t\t<td>" + link + name +
           "</a></td>\n\t</tr>\n";
}

TEST(CharInfoPage, BasicLatinBlock)
{
    const std::string text = body(PageKind::Block, 0x0000);
    EXPECT_TRUE(text.starts_with(blockHead("Basic Latin", "U+0000 - U+007F", "128 of 128") +
                                 blockRow("", "0000", "", "Null") + blockRow("", "0001", "", "Start of Heading")));
    EXPECT_NE(text.find(blockRow("", "0020", "&#x0020;", "Space")), std::string::npos);
    // Shading follows the same groups of eight as on the home page: row 0x24 is 36, and 36 % 8 = 4
    // is shaded, while 0x41 is 65 with remainder 1 and stays plain.
    EXPECT_NE(text.find(blockRow(" class=\"odd\"", "0024", "&#x0024;", "Dollar Sign")), std::string::npos);
    EXPECT_NE(text.find(blockRow("", "0041", "&#x0041;", "Latin Capital Letter A")), std::string::npos);
    EXPECT_TRUE(text.ends_with(blockRow(" class=\"odd\"", "007F", "", "Delete") + "</table>\n"));
    // Two summary rows, one list heading and 128 characters.
    EXPECT_EQ(count(text, "\t<tr"), 2u + 1u + 128u);
    // The 32 controls U+0000 to U+001F and U+007F have a name but no image.
    EXPECT_EQ(count(text, "\t\t<td>&nbsp;</td>\n"), 33u);
    // Any code point of the block names the same page.
    EXPECT_EQ(text, body(PageKind::Block, 0x0041));
}

TEST(CharInfoPage, BlockPageSkipsPrivateUseSurrogatesAndUnassigned)
{
    // All 6400 code points count as allocated, yet none is listed: the table ends right after its
    // heading. The same holds for the surrogates below.
    EXPECT_EQ(body(PageKind::Block, 0xE000),
              blockHead("Private Use Area", "U+E000 - U+F8FF", "6400 of 6400") + "</table>\n");
    EXPECT_EQ(body(PageKind::Block, 0xD800),
              blockHead("High Surrogates", "U+D800 - U+DB7F", "896 of 896") + "</table>\n");
    const std::string greek = body(PageKind::Block, 0x0370);
    EXPECT_TRUE(greek.starts_with(blockHead("Greek and Coptic", "U+0370 - U+03FF", "134 of 144")));
    EXPECT_EQ(greek.find("U+0378"), std::string::npos);
    // Three heading rows and the 134 allocated code points; the other 10 of the 144, U+0378 among
    // them, get no row.
    EXPECT_EQ(count(greek, "\t<tr"), 3u + 134u);
}

TEST(CharInfoPage, BlockPageListsNoncharacters)
{
    const std::string text = body(PageKind::Block, 0xFFF0);
    // U+FFFF has the category Unassigned in Unicode, but as a noncharacter it keeps its row,
    // unlike U+0378 in the Greek block.
    EXPECT_NE(text.find(blockRow(" class=\"odd\"", "FFFF", "&#xFFFF;", "Non-Character")), std::string::npos) << text;
}

// The label only names the case in a failure message; text is the raw input and html the complete
// expected output.
struct LinkCase {
    const char* label;
    const char* text;
    const char* html;
};

TEST(CharInfoPage, LinkCodePoints)
{
    // A token becomes a link only if it stands between blanks or text ends and consists of
    // upper-case hex digits: four and six digits link here, three and seven do not, nor does
    // "00e9" or "0041,". The link keeps the digits as written while the image drops extra zeros,
    // as 01F601 shows. Escaping must not touch its own results: replacing "&" after "<" would turn
    // "&lt;" into "&amp;lt;".
    const LinkCase cases[] = {
        {"empty", "", ""},
        {"code point list", "0053 0073",
         "<a href=\"unicodeinfo:U+0053\" title=\"Latin Capital Letter S\">U+0053</a> &#x0053; "
         "<a href=\"unicodeinfo:U+0073\" title=\"Latin Small Letter S\">U+0073</a> &#x0073;"},
        {"cross reference", "03B2 Greek Small Letter Beta",
         "<a href=\"unicodeinfo:U+03B2\" title=\"Greek Small Letter Beta\">U+03B2</a> &#x03B2; Greek Small Letter Beta"},
        {"escaped tag", "<noBreak> 0020",
         "&lt;noBreak&gt; <a href=\"unicodeinfo:U+0020\" title=\"Space\">U+0020</a> &#x0020;"},
        {"escapes in order", "Tom & \"Jerry's\" <b>", "Tom &amp; &quot;Jerry&apos;s&quot; &lt;b&gt;"},
        {"double blank kept", "a  b", "a  b"},
        {"trailing blank dropped", "0041 ", "<a href=\"unicodeinfo:U+0041\" title=\"Latin Capital Letter A\">U+0041</a> &#x0041;"},
        {"control: no image", "0000", "<a href=\"unicodeinfo:U+0000\" title=\"Null\">U+0000</a>"},
        {"private use: no image", "10FFFD", "<a href=\"unicodeinfo:U+10FFFD\" title=\"\">U+10FFFD</a>"},
        {"surrogate: no image", "DC00", "<a href=\"unicodeinfo:U+DC00\" title=\"UTF-16 Surrogate Pair\">U+DC00</a>"},
        {"unassigned: no title", "0378", "<a href=\"unicodeinfo:U+0378\" title=\"\">U+0378</a>"},
        {"combining mark", "0301", "<a href=\"unicodeinfo:U+0301\" title=\"Combining Acute Accent\">U+0301</a> &nbsp;&#x0301;"},
        {"token as written", "01F601", "<a href=\"unicodeinfo:U+01F601\" title=\"Grinning Face with Smiling Eyes\">U+01F601</a> &#x1F601;"},
        {"not code points", "041 0041a 0041000 0041, 00e9", "041 0041a 0041000 0041, 00e9"},
    };
    for (const LinkCase& c : cases)
        EXPECT_EQ(narrow(LinkCodePoints(c.text)), c.html) << c.label;
}

TEST(CharInfoPage, LinkCodePointLines)
{
    // Empty input gives empty output, without a stray "<br>".
    EXPECT_EQ(narrow(LinkCodePointLines("")), "");
    EXPECT_EQ(narrow(LinkCodePointLines("German\nSee 0000")),
              "German<br>See <a href=\"unicodeinfo:U+0000\" title=\"Null\">U+0000</a>");
    // Each line feed turns into a "<br>", even one at the very end with nothing behind it.
    EXPECT_EQ(narrow(LinkCodePointLines("a\n")), "a<br>");
    // ISO-8859-1 text reaches the page as the same characters.
    EXPECT_EQ(LinkCodePointLines("\xC6sc"), u"\u00C6sc");
}

TEST(CharInfoPage, BlockLink)
{
    // The argument is the index of a block in the list, not a code point: 208 is the last one.
    EXPECT_EQ(narrow(BlockLink(0)), "<a href=\"unicodeinfo:block-0000\">Basic Latin</a>");
    EXPECT_EQ(narrow(BlockLink(208)), "<a href=\"unicodeinfo:block-100000\">Supplementary Private Use Area-B</a>");
    // The index one past the end yields plain text without a link, the same text that U+1FFFE
    // shows in its block row.
    EXPECT_EQ(narrow(BlockLink(209)), "No Block");
}

} // namespace
} // namespace norvia
