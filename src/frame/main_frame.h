#pragma once

#include <QFont>
#include <QList>
#include <QMainWindow>
#include <QPalette>

#include <functional>
#include <memory>
#include <vector>

#include "document/active_view.h"
#include "document/norvia_doc.h"
#include "document/recovery_journal.h"
#include "frame/code_page_dlg.h"
#include "frame/frame_settings.h"
#include "frame/long_operation.h"
#include "framework/command_target.h"
#include "view/colour_scheme.h"

class QDockWidget;
class QFileSystemWatcher;
class QLabel;
class QSettings;
class QTimer;

namespace norvia {

class CommandBars;
class DocumentPanes;
class DocumentWindowFactory;
class RecentFileList;
class TabWorkspace;
struct LeftJournal;

/// What to do with the changes a run that did not end cleanly left.
enum class RecoveryAnswer {
    Recover, ///< open the file and make the changes again
    Discard, ///< remove the journal
    Keep     ///< ask again at the next start
};

/// The main window: menus, the "Standard" toolbar, the status bar, the tabbed workspace of
/// document windows, the two docking panes, and the documents themselves. It reads its
/// settings when it is created and writes them at every close request, before it asks to
/// save modified documents.
///
/// Commands route along: the content of a docking pane that has the focus (when it handles
/// commands), the active view, its document, the document window, this frame, the target
/// after the frame (the find commands), then the application.
class CMainFrame : public QMainWindow, public CCmdTarget, public ActiveViewSource {
    Q_OBJECT
public:
    /// `settings` is the store of the settings; `windows` makes the document windows;
    /// `recentFiles` is the application's list, which the frame keeps up to date.
    CMainFrame(std::unique_ptr<QSettings> settings, DocumentWindowFactory& windows, RecentFileList& recentFiles,
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    // ---- settings in memory ----
    FrameSettings& settings() { return settings_; }
    /// The editor font that Format > Font chose (or the default one), before any zoom.
    QFont chosenEditorFont() const;
    /// Zooms every view in (steps > 0) or out by so many steps of View > Zoom.
    void zoomBy(int steps);
    ReadFormat defaultReadFormat() const { return settings_.defaultReadFormat; }
    uint32_t defaultReadFormatCodePage() const { return settings_.defaultReadFormatCodePage; }
    EditFormat defaultEditFormat() const { return settings_.defaultEditFormat; }
    bool useSkin() const { return settings_.useSkin; }
    /// The colours of the views and of the skin: the choice of Preferences on this desktop.
    ColourScheme colourScheme() const;
    /// The desktop's palette as the program found it, before any skin replaced it: the frame's
    /// palette without the skin, and what "Follow the desktop" follows.
    QPalette desktopPalette;
    /// Writes every setting, the bars, the shortcuts and the docking layout (with the panes
    /// that are open, which come back when the frame is first shown) to the store.
    void writeSettings();

    // ---- documents ----
    /// A new empty document in a new window ("Untitled1", ...).
    CNorviaDoc* newDocument();
    /// Opens `path`; a document already open on the same file is activated instead. A file
    /// that cannot be opened gives one message and opens nothing (nullptr).
    CNorviaDoc* openDocumentFile(const QString& path);
    /// Opens `path` named on the command line or handed over by a later start: as
    /// openDocumentFile, except that a file that does not exist, in a folder that does, is
    /// offered to be created: a new empty document that saves under that name (nullptr when
    /// the user declines).
    CNorviaDoc* openNamedDocumentFile(const QString& path);
    /// A file of more than this many bytes opens with its first screen shown while the whole
    /// file is cut and laid out; so does one of more than a first screen that the default
    /// edit format lays out in a pass over its text.
    void setFirstScreenFrom(std::size_t bytes) { firstScreenFrom_ = bytes; }
    /// Files of at least this many bytes are mapped into memory when they are opened.
    void setMapFilesFrom(std::size_t bytes) { mapFilesFrom_ = bytes; }
    /// Saves `doc` under its path, or asks for one; false when cancelled or failed.
    bool saveDocument(CNorviaDoc* doc);
    /// Tells, once per change, of every open document whose file another program changed
    /// (when the program comes back to the front), and offers to reload it; a document that
    /// shows bytes its mapped file lost is told of first (resolveLostBytes()).
    void checkFilesOnDisk();
    /// Reads `doc`'s file again (CNorviaDoc::reloadFile) on a long operation; a failure gives
    /// one message. False when failed or cancelled.
    bool reloadDocument(CNorviaDoc* doc);
    /// What the user chose about bytes that a document's mapped file lost.
    enum class LostBytesAnswer {
        Cancel,
        KeepExact,
        Reload,
    };
    /// Tells of the bytes `doc` shows that its mapped file lost, and does what the user
    /// chooses: keep only the exact bytes, reload, or nothing. True when the document then
    /// shows no lost bytes.
    bool resolveLostBytes(CNorviaDoc* doc);
    bool saveDocumentAs(CNorviaDoc* doc);
    /// Closes every window of `doc` after asking to save it when modified; false when the
    /// user cancelled.
    bool closeDocument(CNorviaDoc* doc);
    /// Asks to save each modified document in turn; false as soon as one is cancelled.
    bool saveAllModified();
    std::vector<CNorviaDoc*> documents() const;
    CNorviaDoc* activeDocument() const;
    QWidget* activeDocumentWindow() const;
    /// The document a window shows.
    CNorviaDoc* documentOf(QWidget* window) const;
    /// The title of a document: its file name or "Untitled" and a number.
    QString documentTitle(const CNorviaDoc* doc) const;
    /// A file has just been opened into a new document, shown in `window`.
    std::function<void(CNorviaDoc& doc, QWidget* window)> documentOpened;
    /// The code page dialog the documents ask for a code page.
    CodePageChooser& codePageChooser() { return codePageChooser_; }
    /// A file name from a second start of the program: type 0 opens `name` and answers true;
    /// any other type answers false.
    bool handOff(quint32 type, const QString& name);

    // ---- commands ----
    CommandBars& commandBars() { return *bars_; }
    TabWorkspace& workspace() { return *workspace_; }
    /// The command target between this frame and the application (the find commands), or null.
    void setTargetAfterFrame(CCmdTarget* target) { afterFrameTarget_ = target; }
    /// The command target at the end of the chain (the application), or null.
    void setApplicationTarget(CCmdTarget* target) { appTarget_ = target; }
    /// Routes `id` along the chain (a focused pane's content first when it handles commands);
    /// runs it only when its update handler enables it, and offers it to commandFilter first.
    bool executeCommand(int id);
    /// Sees every enabled command before the chain does; answers true when it took the
    /// command (ran it, or ran it its own way, or let the user cancel it).
    std::function<bool(int id)> commandFilter;
    /// The state of `id`'s items as the chain reports it.
    CCmdUI commandState(int id);
    /// Brings every action and the status bar panes up to date (before a menu shows, on idle).
    void updateCommandUI();
    /// Shows context menu `menuId` at the screen point (x, y) for `owner` (a negative
    /// coordinate: the owner's top-left corner). With `returnCommand`, every item is enabled
    /// and the chosen id is returned without running it; otherwise the choice runs and 0 is
    /// returned.
    int showContextMenu(QWidget* owner, int menuId, int x, int y, bool returnCommand);

    ActiveEditorView* activeEditorView() override;

    // ---- panes and look ----
    /// Shows the docking pane `paneId` (ID_PANE_HELP, ID_PANE_CHARINFO, ID_PANE_INSPECTOR or
    /// ID_PANE_BOOKMARKS), creating it docked on the right, 385 pixels wide, the panes sharing
    /// one place as tabs (the data inspector and the bookmarks beside the character
    /// information when it is open).
    void showPane(int paneId);
    QDockWidget* helpPane() const { return helpPane_; }
    QDockWidget* charInfoPane() const { return charInfoPane_; }
    QDockWidget* inspectorPane() const { return inspectorPane_; }
    QDockWidget* bookmarksPane() const { return bookmarksPane_; }
    /// Makes the content of a pane when it is first created (the help view, the character
    /// information view); without it the pane stays empty.
    std::function<QWidget*(int paneId, QWidget* parent)> paneContentFactory;
    /// The skin and its palette in the colour scheme, or the desktop's style and palette.
    void applySkin();
    QLabel* positionPane() const { return positionPane_; }
    QLabel* caretPane() const { return caretPane_; }
    QLabel* overwritePane() const { return overwritePane_; }
    /// The panes of the active document's reading and line breaks.
    DocumentPanes& documentPanes() const { return *documentPanes_; }

    // ---- what the user is asked; replaceable so that tests need no modal dialogs ----
    /// Save changes to `title`? Answers QMessageBox::Yes, No or Cancel.
    std::function<int(const QString& title)> askSaveChanges;
    /// A path to save to, or empty when cancelled.
    std::function<QString(const QString& suggestion)> askSavePath;
    /// One message about a file that could not be opened or saved, or about a document (named
    /// by its title) that a command could not change.
    std::function<void(const QString& path, const QString& message)> showFileError;
    /// Replace `title`'s file, which another program changed, with the document? True: save.
    std::function<bool(const QString& title)> askReplaceChangedFile;
    /// Tells that another program changed `title`'s file and offers to reload it. True: reload.
    std::function<bool(const QString& title)> showFileChangedOnDisk;
    /// Tells what `title`'s mapped file lost (`loss`) and asks what to do; KeepExact is
    /// offered for a file cut short only.
    std::function<LostBytesAnswer(const QString& title, const MappedLoss& loss)> askAboutLostBytes;
    /// `path` does not exist: create it (as a new document saved under that name)? True: yes.
    std::function<bool(const QString& path)> askCreateMissingFile;
    /// Opens a web address in the desktop's browser.
    std::function<void(const QString& url)> openUrl;
    /// Runs a modal dialog; true when it ended with OK.
    std::function<bool(QDialog& dialog)> runDialog;
    /// Offers the changes a run that did not end cleanly left (`question` describes them).
    std::function<RecoveryAnswer(const QString& question)> askRecover;

    // ---- recovery of unsaved changes ----
    /// The folder of the recovery journals (none: the changes are not journaled).
    std::string recoveryFolder = norvia::recoveryFolder();
    /// Offers every journal a run that did not end cleanly left, one after the other.
    void offerRecovery();

    // ---- the session ----
    /// Opens again the files that were open at the last close (when Preferences asks for it),
    /// in their tab groups, with their read formats and each window as it was; the files that
    /// are gone are named in one message.
    void restoreSession();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    /// A document and its windows, in the order they were opened.
    struct OpenDocument {
        std::unique_ptr<CNorviaDoc> doc;
        /// Destroyed before the document, which ends and removes the journal.
        std::unique_ptr<RecoveryJournal> journal;
        QList<QWidget*> windows;
        int untitledNumber = 0;     ///< for a document without a path
        bool shownModified = false; ///< whether the tabs show the document as modified
    };

    void readSettings();
    /// Keeps the open files and their windows in the settings (or nothing, when the session
    /// is not restored).
    void writeSession();
    /// Opens `path` as openDocumentFile does, reading it in `reading`.
    CNorviaDoc* openFileReading(const QString& path, const ReadFormatDefaults& reading);
    /// Journals the changes of the document of `entry` from now on.
    void journalDocument(OpenDocument& entry);
    /// Tells of a journal that could not be written since, without waiting for the next edit.
    void checkJournals();
    /// Makes the changes of `left` again onto its file, opened; tells what went wrong.
    void recoverJournal(const LeftJournal& left);
    void createStatusBar();
    void addCommands();
    void addWindowCommands();
    void connectWorkspace();
    QWidget* addDocumentWindow(OpenDocument& entry);
    /// A new empty document in a new window, under `path` (bytes; empty: "Untitled" and
    /// the next number).
    CNorviaDoc* addNewDocument(const std::string& path);
    /// Activates the document open on the file `normal` names (a normalPath), if any.
    CNorviaDoc* activateOpenDocument(const QString& normal);
    /// Opens the window of a document that holds the first screen of its file only and shows
    /// it while the whole file is cut on `shown`; then lays the views out again. False, the
    /// document closed, when the cut was cancelled.
    bool showFirstScreenWhileCutting(OpenDocument& opened, Progress* shown, QWidget*& window);
    /// Writes `doc` to `path` on a long operation that Escape cancels (the file then stays as
    /// it was); a failure gives one message naming `shownPath`. False when failed or cancelled.
    bool writeDocument(CNorviaDoc* doc, const QString& path, const QString& shownPath);
    void closeWindow(QWidget* window);
    void removeDocument(CNorviaDoc* doc);
    /// Keeps the document's bookmarks in the settings for its file, while it holds what the
    /// file holds (after a save, or at its close unmodified).
    void keepBookmarks(CNorviaDoc* doc);
    /// Watches the file that `doc`'s bytes are mapped from, so that a change of it is told
    /// of at once (nothing for a document that reads no mapped file).
    void watchMappedFile(const CNorviaDoc* doc);
    /// Stops watching the file of `closing` when no other document has it.
    void unwatchFileOf(const CNorviaDoc* closing);
    /// Makes the watch on mapped files and the questions about files changed on disk.
    void createDiskChangeWatch();
    /// Another program changed or removed the file at `path`.
    void onWatchedFileChanged(const QString& path);
    /// The window titles and tab captions of `doc`'s windows; a tab of a modified document
    /// says so.
    void refreshTitles(const CNorviaDoc* doc);
    /// Refreshes the titles of the documents whose modified flag changed since they were shown.
    void refreshModifiedTitles();
    void onFocusChanged(QWidget* now);
    void onFormatFont();
    /// Shows the views in the chosen font at `zoom` (held to the bounds) and keeps the zoom.
    void setZoom(int zoom);
    void addViewCommands();
    void onPreferences();
    OpenDocument* entryOf(const CNorviaDoc* doc) const;
    /// The content of the docking pane that holds the keyboard focus when it handles
    /// commands (it comes first in the routing chain), else null.
    CCmdTarget* focusedPaneTarget() const;

    std::unique_ptr<QSettings> store_;
    DocumentWindowFactory& factory_;
    RecentFileList& recentFiles_;
    FrameSettings settings_;
    /// While the views are zoomed: the editor font before the zoom, which the "font" value
    /// stores (without a zoom the views show that font itself).
    QFont chosenFont_;
    DialogCodePageChooser codePageChooser_;
    /// Long commands of the documents; the document windows wait while one runs.
    LongOperationSource progressSource_;
    std::size_t firstScreenFrom_ = CNorviaDoc::kFirstScreenFrom;
    std::size_t mapFilesFrom_ = CNorviaDoc::kMapFilesFrom;
    CCmdTarget* afterFrameTarget_ = nullptr;
    CCmdTarget* appTarget_ = nullptr;

    CommandBars* bars_ = nullptr;
    TabWorkspace* workspace_ = nullptr;
    QLabel* positionPane_ = nullptr;
    QLabel* caretPane_ = nullptr;
    QLabel* overwritePane_ = nullptr;
    DocumentPanes* documentPanes_ = nullptr;
    QDockWidget* helpPane_ = nullptr;
    QDockWidget* charInfoPane_ = nullptr;
    QDockWidget* inspectorPane_ = nullptr;
    QDockWidget* bookmarksPane_ = nullptr;
    QTimer* idleTimer_ = nullptr;
    /// The files that documents' bytes are mapped from.
    QFileSystemWatcher* mappedFiles_ = nullptr;
    /// While the user is told of a change of a file: changes found meanwhile wait.
    bool tellingOfDiskChange_ = false;
    QString platformStyle_;
    bool panesRestored_ = false;

    std::vector<std::unique_ptr<OpenDocument>> documents_;
    int untitledCount_ = 0;
};

} // namespace norvia
