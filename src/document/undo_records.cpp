#include "document/undo_records.h"

#include <algorithm>
#include <utility>

#include "document/active_view.h"
#include "document/norvia_doc.h"

namespace norvia {

namespace {

int activeDigit(CNorviaDoc& doc)
{
    ActiveEditorView* view = doc.activeEditorView();
    return view ? view->caretDigit() : 0;
}

int activeFormat(CNorviaDoc& doc)
{
    ActiveEditorView* view = doc.activeEditorView();
    return view ? view->editFormat() : 0;
}

/// Byte offset of character `index` in the current index (the end for an index at or past
/// it, 0 for a negative one).
int offsetOf(const CNorviaDoc& doc, int index)
{
    int length = 0;
    int offset = 0;
    doc.charSpan(index, length, offset);
    return std::max(offset, 0);
}

std::string bytesBetween(const CNorviaDoc& doc, int from, int to)
{
    from = std::clamp(from, 0, doc.byteLength());
    to = std::clamp(to, from, doc.byteLength());
    return doc.bytes().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

int size(const std::string& s) { return static_cast<int>(s.size()); }

} // namespace

// ---- UndoOperation ----

UndoOperation::UndoOperation(CNorviaDoc& doc) : UndoOperation(doc, kTypeCode, 20) {}

UndoOperation::UndoOperation(CNorviaDoc& doc, int typeCode, int recordSize)
    : doc_(&doc), typeCode_(typeCode), recordSize_(recordSize), wasModified_(doc.IsModified())
{
}

bool UndoOperation::canMerge(const UndoOperation& next) const
{
    return next.typeCode_ == typeCode_ && next.doc_ == doc_;
}

void UndoOperation::swapModified()
{
    const bool current = doc_->IsModified();
    doc_->SetModifiedFlag(wasModified_);
    wasModified_ = current;
}

void UndoOperation::undo()
{
    swapModified();
}

void UndoOperation::redo()
{
    undo();
}

// ---- UndoOpOverwrite ----

UndoOpOverwrite::UndoOpOverwrite(CNorviaDoc& doc)
    : UndoOperation(doc, kTypeCode, 28), index_(doc.caretChar)
{
    int length = 0;
    int offset = 0;
    doc.charSpan(index_, length, offset);
    bytes_ = bytesBetween(doc, offset, offset + length);
    recordSize_ += size(bytes_);
}

bool UndoOpOverwrite::canMerge(const UndoOperation& next) const
{
    if (!UndoOperation::canMerge(next))
        return false;
    return static_cast<const UndoOpOverwrite&>(next).index_ == index_;
}

void UndoOpOverwrite::undo()
{
    swapModified();
    int length = 0;
    int offset = 0;
    doc_->charSpan(index_, length, offset);
    std::string current = bytesBetween(*doc_, offset, offset + length);
    if (size(current) == size(bytes_)) {
        doc_->writeBytes(offset, bytes_);
    } else {
        // The character no longer has the recorded length: replace it whole, so that no byte
        // is lost, and re-cut the stream.
        doc_->deleteBytes(offset, length);
        doc_->insertBytes(size(bytes_), offset);
        doc_->writeBytes(offset, bytes_);
        doc_->rebuildIndex();
    }
    bytes_.swap(current);
    doc_->caretChar = doc_->anchorChar = index_;
    CUpdateCharChanged hint(index_);
    doc_->UpdateAllViews(nullptr, kHintCharChangedUndo, &hint);
}

// ---- UndoOpBlockReplaceBase ----

UndoOpBlockReplaceBase::UndoOpBlockReplaceBase(CNorviaDoc& doc, int typeCode, int recordSize)
    : UndoOperation(doc, typeCode, recordSize),
      caretBefore_(doc.caretChar),
      digitBefore_(activeDigit(doc)),
      formatBefore_(activeFormat(doc))
{
}

void UndoOpBlockReplaceBase::captureCaretAfter()
{
    caretAfter_ = doc_->caretChar;
    digitAfter_ = activeDigit(*doc_);
    formatAfter_ = activeFormat(*doc_);
}

void UndoOpBlockReplaceBase::apply(int offset, const std::string& from, const std::string& to, int caret, int digit,
                                   int format)
{
    if (size(to) > size(from)) {
        doc_->insertBytes(size(to) - size(from), offset);
    } else if (size(to) < size(from)) {
        doc_->deleteBytes(offset, size(from) - size(to));
        doc_->SetModifiedFlag(true);
    }
    doc_->writeBytes(offset, to);
    doc_->caretChar = doc_->anchorChar = caret;
    doc_->rebuildIndex();
    if (ActiveEditorView* view = doc_->activeEditorView()) {
        const int viewFormat = view->editFormat();
        const bool keepDigit = view->focusColumn() != 1 && viewFormat != ID_FORMAT_EDIT_TEXT &&
                               viewFormat != ID_FORMAT_EDIT_TEXTMARKUP && viewFormat == format;
        view->setCaretAndAnchorDigit(keepDigit ? digit : 0);
    }
    doc_->UpdateAllViews(nullptr, kHintBlockReplaceUndo);
}

// ---- UndoOpBlockReplace and its kinds ----

UndoOpBlockReplace::UndoOpBlockReplace(CNorviaDoc& doc, int start, int end, int newCount)
    : UndoOpBlockReplace(doc, kTypeCode, 0, start, end, newCount)
{
}

UndoOpBlockReplace::UndoOpBlockReplace(CNorviaDoc& doc, int typeCode, int extraSize, int start, int end,
                                       int newCount)
    : UndoOpBlockReplaceBase(doc, typeCode, 68 + extraSize),
      start_(start),
      end_(end),
      newCount_(newCount),
      startByte_(offsetOf(doc, start))
{
    oldBytes_ = bytesBetween(doc, startByte_, offsetOf(doc, end));
    recordSize_ += size(oldBytes_);
}

void UndoOpBlockReplace::captureResult()
{
    captureCaretAfter();
    newBytes_ = bytesBetween(*doc_, startByte_, offsetOf(*doc_, start_ + newCount_));
    recordSize_ += size(newBytes_);
}

void UndoOpBlockReplace::undo()
{
    apply(startByte_, newBytes_, oldBytes_, caretBefore_, digitBefore_, formatBefore_);
    swapModified();
}

void UndoOpBlockReplace::redo()
{
    swapModified();
    apply(offsetOf(*doc_, start_), oldBytes_, newBytes_, caretAfter_, digitAfter_, formatAfter_);
}

UndoOpInsert::UndoOpInsert(CNorviaDoc& doc)
    : UndoOpBlockReplace(doc, kTypeCode, 0, doc.caretChar, doc.caretChar, 1)
{
}

UndoOpDelete::UndoOpDelete(CNorviaDoc& doc, int index) : UndoOpDelete(doc, kTypeCode, 0, index) {}

UndoOpDelete::UndoOpDelete(CNorviaDoc& doc, int typeCode, int extraSize, int index)
    : UndoOpBlockReplace(doc, typeCode, extraSize, index, index + 1, 0)
{
}

namespace {

int charLength(const CNorviaDoc& doc, int index)
{
    int length = 0;
    int offset = 0;
    doc.charSpan(index, length, offset);
    return length;
}

} // namespace

UndoOpDeleteWord::UndoOpDeleteWord(CNorviaDoc& doc, int index)
    : UndoOpDelete(doc, kTypeCode, 4, index), newByteLength_(std::max(0, charLength(doc, index) - 1))
{
}

void UndoOpDeleteWord::captureResult()
{
    captureCaretAfter();
    newBytes_ = bytesBetween(*doc_, startByte_, startByte_ + newByteLength_);
    recordSize_ += size(newBytes_);
}

UndoOpInsertWord::UndoOpInsertWord(CNorviaDoc& doc)
    : UndoOpBlockReplace(doc, kTypeCode, 4, doc.caretChar, doc.caretChar + 1, 1),
      newByteLength_(charLength(doc, doc.caretChar) + 1)
{
}

void UndoOpInsertWord::captureResult()
{
    captureCaretAfter();
    newBytes_ = bytesBetween(*doc_, startByte_, startByte_ + newByteLength_);
    recordSize_ += size(newBytes_);
}

// ---- UndoOpBlockReplaceBytes ----

UndoOpBlockReplaceBytes::UndoOpBlockReplaceBytes(CNorviaDoc& doc, int startByte, int endByte, int newByteCount)
    : UndoOpBlockReplaceBase(doc, kTypeCode, 68),
      startByte_(std::clamp(startByte, 0, doc.byteLength())),
      newByteCount_(newByteCount)
{
    oldBytes_ = bytesBetween(doc, startByte_, endByte);
    recordSize_ += size(oldBytes_);
}

void UndoOpBlockReplaceBytes::captureResult()
{
    captureCaretAfter();
    newBytes_ = bytesBetween(*doc_, startByte_, startByte_ + newByteCount_);
    recordSize_ += size(newBytes_);
}

void UndoOpBlockReplaceBytes::undo()
{
    apply(startByte_, newBytes_, oldBytes_, caretBefore_, digitBefore_, formatBefore_);
    swapModified();
}

void UndoOpBlockReplaceBytes::redo()
{
    swapModified();
    apply(startByte_, oldBytes_, newBytes_, caretAfter_, digitAfter_, formatAfter_);
}

// ---- UndoOpReadBytes and UndoOpConvertBytes ----

UndoOpReadBytes::UndoOpReadBytes(CNorviaDoc& doc) : UndoOpReadBytes(doc, kTypeCode, 28) {}

UndoOpReadBytes::UndoOpReadBytes(CNorviaDoc& doc, int typeCode, int recordSize)
    : UndoOperation(doc, typeCode, recordSize), savedReadFormat_(doc.readFormat()), savedCodePage_(doc.codePage())
{
}

void UndoOpReadBytes::undo()
{
    swapModified();
    const int format = doc_->readFormat();
    const uint32_t codePage = doc_->codePage();
    doc_->restoreReadFormat(savedReadFormat_, savedCodePage_);
    savedReadFormat_ = format;
    savedCodePage_ = codePage;
    doc_->rebuildIndex();
    doc_->UpdateAllViews(nullptr, kHintReadFormatChanged);
}

UndoOpConvertBytes::UndoOpConvertBytes(CNorviaDoc& doc)
    : UndoOpReadBytes(doc, kTypeCode, 32 + doc.byteLength()), savedBytes_(doc.bytes())
{
}

void UndoOpConvertBytes::undo()
{
    doc_->swapBytes(savedBytes_);
    UndoOpReadBytes::undo();
}

} // namespace norvia
