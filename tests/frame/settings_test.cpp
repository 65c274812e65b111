// Settings of the main frame and the recent file list, written and read back.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "frame/frame_settings.h"
#include "frame/path_names.h"
#include "frame/recent_file_list.h"
#include "frame/session_state.h"

namespace norvia {
namespace {

// Runs the settings code against a real INI file in a temporary directory that is new for each
// test and is removed with the fixture. Every call of open() makes another QSettings on the same
// file, and destroying one writes its pending changes. The tests therefore write through one
// object, let it go, and read through the next, checking both the raw keys and the values read
// back. The recent file list is tested in memory as well as through the file, and the shortening
// of its paths by a table of cases.
class SettingsStore : public testing::Test {
protected:
    std::unique_ptr<QSettings> open()
    {
        return std::make_unique<QSettings>(dir_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    }
    QTemporaryDir dir_;
};

TEST_F(SettingsStore, FirstRunGivesTheDefaults)
{
    auto settings = open();
    const FrameSettings values = readFrameSettings(*settings);
    EXPECT_EQ(readCommandOf(values.defaultReadFormat), 1061);
    EXPECT_EQ(values.defaultReadFormatCodePage, 0u);
    EXPECT_EQ(editCommandOf(values.defaultEditFormat), 1076);
    EXPECT_TRUE(values.useSkin);
    EXPECT_TRUE(values.font.isEmpty());
    EXPECT_TRUE(values.restoreSession);
    EXPECT_TRUE(readLanguageFileSetting(*settings).isEmpty());
    EXPECT_TRUE(readSession(*settings).windows.isEmpty());
}

TEST_F(SettingsStore, ValuesAreWrittenUnderTheirNamesAndReadBack)
{
    // The values set here differ from the first-run defaults, so a field that was not stored or
    // not read shows up as a mismatch.
    FrameSettings values;
    values.defaultReadFormat = ReadFormat::Codepage;
    values.defaultReadFormatCodePage = 932;
    values.defaultEditFormat = EditFormat::Utf16;
    values.useSkin = false;
    values.restoreSession = false;
    // The commas matter: an unquoted INI value with commas is read as a list, so this shows that
    // the font comes back as one string.
    values.font = QStringLiteral("DejaVu Sans Mono,12,-1,5,400,0,0,0,0,0,0,0,0,0,0,1");
    {
        auto settings = open();
        writeFrameSettings(*settings, values);
    }
    auto settings = open();
    EXPECT_EQ(settings->value("defaultreadformat").toInt(), 1062);
    EXPECT_EQ(settings->value("defaultreadformatcodepage").toInt(), 932);
    EXPECT_EQ(settings->value("defaulteditformat").toInt(), 1081);
    EXPECT_EQ(settings->value("useskin").toInt(), 0);
    const FrameSettings back = readFrameSettings(*settings);
    EXPECT_EQ(back.defaultReadFormat, values.defaultReadFormat);
    EXPECT_EQ(back.defaultReadFormatCodePage, values.defaultReadFormatCodePage);
    EXPECT_EQ(back.defaultEditFormat, values.defaultEditFormat);
    EXPECT_EQ(back.useSkin, values.useSkin);
    EXPECT_EQ(back.font, values.font);
    EXPECT_EQ(settings->value("restoresession").toInt(), 0);
    EXPECT_FALSE(back.restoreSession);
}

TEST_F(SettingsStore, TheSessionKeepsNamesThatAreNotUtf8AndLeavesOutEntriesWithoutAName)
{
    Session session;
    session.orientation = 2;
    SessionWindow window;
    // The byte E9 is followed by no continuation byte, so it is not UTF-8 and must survive the
    // trip through QString and the INI file.
    window.path = qStringFromPath("/tmp/caf\xe9.txt");
    window.group = 1;
    window.readFormat = ReadFormat::Codepage;
    window.codePage = 1251;
    window.caretChar = 12;
    window.anchorChar = 3;
    window.view = {EditFormat::Binary, 1, 0, 16, 480};
    session.windows = {window};
    session.activeWindow = 0;
    {
        auto settings = open();
        writeSession(*settings, session);
        settings->setValue("Session/windows/2/group", 0); // an entry without a name
        // The session has one window; a size of 2 makes the reader reach the added entry. The
        // comparison below then holds only if that entry is skipped.
        settings->setValue("Session/windows/size", 2);
    }
    auto settings = open();
    EXPECT_EQ(readSession(*settings), session);
}

TEST_F(SettingsStore, FormatsOutsideTheirRangeAndNonNumbersTakeTheDefaults)
{
    auto settings = open();
    settings->setValue("defaultreadformat", 1069); // a conversion, not a read format
    settings->setValue("defaulteditformat", 1075);
    settings->setValue("defaultreadformatcodepage", "many");
    // toInt() on this text gives 0, which would turn the skin off, so the reader has to tell a
    // failed conversion from a stored 0.
    settings->setValue("useskin", "x");
    const FrameSettings values = readFrameSettings(*settings);
    EXPECT_EQ(readCommandOf(values.defaultReadFormat), 1061);
    EXPECT_EQ(editCommandOf(values.defaultEditFormat), 1076);
    EXPECT_EQ(values.defaultReadFormatCodePage, 0u);
    EXPECT_TRUE(values.useSkin);
}

TEST_F(SettingsStore, ColourChoiceIsStoredByItsNumber)
{
    EXPECT_EQ(readFrameSettings(*open()).colours, ColourChoice::Standard); // the first run
    for (const auto& [choice, stored] : {std::pair{ColourChoice::Standard, 0}, std::pair{ColourChoice::Dark, 1},
                                         std::pair{ColourChoice::FollowDesktop, 2}}) {
        FrameSettings values;
        values.colours = choice;
        // The temporary QSettings lives until the end of the statement, so the value is written
        // before the next line opens the file again.
        writeFrameSettings(*open(), values);
        EXPECT_EQ(open()->value("colourscheme").toInt(), stored);
        EXPECT_EQ(readFrameSettings(*open()).colours, choice);
    }
    // One number above the known range, one below it, and a name instead of a number.
    for (const char* bad : {"3", "-1", "dark"}) {
        auto settings = open();
        settings->setValue("colourscheme", bad);
        EXPECT_EQ(readFrameSettings(*settings).colours, ColourChoice::Standard) << bad;
    }
}

TEST_F(SettingsStore, FilesWithoutASignatureAreReadAsCodePage1252UnlessSetToDetected)
{
    EXPECT_FALSE(readFrameSettings(*open()).readUnmarkedAsDetected);
    FrameSettings values;
    values.readUnmarkedAsDetected = true;
    writeFrameSettings(*open(), values);
    EXPECT_EQ(open()->value("unmarkedasdetected").toInt(), 1);
    EXPECT_TRUE(readFrameSettings(*open()).readUnmarkedAsDetected);
    // Anything but 1 is the default.
    open()->setValue("unmarkedasdetected", "x");
    // The file held 1 until the line above, so false can only come from the unusable value.
    EXPECT_FALSE(readFrameSettings(*open()).readUnmarkedAsDetected);
}

TEST_F(SettingsStore, LanguageFileIsReadFromItsValue)
{
    auto settings = open();
    settings->setValue("languagefile", "/tmp/deutsch.txt");
    EXPECT_EQ(readLanguageFileSetting(*settings), QStringLiteral("/tmp/deutsch.txt"));
}

TEST(RecentFiles, LatestComesFirstWithoutDuplicatesAndAtMostNine)
{
    RecentFileList list;
    // Eleven names go into nine places: /f1 and /f2 fall out, leaving /f11 down to /f3.
    for (int i = 1; i <= 11; ++i)
        list.add(QStringLiteral("/f%1").arg(i));
    // A name already in the list moves to the front, so nothing is pushed out and /f3 stays last.
    list.add(QStringLiteral("/f5"));
    // An empty name is ignored.
    list.add(QString());
    QStringList expected = {"/f5", "/f11", "/f10", "/f9", "/f8", "/f7", "/f6", "/f4", "/f3"};
    EXPECT_EQ(list.entries(), expected);
    list.remove(QStringLiteral("/f9"));
    EXPECT_EQ(list.entries().size(), 8);
    list.clear();
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(SettingsStore, RecentFilesAreStoredAsOneToNineInMru)
{
    RecentFileList list;
    list.add(QStringLiteral("/a"));
    list.add(QStringLiteral("/b c"));
    {
        auto settings = open();
        settings->setValue("MRU/3", "/stale"); // from an earlier, longer list
        // Writing a list of two must also remove the old third key, or the stale name would return
        // at the next read.
        list.write(*settings);
    }
    auto settings = open();
    EXPECT_EQ(settings->value("MRU/1").toString(), QStringLiteral("/b c"));
    EXPECT_EQ(settings->value("MRU/2").toString(), QStringLiteral("/a"));
    EXPECT_FALSE(settings->contains("MRU/3"));
    RecentFileList back;
    back.read(*settings);
    EXPECT_EQ(back.entries(), list.entries());
}

struct AbbreviateCase {
    const char* path;
    const char* shown;
};

class AbbreviatePath : public testing::TestWithParam<AbbreviateCase> {};

TEST_P(AbbreviatePath, KeepsFirstFolderAndFileNameWithinThirtyCharacters)
{
    const QString shown = RecentFileList::abbreviate(QString::fromUtf8(GetParam().path));
    EXPECT_EQ(shown, QString::fromUtf8(GetParam().shown));
    if (shown.contains(QLatin1Char('/'))) { // a bare file name may be longer
        // This includes the "..." that stands for the folders left out.
        EXPECT_LE(shown.size(), RecentFileList::kDisplayLength);
    }
}

// Folders next to the file name are kept while the result fits: /home/.../docs/readme.txt has 25
// characters, and adding /norvia would make 32. The third case reaches 29, and adding /a would
// make 31. The long file name has 32 by itself, so it is shown whole without folders. A relative
// path keeps its first folder in the same way.
INSTANTIATE_TEST_SUITE_P(
    Paths, AbbreviatePath,
    testing::Values(AbbreviateCase{"/home/ann/notes.txt", "/home/ann/notes.txt"},
                    AbbreviateCase{"/home/ann/projects/norvia/docs/readme.txt", "/home/.../docs/readme.txt"},
                    AbbreviateCase{"/home/ann/a/b/c/d/e/f/g/h/x.txt", "/home/.../b/c/d/e/f/g/h/x.txt"},
                    AbbreviateCase{"/home/ann/a-very-long-file-name-indeed.txt", "a-very-long-file-name-indeed.txt"},
                    AbbreviateCase{"relative/folder/with/many/parts/file.bin", "relative/.../parts/file.bin"}));

} // namespace
} // namespace norvia
