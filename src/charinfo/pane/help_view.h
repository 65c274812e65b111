#pragma once

#include <QString>
#include <QUrl>

#include <functional>

#include "charinfo/pane/page_browser.h"

namespace norvia {

/// The view of the help pane: the program's help pages from the "html" folder beside the
/// program. Links to "help.html" and "forums.php" (other than the start page itself) become
/// the commands ID_HELP_HELP and ID_HELP_FORUMS of the main window; other local pages open in
/// the view; a page that cannot be loaded leaves the view as it is. Right clicks show a menu
/// only on selected text.
class CHelpView : public PageBrowser {
    Q_OBJECT
public:
    explicit CHelpView(QWidget* parent = nullptr);

    /// The file name of the start page; empty until the main frame sets it ("help.html").
    QString pageName;
    /// The folder that holds the "html" folder: the program's folder unless set.
    QString programFolder;
    /// Sends a command to the main window; unset, the commands go nowhere.
    std::function<void(int commandId)> sendCommand;
    /// Opens an address the view cannot show (web pages, mail) outside the program.
    std::function<void(const QUrl& url)> openExternal;

    /// Loads the start page when `pageName` is set.
    void initialUpdate();
    /// The address of the start page: "file://" + the program folder + "/html/" + pageName.
    QUrl startUrl() const;

    /// The view's navigation to `url` (a link target, resolved against the page shown).
    /// Returns whether it went on inside the view.
    bool navigate(const QUrl& url);
};

} // namespace norvia
