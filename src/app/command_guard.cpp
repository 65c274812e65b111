#include "app/command_guard.h"

#include <QEvent>
#include <QMessageBox>

#include <optional>

#include "document/document_snapshot.h"
#include "document/memory_budget.h"
#include "document/norvia_doc.h"
#include "language/language_table.h"

namespace norvia {

namespace {

QString text(const std::u16string& s) { return QString::fromStdU16String(s); }

/// Events through which the user changes a document: keys and input methods, clicks (menus
/// and buttons run their commands on them), drops and queued calls.
bool canEdit(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Drop:
    case QEvent::MetaCall:
        return true;
    default:
        return false;
    }
}

} // namespace

CommandGuard::CommandGuard()
{
    showFailure = [](const QString& message) {
        QMessageBox::critical(QApplication::activeWindow(), text(languageText("APP_TITLE")), message);
    };
}

bool CommandGuard::run(const std::function<void()>& handler, bool canEdit)
{
    CNorviaDoc* doc = activeDocument ? activeDocument() : nullptr;
    std::optional<DocumentSnapshot> snapshot;
    if (doc && canEdit)
        snapshot.emplace(*doc);
    // A copy refused for want of memory says so; any other failure is told as one.
    const char* failure = nullptr;
    try {
        handler();
    } catch (const MemoryRefused&) {
        failure = "DOC_COMMAND_NO_MEMORY";
    } catch (...) {
        failure = "DOC_COMMAND_FAILED";
    }
    if (!failure)
        return true;
    // A handler that closed its document or switched to another one leaves nothing to put
    // back here.
    bool restored = true;
    if (snapshot && snapshot->docAlive() && activeDocument && activeDocument() == snapshot->document()) {
        try {
            snapshot->restore();
        } catch (...) {
            restored = false;
            snapshot->document()->rebuildIndex(); // at least the index describes the bytes again
        }
    }
    report(restored ? failure : "DOC_COMMAND_FAILED_UNRESTORED");
    return false;
}

void CommandGuard::report(const char* key)
{
    // A failure while the message of another is shown adds no second message.
    if (reporting_ || !showFailure)
        return;
    reporting_ = true;
    try {
        showFailure(text(languageText(key)));
    } catch (...) {
    }
    reporting_ = false;
}

NorviaApplication::NorviaApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool NorviaApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    guard_.run([&] { handled = QApplication::notify(receiver, event); }, canEdit(event->type()));
    return handled;
}

} // namespace norvia
