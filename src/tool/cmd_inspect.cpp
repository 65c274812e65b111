// norvia-tool inspect: the data inspector's rows for the bytes at an offset of a file, one
// "name value" line per row.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "inspector/data_inspector.h"
#include "language/language_loading.h"
#include "language/language_table.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

// Reads a small window of bytes at an offset, interprets it in the chosen byte order and prints
// one line per inspector row. The file is read directly, without loading a document, so only the
// window is held in memory. Failures on the way are thrown as UsageError.
constexpr const char* kUsage = "inspect [--big-endian] FILE OFFSET   (OFFSET in decimal)";

// Closes the file on every way out of bytesAt, the throws included. A unique_ptr does not call its
// deleter on null, so a failed fopen is no problem.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

/// Up to kInspectorBytes bytes from `offset` of `path`.
std::string bytesAt(const std::string& path, long long offset)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw UsageError("cannot open " + path + ": " + std::strerror(errno));
    if (fseeko(file.get(), 0, SEEK_END) != 0)
        throw UsageError("cannot read " + path + ": " + std::strerror(errno));
    const off_t size = ftello(file.get());
    if (size < 0)
        throw UsageError("cannot read " + path + ": " + std::strerror(errno));
    // An offset equal to the size is refused too: a 10-byte file takes 0 to 9, and an empty file
    // takes none.
    if (offset >= size)
        throw UsageError("offset " + std::to_string(offset) + " is past the end of " + path + " (" +
                         std::to_string(static_cast<long long>(size)) + " bytes)");
    std::string bytes(kInspectorBytes, '\0');
    if (fseeko(file.get(), static_cast<off_t>(offset), SEEK_SET) != 0)
        throw UsageError("cannot read " + path + ": " + std::strerror(errno));
    // Near the end of the file fewer bytes arrive than were asked for. Cutting the string to the
    // number read keeps the filler zeros from being shown as file data.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    // A short read alone can simply mean the end of the file; ferror tells a real failure apart.
    if (std::ferror(file.get()))
        throw UsageError("cannot read " + path + ": " + std::strerror(errno));
    return bytes;
}

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    const ByteOrder order = parser.flag("--big-endian") ? ByteOrder::Big : ByteOrder::Little;
    const std::vector<std::string> words = parser.positionals(2, kUsage);
    // The upper limit is the largest number of 18 digits, the most parseDecimal takes.
    const long long offset = parseDecimal(words[1], 0, 999999999999999999LL, "offset");
    const std::string bytes = bytesAt(words[0], offset);

    LanguageTable table;
    loadStartupLanguage(table, {});
    for (const InspectorRow& row : inspectBytes(bytes, order)) {
        // A row with a problemKey prints that key's text from the language table in place of its
        // value.
        const std::string value = row.problemKey ? table.expandText(row.problemKey) : row.value;
        std::printf("%s %s\n", inspectorFieldInfo(row.field).name, value.c_str());
    }
    return kExitOk;
}

const Registrar registrar({"inspect", kUsage, &run});

} // namespace
} // namespace norvia::tool
