// The one table of failure causes: a system error number told in the interface's language, a
// cause outside the table told by its number, and a failed file named as it is on disk.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "ui/failure_cause.h"
#include "ui/string_table.h"

namespace {

constexpr uint32_t kWriteAction = 10;
constexpr StringEntry kActions[] = {
    {kWriteAction, "cannot write %1", "%1 に書き込めません"},
};

TEST(FailureCause, TellsTheCauseInTheInterfacesLanguage)
{
    const struct {
        int error;
        const char* english;
        const char* japanese;
    } cases[] = {
        {ENOSPC, "No space left on device", "デバイスに空き領域がありません"},
        {EROFS, "Read-only file system", "読み取り専用のファイルシステムです"},
        {EACCES, "Permission denied", "アクセスが拒否されました"},
        {ENOTDIR, "Not a directory", "フォルダではありません"},
        // Met where a file-size limit or a file system's largest file is reached.
        {EFBIG, "File too large", "ファイルが大きすぎます"},
        {EXDEV, "Invalid cross-device link", "別のデバイスへは移動できません"},
        // Met where a sensor cannot be reached.
        {ECONNREFUSED, "Connection refused", "接続が拒否されました"},
        {ETIMEDOUT, "Connection timed out", "接続がタイムアウトしました"},
        // Outside the table: the number, in the language of the interface.
        {ENOEXEC, "The system reported error 8", "システムがエラー 8 を報告しました"},
        {EPROTO, "The system reported error 71", "システムがエラー 71 を報告しました"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FailureCause(c.error, LanguageId::English), QString::fromUtf8(c.english)) << c.error;
        EXPECT_EQ(FailureCause(c.error, LanguageId::Japanese), QString::fromUtf8(c.japanese)) << c.error;
    }
}

// A cause ends no sentence of its own, whether the table words it or only its number is known:
// a text that tells a cause and ends with a full stop ("... cannot be read: %2.") shows one.
TEST(FailureCause, NoCauseEndsWithAFullStopOfItsOwn)
{
    for (int error = 1; error < 200; ++error) {
        for (const LanguageId language : {LanguageId::English, LanguageId::Japanese}) {
            const QString cause = FailureCause(error, language);
            ASSERT_FALSE(cause.isEmpty()) << error;
            EXPECT_NE(cause.back(), QLatin1Char('.')) << error;
            EXPECT_NE(cause.back(), QChar(0x3002)) << error; // 。
        }
    }
}

// Whatever the system reports, the Japanese interface never shows the system's English words,
// and no two causes of the table read alike.
TEST(FailureCause, NoCauseReachesTheJapaneseInterfaceInTheSystemsEnglish)
{
    std::vector<QString> english, japanese;
    for (int error = 1; error < 134; ++error) {
        const QString system = QString::fromLocal8Bit(std::strerror(error));
        const QString shown = FailureCause(error, LanguageId::Japanese);
        EXPECT_NE(shown, system) << error;
        EXPECT_FALSE(shown.contains(system)) << error;
        EXPECT_FALSE(shown.isEmpty()) << error;
        if (!shown.contains(QString::number(error))) {
            english.push_back(FailureCause(error, LanguageId::English));
            japanese.push_back(shown);
        }
    }
    EXPECT_GE(english.size(), 12u); // the causes a file or folder meets
    for (const std::vector<QString>* texts : {&english, &japanese}) {
        std::vector<QString> sorted = *texts;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    }
}

// The file is named by its bytes on disk: a UTF-8 name as it reads, a name that is not UTF-8 as
// its code page 932 characters, a byte that begins no character as a mark of its own.
TEST(FailureCause, NamesTheFileAsItIsOnDisk)
{
    const std::string path = "/tmp/\xe3\x83\xad\xe3\x83\xbc\xe3\x83\x80\xe3\x83\xbc/temp/param/0001.bif";
    const CStringTable english(kActions, LanguageId::English);
    const CStringTable japanese(kActions, LanguageId::Japanese);
    EXPECT_EQ(FileFailureText(english, kWriteAction, path, EFBIG),
              QString::fromUtf8("cannot write /tmp/ローダー/temp/param/0001.bif: File too large"));
    EXPECT_EQ(FileFailureText(japanese, kWriteAction, path, EFBIG),
              QString::fromUtf8("/tmp/ローダー/temp/param/0001.bif に書き込めません: ファイルが大きすぎます"));
    EXPECT_EQ(FileFailureText(japanese, kWriteAction, "/tmp/\x83\x8d/a", 140),
              QString::fromUtf8("/tmp/ロ/a に書き込めません: システムがエラー 140 を報告しました"));
    EXPECT_EQ(FileFailureText(english, kWriteAction, "/tmp/\x83\x8d\xff/a", 140),
              QString::fromUtf8("cannot write /tmp/ロ") + QChar(0xDCFF) + QStringLiteral("/a: The system reported error 140"));
}

} // namespace
