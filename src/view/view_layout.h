#pragma once

// The unit tables of one editor view, derived from its document in one edit format: the
// decoded units of the format, the maps between units and characters, the line table and the
// measured unit edges of the text formats, and the grid of the byte formats. Qt-free: the
// text widths come through TextMeasurer.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "document/byte_store.h"
#include "view/document_units.h"
#include "view/edit_format.h"
#include "view/line_table.h"
#include "view/unit_map.h"
#include "view/unit_text.h"

namespace norvia {

class CNorviaDoc;
struct ByteChange;
class LayoutProgress;
class Progress;

/// Widths in pixels of the editor font.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual int charWidth() const = 0;
    /// Advance of one UTF-16 unit that is not a tab or half of a surrogate pair.
    virtual int unitAdvance(char16_t unit) const = 0;
    /// Advance of a surrogate pair.
    virtual int pairAdvance(char16_t high, char16_t low) const = 0;
};

/// (first unit, unit count) or (line, first unit) pairs.
using UnitSpan = std::pair<int64_t, int64_t>;

class ViewLayout {
public:
    ViewLayout();
    ~ViewLayout();
    // The text formats read their units through the unit map and the source of their own
    // layout: a move hands both over, and a copy would share them.
    ViewLayout(ViewLayout&& other) noexcept;
    ViewLayout& operator=(ViewLayout&& other) noexcept;
    ViewLayout(const ViewLayout&) = delete;
    ViewLayout& operator=(const ViewLayout&) = delete;

    /// Rebuilds every table for `editFormat` (not Automatic) from `doc`. Text measures its lines
    /// with `measurer`, which may be null for the other formats. Leaves `columns` and `rows`
    /// of the byte formats to flowGrid(). Tells `progress` (when there is one) how far it came;
    /// false: the progress cancelled the build, and the tables are unfinished.
    bool build(const CNorviaDoc& doc, EditFormat editFormat, const TextMeasurer* measurer, Progress* progress = nullptr);

    /// Brings the tables, last built or patched for the document as it was before `change`,
    /// in step with it: the units, maps, lines and edges of the changed characters are made
    /// anew, the rest moves. The result equals build(). Returns false, changing nothing, when
    /// the tables do not fit the change; the caller builds them then. Tells `progress` (when
    /// there is one) how far it came; a cancel there is not heard.
    bool patch(const ByteChange& change, const TextMeasurer* measurer, Progress* progress = nullptr);

    /// Text: measures the edges of the units again, with `measurer` (after the editor font
    /// changed).
    void remeasureText(const TextMeasurer& measurer);

    /// Text formats: `columns` = longest line, `rows` = lines. Byte formats: as many units per
    /// row as fit in `width` pixels (at least 8) and the rows they need.
    void flowGrid(int width, int charWidth);

    /// After an edit replaced `oldCount` units of `utf8Bytes` at unit `at` by `newCount`
    /// units directly: groups the units around them into characters again (a lead byte and
    /// the continuation bytes it announces), with maxUtf8Length and rows. Units that the
    /// document took as they stand are its characters already.
    void regroupUtf8Units(int64_t at, int64_t oldCount, int64_t newCount);

    /// UTF-16 grid: unit u shows `unit` as typed, whatever the document makes of it, until
    /// the units are derived anew. A unit that is not a whole word of the document (a last odd
    /// byte) may be taken as another number of bytes: the units get a map of their own first.
    void overwriteUtf16Unit(int64_t u, char16_t unit);

    /// Character i was replaced by another. Patches the units in place and returns true, or
    /// returns false when the caller must lay out again.
    bool charChanged(int64_t i);
    /// Whether the units of characters [first, end) (within the document) are those a layout
    /// of the document makes (not so where the editing code wrote units the document took
    /// otherwise).
    bool showsCharsAsLaidOut(int64_t first, int64_t end) const;

