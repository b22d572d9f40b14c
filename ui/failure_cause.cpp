/*
 * Words a failed operation for the user in the language of the string table. FailureCause looks
 * the error number up in a fixed table, FileFailureText joins that cause to a sentence naming the
 * file, and TextAfterFailure sets the result above another text. Each step builds on the one
 * before, so a new cause needs only a table row.
 */
#include "ui/failure_cause.h"

#include <cerrno>

#include "platform/files.h"
#include "ui/screen_text.h"

namespace {

struct FailureCauseEntry {
    int error;
    const char* english;
    const char* japanese;
};

// The causes a file, a folder or a device meets when it is read, written, made or moved.
constexpr FailureCauseEntry kCauses[] = {
    {EROFS, "Read-only file system", "読み取り専用のファイルシステムです"},
    {ENOSPC, "No space left on device", "デバイスに空き領域がありません"},
    {EDQUOT, "Disk quota exceeded", "ディスク使用量の制限を超えました"},
    {EFBIG, "File too large", "ファイルが大きすぎます"},
    {EACCES, "Permission denied", "アクセスが拒否されました"},
    {EPERM, "Operation not permitted", "操作は許可されていません"},
    {ENOTDIR, "Not a directory", "フォルダではありません"},
    {EISDIR, "Is a directory", "フォルダです"},
    {EEXIST, "File exists", "同じ名前のファイルがあります"},
    {ENOENT, "No such file or directory", "ファイルまたはフォルダがありません"},
    {ENOTEMPTY, "Directory not empty", "フォルダが空ではありません"},
    {ENAMETOOLONG, "File name too long", "ファイル名が長すぎます"},
    {ELOOP, "Too many levels of symbolic links", "シンボリックリンクの階層が多すぎます"},
    {EXDEV, "Invalid cross-device link", "別のデバイスへは移動できません"},
    {kErrorNotRegularFile, "Not a regular file (a named pipe, a device or a socket)",
     "通常のファイルではありません(名前付きパイプ、デバイスまたはソケットです)"},
    {EINVAL, "Invalid argument", "引数が正しくありません"},
    {EIO, "Input/output error", "入出力エラーです"},
    {EBUSY, "Device or resource busy", "デバイスまたはリソースが使用中です"},
    {EMFILE, "Too many open files", "開いているファイルが多すぎます"},
    {ENFILE, "Too many open files in system", "システム全体で開いているファイルが多すぎます"},
    {ENOMEM, "Cannot allocate memory", "メモリが足りません"},
    // The causes a connection to a sensor meets.
    {ECONNREFUSED, "Connection refused", "接続が拒否されました"},
    {ETIMEDOUT, "Connection timed out", "接続がタイムアウトしました"},
    {ECONNRESET, "Connection reset by peer", "接続が相手側からリセットされました"},
    {EHOSTUNREACH, "No route to host", "ホストへの経路がありません"},
    {ENETUNREACH, "Network is unreachable", "ネットワークに到達できません"},
};

// Worded as the table's causes are, without a full stop of its own: the texts that tell a cause
// end their sentence themselves.
constexpr FailureCauseEntry kNumberedCause = {0, "The system reported error %1",
                                              "システムがエラー %1 を報告しました"};

// Any language but Japanese gets the English wording. The literals are decoded as UTF-8 and must
// be compiled in that encoding.
QString InLanguage(const FailureCauseEntry& entry, LanguageId language)
{
    return QString::fromUtf8(language == LanguageId::Japanese ? entry.japanese : entry.english);
}

} // namespace

QString FailureCause(int error, LanguageId language)
{
    // The first matching row wins. An unlisted number falls through to the general wording, so 200
    // would read "The system reported error 200".
    for (const FailureCauseEntry& entry : kCauses)
        if (entry.error == error)
            return InLanguage(entry, language);
    return InLanguage(kNumberedCause, language).arg(error);
}

QString FileFailureText(const CStringTable& strings, uint32_t actionId, std::string_view path, int error)
{
    // The action text needs a place marker such as %1 for the path. The cause is appended after
    // the substitution, so a %1 within the file name is left as it is.
    return strings.Text(actionId).arg(FileNameToScreen(path)) + QStringLiteral(": ") +
           FailureCause(error, strings.Language());
}

QString TextAfterFailure(const CStringTable& strings, uint32_t textId, const FileFailure& failure)
{
    QString text;
    // An actionId of 0 means there is no failure to tell, and the text then stands alone without a
    // leading line break.
    if (failure.actionId != 0)
        text = FileFailureText(strings, failure.actionId, failure.path, failure.error) + QLatin1Char('\n');
    return text + strings.Text(textId);
}
