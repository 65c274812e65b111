#pragma once

// The search of one pattern through one document as one view shows it. Positions are
// characters, or bytes for a hex search in Binary. Text search compares the code points of
// the document's characters (folded unless Match case is on); hex search compares the units
// of the edit format (the view's utf8Bytes, utf16Text or utf32Chars, or the document's bytes
// in Binary), a match covering whole characters only; a class search matches one character
// of the class.
//
// A DocumentSearch reads the document and the view's tables; neither may change while it
// lives. Each scan decodes each character at most once and runs in time linear in what it
// scans.

#include <cstdint>
#include <optional>
#include <vector>

#include "editing/find/char_class.h"
#include "editing/find/find_state.h"
#include "view/edit_format.h"

namespace norvia {

class CNorviaDoc;
class ViewLayout;

class DocumentSearch {
public:
    DocumentSearch(const CNorviaDoc& doc, const ViewLayout& tables, EditFormat editFormat, const FindState& state);

    bool patternEmpty() const { return length_ == 0; }
    /// Whether positions are bytes (hex search in Binary) rather than characters.
    bool bytePositions() const { return bytePositions_; }
    /// Number of positions of the document (characters or bytes).
    int64_t positionCount() const;
    /// The pattern's length in positions.
    int64_t patternLength() const { return length_; }

    /// The first match at a position a with from <= a < to and a <= positionCount() -
    /// patternLength(), or -1.
    int64_t findFirst(int64_t from, int64_t to) const;
    /// Whether the positions [first, last) hold exactly the pattern.
    bool matchesRange(int64_t first, int64_t last) const;

    /// A view position (character and hex digit) on the scale of the edit format: the byte
    /// it lies on in Binary, else the character.
    int64_t rawPosition(int64_t ch, int digit) const;
    /// A raw position as a search position: in Binary a text search starts at the first
    /// character that begins at or after the byte; otherwise unchanged.
    int64_t searchPosition(int64_t raw) const;
    /// Whether a raw position is also a search position (a character start in Binary).
    bool isSearchBoundary(int64_t raw) const;

    /// The view position (character, digit) of a search position.
    std::pair<int64_t, int> viewPosition(int64_t position) const;

private:
    int64_t findText(int64_t from, int64_t to) const;
    int64_t findUnits(int64_t from, int64_t to) const;
    bool unitMatchAccepted(int64_t unit) const;
    int64_t unitOfChar(int64_t ch) const;
    int64_t charOfUnit(int64_t unit) const;
    int64_t unitCount() const;

    const CNorviaDoc& doc_;
    const ViewLayout& tables_;
    EditFormat editFormat_;
    bool text_;
    bool matchCase_;
    bool bytePositions_;
    /// Text: the code points (folded unless matchCase_); hex: the words.
    std::vector<uint32_t> pattern_;
    /// In positions; 0 for an empty pattern.
    int64_t length_ = 0;
    /// Hex search: a word that no unit of the format can hold makes every match impossible.
    bool impossible_ = false;
    /// Class search: the class's characters.
    std::optional<CharClassSearch> classSearch_;
};

} // namespace norvia
