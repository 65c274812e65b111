/*
 * Pins down how runs of UTF-8 bytes and UTF-16 units become code points when they are malformed,
 * and which role a single byte or unit plays in such a run. Nothing is dropped or replaced:
 * incomplete groups and stray units still give values.
 */
#include <gtest/gtest.h>

#include "document/test_bytes.h"
#include "editing/run_decoding.h"

namespace norvia {
namespace {

struct Utf8Case {
    const char* bytes;
    std::vector<uint32_t> expected;
};

TEST(Utf8RunDecoding, ShortGroupsKeepTheirMissingBitsZero)
{
    // E2 carries the top bits 0x2000 and 82 adds 2 shifted by 6, giving 0x2080; the absent third
    // byte leaves the low six bits zero.
    const Utf8Case cases[] = {
        {"E2", {0x2000}},
        {"E2 82", {0x2080}},
        {"E2 82 AC", {0x20AC}},
        {"E2 41", {0x2000, 0x41}}, // a non-continuation byte ends the group
        {"80 BF", {0x80, 0xBF}},   // stray continuation bytes are their own values
        {"FE FF 41", {0xFE, 0xFF, 0x41}},
        {"C3 A9 A9", {0xE9, 0xA9}}, // a continuation beyond the allowed number starts anew
        {"F0 9F 98 80", {0x1F600}},
        {"FD BF BF BF BF BF", {0x7FFFFFFF}}, // six-byte lead
        {"", {}},
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(decodeUtf8Run(test::hexBytes(c.bytes)), c.expected) << c.bytes;
}

TEST(Utf16RunDecoding, PairsJoinAndLoneSurrogatesStay)
{
    EXPECT_EQ(decodeUtf16Run(u"\xD83D\xDE00"), (std::vector<uint32_t>{0x1F600}));
    EXPECT_EQ(decodeUtf16Run(u"\xDE00\xD83D"), (std::vector<uint32_t>{0xDE00, 0xD83D}));
    EXPECT_EQ(decodeUtf16Run(u"\xD83D\x0041"), (std::vector<uint32_t>{0xD83D, 0x41}));
    // The first unit finds no low half after it and stands alone; the second still joins with the
    // third.
    EXPECT_EQ(decodeUtf16Run(u"\xD800\xD800\xDC00"), (std::vector<uint32_t>{0xD800, 0x10000}));
}

// For UTF-8, 0 is a byte on its own, 1 a continuation, and a larger number the length of the group
// a lead announces. For UTF-16, 1 is a high and 2 a low surrogate.
TEST(UnitRoles, RolesOfBytesAndUnits)
{
    EXPECT_EQ(utf8ByteRole(0x41), 0);
    EXPECT_EQ(utf8ByteRole(0xFE), 0);
    EXPECT_EQ(utf8ByteRole(0x80), 1);
    EXPECT_EQ(utf8ByteRole(0xD1), 2);
    EXPECT_EQ(utf8ByteRole(0xE2), 3);
    EXPECT_EQ(utf8ByteRole(0xFC), 6);
    EXPECT_EQ(utf16SurrogateRole(0xD7FF), 0);
    EXPECT_EQ(utf16SurrogateRole(0xDBFF), 1);
    EXPECT_EQ(utf16SurrogateRole(0xDC00), 2);
}

} // namespace
} // namespace norvia
