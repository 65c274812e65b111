// File names as bytes: every name the system can give comes back as the same bytes, and the
// user reads U+FFFD for each byte that is not UTF-8.

#include <gtest/gtest.h>

#include <QUrl>

#include <string>

#include "frame/path_names.h"

namespace norvia {
namespace {

struct NameCase {
    const char* what;
    std::string bytes;
    const char16_t* shown;
};

TEST(PathNames, EveryNameComesBackAsItsBytes)
{
    const NameCase cases[] = {
        {"ASCII", "/tmp/a b.txt", u"/tmp/a b.txt"},
        {"UTF-8 of every length", "/tmp/\xC3\xA9\xE5\x90\x8D\xF0\x9F\x98\x80", u"/tmp/\u00E9\u540D\U0001F600"},
        {"bytes that are no UTF-8", "bad\xFF\xFE.txt", u"bad\uFFFD\uFFFD.txt"},
        {"a cut sequence, then ASCII", "\xE5\x90x", u"\uFFFD\uFFFDx"},
        {"Latin-1", "caf\xE9", u"caf\uFFFD"},
        {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"an overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a kept byte's own UTF-8 is a character", "\xED\xB2\x80", u"\uFFFD\uFFFD\uFFFD"},
    };
    for (const NameCase& c : cases) {
        const QString name = qStringFromPath(c.bytes);
        EXPECT_EQ(pathFromQString(name), c.bytes) << c.what;
        EXPECT_EQ(displayedPath(name), QString::fromStdU16String(c.shown)) << c.what;
    }
    // Text that comes from the user is written as UTF-8; a lone surrogate that stands for no
    // byte as U+FFFD.
    EXPECT_EQ(pathFromQString(QString::fromUtf8("\xC3\xA9")), "\xC3\xA9");
    EXPECT_EQ(pathFromQString(QString(QChar(0xD800))), "\xEF\xBF\xBD");
}

TEST(PathNames, DroppedFileUrlKeepsItsBytes)
{
    const QUrl url = QUrl::fromEncoded("file:///tmp/bad%FF%FE%20x%C3%A9.txt");
    EXPECT_EQ(pathFromQString(pathFromLocalFileUrl(url)), "/tmp/bad\xFF\xFE x\xC3\xA9.txt");
}

} // namespace
} // namespace norvia
