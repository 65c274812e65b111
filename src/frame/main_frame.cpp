/*
 * Builds the main window and ties its parts together: the command bars, the tabbed workspace, the
 * window factory, the side panes and the settings store. Commands enter at executeCommand() and
 * are offered to a list of targets that runs from the focused pane to the application;
 * commandState() asks the same list whether a command is enabled. updateCommandUI() brings menus,
 * titles and the status bar up to date after a command, on a window change and on a timer.
 * Settings are read in the constructor and written in closeEvent(), before the user is asked about
 * unsaved documents.
 */
#include "frame/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include "document/norvia_doc.h"
#include "frame/command_bars.h"
#include "frame/document_panes.h"
#include "frame/document_window_factory.h"
#include "frame/editor_zoom.h"
#include "frame/path_names.h"
#include "frame/recent_file_list.h"
#include "frame/tab_workspace.h"
#include "language/language_table.h"

namespace norvia {

namespace {

constexpr int kIdleIntervalMs = 200;
const QString kLayoutSection = QStringLiteral("NormalLayout/state");
const QString kOpenPanesValue = QStringLiteral("NormalLayout/panes");

QString text(const std::u16string& s) { return QString::fromStdU16String(s); }

} // namespace

CMainFrame::CMainFrame(std::unique_ptr<QSettings> settings, DocumentWindowFactory& windows,
                       RecentFileList& recentFiles, QWidget* parent)
    : QMainWindow(parent), store_(std::move(settings)), factory_(windows), recentFiles_(recentFiles), codePageChooser_(this), progressSource_(this, [this](QObject* watched) {
          // The predicate is stored here but workspace_ is created further down, hence the null
          // test. Only widgets inside the workspace are held back; menus, bars and panes go on
          // painting during a long operation.
          auto* widget = qobject_cast<QWidget*>(watched);
          return widget && workspace_ && workspace_->isAncestorOf(widget);
      })
{
    setWindowTitle(text(languageText("APP_TITLE")));
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    // The style and palette the process started with, before any skin replaced them.
    static const QString startStyle = QApplication::style()->name();
    // Static locals are set once per process, so a second frame still receives the original
    // palette after the first has applied a skin.
    static const QPalette startPalette = QApplication::palette();
    platformStyle_ = startStyle;
    desktopPalette = startPalette;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());

    readSettings();
    // The documents folder is where the file dialogs start.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a documents folder, or with one that cannot be entered, the program's own folder
    // becomes the current directory.
    if (documents.isEmpty() || !QDir::setCurrent(documents))
        QDir::setCurrent(QCoreApplication::applicationDirPath());
    // The status bar comes before the command bars, so its callback has to cope with bars_ still
    // being null.
    createStatusBar();

    bars_ = new CommandBars(this);
    connect(bars_, &CommandBars::commandTriggered, this, [this](int id) { executeCommand(id); });
    connect(bars_, &CommandBars::menuAboutToShow, this, &CMainFrame::updateCommandUI);
    // The bars hold no document state of their own. They ask through these callbacks when they
    // need it, and the ones that use workspace_ must not be called before it exists.
    bars_->commandState = [this](int id) { return commandState(id); };
    bars_->recentFiles = [this] {
        QStringList shown;
        for (const QString& path : recentFiles_.entries())
            shown.append(RecentFileList::abbreviate(displayedPath(path)));
        return shown;
    };
    bars_->openRecent = [this](int index) {
        if (index < 0 || index >= recentFiles_.entries().size())
            return;
        // The path is copied out of the list, so it still names the same file if opening changes
        // the entries. A file that does not open leaves the list by its path, not by an index that
        // may have shifted.
        const QString path = recentFiles_.entries()[index];
        if (!openDocumentFile(path))
            recentFiles_.remove(path);
    };
    bars_->windowTitles = [this] {
        QStringList titles;
        for (QWidget* window : workspace_->windows())
            titles.append(workspace_->title(window));
        return titles;
    };
    // Gives -1 when no window is active.
    bars_->activeWindowIndex = [this] { return int(workspace_->windows().indexOf(workspace_->activeWindow())); };
    bars_->activateWindowAt = [this](int index) {
        const QList<QWidget*> all = workspace_->windows();
        // The index comes from a list of titles fetched earlier, so it is tested against the
        // windows open now.
        if (index >= 0 && index < all.size())
            workspace_->setActiveWindow(all[index]);
    };
    bars_->loadBars(*store_);
    bars_->loadShortcuts(*store_);

    workspace_ = new TabWorkspace(this);
    setCentralWidget(workspace_);
    connectWorkspace();

