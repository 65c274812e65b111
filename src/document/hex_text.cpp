/*
 * Turns hex text into numbers in one pass. parseHexText() skips separators and an optional prefix,
 * then gathers a run of digits into units. At the first fault badCharacter() builds a fresh
 * result, so units already read are dropped.
 */
#include "document/hex_text.h"

namespace norvia {

int hexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

namespace {

bool isSeparator(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u','; }

bool isHighHalf(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowHalf(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

/// The fault at unit `at` of `text`. Every unit before it is a digit, a separator or the x of
/// a prefix, so that `at` is also the number of characters before it.
HexText badCharacter(std::u16string_view text, std::size_t at)
{
    HexText out;
    out.fault = HexText::Fault::BadCharacter;
    out.position = at;
    char32_t c = text[at];
    // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A half
    // without its partner is reported as it is.
    if (isHighHalf(text[at]) && at + 1 < text.size() && isLowHalf(text[at + 1]))
        c = 0x10000 + ((c - 0xD800) << 10) + (text[at + 1] - 0xDC00);
    out.character = c;
    return out;
}

} // namespace

HexText parseHexText(std::u16string_view text, int width)
{
    const std::size_t unitDigits = 2 * static_cast<std::size_t>(width);
    HexText out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isSeparator(text[i])) {
            ++i;
            continue;
        }
        if (text[i] == u'0' && i + 1 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
            i += 2;
            // A prefix needs a digit right behind it; otherwise the x is the fault, as at position
            // 1 in "0x 41".
            if (i == text.size() || hexDigitValue(text[i]) < 0)
                return badCharacter(text, i - 1);
        }
        const std::size_t run = i;
        uint32_t unit = 0;
        for (; i < text.size() && hexDigitValue(text[i]) >= 0; ++i) {
            unit = (unit << 4) | static_cast<uint32_t>(hexDigitValue(text[i]));
            // `width` must not be 0 here, as unitDigits is the divisor.
            if ((i - run + 1) % unitDigits == 0) {
                out.units.push_back(unit);
                unit = 0;
            }
        }
        if (i < text.size() && !isSeparator(text[i]))
            return badCharacter(text, i);
        // With width 1, "414" has one digit over, so the fault is at position 2, where the
        // unfinished unit starts.
        if ((i - run) % unitDigits != 0)
            return badCharacter(text, i - (i - run) % unitDigits);
    }
    if (out.units.empty())
        out.fault = HexText::Fault::NoDigits;
    return out;
}

} // namespace norvia
