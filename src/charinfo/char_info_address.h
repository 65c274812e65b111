#pragma once

// Addresses of the character information pages: "unicodeinfo:" followed by "home",
// "block-XXXX" (the block's first code point) or "U+XXXX" (the code point), in %04X form.

#include <cstdint>
#include <string>
#include <string_view>

#include "charinfo/char_info_page.h"

namespace norvia {

/// A page as the pane's history keeps it.
struct PageRef {
    PageKind kind = PageKind::Home;
    int32_t value = -1;
    bool operator==(const PageRef&) const = default;
};

/// The scheme of every page address.
inline constexpr std::u16string_view kCharInfoScheme = u"unicodeinfo:";

/// Reads an address without its scheme (or the text of the address box): "home" gives Home
/// and -1; "block-" and "U+" (any case) give Block or CodePoint with the rest read as a base-16
/// number; anything else is a CodePoint read whole as a base-16 number. Numbers are read as
/// wcstol reads them with base 16 and a 32-bit long: leading white space, a sign and "0x"
/// are accepted, reading stops at the first non-digit, no digits give 0, overflow saturates.
PageRef parseCharInfoAddress(std::u16string_view text);

/// The page actually shown for a request: a code point outside 0..10FFFF becomes 0; a block
/// value becomes the first code point of the block holding it, or 0 when none does.
PageRef normalizePageRef(PageRef page);

/// "unicodeinfo:home", "unicodeinfo:block-%04X" or "unicodeinfo:U+%04X" of a normalised page.
std::u16string charInfoAddress(PageRef page);

} // namespace norvia
