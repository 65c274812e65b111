#include "document/fill_pattern.h"

#include <algorithm>

namespace norvia {

std::string repeatedPattern(std::string_view pattern, std::size_t length)
{
    if (pattern.empty())
        return {};
    // The bytes made so far copied after themselves: a few copies for any length.
    std::string bytes;
    bytes.reserve(length);
    bytes.append(pattern.substr(0, length));
    while (bytes.size() < length)
        bytes.append(bytes, 0, std::min(bytes.size(), length - bytes.size()));
    return bytes;
}

} // namespace norvia
