#pragma once

#include <string>
#include <string_view>

namespace norvia {

enum class FileError {
    None,
    NotFound,
    IsFolder,
    AccessDenied,
    TooLarge,
    ReadFailed,
    WriteFailed,
};

/// The language key of the message that describes `error` ("" for None).
const char* fileErrorKey(FileError error);

/// Largest file the document can hold: the largest 32-bit signed length.
constexpr long long kMaxFileSize = 0x7FFFFFFF;

/// Reads a whole regular file into `out`. On failure `out` is left as it was.
FileError readWholeFile(const std::string& path, std::string& out);

/// Writes `data` to `path` so that a failure never damages the file that is there: the bytes
/// go to a temporary file in the same folder, are flushed to disk, and the temporary file
/// then replaces the original (whose permissions it takes). A symbolic link is followed and
/// its target replaced.
FileError writeFileAtomically(const std::string& path, std::string_view data);

} // namespace norvia
