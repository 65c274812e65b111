#pragma once
// The data inspector: the bytes at one offset read as numbers, bits, code points, dates and a
// GUID, and a typed value written back as bytes. Pure functions; no Qt.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace norvia {

enum class ByteOrder {
    Little,
    Big
};

/// One way of reading the bytes at the offset, in the order the rows are shown.
enum class InspectorField : int {
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float16,
    Float32,
    Float64,
    Bits,
    Sleb128,
    Uleb128,
    Utf8,
    Utf16,
    Utf32,
    Time32,
    Time64,
    DosDate,
    DosTime,
    FileTime,
    Guid,
};

constexpr std::size_t kInspectorFieldCount = static_cast<std::size_t>(InspectorField::Guid) + 1;

struct InspectorFieldInfo {
    InspectorField field;
    /// The row's name in norvia-tool's output ("int16").
    const char* name;
    /// The language key of the row's label in the pane.
    const char* labelKey;
};

/// Every field, in row order.
const std::array<InspectorFieldInfo, kInspectorFieldCount>& inspectorFields();
const InspectorFieldInfo& inspectorFieldInfo(InspectorField field);

/// No row reads more bytes than this from the offset.
constexpr std::size_t kInspectorBytes = 16;

/// Language keys of a row that cannot be read.
constexpr const char* kInspectorTooFewBytes = "INSPECTOR_TOO_FEW_BYTES";
constexpr const char* kInspectorInvalid = "INSPECTOR_INVALID";

struct InspectorRow {
    InspectorField field = InspectorField::Int8;
    /// The value as UTF-8 text; empty when `problemKey` is set.
    std::string value;
    /// Null, kInspectorTooFewBytes or kInspectorInvalid.
    const char* problemKey = nullptr;
};

/// `field` read from the start of `bytes` (the bytes from the offset to at most
/// kInspectorBytes on; fewer at the end of the stream).
InspectorRow inspectField(InspectorField field, std::string_view bytes, ByteOrder order);
/// Every field, in row order.
std::vector<InspectorRow> inspectBytes(std::string_view bytes, ByteOrder order);

/// A typed value as the bytes that hold it, or why it was refused.
struct InspectorParse {
    /// The new bytes, when `errorKey` is null.
    std::string bytes;
    /// Null, or the language key of the message; its %1 and %2 are `args`.
    const char* errorKey = nullptr;
    std::vector<std::string> args;

    bool ok() const { return errorKey == nullptr; }
};

/// `text` (UTF-8, as the rows show values, surrounding spaces ignored) as the bytes of `field`.
InspectorParse parseInspectorValue(InspectorField field, std::string_view text, ByteOrder order);

} // namespace norvia
