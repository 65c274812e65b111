#pragma once

// The read formats and edit formats as types. Each value is the id of the command that picks
// it (Read Bytes As, Edit As), so settings, undo records and files that keep a format as a
// number keep the same numbers; the commands map to and from them here and nowhere else.

#include <optional>

#include "framework/command_ids.h"

namespace norvia {

/// How the bytes are cut into characters and decoded. Automatic is resolved to one of the
/// others (the effective read format) from the first bytes.
enum class ReadFormat : int {
    Automatic = ID_FORMAT_READ_AUTOMATIC,
    Codepage = ID_FORMAT_READ_CODEPAGE,
    Utf8 = ID_FORMAT_READ_UTF8,
    Utf16 = ID_FORMAT_READ_UTF16,
    Utf16BE = ID_FORMAT_READ_UTF16BE,
    Utf32 = ID_FORMAT_READ_UTF32,
    Utf32BE = ID_FORMAT_READ_UTF32BE,
    SourceCode = ID_FORMAT_READ_SOURCECODE,
};

/// How a view shows and edits the characters. Automatic stands for the grid that fits the
/// effective read format.
enum class EditFormat : int {
    Automatic = ID_FORMAT_EDIT_AUTOMATIC,
    Text = ID_FORMAT_EDIT_TEXT,
    TextMarkup = ID_FORMAT_EDIT_TEXTMARKUP,
    Binary = ID_FORMAT_EDIT_BINARY,
    Utf8 = ID_FORMAT_EDIT_UTF8,
    Utf16 = ID_FORMAT_EDIT_UTF16,
    Utf32 = ID_FORMAT_EDIT_UTF32,
};

/// The id of the Read Bytes As command for `format`.
constexpr int readCommandOf(ReadFormat format) { return static_cast<int>(format); }
/// The id of the Convert Bytes To command whose target is `format` (not Automatic).
constexpr int convertCommandOf(ReadFormat format) { return static_cast<int>(format) + kConvertIdOffset; }
/// The id of the Edit As command for `format`.
constexpr int editCommandOf(EditFormat format) { return static_cast<int>(format); }

/// The read format a Read Bytes As command id (or a stored format number) names.
constexpr std::optional<ReadFormat> readFormatOfCommand(int id)
{
    if (!isReadFormat(id))
        return std::nullopt;
    return static_cast<ReadFormat>(id);
}
/// The target of a Convert Bytes To command id.
constexpr std::optional<ReadFormat> convertTargetOfCommand(int id)
{
    if (id < ID_FORMAT_CONVERT_CODEPAGE || id > ID_FORMAT_CONVERT_SOURCECODE)
        return std::nullopt;
    return static_cast<ReadFormat>(id - kConvertIdOffset);
}
/// The edit format an Edit As command id (or a stored format number) names.
constexpr std::optional<EditFormat> editFormatOfCommand(int id)
{
    if (id < ID_FORMAT_EDIT_AUTOMATIC || id > ID_FORMAT_EDIT_UTF32)
        return std::nullopt;
    return static_cast<EditFormat>(id);
}

constexpr bool isUtf16(ReadFormat format) { return format == ReadFormat::Utf16 || format == ReadFormat::Utf16BE; }
constexpr bool isUtf32(ReadFormat format) { return format == ReadFormat::Utf32 || format == ReadFormat::Utf32BE; }

} // namespace norvia
