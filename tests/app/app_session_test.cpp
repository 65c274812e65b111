// The files open at close come back at the next start: their tab groups, read formats and
// each window's edit format, caret, selection and scroll position.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTabWidget>

#include <functional>

#include "app_fixture.h"
#include "frame/main_frame.h"
#include "frame/tab_workspace.h"
#include "view/child_frame.h"
#include "view/norvia_view.h"

namespace norvia {
namespace {

// Each test opens files, changes the state of their windows and calls restart, which stores the
// settings, destroys the application and starts a new one on the same temporary folder. What the
// new frame shows can therefore come only from the stored settings and the names passed to it.
// File errors of all runs collect in one list as "path|message", so a test can check both how many
// there were and what they named.
class AppSession : public testing_support::AppFixture {
protected:
    // The base goes first: it creates the application and stores 0 for the restore setting, which
    // would otherwise overwrite the 1 stored here.
    void SetUp() override
    {
        AppFixture::SetUp();
        storedSettings()->setValue(QStringLiteral("restoresession"), 1);
        watchErrors();
    }
    // The hook belongs to one application object, so it must be set again for each new one, and
    // before InitInstance so that errors during the start are caught as well.
    void watchErrors()
    {
        app->onFrameCreated = [this](CMainFrame& frame) {
            frame.showFileError = [this](const QString& path, const QString& message) { errors << path + u'|' + message; };
        };
    }
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    /// Closes the running program as the user does, runs `whileClosed`, and starts the
    /// program again with `names`.
    CMainFrame& restart(const QStringList& names, const std::function<void()>& whileClosed = {})
    {
        // The settings are written while the frame still exists. The old application is gone
        // before whileClosed runs, so files are removed with no program open, and before the new
        // one is created.
        app->mainFrame()->writeSettings();
        app.reset();
        if (whileClosed)
            whileClosed();
        app = std::make_unique<CNorviaApp>();
        watchErrors();
        EXPECT_TRUE(app->InitInstance(names));
        // Lets events posted during the start run before the test looks at the frame.
        QCoreApplication::processEvents();
        return *app->mainFrame();
    }
    static CNorviaView& viewOf(QWidget* window) { return *qobject_cast<CChildFrame*>(window)->pane(0); }
    static QStringList pathsOf(CMainFrame& frame)
    {
        QStringList paths;
        for (QWidget* window : frame.workspace().windows())
            paths << QString::fromStdString(frame.documentOf(window)->GetPathName());
        return paths;
    }

    QStringList errors;
};

TEST_F(AppSession, TwoTabGroupsComeBackWithTheirFormatsCaretSelectionAndScrollPosition)
{
    QByteArray lines;
    // Enough lines to make the text taller than the view, so that there is something to scroll.
    for (int i = 0; i < 400; ++i)
        lines += "line " + QByteArray::number(i) + " of the text\n";
    const QString a = writeFile("a.txt", lines);
    const QString b = writeFile("b.bin", QByteArray(4000, '\x01'));
    // Byte E9 followed by a letter is not well-formed UTF-8, so the file suits a test of a code
    // page that is set explicitly.
    const QString c = writeFile("c.txt", "\xe9t\xe9");
    ASSERT_TRUE(app->InitInstance({a, b, c}));
    CMainFrame& frame = *app->mainFrame();
    QCoreApplication::processEvents();
    const QList<QWidget*> windows = frame.workspace().windows();
    ASSERT_EQ(windows.size(), 3);
    // Takes the middle window out of the first group, which is why the paths are expected back as
    // a, c, b: group by group, not in the order of opening.
    ASSERT_TRUE(frame.workspace().moveToNewGroup(windows[1], Qt::Vertical));
    frame.workspace().setActiveWindow(windows[1]);
    QCoreApplication::processEvents();

    CNorviaDoc& textDoc = *frame.documentOf(windows[0]);
    // Caret and anchor differ, so a selection of ten characters has to come back along with its
    // direction, the caret at its far end.
    textDoc.setCaretChar(2000);
    textDoc.setAnchorChar(1990);
    viewOf(windows[0]).setScrollPosition({0, 3000});
    CNorviaDoc& binDoc = *frame.documentOf(windows[1]);
    viewOf(windows[1]).onEditFormat(EditFormat::Binary);
    binDoc.setCaretChar(100);
    binDoc.setAnchorChar(40);
    viewOf(windows[1]).setCaretDigit(1);
    viewOf(windows[1]).setScrollPosition({0, 500});
    frame.documentOf(windows[2])->restoreReadFormat(ReadFormat::Codepage, 1251);
    viewOf(windows[2]).onEditFormat(EditFormat::Utf8);
    // The positions are read back instead of reusing 3000 and 500, as the view may settle on
    // others. The checks for more than zero keep the later comparison from passing on views that
    // never scrolled.
    const DocPoint textScroll = viewOf(windows[0]).scrollPosition();
    const DocPoint binScroll = viewOf(windows[1]).scrollPosition();
    ASSERT_GT(textScroll.y, 0);
    ASSERT_GT(binScroll.y, 0);

    // No names are passed, so every window found afterwards comes from the stored session.
    CMainFrame& again = restart({});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u',').toStdString();
    TabWorkspace& workspace = again.workspace();
    const QList<QWidget*> restored = workspace.windows();
    ASSERT_EQ(pathsOf(again), (QStringList{a, c, b}));
    EXPECT_EQ(workspace.groupCount(), 2);
    EXPECT_EQ(workspace.orientation(), Qt::Vertical);
    EXPECT_EQ(workspace.groupOf(restored[0]), 0);
    EXPECT_EQ(workspace.groupOf(restored[1]), 0);
    EXPECT_EQ(workspace.groupOf(restored[2]), 1);
    EXPECT_EQ(workspace.activeWindow(), restored[2]);

