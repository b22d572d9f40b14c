// Screenshots of the main dialog with each of its three graph tabs, in English and in
// Japanese, taken on a real X server (xvfb-run, see CMakeLists.txt) and checked as not
// blank. Offscreen they are skipped: there the fonts and the window system are not the ones
// a user meets. RDA410_SCREENSHOT_DIR keeps the pictures for a person to look at.
#include <cstdlib>
#include <cstring>
#include <map>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QTreeWidget>

#include "harvmon/app/data_read_dlg.h"
#include "harvmon/app/dlg_opt_connect.h"
#include "harvmon/app/dlg_opt_sampling.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/graph_setting_dlg.h"
#include "harvmon/app/ng_picture_dlg.h"
#include "harvmon/result_item_list.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/common/bitmap_files.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/picture_ink.h"
#include "link/worker_code.h"
#include "ui/tab_control.h"

namespace {

// Every caption fits its control with the fonts of a real screen.
void ExpectCaptionsFit(const QWidget& window, const std::string& name)
{
    // Only the window's direct children are measured, so widgets nested inside a composite control
    // are left out. A direct child that is neither a label nor a button passes through both
    // branches without a check.
    for (const QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const int room = control->width();
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            // Each line is measured by itself, because horizontalAdvance takes its text as one run
            // and would add the widths of all lines of a label together. An empty label gives one
            // line of width 0 and passes. Height is not checked.
            for (const QString& line : label->text().split(QLatin1Char('\n')))
                EXPECT_LE(label->fontMetrics().horizontalAdvance(line), room)
                    << name << ": " << control->objectName().toStdString();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            // A check box's text stands beside its box; a push button's inside a margin.
            const int needed = qobject_cast<const QCheckBox*>(control)
                                   ? button->sizeHint().width()
                                   : button->fontMetrics().horizontalAdvance(button->text()) + 12;
            // For a push button the text's advance plus 12 pixels must fit: a caption 60 wide
            // needs a control of at least 72. The failure message carries the object name, as the
            // caption alone may not tell which control it is.
            EXPECT_LE(needed, room) << name << ": " << control->objectName().toStdString();
        }
    }
}

