// The picture panes and the NG picture dialog: the bitmap parsing that draws only what lies
// inside the bytes, the fitted rectangle, the drag's file list with the other camera files
// of a result, the dialog's positions, layouts and scrolling, and its BMP saving in three
// qualities, byte for byte.
#include <QAbstractButton>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include "common/image_decoder.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/ng_picture_dlg.h"
#include "harvmon/app/view_picture.h"
#include "harvmon/app/wait_progress_dlg.h"
#include "platform/files.h"
#include "tests/common/bitmap_files.h"
#include "tests/support/temp_folder.h"
#include "ui/scripted_dialog_host.h"
#include "ui/spin_button.h"
#include "ui/win_app.h"

namespace {

using D = CNgPictureDialog;

// Takes the bytes by range, so zeros inside a bitmap do not end the string early.
std::string Text(const std::vector<uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// An 8-bit grey picture whose every pixel is the value, rows padded to four bytes.
std::vector<uint8_t> GreyFile(int width, int height, uint8_t value, std::string_view trailer = {})
{
    // Rounds the row up to a multiple of four: a width of 5 gives (5 + 3) / 4 * 4 = 8 bytes. The
    // padding bytes get the grey value too.
    const size_t stride = (static_cast<size_t>(width) + 3) / 4 * 4;
    return BitmapFile({width, height}, std::vector<uint8_t>(stride * static_cast<size_t>(height), value), trailer);
}

// A 24-bit picture of one colour (bytes B, G, R).
std::vector<uint8_t> ColourFile(int width, int height, uint8_t b, uint8_t g, uint8_t r)
{
    // The rounding applies to bytes, not pixels: 5 pixels take 15 bytes and are stored in 16. The
    // padding stays zero here.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> rows(stride * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rows[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
            p[0] = b, p[1] = g, p[2] = r;
        }
    return BitmapFile({width, height, 24, 0}, rows);
}

// Gives each test a folder of its own, a host that answers dialogs from a queue, and an English
// application on top of that host. Answers must be queued before the code that opens the dialog
// runs.
class PictureView : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        // The folder's path ends in its separator, so the name is simply appended. The write is
        // checked with an expectation because an assertion that returns early cannot be used in a
        // function with a result.
        const std::string path = folder_.Path() + name;
        EXPECT_TRUE(WriteWholeFile(path, Text(bytes)));
        return path;
    }
    // A kept record holding one picture (its bytes, or none: the file is read) and its texts.
    static PictureEntry Entry(const std::string& path, const std::vector<uint8_t>& bytes,
                              std::vector<std::pair<std::string, std::string>> values = {})
    {
        auto record = std::make_shared<KeptRecord>();
        record->images.push_back({ResultBytes(bytes.begin(), bytes.end()), path});
        record->judgement = "NG";
        record->day = "2026/12/12";
        record->time = "23:59:58";
        PictureEntry entry;
        // The pointer leads into the record's own vector. It is taken before the record is moved
        // from, as the local pointer is null afterwards, and it stays good because the entry then
        // shares ownership of the record. Another image added to the vector could move the first
        // and leave the pointer dangling.
        entry.image = &record->images.front();
        entry.record = std::move(record);
        entry.values = std::move(values);
        return entry;
    }
    // The script is queued first because DoModal returns only when the dialog has ended. The
    // script runs inside that call and must end the dialog with EndDialog.
    int RunDialog(CDialog& dialog, const std::function<void(CDialog&)>& script)
    {
        host_.QueueModal(script);
        return dialog.DoModal();
    }

    // The host is declared before the application, which is constructed with it; destruction runs
    // the other way, so the host outlives its user.
    TempFolder folder_;
    CScriptedDialogHost host_;
    CWinApp app_{"gleanor", GleanorStrings(), host_, LanguageId::English};
};

TEST(FitPicture, KeepsTheProportionsAndCentresTheReducedSide)
{
    struct Case {
        int w, h;
        QRect area, fitted;
    };
    // In the first case the width decides: 512 * 480 / 640 = 384 high, which leaves 96 rows, half
    // of them above, so the top is 2 + 48 = 50. In the second 480 * 480 / 640 = 360 wide leaves
    // 120 columns, 60 on each side. A side that is zero or negative, in the picture or the area,
    // gives an empty rectangle.
    const Case cases[] = {
        {640, 480, {2, 2, 512, 480}, {2, 50, 512, 384}},  // wider: centred top to bottom
        {480, 640, {0, 0, 480, 480}, {60, 0, 360, 480}},  // taller: centred left to right
        {100, 100, {0, 0, 300, 100}, {100, 0, 100, 100}},
        {320, 240, {10, 10, 320, 240}, {10, 10, 320, 240}}, // the same proportions fill it
        {0, 480, {0, 0, 512, 480}, {}},
        {640, 0, {0, 0, 512, 480}, {}},
        {640, 480, {0, 0, 0, 480}, {}},
        {640, 480, {0, 0, 512, 0}, {}},
        {-5, 480, {0, 0, 512, 480}, {}},
        {100000, 1, {0, 0, 10, 10}, {}}, // thinner than a pixel: nothing to draw
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPictureRect(c.w, c.h, c.area), c.fitted) << c.w << " x " << c.h;
}

