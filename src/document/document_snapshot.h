#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "document/formats.h"

namespace norvia {

class CNorviaDoc;
class UndoStack;

/// What tells whether an undo stack changed: records added, moved between the lists or
/// merged into the last one.
struct UndoShape {
    std::size_t undoCount = 0;
    std::size_t redoCount = 0;
    const void* lastUndo = nullptr;
    const void* lastRedo = nullptr;
    int64_t totalSize = 0;
    bool operator==(const UndoShape&) const = default;

    static UndoShape of(const UndoStack& stack);
};

/// A document as it was before a command: its read format, caret, content version and undo
/// stack's shape, and the start of the journal of its byte changes. While it lives, the
/// document keeps what every change of the bytes replaced, so that restore() can put the
/// document back as it was when the command fails or is cancelled.
class DocumentSnapshot {
public:
    explicit DocumentSnapshot(CNorviaDoc& document);
    ~DocumentSnapshot();
    DocumentSnapshot(const DocumentSnapshot&) = delete;
    DocumentSnapshot& operator=(const DocumentSnapshot&) = delete;

    CNorviaDoc* document() const { return doc_; }
    /// False once the document is destroyed (a command may close its own document).
    bool docAlive() const { return !alive_.expired(); }
    /// Puts the document back as it was: bytes, read format, content version (and with it
    /// the modified flag), caret and anchor; the views are told. An undo stack that the
    /// command changed is emptied, as its records describe bytes that are gone.
    void restore();

private:
    CNorviaDoc* doc_;
    std::weak_ptr<const void> alive_;
    std::size_t journalMark_;
    ReadFormat readFormat_;
    uint32_t codePage_;
    int64_t version_;
    int64_t caretChar_;
    int64_t anchorChar_;
    UndoShape undo_;
};

} // namespace norvia
