/*
 * Decodes units as they are read, in whole characters: the map turns a unit into its character,
 * the source appends the units, fitToMap forces the length the map gives, and applyOverwrites puts
 * the overwritten values back on top. Single reads and find move a cached window; peek, substr and
 * equals leave it in place. Without a source the size is 0, so peek and find return before
 * touching the null map. Const reads can replace the window, so threads sharing one text need a
 * lock.
 */
#include "view/unit_text.h"

#include <algorithm>

#include "view/unit_map.h"

namespace norvia {

namespace {

/// Characters decoded at a time for reads one unit at a time: a screen of lines and the
/// steps around it; a quarter of them lie before the unit asked for, for steps back.
constexpr int64_t kWindowChars = 16384;

} // namespace

template <typename Char>
void UnitText<Char>::derive(const Source& source, const UnitCut& map)
{
    source_ = &source;
    map_ = &map;
    forgetDerived();
}

template <typename Char>
std::size_t UnitText<Char>::size() const
{
    return source_ ? static_cast<std::size_t>(map_->units()) : 0;
}

template <typename Char>
void UnitText<Char>::fillWindow(std::size_t u) const
{
    const int64_t c = map_->charOfUnit(static_cast<int64_t>(u));
    // For character 10000 the window runs from 5904 up to 22288, or to the last character if that
    // comes first.
    const int64_t first = std::max<int64_t>(0, c - kWindowChars / 4);
    const int64_t end = std::min(map_->chars(), first + kWindowChars);
    window_.clear();
    windowFirst_ = static_cast<std::size_t>(map_->firstUnitOf(first));
    source_->appendUnits(first, end, window_);
    fitToMap(windowFirst_, end, window_);
    applyOverwrites(windowFirst_, window_);
}

template <typename Char>
void UnitText<Char>::fitToMap(std::size_t first, int64_t end, String& units) const
{
    // Pads with zero units when the source gave too few. Callers index by the map's positions, so
    // the length has to match it.
    units.resize(static_cast<std::size_t>(map_->firstUnitOf(end)) - first);
}

template <typename Char>
void UnitText<Char>::applyOverwrites(std::size_t first, String& units) const
{
    // lower_bound skips keys below `first`, so the subtraction can't wrap.
    for (auto it = overwrites_.lower_bound(first); it != overwrites_.end() && it->first - first < units.size(); ++it)
        units[it->first - first] = it->second;
}

template <typename Char>
typename UnitText<Char>::View UnitText<Char>::peek(std::size_t offset, std::size_t length, String& scratch) const
{
    const std::size_t size = this->size();
    offset = std::min(offset, size);
    length = std::min(length, size - offset);
    if (length == 0)
        return {};
    if (inWindow(offset) && inWindow(offset + length - 1)) {
        scratch.assign(window_, offset - windowFirst_, length);
        return scratch;
    }
    // The characters that hold the units, decoded whole.
    const int64_t first = map_->charOfUnit(static_cast<int64_t>(offset));
    const int64_t end = map_->charOfUnit(static_cast<int64_t>(offset + length - 1)) + 1;
    const auto firstUnit = static_cast<std::size_t>(map_->firstUnitOf(first));
    scratch.clear();
    source_->appendUnits(first, end, scratch);
    fitToMap(firstUnit, end, scratch);
    applyOverwrites(firstUnit, scratch);
    // If offset is the second unit of a pair, firstUnit is offset - 1 and one unit is dropped
    // here; the resize cuts what follows the range.
    scratch.erase(0, offset - firstUnit);
    scratch.resize(length);
    return scratch;
}

template <typename Char>
typename UnitText<Char>::String UnitText<Char>::substr(std::size_t offset, std::size_t length) const
{
    String out;
    peek(offset, length, out);
    return out;
}

template <typename Char>
bool UnitText<Char>::equals(std::size_t offset, View units) const
{
    // An offset past the end gives false even for empty `units`, which peek's empty result would
    // match.
    if (offset > size() || units.size() > size() - offset)
        return false;
    String scratch;
    return peek(offset, units.size(), scratch) == units;
}

template <typename Char>
std::size_t UnitText<Char>::find(Char unit, std::size_t from) const
{
    const std::size_t size = this->size();
    // Each window holds `at`, so its end lies beyond `at` and the search advances.
    for (std::size_t at = from; at < size; at = windowFirst_ + window_.size()) {
        if (!inWindow(at))
            fillWindow(at);
        const std::size_t found = window_.find(unit, at - windowFirst_);
        if (found != npos)
            return windowFirst_ + found;
    }
    return npos;
}

template <typename Char>
void UnitText<Char>::overwrite(std::size_t i, Char unit)
{
    // Recorded apart from the window, which loses the value when it is decoded anew.
    overwrites_[i] = unit;
    if (inWindow(i))
        window_[i - windowFirst_] = unit;
}

template <typename Char>
void UnitText<Char>::forgetDerived()
{
    window_.clear();
    windowFirst_ = 0;
    overwrites_.clear();
}

template <typename Char>
void UnitText<Char>::clear()
{
    source_ = nullptr;
    map_ = nullptr;
    window_ = String();
    windowFirst_ = 0;
    overwrites_.clear();
}

// The members are defined only here, so another Char needs its own line to link.
template class UnitText<char16_t>;
template class UnitText<char32_t>;

} // namespace norvia