TEST(ParseBitmap, DrawsOnlyWhatLiesInsideTheBytes)
{
    // Rows of 5 pixels are padded to 8 bytes, so the file is 54 bytes of headers, 1024 of palette
    // and 24 of rows, 1102 in all. Each case below spoils one thing in a copy of it.
    const std::vector<uint8_t> good = GreyFile(5, 3, 0x80);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
        bool drawn;
    };
    // Returns a function that overwrites one little-endian header field. The position and the
    // value are captured by copy because the returned function outlives this call.
    const auto put32 = [](size_t at, uint32_t value) {
        return [at, value](std::vector<uint8_t>& b) { PutLe32(&b[at], value); };
    };
    const auto put16 = [](size_t at, uint16_t value) {
        return [at, value](std::vector<uint8_t>& b) { PutLe16(&b[at], value); };
    };
    // The fields by their position: 2 file size, 10 offset of the rows, 18 width, 22 height, 28
    // bits per pixel, 30 compression. An offset of size - 4 leaves 4 bytes where 24 are needed,
    // and 0xFFFFFFFB read as signed is -5. A width of 0x7FFFFFFF makes the length of a row
    // overflow if it is worked out in 32 bits.
    const Case cases[] = {
        {"whole", [](std::vector<uint8_t>&) {}, true},
        {"offset beyond the file size", put32(10, 100000), false},
        {"offset leaving too few rows", put32(10, static_cast<uint32_t>(good.size()) - 4), false},
        {"file size beyond the bytes", put32(2, static_cast<uint32_t>(good.size()) + 1), false},
        {"file size 2^32 - 1", put32(2, 0xFFFFFFFFu), false},
        {"cut inside the rows", [](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }, false},
        {"cut inside the headers", [](std::vector<uint8_t>& b) { b.resize(40); }, false},
        {"no bytes", [](std::vector<uint8_t>& b) { b.clear(); }, false},
        {"width 0", put32(18, 0), false},
        {"height 0", put32(22, 0), false},
        {"negative width", put32(18, 0xFFFFFFFBu), false},
        {"bit count 0", put16(28, 0), false},
        {"bit count 15", put16(28, 15), false},
        {"bit count 33", put16(28, 33), false},
        {"huge width", put32(18, 0x7FFFFFFF), false},
        {"run-length compressed", put32(30, 1), false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        DecodedImage parts;
        // The picture and the decoded parts must agree: either both are filled or both are empty.
        const QImage picture = ParseBitmap(bytes.data(), bytes.size(), &parts);
        EXPECT_EQ(!picture.isNull(), c.drawn) << c.what;
        EXPECT_EQ(!parts.IsEmpty(), c.drawn) << c.what;
        if (c.drawn) {
            EXPECT_EQ(picture.size(), QSize(5, 3));
            // The last column of the last row, so the picture is filled to its far corner and not
            // just at its start.
            EXPECT_EQ(picture.pixel(4, 2), qRgb(0x80, 0x80, 0x80));
        }
    }
    EXPECT_TRUE(ParseBitmap(nullptr, 0).isNull());

    // 32 bits per pixel is drawn; a 4-bit palette of sixteen colours is all it needs.
    std::vector<uint8_t> rows32(2 * 2 * 4, 0x40);
    // 54 is the length of the two headers, as there is no palette, and rows of 2 * 4 bytes need no
    // padding. The temporary file lives until the end of this statement, and nothing but the size
    // of the picture is used after parsing.
    EXPECT_EQ(ParseBitmap(BitmapFile({2, 2, 32, 0}, rows32).data(), 54 + rows32.size()).size(), QSize(2, 2));
    const std::vector<uint8_t> four = BitmapFile({2, 2, 4, 16}, std::vector<uint8_t>(8, 0x11));
    EXPECT_FALSE(ParseBitmap(four.data(), four.size()).isNull());
    // An 8-bit picture whose palette of 256 colours does not fit before the end of the bytes.
    const std::vector<uint8_t> shortPalette = BitmapFile({2, 2, 8, 4}, std::vector<uint8_t>(8, 1));
    // 256 colours would take 1024 bytes, but the whole file is 54 + 16 + 8 = 78 bytes long.
    // Reading the palette would run past its end.
    EXPECT_TRUE(ParseBitmap(shortPalette.data(), shortPalette.size()).isNull());
}

