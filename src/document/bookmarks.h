#pragma once

// The bookmarks of a document: named, coloured ranges of its bytes that follow its changes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/doc_change.h"

namespace norvia {

/// One bookmark: the bytes [offset, offset + length) of the document, never empty.
struct Bookmark {
    int64_t offset = 0;
    int64_t length = 1;
    std::string name; ///< UTF-8; empty until the user names it
    /// 0xRRGGBB, or kDefaultColour for the colour of the scheme.
    uint32_t colour = kDefaultColour;
    static constexpr uint32_t kDefaultColour = 0xFFFFFFFFu;

    int64_t end() const { return offset + length; }
    bool operator==(const Bookmark&) const = default;
};

/// The bookmarks of one document, in order of offset (then of length), kept in step with
/// every change of the document it observes:
/// - an edit before a bookmark moves it; an edit inside it (or on its edges: the bytes it
///   starts or ends with) grows or shrinks it; an edit that overlaps one end keeps the part
///   left outside the changed bytes; a bookmark whose whole range the edit takes away or
///   replaces (except by a replacement of exactly its bytes) is removed;
/// - a change of reading keeps every bookmark as it is: the bytes stay where they were;
/// - a conversion writes the changed bytes anew, so that no byte of them is known to be the
///   one it was: the bookmarks that meet the changed range are removed, the others move;
/// - a reload keeps the bookmarks whose bytes the file still holds (as opening the file
///   again does) and removes the others;
/// - a load of another file in whole removes them all.
class Bookmarks : public DocObserver {
public:
    const std::vector<Bookmark>& all() const { return marks_; }
    bool empty() const { return marks_.empty(); }
    std::size_t size() const { return marks_.size(); }
    /// Counts every change of the set (added, removed, moved, renamed, recoloured).
    uint64_t version() const { return version_; }

    /// Adds a bookmark on [offset, offset + length) unless one meets that range, and else
    /// removes every bookmark that meets it. False (nothing changed) for an empty range.
    bool toggle(int64_t offset, int64_t length);
    /// Adds `mark` (a non-empty range at a non-negative offset) where its order puts it.
    bool add(const Bookmark& mark);
    void remove(std::size_t index);
    void clear();
    void setName(std::size_t index, const std::string& name);
    void setColour(std::size_t index, uint32_t colour);
    /// The bookmarks, as a whole, replaced by `marks` less those that are empty or reach past
    /// `byteLength` (a file that became shorter).
    void assign(std::vector<Bookmark> marks, int64_t byteLength);

    /// The index of the first bookmark after byte `from` (the first of all past the last).
    std::optional<std::size_t> next(int64_t from) const;
    /// The index of the last bookmark before byte `from` (the last of all before the first).
    std::optional<std::size_t> previous(int64_t from) const;
    /// The first bookmark that meets the bytes [first, end), or null.
    const Bookmark* meeting(int64_t first, int64_t end) const;

    void documentChanged(const DocChange& change) override;

    /// Where an edit of the bytes `change` takes the bookmark `mark`; nullopt: it is removed.
    static std::optional<Bookmark> afterEdit(const Bookmark& mark, const ChangedRange& change);

private:
    void sort();

    std::vector<Bookmark> marks_;
    uint64_t version_ = 0;
    /// The furthest end of the marks up to each one, for meeting(), and the version it is of.
    mutable std::vector<int64_t> furthestEnd_;
    mutable uint64_t furthestVersion_ = ~uint64_t{0};
};

} // namespace norvia
