// The files open at close, kept in the settings and opened again at the next start.

#include <QCoreApplication>
#include <QEventLoop>
#include <QSet>
#include <QSettings>
#include <QStringList>

#include <sys/stat.h>

#include <algorithm>

#include "frame/document_window_factory.h"
#include "frame/main_frame.h"
#include "frame/path_names.h"
#include "frame/session_state.h"
#include "frame/tab_workspace.h"
#include "language/language_table.h"

namespace norvia {

namespace {

bool fileExists(const QString& path)
{
    struct stat st {};
    return ::stat(pathFromQString(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

Qt::Orientation orientationOf(int stored) { return stored == 2 ? Qt::Vertical : Qt::Horizontal; }

} // namespace

void CMainFrame::writeSession()
{
    Session session;
    if (settings_.restoreSession) {
        session.orientation = workspace_->orientation() == Qt::Vertical ? 2 : 1;
        for (QWidget* window : workspace_->windows()) {
            const CNorviaDoc* doc = documentOf(window);
            // A document of no file, or of one not written yet, has nothing to open again.
            if (!doc || doc->GetPathName().empty() || !fileExists(qStringFromPath(doc->GetPathName())))
                continue;
            if (window == workspace_->activeWindow())
                session.activeWindow = static_cast<int>(session.windows.size());
            SessionWindow kept;
            kept.path = qStringFromPath(doc->GetPathName());
            kept.group = workspace_->groupOf(window);
            kept.readFormat = doc->readFormat();
            kept.codePage = doc->codePage();
            kept.caretChar = doc->caretChar();
            kept.anchorChar = doc->anchorChar();
            kept.view = factory_.viewState(window);
            session.windows.append(kept);
        }
    }
    norvia::writeSession(*store_, session);
}

void CMainFrame::restoreSession()
{
    if (!settings_.restoreSession)
        return;
    const Session session = readSession(*store_);
    const Qt::Orientation orientation = orientationOf(session.orientation);
    QStringList gone;
    QSet<QString> opened;
    QWidget* active = nullptr;
    QList<std::pair<QWidget*, WindowViewState>> shown;
    for (int i = 0; i < session.windows.size(); ++i) {
        const SessionWindow& saved = session.windows[i];
        if (!fileExists(saved.path)) {
            if (!gone.contains(saved.path))
                gone << saved.path;
            continue;
        }
        const QString normal = normalPath(saved.path);
        CNorviaDoc* doc = nullptr;
        QWidget* window = nullptr;
        if (opened.contains(normal)) {
            // Another window of a document restored already.
            doc = activateOpenDocument(normal);
            if (OpenDocument* entry = doc ? entryOf(doc) : nullptr)
                window = addDocumentWindow(*entry);
        } else if ((doc = openFileReading(saved.path, {saved.readFormat, saved.codePage}))) {
            opened.insert(normal);
            window = activeDocumentWindow();
        }
        if (!doc || !window)
            continue; // the file could not be opened: its message was shown
        // Each group after the first begins with a window taken from the group before it.
        const int group = workspace_->groupOf(window);
        if (saved.group > group && group == workspace_->groupCount() - 1)
            workspace_->moveToNewGroup(window, orientation);
        const int64_t count = doc->charCount();
        doc->setCaretChar(std::clamp<int64_t>(saved.caretChar, 0, count));
        doc->setAnchorChar(std::clamp<int64_t>(saved.anchorChar, 0, count));
        shown.append({window, saved.view});
        if (i == session.activeWindow)
            active = window;
    }
    // A view that is resized brings its caret into view: the windows take their places in
    // the groups first, then their scroll positions.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (const auto& [window, view] : shown)
        factory_.setViewState(window, view);
    if (active)
        workspace_->setActiveWindow(active);
    if (!gone.isEmpty() && showFileError)
        showFileError(gone.join(QLatin1Char('\n')), QString::fromStdU16String(languageText("SESSION_FILES_GONE")));
    updateCommandUI();
}

} // namespace norvia
