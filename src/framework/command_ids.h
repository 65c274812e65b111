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

constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_EDIT_REDO = 57644;

// File, edit, view, window and help commands, with the ids of the platform's framework
// where it has one, so that the ids are the same in every table.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_CLOSE = 57602;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVEAS = 57604;
constexpr int XTP_ID_FILE_MRU = 35003;
constexpr int ID_FILE_CLEARMRU = 1022;
constexpr int ID_FILE_EXIT = 57665;
/// Reads the active document's file again.
constexpr int ID_FILE_RELOAD = 1100;

constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_FIND = 57636;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_REPLACE = 57641;
constexpr int ID_EDIT_DELETE = 1044;
constexpr int ID_EDIT_SELECTALL = 1045;
constexpr int ID_EDIT_SELECTNONE = 1046;
constexpr int ID_EDIT_FINDNEXT = 1048;
constexpr int ID_EDIT_GOTO = 1050;
constexpr int ID_EDIT_PREFERENCES = 1034;
/// The checksums of the selection or of the whole document (ids 1150 to 1159: checksums and
/// Copy As).
constexpr int ID_EDIT_CHECKSUM = 1150;
/// Copy As: the selection put on the clipboard as the text of one format.
constexpr int ID_EDIT_COPYAS_HEX = 1151;
constexpr int ID_EDIT_COPYAS_C = 1152;
constexpr int ID_EDIT_COPYAS_PYTHON = 1153;
constexpr int ID_EDIT_COPYAS_BASE64 = 1154;
constexpr int ID_EDIT_COPYAS_GO = 1155;
constexpr int ID_EDIT_COPYAS_RUST = 1156;
constexpr int ID_EDIT_COPYAS_JAVA = 1157;
/// Find Previous (Shift+F3) and the switches of the text search (1180-1189).
constexpr int ID_EDIT_FINDPREV = 1180;
constexpr int ID_EDIT_FIND_WHOLEWORD = 1181;
constexpr int ID_EDIT_FIND_REGEX = 1182;
constexpr int ID_EDIT_FIND_BACKWARDS = 1183;
/// The Clipboard's hex text pasted as the units it spells, and a byte pattern filled over the
/// selection (ids 1190 to 1199).
constexpr int ID_EDIT_PASTEHEX = 1190;
constexpr int ID_EDIT_FILL = 1191;

constexpr int ID_VIEW_TOOLBARS = 1024;
constexpr int ID_VIEW_USESKIN = 1051;
constexpr int ID_VIEW_CHARINFO = 1086;
constexpr int XTP_ID_WINDOWLIST = 35000;
constexpr int XTP_ID_CUSTOMIZE = 35001;
constexpr int XTP_ID_TOOLBARLIST = 59392;
constexpr int ID_VIEW_STATUSBAR = 59393;
// The editor font's zoom and the line numbers of the text formats.
constexpr int ID_VIEW_ZOOMIN = 1170;
constexpr int ID_VIEW_ZOOMOUT = 1171;
constexpr int ID_VIEW_ZOOMRESET = 1172;
constexpr int ID_VIEW_LINENUMBERS = 1173;

constexpr int ID_FORMAT_FONT = 57696;
/// Shows the encoding detector's report on the active document.
constexpr int ID_FORMAT_DETECT = 1093;

constexpr int ID_WINDOW_NEW = 57648;
constexpr int ID_WINDOW_CASCADE = 57650;
constexpr int ID_WINDOW_TILEHORZ = 57651;
constexpr int ID_WINDOW_TILEVERT = 57652;
// ID_WINDOW_SPLIT (57653) belongs to the editor view: view/view_command_ids.h.
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;

constexpr int ID_HELP_HELP = 1035;
constexpr int ID_HELP_HOMEPAGE = 1036;
constexpr int ID_HELP_FORUMS = 1037;
constexpr int ID_HELP_ABOUT = 57664;

constexpr int ID_CHARINFO_COPYALL = 1088;
constexpr int ID_CHARINFO_SELECTALL = 1089;
constexpr int ID_CHARINFO_PRINT = 1090;

// Context menus, docking panes and status bar panes.
constexpr int IDR_POPUP_CHARINFO = 1087;
constexpr int IDR_POPUP_TEXT = 1092;
constexpr int ID_PANE_HELP = 146;
constexpr int ID_PANE_CHARINFO = 147;

// The data inspector: 1160 to 1169.
constexpr int ID_VIEW_INSPECTOR = 1160;
constexpr int ID_PANE_INSPECTOR = 1161;

// Bookmarks: 1200 to 1209.
constexpr int ID_BOOKMARK_TOGGLE = 1200;
constexpr int ID_BOOKMARK_NEXT = 1201;
constexpr int ID_BOOKMARK_PREVIOUS = 1202;
constexpr int ID_VIEW_BOOKMARKS = 1203;
constexpr int ID_PANE_BOOKMARKS = 1204;
// The position pane (133) is the view's ID_INDICATOR_POSITION: view/view_command_ids.h.
constexpr int ID_INDICATOR_OVR = 59140;

constexpr bool isReadFormat(int id) { return id >= ID_FORMAT_READ_AUTOMATIC && id <= ID_FORMAT_READ_SOURCECODE; }

} // namespace norvia
