#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "document/norvia_doc.h"

namespace norvia::tool {

/// A bad argument or input: the tool prints the message and exits with kExitUsage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Splits a command's arguments into options and positional words. Options are taken by
/// name wherever they stand; whatever is left over that starts with "--" is refused.
class ArgParser {
public:
    explicit ArgParser(std::vector<std::string> args) : args_(std::move(args)) {}

    /// Takes "--name VALUE" (or "--name=VALUE"); nullopt when absent.
    std::optional<std::string> option(const std::string& name);
    /// Takes "--name"; true when present.
    bool flag(const std::string& name);
    /// The remaining words, which must be exactly `count`; `usage` is shown otherwise.
    std::vector<std::string> positionals(std::size_t count, const char* usage);

private:
    std::vector<std::string> args_;
};

/// Read format id of a tool name (auto, codepage, utf8, utf16, utf16be, utf32, utf32be, source).
ReadFormat parseReadFormatName(const std::string& name);
/// A decimal number in [min, max], signed only where min is negative; `what` names it in the
/// message.
long long parseDecimal(const std::string& text, long long min, long long max, const char* what);
/// A code point in hex, with or without "U+" (up to FFFFFFFF).
uint32_t parseCodePointHex(const std::string& text);
/// A code page argument: 0 or a supported code page number.
uint32_t parseCodePageNumber(const std::string& text);

/// The read options of the tool's loading commands.
struct ReadOptions {
    ReadFormat readFormat = ReadFormat::Automatic;
    uint32_t codePage = 0;
};
/// Takes --read and --codepage from `parser`.
ReadOptions parseReadOptions(ArgParser& parser);

/// Loads `path` into `doc` with the read options. With Codepage and code page 0 the ANSI code
/// page is used instead of asking. Throws UsageError with a clear message when it fails.
void loadDocument(CNorviaDoc& doc, const std::string& path, const ReadOptions& options);

/// Writes `bytes` to `path` safely; throws UsageError when it fails.
void saveDocument(const std::string& path, CNorviaDoc& doc);

/// The English message of a file error, for the tool's stderr.
std::string fileErrorMessage(FileError error, const std::string& path);

} // namespace norvia::tool
