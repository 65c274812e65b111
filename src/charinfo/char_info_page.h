#pragma once

// The HTML pages of the character information pane, built from the Unicode tables: the home
// page (all blocks), a block page (the characters of one block) and a code point page.
// Pages link to each other with "unicodeinfo:" addresses (char_info_address.h).

#include <cstdint>
#include <string>
#include <string_view>

namespace norvia {

/// Which page; the numbers are kept in the pane's history.
enum class PageKind : int32_t {
    Home = 0,
    Block = 1,
    CodePoint = 2
};

/// The complete page: the template, the body of `kind`, then "</body>\n</html>\n".
/// `value` is ignored for Home; any code point of the block for Block; the code point for
/// CodePoint (any value: outside 0..10FFFF it is an unassigned code point).
std::u16string BuildCharInfoPage(PageKind kind, int32_t value);

/// "&nbsp;" when the code point's record has a nonzero combining class, then "&#x%04X;".
std::u16string CharImage(int32_t codePoint);

/// A link to the block page with the block's name; the plain text "No Block" for kNoBlock.
std::u16string BlockLink(int block);

/// Escapes a code point list or note line for HTML and links each code point token
/// (4 to 6 of 0-9 A-F) to its page, with the character's name as title and its image after.
std::u16string LinkCodePoints(std::string_view text);

/// LinkCodePoints of each "\n"-separated line, joined with "<br>"; empty for empty text.
std::u16string LinkCodePointLines(std::string_view text);

/// The "Encodings" group rows of a code point page: UTF-8, UTF-16, UTF-32, HTML entity.
std::u16string FormatEncodings(int32_t codePoint);

} // namespace norvia
