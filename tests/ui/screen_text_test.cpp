// Code page 932 at the screen and back.
#include <gtest/gtest.h>

#include "ui/screen_text.h"

namespace {

TEST(ScreenText, ShowsCodePage932AsUnicode)
{
    EXPECT_EQ(Cp932ToScreen("abc"), QStringLiteral("abc"));
    EXPECT_EQ(Cp932ToScreen("\x93\xfa\x96\x7b"), QString::fromUtf8("日本"));
    EXPECT_EQ(Cp932ToScreen("\xb1"), QString::fromUtf8("ｱ")); // a half-width katakana byte
}

TEST(ScreenText, UndefinedBytesShowAsReplacementWithoutLosingTheRest)
{
    const QChar bad = QChar::ReplacementCharacter;
    EXPECT_EQ(Cp932ToScreen("a\x80z"), QStringLiteral("a") + bad + QStringLiteral("z"));
    EXPECT_EQ(Cp932ToScreen("\x93\xfa\xfd\x96\x7b"), QString::fromUtf8("日") + bad + QString::fromUtf8("本"));
    EXPECT_EQ(Cp932ToScreen("A\x93"), QStringLiteral("A") + bad); // a lead byte at the end
}

TEST(ScreenText, TypedTextBackToCodePage932)
{
    EXPECT_EQ(ScreenToCp932(QString::fromUtf8("日本 abc")), std::string("\x93\xfa\x96\x7b abc"));
    EXPECT_EQ(ScreenToCp932(QString()), std::string());
    EXPECT_EQ(ScreenToCp932(QString::fromUtf8("a€")), std::nullopt);
    EXPECT_EQ(ScreenToCp932(QString::fromUtf8("😀")), std::nullopt);
}

TEST(ScreenText, MultiLineTextKeepsItsCrLf)
{
    const QString stored = QStringLiteral("one\r\ntwo\r\n\r\nthree");
    EXPECT_EQ(CrLfToScreenLines(stored), QStringLiteral("one\ntwo\n\nthree"));
    EXPECT_EQ(ScreenLinesToCrLf(CrLfToScreenLines(stored)), stored);

    // A reply ends with a lone CR: it breaks no line and reads back as it was set.
    const QString reply = QStringLiteral("a\rb,A5\r");
    EXPECT_FALSE(CrLfToScreenLines(reply).contains(QChar(u'\n')));
    EXPECT_EQ(ScreenLinesToCrLf(CrLfToScreenLines(reply)), reply);
}

} // namespace
