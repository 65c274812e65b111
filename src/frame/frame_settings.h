#pragma once

#include <QString>

#include <cstdint>

#include "document/formats.h"

class QSettings;

namespace norvia {

/// The colours chosen in Preferences, stored as their number.
enum class ColourChoice {
    Standard = 0,
    Dark = 1,
    FollowDesktop = 2, ///< Dark when the desktop is dark
};

/// The settings the main frame reads when it is created and writes at every close request.
/// Dialogs and commands change only these values in memory.
struct FrameSettings {
    /// "zoom": points added to the editor font's size by View > Zoom; 0 (no value): none.
    int zoom = 0;
    /// "linenumbers": whether the text formats show line numbers, stored as 1 or 0 (no
    /// value: off).
    bool lineNumbers = false;
    ReadFormat defaultReadFormat = ReadFormat::Automatic; ///< "defaultreadformat", 1061..1068
    uint32_t defaultReadFormatCodePage = 0;               ///< "defaultreadformatcodepage"
    EditFormat defaultEditFormat = EditFormat::Automatic; ///< "defaulteditformat", 1076..1082
    bool useSkin = true;                                  ///< "useskin", stored as 1 or 0
    /// "unmarkedasdetected", 1 or 0: a file without a signature that Automatic reads is read
    /// in the detector's best reading when the read-format bar would offer it (else code page
    /// 1252, as always when off).
    bool readUnmarkedAsDetected = false;
    /// "font": the editor font's description (QFont::toString); empty for the default font.
    QString font;
    ColourChoice colours = ColourChoice::Standard; ///< "colourscheme", 0..2
    /// "inspectorbigendian": the data inspector reads big-endian numbers, stored as 1 or 0.
    bool inspectorBigEndian = false;
    /// "restoresession", 1 or 0: the files open at close come back at the next start.
    bool restoreSession = true;
    bool operator==(const FrameSettings&) const = default;
};

/// Reads the values; a missing value, and a format or colour choice outside its range, takes its
/// default.
FrameSettings readFrameSettings(QSettings& settings);
void writeFrameSettings(QSettings& settings, const FrameSettings& values);

/// "languagefile": the path of an external language file, empty for the built-in table.
QString readLanguageFileSetting(QSettings& settings);

} // namespace norvia
