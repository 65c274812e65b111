/*
 * Drives the character information view as a user would, through the address box, buttons, links
 * and caret calls, and compares heading, address and history after each step. The fixture gives
 * each of its tests a newly shown view, so its history starts with the home page as entry 0 and
 * the expected sizes include that entry. Long pages arrive in pieces through the event loop, so
 * checks on restored scroll positions poll with processUntil instead of reading the bar once. The
 * focus test at the end builds its own window, because it needs a second widget to hold the focus.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "../common/accessible_names.h"
#include "charinfo/char_info_page.h"
#include "language/language_table.h"
#include "pane_fixture.h"

namespace norvia {
namespace {

using testing_support::CharInfoFixture;
using testing_support::linksOf;
using testing_support::processUntil;

TEST_F(CharInfoFixture, OpensOnTheHomePageWithNoHistoryToWalk)
{
    EXPECT_EQ(heading(), "Unicode Blocks");
    EXPECT_EQ(view->addressBox().text(), "home");
    EXPECT_FALSE(view->backButton().isEnabled());
    EXPECT_FALSE(view->forwardButton().isEnabled());
    EXPECT_EQ(historySize(), 1);
}

TEST_F(CharInfoFixture, ScreenReadersFindEveryControlByName)
{
    // The helper returns the focusable controls whose accessible name is empty or still a language
    // key, so a failure prints the class names of the offenders.
    EXPECT_EQ(test::unnamedControls(view.get()), std::vector<std::string>{});
    QAccessibleInterface* back = QAccessible::queryAccessibleInterface(&view->backButton());
    // Comparing with the table's text catches a wrong name, which the check above would let
    // through.
    EXPECT_EQ(back->text(QAccessible::Name).toStdU16String(), languageText("A11Y_CHARINFO_BACK"));
}

struct AddressCase {
    const char* typed;
    const char* address; ///< the address box afterwards
    const char* heading;
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class CharInfoAddress : public CharInfoFixture, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(CharInfoAddress, GoShowsThePageTheAddressNames)
{
    const AddressCase& c = GetParam();
    // None of the cases leads to U+1F601, so each address has to replace the page shown.
    view->ShowPage(PageKind::CodePoint, 0x1F601);
    goTo(c.typed);
    EXPECT_EQ(view->addressBox().text(), c.address);
    EXPECT_EQ(heading(), c.heading);
    EXPECT_TRUE(view->backButton().isEnabled());
    EXPECT_FALSE(view->forwardButton().isEnabled());
}

// Hex digits count up to the first other character, so "U+41xyz" gives 0x41. Input without a
// usable number, or above 10FFFF, falls back to U+0000. A block address is normalised to the start
// of the block holding the code point: 3b1 lies in 0370 to 03FF and becomes block-0370. E0080
// belongs to no block and falls back to the first one.
INSTANTIATE_TEST_SUITE_P(
    Typed, CharInfoAddress,
    ::testing::Values(AddressCase{"0041", "U+0041", "Code Point U+0041"},
                      AddressCase{"41", "U+0041", "Code Point U+0041"},
                      AddressCase{"u+0041", "U+0041", "Code Point U+0041"},
                      AddressCase{"U+41xyz", "U+0041", "Code Point U+0041"},
                      AddressCase{"  1f600", "U+1F600", "Code Point U+1F600"},
                      AddressCase{"hello", "U+0000", "Code Point U+0000"},
                      AddressCase{"110000", "U+0000", "Code Point U+0000"},
                      AddressCase{"-41", "U+0000", "Code Point U+0000"},
                      AddressCase{"block-0041", "block-0000", "Basic Latin Block"},
                      AddressCase{"BLOCK-3b1", "block-0370", "Greek and Coptic Block"},
                      AddressCase{"block-E0080", "block-0000", "Basic Latin Block"},
                      AddressCase{"Home", "home", "Unicode Blocks"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// GoogleTest finds this overload by argument lookup; without it a failing case would be printed as
// the raw bytes of its pointers.
void PrintTo(const AddressCase& c, std::ostream* out)
{
    *out << '"' << c.typed << '"';
}

TEST_F(CharInfoFixture, AnAddressNamingThePageShownAddsNothing)
{
    // The home page and this block make two entries.
    goTo("block-0000");
    ASSERT_EQ(historySize(), 2);
    // A code point inside the block shown names the same page: it is rebuilt in place.
    goTo("block-0041");
    EXPECT_EQ(historySize(), 2);
    EXPECT_EQ(view->addressBox().text(), "block-0000");
    // Two spellings of one page: the first adds the third entry, the second adds none.
    goTo("U+0041");
    goTo("0041");
    EXPECT_EQ(historySize(), 3);
}

TEST_F(CharInfoFixture, APageRebuiltInPlaceKeepsItsPositionAndLeavesThePreviousEntryAlone)
{
    goTo("block-0400");
    // The whole page must be appended and laid out before its scroll range can be relied on to
    // reach 1200.
    finishAndSettle();
    scrollTo(1200);
    // U+0416 lies in the block shown, so this rebuilds the page instead of visiting a new one.
    goTo("block-0416");
    ASSERT_EQ(historySize(), 2);
    EXPECT_EQ(heading(), "Cyrillic Block");
    EXPECT_TRUE(processUntil([&] { return scrollBar().value() == 1200; }));
    // Entry 0 is the home page, left at the top; a rebuild that stored the 1200 there would spoil
    // the way back.
    EXPECT_EQ(view->history().entries()[0].scrollTop, 0);
}

TEST_F(CharInfoFixture, FollowsTheCaretAddingOneEntryPerNewCharacter)
{
    // Only a change from the page shown counts: 41, 42 and the return to 41 add three entries to
    // the home page, the repeats none.
    for (uint32_t codePoint : {0x41u, 0x41u, 0x42u, 0x42u, 0x41u})
        view->ShowCodePoint(codePoint);
    EXPECT_EQ(historySize(), 4);
    EXPECT_EQ(heading(), "Code Point U+0041");
    // Values beyond the code space show U+0000.
    view->ShowCodePoint(0xFFFFFFFFu);
    EXPECT_EQ(heading(), "Code Point U+0000");
    // The page for U+0000 is already shown through the fallback, so the count stays at the five it
    // reached there.
    view->ShowCodePoint(0);
    EXPECT_EQ(historySize(), 5);
}

TEST_F(CharInfoFixture, BackAndForwardWalkTheHistoryAndEnableExactly)
{
    view->ShowCodePoint(0x41);
    view->ShowCodePoint(0x42);
    view->back();
    EXPECT_EQ(heading(), "Code Point U+0041");
    EXPECT_TRUE(view->backButton().isEnabled());
    EXPECT_TRUE(view->forwardButton().isEnabled());
    view->back();
    EXPECT_EQ(heading(), "Unicode Blocks");
    EXPECT_FALSE(view->backButton().isEnabled());
    // At the oldest entry another step back must leave the index at 0 rather than move before the
    // list.
    view->back();
    EXPECT_EQ(view->history().currentIndex(), 0);
    view->forward();
    view->forward();
    EXPECT_EQ(heading(), "Code Point U+0042");
    EXPECT_FALSE(view->forwardButton().isEnabled());
    EXPECT_EQ(historySize(), 3);
    // The caret on the character shown adds nothing after a walk either.
    view->back();
    view->ShowCodePoint(0x41);
    EXPECT_EQ(historySize(), 3);
    EXPECT_TRUE(view->forwardButton().isEnabled());
}

TEST_F(CharInfoFixture, ALinkAfterBackDropsTheForwardEntries)
{
    view->ShowCodePoint(0x41);
    view->ShowCodePoint(0x42);
    view->back();
    view->back();
    ASSERT_EQ(heading(), "Unicode Blocks");
    ASSERT_TRUE(clickLink("unicodeinfo:block-0370"));
    EXPECT_EQ(heading(), "Greek and Coptic Block");
    // Both code point entries lay ahead of the home page and are dropped; the home page and the
    // new block remain.
    EXPECT_EQ(historySize(), 2);
    EXPECT_FALSE(view->forwardButton().isEnabled());
    EXPECT_EQ(view->addressBox().text(), "block-0370");
}

TEST_F(CharInfoFixture, OtherAddressesAreLeftToTheBrowser)
{
    view->navigate("about:blank", {});
    // The scheme is matched by case, so the capital form counts as a foreign address too.
    view->navigate("UNICODEINFO:U+0041", {});
    EXPECT_EQ(heading(), "Unicode Blocks");
    EXPECT_EQ(historySize(), 1);
}

TEST_F(CharInfoFixture, BackRestoresTheScrollPositionThePageWasLeftAt)
{
    goTo("block-0400"); // Cyrillic: 256 rows, taller than the view
    finishAndSettle();
    scrollTo(1500);
    // The signal is emitted directly because clickLink scrolls the link into view first, which
    // could change the 1500 to be remembered.
    emit view->browser().anchorClicked(QUrl("unicodeinfo:U+0416"));
    EXPECT_EQ(heading(), "Code Point U+0416");
    // Gives the second page a position of its own, so going forward is tested as well as going
    // back.
    scrollTo(40);

    view->back();
    EXPECT_EQ(heading(), "Cyrillic Block");
    EXPECT_TRUE(processUntil([&] { return scrollBar().value() == 1500; }));
    view->forward();
    EXPECT_TRUE(processUntil([&] { return scrollBar().value() == 40; }));
    // A new visit starts at the top.
    goTo("block-0400");
    EXPECT_EQ(scrollBar().value(), 0);
}

TEST_F(CharInfoFixture, ALongPageComesInWholeWithoutBlockingAndItsPositionIsRestored)
{
    goTo("block-1400"); // Unified Canadian Aboriginal Syllabics: 640 rows
    EXPECT_TRUE(view->pageLoading());
    const QString full = QString::fromStdU16String(BuildCharInfoPage(PageKind::Block, 0x1400));
    ASSERT_TRUE(processUntil([&] { return !view->pageLoading(); }));
    QStringList expected;
    // Collects the link targets from the complete HTML. The text href=" is 6 characters long:
    // found at 10, with the closing quote at 40, the target starts at 16 and has 40 - 6 - 10 = 24
    // characters.
    for (qsizetype at = full.indexOf(u"href=\""); at >= 0; at = full.indexOf(u"href=\"", at + 1))
        expected.append(full.mid(at + 6, full.indexOf(u'"', at + 6) - at - 6));
    // Equal lists in equal order show that no linked row was lost, doubled or moved between the
    // pieces.
    EXPECT_EQ(linksOf(page()), expected);

    const int deep = 10000;
    scrollTo(deep);
    goTo("U+1401");
    view->back();
    // The page grows again from its first rows; the position is reached once it is there.
    EXPECT_TRUE(view->pageLoading());
    EXPECT_TRUE(processUntil([&] { return scrollBar().value() == deep; }));
}

TEST_F(CharInfoFixture, ANewPageStopsTheRestOfALongOneFromComingIn)
{
    goTo("block-1400");
    ASSERT_TRUE(view->pageLoading());
    goTo("U+0041");
    EXPECT_FALSE(view->pageLoading());
    // Gives any piece still queued for the old page the chance to arrive before the text is
    // checked.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(heading(), "Code Point U+0041");
    EXPECT_FALSE(page().toPlainText().contains("U+1401"));
}

TEST(CharInfoFocus, ShowingPagesLeavesTheKeyboardFocusWhereItIs)
{
    QWidget window;
    auto* editor = new QLineEdit(&window);
    auto* view = new CCharInfo(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(editor);
    layout->addWidget(view);
    window.resize(420, 500);
    window.show();
    // A widget has the keyboard focus only while its window is active, hence the wait below.
    window.activateWindow();
    editor->setFocus();
    ASSERT_TRUE(processUntil([&] { return editor->hasFocus(); }));

    view->ShowCodePoint(0x263A);
    view->ShowPage(PageKind::Block, 0x4E00);
    view->back();
    view->home();
    QApplication::processEvents();
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_TRUE(view->acceptsCodePoints());
    // The view takes code points while it is shown; hiding it is enough to turn that off.
    view->hide();
    EXPECT_FALSE(view->acceptsCodePoints());
}

} // namespace
} // namespace norvia
