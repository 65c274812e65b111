#pragma once

#include <QStringList>

#include <functional>
#include <memory>

#include "app/child_frame_factory.h"
#include "app/single_instance.h"
#include "frame/recent_file_list.h"
#include "framework/command_target.h"

namespace norvia {

class CMainFrame;
class EncodingInsight;
class FindController;

/// The application: start-up with the single-instance hand-off, the recent file list, and
/// the commands New, Open, Clear Recent Files and About.
class CNorviaApp : public CCmdTarget {
public:
    CNorviaApp();
    ~CNorviaApp() override;

    /// The whole start-up. Every entry of `arguments` is one file name, relative to the
    /// current folder. Answers false when the process should end now: a later start that
    /// handed its names over, or a failure.
    bool InitInstance(const QStringList& arguments);
    /// Writes the recent file list; the exit code.
    int ExitInstance();

    CMainFrame* mainFrame() const { return mainFrame_.get(); }
    RecentFileList& recentFiles() { return recentFiles_; }
    ChildFrameFactory& documentWindows() { return windows_; }
    FindController* findController() const { return find_.get(); }
    EncodingInsight* encodingInsight() const { return insight_.get(); }
    /// Whether this process handed its names to the first instance.
    bool isSecondInstance() const { return secondInstance_; }

    /// How long a later start waits for a starting first instance, in milliseconds.
    int instancePatienceMs = 3000;
    /// Asks for a file to open, starting in `folder`; empty when cancelled. Replaceable for tests.
    std::function<QString(const QString& folder)> askOpenPath;
    /// Runs when the main frame exists, before the command line's files are opened.
    std::function<void(CMainFrame& frame)> onFrameCreated;

private:
    void addCommands();
    void onAbout();
    void bringMainWindowForward();
    /// Where File > Open starts: the folder of the active document, else the folder of the
    /// last file chosen there, else the documents folder.
    QString openFolder() const;

    RecentFileList recentFiles_;
    ChildFrameFactory windows_;
    std::unique_ptr<SingleInstance> instance_;
    /// Outlives the main frame, which routes commands to it until it is gone.
    std::unique_ptr<FindController> find_;
    std::unique_ptr<CMainFrame> mainFrame_;
    /// Refers to the main frame, which it must not outlive.
    std::unique_ptr<EncodingInsight> insight_;
    bool secondInstance_ = false;
    QString lastOpenFolder_;
};

} // namespace norvia
