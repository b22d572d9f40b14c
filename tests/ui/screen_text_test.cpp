// Code page 932 at the screen and back; file names at the screen and back, whatever bytes
// they hold.
#include <algorithm>
#include <vector>

#include <QLineEdit>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/name_chars.h"
#include "tests/support/awkward_names.h"
#include "tests/support/temp_folder.h"
#include "ui/path_field.h"
#include "ui/screen_text.h"

namespace {

// The name set into a path field and read back from it unchanged.
std::string ThroughPathField(const std::string& name)
{
    QLineEdit field;
    SetPathText(&field, name);
    EXPECT_EQ(field.text(), FileNameToScreen(name));
    return PathText(&field);
}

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
        EXPECT_EQ(ThroughPathField(c.name), c.name) << c.what;
        if (entry) {
            EXPECT_EQ(ThroughPathField(folder.Path() + c.name), folder.Path() + c.name) << c.what;
        }
    }
    // Every single byte, alone and between letters.
    for (int byte = 1; byte < 256; ++byte) {
        const std::string name = "x" + std::string(1, static_cast<char>(byte)) + "y";
        if (byte != '/') {
            ASSERT_TRUE(WriteWholeFile(folder.Path() + name, name)) << byte;
        }
        EXPECT_EQ(ThroughPathField(name), name) << byte;
    }
    // A typed name is its UTF-8, each stand-in its byte.
    EXPECT_EQ(TypedFileName(QString::fromUtf8("結果/ä")), std::string("\xe7\xb5\x90\xe6\x9e\x9c/\xc3\xa4"));
    EXPECT_EQ(TypedFileName(QStringLiteral("a") + standIn), std::string("a\xff"));
}

// A path field set from a code page 932 path shows its characters and reads back as its bytes,
// with what was typed into it as UTF-8; an entry that shows the same as another (a UTF-8
// name of the same characters, the other code of a character code page 932 holds twice) reads
// back as its own. A text typed over the field, or a name shown from code page 932 in another
// field, reads back as UTF-8: a name typed is new.
TEST(ScreenText, ACodePage932PathReadsBackAsItsBytes)
{
    TempFolder folder;
    const std::string project = "\x83\x76\x83\x8d\x83\x57\x83\x46\x83\x4e\x83\x67"; // プロジェクト
    const std::string hyou = "\x95\x5c";                                                     // 表
    ASSERT_TRUE(CreateFolders(folder.Path() + project + "/" + hyou));
    const std::string path = folder.Path() + project + "/" + hyou + "/\x93\xfa.apx"; // 日.apx
    ASSERT_TRUE(WriteWholeFile(path, "x"));

    QLineEdit field;
    SetPathText(&field, path);
    EXPECT_EQ(field.text(), FileNameToScreen(folder.Path()) + QString::fromUtf8("プロジェクト/表/日.apx"));
    EXPECT_EQ(PathText(&field), path);
    // Typed after the shown text: the bytes, then what was typed in UTF-8.
    SetPathText(&field, folder.Path() + project);
    field.end(false);
    field.insert(QStringLiteral("/sub"));
    EXPECT_EQ(PathText(&field), folder.Path() + project + "/sub");
    field.insert(QString::fromUtf8("/表"));
    EXPECT_EQ(PathText(&field), folder.Path() + project + "/sub/\xe8\xa1\xa8");

    // "表" shown from code page 932 in one field; typed into another, it is new and UTF-8,
    // though that folder is there.
    QLineEdit shownElsewhere;
    SetPathText(&shownElsewhere, folder.Path() + project + "/" + hyou);
    QLineEdit typed;
    typed.insert(FileNameToScreen(folder.Path()) + QString::fromUtf8("新/表"));
    EXPECT_EQ(PathText(&typed), folder.Path() + "\xe6\x96\xb0/\xe8\xa1\xa8");
    typed.setText(QString::fromUtf8("表"));
    EXPECT_EQ(PathText(&typed), "\xe8\xa1\xa8");
    // The field's last name changed: the name before it keeps its bytes, the new one is UTF-8.
    SetPathText(&field, folder.Path() + project + "/" + hyou);
    field.setText(FileNameToScreen(folder.Path()) + QString::fromUtf8("プロジェクト/新"));
    EXPECT_EQ(PathText(&field), folder.Path() + project + "/\xe6\x96\xb0");
    // A text that is no name's set over it reads back as typed.
    SetPathText(&field, folder.Path() + project);
    SetFieldText(&field, FileNameToScreen(folder.Path() + project) + QStringLiteral("/x"));
    EXPECT_EQ(PathText(&field), TypedFileName(FileNameToScreen(folder.Path() + project) + QStringLiteral("/x")));
    EXPECT_NE(PathText(&field), folder.Path() + project + "/x");

    // Entries that show the same read back as their own bytes.
    const std::string utf8Hyou = "\xe8\xa1\xa8";
    ASSERT_TRUE(CreateFolder(folder.Path() + project + "/" + utf8Hyou));
    for (const std::string& name : {hyou, utf8Hyou, std::string("\xFA\x54"), std::string("\x81\xCA")}) {
        const std::string entry = folder.Path() + project + "/" + name;
        SetPathText(&field, entry);
        EXPECT_EQ(PathText(&field), entry);
    }
    EXPECT_EQ(FileNameToScreen("\xFA\x54"), FileNameToScreen("\x81\xCA"));
}