// Take() runs one whole program per language. The lambda inside it fills notices_ and the local
// pictures while the dialog lives, and the files are written after the program has ended. The
// other tests build their dialogs themselves and share only the skip rule and folder_.
class Screenshots : public GleanorTest {
protected:
    // GTEST_SKIP in SetUp keeps the test body from running at all, so the tests may wait for
    // exposed windows without asking for the platform again.
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "screenshots are taken on an X server only (xvfb-run)";
    }

    // The main dialog with each tab chosen in turn, as the screen shows it.
    std::vector<QImage> Take(LanguageId language, const std::string& name)
    {
        // A fresh app for each call: the language is given at construction, and nothing the first
        // language's run left in its app reaches the second.
        CGleanorApp app(host_, language);
        std::vector<QImage> pictures;
        RunProgram(app, [&](CGleanorDlg& dialog) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            ExpectCaptionsFit(dialog, name);
            auto* tab = dialog.Item<CTabControl>(IDC_GRAPH_TAB);
            for (int page = 0; page < 3; ++page) {
                tab->setCurrentIndex(page);
                // The app's own tab number must have followed the control, otherwise the picture
                // would show a tab the program does not believe is chosen.
                EXPECT_EQ(app.graphTab, page);
                // Layout and paint events still pending from the tab change are delivered here,
                // before the picture is taken. grab() renders the widget itself, so another window
                // lying over it does not spoil the picture.
                QCoreApplication::processEvents();
                pictures.push_back(dialog.grab().toImage());
            }
            // The notices, each on its own.
            QueueMessage failed;
            failed.code = WN_SEND_RESULT;
            std::snprintf(failed.text, sizeof(failed.text), "-1 1 17");
            dialog.Dispatch(failed);
            // The elements of a braced list are evaluated from left to right, so the calls run in
            // the order written, and all of them are done before the loop looks at the first
            // notice.
            const std::vector<CDialog*> notices = {dialog.ShowDiscSpaceErr(), dialog.ShowSaveErr(),
                                                   dialog.ShowOutputMsg(), dialog.StartErr()};
            for (CDialog* notice : notices) {
                // Checked before the pointer is used. A failed ASSERT returns from this lambda
                // alone, not from Take() or the test.
                ASSERT_NE(notice, nullptr);
                EXPECT_TRUE(QTest::qWaitForWindowExposed(notice));
                ExpectCaptionsFit(*notice, name);
                const QImage picture = notice->grab().toImage();
                EXPECT_GE(InkOf(picture).share, 0.01) << name << ": notice " << notice->TemplateId();
                // The template id in the name keeps the notices of one run apart, and the name
                // prefix keeps the languages apart. Without either, one picture would overwrite
                // another.
                notices_.emplace_back(name + "-notice" + std::to_string(notice->TemplateId()) + ".png", picture);
            }
            dialog.EndDialog(IDOK);
        });
        // Unset and empty count the same: both fall back to the temporary folder. A folder given
        // gets its "/" here, as file names are appended directly: "/tmp/shots" leads to
        // "/tmp/shots/gleanor-english-tab0.png". The folder must already exist, because
        // QImage::save creates none and returns false, which fails the test.
        const char* keep = std::getenv("RDA410_SCREENSHOT_DIR");
        const std::string folder = keep && *keep ? std::string(keep) + "/" : folder_.Path();
        for (const auto& [file, picture] : notices_)
            EXPECT_TRUE(picture.save(QString::fromStdString(folder + file)));
        // A test calls Take() once per language on the same fixture, so without this the second
        // call would save the first language's notices again.
        notices_.clear();
        for (size_t page = 0; page < pictures.size(); ++page)
            EXPECT_TRUE(pictures[page].save(QString::fromStdString(folder + name + "-tab" + std::to_string(page) + ".png")));
        return pictures;
    }

    TempFolder folder_;
    std::vector<std::pair<std::string, QImage>> notices_;
};

