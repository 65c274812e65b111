/*
 * Turns address text into a page reference, brings that reference to its canonical value and
 * writes it back as an address. Parsing accepts any text and checks no range, so normalizePageRef
 * has to run before charInfoAddress or a table lookup relies on the value. No state is kept
 * between the steps.
 */
#include "charinfo/char_info_address.h"

#include <algorithm>

#include "charinfo/char_database.h"
#include "charinfo/page_format.h"

namespace norvia {
namespace {

char16_t lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Both sides are folded because the prefix "U+" itself holds a capital; only ASCII letters fold.
bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != lower(prefix[i]))
            return false;
    return true;
}

bool isSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

/// wcstol(text, nullptr, 16) with a 32-bit long.
int32_t readHex(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // The prefix is skipped only when a digit follows it: "0x41" gives 65, while "0xg" reads the
    // lone 0 and stops at the x.
    if (i + 2 < text.size() && text[i] == u'0' && lower(text[i + 1]) == u'x' && hexDigit(text[i + 2]) >= 0)
        i += 2;
    constexpr int64_t kLimit = int64_t{1} << 31;
    int64_t magnitude = 0;
    // Clamping at each digit keeps the product well inside 64 bits however long the text is:
    // "80000000" ends as 7FFFFFFF, "-80000000" as the lowest int32_t.
    for (; i < text.size() && hexDigit(text[i]) >= 0; ++i)
        magnitude = std::min(magnitude * 16 + hexDigit(text[i]), kLimit);
    if (negative)
        return static_cast<int32_t>(-magnitude);
    return static_cast<int32_t>(std::min(magnitude, kLimit - 1));
}

} // namespace

PageRef parseCharInfoAddress(std::u16string_view text)
{
    if (startsWithNoCase(text, u"home"))
        return {PageKind::Home, -1};
    // Has to come before the plain number, which would read the b of "block-0041" as 0xB.
    if (startsWithNoCase(text, u"block-"))
        return {PageKind::Block, readHex(text.substr(6))};
    if (startsWithNoCase(text, u"U+"))
        return {PageKind::CodePoint, readHex(text.substr(2))};
    return {PageKind::CodePoint, readHex(text)};
}

PageRef normalizePageRef(PageRef page)
{
    switch (page.kind) {
    case PageKind::Home:
        return {PageKind::Home, -1};
    // All values inside one block give the same reference, so requests for the same page compare
    // equal.
    case PageKind::Block: {
        const int block = FindBlock(page.value);
        return {PageKind::Block, block == kNoBlock ? 0 : BlockRecords[block].first};
    }
    default:
        return {PageKind::CodePoint, page.value < 0 || page.value > 0x10FFFF ? 0 : page.value};
    }
}

std::u16string charInfoAddress(PageRef page)
{
    std::u16string address(kCharInfoScheme);
    switch (page.kind) {
    case PageKind::Home:
        address += u"home";
        break;
    case PageKind::Block:
        appendFormat(address, "block-%04X", {page.value});
        break;
    default:
        appendFormat(address, "U+%04X", {page.value});
        break;
    }
    return address;
}

} // namespace norvia
