/*
 * Checks that the caret listener passes code points to the view while it is shown and drops them
 * while it is hidden.
 */
#include "charinfo/pane/char_info_caret_listener.h"
#include "pane_fixture.h"

namespace norvia {
namespace {

using testing_support::CharInfoFixture;

TEST_F(CharInfoFixture, TheCaretListenerFeedsTheViewOnlyWhileItIsShown)
{
    CharInfoCaretListener listener(view.get());
    CharInfoListener& caret = listener;
    ASSERT_TRUE(caret.acceptsCodePoints());
    caret.ShowCodePoint(0x263A);
    EXPECT_EQ(heading(), "Code Point U+263A");

    view->hide();
    EXPECT_FALSE(caret.acceptsCodePoints());
    caret.ShowCodePoint(0x41);
    EXPECT_EQ(heading(), "Code Point U+263A");

    // The listener outlives the view here, so it has to notice the deletion instead of using a
    // dangling pointer.
    view.reset();
    EXPECT_FALSE(caret.acceptsCodePoints());
    caret.ShowCodePoint(0x41);
}

} // namespace
} // namespace norvia
