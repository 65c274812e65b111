#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editing/find/char_class.h"

namespace norvia {

/// What the search looks for: a text string, a sequence of hex words or one character of
/// a class.
enum FindType : int {
    FindTextString = 0,
    FindHexWords = 1,
    FindCharClass = 2,
};

/// The search parameters shared by every document while the program runs (never saved).
struct FindState {
    int findType = FindTextString;
    /// On: text is compared as it stands; off: both sides are lower-cased per code point.
    bool matchCase = false;
    std::u16string findText;
    std::u16string replaceText;
    std::vector<uint32_t> findWords;
    /// The bits of each find word a unit must match (parseHexPatternText); empty: all bits.
    std::vector<uint32_t> findMasks;
    std::vector<uint32_t> replaceWords;
    CharClass charClass = CharClass::Malformed;
    /// Text: the find text is a regular expression (regex_search.h) and the replacement may
    /// name its groups.
    bool regex = false;
    /// Text: a match must be bounded by characters that are no word characters.
    bool wholeWord = false;
    /// Text: Find Next looks for the nearest match before the selection.
    bool backwards = false;

    /// Whether there is nothing to search for in the current find type.
    bool patternEmpty() const
    {
        switch (findType) {
        case FindTextString: return findText.empty();
        case FindHexWords: return findWords.empty();
        default: return false;
        }
    }
};

} // namespace norvia
