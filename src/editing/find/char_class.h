#pragma once

// The character classes Find can look for: characters that hide in text or make it lie.
// Qt-free, so that norvia-tool finds them the same way.

#include <optional>
#include <string_view>

namespace norvia {

class CNorviaDoc;

enum class CharClass : int {
    /// Malformed units of the document's read format.
    Malformed,
    /// Bidirectional controls: U+202A-202E, U+2066-2069, U+200E, U+200F, U+061C.
    Bidi,
    /// Format characters (category Cf in Unicode 6.0, zero-width ones among them); a U+FEFF
    /// counts inside the text, not as the first character (a byte order mark).
    Format,
    /// C0 and C1 controls (U+0000-001F, U+0080-009F) other than tab, CR and LF.
    Controls,
    /// Everything beyond U+007F.
    NonAscii,
    /// Private use: U+E000-F8FF, planes 15 and 16 but their last two code points.
    PrivateUse,
    /// U+FDD0-FDEF and the last two code points of every plane.
    Noncharacter,
    /// Code points that Unicode 6.0 does not assign, values above U+10FFFF included.
    Unassigned,
    /// Surrogate code points standing alone, in UTF-16 and Source Code (a high surrogate
    /// followed by a low one is a pair, in Source Code too).
    Surrogate,
};

constexpr int kCharClassCount = 9;

/// The class's name for scripts: malformed, bidi, format, controls, nonascii, private,
/// noncharacter, unassigned, surrogate.
std::string_view charClassName(CharClass charClass);
std::optional<CharClass> charClassFromName(std::string_view name);

/// The characters of one class in one document, which must not change while this lives.
class CharClassSearch {
public:
    CharClassSearch(const CNorviaDoc& doc, CharClass charClass) : doc_(doc), class_(charClass) {}

    /// The first character c with from <= c < to that is in the class, or -1. Linear in
    /// what it scans.
    int64_t findFirst(int64_t from, int64_t to) const;
    /// Whether character `index` is in the class.
    bool matches(int64_t index) const;

private:
    bool matchesCodePoint(int64_t index, uint32_t codePoint) const;
    bool isMalformed(int64_t index) const;

    const CNorviaDoc& doc_;
    CharClass class_;
};

} // namespace norvia
