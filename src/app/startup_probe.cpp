/*
 * Measures a program start from inside and reports it in one line. The constructor takes the first
 * time, hooks the creation of the main window and filters the application's events; filesOpened
 * then arms the probe. From there the event filter waits for a suitable paint and onAboutToBlock
 * for the event loop to run out of work, and the report needs both, in that order. The times
 * printed are steady clock readings, set against a process start derived from the kernel's
 * figures.
 */
#include "app/startup_probe.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/norvia_app.h"
#include "document/norvia_doc.h"
#include "frame/main_frame.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

/// How long ago the process started, from the kernel's record of it (in its clock ticks).
std::chrono::nanoseconds processAge()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command's name, which is in parentheses and may hold spaces.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return {};
    // Skips the parenthesis and the space after it, so `at` stands on field 3; nineteen steps then
    // lead to field 22.
    std::size_t at = close + 2;
    // The start time is field 22; the state, field 3, is the first after the name.
    for (int field = 3; field < 22 && at != std::string::npos; ++field)
        at = line.find(' ', at) + 1;
    const long long ticks = std::stoll(line.substr(at));
    timespec boot{};
    ::clock_gettime(CLOCK_BOOTTIME, &boot);
    const long long nowNs = static_cast<long long>(boot.tv_sec) * 1000000000 + boot.tv_nsec;
    // Ticks become nanoseconds since boot: at 100 ticks a second, 12345 ticks are 123.45 s, so an
    // uptime of 125 s gives an age of 1.55 s.
    return std::chrono::nanoseconds(nowNs - ticks * 1000000000 / ::sysconf(_SC_CLK_TCK));
}

long long peakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6));
    return 0;
}

} // namespace

std::unique_ptr<StartupProbe> StartupProbe::fromEnvironment(CNorviaApp& app)
{
    if (!qEnvironmentVariableIsSet("NORVIA_STARTUP_PROBE"))
        return nullptr;
    return std::unique_ptr<StartupProbe>(new StartupProbe(app));
}

StartupProbe::StartupProbe(CNorviaApp& app) : app_(app), application_(Clock::now())
{
    // Moves the process start onto the steady clock, so that it can be subtracted from the other
    // times.
    processStart_ = application_ - std::chrono::duration_cast<Clock::duration>(processAge());
    app_.onFrameCreated = [this](CMainFrame&) { frame_ = Clock::now(); };
    qApp->installEventFilter(this);
}

void StartupProbe::filesOpened()
{
    opened_ = Clock::now();
    waiting_ = true;
    paintedWhole_ = false;
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &StartupProbe::onAboutToBlock);
}

bool StartupProbe::documentsWhole() const
{
    const CMainFrame* frame = app_.mainFrame();
    if (!frame)
        return false;
    for (const CNorviaDoc* doc : frame->documents())
        if (doc->holdsFirstScreenOnly())
            return false;
    return true;
}

bool StartupProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (waiting_ && !paintedWhole_ && event->type() == QEvent::Paint && documentsWhole()) {
        const CMainFrame* frame = app_.mainFrame();
        auto* widget = qobject_cast<QWidget*>(watched);
        // Dialogs and other top-level windows paint too and must not count.
        if (widget && widget->window() == frame) {
            // With a document open, its editor view must have painted; else the window.
            const bool view = widget->parent() && qobject_cast<CNorviaView*>(widget->parent());
            paintedWhole_ = view || frame->documents().empty();
        }
    }
    // The filter just looks on; true would keep the event from its receiver.
    return false;
}

void StartupProbe::onAboutToBlock()
{
    if (reported_ || !waiting_ || !paintedWhole_ || !documentsWhole())
        return;
    // Taken before any output, so that printing is not counted.
    const Clock::time_point idle = Clock::now();
    reported_ = true;
    const double monotonic = std::chrono::duration<double>(idle.time_since_epoch()).count();
    std::fprintf(stderr,
                 "startup probe: application %.1f ms, window %.1f ms, files opened %.1f ms, idle %.1f ms "
                 "(from the process's start); idle at %.6f s (monotonic); peak %lld MB\n",
                 sinceStart(application_), sinceStart(frame_), sinceStart(opened_), sinceStart(idle), monotonic,
                 peakResidentKiB() * 1024 / 1000000);
    std::fflush(stderr);
    qApp->removeEventFilter(this);
    if (CMainFrame* frame = app_.mainFrame())
        frame->close();
}

double StartupProbe::sinceStart(Clock::time_point at) const
{
    // -1 marks a moment never noted, as for the window when no frame was created.
    return at == Clock::time_point{} ? -1 : std::chrono::duration<double, std::milli>(at - processStart_).count();
}

} // namespace norvia
