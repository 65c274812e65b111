#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

#include "app/command_guard.h"
#include "app/norvia_app.h"
#include "app/startup_probe.h"
#include "frame/main_frame.h"
#include "frame/path_names.h"
#include "view/view_accessible.h"

namespace {

int signalPipe[2] = {-1, -1};

void onTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

/// SIGTERM and SIGINT close the main window as File > Exit does, so that the settings and
/// the recent file list are written.
void closeOnTerminate(norvia::CNorviaApp& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [&app] {
        char byte;
        [[maybe_unused]] const auto got = ::read(signalPipe[0], &byte, 1);
        if (app.mainFrame())
            app.mainFrame()->close();
    });
    std::signal(SIGTERM, onTerminate);
    std::signal(SIGINT, onTerminate);
}

} // namespace

int main(int argc, char** argv)
{
    norvia::NorviaApplication qapp(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/norvia/norvia.png")));
    QApplication::setDesktopFileName(QStringLiteral("norvia"));
    norvia::installViewAccessibility();
    norvia::CNorviaApp app;
    qapp.guard().activeDocument = [&app] { return app.mainFrame() ? app.mainFrame()->activeDocument() : nullptr; };
    // Every argument is one file name: the shell has split and unquoted them already. The
    // bytes are read as they stand: a name need not be valid UTF-8.
    QStringList names;
    for (int i = 1; i < argc; ++i)
        names.append(norvia::qStringFromPath(argv[i]));
    const std::unique_ptr<norvia::StartupProbe> probe = norvia::StartupProbe::fromEnvironment(app);
    if (!app.InitInstance(names))
        return app.isSecondInstance() ? 0 : 1;
    if (probe)
        probe->filesOpened();
    closeOnTerminate(app);
    const int code = QApplication::exec();
    app.ExitInstance();
    return code;
}
