#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

namespace norvia {

class CNorviaView;

/// The bytes [from, to) of the document that the view's selection holds: in Binary down to
/// the digit, in the other formats the bytes of the selected characters.
std::pair<int64_t, int64_t> selectedBytes(const CNorviaView& view);

/// The bytes selectedBytes() gives replaced by `bytes` as one edit with one undo step (with
/// nothing selected: `bytes` inserted at the caret's byte), in every edit format; the views
/// are refreshed and the caret goes after the new bytes.
void replaceSelectedBytes(CNorviaView& view, std::string_view bytes);

} // namespace norvia
