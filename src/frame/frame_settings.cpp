/*
 * Moves the frame's settings between a QSettings store and a FrameSettings value. Reading starts
 * from the struct's defaults and replaces a field only when the stored value can be used, so a
 * damaged entry costs that one setting. Both directions share the key names below, and formats
 * travel as the ids of their menu commands.
 */
#include "frame/frame_settings.h"

#include <QSettings>

namespace norvia {

namespace {

// Renaming a key makes the values that users have already stored under it unreachable.
const QString kZoom = QStringLiteral("zoom");
const QString kLineNumbers = QStringLiteral("linenumbers");
const QString kReadFormat = QStringLiteral("defaultreadformat");
const QString kReadFormatCodePage = QStringLiteral("defaultreadformatcodepage");
const QString kEditFormat = QStringLiteral("defaulteditformat");
const QString kUseSkin = QStringLiteral("useskin");
const QString kFont = QStringLiteral("font");
const QString kColours = QStringLiteral("colourscheme");
const QString kUnmarkedAsDetected = QStringLiteral("unmarkedasdetected");
const QString kInspectorBigEndian = QStringLiteral("inspectorbigendian");
const QString kRestoreSession = QStringLiteral("restoresession");

// The fallback serves two cases: the key is missing, or its value is no number, such as the text
// "abc", for which toInt() clears ok.
int readInt(QSettings& settings, const QString& name, int fallback)
{
    bool ok = false;
    const int value = settings.value(name, fallback).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

FrameSettings readFrameSettings(QSettings& settings)
{
    FrameSettings values;
    values.zoom = readInt(settings, kZoom, 0);
    values.lineNumbers = readInt(settings, kLineNumbers, 0) != 0;
    // A number that belongs to no read command yields an empty optional, and the field keeps
    // Automatic.
    if (const auto read = readFormatOfCommand(readInt(settings, kReadFormat, ID_FORMAT_READ_AUTOMATIC)))
        values.defaultReadFormat = *read;
    bool ok = false;
    const uint32_t codePage = settings.value(kReadFormatCodePage, 0).toUInt(&ok);
    if (ok)
        values.defaultReadFormatCodePage = codePage;
    if (const auto edit = editFormatOfCommand(readInt(settings, kEditFormat, ID_FORMAT_EDIT_AUTOMATIC)))
        values.defaultEditFormat = *edit;
    values.useSkin = readInt(settings, kUseSkin, 1) != 0;
    // Just the number 1 turns this on, while the other switches take any number except 0 as on: a
    // stored 2 means off here but on for the line numbers.
    values.readUnmarkedAsDetected = readInt(settings, kUnmarkedAsDetected, 0) == 1;
    values.font = settings.value(kFont).toString();
    const int colours = readInt(settings, kColours, 0);
    // The range is checked before the cast, so a stored 3 or -1 leaves Standard in place and no
    // ColourChoice without a name arises. A new last choice has to replace FollowDesktop in this
    // test.
    if (colours >= 0 && colours <= static_cast<int>(ColourChoice::FollowDesktop))
        values.colours = static_cast<ColourChoice>(colours);
    values.inspectorBigEndian = readInt(settings, kInspectorBigEndian, 0) != 0;
    values.restoreSession = readInt(settings, kRestoreSession, 1) != 0;
    return values;
}

// Changes the store's values without calling sync(); a caller that needs them on disk at once does
// that itself.
void writeFrameSettings(QSettings& settings, const FrameSettings& values)
{
    // The values that the defaults leave out stay out of the store.
    if (values.zoom == 0)
        settings.remove(kZoom);
    else
        settings.setValue(kZoom, values.zoom);
    // Removing the key also clears a 1 left by an earlier run; merely not writing it would bring
    // the line numbers back.
    if (values.lineNumbers)
        settings.setValue(kLineNumbers, 1);
    else
        settings.remove(kLineNumbers);
    settings.setValue(kReadFormat, readCommandOf(values.defaultReadFormat));
    settings.setValue(kReadFormatCodePage, values.defaultReadFormatCodePage);
    settings.setValue(kEditFormat, editCommandOf(values.defaultEditFormat));
    settings.setValue(kUseSkin, values.useSkin ? 1 : 0);
    settings.setValue(kUnmarkedAsDetected, values.readUnmarkedAsDetected ? 1 : 0);
    settings.setValue(kInspectorBigEndian, values.inspectorBigEndian ? 1 : 0);
    settings.setValue(kRestoreSession, values.restoreSession ? 1 : 0);
    if (values.font.isEmpty())
        settings.remove(kFont);
    else
        settings.setValue(kFont, values.font);
    settings.setValue(kColours, static_cast<int>(values.colours));
}

// Kept apart from FrameSettings, so writeFrameSettings() leaves this key as it finds it.
QString readLanguageFileSetting(QSettings& settings)
{
    return settings.value(QStringLiteral("languagefile")).toString();
}

} // namespace norvia