TEST_F(Screenshots, TheMainDialogWithEachTabInEnglishAndJapaneseIsNotBlank)
{
    // Without such a font the Japanese captions would come out as placeholder boxes, which still
    // count as ink and still differ from the English picture. The checks below could not tell.
    EXPECT_FALSE(QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) << "no font with Japanese glyphs";
    const std::vector<QImage> english = Take(LanguageId::English, "gleanor-english");
    const std::vector<QImage> japanese = Take(LanguageId::Japanese, "gleanor-japanese");
    // The sizes are asserted, not just expected, because the comparisons below index pages 0 to 2.
    ASSERT_EQ(english.size(), 3u);
    ASSERT_EQ(japanese.size(), 3u);
    // Going over pointers avoids copying both vectors into the braced list.
    for (const std::vector<QImage>* pictures : {&english, &japanese}) {
        for (const QImage& picture : *pictures) {
            ASSERT_FALSE(picture.isNull());
            EXPECT_GE(picture.width(), 600);
            EXPECT_GE(picture.height(), 400);
            const Ink ink = InkOf(picture);
            EXPECT_GE(ink.share, 0.01);
            EXPECT_GE(ink.colours, 8);
        }
        // The chosen tab shows.
        EXPECT_NE((*pictures)[0], (*pictures)[1]);
        // Neighbouring tabs are compared, 0 with 1 and 1 with 2. Equal pictures there would mean
        // that a tab change did not reach the screen.
        EXPECT_NE((*pictures)[1], (*pictures)[2]);
    }
    EXPECT_NE(english[0], japanese[0]);
    // Both runs share host_, so this one check covers the messages of both languages.
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(Screenshots, BothOptionDialogsInEnglishAndJapaneseAreNotBlank)
{
    const char* keep = std::getenv("RDA410_SCREENSHOT_DIR");
    const std::string folder = keep && *keep ? std::string(keep) + "/" : folder_.Path();
    std::map<std::string, QImage> pictures;
    // Naming std::pair for the first element lets the second be written as plain braces. The
    // deduced name type is const char*, which is why the file names below start from a std::string
    // before anything is added.
    for (const auto& [language, name] : {std::pair{LanguageId::English, "english"}, {LanguageId::Japanese, "japanese"}}) {
        CGleanorApp app(host_, language);
        app.StationAddresses() = {{"1", "192.168.1.21"}, {"2", "192.168.1.22"}};
        CDlgOptConnect connect(app);
        CDlgOptSampling sampling(app);
        // The list type is spelled out because the two pointers have different types and a plain
        // braced list could not deduce a common one.
        for (CDialog* dialog : std::initializer_list<CDialog*>{&connect, &sampling}) {
            const std::string file = std::string("gleanor-") + name + "-options" + std::to_string(dialog->TemplateId());
            // Created and shown without DoModal, so control stays with the test, which waits,
            // measures and grabs by itself.
            ASSERT_TRUE(dialog->Create());
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            ExpectCaptionsFit(*dialog, file);
            const QImage picture = dialog->grab().toImage();
            const Ink ink = InkOf(picture);
            EXPECT_GE(ink.share, 0.01) << file;
            EXPECT_GE(ink.colours, 8) << file;
            EXPECT_TRUE(picture.save(QString::fromStdString(folder + file + ".png")));
            pictures[file] = picture;
            dialog->hide();
        }
    }
    // The numbers are the dialogs' TemplateId() values and must follow them. A key that was never
    // stored makes operator[] return a null image. Two null images compare equal, so a changed id
    // fails here instead of passing unseen.
    EXPECT_NE(pictures["gleanor-english-options168"], pictures["gleanor-japanese-options168"]);
    EXPECT_NE(pictures["gleanor-english-options141"], pictures["gleanor-japanese-options141"]);
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(Screenshots, TheMainDialogWhileSamplingInEnglishAndJapaneseIsNotBlank)
{
    const char* keep = std::getenv("RDA410_SCREENSHOT_DIR");
    const std::string folder = keep && *keep ? std::string(keep) + "/" : folder_.Path();
    // Written before either app is built. The result folder lies inside the temporary folder, so
    // the sampling started below has a place to write that goes away with the test.
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_chk_ngpic=1\r\nharvmon_opt_result_savepath=" +
                    folder_.Path() + "result\r\n");
    // The stations set up before: a start needs their settings.
    WriteDisplaySettingsFolder(program_.Path() + "fileformat/");
    std::map<LanguageId, QImage> pictures;
    for (const auto& [language, name] : {std::pair{LanguageId::English, "english"}, {LanguageId::Japanese, "japanese"}}) {
        CGleanorApp app(host_, language);
        // A structured binding cannot be captured by reference in C++17, so language and name are
        // copied into captures of their own.
        RunProgram(app, [&, language = language, name = name](CGleanorDlg& dialog) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            // A search start: collecting from the moment the search is asked for.
            dialog.OnCommand(ID_MODE_DATA);
            // The mode command comes first, then the start. The state is read straight afterwards,
            // with no wait for a station's answer.
            dialog.OnCommand(ID_OPERATION_SAMPLING_START);
            EXPECT_EQ(app.Link().samplingState.load(), SAMPLING_RESULTS_AND_IMAGES);
            EXPECT_NE(dialog.GetDlgItemText(IDC_STATUS), app.Strings().Text(IDS_UNDER_SUSPENSION));
            ExpectCaptionsFit(dialog, name);
            QCoreApplication::processEvents();
            const QImage picture = dialog.grab().toImage();
            const Ink ink = InkOf(picture);
            EXPECT_GE(ink.share, 0.01) << name;
            EXPECT_GE(ink.colours, 8) << name;
            EXPECT_TRUE(picture.save(QString::fromStdString(folder + "gleanor-" + name + "-sampling.png")));
            pictures[language] = picture;
            // Sampling is ended before the dialog, so that the program does not close in the
            // middle of a run.
            dialog.EndSampling();
            dialog.EndDialog(IDOK);
        });
    }
    // Two entries prove that both scripts ran as far as storing their picture. The lookups below
    // would otherwise insert null images.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_NE(pictures[LanguageId::English], pictures[LanguageId::Japanese]);
}

