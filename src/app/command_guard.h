#pragma once

#include <QApplication>

#include <functional>

namespace norvia {

class CNorviaDoc;

/// Runs commands and event handlers so that an exception from the core or from allocation
/// ends neither the program nor the document: it is caught where the handler was called,
/// the active document is put back as it was before, and one message says so.
class CommandGuard {
public:
    /// The document commands and typing act on (nullptr: none).
    std::function<CNorviaDoc*()> activeDocument;
    /// Shows the message of a failure (a language text). Replaceable for tests.
    std::function<void(const QString& message)> showFailure;

    CommandGuard();

    /// Runs `handler`. When it throws, the changes it made to the active document are taken
    /// back (when `canEdit`: the document keeps a journal of the bytes each change replaced
    /// while the handler runs), the failure is shown once, and false is answered.
    bool run(const std::function<void()>& handler, bool canEdit);

private:
    void report(const char* key);

    bool reporting_ = false;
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
