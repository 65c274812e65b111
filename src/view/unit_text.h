#pragma once

// The code units of a view: UTF-16 units (the UTF-16 grid and the text formats) or UTF-32
// values (the UTF-32 grid). A view only reads its units, and derives them from the document's
// characters as they are read, a window at a time, so that a large file's units are never held
// beside its bytes. A text derived from nothing is empty.
//
// Reads never change what a reader sees, only which units are decoded: operator[] reads
// through the window, peek and substr decode into memory of the caller's.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace norvia {

class UnitCut;

template <typename Char>
class UnitText {
public:
    using String = std::basic_string<Char>;
    using View = std::basic_string_view<Char>;
    using value_type = Char;
    static constexpr std::size_t npos = String::npos;

    /// Where derived units come from.
    class Source {
    public:
        virtual ~Source() = default;
        /// Appends the units of characters [first, end) to `out`.
        virtual void appendUnits(int64_t first, int64_t end, String& out) const = 0;
    };

    /// Units derived from `source`, `map` telling the units of each character (the units are
    /// map.units() long). Both must outlive the derivation; a change of either is followed by
    /// sourceChanged().
    void derive(const Source& source, const UnitCut& map);
    bool isDerived() const { return source_ != nullptr; }

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    /// Units kept in memory: one window.
    std::size_t capacity() const { return window_.capacity(); }

    /// Unit i (i < size()).
    Char operator[](std::size_t i) const
    {
        if (!inWindow(i))
            fillWindow(i);
        return window_[i - windowFirst_];
    }
    /// A copy of the units [offset, offset + length), clamped to the text.
    String substr(std::size_t offset, std::size_t length) const;
    /// The units [offset, offset + length), clamped, copied into `scratch`.
    View peek(std::size_t offset, std::size_t length, String& scratch) const;
    /// Whether the units at `offset` are `units` (false when they run past the end).
    bool equals(std::size_t offset, View units) const;
    /// The first `unit` at or after `from`, or npos.
    std::size_t find(Char unit, std::size_t from = 0) const;
    /// Every unit.
    String whole() const { return substr(0, size()); }
    friend bool operator==(const UnitText& text, View units) { return text.size() == units.size() && text.equals(0, units); }

    /// The source or the map changed: the units are read from them anew.
    void sourceChanged() { forgetDerived(); }
    /// Unit i (i < size()) reads as `unit` until the next sourceChanged() or derive(), whatever the
    /// source says (the view shows a unit as it was typed where the document could not take
    /// it as it stands).
    void overwrite(std::size_t i, Char unit);
    /// Empties the text: it is derived from nothing.
    void clear();
    /// Lets the memory of the window go.
    void shrink_to_fit() { window_.shrink_to_fit(); }

private:
    /// Decodes the window that holds unit u (u < size()).
    void fillWindow(std::size_t u) const;
    bool inWindow(std::size_t u) const { return u - windowFirst_ < window_.size(); }
    /// Makes `units`, the units read from `first` on up to character `end`, as many as the
    /// map tells: a view whose map is behind a change of the document reads what is there,
    /// never past it, until it is laid out again.
    void fitToMap(std::size_t first, int64_t end, String& units) const;
    /// Puts the units overwritten since the source last changed over `units`, which hold the
    /// units from `first` on.
    void applyOverwrites(std::size_t first, String& units) const;
    /// Forgets the decoded window and the overwritten units.
    void forgetDerived();

    const Source* source_ = nullptr;
    const UnitCut* map_ = nullptr;
    mutable String window_;
    mutable std::size_t windowFirst_ = 0;
    /// The values of the units overwritten since the source last changed, by unit.
    std::map<std::size_t, Char> overwrites_;
};

extern template class UnitText<char16_t>;
extern template class UnitText<char32_t>;

using Utf16Text = UnitText<char16_t>;
using Utf32Text = UnitText<char32_t>;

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
