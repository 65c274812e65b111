#include "document/copy_as_text.h"

#include <openssl/evp.h>

#include <cstdio>
#include <string_view>
#include <vector>

namespace norvia {

namespace {

/// `value` in `digits` hex digits.
std::string hex(uint32_t value, int digits, bool upper)
{
    char text[16];
    std::snprintf(text, sizeof text, upper ? "%0*X" : "%0*x", digits, value);
    return text;
}

/// How a language writes an array: what comes before its opening bracket, the brackets,
/// whether a short array has spaces inside them, the indent of a wrapped line, and whether
/// the last wrapped line ends with a comma too.
struct ArrayShape {
    std::string head;
    std::string_view open;
    std::string_view close;
    bool padded;
    std::string_view indent;
    bool trailingComma;
};

/// The elements `items` in the array shape: on the line of the brackets when they are few,
/// else kCopyAsPerLine to a line between them.
std::string arrayOf(const ArrayShape& shape, const std::vector<std::string>& items)
{
    std::string out = shape.head;
    out += shape.open;
    if (items.size() <= kCopyAsPerLine) {
        const std::string_view pad = shape.padded && !items.empty() ? " " : "";
        out += pad;
        for (std::size_t i = 0; i < items.size(); ++i)
            out += (i ? ", " : "") + items[i];
        out += pad;
        return out += shape.close;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i % kCopyAsPerLine == 0)
            out += std::string(i ? ",\n" : "\n") + std::string(shape.indent);
        else
            out += ", ";
        out += items[i];
    }
    out += shape.trailingComma ? ",\n" : "\n";
    return out += shape.close;
}

std::string base64Of(std::span<const uint32_t> units, int width)
{
    std::string bytes;
    bytes.reserve(units.size() * static_cast<std::size_t>(width));
    for (uint32_t unit : units)
        for (int i = 0; i < width; ++i)
            bytes.push_back(static_cast<char>((unit >> (8 * i)) & 0xFF));
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

} // namespace

std::string copyAsText(CopyAsFormat format, std::span<const uint32_t> units, int width)
{
    const int digits = 2 * width;
    // The elements as hex literals; `castPastSignedMax` goes before those that a signed type
    // of the width does not hold.
    const auto literals = [&](std::string_view castPastSignedMax = {}) {
        std::vector<std::string> items;
        items.reserve(units.size());
        const uint32_t signedMax = (uint32_t{1} << (8 * width - 1)) - 1;
        for (uint32_t unit : units)
            items.push_back((unit > signedMax ? std::string(castPastSignedMax) : std::string()) + "0x" + hex(unit, digits, false));
        return items;
    };
    const std::string count = std::to_string(units.size());
    const std::string bits = std::to_string(8 * width);
    switch (format) {
    case CopyAsFormat::HexText: {
        std::string out;
        for (std::size_t i = 0; i < units.size(); ++i)
            out += (i ? " " : "") + hex(units[i], digits, true);
        return out;
    }
    case CopyAsFormat::CArray: {
        const char* type = width == 1 ? "unsigned char" : width == 2 ? "unsigned short"
                                                                     : "unsigned int";
        return arrayOf({std::string(type) + " data[" + count + "] = ", "{", "};", true, "    ", false}, literals());
    }
    case CopyAsFormat::PythonBytes:
        if (width == 1) {
            std::string out = "b'";
            for (uint32_t unit : units)
                out += "\\x" + hex(unit, 2, false);
            return out + "'";
        }
        return arrayOf({"", "[", "]", false, "    ", true}, literals());
    case CopyAsFormat::Base64: return base64Of(units, width);
    case CopyAsFormat::GoArray:
        return arrayOf({width == 1 ? "[]byte" : "[]uint" + bits, "{", "}", false, "\t", true}, literals());
    case CopyAsFormat::RustArray:
        return arrayOf({"let data: [u" + bits + "; " + count + "] = ", "[", "];", false, "    ", true}, literals());
    case CopyAsFormat::JavaArray: {
        // Java's byte is signed: a byte past 7F takes a cast. Its char is a UTF-16 unit, and
        // an int takes any 32-bit hex literal.
        const char* type = width == 1 ? "byte" : width == 2 ? "char"
                                                            : "int";
        return arrayOf({std::string(type) + "[] data = ", "{", "};", true, "    ", false}, literals(width == 1 ? "(byte) " : ""));
    }
    }
    return {};
}

} // namespace norvia
