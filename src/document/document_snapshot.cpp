/*
 * Takes a document back to where it stood when the snapshot was made, by rolling the journal back
 * to the mark the constructor was given. The rollback runs inside an EditTransaction, so views and
 * observers hear of it as one change. The destructor ends the journal at the same mark, unless the
 * document is already gone.
 */
#include "document/document_snapshot.h"

#include <algorithm>

#include "document/edit_transaction.h"
#include "document/norvia_doc.h"
#include "document/undo_stack.h"

namespace norvia {

UndoShape UndoShape::of(const UndoStack& stack)
{
    return {stack.undoList().size(), stack.redoList().size(),
            stack.canUndo() ? stack.undoList().back().get() : nullptr,
            stack.canRedo() ? stack.redoList().back().get() : nullptr, stack.totalSize()};
}

DocumentSnapshot::DocumentSnapshot(CNorviaDoc& document)
    : doc_(&document), alive_(document.lifetime()), journalMark_(document.beginJournal()), readFormat_(document.readFormat()), codePage_(document.codePage()), version_(document.contentVersion()), caretChar_(document.caretChar()), anchorChar_(document.anchorChar()), undo_(UndoShape::of(document.undoStack()))
{
}

DocumentSnapshot::~DocumentSnapshot()
{
    if (docAlive())
        doc_->endJournal(journalMark_);
}

void DocumentSnapshot::restore()
{
    // Needs docAlive(): the pointer is used here without a test.
    CNorviaDoc& d = *doc_;
    EditTransaction edit(d);
    d.rollBackJournal(journalMark_);
    d.restoreReadFormat(readFormat_, codePage_);
    d.rebuildIndex();
    d.restoreContentVersion(version_);
    if (UndoShape::of(d.undoStack()) != undo_)
        d.undoStack().clear();
    // Clamped to the character count after the rollback, so a position past the end lands on the
    // end.
    d.setCaretChar(std::clamp<int64_t>(caretChar_, 0, d.charCount()));
    d.setAnchorChar(std::clamp<int64_t>(anchorChar_, 0, d.charCount()));
    edit.streamReplaced();
    edit.tell(nullptr, kHintReadFormatChanged);
    edit.commit();
}

} // namespace norvia
