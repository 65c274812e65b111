// The line breaks of a document: the count by read format, and the tally that follows every
// change of the bytes, at once or after a count on a thread of its own.

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "document/line_break_tally.h"
#include "document/norvia_doc.h"

namespace norvia {
namespace {

using namespace std::string_literals;

} // namespace

void PrintTo(const LineBreakCount& count, std::ostream* out) { *out << "{lf " << count.lf << ", cr lf " << count.crLf << "}"; }

namespace {

struct CountCase {
    const char* name;
    ReadFormat format;
    std::string bytes;
    LineBreakCount expected;
};

void load(CNorviaDoc& doc, std::string bytes, ReadFormat format)
{
    doc.swapBytes(bytes);
    doc.setReadFormat(format, 1252);
    doc.rebuildIndex();
}

LineBreakCount freshCount(const std::string& bytes, ReadFormat format)
{
    CNorviaDoc doc;
    load(doc, bytes, format);
    return doc.lineBreaks().value_or(LineBreakCount{-1, -1});
}

TEST(LineBreaks, AreCountedInTheUnitsOfTheReadFormat)
{
    const CountCase cases[] = {
        {"no break", ReadFormat::Codepage, "abc", {0, 0}},
        {"empty", ReadFormat::Utf8, "", {0, 0}},
        {"lf", ReadFormat::Codepage, "a\nb\n", {2, 0}},
        {"lf first", ReadFormat::Utf8, "\nb", {1, 0}},
        {"cr lf", ReadFormat::Utf8, "a\r\nb\r\n", {0, 2}},
        {"mixed", ReadFormat::Codepage, "a\r\nb\nc", {1, 1}},
        {"lone cr ends no line", ReadFormat::Utf8, "a\rb\r", {0, 0}},
        {"cr cr lf", ReadFormat::Utf8, "\r\r\n", {0, 1}},
        {"escape in a literal is no break", ReadFormat::SourceCode, "\"a\\r\\n\"\n", {1, 0}},
        {"utf-16 cr lf", ReadFormat::Utf16, "a\0\r\0\n\0"s, {0, 1}},
        {"utf-16 lf in the high byte", ReadFormat::Utf16, "\0\n\0a"s, {0, 0}},
        {"utf-16 word 0A0A", ReadFormat::Utf16, "\n\n"s, {0, 0}},
        {"utf-16 half a word at the end", ReadFormat::Utf16, "a\0\n"s, {0, 0}},
        {"utf-16 be", ReadFormat::Utf16BE, "\0\r\0\n\0\n"s, {1, 1}},
        {"utf-16 be read of little endian", ReadFormat::Utf16BE, "\n\0"s, {0, 0}},
        {"utf-32", ReadFormat::Utf32, "\r\0\0\0\n\0\0\0\n\0\0"s, {0, 1}},
        {"utf-32 be", ReadFormat::Utf32BE, "\0\0\0\n"s, {1, 0}},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(freshCount(c.bytes, c.format), c.expected) << c.name;
    EXPECT_EQ((LineBreakCount{0, 0}).kind(), LineBreaks::None);
    EXPECT_EQ((LineBreakCount{3, 0}).kind(), LineBreaks::Lf);
    EXPECT_EQ((LineBreakCount{0, 3}).kind(), LineBreaks::CrLf);
    EXPECT_EQ((LineBreakCount{1, 3}).kind(), LineBreaks::Mixed);
}

TEST(LineBreaks, ACarriageReturnAndItsLineFeedInTwoWindowsOfTheCount)
{
    // The count reads a megabyte at a time: the pair lies across the first window's end.
    constexpr std::size_t kWindow = std::size_t(1) << 20;
    for (const ReadFormat format : {ReadFormat::Utf8, ReadFormat::Utf16, ReadFormat::Utf16BE, ReadFormat::Utf32BE}) {
        const LineBreakUnit unit = lineBreakUnitOf(format);
        std::string bytes(2 * kWindow + 3, 'a');
        const auto put = [&](std::size_t at, char value) {
            for (std::size_t k = 0; k < unit.width; ++k)
                bytes[at + k] = k == (unit.bigEndian ? unit.width - 1 : 0) ? value : '\0';
        };
        put(kWindow - unit.width, '\r');
        put(kWindow, '\n');
        EXPECT_EQ(freshCount(bytes, format), (LineBreakCount{0, 1})) << static_cast<int>(format);
    }
}

TEST(LineBreaks, FollowEveryChangeOfTheBytes)
{
    // Random changes of every length near line breaks, each checked against a count of the
    // changed bytes from scratch: of whole units and not (UTF-16 and UTF-32 count anew then).
    std::mt19937 random(35);
    const char alphabet[] = {'\r', '\n', '\0', 'a'};
    for (const ReadFormat format : {ReadFormat::Codepage, ReadFormat::SourceCode, ReadFormat::Utf16,
                                    ReadFormat::Utf16BE, ReadFormat::Utf32}) {
        CNorviaDoc doc;
        load(doc, "one\r\ntwo\nthree\r\n\0\n\0\r\0\n\0\0\0\n\0\0\0"s, format);
        ASSERT_TRUE(doc.lineBreaks());
        for (int step = 0; step < 400; ++step) {
            const auto size = static_cast<int64_t>(doc.byteLength());
            const int64_t offset = std::uniform_int_distribution<int64_t>(0, size)(random);
            const int64_t oldLength = std::uniform_int_distribution<int64_t>(0, 6)(random);
            std::string inserted(std::uniform_int_distribution<std::size_t>(0, 6)(random), 'a');
            for (char& c : inserted)
                c = alphabet[random() % 4];
            doc.changeBytes(offset, oldLength, inserted);
            const std::optional<LineBreakCount> followed = doc.lineBreaks();
            ASSERT_TRUE(followed);
            ASSERT_EQ(*followed, freshCount(std::string(doc.bytes()), format))
                << "format " << static_cast<int>(format) << " step " << step;
        }
    }
}

TEST(LineBreaks, ALargeStreamIsCountedOnAThreadWhileChangesGoOn)
{
    std::string bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += i % 100 == 0 ? "line\r\n" : "line\n";
    ByteStore store;
    store = bytes;
    LineBreakTally tally;
    tally.setCountedAtOnce(0);
    tally.recount(store, ReadFormat::Utf8);
    // Changes while the thread counts add to what it finds.
    tally.beforeChange(store, 0, 0, 2);
    store.replace(0, 0, "\r\n");
    tally.afterChange(store);
    tally.beforeChange(store, 12, 1, 0);
    store.replace(12, 1, "");
    tally.afterChange(store);
    std::optional<LineBreakCount> count;
    for (int wait = 0; wait < 5000 && !count; ++wait) {
        count = tally.count();
        if (!count)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(count);
    // "\r\nline\r\nline" then "line\n": one CR LF more, and the first LF of the old text gone.
    EXPECT_EQ(*count, (LineBreakCount{19800 - 1, 200 + 1}));

    // Forgotten, it counts nothing until it is asked to count again; a new count stops the
    // one in course.
    tally.forget();
    EXPECT_FALSE(tally.count());
    tally.recount(store, ReadFormat::Utf8);
    tally.recount(store, ReadFormat::Utf16);
    tally.forget();
}

} // namespace
} // namespace norvia
