// The unit tables of the editor view under any bytes and changes: after each change of the
// document the tables patched by it are those a fresh layout of the new bytes makes, in every
// read format and edit format (units, unit maps, line table, measured edges, grid rows). The
// unit editing of the byte grids, which writes units before the document takes them, keeps
// its own rules: units written into the UTF-8 grid are grouped anew as the editor decodes a
// typed run (a lead byte with the continuation bytes it announces), and taken back they leave
// the tables of a fresh layout; a UTF-16 unit typed over reads as typed and, typed back, leaves
// the tables of a fresh layout again.
//
// Input: a read format byte, an edit format byte, a grid width byte, an operation count
// byte; per operation a kind byte, two bytes of position, a length byte, a count byte and as
// many new bytes as the count says (up to 15); then the document's bytes.

#include <optional>
#include <string>
#include <vector>

#include "../document/read_format_cases.h"
#include "../view/fake_measurer.h"
#include "../view/layout_tables.h"
#include "document/norvia_doc.h"
#include "editing/run_decoding.h"
#include "fuzz_input.h"
#include "view/edit_format.h"
#include "view/view_layout.h"

using namespace norvia;

namespace {

const EditFormat kEditFormats[] = {EditFormat::Text, EditFormat::TextMarkup, EditFormat::Binary,
                                   EditFormat::Utf8, EditFormat::Utf16, EditFormat::Utf32};

/// Where a layout maps the positions just outside its units and characters, and the sizes the
/// grid is drawn with.
std::vector<int64_t> answersAtTheEnds(const ViewLayout& layout)
{
    const int64_t chars = layout.mappedChars();
    const int64_t units = layout.mappedUnits();
    return {layout.charToUnits(-1).first, layout.charToUnits(chars).first, layout.charToUnits(chars).second,
            layout.unitToCharIndex(-1), layout.unitToCharIndex(units), layout.unitToCharIndex(units + 5),
            layout.gridUnitCount(), layout.unitTextLength(), layout.hexCellWidth(),
            layout.addressCells(), layout.lineCount(), layout.charCount(),
            layout.columns, layout.rows};
}

/// The layout equals one built afresh from the document, flowed into the same width.
void checkAgainstFreshLayout(ViewLayout& layout, const CNorviaDoc& doc, EditFormat editFormat, int width,
                             const test::FakeMeasurer& measurer)
{
    ViewLayout fresh;
    FUZZ_CHECK(fresh.build(doc, editFormat, &measurer));
    layout.flowGrid(width, measurer.charWidth());
    fresh.flowGrid(width, measurer.charWidth());
    FUZZ_CHECK(test::Tables::of(layout) == test::Tables::of(fresh));
    FUZZ_CHECK(answersAtTheEnds(layout) == answersAtTheEnds(fresh));
}

/// The lengths of the groups the UTF-8 grid's rule makes of `units`: a lead byte takes as many
/// continuation bytes after it as it announces, every other byte stands alone.
std::vector<int64_t> utf8Groups(const std::string& units)
{
    std::vector<int64_t> out;
    for (std::size_t i = 0; i < units.size();) {
        const int role = utf8ByteRole(static_cast<uint8_t>(units[i]));
        std::size_t group = 1;
        while (role >= 2 && group < static_cast<std::size_t>(role) && i + group < units.size() &&
               utf8ByteRole(static_cast<uint8_t>(units[i + group])) == 1)
            ++group;
        out.push_back(static_cast<int64_t>(group));
        i += group;
    }
    return out;
}

/// The UTF-8 grid's characters are the groups of its rule, one code point of a typed run each.
void checkUtf8Grouping(const ViewLayout& layout)
{
    const std::string units(layout.utf8Bytes.whole());
    const std::vector<int64_t> groups = utf8Groups(units);
    FUZZ_CHECK(layout.mappedUnits() == static_cast<int64_t>(units.size()));
    FUZZ_CHECK(layout.mappedChars() == static_cast<int64_t>(groups.size()));
    FUZZ_CHECK(decodeUtf8Run(units).size() == groups.size());
    int64_t first = 0;
    int longest = 1;
    for (std::size_t c = 0; c < groups.size(); ++c) {
        FUZZ_CHECK(layout.charToUnits(static_cast<int64_t>(c)) == UnitSpan(first, groups[c]));
        for (int64_t u = first; u < first + groups[c]; ++u)
            FUZZ_CHECK(layout.unitToCharIndex(u) == static_cast<int64_t>(c));
        longest = std::max<int>(longest, static_cast<int>(groups[c]));
        first += groups[c];
    }
    FUZZ_CHECK(layout.maxUtf8Length == longest);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const test::FormatUnderTest& format = test::kFormatsUnderTest[input.byte() % std::size(test::kFormatsUnderTest)];
    const EditFormat editFormat = kEditFormats[input.byte() % std::size(kEditFormats)];
    const int width = input.byte() * 4;
    const int operations = input.byte() % 12;
    struct Operation {
        uint8_t kind;
        uint32_t position;
        uint8_t length;
        std::string bytes;
    };
    std::vector<Operation> ops;
    for (int i = 0; i < operations; ++i) {
        Operation op{input.byte(), input.number(2), input.byte(), {}};
        const int count = input.byte() % 16;
        for (int k = 0; k < count; ++k)
            op.bytes += static_cast<char>(input.byte());
        ops.push_back(std::move(op));
    }
    std::string bytes = input.rest();

    CNorviaDoc doc;
    test::openAs(doc, std::move(bytes), format);

    const test::FakeMeasurer measurer;
    ViewLayout layout;
    FUZZ_CHECK(layout.build(doc, editFormat, &measurer));
    checkAgainstFreshLayout(layout, doc, editFormat, width, measurer);
    if (editFormat == EditFormat::Utf8)
        checkUtf8Grouping(layout);

    for (const Operation& op : ops) {
        switch (op.kind % 4) {
        case 0:
        case 1: { // a change of the document's bytes, which the tables are patched by
            const int64_t length = doc.byteLength();
            const int64_t offset = op.kind & 4 ? length : op.position % (length + 1);
            const int64_t oldLength = std::min<int64_t>(length - offset, op.kind & 8 ? op.length : op.length % 8);
            const ByteChange change = doc.changeBytes(offset, oldLength, op.bytes);
            FUZZ_CHECK(change.applied);
            if (change.serial != 0)
                FUZZ_CHECK(layout.patch(change, &measurer));
            break;
        }
        case 2: { // units written into the UTF-8 grid directly, then taken back
            if (editFormat != EditFormat::Utf8)
                continue;
            const auto units = static_cast<int64_t>(layout.utf8Bytes.size());
            const int64_t at = op.position % (units + 1);
            const int64_t oldCount = std::min<int64_t>(units - at, op.length % 8);
            const std::string old = layout.utf8Bytes.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(oldCount));
            const auto newCount = static_cast<int64_t>(op.bytes.size());
            layout.utf8Bytes.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(oldCount), op.bytes);
            layout.regroupUtf8Units(at, oldCount, newCount);
            checkUtf8Grouping(layout);
            layout.utf8Bytes.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(newCount), old);
            layout.regroupUtf8Units(at, newCount, oldCount);
            checkUtf8Grouping(layout);
            break;
        }
        default: { // a UTF-16 unit typed over in the grid, then typed back
            const auto units = static_cast<int64_t>(layout.utf16Text.size());
            if (editFormat != EditFormat::Utf16 || units == 0)
                continue;
            const int64_t u = op.position % units;
            const char16_t old = layout.utf16Text[static_cast<std::size_t>(u)];
            const auto typed = static_cast<char16_t>(op.length | (op.kind & 0xF0) << 8);
            layout.overwriteUtf16Unit(u, typed);
            FUZZ_CHECK(layout.utf16Text[static_cast<std::size_t>(u)] == typed);
            FUZZ_CHECK(static_cast<int64_t>(layout.utf16Text.size()) == units);
            layout.overwriteUtf16Unit(u, old);
            break;
        }
        }
        checkAgainstFreshLayout(layout, doc, editFormat, width, measurer);
    }
    return 0;
}
