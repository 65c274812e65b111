/*
 * Shows local help pages and decides where each link goes. The start page and clicked links,
 * resolved against the current source, all pass through navigate, which sends certain file names
 * to the program as commands, hands non-local addresses to openExternal and loads only existing
 * local files. It returns true only when this view takes the address itself.
 */
#include "charinfo/pane/help_view.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include "framework/command_ids.h"

namespace norvia {

CHelpView::CHelpView(QWidget* parent) : PageBrowser(parent)
{
    openExternal = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { navigate(source().resolved(link)); });
}

QUrl CHelpView::startUrl() const
{
    // An empty programFolder falls back to the folder of the executable.
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    return QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("html/") + pageName));
}

void CHelpView::initialUpdate()
{
    if (!pageName.isEmpty())
        navigate(startUrl());
}

bool CHelpView::navigate(const QUrl& url)
{
    const QString address = url.toString().toLower();
    if (address.startsWith(u"javascript:"))
        return false;

    const QString fileName = url.fileName().toLower();
    // The view's own page is exempt: with pageName "help.html", that file is loaded instead of
    // being turned into ID_HELP_HELP.
    if (fileName != pageName.toLower()) {
        const int command = fileName == u"help.html"    ? ID_HELP_HELP
                            : fileName == u"forums.php" ? ID_HELP_FORUMS
                                                        : 0;
        if (command != 0) {
            if (sendCommand)
                sendCommand(command);
            return false;
        }
    }

    if (!url.isLocalFile()) {
        // An address without a scheme, such as an unresolved relative link, is dropped.
        if (openExternal && !url.scheme().isEmpty())
            openExternal(url);
        return false;
    }
    // A page that cannot be read is not shown: the view keeps the page it has.
    if (!QFileInfo(url.toLocalFile()).isFile())
        return false;
    // A fragment within the page already shown only scrolls, leaving the source unchanged.
    if (url.adjusted(QUrl::RemoveFragment) == source().adjusted(QUrl::RemoveFragment) && url.hasFragment()) {
        scrollToAnchor(url.fragment());
        return true;
    }
    setSource(url);
    return true;
}

} // namespace norvia
