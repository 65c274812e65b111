/*
 * Keeps a document's bookmarks as one list sorted by offset, then length, and moves, resizes or
 * drops them as the document reports changes. An edit passes each mark through afterEdit(), as a
 * conversion does for the marks it leaves untouched; a reload filters the list and a load clears
 * it. Methods that alter the list raise version_, by which meeting() knows that its cached table
 * of furthest ends is stale.
 */
#include "document/bookmarks.h"

#include <algorithm>
#include <tuple>

namespace norvia {

std::optional<Bookmark> Bookmarks::afterEdit(const Bookmark& mark, const ChangedRange& change)
{
    const int64_t a = change.first;
    const int64_t changedEnd = change.first + change.before;
    const int64_t delta = change.after - change.before;
    Bookmark moved = mark;
    // After the bookmark (an insertion at its end included): it stays.
    if (a >= mark.end())
        return moved;
    // Before it (an insertion at its start included): it moves.
    if (changedEnd <= mark.offset) {
        moved.offset += delta;
        return moved;
    }
    // Its whole range taken: it goes, unless exactly its bytes were written anew.
    if (a <= mark.offset && changedEnd >= mark.end()) {
        // A deletion of exactly the mark's bytes leaves nothing to mark, so the mark goes too;
        // this keeps zero lengths out of the list.
        if (a != mark.offset || changedEnd != mark.end() || change.after == 0)
            return std::nullopt;
        moved.length = change.after;
        return moved;
    }
    // Inside it or over one end: the new bytes belong to it when they start and end inside it.
    const int64_t start = a < mark.offset ? a + change.after : mark.offset;
    // With a mark on [10, 20), replacing bytes 5 to 12 by 3 bytes gives start 5 + 3 = 8 and end 20
    // - 5 = 15, the 7 old bytes left. Replacing bytes 15 to 24 gives [10, 15). At least one old
    // byte is left here, so the length stays positive.
    const int64_t end = changedEnd > mark.end() ? a : mark.end() + delta;
    moved.offset = start;
    moved.length = end - start;
    return moved;
}

void Bookmarks::documentChanged(const DocChange& change)
{
    const std::size_t before = marks_.size();
    const std::vector<Bookmark> old = marks_;
    switch (change.kind) {
    case ChangeKind::ReadFormat: return;
    case ChangeKind::Load: marks_.clear(); break;
    case ChangeKind::Reload: {
        // The length of the stream now: the end of the changed range in the new positions.
        const int64_t length = change.bytes.first + change.bytes.after;
        std::erase_if(marks_, [length](const Bookmark& m) { return m.end() > length; });
        break;
    }
    case ChangeKind::Conversion: {
        const ChangedRange& r = change.bytes;
        std::vector<Bookmark> kept;
        for (const Bookmark& m : marks_) {
            const bool meets = m.offset < r.first + r.before && m.end() > r.first;
            // A mark that does not meet the range lies wholly before or after it, so afterEdit()
            // returns it as it is or shifted, and the order holds without a sort.
            if (!meets)
                kept.push_back(afterEdit(m, r).value_or(m));
        }
        marks_ = std::move(kept);
        break;
    }
    case ChangeKind::Edit: {
        std::vector<Bookmark> kept;
        kept.reserve(marks_.size());
        for (const Bookmark& m : marks_)
            if (std::optional<Bookmark> moved = afterEdit(m, change.bytes))
                kept.push_back(*moved);
        marks_ = std::move(kept);
        // Cut marks can change places: deleting bytes 5 to 12 turns [10, 20) and [12, 15) into [5,
        // 12) and [5, 7), and the shorter must now come first.
        sort();
        break;
    }
    }
    if (marks_.size() != before || marks_ != old)
        ++version_;
}

void Bookmarks::sort()
{
    // Marks with equal ranges keep their relative order, so one that add() appends lands after its
    // equals.
    std::stable_sort(marks_.begin(), marks_.end(), [](const Bookmark& x, const Bookmark& y) {
        return std::tie(x.offset, x.length) < std::tie(y.offset, y.length);
    });
}

bool Bookmarks::toggle(int64_t offset, int64_t length)
{
    if (length <= 0 || offset < 0)
        return false;
    const int64_t end = offset + length;
    // Ranges that only touch do not meet: beside a mark on [0, 10), toggling 5 bytes at 10 adds a
    // mark, while toggling 5 bytes at 8 removes the old one and adds none.
    const auto meets = [offset, end](const Bookmark& m) { return m.offset < end && m.end() > offset; };
    if (std::any_of(marks_.begin(), marks_.end(), meets)) {
        std::erase_if(marks_, meets);
        ++version_;
        return true;
    }
    return add(Bookmark{offset, length, {}, Bookmark::kDefaultColour});
}

bool Bookmarks::add(const Bookmark& mark)
{
    if (mark.length <= 0 || mark.offset < 0)
        return false;
    marks_.push_back(mark);
    sort();
    ++version_;
    return true;
}

void Bookmarks::remove(std::size_t index)
{
    if (index >= marks_.size())
        return;
    marks_.erase(marks_.begin() + static_cast<std::ptrdiff_t>(index));
    ++version_;
}

void Bookmarks::clear()
{
    if (marks_.empty())
        return;
    marks_.clear();
    ++version_;
}

void Bookmarks::setName(std::size_t index, const std::string& name)
{
    if (index < marks_.size() && marks_[index].name != name) {
        marks_[index].name = name;
        ++version_;
    }
}

void Bookmarks::setColour(std::size_t index, uint32_t colour)
{
    if (index < marks_.size() && marks_[index].colour != colour) {
        marks_[index].colour = colour;
        ++version_;
    }
}

void Bookmarks::assign(std::vector<Bookmark> marks, int64_t byteLength)
{
    // A mark that reaches past the end is dropped whole, not shortened.
    std::erase_if(marks, [byteLength](const Bookmark& m) { return m.length <= 0 || m.offset < 0 || m.end() > byteLength; });
    marks_ = std::move(marks);
    sort();
    ++version_;
}

std::optional<std::size_t> Bookmarks::next(int64_t from) const
{
    if (marks_.empty())
        return std::nullopt;
    const auto it = std::find_if(marks_.begin(), marks_.end(), [from](const Bookmark& m) { return m.offset > from; });
    return it == marks_.end() ? 0 : static_cast<std::size_t>(it - marks_.begin());
}

std::optional<std::size_t> Bookmarks::previous(int64_t from) const
{
    if (marks_.empty())
        return std::nullopt;
    // The test lowers the unsigned index before the body runs, so the body sees size() - 1 down to
    // 0.
    for (std::size_t i = marks_.size(); i-- > 0;)
        if (marks_[i].offset < from)
            return i;
    return marks_.size() - 1;
}

const Bookmark* Bookmarks::meeting(int64_t first, int64_t end) const
{
    // Entry k holds the largest end among marks 0 to k, since a long early mark may reach past
    // later ones. A change to the list that left version_ alone could leave this table stale.
    if (furthestVersion_ != version_ || furthestEnd_.size() != marks_.size()) {
        furthestEnd_.clear();
        int64_t furthest = 0;
        for (const Bookmark& m : marks_)
            furthestEnd_.push_back(furthest = std::max(furthest, m.end()));
        furthestVersion_ = version_;
    }
    // The marks are in order of offset: of those that start before `end`, the last ones
    // back to where none reaches past `first`.
    auto at = static_cast<std::size_t>(
        std::lower_bound(marks_.begin(), marks_.end(), end, [](const Bookmark& m, int64_t e) { return m.offset < e; }) -
        marks_.begin());
    // The walk goes backwards, so of several marks that meet the range it returns the last in
    // order. With marks [10, 20) and [30, 40), a query for [50, 60) stops at once, as the furthest
    // end is 40.
    while (at > 0 && furthestEnd_[at - 1] > first) {
        --at;
        if (marks_[at].end() > first)
            return &marks_[at];
    }
    return nullptr;
}

} // namespace norvia
