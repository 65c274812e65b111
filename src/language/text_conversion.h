#pragma once

#include <string>
#include <string_view>

namespace norvia {

/// UTF-8 to UTF-16; every ill-formed sequence becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
/// UTF-16 to UTF-8; every unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

} // namespace norvia
