// norvia-tool copyas: a file's bytes, or a range of them, as Edit > Copy As writes them.

#include <cstdio>
#include <string>
#include <vector>

#include "document/copy_as_text.h"
#include "document/file_io.h"
#include "tool/byte_edit.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

constexpr const char* kUsage = "copyas --format hex|c|python|base64|go|rust|java [--offset N] [--length N] FILE";

// Turns the required --format value into its enumerator; a missing or unknown name throws
// UsageError.
CopyAsFormat parseFormat(ArgParser& parser)
{
    const auto name = parser.option("--format");
    if (!name)
        throw UsageError(std::string("give --format\nusage: norvia-tool ") + kUsage);
    const struct {
        const char* name;
        CopyAsFormat format;
    } formats[] = {{"hex", CopyAsFormat::HexText}, {"c", CopyAsFormat::CArray}, {"python", CopyAsFormat::PythonBytes}, {"base64", CopyAsFormat::Base64}, {"go", CopyAsFormat::GoArray}, {"rust", CopyAsFormat::RustArray}, {"java", CopyAsFormat::JavaArray}};
    for (const auto& f : formats) {
        // The comparison is exact, so "HEX" is refused. A format added to the table also belongs
        // in kUsage and in the error text below.
        if (*name == f.name)
            return f.format;
    }
    throw UsageError("unknown format '" + *name + "' (expected hex, c, python, base64, go, rust or java)");
}

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    const CopyAsFormat format = parseFormat(parser);
    const auto offsetText = parser.option("--offset");
    const auto lengthText = parser.option("--length");
    // The file is not loaded yet, so only the general size limit can bound the offset here; the
    // real size is checked after loading.
    const long long offset = offsetText ? parseDecimal(*offsetText, 0, kMaxFileSize, "offset") : 0;
    const std::string path = parser.positionals(1, kUsage)[0];

    CNorviaDoc doc;
    loadBytes(doc, path);
    const int64_t size = doc.byteLength();
    // An offset equal to the size passes and selects an empty range.
    if (offset > size)
        throw UsageError("offset " + std::to_string(offset) + " is past the end of " + path + " (" +
                         std::to_string(size) + " bytes)");
    // Bounded by what remains after the offset: with 10 bytes and offset 4, at most 6 are
    // accepted, and 6 is also the default.
    const long long length = lengthText ? parseDecimal(*lengthText, 0, size - offset, "length") : size - offset;

    // Declared outside the call because the returned view may point into it, so it has to live as
    // long as `bytes`.
    std::string scratch;
    const std::string_view bytes = doc.bytesIn(offset, offset + length, scratch);
    // Widened through unsigned char so that byte 0xFF becomes 255; a signed char would turn it
    // into 0xFFFFFFFF.
    const std::vector<uint32_t> units(reinterpret_cast<const unsigned char*>(bytes.data()),
                                      reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size());
    const std::string text = copyAsText(format, units, 1);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return kExitOk;
}

const Registrar registrar({"copyas", kUsage, &run});

} // namespace
} // namespace norvia::tool
