/*
 * Keeps edit records in two vectors used as stacks: push adds to the undo list, and undo and redo
 * move the last record across. While a group is open, push feeds the group instead, and endGroup
 * sends it through push as one record.
 */
#include "document/undo_stack.h"

#include "document/undo_records.h"

namespace norvia {

UndoStack::UndoStack() = default;
UndoStack::~UndoStack() = default;

void UndoStack::clearRedo()
{
    for (const auto& record : redoList_)
        totalSize_ -= record->recordSize();
    redoList_.clear();
}

void UndoStack::push(std::unique_ptr<UndoOperation> record)
{
    if (!record)
        return;
    if (group_) {
        group_->add(std::move(record));
        return;
    }
    // On true the last record must already cover this edit, because the new one is destroyed here.
    if (!undoList_.empty() && undoList_.back()->canMerge(*record)) {
        record.reset();
        clearRedo();
        return;
    }
    totalSize_ += record->recordSize();
    undoList_.push_back(std::move(record));

    // The redo list still counts while trimming; it is emptied right after.
    std::size_t drop = 0;
    int64_t dropped = 0;
    // The size limit yields to the minimum: 4097 small records lose one, 32 huge ones lose none.
    while (undoList_.size() - drop > kMaxRecords ||
           (totalSize_ - dropped > kMaxTotalSize && undoList_.size() - drop > kMinRecordsKept)) {
        dropped += undoList_[drop]->recordSize();
        ++drop;
    }
    if (drop > 0) {
        undoList_.erase(undoList_.begin(), undoList_.begin() + static_cast<std::ptrdiff_t>(drop));
        totalSize_ -= dropped;
    }
    clearRedo();
}

void UndoStack::beginGroup(std::unique_ptr<UndoOpGroup> group)
{
    // Groups don't nest; one still open becomes its own step.
    endGroup();
    group_ = std::move(group);
}

void UndoStack::endGroup()
{
    if (!group_)
        return;
    // Emptying group_ first makes push store the group instead of adding it to itself.
    std::unique_ptr<UndoOpGroup> group = std::move(group_);
    if (group->size() > 0)
        push(std::move(group));
}

void UndoStack::discardGroup()
{
    group_.reset();
}

void UndoStack::undo()
{
    if (undoList_.empty())
        return;
    // A record that fails stays where it was.
    undoList_.back()->undo();
    // totalSize_ stays unchanged, since it counts both lists.
    redoList_.push_back(std::move(undoList_.back()));
    undoList_.pop_back();
}

void UndoStack::redo()
{
    if (redoList_.empty())
        return;
    redoList_.back()->redo();
    undoList_.push_back(std::move(redoList_.back()));
    redoList_.pop_back();
}

void UndoStack::clear()
{
    group_.reset();
    undoList_.clear();
    redoList_.clear();
    totalSize_ = 0;
}

} // namespace norvia
