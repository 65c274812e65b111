#pragma once

// The search of one pattern through one document as one view shows it. Positions are
// characters, or bytes for a hex search in Binary. Text search compares the code points of
// the document's characters (folded unless Match case is on); hex search compares the units
// of the edit format (the view's utf8Bytes, utf16Text or utf32Chars, or the document's bytes
// in Binary), a match covering whole characters only, with wildcard bits where the words
// have them; a class search matches one character of the class; a regular expression
// matches the document's characters as decoded (regex_search.h). Whole word bounds a text
// match by characters that are no word characters.
//
// A DocumentSearch reads the document and the view's tables; neither may change while it
// lives. Each scan decodes each character at most once and runs in time linear in what it
// scans.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "editing/find/char_class.h"
#include "editing/find/find_state.h"
#include "view/edit_format.h"

namespace norvia {

class CNorviaDoc;
class RegexPattern;
class RegexSearch;
class ViewLayout;

/// A match: the positions [position, end).
struct SearchMatch {
    int64_t position = -1;
    int64_t end = -1;
    bool found() const { return position >= 0; }
};

/// Whether `codePoint` is a word character for Whole word: a letter, a digit (any number)
/// or the underscore, as \w of the regular expressions.
bool isWordCharacter(uint32_t codePoint);

class DocumentSearch {
public:
    /// `regexWindow`: the characters a regular expression decodes at a time (tests).
    DocumentSearch(const CNorviaDoc& doc, const ViewLayout& tables, EditFormat editFormat, const FindState& state,
                   int64_t regexWindow = 0);
    ~DocumentSearch();

    bool patternEmpty() const { return length_ == 0; }
    /// The regular expression when the search is one (valid or refused), else null.
    const RegexPattern* regex() const { return regexPattern_.get(); }
    /// Whether matches may differ in length (regular expressions, hex wildcards over
    /// characters of several units).
    bool variableLength() const { return variableLength_; }
    /// Whether positions are bytes (hex search in Binary) rather than characters.
    bool bytePositions() const { return bytePositions_; }
    /// Number of positions of the document (characters or bytes).
    int64_t positionCount() const;
    /// The pattern's length in positions.
    int64_t patternLength() const { return length_; }

    /// The first match at a position a with from <= a < to and a <= positionCount() -
    /// patternLength(), or -1.
    int64_t findFirst(int64_t from, int64_t to) const { return findMatch(from, to).position; }
    /// findFirst with the match's end.
    SearchMatch findMatch(int64_t from, int64_t to) const;
    /// The match at the largest position a with from <= a < to, as findMatch finds them.
    SearchMatch findLast(int64_t from, int64_t to) const;
    /// The end of the starts that a backward search from `limit` looks at: a match of fixed
    /// length must end at or before `limit`, one of variable length start before it.
    int64_t backwardStartLimit(int64_t limit) const { return variableLength_ ? limit : limit - length_ + 1; }
    /// Whether the positions [first, last) hold exactly the pattern (for a regular
    /// expression: the match starting at first ends at last).
    bool matchesRange(int64_t first, int64_t last) const;
    /// The code points that replace the regular expression's match at `first` with the
    /// groups of `replacement` filled in, or nothing when no match starts there.
    std::optional<std::vector<uint32_t>> regexReplacement(int64_t first, std::u16string_view replacement) const;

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
    template <typename Matcher>
    int64_t findUnitsWith(Matcher& matcher, int64_t from, int64_t to) const;
    /// The end of the match of units that starts at position `position`.
    int64_t unitMatchEnd(int64_t position) const;
    bool boundedByNonWords(int64_t first, int64_t last) const;
    bool unitsMatch(int64_t begin, int64_t end) const;
    bool unitMatchAccepted(int64_t unit) const;
    int64_t unitOfChar(int64_t ch) const;
    int64_t charOfUnit(int64_t unit) const;
    int64_t unitCount() const;

    const CNorviaDoc& doc_;
    const ViewLayout& tables_;
    EditFormat editFormat_;
    bool text_;
    bool matchCase_;
    bool wholeWord_;
    bool bytePositions_;
    bool variableLength_ = false;
    /// Text: the code points (folded unless matchCase_); hex: the words.
    std::vector<uint32_t> pattern_;
    /// In positions; 0 for an empty pattern.
    int64_t length_ = 0;
    /// Hex search: the bits each unit must match (empty: all).
    std::vector<uint32_t> masks_;
    /// Hex search: a word that no unit of the format can hold makes every match impossible.
    bool impossible_ = false;
    /// Shared with the searches of the same pattern before (compiled once for a whole Replace All).
    std::shared_ptr<const RegexPattern> regexPattern_;
    /// Keeps its decoded window between calls.
    std::unique_ptr<RegexSearch> regexSearch_;
    /// Class search: the class's characters.
    std::optional<CharClassSearch> classSearch_;
};

} // namespace norvia