    applySkin();
    // restoreState() places bars that exist by then and finds them by object name, so it follows
    // loadBars(). On a first start there is no saved state and the default arrangement stays.
    if (store_->contains(kLayoutSection))
        restoreState(store_->value(kLayoutSection).toByteArray());

    addCommands();
    addViewCommands();
    addWindowCommands();

    // The questions to the user are callables held in members, so other code asks without knowing
    // the dialog, and they can be exchanged. This one returns the number of the QMessageBox button
    // pressed: Yes, No or Cancel.
    askSaveChanges = [this](const QString& title) {
        QString question = text(languageText("DOC_SAVE_CHANGES"));
        question.replace(QStringLiteral("%1"), title);
        return int(QMessageBox::question(this, windowTitle(), question,
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                         QMessageBox::Yes));
    };
    // An empty string means that the user gave up. A name typed without a suffix gets "txt":
    // "notes" becomes "notes.txt".
    askSavePath = [this](const QString& suggestion) {
        QFileDialog dialog(this, QString(), suggestion, text(languageText("OPEN_ALL_FILES")) + QStringLiteral(" (*)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                       : QString();
    };
    showFileError = [this](const QString& path, const QString& message) {
        QMessageBox::warning(this, windowTitle(), displayedPath(path) + QStringLiteral("\n\n") + message);
    };
    askCreateMissingFile = [this](const QString& path) {
        QString question = text(languageText("FILE_CREATE_MISSING"));
        question.replace(QStringLiteral("%1"), displayedPath(path));
        return QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    };
    askRecover = [this](const QString& question) {
        QMessageBox box(QMessageBox::Question, windowTitle(), question, QMessageBox::NoButton, this);
        QPushButton* recover = box.addButton(text(languageText("RECOVERY_RECOVER")), QMessageBox::AcceptRole);
        QPushButton* discard = box.addButton(text(languageText("RECOVERY_DISCARD")), QMessageBox::DestructiveRole);
        box.addButton(text(languageText("RECOVERY_KEEP")), QMessageBox::RejectRole);
        box.setDefaultButton(recover);
        box.exec();
        // Whatever is not a click on Recover or Discard counts as Keep, closing the box with
        // Escape included, so recovery data is discarded only on an explicit answer.
        return box.clickedButton() == recover   ? RecoveryAnswer::Recover
               : box.clickedButton() == discard ? RecoveryAnswer::Discard
                                                : RecoveryAnswer::Keep;
    };
    createDiskChangeWatch();
    openUrl = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
    runDialog = [](QDialog& dialog) { return dialog.exec() == QDialog::Accepted; };

    // The timer starts last, because its handler uses the bars, the workspace and the status bar
    // panes. The direct call after it fills them at once and not 200 ms later.
    idleTimer_ = new QTimer(this);
    connect(idleTimer_, &QTimer::timeout, this, &CMainFrame::updateCommandUI);
    idleTimer_->start(kIdleIntervalMs);
    updateCommandUI();
}

// Writes no settings; a frame destroyed without a close event leaves the store as it was.
CMainFrame::~CMainFrame()
{
    // The application's focus changes would reach this frame until QObject's destructor,
    // after its members are gone (closing the window changes the focus).
    disconnect(qApp, nullptr, this, nullptr);
    // Windows go before their documents: views unregister from the document they show.
    for (auto& entry : documents_)
        for (QWidget* window : entry->windows)
            delete window;
    documents_.clear();
}

void CMainFrame::readSettings()
{
    settings_ = readFrameSettings(*store_);
    QFont font;
    // A description that QFont cannot parse is ignored, and the factory keeps the font it has.
    if (!settings_.font.isEmpty() && font.fromString(settings_.font))
        factory_.setEditorFont(font);
    // This must follow the font, because the permitted zoom depends on its size: with a 12 point
    // font a stored zoom of 100 becomes 60, which shows 72 points. The corrected number is also
    // what writeSettings() stores later.
    settings_.zoom = EditorZoom::held(factory_.editorFont(), settings_.zoom);
    if (settings_.zoom != 0) {
        // The unzoomed font is kept aside before the factory receives the enlarged one. Later
        // zooming has to start from it, or each step would add to a size already zoomed.
        chosenFont_ = factory_.editorFont();
        factory_.setEditorFont(EditorZoom::zoomedFont(chosenFont_, settings_.zoom));
    }
    if (settings_.lineNumbers)
        factory_.setLineNumbers(true);
    factory_.setDefaultEditFormat(settings_.defaultEditFormat);
    factory_.setColourScheme(colourScheme());
}

// Runs while documents and panes still exist, since the open panes and the session are taken from
// the live window.
void CMainFrame::writeSettings()
{
    bars_->saveBars(*store_);
    bars_->saveShortcuts(*store_);
    store_->setValue(kLayoutSection, saveState());
    QStringList openPanes;
    for (const auto& [pane, id] : {std::pair{helpPane_, ID_PANE_HELP}, std::pair{charInfoPane_, ID_PANE_CHARINFO},
                                   std::pair{inspectorPane_, ID_PANE_INSPECTOR}, std::pair{bookmarksPane_, ID_PANE_BOOKMARKS}})
        if (pane && !pane->isHidden())
            openPanes << QString::number(id);
    store_->setValue(kOpenPanesValue, openPanes.join(QLatin1Char(',')));
    // Zoom and font are stored separately. If the zoomed font were saved, a 10 point font at zoom
    // 3 would be stored as 13 and come back at the next start as 16.
    settings_.font = chosenEditorFont().toString();
    writeFrameSettings(*store_, settings_);
    writeSession();
    // Writes the values out now, without waiting for QSettings to do so later.
    store_->sync();
}

void CMainFrame::createStatusBar()
{
    QStatusBar* bar = statusBar();
    positionPane_ = new QLabel(bar);
    positionPane_->setObjectName(QStringLiteral("pane133"));
    caretPane_ = new QLabel(bar);
    caretPane_->setObjectName(QStringLiteral("paneCaret"));
    overwritePane_ = new QLabel(bar);
    overwritePane_->setObjectName(QStringLiteral("paneOvr"));
    overwritePane_->setAlignment(Qt::AlignCenter);
    // Reserves the width of "OVR" plus 12 pixels, so that a shorter text does not narrow the pane
    // and shift its neighbours.
    overwritePane_->setMinimumWidth(overwritePane_->fontMetrics().horizontalAdvance(QStringLiteral("OVR")) + 12);
    bar->addPermanentWidget(caretPane_);
    bar->addPermanentWidget(positionPane_);
    // The submenu is looked up when it is wanted, not here, because bars_ is created after the
    // status bar.
    documentPanes_ = new DocumentPanes(bar, [this] { return bars_ ? bars_->submenu(QStringLiteral("FORMAT_READ")) : nullptr; });
    bar->addPermanentWidget(overwritePane_);
}

void CMainFrame::connectWorkspace()
{
    connect(workspace_, &TabWorkspace::closeRequested, this, &CMainFrame::closeWindow);
    connect(workspace_, &TabWorkspace::activeWindowChanged, this, [this](QWidget* window) {
        // The window is null when none is left active; the commands and panes are refreshed in
        // that case too.
        if (window)
            factory_.focusWindow(window);
        updateCommandUI();
    });
    // This and the next connection have the application as sender, which outlives the frame; the
    // destructor cuts them first.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Files may have been changed by other programs while this one was in the background, so
        // they are checked on return.
        if (state == Qt::ApplicationActive)
            checkFilesOnDisk();
    });
}

