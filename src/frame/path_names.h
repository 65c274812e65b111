#pragma once

#include <QString>

class QUrl;
class QVariant;

#include <string>
#include <string_view>

namespace norvia {

/// File names as the system gives them are bytes, mostly UTF-8 but not always. Inside the
/// program a name is a QString that keeps every byte: the UTF-8 in it decoded, and each byte
/// that is not part of valid UTF-8 kept as the lone surrogate U+DC00 + byte (U+DC80 to U+DCFF).
/// Every path that crosses between a QString and the file system passes through this pair.

/// The name of the bytes `path`.
QString qStringFromPath(std::string_view path);
/// The bytes `path` names; a lone surrogate outside U+DC80 to U+DCFF is written as U+FFFD.
std::string pathFromQString(const QString& path);
/// The path of a local file URL (file:///tmp/bad%FF.txt), its escaped bytes kept.
QString pathFromLocalFileUrl(const QUrl& url);
/// `path` for the user to read: U+FFFD for each byte that is not valid UTF-8.
QString displayedPath(const QString& path);
/// The form of `path` under which the same file is found again: absolute, links resolved
/// when the file exists.
QString normalPath(const QString& path);
/// `path` as a settings value: text, or its bytes when they are not UTF-8 (the settings file
/// keeps those as they are).
QVariant storedPath(const QString& path);
/// The name a settings value written by storedPath holds.
QString pathOfStored(const QVariant& value);

} // namespace norvia
