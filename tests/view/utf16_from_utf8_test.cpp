// A UTF-8 stream decoded into UTF-16 units in parts at once: the same character and line
// starts as one pass from the start.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "document/read_formats.h"
#include "document/stream_parts.h"
#include "layout_tables.h"
#include "view/unit_map.h"
#include "view/utf16_from_utf8.h"

namespace norvia {
namespace {

struct Decoded {
    std::vector<int64_t> lineStarts;
    UnitMap map;
    std::size_t parts = 0;
};

Decoded decode(const std::string& bytes, std::size_t maxParts)
{
    Decoded out;
    UnitStarts starts(out.map);
    out.parts = findUtf8LineStarts(
        reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size()), starts, out.lineStarts,
        [](int64_t) { return true; }, maxParts);
    starts.flush();
    return out;
}

// Each share falls inside a character (a lead byte just before it, continuation bytes after
// it), between the units of a pair, and the parts end with units that do not fill a word of
// start bits.
TEST(Utf16FromUtf8, PartsJoinIntoTheUnitsOfOnePass)
{
    constexpr std::size_t kParts = 4;
    const uint8_t palette[] = {0x41, 0x0A, 0xC3, 0xA9, 0xE2, 0x82, 0xF0, 0x9F, 0x98, 0x80, 0xBF, 0xFF, 0xF4, 0x90};
    const std::size_t size = kParts * kMinPartBytes + 7;
    std::mt19937 rng(4321);
    std::string bytes(size, 'a');
    for (char& b : bytes)
        b = static_cast<char>(palette[rng() % sizeof palette]);
    for (std::size_t k = 1; k < kParts; ++k) {
        const std::size_t share = size / kParts * k;
        bytes[share - 1] = static_cast<char>(0xF0);
        for (std::size_t at = share; at < share + 8; ++at)
            bytes[at] = static_cast<char>(0x80);
    }
    const Decoded whole = decode(bytes, 1);
    const Decoded parts = decode(bytes, kParts);
    ASSERT_EQ(whole.parts, 1u);
    ASSERT_EQ(parts.parts, kParts);
    ASSERT_FALSE(whole.lineStarts.empty());
    ASSERT_TRUE(parts.lineStarts == whole.lineStarts);
    ASSERT_TRUE(test::charsOfUnits(parts.map) == test::charsOfUnits(whole.map));
}

TEST(Utf16FromUtf8, WindowsEndingAtCharacterStartsGiveTheUnitsOfOnePass)
{
    const uint8_t palette[] = {0x41, 0x0A, 0xC3, 0xA9, 0xE2, 0x82, 0xF0, 0x9F, 0x98, 0x80, 0xBF, 0xFF, 0xF4, 0x90};
    std::mt19937 rng(99);
    std::string bytes(3 * kMinPartBytes + 11, 'a');
    for (char& b : bytes)
        b = static_cast<char>(palette[rng() % sizeof palette]);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    std::vector<int64_t> characterStarts;
    for (std::size_t at = 0; at < bytes.size(); at += static_cast<std::size_t>(utf8CharLength(p + at, bytes.size() - at)))
        characterStarts.push_back(static_cast<int64_t>(at));
    const Decoded whole = decode(bytes, 1);
    for (const std::size_t maxParts : {std::size_t{1}, std::size_t{3}}) {
        // Windows of a few bytes to many parts, each copied so that no window reads past its end.
        std::string copy;
        const auto window = [&](int64_t offset) {
            const auto next = std::upper_bound(characterStarts.begin(), characterStarts.end(),
                                               offset + static_cast<int64_t>(rng() % (2 * kMinPartBytes)));
            const int64_t end = next == characterStarts.end() ? static_cast<int64_t>(bytes.size()) : *next;
            copy = bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(end - offset));
            return std::string_view(copy);
        };
        Decoded windows;
        UnitStarts starts(windows.map);
        windows.parts = findUtf8LineStarts(
            window, static_cast<int64_t>(bytes.size()), starts, windows.lineStarts, [](int64_t) { return true; }, maxParts);
        starts.flush();
        EXPECT_GE(windows.parts, 1u);
        ASSERT_TRUE(windows.lineStarts == whole.lineStarts) << maxParts << " parts";
        ASSERT_TRUE(test::charsOfUnits(windows.map) == test::charsOfUnits(whole.map)) << maxParts << " parts";
    }
}

TEST(Utf16FromUtf8, ASurrogateWrittenAsUtf8InAnyPartStopsTheDecoding)
{
    const std::size_t size = 3 * kMinPartBytes;
    for (const std::size_t at : {std::size_t{10}, size - 10}) {
        std::string bytes(size, 'a');
        bytes.replace(at, 3, "\xED\xA0\x80");
        EXPECT_EQ(decode(bytes, 3).parts, 0u) << "surrogate at " << at;
    }
}

} // namespace
} // namespace norvia
