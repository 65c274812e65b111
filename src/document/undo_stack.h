#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace norvia {

class UndoOperation;
class EditTransaction;
class UndoOpGroup;

/// The undo and redo records of one document. Records are owned by the list that holds them.
class UndoStack {
public:
    static constexpr std::size_t kMaxRecords = 4096;
    static constexpr int64_t kMaxTotalSize = 4194304;
    static constexpr std::size_t kMinRecordsKept = 32;

    UndoStack();
    ~UndoStack();
    UndoStack(const UndoStack&) = delete;
    UndoStack& operator=(const UndoStack&) = delete;

    /// Undoes the last record and moves it to the redo list; nothing when there is none.
    void undo();
    /// Redoes the most recently undone record and moves it back; nothing when there is none.
    void redo();
    void clear();

    bool canUndo() const { return !undoList_.empty(); }
    bool canRedo() const { return !redoList_.empty(); }
    /// Sum of the accounted sizes of every record in both lists.
    int64_t totalSize() const { return totalSize_; }
    const std::vector<std::unique_ptr<UndoOperation>>& undoList() const { return undoList_; }
    const std::vector<std::unique_ptr<UndoOperation>>& redoList() const { return redoList_; }

private:
    /// Records are made and pushed by the edit transactions alone.
    friend class EditTransaction;
    /// Adds a record after its edit: merged into the last record when that one absorbs it,
    /// else appended, the oldest records trimmed to the limits; the redo list is emptied.
    void push(std::unique_ptr<UndoOperation> record);
    /// Until endGroup(), pushed records are collected into one undo step (Replace All).
    void beginGroup(std::unique_ptr<UndoOpGroup> group);
    /// Pushes the collected step, when it holds any record.
    void endGroup();
    /// Drops the collected step without pushing it (a cancelled Replace All, whose changes
    /// the caller has taken back).
    void discardGroup();
    void clearRedo();

    std::unique_ptr<UndoOpGroup> group_;
    int64_t totalSize_ = 0;
    std::vector<std::unique_ptr<UndoOperation>> undoList_; // oldest first
    std::vector<std::unique_ptr<UndoOperation>> redoList_; // most recently undone last
};

} // namespace norvia
