/*
 * Holds the main window's menu, toolbar, keys, status panes and dialog layouts as constant tables,
 * and hands each out through a small accessor. The menu is built from the inside out: item rows
 * first, then the popups that point at them, then the popup list, and last the menu that carries
 * the resource id. Dialogs follow the same pattern, with a control array followed by the template
 * that refers to it. Since each table refers to one declared above it, the declaration order has
 * to stay. The tables are compile-time constants at file scope, so what the accessors return stays
 * valid for the whole run and belongs to no caller.
 */
#include "loader/loader_resources.h"

#include "ui/dialog_host.h"

namespace {

// Menu 128 carries Japanese captions only; the string table gives the menu its language.
constexpr MenuItemTemplate kFileItems[] = {
    {ID_FILE_NEW, "プロジェクトの新規作成(&N)...\tCtrl+N"},
    {ID_PROJECT_OPEN, "プロジェクトを開く(&O)...\tCtrl+O"},
    {ID_PROJECT_SAVE, "プロジェクトの上書き保存(&S)"},
    {ID_PROJECT_SAVE_AS, "プロジェクトに名前を付けて保存(&A)..."},
    {ID_PROJECT_CLOSE, "プロジェクトを閉じる(&C)"},
    {0, ""},
    {ID_IMAGE_SAVE, "画像の保存..."},
    {ID_IMAGE_SAVE_HIGH_SPEED, "画像の保存(高速)..."},
    {ID_IMAGE_SAVE_STANDARD, "画像の保存(標準)..."},
    {ID_IMAGE_SAVE_HIGH_PRECISION, "画像の保存(高精度)..."},
    {0, ""},
    {ID_APP_EXIT, "終了(&X)"},
};
// The text after the tab only displays the shortcut. Ctrl+C works because kAccelerators maps it to
// the same ID_EDIT_COPY, so a changed key has to be edited in both tables.
constexpr MenuItemTemplate kEditItems[] = {
    {ID_EDIT_COPY, "コピー(&C)\tCtrl+C"},
    {ID_EDIT_DELETE, "削除(&D)"},
};
// A submenu of a single item, reached through kToolbarMenu from the View menu.
constexpr MenuItemTemplate kToolbarItems[] = {{ID_VIEW_STANDARD_TOOLBAR, "標準"}};
// Needs to stand before kViewItems, which stores its address. The caption is repeated in the row
// there, so the two texts have to be changed together.
constexpr MenuPopupTemplate kToolbarMenu{"ツールバー(&T)", kToolbarItems};
// A row with id 0 and a third member opens a submenu, while a row with id 0 and an empty caption
// separates groups. Id 0 therefore never reaches a command handler from here.
constexpr MenuItemTemplate kViewItems[] = {
    {0, "ツールバー(&T)", &kToolbarMenu},
    {ID_VIEW_STATUS_BAR, "ステータス バー(&S)"},
    {ID_VIEW_PARAMETER_LIST, "パラメータ一覧(&P)"},
};
// Write and Verify get their enabled state from CLoaderApp::OnUpdateTransfer, which asks for a
// project path or a loaded work area. Read is given no such condition there, as it is what fills
// the work area.
constexpr MenuItemTemplate kTransferItems[] = {
    {ID_TRANSFER_WRITE, "書き込み"},
    {ID_TRANSFER_READ, "読み込み"},
    {ID_TRANSFER_VERIFY, "照合"},
    {0, ""},
    {ID_TRANSFER_VERSION, "バージョン情報の読み出し"},
};
constexpr MenuPopupTemplate kTransferMenu{"データ転送(&T)...", kTransferItems};
// Data transfer sits one level down, through kTransferMenu. The version upgrade is a command of
// its own beside it, although it ends in the same transfer dialog.
constexpr MenuItemTemplate kCommunicationItems[] = {
    {0, "データ転送(&T)...", &kTransferMenu},
    {0, ""},
    {ID_UPGRADE_VERSION, "バージョンアップ(&V)..."},
    {0, ""},
    {ID_OPTION, "オプション(&O)..."},
};
constexpr MenuItemTemplate kWindowItems[] = {
    {ID_WINDOW_CASCADE, "重ねて表示(&C)"},
    {ID_WINDOW_TILE, "並べて表示(&T)"},
};
constexpr MenuItemTemplate kHelpItems[] = {{ID_APP_ABOUT, "バージョン情報(&A)..."}};

// The row order is the order of the menus on the bar. Each entry takes its length from the item
// array, so adding an item above needs no count changed here.
constexpr MenuPopupTemplate kPopups[] = {
    {"ファイル(&F)", kFileItems},   {"編集(&E)", kEditItems},         {"表示(&V)", kViewItems},
    {"通信(&C)", kCommunicationItems}, {"ウィンドウ(&W)", kWindowItems}, {"ヘルプ(&H)", kHelpItems},
};
constexpr MenuTemplate kMainMenu{IDR_MAINFRAME, kPopups};

// Toolbar 128; its separator at index 7 becomes the model box.
constexpr ToolButtonTemplate kToolBar[] = {
    {ID_FILE_NEW, QStyle::SP_FileIcon},
    {ID_PROJECT_OPEN, QStyle::SP_DialogOpenButton},
    {ID_PROJECT_SAVE, QStyle::SP_DialogSaveButton},
    {0},
    {ID_EDIT_COPY, QStyle::SP_FileDialogContentsView},
    {0},
    {ID_APP_ABOUT, QStyle::SP_MessageBoxQuestion},
    {0},
    {ID_TOOLBAR_UNHANDLED, QStyle::SP_FileDialogInfoView},
};

// Accelerator table 129. Cut, paste, undo and the pane keys have no command of the
// loader's: they do nothing here, and an edit that has the focus takes its own keys first.
constexpr AcceleratorTemplate kAccelerators[] = {
    {Qt::CTRL | Qt::Key_N, ID_FILE_NEW},
    {Qt::CTRL | Qt::Key_O, ID_PROJECT_OPEN},
    {Qt::CTRL | Qt::Key_S, ID_FILE_SAVE},
    {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY},
    {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY},
    {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT},
    {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT},
    {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE},
    {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE},
    {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},
    {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO},
    {Qt::Key_F6, ID_NEXT_PANE},
    {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE},
};

// The message pane takes the room left; the three panes the frame sets to 100 pixels, and
// the NUM and SCRL indicators.
constexpr StatusPaneTemplate kStatusPanes[] = {
    {ID_SEPARATOR, 0},          {ID_INDICATOR_POSITION, 100}, {ID_INDICATOR_DATE, 100},
    {ID_INDICATOR_TIME, 100},   {ID_INDICATOR_NUM, 40},       {ID_INDICATOR_SCRL, 40},
};

// The four numbers are left, top, width and height: OK starts at 250 and is 80 wide, so it ends at
// 330 inside the 340 of kAbout. The captions carry -1 because no code has to find them, while the
// two value fields have ids of their own.
constexpr ControlTemplate kAboutControls[] = {
    {IDC_ABOUT_ICON, ControlKind::Static, 14, 14, 32, 32},
    {-1, ControlKind::Static, 60, 14, 200, 20, "Tolvane Version"},
    {IDC_ABOUT_VERSION, ControlKind::Static, 200, 14, 120, 20, "0.000.0000"},
    {-1, ControlKind::Static, 60, 40, 200, 20, "DLL Version"},
    {IDC_ABOUT_LIBRARY, ControlKind::Static, 200, 40, 120, 20, "000"},
    {IDOK, ControlKind::PushButton, 250, 76, 80, 28, "OK"},
};
constexpr DialogTemplate kAbout{IDD_ABOUTBOX, 340, 112, "Version information Tolvane", kAboutControls};

// Text and bar share the left edge 12 and the width 336, which leaves 12 on the right of the 360
// wide dialog (12 + 336 + 12).
constexpr ControlTemplate kProgressControls[] = {
    {IDC_PROGRESS_TEXT, ControlKind::Static, 12, 12, 336, 20, ""},
    {IDC_PROGRESS_BAR, ControlKind::ProgressBar, 12, 40, 336, 22},
};
constexpr DialogTemplate kProgress{IDD_COMMON_PROGRESS, 360, 76, "", kProgressControls};

// The image browser's page in the left bar; it lays its controls out itself.
constexpr ControlTemplate kImageBrowserControls[] = {
    {IDC_BROWSER_COMBO, ControlKind::DropDownList, 0, 1, 200, 23},
    {IDC_BROWSER_INFO_LIST, ControlKind::ReportList, 0, 26, 200, 174},
};
// The closing true is set on this template and on kFileList only, the two that are parts of the
// browser and not dialogs with a title.
constexpr DialogTemplate kImageBrowser{IDD_IMAGE_BROWSER, 200, 400, "", kImageBrowserControls, true};

// One thumbnail list of the image browser.
constexpr ControlTemplate kFileListControls[] = {
    {IDC_FILE_LIST, ControlKind::ListBox, 0, 0, 200, 197},
};
// The list box has the same 200 by 197 as the template and so leaves no margin around it.
constexpr DialogTemplate kFileList{IDD_FILE_LIST, 200, 197, "", kFileListControls, true};

// The right edge is 494 for the browse button, the preview and Cancel (414 + 80, 12 + 482), which
// leaves 12 of the 506. A wider field means moving all of these and the template's width.
constexpr ControlTemplate kProjectControls[] = {
    {IDC_PROJECT_NAME_LABEL, ControlKind::Static, 12, 14, 90, 20, "Project name"},
    {IDC_PROJECT_NAME, ControlKind::Edit, 106, 12, 300, 24},
    {IDC_PROJECT_PLACE_LABEL, ControlKind::Static, 12, 46, 90, 20, "Place"},
    {IDC_PROJECT_PLACE, ControlKind::Edit, 106, 44, 300, 24},
    {IDC_PROJECT_BROWSE, ControlKind::PushButton, 414, 43, 80, 26, "Reference"},
    {IDC_PROJECT_PREVIEW, ControlKind::Static, 12, 80, 482, 40},
    {IDOK, ControlKind::PushButton, 320, 128, 80, 28, "OK"},
    {IDCANCEL, ControlKind::PushButton, 414, 128, 80, 28, "Cancel"},
};
constexpr DialogTemplate kProject{IDD_PROJECT, 506, 166, "Project new creation", kProjectControls};

// The name is a read-only edit, so the unit type is the only thing a user can change here. Both
// radio buttons lie inside the group box, which spans 46 to 110 downwards while they span 72 to
// 96.
constexpr ControlTemplate kPropertiesControls[] = {
    {IDC_PROPERTIES_NAME_LABEL, ControlKind::Static, 12, 14, 100, 20, "Project name"},
    {IDC_PROPERTIES_NAME, ControlKind::ReadOnlyEdit, 116, 12, 220, 24},
    {IDC_UNIT_TYPE_GROUP, ControlKind::GroupBox, 12, 46, 324, 64, "Unit type"},
    {IDC_UNIT_RDA410K, ControlKind::RadioButton, 28, 72, 140, 24, "RD-A410K"},
    {IDC_UNIT_RDA430K, ControlKind::RadioButton, 180, 72, 140, 24, "RD-A430K"},
    {IDOK, ControlKind::PushButton, 256, 120, 80, 28, "OK"},
};
constexpr DialogTemplate kProperties{IDD_PROPERTIES, 348, 158, "Properties", kPropertiesControls};

} // namespace

