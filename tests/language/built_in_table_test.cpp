// The English table compiled into the program: its bytes, its form and its keys.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "document/file_io.h"
#include "language/language_loading.h"
#include "language/language_table.h"

namespace norvia {
namespace {

// The keys the table holds first, in this order.
const std::vector<std::string> kCoreKeys = {
    "MENU_BAR",
    "FILE",
    "EDIT",
    "VIEW",
    "FORMAT",
    "WINDOW",
    "HELP",
    "FILE_NEW",
    "FILE_NEW_LONG",
    "FILE_OPEN",
    "FILE_OPEN_LONG",
    "FILE_CLOSE",
    "FILE_CLOSE_LONG",
    "FILE_SAVE",
    "FILE_SAVE_LONG",
    "FILE_SAVEAS",
    "FILE_SAVEAS_LONG",
    "FILE_MRU",
    "FILE_CLEARMRU",
    "FILE_EXIT",
    "FILE_EXIT_LONG",
    "EDIT_UNDO",
    "EDIT_UNDO_LONG",
    "EDIT_REDO",
    "EDIT_REDO_LONG",
    "EDIT_CUT",
    "EDIT_CUT_LONG",
    "EDIT_COPY",
    "EDIT_COPY_LONG",
    "EDIT_PASTE",
    "EDIT_PASTE_LONG",
    "EDIT_DELETE",
    "EDIT_DELETE_LONG",
    "EDIT_FIND",
    "EDIT_FIND_LONG",
    "EDIT_FINDNEXT",
    "EDIT_FINDNEXT_LONG",
    "EDIT_REPLACE",
    "EDIT_REPLACE_LONG",
    "EDIT_GOTO",
    "EDIT_GOTO_LONG",
    "EDIT_SELECTALL",
    "EDIT_SELECTALL_LONG",
    "EDIT_SELECTNONE",
    "EDIT_SELECTNONE_LONG",
    "EDIT_OVERWRITE",
    "EDIT_OVERWRITE_LONG",
    "EDIT_PREFERENCES",
    "VIEW_CHARINFO",
    "VIEW_CHARINFO_LONG",
    "VIEW_USESKIN",
    "VIEW_TOOLBARS",
    "VIEW_TOOLBARS_LONG",
    "VIEW_TOOLBARS_LIST",
    "VIEW_TOOLBARS_LIST_SHORT",
    "VIEW_TOOLBARS_LIST_LONG",
    "VIEW_TOOLBARS_CUSTOMIZE",
    "VIEW_TOOLBARS_CUSTOMIZE_LONG",
    "VIEW_STATUSBAR",
    "VIEW_STATUSBAR_SHORT",
    "VIEW_STATUSBAR_LONG",
    "FORMAT_READ",
    "FORMAT_READ_LONG",
    "FORMAT_READ_AUTOMATIC",
    "FORMAT_READ_AUTOMATIC_LONG",
    "FORMAT_READ_CODEPAGE",
    "FORMAT_READ_CODEPAGE_LONG",
    "FORMAT_READ_UTF8",
    "FORMAT_READ_UTF8_LONG",
    "FORMAT_READ_UTF16",
    "FORMAT_READ_UTF16_LONG",
    "FORMAT_READ_UTF16BE",
    "FORMAT_READ_UTF16BE_LONG",
    "FORMAT_READ_UTF32",
    "FORMAT_READ_UTF32_LONG",
    "FORMAT_READ_UTF32BE",
    "FORMAT_READ_UTF32BE_LONG",
    "FORMAT_READ_SOURCECODE",
    "FORMAT_READ_SOURCECODE_LONG",
    "FORMAT_CONVERT",
    "FORMAT_CONVERT_LONG",
    "FORMAT_CONVERT_CODEPAGE",
    "FORMAT_CONVERT_CODEPAGE_LONG",
    "FORMAT_CONVERT_UTF8",
    "FORMAT_CONVERT_UTF8_LONG",
    "FORMAT_CONVERT_UTF16",
    "FORMAT_CONVERT_UTF16_LONG",
    "FORMAT_CONVERT_UTF16BE",
    "FORMAT_CONVERT_UTF16BE_LONG",
    "FORMAT_CONVERT_UTF32",
    "FORMAT_CONVERT_UTF32_LONG",
    "FORMAT_CONVERT_UTF32BE",
    "FORMAT_CONVERT_UTF32BE_LONG",
    "FORMAT_CONVERT_SOURCECODE",
    "FORMAT_CONVERT_SOURCECODE_LONG",
    "FORMAT_EDIT",
    "FORMAT_EDIT_LONG",
    "FORMAT_EDIT_AUTOMATIC",
    "FORMAT_EDIT_AUTOMATIC_LONG",
    "FORMAT_EDIT_TEXT",
    "FORMAT_EDIT_TEXT_LONG",
    "FORMAT_EDIT_TEXTMARKUP",
    "FORMAT_EDIT_TEXTMARKUP_LONG",
    "FORMAT_EDIT_BINARY",
    "FORMAT_EDIT_BINARY_LONG",
    "FORMAT_EDIT_UTF8",
    "FORMAT_EDIT_UTF8_LONG",
    "FORMAT_EDIT_UTF16",
    "FORMAT_EDIT_UTF16_LONG",
    "FORMAT_EDIT_UTF32",
    "FORMAT_EDIT_UTF32_LONG",
    "FORMAT_WORDWRAP",
    "FORMAT_FONT",
    "WINDOW_NEW",
    "WINDOW_NEW_LONG",
    "WINDOW_CASCADE",
    "WINDOW_CASCADE_SHORT",
    "WINDOW_CASCADE_LONG",
    "WINDOW_TILEHORZ",
    "WINDOW_TILEHORZ_SHORT",
    "WINDOW_TILEHORZ_LONG",
    "WINDOW_TILEVERT",
    "WINDOW_TILEVERT_SHORT",
    "WINDOW_TILEVERT_LONG",
    "WINDOW_SPLIT",
    "WINDOW_SPLIT_LONG",
    "WINDOW_NEXTPANE",
    "WINDOW_NEXTPANE_LONG",
    "WINDOW_PREVPANE",
    "WINDOW_PREVPANE_LONG",
    "WINDOW_LIST",
    "HELP_HELP",
    "HELP_HELP_SHORT",
    "HELP_HELP_LONG",
    "HELP_HOMEPAGE",
    "HELP_HOMEPAGE_LONG",
    "HELP_FORUMS",
    "HELP_FORUMS_LONG",
    "HELP_FORUMS_EMAIL",
    "HELP_DOWNLOAD",
    "HELP_FEATURES",
    "HELP_ABOUT",
    "HELP_ABOUT_LONG",
    "CHARINFO_COPYALL",
    "CHARINFO_SELECTALL",
    "CHARINFO_PRINT",
    "TB_STANDARD",
    "POPUP_TEXT",
    "POPUP_CHARINFO",
    "CAT_MENUS",
    "CAT_FILE",
    "CAT_EDIT",
    "CAT_VIEW",
    "CAT_FORMAT",
    "CAT_WINDOW",
    "CAT_HELP",
    "CAT_POPUPS",
    "CAT_CHARINFO",
    "STATUS_INSERT",
    "STATUS_OVERWRITE",
    "CAPTION_HELP",
    "CAPTION_CHARINFO",
    "CAPTION_CHARINFO_LONG",
    "OPEN_ALL_FILES",
    "READFORMAT_AUTOMATIC",
    "READFORMAT_CODEPAGE",
    "READFORMAT_UTF8",
    "READFORMAT_UTF16",
    "READFORMAT_UTF16BE",
    "READFORMAT_UTF32",
    "READFORMAT_UTF32BE",
    "READFORMAT_SOURCECODE",
    "EDITFORMAT_AUTOMATIC",
    "EDITFORMAT_TEXT",
    "EDITFORMAT_TEXTMARKUP",
    "EDITFORMAT_BINARY",
    "EDITFORMAT_UTF8",
    "EDITFORMAT_UTF16",
    "EDITFORMAT_UTF32",
    "DLG_OK",
    "DLG_CANCEL",
    "DLGPREFERENCES",
    "DLGPREFERENCES_DEFAULTREADFORMAT",
    "DLGPREFERENCES_DEFAULTEDITFORMAT",
    "DLGCODEPAGE",
    "DLGCODEPAGE_CODEPAGELABEL",
    "DLGCODEPAGE_DEFAULT",
    "DLGFIND",
    "DLGFIND_FINDREPLACE",
    "DLGFIND_TYPETEXT",
    "DLGFIND_TYPEHEX",
    "DLGFIND_FINDWHAT",
    "DLGFIND_REPLACEWITH",
    "DLGFIND_MATCHCASE",
    "DLGFIND_FINDNEXT",
    "DLGFIND_REPLACE",
    "DLGFIND_REPLACEALL",
    "DLGFIND_MSG_DONE",
    "DLGGOTO",
    "DLGGOTO_LINENUM",
    "DLGGOTO_LINENUM_BYTES",
    "DLGGOTO_LINENUM_WORDS",
    "DLGGOTO_GOTO",
    "DLGABOUT",
    "DLGABOUT_VERSION",
    "DLGABOUT_COPYRIGHT",
    "DLGABOUT_WEBSITE",
    "DLGABOUT_WEBSITE_URL",
    "DLGABOUT_SUPPORT",
    "DLGABOUT_SUPPORT_URL",
    "UNITS_BYTES",
    "UNITS_WORDS",
    "UNITS_LINES",
    "UNITS_SEP",
    "UNITS_DECSEP",
    "UNITS_HOUR",
    "UNITS_MINUTE",
    "UNITS_SECOND",
    "UNITS_TIMESEP",
};

// Keys added after the core keys, in this order.
const std::vector<std::string> kLaterKeys = {
    "FILEERR_NOT_FOUND",
    "FILEERR_IS_FOLDER",
    "FILEERR_ACCESS_DENIED",
    "FILEERR_TOO_LARGE",
    "FILEERR_READ_FAILED",
    "FILEERR_WRITE_FAILED",
    "FILEERR_LINK_LOOP",
    "FILEERR_NO_ROOM",
    "FILEERR_FOLDER_NOT_FOUND",
    "FILEERR_LONG_NAME",
    "FILEERR_NO_ROOM_NEW",
    "FILEERR_WRITE_FAILED_NEW",
    "FILE_CHANGED_REPLACE",
    "FILE_MAPPED_CUT",
    "FILE_MAPPED_CHANGED",
    "FILE_MAPPED_KEEP_EXACT",
    "FILE_RELOAD",
    "FILE_RELOAD_LONG",
    "DLGFIND_MSG_LOST",
    "FILE_CHANGED_NOTICE",
    "FILE_CREATE_MISSING",
    "DOC_UNTITLED",
    "DOC_SAVE_CHANGES",
    "DOC_COMMAND_FAILED",
    "DOC_COMMAND_FAILED_UNRESTORED",
    "DOC_COMMAND_NO_MEMORY",
    "DOC_MODIFIED_TAB",
    "DLGCUSTOMIZE",
    "DLGCUSTOMIZE_TOOLBARS",
    "DLGCUSTOMIZE_TOOLBARLIST",
    "DLGCUSTOMIZE_CATEGORIES",
    "DLGCUSTOMIZE_COMMANDLIST",
    "DLGCUSTOMIZE_TOOLBARITEMS",
    "DLGCUSTOMIZE_SEPARATORITEM",
    "DLGCUSTOMIZE_ADD",
    "DLGCUSTOMIZE_ADDSEPARATOR",
    "DLGCUSTOMIZE_REMOVE",
    "DLGCUSTOMIZE_UP",
    "DLGCUSTOMIZE_DOWN",
    "DLGCUSTOMIZE_RESET",
    "DLGCUSTOMIZE_KEYBOARD",
    "DLGCUSTOMIZE_CURRENTKEYS",
    "DLGCUSTOMIZE_NEWKEY",
    "DLGCUSTOMIZE_ASSIGNEDTO",
    "DLGCUSTOMIZE_ASSIGN",
    "DLGCUSTOMIZE_RESETALL",
    "DLGCUSTOMIZE_OPTIONS",
    "DLGCUSTOMIZE_LARGEICONS",
    "DLGCUSTOMIZE_SHOWTOOLTIPS",
    "DLGCUSTOMIZE_SHOWSHORTCUTS",
    "DLGCUSTOMIZE_CLOSE",
    "TABGROUP_NEWHORZ",
    "TABGROUP_NEWVERT",
    "TABGROUP_MOVENEXT",
    "TABGROUP_MOVEPREV",
    "DLGFIND_MSG_REPLACED",
    "EDIT_TOO_LARGE",
    "STATUS_LINECOL",
    "STATUS_OFFSET",
    "STATUS_CODEPOINT",
    "STATUS_SELECTION",
    "STATUS_READ_UTF8",
    "STATUS_READ_UTF16",
    "STATUS_READ_UTF16BE",
    "STATUS_READ_UTF32",
    "STATUS_READ_UTF32BE",
    "STATUS_READ_SOURCECODE",
    "STATUS_READ_TIP",
    "STATUS_LINEBREAKS_LF",
    "STATUS_LINEBREAKS_CRLF",
    "STATUS_LINEBREAKS_MIXED",
    "STATUS_LINEBREAKS_TIP",
    "DLGDETECT_READAS",
    "DLGCUSTOMIZE_KEYTAKEN",
    "DLGFIND_TYPECLASS",
    "DLGFIND_CLASS_MALFORMED",
    "DLGFIND_CLASS_BIDI",
    "DLGFIND_CLASS_FORMAT",
    "DLGFIND_CLASS_CONTROLS",
    "DLGFIND_CLASS_NONASCII",
    "DLGFIND_CLASS_PRIVATE",
    "DLGFIND_CLASS_NONCHARACTER",
    "DLGFIND_CLASS_UNASSIGNED",
    "DLGFIND_CLASS_SURROGATE",
    "DETECT_BAR_TEXT",
    "DETECT_BAR_READ",
    "DETECT_BAR_DISMISS",
    "DETECT_BAR_ALWAYS",
    "DLGPREFERENCES_UNMARKED",
    "DLGPREFERENCES_UNMARKED_1252",
    "DLGPREFERENCES_UNMARKED_DETECTED",
    "FORMAT_DETECT",
    "FORMAT_DETECT_LONG",
    "DLGDETECT",
    "DLGDETECT_FORMAT",
    "DLGDETECT_CONFIDENCE",
    "DLGDETECT_MALFORMED",
    "DLGDETECT_FIRST",
    "DLGDETECT_WHOLE",
    "DLGDETECT_SAMPLED",
    "CONVERT_LOSS",
    "CONVERT_ANYWAY",
    "CONVERT_SHOWFIRST",
    "CONVERT_TOO_LARGE",
    "STATUS_PROGRESS",
    "STATUS_PROGRESS_NO_CANCEL",
    "EDIT_UNWRITABLE",
    "EDIT_UNWRITABLE_CONVERT",
    "EDIT_UNWRITABLE_WRITE",
    "DLGPREFERENCES_COLOURS",
    "COLOURS_STANDARD",
    "COLOURS_DARK",
    "COLOURS_DESKTOP",
    "EDIT_CHECKSUM",
    "EDIT_CHECKSUM_LONG",
    "DLGCHECKSUM",
    "DLGCHECKSUM_SELECTION",
    "DLGCHECKSUM_WHOLE",
    "DLGCHECKSUM_CRC32",
    "DLGCHECKSUM_ADLER32",
    "DLGCHECKSUM_MD5",
    "DLGCHECKSUM_SHA1",
    "DLGCHECKSUM_SHA256",
    "DLGCHECKSUM_SHA512",
    "DLGCHECKSUM_SHA3_256",
    "DLGCHECKSUM_BLAKE2B512",
    "DLGCHECKSUM_COPY",
    "DLGCHECKSUM_COPYALL",
    "DLGCHECKSUM_CLOSE",
    "DLGCHECKSUM_LINE",
    "DLGCHECKSUM_WORKING",
    "DLGCHECKSUM_STOPPED",
    "DLGCHECKSUM_FAILED",
    "EDIT_COPYAS",
    "EDIT_COPYAS_HEX",
    "EDIT_COPYAS_HEX_LONG",
    "EDIT_COPYAS_C",
    "EDIT_COPYAS_C_LONG",
    "EDIT_COPYAS_PYTHON",
    "EDIT_COPYAS_PYTHON_LONG",
    "EDIT_COPYAS_BASE64",
    "EDIT_COPYAS_BASE64_LONG",
    "EDIT_COPYAS_GO",
    "EDIT_COPYAS_GO_LONG",
    "EDIT_COPYAS_RUST",
    "EDIT_COPYAS_RUST_LONG",
    "EDIT_COPYAS_JAVA",
    "EDIT_COPYAS_JAVA_LONG",
    "A11Y_EDITOR",
    "A11Y_OFFSET",
    "A11Y_OFFSET_END",
    "A11Y_CHAR",
    "A11Y_LINE",
    "A11Y_BLANK_LINE",
    "A11Y_END",
    "A11Y_CHARINFO_BACK",
    "A11Y_CHARINFO_FORWARD",
    "A11Y_CHARINFO_HOME",
    "A11Y_CHARINFO_ADDRESS",
    "A11Y_CHARINFO_GO",
    "A11Y_CHARINFO_PAGE",
    "A11Y_PREFERENCES_CODEPAGE",
    "VIEW_INSPECTOR",
    "VIEW_INSPECTOR_LONG",
    "CAPTION_INSPECTOR",
    "CAPTION_INSPECTOR_LONG",
    "INSPECTOR_COLUMN_TYPE",
    "INSPECTOR_COLUMN_VALUE",
    "INSPECTOR_BYTE_ORDER",
    "INSPECTOR_LITTLE_ENDIAN",
    "INSPECTOR_BIG_ENDIAN",
    "INSPECTOR_OFFSET",
    "INSPECTOR_NO_DOCUMENT",
    "INSPECTOR_EDIT_HINT",
    "INSPECTOR_INT8",
    "INSPECTOR_UINT8",
    "INSPECTOR_INT16",
    "INSPECTOR_UINT16",
    "INSPECTOR_INT32",
    "INSPECTOR_UINT32",
    "INSPECTOR_INT64",
    "INSPECTOR_UINT64",
    "INSPECTOR_FLOAT16",
    "INSPECTOR_FLOAT32",
    "INSPECTOR_FLOAT64",
    "INSPECTOR_BITS",
    "INSPECTOR_SLEB128",
    "INSPECTOR_ULEB128",
    "INSPECTOR_UTF8",
    "INSPECTOR_UTF16",
    "INSPECTOR_UTF32",
    "INSPECTOR_TIME32",
    "INSPECTOR_TIME64",
    "INSPECTOR_DOSDATE",
    "INSPECTOR_DOSTIME",
    "INSPECTOR_FILETIME",
    "INSPECTOR_GUID",
    "INSPECTOR_TOO_FEW_BYTES",
    "INSPECTOR_INVALID",
    "INSPECTOR_ERROR_NUMBER",
    "INSPECTOR_ERROR_RANGE",
    "INSPECTOR_ERROR_FLOAT",
    "INSPECTOR_ERROR_BITS",
    "INSPECTOR_ERROR_CODE_POINT",
    "INSPECTOR_ERROR_NOT_SCALAR",
    "INSPECTOR_ERROR_DATE_TIME",
    "INSPECTOR_ERROR_DATE",
    "INSPECTOR_ERROR_TIME",
    "INSPECTOR_ERROR_DOS_SECONDS",
    "INSPECTOR_ERROR_GUID",
    "INSPECTOR_ERROR_PAST_END",
    "VIEW_ZOOMIN",
    "VIEW_ZOOMIN_LONG",
    "VIEW_ZOOMOUT",
    "VIEW_ZOOMOUT_LONG",
    "VIEW_ZOOMRESET",
    "VIEW_ZOOMRESET_LONG",
    "VIEW_LINENUMBERS",
    "VIEW_LINENUMBERS_LONG",
    "EDIT_FINDPREV",
    "EDIT_FINDPREV_LONG",
    "EDIT_FIND_WHOLEWORD",
    "EDIT_FIND_WHOLEWORD_LONG",
    "EDIT_FIND_REGEX",
    "EDIT_FIND_REGEX_LONG",
    "EDIT_FIND_BACKWARDS",
    "EDIT_FIND_BACKWARDS_LONG",
    "DLGFIND_WHOLEWORD",
    "DLGFIND_REGEX",
    "DLGFIND_BACKWARDS",
    "DLGFIND_MSG_BADREGEX",
    "EDIT_PASTEHEX",
    "EDIT_PASTEHEX_LONG",
    "EDIT_FILL",
    "EDIT_FILL_LONG",
    "EDIT_HEXTEXT_BAD",
    "EDIT_HEXTEXT_EMPTY",
    "EDIT_FILL_EMPTY",
    "EDIT_FILL_TOO_LARGE",
    "EDIT_FILL_UNWRITABLE",
    "DLGFILL",
    "DLGFILL_PATTERN",
    "DLGFILL_HEX",
    "DLGFILL_TEXT",
    "DLGFILL_COUNT",
    "VIEW_BOOKMARKS",
    "VIEW_BOOKMARKS_LONG",
    "BOOKMARK_TOGGLE",
    "BOOKMARK_TOGGLE_LONG",
    "BOOKMARK_NEXT",
    "BOOKMARK_NEXT_LONG",
    "BOOKMARK_PREVIOUS",
    "BOOKMARK_PREVIOUS_LONG",
    "CAPTION_BOOKMARKS",
    "CAPTION_BOOKMARKS_LONG",
    "BOOKMARKS_COLUMN_OFFSET",
    "BOOKMARKS_COLUMN_LENGTH",
    "BOOKMARKS_COLUMN_NAME",
    "BOOKMARKS_COLUMN_COLOUR",
    "BOOKMARKS_COLUMN_TEXT",
    "BOOKMARKS_DEFAULT_COLOUR",
    "BOOKMARKS_COLOUR_HINT",
    "BOOKMARKS_NO_DOCUMENT",
    "RECOVERY_ASK",
    "RECOVERY_UNTITLED",
    "RECOVERY_RECOVER",
    "RECOVERY_DISCARD",
    "RECOVERY_KEEP",
    "RECOVERY_LOST",
    "RECOVERY_FILE_CHANGED",
    "RECOVERY_DOES_NOT_MATCH",
    "RECOVERY_TOO_LARGE",
    "RECOVERY_UNREADABLE",
    "RECOVERY_NOT_PRIVATE",
    "RECOVERY_OFF",
    "RECOVERY_TOO_LARGE_NOW",
    "DLGPREFERENCES_RESTORESESSION",
    "SESSION_FILES_GONE",
};

// Gives the raw bytes of the resource file, as the reference for the text compiled into the
// program. The build must define NORVIA_LANGUAGE_RESOURCE as the path of that file. If the file
// cannot be opened, the stream yields nothing and the result is an empty string, which shows up as
// a size mismatch in IsTheResourceFileByteForByte.
std::string resourceFileBytes()
{
    // Binary mode matters on Windows, where text mode would turn each CR LF into a single LF and
    // the bytes would no longer match.
    std::ifstream in(NORVIA_LANGUAGE_RESOURCE, std::ios::binary);
    // istreambuf_iterator hands over every character as it is, while istream_iterator would skip
    // white space. The default-constructed iterator marks the end of the stream.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The lines of the built-in text, split at CR LF, byte order mark removed.
std::vector<std::string> builtInLines()
{
    // Works on its own copy, because the byte order mark is cut off below and the built-in text
    // must stay as it is.
    std::string text(builtInLanguageText());
    // If the mark stayed, it would be part of the first line, and that line would match none of
    // the forms the tests look for.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each step takes the text up to the next CR LF and goes on two bytes after its start. For
    // "A=1\r\nB=2\r\n" the breaks are found at 3 and 8, start moves from 0 to 5 to 10, and the
    // lines are "A=1" and "B=2". Two breaks in a row give an empty line. Text after the last break
    // would be dropped, which is why IsUtf8WithByteOrderMarkAndCrLfLines asks for a break at the
    // very end.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Used with regex_match, so the whole line must fit. Group 1 is the key and cannot hold an equals
// sign, so the line is split at the first one: "FILE=a=b" gives the key FILE and the value "a=b".
// A key starts with a capital letter, and the value needs at least one character, so "FILE=" is no
// entry. The dot does not match CR or LF, so a stray one inside a line makes the match fail too.
const std::regex kEntryLine("([A-Z][A-Z0-9_]*)=(.+)");

// Guards against the compiled-in text and the resource file drifting apart, for example when one
// was changed and the other was not built again.
TEST(BuiltInTable, IsTheResourceFileByteForByte)
{
    const std::string file = resourceFileBytes();
    // The sizes are compared first and end the test when they differ, so a cut or empty text is
    // reported as two numbers.
    ASSERT_EQ(builtInLanguageText().size(), file.size());
    // EXPECT_TRUE on the comparison keeps a failure short, where EXPECT_EQ would print both texts.
    EXPECT_TRUE(builtInLanguageText() == file);
}

// builtInLines relies on this form: it removes the mark and splits at CR LF only. A bare LF would
// join two entries into one line there, and the second key would be lost.
TEST(BuiltInTable, IsUtf8WithByteOrderMarkAndCrLfLines)
{
    const std::string_view text = builtInLanguageText();
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF"));
    EXPECT_TRUE(text.ends_with("\r\n"));
    // Every pair is checked from both sides. In "a\r\n" the CR at 1 must have an LF after it, and
    // the LF at 2 must have a CR before it. The ASSERT macros stop at the first bad byte, so one
    // wrong line ending does not flood the output.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            // The test for i > 0 comes first, so that an LF as the very first byte fails without
            // reading before the start of the text.
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
        }
        if (text[i] == '\r') {
            // Likewise a CR as the last byte fails here without a read past the end.
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
}

// Catches lines that would otherwise drop out unseen, such as a key in lower case or an entry
// without a value. HoldsEveryKeyOnceInTheGivenOrder skips whatever is not an entry, so it could
// only report such a line as a missing key.
TEST(BuiltInTable, EveryLineIsAnEntryAContinuationACommentOrEmpty)
{
    for (const std::string& line : builtInLines()) {
        // A comment needs the space after its number sign, and a continuation starts with a tab
        // and an equals sign. The regular expression runs last, only for lines that none of the
        // simple checks accepted.
        const bool fine = line.empty() || line.starts_with("# ") || line.starts_with("\t=") ||
                          std::regex_match(line, kEntryLine);
        EXPECT_TRUE(fine) << "line: " << line;
    }
}

// Pins the full list of keys. A key that is added, removed or moved in the resource file must be
// changed in kCoreKeys or kLaterKeys at the same place, or the comparison fails.
TEST(BuiltInTable, HoldsEveryKeyOnceInTheGivenOrder)
{
    std::vector<std::string> keys;
    for (const std::string& line : builtInLines()) {
        std::smatch match;
        // Only entry lines give a key. Continuations begin with a tab and comments with a number
        // sign, and the pattern wants a capital letter first. The match points into the line, so
        // the key is copied out of it as a string.
        if (std::regex_match(line, match, kEntryLine))
            keys.push_back(match[1]);
    }
    // The expected order is the core keys followed by the later keys, so a new key at the end of
    // the table belongs at the end of kLaterKeys.
    std::vector<std::string> expected = kCoreKeys;
    expected.insert(expected.end(), kLaterKeys.begin(), kLaterKeys.end());
    // Comparing the vectors finds missing, extra, repeated and misplaced keys in one go.
    EXPECT_EQ(keys, expected);
    // A set drops repeats, so a smaller size means a duplicate. This still has work to do when the
    // comparison above passes: a key entered twice both in the table and in the lists would be
    // equal there, and fails only here.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());

    // Short and long companions follow their own key.
    std::set<std::string> seen;
    // For VIEW_STATUSBAR_LONG the suffix is cut off and VIEW_STATUSBAR must have come earlier. The
    // base key need not be directly before it, as VIEW_STATUSBAR_SHORT may stand between them.
    // Only the end of the key counts, so FILEERR_LONG_NAME is not taken for a companion.
    for (const std::string& key : keys) {
        // The loop variable is a std::string made from each literal, which gives the size needed
        // for cutting the suffix off.
        for (const std::string suffix : {"_SHORT", "_LONG"}) {
            if (key.ends_with(suffix)) {
                EXPECT_TRUE(seen.count(key.substr(0, key.size() - suffix.size()))) << key;
            }
        }
        // Added only after the check, so seen holds just the keys before this one and a companion
        // ahead of its base key fails.
        seen.insert(key);
    }
}

// Ties the error codes to the table: the key that fileErrorKey gives for each listed error must be
// present. It checks that the key is there, not what the message says.
TEST(BuiltInTable, HoldsTheMessageOfEveryFileError)
{
    LanguageTable table;
    loadStartupLanguage(table, "");
    // The list is written out by hand, since C++ cannot walk through the values of an enum. A new
    // FileError has to be added here as well, or its message goes unchecked.
    for (const FileError error : {FileError::NotFound, FileError::IsFolder, FileError::AccessDenied,
                                  FileError::TooLarge, FileError::ReadFailed, FileError::WriteFailed,
                                  FileError::LinkLoop, FileError::NoRoom, FileError::FolderNotFound,
                                  FileError::NameTooLong, FileError::NoRoomForNewFile,
                                  FileError::WriteFailedNewFile}) {
        EXPECT_TRUE(table.contains(fileErrorKey(error))) << fileErrorKey(error);
    }
}

// A value can pull in the text of another key by naming it between "\#" and "#". This test finds
// each such name in the built-in lines and looks it up in the loaded table, so renaming a key
// without its placeholders is noticed.
TEST(BuiltInTable, PlaceholdersNameExistingKeys)
{
    LanguageTable table;
    loadStartupLanguage(table, "");
    // In a raw string the two backslashes reach the regular expression as they are and stand for
    // one literal backslash. Group 1 is the name up to the next number sign: "Find in
    // \#APP_TITLE#" gives APP_TITLE.
    const std::regex placeholder(R"(\\#([^#]*)#)");
    for (const std::string& line : builtInLines()) {
        // Comments are not values, so a placeholder written in one need not exist. Continuation
        // lines start with a tab and are searched like entries.
        if (line.starts_with("#"))
            continue;
        // Goes through all the placeholders of a line, as there can be more than one. The
        // default-constructed iterator is the end. The iterator keeps referring to the line and to
        // the expression, so both must outlive the loop.
        for (auto it = std::sregex_iterator(line.begin(), line.end(), placeholder);
             it != std::sregex_iterator(); ++it) {
            // Looks up the bare name from group 1, but reports the whole placeholder from group 0,
            // which is easier to search for in the resource file.
            EXPECT_TRUE(table.contains((*it)[1].str())) << (*it)[0].str();
        }
    }
}

// One key with the text expected for it, for the parameterised test below.
struct ValueCase {
    const char* key;
    // The full text in UTF-16, including the ampersand that marks the access key of a menu item or
    // button.
    std::u16string text;
};

// Has no state of its own; it only carries one ValueCase into each run of ReadsAsGiven.
class BuiltInTableValue : public testing::TestWithParam<ValueCase> {};

TEST_P(BuiltInTableValue, ReadsAsGiven)
{
    // The static table is filled once, when the first case runs, and then shared by all the cases
    // of the process. It is const, so no case can change what a later one reads. The lambda is
    // there to load the table before it becomes const.
    static const LanguageTable table = [] {
        LanguageTable t;
        loadStartupLanguage(t, "");
        return t;
    }();
    // This goes through languageText, so it checks what a caller reads from the loaded table, not
    // the raw line of the resource file.
    EXPECT_EQ(table.languageText(GetParam().key), GetParam().text);
}

// These texts are a second copy of the wording in the resource file, so a reworded entry listed
// here must be changed in both places. googletest numbers the cases from 0 in this order:
// Cases/BuiltInTableValue.ReadsAsGiven/1 is FILE_OPEN. Putting a case in the middle shifts the
// numbers of those after it. Only a choice of keys is listed; the presence of all of them is
// checked by HoldsEveryKeyOnceInTheGivenOrder.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuiltInTableValue,
    testing::Values(
        ValueCase{"MENU_BAR", u"Menu Bar"}, ValueCase{"FILE_OPEN", u"&Open..."},
        ValueCase{"VIEW_STATUSBAR", u"St&atus Bar"}, ValueCase{"VIEW_STATUSBAR_SHORT", u"Toggle Status Bar"},
        ValueCase{"VIEW_STATUSBAR_LONG", u"Show or hide the status bar"},
        ValueCase{"FORMAT_READ_UTF16", u"UTF-&16"},
        ValueCase{"FORMAT_READ_UTF16_LONG", u"Interpret the existing byte stream as UTF-16 Little Endian"},
        ValueCase{"FORMAT_CONVERT_SOURCECODE_LONG",
                  u"Convert the byte stream from the format it is being read as into UTF-8 Source Code "
                  u"with Escaped Strings"},
        ValueCase{"HELP_HOMEPAGE", u"&Go to Norvia Homepage"},
        ValueCase{"READFORMAT_AUTOMATIC", u"Automatic"}, ValueCase{"READFORMAT_CODEPAGE", u"Codepage..."},
        ValueCase{"READFORMAT_UTF8", u"UTF-8"}, ValueCase{"READFORMAT_UTF16", u"UTF-16"},
        ValueCase{"READFORMAT_UTF16BE", u"UTF-16 Big Endian"}, ValueCase{"READFORMAT_UTF32", u"UTF-32"},
        ValueCase{"READFORMAT_UTF32BE", u"UTF-32 Big Endian"},
        ValueCase{"READFORMAT_SOURCECODE", u"Source Code"},
        ValueCase{"EDITFORMAT_AUTOMATIC", u"Automatic"}, ValueCase{"EDITFORMAT_TEXT", u"Text"},
        ValueCase{"EDITFORMAT_TEXTMARKUP", u"Text with Markup"}, ValueCase{"EDITFORMAT_BINARY", u"Binary"},
        ValueCase{"EDITFORMAT_UTF8", u"UTF-8"}, ValueCase{"EDITFORMAT_UTF16", u"UTF-16"},
        ValueCase{"EDITFORMAT_UTF32", u"UTF-32"},
        ValueCase{"STATUS_INSERT", u"INS"}, ValueCase{"STATUS_OVERWRITE", u"OVR"},
        ValueCase{"DLG_OK", u"&OK"}, ValueCase{"DLG_CANCEL", u"&Cancel"},
        ValueCase{"DLGFIND_MSG_DONE", u"Norvia has finished searching the document."},
        ValueCase{"UNITS_BYTES", u"bytes"}, ValueCase{"UNITS_WORDS", u"words"},
        ValueCase{"UNITS_LINES", u"lines"}, ValueCase{"UNITS_SEP", u","}, ValueCase{"UNITS_DECSEP", u"."},
        ValueCase{"UNITS_TIMESEP", u":"}, ValueCase{"UNITS_HOUR", u"hr"}, ValueCase{"UNITS_MINUTE", u"min"},
        ValueCase{"UNITS_SECOND", u"sec"},
        // Texts the dialogs and menus give for their keys.
        ValueCase{"EDIT_UNDO", u"&Undo"}, ValueCase{"EDIT_REDO", u"&Redo"}, ValueCase{"EDIT_CUT", u"Cu&t"},
        ValueCase{"EDIT_COPY", u"&Copy"}, ValueCase{"EDIT_PASTE", u"&Paste"},
        ValueCase{"EDIT_DELETE", u"&Delete"}, ValueCase{"EDIT_FIND", u"&Find..."},
        ValueCase{"EDIT_FINDNEXT", u"Find &Next"}, ValueCase{"EDIT_REPLACE", u"Rep&lace"},
        ValueCase{"EDIT_GOTO", u"&Go To..."}, ValueCase{"EDIT_SELECTALL", u"Select &All"},
        ValueCase{"EDIT_SELECTNONE", u"Select N&one"}, ValueCase{"EDIT_PREFERENCES", u"Pr&eferences..."},
        ValueCase{"DLGFIND_FINDREPLACE", u"Replace"}, ValueCase{"DLGFIND_TYPETEXT", u"&Text String"},
        ValueCase{"DLGFIND_TYPEHEX", u"&Hex Words"}, ValueCase{"DLGFIND_FINDWHAT", u"Fi&nd what:"},
        ValueCase{"DLGFIND_REPLACEWITH", u"Re&place with:"}, ValueCase{"DLGFIND_MATCHCASE", u"Match &case"},
        ValueCase{"DLGFIND_FINDNEXT", u"&Find Next"}, ValueCase{"DLGFIND_REPLACE", u"&Replace"},
        ValueCase{"DLGFIND_REPLACEALL", u"Replace &All"}, ValueCase{"DLGGOTO", u"Go To"},
        ValueCase{"DLGGOTO_LINENUM", u"Line &number:"}, ValueCase{"DLGGOTO_LINENUM_BYTES", u"Byte &number:"},
        ValueCase{"DLGGOTO_LINENUM_WORDS", u"Word &number:"}, ValueCase{"DLGGOTO_GOTO", u"&Go To"},
        ValueCase{"CHARINFO_COPYALL", u"&Copy All Text"}, ValueCase{"CHARINFO_SELECTALL", u"Select &All"},
        ValueCase{"CHARINFO_PRINT", u"&Print"}));

} // namespace
} // namespace norvia
