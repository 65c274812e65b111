#include "frame/frame_settings.h"

#include <QSettings>

namespace norvia {

namespace {

const QString kReadFormat = QStringLiteral("defaultreadformat");
const QString kReadFormatCodePage = QStringLiteral("defaultreadformatcodepage");
const QString kEditFormat = QStringLiteral("defaulteditformat");
const QString kUseSkin = QStringLiteral("useskin");
const QString kFont = QStringLiteral("font");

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
    const int read = readInt(settings, kReadFormat, values.defaultReadFormat);
    if (isReadFormat(read))
        values.defaultReadFormat = read;
    bool ok = false;
    const uint32_t codePage = settings.value(kReadFormatCodePage, 0).toUInt(&ok);
    if (ok)
        values.defaultReadFormatCodePage = codePage;
    const int edit = readInt(settings, kEditFormat, values.defaultEditFormat);
    if (edit >= ID_FORMAT_EDIT_AUTOMATIC && edit <= ID_FORMAT_EDIT_UTF32)
        values.defaultEditFormat = edit;
    values.useSkin = readInt(settings, kUseSkin, 1) != 0;
    values.font = settings.value(kFont).toString();
    return values;
}

void writeFrameSettings(QSettings& settings, const FrameSettings& values)
{
    settings.setValue(kReadFormat, values.defaultReadFormat);
    settings.setValue(kReadFormatCodePage, values.defaultReadFormatCodePage);
    settings.setValue(kEditFormat, values.defaultEditFormat);
    settings.setValue(kUseSkin, values.useSkin ? 1 : 0);
    if (values.font.isEmpty())
        settings.remove(kFont);
    else
        settings.setValue(kFont, values.font);
}

QString readLanguageFileSetting(QSettings& settings)
{
    return settings.value(QStringLiteral("languagefile")).toString();
}

} // namespace norvia
