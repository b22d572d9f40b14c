// gleanor's display fed by four simulated sensors pushing in graph priority: the histogram
// panes count the values of the records kept for the shown key, each where it lies, the
// trend shows the newest fifty, the picture tab the newest pictures a page at a time.
#include <cmath>
#include <cstring>

#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/ng_picture_dlg.h"
#include "harvmon/app/view_histgram.h"
#include "harvmon/app/view_picture.h"
#include "harvmon/app/writer_timer.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/sim_process.h"
#include "ui/tab_control.h"

namespace {

constexpr int kStations = 4;
constexpr int kEnough = 400;

class DisplayRoadTest : public GleanorTest {
protected:
    DisplayRoadTest()
    {
        EXPECT_TRUE(CreateFolders(data_.Path() + "fileformat"));
        EXPECT_TRUE(WriteWholeFile(data_.Path() + "0001.typ", "type"));
        // Module 1: Area (4 bytes) and Count (1 byte) behind the block's two words.
        EXPECT_TRUE(WriteWholeFile(data_.Path() + "fileformat/0001.inf",
                                   ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n"
                                   "1,1,Blob,-1,Area,4,10:0\r\n"
                                   "1,1,Blob,-1,Count,1,3:0\r\n"));
        const std::string folder = program_.Path() + "fileformat/";
        EXPECT_TRUE(CreateFolders(folder));
        for (int station = 1; station <= kStations; ++station)
            EXPECT_TRUE(WriteWholeFile(folder + Format("%03d_0001_itemsettng.ini", station),
                                       "1_Area_-1_255_NoData_NoData_TRUE\r\r\n"
                                       "1_Count_-1_65280_NoData_NoData_TRUE\r\r\n"));
        WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_chk_ngpic=1\r\nharvmon_opt_result_savepath=" +
                        result_.Path() + "tree\r\nharvmon_opt_set_imagecount=4\r\nharvmon_opt_chk_imageok=1\r\n"
                        "harvmon_opt_chk_imageng=1\r\nharvmon_opt_chk_imageer=1\r\n");
    }


    // The Area values of the kept records, read from their bytes: the first block's value
    // behind its two words.
    std::vector<double> KeptAreas() const
    {
        std::vector<double> values;
        for (const auto& record : app_->Statistics().RecentRecords()) {
            uint32_t area = 0;
            if (record->data.size() >= 12)
                std::memcpy(&area, record->data.data() + 8, 4);
            values.push_back(area);
        }
        return values;
    }

    TempFolder data_;
    TempFolder result_;
    SimProcess sim_;
};

