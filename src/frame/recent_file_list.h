#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace norvia {

/// The most-recently-used file list: up to 9 paths, the latest first, stored in the settings
/// section "MRU" as the values "1" to "9".
class RecentFileList {
public:
    static constexpr int kSize = 9;
    static constexpr int kDisplayLength = 30;

    /// Puts `path` first; an equal entry further down is removed, the 10th falls off.
    void add(const QString& path);
    void remove(const QString& path);
    void clear() { entries_.clear(); }
    const QStringList& entries() const { return entries_; }
    bool isEmpty() const { return entries_.isEmpty(); }

    void read(QSettings& settings);
    void write(QSettings& settings) const;

    /// `path` shortened to at most `maxLength` characters for a menu: the first folder, "..."
    /// and as many trailing folders as fit before the file name; the file name alone when even
    /// that does not fit.
    static QString abbreviate(const QString& path, int maxLength = kDisplayLength);

private:
    QStringList entries_;
};

} // namespace norvia
