#pragma once

// The bytes of Edit > Fill Selection: a pattern repeated to a length.

#include <cstddef>
#include <string>
#include <string_view>

namespace norvia {

/// `pattern` repeated until it is `length` bytes long, the last copy cut at the end; empty
/// when `pattern` is.
std::string repeatedPattern(std::string_view pattern, std::size_t length);

} // namespace norvia
