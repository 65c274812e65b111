/*
 * Serves UTF-16 units in one of two modes, told apart by whether a source is set: units kept in
 * held_, or units decoded from the source as they are read. Held mode passes calls on to held_;
 * derived mode maps unit offsets to characters, decoding into a window for find and into the
 * caller's buffer for peek. derive switches to a source and empties held_, and heldForBuilding
 * switches back to an empty held text.
 */
#include "view/utf16_text.h"

#include <algorithm>

#include "view/unit_map.h"

namespace norvia {

namespace {

/// Characters decoded at a time for reads one unit at a time: a screen of lines and the
/// steps around it; a quarter of them lie before the unit asked for, for steps back.
constexpr int kWindowChars = 16384;

} // namespace

void Utf16Text::derive(const Source& source, const UnitMap& map)
{
    held_.clear();
    held_.shrink_to_fit();
    source_ = &source;
    map_ = &map;
    window_.clear();
    windowFirst_ = 0;
}

std::size_t Utf16Text::size() const { return source_ ? static_cast<std::size_t>(map_->units()) : held_.size(); }

std::size_t Utf16Text::capacity() const { return source_ ? window_.capacity() : held_.capacity(); }

void Utf16Text::fillWindow(std::size_t u) const
{
    const int c = map_->charOfUnit(static_cast<int>(u));
    const int first = std::max(0, c - kWindowChars / 4);
    const int end = std::min(map_->chars(), first + kWindowChars);
    window_.clear();
    // Window positions are the map's unit numbers less this one, so source and map must describe
    // the same characters.
    windowFirst_ = static_cast<std::size_t>(map_->firstUnitOf(first));
    source_->appendUnits(first, end, window_);
}

Utf16Text::View Utf16Text::peek(std::size_t offset, std::size_t length, String& scratch) const
{
    if (!source_)
        return held_.peek(offset, length, scratch);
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
    const int first = map_->charOfUnit(static_cast<int>(offset));
    const int end = map_->charOfUnit(static_cast<int>(offset + length - 1)) + 1;
    const auto unitsBefore = offset - static_cast<std::size_t>(map_->firstUnitOf(first));
    scratch.clear();
    source_->appendUnits(first, end, scratch);
    // Decoding began at a whole character, so units before `offset` go first: asked for the low
    // half of a pair, this erases one unit, and the resize then cuts what lies past the range.
    scratch.erase(0, unitsBefore);
    scratch.resize(length);
    return scratch;
}

Utf16Text::String Utf16Text::substr(std::size_t offset, std::size_t length) const
{
    if (!source_)
        return held_.substr(offset, length);
    String out;
    peek(offset, length, out);
    return out;
}

bool Utf16Text::equals(std::size_t offset, View units) const
{
    if (offset > size() || units.size() > size() - offset)
        return false;
    String scratch;
    return peek(offset, units.size(), scratch) == units;
}

std::size_t Utf16Text::find(char16_t unit, std::size_t from) const
{
    if (!source_)
        return held_.find(unit, from);
    const std::size_t size = this->size();
    for (std::size_t at = from; at < size; at = windowFirst_ + window_.size()) {
        // A refill reaches back up to 4096 characters before `at`, so the search starts inside the
        // window rather than at its front.
        if (!inWindow(at))
            fillWindow(at);
        const std::size_t found = window_.find(unit, at - windowFirst_);
        if (found != npos)
            return windowFirst_ + found;
    }
    return npos;
}

void Utf16Text::replace(std::size_t offset, std::size_t oldLength, View units)
{
    if (!source_) {
        held_.replace(offset, oldLength, units);
        return;
    }
    // The source supplies the new units, so the arguments go unused here; emptying the window
    // keeps units decoded before the change from being served.
    window_.clear();
    windowFirst_ = 0;
}

void Utf16Text::clear()
{
    source_ = nullptr;
    map_ = nullptr;
    window_ = String();
    windowFirst_ = 0;
    held_.clear();
}

GapString<char16_t>& Utf16Text::heldForBuilding()
{
    // With the source gone, later reads go to the string returned, so they see what the caller
    // builds in it.
    clear();
    return held_;
}

} // namespace norvia
