#include "document/undo_records.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "document/active_view.h"
#include "document/edit_transaction.h"
#include "document/norvia_doc.h"

namespace norvia {

namespace {

int activeDigit(CNorviaDoc& doc)
{
    ActiveEditorView* view = doc.activeEditorView();
    return view ? view->caretDigit() : 0;
}

/// The edit format of the active view (none without one).
std::optional<EditFormat> activeFormat(CNorviaDoc& doc)
{
    // With no view the result is empty, which equals no real edit format, so apply() then resets
    // the digit instead of restoring it.
    ActiveEditorView* view = doc.activeEditorView();
    return view ? std::optional(view->editFormat()) : std::nullopt;
}

/// Byte offset of character `index` in the current index (the end for an index at or past
/// it, 0 for a negative one).
int64_t offsetOf(const CNorviaDoc& doc, int64_t index)
{
    int64_t length = 0;
    int64_t offset = 0;
    doc.charSpan(index, length, offset);
    return std::max<int64_t>(offset, 0);
}

int64_t size(const std::string& s) { return static_cast<int64_t>(s.size()); }
int64_t size(const ByteStore::Shared& s) { return static_cast<int64_t>(s.size()); }

} // namespace

// ---- UndoOperation ----

UndoOperation::UndoOperation(CNorviaDoc& doc) : UndoOperation(doc, kTypeCode, 20) {}

// The version is read here, before the edit, so it names the state that undo must return to.
UndoOperation::UndoOperation(CNorviaDoc& doc, int typeCode, int64_t recordSize)
    : doc_(&doc), typeCode_(typeCode), recordSize_(recordSize), otherVersion_(doc.contentVersion())
{
}

bool UndoOperation::canMerge(const UndoOperation& next) const
{
    return next.typeCode_ == typeCode_ && next.doc_ == doc_;
}

// If a record is made at version 7 and the edit leaves the document at 8, undo restores 7 and
// keeps 8, and redo restores 8 and keeps 7. Callers read `versionBefore` before touching any
// bytes, so a version change made by the edit itself is not what gets kept.
void UndoOperation::swapContentVersion(int64_t versionBefore)
{
    doc_->restoreContentVersion(otherVersion_);
    otherVersion_ = versionBefore;
}

void UndoOperation::undo()
{
    swapContentVersion(doc_->contentVersion());
}

void UndoOperation::redo()
{
    // The call is virtual: a record that overrides undo() alone, such as UndoOpOverwrite or
    // UndoOpReadBytes, is redone by its own swap.
    undo();
}

// ---- UndoOpOverwrite ----

UndoOpOverwrite::UndoOpOverwrite(CNorviaDoc& doc)
    : UndoOperation(doc, kTypeCode, 28), index_(doc.caretChar()), offset_(0)
{
    int64_t length = 0;
    doc.charSpan(index_, length, offset_);
    // The clamp comes before the read, so the bytes kept and the offset they are written back to
    // agree.
    offset_ = std::max<int64_t>(offset_, 0);
    bytes_ = doc.bytesBetween(offset_, offset_ + length);
    recordSize_ += size(bytes_);
}

// Absorbing `next` drops the newer record, so this one still holds the bytes from before the first
// overwrite and a single undo goes back to them. Position and byte length must match, because
// undo() replaces exactly that range.
bool UndoOpOverwrite::canMerge(const UndoOperation& next) const
{
    if (!UndoOperation::canMerge(next))
        return false;
    // The cast relies on the base check above: an equal type code means the same class.
    const auto& other = static_cast<const UndoOpOverwrite&>(next);
    return other.index_ == index_ && other.offset_ == offset_ && other.bytes_.size() == bytes_.size();
}

void UndoOpOverwrite::undo()
{
    // The overwrite kept the length, so the bytes it wrote are exactly at the recorded offset.
    const int64_t versionBefore = doc_->contentVersion();
    EditTransaction step(*doc_);
    std::string current = doc_->bytesBetween(offset_, offset_ + size(bytes_));
    step.changeBytes(offset_, size(current), bytes_);
    bytes_.swap(current);
    swapContentVersion(versionBefore);
    doc_->setCaretAndAnchor(index_);
    step.tellCharChanged(nullptr, kHintCharChangedUndo, index_);
    step.commit();
}

// ---- UndoOpBlockReplaceBase ----

UndoOpBlockReplaceBase::UndoOpBlockReplaceBase(CNorviaDoc& doc, int typeCode, int64_t recordSize)
    : UndoOperation(doc, typeCode, recordSize),
      caretBefore_(doc.caretChar()),
      digitBefore_(activeDigit(doc)),
      formatBefore_(activeFormat(doc))
{
}

void UndoOpBlockReplaceBase::captureCaretAfter()
{
    caretAfter_ = doc_->caretChar();
    digitAfter_ = activeDigit(*doc_);
    formatAfter_ = activeFormat(*doc_);
}

void UndoOpBlockReplaceBase::apply(int64_t offset, const ByteStore::Shared& from, const ByteStore::Shared& to, int64_t caret,
                                   int digit, std::optional<EditFormat> format)
{
    const int64_t versionBefore = doc_->contentVersion();
    EditTransaction step(*doc_);
    step.changeBytesSharing(offset, size(from), to);
    doc_->setCaretAndAnchor(caret);
    if (ActiveEditorView* view = doc_->activeEditorView()) {
        const EditFormat viewFormat = view->editFormat();
        const bool keepDigit = view->focusColumn() != 1 && viewFormat != EditFormat::Text &&
                               viewFormat != EditFormat::TextMarkup && viewFormat == format;
        view->setCaretAndAnchorDigit(keepDigit ? digit : 0);
    }
    swapContentVersion(versionBefore);
    step.tell(nullptr, kHintBlockReplaceUndo);
    step.commit();
}

// ---- UndoOpBlockReplace and its kinds ----

UndoOpBlockReplace::UndoOpBlockReplace(CNorviaDoc& doc, int64_t start, int64_t end, int64_t newCount)
    : UndoOpBlockReplace(doc, kTypeCode, 0, start, end, newCount)
{
}

UndoOpBlockReplace::UndoOpBlockReplace(CNorviaDoc& doc, int typeCode, int extraSize, int64_t start, int64_t end,
                                       int64_t newCount)
    : UndoOpBlockReplaceBase(doc, typeCode, 68 + extraSize),
      start_(start),
      end_(end),
      newCount_(newCount),
      startByte_(offsetOf(doc, start)),
      byteLengthBefore_(doc.byteLength())
{
    oldBytes_ = doc.shareBytesBetween(startByte_, offsetOf(doc, end));
    recordSize_ += size(oldBytes_);
}

void UndoOpBlockReplace::captureResult()
{
    captureCaretAfter();
    // The edit changed only the recorded bytes, so what replaced them is the same range grown
    // or shrunk by the change of the stream's length.
    const int64_t newLength = size(oldBytes_) + doc_->byteLength() - byteLengthBefore_;
    newBytes_ = doc_->shareBytesBetween(startByte_, startByte_ + newLength);
    recordSize_ += size(newBytes_);
}

void UndoOpBlockReplace::undo()
{
    apply(startByte_, newBytes_, oldBytes_, caretBefore_, digitBefore_, formatBefore_);
}

void UndoOpBlockReplace::redo()
{
    apply(startByte_, oldBytes_, newBytes_, caretAfter_, digitAfter_, formatAfter_);
}

// Start and end are both the caret, so no old bytes are kept and undo replaces the inserted bytes
// with nothing.
UndoOpInsert::UndoOpInsert(CNorviaDoc& doc)
    : UndoOpBlockReplace(doc, kTypeCode, 0, doc.caretChar(), doc.caretChar(), 1)
{
}

UndoOpDelete::UndoOpDelete(CNorviaDoc& doc, int64_t index) : UndoOpDelete(doc, kTypeCode, 0, index) {}

UndoOpDelete::UndoOpDelete(CNorviaDoc& doc, int typeCode, int extraSize, int64_t index)
    : UndoOpBlockReplace(doc, typeCode, extraSize, index, index + 1, 0)
{
}

// The whole character is kept although only one of its bytes goes: a 3-byte character leaves 3 +
// 99 - 100 = 2 new bytes when a stream of 100 shrinks to 99.
UndoOpDeleteWord::UndoOpDeleteWord(CNorviaDoc& doc, int64_t index) : UndoOpDelete(doc, kTypeCode, 4, index) {}

// With the caret at the end of the stream there is no character to keep: the old bytes are empty
// and the new ones are just the inserted byte.
UndoOpInsertWord::UndoOpInsertWord(CNorviaDoc& doc)
    : UndoOpBlockReplace(doc, kTypeCode, 4, doc.caretChar(), doc.caretChar() + 1, 1)
{
}

// ---- UndoOpBlockReplaceBytes ----

UndoOpBlockReplaceBytes::UndoOpBlockReplaceBytes(CNorviaDoc& doc, int64_t startByte, int64_t endByte, int64_t newByteCount)
    : UndoOpBlockReplaceBase(doc, kTypeCode, 68),
      startByte_(std::clamp<int64_t>(startByte, 0, doc.byteLength())),
      newByteCount_(newByteCount)
{
    oldBytes_ = doc.shareBytesBetween(startByte_, endByte);
    recordSize_ += size(oldBytes_);
}

void UndoOpBlockReplaceBytes::captureResult()
{
    captureCaretAfter();
    newBytes_ = doc_->shareBytesBetween(startByte_, startByte_ + newByteCount_);
    recordSize_ += size(newBytes_);
}

void UndoOpBlockReplaceBytes::undo()
{
    apply(startByte_, newBytes_, oldBytes_, caretBefore_, digitBefore_, formatBefore_);
}

void UndoOpBlockReplaceBytes::redo()
{
    apply(startByte_, oldBytes_, newBytes_, caretAfter_, digitAfter_, formatAfter_);
}

// ---- UndoOpReadBytes and UndoOpConvertBytes ----

UndoOpReadBytes::UndoOpReadBytes(CNorviaDoc& doc) : UndoOpReadBytes(doc, kTypeCode, 28) {}

UndoOpReadBytes::UndoOpReadBytes(CNorviaDoc& doc, int typeCode, int64_t recordSize)
    : UndoOperation(doc, typeCode, recordSize), savedReadFormat_(doc.readFormat()), savedCodePage_(doc.codePage())
{
}

void UndoOpReadBytes::swapReadFormat(EditTransaction& step, int64_t versionBefore, Progress* progress)
{
    const ReadFormat format = doc_->readFormat();
    const uint32_t codePage = doc_->codePage();
    doc_->restoreReadFormat(savedReadFormat_, savedCodePage_);
    savedReadFormat_ = format;
    savedCodePage_ = codePage;
    // The cut of a large stream shows how far it has come; an undo step is not cancelled.
    ProgressWithoutCancel cutting(progress);
    doc_->rebuildIndex(&cutting);
    swapContentVersion(versionBefore);
    step.streamReplaced();
    step.tellReadFormatChanged(progress);
    step.commit();
}

void UndoOpReadBytes::undo()
{
    // Re-cutting and laying out a large stream anew takes long enough to show.
    const std::unique_ptr<Progress> progress = doc_->beginProgress();
    EditTransaction step(*doc_, nullptr, ChangeKind::ReadFormat);
    swapReadFormat(step, doc_->contentVersion(), progress.get());
}

UndoOpConvertBytes::UndoOpConvertBytes(CNorviaDoc& doc)
    : UndoOpReadBytes(doc, kTypeCode, 32 + int64_t{doc.byteLength()}), savedBytes_(doc.shareBytes())
{
}

void UndoOpConvertBytes::undo()
{
    const std::unique_ptr<Progress> progress = doc_->beginProgress();
    const int64_t versionBefore = doc_->contentVersion();
    EditTransaction step(*doc_, nullptr, ChangeKind::Conversion);
    doc_->swapBytes(savedBytes_);
    swapReadFormat(step, versionBefore, progress.get());
}

// ---- UndoOpGroup ----

UndoOpGroup::UndoOpGroup(CNorviaDoc& doc) : UndoOperation(doc, kTypeCode, 20) {}

UndoOpGroup::~UndoOpGroup() = default;

// The record must be complete when added, since its size is counted only here: a block record with
// 3 old and 5 new bytes adds 68 + 8 = 76. A null record is ignored, and an absorbed one is
// destroyed without adding to the size.
void UndoOpGroup::add(std::unique_ptr<UndoOperation> record)
{
    if (!record)
        return;
    if (!records_.empty() && records_.back()->canMerge(*record))
        return;
    recordSize_ += record->recordSize();
    records_.push_back(std::move(record));
}

namespace {

/// The views hear the last record of a group only: a Replace All of many matches is undone
/// and redone with one layout instead of one per match.
class GroupUpdates {
public:
    explicit GroupUpdates(CDocument& doc) : doc_(doc) { doc_.beginUpdateBatch(); }
    // Passes true only when the scope ends normally. Comparing with the count taken at
    // construction, rather than with zero, keeps an exception already in flight before the batch
    // from counting as a failure of it.
    ~GroupUpdates() { doc_.endUpdateBatch(std::uncaught_exceptions() == exceptions_); }
    GroupUpdates(const GroupUpdates&) = delete;
    GroupUpdates& operator=(const GroupUpdates&) = delete;

private:
    CDocument& doc_;
    int exceptions_ = std::uncaught_exceptions();
};

} // namespace

void UndoOpGroup::undo() { applyAll(true); }

void UndoOpGroup::redo() { applyAll(false); }

void UndoOpGroup::applyAll(bool undo)
{
    // Many records take a while: the group shows its progress, the records in the first half
    // and the layout of the views in the second. The bytes change from the first record on,
    // so nothing can cancel it.
    const std::unique_ptr<Progress> shown = doc_->beginProgress();
    ProgressWithoutCancel progress(shown.get());
    ProgressStage applying(&progress, 0, 50);
    ProgressStage layingOut(&progress, 50, 100);
    // One change for the document's observers; the views hear the batch of the records.
    EditTransaction step(*doc_);
    step.tellNoOne();
    doc_->layOutUnder(&layingOut, [&] {
        const GroupUpdates updates(*doc_);
        const std::size_t n = records_.size();
        for (std::size_t k = 0; k < n; ++k) {
            applying.step(static_cast<int64_t>(k), static_cast<int64_t>(n));
            if (undo)
                records_[n - 1 - k]->undo();
            else
                records_[k]->redo();
        }
    });
    step.commit();
}

} // namespace norvia
