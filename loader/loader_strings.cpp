/*
 * Supplies the loader's texts as one constant table, each row holding an id, the English text and
 * the Japanese text. LoaderStrings() hands out a view of it that stays valid for the whole run.
 * The IDS_PROJECT_ ids are not part of LoaderStringId, so the table needs more than its own header
 * to compile.
 */
#include "loader/loader_strings.h"

#include "loader/project_files.h"

namespace {

// Rows with a bare number are menu captions. Menu items carry command ids and not these numbers
// (saving a project is command 143 but string 3117), so the Japanese text is what a row and its
// item have in common: it matches the caption in loader_resources.cpp character for character,
// including the & and the part after the tab. Change both together. IDS_EXECUTING begins with
// ".exe" and makes sense only after a program name. The limit 65535 is written out in both
// languages of IDS_PROJECT_GROUPS_FULL and does not follow a constant.
constexpr StringEntry kStrings[] = {
    {IDS_MENU_FILE, "&File", "ファイル(&F)"},
    {3114, "image is saved....", "画像の保存..."},
    {3115, "Project &new creation...\tCtrl+N", "プロジェクトの新規作成(&N)...\tCtrl+N"},
    {3116, "Project is &opened...\tCtrl+O", "プロジェクトを開く(&O)...\tCtrl+O"},
    {3117, "Project is &saved", "プロジェクトの上書き保存(&S)"},
    {3118, "Project is save &as...", "プロジェクトに名前を付けて保存(&A)..."},
    {3119, "Project is &closed.", "プロジェクトを閉じる(&C)"},
    {3122, "Propert&ies...", "プロパティ(&I)..."},
    {3123, "E&xit", "終了(&X)"},
    {3124, "image is saved(high speed)...", "画像の保存(高速)..."},
    {3125, "image is saved(standard)...", "画像の保存(標準)..."},
    {3126, "image is saved(high precision)...", "画像の保存(高精度)..."},
    {IDS_MENU_EDIT, "&Edit", "編集(&E)"},
    {3132, "&Copy\tCtrl+C", "コピー(&C)\tCtrl+C"},
    {3134, "&Delete", "削除(&D)"},
    {IDS_MENU_VIEW, "&View", "表示(&V)"},
    {IDS_MENU_TOOLBARS, "&Toolbars", "ツールバー(&T)"},
    {3142, "&Status Bar", "ステータス バー(&S)"},
    {3146, "&Parameter list", "パラメータ一覧(&P)"},
    {3147, "Standard", "標準"},
    {IDS_MENU_COMMUNICATION, "&Communication", "通信(&C)"},
    {IDS_MENU_TRANSFER, "data &Transfer...", "データ転送(&T)..."},
    {3152, "Upgrade &version...", "バージョンアップ(&V)..."},
    {3153, "&Option...", "オプション(&O)..."},
    {3154, "Write", "書き込み"},
    {3155, "Read", "読み込み"},
    {3156, "Verify", "照合"},
    {3157, "Initialize", "初期化"},
    {3158, "Version information read-out", "バージョン情報の読み出し"},
    {IDS_MENU_WINDOW, "&Window", "ウィンドウ(&W)"},
    {3171, "&Cascade", "重ねて表示(&C)"},
    {3172, "&Tile", "並べて表示(&T)"},
    {IDS_MENU_HELP, "&Help", "ヘルプ(&H)"},
    {3181, "&About ...", "バージョン情報(&A)..."},
    {IDS_PROGRESS_INITIALIZING, "Initializing.", "初期化中です。"},
    {IDS_PROGRESS_COPYING, "Copying a upgrade file temporarily.", "アップグレードファイルを一時コピー中です。"},
    {IDS_PROGRESS_DEPLOYING, "Deployment of an upgrade file", "アップグレードファイルの展開"},
    {IDS_SELECT_FOLDER, "Select a folder", "フォルダを選択してください"},
    {IDS_LOADER_TITLE, "Tolvane", "Tolvane"},
    {IDS_INIT_CAPTION, "Initialization of application", "アプリケーションの初期化"},
    {IDS_MODULE_NAME_FAILED, "GetModuleFileName  went wrong.", "GetModuleFileName に失敗しました。"},
    {IDS_EXECUTION_ERROR, "Execution Error", "実行エラー"},
    {IDS_EXECUTING, ".exe is executing", ".exe が実行中です"},
    {IDS_FRAME_TITLE, "Tolvane", "Tolvane"},
    {IDS_INDICATOR_POSITION, "current coordinates", "現在の座標"},
    {IDS_INDICATOR_TIME, "current time", "現在時刻"},
    {IDS_INDICATOR_DATE, "Date", "日付"},
    {IDS_COPY_FAILED, "The upgrade file could not be copied.", "アップグレードファイルをコピーできませんでした。"},
    {IDS_PROJECT_FILE_CAPTION, "Project file creation", "プロジェクトファイルの作成"},
    {IDS_PROJECT_FILE_CREATE, "Creation of a project file went wrong.", "プロジェクトファイルの作成に失敗しました。"},
    {IDS_PROJECT_FILE_WRITE, "The writing of a project file went wrong.", "プロジェクトファイルの書き込みに失敗しました。"},
    {IDS_PROJECT_FILE_DAMAGED, "The project file cannot be read or is damaged; the project was not opened.",
     "プロジェクトファイルを読み込めないか、壊れています。プロジェクトは開かれませんでした。"},
    {IDS_PROJECT_FOLDER_REFUSED, "A project cannot lie in the program's work area or temp folder.",
     "プログラムの作業フォルダまたは一時フォルダにはプロジェクトを置けません。"},
    {IDS_PROJECT_GROUPS_FULL, "The picture groups are numbered up to 65535; the pictures read were not stored.",
     "画像グループの番号は65535までです。読み込んだ画像は保存されませんでした。"},
};

} // namespace

// The span takes its length from the array, so a new row is included without a count to update.
std::span<const StringEntry> LoaderStrings()
{
    return kStrings;
}
