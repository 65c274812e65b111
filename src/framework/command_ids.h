#pragma once

#include <cstdint>

namespace norvia {

// Command ids. A read format is the id of its Read Bytes As command; the Convert Bytes To
// command for the same target is that id plus 7. An edit format is the id of its command.
constexpr int ID_FORMAT_READ_AUTOMATIC = 1061;
constexpr int ID_FORMAT_READ_CODEPAGE = 1062;
constexpr int ID_FORMAT_READ_UTF8 = 1063;
constexpr int ID_FORMAT_READ_UTF16 = 1064;
constexpr int ID_FORMAT_READ_UTF16BE = 1065;
constexpr int ID_FORMAT_READ_UTF32 = 1066;
constexpr int ID_FORMAT_READ_UTF32BE = 1067;
constexpr int ID_FORMAT_READ_SOURCECODE = 1068;

constexpr int ID_FORMAT_CONVERT_CODEPAGE = 1069;
constexpr int ID_FORMAT_CONVERT_UTF8 = 1070;
constexpr int ID_FORMAT_CONVERT_UTF16 = 1071;
constexpr int ID_FORMAT_CONVERT_UTF16BE = 1072;
constexpr int ID_FORMAT_CONVERT_UTF32 = 1073;
constexpr int ID_FORMAT_CONVERT_UTF32BE = 1074;
constexpr int ID_FORMAT_CONVERT_SOURCECODE = 1075;

constexpr int kConvertIdOffset = ID_FORMAT_CONVERT_CODEPAGE - ID_FORMAT_READ_CODEPAGE;

constexpr int ID_FORMAT_EDIT_AUTOMATIC = 1076;
constexpr int ID_FORMAT_EDIT_TEXT = 1077;
constexpr int ID_FORMAT_EDIT_TEXTMARKUP = 1078;
constexpr int ID_FORMAT_EDIT_BINARY = 1079;
constexpr int ID_FORMAT_EDIT_UTF8 = 1080;
constexpr int ID_FORMAT_EDIT_UTF16 = 1081;
constexpr int ID_FORMAT_EDIT_UTF32 = 1082;

constexpr bool isReadFormat(int id) { return id >= ID_FORMAT_READ_AUTOMATIC && id <= ID_FORMAT_READ_SOURCECODE; }
constexpr bool isEffectiveReadFormat(int id) { return id >= ID_FORMAT_READ_CODEPAGE && id <= ID_FORMAT_READ_SOURCECODE; }

} // namespace norvia
