#pragma once

// What the editor and the tool say about a text that is not hex text.

#include <string>

namespace norvia {

struct HexText;

/// The message of `read`'s fault, from the language table: no digits at all, or the first
/// bad character, its code point and its place (counted from 1).
std::u16string hexTextFaultMessage(const HexText& read);

} // namespace norvia
