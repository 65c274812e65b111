#pragma once

#include <QList>
#include <QString>

#include <cstdint>

#include "document/formats.h"
#include "frame/document_window_factory.h"

class QSettings;

namespace norvia {

/// One document window open at close, as the next start opens it again.
struct SessionWindow {
    QString path;  ///< the file (a name that keeps every byte, see path_names.h)
    int group = 0; ///< the tab group, counted from 0
    ReadFormat readFormat = ReadFormat::Automatic;
    uint32_t codePage = 0;
    int64_t caretChar = 0;
    int64_t anchorChar = 0;
    WindowViewState view;
    bool operator==(const SessionWindow&) const = default;
};

/// The files open at close, group by group and tab by tab.
struct Session {
    QList<SessionWindow> windows;
    /// How the tab groups lie beside one another: Qt::Horizontal (1) or Qt::Vertical (2).
    int orientation = 1;
    int activeWindow = -1; ///< index in `windows`, -1 for none
    bool operator==(const Session&) const = default;
};

/// The session in the settings' "Session" group; an entry without a file name, or with a
/// format out of range, is left out or takes the default.
Session readSession(QSettings& settings);
/// Replaces the stored session by `session`.
void writeSession(QSettings& settings, const Session& session);

} // namespace norvia
