#pragma once

#include <QString>

#include <vector>

#include "document/bookmarks.h"

class QSettings;

namespace norvia {

/// The bookmarks of each file, kept in the settings beside the rest: a group of "bookmarks"
/// for each file, named by the SHA-1 of its path, that holds the path and the marks (offset,
/// length, name and colour).
/// Writes `marks` as those of the file at `path`; no marks take the file's group away.
void writeBookmarks(QSettings& settings, const QString& path, const std::vector<Bookmark>& marks);
/// The bookmarks kept for the file at `path` (none when none are kept or the group holds
/// another path).
std::vector<Bookmark> readBookmarks(QSettings& settings, const QString& path);

} // namespace norvia
