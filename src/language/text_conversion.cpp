#include "language/text_conversion.h"

#include <climits>
#include <stdexcept>

#include <unicode/ustring.h>

namespace norvia {

namespace {

constexpr UChar32 kReplacement = 0xFFFD;

int32_t checkedLength(std::size_t size)
{
    if (size > static_cast<std::size_t>(INT32_MAX))
        throw std::length_error("text too long to convert");
    return static_cast<int32_t>(size);
}

} // namespace

std::u16string utf8ToUtf16(std::string_view text)
{
    const int32_t length = checkedLength(text.size());
    int32_t needed = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(nullptr, 0, &needed, text.data(), length, kReplacement, nullptr, &status);
    std::u16string out(static_cast<std::size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), needed, &needed, text.data(), length, kReplacement, nullptr,
                         &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        throw std::runtime_error("UTF-8 conversion failed");
    return out;
}

std::string utf16ToUtf8(std::u16string_view text)
{
    const int32_t length = checkedLength(text.size());
    int32_t needed = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(nullptr, 0, &needed, text.data(), length, kReplacement, nullptr, &status);
    std::string out(static_cast<std::size_t>(needed), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), needed, &needed, text.data(), length, kReplacement, nullptr,
                       &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        throw std::runtime_error("UTF-16 conversion failed");
    return out;
}

} // namespace norvia
