#pragma once

#include <cstdint>

#include "document/formats.h"
#include "document/read_formats.h"

namespace norvia {

inline bool isTextFormat(EditFormat editFormat)
{
    return editFormat == EditFormat::Text || editFormat == EditFormat::TextMarkup;
}
inline bool isByteFormat(EditFormat editFormat)
{
    return editFormat >= EditFormat::Binary && editFormat <= EditFormat::Utf32;
}

/// The edit format Automatic stands for under an effective read format, or `current` when
/// the read format is none of the effective ones.
inline EditFormat automaticEditFormat(ReadFormat effectiveReadFormat, EditFormat current)
{
    switch (effectiveReadFormat) {
    case ReadFormat::Codepage: return EditFormat::Binary;
    case ReadFormat::Utf8:
    case ReadFormat::SourceCode: return EditFormat::Utf8;
    case ReadFormat::Utf16:
    case ReadFormat::Utf16BE: return EditFormat::Utf16;
    case ReadFormat::Utf32:
    case ReadFormat::Utf32BE: return EditFormat::Utf32;
    default: return current;
    }
}

/// The edit format that a chosen one stands for: itself, or what Automatic stands for.
inline EditFormat shownEditFormat(EditFormat chosen, ReadFormat effectiveReadFormat, EditFormat current)
{
    return chosen == EditFormat::Automatic ? automaticEditFormat(effectiveReadFormat, current) : chosen;
}

/// Whether laying out a document in `editFormat` (Automatic already resolved) makes a pass
/// over its text. Binary and UTF-32 read the document's characters as they are shown; the
/// UTF-8 grid of a UTF-8 document and the UTF-16 grid of a UTF-16 document show the
/// document's own bytes or words as their units, cut by its index.
inline bool layoutPassesOverText(ReadFormat effectiveReadFormat, EditFormat editFormat)
{
    switch (editFormat) {
    case EditFormat::Binary:
    case EditFormat::Utf32: return false;
    case EditFormat::Utf8: return effectiveReadFormat != ReadFormat::Utf8;
    case EditFormat::Utf16: return !isUtf16(effectiveReadFormat);
    default: return true;
    }
}

/// Hex digits of one grid unit: 2 (Binary, UTF-8 per byte), 4 (UTF-16), 8 (UTF-32).
inline int digitsPerUnit(EditFormat editFormat)
{
    return editFormat == EditFormat::Utf16 ? 4 : editFormat == EditFormat::Utf32 ? 8
                                                                                 : 2;
}

/// Control characters are drawn as pictures and coloured green.
inline bool isControlValue(uint32_t v) { return v < 0x20 || v == 0x7F; }

} // namespace norvia
