// norvia-tool hash: the checksums of a file's bytes, as sha256sum prints them.

#include <cstdio>
#include <string>
#include <vector>

#include "document/checksums.h"
#include "document/norvia_doc.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

constexpr const char* kUsage = "hash [--algorithm crc32|adler32|md5|sha1|sha256|sha512|sha3-256|blake2b-512] FILE";

std::vector<ChecksumKind> parseAlgorithm(ArgParser& parser)
{
    const auto name = parser.option("--algorithm");
    if (!name)
        return {kAllChecksums.begin(), kAllChecksums.end()};
    if (const auto kind = checksumByName(*name))
        return {*kind};
    throw UsageError("unknown algorithm '" + *name +
                     "' (expected crc32, adler32, md5, sha1, sha256, sha512, sha3-256 or blake2b-512)");
}

/// The file name as sha256sum writes it: a backslash or a line feed in it is written as an
/// escape, and then the line starts with a backslash.
std::string escapedName(const std::string& path, bool& escaped)
{
    std::string name;
    escaped = false;
    for (char c : path) {
        if (c == '\\' || c == '\n') {
            name += c == '\\' ? "\\\\" : "\\n";
            escaped = true;
        } else {
            name += c;
        }
    }
    return name;
}

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    const std::vector<ChecksumKind> kinds = parseAlgorithm(parser);
    const std::string path = parser.positionals(1, kUsage)[0];

    // One byte per character, the reading that keeps no table: only the bytes are wanted.
    CNorviaDoc doc;
    loadDocument(doc, path, {ReadFormat::Codepage, 1252});
    const std::vector<std::string> values = *checksumsOf(doc, 0, doc.byteLength(), kinds);
    bool escaped = false;
    const std::string name = escapedName(path, escaped);
    for (const std::string& value : values)
        std::printf("%s%s  %s\n", escaped ? "\\" : "", value.c_str(), name.c_str());
    return kExitOk;
}

const Registrar registrar({"hash", kUsage, &run});

} // namespace
} // namespace norvia::tool
