#pragma once

// Page text in a form GoogleTest prints readably.

#include <string>
#include <string_view>

namespace norvia::test {

/// UTF-16 page text whose code units are all below 0x100, as ISO-8859-1 bytes; a larger
/// code unit becomes '?' so that a comparison fails visibly.
inline std::string narrow(std::u16string_view text)
{
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = text[i] < 0x100 ? static_cast<char>(text[i]) : '?';
    return out;
}

} // namespace norvia::test
