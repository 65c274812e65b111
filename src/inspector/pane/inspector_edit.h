#pragma once

#include <cstdint>
#include <string_view>

namespace norvia {

class CNorviaView;

/// Writes `bytes` over the document's bytes from `offset` (which must lie, with all of them,
/// inside the stream) as one undo step, and puts the caret, with nothing selected, on the
/// byte at `offset`. False when the document refused the change.
bool overwriteBytesAt(CNorviaView& view, int64_t offset, std::string_view bytes);

} // namespace norvia
