#pragma once

#include <cstdint>
#include <utility>

namespace norvia {

class CNorviaView;

/// The bytes [from, to) of the document that the view's selection holds: in Binary down to
/// the digit, in the other formats the bytes of the selected characters.
std::pair<int64_t, int64_t> selectedBytes(const CNorviaView& view);

} // namespace norvia
