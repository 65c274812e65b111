/*
 * Reduces code points to the form in which the search compares them. ICU lowers one code point at
 * a time in lowerFirst; the results below U+10000 are computed once, on first use, into a table,
 * while higher values go to ICU at each call. Pattern text turned into code points here and
 * document text mapped through the same folding can then be compared value by value.
 */
#include "editing/find/case_fold.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <array>
#include <memory>

namespace norvia {

namespace {

uint32_t lowerFirst(uint32_t codePoint)
{
    if (codePoint > 0x10FFFF)
        codePoint = 0xFFFD;
    UChar source[2];
    int32_t length = 0;
    if (codePoint <= 0xFFFF) {
        source[length++] = static_cast<UChar>(codePoint);
    } else {
        source[length++] = U16_LEAD(codePoint);
        source[length++] = U16_TRAIL(codePoint);
    }
    UChar lower[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = u_strToLower(lower, 8, source, length, "", &status);
    if (U_FAILURE(status) || n <= 0)
        return codePoint;
    if (n >= 2 && U16_IS_LEAD(lower[0]) && U16_IS_TRAIL(lower[1]))
        return U16_GET_SUPPLEMENTARY(lower[0], lower[1]);
    // The full mapping can be longer than its source: U+0130 gives U+0069 U+0307, of which only
    // U+0069 is kept. This keeps one value per character.
    return lower[0];
}

/// The folding of every code point of the Basic Multilingual Plane, made once.
const std::array<uint32_t, 0x10000>& bmpFolding()
{
    static const std::unique_ptr<std::array<uint32_t, 0x10000>> table = [] {
        auto t = std::make_unique<std::array<uint32_t, 0x10000>>();
        for (uint32_t c = 0; c < 0x10000; ++c)
            (*t)[c] = lowerFirst(c);
        return t;
    }();
    return *table;
}

} // namespace

const uint32_t* bmpFoldTable()
{
    return bmpFolding().data();
}

uint32_t foldCodePoint(uint32_t codePoint)
{
    if (codePoint < 0x10000)
        return bmpFolding()[codePoint];
    return lowerFirst(codePoint);
}

std::vector<uint32_t> searchCodePoints(std::u16string_view text, bool fold)
{
    std::vector<uint32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // Advancing i inside the macro call consumes the low half, so D83D DE00 yields the single
        // value 1F600.
        if (U16_IS_LEAD(c) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1]))
            c = U16_GET_SUPPLEMENTARY(c, text[++i]);
        out.push_back(fold ? foldCodePoint(c) : c);
    }
    return out;
}

} // namespace norvia
