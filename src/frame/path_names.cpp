/*
 * Carries file names between the system's bytes and `QString` without losing bytes that are not
 * valid UTF-8. Such a byte becomes a lone low surrogate on the way in and the same byte again on
 * the way out. The forms for display, comparison and the settings build on that pair of
 * conversions, so both must agree on the surrogate range.
 */
#include "frame/path_names.h"

#include <QFileInfo>
#include <QUrl>
#include <QVariant>

#include <cstdlib>
#include <memory>

#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace norvia {

namespace {

// A kept byte is added to this base: 0xE9 becomes 0xDCE9. Bytes below 0x80 are valid UTF-8 by
// themselves, so the range starts at 0xDC80.
constexpr char16_t kKeptByteBase = 0xDC00;
constexpr char16_t kFirstKeptByte = 0xDC80;
constexpr char16_t kLastKeptByte = 0xDCFF;

bool isKeptByte(char16_t unit) { return unit >= kFirstKeptByte && unit <= kLastKeptByte; }

} // namespace

QString qStringFromPath(std::string_view path)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(path.data());
    const auto length = static_cast<int32_t>(path.size());
    QString name;
    name.reserve(qsizetype(path.size()));
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        // `U8_NEXT` may have moved past several bytes of a broken sequence, so the index goes back
        // to just after the first.
        if (c < 0) {
            // One byte kept; the bytes after it are read again.
            i = start + 1;
            name.append(QChar(char16_t(kKeptByteBase + bytes[start])));
            continue;
        }
        name.append(QChar::fromUcs4(char32_t(c)));
    }
    return name;
}

std::string pathFromQString(const QString& path)
{
    const auto* units = reinterpret_cast<const char16_t*>(path.utf16());
    const auto length = static_cast<int32_t>(path.size());
    std::string bytes;
    bytes.reserve(std::size_t(length));
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U16_NEXT(units, i, length, c);
        // `U16_NEXT` joins proper pairs, so only lone halves get here. Those outside the kept
        // range have no byte to return to and become U+FFFD.
        if (U_IS_SURROGATE(c)) {
            if (isKeptByte(char16_t(c))) {
                bytes.push_back(static_cast<char>(c - kKeptByteBase));
                continue;
            }
            c = 0xFFFD;
        }
        char encoded[U8_MAX_LENGTH];
        int32_t size = 0;
        U8_APPEND_UNSAFE(encoded, size, c);
        bytes.append(encoded, std::size_t(size));
    }
    return bytes;
}

QString pathFromLocalFileUrl(const QUrl& url)
{
    // Percent signs are decoded to raw bytes here, so "%E9" reaches `qStringFromPath` as the byte
    // 0xE9.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return qStringFromPath({bytes.constData(), std::size_t(bytes.size())});
}

QString displayedPath(const QString& path)
{
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // A pair is a character; a lone half is a byte kept from the system's name.
        if (shown[i].isHighSurrogate() && i + 1 < shown.size() && shown[i + 1].isLowSurrogate())
            ++i;
        else if (shown[i].isSurrogate())
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

QString normalPath(const QString& path)
{
    // `realpath` resolves links but fails for a file that does not exist; such a path is only made
    // absolute.
    const std::string bytes = pathFromQString(path);
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(bytes.c_str(), nullptr), &std::free);
    if (real)
        return qStringFromPath(real.get());
    return QFileInfo(path).absoluteFilePath();
}

QVariant storedPath(const QString& path)
{
    // An unchanged display form means no lone halves, so plain text suffices. Otherwise the bytes
    // are stored, and `pathOfStored` tells the two apart by type.
    if (displayedPath(path) == path)
        return path;
    const std::string bytes = pathFromQString(path);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QString pathOfStored(const QVariant& value)
{
    if (value.typeId() != QMetaType::QByteArray)
        return value.toString();
    const QByteArray bytes = value.toByteArray();
    return qStringFromPath({bytes.constData(), std::size_t(bytes.size())});
}

} // namespace norvia
