/*
 * Sends key presses, double clicks and context menu events to the character view and checks the
 * heading, history, clipboard or menu that results. The key tests start in the middle of a short
 * history, so that a step is possible in both directions. The menu tests replace the view's
 * showContextMenu and printPage callbacks, so no frame menu opens and nothing is printed: the test
 * picks the command in advance and looks at what the view did with it.
 */
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "framework/command_ids.h"
#include "pane_fixture.h"

namespace norvia {
namespace {

using testing_support::CharInfoFixture;
using testing_support::closeOpenMenus;
using testing_support::processUntil;

class CharInfoKeys : public CharInfoFixture {
protected:
    /// Home, then U+0041 and U+0042; the view shows U+0041 with one entry on either side.
    void SetUp() override
    {
        // The base fixture has to run first, since the lines below already use its view.
        // Afterwards the history is home, U+0041, U+0042 with index 1 current.
        CharInfoFixture::SetUp();
        view->ShowCodePoint(0x41);
        view->ShowCodePoint(0x42);
        view->back();
        ASSERT_EQ(heading(), "Code Point U+0041");
    }
    void press(QWidget& target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Focus comes first, because the tests are about which widget has it when the key arrives.
        target.setFocus();
        QTest::keyClick(&target, key, modifiers);
    }
};

// One key with the heading expected after it is pressed once on U+0041.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* heading;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class CharInfoHistoryKeys : public CharInfoKeys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CharInfoHistoryKeys, WalkTheHistoryFromThePageAndTheButtons)
{
    const KeyCase& c = GetParam();
    // The keys must work whether the page or a button has the focus. The casts give both pointers
    // the same type, which the braced list needs.
    for (QWidget* target : {static_cast<QWidget*>(&view->browser()), static_cast<QWidget*>(&view->homeButton())}) {
        press(*target, c.key, c.modifiers);
        EXPECT_EQ(heading(), c.heading) << target->metaObject()->className();
        // Put the walk back where it started: U+0041 between home and U+0042.
        while (view->history().currentIndex() != 1)
            if (view->history().currentIndex() > 1)
                view->back();
            else
                view->forward();
    }
}

// The last argument turns each case's name into the suffix of its test name, so names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, CharInfoHistoryKeys,
                         ::testing::Values(KeyCase{"Backspace", Qt::Key_Backspace, Qt::NoModifier, "Unicode Blocks"},
                                           KeyCase{"AltLeft", Qt::Key_Left, Qt::AltModifier, "Unicode Blocks"},
                                           KeyCase{"BrowserBack", Qt::Key_Back, Qt::NoModifier, "Unicode Blocks"},
                                           KeyCase{"AltRight", Qt::Key_Right, Qt::AltModifier, "Code Point U+0042"},
                                           KeyCase{"BrowserForward", Qt::Key_Forward, Qt::NoModifier,
                                                   "Code Point U+0042"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharInfoKeys, BackspaceInTheAddressBoxEditsTheAddress)
{
    QLineEdit& address = view->addressBox();
    address.setFocus();
    address.setText("U+0041");
    // Moves the cursor to the end without selecting, so that Backspace removes one character and
    // not the whole text.
    address.end(false);
    QTest::keyClick(&address, Qt::Key_Backspace);
    EXPECT_EQ(address.text(), "U+004");
    EXPECT_EQ(heading(), "Code Point U+0041");
    // Enter presses Go.
    QTest::keyClick(&address, Qt::Key_Return);
    // "U+004" is read as the number 4. This new page replaces the forward entry U+0042, so the
    // step back below returns to U+0041.
    EXPECT_EQ(heading(), "Code Point U+0004");
    // Alt+Left still goes back from the address box.
    QTest::keyClick(&address, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(heading(), "Code Point U+0041");
}

TEST_F(CharInfoKeys, DoubleClickInTheAddressBoxSelectsTheWholeAddress)
{
    QLineEdit& address = view->addressBox();
    address.setText("block-0370 extra");
    // A plain line edit selects just the word under the mouse. The address has a hyphen and a
    // space so that a selection of one word would fail.
    QTest::mouseDClick(&address, Qt::LeftButton, Qt::NoModifier, QPoint(5, address.height() / 2));
    EXPECT_EQ(address.selectedText(), "block-0370 extra");
}

TEST_F(CharInfoKeys, CopyKeysInThePageCopyItsSelection)
{
    for (Qt::Key key : {Qt::Key_C, Qt::Key_Insert}) {
        // Cleared in each round, otherwise Ctrl+Insert could pass on the text that Ctrl+C had
        // left.
        QApplication::clipboard()->clear();
        QTextCursor cursor(&page());
        cursor.movePosition(QTextCursor::Start);
        // The heading is the first text block of the page, so this selects exactly the heading.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        view->browser().setTextCursor(cursor);
        press(view->browser(), key, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), "Code Point U+0041");
    }
}

TEST_F(CharInfoKeys, EditCopyIsEnabledWithASelection)
{
    EXPECT_FALSE(routeUpdate({view.get()}, ID_EDIT_COPY).enabled);
    view->browser().selectAll();
    EXPECT_TRUE(routeUpdate({view.get()}, ID_EDIT_COPY).enabled);
    QApplication::clipboard()->clear();
    EXPECT_TRUE(routeCommand({view.get()}, ID_EDIT_COPY));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Code Point U+0041"));
}

/// Right clicks on the page, with the main frame's menu replaced by a recorder.
class CharInfoMenu : public CharInfoFixture {
protected:
    void SetUp() override
    {
        CharInfoFixture::SetUp();
        // Stands in for the frame's menu: it records where it was asked to open and returns the
        // preset command, as if the user had chosen it.
        view->showContextMenu = [this](QWidget* owner, int x, int y) {
            ++menus;
            menuOwner = owner;
            menuAt = {x, y};
            return answer;
        };
        view->printPage = [this](QTextDocument& document) { printed = document.toPlainText(); };
    }
    // Sends the event straight to the viewport. sendEvent returns after the event is handled, so
    // the results can be checked right away.
    void rightClick(QPoint at, QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse)
    {
        QWidget* viewport = view->browser().viewport();
        QContextMenuEvent event(reason, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
    }
    /// A point on the page's heading.
    QPoint onHeading() const { return view->browser().cursorRect(QTextCursor(&page())).center() + QPoint(4, 0); }

    // The command id the menu returns. It stays 0, no command, unless a test sets it before the
    // click.
    int answer = 0;
    int menus = 0;
    QWidget* menuOwner = nullptr;
    QPoint menuAt;
    QString printed;
};

TEST_F(CharInfoMenu, TheBackgroundMenuIsTheFramesAtTheMouseOrAtTheOwnersCorner)
{
    rightClick(onHeading());
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(menuOwner, view.get());
    EXPECT_EQ(menuAt, view->browser().viewport()->mapToGlobal(onHeading()));
    rightClick(onHeading(), QContextMenuEvent::Keyboard);
    // A menu opened by keyboard has no mouse position, so the view passes -1, -1 in place of the
    // point.
    EXPECT_EQ(menuAt, QPoint(-1, -1));
}

TEST_F(CharInfoMenu, CopyAllTextCopiesTheWholePageAndLeavesNoSelection)
{
    // The page arrives in pieces, and the command has to bring in the rest before copying. U+167F
    // is the last code point of the block, so finding it in the copy shows that nothing was cut
    // off.
    goTo("block-1400"); // long enough to be still coming in
    ASSERT_TRUE(view->pageLoading());
    answer = ID_CHARINFO_COPYALL;
    QApplication::clipboard()->clear();
    rightClick(onHeading());
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith("Unified Canadian Aboriginal Syllabics Block"));
    EXPECT_TRUE(copied.contains("U+167F")) << "the last row";
    EXPECT_FALSE(view->browser().textCursor().hasSelection());
    EXPECT_EQ(scrollBar().value(), 0);
}

TEST_F(CharInfoMenu, SelectAllAndPrintTakeTheWholePage)
{
    goTo("block-1400");
    answer = ID_CHARINFO_SELECTALL;
    rightClick(onHeading());
    // characterCount includes the paragraph separator that ends each document and can't be
    // selected, hence the - 1.
    EXPECT_EQ(view->browser().textCursor().selectedText().size(), page().characterCount() - 1);
    EXPECT_FALSE(view->pageLoading());

    goTo("block-1400");
    // Starts without a selection, because a right click on selected text opens the browser's own
    // menu and Print would not be reached.
    view->browser().setTextCursor(QTextCursor(&page()));
    answer = ID_CHARINFO_PRINT;
    rightClick(onHeading());
    EXPECT_TRUE(printed.contains("U+167F"));
}

TEST_F(CharInfoMenu, SelectedTextGetsTheBrowsersOwnMenu)
{
    QTextCursor heading(&page());
    heading.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    view->browser().setTextCursor(heading);
    // Closes menus left open earlier, so that the one closed after the click must have been opened
    // by it.
    closeOpenMenus();
    rightClick(onHeading());
    EXPECT_EQ(menus, 0);
    EXPECT_TRUE(closeOpenMenus());
    // Outside the selection the background menu shows again.
    const QPoint below(onHeading().x(), view->browser().viewport()->height() - 5);
    // Near the bottom edge of the viewport, well away from the selected heading.
    rightClick(below);
    EXPECT_EQ(menus, 1);
}

} // namespace
} // namespace norvia
