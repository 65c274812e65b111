#pragma once

#include <cstdint>
#include <string>

#include "document/formats.h"

namespace norvia {

struct UnwritableText;

/// How the user sees a way of reading bytes: the code page's display name for Codepage
/// ("1252  (ANSI - Latin I)"), else the name of the read format ("UTF-8").
std::u16string readingNameText(ReadFormat readFormat, uint32_t codePage);

/// "N characters cannot be written in <reading>; the first is U+XXXX": what an edit would
/// write otherwise than typed in the reading `readFormat` (code page `codePage`).
std::u16string unwritableTextMessage(const UnwritableText& lost, ReadFormat readFormat, uint32_t codePage);

} // namespace norvia