    int64_t unitToCharIndex(int64_t unit) const;
    UnitSpan charToUnits(int64_t ch) const;
    /// The characters and units that the map between units and characters covers: the
    /// document's, unless the editing code grouped units it wrote directly into another
    /// number of characters (0 in Binary and UTF-32, which keep no map).
    int64_t mappedChars() const;
    int64_t mappedUnits() const;
    UnitSpan lineRange(int64_t line) const;
    /// (line, first unit of the character).
    UnitSpan lineOfChar(int64_t ch) const;
    /// (left, right) pixel edges of a unit from its line start (Text).
    std::pair<int, int> unitEdges(int64_t unit) const;
    /// Text: the right edges of the units of `line` from its start, which never decrease along
    /// the line (empty in the other formats). A line is measured when it is first asked for
    /// and kept until the tables change: what is painted or hit is measured, not the file.
    const std::vector<int32_t>& lineEdges(int64_t line) const;
    /// (left, right) pixel edges of unit k of a line whose right edges are `edges`.
    static std::pair<int, int> edgesAt(const std::vector<int32_t>& edges, std::size_t k);

    /// Hex cell width in character widths: 3, 3 x maxUtf8Length, 5, 9 (0 in text formats).
    int hexCellWidth() const;
    /// Cells of the address column of the byte formats: the hex digits of the largest address
    /// (of the last unit; at least 8) and one cell of gap before the hex column.
    int addressCells() const;
    /// Grid units of the byte formats: utf16Text length (UTF-16), bytes (Binary), characters.
    int64_t gridUnitCount() const;
    int64_t lineCount() const { return lineStarts.size(); }
    /// Length of utf8Bytes (UTF-8) or utf16Text (other formats): the end of charToUnit.
    int64_t unitTextLength() const;
    /// End of content of a line: before its CR LF or LF, or its end.
    int64_t lineContentEnd(int64_t line) const;
    int64_t charCount() const;
    /// Bytes of memory the tables hold, leaving out the memory they share with others (the
    /// document's bytes that the UTF-8 grid of a UTF-8 document shows).
    std::size_t memoryBytes() const;
    const CNorviaDoc* document() const { return doc_; }

