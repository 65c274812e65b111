#pragma once

#include <cstdint>

#include "framework/command_ids.h"

namespace norvia {

// Edit formats are the ids of their commands (1076..1082); see command_ids.h.

inline bool isTextFormat(int editFormat)
{
    return editFormat == ID_FORMAT_EDIT_TEXT || editFormat == ID_FORMAT_EDIT_TEXTMARKUP;
}
inline bool isByteFormat(int editFormat)
{
    return editFormat >= ID_FORMAT_EDIT_BINARY && editFormat <= ID_FORMAT_EDIT_UTF32;
}
inline bool isEditFormat(int id) { return id >= ID_FORMAT_EDIT_AUTOMATIC && id <= ID_FORMAT_EDIT_UTF32; }

/// The edit format Automatic stands for under an effective read format, or `current` when
/// the read format is none of the effective ones.
inline int automaticEditFormat(int effectiveReadFormat, int current)
{
    switch (effectiveReadFormat) {
    case ID_FORMAT_READ_CODEPAGE: return ID_FORMAT_EDIT_BINARY;
    case ID_FORMAT_READ_UTF8:
    case ID_FORMAT_READ_SOURCECODE: return ID_FORMAT_EDIT_UTF8;
    case ID_FORMAT_READ_UTF16:
    case ID_FORMAT_READ_UTF16BE: return ID_FORMAT_EDIT_UTF16;
    case ID_FORMAT_READ_UTF32:
    case ID_FORMAT_READ_UTF32BE: return ID_FORMAT_EDIT_UTF32;
    default: return current;
    }
}

/// Hex digits of one grid unit: 2 (Binary, UTF-8 per byte), 4 (UTF-16), 8 (UTF-32).
inline int digitsPerUnit(int editFormat)
{
    return editFormat == ID_FORMAT_EDIT_UTF16 ? 4 : editFormat == ID_FORMAT_EDIT_UTF32 ? 8
                                                                                       : 2;
}

/// Control characters are drawn as pictures and coloured green.
inline bool isControlValue(uint32_t v) { return v < 0x20 || v == 0x7F; }

inline bool isHighSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool isLowSurrogate(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace norvia
