/*
 * Carries one edit from its undo record through the byte changes to the notices. Each change is
 * folded into a single DocChange, while the notice and caret wishes are only stored until commit()
 * acts on them. Open transactions of a document form a chain through openEdit_ and outer_, so they
 * must close in the reverse order of opening. An inner one folds its DocChange into the next outer
 * one, and the outermost gives it a serial and tells the observers.
 */
#include "document/edit_transaction.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "document/active_view.h"
#include "document/undo_records.h"

namespace norvia {

// outer_ takes the open transaction before the body puts this one in its place. The two lengths
// are read now, as pushRecord() and streamReplaced() compare against them later.
EditTransaction::EditTransaction(CNorviaDoc& doc, ActiveEditorView* editor, ChangeKind kind)
    : doc_(doc), editor_(editor), outer_(doc.openEdit_), bytesAtOpen_(doc.byteLength()), charsAtOpen_(doc.charCount())
{
    change_.kind = kind;
    doc_.openEdit_ = this;
}

EditTransaction::~EditTransaction()
{
    // After commit() there is nothing left to close. Without it, the views are not told and the
    // caret is not placed.
    if (open_)
        close(false);
}

// ---- records ----

void EditTransaction::replacesChars(int64_t start, int64_t end, int64_t newCount)
{
    // A transaction holds one record of its own: a second call that makes one drops the first.
    record_ = std::make_unique<UndoOpBlockReplace>(doc_, start, end, newCount);
}

void EditTransaction::replacesBytes(int64_t startByte, int64_t endByte, int64_t newByteCount)
{
    record_ = std::make_unique<UndoOpBlockReplaceBytes>(doc_, startByte, endByte, newByteCount);
}

void EditTransaction::writesCaretChar()
{
    const int64_t at = doc_.caretChar();
    record_ = std::make_unique<UndoOpOverwrite>(doc_);
    // Both records are made now, while the old character can still be read; pushRecord() keeps the
    // one that fits the length found at the end.
    otherLength_ = std::make_unique<UndoOpBlockReplace>(doc_, at, at + 1, 1);
}

void EditTransaction::insertsWordAtCaret() { record_ = std::make_unique<UndoOpInsert>(doc_); }

void EditTransaction::insertsByteAtCaret() { record_ = std::make_unique<UndoOpInsertWord>(doc_); }

void EditTransaction::deletesChar(int64_t index) { record_ = std::make_unique<UndoOpDelete>(doc_, index); }

void EditTransaction::deletesByteOf(int64_t index) { record_ = std::make_unique<UndoOpDeleteWord>(doc_, index); }

void EditTransaction::changesReading() { record_ = std::make_unique<UndoOpReadBytes>(doc_); }

void EditTransaction::replacesStream() { record_ = std::make_unique<UndoOpConvertBytes>(doc_); }

void EditTransaction::makeOneUndoStep()
{
    auto group = std::make_unique<UndoOpGroup>(doc_);
    step_ = group.get();
    // The undo stack owns the group from here on; step_ only points at it, until close() clears
    // it.
    doc_.undoStack().beginGroup(std::move(group));
}

std::size_t EditTransaction::stepRecords() const { return step_ ? step_->size() : 0; }

// ---- changes ----

void EditTransaction::noteChange(const ByteChange& change)
{
    // A refused change leaves applied_ as it was, whereas the same bytes written again set it, so
    // commit() still pushes the record but observers hear of no change.
    if (!change.applied)
        return;
    applied_ = true;
    if (change.serial == 0)
        return; // the same bytes again
    const ChangedRange bytes{change.firstByte, change.oldBytes, change.newBytes};
    const ChangedRange chars{change.firstChar, change.oldChars, change.newChars};
    // Later ranges count in positions after the earlier ones. {10, 2, 5} and then {20, 1, 1} join
    // to {10, 8, 11}: the end between the two is 21, which is 18 before the first change and still
    // 21 after the second.
    change_.bytes = changed_ ? joinRanges(change_.bytes, bytes) : bytes;
    change_.chars = changed_ ? joinRanges(change_.chars, chars) : chars;
    change_.cutChanged = change_.cutChanged || change.cutChanged;
    changed_ = true;
}

ByteChange EditTransaction::changeBytes(int64_t offset, int64_t oldLength, std::string_view newBytes)
{
    const ByteChange change = doc_.changeBytes(offset, oldLength, newBytes);
    noteChange(change);
    return change;
}

ByteChange EditTransaction::changeBytesSharing(int64_t offset, int64_t oldLength, const ByteStore::Shared& newBytes)
{
    const ByteChange change = doc_.changeBytesSharing(offset, oldLength, newBytes);
    noteChange(change);
    return change;
}

bool EditTransaction::replaceChars(int64_t first, int64_t end, std::string_view bytes)
{
    int64_t length = 0;
    int64_t from = 0;
    int64_t to = 0;
    // Only the two start offsets matter: the bytes run from the start of `first` to the start of
    // `end`, and the length is overwritten unused. An `end` before `first` gives length 0, an
    // insertion.
    doc_.charSpan(first, length, from);
    doc_.charSpan(end, length, to);
    from = std::max<int64_t>(from, 0);
    return changeBytes(from, std::max<int64_t>(to - from, 0), bytes).applied;
}

CNorviaDoc::Put EditTransaction::putCodePoint(uint32_t codePoint, int64_t index, bool insert)
{
    const CNorviaDoc::Put put = doc_.putCodePoint(codePoint, index, insert);
    if (put != CNorviaDoc::Put::Refused)
        noteChange(doc_.lastChange());
    return put;
}

void EditTransaction::deleteChar(int64_t index)
{
    // Compared below, so that lastChange() is noted only when this call made a change, not an
    // earlier one.
    const uint64_t serial = doc_.changeSerial();
    doc_.deleteChar(index);
    // Nothing to delete changes nothing, and the record still takes its place.
    applied_ = true;
    if (doc_.changeSerial() != serial)
        noteChange(doc_.lastChange());
}

void EditTransaction::streamReplaced()
{
    applied_ = true;
    // Measured against the stream as it was when this transaction opened, which is all the
    // outer ones see of it too.
    change_.bytes = {0, bytesAtOpen_, doc_.byteLength()};
    change_.chars = {0, charsAtOpen_, doc_.charCount()};
    change_.cutChanged = true;
    // The ranges are set, not joined, since the whole stream covers whatever was noted before;
    // changes made after this are joined to it.
    changed_ = true;
}

// ---- notice and caret ----

void EditTransaction::tell(CView* sender, int hint)
{
    notice_ = Notice::Hint;
    sender_ = sender;
    hint_ = hint;
}

void EditTransaction::tellCharChanged(CView* sender, int hint, int64_t index)
{
    // tell() sets the notice to Hint, so CharChanged has to be set after it. Of several tell calls
    // the last one decides.
    tell(sender, hint);
    notice_ = Notice::CharChanged;
    hintChar_ = index;
}

void EditTransaction::tellReadFormatChanged(Progress* progress)
{
    notice_ = Notice::ReadFormatChanged;
    progress_ = progress;
}

void EditTransaction::tellNoOne() { notice_ = Notice::None; }

void EditTransaction::placeCaret(int64_t caret, std::optional<int> digit)
{
    caret_ = Caret::Caret;
    caretChar_ = caret;
    digit_ = digit;
}

void EditTransaction::placeCaretAndAnchor(int64_t caret, std::optional<int> digit)
{
    // Comes first, as placeCaret() sets the mode that leaves the anchor alone.
    placeCaret(caret, digit);
    caret_ = Caret::CaretAndAnchor;
}

void EditTransaction::afterNotice(std::function<void()> after) { after_ = std::move(after); }

void EditTransaction::notifyViews()
{
    switch (notice_) {
    case Notice::Default:
        // Only this default depends on a change being applied; a notice that was asked for goes
        // out either way.
        if (applied_)
            doc_.UpdateAllViews(nullptr, kHintRelayout);
        break;
    case Notice::Hint: doc_.UpdateAllViews(sender_, hint_); break;
    case Notice::CharChanged: {
        CUpdateCharChanged hint(hintChar_, doc_.lastChange().cutChanged);
        doc_.UpdateAllViews(sender_, hint_, &hint);
        break;
    }
    case Notice::ReadFormatChanged: doc_.readFormatChangedUnder(progress_); break;
    case Notice::None: break;
    }
}

void EditTransaction::placeCaretNow()
{
    if (caret_ == Caret::Stay)
        return;
    if (caret_ == Caret::CaretAndAnchor)
        doc_.setCaretAndAnchor(caretChar_);
    else
        doc_.setCaretChar(caretChar_);
    if (editor_ && digit_) {
        if (caret_ == Caret::CaretAndAnchor)
            editor_->setCaretAndAnchorDigit(*digit_);
        else
            editor_->setCaretDigit(*digit_);
    }
}

void EditTransaction::pushRecord()
{
    if (pushed_)
        return;
    // Set even when there is no record, so that after an early pushRecord() the call in commit()
    // does nothing.
    pushed_ = true;
    // A character written anew with another length is recorded as a block.
    if (otherLength_ && doc_.byteLength() != bytesAtOpen_)
        record_ = std::move(otherLength_);
    otherLength_.reset();
    if (!record_)
        return;
    // The result is taken while the record is still owned here; push() hands it to the stack, and
    // hasRecord() is false from then on.
    record_->captureResult();
    doc_.undoStack().push(std::move(record_));
}

void EditTransaction::commit()
{
    if (!open_)
        return;
    // The order matters: the views lay out first, then after_ may work from that layout and call
    // placeCaret(), whose wish is carried out next. The record is pushed before close(), which
    // ends a group this transaction opened.
    notifyViews();
    if (after_)
        after_();
    placeCaretNow();
    if (applied_ || recordAlways_)
        pushRecord();
    close(true);
}

void EditTransaction::handOnChange()
{
    // Without a change of the bytes nothing is passed on, applied_ included.
    if (!changed_)
        return;
    if (outer_) {
        if (!outer_->changed_) {
            // The outer transaction keeps its own kind: an Edit nested in a Reload is told as a
            // Reload.
            const ChangeKind kind = outer_->change_.kind;
            outer_->change_ = change_;
            outer_->change_.kind = kind;
        } else {
            outer_->change_.bytes = joinRanges(outer_->change_.bytes, change_.bytes);
            outer_->change_.chars = joinRanges(outer_->change_.chars, change_.chars);
            outer_->change_.cutChanged = outer_->change_.cutChanged || change_.cutChanged;
        }
        outer_->changed_ = true;
        outer_->applied_ = outer_->applied_ || applied_;
        return;
    }
    // Counted only here, so nested transactions use up no serial.
    change_.serial = ++doc_.noticeSerial_;
    doc_.tellObservers(change_);
}

void EditTransaction::close(bool committed)
{
    open_ = false;
    // Restored before the observers are told, so that a transaction an observer opens does not
    // nest in this closed one.
    doc_.openEdit_ = outer_;
    if (step_) {
        if (committed)
            doc_.undoStack().endGroup();
        else
            doc_.undoStack().discardGroup();
        step_ = nullptr;
    }
    // A transaction given up while an exception is on its way tells no one.
    if (committed || std::uncaught_exceptions() == 0)
        handOnChange();
}

} // namespace norvia
