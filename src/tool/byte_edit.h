#pragma once

// What the tool's byte-editing commands share: the file read as bytes, a change of them,
// and the result written.

#include <cstdint>
#include <string>
#include <string_view>

#include "document/norvia_doc.h"

namespace norvia {
struct HexText;
}

namespace norvia::tool {

/// Loads `path` into `doc` one byte per character: only the bytes count.
void loadBytes(CNorviaDoc& doc, const std::string& path);

/// A byte offset given for option `what` of `doc`: a decimal number from 0 to the length.
int64_t parseByteOffset(const std::string& text, const CNorviaDoc& doc, const char* what);

/// Refuses in the editor's own words, from its built-in table: the text of `key`, or what is
/// wrong with a hex text. Throws UsageError.
[[noreturn]] void refuseWithText(const char* key);
[[noreturn]] void refuseHexText(const HexText& read);

/// Makes bytes [offset, offset + oldLength) of `doc` into `bytes`, prints "bytes <new length>"
/// and, once that is written, saves `doc` to `out`. Command `name` fails with a message and
/// writes nothing when the file would grow too large or the output cannot be written.
int writeChangedBytes(const char* name, CNorviaDoc& doc, int64_t offset, int64_t oldLength, std::string_view bytes,
                      const std::string& out);

} // namespace norvia::tool
