#include "view/char_boundaries.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <string>
#include <string_view>

namespace norvia {

namespace {

/// Boundaries are found in a window around the position, so that a step costs the same on
/// a line of any length. A cluster is never longer than the window's reach.
constexpr int64_t kReach = 256;

template <typename Step>
int64_t findBoundary(const Utf16Text& text, int64_t pos, Step step)
{
    const auto length = static_cast<int64_t>(text.size());
    pos = std::clamp<int64_t>(pos, 0, length);
    const int64_t lo = std::max<int64_t>(0, pos - kReach);
    const int64_t hi = std::min(length, pos + kReach);
    std::u16string scratch;
    const std::u16string_view window = text.peek(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo), scratch);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, reinterpret_cast<const QChar*>(window.data()), hi - lo);
    finder.setPosition(pos - lo);
    const qsizetype found = step(finder);
    return found < 0 ? -1 : lo + found;
}

} // namespace

int64_t previousCharBoundary(const Utf16Text& text, int64_t pos)
{
    const int64_t found = findBoundary(text, pos, [](QTextBoundaryFinder& f) { return f.toPreviousBoundary(); });
    return found < 0 ? std::max<int64_t>(0, pos - 1) : found;
}

int64_t nextCharBoundary(const Utf16Text& text, int64_t pos)
{
    const int64_t found = findBoundary(text, pos, [](QTextBoundaryFinder& f) { return f.toNextBoundary(); });
    return found < 0 ? std::min(static_cast<int64_t>(text.size()), pos + 1) : found;
}

} // namespace norvia
