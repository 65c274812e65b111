#pragma once

#include <QApplication>

#include <deque>
#include <functional>
#include <string>

namespace norvia {

class CNorviaDoc;

/// Runs commands and event handlers so that an exception from the core or from allocation
/// ends neither the program nor the document: it is caught where the handler was called,
/// the active document is put back as it was before, and one message says so.
class CommandGuard {
public:
    /// Documents up to this many bytes are copied before every input event, so that a failed
    /// command can be undone exactly; a larger one only has its index re-cut from its bytes.
    /// The copy goes into a buffer kept from event to event: a fresh one would cost a page
    /// fault per 4 KB every time.
    static constexpr std::size_t kSnapshotLimit = 64 * 1024 * 1024;

    /// The document commands and typing act on (nullptr: none).
    std::function<CNorviaDoc*()> activeDocument;
    /// Shows the message of a failure (a language text). Replaceable for tests.
    std::function<void(const QString& message)> showFailure;
    std::size_t snapshotLimit = kSnapshotLimit;

    CommandGuard();

    /// Runs `handler`. When it throws, the active document is put back (from a copy taken
    /// first when `canEdit`), the failure is shown once, and false is answered.
    bool run(const std::function<void()>& handler, bool canEdit);

private:
    struct Snapshot;
    void report(const char* key);

    bool reporting_ = false;
    /// The copies' buffers, one for each level of events run inside one another's handlers
    /// (a deque: a nested event adding a level moves no buffer in use).
    std::deque<std::string> buffers_;
    std::size_t depth_ = 0;
};

/// The program's QApplication: every event handler runs inside the command guard.
class NorviaApplication : public QApplication {
public:
    NorviaApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
    CommandGuard& guard() { return guard_; }

private:
    CommandGuard guard_;
};

} // namespace norvia
