// The main dialog's display: the pane grids, the pages of the histogram tab, the panes filled
// from records built here, the trend of the newest records, the selected item's numbers and
// the item list's check marks.
#include <cstring>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "harvmon/app/display_settings_view.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/graph_setting_dlg.h"
#include "harvmon/harvmon_ini.h"
#include "harvmon/app/view_histgram.h"
#include "harvmon/app/view_picture.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "ui/tab_control.h"

namespace {

// Expected sizes follow from the area less its 6-pixel gaps: two columns are (630 - 6) / 2 = 312
// wide, two rows (502 - 6) / 2 = 248 high. Cells are compared by size, left and top, so a grid
// that is right in size but shifted still fails.
TEST(PaneGrid, EachCountHasItsGridAndOthersNone)
{
    // The area starts away from (0, 0), so cells that leave out its origin are caught.
    const QRect area(10, 84, 630, 502);
    struct Case {
        int count;
        int columns;
        int rows;
        QSize pane;
        int rowStep; // pane height + gap
        int shift;   // top moved down by
    };
    // Grids of 6 and 12 have more columns than rows. Their pane height is that of a square grid,
    // (502 - 12) / 3 = 163 and (502 - 18) / 4 = 121, and the height left over is spread around the
    // rows. For 6 this gives 43 pixels above the first row and 87 between the two, by integer
    // division.
    const Case cases[] = {
        {1, 1, 1, {630, 502}, 508, 0},
        {2, 1, 2, {630, 248}, 254, 0},
        {4, 2, 2, {312, 248}, 254, 0},
        {6, 3, 2, {206, 163}, 163 + (163 + 12) / 2, (163 + 12) / 4},
        {9, 3, 3, {206, 163}, 169, 0},
        {12, 4, 3, {153, 121}, 121 + (121 + 18) / 3, (121 + 18) / 6},
        {16, 4, 4, {153, 121}, 127, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const std::vector<QRect> cells = CGleanorDlg::PaneCells(c.count, area);
        ASSERT_EQ(cells.size(), static_cast<size_t>(c.columns * c.rows));
        for (int r = 0; r < c.rows; ++r) {
            for (int col = 0; col < c.columns; ++col) {
                // Cells run row by row from the top left: with six panes, cell 3 is the first one
                // of the second row.
                const QRect& cell = cells[static_cast<size_t>(r * c.columns + col)];
                EXPECT_EQ(cell.size(), c.pane);
                // Columns keep the plain gap of 6 in every grid; the wider spacing of 6 and 12
                // applies to rows alone.
                EXPECT_EQ(cell.left(), area.left() + (c.pane.width() + 6) * col);
                EXPECT_EQ(cell.top(), area.top() + c.shift + c.rowStep * r);
            }
        }
    }
    // A count without a grid is not rounded up here, so a caller with three items has to ask for
    // four cells itself.
    for (const int count : {0, 3, 5, 8, 17, -1})
        EXPECT_TRUE(CGleanorDlg::PaneCells(count, area).empty()) << count;
    // Areas too small for their grid give no panes.
    EXPECT_TRUE(CGleanorDlg::PaneCells(16, QRect(0, 0, 18, 400)).empty());
    // The gap alone uses up the height: (6 - 6) / 2 leaves rows of 0 pixels. In the case above,
    // three gaps of 6 use up the width of 18 in the same way.
    EXPECT_TRUE(CGleanorDlg::PaneCells(2, QRect(0, 0, 400, 6)).empty());
    EXPECT_TRUE(CGleanorDlg::PaneCells(1, QRect(0, 0, 0, 0)).empty());
}

// Station 1, type 2: Area (module 2, 4 bytes, 8:3), Width with label W (module 3, 2 bytes,
// 5:0) and Count (module 3, 1 byte, 3:0); the data of a record is 23 bytes.
std::string RecordData(uint32_t area, uint16_t width, uint8_t count)
{
    // Bytes outside the three items stay zero, so records differ only in the values passed in.
    std::string data(23, '\0');
    // The items take bytes 8 to 11, 20 to 21 and 22, the last one ending exactly at the record's
    // 23 bytes. These offsets have to agree with the layout the application reads records by, or
    // the tests would see other values.
    std::memcpy(&data[8], &area, 4);
    std::memcpy(&data[20], &width, 2);
    data[22] = static_cast<char>(count);
    return data;
}

// Fixture for tests that run the main dialog on station 1, type 2. The constructor puts the
// settings files in place, the test body then opens the dialog with RunProgram, and AddRecord
// feeds the statistics directly, so a test calls RefreshDisplay to see the new records in the
// panes.
class DisplayPanes : public GleanorTest {
protected:
    // The files must exist before RunProgram opens the dialog, which takes its item rows from
    // them. Failures are reported with EXPECT because the ASSERT macros cannot be used in a
    // constructor.
    DisplayPanes()
    {
        EXPECT_TRUE(app_->BindNewestLibrary());
        WriteLinkSettings();
        WriteDisplaySettingsFolder(program_.Path() + "fileformat/");
        // The line order is the row order of the item list, and so the badge order: Area 1, Count
        // 2, Width 3, unlike the byte order in the record. The second-last numbers such as 255
        // become the pane colours, -1 stands where an item has no label, and the final TRUE or
        // FALSE is the check mark, so Width starts unchecked.
        EXPECT_TRUE(WriteWholeFile(program_.Path() + "fileformat/001_0002_itemsettng.ini",
                                   "2_Area_-1_255_NoData_NoData_TRUE\r\r\n"
                                   "3_Count_-1_65280_NoData_NoData_TRUE\r\r\n"
                                   "3_Width_W_16711680_NoData_NoData_FALSE\r\r\n"));
    }

    // A record of the shown key as the writer hands it over in graph priority.
    void AddRecord(uint32_t area, uint16_t width, uint8_t count, const char* judgement = "OK")
    {
        const std::string data = RecordData(area, width, count);
        // The judgement written here comes back as the judgement of the record's trend point.
        const std::string info = std::string("objtype = 0002\r\njudgement = ") + judgement + "\r\nday = 2026/12/12\r\n";
        ImageList images;
        ResultRecord record;
        // The record only points into data, images and info, so these locals have to live until
        // AddRecord below has returned.
        record.data = data.data();
        record.dataLength = static_cast<uint32_t>(data.size());
        record.images = &images;
        record.imageInfo = info.data();
        record.imageInfoLength = static_cast<uint32_t>(info.size());
        record.name = "image.inf";
        // Mode and tab are read at the moment of the call, which is why tests switch both before
        // they add records.
        app_->Statistics().AddRecord(true, record, StatisticsView{app_->displayMode, app_->graphTab});
    }

    static QString Text(const CDialog& dialog, int id) { return dialog.GetDlgItemText(id); }
    // Counts with isVisibleTo, which tells whether a pane would show once the dialog does;
    // isVisible would also depend on the dialog itself being on screen.
    static int VisiblePanes(const CGleanorDlg& dialog)
    {
        int visible = 0;
        for (int i = 0; i < CGleanorDlg::kGraphPanes; ++i)
            visible += dialog.GraphPane(i).isVisibleTo(&const_cast<CGleanorDlg&>(dialog));
        return visible;
    }
    // Appends checked copies of the Area item to the list. The tests call LayoutPanes afterwards
    // to bring the pages in line with the new row count.
    void AddRows(CGleanorDlg& dialog, int rows)
    {
        for (int i = 0; i < rows; ++i)
            dialog.View().AddItemRow({"2", "Area", "", "255", "", "", true});
    }
};

// The dialog is constructed but never run. Both calls must still be harmless then: RefreshDisplay
// reports success and LayoutPanes creates no picture panes.
TEST_F(DisplayPanes, ADialogNotYetInitialisedHasNoPanesToRefresh)
{
    CGleanorDlg dialog(*app_);
    EXPECT_TRUE(dialog.RefreshDisplay(-1, 1));
    dialog.LayoutPanes(GRAPH_TAB_PICTURE);
    EXPECT_TRUE(dialog.PicturePanes().empty());
}

// Three items have no grid of their own and use the one of four, which is also the most a page
// takes here.
TEST_F(DisplayPanes, ThreeItemsGiveFourPanesOnOnePageAndFiveGiveTwoPages)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        ASSERT_EQ(dialog.ShownType(), 2);
        EXPECT_EQ(dialog.GetTabArea(), dialog.ItemRect(IDC_PANE_TOP_LEFT).united(dialog.ItemRect(IDC_PANE_BOTTOM_RIGHT)));
        EXPECT_EQ(Text(dialog, IDC_PANE_COUNT), QStringLiteral("1 / 1"));
        EXPECT_EQ(VisiblePanes(dialog), 3);
        // The grid has four cells for three items; the fourth pane is placed in its cell even
        // though only three panes show.
        EXPECT_EQ(dialog.GraphPane(3).geometry(), dialog.ItemRect(IDC_PANE_BOTTOM_RIGHT));
        EXPECT_FALSE(dialog.GetDlgItem(IDC_PREVIOUS_PAGE)->isEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(IDC_NEXT_PAGE)->isEnabled());

        // Three rows from the settings file and two more make five items, at four a page two
        // pages.
        AddRows(dialog, 2);
        dialog.LayoutPanes(GRAPH_TAB_HISTOGRAM);
        EXPECT_EQ(Text(dialog, IDC_PANE_COUNT), QStringLiteral("1 / 2"));
        EXPECT_EQ(VisiblePanes(dialog), 4);
        EXPECT_TRUE(dialog.GetDlgItem(IDC_NEXT_PAGE)->isEnabled());
        dialog.OnCommand(IDC_NEXT_PAGE);
        EXPECT_EQ(dialog.Page(), 2);
        EXPECT_EQ(Text(dialog, IDC_PANE_COUNT), QStringLiteral("2 / 2"));
        // Panes are reused from page to page: page 2 holds only item 5, in pane 0.
        EXPECT_EQ(VisiblePanes(dialog), 1);
        EXPECT_TRUE(dialog.GetDlgItem(IDC_PREVIOUS_PAGE)->isEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(IDC_NEXT_PAGE)->isEnabled());
        // The second page's pane shows the fifth item.
        EXPECT_EQ(dialog.GraphPane(0).badge, 5);
        dialog.OnCommand(IDC_PREVIOUS_PAGE);
        EXPECT_EQ(Text(dialog, IDC_PANE_COUNT), QStringLiteral("1 / 2"));
        // A page command beyond the pages (the arrow is disabled) stays on them.
        dialog.OnCommand(IDC_PREVIOUS_PAGE);
        EXPECT_EQ(dialog.Page(), 1);

        // One row: one pane over the whole area; the trend tab: one pane and no page text.
        dialog.Item<QTreeWidget>(IDC_ITEM_LIST)->clear();
        AddRows(dialog, 1);
        dialog.LayoutPanes(GRAPH_TAB_HISTOGRAM);
        EXPECT_EQ(dialog.GraphPane(0).geometry(), dialog.GetTabArea());
        EXPECT_EQ(VisiblePanes(dialog), 1);
        // Changing the tab is enough to lay out the panes again; no LayoutPanes call is needed.
        dialog.Item<CTabControl>(IDC_GRAPH_TAB)->setCurrentIndex(GRAPH_TAB_TREND);
        EXPECT_EQ(Text(dialog, IDC_PANE_COUNT), QString());
        EXPECT_EQ(VisiblePanes(dialog), 1);
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(DisplayPanes, HistogramPanesCountTheValuesOfTheirItems)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        dialog.SwitchDisplayMode(COLLECT_GRAPH);
        // Area 1 to 10 (each i), Count: three 7s and seven 9s.
        for (uint32_t i = 1; i <= 10; ++i)
            AddRecord(i, 100, i <= 3 ? 7 : 9);
        EXPECT_TRUE(dialog.RefreshDisplay(-1));
        CViewHistgram& area = dialog.GraphPane(0);
        CViewHistgram& count = dialog.GraphPane(1);
        EXPECT_EQ(area.badge, 1);
        EXPECT_EQ(area.colour, 255u);
        EXPECT_EQ(area.Values().size(), 10u);
        EXPECT_EQ(area.formatWidth, 8);
        EXPECT_EQ(area.formatDecimals, 3);
        EXPECT_EQ(count.badge, 2);
        // The panes paint what they hold: the bars count every value, each where it lies.
        static_cast<void>(count.grab());
        int total = 0;
        int sevens = 0;
        for (const HistogramBar& bar : count.Bars()) {
            total += bar.count;
            // A bar takes values from low up to but not including high, so a value on a border
            // counts in one bar only.
            if (bar.low <= 7 && 7 < bar.high)
                sevens = bar.count;
        }
        EXPECT_EQ(total, 10);
        EXPECT_EQ(sevens, 3);
        // This 7 is a number of records, the seven 9s in the tallest bar, and not the item value
        // 7.
        EXPECT_EQ(count.Histogram().countMaximum, 7);
        static_cast<void>(area.grab());
        total = 0;
        for (const HistogramBar& bar : area.Bars())
            total += bar.count;
        EXPECT_EQ(total, 10);

        // The first row is selected: its numbers in its format (width 8, 3 decimals).
        EXPECT_EQ(Text(dialog, IDC_VALUE_MAX), QStringLiteral("  10.000"));
        EXPECT_EQ(Text(dialog, IDC_VALUE_MIN), QStringLiteral("   1.000"));
        // The average is 55 / 10 = 5.5. The deviation below divides by the number of values:
        // sqrt(82.5 / 10) = 2.872, where dividing by 9 would give 3.028.
        EXPECT_EQ(Text(dialog, IDC_VALUE_AVERAGE), QStringLiteral("   5.500"));
        EXPECT_EQ(Text(dialog, IDC_VALUE_DEVIATION), QStringLiteral("   2.872"));
        // Selecting Count shows its numbers (width 3, no decimals).
        auto* list = dialog.Item<QTreeWidget>(IDC_ITEM_LIST);
        list->setCurrentItem(list->topLevelItem(1));
        EXPECT_EQ(Text(dialog, IDC_VALUE_MAX), QStringLiteral("  9"));
        EXPECT_EQ(Text(dialog, IDC_VALUE_MIN), QStringLiteral("  7"));
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(DisplayPanes, TheTrendShowsTheNewestFiftyRecordsOfTheCheckedItems)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        dialog.Item<CTabControl>(IDC_GRAPH_TAB)->setCurrentIndex(GRAPH_TAB_TREND);
        dialog.SwitchDisplayMode(COLLECT_GRAPH);
        // Odd records are NG and even ones OK, so neighbouring points differ in judgement. Of the
        // 60 records the newest fifty have Area 60 down to 11.
        for (uint32_t i = 1; i <= 60; ++i)
            AddRecord(i, static_cast<uint16_t>(1000 + i), 5, i % 2 ? "NG" : "OK");
        dialog.RefreshDisplay(-1);
        CViewHistgram& trend = dialog.GraphPane(0);
        // An unchecked item still gets its series, with show at 0, so the series keep the order of
        // the rows.
        ASSERT_EQ(trend.series.size(), 3u);
        EXPECT_EQ(trend.key, "002_Area_-1");
        const TrendSeries& area = trend.series[0];
        ASSERT_EQ(area.points.size(), 50u);
        // Points run from newest to oldest: index 0 is record 60 (OK), index 1 is record 59 (NG).
        EXPECT_EQ(area.points.front().value, 60);
        EXPECT_EQ(area.points.back().value, 11);
        EXPECT_EQ(area.points.front().judgement, "OK");
        EXPECT_EQ(area.points[1].judgement, "NG");
        // The series label leaves out the -1 of an item without a label, while the key above keeps
        // it.
        EXPECT_EQ(area.label, "002_Area");
        EXPECT_EQ(trend.series[2].label, "003_Width_W");
        EXPECT_EQ(trend.series[2].show, 0) << "Width is unchecked";
        // Painting sets each point's position and drawn mark, so the grab has to come before they
        // are read.
        const QImage image = trend.grab().toImage();
        EXPECT_TRUE(area.points.front().drawn);
        EXPECT_EQ(image.pixelColor(area.points[0].x, area.points[0].y + 3), QColor(0, 255, 0)); // "OK"
        EXPECT_EQ(image.pixelColor(area.points[1].x, area.points[1].y + 3), QColor(255, 0, 0)); // "NG"
        // The trend's numbers are those of the newest fifty.
        EXPECT_EQ(Text(dialog, IDC_VALUE_MIN), QStringLiteral("  11.000"));
        // Selecting another row labels the trend with it.
        auto* list = dialog.Item<QTreeWidget>(IDC_ITEM_LIST);
        list->setCurrentItem(list->topLevelItem(2));
        EXPECT_EQ(trend.key, "003_Width_W");
        // Width is unchecked but its numbers are still shown when its row is selected: 1000 + 60,
        // in width 5 without decimals.
        EXPECT_EQ(Text(dialog, IDC_VALUE_MAX), QStringLiteral(" 1060"));
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(DisplayPanes, ACheckMarkReregistersTheItemsAndNoneWhileLoading)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        ASSERT_EQ(app_->Statistics().ItemDefs().size(), 3u);
        EXPECT_EQ(app_->Statistics().ItemDefs()[2].checked, 0);
        auto* list = dialog.Item<QTreeWidget>(IDC_ITEM_LIST);
        // Ticking the box in the list takes effect at once, without OK; the definitions are read
        // anew after each change.
        list->topLevelItem(2)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(app_->Statistics().ItemDefs()[2].checked, 1);
        list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(app_->Statistics().ItemDefs()[0].checked, 0);
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(DisplayPanes, ItemSetReplacesTheRowsAndPictureSettingsOnOkOnly)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        auto* list = dialog.Item<QTreeWidget>(IDC_ITEM_LIST);
        // Cancel: nothing changes.
        host_.QueueModal([](CDialog& opened) { opened.EndDialog(IDCANCEL); });
        // The command opens a modal dialog and returns only after the queued script has ended it,
        // so the script must be queued first.
        dialog.OnCommand(IDC_ITEM_SET);
        EXPECT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(dialog.PictureDisplay().count, 4);

        // While the dialog is open a check mark changes nothing; after OK every row is
        // registered again, checked, and the picture count of 6 is kept and written.
        host_.QueueModal([&](CDialog& opened) {
            list->topLevelItem(2)->setCheckState(0, Qt::Checked);
            EXPECT_EQ(app_->Statistics().ItemDefs()[2].checked, 0);
            auto* count = opened.Item<QComboBox>(CGraphSettingDlg::IDC_PICTURE_COUNT);
            ASSERT_NE(count, nullptr);
            count->setCurrentIndex(count->findText(QStringLiteral("6")));
            opened.OnCommand(IDOK);
        });
        dialog.OnCommand(IDC_ITEM_SET);
        EXPECT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(dialog.PictureDisplay().count, 6);
        ASSERT_EQ(app_->Statistics().ItemDefs().size(), 3u);
        for (const StatItemDef& def : app_->Statistics().ItemDefs())
            EXPECT_EQ(def.checked, 1) << def.name;
        // Kept through the display mode applied again, which reads the key's file back.
        std::string saved;
        ASSERT_TRUE(ReadWholeFile(program_.Path() + "fileformat/001_0002_itemsettng.ini", saved));
        // The Width line was written with FALSE by the fixture; TRUE shows that OK saved the new
        // check mark to the file.
        EXPECT_NE(saved.find("3_Width_W_16711680_NoData_NoData_TRUE"), std::string::npos);
        CHarvMonIni ini;
        ASSERT_TRUE(ini.SetFileName(HARVMON_INI_NAME));
        EXPECT_EQ(ini.GetValue(HARVMON_SET_IMAGECOUNT), 6);
        // The picture tab lays out six panes, three by two.
        dialog.Item<CTabControl>(IDC_GRAPH_TAB)->setCurrentIndex(GRAPH_TAB_PICTURE);
        ASSERT_EQ(dialog.PicturePanes().size(), 6u);
        // Pane 3 is the first of the second row, so its place also depends on the wider row
        // spacing of the six-pane grid.
        EXPECT_EQ(dialog.PicturePanes()[3]->geometry(), CGleanorDlg::PaneCells(6, dialog.GetTabArea())[3]);
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(DisplayPanes, ThePictureTabPagesThroughTheNewestPicturesAndHoldsNoneForACountOfZero)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        dialog.SwitchDisplayMode(COLLECT_GRAPH);
        for (uint32_t i = 0; i < 10; ++i) {
            const std::string data = RecordData(i, 0, 0);
            const std::string info = "judgement = NG\r\n";
            // The index in the name tells the pictures apart: i = 9 gives /p/09_M001C1.BMP. Ten
            // pictures at four a page fill three pages: 0 to 3, 4 to 7, and 8 and 9.
            ImageList images{{ResultBytes(64, static_cast<char>(i)), Format("/p/%02u_M001C1.BMP", i)}};
            ResultRecord record;
            record.data = data.data();
            record.dataLength = static_cast<uint32_t>(data.size());
            record.images = &images;
            record.imageInfo = info.data();
            record.imageInfoLength = static_cast<uint32_t>(info.size());
            record.name = "image.inf";
            app_->Statistics().AddRecord(true, record, StatisticsView{app_->displayMode, app_->graphTab});
        }
        dialog.Item<CTabControl>(IDC_GRAPH_TAB)->setCurrentIndex(GRAPH_TAB_PICTURE);
        ASSERT_EQ(dialog.PicturePanes().size(), 4u);
        // While collecting, flag 1 turns to the newest picture's page.
        dialog.RefreshDisplay(-1, 1);
        EXPECT_EQ(dialog.Page(), 3);
        EXPECT_EQ(Text(dialog, IDC_PANE_COUNT), QStringLiteral("3 / 3"));
        EXPECT_EQ(dialog.PicturePanes()[1]->Path(), "/p/09_M001C1.BMP");
        EXPECT_TRUE(dialog.PicturePanes()[1]->isVisibleTo(&dialog));
        // The last page holds two pictures, so its third pane is hidden.
        EXPECT_FALSE(dialog.PicturePanes()[2]->isVisibleTo(&dialog));
        dialog.OnCommand(IDC_PREVIOUS_PAGE);
        EXPECT_EQ(dialog.PicturePanes()[0]->Path(), "/p/04_M001C1.BMP");
        EXPECT_TRUE(dialog.PicturePanes()[3]->isVisibleTo(&dialog));
        // In replay the page stays.
        app_->displayMode = COLLECT_REPLAY;
        // The same call moved to page 3 while collecting; only the mode differs now, and page 2
        // must stay.
        dialog.RefreshDisplay(-1, 1);
        EXPECT_EQ(dialog.Page(), 2);
        app_->displayMode = COLLECT_GRAPH;

        // A picture count of 0 (the dialog's count without a choice): no panes, one page.
        host_.QueueModal([](CDialog& opened) {
            opened.Item<QComboBox>(CGraphSettingDlg::IDC_PICTURE_COUNT)->setCurrentIndex(-1);
            opened.OnCommand(IDOK);
        });
        dialog.OnCommand(IDC_ITEM_SET);
        EXPECT_EQ(dialog.PictureDisplay().count, 0);
        EXPECT_TRUE(dialog.PicturePanes().empty());
        EXPECT_TRUE(dialog.RefreshDisplay(-1, 1));
        // With no panes the page text is still 1 / 1, so a count of 0 must not be used to divide
        // the pictures into pages.
        EXPECT_EQ(Text(dialog, IDC_PANE_COUNT), QStringLiteral("1 / 1"));
        EXPECT_FALSE(dialog.GetDlgItem(IDC_NEXT_PAGE)->isEnabled());
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(DisplayPanes, KeysWithoutValuesShowZerosAndThePictureTabShowsZero)
{
    ASSERT_TRUE(RunProgram([](CGleanorDlg& dialog) {
        dialog.SwitchDisplayMode(COLLECT_GRAPH);
        // Without records, row 0 still formats its zeros as Area does, width 8 with 3 decimals.
        dialog.RefreshDisplay(0);
        EXPECT_EQ(Text(dialog, IDC_VALUE_MAX), QStringLiteral("   0.000"));
        EXPECT_EQ(Text(dialog, IDC_VALUE_DEVIATION), QStringLiteral("   0.000"));
        // Neither -1 nor 99 is a row of the list, so there is no item format to apply and a plain
        // 0 is shown.
        dialog.ShowItemStatistics(-1);
        EXPECT_EQ(Text(dialog, IDC_VALUE_MAX), QStringLiteral("0"));
        dialog.ShowItemStatistics(99);
        EXPECT_EQ(Text(dialog, IDC_VALUE_AVERAGE), QStringLiteral("0"));
        dialog.EndDialog(IDOK);
    }));
}

} // namespace
