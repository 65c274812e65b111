// The recovery of unsaved changes: each document's journal, and the offer of the journals a
// run that did not end cleanly left.

#include <QDateTime>
#include <QMessageBox>
#include <QPushButton>

#include <sys/stat.h>
#include <unistd.h>

#include "document/journal_replay.h"
#include "frame/main_frame.h"
#include "frame/path_names.h"
#include "language/language_table.h"

namespace norvia {

namespace {

QString text(const char* key) { return QString::fromStdU16String(languageText(key)); }

/// The message key of what went wrong in a recovery ("" when it went well).
const char* recoveryProblemKey(RecoveryOutcome outcome)
{
    switch (outcome) {
    case RecoveryOutcome::Replayed:
    case RecoveryOutcome::ReplayedFromJournal: return "";
    case RecoveryOutcome::FileChanged: return "RECOVERY_FILE_CHANGED";
    case RecoveryOutcome::DoesNotMatch: return "RECOVERY_DOES_NOT_MATCH";
    case RecoveryOutcome::TooLarge: return "RECOVERY_TOO_LARGE";
    case RecoveryOutcome::Unreadable: return "RECOVERY_UNREADABLE";
    }
    return "";
}

QString journalName(const JournalContents& contents)
{
    return contents.identity.path.empty() ? text("RECOVERY_UNTITLED") : displayedPath(qStringFromPath(contents.identity.path));
}

} // namespace

void CMainFrame::journalDocument(OpenDocument& entry)
{
    if (recoveryFolder.empty())
        return;
    RecoveryJournal::Options options;
    options.folder = recoveryFolder;
    CNorviaDoc* doc = entry.doc.get();
    // Told in the middle of an edit: the message shows once the edit is over.
    options.stopped = [this, doc](RecoveryJournal::Problem problem) {
        const QString title = documentTitle(doc);
        const char* key = problem == RecoveryJournal::Problem::TooLarge ? "RECOVERY_TOO_LARGE_NOW" : "RECOVERY_OFF";
        QMetaObject::invokeMethod(
            this,
            [this, title, key] {
                if (showFileError)
                    showFileError(title, text(key));
            },
            Qt::QueuedConnection);
    };
    entry.journal = std::make_unique<RecoveryJournal>(*doc, std::move(options));
}

void CMainFrame::checkJournals()
{
    for (const auto& entry : documents_)
        if (entry->journal)
            entry->journal->checkProblem();
}

void CMainFrame::offerRecovery()
{
    if (recoveryFolder.empty())
        return;
    struct stat st {};
    if (::lstat(recoveryFolder.c_str(), &st) == 0 && !makePrivateFolder(recoveryFolder)) {
        // Journals others may have written or read are not trusted.
        if (showFileError)
            showFileError(qStringFromPath(recoveryFolder), text("RECOVERY_NOT_PRIVATE"));
        return;
    }
    for (const LeftJournal& left : leftJournals(recoveryFolder)) {
        if (left.notPrivate) {
            if (showFileError)
                showFileError(qStringFromPath(left.file), text("RECOVERY_NOT_PRIVATE"));
            continue;
        }
        const JournalContents& contents = left.contents;
        if (contents.tooLarge) {
            // It can never be recovered: the user hears so once.
            if (showFileError)
                showFileError(journalName(contents), text("RECOVERY_TOO_LARGE"));
            ::unlink(left.file.c_str());
            continue;
        }
        if (!contents.readable || contents.entries.empty()) {
            // Nothing to offer: a journal begun and not yet written to, or no journal at all.
            if (!contents.readable && showFileError)
                showFileError(qStringFromPath(left.file), text("RECOVERY_UNREADABLE"));
            ::unlink(left.file.c_str());
            continue;
        }
        QString question = text("RECOVERY_ASK");
        question.replace(QStringLiteral("%1"), journalName(contents));
        question.replace(QStringLiteral("%2"), QString::number(contents.entries.size()));
        question.replace(QStringLiteral("%3"), QLocale().toString(QDateTime::fromMSecsSinceEpoch(contents.lastNs / 1000000), QLocale::ShortFormat));
        switch (askRecover ? askRecover(question) : RecoveryAnswer::Keep) {
        case RecoveryAnswer::Recover: recoverJournal(left); break;
        case RecoveryAnswer::Discard: ::unlink(left.file.c_str()); break;
        case RecoveryAnswer::Keep: break;
        }
    }
}

void CMainFrame::recoverJournal(const LeftJournal& left)
{
    const JournalContents& contents = left.contents;
    const QString name = journalName(contents);
    CNorviaDoc* doc = contents.identity.path.empty() ? newDocument() : openDocumentFile(qStringFromPath(contents.identity.path));
    if (!doc)
        return; // the file could not be opened: its message was shown, the journal is kept
    const RecoveryResult result = replayJournal(*doc, contents);
    if (const char* key = recoveryProblemKey(result.outcome); *key) {
        if (showFileError)
            showFileError(name, text(key));
        return;
    }
    ::unlink(left.file.c_str());
    if (contents.lost > 0 && showFileError) {
        QString lost = text("RECOVERY_LOST");
        lost.replace(QStringLiteral("%1"), QString::number(contents.lost));
        showFileError(name, lost);
    }
    refreshTitles(doc);
    updateCommandUI();
}

} // namespace norvia