TEST_F(PictureView, AHeldPictureIsDrawnFittedAndAFileIsReadWhenNoBytesCome)
{
    const std::vector<uint8_t> red = ColourFile(40, 20, 0, 0, 255);
    const std::string path = Write("20261212_000123_M001C1.BMP", red);
    CViewPicture pane(app_);
    pane.resize(100, 100);

    pane.SetPicture(Entry(path, red, {{"003_Area_1", "12.5"}}));
    EXPECT_EQ(pane.DataLength(), red.size());
    EXPECT_EQ(pane.Path(), path);
    EXPECT_EQ(pane.Judgement(), "NG");
    EXPECT_EQ(pane.Day(), "2026/12/12");
    EXPECT_EQ(pane.Time(), "23:59:58");
    ASSERT_EQ(pane.Values().size(), 1u);
    // The width decides: 100 * 20 / 40 = 50 high, with 25 rows free above and below. The pixel at
    // (50, 50) is therefore inside and the one at (50, 10) above.
    EXPECT_EQ(pane.PictureRect(), QRect(0, 25, 100, 50));
    const QImage shown = pane.grab().toImage();
    EXPECT_EQ(shown.pixelColor(50, 50), QColor(255, 0, 0));
    EXPECT_NE(shown.pixelColor(50, 10), QColor(255, 0, 0)) << "above the fitted rectangle";

    // No bytes in the entry: the pane reads the file itself.
    pane.SetPicture(Entry(path, {}));
    EXPECT_EQ(pane.DataLength(), red.size());
    EXPECT_FALSE(pane.Picture().isNull());

    // A file that cannot be read, or bytes that do not fit their headers: nothing drawn.
    pane.SetPicture(Entry(folder_.Path() + "missing.BMP", {}));
    // The earlier picture must be gone as well: a failed read leaves no bytes, no picture and no
    // rectangle behind.
    EXPECT_EQ(pane.DataLength(), 0u);
    EXPECT_TRUE(pane.Picture().isNull());
    EXPECT_TRUE(pane.PictureRect().isEmpty());
    std::vector<uint8_t> lying = red;
    // Position 10 holds the offset of the rows. The file is 54 + 120 * 20 = 2454 bytes long, so
    // 5000 points beyond it.
    PutLe32(&lying[10], 5000);
    pane.SetPicture(Entry(path, lying));
    EXPECT_TRUE(pane.Picture().isNull());
    EXPECT_EQ(pane.DataLength(), lying.size()) << "held for the dialog, only not drawn";

    pane.ClearPicture();
    EXPECT_TRUE(pane.Path().empty());
    EXPECT_TRUE(pane.Values().empty());
    EXPECT_EQ(pane.DataLength(), 0u);
    // Painting without a picture must work too; grab runs the pane's painting without showing it
    // on a screen.
    EXPECT_FALSE(pane.grab().isNull());

    // A pane too small to hold a pixel of the picture draws nothing.
    pane.SetPicture(Entry(path, red));
    // The rectangle follows the pane's new size although the picture stays the same: with no
    // height there is nothing to fit into.
    pane.resize(1, 0);
    EXPECT_TRUE(pane.PictureRect().isEmpty());
}

// The name up to its last '_' stands for the result, and an M with three digits, a C with one and
// the extension must follow it. The files below each miss one part of that, apart from the two
// that belong. The folder with a matching name must be left out because it is not a file.
TEST_F(PictureView, ADragOffersThePictureFirstThenTheOtherCameraFilesOfItsResult)
{
    const std::vector<uint8_t> grey = GreyFile(4, 4, 1);
    const std::string dragged = Write("20261212_000123_M001C1.BMP", grey);
    Write("20261212_000123_M001C2.BMP", grey);
    Write("20261212_000123_m002c1.bmp", grey); // without regard to case
    Write("20261212_000124_M001C1.BMP", grey); // another result
    Write("20261212_000123_M01C1.BMP", grey);  // not the pattern
    Write("20261212_000123_M001C1.BMP.tmp", grey);
    ASSERT_TRUE(CreateFolder(folder_.Path() + "20261212_000123_M009C9.BMP"));

    CViewPicture pane(app_);
    // With no picture there is no list and no data, so a caller has to check for null before it
    // starts a drag.
    EXPECT_TRUE(pane.BuildDragList().empty());
    EXPECT_EQ(pane.BuildDragData(), nullptr);
    pane.SetPicture(Entry(dragged, grey));
    // The dragged file comes first and is not repeated among the others, although it fits the
    // pattern as well.
    const std::vector<std::string> expected = {dragged, folder_.Path() + "20261212_000123_M001C2.BMP",
                                               folder_.Path() + "20261212_000123_m002c1.bmp"};
    EXPECT_EQ(pane.BuildDragList(), expected);
    const std::unique_ptr<QMimeData> data = pane.BuildDragData();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->urls().size(), 3);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(data->urls()[static_cast<qsizetype>(i)].toLocalFile().toStdString(), expected[i]);

    // A folder whose name holds '_' does not make a pattern of the folder.
    TempFolder other;
    ASSERT_TRUE(CreateFolder(other.Path() + "a_b"));
    // The last '_' of the whole path is in the folder's name. Cut there, the path would give the
    // stem "a", and a_M001C1.BMP beside the folder would be taken for another camera's file. That
    // decoy is written below, and the list must hold the dragged file alone.
    const std::string plain = other.Path() + "a_b/picture.BMP";
    ASSERT_TRUE(WriteWholeFile(plain, Text(grey)));
    ASSERT_TRUE(WriteWholeFile(other.Path() + "a_M001C1.BMP", Text(grey)));
    pane.SetPicture(Entry(plain, grey));
    EXPECT_EQ(pane.BuildDragList(), std::vector<std::string>{plain});
}

