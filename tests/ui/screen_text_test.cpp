// Code page 932 at the screen and back; file names at the screen and back, whatever bytes
// they hold.
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/name_chars.h"
#include "tests/support/awkward_names.h"
#include "tests/support/temp_folder.h"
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

// Where a shown text must come back whole, each character code page 932 cannot hold becomes
// one '?' (a character outside the basic plane too), and the rest keeps its bytes.
TEST(ScreenText, TextThatCannotBeRefusedComesBackWithQuestionMarks)
{
    EXPECT_EQ(ScreenToCp932Replacing(QString::fromUtf8("日本 abc")), std::string("\x93\xfa\x96\x7b abc"));
    EXPECT_EQ(ScreenToCp932Replacing(QString::fromUtf8("日€本")), std::string("\x93\xfa?\x96\x7b"));
    EXPECT_EQ(ScreenToCp932Replacing(QString::fromUtf8("a😀b")), "a?b");
    EXPECT_EQ(ScreenToCp932Replacing(Cp932ToScreen("a\x80z")), "a?z");
}

// Numbers typed into edits read as the stored numbers read: atol, or digits alone up to a bound.
TEST(ScreenText, TypedNumbersReadAsStoredNumbersRead)
{
    EXPECT_EQ(ParseScreenLong32(QStringLiteral(" -12abc")), -12);
    EXPECT_EQ(ParseScreenLong32(QStringLiteral("99999999999")), INT32_MAX);
    EXPECT_EQ(ParseScreenLong32(QString::fromUtf8("１２")), 0); // full-width digits are no digits
    EXPECT_EQ(ParseScreenDigitsUpTo(QStringLiteral("65535"), 65535), 65535);
    EXPECT_EQ(ParseScreenDigitsUpTo(QStringLiteral("65536"), 65535), std::nullopt);
    EXPECT_EQ(ParseScreenDigitsUpTo(QStringLiteral(" 1"), 65535), std::nullopt);
    EXPECT_EQ(ParseScreenDigitsUpTo(QString::fromUtf8("１"), 65535), std::nullopt);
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

// A name is shown as its UTF-8 text, else as its code page 932 characters; a byte that begins
// no character shows as a character of its own. Every name comes back as the very bytes it
// was: an entry of the folder it is read back against by the entry's own bytes.
TEST(ScreenText, FileNamesComeBackAsTheirBytesWhateverTheyHold)
{
    const QChar standIn = QChar(u'\xdc00' + 0xff);
    const struct {
        const char* what;
        std::string name;
        QString shown; // empty: not checked beyond the round trip
    } cases[] = {
        {"plain", "/tmp/a_b.bmp", QStringLiteral("/tmp/a_b.bmp")},
        {"UTF-8", "/tmp/\xe7\x94\xbb\xe5\x83\x8f.bmp", QString::fromUtf8("/tmp/画像.bmp")},
        {"outside the basic plane", "\xf0\x9f\x98\x80", QString::fromUtf8("😀")},
        {"stray byte", "a\xff" "b.bmp", QStringLiteral("a") + standIn + QStringLiteral("b.bmp")},
        {"code page 932", "\x93\xfa\x96\x7b.bmp", QString::fromUtf8("日本.bmp")},
        {"code page 932 with a stray byte", "\x93\xfa\xff", QString::fromUtf8("日") + standIn},
        {"cut short at the end", "abc\xe7\x94", {}},
        {"overlong slash", "\xc0\xaf", {}},
        {"encoded surrogate", "\xed\xa0\x80", {}},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", {}},
        {"a NUL inside", std::string("a\0b", 3), {}},
        {"empty", "", QString()},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        const QString shown = FileNameToScreen(c.name);
        if (!c.shown.isNull() || c.name.empty()) {
            EXPECT_EQ(shown, c.shown) << c.what;
        }
        // A name of one part is an entry of the folder; a path stands as it is.
        const bool entry = !c.name.empty() && c.name.find_first_of(std::string("/\0", 2)) == std::string::npos;
        if (entry) {
            ASSERT_TRUE(WriteWholeFile(folder.Path() + c.name, c.what)) << c.what;
        }
        EXPECT_EQ(ScreenToFileName(shown, folder.Path()), c.name) << c.what;
        if (entry) {
            EXPECT_EQ(ScreenToFileName(FileNameToScreen(folder.Path() + c.name)), folder.Path() + c.name) << c.what;
        }
    }
    // Every single byte, alone and between letters.
    for (int byte = 1; byte < 256; ++byte) {
        const std::string name = "x" + std::string(1, static_cast<char>(byte)) + "y";
        if (byte != '/') {
            ASSERT_TRUE(WriteWholeFile(folder.Path() + name, name)) << byte;
        }
        EXPECT_EQ(ScreenToFileName(FileNameToScreen(name), folder.Path()), name) << byte;
    }
    // A typed name is its UTF-8.
    EXPECT_EQ(ScreenToFileName(QString::fromUtf8("結果/ä")), std::string("\xe7\xb5\x90\xe6\x9e\x9c/\xc3\xa4"));
    EXPECT_EQ(ScreenToFileName(QString::fromUtf8("結果/ä"), folder.Path()), std::string("\xe7\xb5\x90\xe6\x9e\x9c/\xc3\xa4"));
}

// A code page 932 folder shows as its characters in a path, and the path read back, as a path
// field gives it, is the folder's bytes, down to the entries below it; a UTF-8 entry of the
// same shown name keeps its own bytes, and a name that names no entry is new and UTF-8.
TEST(ScreenText, ACodePage932PathReadsBackAsItsBytes)
{
    TempFolder folder;
    const std::string project = "\x83\x76\x83\x8d\x83\x57\x83\x46\x83\x4e\x83\x67"; // プロジェクト
    const std::string hyou = "\x95\x5c";                                                     // 表
    ASSERT_TRUE(CreateFolders(folder.Path() + project + "/" + hyou));
    ASSERT_TRUE(WriteWholeFile(folder.Path() + project + "/" + hyou + "/\x93\xfa.apx", "x")); // 日.apx
    const std::string path = folder.Path() + project + "/" + hyou + "/\x93\xfa.apx";
    const QString shown = FileNameToScreen(path);
    EXPECT_EQ(shown, FileNameToScreen(folder.Path()) + QString::fromUtf8("プロジェクト/表/日.apx"));
    EXPECT_EQ(ScreenToFileName(shown), path);
    // Typed as the user reads it, relative to the folder listed.
    EXPECT_EQ(ScreenToFileName(QString::fromUtf8("プロジェクト/表"), folder.Path()), project + "/" + hyou);
    EXPECT_EQ(ScreenToFileName(QString::fromUtf8("表/日.apx"), folder.Path() + project), hyou + "/\x93\xfa.apx");
    // Below a name that is not there, a part never shown is new, and one shown from code page
    // 932 keeps the bytes it was shown from (a path kept for a folder not made yet).
    EXPECT_EQ(ScreenToFileName(FileNameToScreen(folder.Path()) + QString::fromUtf8("新/鰯")),
              folder.Path() + "\xe6\x96\xb0/\xe9\xb0\xaf");
    EXPECT_EQ(ScreenToFileName(FileNameToScreen(folder.Path()) + QString::fromUtf8("新/表")),
              folder.Path() + "\xe6\x96\xb0/" + hyou);
    const std::string notMade = "/\x96\xa2\x8d\xec/\x8e\x49"; // /未作/鯖 in code page 932
    EXPECT_EQ(ScreenToFileName(FileNameToScreen(notMade)), notMade);
    // A UTF-8 "表" beside the code page 932 one: its bytes, as typed, are its own.
    ASSERT_TRUE(CreateFolder(folder.Path() + project + "/\xe8\xa1\xa8"));
    EXPECT_EQ(ScreenToFileName(FileNameToScreen(folder.Path() + project) + QString::fromUtf8("/表")),
              folder.Path() + project + "/\xe8\xa1\xa8");
}

TEST(ScreenText, AFileNameAsAUrlKeepsItsBytes)
{
    const std::string name = "/tmp/r sult/a\xff_\xe7\x94\xbb%.bmp";
    const QUrl url = FileNameToUrl(name);
    EXPECT_TRUE(url.isValid());
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(url.toEncoded(), QByteArray("file:///tmp/r%20sult/a%FF_%E7%94%BB%25.bmp"));
    EXPECT_EQ(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString(), name);
    EXPECT_EQ(FileNameToUrl("/tmp/plain.bmp").toLocalFile(), QStringLiteral("/tmp/plain.bmp"));
}

} // namespace

