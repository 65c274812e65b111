// The program's own entries and the table as start-up builds it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/temp_dir.h"
#include "language/language_loading.h"
#include "language/language_table.h"

namespace norvia {
namespace {

namespace fs = std::filesystem;

// The minor number is padded to two digits: version 3 and 7 gives "Norvia v3.07". An int prints as
// at most 11 characters, so the text needs no more than 32 bytes with its end and always fits the
// buffer.
std::string expectedTitleVersion()
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "Norvia v%d.%02d", NORVIA_TEST_VERSION_MAJOR,
                  NORVIA_TEST_VERSION_MINOR);
    return buffer;
}

// Reads the stored value without expanding it. A missing key gives a marker that contains its
// name, so nothing dereferences a null pointer, the failure says which key is absent, and two
// different missing keys never compare as equal.
std::string raw(const LanguageTable& table, const char* key)
{
    const std::string* value = table.findValue(key);
    return value ? *value : "<missing " + std::string(key) + ">";
}

TEST(BuiltInValues, EnterNameCompanyAndVersion)
{
    LanguageTable table;
    table.setBuiltInValues();
    EXPECT_EQ(raw(table, "APP_NAME"), "Norvia");
    EXPECT_EQ(raw(table, "APP_TITLE"), "Norvia");
    EXPECT_EQ(raw(table, "APP_COMPANY"), "Ombrel Development");
    EXPECT_EQ(raw(table, "APP_COMPANY_REGKEY"), "Ombrel Software");
    EXPECT_EQ(raw(table, "APP_TITLE_VER"), expectedTitleVersion());
    EXPECT_EQ(raw(table, "APP_TITLE_VER_LEV"), expectedTitleVersion());
}

