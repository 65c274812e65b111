#pragma once

// The undo records: each keeps exactly what it needs to take one change back and forth.
// A record is made before its edit changes anything (it reads the document then), completed
// by captureResult() after the edit where its kind needs it, and pushed on the undo stack.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/byte_store.h"
#include "document/formats.h"

namespace norvia {

class CNorviaDoc;
class EditTransaction;
class Progress;

class UndoOperation {
public:
    static constexpr int kTypeCode = 0;

    explicit UndoOperation(CNorviaDoc& doc);
    virtual ~UndoOperation() = default;
    UndoOperation(const UndoOperation&) = delete;
    UndoOperation& operator=(const UndoOperation&) = delete;

    /// Whether `next`, about to be pushed after this record, is absorbed by it: the same kind
    /// of record on the same document.
    virtual bool canMerge(const UndoOperation& next) const;
    /// Swaps the recorded modified flag with the document's.
    virtual void undo();
    /// For records whose undo is a swap, redo is the same swap.
    virtual void redo();
    /// Records the state after the edit; called once, after the edit and before push. The
    /// records that keep all they need when they are made have nothing to add.
    virtual void captureResult() {}

    int typeCode() const { return typeCode_; }
    int64_t recordSize() const { return recordSize_; }
    CNorviaDoc& document() const { return *doc_; }

protected:
    UndoOperation(CNorviaDoc& doc, int typeCode, int64_t recordSize);
    /// Ends an undo or redo step: the document's content version becomes the recorded one (its
    /// modified flag follows), and the record keeps `versionBefore`, the version the document
    /// had when the step began, for the way back.
    void swapContentVersion(int64_t versionBefore);

    CNorviaDoc* doc_;
    int typeCode_;
    int64_t recordSize_;
    /// The content version of the other side of this step: the bytes before the edit until it
    /// is undone, the bytes after it while it waits for redo.
    int64_t otherVersion_;
};

/// One character overwritten in place with the same byte length; repeated overwrites of the
/// same character merge into the first record. Undo and redo exchange exactly the bytes at
/// the recorded byte offset.
class UndoOpOverwrite : public UndoOperation {
public:
    static constexpr int kTypeCode = 100;
    explicit UndoOpOverwrite(CNorviaDoc& doc);
    bool canMerge(const UndoOperation& next) const override;
    void undo() override;

    int64_t charIndex() const { return index_; }

private:
    int64_t index_;
    int64_t offset_;
    std::string bytes_;
};

/// A block of bytes replaced by another, with the caret and the active view's digit and
/// edit format before and after.
class UndoOpBlockReplaceBase : public UndoOperation {
public:
    bool canMerge(const UndoOperation&) const override { return false; }
    void captureResult() override = 0;

protected:
    UndoOpBlockReplaceBase(CNorviaDoc& doc, int typeCode, int64_t recordSize);
    /// Records the caret, digit and edit format after the edit.
    void captureCaretAfter();
    /// Replaces the bytes `from` by `to` at `offset`, sets the caret, restores the content
    /// version and tells the views.
    void apply(int64_t offset, const ByteStore::Shared& from, const ByteStore::Shared& to, int64_t caret, int digit,
               std::optional<EditFormat> format);

    int64_t caretBefore_;
    int64_t caretAfter_ = 0;
    int digitBefore_;
    int digitAfter_ = 0;
    std::optional<EditFormat> formatBefore_;
    std::optional<EditFormat> formatAfter_;
};

/// Characters [start, end) replaced by newCount characters. The record keeps the bytes of
/// those characters and the bytes that took their place, found by byte range (the edit
/// changes nothing outside it): an edit may cut its neighbours anew, so the characters are
/// never counted again after the fact. The bytes share their memory with the document's
/// stream, so that a record of a large block takes memory for the list of its pieces only.
class UndoOpBlockReplace : public UndoOpBlockReplaceBase {
public:
    static constexpr int kTypeCode = 101;
    UndoOpBlockReplace(CNorviaDoc& doc, int64_t start, int64_t end, int64_t newCount);
    void captureResult() override;
    void undo() override;
    void redo() override;

protected:
    UndoOpBlockReplace(CNorviaDoc& doc, int typeCode, int extraSize, int64_t start, int64_t end, int64_t newCount);

