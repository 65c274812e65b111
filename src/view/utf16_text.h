#pragma once

// The UTF-16 units of a view. The UTF-16 grid edits its units and holds them in a gap string;
// the text formats only read theirs, and derive them from the document's characters as they
// are read, a window at a time, so that a large file's text is never held beside its bytes.
//
// Reads never change what a reader sees, only which units are decoded: operator[] reads
// through the window, peek and substr decode into memory of the caller's.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "document/gap_string.h"

namespace norvia {

class UnitMap;

class Utf16Text {
public:
    using String = std::u16string;
    using View = std::u16string_view;
    using value_type = char16_t;
    static constexpr std::size_t npos = String::npos;

    /// Where derived units come from.
    class Source {
    public:
        virtual ~Source() = default;
        /// Appends the units of characters [first, end) to `out`.
        virtual void appendUnits(int first, int end, String& out) const = 0;
    };

    /// Units derived from `source`, `map` telling the units of each character (the units are
    /// map.units() long). Both must outlive the derivation; a change of either is followed by
    /// replace(), which forgets the units decoded before it.
    void derive(const Source& source, const UnitMap& map);
    bool isDerived() const { return source_ != nullptr; }

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    /// Units kept in memory (a derived text keeps one window).
    std::size_t capacity() const;

    /// Unit i (i < size()).
    char16_t operator[](std::size_t i) const
    {
        if (!source_)
            return held_[i];
        if (!inWindow(i))
            fillWindow(i);
        return window_[i - windowFirst_];
    }
    /// A copy of the units [offset, offset + length), clamped to the text.
    String substr(std::size_t offset, std::size_t length) const;
    /// The units [offset, offset + length), clamped: in place in a held text, else copied into
    /// `scratch`. Good until the text changes.
    View peek(std::size_t offset, std::size_t length, String& scratch) const;
    /// Whether the units at `offset` are `units` (false when they run past the end).
    bool equals(std::size_t offset, View units) const;
    /// The first `unit` at or after `from`, or npos.
    std::size_t find(char16_t unit, std::size_t from = 0) const;
    /// Every unit.
    String whole() const { return substr(0, size()); }
    friend bool operator==(const Utf16Text& text, View units) { return text.size() == units.size() && text.equals(0, units); }

    /// Held: units [offset, offset + oldLength) become `units`. Derived: the source and the
    /// map changed there; the units come from them.
    void replace(std::size_t offset, std::size_t oldLength, View units);
    /// Empties the text, which holds its units from now on.
    void clear();
    void shrink_to_fit() { held_.shrink_to_fit(); }

    /// A held text built as a plain std::u16string (see GapString::Building).
    struct Building : GapString<char16_t>::Building {
        explicit Building(Utf16Text& target) : GapString<char16_t>::Building(target.heldForBuilding()) {}
    };

private:
    GapString<char16_t>& heldForBuilding();
    /// Decodes the window that holds unit u (u < size()).
    void fillWindow(std::size_t u) const;
    bool inWindow(std::size_t u) const { return u - windowFirst_ < window_.size(); }

    GapString<char16_t> held_;
    const Source* source_ = nullptr;
    const UnitMap* map_ = nullptr;
    mutable String window_;
    mutable std::size_t windowFirst_ = 0;
};

/// Calls fn(k) for every k, in order, where units[k] is a line feed.
template <typename Fn>
void forEachLineFeed(std::u16string_view units, Fn fn)
{
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (; k + 8 <= units.size(); k += 8) {
        __m128i eight;
        std::memcpy(&eight, units.data() + k, sizeof eight);
        // Two mask bits per unit.
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(eight, lf))); mask != 0;) {
            const int bit = __builtin_ctz(mask);
            fn(k + static_cast<std::size_t>(bit) / 2);
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; k < units.size(); ++k)
        if (units[k] == u'\n')
            fn(k);
}

} // namespace norvia