    /// The edit format the tables were built for (Automatic: none yet).
    EditFormat editFormat = EditFormat::Automatic;
    ByteStore utf8Bytes;
    /// UTF-16 grid and text formats: the units of the characters, derived from the document
    /// as they are read.
    Utf16Text utf16Text;
    /// UTF-32 grid: the code points of the characters, derived from the document as they are
    /// read.
    Utf32Text utf32Chars;
    LineTable lineStarts;
    /// Grids: units per row. Text formats: the longest line, held to what an int counts
    /// (its width in pixels is an int all the same).
    int columns = 0;
    int64_t rows = 0;
    int maxUtf8Length = 1;
    int64_t longestLine = 1;
    /// The most parts of a large document a build reads at once (0: as many as the machine
    /// runs threads).
    std::size_t maxParts = 0;

private:
    // view_layout_units.cpp: the units that the bytes do not give as they stand.
    void buildUtf8();
    /// UTF-16 grid and text formats: the map between units and characters and (text formats)
    /// the line table, the units then derived from the document as they are read. The UTF-16
    /// grid of a document read as UTF-16 shows the document's words as they stand, cut into
    /// characters by the same rule (read_formats.h): the document's index is its map, and it
    /// makes no pass.
    void deriveUtf16();
    /// The unit map of the UTF-16 formats and the line starts from a pass over the units,
    /// code point by code point where the faster way cuts otherwise.
    void mapUtf16Units();
    /// UTF-32 grid: one value per character, derived from the document as it is read.
    void deriveUtf32();
    /// One pass over the characters' units through textSource_: the unit map and the line
    /// starts found among the units. False when stopped, or when the units do not fit the
    /// document's cut (a stream that the source's faster ways cut otherwise, decoded code
    /// point by code point instead).
    bool passOverUnits();
    /// The text formats' pass over the characters that passOverUnits() makes for read
    /// formats other than UTF-8: the line starts, the characters' units told to `starts`
    /// (unless null: one unit each) and counted in `units`, in parts of the characters at once
    /// on a large document. False when stopped.
    /// Appends the line starts of the characters to `allLines`.
    bool findLinesInParts(UnitStarts* starts, std::vector<int64_t>& allLines, int64_t& units);
    /// How many parts of its characters a build reads at once.
    std::size_t characterParts() const;
    /// Calls slice(k, first, end) for the characters [first, end) of part k of `count` parts
    /// of the characters, a slice at a time, in order within a part, each part on a thread of
    /// its own (part 0 on this thread, showing the progress of all). False when stopped.
    bool inCharacterParts(std::size_t count, const std::function<void(std::size_t, int64_t, int64_t)>& slice);
    /// True when the unit map just built holds `chars` characters over `units` units and the
    /// build was not cancelled; else empties the map.
    bool fitsTheCut(int64_t chars, int64_t units);
    /// longestLine from the line table.
    void recountLongestLine();
    /// Appends the right edges of the units of `line` to `out`.
    void measureLine(int64_t line, std::vector<int32_t>& out) const;
    // view_layout_utf8_bytes.cpp: the UTF-8 grid's units as bytes; over a UTF-8 document
    // they are the document's bytes, and the document's index maps them to characters.
    /// Shares the document's bytes as the units; false, leaving the tables to the general
    /// way, when the document is not read as UTF-8.
    bool buildUtf8FromBytes();
    /// patch(): the bytes of the characters cut anew take the place of the old ones.
    bool patchUtf8Bytes(int64_t firstChar, int64_t newChars);
    /// Whether the document holds the units [at, at + count) as they stand, at the same
    /// place in a stream of as many bytes.
    bool documentHoldsUnits(int64_t at, int64_t count) const;
    /// The units, which the document no longer holds, get a unit map of their own, every
    /// unit grouped anew.
    void mapUtf8UnitsOfTheirOwn();
    /// maxUtf8Length from the document's longest character or the count of characters of
    /// each length.
    void recountMaxUtf8Length();
    /// Groups the units [from, to) into characters, which take the place of characters
    /// [firstChar, endChar) of the unit map, and counts their lengths.
    void groupUtf8Units(int64_t firstChar, int64_t endChar, int64_t from, int64_t to);
    // view_layout_patch.cpp: patch() for the formats of UTF-16 units, of UTF-8 units and of
    // UTF-32 values; the line table and edges after units [u0, u0 + oldUnits) became
    // `units`.
    bool patchUtf16(int64_t firstChar, int64_t oldChars, int64_t newChars);
    bool patchUtf8(int64_t firstChar, int64_t oldChars, int64_t newChars);
    /// Appends the UTF-8 grid's units of character i, as the layout makes them, to `out`.
    void appendUtf8Units(int64_t i, std::string& out) const;
    bool patchUtf32(int64_t firstChar, int64_t oldChars, int64_t newChars);
    void patchLines(int64_t u0, int64_t oldUnits, std::u16string_view units);
    void recountGridRows();
    bool startsWithByteOrderMark() const;
    /// Points the derived units at this layout's map and sources.
    void rebindText();
    /// The map between units and characters: the document's index or the unit map.
    const UnitCut& cut() const;

    // Every member is exchanged by the move assignment.
    const CNorviaDoc* doc_ = nullptr;
    /// Where the units of the UTF-16 formats come from.
    std::unique_ptr<DocumentUnits> textSource_;
    /// Where the values of the UTF-32 grid come from, one for each character.
    std::unique_ptr<DocumentCodePoints> codePointSource_;
    /// Text, Text with Markup, UTF-16 (UTF-16 units) and UTF-8 (bytes): the units of each
    /// character; empty while documentCut_ is set.
    UnitMap unitMap_;
    /// Set while the grid's units are the document's own, bytes (the UTF-8 grid of a UTF-8
    /// document, see view_layout_utf8_bytes.cpp) or 16-bit words (the UTF-16 grid of a UTF-16
    /// document), cut into the document's characters by the same rule: the document's index
    /// maps between them and nothing is kept for it.
    DocumentCut documentCut_;
    UnitMap oneValueEach_;
    /// The UTF-8 grid with a unit map of its own: how many characters have 1..6 units (entry
    /// 0 unused), so that maxUtf8Length follows a patch without a pass over every character.
    std::array<int64_t, 7> utf8Lengths_{};
    /// The progress of the build under way (null outside build()).
    LayoutProgress* progress_ = nullptr;
    /// What Text measures its lines with (null: nothing is measured, every edge is 0).
    const TextMeasurer* measurer_ = nullptr;
    /// The lines measured since the tables last changed, by line.
    mutable std::unordered_map<int64_t, std::vector<int32_t>> measuredLines_;
};

} // namespace norvia