// Climbs from the focused widget through its parents until it meets a document window. Focus in a
// pane or a bar meets none and a null widget ends the loop at once, so the active document stays
// the same while the user works elsewhere.
void CMainFrame::onFocusChanged(QWidget* now)
{
    const QList<QWidget*> windows = workspace_->windows();
    for (QWidget* widget = now; widget; widget = widget->parentWidget()) {
        if (windows.contains(widget)) {
            workspace_->setActiveWindow(widget);
            return;
        }
    }
}

bool CMainFrame::executeCommand(int id)
{
    // The state is asked anew here, so a shortcut or a call from code cannot run a command that is
    // disabled at this moment, even if the menus were last refreshed earlier.
    if (!commandState(id).enabled)
        return false;
    // A filter that returns true has dealt with the command, and none of the targets below sees
    // it.
    if (commandFilter && commandFilter(id)) {
        updateCommandUI();
        return true;
    }
    QWidget* window = activeDocumentWindow();
    // This list must match the one in commandState(), or a command could be enabled by a target
    // that is then not offered it. Without a document window the view and the child frame are
    // null.
    const bool done = routeCommand({focusedPaneTarget(), window ? factory_.activeView(window) : nullptr,
                                    activeDocument(), window ? factory_.childFrameTarget(window) : nullptr, this,
                                    afterFrameTarget_, appTarget_},
                                   id);
    // The command may have closed or switched the window, so everything shown is computed again,
    // whether or not a target took it.
    updateCommandUI();
    return done;
}