TEST_F(PictureView, TheDragListStopsAtItsByteCapLeavingOutNamesThatDoNotFit)
{
    // Names padded so that each takes a known share of the 1,040 bytes.
    const std::string stem = std::string(200, 'x') + "_";
    const std::vector<uint8_t> grey = GreyFile(2, 2, 1);
    // Each name is 201 + 10 = 211 characters long before the folder is added. With a terminator
    // each, six of them take at least 1,272 bytes, so they cannot all fit into 1,040.
    const std::string dragged = Write(stem + "M001C1.BMP", grey);
    for (const char* camera : {"M001C2.BMP", "M001C3.BMP", "M001C4.BMP", "M001C5.BMP", "M001C6.BMP"})
        Write(stem + camera, grey);
    CViewPicture pane(app_);
    pane.SetPicture(Entry(dragged, grey));
    const std::vector<std::string> names = pane.BuildDragList();
    // Starts at 1 for the terminator that closes the whole list; each name then adds its length
    // and a terminator of its own.
    size_t bytes = 1;
    for (const std::string& name : names)
        bytes += name.size() + 1;
    EXPECT_LE(bytes, CViewPicture::kDragListBytes);
    // All the names are equally long, so the dragged one can stand for the next that was left out.
    // The list must be as full as the cap allows, not merely below it.
    EXPECT_GT(bytes + dragged.size() + 1, CViewPicture::kDragListBytes) << "one more would not fit";
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), dragged);
    EXPECT_LT(names.size(), 6u);

    // A path longer than the cap on its own offers nothing.
    std::string deepFolder = folder_.Path();
    // A single name of that length is not allowed by usual file systems, so the length comes from
    // nesting: five folders of 251 characters with their separators make 1,255. They are created
    // one level at a time because each needs its parent.
    for (int level = 0; level < 5; ++level) {
        deepFolder += std::string(250, 'y') + "/";
        ASSERT_TRUE(CreateFolder(deepFolder));
    }
    const std::string deep = deepFolder + "r_M001C1.BMP";
    // The two extra bytes are the terminator of the path and that of the list. Even alone, the
    // path does not fit.
    ASSERT_GT(deep.size() + 2, CViewPicture::kDragListBytes);
    ASSERT_TRUE(WriteWholeFile(deep, Text(grey)));
    pane.SetPicture(Entry(deep, grey));
    EXPECT_TRUE(pane.BuildDragList().empty());
    EXPECT_EQ(pane.BuildDragData(), nullptr);
}

