#pragma once

// The units of a document's characters, decoded from its bytes a run of characters at a
// time: the UTF-16 units that the text formats and the UTF-16 grid show, and the code points
// that the UTF-32 grid shows, read as they are needed.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "view/unit_map.h"
#include "view/unit_text.h"

namespace norvia {

class CNorviaDoc;

class DocumentUnits final : public Utf16Text::Source {
public:
    /// The units of `doc` read as it is now: a change of its read format needs a new source.
    explicit DocumentUnits(const CNorviaDoc& doc);

    void appendUnits(int64_t first, int64_t end, std::u16string& out) const override { appendUnits<UnitStarts>(first, end, out, nullptr); }
    /// Appends the units of characters [first, end) to `out` and, when there is `starts`,
    /// tells it the units of each character (UnitStarts or PartStarts). Any number of threads
    /// may call this at once while the document stays as it is.
    template <typename Starts>
    void appendUnits(int64_t first, int64_t end, std::u16string& out, Starts* starts) const;
    /// Whether every character is one unit, so that the unit map is the identity (starts are
    /// then told nothing).
    bool charactersAreUnits() const;
    /// Whether the units are decoded from UTF-8 (a build finds them with findUtf8LineStarts).
    bool readsUtf8() const { return way_ == Way::Utf8; }
    /// From now on decodes code point by code point, for a stream the faster ways do not
    /// cut as the document does.
    void decodeCodePoints() { way_ = Way::CodePoints; }

private:
    enum class Way {
        /// A code page whose characters are single bytes that all read into the Basic
        /// Multilingual Plane (while they are: else as CodePoints).
        ByteTable,
        /// UTF-16: the words as they stand (a lone surrogate stays itself, a last odd byte is
        /// a unit of its own).
        Words,
        /// UTF-8, decoded sequence by sequence.
        Utf8,
        /// Every other format, a code point at a time.
        CodePoints,
    };

    /// The first byte of character c (the stream's length for the end).
    int64_t offsetOf(int64_t c) const;
    template <typename Starts>
    void appendCodePoints(int64_t first, int64_t end, std::u16string& out, Starts* starts) const;
    /// Tells `starts` the characters of UTF-16 units read from `words` whole words and, when
    /// `odd`, a last odd byte.
    template <typename Starts>
    static void pushWordStarts(const char16_t* units, int64_t words, bool odd, Starts& starts);

    const CNorviaDoc& doc_;
    Way way_ = Way::CodePoints;
    bool bigEndian_ = false;
    std::array<char16_t, 256> byteUnits_{};
};

/// A document's characters cut into units of its own bytes, one byte or one 16-bit word each
/// (a last odd byte a unit of its own), where the document's index cuts its characters on the
/// units' bounds: the index is the map between the units and the characters.
class DocumentCut final : public UnitCut {
public:
    /// Units of `unitBytes` (1 or 2) bytes of `doc`, which must outlive the cut.
    void set(const CNorviaDoc& doc, int unitBytes)
    {
        doc_ = &doc;
        unitBytes_ = unitBytes;
    }
    /// No cut: the units are not the document's.
    void clear() { doc_ = nullptr; }
    bool isSet() const { return doc_ != nullptr; }

    int64_t chars() const override;
    int64_t units() const override;
    int64_t charOfUnit(int64_t u) const override;
    int64_t firstUnitOf(int64_t c) const override;
    /// (first unit, unit count) of character c (0 <= c < chars()).
    std::pair<int64_t, int64_t> unitsOf(int64_t c) const;

private:
    const CNorviaDoc* doc_ = nullptr;
    int unitBytes_ = 1;
};

/// The code points of a document's characters, one UTF-32 value each.
class DocumentCodePoints final : public Utf32Text::Source {
public:
    /// The code points of `doc` read as it is now.
    explicit DocumentCodePoints(const CNorviaDoc& doc) : doc_(doc) {}
    void appendUnits(int64_t first, int64_t end, std::u32string& out) const override;

private:
    const CNorviaDoc& doc_;
};

} // namespace norvia