namespace {

// Each awkward name character, in a name and in a path beside UTF-8 parts, shows whole: no
// byte of it appears as a character of its own (a '\' or a letter that is the second byte of a
// code page 932 character), and the shown name comes back as its bytes.
TEST(ScreenText, AFileNameShowsEachOfItsCharactersWhole)
{
    TempFolder folder;
    ASSERT_TRUE(CreateFolder(folder.Path() + "\xE7\xB5\x90\xE6\x9E\x9C"));
    for (const AwkwardName& name : AwkwardNameCharacters()) {
        const bool utf8 = IsUtf8(name.text);
        int ascii = 0;
        for (size_t pos = 0; pos < name.text.size(); pos += NameCharLength(name.text, pos, utf8))
            ascii += NameCharLength(name.text, pos, utf8) == 1 && static_cast<unsigned char>(name.text[pos]) < 0x80;
        const std::string inUtf8Folder = folder.Path() + "\xE7\xB5\x90\xE6\x9E\x9C/" + name.text;
        ASSERT_TRUE(CreateFolders(inUtf8Folder + "/x")) << name.what;
        for (const std::string& path : {folder.Path() + "a" + name.text + "-0.bmp", inUtf8Folder + "/x"}) {
            ASSERT_TRUE(path.ends_with("/x") || WriteWholeFile(path, name.what)) << name.what;
            const QString shown = FileNameToScreen(path);
            const auto shownAscii = std::count_if(shown.begin(), shown.end(), [](QChar c) { return c.unicode() < 0x80; });
            const auto pathAscii = std::count_if(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }) -
                                   std::count_if(name.text.begin(), name.text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }) + ascii;
            EXPECT_EQ(shownAscii, pathAscii) << name.what << " in " << path;
            EXPECT_EQ(ScreenToFileName(shown), path) << name.what;
        }
    }
    // The UTF-8 folder beside a code page 932 name still shows as its text, the name as its own.
    EXPECT_EQ(FileNameToScreen("/tmp/\xE7\xB5\x90\xE6\x9E\x9C/\x83\x5C"), QString::fromUtf8("/tmp/結果/ソ"));
}

} // namespace