TEST_F(PictureView, ADoubleClickOpensTheDialogOnTheHeldPictureWithThePositionFixed)
{
    const std::vector<uint8_t> grey = GreyFile(640, 480, 0x30);
    const std::string path = Write("20261212_000123_M001C1.BMP", grey);
    CViewPicture pane(app_);
    EXPECT_EQ(pane.MakePictureDialog(), nullptr) << "nothing held";
    pane.SetPicture(Entry(path, grey, {{"003_Area_1", "12.5"}, {"003_Width", "7"}}));
    // Queued before the double-click, because the dialog runs inside the handling of that event
    // and its script must be ready by then.
    host_.QueueModal([&](CDialog& d) {
        // The cast to a reference throws if some other dialog was opened, so the checks below
        // cannot run against the wrong one.
        auto& dialog = dynamic_cast<CNgPictureDialog&>(d);
        EXPECT_EQ(dialog.EntryCount(), 1);
        EXPECT_EQ(dialog.CurrentPosition(), 1);
        // One entry leaves nowhere to move to, so both the field and its spin button are disabled.
        EXPECT_FALSE(d.GetDlgItem(D::IDC_POSITION)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(D::IDC_POSITION_SPIN)->isEnabled());
        EXPECT_EQ(d.GetDlgItemText(D::IDC_JUDGEMENT), QStringLiteral("NG"));
        EXPECT_EQ(d.GetDlgItemText(D::IDC_DATE), QStringLiteral("2026/12/12"));
        EXPECT_EQ(d.GetDlgItemText(D::IDC_TIME), QStringLiteral("23:59:58"));
        const auto* list = d.Item<QTreeWidget>(D::IDC_VALUE_LIST);
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("003_Width"));
        EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("7"));
        EXPECT_EQ(dialog.ShownPath(), path);
        EXPECT_EQ(dialog.Picture().size(), QSize(640, 480));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Picture"));
        d.EndDialog(IDOK);
    });
    pane.resize(80, 60);
    QTest::mouseDClick(&pane, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    EXPECT_EQ(host_.ModalDialogs(), std::vector<int>{D::IDD});
    EXPECT_EQ(WaitAnimation(), nullptr) << "the wait animation ends before the dialog runs";

    // Without bytes a double-click opens nothing.
    pane.ClearPicture();
    // The count of dialogs stays at the one opened before. With nothing queued, this double-click
    // must not reach DoModal.
    QTest::mouseDClick(&pane, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    EXPECT_EQ(host_.ModalDialogs().size(), 1u);
}

// A trend's positions: each with a picture of its own.
class NgPictureDialog : public PictureView {
protected:
    // Writes each picture to the folder and gives the dialog its path and size but not its bytes.
    // Entry i is shown as position i + 1, with "NG" for even and "OK" for odd indexes, a date
    // ending in i and the value i.5, so each field tells which entry is on show. The date and time
    // hold for fewer than ten pictures.
    void AddPositions(CNgPictureDialog& dialog, const std::vector<std::vector<uint8_t>>& pictures)
    {
        for (size_t i = 0; i < pictures.size(); ++i) {
            NgPictureEntry entry;
            const std::string path = Write("p" + std::to_string(i) + "_M001C1.BMP", pictures[i]);
            entry.pictures[path] = pictures[i].size();
            entry.judgement = i % 2 ? "OK" : "NG";
            entry.date = "2026/12/1" + std::to_string(i);
            entry.time = "10:00:0" + std::to_string(i);
            entry.lines.push_back({"Area", std::to_string(i) + ".5", path});
            dialog.AddEntry(entry);
        }
    }
};

TEST_F(NgPictureDialog, OpenedAtATrendPointItMovesThroughThePositions)
{
    CNgPictureDialog dialog(app_);
    AddPositions(dialog, {GreyFile(8, 8, 1), GreyFile(16, 8, 2), GreyFile(8, 16, 3)});
    // The start counts from 0 while the position shown counts from 1, so this opens position 2:
    // the entry judged "OK" with the picture of 16 by 8.
    dialog.SetStartPosition(1);
    RunDialog(dialog, [&](CDialog& d) {
        EXPECT_EQ(dialog.CurrentPosition(), 2);
        EXPECT_TRUE(d.GetDlgItem(D::IDC_POSITION)->isEnabled());
        EXPECT_EQ(d.GetDlgItemText(D::IDC_POSITION), QStringLiteral("2"));
        auto* spin = d.Item<CSpinButton>(D::IDC_POSITION_SPIN);
        EXPECT_EQ(spin->Lower(), 1);
        EXPECT_EQ(spin->Upper(), 3);
        EXPECT_EQ(d.GetDlgItemText(D::IDC_JUDGEMENT), QStringLiteral("OK"));
        EXPECT_EQ(dialog.Picture().size(), QSize(16, 8));
        EXPECT_TRUE(d.IsDlgButtonChecked(D::IDC_ORIGINAL_SIZE));
        EXPECT_FALSE(d.IsDlgButtonChecked(D::IDC_WHOLE));
        EXPECT_TRUE(d.IsDlgButtonChecked(D::IDC_HIGH_SPEED));
        EXPECT_FALSE(d.GetDlgItem(D::IDC_HIGH_SPEED)->isEnabled()) << "a grey picture has no qualities";

        // Position 3 is entry 2, whose date ends in 12 and whose picture is 8 by 16. The fields
        // and the picture must change together.
        spin->Step(+1);
        EXPECT_EQ(dialog.CurrentPosition(), 3);
        EXPECT_EQ(d.GetDlgItemText(D::IDC_DATE), QStringLiteral("2026/12/12"));
        EXPECT_EQ(dialog.Picture().size(), QSize(8, 16));
        spin->Step(+1);
        EXPECT_EQ(dialog.CurrentPosition(), 3) << "the range ends at the last position";
        // Setting the field's text is enough to move, with no further command. Entry 0 carries the
        // value 0.5.
        d.SetDlgItemText(D::IDC_POSITION, QStringLiteral("1"));
        EXPECT_EQ(dialog.CurrentPosition(), 1);
        EXPECT_EQ(d.Item<QTreeWidget>(D::IDC_VALUE_LIST)->topLevelItem(0)->text(1), QStringLiteral("0.5"));
        // A number outside 1 to 3 is ignored and the entry on show stays, although the field now
        // reads 9.
        d.SetDlgItemText(D::IDC_POSITION, QStringLiteral("9"));
        EXPECT_EQ(dialog.CurrentPosition(), 1) << "no such position";
        d.EndDialog(IDOK);
    });
}

TEST_F(NgPictureDialog, WithoutEntriesTheDialogStaysEmpty)
{
    CNgPictureDialog dialog(app_);
    // A start position without entries must do no harm: the dialog still opens and paints, with
    // nothing to show.
    dialog.SetStartPosition(0);
    RunDialog(dialog, [&](CDialog& d) {
        EXPECT_TRUE(dialog.Picture().isNull());
        EXPECT_TRUE(dialog.DrawnRect().isEmpty());
        EXPECT_EQ(d.Item<QTreeWidget>(D::IDC_VALUE_LIST)->topLevelItemCount(), 0);
        EXPECT_TRUE(d.GetDlgItemText(D::IDC_JUDGEMENT).isEmpty());
        EXPECT_FALSE(d.grab().isNull());
        d.EndDialog(IDOK);
    });
}

TEST_F(NgPictureDialog, OriginalSizeScrollsWhatTheAreaCannotHoldAndWholeFitsIt)
{
    // The ranges are the picture's size less the inner size of the reduced area: 501 - 4 = 497
    // columns and 469 - 4 = 465 rows, so 640 columns give 640 - 497 = 143. A bar appears only when
    // the picture exceeds the full 512 by 480; 600 by 470 has more than 465 rows and still gets no
    // vertical bar.
    struct Case {
        int width, height;
        bool horizontal, vertical;
        int hRange, vRange;
        QSize area;
    };
    // A picture wider than the area's 512 inner pixels gets the horizontal bar and leaves the
    // area 501 wide; one taller than its 480 gets the vertical bar and leaves it 469 high.
    // Each range lets the last column or row reach the inner edge (4 pixels less than the area).
    const Case cases[] = {
        {640, 480, true, false, 640 - 497, 0, {501, 484}}, // every row in view: no vertical bar
        {400, 600, false, true, 0, 600 - 465, {516, 469}},
        {700, 700, true, true, 700 - 497, 700 - 465, {501, 469}},
        {512, 480, false, false, 0, 0, {516, 484}},
        {513, 481, true, true, 513 - 497, 481 - 465, {501, 469}},
        {600, 465, true, false, 600 - 497, 0, {501, 484}},
        {600, 470, true, false, 600 - 497, 0, {501, 484}},
        {510, 600, false, true, 0, 600 - 465, {516, 469}}, // the bar beside the area hides no column
    };
    for (const Case& c : cases) {
        CNgPictureDialog dialog(app_);
        AddPositions(dialog, {GreyFile(c.width, c.height, 9)});
        RunDialog(dialog, [&](CDialog& d) {
            const auto* h = d.Item<QScrollBar>(D::IDC_HSCROLL);
            const auto* v = d.Item<QScrollBar>(D::IDC_VSCROLL);
            // Asks whether the bar would be visible if the dialog were, so the answer does not
            // depend on the dialog being on a screen.
            EXPECT_EQ(h->isVisibleTo(&d), c.horizontal) << c.width << " x " << c.height;
            EXPECT_EQ(v->isVisibleTo(&d), c.vertical) << c.width << " x " << c.height;
            EXPECT_EQ(h->maximum(), c.hRange);
            EXPECT_EQ(v->maximum(), c.vRange);
            const QRect area(QPoint(7, 7), c.area);
            EXPECT_EQ(d.ItemRect(D::IDC_PICTURE_AREA), area);
            if (c.horizontal) {
                // The bottom of a QRect is its last row, so the bar starts one below it: an area
                // of 484 rows from 7 ends at 490 and the bar at 491. It lies outside the area and
                // hides nothing.
                EXPECT_EQ(d.ItemRect(D::IDC_HSCROLL), QRect(7, area.bottom() + 1, area.width(), 15));
            }
            if (c.vertical) {
                EXPECT_EQ(d.ItemRect(D::IDC_VSCROLL), QRect(area.right() + 1, 7, 15, area.height()));
            }
            EXPECT_EQ(dialog.SourceRect().topLeft(), QPoint(0, 0));
            if (c.horizontal) {
                const int middle = c.hRange / 2;
                d.Item<QScrollBar>(D::IDC_HSCROLL)->setValue(middle);
                EXPECT_EQ(dialog.HorizontalPosition(), middle);
                EXPECT_EQ(dialog.SourceRect().left(), middle);
                d.Item<QScrollBar>(D::IDC_HSCROLL)->triggerAction(QAbstractSlider::SliderPageStepAdd);
                // A page is 10 pixels. From the middle of a range of 143 it goes from 71 to 81;
                // with the range of 16 it goes from 8 to the end at 16, not to 18.
                EXPECT_EQ(dialog.HorizontalPosition(), std::min(middle + 10, c.hRange));
                d.Item<QScrollBar>(D::IDC_HSCROLL)->setValue(100000);
                EXPECT_EQ(dialog.HorizontalPosition(), c.hRange) << "clamped to the range";
            }
            // Whole view: no bars, the picture fitted inside the two-pixel border.
            d.Item<QAbstractButton>(D::IDC_WHOLE)->click();
            EXPECT_EQ(dialog.GetDisplayType(), D::DISPLAY_WHOLE);
            EXPECT_FALSE(h->isVisibleTo(&d));
            EXPECT_FALSE(v->isVisibleTo(&d));
            EXPECT_EQ(d.ItemRect(D::IDC_PICTURE_AREA), QRect(7, 7, 516, 484));
            EXPECT_EQ(dialog.DrawnRect(), FitPictureRect(c.width, c.height, QRect(2, 2, 512, 480)));
            // The scroll position is dropped on the change to the whole view, even after the bar
            // stood at its end.
            EXPECT_EQ(dialog.HorizontalPosition(), 0);
            // Going back works out the bars anew, so they return for the pictures that need them
            // and stay hidden for the others.
            d.Item<QAbstractButton>(D::IDC_ORIGINAL_SIZE)->click();
            EXPECT_EQ(h->isVisibleTo(&d), c.horizontal);
            d.EndDialog(IDOK);
        });
    }
}

TEST_F(NgPictureDialog, AtOriginalSizeA640By480PictureHasOnlyTheHorizontalBarAndEveryPixelComesIntoView)
{
    // Grey 50 with the first and last rows and the last column 200.
    constexpr int kWidth = 640;
    constexpr int kHeight = 480;
    // 640 is a multiple of four, so the rows need no padding and the stride equals the width.
    constexpr int kStride = kWidth;
    std::vector<uint8_t> rows(static_cast<size_t>(kStride * kHeight), 50);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (y == 0 || y == kHeight - 1 || x == kWidth - 1)
                rows[static_cast<size_t>(y * kStride + x)] = 200;
    CNgPictureDialog dialog(app_);
    AddPositions(dialog, {BitmapFile({kWidth, kHeight}, rows)});
    RunDialog(dialog, [&](CDialog& d) {
        auto* h = d.Item<QScrollBar>(D::IDC_HSCROLL);
        const auto* v = d.Item<QScrollBar>(D::IDC_VSCROLL);
        ASSERT_TRUE(h->isVisibleTo(&d));
        EXPECT_FALSE(v->isVisibleTo(&d)) << "every row fits: no vertical bar";
        EXPECT_EQ(h->minimum(), 0);
        // 640 columns less the 497 that the inner area can show.
        EXPECT_EQ(h->maximum(), 143);
        // The bar lies below the area, not over its last rows.
        EXPECT_FALSE(d.ItemRect(D::IDC_HSCROLL).intersects(d.ItemRect(D::IDC_PICTURE_AREA)));
        QWidget* area = d.GetDlgItem(D::IDC_PICTURE_AREA);
        // Leaves out the border of two pixels on each side. The height of 484 becomes 480, just
        // the number of rows in the picture.
        const QRect inner = area->rect().adjusted(2, 2, -2, -2);
        EXPECT_EQ(inner.height(), kHeight);
        // Grabs the area afresh on each call, so a check made after scrolling sees the new state.
        const auto shown = [&](int x, int y) { return area->grab().toImage().pixelColor(x, y); };
        const QColor edge(200, 200, 200);
        const QColor inside(50, 50, 50);
        EXPECT_EQ(shown(inner.left() + 10, inner.top()), edge) << "the first row";
        EXPECT_EQ(shown(inner.left() + 10, inner.bottom()), edge) << "the last row is in view at once";
        EXPECT_EQ(shown(inner.right(), inner.top() + 10), inside) << "the last column is out of view at first";

        // The bar taken to its end, as the user drags it.
        h->triggerAction(QAbstractSlider::SliderToMaximum);
        // At the end the source starts at column 143, and 143 + 497 - 1 = 639 is the last column.
        // The height needs no scrolling.
        EXPECT_EQ(dialog.SourceRect().bottomRight(), QPoint(kWidth - 1, kHeight - 1));
        EXPECT_EQ(dialog.SourceRect().size(), inner.size());
        EXPECT_EQ(shown(inner.right(), inner.top() + 10), edge) << "the last column";
        // One column further in is the plain grey again, so the bright column stands exactly at
        // the inner edge and is neither doubled nor shifted.
        EXPECT_EQ(shown(inner.right() - 1, inner.top() + 10), inside);
        EXPECT_EQ(shown(inner.left() + 10, inner.bottom()), edge);
        d.EndDialog(IDOK);
    });
}

TEST_F(NgPictureDialog, TheWholeViewOfA640By480PictureKeepsFourToThreeCentredTopToBottom)
{
    CNgPictureDialog dialog(app_);
    AddPositions(dialog, {ColourFile(640, 480, 255, 0, 0)});
    RunDialog(dialog, [&](CDialog& d) {
        d.Item<QAbstractButton>(D::IDC_WHOLE)->click();
        EXPECT_EQ(dialog.DrawnRect(), QRect(2, 50, 512, 384));
        const QImage area = d.GetDlgItem(D::IDC_PICTURE_AREA)->grab().toImage();
        // x = 258 is the middle of the 512 columns that start at 2, and row 240 lies within the
        // picture's rows 50 to 433. Row 20 in the next check is in the free strip above.
        EXPECT_EQ(area.pixelColor(258, 240), QColor(0, 0, 255)) << "blue inside";
        EXPECT_NE(area.pixelColor(258, 20), QColor(0, 0, 255)) << "above the picture";
        d.EndDialog(IDOK);
    });
}

// The bytes a saved grey picture must have: its own file without the sensor's trailer, once
// its headers give the size and offset of what is written.
TEST_F(NgPictureDialog, SavingAGreyPictureWritesItsBitmapByteForByteWhateverTheQuality)
{
    std::vector<uint8_t> grey = GreyFile(5, 3, 0x77, "RDA410K MONO    ");
    // The rows start at 54 + 1024 = 1078. Fifteen different values there, 0 to 42 in steps of 3,
    // make a shifted or reordered row show up in the comparison, which an even grey would hide.
    for (size_t i = 0; i < 15; ++i)
        grey[1078 + i] = static_cast<uint8_t>(i * 3);
    CNgPictureDialog dialog(app_);
    AddPositions(dialog, {grey});
    const std::string target = folder_.Path() + "saved.bmp";
    host_.QueueFile(target);
    RunDialog(dialog, [&](CDialog& d) {
        // Chooses the highest quality on purpose: a grey picture has nothing to rebuild, so the
        // file must come out the same.
        d.CheckRadioButton(D::IDC_HIGH_SPEED, D::IDC_STANDARD, D::IDC_HIGH_PRECISION);
        // Takes the path of a command with the button's id, where other tests click the button or
        // call its handler directly.
        dialog.OnCommand(D::IDC_SAVE);
        d.EndDialog(IDOK);
    });
    ASSERT_EQ(host_.FileRequests().size(), 1u);
    const FileDialogRequest& asked = host_.FileRequests()[0];
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.defaultExtension, QStringLiteral("bmp"));
    // Descriptions and patterns alternate between bars, and a double bar closes the list.
    EXPECT_EQ(asked.filter, QStringLiteral("Bitmap(*.bmp)|*.bmp|All Files(*.*)|*.*||"));
    EXPECT_EQ(asked.flags, unsigned{OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST});
    EXPECT_TRUE(host_.Messages().empty());
    std::string saved;
    ASSERT_TRUE(ReadWholeFile(target, saved));
    // The whole file less the 16 characters of the trailer: headers, palette, rows and padding are
    // kept as they were.
    EXPECT_EQ(saved, Text(grey).substr(0, grey.size() - 16));
}

