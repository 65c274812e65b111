// Find Next with a character class: the pass, the wrap and the message as for text.

#include <gtest/gtest.h>

#include "find_view_fixture.h"

namespace norvia {
namespace {

using test::FindViewFixture;

class ClassFindNext : public FindViewFixture {
protected:
    /// Find Next once: the selection as (anchor, caret), or (-1, -1) when the pass ended.
    std::pair<int, int> next()
    {
        const int messages = doneMessages;
        controller.findNextInActiveView();
        return doneMessages == messages ? selection() : std::pair{-1, -1};
    }
};

TEST_F(ClassFindNext, VisitsEachCharacterOfTheClassOnceAroundTheOrigin)
{
    // a, U+202E, b, U+200F, c: the caret after the first control.
    openAt("a\xE2\x80\xAE"
           "b\xE2\x80\x8F"
           "c",
           ReadFormat::Utf8, EditFormat::Text, 2);
    controller.state().findType = FindCharClass;
    controller.state().charClass = CharClass::Bidi;
    EXPECT_EQ(next(), std::pair(3, 4));
    EXPECT_EQ(next(), std::pair(1, 2));
    EXPECT_EQ(next(), std::pair(-1, -1));
    EXPECT_EQ(next(), std::pair(3, 4));
}

TEST_F(ClassFindNext, SelectsTheWholeCharacterInTheBinaryGrid)
{
    openAt("ab\xC3\xA9", ReadFormat::Utf8, EditFormat::Binary, 0);
    controller.state().findType = FindCharClass;
    controller.state().charClass = CharClass::NonAscii;
    EXPECT_EQ(next(), std::pair(2, 3));
    EXPECT_EQ(next(), std::pair(-1, -1));
}

TEST_F(ClassFindNext, AClassWithoutMembersEndsThePassAtOnce)
{
    openAt("plain", ReadFormat::Utf8, EditFormat::Text, 1);
    controller.state().findType = FindCharClass;
    controller.state().charClass = CharClass::Malformed;
    EXPECT_EQ(next(), std::pair(-1, -1));
    EXPECT_EQ(selection(), std::pair(1, 1));
}

} // namespace
} // namespace norvia
