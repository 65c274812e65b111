// The unit tables patched after each change of the bytes against tables built from scratch,
// after every step of random changes, in every read format and every edit format.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "../document/read_format_cases.h"
#include "document/char_index.h"
#include "document/norvia_doc.h"
#include "fake_measurer.h"
#include "layout_tables.h"
#include "view/edit_format.h"
#include "view/view_layout.h"

namespace norvia {
namespace {

using test::describe;
using test::FakeMeasurer;
using test::FormatUnderTest;
using test::kFormatsUnderTest;
using test::openAs;
using test::Tables;

const EditFormat kEditFormats[] = {EditFormat::Text, EditFormat::TextMarkup, EditFormat::Binary,
                                   EditFormat::Utf8, EditFormat::Utf16, EditFormat::Utf32};

/// Lines of text with tabs and line breaks, and runs of bytes that steer the cutting rules
/// and the units: leads and continuations, surrogate halves (also written as UTF-8), quotes
/// and escapes, byte order marks.
class Bytes {
public:
    explicit Bytes(std::mt19937& rng) : rng_(rng) {}

    std::string make(std::size_t size)
    {
        std::string out;
        while (out.size() < size)
            out += run();
        out.resize(size);
        return out;
    }
    std::string run()
    {
        static const char* const kPieces[] = {"\n", "\r\n", "\t", "\xEF\xBB\xBF", "\xFF\xFE", "\xC3\xA9", "\xF0\x9F\x98\x80",
                                              "\xED\xA0\xBD", "\xED\xB8\x80", "\x3D\xD8\x00\xDE", "\"", "\\x41", "\\u00E9",
                                              "\x81\x40", "\xA4\xA1", "\x8E"};
        switch (pick(0, 3)) {
        case 0: return std::string(kPieces[pick(0, static_cast<int>(std::size(kPieces)) - 1)]);
        case 1: return std::string(1, static_cast<char>(pick(0, 255)));
        default: {
            std::string text(static_cast<std::size_t>(pick(1, 90)), 'a');
            for (char& c : text)
                c = static_cast<char>(pick(0x20, 0x7E));
            return text;
        }
        }
    }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

private:
    std::mt19937& rng_;
};

/// A layout of a grid whose units are the document's own (the UTF-8 grid of a UTF-8 document,
/// the UTF-16 grid of a UTF-16 one) that maps them itself, in the general way, instead of
/// through the document's index: the UTF-8 grid took a direct edit that the document did not,
/// and then its undoing; the UTF-16 grid took a last odd byte typed over as it reads. None
/// where the grid has no such way.
std::optional<ViewLayout> layoutWithAMapOfItsOwn(const CNorviaDoc& doc, EditFormat editFormat, const FakeMeasurer& measurer)
{
    ViewLayout layout;
    layout.build(doc, editFormat, &measurer);
    if (editFormat == EditFormat::Utf8 && doc.effectiveReadFormat() == ReadFormat::Utf8) {
        layout.utf8Bytes.replace(0, 0, "\x80");
        layout.regroupUtf8Units(0, 0, 1);
        layout.utf8Bytes.replace(0, 1, "");
        layout.regroupUtf8Units(0, 1, 0);
        return layout;
    }
    if (editFormat == EditFormat::Utf16 && isUtf16(doc.effectiveReadFormat()) && doc.byteLength() % 2 != 0) {
        const int64_t last = layout.unitTextLength() - 1;
        layout.overwriteUtf16Unit(last, layout.utf16Text[static_cast<std::size_t>(last)]);
        return layout;
    }
    return std::nullopt;
}

/// Where a layout maps the positions just outside its units and characters.
std::vector<int64_t> answersAtTheEnds(const ViewLayout& layout)
{
    const int64_t chars = layout.mappedChars();
    const int64_t units = layout.mappedUnits();
    return {layout.charToUnits(-1).first, layout.charToUnits(chars).first, layout.charToUnits(chars).second,
            layout.unitToCharIndex(-1), layout.unitToCharIndex(units), layout.unitToCharIndex(units + 5),
            layout.gridUnitCount(), layout.unitTextLength(), layout.hexCellWidth()};
}

TEST(LayoutPatch, EveryChangeGivesTheTablesOfAFreshLayout)
{
    std::mt19937 rng(1314);
    Bytes bytes(rng);
    const FakeMeasurer measurer;
    for (const FormatUnderTest& f : kFormatsUnderTest) {
        // Automatic resolves from the first bytes, which the changes may rewrite.
        if (f.format == ReadFormat::Automatic)
            continue;
        for (const EditFormat editFormat : kEditFormats) {
            CNorviaDoc doc;
            openAs(doc, bytes.make(static_cast<std::size_t>(bytes.pick(1, 3)) * CharIndex::kChunkBytes + 77), f);
            ViewLayout layout;
            layout.build(doc, editFormat, &measurer);
            for (int step = 0; step < 30; ++step) {
                const std::string context =
                    describe(f) + " edit " + std::to_string(static_cast<int>(editFormat)) + " step " + std::to_string(step);
                const int size = doc.byteLength();
                // Small changes anywhere, at the start and at the end; now and then a large one.
                const int where = bytes.pick(0, 5);
                const int offset = where == 0 ? 0 : where == 1 ? size
                                                               : bytes.pick(0, size);
                const int kind = bytes.pick(0, 9);
                const int oldLength = std::min(size - offset, kind == 0 ? bytes.pick(0, 30000) : bytes.pick(0, 8));
                std::string newBytes = kind == 1  ? bytes.make(static_cast<std::size_t>(bytes.pick(0, 20000)))
                                       : kind < 4 ? bytes.make(static_cast<std::size_t>(oldLength))
                                                  : bytes.run();
                const ByteChange change = doc.changeBytes(offset, oldLength, newBytes);
                ASSERT_TRUE(change.applied) << context;
                if (change.serial != 0) {
                    ASSERT_TRUE(layout.patch(change, &measurer)) << context;
                }
                ViewLayout fresh;
                fresh.build(doc, editFormat, &measurer);
                ASSERT_TRUE(Tables::of(layout) == Tables::of(fresh)) << context;
                // The grid that maps its units through the document's index answers as a map
                // of the units' own does.
                if (const std::optional<ViewLayout> own = layoutWithAMapOfItsOwn(doc, editFormat, measurer)) {
                    ASSERT_TRUE(Tables::of(layout) == Tables::of(*own)) << context;
                    ASSERT_EQ(answersAtTheEnds(layout), answersAtTheEnds(*own)) << context;
                }
            }
        }
    }
}

// Tables that do not fit the change are left alone: the caller lays out again.
TEST(LayoutPatch, RefusesTablesOfAnotherState)
{
    const FakeMeasurer measurer;
    CNorviaDoc doc;
    openAs(doc, "ab\ncd", {ReadFormat::Utf8, 0});
    ViewLayout layout;
    layout.build(doc, EditFormat::Text, &measurer);
    doc.changeBytes(1, 0, "xy");
    const ByteChange first = doc.lastChange();
    ASSERT_TRUE(layout.patch(first, &measurer));
    // The same change again would be applied to tables that already hold it.
    EXPECT_FALSE(layout.patch(first, &measurer));
    EXPECT_TRUE(layout.utf16Text == u"axyb\ncd");
    EXPECT_FALSE(layout.patch(ByteChange{}, &measurer));
}

} // namespace
} // namespace norvia
