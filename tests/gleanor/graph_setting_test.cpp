// The graph setting dialog: the module, item and model choices from the type's items, the
// prefilled display range, adding, changing and deleting rows with messages 2311 and 2318,
// the colour from the dialog host's chooser kept as a COLORREF number, what OK writes into
// the owner; the colour list painting a row's colour number in the cell before it, and the
// main dialog's item list showing the colours that Item Set's OK wrote.
#include <cstring>
#include <optional>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/graph_setting_dlg.h"
#include "harvmon/harvmon_ini.h"
#include "harvmon/result_item_list.h"
#include "platform/files.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/read_only_folder.h"
#include "ui/scripted_dialog_host.h"
#include "ui/win_app.h"

namespace {

using G = CGraphSettingDlg;

// The digits before the point go into columnFrom and the decimals into columnTo, so 5 and 2
// describe numbers up to 99999.99. A model of "-1" marks an item without models. Names longer than
// their field are cut one character short of its size.
ResultItemDef Def(int type, int module, const char* moduleName, const char* name, const char* model, int digits = 3,
                  int decimals = 1, bool negative = false)
{
    ResultItemDef d;
    d.type = type;
    d.moduleNo = module;
    std::strncpy(d.moduleName, moduleName, sizeof(d.moduleName) - 1);
    std::strncpy(d.name, name, sizeof(d.name) - 1);
    std::strncpy(d.modelNo, model, sizeof(d.modelNo) - 1);
    d.size = 8;
    d.columnFrom = digits;
    d.columnTo = decimals;
    d.negative = negative ? 1 : 0;
    return d;
}

// Runs the dialog alone, without the program or its link threads: the item definitions, the
// owner's list and the picture settings are members that a test can change before Run and look at
// after it.
class GraphSetting : public ::testing::Test {
protected:
    GraphSetting()
    {
        // Types 1 and 3 are there to be left out when the dialog runs for type 2. Width with model
        // 1 comes twice, to show that a choice is listed once, and Late stands behind the Edge
        // item, apart from the other Blob items.
        for (const ResultItemDef& d : {Def(1, 1, "Other", "Other", "-1"),
                                       Def(2, 3, "Blob", "Area", "-1", 5, 2, false),
                                       Def(2, 3, "Blob", "Width", "1", 4, 0, true),
                                       Def(2, 3, "Blob", "Width", "2", 4, 0, true),
                                       Def(2, 3, "Blob", "Width", "1", 4, 0, true),
                                       Def(2, 5, "Edge", "Pos", "0", 5, 2, true),
                                       Def(2, 3, "Blob", "Late", "-1"), // not next to its module's other items
                                       Def(3, 3, "Blob", "Area", "-1")})
            items_.AddItem(d);
        owner_.setColumnCount(8);
        // The owner's cells are the row number, module, item, model, minimum, maximum, the cell
        // painted in the colour and the colour's number. 255 is red and 65280, which is 0x00FF00,
        // is green. The second row has no display range.
        AddOwnerRow({"1", "003 (Blob)", "Area", "", "0.5", "9.5", "", "255"});
        AddOwnerRow({"2", "005 (Edge)", "Pos", "0", "", "", "", "65280"});
    }
    void AddOwnerRow(const QStringList& texts)
    {
        // Given the tree as its parent, the item appends itself and belongs to the tree, so
        // nothing here deletes it.
        auto* row = new QTreeWidgetItem(&owner_);
        for (int column = 0; column < texts.size(); ++column)
            row->setText(column, texts[column]);
    }
    // DoModal runs the queued script and returns the code the dialog was closed with, so each
    // script has to close the dialog itself, by EndDialog or by OK. The dialog works on the
    // fixture's own members, which is how a test sees what OK has written. The cast throws if
    // another kind of dialog opens.
    int Run(const std::function<void(G&)>& script, int type = 2)
    {
        G dialog(app_, items_, owner_, pictures_, type);
        host_.QueueModal([&](CDialog& d) { script(dynamic_cast<G&>(d)); });
        return dialog.DoModal();
    }
    static QComboBox* Combo(G& d, int id) { return d.Item<QComboBox>(id); }
    static QStringList Entries(G& d, int id)
    {
        QStringList texts;
        for (int i = 0; i < Combo(d, id)->count(); ++i)
            texts << Combo(d, id)->itemText(i);
        return texts;
    }
    // A choice as the user makes it.
    static void Choose(G& d, int id, const QString& text)
    {
        QComboBox* combo = Combo(d, id);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // Emitted by hand because setCurrentIndex does not do it, and after the index is set, so
        // that the dialog reads the new choice when it fills the boxes that depend on it.
        emit combo->activated(index);
    }
    // The order matters: the module decides which items are listed, and the item which models. An
    // empty model skips the last step, since the model box is disabled for an item without models.
    static void Entry(G& d, const char* module, const char* item, const char* model)
    {
        Choose(d, G::IDC_MODULE, QString::fromUtf8(module));
        Choose(d, G::IDC_ITEM, QString::fromUtf8(item));
        if (*model)
            Choose(d, G::IDC_MODEL, QString::fromUtf8(model));
    }
    // A null limit clears its check box and its text. The texts are set directly rather than
    // typed, so they get past the edits' filter on keys; the range tests use this to bring in
    // texts that are not numbers.
    static void Range(G& d, const char* minimum, const char* maximum)
    {
        d.CheckDlgButton(G::IDC_MIN_CHECK, minimum != nullptr);
        d.CheckDlgButton(G::IDC_MAX_CHECK, maximum != nullptr);
        d.SetDlgItemText(G::IDC_MIN_EDIT, QString::fromUtf8(minimum ? minimum : ""));
        d.SetDlgItemText(G::IDC_MAX_EDIT, QString::fromUtf8(maximum ? maximum : ""));
    }
    static QTreeWidget* List(G& d) { return d.Item<QTreeWidget>(G::IDC_LIST); }
    // Hidden columns are read too, so a row of the dialog's list ends with its colour number
    // although that column is not shown.
    static QStringList Row(const QTreeWidget* list, int row)
    {
        QStringList texts;
        for (int column = 0; column < list->columnCount(); ++column)
            texts << list->topLevelItem(row)->text(column);
        return texts;
    }
    // Selecting a row also loads its texts, range and colour into the controls, so a script that
    // wants other values must enter them after this call.
    static void SelectRow(G& d, int row)
    {
        List(d)->setCurrentItem(List(d)->topLevelItem(row));
        List(d)->topLevelItem(row)->setSelected(true);
    }

