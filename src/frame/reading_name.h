#pragma once

#include <QString>

#include <cstdint>

#include "document/formats.h"

namespace norvia {

/// How the user sees a way of reading bytes: the code page's display name for Codepage
/// ("1252  (ANSI - Latin I)"), else the name of the read format ("UTF-8").
QString readingName(ReadFormat readFormat, uint32_t codePage);

} // namespace norvia
