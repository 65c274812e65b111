#include "view/char_boundaries.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <string>
#include <string_view>

namespace norvia {

namespace {

/// Boundaries are found in a window around the position, so that a step costs the same on
/// a line of any length. A cluster is never longer than the window's reach.
constexpr int kReach = 256;

template <typename Step>
int findBoundary(const Utf16Text& text, int pos, Step step)
{
    const int length = static_cast<int>(text.size());
    pos = std::clamp(pos, 0, length);
    const int lo = std::max(0, pos - kReach);
    const int hi = std::min(length, pos + kReach);
    std::u16string scratch;
    const std::u16string_view window = text.peek(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo), scratch);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, reinterpret_cast<const QChar*>(window.data()), hi - lo);
    finder.setPosition(pos - lo);
    const qsizetype found = step(finder);
    return found < 0 ? -1 : lo + static_cast<int>(found);
}

} // namespace

int previousCharBoundary(const Utf16Text& text, int pos)
{
    const int found = findBoundary(text, pos, [](QTextBoundaryFinder& f) { return f.toPreviousBoundary(); });
    return found < 0 ? std::max(0, pos - 1) : found;
}

int nextCharBoundary(const Utf16Text& text, int pos)
{
    const int found = findBoundary(text, pos, [](QTextBoundaryFinder& f) { return f.toNextBoundary(); });
    return found < 0 ? std::min(static_cast<int>(text.size()), pos + 1) : found;
}

} // namespace norvia
