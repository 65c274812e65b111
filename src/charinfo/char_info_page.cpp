/*
 * Builds the HTML text of a character information page: a shared head, one of three bodies and the
 * closing tags, all appended to a single UTF-16 string. BuildCharInfoPage picks the body. The list
 * of blocks links to block pages, a block's table links to its code points, and a code point's
 * page links back to its block and on to related characters, all through "unicodeinfo:" addresses.
 * The data comes from constant tables by way of FindBlock and FindCharRecord. A block page needs a
 * value that lies in a block, which normalizePageRef provides.
 */
#include "charinfo/char_info_page.h"

#include "charinfo/char_database.h"
#include "charinfo/char_info_template.h"
#include "charinfo/page_format.h"

namespace norvia {
namespace {

/// Attribute text of a data row in the list tables: shaded in runs of four.
const char* bandAttribute(int row)
{
    // Rows count from 0: 0 to 3 are plain, 4 to 7 shaded, and 8 is plain again.
    return row % 8 >= 4 ? " class=\"odd\"" : "";
}

// Decides which words of a table text become links. Lower-case letters are refused, so a word such
// as "face" stays text, and six digits at most keep hexValue within int32_t.
bool isHexToken(std::string_view token)
{
    if (token.size() < 4 || token.size() > 6)
        return false;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// Needs a token that passed isHexToken, as it checks nothing itself: "00E9" gives 14 * 16 + 9 =
// 233.
int32_t hexValue(std::string_view token)
{
    int32_t value = 0;
    for (char c : token)
        value = value * 16 + (c <= '9' ? c - '0' : c - 'A' + 10);
    return value;
}

std::string escapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

void appendCharImage(std::u16string& out, int32_t codePoint)
{
    const int record = FindCharRecord(codePoint);
    // A combining mark attaches to the character before it; the no-break space gives it one of its
    // own instead of the surrounding text.
    if (record != kNoRecord && CharRecords[record].combiningClass != 0)
        appendLatin1(out, "&nbsp;");
    appendFormat(out, "&#x%04X;", {codePoint});
}

void appendLinkedToken(std::u16string& out, std::string_view token)
{
    const int32_t value = hexValue(token);
    const int record = FindCharRecord(value);
    std::string_view title;
    std::u16string suffix;
    // An unassigned code point still gets its link, with an empty title and no character after it.
    // Controls, private use and surrogates get the title but no character, having no standard
    // glyph to show.
    if (record != kNoRecord) {
        const CharRecord& r = CharRecords[record];
        title = r.name;
        if (r.category != kCategoryControl && r.category != kCategoryPrivateUse && r.category != kCategorySurrogate) {
            suffix = u" ";
            appendCharImage(suffix, value);
        }
    }
    appendFormat(out, "<a href=\"unicodeinfo:U+%s\" title=\"%s\">U+%s</a>%s", {token, title, token, suffix});
}

void appendHomeBody(std::u16string& out)
{
    appendLatin1(out, "<h1>Unicode Blocks</h1>\n<table class=\"list\">\n\t<tr>\n\t\t<th colspan=\"2\">Code Point "
                      "Range</th>\n\t\t<th rowspan=\"2\">Name</th>\n\t</tr>\n\t<tr>\n\t\t<th>From</th>\n\t\t<th>To</"
                      "th>\n\t</tr>\n");
    // The block index doubles as the row number for the shading, since no block is left out.
    for (int i = 0; i < kBlockCount; ++i) {
        const BlockRecord& b = BlockRecords[i];
        appendFormat(out,
                     "\t<tr%s>\n\t\t<td>U+%04X</td>\n\t\t<td>U+%04X</td>\n\t\t<td><a "
                     "href=\"unicodeinfo:block-%04X\">%s</a></td>\n\t</tr>\n",
                     {bandAttribute(i), b.first, b.last, b.first, b.name});
    }
    appendLatin1(out, "</table>\n");
}

void appendBlockBody(std::u16string& out, int32_t value)
{
    // The index is used unchecked, so the value must lie in a block; any code point of the block
    // will do, not just the first.
    const BlockRecord& b = BlockRecords[FindBlock(value)];
    // The allocated count comes from the table, not from the rows below, which leave out private
    // use and surrogates. The total counts both ends: 0000 to 007F is 128.
    appendFormat(out,
                 "<h1>%s Block</h1>\n<table class=\"info\">\n\t<tr>\n\t\t<th>Code Point Range</th>\n\t\t<td>U+%04X - "
                 "U+%04X</td>\n\t</tr>\n\t<tr>\n\t\t<th>Code Points Allocated</th>\n\t\t<td>%d of "
                 "%d</td>\n\t</tr>\n</table>\n<table class=\"list\">\n\t<tr>\n\t\t<th>Codepoint</th>\n\t\t<th>Img</"
                 "th>\n\t\t<th>Name</th>\n\t</tr>\n",
                 {b.name, b.first, b.last, b.allocated, b.last - b.first + 1});
    // Counts only the rows written, so that the shading keeps its runs of four across skipped code
    // points.
    int rows = 0;
    // The 64-bit counter can step past b.last whatever int32_t that holds, so the loop ends
    // without overflow.
    for (int64_t c64 = b.first; c64 <= b.last; ++c64) {
        const auto c = static_cast<int32_t>(c64);
        const int record = FindCharRecord(c);
        if (record == kNoRecord)
            continue;
        const CharRecord& r = CharRecords[record];
        if (r.category == kCategoryPrivateUse || r.category == kCategorySurrogate)
            continue;
        appendFormat(out, "\t<tr%s>\n\t\t<td><a href=\"unicodeinfo:U+%04X\">U+%04X</a></td>\n",
                     {bandAttribute(rows++), c, c});
        if (r.category == kCategoryControl) {
            appendLatin1(out, "\t\t<td>&nbsp;</td>\n");
        } else {
            appendFormat(out, "\t\t<td><a href=\"unicodeinfo:U+%04X\">", {c});
            appendCharImage(out, c);
            appendLatin1(out, "</a></td>\n");
        }
        appendFormat(out, "\t\t<td><a href=\"unicodeinfo:U+%04X\">%s</a></td>\n\t</tr>\n", {c, r.name});
    }
    appendLatin1(out, "</table>\n");
}

void appendImageRow(std::u16string& out, const CharRecord& r, int32_t c)
{
    // These texts are already escaped for HTML. Null stands for a category whose character can be
    // shown, and only then does the cell get the "image" class.
    const char* placeholder = r.category == kCategoryControl      ? "&lt;Control Character&gt;"
                              : r.category == kCategoryPrivateUse ? "&lt;Private Use&gt;"
                              : r.category == kCategorySurrogate  ? "&lt;UTF-16 Surrogate Pair&gt;"
                                                                  : nullptr;
    if (placeholder)
        appendFormat(out, "\t<tr>\n\t\t<th>Image</th>\n\t\t<td>%s</td>\n\t</tr>\n", {placeholder});
    else
        appendFormat(out, "\t<tr>\n\t\t<th>Image</th>\n\t\t<td class=\"image\">%s</td>\n\t</tr>\n", {CharImage(c)});
}

void appendGroupHeader(std::u16string& out, const char* group)
{
    appendFormat(out, "\t<tr>\n\t\t<th colspan=\"2\" class=\"group\">%s</th>\n\t</tr>\n", {group});
}

// The value is inserted as markup, which keeps the links made by LinkCodePoints working; plain
// text with special characters has to be escaped by the caller.
void appendValueRow(std::u16string& out, const char* label, const FormatArg& value)
{
    appendFormat(out, "\t<tr>\n\t\t<th>%s</th>\n\t\t<td>%s</td>\n\t</tr>\n", {label, value});
}

const char* yesNo(const CharRecord& r, uint8_t flag)
{
    return (r.flags & flag) != 0 ? "Yes" : "No";
}

// The small numbers in the record index the name tables directly, so record and tables must agree
// on their numbering. A property without data still gets its row, with an empty cell.
void appendPropertyRows(std::u16string& out, const CharRecord& r)
{
    appendGroupHeader(out, "Flags");
    appendValueRow(out, "Is Whitespace", yesNo(r, kFlagWhitespace));
    appendValueRow(out, "Is Alphabetic", yesNo(r, kFlagAlphabetic));
    appendValueRow(out, "Is Numeric", yesNo(r, kFlagNumeric));
    appendValueRow(out, "Is Punctuation", yesNo(r, kFlagPunctuation));
    appendValueRow(out, "Is Lower Case", yesNo(r, kFlagLowerCase));
    appendValueRow(out, "Is Upper Case", yesNo(r, kFlagUpperCase));
    appendValueRow(out, "Is Diacritic", yesNo(r, kFlagDiacritic));
    appendValueRow(out, "Is Deprecated", yesNo(r, kFlagDeprecated));
    appendGroupHeader(out, "Character Interaction");
    appendValueRow(out, "Numeric Type", NumericTypeNames[r.numericType]);
    appendValueRow(out, "Combining Class", CombiningClassNames[r.combiningClass]);
    appendValueRow(out, "Bidi Class", BidiClassNames[r.bidiClass]);
    appendValueRow(out, "Joining Type", JoiningTypeNames[r.joiningType]);
    appendGroupHeader(out, "Alternate Cases");
    appendValueRow(out, "Title Case", LinkCodePoints(r.titleCase));
    appendValueRow(out, "Upper Case", LinkCodePoints(r.upperCase));
    appendValueRow(out, "Lower Case", LinkCodePoints(r.lowerCase));
    appendValueRow(out, "Folding Case", LinkCodePoints(r.foldingCase));
    appendGroupHeader(out, "Reference");
    appendValueRow(out, "Decomposition Type", DecompositionTypeNames[r.decompositionType]);
    // From here on the fields may hold several lines, which LinkCodePoints alone would not split.
    appendValueRow(out, "Decomposition", LinkCodePointLines(r.decomposition));
    appendValueRow(out, "Aliases", LinkCodePointLines(r.aliases));
    appendValueRow(out, "Formal Aliases", LinkCodePointLines(r.formalAliases));
    appendValueRow(out, "Comments", LinkCodePointLines(r.comments));
    appendValueRow(out, "Cross Reference", LinkCodePointLines(r.crossReferences));
    appendValueRow(out, "Compatibility Mapping", LinkCodePointLines(r.compatibilityMapping));
}

void appendCodePointBody(std::u16string& out, int32_t c)
{
    appendFormat(out, "<h1>Code Point U+%04X</h1>\n<table class=\"info\">\n", {c});
    const int record = FindCharRecord(c);
    if (record == kNoRecord) {
        // Without a record the block has to be found by range; a code point outside all blocks
        // shows "No Block".
        appendFormat(out,
                     "\t<tr>\n\t\t<th>Image</th>\n\t\t<td>&lt;Unassigned&gt;</td>\n\t</tr>\n\t<tr>\n\t\t<th>Name</"
                     "th>\n\t\t<td>&nbsp;</td>\n\t</tr>\n\t<tr>\n\t\t<th>Unicode "
                     "Version</th>\n\t\t<td>Unassigned</td>\n\t</tr>\n\t<tr>\n\t\t<th>Character "
                     "Block</th>\n\t\t<td>%s</td>\n\t</tr>\n\t<tr>\n\t\t<th>Category</th>\n\t\t<td>%s</td>\n\t</tr>\n",
                     {BlockLink(FindBlock(c)), CategoryNames[kCategoryUnassigned]});
        // The encodings follow from the number alone, so they are shown for unassigned code points
        // too; the property rows need a record and are left out.
        out += FormatEncodings(c);
        appendLatin1(out, "</table>\n");
        return;
    }
    const CharRecord& r = CharRecords[record];
    appendImageRow(out, r, c);
    appendFormat(out,
                 "\t<tr>\n\t\t<th>Name</th>\n\t\t<td>%s</td>\n\t</tr>\n\t<tr>\n\t\t<th>Unicode "
                 "Version</th>\n\t\t<td>%s</td>\n\t</tr>\n\t<tr>\n\t\t<th>Character "
                 "Block</th>\n\t\t<td>%s</td>\n\t</tr>\n\t<tr>\n\t\t<th>Category</th>\n\t\t<td>%s</td>\n\t</tr>\n",
                 {r.name, VersionNames[r.version], BlockLink(r.block), CategoryNames[r.category]});
    out += FormatEncodings(c);
    appendPropertyRows(out, r);
    appendLatin1(out, "</table>\n");
}

} // namespace

std::u16string CharImage(int32_t codePoint)
{
    std::u16string out;
    appendCharImage(out, codePoint);
    return out;
}

// Takes the result of FindBlock as it is: any index outside the table, kNoBlock included, becomes
// plain text without a link.
std::u16string BlockLink(int block)
{
    if (block < 0 || block >= kBlockCount)
        return u"No Block";
    const BlockRecord& b = BlockRecords[block];
    return format("<a href=\"unicodeinfo:block-%04X\">%s</a>", {b.first, b.name});
}

std::u16string LinkCodePoints(std::string_view text)
{
    // Escaping before the split is harmless to the tokens: an entity contains no blank, and its
    // ampersand keeps the token from passing as hex. The views below point into this string, so it
    // must outlive them.
    const std::string escaped = escapeHtml(text);
    std::string_view rest = escaped;
    // One trailing blank would otherwise yield an empty last token and leave a space at the end of
    // the output.
    if (!rest.empty() && rest.back() == ' ')
        rest.remove_suffix(1);
    std::u16string out;
    if (escaped.empty())
        return out;
    for (bool first = true;; first = false) {
        // Without a further blank, find gives npos and substr takes all that is left. For "0041 or
        // 0061" the first and last tokens become links and "or" is copied. Two blanks in a row
        // give an empty token, so both blanks survive.
        const std::size_t blank = rest.find(' ');
        const std::string_view token = rest.substr(0, blank);
        if (!first)
            out.push_back(u' ');
        if (isHexToken(token))
            appendLinkedToken(out, token);
        else
            appendLatin1(out, token);
        if (blank == std::string_view::npos)
            break;
        rest.remove_prefix(blank + 1);
    }
    return out;
}

std::u16string LinkCodePointLines(std::string_view text)
{
    std::u16string out;
    if (text.empty())
        return out;
    // Lines are split first because LinkCodePoints knows only blanks: in "0041\n0042" it would see
    // one long token and link neither. A final newline leaves a break at the end.
    for (bool first = true;; first = false) {
        const std::size_t lineEnd = text.find('\n');
        if (!first)
            appendLatin1(out, "<br>");
        out += LinkCodePoints(text.substr(0, lineEnd));
        if (lineEnd == std::string_view::npos)
            break;
        text.remove_prefix(lineEnd + 1);
    }
    return out;
}

std::u16string FormatEncodings(int32_t c)
{
    std::u16string utf8;
    // Shifts bind tighter than the bitwise or. 20AC takes the three-byte form: E0 | 2 = E2, 80 |
    // 02 = 82, 80 | 2C = AC.
    if (c < 0x80)
        utf8 = format("0x%02X", {c});
    else if (c < 0x800)
        utf8 = format("0x%02X 0x%02X", {0xC0 | c >> 6, 0x80 | (c & 0x3F)});
    else if (c <= 0xFFFF)
        utf8 = format("0x%02X 0x%02X 0x%02X", {0xE0 | c >> 12, 0x80 | ((c >> 6) & 0x3F), 0x80 | (c & 0x3F)});
    else if (c <= 0x1FFFFF)
        utf8 = format("0x%02X 0x%02X 0x%02X 0x%02X",
                      {0xF0 | c >> 18, 0x80 | ((c >> 12) & 0x3F), 0x80 | ((c >> 6) & 0x3F), 0x80 | (c & 0x3F)});
    // 1F600 less 10000 is F600; its upper bits, 3D, give D83D, and the low ten bits, 200, give
    // DE00. The low half needs no subtraction, as 10000 has none of those bits set.
    const std::u16string utf16 = c > 0xFFFF ? format("0x%04X 0x%04X", {0xD800 | (c - 0x10000) >> 10, 0xDC00 | (c & 0x3FF)})
                                            : format("0x%04X", {c});
    // The ampersand of the entity is escaped so that the page shows the reference as text instead
    // of the character.
    return format("\t<tr>\n\t\t<th colspan=\"2\" class=\"group\">Encodings</th>\n\t</tr>\n\t<tr>\n\t\t<th>UTF-8</"
                  "th>\n\t\t<td>%s</td>\n\t</tr>\n\t<tr>\n\t\t<th>UTF-16</th>\n\t\t<td>%s</td>\n\t</tr>\n\t<tr>\n\t\t<"
                  "th>UTF-32</th>\n\t\t<td>0x%08X</td>\n\t</tr>\n\t<tr>\n\t\t<th>HTML Entity</th>\n\t\t<td>&amp;#x%04X;</"
                  "td>\n\t</tr>\n",
                  {utf8, utf16, c, c});
}

std::u16string BuildCharInfoPage(PageKind kind, int32_t value)
{
    std::u16string out;
    const std::string_view head = charInfoTemplate();
    if (kind == PageKind::Block) {
        // Looked up here only to size the buffer by the number of allocated characters. The
        // reserve is an estimate that saves reallocations on large blocks; the string still grows
        // beyond it if needed.
        const BlockRecord& b = BlockRecords[FindBlock(value)];
        out.reserve(head.size() + 1024 + static_cast<std::size_t>(b.allocated) * 240);
    } else {
        out.reserve(16 * 1024);
    }
    appendLatin1(out, head);
    switch (kind) {
    case PageKind::Home:
        appendHomeBody(out);
        break;
    case PageKind::Block:
        appendBlockBody(out, value);
        break;
    default:
        appendCodePointBody(out, value);
        break;
    }
    // Closes the elements that the head leaves open, so the template must not end them itself.
    appendLatin1(out, "</body>\n</html>\n");
    return out;
}

} // namespace norvia
