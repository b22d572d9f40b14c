/*
 * Holds the program's wording as one constant table, a row per string with its id, its English
 * text and its Japanese text. PulsewickStrings() hands the table out as a read-only view; picking
 * a row and a language is left to the code that receives it. The rows with bare numbers answer the
 * serial link's status reports: a failed send is reported as 109 and a time-out as 106, and the
 * same number is the id of the message, so a status and its row must be renumbered together. In
 * the time-out range message %1 is the value read, %2 the upper limit and %3 the value stored
 * instead, in both languages.
 */
#include "Pulsewick/pulsewick_strings.h"

namespace {

// The status numbers of an exchange (10 to 12, 105 to 109) are string ids too.
constexpr StringEntry kStrings[] = {
    {IDS_NO_PARITY, "No Parity", "パリティなし"},
    {IDS_ODD, "Odd", "奇数"},
    {IDS_EVEN, "Even", "偶数"},
    {10, "The transmission is standing by.", "送信待機中です。"},
    {11, "The command is being transmitted. ", "コマンドを送信中です。 "},
    {12, "The reception of the response is standing by. ", "応答の受信待機中です。 "},
    {IDS_SAVE_FAILED, "It failed in the preservation of the setting.", "設定の保存に失敗しました。"},
    {IDS_READ_FAILED, "It failed in reading the setting.", "設定の読み込みに失敗しました。"},
    {IDS_PORT_NOT_FOUND, "Because the set COM port is not found, the setting is changed to the simulator.",
     "設定されたCOMポートが見つからないため、設定をシミュレータに変更します。"},
    {IDS_ABOUTBOX, "&About...", "バージョン情報(&A)..."},
    {IDS_NO_COMMAND, "The command is not set. ", "コマンドが設定されていません。 "},
    {IDS_SAVE_TITLE, "RS-232C, RS-422 Set data saving", "RS-232C, RS-422 設定データの保存"},
    {IDS_LOAD_TITLE, "RS-232C, RS-422 Set data reading", "RS-232C, RS-422 設定データの読み込み"},
    {105, "It failed in the response reception. ", "応答の受信に失敗しました。 "},
    {106, "The time-out was generated while receiving the response.", "応答の受信中にタイムアウトが発生しました。"},
    {107, "The memory is insufficient. ", "メモリが不足しています。 "},
    {108, "The error occurred when the port opened. ", "ポートのオープン時にエラーが発生しました。 "},
    {109, "The error occurred when the command was transmitted. ", "コマンドの送信時にエラーが発生しました。 "},
    {IDS_EXCHANGE_FAILED, "It failed in the command sending and receiving.", "コマンドの送受信に失敗しました。"},
    {IDS_EXECUTION_ERROR, "Execution Error", "実行エラー"},
    {IDS_EXECUTING, ".exe is executing", ".exe が実行中です"},
    {IDS_COMMAND_NOT_SENDABLE, "The command holds a character that cannot be sent.",
     "コマンドに送信できない文字が含まれています。"},
    {IDS_TIMEOUT_OUT_OF_RANGE,
     "The time-out of %1 ms that was read is outside the range of 0 to %2 ms: OK stores %3 ms in its place.",
     "読み込んだタイムアウト %1 ms は 0～%2 ms の範囲外のため、OKで %3 ms を保存します。"},
    {IDS_CAUSE_NOT_SERIAL_LINE, "It is not a serial line.", "シリアル回線ではありません。"},
    {IDS_CAUSE_ONE_AND_HALF_STOP_BITS, "A serial line of this machine cannot be set to 1.5 stop bits.",
     "このマシンのシリアル回線は 1.5 ストップビットに設定できません。"},
    {IDS_CAUSE_SETTINGS_NOT_TAKEN, "The line did not take the baud rate, bit length, parity or stop bits.",
     "回線がボーレート、ビット長、パリティまたはストップビットの設定を受け付けませんでした。"},
    {IDS_PARTNER, "Communication Partner", "通信相手"},
    {IDS_CHECKSUM, "CheckSum", "チェックサム"},
    {IDS_AUTO, "Auto", "自動"},
    {IDS_MANUAL, "Manual", "手動"},
    {IDS_FIX, "FIX(@@)", "固定(@@)"},
    {IDS_SENDING_HINT, "Sending Command :  *Remove to Header<:>, ByteCounter And Terminator<CR>",
     "送信コマンド :  ※ヘッダ<:>、バイトカウンタ、ターミネータ<CR>は除いてください"},
    {IDS_COMMAND_SEND, "Command Send", "コマンド送信"},
    {IDS_SITUATION, "Situation:", "状況:"},
    {IDS_COMMAND_RECV, "Command Recv", "コマンド受信"},
    {IDS_CLOSE, "Close", "閉じる"},
    {IDS_SETTING, "Setting", "設定"},
    {IDS_COMMUNICATION_SETTING, "Communication Setting...", "通信設定..."},
    {IDS_COM1, "COM1", "COM1"},
    {IDS_ANOTHER_COM, "Another COM", "その他のCOM"},
    {IDS_BAUDRATE, "Baudrate", "ボーレート"},
    {IDS_BIT_LENGTH, "Bit Length", "ビット長"},
    {IDS_PARITY, "Parity", "パリティ"},
    {IDS_STOP_BIT, "Stop Bit", "ストップビット"},
    {IDS_TIMEOUT, "TimeOut", "タイムアウト"},
    {IDS_COMMUNICATION_FORMAT, "Communication Format", "通信形式"},
    {IDS_RS232C, "RS-232C/RS-422", "RS-232C/RS-422"},
    {IDS_ETHERNET, "Ethernet", "イーサネット"},
    {IDS_SETTING_SAVE, "Setting Save", "設定保存"},
    {IDS_SETTING_LOAD, "Setting Load", "設定読込"},
    {IDS_OK, "OK", "OK"},
    {IDS_CANCEL, "CANCEL", "キャンセル"},
};

} // namespace

// The span points at kStrings and copies nothing. It stays valid for the whole run because the
// table has static storage, so a caller may keep it. Ids must stay unique across the rows: a
// second row numbered 105 would compete with the text for a failed reception.
std::span<const StringEntry> PulsewickStrings()
{
    // The length is taken from the array itself, so a new row needs no count changed here.
    return kStrings;
}