    CScriptedDialogHost host_;
    CWinApp app_{"gleanor", GleanorStrings(), host_, LanguageId::English};
    CResultItemList items_;
    QTreeWidget owner_;
    // The fields are the picture count, the display unit and the show flags for OK, NG and ER. The
    // count is the number itself, while the unit is a position in its box: 1 is the entry "2000".
    GraphPictureSettings pictures_{9, 1, 1, 1, 0};
};

TEST(GraphSettingRange, TheLimitsFollowTheItemsDigitsAndSign)
{
    struct Case {
        int digits, decimals;
        bool isSigned, maximum;
        const char* text;
    };
    // A maximum is as many nines as there are digits, then a point and as many nines as there are
    // decimals: 1 and 4 give 9.9999. A signed minimum is the same with a minus. An unsigned
    // minimum is zero, with one decimal at most, and without digits before the point it loses its
    // leading zero too, as in ".0".
    const Case cases[] = {
        {5, 2, false, true, "99999.99"}, {5, 2, true, true, "99999.99"},  {5, 2, true, false, "-99999.99"},
        {5, 2, false, false, "0.0"},     {3, 0, false, true, "999"},      {3, 0, false, false, "0"},
        {3, 0, true, false, "-999"},     {1, 4, false, true, "9.9999"},   {0, 2, false, false, ".0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(G::MakeRangeLimit(c.digits, c.decimals, c.isSigned, c.maximum), c.text)
            << c.digits << "." << c.decimals << (c.isSigned ? " signed" : "") << (c.maximum ? " max" : " min");
    // The key joins the module text, item and model with underscores. An item without a model
    // keeps the last underscore, as in "003 (Blob)_Area_".
    EXPECT_EQ(G::GraphItemKey("003 (Blob)", "Width", "1"), "003 (Blob)_Width_1");
}

TEST_F(GraphSetting, OpensWithTheTypesModulesTheOwnersRowsAndPictureSettings)
{
    Run([&](G& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Graph Setting"));
        EXPECT_EQ(Entries(d, G::IDC_MODULE), (QStringList{"003 (Blob)", "005 (Edge)"})) << "each module once";
        EXPECT_EQ(Combo(d, G::IDC_MODULE)->currentIndex(), -1);
        // With no module chosen there is nothing to list in the later boxes and nothing to add;
        // Delete waits for a selected row.
        EXPECT_FALSE(d.GetDlgItem(G::IDC_ITEM)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(G::IDC_MODEL)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(G::IDC_ADD)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(G::IDC_DELETE)->isEnabled());
        ASSERT_EQ(List(d)->topLevelItemCount(), 2);
        // The dialog's list has no row number, so the owner's eight cells become seven and each
        // text moves one column to the left.
        EXPECT_EQ(Row(List(d), 0), (QStringList{"003 (Blob)", "Area", "", "0.5", "9.5", "", "255"}));
        // The keys are made from the owner's rows on opening, so items that are already in the
        // list count as duplicates from the start.
        EXPECT_EQ(d.Keys().count("005 (Edge)_Pos_0"), 1u);
        EXPECT_TRUE(List(d)->isColumnHidden(G::COL_COLOR));
        EXPECT_EQ(Combo(d, G::IDC_PICTURE_COUNT)->currentText(), QStringLiteral("9"));
        EXPECT_EQ(Combo(d, G::IDC_DISPLAY_UNIT)->currentText(), QStringLiteral("2000"));
        EXPECT_TRUE(d.IsDlgButtonChecked(G::IDC_SHOW_OK));
        EXPECT_TRUE(d.IsDlgButtonChecked(G::IDC_SHOW_NG));
        EXPECT_FALSE(d.IsDlgButtonChecked(G::IDC_SHOW_ER));
        // Green, 65280, is the colour a new row gets when the user picks none.
        EXPECT_EQ(d.CurrentColor(), RGB(0, 255, 0));
        EXPECT_FALSE(d.GetDlgItem(G::IDC_MIN_EDIT)->isEnabled());
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(GraphSetting, AnItemWithoutModelDisablesTheModelAndIsAddedWithModuleAndItemAlone)
{
    Run([&](G& d) {
        Choose(d, G::IDC_MODULE, "003 (Blob)");
        EXPECT_EQ(d.CurrentModule(), 3);
        // Late belongs to module 3 as well but is missing: the list takes the run of neighbouring
        // items and ends where the Edge item breaks it.
        EXPECT_EQ(Entries(d, G::IDC_ITEM), (QStringList{"Area", "Width"})) << "the module's run of items, once each";
        EXPECT_EQ(Combo(d, G::IDC_ITEM)->currentIndex(), -1);
        Choose(d, G::IDC_ITEM, "Area");
        EXPECT_FALSE(d.GetDlgItem(G::IDC_MODEL)->isEnabled());
        // Area is defined with 5 digits, 2 decimals and no sign, which gives 99999.99 and 0.0.
        // Width below has 4 digits, no decimals and a sign, so its minimum is -9999.
        EXPECT_EQ(d.GetDlgItemText(G::IDC_MAX_EDIT), QStringLiteral("99999.99"));
        EXPECT_EQ(d.GetDlgItemText(G::IDC_MIN_EDIT), QStringLiteral("0.0"));
        EXPECT_TRUE(d.GetDlgItem(G::IDC_ADD)->isEnabled());

        Choose(d, G::IDC_ITEM, "Width");
        EXPECT_TRUE(d.GetDlgItem(G::IDC_MODEL)->isEnabled());
        EXPECT_EQ(Entries(d, G::IDC_MODEL), (QStringList{"1", "2"}));
        EXPECT_EQ(d.GetDlgItemText(G::IDC_MIN_EDIT), QStringLiteral("-9999"));
        EXPECT_FALSE(d.GetDlgItem(G::IDC_ADD)->isEnabled()) << "a model must be chosen";
        Choose(d, G::IDC_MODEL, "2");
        EXPECT_EQ(d.CurrentModel(), 2);
        EXPECT_TRUE(d.GetDlgItem(G::IDC_ADD)->isEnabled());
        d.OnCommand(G::IDC_ADD);
        ASSERT_EQ(List(d)->topLevelItemCount(), 3);
        // The limits stay empty although the edits were prefilled, because neither check box was
        // set; a prefilled limit is a proposal until its box is checked.
        EXPECT_EQ(Row(List(d), 2), (QStringList{"003 (Blob)", "Width", "2", "", "", "", "65280"}));
        EXPECT_TRUE(host_.Messages().empty());
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(owner_.topLevelItemCount(), 2) << "Cancel leaves the owner as it was";
    EXPECT_EQ(owner_.topLevelItem(1)->text(7), QStringLiteral("65280"));
}

TEST_F(GraphSetting, DuplicatesAndRangesNotInOrderAreRefused)
{
    struct Case {
        const char* what;
        const char *module, *item, *model;
        const char *minimum, *maximum;
        std::vector<uint32_t> messages;
        int rows;
    };
    // An empty message list means that the row is added, which makes three rows. The pair 9.5 and
    // 10 shows that limits are compared as numbers, since as texts "9.5" would come after "10".
    // With one limit unchecked there is no order to check.
    const Case cases[] = {
        {"the same item twice", "003 (Blob)", "Area", "", nullptr, nullptr, {IDS_GRAPH_ITEM_EXISTS}, 2},
        {"minimum equal to maximum", "003 (Blob)", "Width", "1", "10", "10", {IDS_GRAPH_RANGE_ORDER}, 2},
        {"minimum above maximum", "003 (Blob)", "Width", "1", "11", "-3", {IDS_GRAPH_RANGE_ORDER}, 2},
        {"maximum not checked", "003 (Blob)", "Width", "1", "10", nullptr, {}, 3},
        {"minimum below maximum", "003 (Blob)", "Width", "1", "9.5", "10", {}, 3},
        {"range checked first, then the duplicate", "005 (Edge)", "Pos", "0", "5", "5", {IDS_GRAPH_RANGE_ORDER}, 2},
    };
    for (const Case& c : cases) {
        // The host gathers messages over all runs of a test, so they are cleared for each case.
        // The rows need no clearing: each case ends with Cancel, and the next dialog starts again
        // from the owner's two rows.
        host_.ClearMessages();
        Run([&](G& d) {
            Entry(d, c.module, c.item, c.model);
            Range(d, c.minimum, c.maximum);
            d.OnBnClickedAdd();
            EXPECT_EQ(host_.MessageIds(), c.messages) << c.what;
            EXPECT_EQ(List(d)->topLevelItemCount(), c.rows) << c.what;
            if (c.rows == 3) {
                EXPECT_EQ(Row(List(d), 2)[G::COL_MIN], QString::fromUtf8(c.minimum)) << c.what;
            }
            d.EndDialog(IDCANCEL);
        });
    }
}

TEST_F(GraphSetting, AfterADeleteTheKeysFollowTheRowsSoAChangeOfTheFormerThirdRowIsTaken)
{
    Run([&](G& d) {
        Entry(d, "003 (Blob)", "Width", "1");
        d.OnBnClickedAdd();
        ASSERT_EQ(List(d)->topLevelItemCount(), 3);
        SelectRow(d, 0);
        EXPECT_TRUE(d.GetDlgItem(G::IDC_DELETE)->isEnabled());
        d.OnCommand(G::IDC_DELETE);
        ASSERT_EQ(List(d)->topLevelItemCount(), 2);
        // The keys hold row numbers. Before the delete they were Area 0, Pos 1 and Width 2;
        // removing row 0 must move the others up to 0 and 1. Were Width still held as 2, a change
        // of row 1 would look like a duplicate of another row and be refused.
        EXPECT_EQ(d.Keys().at("003 (Blob)_Width_1"), 1);
        EXPECT_EQ(d.Keys().at("005 (Edge)_Pos_0"), 0);
        EXPECT_EQ(d.Keys().count("003 (Blob)_Area_"), 0u);

        SelectRow(d, 1);
        // The selection put the row's texts into the choices.
        EXPECT_EQ(Combo(d, G::IDC_MODULE)->currentText(), QStringLiteral("003 (Blob)"));
        EXPECT_EQ(Combo(d, G::IDC_ITEM)->currentText(), QStringLiteral("Width"));
        EXPECT_EQ(Combo(d, G::IDC_MODEL)->currentText(), QStringLiteral("1"));
        EXPECT_FALSE(d.IsDlgButtonChecked(G::IDC_MIN_CHECK));
        EXPECT_TRUE(d.GetDlgItem(G::IDC_CHANGE)->isEnabled());
        host_.QueueColor(RGB(0x12, 0x34, 0x56));
        d.OnCommand(G::IDC_COLOR);
        // The item is unchanged, so its key is found, but at the row being changed, and that does
        // not count as a duplicate.
        d.OnCommand(G::IDC_CHANGE);
        EXPECT_TRUE(host_.Messages().empty());
        // A COLORREF has red in its low byte, so red 0x12, green 0x34 and blue 0x56 make 0x563412,
        // stored as the decimal text 5649426.
        EXPECT_EQ(List(d)->topLevelItem(1)->text(G::COL_COLOR), QString::number(0x563412));

        // Changing it into the other row's item is refused.
        Entry(d, "005 (Edge)", "Pos", "0");
        d.OnBnClickedChange();
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_GRAPH_ITEM_EXISTS});
        // A refused change leaves the row as it was, although the choices already show the other
        // item.
        EXPECT_EQ(List(d)->topLevelItem(1)->text(G::COL_ITEM), QStringLiteral("Width"));
        // Into a new item: the row's key moves with it.
        Entry(d, "003 (Blob)", "Area", "");
        d.OnBnClickedChange();
        EXPECT_EQ(d.Keys().count("003 (Blob)_Width_1"), 0u);
        EXPECT_EQ(d.Keys().at("003 (Blob)_Area_"), 1);
        d.EndDialog(IDCANCEL);
    });
}

// An item of type 4 whose model 10 is listed before its model 1: a row of either shows its own
// model, and Change keeps it.
TEST_F(GraphSetting, ARowShowsItsOwnModelThoughAnotherBeginsWithIt)
{
    // The order is what makes the case: a search for the first entry that begins with "1" would
    // stop at "10", and Change would then write the wrong model into the row.
    items_.AddItem(Def(4, 7, "Gap", "Len", "10"));
    items_.AddItem(Def(4, 7, "Gap", "Len", "1"));
    AddOwnerRow({"3", "007 (Gap)", "Len", "1", "", "", "", "255"});
    AddOwnerRow({"4", "007 (Gap)", "Len", "10", "", "", "", "255"});
    Run([&](G& d) {
        ASSERT_EQ(List(d)->topLevelItemCount(), 4);
        // The owner had two rows already, so the added ones are rows 2 and 3. The dialog is run
        // for type 4, without which module 7 would not be among its choices.
        for (const auto& [row, model] : {std::pair{2, "1"}, std::pair{3, "10"}}) {
            SCOPED_TRACE(model);
            SelectRow(d, row);
            EXPECT_EQ(Entries(d, G::IDC_MODEL), (QStringList{"10", "1"}));
            EXPECT_EQ(Combo(d, G::IDC_MODEL)->currentText(), QString::fromUtf8(model));
            host_.QueueColor(RGB(0x12, 0x34, 0x56));
            d.OnCommand(G::IDC_COLOR);
            d.OnCommand(G::IDC_CHANGE);
            EXPECT_TRUE(host_.Messages().empty());
            EXPECT_EQ(List(d)->topLevelItem(row)->text(G::COL_MODEL), QString::fromUtf8(model));
            // Choosing a colour and pressing Change must leave the key at its row, for the model 1
            // as well as for 10.
            EXPECT_EQ(d.Keys().at(std::string("007 (Gap)_Len_") + model), row);
        }
        d.EndDialog(IDCANCEL);
    }, 4);
}

TEST_F(GraphSetting, ARowsRangeAndColourComeBackWhenItIsSelected)
{
    Run([&](G& d) {
        SelectRow(d, 0);
        EXPECT_TRUE(d.IsDlgButtonChecked(G::IDC_MIN_CHECK));
        EXPECT_EQ(d.GetDlgItemText(G::IDC_MIN_EDIT), QStringLiteral("0.5"));
        EXPECT_EQ(d.GetDlgItemText(G::IDC_MAX_EDIT), QStringLiteral("9.5"));
        // The row is for Area, which has no models, so selecting it disables the model box just as
        // choosing Area by hand does.
        EXPECT_FALSE(d.GetDlgItem(G::IDC_MODEL)->isEnabled());
        EXPECT_EQ(d.CurrentColor(), 255u);
        SelectRow(d, 1);
        // The second row has empty limit cells. They must clear the boxes that the first row set,
        // or its range would pass to the next row changed.
        EXPECT_FALSE(d.IsDlgButtonChecked(G::IDC_MIN_CHECK));
        EXPECT_FALSE(d.GetDlgItem(G::IDC_MIN_EDIT)->isEnabled());
        EXPECT_EQ(d.CurrentColor(), RGB(0, 255, 0));
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(GraphSetting, TheChosenColourIsKeptAsItsNumberAndPaintedRedInTheLowByte)
{
    Run([&](G& d) {
        // An empty answer stands for a chooser closed by Cancel.
        host_.QueueColor(std::nullopt);
        d.OnBnClickedColor();
        EXPECT_EQ(d.CurrentColor(), RGB(0, 255, 0)) << "cancelled: unchanged";
        host_.QueueColor(RGB(255, 0, 0));
        d.OnBnClickedColor();
        ASSERT_EQ(host_.ColorRequests().size(), 2u);
        // The chooser opens on the current colour, which after the cancelled first try is still
        // green.
        EXPECT_EQ(host_.ColorRequests()[1].initial, RGB(0, 255, 0));
        EXPECT_EQ(d.CurrentColor(), 255u);
        // The swatch is drawn into an image and its middle pixel read, away from the border. This
        // catches swapped bytes: 255 read with red in the high byte would come out blue.
        const QImage swatch = d.GetDlgItem(G::IDC_SWATCH)->grab().toImage();
        EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(255, 0, 0));

        Entry(d, "003 (Blob)", "Width", "2");
        d.OnBnClickedAdd();
        EXPECT_EQ(List(d)->topLevelItem(2)->text(G::COL_COLOR), QStringLiteral("255"));
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(GraphSetting, OkWritesTheRowsCheckedNumberedAndThePictureSettings)
{
    // Neither the count 5 nor the unit 7 is among the choices. The count box then shows no choice,
    // and OK writes 0 for it unless one is made; the unit falls back to the first entry.
    pictures_ = {5, 7, 0, 0, 1};
    EXPECT_EQ(Run([&](G& d) {
                  EXPECT_EQ(Combo(d, G::IDC_PICTURE_COUNT)->currentIndex(), -1) << "5 is none of the counts";
                  EXPECT_EQ(Combo(d, G::IDC_DISPLAY_UNIT)->currentIndex(), 0) << "7 is none of the units";
                  Entry(d, "003 (Blob)", "Width", "1");
                  Range(d, "-5", "5");
                  d.OnBnClickedAdd();
                  d.CheckDlgButton(G::IDC_SHOW_OK, true);
                  d.CheckDlgButton(G::IDC_SHOW_ER, false);
                  Combo(d, G::IDC_DISPLAY_UNIT)->setCurrentIndex(2);
                  d.OnCommand(IDOK);
              }),
              IDOK);
    ASSERT_EQ(owner_.topLevelItemCount(), 3);
    // OK numbers the rows afresh from 1 and checks each of them, including the two the fixture
    // added without a check mark.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(owner_.topLevelItem(row)->text(0), QString::number(row + 1));
        EXPECT_EQ(owner_.topLevelItem(row)->checkState(0), Qt::Checked);
    }
    // The limits are written as they were typed, and the colour is the green a new row starts
    // with.
    EXPECT_EQ(Row(&owner_, 2), (QStringList{"3", "003 (Blob)", "Width", "1", "-5", "5", "", "65280"}));
    EXPECT_EQ(Row(&owner_, 0), (QStringList{"1", "003 (Blob)", "Area", "", "0.5", "9.5", "", "255"}));
    EXPECT_EQ(pictures_.pictureCount, 0);
    EXPECT_EQ(pictures_.displayUnit, 2);
    EXPECT_EQ(pictures_.showOk, 1);
    EXPECT_EQ(pictures_.showNg, 0);
    EXPECT_EQ(pictures_.showEr, 0);
}

TEST(ColorList, PaintsTheCellBeforeTheColourColumnInTheRowsColour)
{
    QTreeWidget list;
    list.setColumnCount(3);
    // Fixed widths let the test know where to look: column 1 begins at 60 and is 40 wide, so x =
    // 80 is its middle.
    list.setColumnWidth(0, 60);
    list.setColumnWidth(1, 40);
    list.resize(200, 120);
    // 255 is 0x0000FF, red in the low byte; 16711680 is 0xFF0000, blue in the high byte. The last
    // row has no number and must stay unpainted.
    for (const char* number : {"255", "16711680", ""}) {
        auto* row = new QTreeWidgetItem(&list);
        row->setText(0, QStringLiteral("item"));
        row->setText(2, QString::fromLatin1(number));
    }
    auto* colours = new CColorListCtrl(&list);
    EXPECT_EQ(colours->ColorColumn(), -1);
    const auto cellColour = [&](int row) {
        const QRect cell = list.visualItemRect(list.topLevelItem(row));
        const QImage shown = list.viewport()->grab().toImage();
        return shown.pixelColor(60 + 20, cell.center().y());
    };
    list.show();
    // Taken while no colour column is set, this is the list's plain background, against which the
    // unpainted cells are compared later.
    const QColor before = cellColour(0);
    colours->SetColorColumn(2);
    EXPECT_EQ(cellColour(0), QColor(255, 0, 0)) << "255 is red";
    EXPECT_EQ(cellColour(1), QColor(0, 0, 255)) << "16,711,680 is blue";
    EXPECT_EQ(cellColour(2), before) << "no number, no colour";
    // Column 0 has no cell before it to paint, so setting it turns the painting off again.
    colours->SetColorColumn(0);
    EXPECT_EQ(cellColour(0), before) << "a colour column of 0 paints nothing";
}

// The colour a list paints in the row's cell of the column, scrolled into view.
QColor PaintedColour(QTreeWidget& list, int row, int column)
{
    const QModelIndex cell = list.model()->index(row, column);
    // The scrolling comes first because visualRect gives the cell's place in the viewport as it
    // stands now, and the grabbed image shows no more than that viewport.
    list.scrollTo(cell);
    const QRect rect = list.visualRect(cell);
    return list.viewport()->grab().toImage().pixelColor(rect.center());
}

// Starts the whole program on a prepared display folder, so that the graph setting dialog is
// opened from the main dialog and its result is seen in the main item list.
class MainItemList : public GleanorTest {
protected:
    MainItemList()
    {
        // EXPECT is used because gtest's fatal assertions cannot stand in a constructor.
        EXPECT_TRUE(app_->BindNewestLibrary());
        WriteLinkSettings();
        WriteDisplaySettingsFolder(program_.Path() + "fileformat/");
        // The name gives station 1 and type 2, the pair the display settings name first. Each line
        // begins with module, item, model and colour number. Width of module 3 is left out, so the
        // main list opens with two rows although the type defines three items, and a test can
        // still add it.
        EXPECT_TRUE(WriteWholeFile(program_.Path() + "fileformat/001_0002_itemsettng.ini",
                                   "2_Area_-1_255_NoData_NoData_TRUE\r\r\n"
                                   "3_Count_-1_65280_NoData_NoData_TRUE\r\r\n"));
    }
};

TEST_F(MainItemList, ItemSetOkShowsEveryRowsColourInTheMainListAtOnce)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        auto* list = dialog.Item<QTreeWidget>(IDC_ITEM_LIST);
        ASSERT_EQ(list->topLevelItemCount(), 2);
        constexpr int kCell = CGraphSettingDlg::OWNER_COLOR_CELL;
        EXPECT_EQ(PaintedColour(*list, 0, kCell), QColor(255, 0, 0)) << "read from the file: 255 is red";
        EXPECT_EQ(PaintedColour(*list, 1, kCell), QColor(0, 255, 0));

        // The user deletes the first row and adds two in colours of their own.
        host_.QueueColor(RGB(0, 0, 255));
        host_.QueueColor(RGB(255, 255, 0));
        // Queued before the click on Item Set, because that click does not return until the dialog
        // it opens has closed.
        host_.QueueModal([](CDialog& d) {
            auto* rows = d.Item<QTreeWidget>(CGraphSettingDlg::IDC_LIST);
            rows->setCurrentItem(rows->topLevelItem(0));
            // Deleting the Area row also frees its key, so Area can be added again further down
            // without being refused as a duplicate.
            d.Item<QPushButton>(CGraphSettingDlg::IDC_DELETE)->click();
            GleanorTest::Choose(d, CGraphSettingDlg::IDC_MODULE, QStringLiteral("003 (Blob)"));
            GleanorTest::Choose(d, CGraphSettingDlg::IDC_ITEM, QStringLiteral("Width"));
            // A model may be a letter as well as a number; this one is from the Width line of
            // sta001/0002.inf.
            GleanorTest::Choose(d, CGraphSettingDlg::IDC_MODEL, QStringLiteral("W"));
            d.Item<QPushButton>(CGraphSettingDlg::IDC_COLOR)->click();
            d.Item<QPushButton>(CGraphSettingDlg::IDC_ADD)->click();
            GleanorTest::Choose(d, CGraphSettingDlg::IDC_MODULE, QStringLiteral("002 (Area)"));
            GleanorTest::Choose(d, CGraphSettingDlg::IDC_ITEM, QStringLiteral("Area"));
            d.Item<QPushButton>(CGraphSettingDlg::IDC_COLOR)->click();
            d.Item<QPushButton>(CGraphSettingDlg::IDC_ADD)->click();
            ASSERT_EQ(rows->topLevelItemCount(), 3);
            d.Item<QPushButton>(IDOK)->click();
        });
        ASSERT_TRUE(dialog.GetDlgItem(IDC_ITEM_SET)->isEnabled());
        dialog.Item<QPushButton>(IDC_ITEM_SET)->click();
        ASSERT_EQ(host_.ModalDialogs().back(), CGraphSettingDlg::IDD);
        ASSERT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(list->topLevelItem(1)->text(CGraphSettingDlg::OWNER_COLOR), QString::number(RGB(0, 0, 255)));
        // Deleting Area moved Count up to row 0 with its green; blue Width and yellow Area follow
        // in the order they were added. Each colour must have moved with its row and not stayed at
        // the old position.
        EXPECT_EQ(PaintedColour(*list, 0, kCell), QColor(0, 255, 0));
        EXPECT_EQ(PaintedColour(*list, 1, kCell), QColor(0, 0, 255));
        EXPECT_EQ(PaintedColour(*list, 2, kCell), QColor(255, 255, 0));
        dialog.EndDialog(IDOK);
    }));
}

// Item Set's picture settings go into harvmon.ini whole or not at all: a file that cannot be
// written is told with the folder that refused it and left as it was byte for byte; the same OK afterwards
// writes every key.
TEST_F(MainItemList, ItemSetOkThatCannotWriteHarvmonIniIsToldAndLeavesItAsItWas)
{
    const std::string path = program_.Path() + HARVMON_INI_NAME;
    const std::string before = "[HarvMon]\r\nharvmon_opt_set_imagecount=4\r\nharvmon_opt_chk_imageok=1\r\n"
                               "harvmon_opt_chk_imageng=1\r\nharvmon_opt_chk_imageer=1\r\nharvmon_opt_set_displaynum=0\r\n";
    ASSERT_TRUE(WriteWholeFile(path, before));
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        // Nine pictures, NG ones only, the second display unit.
        const auto choose = [](CDialog& d) {
            // Entry 2 of the count box is nine pictures, and entry 1 of the unit box is the second
            // unit. The NG box is not touched, so it keeps the 1 that the file holds.
            d.Item<QComboBox>(CGraphSettingDlg::IDC_PICTURE_COUNT)->setCurrentIndex(2);
            d.Item<QComboBox>(CGraphSettingDlg::IDC_DISPLAY_UNIT)->setCurrentIndex(1);
            d.CheckDlgButton(CGraphSettingDlg::IDC_SHOW_OK, false);
            d.CheckDlgButton(CGraphSettingDlg::IDC_SHOW_ER, false);
        };
        // Optional, so that the folder can be locked inside the dialog's script and unlocked once
        // the click has returned.
        std::optional<ReadOnlyFolder> readOnly;
        host_.QueueModal([&](CDialog& d) {
            choose(d);
            // The program folder as a user without write access to it meets it, from the OK on
            // (the dialog's owner writes on this thread once it has closed).
            readOnly.emplace(program_.Path());
            // Checked before OK: if the folder still took new files, the write would succeed and
            // the test would not meet the failure it is about.
            ASSERT_TRUE(readOnly->RefusesNewFile());
            d.Item<QPushButton>(IDOK)->click();
        });
        dialog.Item<QPushButton>(IDC_ITEM_SET)->click();
        // The folder must take files again before the second OK, which is expected to write.
        readOnly.reset();
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OPT_SETTINGS_NOT_WRITTEN});
        EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("Graph Setting"));
        // Only the end of the message is compared, the part that names the folder and the system's
        // reason.
        EXPECT_TRUE(host_.Messages()[0].text.endsWith(
            QString::fromStdString("\ncannot make a file in folder " + program_.Path() + ": Permission denied")))
            << host_.Messages()[0].text.toStdString();
        std::string after;
        ASSERT_TRUE(ReadWholeFile(path, after));
        EXPECT_EQ(after, before);
        // The main dialog takes over the new picture count even though the file kept its 4.
        EXPECT_EQ(dialog.PictureDisplay().count, 9) << "shown all the same";

        // Without this the first run's message would still be listed and the check for none would
        // fail.
        host_.ClearMessages();
        host_.QueueModal([&](CDialog& d) {
            choose(d);
            d.Item<QPushButton>(IDOK)->click();
        });
        dialog.Item<QPushButton>(IDC_ITEM_SET)->click();
        EXPECT_TRUE(host_.Messages().empty());
        // The values are read back through a new ini object, so they come from the file and not
        // from what the dialog holds.
        CHarvMonIni ini;
        ASSERT_TRUE(ini.SetFileName(HARVMON_INI_NAME));
        EXPECT_EQ(ini.GetValue(HARVMON_SET_IMAGECOUNT), 9);
        EXPECT_EQ(ini.GetValue(HARVMON_CHK_IMAGEOK), 0);
        EXPECT_EQ(ini.GetValue(HARVMON_CHK_IMAGENG), 1);
        EXPECT_EQ(ini.GetValue(HARVMON_CHK_IMAGEER), 0);
        EXPECT_EQ(ini.GetValue(HARVMON_SET_DISPLAYNUM), 1);
        dialog.EndDialog(IDOK);
    }));
}

