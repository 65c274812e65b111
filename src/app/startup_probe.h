#pragma once

#include <QObject>

#include <chrono>
#include <memory>

namespace norvia {

class CNorviaApp;

/// Times the program's start for a benchmark driver: with NORVIA_STARTUP_PROBE set in the
/// environment, it notes when the application object, the main window and the files named
/// on the command line are ready, then the first moment the event loop waits for input after
/// the main window (and every document in it, read whole) has painted; it prints those times
/// on the standard error, from the start of the process, and ends the program as File > Exit
/// does. Without the variable nothing is made and nothing changes.
class StartupProbe : public QObject {
public:
    /// The probe when the environment asks for one, else null. Made once the application
    /// object exists; `app` gets the hook that notes the main window.
    static std::unique_ptr<StartupProbe> fromEnvironment(CNorviaApp& app);
    /// The files named are open: from here on the probe waits for the painted, idle window.
    void filesOpened();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Clock = std::chrono::steady_clock;
    explicit StartupProbe(CNorviaApp& app);
    void onAboutToBlock();
    bool documentsWhole() const;
    /// Milliseconds from the start of the process to `at`.
    double sinceStart(Clock::time_point at) const;

    CNorviaApp& app_;
    Clock::time_point processStart_;
    Clock::time_point application_;
    Clock::time_point frame_{};
    Clock::time_point opened_{};
    bool waiting_ = false;
    bool paintedWhole_ = false;
    bool reported_ = false;
};

} // namespace norvia