    const CNorviaDoc& text = *again.documentOf(restored[0]);
    EXPECT_EQ(text.caretChar(), 2000);
    EXPECT_EQ(text.anchorChar(), 1990);
    EXPECT_EQ(viewOf(restored[0]).scrollPosition(), textScroll);
    const CNorviaDoc& bin = *again.documentOf(restored[2]);
    EXPECT_EQ(viewOf(restored[2]).chosenEditFormat(), EditFormat::Binary);
    EXPECT_EQ(bin.caretChar(), 100);
    EXPECT_EQ(bin.anchorChar(), 40);
    EXPECT_EQ(viewOf(restored[2]).caretDigit(), 1);
    EXPECT_EQ(viewOf(restored[2]).scrollPosition(), binScroll);
    const CNorviaDoc& cp = *again.documentOf(restored[1]);
    EXPECT_EQ(cp.readFormat(), ReadFormat::Codepage);
    EXPECT_EQ(cp.codePage(), 1251u);
    EXPECT_EQ(viewOf(restored[1]).chosenEditFormat(), EditFormat::Utf8);
    // Restoring a read format must not count as an edit of the document.
    EXPECT_FALSE(cp.IsModified());
}

TEST_F(AppSession, GoneFilesAreNamedInOneMessageAndCommandLineFilesOpenInAddition)
{
    const QString a = writeFile("a.txt", "a");
    const QString b = writeFile("b.txt", "b");
    const QString c = writeFile("c.txt", "c");
    const QString d = writeFile("d.txt", "d");
    ASSERT_TRUE(app->InitInstance({a, b, c}));
    app->mainFrame()->newDocument(); // an untitled document does not come back
    CMainFrame& again = restart({d, a}, [&] {
        EXPECT_TRUE(QFile::remove(b));
        EXPECT_TRUE(QFile::remove(c));
    });
    ASSERT_EQ(errors.size(), 1);
    // The missing paths arrive joined by a line break in the path argument of a single call, ahead
    // of the bar that watchErrors puts before the message.
    EXPECT_TRUE(errors[0].startsWith(b + u'\n' + c + u'|')) << errors[0].toStdString();
    // The restored file comes first although the command line names d before it.
    EXPECT_EQ(pathsOf(again), (QStringList{a, d})); // a named on the command line too opens once
}

TEST_F(AppSession, NothingComesBackWhenTheSettingIsOff)
{
    const QString a = writeFile("a.txt", "a");
    ASSERT_TRUE(app->InitInstance({a}));
    // Changed on the running frame, before restart writes the settings, so that it already applies
    // to this close.
    app->mainFrame()->settings().restoreSession = false;
    EXPECT_TRUE(restart({}).workspace().windows().isEmpty());
    // Nor once it is on again: nothing was kept while it was off.
    app->mainFrame()->settings().restoreSession = true;
    EXPECT_TRUE(restart({}).workspace().windows().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
} // namespace norvia
