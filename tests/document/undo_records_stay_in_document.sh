#!/usr/bin/env bash
# Every change of a document is an edit transaction: no source outside src/document names an
# undo record class, makes a record or puts one on the undo stack. Prints each line that does
# and fails when there is any.
set -u
root="${1:?usage: undo_records_stay_in_document.sh SOURCE_ROOT}"
cd "$root" || exit 2
pattern='\bUndoOp[A-Za-z]*\b|\bUndoStack\s*&|\bundoStack\(\)\s*\.\s*(push|beginGroup|endGroup|discardGroup)\b|captureResult\s*\('
found=$(grep -rnE --include='*.cpp' --include='*.h' "$pattern" src tools 2>/dev/null | grep -v '^src/document/')
if [ -n "$found" ]; then
    echo "Undo records are made and pushed by EditTransaction (src/document) alone:"
    echo "$found"
    exit 1
fi
echo "No source outside src/document makes or pushes an undo record."
