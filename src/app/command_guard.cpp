#include "app/command_guard.h"

#include <QEvent>
#include <QMessageBox>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "document/norvia_doc.h"
#include "document/undo_stack.h"
#include "language/language_table.h"

namespace norvia {

namespace {

/// How much larger than the document a kept buffer may be.
constexpr std::size_t kKeptSlack = 1024 * 1024;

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

/// The active document before a handler ran: all of it, or only its undo stack's shape
/// when it is larger than the snapshot limit.
struct CommandGuard::Snapshot {
    CNorviaDoc* doc = nullptr;
    bool hasBytes = false;
    std::string& bytes;
    int readFormat = 0;
    uint32_t codePage = 0;
    bool modified = false;
    int caretChar = 0;
    int anchorChar = 0;
    UndoShape undo;

    Snapshot(CNorviaDoc& document, std::size_t limit, std::string& buffer)
        : doc(&document), bytes(buffer), readFormat(document.readFormat()), codePage(document.codePage()),
          modified(document.IsModified()), caretChar(document.caretChar), anchorChar(document.anchorChar),
          undo(shapeOf(document.undoStack))
    {
        const std::size_t size = document.bytes().size();
        if (size > limit)
            return;
        // A buffer left far larger by an earlier document is given back.
        if (bytes.capacity() > 2 * size + kKeptSlack)
            std::string().swap(bytes);
        try {
            bytes.assign(document.bytes());
            hasBytes = true;
        } catch (const std::bad_alloc&) {
            // Without room for the copy the handler still runs; a failure is then reported
            // as one that could not be put back.
        }
    }

    /// Puts the document back; answers whether it is now exactly as it was.
    bool restore()
    {
        CNorviaDoc& d = *doc;
        if (!hasBytes) {
            d.rebuildIndex(); // at least the index describes the bytes again
            d.UpdateAllViews(nullptr, kHintReadFormatChanged);
            return false;
        }
        if (d.bytes() != bytes)
            d.swapBytes(bytes);
        d.restoreReadFormat(readFormat, codePage);
        d.rebuildIndex();
        d.SetModifiedFlag(modified);
        // Records the handler added, moved or merged describe bytes that are gone.
        if (shapeOf(d.undoStack) != undo)
            d.undoStack.clear();
        d.caretChar = std::clamp(caretChar, 0, d.charCount());
        d.anchorChar = std::clamp(anchorChar, 0, d.charCount());
        d.UpdateAllViews(nullptr, kHintReadFormatChanged);
        return true;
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
    if (doc && canEdit) {
        while (buffers_.size() <= depth_)
            buffers_.emplace_back();
        snapshot.emplace(*doc, snapshotLimit, buffers_[depth_]);
    }
    ++depth_;
    bool failed = false;
    try {
        handler();
    } catch (...) {
        failed = true;
    }
    --depth_;
    if (!failed)
        return true;
    // A handler that closed its document or switched to another one leaves nothing to put
    // back here.
    bool restored = true;
    if (snapshot && activeDocument && activeDocument() == snapshot->doc) {
        try {
            restored = snapshot->restore();
        } catch (...) {
            restored = false;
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
