/*
 * Saves the open windows as an array inside one settings group and rebuilds them from it. Both
 * directions share the key names below and must stay in step, field by field. Reading accepts
 * damaged or incomplete values: each bad one falls back to a default, and just a window without a
 * path is dropped.
 */
#include "frame/session_state.h"

#include <QSettings>

#include "frame/path_names.h"

namespace norvia {

namespace {

// These names are the stored format: after renaming one, its value in sessions already saved is no
// longer found.
const QString kSection = QStringLiteral("Session");
const QString kWindows = QStringLiteral("windows");
const QString kOrientation = QStringLiteral("orientation");
const QString kActive = QStringLiteral("active");
const QString kPath = QStringLiteral("path");
const QString kGroup = QStringLiteral("group");
const QString kReadFormat = QStringLiteral("readformat");
const QString kCodePage = QStringLiteral("codepage");
const QString kEditFormat = QStringLiteral("editformat");
const QString kCaret = QStringLiteral("caret");
const QString kAnchor = QStringLiteral("anchor");
const QString kCaretDigit = QStringLiteral("caretdigit");
const QString kAnchorDigit = QStringLiteral("anchordigit");
const QString kScrollX = QStringLiteral("scrollx");
const QString kScrollY = QStringLiteral("scrolly");

// A missing, non-numeric or out-of-range value becomes 0, not the nearest bound: a caret digit of
// 9 in the range 0 to 7 gives 0. So 0 must be an acceptable result for each caller.
int64_t readNumber(const QSettings& settings, const QString& name, int64_t low, int64_t high)
{
    bool ok = false;
    const qlonglong value = settings.value(name).toLongLong(&ok);
    return ok && value >= low && value <= high ? value : 0;
}

} // namespace

Session readSession(QSettings& settings)
{
    Session session;
    settings.beginGroup(kSection);
    session.orientation = readNumber(settings, kOrientation, 1, 2) == 2 ? 2 : 1;
    const int count = settings.beginReadArray(kWindows);
    int active = -1;
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        SessionWindow window;
        window.path = pathOfStored(settings.value(kPath));
        if (window.path.isEmpty())
            continue;
        window.group = static_cast<int>(readNumber(settings, kGroup, 0, 1000));
        // The 0 that readNumber gives for a missing value is no read command id (they run from
        // 1061 to 1068), so Automatic is used.
        window.readFormat = readFormatOfCommand(static_cast<int>(readNumber(settings, kReadFormat, 0, 100000)))
                                .value_or(ReadFormat::Automatic);
        window.codePage = static_cast<uint32_t>(readNumber(settings, kCodePage, 0, UINT32_MAX));
        window.caretChar = readNumber(settings, kCaret, 0, INT64_MAX);
        window.anchorChar = readNumber(settings, kAnchor, 0, INT64_MAX);
        window.view.editFormat = editFormatOfCommand(static_cast<int>(readNumber(settings, kEditFormat, 0, 100000)))
                                     .value_or(EditFormat::Automatic);
        window.view.caretDigit = static_cast<int>(readNumber(settings, kCaretDigit, 0, 7));
        window.view.anchorDigit = static_cast<int>(readNumber(settings, kAnchorDigit, 0, 7));
        window.view.scrollX = readNumber(settings, kScrollX, 0, INT64_MAX);
        window.view.scrollY = readNumber(settings, kScrollY, 0, INT64_MAX);
        // Takes the position in the list being built, not `i`, because skipped entries shift the
        // rest: if entry 0 has no path and entry 1 is active, the result is 0. If several entries
        // are marked, the last one wins.
        if (settings.value(kActive).toBool())
            active = static_cast<int>(session.windows.size());
        session.windows.append(window);
    }
    settings.endArray();
    settings.endGroup();
    session.activeWindow = active;
    return session;
}

void writeSession(QSettings& settings, const Session& session)
{
    // Without this, values from an earlier session could remain, such as the active mark on a
    // window that is no longer active.
    settings.remove(kSection);
    settings.beginGroup(kSection);
    settings.setValue(kOrientation, session.orientation);
    settings.beginWriteArray(kWindows, static_cast<int>(session.windows.size()));
    for (int i = 0; i < session.windows.size(); ++i) {
        const SessionWindow& window = session.windows[i];
        settings.setArrayIndex(i);
        settings.setValue(kPath, storedPath(window.path));
        settings.setValue(kGroup, window.group);
        // Formats are stored as command ids, so renumbering those ids would change the meaning of
        // saved sessions.
        settings.setValue(kReadFormat, readCommandOf(window.readFormat));
        settings.setValue(kCodePage, window.codePage);
        // The cast is needed where int64_t is `long`, a type QVariant has no constructor for.
        settings.setValue(kCaret, qlonglong(window.caretChar));
        settings.setValue(kAnchor, qlonglong(window.anchorChar));
        settings.setValue(kEditFormat, editCommandOf(window.view.editFormat));
        settings.setValue(kCaretDigit, window.view.caretDigit);
        settings.setValue(kAnchorDigit, window.view.anchorDigit);
        settings.setValue(kScrollX, qlonglong(window.view.scrollX));
        settings.setValue(kScrollY, qlonglong(window.view.scrollY));
        // Just the active window gets the mark; with activeWindow at -1 none does, and readSession
        // returns -1 again.
        if (i == session.activeWindow)
            settings.setValue(kActive, true);
    }
    settings.endArray();
    settings.endGroup();
}

} // namespace norvia