    int64_t start_;
    int64_t end_;
    int64_t newCount_;
    int64_t startByte_;
    int64_t byteLengthBefore_;
    ByteStore::Shared oldBytes_;
    ByteStore::Shared newBytes_;
};

/// A new 32-bit word inserted at the caret in the UTF-32 edit format.
class UndoOpInsert : public UndoOpBlockReplace {
public:
    static constexpr int kTypeCode = 103;
    explicit UndoOpInsert(CNorviaDoc& doc);
};

/// One character deleted with no selection.
class UndoOpDelete : public UndoOpBlockReplace {
public:
    static constexpr int kTypeCode = 105;
    UndoOpDelete(CNorviaDoc& doc, int64_t index);

protected:
    UndoOpDelete(CNorviaDoc& doc, int typeCode, int extraSize, int64_t index);
};

/// One byte removed in the Binary edit format: the character shrinks by one byte.
class UndoOpDeleteWord : public UndoOpDelete {
public:
    static constexpr int kTypeCode = 106;
    UndoOpDeleteWord(CNorviaDoc& doc, int64_t index);
};

/// One byte inserted at the caret in the Binary edit format: the character grows by one byte.
class UndoOpInsertWord : public UndoOpBlockReplace {
public:
    static constexpr int kTypeCode = 104;
    explicit UndoOpInsertWord(CNorviaDoc& doc);
};

/// Bytes [startByte, endByte) replaced by newByteCount bytes, always at that byte offset. The
/// bytes are kept as UndoOpBlockReplace keeps them.
class UndoOpBlockReplaceBytes : public UndoOpBlockReplaceBase {
public:
    static constexpr int kTypeCode = 102;
    UndoOpBlockReplaceBytes(CNorviaDoc& doc, int64_t startByte, int64_t endByte, int64_t newByteCount);
    void captureResult() override;
    void undo() override;
    void redo() override;

private:
    int64_t startByte_;
    int64_t newByteCount_;
    ByteStore::Shared oldBytes_;
    ByteStore::Shared newBytes_;
};

/// A change of read format (Read Bytes As).
class UndoOpReadBytes : public UndoOperation {
public:
    static constexpr int kTypeCode = 200;
    explicit UndoOpReadBytes(CNorviaDoc& doc);
    bool canMerge(const UndoOperation&) const override { return false; }
    void undo() override;

protected:
    UndoOpReadBytes(CNorviaDoc& doc, int typeCode, int64_t recordSize);
    /// Exchanges the document's read format and code page with the saved ones, re-cuts and
    /// commits `step`, which tells the views, whose layout shows on `progress` (may be null);
    /// `versionBefore` as for swapContentVersion.
    void swapReadFormat(EditTransaction& step, int64_t versionBefore, Progress* progress);

private:
    ReadFormat savedReadFormat_;
    uint32_t savedCodePage_;
};

/// A conversion of the whole stream (Convert Bytes To): keeps the whole previous stream.
class UndoOpConvertBytes : public UndoOpReadBytes {
public:
    static constexpr int kTypeCode = 201;
    /// Keeps the document's bytes, sharing their memory with it.
    explicit UndoOpConvertBytes(CNorviaDoc& doc);
    void undo() override;

private:
    ByteStore::Shared savedBytes_;
};

/// Several edits made by one command (Replace All) as one undo step: undo takes them back
/// from the last to the first, redo makes them again in order. Its size is the sum of theirs.
class UndoOpGroup : public UndoOperation {
public:
    static constexpr int kTypeCode = 300;
    explicit UndoOpGroup(CNorviaDoc& doc);
    ~UndoOpGroup() override;
    bool canMerge(const UndoOperation&) const override { return false; }
    void undo() override;
    void redo() override;

    /// Adds the record of the next edit of the group (merged into the last one when it
    /// absorbs it, as on the undo stack).
    void add(std::unique_ptr<UndoOperation> record);
    std::size_t size() const { return records_.size(); }

private:
    /// Undoes (from the last record) or redoes (from the first) every record.
    void applyAll(bool undo);

    std::vector<std::unique_ptr<UndoOperation>> records_;
};

} // namespace norvia
