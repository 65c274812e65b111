/*
 * Converts between UTF-8 and UTF-16 through ICU; one template serves both directions, and the
 * function passed in decides which.
 */
#include "language/text_conversion.h"

#include <climits>
#include <stdexcept>

#include <unicode/ustring.h>

namespace norvia {

namespace {

/// Runs one of ICU's substituting converters: first for the size, then for the text.
template <typename Out, typename In, typename Convert>
Out convertWithReplacement(In text, Convert convert)
{
    // ICU takes lengths as int32_t, so a longer text is refused before the cast.
    if (text.size() > static_cast<std::size_t>(INT32_MAX))
        throw std::length_error("text too long to convert");
    const auto length = static_cast<int32_t>(text.size());
    constexpr UChar32 kReplacement = 0xFFFD;
    int32_t needed = 0;
    UErrorCode status = U_ZERO_ERROR;
    convert(nullptr, 0, &needed, text.data(), length, kReplacement, nullptr, &status);
    Out out(static_cast<std::size_t>(needed), typename Out::value_type());
    // The size run ends in a buffer overflow status unless the result is empty, and ICU does
    // nothing when entered with a failure status. A missing terminator in the second run is only a
    // warning, which U_FAILURE does not count.
    status = U_ZERO_ERROR;
    convert(out.data(), needed, &needed, text.data(), length, kReplacement, nullptr, &status);
    if (U_FAILURE(status))
        throw std::runtime_error("text conversion failed");
    return out;
}

} // namespace

std::u16string utf8ToUtf16(std::string_view text)
{
    return convertWithReplacement<std::u16string>(text, u_strFromUTF8WithSub);
}

std::string utf16ToUtf8(std::u16string_view text)
{
    return convertWithReplacement<std::string>(text, u_strToUTF8WithSub);
}

} // namespace norvia