TEST_F(NgPictureDialog, SavingARawCameraPictureRebuildsItByTheChosenQuality)
{
    std::vector<uint8_t> raw(8 * 4);
    // Neighbouring bytes differ, which gives the three methods something to interpolate. An even
    // picture would look the same from each of them.
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<uint8_t>(i * 37 % 251);
    const std::vector<uint8_t> bayer = BayerFile(8, 4, raw);
    struct Case {
        int radio;
        DemosaicMethod method;
    };
    for (const Case c : {Case{D::IDC_HIGH_SPEED, DemosaicMethod::Nearest}, Case{D::IDC_STANDARD, DemosaicMethod::Bilinear},
                         Case{D::IDC_HIGH_PRECISION, DemosaicMethod::Adaptive}}) {
        CNgPictureDialog dialog(app_);
        AddPositions(dialog, {bayer});
        // The radio button's id is part of the name, so a file left by an earlier round cannot
        // pass for the present one.
        const std::string target = folder_.Path() + "colour" + std::to_string(c.radio) + ".bmp";
        host_.QueueFile(target);
        RunDialog(dialog, [&](CDialog& d) {
            // Unlike a grey picture, a raw one offers the qualities, so the buttons are enabled.
            EXPECT_TRUE(d.GetDlgItem(D::IDC_HIGH_PRECISION)->isEnabled());
            d.Item<QAbstractButton>(c.radio)->click();
            dialog.OnBnClickedSave();
            d.EndDialog(IDOK);
        });
        DecodedImage expected;
        // The expected pixels come straight from the decoder with the method that belongs to the
        // button, so a quality wired to the wrong method shows up as a difference.
        ASSERT_TRUE(CImageDecoder::DecodeBayer(bayer.data(), bayer.size(), c.method, expected));
        std::string saved;
        ASSERT_TRUE(ReadWholeFile(target, saved));
        // Two headers of 54 bytes in all and no palette. Rows of 8 * 3 = 24 bytes are already a
        // multiple of four, so 96 bytes of pixels follow without padding.
        ASSERT_EQ(saved.size(), 54u + 8 * 4 * 3);
        const auto* bytes = reinterpret_cast<const uint8_t*>(saved.data());
        EXPECT_EQ(saved.substr(0, 2), "BM");
        // The fields by their position: 2 is the file size, 10 the offset of the pixels, 28 the
        // bits per pixel and 34 the size of the pixel data, 96 here.
        EXPECT_EQ(Le32(bytes + 2), saved.size());
        EXPECT_EQ(Le32(bytes + 10), 54u);
        EXPECT_EQ(Le16(bytes + 28), 24);
        EXPECT_EQ(Le32(bytes + 34), 8u * 4 * 3);
        EXPECT_EQ(saved.substr(54), std::string(expected.pixels.begin(), expected.pixels.end())) << c.radio;
    }
}

