// The data inspector's rows of any bytes and its reading of any typed text: every value a row
// shows is read back as bytes that show it again, and every text a row accepts is bytes that
// row can read.

#include <string>

#include "fuzz_input.h"
#include "inspector/data_inspector.h"

using namespace norvia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const auto field = static_cast<InspectorField>(input.byte() % kInspectorFieldCount);
    const ByteOrder order = input.byte() % 2 ? ByteOrder::Big : ByteOrder::Little;
    const std::string rest = input.rest();

    const std::string bytes = rest.substr(0, kInspectorBytes);
    for (const InspectorRow& row : inspectBytes(bytes, order)) {
        FUZZ_CHECK(row.problemKey == nullptr || row.value.empty());
        if (row.problemKey || row.value.find("nan") != std::string::npos)
            continue;
        const InspectorParse parsed = parseInspectorValue(row.field, row.value, order);
        FUZZ_CHECK(parsed.ok());
        FUZZ_CHECK(!parsed.bytes.empty() && parsed.bytes.size() <= bytes.size());
        FUZZ_CHECK(inspectField(row.field, parsed.bytes, order).value == row.value);
    }

    const InspectorParse typed = parseInspectorValue(field, rest, order);
    if (typed.ok()) {
        FUZZ_CHECK(!typed.bytes.empty() && typed.bytes.size() <= kInspectorBytes);
        FUZZ_CHECK(inspectField(field, typed.bytes, order).problemKey == nullptr);
    } else {
        FUZZ_CHECK(typed.bytes.empty());
    }
    return 0;
}
