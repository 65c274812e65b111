#include "app/command_guard.h"

#include <QEvent>
#include <QMessageBox>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "document/norvia_doc.h"
#include "document/undo_stack.h"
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

/// What tells whether the undo stack changed: records added, moved between the lists or
/// merged into the last one.
struct UndoShape {
    std::size_t undoCount = 0;
    std::size_t redoCount = 0;
    const void* lastUndo = nullptr;
    const void* lastRedo = nullptr;
    int64_t totalSize = 0;
    bool operator==(const UndoShape&) const = default;
};

UndoShape shapeOf(const UndoStack& stack)
{
    return {stack.undoList().size(), stack.redoList().size(),
            stack.canUndo() ? stack.undoList().back().get() : nullptr,
            stack.canRedo() ? stack.redoList().back().get() : nullptr, stack.totalSize()};
}

} // namespace

/// The active document before a handler ran: its read format, caret, content version and
/// undo stack's shape, and the start of the journal of its byte changes.
struct CommandGuard::Snapshot {
    CNorviaDoc* doc = nullptr;
    std::weak_ptr<const void> alive;
    std::size_t journalMark = 0;
    int readFormat = 0;
    uint32_t codePage = 0;
    int64_t version = 0;
    int caretChar = 0;
    int anchorChar = 0;
    UndoShape undo;

    explicit Snapshot(CNorviaDoc& document)
        : doc(&document), alive(document.lifetime()), journalMark(document.beginJournal()), readFormat(document.readFormat()),
          codePage(document.codePage()), version(document.contentVersion()), caretChar(document.caretChar),
          anchorChar(document.anchorChar), undo(shapeOf(document.undoStack))
    {
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot()
    {
        if (!alive.expired())
            doc->endJournal(journalMark);
    }
    bool docAlive() const { return !alive.expired(); }

    /// Puts the document back as it was.
    void restore()
    {
        CNorviaDoc& d = *doc;
        d.rollBackJournal(journalMark);
        d.restoreReadFormat(readFormat, codePage);
        d.rebuildIndex();
        d.restoreContentVersion(version);
        // Records the handler added, moved or merged describe bytes that are gone.
        if (shapeOf(d.undoStack) != undo)
            d.undoStack.clear();
        d.caretChar = std::clamp(caretChar, 0, d.charCount());
        d.anchorChar = std::clamp(anchorChar, 0, d.charCount());
        d.UpdateAllViews(nullptr, kHintReadFormatChanged);
    }
};

CommandGuard::CommandGuard()
{
    showFailure = [](const QString& message) {
        QMessageBox::critical(QApplication::activeWindow(), text(languageText("APP_TITLE")), message);
    };
}

bool CommandGuard::run(const std::function<void()>& handler, bool canEdit)
{
    CNorviaDoc* doc = activeDocument ? activeDocument() : nullptr;
    std::optional<Snapshot> snapshot;
    if (doc && canEdit)
        snapshot.emplace(*doc);
    bool failed = false;
    try {
        handler();
    } catch (...) {
        failed = true;
    }
    if (!failed)
        return true;
    // A handler that closed its document or switched to another one leaves nothing to put
    // back here.
    bool restored = true;
    if (snapshot && snapshot->docAlive() && activeDocument && activeDocument() == snapshot->doc) {
        try {
            snapshot->restore();
        } catch (...) {
            restored = false;
            snapshot->doc->rebuildIndex(); // at least the index describes the bytes again
        }
    }
    report(restored ? "DOC_COMMAND_FAILED" : "DOC_COMMAND_FAILED_UNRESTORED");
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
