// The documents of the main frame: new, open, save, close and the save prompts.

#include <QFileInfo>
#include <QMessageBox>

#include <cerrno>
#include <sys/stat.h>

#include "document/edit_transaction.h"
#include "document/memory_budget.h"
#include "document/norvia_doc.h"
#include "frame/bookmark_store.h"
#include "frame/document_window_factory.h"
#include "frame/long_operation.h"
#include "frame/main_frame.h"
#include "frame/path_names.h"
#include "frame/recent_file_list.h"
#include "frame/tab_workspace.h"
#include "language/language_table.h"

namespace norvia {

namespace {

QString text(const std::u16string& s) { return QString::fromStdU16String(s); }

QString pathOf(const CNorviaDoc* doc) { return qStringFromPath(doc->GetPathName()); }

/// Whether the absolute `path` leads to nothing at all (not even a broken link), in a folder
/// that is there.
bool canBeCreated(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return false;
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 || errno != ENOENT)
        return false;
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

std::vector<CNorviaDoc*> CMainFrame::documents() const
{
    // A separate list of plain pointers, which stays usable while documents_ changes. The
    // documents still belong to documents_, and a pointer is dead once removeDocument() has
    // dropped its entry.
    std::vector<CNorviaDoc*> all;
    for (const auto& entry : documents_)
        all.push_back(entry->doc.get());
    return all;
}

// The result stays valid while further documents are added, because the vector holds pointers to
// the entries. Null or an unknown document gives null.
CMainFrame::OpenDocument* CMainFrame::entryOf(const CNorviaDoc* doc) const
{
    for (const auto& entry : documents_)
        if (entry->doc.get() == doc)
            return entry.get();
    return nullptr;
}

QWidget* CMainFrame::activeDocumentWindow() const { return workspace_ ? workspace_->activeWindow() : nullptr; }

CNorviaDoc* CMainFrame::activeDocument() const { return documentOf(activeDocumentWindow()); }

CNorviaDoc* CMainFrame::documentOf(QWidget* window) const
{
    if (!window)
        return nullptr;
    for (const auto& entry : documents_)
        if (entry->windows.contains(window))
            return entry->doc.get();
    return nullptr;
}

QString CMainFrame::documentTitle(const CNorviaDoc* doc) const
{
    const OpenDocument* entry = entryOf(doc);
    if (!doc->GetPathName().empty())
        return displayedPath(QFileInfo(pathOf(doc)).fileName());
    return text(languageText("DOC_UNTITLED")) + QString::number(entry ? entry->untitledNumber : 0);
}

void CMainFrame::refreshTitles(const CNorviaDoc* doc)
{
    OpenDocument* entry = entryOf(doc);
    if (!entry)
        return;
    const QString title = documentTitle(doc);
    // Remembers what the tabs now say; refreshModifiedTitles() compares against it and leaves
    // unchanged documents alone.
    entry->shownModified = doc->IsModified();
    // With several windows on one document each says which it is: "name:1", "name:2".
    for (int i = 0; i < entry->windows.size(); ++i) {
        // The number is put into ":%1" before it is joined to the title, so a file name that
        // itself contains "%1" is not altered.
        const QString windowTitle = entry->windows.size() > 1 ? title + QStringLiteral(":%1").arg(i + 1) : title;
        entry->windows[i]->setWindowTitle(windowTitle);
        workspace_->setTitle(entry->windows[i], entry->shownModified
                                                    ? text(languageText("DOC_MODIFIED_TAB")).arg(windowTitle)
                                                    : windowTitle);
    }
}

void CMainFrame::refreshModifiedTitles()
{
    for (const auto& entry : documents_)
        if (entry->doc->IsModified() != entry->shownModified)
            refreshTitles(entry->doc.get());
}

QWidget* CMainFrame::addDocumentWindow(OpenDocument& entry)
{
    factory_.setDefaultEditFormat(settings_.defaultEditFormat);
    QWidget* window = factory_.createDocumentWindow(*entry.doc);
    // Appended before the workspace gets the window, so documentOf() can already find it.
    // refreshTitles() below also needs it in the list: a second window turns "name" into "name:1"
    // and "name:2".
    entry.windows.append(window);
    workspace_->addWindow(window, documentTitle(entry.doc.get()));
    refreshTitles(entry.doc.get());
    return window;
}

CNorviaDoc* CMainFrame::newDocument() { return addNewDocument({}); }

CNorviaDoc* CMainFrame::addNewDocument(const std::string& path)
{
    auto entry = std::make_unique<OpenDocument>();
    entry->doc = std::make_unique<CNorviaDoc>();
    entry->doc->setCodePageChooser(&codePageChooser_);
    entry->doc->setProgressSource(&progressSource_);
    entry->doc->setActiveViewSource(this);
    entry->doc->OnNewDocument({settings_.defaultReadFormat, settings_.defaultReadFormatCodePage});
    if (path.empty())
        entry->untitledNumber = ++untitledCount_;
    else
        entry->doc->SetPathName(path);
    OpenDocument& added = *documents_.emplace_back(std::move(entry));
    journalDocument(added);
    addDocumentWindow(added);
    return added.doc.get();
}

CNorviaDoc* CMainFrame::activateOpenDocument(const QString& normal)
{
    for (const auto& entry : documents_) {
        if (!entry->doc->GetPathName().empty() && normalPath(pathOf(entry->doc.get())) == normal) {
            workspace_->setActiveWindow(entry->windows.front());
            return entry->doc.get();
        }
    }
    return nullptr;
}

CNorviaDoc* CMainFrame::openNamedDocumentFile(const QString& path)
{
    const QString wanted = path.isEmpty() ? path : normalPath(path);
    if (!askCreateMissingFile || !canBeCreated(pathFromQString(wanted)))
        return openDocumentFile(path);
    if (CNorviaDoc* open = activateOpenDocument(wanted))
        return open; // created here and not saved yet
    return askCreateMissingFile(path) ? addNewDocument(pathFromQString(wanted)) : nullptr;
}

CNorviaDoc* CMainFrame::openDocumentFile(const QString& path)
{
    return openFileReading(path, {settings_.defaultReadFormat, settings_.defaultReadFormatCodePage});
}

CNorviaDoc* CMainFrame::openFileReading(const QString& path, const ReadFormatDefaults& reading)
{
    if (path.isEmpty())
        return nullptr;
    const QString wanted = normalPath(path);
    if (CNorviaDoc* open = activateOpenDocument(wanted))
        return open;
    auto doc = std::make_unique<CNorviaDoc>();
    doc->setCodePageChooser(&codePageChooser_);
    doc->setProgressSource(&progressSource_);
    doc->setActiveViewSource(this);
    doc->setMapFilesFrom(mapFilesFrom_);
    // Reading, cutting and laying out a large file takes a while: each shows its progress.
    // Escape while the file is read or cut leaves it unopened; its layout goes on to the end.
    const std::unique_ptr<Progress> shown = doc->beginProgress();
    ProgressStage loading(shown.get(), 0, 50);
    // The first paint waits for no pass over the text of a file larger than its first screen.
    factory_.setDefaultEditFormat(settings_.defaultEditFormat);
    doc->setFirstScreenFrom([this](ReadFormat read) {
        return factory_.layoutPassesOverText(read) ? std::min(firstScreenFrom_, CNorviaDoc::kFirstScreenBytes) : firstScreenFrom_;
    });
    const FileError error = doc->loadFirstScreen(pathFromQString(wanted), reading, &loading);
    if (error == FileError::Cancelled)
        return nullptr;
    if (error != FileError::None) {
        if (showFileError)
            showFileError(path, text(languageText(fileErrorKey(error))));
        return nullptr;
    }
    doc->SetPathName(pathFromQString(wanted));
    doc->SetModifiedFlag(false);
    auto entry = std::make_unique<OpenDocument>();
    entry->doc = std::move(doc);
    OpenDocument& added = *documents_.emplace_back(std::move(entry));
    QWidget* window = nullptr;
    // A layout that fails leaves the file unopened; one that would not fit in memory says so
    // as a file too large to read does.
    try {
        if (added.doc->holdsFirstScreenOnly()) {
            if (!showFirstScreenWhileCutting(added, shown.get(), window))
                return nullptr;
        } else {
            ProgressWithoutCancel progress(shown.get());
            ProgressStage layingOut(&progress, 50, 100);
            added.doc->layOutUnder(&layingOut, [&] { window = addDocumentWindow(added); });
        }
    } catch (const MemoryRefused&) {
        removeDocument(added.doc.get());
        if (showFileError)
            showFileError(path, text(languageText(fileErrorKey(FileError::TooLarge))));
        return nullptr;
    } catch (...) {
        removeDocument(added.doc.get());
        throw;
    }
    // The bookmarks kept for the file, less those past its end.
    added.doc->bookmarks().assign(readBookmarks(*store_, wanted), added.doc->byteLength());
    recentFiles_.add(wanted);
    journalDocument(added);
    watchMappedFile(added.doc.get());
    if (documentOpened)
        documentOpened(*added.doc, window);
    return added.doc.get();
}

bool CMainFrame::showFirstScreenWhileCutting(OpenDocument& opened, Progress* shown, QWidget*& window)
{
    // The first screen is laid out at once and painted while the whole file is cut; input
    // waits, and Escape closes the document again.
    CNorviaDoc& doc = *opened.doc;
    doc.layOutUnder(nullptr, [&] { window = addDocumentWindow(opened); });
    auto* operation = dynamic_cast<LongOperation*>(shown);
    if (operation) {
        operation->setHolding(false);
        operation->paintWhileInputWaits();
    }
    ProgressStage cutting(shown, 0, 90);
    bool cut = false;
    {
        // The document takes the whole file in one change, given up with it when cancelled.
        EditTransaction wholeFile(doc, nullptr, ChangeKind::Load);
        cut = doc.cutWholeFile(&cutting);
        if (operation)
            operation->setHolding(true);
        if (cut) {
            ProgressWithoutCancel progress(shown);
            ProgressStage layingOut(&progress, 90, 100);
            wholeFile.streamReplaced();
            wholeFile.tellReadFormatChanged(&layingOut);
            wholeFile.commit();
        }
    }
    if (!cut) {
        removeDocument(&doc);
        window = nullptr;
        return false;
    }
    return true;
}

bool CMainFrame::saveDocument(CNorviaDoc* doc)
{
    if (!doc)
        return false;
    if (doc->GetPathName().empty())
        return saveDocumentAs(doc);
    if (!writeDocument(doc, pathOf(doc), pathOf(doc)))
        return false;
    refreshTitles(doc);
    recentFiles_.add(pathOf(doc));
    watchMappedFile(doc);
    return true;
}

bool CMainFrame::saveDocumentAs(CNorviaDoc* doc)
{
    if (!doc || !askSavePath)
        return false;
    const QString suggestion = doc->GetPathName().empty() ? documentTitle(doc) : pathOf(doc);
    const QString chosen = askSavePath(suggestion);
    if (chosen.isEmpty())
        return false;
    const QString path = normalPath(chosen);
    if (!writeDocument(doc, path, chosen))
        return false;
    doc->SetPathName(pathFromQString(path));
    refreshTitles(doc);
    recentFiles_.add(path);
    watchMappedFile(doc);
    return true;
}

bool CMainFrame::writeDocument(CNorviaDoc* doc, const QString& path, const QString& shownPath)
{
    // Bytes that the document's mapped file lost are never saved: the user says first what
    // becomes of them, and a reload leaves nothing to save. Another program's changes to the
    // file the document replaces are written over only when the user says so.
    const bool lost = doc->lostMappedBytes();
    if (lost && (!resolveLostBytes(doc) || !doc->IsModified()))
        return false;
    if (!lost && path == pathOf(doc) && doc->fileChangedOnDisk() && askReplaceChangedFile &&
        !askReplaceChangedFile(documentTitle(doc)))
        return false;
    FileError error = FileError::None;
    {
        const std::unique_ptr<Progress> progress = doc->beginProgress();
        error = doc->saveFile(pathFromQString(path), progress.get());
    }
    // Bytes lost while the save wrote stopped it.
    if (error == FileError::ReadFailed && doc->lostMappedBytes()) {
        resolveLostBytes(doc);
        return false;
    }
    if (error != FileError::None && error != FileError::Cancelled && showFileError)
        showFileError(shownPath, text(languageText(fileErrorKey(error))));
    if (error == FileError::None)
        keepBookmarks(doc);
    return error == FileError::None;
}

void CMainFrame::keepBookmarks(CNorviaDoc* doc)
{
    // The offsets are those of the file only while the document holds what the file holds.
    if (doc && !doc->IsModified() && !doc->GetPathName().empty())
        writeBookmarks(*store_, pathOf(doc), doc->bookmarks().all());
}

/// Asks whether to save a modified document; true when it may be closed.
static bool confirmClose(CMainFrame& frame, CNorviaDoc* doc)
{
    // An unmodified document needs no question, and without askSaveChanges a modified one may be
    // closed unasked.
    if (!doc->IsModified() || !frame.askSaveChanges)
        return true;
    switch (frame.askSaveChanges(frame.documentTitle(doc))) {
    // Yes allows closing only when the save succeeds. An untitled document is asked for a path
    // first, and cancelling that keeps it open too.
    case QMessageBox::Yes: return frame.saveDocument(doc);
    case QMessageBox::No: return true;
    default: return false;
    }
}

bool CMainFrame::saveAllModified()
{
    // Nothing is closed here. Documents saved before a cancel stay saved, and one answered with No
    // stays modified.
    for (CNorviaDoc* doc : documents()) {
        if (!confirmClose(*this, doc))
            return false;
    }
    return true;
}

bool CMainFrame::closeDocument(CNorviaDoc* doc)
{
    if (!doc || !confirmClose(*this, doc))
        return false;
    keepBookmarks(doc);
    removeDocument(doc);
    return true;
}

void CMainFrame::removeDocument(CNorviaDoc* doc)
{
    const auto it = std::find_if(documents_.begin(), documents_.end(),
                                 [doc](const auto& entry) { return entry->doc.get() == doc; });
    if (it == documents_.end())
        return;
    unwatchFileOf(doc);
    std::unique_ptr<OpenDocument> entry = std::move(*it);
    documents_.erase(it);
    for (QWidget* window : entry->windows) {
        workspace_->removeWindow(window);
        delete window;
    }
    updateCommandUI();
}

void CMainFrame::closeWindow(QWidget* window)
{
    CNorviaDoc* doc = documentOf(window);
    OpenDocument* entry = entryOf(doc);
    if (!entry)
        return;
    // One of several windows closes without a question, since the document stays open in the
    // others. Those are renumbered: of three, closing "name:2" turns "name:3" into "name:2".
    if (entry->windows.size() > 1) {
        entry->windows.removeAll(window);
        workspace_->removeWindow(window);
        delete window;
        refreshTitles(doc);
        updateCommandUI();
        return;
    }
    // The last window takes the document with it, so the user may be asked to save; a cancel
    // leaves the window open.
    closeDocument(doc);
}

} // namespace norvia