const MenuTemplate& MainMenuTemplate()
{
    return kMainMenu;
}

// Rows with id 0 are separators. The model box goes by position, so a button inserted before index
// 7 would push its separator to 8.
std::span<const ToolButtonTemplate> MainToolBarTemplate()
{
    return kToolBar;
}

// Ctrl+S sends ID_FILE_SAVE, whereas the menu and the toolbar send ID_PROJECT_SAVE. They are
// different numbers, so a handler for one does not answer the other.
std::span<const AcceleratorTemplate> MainAccelerators()
{
    return kAccelerators;
}

// The date pane comes before the time pane although its id is the higher one (59152 against
// 59151). A pane's index can therefore not be worked out from its id.
std::span<const StatusPaneTemplate> MainStatusPanes()
{
    return kStatusPanes;
}

const DialogTemplate& AboutDialogTemplate()
{
    return kAbout;
}

const DialogTemplate& CommonProgressTemplate()
{
    return kProgress;
}

const DialogTemplate& ImageBrowserTemplate()
{
    return kImageBrowser;
}

const DialogTemplate& FileListTemplate()
{
    return kFileList;
}

const DialogTemplate& ProjectDialogTemplate()
{
    return kProject;
}

const DialogTemplate& PropertiesDialogTemplate()
{
    return kProperties;
}