CCmdUI CMainFrame::commandState(int id)
{
    QWidget* window = activeDocumentWindow();
    return routeUpdate({focusedPaneTarget(), window ? factory_.activeView(window) : nullptr, activeDocument(),
                        window ? factory_.childFrameTarget(window) : nullptr, this, afterFrameTarget_,
                        appTarget_},
                       id);
}

void CMainFrame::updateCommandUI()
{
    // The first calls can come while the constructor is still connecting its parts.
    if (!bars_ || !workspace_)
        return;
    bars_->updateActions([this](int id) { return commandState(id); });
    refreshModifiedTitles();
    checkJournals();
    QWidget* window = activeDocumentWindow();
    const QString position = window ? factory_.positionText(window) : QString();
    positionPane_->setText(position);
    // An empty text hides the pane, so it takes no room in the status bar.
    positionPane_->setVisible(!position.isEmpty());
    const QString caret = window ? factory_.caretText(window) : QString();
    caretPane_->setText(caret);
    caretPane_->setVisible(!caret.isEmpty());
    documentPanes_->show(activeDocument());
    overwritePane_->setText(text(languageText(factory_.overwriteMode() ? "STATUS_OVERWRITE" : "STATUS_INSERT")));
}

// Has two modes. Normally the chosen item runs and the result is 0. With returnCommand nothing
// runs, and the caller gets the id of the chosen item, or 0 when the menu is dismissed or unknown.
int CMainFrame::showContextMenu(QWidget* owner, int menuId, int x, int y, bool returnCommand)
{
    QMenu* menu = bars_->contextMenu(menuId);
    if (!menu)
        return 0;
    QPoint at(x, y);
    // A negative coordinate, such as -1 for a menu opened without the mouse, puts the menu at the
    // owner's top left corner. Other coordinates are taken as screen positions.
    if ((x < 0 || y < 0) && owner)
        at = owner->mapToGlobal(QPoint(0, 0));
    if (!returnCommand) {
        updateCommandUI();
        menu->exec(at);
        return 0;
    }
    // Every item enabled, nothing run: a copy of the menu whose items only carry their ids.
    QMenu copy(owner ? owner : this);
    for (QAction* item : menu->actions()) {
        if (item->isSeparator()) {
            copy.addSeparator();
            continue;
        }
        QAction* entry = copy.addAction(item->text());
        // The id travels in the action's data. The copy has no link to the original action, so
        // choosing it triggers no command.
        entry->setData(item->data());
        entry->setStatusTip(item->statusTip());
    }
    QAction* chosen = copy.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}

CCmdTarget* CMainFrame::focusedPaneTarget() const
{
    const QWidget* focus = QApplication::focusWidget();
    for (QDockWidget* pane : {charInfoPane_, helpPane_, inspectorPane_, bookmarksPane_}) {
        // The pane's content becomes the first command target while the focus is inside it, so
        // commands reach the pane before the document. The cast gives null for content that is not
        // a command target.
        if (pane && focus && pane->isAncestorOf(focus))
            return dynamic_cast<CCmdTarget*>(pane->widget());
    }
    return nullptr;
}

ActiveEditorView* CMainFrame::activeEditorView()
{
    QWidget* window = activeDocumentWindow();
    return window ? factory_.activeEditorView(window) : nullptr;
}

bool CMainFrame::handOff(quint32 type, const QString& name)
{
    // Only type 0 is understood, with the name as the document to open. The result is true when a
    // document came of it.
    if (type != 0)
        return false;
    return openNamedDocumentFile(name) != nullptr;
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window is also shown again after being hidden; without this flag a pane that the user has
    // closed since would reappear.
    if (panesRestored_)
        return;
    // The panes that were open when the program last closed come back where they were.
    panesRestored_ = true;
    const QStringList open = store_->value(kOpenPanesValue).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The stored text is not relied on: an id that names none of the four panes is passed over,
    // and text that is no number reads as 0 and matches none.
    for (const QString& id : open)
        if (id.toInt() == ID_PANE_HELP || id.toInt() == ID_PANE_CHARINFO || id.toInt() == ID_PANE_INSPECTOR ||
            id.toInt() == ID_PANE_BOOKMARKS)
            showPane(id.toInt());
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The settings are written even when the user then cancels a save prompt.
    writeSettings();
    // Cancelling a prompt keeps the window and all its documents open, so nothing may be removed
    // before this point.
    if (!saveAllModified()) {
        event->ignore();
        return;
    }
    for (CNorviaDoc* doc : documents()) {
        // Bookmarks are taken from the document first, since removeDocument() ends its stay in the
        // frame.
        keepBookmarks(doc);
        removeDocument(doc);
    }
    event->accept();
}

} // namespace norvia
