// Files that another program changes while documents show them: the watch on mapped files,
// the messages about them, and Reload.

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QPushButton>

#include "document/norvia_doc.h"
#include "frame/main_frame.h"
#include "frame/path_names.h"
#include "language/language_table.h"

namespace norvia {

namespace {

QString text(const char* key) { return QString::fromStdU16String(languageText(key)); }

QString pathOf(const CNorviaDoc* doc) { return qStringFromPath(doc->GetPathName()); }

/// Keeps a flag set while it lives.
struct FlagWhile {
    // The destructor always clears the flag and does not restore an earlier value, so a caller
    // must have found the flag false before it makes one.
    explicit FlagWhile(bool& flag) : flag(flag) { flag = true; }
    ~FlagWhile() { flag = false; }
    // A copy would clear the flag when it died, while the first object still needs it set.
    FlagWhile(const FlagWhile&) = delete;
    FlagWhile& operator=(const FlagWhile&) = delete;
    bool& flag;
};

} // namespace

void CMainFrame::createDiskChangeWatch()
{
    // The frame owns the watcher as its parent. `watchMappedFile` and `unwatchFileOf` use it
    // without a null test, so it has to exist before they run.
    mappedFiles_ = new QFileSystemWatcher(this);
    connect(mappedFiles_, &QFileSystemWatcher::fileChanged, this, &CMainFrame::onWatchedFileChanged);

    askReplaceChangedFile = [this](const QString& title) {
        QString question = text("FILE_CHANGED_REPLACE");
        question.replace(QStringLiteral("%1"), title);
        return QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
               QMessageBox::Yes;
    };
    showFileChangedOnDisk = [this](const QString& title) {
        QString notice = text("FILE_CHANGED_NOTICE");
        notice.replace(QStringLiteral("%1"), title);
        QMessageBox box(QMessageBox::Information, windowTitle(), notice, QMessageBox::Ok, this);
        const QPushButton* reload = box.addButton(text("FILE_RELOAD"), QMessageBox::AcceptRole);
        box.setDefaultButton(QMessageBox::Ok);
        box.exec();
        return box.clickedButton() == reload;
    };
    askAboutLostBytes = [this](const QString& title, const MappedLoss& loss) {
        const bool cut = loss.change == MappedChange::Cut;
        QString message = text(cut ? "FILE_MAPPED_CUT" : "FILE_MAPPED_CHANGED");
        // The title goes in last: a file named "a%2.txt" would otherwise have its own "%2"
        // replaced by the byte count.
        message.replace(QStringLiteral("%2"), QString::number(loss.lostBytes));
        message.replace(QStringLiteral("%3"), QString::number(loss.exactBytes));
        message.replace(QStringLiteral("%1"), title);
        QMessageBox box(QMessageBox::Warning, windowTitle(), message, QMessageBox::Cancel, this);
        const QPushButton* keep = cut ? box.addButton(text("FILE_MAPPED_KEEP_EXACT"), QMessageBox::AcceptRole) : nullptr;
        QPushButton* reload = box.addButton(text("FILE_RELOAD"), QMessageBox::AcceptRole);
        box.setDefaultButton(reload);
        box.exec();
        // `keep` is null unless the file was cut; without the test it would equal a null
        // `clickedButton()`.
        if (keep && box.clickedButton() == keep)
            return LostBytesAnswer::KeepExact;
        return box.clickedButton() == reload ? LostBytesAnswer::Reload : LostBytesAnswer::Cancel;
    };
}

void CMainFrame::watchMappedFile(const CNorviaDoc* doc)
{
    // Opening, saving and reloading all come through here, so a path already watched is passed
    // over.
    const QString path = pathOf(doc);
    if (doc->readsMappedFile() && !path.isEmpty() && !mappedFiles_->files().contains(path))
        mappedFiles_->addPath(path);
}

void CMainFrame::unwatchFileOf(const CNorviaDoc* closing)
{
    // `removeDocument` calls this while the closing document is still listed, hence the test that
    // skips it. Another document on the same path keeps the watch.
    const QString path = pathOf(closing);
    for (const CNorviaDoc* doc : documents())
        if (doc != closing && pathOf(doc) == path)
            return;
    if (!path.isEmpty())
        mappedFiles_->removePath(path);
}

void CMainFrame::onWatchedFileChanged(const QString& path)
{
    // A file removed and made anew under the same name is watched again.
    if (QFileInfo::exists(path) && !mappedFiles_->files().contains(path))
        mappedFiles_->addPath(path);
    // The watch is renewed above even when a message is already showing. Returning here takes no
    // loss from a document, so a later check can still report it.
    if (tellingOfDiskChange_)
        return;
    // A message box runs its own event loop, in which the watcher can signal again; the flag keeps
    // a second message from opening over the first.
    const FlagWhile telling(tellingOfDiskChange_);
    // The path is compared first, so that losses of documents on other files are not taken without
    // being told.
    for (CNorviaDoc* doc : documents())
        if (pathOf(doc) == path && doc->takeUnreportedMappedLoss())
            resolveLostBytes(doc);
}

void CMainFrame::checkFilesOnDisk()
{
    if (tellingOfDiskChange_)
        return;
    const FlagWhile telling(tellingOfDiskChange_);
    for (CNorviaDoc* doc : documents()) {
        // Lost bytes come before a plain change, and a document gets at most one of the two
        // messages in a pass.
        if (doc->takeUnreportedMappedLoss())
            resolveLostBytes(doc);
        else if (doc->takeUnreportedDiskChange() && showFileChangedOnDisk && showFileChangedOnDisk(documentTitle(doc)))
            reloadDocument(doc);
    }
}

bool CMainFrame::resolveLostBytes(CNorviaDoc* doc)
{
    const MappedLoss loss = doc->mappedLoss();
    if (loss.change == MappedChange::None)
        return true;
    // Told now, it is not told again when the program comes back to the front.
    doc->takeUnreportedMappedLoss();
    // With no one to ask, the answer is Cancel: the bytes stay lost and `writeDocument` gives up
    // the save.
    switch (askAboutLostBytes ? askAboutLostBytes(documentTitle(doc), loss) : LostBytesAnswer::Cancel) {
    case LostBytesAnswer::KeepExact: doc->keepExactBytes(); break;
    case LostBytesAnswer::Reload: reloadDocument(doc); break;
    case LostBytesAnswer::Cancel: break;
    }
    refreshTitles(doc);
    updateCommandUI();
    // The document is asked again instead of trusting the answer, since a reload can fail or be
    // cancelled and leave the bytes lost.
    return !doc->lostMappedBytes();
}

bool CMainFrame::reloadDocument(CNorviaDoc* doc)
{
    if (!doc || doc->GetPathName().empty())
        return false;
    FileError error = FileError::None;
    {
        // The inner block ends the progress before an error message is shown.
        const std::unique_ptr<Progress> progress = doc->beginProgress();
        error = doc->reloadFile(progress.get());
    }
    if (error != FileError::None && error != FileError::Cancelled && showFileError)
        showFileError(pathOf(doc), text(fileErrorKey(error)));
    // This runs after a failed reload too; `watchMappedFile` itself checks whether the document
    // reads a mapped file.
    watchMappedFile(doc);
    refreshTitles(doc);
    updateCommandUI();
    return error == FileError::None;
}

} // namespace norvia
