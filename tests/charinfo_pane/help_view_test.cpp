/*
 * Checks how the help view finds its start page and where it sends each link. The fixture writes
 * two small pages into a temporary program folder and puts recording lambdas in place of
 * sendCommand and openExternal, so the two lists tell whether a link became a command, went
 * outside or did neither. programFolder and pageName have to be set before initialUpdate, which
 * loads the page that links are then resolved against. The last test leaves the fixture and checks
 * the help pages in NORVIA_HELP_PROGRAM_DIR instead.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "charinfo/pane/help_view.h"
#include "framework/command_ids.h"
#include "pane_fixture.h"

namespace norvia {
namespace {

using testing_support::closeOpenMenus;

/// A program folder with html/help.html, linking to every kind of target, and html/keys.html.
class HelpViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // QFile creates no folders, so html has to exist before the first write.
        QDir(folder.path()).mkdir("html");
        write("help.html", "<h1>Start</h1><p><a href=\"keys.html\">keys</a> <a href=\"forums.php\">forums</a> "
                           "<a href=\"missing.html\">missing</a> <a href=\"help.html\">again</a> "
                           "<a href=\"http://example.org/x\">web</a> <a href=\"javascript:void(0)\">js</a></p>");
        write("keys.html", "<h1>Keys</h1><p><a href=\"help.html\">back to help</a></p>");
        view.resize(400, 300);
        view.programFolder = folder.path();
        view.sendCommand = [this](int id) { commands.append(id); };
        view.openExternal = [this](const QUrl& url) { external.append(url); };
        view.show();
    }
    void write(const QString& name, const QByteArray& text)
    {
        QFile file(QDir(folder.path()).filePath("html/" + name));
        // ASSERT_TRUE leaves the enclosing function with a plain return, so write has to stay
        // void.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString heading() const { return testing_support::headingOf(*view.document()); }
    // Resolves against the loaded page, so a page must be loaded first; addresses with a scheme of
    // their own pass through unchanged.
    QUrl link(const char* href) const { return view.source().resolved(QUrl(href)); }

    QTemporaryDir folder;
    CHelpView view;
    QList<int> commands;
    QList<QUrl> external;
};

TEST_F(HelpViewFixture, LoadsTheStartPageFromTheHtmlFolderOnceItIsNamed)
{
    view.initialUpdate();
    EXPECT_TRUE(view.source().isEmpty());
    view.pageName = "help.html";
    view.initialUpdate();
    EXPECT_EQ(view.source(), QUrl::fromLocalFile(folder.path() + "/html/help.html"));
    EXPECT_EQ(heading(), "Start");
}

TEST_F(HelpViewFixture, LinksGoToTheirCommandsOrStayInTheView)
{
    view.pageName = "help.html";
    view.initialUpdate();

    // The result is true when the view shows the page itself and false otherwise. forums.php turns
    // into a command by its name, while the missing page and the script link are refused without
    // touching either list.
    EXPECT_FALSE(view.navigate(link("forums.php")));
    EXPECT_EQ(commands, QList<int>{ID_HELP_FORUMS});
    EXPECT_FALSE(view.navigate(link("missing.html")));
    EXPECT_FALSE(view.navigate(link("javascript:void(0)")));
    EXPECT_FALSE(view.navigate(link("http://example.org/x")));
    EXPECT_EQ(external, QList<QUrl>{QUrl("http://example.org/x")});
    EXPECT_EQ(heading(), "Start");

    // The start page itself reloads in the view.
    EXPECT_TRUE(view.navigate(link("help.html")));
    EXPECT_TRUE(view.navigate(link("keys.html")));
    EXPECT_EQ(heading(), "Keys");
    EXPECT_EQ(commands.size(), 1);
}

TEST_F(HelpViewFixture, ALinkToHelpFromAnotherStartPageAsksForTheHelpCommand)
{
    view.pageName = "keys.html";
    view.initialUpdate();
    ASSERT_EQ(heading(), "Keys");
    // The same target reloads in place when help.html is the start page; here it becomes a command
    // although the file exists.
    emit view.anchorClicked(QUrl("help.html"));
    EXPECT_EQ(commands, QList<int>{ID_HELP_HELP});
    EXPECT_EQ(heading(), "Keys");
}

TEST_F(HelpViewFixture, OnlySelectedTextHasAContextMenu)
{
    view.pageName = "help.html";
    view.initialUpdate();
    const QPoint onText = view.cursorRect(QTextCursor(view.document())).center() + QPoint(4, 0);
    auto rightClick = [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, onText, view.viewport()->mapToGlobal(onText));
        QApplication::sendEvent(view.viewport(), &event);
    };
    // A menu already open would be counted as the result of the click, so open ones are closed
    // first.
    closeOpenMenus();
    rightClick();
    EXPECT_FALSE(closeOpenMenus());
    view.selectAll();
    rightClick();
    EXPECT_TRUE(closeOpenMenus());
}

/// The pages the build puts beside the editor.
TEST(HelpPages, TheInstalledStartPageLoadsAndEveryLocalLinkHasItsPage)
{
    CHelpView view;
    view.programFolder = NORVIA_HELP_PROGRAM_DIR;
    view.pageName = "help.html";
    view.initialUpdate();
    ASSERT_FALSE(view.document()->isEmpty());

    const QDir html(QString(NORVIA_HELP_PROGRAM_DIR) + "/html");
    const QStringList pages = html.entryList({"*.html"}, QDir::Files);
    ASSERT_TRUE(pages.contains("help.html"));
    // The first group excludes colons and #, so addresses with a scheme and links within a page do
    // not match; keys.html#top would give keys.html.
    const QRegularExpression href("href=\"([^\"#:]+)(#[^\"]*)?\"");
    for (const QString& name : pages) {
        QFile file(html.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains("<title>")) << name.toStdString();
        for (auto match = href.globalMatch(text); match.hasNext();) {
            const QString target = match.next().captured(1);
            if (target == "forums.php")
                continue;
            EXPECT_TRUE(html.exists(target)) << name.toStdString() << " links to " << target.toStdString();
        }
    }
}

} // namespace
} // namespace norvia
