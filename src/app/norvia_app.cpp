#include "app/norvia_app.h"

#include "app/encoding_insight.h"
#include "app/pane_contents.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "editing/find/find_controller.h"
#include "frame/about_dlg.h"
#include "frame/frame_settings.h"
#include "frame/main_frame.h"
#include "frame/path_names.h"
#include "language/language_loading.h"
#include "language/language_table.h"

namespace norvia {

namespace {
QString text(const std::u16string& s) { return QString::fromStdU16String(s); }
} // namespace

CNorviaApp::CNorviaApp()
{
    addCommands();
    askOpenPath = [this](const QString& folder) {
        return QFileDialog::getOpenFileName(mainFrame_.get(), QString(), folder,
                                            text(languageText("OPEN_ALL_FILES")) + QStringLiteral(" (*)"));
    };
}

CNorviaApp::~CNorviaApp()
{
    // The frame still sends events while it is destroyed (its children are removed), and
    // their handlers ask for the frame's active document: for them the frame is gone from
    // the first step (reset clears the pointer before it deletes).
    mainFrame_.reset();
}

bool CNorviaApp::InitInstance(const QStringList& arguments)
{
    // Names are relative to the folder the program was started in, not to the first
    // instance's folder nor to the documents folder the main frame moves to.
    QStringList fileNames;
    for (const QString& name : arguments)
        fileNames.append(name.isEmpty() ? name : QFileInfo(name).absoluteFilePath());

    // The program's name and company first: they name the settings and the instance.
    languageTable().setBuiltInValues();
    QCoreApplication::setOrganizationName(text(languageText("APP_COMPANY_REGKEY")));
    QCoreApplication::setApplicationName(text(languageText("APP_TITLE")));

    instance_ = std::make_unique<SingleInstance>();
    const SingleInstance::Role role = instance_->claim(instancePatienceMs);
    if (role == SingleInstance::Role::Second) {
        secondInstance_ = true;
        for (const QString& name : fileNames)
            instance_->sendFileName(name);
        instance_->finish(); // the first instance brings its window forward
        return false;
    }
    // Without the socket (Role::Failed) this process still runs as a first instance alone.

    QSettings settings;
    recentFiles_.read(settings);
    loadStartupLanguage(languageTable(), readLanguageFileSetting(settings).toStdString());
    QCoreApplication::setApplicationName(text(languageText("APP_TITLE")));

    mainFrame_ = std::make_unique<CMainFrame>(std::make_unique<QSettings>(), windows_, recentFiles_);
    mainFrame_->setApplicationTarget(this);
    find_ = std::make_unique<FindController>(
        mainFrame_.get(), [this] { return mainFrame_ ? windows_.viewOf(mainFrame_->activeDocumentWindow()) : nullptr; });
    mainFrame_->setTargetAfterFrame(find_.get());
    insight_ = std::make_unique<EncodingInsight>(*mainFrame_, windows_);
    mainFrame_->documentOpened = [this](CNorviaDoc& doc, QWidget* window) {
        if (insight_)
            insight_->offerBetterReadFormatOnceShown(doc, window);
    };
    mainFrame_->commandFilter = [this](int id) { return insight_ && insight_->convertBytes(id); };
    mainFrame_->paneContentFactory = [this](int paneId, QWidget* parent) {
        return createPaneContent(paneId, parent, *mainFrame_, windows_.environment());
    };
    windows_.showTextMenu = [this](QWidget* view, const QPoint& at) {
        if (mainFrame_)
            mainFrame_->showContextMenu(view, IDR_POPUP_TEXT, at.x(), at.y(), false);
    };
    windows_.environment().zoomRequested = [this](int steps) {
        if (mainFrame_)
            mainFrame_->zoomBy(steps);
    };
    windows_.positionChanged = [this] {
        if (mainFrame_)
            mainFrame_->updateCommandUI();
    };
    instance_->onFileName = [this](const QString& name) {
        if (mainFrame_)
            mainFrame_->handOff(0, name);
    };
    instance_->onSecondStartDone = [this] { bringMainWindowForward(); };
    if (onFrameCreated)
        onFrameCreated(*mainFrame_);

    // The window shows at once; a large file shows its first screen in it while it loads.
    mainFrame_->showMaximized();
    mainFrame_->offerRecovery();
    mainFrame_->restoreSession(); // the command line's files open in addition
    for (const QString& name : fileNames)
        mainFrame_->openNamedDocumentFile(name);
    mainFrame_->updateCommandUI();
    return true;
}

int CNorviaApp::ExitInstance()
{
    // A process that stopped before its frame was made has not read the list; writing its empty
    // one would wipe out the stored entries.
    if (!secondInstance_ && mainFrame_) {
        QSettings settings;
        recentFiles_.write(settings);
        settings.sync();
    }
    return 0;
}

void CNorviaApp::bringMainWindowForward()
{
    if (!mainFrame_)
        return;
    // Only the minimized bit is cleared: a window that was maximized before it was minimized comes
    // back maximized.
    if (mainFrame_->isMinimized())
        mainFrame_->setWindowState(mainFrame_->windowState() & ~Qt::WindowMinimized);
    // An open modal dialog blocks input to the main frame, so the dialog is the window to bring
    // forward.
    QWidget* top = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : mainFrame_.get();
    top->raise();
    top->activateWindow();
}

QString CNorviaApp::openFolder() const
{
    const CNorviaDoc* active = mainFrame_ ? mainFrame_->activeDocument() : nullptr;
    if (active && !active->GetPathName().empty())
        return QFileInfo(qStringFromPath(active->GetPathName())).absolutePath();
    if (!lastOpenFolder_.isEmpty())
        return lastOpenFolder_;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void CNorviaApp::addCommands()
{
    addCommand(ID_FILE_NEW, [this](int) {
        if (mainFrame_)
            mainFrame_->newDocument();
    });
    addCommand(ID_FILE_OPEN, [this](int) {
        // An empty path means the dialog was cancelled. The frame is tested after the dialog,
        // which runs an event loop of its own.
        const QString path = askOpenPath ? askOpenPath(openFolder()) : QString();
        if (path.isEmpty() || !mainFrame_)
            return;
        // Remembered before the file is opened, so the folder is kept even if opening it fails.
        lastOpenFolder_ = QFileInfo(path).absolutePath();
        mainFrame_->openDocumentFile(path);
    });
    addCommand(
        ID_FILE_CLEARMRU, [this](int) { recentFiles_.clear(); },
        [this](CCmdUI& ui) { ui.Enable(!recentFiles_.isEmpty()); });
    addCommand(ID_HELP_ABOUT, [this](int) { onAbout(); });
    addCommand(
        ID_FORMAT_DETECT, [this](int) {
        if (insight_)
            insight_->showDetectionReport(); }, [this](CCmdUI& ui) { ui.Enable(mainFrame_ && mainFrame_->activeDocument()); });
}

void CNorviaApp::onAbout()
{
    CAboutDlg dialog(mainFrame_.get());
    // The connection ends with the local dialog. The handler uses the frame without a test because
    // the dialog is run only below, where the frame is known to exist.
    QObject::connect(&dialog, &CAboutDlg::openCommand, [this](int id) { mainFrame_->executeCommand(id); });
    if (mainFrame_ && mainFrame_->runDialog)
        mainFrame_->runDialog(dialog);
}

} // namespace norvia
