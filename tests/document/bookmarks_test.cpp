// Bookmarks: where each kind of change takes them, toggling and the next and previous one,
// a document's own set following its edits, and random inserts and deletes against a model
// that keeps the owner of every byte.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "document/bookmarks.h"
#include "document/doc_fixtures.h"
#include "document/edit_transaction.h"
#include "document/norvia_doc.h"

namespace norvia {
namespace {

// One row of the table: a change given as start, old length and new length, and where it leaves
// the bookmark [10, 20). The change {5, 10, 2} puts two bytes in place of bytes 5 to 14.
struct EditCase {
    const char* what;
    ChangedRange change;
    int64_t offset; ///< where the bookmark [10, 20) goes; -1: removed
    // Not compared when offset is negative; those rows put 0 here.
    int64_t length;
};

class BookmarkEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(BookmarkEdit, MovesGrowsShrinksOrRemovesTheBookmark)
{
    const EditCase& c = GetParam();
    // The rule is called directly, without a set around it. The name and colour are there to show
    // that a moved or resized bookmark keeps both.
    const std::optional<Bookmark> after = Bookmarks::afterEdit(Bookmark{10, 10, "a", 0x123456}, c.change);
    if (c.offset < 0) {
        EXPECT_FALSE(after) << c.what;
        return;
    }
    // Stops here on an empty result, because the lines below dereference it.
    ASSERT_TRUE(after) << c.what;
    EXPECT_EQ(after->offset, c.offset) << c.what;
    EXPECT_EQ(after->length, c.length) << c.what;
    EXPECT_EQ(after->name, "a");
    EXPECT_EQ(after->colour, 0x123456u);
}

// Ranges are half-open, so an insert at 10 lies before the bookmark and one at 20 after it. A
// change across one edge leaves its new bytes outside: {5, 10, 2} keeps old bytes 15 to 19, which
// now start at 5 + 2 = 7 with length 5. Replacing exactly [10, 20) by three bytes keeps the
// bookmark, while a wider replacement removes it.
INSTANTIATE_TEST_SUITE_P(
    Table, BookmarkEdit,
    ::testing::Values(EditCase{"insert before", {2, 0, 3}, 13, 10}, EditCase{"delete before", {2, 5, 0}, 5, 10},
                      EditCase{"insert at its start moves it", {10, 0, 4}, 14, 10},
                      EditCase{"delete ending at its start", {5, 5, 0}, 5, 10},
                      EditCase{"insert at its end leaves it", {20, 0, 4}, 10, 10},
                      EditCase{"change after it", {25, 3, 1}, 10, 10},
                      EditCase{"insert inside grows it", {15, 0, 4}, 10, 14},
                      EditCase{"delete inside shrinks it", {12, 3, 0}, 10, 7},
                      EditCase{"overwrite of its first byte", {10, 1, 1}, 10, 10},
                      EditCase{"overwrite of its last byte", {19, 1, 1}, 10, 10},
                      EditCase{"delete of its first bytes", {10, 4, 0}, 10, 6},
                      EditCase{"delete of its last bytes", {16, 4, 0}, 10, 6},
                      EditCase{"delete over its start", {5, 10, 0}, 5, 5},
                      EditCase{"replace over its start", {5, 10, 2}, 7, 5},
                      EditCase{"delete over its end", {15, 10, 0}, 10, 5},
                      EditCase{"replace over its end", {15, 10, 7}, 10, 5},
                      EditCase{"its whole range deleted", {10, 10, 0}, -1, 0},
                      EditCase{"a wider range deleted", {5, 20, 0}, -1, 0},
                      EditCase{"a wider range replaced", {5, 20, 30}, -1, 0},
                      EditCase{"exactly its bytes written anew", {10, 10, 3}, 10, 3}),
    [](const auto& info) {
        std::string name = info.param.what;
        // GoogleTest accepts letters, digits and underscores in these names and needs them unique,
        // so two rows may not differ in punctuation alone. The cast matters because isalnum is
        // undefined for negative values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Keeps the set's own order, so comparing the result checks the sorting as well as the ranges.
std::vector<std::pair<int64_t, int64_t>> rangesOf(const Bookmarks& marks)
{
    std::vector<std::pair<int64_t, int64_t>> ranges;
    for (const Bookmark& m : marks.all())
        ranges.emplace_back(m.offset, m.length);
    return ranges;
}

using Ranges = std::vector<std::pair<int64_t, int64_t>>;

TEST(Bookmarks, ToggleAddsInOrderAndRemovesWhatTheRangeMeets)
{
    Bookmarks marks;
    // An empty range changes nothing and reports false; adding and removing both report true.
    EXPECT_FALSE(marks.toggle(5, 0));
    EXPECT_TRUE(marks.toggle(20, 2));
    EXPECT_TRUE(marks.toggle(5, 1));
    EXPECT_TRUE(marks.toggle(8, 4));
    EXPECT_EQ(rangesOf(marks), (Ranges{{5, 1}, {8, 4}, {20, 2}}));
    // A byte inside a bookmark takes it away; a selection over two takes both.
    EXPECT_TRUE(marks.toggle(10, 1));
    EXPECT_EQ(rangesOf(marks), (Ranges{{5, 1}, {20, 2}}));
    // The range [0, 21) reaches just the first byte of [20, 22), which is enough to remove that
    // bookmark whole. Nothing is added in place of the removed ones.
    EXPECT_TRUE(marks.toggle(0, 21));
    EXPECT_TRUE(marks.empty());
}

TEST(Bookmarks, NextAndPreviousWrapAround)
{
    Bookmarks marks;
    marks.toggle(10, 1);
    marks.toggle(20, 1);
    marks.toggle(30, 1);
    // The expected values are indexes into the set, not offsets.
    struct Step {
        int64_t from;
        std::size_t next;
        std::size_t previous;
    };
    // Both searches are strict: from 10 the next is index 1, at 20, and the previous wraps to
    // index 2, at 30. Standing on a bookmark never returns that same one here.
    for (const Step& s : {Step{0, 0, 2}, Step{10, 1, 2}, Step{15, 1, 0}, Step{20, 2, 0}, Step{30, 0, 1}, Step{99, 0, 2}}) {
        EXPECT_EQ(marks.next(s.from), s.next) << s.from;
        EXPECT_EQ(marks.previous(s.from), s.previous) << s.from;
    }
    EXPECT_FALSE(Bookmarks().next(0));
    EXPECT_FALSE(Bookmarks().previous(0));
}

TEST(Bookmarks, MeetingFindsALongBookmarkBehindShortOnes)
{
    Bookmarks marks;
    // The nearest start before byte 50 is 20, but that bookmark ends at 21. The lookup has to go
    // further back to find the one that still reaches 50.
    marks.add({0, 100, "long"});
    marks.add({10, 1, "a"});
    marks.add({20, 1, "b"});
    ASSERT_NE(marks.meeting(50, 51), nullptr);
    EXPECT_EQ(marks.meeting(50, 51)->name, "long");
    // Both "long" and "b" hold byte 20; the one that starts later is returned.
    EXPECT_EQ(marks.meeting(20, 21)->name, "b");
    EXPECT_EQ(marks.meeting(100, 101), nullptr);
    // Removal is by index, and "long" is at 0 because it starts first. Byte 50 must then meet
    // nothing, so its reach may not outlive it.
    marks.remove(0);
    EXPECT_EQ(marks.meeting(50, 51), nullptr);
}

TEST(Bookmarks, AssignDropsWhatTheStreamNoLongerHolds)
{
    Bookmarks marks;
    // The stream has 10 bytes: [8, 10) ends exactly there and stays, while [9, 11) is dropped
    // whole rather than cut short. The input is out of order and has to come out sorted.
    marks.assign({{8, 2, "end"}, {1, 1, "start"}, {9, 2, "past"}, {3, 0, "empty"}}, 10);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks.all()[0].name, "start");
    EXPECT_EQ(marks.all()[1].name, "end");
}

TEST(Bookmarks, EachKindOfWholeChange)
{
    // Builds a fresh set for each call, so no case depends on the one before.
    const auto after = [](ChangeKind kind, ChangedRange bytes) {
        Bookmarks marks;
        marks.add({2, 2, {}});
        marks.add({10, 4, {}});
        // Read after both adds, so a difference later can come from documentChanged alone.
        const uint64_t version = marks.version();
        marks.documentChanged(DocChange{kind, bytes, {}, true, 1});
        return std::pair{rangesOf(marks), marks.version() != version};
    };
    // Read another way: the bytes are where they were.
    EXPECT_EQ(after(ChangeKind::ReadFormat, {0, 14, 14}), std::pair(Ranges{{2, 2}, {10, 4}}, false));
    // Written anew: the bookmarks in the changed bytes go, those before it stay.
    EXPECT_EQ(after(ChangeKind::Conversion, {0, 20, 40}), std::pair(Ranges{}, true));
    // The change starts at byte 8, so [2, 4) lies wholly before it and [10, 14) within it.
    EXPECT_EQ(after(ChangeKind::Conversion, {8, 12, 24}), std::pair(Ranges{{2, 2}}, true));
    // Read again: what the file still holds stays.
    EXPECT_EQ(after(ChangeKind::Reload, {0, 20, 12}), std::pair(Ranges{{2, 2}}, true));
    // With 14 bytes left, [10, 14) still just fits, and since nothing is removed the version must
    // not move.
    EXPECT_EQ(after(ChangeKind::Reload, {0, 20, 14}), std::pair(Ranges{{2, 2}, {10, 4}}, false));
    // Another file: none of them.
    EXPECT_EQ(after(ChangeKind::Load, {0, 20, 20}), std::pair(Ranges{}, true));
}

TEST(Bookmarks, TheDocumentsOwnSetFollowsItsEditsAndTheirUndo)
{
    CNorviaDoc doc;
    test::setContent(doc, "abcdefghij", ReadFormat::Utf8);
    doc.bookmarks().toggle(4, 2); // "ef"
    // The text is plain ASCII read as UTF-8, so character and byte offsets are the same number
    // throughout this test.
    const auto replace = [&doc](int64_t start, int64_t end, const std::string& text) {
        EditTransaction edit(doc);
        edit.replacesChars(start, end, static_cast<int64_t>(text.size()));
        ASSERT_TRUE(edit.replaceChars(start, end, text));
        edit.placeCaretAndAnchor(start + static_cast<int64_t>(text.size()));
        edit.commit();
    };
    replace(1, 1, "XYZ"); // before it
    EXPECT_EQ(rangesOf(doc.bookmarks()), (Ranges{{7, 2}}));
    replace(8, 8, "--"); // inside it
    EXPECT_EQ(rangesOf(doc.bookmarks()), (Ranges{{7, 4}}));
    EXPECT_EQ(doc.bytesBetween(7, 11), "e--f");
    // The first undo takes out the inner "--", the second the "XYZ" before the bookmark, giving
    // length 2 and then offset 4 again.
    doc.undoStack().undo();
    doc.undoStack().undo();
    EXPECT_EQ(rangesOf(doc.bookmarks()), (Ranges{{4, 2}}));
    replace(3, 7, ""); // over its whole range
    EXPECT_TRUE(doc.bookmarks().empty());
}

/// Random inserts and deletes against a model that names the bookmark of every byte: an
/// inserted byte joins a bookmark when its neighbours on both sides are of it.
TEST(Bookmarks, RandomInsertsAndDeletesAgreeWithTheModel)
{
    // A fixed seed repeats the same run, so the round and step in a failure message lead back to
    // it.
    std::mt19937 random(39);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> owner(static_cast<std::size_t>(20 + random() % 40), -1);
        Bookmarks marks;
        // Bookmarks that do not meet, named by their number.
        for (int id = 0, at = 0; id < 6; ++id) {
            // The gap may be 0, so bookmarks can touch without overlapping.
            at += static_cast<int>(random() % 6);
            const int length = 1 + static_cast<int>(random() % 5);
            if (at + length > static_cast<int>(owner.size()))
                break;
            for (int i = at; i < at + length; ++i)
                owner[static_cast<std::size_t>(i)] = id;
            marks.add({at, length, std::to_string(id)});
            at += length;
        }
        for (int step = 0; step < 30; ++step) {
            const auto size = static_cast<int64_t>(owner.size());
            ChangedRange change;
            // A deletion can empty the stream, so a size below 2 forces an insert; this also keeps
            // the modulo in the other branch from dividing by zero.
            if (random() % 2 == 0 || size < 2) {
                const auto at = static_cast<int64_t>(random() % static_cast<uint32_t>(size + 1));
                const auto count = static_cast<int64_t>(1 + random() % 4);
                const int left = at > 0 ? owner[static_cast<std::size_t>(at - 1)] : -1;
                // The end gets -2 and the start -1, so the two never match each other. Between two
                // bytes of bookmark 3 the new bytes become 3; between touching bookmarks 2 and 3
                // they belong to none.
                const int right = at < size ? owner[static_cast<std::size_t>(at)] : -2;
                owner.insert(owner.begin() + at, static_cast<std::size_t>(count), left == right ? left : -1);
                change = {at, 0, count};
            } else {
                const auto at = static_cast<int64_t>(random() % static_cast<uint32_t>(size));
                const auto count = std::min<int64_t>(size - at, 1 + random() % 6);
                owner.erase(owner.begin() + at, owner.begin() + at + count);
                change = {at, count, 0};
            }
            marks.documentChanged(DocChange{ChangeKind::Edit, change, change, false, 1});
            std::map<std::string, std::pair<int64_t, int64_t>> expected;
            for (std::size_t i = 0; i < owner.size(); ++i) {
                if (owner[i] < 0)
                    continue;
                // The first byte met fixes the offset, and later ones just add to the length. This
                // works because a bookmark's bytes stay contiguous in the model.
                auto [it, added] = expected.try_emplace(std::to_string(owner[i]), static_cast<int64_t>(i), 0);
                ++it->second.second;
            }
            std::map<std::string, std::pair<int64_t, int64_t>> actual;
            for (const Bookmark& m : marks.all())
                actual[m.name] = {m.offset, m.length};
            // A bookmark that lost all its bytes must be missing from both maps. Stopping at the
            // first mismatch matters, since later steps build on the same state.
            ASSERT_EQ(actual, expected) << "round " << round << " step " << step;
        }
    }
}

} // namespace
} // namespace norvia
