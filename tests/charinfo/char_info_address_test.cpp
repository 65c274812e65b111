// Reading page addresses and the address box, and the page a request ends up showing.

#include <gtest/gtest.h>

#include "charinfo/char_info_address.h"
#include "charinfo/page_text.h"

namespace norvia {
namespace {

// Checks the way from typed text to a shown page and back. Parsing turns text into a page kind and
// a raw number without checking its range; normalising then turns such a request into a page that
// can be shown, and the address is built from that. The second test closes the circle by parsing
// the built address again.
struct AddressCase {
    const char16_t* text;
    PageKind kind;
    int32_t value;
};

TEST(CharInfoAddress, ParsesLikeTheAddressBox)
{
    // Prefixes match in either case, and "home" matches by its beginning alone. Numbers are
    // hexadecimal and end at the first character that does not fit, so "41xyz" gives 0x41 and
    // "hello", with no digit at its start, gives 0.
    const AddressCase cases[] = {
        {u"home", PageKind::Home, -1},
        {u"HOME", PageKind::Home, -1},
        {u"homepage", PageKind::Home, -1},
        {u"block-0370", PageKind::Block, 0x370},
        {u"Block-1f600", PageKind::Block, 0x1F600},
        {u"block-", PageKind::Block, 0},
        {u"U+0041", PageKind::CodePoint, 0x41},
        {u"u+0041", PageKind::CodePoint, 0x41},
        {u"U+41xyz", PageKind::CodePoint, 0x41},
        {u"41", PageKind::CodePoint, 0x41},
        {u"hello", PageKind::CodePoint, 0},
        {u"", PageKind::CodePoint, 0},
        {u"U+ \t1F601", PageKind::CodePoint, 0x1F601}, // leading white space
        {u"U+0x41", PageKind::CodePoint, 0x41},        // a "0x" prefix
        {u"U+0xg", PageKind::CodePoint, 0},            // "0" then a stop
        {u"-1", PageKind::CodePoint, -1},
        {u"+10", PageKind::CodePoint, 0x10},
        {u"U+FFFFFFFFF", PageKind::CodePoint, INT32_MAX}, // overflow saturates
        {u"-FFFFFFFFF", PageKind::CodePoint, INT32_MIN},
        {u" U+41", PageKind::CodePoint, 0}, // the prefix must come first: "U" stops the number
    };
    for (const AddressCase& c : cases) {
        const PageRef page = parseCharInfoAddress(c.text);
        EXPECT_EQ(page.kind, c.kind) << test::narrow(c.text);
        EXPECT_EQ(page.value, c.value) << test::narrow(c.text);
    }
}

TEST(CharInfoAddress, NormalisesRequestsAndBuildsAddresses)
{
    // A block request moves to the first code point of its block, so 0x1F601 becomes 1F600. Values
    // outside every block or beyond 10FFFF, and negative ones, fall back to 0.
    const std::pair<PageRef, const char16_t*> cases[] = {
        {{PageKind::Home, 12}, u"unicodeinfo:home"},
        {{PageKind::Block, 0x0041}, u"unicodeinfo:block-0000"},
        {{PageKind::Block, 0x1F601}, u"unicodeinfo:block-1F600"},
        {{PageKind::Block, 0x50000}, u"unicodeinfo:block-0000"}, // in no block
        {{PageKind::Block, -5}, u"unicodeinfo:block-0000"},
        {{PageKind::CodePoint, 0x41}, u"unicodeinfo:U+0041"},
        {{PageKind::CodePoint, 0x10FFFF}, u"unicodeinfo:U+10FFFF"},
        {{PageKind::CodePoint, 0x110000}, u"unicodeinfo:U+0000"},
        {{PageKind::CodePoint, -1}, u"unicodeinfo:U+0000"},
    };
    for (const auto& [request, address] : cases) {
        // Home with 12 and the -1 parsed from its address must normalise to equal pages, so the
        // number of a home request may not survive.
        const PageRef shown = normalizePageRef(request);
        EXPECT_EQ(charInfoAddress(shown), address);
        // The address leads back to the same page.
        EXPECT_EQ(normalizePageRef(parseCharInfoAddress(charInfoAddress(shown).substr(kCharInfoScheme.size()))),
                  shown);
    }
}

} // namespace
} // namespace norvia