TEST_F(DisplayRoadTest, FourSensorsInGraphPriorityFillTheThreeTabs)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        StartAndSetUp(sim_, dialog, kStations, data_.Path(),
                      {"--images", "1", "--image-size", "1024", "--data-size", "64"});
        Choose(dialog, IDC_STATION, "001");
        Choose(dialog, IDC_TYPE, "0001");
        ASSERT_EQ(dialog.ShownStation(), 1);
        ASSERT_EQ(dialog.ShownType(), 1);
        ASSERT_EQ(dialog.Item<QTreeWidget>(IDC_ITEM_LIST)->topLevelItemCount(), 2);

        dialog.OnCommand(ID_MODE_GRAPH);
        dialog.OnCommand(ID_OPERATION_SAMPLING_START);
        LinkContext& link = app_->Link();
        ASSERT_TRUE(QTest::qWaitFor([&link] { return link.receivedResultCount.load() >= kEnough; }, 30000));
        dialog.EndSampling();
        CResultWriter& writer = dialog.WriterTimer().Writer();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !link.stores[0].HasRecords(-1, -1) && !link.stores[1].HasRecords(-1, -1); }, kWaitMs));
        static_cast<void>(writer);

        // Histogram tab: the panes hold every kept value of their items, each in its bar.
        ASSERT_EQ(app_->graphTab, GRAPH_TAB_HISTOGRAM);
        dialog.RefreshDisplay(-1);
        const std::vector<double> areas = KeptAreas();
        ASSERT_EQ(areas.size(), CResultStatistics::kMaxRecords);
        CViewHistgram& area = dialog.GraphPane(0);
        EXPECT_EQ(area.Values(), areas);
        static_cast<void>(area.grab());
        int total = 0;
        for (const HistogramBar& bar : area.Bars()) {
            int expected = 0;
            for (const double value : areas)
                expected += bar.low <= value && value < bar.high;
            if (bar.kind == HistogramBar::COUNTED || bar.kind == HistogramBar::PADDED) {
                EXPECT_EQ(bar.count, expected) << bar.low;
            }
            total += bar.count;
        }
        EXPECT_EQ(total, static_cast<int>(areas.size()));
        EXPECT_EQ(dialog.GraphPane(1).Values().size(), areas.size());
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PANE_COUNT), QStringLiteral("1 / 1"));

        // Trend tab: the newest fifty, newest first.
        dialog.Item<CTabControl>(IDC_GRAPH_TAB)->setCurrentIndex(GRAPH_TAB_TREND);
        CViewHistgram& trend = dialog.GraphPane(0);
        ASSERT_EQ(trend.series.size(), 2u);
        ASSERT_EQ(trend.series[0].points.size(), areas.size());
        EXPECT_EQ(trend.series[0].points.front().value, areas.back());
        EXPECT_EQ(trend.series[0].points.back().value, areas.front());
        static_cast<void>(trend.grab());
        EXPECT_TRUE(trend.series[0].points.front().drawn);
        // A double click on the newest point opens the NG picture dialog there, over every
        // position of its series.
        int entries = -1;
        int position = -1;
        host_.QueueModal([&](CDialog& opened) {
            auto& pictures = dynamic_cast<CNgPictureDialog&>(opened);
            entries = pictures.EntryCount();
            position = pictures.CurrentPosition();
            opened.EndDialog(IDOK);
        });
        const TrendPoint& newest = trend.series[0].points.front();
        QTest::mouseDClick(&trend, Qt::LeftButton, Qt::NoModifier, QPoint(newest.x, newest.y));
        EXPECT_EQ(entries, static_cast<int>(areas.size()));
        EXPECT_EQ(position, 1);

        // Picture tab: the newest pictures, four a page, the newest page shown with flag 1.
        dialog.Item<CTabControl>(IDC_GRAPH_TAB)->setCurrentIndex(GRAPH_TAB_PICTURE);
        dialog.RefreshDisplay(-1, 1);
        const size_t pictures = app_->Statistics().Pictures().size();
        ASSERT_EQ(pictures, CResultStatistics::kMaxRecords); // one image each
        ASSERT_EQ(dialog.PicturePanes().size(), 4u);
        const int pages = static_cast<int>((pictures + 3) / 4);
        EXPECT_EQ(dialog.Page(), pages);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PANE_COUNT), QString::fromStdString(Format("%d / %d", pages, pages)));
        const CViewPicture& last = *dialog.PicturePanes()[(pictures - 1) % 4];
        EXPECT_EQ(last.Path(), app_->Statistics().Pictures().back().FileName());
        EXPECT_GT(last.DataLength(), 0u);
        // A double click on a thumbnail opens the NG picture dialog on its picture.
        std::string shown;
        host_.QueueModal([&](CDialog& opened) {
            shown = dynamic_cast<CNgPictureDialog&>(opened).ShownPath();
            opened.EndDialog(IDOK);
        });
        QTest::mouseDClick(const_cast<CViewPicture*>(&last), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        EXPECT_EQ(shown, last.Path());
        dialog.OnCommand(IDC_PREVIOUS_PAGE);
        EXPECT_EQ(dialog.Page(), pages - 1);
        EXPECT_EQ(dialog.PicturePanes()[0]->Path(),
                  app_->Statistics().Pictures()[static_cast<size_t>((pages - 2) * 4)].FileName());
        EXPECT_EQ(dialog.GetDlgItemText(IDC_VALUE_MAX), QStringLiteral("0"));
        dialog.EndDialog(IDOK);
    }));
}

} // namespace