TEST_F(Screenshots, TheNgPictureAndGraphSettingDialogsInEnglishAndJapaneseAreNotBlank)
{
    const char* keep = std::getenv("RDA410_SCREENSHOT_DIR");
    const std::string folder = keep && *keep ? std::string(keep) + "/" : folder_.Path();
    // A colour camera's raw picture of a gradient, rebuilt to colour by the dialog.
    std::vector<uint8_t> raw(640 * 480);
    // Multiplication, division and remainder bind tighter than ^, so a column ramp of 0 to 254 is
    // mixed with the row modulo 64. For i = 700 the column is 60 and the row 1: 60 * 255 / 640 =
    // 23, and 23 ^ 1 = 22. The result stays below 256, so the cast loses nothing.
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<uint8_t>((i % 640) * 255 / 640 ^ (i / 640) % 64);
    const std::string picture = folder_.Path() + "20261212_000123_M001C1.BMP";
    const std::vector<uint8_t> file = BayerFile(640, 480, raw);
    ASSERT_TRUE(WriteWholeFile(picture, std::string(file.begin(), file.end())));
    CResultItemList items;
    // This item and the checked row put into the tree below describe the same thing: module 3,
    // "Blob", "Area". Change them together.
    ResultItemDef area;
    area.type = 2;
    area.moduleNo = 3;
    std::strcpy(area.moduleName, "Blob");
    std::strcpy(area.name, "Area");
    std::strcpy(area.modelNo, "-1");
    items.AddItem(area);

    std::map<std::string, QImage> pictures;
    for (const auto& [language, name] : {std::pair{LanguageId::English, "english"}, {LanguageId::Japanese, "japanese"}}) {
        CGleanorApp app(host_, language);
        CNgPictureDialog ngPicture(app);
        ngPicture.AddEntry({{{picture, file.size()}}, "NG", "2026/12/12", "23:59:58",
                            {{"003_Area", "1234.5", picture}, {"003_Width", "17", picture}}});
        // The entry is added first, as position 0 refers to it.
        ngPicture.SetStartPosition(0);
        QTreeWidget owner;
        owner.setColumnCount(8);
        auto* row = new QTreeWidgetItem(&owner, QStringList{"1", "003 (Blob)", "Area", "", "0.5", "9.5", "", "255"});
        row->setCheckState(0, Qt::Checked);
        GraphPictureSettings settings;
        // The item list, the tree and the settings are declared before the dialog that is given
        // them, so they are destroyed after it.
        CGraphSettingDlg graphSetting(app, items, owner, settings, 2);
        for (CDialog* dialog : std::initializer_list<CDialog*>{&ngPicture, &graphSetting}) {
            // This name hides the outer file, which holds the bitmap's bytes and whose size was
            // passed to AddEntry above.
            const std::string file = std::string("gleanor-") + name + "-dialog" + std::to_string(dialog->TemplateId());
            ASSERT_TRUE(dialog->Create());
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            ExpectCaptionsFit(*dialog, file);
            const QImage shot = dialog->grab().toImage();
            const Ink ink = InkOf(shot);
            EXPECT_GE(ink.share, 0.05) << file;
            EXPECT_GE(ink.colours, 16) << file;
            EXPECT_TRUE(shot.save(QString::fromStdString(folder + file + ".png")));
            pictures[file] = shot;
            dialog->hide();
        }
    }
    EXPECT_NE(pictures["gleanor-english-dialog152"], pictures["gleanor-japanese-dialog152"]);
    EXPECT_NE(pictures["gleanor-english-dialog158"], pictures["gleanor-japanese-dialog158"]);
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(Screenshots, TheThreeTabsFilledWithDataInEnglishAndJapaneseAreNotBlank)
{
    const char* keep = std::getenv("RDA410_SCREENSHOT_DIR");
    const std::string folder = keep && *keep ? std::string(keep) + "/" : folder_.Path();
    const std::string settings = program_.Path() + "fileformat/";
    WriteDisplaySettingsFolder(settings);
    // Written after the folder is filled, so that these three lines are what the file holds when
    // the app starts. Area, Count and Width are the items the records below carry values for.
    ASSERT_TRUE(WriteWholeFile(settings + "001_0002_itemsettng.ini", "2_Area_-1_255_NoData_NoData_TRUE\r\r\n"
                                                                     "3_Count_-1_65280_2_12_TRUE\r\r\n"
                                                                     "3_Width_W_16763904_NoData_NoData_TRUE\r\r\n"));
    // A grey picture of a gradient per record, as a mono camera gives it.
    std::vector<uint8_t> pixels(96 * 72);
    // The cast wraps at 256: column 4 of row 1 gives 4 * 2 + 1 = 9, while the last pixel, column
    // 95 of row 71, gives 190 + 71 = 261 and is stored as 5.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>((i % 96) * 2 + (i / 96));
    std::vector<uint8_t> picture = BitmapFile({96, 72, 8, 256, 0}, pixels);
    // The colour table follows the 54 bytes of the two bitmap headers, four bytes an entry. Equal
    // blue, green and red make entry c the grey of level c: entry 128 is 0x00808080. The last
    // entry starts at 54 + 255 * 4 = 1074.
    for (uint32_t c = 0; c < 256; ++c)
        PutLe32(&picture[54 + c * 4], c | c << 8 | c << 16);

    std::map<std::string, QImage> shots;
    for (const auto& [language, name] : {std::pair{LanguageId::English, "english"}, {LanguageId::Japanese, "japanese"}}) {
        CGleanorApp app(host_, language);
        RunProgram(app, [&, name = name](CGleanorDlg& dialog) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            // Switched before the records are added, because each AddRecord call below passes the
            // current displayMode in its view.
            dialog.SwitchDisplayMode(COLLECT_GRAPH);
            // Sixty results of the shown key: Area around 50, Count 2 to 12, Width rising.
            for (uint32_t i = 0; i < 60; ++i) {
                // The record's layout: Area takes four bytes from offset 8, Width two from offset
                // 20 and Count the one at 22, which makes 23 bytes. The rest stays zero.
                std::string data(23, '\0');
                // The two remainders add 0 to 10 and 0 to 8, so Area stays within 40 to 58. For i
                // = 1 it is 40 + 7 + 4 = 51.
                const uint32_t area = 40 + (i * 7) % 11 + (i * 13) % 9;
                // Runs from 100 to 277, which no longer fits one byte.
                const uint16_t width = static_cast<uint16_t>(100 + i * 3);
                PutLe32(reinterpret_cast<uint8_t*>(&data[8]), area);
                std::memcpy(&data[20], &width, 2);
                data[22] = static_cast<char>(2 + i % 11);
                // Every fourth record, starting with the first, is NG: 15 of the sixty, against 45
                // OK.
                const std::string info = std::string("judgement = ") + (i % 4 ? "OK" : "NG") + "\r\nday = 2026/12/12\r\n";
                ImageList images{{ResultBytes(picture.begin(), picture.end()),
                                  folder_.Path() + Format("20261212_%06u_M001C1.BMP", i)}};
                ResultRecord record;
                // The record points into data, images and info, which belong to this pass of the
                // loop. They live until after AddRecord returns, so the record must not be used
                // beyond it.
                record.data = data.data();
                record.dataLength = static_cast<uint32_t>(data.size());
                record.images = &images;
                record.imageInfo = info.data();
                record.imageInfoLength = static_cast<uint32_t>(info.size());
                record.name = "image.inf";
                app.Statistics().AddRecord(true, record, StatisticsView{app.displayMode, app.graphTab});
            }
            auto* tab = dialog.Item<CTabControl>(IDC_GRAPH_TAB);
            for (int page = 0; page < 3; ++page) {
                tab->setCurrentIndex(page);
                // The records went straight into the statistics, so the display is refreshed
                // explicitly after each tab change, before the picture is taken.
                dialog.RefreshDisplay(-1, 1);
                QCoreApplication::processEvents();
                const std::string file = std::string("gleanor-") + name + "-filled-tab" + std::to_string(page);
                // Just the tab area is grabbed, so the rest of the dialog can neither supply the
                // ink nor make two tabs look different.
                const QImage shot = dialog.grab(dialog.GetTabArea()).toImage();
                const Ink ink = InkOf(shot);
                EXPECT_GE(ink.share, 0.05) << file;
                EXPECT_GE(ink.colours, 3) << file;
                EXPECT_TRUE(shot.save(QString::fromStdString(folder + file + ".png")));
                shots[file] = shot;
            }
            dialog.EndDialog(IDOK);
        });
    }
    // Two languages with three tabs each. The tabs are then compared in English alone.
    ASSERT_EQ(shots.size(), 6u);
    EXPECT_NE(shots["gleanor-english-filled-tab0"], shots["gleanor-english-filled-tab1"]);
    EXPECT_NE(shots["gleanor-english-filled-tab1"], shots["gleanor-english-filled-tab2"]);
}

