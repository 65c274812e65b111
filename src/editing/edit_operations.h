#pragma once
// Every change an editor view makes to its document's content: replacing the selection,
// typing or deleting one character, and editing single code units at the caret. Each
// operation is one edit transaction: it makes exactly one undo record, refreshes the views
// of the document and places the caret. Works on the view through its public interface.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norvia {

class CNorviaDoc;
class CNorviaView;
class ViewLayout;

/// Modes of editUnitAtCaret.
enum UnitEditMode : int {
    OverwriteDigit = 0, ///< value: a hex digit 0..15
    OverwriteByte = 1,  ///< value: a character, low 8 bits used (Binary only)
    DeleteUnit = 2,     ///< value: kBackspaceValue or kDeleteValue
    InsertUnit = 3,     ///< value: a hex digit 0..15
    InsertByte = 4,     ///< value: a character, low 8 bits used (Binary only)
};

constexpr uint32_t kBackspaceValue = 8;
constexpr uint32_t kDeleteValue = 46;

class EditOperations {
public:
    explicit EditOperations(CNorviaView& view);

    /// Characters [min(caret, anchor), max) replaced by `cps`; none deletes the selection.
    /// `quiet`: no view refresh and no caret movement (the caller refreshes after a batch).
    /// `caretOnLast`: the caret ends on digit 1 of the last new character.
    void replaceSelectionWithCodePoints(const uint32_t* cps, std::size_t count, bool quiet = false, bool caretOnLast = false);
    /// Binary: the byte selection replaced by `data`.
    void replaceSelectionWithBytes(const uint8_t* data, std::size_t count, bool quiet = false, bool caretOnLast = false);
    /// UTF-8: the new bytes are decoded together with the characters on either side.
    void replaceSelectionWithUtf8Bytes(std::string units, bool quiet = false, bool caretOnLast = false);
    /// True when the UTF-8 grid no longer holds a unit group per character of the document:
    /// a read format wrote the units as another number of characters, and the grid must be
    /// laid out again before its units are used.
    bool utf8GridStale() const;
    /// After the grid's units were written into a UTF-8 document as they stand: marks the
    /// view's tables in step with the document when they were before the change.
    void keepUtf8GridInStep(bool wasInStep);
    /// UTF-16 and the text formats: the new units are decoded with the neighbouring units.
    void replaceSelectionWithUtf16Units(std::u16string units, bool quiet = false, bool caretOnLast = false);
    /// One character typed with nothing selected, overwriting or inserting: a UTF-16 code
    /// unit, or a whole supplementary character when both its halves arrived together.
    void typeCharacter(char32_t c);
    /// The whole character i deleted; the caret goes to i.
    void deleteCharacterAt(int64_t i);
    /// One hex digit, byte or unit edited at the caret in the Binary, UTF-8, UTF-16 and
    /// UTF-32 formats.
    void editUnitAtCaret(uint32_t value, UnitEditMode mode);

    /// The Binary byte selection [start, end): each end is the character's first byte plus
    /// digit / 2.
    std::pair<int64_t, int64_t> byteSelection() const;

private:
    CNorviaDoc& doc() const;
    int64_t offsetOf(int64_t ch) const;
    void collapseOntoCaret();
    /// Appends the bytes of `count` code points written one after another before character
    /// `at`; false when the document could not hold them.
    bool encodeAt(int64_t at, const uint32_t* cps, std::size_t count, std::string& out) const;
    /// The bytes that take the place of characters [first, end) when their code points are
    /// replaced by `cps` in order (overwriting where a character remains, deleting the rest,
    /// inserting what is left over); false when the document could not hold them.
    bool codePointBytes(int64_t first, int64_t end, const std::vector<uint32_t>& cps, std::string& out) const;
    /// Tells the user that an edit was refused because the document would grow too large.
    void refuseTooLarge();
    /// The UTF-8 and UTF-16 replacements: `buffer` is the view's units of the format.
    template <typename Units, typename Buffer>
    void replaceSelectionWithRun(Units units, const Buffer& buffer, bool quiet, bool caretOnLast);

    void editBinaryUnit(uint32_t value, UnitEditMode mode);
    void editUtf32Unit(uint32_t value, UnitEditMode mode, bool inStep);
    template <typename Units>
    void editRunUnit(const Units& buffer, uint32_t value, UnitEditMode mode, bool inStep);
    /// A new code point for the caret character whose units keep their roles; `inStep`: the
    /// view's tables were the document's before its units were changed.
    void writeCaretChar(uint32_t c, int64_t changedUnit, bool inStep);
    /// After the document took the caret character `at` as this view shows it: the tables are
    /// the document's again when they were before the change, the change left the number of
    /// characters as it was, and every character it cut anew has the units the view shows, so
    /// that the next change is patched onto them.
    void stayInStepAfterCharWritten(bool inStep, int64_t at);

    CNorviaView& view_;
};

} // namespace norvia
