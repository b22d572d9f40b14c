/*
 * One constant table gives the program's texts in two languages, and a single function hands it
 * out as a view. A row ties an id to its English and its Japanese wording, so both languages are
 * reached through the same id. Some texts hold numbered places that the caller fills before
 * showing them; the table itself does no formatting. Nothing here changes at run time, so the
 * table can be read at any time and from any thread.
 */
#include "scribent/scribent_strings.h"

namespace {

// A row is id, English, Japanese, and both wordings must use the same places: in IDS_COPY_FAILED,
// %1 is the source and %2 the target in either language. IDS_NO_INFO_FILE puts %1 behind a line
// break, so a list of files can start on a line of its own. Menu and control texts repeat the
// English captions of the dialog templates, down to the blank that ends "Common Condition ", so a
// wording changed here has to be changed there too. IDS_ALL_OUTPUT and IDS_ALL_OUTPUT_BUTTON share
// their words but are separate rows.
constexpr StringEntry kStrings[] = {
    {IDS_ABOUTBOX, "&About scribedoc...", "バージョン情報(&A)..."},
    {IDS_OUTPUT_END, "Document output end.", "ドキュメントの出力が終了しました。"},
    {IDS_MENU_FILE, "&File", "ファイル(&F)"},
    {IDS_MENU_OPEN, "Project is &opened", "プロジェクトを開く(&O)"},
    {IDS_MENU_CLOSE, "Project is &closed", "プロジェクトを閉じる(&C)"},
    {IDS_MENU_EXIT, "E&xit", "終了(&X)"},
    {IDS_MENU_DOCUMENT, "&Document", "ドキュメント(&D)"},
    {IDS_MENU_OUTPUT, "Document is &output", "ドキュメントを出力(&O)"},
    {IDS_MENU_HELP, "&Help", "ヘルプ(&H)"},
    {IDS_MENU_ABOUT, "&About scribedoc...", "バージョン情報(&A)..."},
    {IDS_OBJECT_TYPE_CONDITION, "Object type condition", "品種条件"},
    {IDS_OBJECT_TYPE_TO_CREATE, "Object type to create", "作成する品種"},
    {IDS_CONDITION_TO_CREATE, "Condition to create", "作成する条件"},
    {IDS_COMMON_CONDITION, "Common Condition ", "共通条件 "},
    {IDS_DEFAULT, "Default", "デフォルト"},
    {IDS_CLEAR, "Clear", "クリア"},
    {IDS_ALL_OUTPUT_BUTTON, "All Output", "全て出力"},
    {IDS_SYSTEM_CONDITION, "System condition", "システム条件"},
    {IDS_INSPECTION_NAME, "Inspection name", "検査名"},
    {IDS_NO_OUTPUT, "No Output", "出力しない"},
    {IDS_ALL_OUTPUT, "All Output", "全て出力"},
    {IDS_SELECT_OBJECT_NO, "Select Object No", "品種番号を指定"},
    {IDS_SET_OF_MODULE, "Set of Module", "モジュールの設定"},
    {IDS_SET_OF_SCALE, "Set of Scale", "スケールの設定"},
    {IDS_SET_OF_OUTPUT, "Set of Output", "出力の設定"},
    {IDS_SET_OF_MICROPLC, "Set of MicroPLC", "マイクロPLCの設定"},
    {IDS_SET_OF_RUN, "Set of Run", "運転画面の設定"},
    {IDS_SET_OF_CUSTOM, "Set of Custom", "カスタム画面の設定"},
    {IDS_SET_OF_STATISTIC, "Set of Statistic", "統計の設定"},
    {IDS_SHORTCUT_MENU, "ShortcutMenu", "ショートカットメニュー"},
    {IDS_MODULE_VARIABLE, "Module Variable Setting", "モジュール変数の設定"},
    {IDS_FILE_OPEN_FAILED, "File opening went wrong.", "ファイルのオープンに失敗しました。"},
    {IDS_NO_TYPE_FILE, "The object type condition file does not exist.", "品種条件ファイルが存在しません。"},
    {IDS_NO_SYSTEM_FILE, "The System condition file does not exist.", "システム条件ファイルが存在しません。"},
    {IDS_NO_CHOICE, "Please specify the object type to create or system conditions.",
     "作成する品種またはシステム条件を指定してください。"},
    {IDS_NO_SECTION, "Please specify the conditions to create.", "作成する条件を指定してください。"},
    {IDS_BAD_OBJECT_NO, "Includes an Injustice object No.", "不正な品種番号が含まれています。"},
    {IDS_WORK_FOLDER_FAILED, "The folder %1 for the copies of the project cannot be created or written.",
     "プロジェクトのコピーを置くフォルダ %1 を作成できないか、書き込めません。"},
    {IDS_NO_INFO_FILE, "These object information files do not exist; their object types are left out of the document:\n%1",
     "次の品種情報ファイルが存在しないため、その品種はドキュメントに出力されません:\n%1"},
    {IDS_COPY_FAILED, "The file %1 could not be copied to %2.", "ファイル %1 を %2 にコピーできませんでした。"},
    {IDS_DOCUMENT_NOT_WRITTEN, "The document %1 was not written.", "ドキュメント %1 は書き込まれませんでした。"},
    {IDS_WORK_FOLDER_IN_USE,
     "The work folder %1 is in use by another window of this program. Close the project there first.",
     "作業フォルダ %1 は、このプログラムの別のウィンドウが使用中です。そちらのプロジェクトを先に閉じてください。"},
    {IDS_COPY_ONTO_SOURCE,
     "The project's file %1 lies in the work folder %2 itself and cannot be copied onto itself. Place the project in another folder.",
     "プロジェクトのファイル %1 は作業フォルダ %2 の中にあるため、それ自身にコピーできません。プロジェクトを別のフォルダに置いてください。"},
    {IDS_FOLDER_REFUSES_DOCUMENT, "The document %1 cannot be replaced: its folder %2 does not take new files (%3).",
     "ドキュメント %1 を置き換えられません。フォルダ %2 に新しいファイルを作成できません (%3)。"},
    {IDS_PROGRAM_NAME, "Docuscribe", "Docuscribe"},
    {IDS_ILLEGAL_FILE, "It is an illegal file.", "不正なファイルです。"},
    {IDS_EXECUTION_ERROR, "Execution Error", "実行エラー"},
    {IDS_EXECUTING, ".exe is executing", ".exe が実行中です"},
};

} // namespace

// The view owns nothing; it points at the static table and stays valid for the whole run.
std::span<const StringEntry> ScribentStrings()
{
    // The span takes its length from the array, so a new row needs no count to be kept up.
    return kStrings;
}
