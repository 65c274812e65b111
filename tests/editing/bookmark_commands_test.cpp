// Toggle, Next and Previous Bookmark through the view's command map, in Binary, a unit grid
// and Text.

#include <gtest/gtest.h>

#include "document/bookmarks.h"
#include "editing_fixture.h"
#include "framework/command_ids.h"
#include "view/edit_format.h"

namespace norvia::test {
namespace {

class BookmarkCommands : public EditingFixture {
protected:
    bool enabled(int id)
    {
        CCmdUI ui(id);
        EXPECT_TRUE(view->OnUpdateCmdUI(ui));
        return ui.enabled;
    }
    void run(int id)
    {
        ASSERT_TRUE(enabled(id)) << id;
        ASSERT_TRUE(view->OnCmdMsg(id));
    }
    std::vector<std::pair<int64_t, int64_t>> marks() const
    {
        std::vector<std::pair<int64_t, int64_t>> ranges;
        for (const Bookmark& m : doc.bookmarks().all())
            ranges.emplace_back(m.offset, m.length);
        return ranges;
    }
    /// The selection as (anchor char, anchor digit, caret char, caret digit).
    std::tuple<int64_t, int, int64_t, int> selection() const
    {
        return {doc.anchorChar(), view->anchorDigit(), doc.caretChar(), view->caretDigit()};
    }
};

using Ranges = std::vector<std::pair<int64_t, int64_t>>;

TEST_F(BookmarkCommands, ToggleTakesTheSelectionOrTheCharacterAtTheCaret)
{
    // "a", "é" (two bytes), "b" read as UTF-8.
    open("a\xC3\xA9"
         "bcd",
         ReadFormat::Utf8, EditFormat::Text);
    setCaret(1, 1);
    run(ID_BOOKMARK_TOGGLE);
    EXPECT_EQ(marks(), (Ranges{{1, 2}})); // both bytes of "é"
    setCaret(5, 3);
    run(ID_BOOKMARK_TOGGLE);
    EXPECT_EQ(marks(), (Ranges{{1, 2}, {4, 2}})); // "cd"
    // The caret on a bookmarked character takes the bookmark away.
    setCaret(4, 4);
    run(ID_BOOKMARK_TOGGLE);
    EXPECT_EQ(marks(), (Ranges{{1, 2}}));
    // At the end of the document there is no character to mark.
    setCaret(5, 5);
    EXPECT_FALSE(enabled(ID_BOOKMARK_TOGGLE));

    // Binary: the byte at the caret, down to the digit of a multi-byte character.
    open("a\xC3\xA9"
         "bcd",
         ReadFormat::Utf8, EditFormat::Binary);
    doc.bookmarks().clear();
    setCaret(1, 1, 2, 2); // the second byte of "é"
    run(ID_BOOKMARK_TOGGLE);
    EXPECT_EQ(marks(), (Ranges{{2, 1}}));
}

TEST_F(BookmarkCommands, NextAndPreviousSelectTheBookmarkAndWrapInEveryFormat)
{
    struct Case {
        EditFormat format;
        std::tuple<int64_t, int, int64_t, int> first;  ///< the selection of the bookmark in "é"
        std::tuple<int64_t, int, int64_t, int> second; ///< of the bookmark on "c"
    };
    // Characters "a" "é" "b" "c" "d" in bytes 0, 1-2, 3, 4, 5: bookmarks on byte 2 (inside "é") and on "c".
    const Case cases[] = {
        {EditFormat::Binary, {1, 2, 2, 0}, {3, 0, 4, 0}},
        {EditFormat::Utf8, {1, 0, 2, 0}, {3, 0, 4, 0}},
        {EditFormat::Utf16, {1, 0, 2, 0}, {3, 0, 4, 0}},
        {EditFormat::Text, {1, 0, 2, 0}, {3, 0, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        open("a\xC3\xA9"
             "bcd",
             ReadFormat::Utf8, c.format);
        doc.bookmarks().clear();
        EXPECT_FALSE(enabled(ID_BOOKMARK_NEXT));
        EXPECT_FALSE(enabled(ID_BOOKMARK_PREVIOUS));
        doc.bookmarks().toggle(2, 1);
        doc.bookmarks().toggle(4, 1);
        setCaret(0, 0);
        run(ID_BOOKMARK_NEXT);
        EXPECT_EQ(selection(), c.first);
        run(ID_BOOKMARK_NEXT);
        EXPECT_EQ(selection(), c.second);
        run(ID_BOOKMARK_NEXT); // round to the first
        EXPECT_EQ(selection(), c.first);
        run(ID_BOOKMARK_PREVIOUS); // back round to the last
        EXPECT_EQ(selection(), c.second);
        run(ID_BOOKMARK_PREVIOUS);
        EXPECT_EQ(selection(), c.first);
    }
}

} // namespace
} // namespace norvia::test