TEST_F(NgPictureDialog, SaveFailuresAreToldAndWriteNothing)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> picture;
        // No value means that the file dialog was cancelled, which is not a failure and brings no
        // message. An empty string means that it was accepted without a name, which is told to the
        // user.
        std::optional<std::string> destination;
        std::vector<uint32_t> messages;
        bool written;
        // What the box says besides its text: the file that could not be written and why.
        std::vector<std::string> told;
    };
    std::vector<uint8_t> lying = GreyFile(5, 3, 1);
    // Position 22 is the height. 3000 rows of 8 bytes would take 24,000 bytes, and the file has 24
    // for them.
    PutLe32(&lying[22], 3000); // rows the bytes do not hold
    std::vector<uint8_t> truncated = GreyFile(5, 3, 1);
    // Cut 6 bytes into the palette, so the headers are whole but neither the palette nor the rows
    // are.
    truncated.resize(60);
    const std::string target = folder_.Path() + "out.bmp";
    // A regular file where the folder would be: refused with ENOTDIR, for root too.
    const std::string plain = folder_.Path() + "plain";
    ASSERT_TRUE(WriteWholeFile(plain, "a file where the folder would be"));
    const Case cases[] = {
        {"cancelled", GreyFile(5, 3, 1), std::nullopt, {}, false, {}},
        {"no destination", GreyFile(5, 3, 1), std::string(), {IDS_PICTURE_NO_DESTINATION}, false, {}},
        {"rows beyond the bytes", lying, target, {IDS_PICTURE_NO_BITMAP}, false, {}},
        {"truncated", truncated, target, {IDS_PICTURE_NO_BITMAP}, false, {}},
        {"folder missing", GreyFile(5, 3, 1), folder_.Path() + "none/out.bmp", {IDS_PICTURE_WRITE_FAILED}, false,
         {"Failed in writing of the BitMap File.\ncannot write " + folder_.Path() + "none/out.bmp",
          "No such file or directory"}},
        {"a file for the folder", GreyFile(5, 3, 1), plain + "/out.bmp", {IDS_PICTURE_WRITE_FAILED}, false,
         {"cannot write " + plain + "/out.bmp", "Not a directory"}},
    };
    for (const Case& c : cases) {
        // The host and the folder serve all the cases, so messages and a file left by one case
        // must not count for the next.
        host_.ClearMessages();
        RemoveFile(target);
        CNgPictureDialog dialog(app_);
        AddPositions(dialog, {c.picture});
        host_.QueueFile(c.destination);
        RunDialog(dialog, [&](CDialog& d) {
            d.Item<QAbstractButton>(D::IDC_SAVE)->click();
            d.EndDialog(IDOK);
        });
        // Compares the whole list of ids, so a second message would fail as well as a missing one;
        // for the cancelled case the list must be empty.
        EXPECT_EQ(host_.MessageIds(), c.messages) << c.what;
        EXPECT_EQ(FileExists(target), c.written) << c.what;
        // Taken only when there is a message, since the cancelled case has none to index. The
        // parts are searched for inside the text, so its layout around them may change.
        const QString text = host_.Messages().empty() ? QString() : host_.Messages()[0].text;
        for (const std::string& part : c.told)
            EXPECT_TRUE(text.contains(QString::fromStdString(part))) << c.what << ": " << text.toStdString();
    }
}

} // namespace
