#pragma once

#include <functional>
#include <string_view>

namespace norvia {

/// Reads a language text line by line and reports what each line means.
///
/// The text is split at LF; CR and LF characters at the end of a line, a byte order mark at
/// its start and then spaces and tabs at its start are removed. A line starting with "#" is a
/// comment, a line without "=" is ignored. A line starting with "=" continues the last key:
/// `onContinuation(rest)` gets the text after the "=", to append with no separator. Any other
/// line is KEY=Value split at the first "=": `onEntry(key, value)`, both kept exactly.
void parseLanguageText(std::string_view text,
                       const std::function<void(std::string_view key, std::string_view value)>& onEntry,
                       const std::function<void(std::string_view rest)>& onContinuation);

} // namespace norvia