TEST_F(Screenshots, TheReplaySourceDialogWithItsListInEnglishAndJapaneseIsNotBlank)
{
    const char* keep = std::getenv("RDA410_SCREENSHOT_DIR");
    const std::string folder = keep && *keep ? std::string(keep) + "/" : folder_.Path();
    const std::string history = settings_.Path() + "20240305.dsh";
    // One line per sampling period, start and end joined by an underscore. The two lines are the
    // two rows expected in the list below.
    ASSERT_TRUE(WriteWholeFile(history, "2024/03/05 09:00:00_2024/03/05 09:30:00\r\n"
                                        "2024/03/05 10:15:00_2024/03/05 11:02:30\r\n"));
    // The settings name the history file before the app and the dialog exist, so the dialog opens
    // on it without anything being chosen by hand.
    WriteHarvMonIni("harvmon_opt_result_roadpath=" + history + "\r\n");
    std::map<std::string, QImage> pictures;
    for (const auto& [language, name] : {std::pair{LanguageId::English, "english"}, {LanguageId::Japanese, "japanese"}}) {
        CGleanorApp app(host_, language);
        // RunProgram is not used here, so the test binds the library itself, before the dialog is
        // made.
        ASSERT_TRUE(app.BindNewestLibrary());
        CDataReadDlg dialog(app);
        const std::string file = std::string("gleanor-") + name + "-data-read";
        ASSERT_TRUE(dialog.Create());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Checked before the picture is judged, since an empty list could still pass the ink
        // limits through the dialog's captions and buttons.
        EXPECT_EQ(dialog.Item<QTreeWidget>(IDC_DATA_READ_LIST)->topLevelItemCount(), 2);
        ExpectCaptionsFit(dialog, file);
        const QImage picture = dialog.grab().toImage();
        const Ink ink = InkOf(picture);
        EXPECT_GE(ink.share, 0.01) << file;
        EXPECT_GE(ink.colours, 8) << file;
        EXPECT_TRUE(picture.save(QString::fromStdString(folder + file + ".png")));
        pictures[file] = picture;
        dialog.hide();
    }
    EXPECT_NE(pictures["gleanor-english-data-read"], pictures["gleanor-japanese-data-read"]);
    EXPECT_TRUE(host_.Messages().empty());
}

} // namespace
