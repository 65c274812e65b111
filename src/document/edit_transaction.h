#pragma once

// The one place where a change of a document begins and ends. An edit opens a transaction,
// says what it replaces (which makes the undo record of its kind, reading the document as it
// still is), changes the bytes through the transaction (the document's one byte path), and
// commits: the views are told once, the caret and anchor go where the edit asked, the record
// takes the result and is pushed on the undo stack or merged into the last one, and the
// document's observers hear one DocChange. Undo and redo steps change the bytes the same way.
//
// Transactions nest: a scope opened while another is open on the same document tells its
// observers nothing itself but hands its change to the outer one, and with
// makeOneUndoStep() the records of every scope inside become one undo step.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "document/byte_store.h"
#include "document/doc_change.h"
#include "document/norvia_doc.h"

namespace norvia {

class ActiveEditorView;
class CView;
class Progress;
class UndoOperation;
class UndoOpGroup;

class EditTransaction {
public:
    /// Opens a transaction on `doc`. `editor` is the view that makes the edit, whose caret
    /// digit placeCaret() sets (none: the digits are left alone).
    explicit EditTransaction(CNorviaDoc& doc, ActiveEditorView* editor = nullptr, ChangeKind kind = ChangeKind::Edit);
    /// A transaction that was not committed is given up: its record is dropped, and the
    /// observers still hear of any change it made.
    ~EditTransaction();
    EditTransaction(const EditTransaction&) = delete;
    EditTransaction& operator=(const EditTransaction&) = delete;

    // ---- what the edit replaces: each makes the undo record, before anything changes ----
    /// Characters [start, end) replaced by newCount characters.
    void replacesChars(int64_t start, int64_t end, int64_t newCount);
    /// Bytes [startByte, endByte) replaced by newByteCount bytes.
    void replacesBytes(int64_t startByte, int64_t endByte, int64_t newByteCount);
    /// The caret character written anew: one undo record of an overwrite in place when the
    /// bytes keep their length (merged with the next overwrite of the same character), else
    /// of the character replaced by one.
    void writesCaretChar();
    /// A 32-bit word inserted at the caret (UTF-32).
    void insertsWordAtCaret();
    /// One byte inserted at the caret character (Binary).
    void insertsByteAtCaret();
    /// Character `index` deleted with nothing selected.
    void deletesChar(int64_t index);
    /// One byte of character `index` removed (Binary).
    void deletesByteOf(int64_t index);
    /// The read format and code page change (Read Bytes As).
    void changesReading();
    /// The whole stream and its reading are replaced (Convert Bytes To, a reload).
    void replacesStream();
    /// Until commit, the records of the transactions opened inside this one are collected
    /// into one undo step (Replace All); nothing is recorded when none made a record.
    void makeOneUndoStep();
    /// The number of records collected by makeOneUndoStep() so far.
    std::size_t stepRecords() const;
    bool hasRecord() const { return record_ != nullptr; }

    // ---- the change, through the document's byte path ----
    ByteChange changeBytes(int64_t offset, int64_t oldLength, std::string_view newBytes);
    ByteChange changeBytesSharing(int64_t offset, int64_t oldLength, const ByteStore::Shared& newBytes);
    /// The bytes of characters [first, end) replaced by `bytes`; false when refused.
    bool replaceChars(int64_t first, int64_t end, std::string_view bytes);
    CNorviaDoc::Put putCodePoint(uint32_t codePoint, int64_t index, bool insert);
    void deleteChar(int64_t index);
    /// The document replaced its stream or read it anew itself (a conversion, a reload, a
    /// change of read format): the whole stream counts as changed, and cut anew.
    void streamReplaced();
    /// Whether a change of the bytes was applied, or the stream replaced.
    bool applied() const { return applied_; }
    /// The record is pushed at commit even when no change was applied (a byte edit that
    /// found its byte outside the stream still makes its undo step).
    void recordWithoutChange() { recordAlways_ = true; }

    // ---- what the views are told when the transaction commits ----
    /// Hint `hint` to every view but `sender`. Without a call, a transaction that changed
    /// anything tells every view to lay out again (hint 0).
    void tell(CView* sender, int hint);
    /// Hint `hint` with the character `index` that changed in place.
    void tellCharChanged(CView* sender, int hint, int64_t index);
    /// Hint 4 to every view, whose layout shows on `progress` (may be null).
    void tellReadFormatChanged(Progress* progress);
    /// The views hear nothing from this transaction (the caller tells them later).
    void tellNoOne();

    // ---- where the caret goes once the views were told ----
    /// The caret at `caret` (the anchor stays), and the editor's caret digit at `digit`.
    void placeCaret(int64_t caret, std::optional<int> digit = std::nullopt);
    /// The caret and anchor at `caret`, both digits at `digit`.
    void placeCaretAndAnchor(int64_t caret, std::optional<int> digit = std::nullopt);
    /// `after` runs once the views were told and before the record takes the result: for an
    /// editor that finds the caret in the tables it has just laid out.
    void afterNotice(std::function<void()> after);

    /// Takes the result into the record and pushes it at once, whatever was applied (a
    /// conversion records its step before it lets the old stream go).
    void pushRecord();
    /// Tells the views, places the caret, and pushes the record when a change was applied;
    /// the observers hear of the change when the outermost transaction commits.
    void commit();

private:
    void notifyViews();
    void placeCaretNow();
    void close(bool committed);
    void noteChange(const ByteChange& change);
    /// Hands this transaction's change to the one it is nested in, or tells the observers.
    void handOnChange();

    enum class Notice {
        Default,
        Hint,
        CharChanged,
        ReadFormatChanged,
        None
    };
    enum class Caret {
        Stay,
        Caret,
        CaretAndAnchor
    };

    CNorviaDoc& doc_;
    ActiveEditorView* editor_;
    EditTransaction* outer_;
    bool open_ = true;
    bool applied_ = false;
    bool pushed_ = false;
    bool recordAlways_ = false;
    bool changed_ = false;
    DocChange change_;
    int64_t bytesAtOpen_;
    int64_t charsAtOpen_;

    std::unique_ptr<UndoOperation> record_;
    /// writesCaretChar(): the record of a change of another length.
    std::unique_ptr<UndoOperation> otherLength_;
    UndoOpGroup* step_ = nullptr;

    Notice notice_ = Notice::Default;
    CView* sender_ = nullptr;
    int hint_ = 0;
    int64_t hintChar_ = 0;
    Progress* progress_ = nullptr;

    Caret caret_ = Caret::Stay;
    int64_t caretChar_ = 0;
    std::optional<int> digit_;
    std::function<void()> after_;
};

} // namespace norvia
