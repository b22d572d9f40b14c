// The main dialog's presets, keys, menu and about box, and its captions in both languages.
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QtTest/QTest>

#include "common/version_reader.h"
#include "scribent/scribent_about_dlg.h"
#include "tests/scribent/scribent_fixture.h"
#include "tests/support/menu_walk.h"

namespace {

using ScribentDialog = ScribentTest;

// The boxes the preset test checks one by one. Order has no effect, as each is looked up by its
// id, but a box missing here would go unchecked.
constexpr int kSectionChecks[] = {IDC_CHECK_TITLE,        IDC_CHECK_MODULE,    IDC_CHECK_CALIBRATION,
                                  IDC_CHECK_OUTPUT,       IDC_CHECK_MICROPLC,  IDC_CHECK_RUNSCREEN,
                                  IDC_CHECK_CUSTOMSCREEN, IDC_CHECK_STATISTIC, IDC_CHECK_CUSTOMMENU,
                                  IDC_CHECK_VARIABLE,     IDC_CHECK_SYSTEM};

TEST_F(ScribentDialog, PresetsSetTheRadiosAndBoxesAndKeepTheTypedNumbers)
{
    RunProgram([](CScribentDlg& dialog) {
        // Typed once, before any preset, so that each later check shows the preset left the text
        // alone.
        dialog.SetDlgItemText(IDC_OBJECT_NUMBERS, QStringLiteral("4-7"));
        // Compares the whole state, not only what should be on: for Default three boxes must be
        // checked and the other eight clear, so a box wrongly left on fails too.
        const auto expect = [&](const char* preset, int radio, const std::vector<int>& on) {
            for (const int id : {IDC_RADIO_NO_OUTPUT, IDC_RADIO_ALL_OUTPUT, IDC_RADIO_SELECT})
                EXPECT_EQ(dialog.IsDlgButtonChecked(id), id == radio) << preset << " " << id;
            for (const int id : kSectionChecks)
                EXPECT_EQ(dialog.IsDlgButtonChecked(id), std::find(on.begin(), on.end(), id) != on.end())
                    << preset << " " << id;
            EXPECT_EQ(dialog.GetDlgItemText(IDC_OBJECT_NUMBERS), QStringLiteral("4-7")) << preset;
        };
        // Neither this radio nor the statistic box belongs to Default's result, so Default has to
        // undo both and not merely add its own.
        dialog.CheckRadioButton(IDC_RADIO_NO_OUTPUT, IDC_RADIO_SELECT, IDC_RADIO_SELECT);
        dialog.CheckDlgButton(IDC_CHECK_STATISTIC, true);
        dialog.Item<QPushButton>(IDC_BUTTON_DEFAULT)->click();
        expect("Default", IDC_RADIO_ALL_OUTPUT, {IDC_CHECK_TITLE, IDC_CHECK_MODULE, IDC_CHECK_SYSTEM});
        dialog.Item<QPushButton>(IDC_BUTTON_CLEAR)->click();
        expect("Clear", IDC_RADIO_NO_OUTPUT, {});
        // Clear has just left No Output chosen. Moving to Select makes All start from a different
        // radio than the one Clear sets.
        dialog.CheckRadioButton(IDC_RADIO_NO_OUTPUT, IDC_RADIO_SELECT, IDC_RADIO_SELECT);
        dialog.Item<QPushButton>(IDC_BUTTON_ALL)->click();
        expect("All", IDC_RADIO_ALL_OUTPUT, std::vector<int>(std::begin(kSectionChecks), std::end(kSectionChecks)));
    });
}

TEST_F(ScribentDialog, EnterAndEscapeLeaveItOpenWhileExitAndTheCloseBoxEndIt)
{
    int result = 0;
    RunProgram([&](CScribentDlg& dialog) {
        // sendEvent delivers the key before it returns, so IsEnded can be read straight after each
        // one.
        for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(&dialog, &press);
            EXPECT_FALSE(dialog.IsEnded()) << key;
        }
        dialog.OnCommand(ID_APP_EXIT);
        EXPECT_TRUE(dialog.IsEnded());
        result = dialog.Result();
    });
    EXPECT_EQ(result, IDOK);
    // A second run, because the first dialog has already ended. The two ways out differ in their
    // result: IDOK for Exit, IDCANCEL for the close box.
    RunProgram([&](CScribentDlg& dialog) {
        dialog.OnClose();
        EXPECT_TRUE(dialog.IsEnded());
        result = dialog.Result();
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(ScribentDialog, TheAboutBoxShowsTheVersionAndTheLibraryNumber)
{
    // The number comes from the file name: 012 out of rda410sp_012.so. It is compared as text
    // below, so the leading zeros count.
    PlaceLibrary(RDA410SP_LIBRARY_PATH, "rda410sp_012.so");
    QString version, library;
    // Runs while the about box is open: it copies the texts out, since the box is gone afterwards,
    // and then ends the box so that the command which opened it can return.
    const auto readAbout = [&](CDialog& about) {
        version = about.GetDlgItemText(IDC_PRODUCT_VERSION);
        library = about.GetDlgItemText(IDC_LIBRARY_NUMBER);
        about.EndDialog(IDOK);
    };
    RunProgram([&](CScribentDlg& dialog) {
        // Queued before the command, which opens the box and has to find its handler waiting.
        host_.QueueModal(readAbout);
        dialog.OnCommand(ID_APP_ABOUT);
        EXPECT_EQ(library, QStringLiteral("012"));
        EXPECT_EQ(version.toStdString(), GetOwnProductVersion());
        // Without this, two empty strings would satisfy the comparison above.
        EXPECT_FALSE(version.isEmpty());
        // The window menu's About command, whatever its low four bits.
        library.clear();
        host_.QueueModal(readAbout);
        dialog.OnSysCommand(IDM_ABOUTBOX | 0x3);
        // The text was cleared after the first box, so a match here can only come from the second.
        EXPECT_EQ(library, QStringLiteral("012"));
    });
    // The main dialog comes first, then one about box for each of the two commands.
    EXPECT_EQ(host_.ModalDialogs(), (std::vector<int>{IDD_SCRIBENT_DIALOG, IDD_ABOUTBOX, IDD_ABOUTBOX}));
}

// The expected text of one control. Both strings are UTF-8 and are decoded with fromUtf8 before
// the comparison.
struct Caption {
    int id;
    const char* english;
    const char* japanese;
};

// The comparison is exact, so the space at the end of the common condition's caption is part of
// what is expected in both languages.
constexpr Caption kCaptions[] = {
    {IDC_CHECK_TITLE, "Inspection name", "検査名"},
    {IDC_CHECK_MODULE, "Set of Module", "モジュールの設定"},
    {IDC_CHECK_CALIBRATION, "Set of Scale", "スケールの設定"},
    {IDC_CHECK_OUTPUT, "Set of Output", "出力の設定"},
    {IDC_CHECK_MICROPLC, "Set of MicroPLC", "マイクロPLCの設定"},
    {IDC_CHECK_RUNSCREEN, "Set of Run", "運転画面の設定"},
    {IDC_CHECK_CUSTOMSCREEN, "Set of Custom", "カスタム画面の設定"},
    {IDC_CHECK_CUSTOMMENU, "ShortcutMenu", "ショートカットメニュー"},
    {IDC_CHECK_STATISTIC, "Set of Statistic", "統計の設定"},
    {IDC_CHECK_SYSTEM, "System condition", "システム条件"},
    {IDC_CHECK_VARIABLE, "Module Variable Setting", "モジュール変数の設定"},
    {IDC_RADIO_NO_OUTPUT, "No Output", "出力しない"},
    {IDC_RADIO_ALL_OUTPUT, "All Output", "全て出力"},
    {IDC_RADIO_SELECT, "Select Object No", "品種番号を指定"},
    {IDC_GROUP_OBJECT_CONDITION, "Object type condition", "品種条件"},
    {IDC_GROUP_OBJECT_TO_CREATE, "Object type to create", "作成する品種"},
    {IDC_GROUP_CONDITION_TO_CREATE, "Condition to create", "作成する条件"},
    {IDC_GROUP_COMMON, "Common Condition ", "共通条件 "},
    {IDC_BUTTON_DEFAULT, "Default", "デフォルト"},
    {IDC_BUTTON_CLEAR, "Clear", "クリア"},
    {IDC_BUTTON_ALL, "All Output", "全て出力"},
};

// With popup at 0 or more the row is found by position and command is not read; with -1 it is
// found by command.
struct MenuCaption {
    int popup; // the pop-up's position, or -1 for an item
    int command;
    const char* english;
    const char* japanese;
};

// The ampersands belong to the expected text, since QAction::text() returns them along with the
// caption.
constexpr MenuCaption kMenuCaptions[] = {
    {0, 0, "&File", "ファイル(&F)"},
    {-1, ID_FILE_OPEN, "Project is &opened", "プロジェクトを開く(&O)"},
    {-1, ID_FILE_CLOSE, "Project is &closed", "プロジェクトを閉じる(&C)"},
    {-1, ID_APP_EXIT, "E&xit", "終了(&X)"},
    {1, 0, "&Document", "ドキュメント(&D)"},
    {-1, ID_OUTPUT, "Document is &output", "ドキュメントを出力(&O)"},
    {2, 0, "&Help", "ヘルプ(&H)"},
    {-1, ID_APP_ABOUT, "&About scribedoc...", "バージョン情報(&A)..."},
};

// No item of the menu carries a check mark: a new one needs its row in a test like the
// loader's and gleanor's.
TEST_F(ScribentDialog, NoMenuItemCarriesACheckMark)
{
    RunProgram([](CScribentDlg& dialog) {
        EXPECT_EQ(CheckableCommands(*dialog.Menu()), std::vector<int>{});
        std::vector<QAction*> items;
        CollectMenuItems(dialog.Menu()->Bar()->actions(), items);
        // Shows that the empty list above does not come from an empty menu. The five are the rows
        // of kMenuCaptions whose popup is -1.
        EXPECT_EQ(items.size(), 5u);
    });
}

class Language : public ScribentTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Language, CaptionsMenuAndMessagesFollowTheLanguageVariable)
{
    const bool japanese = std::string(GetParam()) == "ja";
    const auto text = [japanese](const char* english, const char* inJapanese) {
        return QString::fromUtf8(japanese ? inJapanese : english);
    };
    // Set before the app is built, as this constructor call is given no language, and kept until
    // the test ends.
    ScopedVariable language("RDA410_LANGUAGE", GetParam());
    CScribentApp app(host_);
    EXPECT_TRUE(RunProgram(app, [&](CScribentDlg& dialog) {
        for (const Caption& c : kCaptions)
            EXPECT_EQ(dialog.GetDlgItemText(c.id), text(c.english, c.japanese)) << c.id;
        for (const MenuCaption& m : kMenuCaptions) {
            const QAction* action = m.popup >= 0 ? dialog.Menu()->Popup(m.popup) : dialog.Menu()->Item(m.command);
            // A failure here leaves the lambda, not the whole test, and keeps the null action from
            // being dereferenced.
            ASSERT_NE(action, nullptr) << m.english;
            EXPECT_EQ(action->text(), text(m.english, m.japanese));
        }
        // Not passed through text(): the title is the same in both languages.
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Docuscribe"));
        // Clear leaves neither objects nor the system chosen, so the output command is refused
        // with a message instead of asking for a file. That gives the one message whose language
        // is checked below.
        dialog.OnCommand(IDC_BUTTON_CLEAR);
        dialog.OnCommand(ID_OUTPUT);
    }));
    ASSERT_EQ(host_.Messages().size(), 1u);
    EXPECT_EQ(host_.Messages()[0].text, text("Please specify the object type to create or system conditions.",
                                             "作成する品種またはシステム条件を指定してください。"));
}

// Runs the test once for each value; "ja" selects the Japanese column and "en" the English one.
INSTANTIATE_TEST_SUITE_P(Scribent, Language, ::testing::Values("en", "ja"));

} // namespace