// A column definition may ask for any number of digits; the prefilled limits hold them to what a
// value's text shows.
TEST(GraphSettingRange, AHugeColumnDefinitionGivesLimitsHeldToTheirBound)
{
    const std::string nines(64, '9');
    // Each side of the point is held to 64 nines by itself: a huge digit count leaves the two
    // decimals alone, and a huge decimal count leaves the nine digits alone. An unsigned minimum
    // is 0.0 whatever the counts are.
    EXPECT_EQ(G::MakeRangeLimit(999999999, 2, true, false), "-" + nines + ".99");
    EXPECT_EQ(G::MakeRangeLimit(9, 1000000000, false, true), "999999999." + nines);
    EXPECT_EQ(G::MakeRangeLimit(1000000000, 1000000000, false, false), "0.0");
}

// The display bounds are numbers the graphs read: a minus, digits and one decimal point, as the
// prefilled limits are. Other keys are not taken; a text that came in otherwise (half typed,
// or a row of the settings files) is refused when the row is added or changed.
TEST_F(GraphSetting, TheRangeEditsTakeNumbersAlone)
{
    Run([&](G& d) {
        Entry(d, "003 (Blob)", "Width", "2");
        for (const int check : {G::IDC_MIN_CHECK, G::IDC_MAX_CHECK}) {
            d.CheckDlgButton(check, true);
            // CheckDlgButton only sets the box; the command is what a click would send, and it
            // enables the edit, which must be enabled to take the keys typed below.
            d.OnCommand(check);
        }
        auto* minimum = d.Item<QLineEdit>(G::IDC_MIN_EDIT);
        ASSERT_TRUE(minimum->isEnabled());
        // Keys arrive one at a time, and a refused one leaves the text as it is while the next is
        // still tried. So "1.2.3" loses its second point and becomes 1.23, "1e3" loses its letter
        // and becomes 13, and a minus is taken only at the front.
        const std::pair<const char*, const char*> typed[] = {
            {"abc", ""}, {"5x", "5"}, {"-1.5", "-1.5"}, {"1.2.3", "1.23"}, {"--2", "-2"}, {"3-", "3"}, {"1e3", "13"},
        };
        for (const auto& [keys, shown] : typed) {
            minimum->clear();
            QTest::keyClicks(minimum, QString::fromLatin1(keys));
            EXPECT_EQ(minimum->text(), QString::fromLatin1(shown)) << keys;
        }

        // A sign or a point without digits, an exponent and a leading blank are all refused. Each
        // text is tried on both sides with a good number opposite, and Width 2 is not in the list
        // yet, so the message can come from nothing but the bad text.
        for (const char* refused : {"abc", "5x", "-", ".", "1e3", " 5"}) {
            for (const bool asMinimum : {true, false}) {
                SCOPED_TRACE(refused);
                host_.ClearMessages();
                if (asMinimum)
                    Range(d, refused, "9");
                else
                    Range(d, "1", refused);
                d.OnCommand(G::IDC_ADD);
                EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_GRAPH_RANGE_NOT_NUMBER});
                EXPECT_EQ(List(d)->topLevelItemCount(), 2) << "nothing added";
            }
        }
        SelectRow(d, 0);
        // Set after the row is selected, since the selection fills the edits with the row's own
        // 0.5 and 9.5.
        Range(d, "0.5", "9.5x");
        host_.ClearMessages();
        d.OnCommand(G::IDC_CHANGE);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_GRAPH_RANGE_NOT_NUMBER});
        EXPECT_EQ(Row(List(d), 0)[G::COL_MAX], QStringLiteral("9.5")) << "the row as it was";

        List(d)->clearSelection();
        Entry(d, "003 (Blob)", "Width", "2");
        // A number may begin with its point, as the prefilled limits of an item without digits
        // before the point do. It reaches the owner as ".5", just as it was entered.
        Range(d, "-1.5", ".5");
        host_.ClearMessages();
        d.OnCommand(G::IDC_ADD);
        EXPECT_TRUE(host_.Messages().empty());
        ASSERT_EQ(List(d)->topLevelItemCount(), 3);
        d.OnCommand(IDOK);
    });
    ASSERT_EQ(owner_.topLevelItemCount(), 3);
    EXPECT_EQ(owner_.topLevelItem(2)->text(G::OWNER_MIN), QStringLiteral("-1.5"));
    EXPECT_EQ(owner_.topLevelItem(2)->text(G::OWNER_MAX), QStringLiteral(".5"));
}

} // namespace
