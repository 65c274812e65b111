#pragma once

// Random edits of a document made as the editor makes them, through an edit transaction.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "document/edit_transaction.h"
#include "document/norvia_doc.h"

namespace norvia::test {

/// Replaces up to 3 bytes at a random place by up to 4 random letters; the same `rng` state
/// and document give the same edit.
inline void randomEdit(CNorviaDoc& doc, std::mt19937& rng)
{
    const auto size = doc.byteLength();
    const int64_t at = size ? static_cast<int64_t>(rng() % static_cast<uint32_t>(size + 1)) : 0;
    const int64_t old = std::min<int64_t>(size - at, static_cast<int64_t>(rng() % 4));
    std::string bytes(rng() % 5, 'a');
    for (char& c : bytes)
        c = static_cast<char>('a' + rng() % 26);
    EditTransaction edit(doc);
    edit.replacesBytes(at, at + old, static_cast<int64_t>(bytes.size()));
    edit.changeBytes(at, old, bytes);
    edit.commit();
}

/// randomEdit(), or now and then an undo or redo.
inline void randomStep(CNorviaDoc& doc, std::mt19937& rng)
{
    const uint32_t roll = rng() % 20;
    if (roll == 0 && doc.undoStack().canUndo())
        doc.undoStack().undo();
    else if (roll == 1 && doc.undoStack().canRedo())
        doc.undoStack().redo();
    else
        randomEdit(doc, rng);
}

} // namespace norvia::test
