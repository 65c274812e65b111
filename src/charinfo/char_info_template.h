#pragma once

#include <string_view>

namespace norvia {

/// The head of every character information page: 1,343 bytes of ASCII with CR LF line ends,
/// from the document type declaration to the opening body tag and its line end.
std::string_view charInfoTemplate();

} // namespace norvia