TEST(BuiltInValues, ComposeTheWebAddresses)
{
    LanguageTable table;
    table.setBuiltInValues();
    // Every page address must be this root followed by the page's own suffix entry, for example
    // URL_BASE + URL_PATH + URL_HOME_SUF for URL_HOME. Since raw values are compared, the
    // addresses must be stored already joined and not as placeholders.
    const std::string root = raw(table, "URL_BASE") + raw(table, "URL_PATH");
    EXPECT_TRUE(root.starts_with("https://")) << root;
    for (const std::string name : {"URL_HOME", "URL_FORUMS", "URL_DOWNLOAD", "URL_FEATURES"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(raw(table, name.c_str()), root + raw(table, (name + "_SUF").c_str()));
    }
    EXPECT_NE(raw(table, "URL_FORUMS"), raw(table, "URL_HOME"));
    EXPECT_EQ(raw(table, "URL_HOME_DISPLAY"), raw(table, "URL_HOME"));
    EXPECT_EQ(raw(table, "URL_DOWNLOAD_DISPLAY"), raw(table, "URL_DOWNLOAD"));
    EXPECT_EQ(raw(table, "URL_FEATURES_DISPLAY"), raw(table, "URL_FEATURES"));
    // The forums are shown under a display address of their own.
    EXPECT_NE(raw(table, "URL_FORUMS_DISPLAY"), raw(table, "URL_FORUMS"));
    EXPECT_FALSE(raw(table, "URL_FORUMS_DISPLAY").empty());
    EXPECT_TRUE(raw(table, "URL_GETINFO").starts_with(root));
    EXPECT_TRUE(raw(table, "URL_INFO").starts_with(root));
}

TEST(BuiltInValues, ReplaceEntriesOfTheSameKeyAndKeepTheOthers)
{
    LanguageTable table;
    // The entries are loaded first and the program's own values set over them, which is the order
    // that lets those values win. FILE_OPEN is not one of them and has to survive.
    table.loadLanguageText("APP_TITLE=Other\nAPP_TITLE_VER=Other v9\nURL_HOME=x\n"
                           "URL_FORUMS_DISPLAY=y\nFILE_OPEN=&Open...");
    table.setBuiltInValues();
    EXPECT_EQ(raw(table, "APP_TITLE"), "Norvia");
    EXPECT_EQ(raw(table, "APP_TITLE_VER"), expectedTitleVersion());
    EXPECT_NE(raw(table, "URL_HOME"), "x");
    EXPECT_NE(raw(table, "URL_FORUMS_DISPLAY"), "y");
    EXPECT_EQ(raw(table, "FILE_OPEN"), "&Open...");
}

class StartupLanguage : public testing::Test {
protected:
    std::string file(const std::string& name, const std::string& bytes) { return temp.file(name, bytes); }
    // Measured from a fresh table and not written as a number, so adding a built-in value does not
    // break the tests that use it.
    static std::size_t builtInValueCount()
    {
        LanguageTable table;
        table.setBuiltInValues();
        return table.size();
    }
    test::TempDir temp;
    // Must stay below temp: members are initialised in the order they are declared, and this one
    // calls temp.path().
    const fs::path& dir = temp.path();
};

TEST_F(StartupLanguage, EmptySettingLoadsTheBuiltInTable)
{
    LanguageTable table;
    loadStartupLanguage(table, "");
    EXPECT_EQ(table.languageText("FILE_OPEN"), u"&Open...");
    EXPECT_EQ(table.languageText("DLGFIND_MSG_DONE"), u"Norvia has finished searching the document.");
}

TEST_F(StartupLanguage, ExternalFileReplacesTheBuiltInTableButNotTheBuiltInValues)
{
    // The byte order mark is a literal of its own because a hex escape takes in every hex digit
    // that follows, and the F of FILE_OPEN is one.
    const std::string path = file("german.txt", "\xEF\xBB\xBF"
                                                "FILE_OPEN=\xC3\x96&ffnen...\r\n"
                                                "APP_TITLE=Fremd\r\n"
                                                "DLGFIND_MSG_DONE=\\#APP_TITLE# ist fertig.\r\n");
    LanguageTable table;
    loadStartupLanguage(table, path);
    // The bytes C3 96 decode to (3 << 6) + 0x16 = 0xD6.
    EXPECT_EQ(table.languageText("FILE_OPEN"), u"\u00D6&ffnen...");
    EXPECT_EQ(table.languageText("APP_TITLE"), u"Norvia");
    // The placeholder gives the program's title and not the "Fremd" of the file, so it is resolved
    // from the value that won.
    EXPECT_EQ(table.languageText("DLGFIND_MSG_DONE"), u"Norvia ist fertig.");
    // Keys only the built-in table has show their own names.
    EXPECT_EQ(table.languageText("FILE_SAVE"), u"FILE_SAVE");
}

TEST_F(StartupLanguage, UnreadableFileLeavesOnlyTheBuiltInValues)
{
    // One path names nothing and the other a folder. Neither falls back to the built-in table.
    for (const std::string& path : {(dir / "missing.txt").string(), dir.string()}) {
        SCOPED_TRACE(path);
        LanguageTable table;
        loadStartupLanguage(table, path);
        EXPECT_EQ(table.size(), builtInValueCount());
        EXPECT_EQ(table.languageText("FILE_OPEN"), u"FILE_OPEN");
        EXPECT_EQ(table.expandText("APP_TITLE_VER"), expectedTitleVersion());
    }
}

// A failed load returns false and leaves the old entries alone. A successful one replaces the
// whole table and does not merge, which is why KEEP is gone afterwards.
TEST_F(StartupLanguage, LoadLanguageFileKeepsTheTableWhenTheFileCannotBeRead)
{
    LanguageTable table;
    table.loadLanguageText("KEEP=1");
    EXPECT_FALSE(loadLanguageFile(table, (dir / "missing.txt").string()));
    EXPECT_EQ(raw(table, "KEEP"), "1");
    EXPECT_TRUE(loadLanguageFile(table, file("ok.txt", "NEW=2\n")));
    EXPECT_FALSE(table.contains("KEEP"));
    EXPECT_EQ(raw(table, "NEW"), "2");
}

} // namespace
} // namespace norvia