// A code page 932 path edited anywhere, not only at its end: every name the edit left as it was
// keeps its bytes, and only a name typed or changed is UTF-8.
TEST(ScreenText, APathFieldEditedAnywhereKeepsTheBytesOfTheNamesLeftAsTheyWere)
{
    const std::string base = "/work/rda/";
    const std::string project = "\x83\x76\x83\x8d\x83\x57\x83\x46\x83\x4e\x83\x67"; // プロジェクト
    const std::string hyou = "\x95\x5c";                                                     // 表
    const std::string utf8New = "\xe6\x96\xb0";                                              // 新
    const std::string set = base + project + "/" + hyou + "/";
    const QString shownBase = FileNameToScreen(base);
    struct Edit {
        const char* what;
        QString text; // the field's text after the edit
        std::string path;
    };
    const std::vector<Edit> edits = {
        {"unchanged", FileNameToScreen(set), set},
        {"the closing '/' removed", shownBase + QString::fromUtf8("プロジェクト/表"), base + project + "/" + hyou},
        {"the last name and its '/' removed", shownBase + QString::fromUtf8("プロジェクト/"), base + project + "/"},
        {"a name in the middle changed", shownBase + QString::fromUtf8("新/表/"), base + utf8New + "/" + hyou + "/"},
        {"a name in the middle taken out", shownBase + QString::fromUtf8("表/"), base + hyou + "/"},
        {"a name put in the middle", shownBase + QString::fromUtf8("プロジェクト/sub/表/"),
         base + project + "/sub/" + hyou + "/"},
        {"a subfolder typed at the end", shownBase + QString::fromUtf8("プロジェクト/表/sub"),
         base + project + "/" + hyou + "/sub"},
        {"a name before them changed", QString::fromUtf8("/work/other/プロジェクト/表/"),
         "/work/other/" + project + "/" + hyou + "/"},
        {"one character added to a name", shownBase + QString::fromUtf8("プロジェクト2/表/"),
         base + QString::fromUtf8("プロジェクト2").toStdString() + "/" + hyou + "/"},
        {"the names swapped", shownBase + QString::fromUtf8("表/プロジェクト/"),
         base + hyou + "/" + QString::fromUtf8("プロジェクト").toStdString() + "/"},
        {"all of it replaced by a relative name", QString::fromUtf8("新"), utf8New},
        {"emptied", QString(), ""},
    };
    for (const Edit& edit : edits) {
        QLineEdit field;
        SetPathText(&field, set);
        field.setText(edit.text);
        EXPECT_EQ(PathText(&field), edit.path) << edit.what;
    }

    // Typed as a user types: the middle name selected and typed over, then the closing '/'
    // taken out with Backspace.
    QLineEdit field;
    SetPathText(&field, set);
    const qsizetype middle = shownBase.size();
    field.setSelection(static_cast<int>(middle), 6);
    ASSERT_EQ(field.selectedText(), QString::fromUtf8("プロジェクト"));
    field.insert(QStringLiteral("fw"));
    EXPECT_EQ(PathText(&field), base + "fw/" + hyou + "/");
    field.end(false);
    field.backspace();
    EXPECT_EQ(PathText(&field), base + "fw/" + hyou);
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
            EXPECT_EQ(ThroughPathField(path), path) << name.what;
        }
    }
    // The UTF-8 folder beside a code page 932 name still shows as its text, the name as its own.
    EXPECT_EQ(FileNameToScreen("/tmp/\xE7\xB5\x90\xE6\x9E\x9C/\x83\x5C"), QString::fromUtf8("/tmp/結果/ソ"));
}

} // namespace
