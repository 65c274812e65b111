/*
 * Keeps the recent paths in memory without duplicates and moves them to and from the settings,
 * through storedPath and pathOfStored so that names which are not UTF-8 survive. Paths are
 * compared as plain strings, so two spellings of one file count as two entries.
 */
#include "frame/recent_file_list.h"

#include <QSettings>

#include "frame/path_names.h"

namespace norvia {

namespace {
const QString kSection = QStringLiteral("MRU");
} // namespace

void RecentFileList::add(const QString& path)
{
    if (path.isEmpty())
        return;
    entries_.removeAll(path);
    entries_.prepend(path);
    while (entries_.size() > kSize)
        entries_.removeLast();
}

void RecentFileList::remove(const QString& path) { entries_.removeAll(path); }

void RecentFileList::read(QSettings& settings)
{
    entries_.clear();
    settings.beginGroup(kSection);
    for (int i = 1; i <= kSize; ++i) {
        const QString path = pathOfStored(settings.value(QString::number(i)));
        // Gaps and repeats in the stored values are skipped, and the later entries move up.
        if (!path.isEmpty() && !entries_.contains(path))
            entries_.append(path);
    }
    settings.endGroup();
}

void RecentFileList::write(QSettings& settings) const
{
    // Clears old values first: with three entries left, a stored "4" to "9" would otherwise come
    // back at the next read.
    settings.remove(kSection);
    settings.beginGroup(kSection);
    for (int i = 0; i < entries_.size(); ++i)
        settings.setValue(QString::number(i + 1), storedPath(entries_[i]));
    settings.endGroup();
}

// With maxLength 24, "/home/work/src/lib/main.cpp" (27) becomes "/home/.../lib/main.cpp" (22);
// adding "/src" would make 26.
QString RecentFileList::abbreviate(const QString& path, int maxLength)
{
    if (path.size() <= maxLength)
        return path;
    const QString ellipsis = QStringLiteral("...");
    const qsizetype lastSlash = path.lastIndexOf(QLatin1Char('/'));
    const QString fileName = path.mid(lastSlash + 1);
    // The first folder with its slashes ("/home/" or "docs/").
    const qsizetype firstEnd = path.indexOf(QLatin1Char('/'), path.startsWith(QLatin1Char('/')) ? 1 : 0);
    // No folder lies between the first one and the file name, as in "docs/a.txt", so there is
    // nothing to replace by dots.
    if (lastSlash < 0 || firstEnd < 0 || firstEnd >= lastSlash)
        return fileName;
    const QString head = path.left(firstEnd + 1);
    // Take trailing folders while the result fits.
    qsizetype tailStart = lastSlash;
    if (head.size() + ellipsis.size() + (path.size() - tailStart) > maxLength)
        return fileName;
    for (;;) {
        const qsizetype previous = path.lastIndexOf(QLatin1Char('/'), tailStart - 1);
        // Reached the slash that already ends `head`; going on would repeat the first folder.
        if (previous <= firstEnd)
            break;
        if (head.size() + ellipsis.size() + (path.size() - previous) > maxLength)
            break;
        tailStart = previous;
    }
    return head + ellipsis + path.mid(tailStart);
}

} // namespace norvia
