// The loader's image windows: sized to the image within 800 x 600, one window per path that
// reloads its file and hides instead of closing, undecodable files refused; BMP files written
// byte for byte in three qualities; copy, print to a PDF file, and the commands' enabling rules.
#include <cstring>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest/QTest>

#include "common/image_decoder.h"
#include "common/little_endian.h"
#include "loader/child_frame.h"
#include "loader/dlg_file_view.h"
#include "loader/frame_controls.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/main_doc.h"
#include "loader/main_frame.h"
#include "loader/main_view.h"
#include "platform/files.h"
#include "tests/common/bitmap_files.h"
#include "tests/loader/loader_fixture.h"
#include "ui/clipboard.h"
#include "ui/menu.h"
#include "ui/screen_text.h"

namespace {

// Pixel bytes of any pattern, so a wrong offset or row shows.
std::vector<uint8_t> Pattern(size_t count, unsigned seed)
{
    // Seed 1 begins 7, 138, 13. The i / 7 term shifts the run by one every seven bytes, so it does
    // not simply repeat after 256 bytes, as multiples of 131 alone would.
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>((i * 131 + seed * 7 + i / 7) & 0xFF);
    return bytes;
}

// Bytes in one bitmap row, rounded up to a multiple of four. 13 pixels of 8 bits are 104 bits,
// (104 + 31) / 32 = 4, so 16 bytes; 5 pixels of 24 bits also come to 16.
size_t Stride(int width, int bits)
{
    return (static_cast<size_t>(width) * bits + 31) / 32 * 4;
}

// A grey 8-bit image with its trailer, as a monochrome camera sends it.
std::vector<uint8_t> GreyFile(int width, int height, unsigned seed = 1)
{
    // The trailer is sixteen characters, filled up with spaces. It follows the pixel bytes, so a
    // save that copies the file to its end would carry it along.
    return BitmapFile({width, height}, Pattern(Stride(width, 8) * height, seed), "RDA410K GRAY    ");
}

std::vector<uint8_t> ColourFile(int width, int height, unsigned seed = 2)
{
    // No palette entries and no trailer, so the pixels begin right after the 54 header bytes and
    // run to the end of the file.
    return BitmapFile({width, height, 24, 0}, Pattern(Stride(width, 24) * height, seed));
}

std::vector<uint8_t> BayerImage(int width, int height)
{
    // One byte per pixel and no row padding, unlike the two builders above: 6 x 4 pixels take 24
    // bytes here, where padded rows would take 32.
    return BayerFile(width, height, Pattern(static_cast<size_t>(width) * height, 3));
}

std::string Bytes(const std::vector<uint8_t>& bytes)
{
    // The length is passed along because the data holds zero bytes, at which a conversion from a
    // plain character pointer would stop.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Runs the loader without its link threads, so the windows change only through what a test calls.
// Tests write their images into folder_, open them by path and look the resulting window up again
// with FrameOf.
class ImageWindows : public LoaderTest {
protected:
    void SetUp() override
    {
        // A failed start ends the set-up with a fatal failure, and the framework then skips the
        // test body, which uses app_ unchecked.
        ASSERT_TRUE(Start(LanguageId::English, NoThreads()));
        app_->SetWorkAreaLoaded(true);
    }

    // Placing a name a second time replaces the file, which the reload test uses. The check is not
    // a fatal one because those can only stand in functions that return nothing.
    std::string Place(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = folder_.Path() + name;
        EXPECT_TRUE(WriteWholeFile(path, Bytes(bytes)));
        return path;
    }

    // Compares the paths byte by byte, without folding case. The result is null when the path has
    // no entry; a hidden window still has one, so finding a frame does not mean it is visible.
    CChildFrame* FrameOf(const std::string& path) const
    {
        for (const ImageWindowEntry& entry : app_->ImageWindows())
            if (entry.name == path)
                return entry.frame;
        return nullptr;
    }

    // The window of the path, shown and active, its view holding the keyboard focus.
    CChildFrame* OpenFocused(const std::string& path)
    {
        EXPECT_TRUE(app_->OpenImageWindow(path));
        CChildFrame* frame = FrameOf(path);
        if (!frame)
            return nullptr;
        // Qt gives the keyboard focus only to a widget of the active window, so the main window is
        // activated first. The focus may arrive later through the event loop, hence the wait of up
        // to five seconds.
        QApplication::setActiveWindow(app_->MainFrame());
        frame->View().setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->View().hasFocus(); }, 5000));
        return frame;
    }

    // Runs a save command with the file chooser's answer queued beforehand; without it the chooser
    // counts as cancelled. The read is not checked here, so callers compare the size or the bytes
    // that come back.
    std::string Saved(void (CLoaderApp::*command)(), const std::string& name)
    {
        const std::string destination = folder_.Path() + "saved/" + name;
        host_.QueueFile(destination);
        (app_.get()->*command)();
        std::string bytes;
        ReadWholeFile(destination, bytes);
        return bytes;
    }

    TempFolder folder_;
};

TEST_F(ImageWindows, AWindowTakesTheImageSizeWithinEightHundredBySixHundred)
{
    // The flags say which direction hits its limit. 1000 x 480 is cut to 800 in width but keeps
    // its height, 640 x 900 the reverse, and 200 x 100 fits both ways.
    struct Case {
        int width, height;
        bool capWidth, capHeight;
    };
    const Case cases[] = {
        {1000, 480, true, false},
        {200, 100, false, false},
        {640, 900, false, true},
        {1200, 1000, true, true},
    };
    for (const Case& c : cases) {
        const std::string path = Place(std::to_string(c.width) + "x" + std::to_string(c.height) + ".bmp",
                                       GreyFile(c.width, c.height));
        ASSERT_TRUE(app_->OpenImageWindow(path));
        // Lets pending show, resize and layout events take effect before the geometry and the
        // scroll bars are read.
        QApplication::processEvents();
        CChildFrame* frame = FrameOf(path);
        ASSERT_NE(frame, nullptr);
        // The margins depend on the widget style, so the expected size is worked out from the
        // frame itself and not written as fixed numbers.
        const QMargins borders = frame->contentsMargins();
        const int width = c.width + borders.left() + borders.right() + 4;
        const int height = c.height + borders.top() + borders.bottom() + 4;
        EXPECT_EQ(frame->width(), c.capWidth ? 800 : width) << c.width;
        EXPECT_EQ(frame->height(), c.capHeight ? 600 : height) << c.height;
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(app_->ActiveImageFrame(), frame);
        // A window smaller than its image scrolls; the one scroll bar takes room from the
        // other direction, which then scrolls too.
        const bool scrolls = c.capWidth || c.capHeight;
        // A maximum above zero means part of the image lies outside the view. For 1000 x 480 both
        // bars must report this, although only the width was cut.
        EXPECT_EQ(frame->View().horizontalScrollBar()->maximum() > 0, scrolls) << c.width;
        EXPECT_EQ(frame->View().verticalScrollBar()->maximum() > 0, scrolls) << c.height;
        EXPECT_EQ(frame->View().horizontalScrollBar()->isVisible(), scrolls) << c.width;
    }
}

TEST_F(ImageWindows, OnePathKeepsOneWindowThatReloadsAndComesBackAfterClosing)
{
    const std::string path = Place("a.bmp", GreyFile(100, 50));
    ASSERT_TRUE(app_->OpenImageWindow(path));
    CChildFrame* first = FrameOf(path);
    ASSERT_NE(first, nullptr);

    // Rewritten in between: the same window shows the new content.
    Place("a.bmp", GreyFile(60, 40, 9));
    ASSERT_TRUE(app_->OpenImageWindow(path));
    // The entry is reused, so the pointer taken before the reload stays the one to compare with.
    // The new size of 60 x 40 proves that the file was read again.
    EXPECT_EQ(app_->ImageWindows().size(), 1u);
    EXPECT_EQ(FrameOf(path), first);
    EXPECT_EQ(first->Document().Picture().size(), QSize(60, 40));

    // The user's close only hides it; opening the path again shows the same window.
    first->showMaximized();
    first->close();
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(first->isMaximized()) << "a maximised window is restored as it hides";
    EXPECT_EQ(app_->ImageWindows().size(), 1u);
    // The entry is still listed, yet arranging is disabled: the rule looks at visible windows, not
    // at the length of the list.
    EXPECT_FALSE(app_->OnUpdateWindowArrange());
    ASSERT_TRUE(app_->OpenImageWindow(path));
    EXPECT_EQ(FrameOf(path), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(app_->OnUpdateWindowArrange());

    // Names are bytes: another spelling is another window.
    const std::string upper = Place("A.bmp", GreyFile(30, 20));
    ASSERT_TRUE(app_->OpenImageWindow(upper));
    // The two names differ only in case and are two files on a case-sensitive file system, so
    // merging them would show the wrong image.
    EXPECT_EQ(app_->ImageWindows().size(), 2u);
    EXPECT_NE(FrameOf(upper), first);
    EXPECT_EQ(app_->MainFrame()->MdiArea()->subWindowList().size(), 2);
    // A sensor's name in code page 932 bytes opens under exactly those bytes.
    const std::string japanese = Place("\x83\x65\x83\x58\x83\x67.bmp", GreyFile(20, 10));
    ASSERT_TRUE(app_->OpenImageWindow(japanese));
    ASSERT_NE(FrameOf(japanese), nullptr);
    // The new entry stands last in the list. Its name must equal the bytes passed in; these are
    // not valid UTF-8, so a round trip through UTF-8 text would alter them.
    EXPECT_EQ(app_->ImageWindows().back().name, japanese);
    EXPECT_EQ(app_->ImageWindows().size(), 3u);

    // Unlike the user's close, this removes the windows: both the app's list and the MDI area must
    // be empty afterwards.
    app_->CloseImageWindows();
    EXPECT_TRUE(app_->ImageWindows().empty());
    EXPECT_TRUE(app_->MainFrame()->MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(app_->CloseImageDocuments());
}

TEST_F(ImageWindows, AFileThatCannotBeDecodedLeavesItsWindowHidden)
{
    // Each case starts from a well-formed file and damages one thing, so a refusal can be traced
    // to that thing. The offsets are those of the BMP headers, counted from the start of the file.
    std::vector<uint8_t> lyingHeight = GreyFile(16, 8);
    // Offset 22 is the height. At 16 bytes a row, 4000 rows would need 64,000 bytes, where the
    // file has 128 bytes of pixels.
    PutLe32(&lyingHeight[22], 4000); // rows the file does not hold
    std::vector<uint8_t> hugeOffset = GreyFile(16, 8);
    // Offset 10 tells where the pixels begin. Adding the pixel size to a value this near the
    // 32-bit signed limit would overflow an int.
    PutLe32(&hugeOffset[10], 0x7FFFFFFF);
    std::vector<uint8_t> lyingSize = GreyFile(16, 8);
    PutLe32(&lyingSize[2], 0xFFFFFFF0); // bfSize beyond the file
    std::vector<uint8_t> zeroWidth = GreyFile(16, 8);
    // Offset 18 is the width; zero would give rows of no bytes and an empty picture.
    PutLe32(&zeroWidth[18], 0);
    std::vector<uint8_t> shortFile = GreyFile(16, 8);
    // The pixels would start at byte 1078, so a cut at 600 ends the file inside the palette.
    shortFile.resize(600);
    std::vector<uint8_t> shortBayer = BayerImage(16, 8);
    // 80 rows of 16 bytes need 1,280 bytes of raw pixels, but only 128 are there.
    PutLe32(&shortBayer[22], 80);
    // The last case keeps 40 bytes, fewer than the 14 + 40 of the two headers, so even the header
    // fields cannot be read in full.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"lying-height", lyingHeight}, {"huge-offset", hugeOffset}, {"lying-size", lyingSize},
        {"zero-width", zeroWidth},     {"short", shortFile},        {"short-bayer", shortBayer},
        {"headers-only", std::vector<uint8_t>(shortFile.begin(), shortFile.begin() + 40)},
    };
    for (const auto& c : cases) {
        const std::string path = Place(c.name, c.bytes);
        EXPECT_FALSE(app_->OpenImageWindow(path)) << c.name;
        CChildFrame* frame = FrameOf(path);
        // The window and its entry exist even after a refusal. The check is fatal because the next
        // lines use the pointer.
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_FALSE(frame->isVisible()) << c.name;
        EXPECT_FALSE(frame->Document().HasImage()) << c.name;
        QRect rect;
        EXPECT_FALSE(frame->Document().GetImageRect(rect)) << c.name;
    }
    EXPECT_FALSE(app_->OpenImageWindow(folder_.Path() + "missing.bmp"));
    EXPECT_TRUE(host_.Messages().empty()) << "the window reports nothing itself";
}

TEST_F(ImageWindows, ThePictureShowsThePixelsOfEachBitCount)
{
    // 2 x 2 pixels, bottom row first: palette index or B, G, R.
    struct Case {
        // In the 8-bit case the second row, 30 and 40, is the top one, so the top left is 30 and
        // the bottom right 20. For 1 bit, 0x80 sets the left pixel and 0x40 the right; for 4 bits,
        // 0x30 puts index 3 on the left.
        uint16_t bits;
        std::vector<uint8_t> rows;
        QRgb topLeft, bottomRight;
    };
    const Case cases[] = {
        {8, {10, 20, 0, 0, 30, 40, 0, 0}, qRgb(30, 30, 30), qRgb(20, 20, 20)},
        {24, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}, qRgb(9, 8, 7), qRgb(6, 5, 4)},
        {32, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0}, qRgb(9, 8, 7), qRgb(6, 5, 4)},
        {1, {0x40, 0, 0, 0, 0x80, 0, 0, 0}, qRgb(1, 1, 1), qRgb(1, 1, 1)},
        {4, {0x02, 0, 0, 0, 0x30, 0, 0, 0}, qRgb(3, 3, 3), qRgb(2, 2, 2)},
    };
    for (const Case& c : cases) {
        // A full palette for the indexed formats: 2, 16 and 256 entries for 1, 4 and 8 bits. From
        // 16 bits up the pixels hold their colour themselves.
        const uint32_t entries = c.bits < 16 ? 1u << c.bits : 0;
        const std::string path = Place("bits" + std::to_string(c.bits), BitmapFile({2, 2, c.bits, entries}, c.rows));
        ASSERT_TRUE(app_->OpenImageWindow(path)) << c.bits;
        const QImage& picture = FrameOf(path)->Document().Picture();
        ASSERT_EQ(picture.size(), QSize(2, 2));
        EXPECT_EQ(picture.pixel(0, 0), c.topLeft) << c.bits;
        EXPECT_EQ(picture.pixel(1, 1), c.bottomRight) << c.bits;
    }
}

TEST_F(ImageWindows, ImagesAreSavedByteForByte)
{
    // 8 bits: the 1,024 palette bytes; 24 bits: none. Widths whose rows need padding.
    const std::vector<uint8_t> grey = GreyFile(13, 7);
    const std::vector<uint8_t> colour = ColourFile(5, 3);
    // A size field that lies: the bytes written are those the width, height and bit count give.
    std::vector<uint8_t> lyingSize = GreyFile(8, 2);
    // Offset 34 is the image size field. Trusting it would ask for 256 MB, while 8 x 2 pixels of 8
    // bits are 16 bytes.
    PutLe32(&lyingSize[34], 0x10000000);
    // The padded rows give 16 x 7 = 112 bytes for the grey image and 16 x 3 = 48 for the colour
    // one, so the saved files are 1,190 and 102 bytes long.
    const struct {
        const char* name;
        std::vector<uint8_t> source;
        size_t pixelBytes;
    } cases[] = {
        {"grey", grey, Stride(13, 8) * 7},
        {"colour", colour, Stride(5, 24) * 3},
        {"lying", lyingSize, 16},
    };
    for (const auto& c : cases) {
        const std::string path = Place(std::string(c.name) + ".bmp", c.source);
        ASSERT_TRUE(app_->OpenImageWindow(path)) << c.name;
        const std::string saved = Saved(&CLoaderApp::OnImageSave, std::string(c.name) + ".bmp");
        // The source without its trailer, the headers' sizes as the bytes written.
        const size_t offset = Le32(&c.source[10]);
        std::string expected = Bytes(c.source).substr(0, offset + c.pixelBytes);
        // Only the file size at offset 2 is adjusted. The other header fields are expected as they
        // stand in the source, including the false image size of the last case.
        PutLe32(reinterpret_cast<uint8_t*>(expected.data()) + 2, static_cast<uint32_t>(expected.size()));
        EXPECT_EQ(saved.size(), expected.size()) << c.name;
        EXPECT_TRUE(saved == expected) << c.name;
    }
    // 14 + 40 header bytes and 256 palette entries of four bytes make 1,078; without a palette 54
    // remain.
    EXPECT_EQ(Le32(&grey[10]), 1078u);
    EXPECT_EQ(Le32(&colour[10]), 54u);
    EXPECT_TRUE(host_.Messages().empty());
    ASSERT_FALSE(host_.FileRequests().empty());
    const FileDialogRequest& request = host_.FileRequests().back();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.defaultExtension, QStringLiteral("bmp"));
    EXPECT_EQ(request.filter, QStringLiteral("Bitmap(*.bmp)|*.bmp|All Files(*.*)|*.*||"));
}

TEST_F(ImageWindows, AColourRawImageIsSavedInEachQuality)
{
    // 12 x 3 = 36 bytes is already a multiple of four, so the decoder's rows can be compared with
    // the file directly. The next test covers a width where they differ.
    constexpr int kWidth = 12, kHeight = 6;
    const std::string path = Place("raw.bmp", BayerImage(kWidth, kHeight));
    ASSERT_TRUE(app_->OpenImageWindow(path));
    const struct {
        void (CLoaderApp::*command)();
        DemosaicMethod method;
    } cases[] = {
        {&CLoaderApp::OnImageSaveFast, DemosaicMethod::Nearest},
        {&CLoaderApp::OnImageSaveStandard, DemosaicMethod::Bilinear},
        {&CLoaderApp::OnImageSaveHighPrecision, DemosaicMethod::Adaptive},
    };
    std::vector<std::string> pixels;
    for (const auto& c : cases) {
        const std::string saved = Saved(c.command, "quality" + std::to_string(static_cast<int>(c.method)) + ".bmp");
        DecodedImage decoded;
        // The expected file is built from the decoder's own output for the same method. This
        // checks that each command picks its method and writes the result unchanged, not that the
        // colours are right.
        ASSERT_TRUE(CImageDecoder::DecodeFile(path, kTrailerBayer, c.method, decoded));
        std::string expected(54, '\0');
        std::memcpy(expected.data(), decoded.fileHeader.data(), 14);
        std::memcpy(expected.data() + 14, decoded.info.data(), 40);
        expected += Bytes(decoded.pixels);
        const auto* header = reinterpret_cast<const uint8_t*>(expected.data());
        EXPECT_EQ(Le16(header + 28), 24);
        EXPECT_EQ(Le32(header + 10), 54u) << "no palette";
        EXPECT_EQ(Le32(header + 2), expected.size());
        EXPECT_TRUE(saved == expected) << static_cast<int>(c.method);
        // Kept without the headers, so the comparison after the loop is about pixels alone.
        pixels.push_back(saved.substr(54));
    }
    EXPECT_NE(pixels[0], pixels[1]);
    EXPECT_NE(pixels[1], pixels[2]);
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(ImageWindows, AColourRawImageOfUnpaddedWidthIsSavedWithPaddedRows)
{
    // The colour rebuild gives rows of width x 3 bytes; a bitmap file pads them to four bytes.
    const std::string path = Place("odd.bmp", BayerImage(6, 4));
    ASSERT_TRUE(app_->OpenImageWindow(path));
    const std::string saved = Saved(&CLoaderApp::OnImageSaveStandard, "odd.bmp");
    // 6 x 3 = 18 bytes are padded to 20, so four rows take 80 and the file 134. The check is fatal
    // because header fields are read from the buffer next.
    ASSERT_EQ(saved.size(), 54 + Stride(6, 24) * 4);
    const auto* header = reinterpret_cast<const uint8_t*>(saved.data());
    EXPECT_EQ(Le32(header + 2), saved.size());
    EXPECT_EQ(Le32(header + 34), Stride(6, 24) * 4);
    // Read back by Qt's own BMP reader, which would show slanted rows if the padding were missing.
    // Both sides are converted to one format, so only the pixels count.
    const QImage written = QImage::fromData(QByteArray::fromStdString(saved), "BMP");
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
              FrameOf(path)->Document().Picture().convertToFormat(QImage::Format_RGB32));
}

TEST_F(ImageWindows, SaveFailuresShowTheirMessages)
{
    // Without an image window.
    host_.QueueFile(folder_.Path() + "never.bmp");
    app_->OnImageSave();
    // The missing window is noticed before the chooser is shown, so the user is not asked for a
    // name in vain.
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_NO_IMAGE});
    EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("Image is saved."));
    EXPECT_TRUE(host_.FileRequests().empty());
    host_.ClearMessages();

    const std::string path = Place("grey.bmp", GreyFile(8, 8));
    ASSERT_TRUE(app_->OpenImageWindow(path));
    // The chooser cancelled: nothing.
    app_->OnImageSave();
    EXPECT_TRUE(host_.Messages().empty());

    // A destination that cannot be written; a source gone since it was opened.
    ASSERT_TRUE(CreateFolders(folder_.Path() + "a-folder"));
    host_.QueueFile(folder_.Path() + "a-folder");
    app_->OnImageSave();
    // A save reads the source file again, so removing it makes the command fail even though the
    // window still shows the picture.
    ASSERT_TRUE(RemoveFile(path));
    host_.QueueFile(folder_.Path() + "gone.bmp");
    app_->OnImageSave();
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_FILE_OPEN_FAILED, IDS_FILE_OPEN_FAILED}));
    EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("Error"));
    // Each names the file that could not be handled and why, in front of the text.
    ASSERT_EQ(host_.Messages().size(), 2u);
    // The system's reason comes first and the loader's own text follows on a new line. The
    // destination is a folder, which cannot be opened for writing.
    EXPECT_EQ(host_.Messages()[0].text, QStringLiteral("cannot write ") + FileNameToScreen(folder_.Path() + "a-folder") +
                                            QStringLiteral(": Is a directory\nFile opening went wrong."));
    EXPECT_EQ(host_.Messages()[1].text, QStringLiteral("cannot read ") + FileNameToScreen(path) +
                                            QStringLiteral(": No such file or directory\nFile opening went wrong."));
    // The failed read must not leave an empty destination behind.
    EXPECT_FALSE(FileExists(folder_.Path() + "gone.bmp"));
    host_.ClearMessages();

    // A source grown past any image (sparse: nothing is written) is refused unread.
    ASSERT_TRUE(WriteWholeFile(path, "x"));
    // One byte over the limit is enough for the refusal. Extending the file with truncate sets its
    // length without writing the data.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(CImageDecoder::kImageFileLimit + 1)), 0);
    host_.QueueFile(folder_.Path() + "huge.bmp");
    app_->OnImageSave();
    ASSERT_EQ(host_.Messages().size(), 1u);
    EXPECT_EQ(host_.Messages()[0].text, QStringLiteral("cannot read ") + FileNameToScreen(path) +
                                            QStringLiteral(": File too large\nFile opening went wrong."));
    EXPECT_FALSE(FileExists(folder_.Path() + "huge.bmp"));
    host_.ClearMessages();

    // An empty destination is turned down with -1 and a message of its own, before any file is
    // handled.
    EXPECT_EQ(FrameOf(path)->Document().SaveBmp(path, "", false, 1), -1);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_BAD_ARGUMENT});
}

TEST_F(ImageWindows, CopyPutsThePictureOnTheClipboard)
{
    const std::string path = Place("colour.bmp", ColourFile(7, 5));
    ASSERT_TRUE(app_->OpenImageWindow(path));
    // Emptied first, so an image left by an earlier copy cannot pass for this one.
    QGuiApplication::clipboard()->clear();
    app_->MainFrame()->OnCommand(ID_EDIT_COPY);
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
              FrameOf(path)->Document().Picture().convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(CClipboard::IsOpenAnywhere()) << "closed after the copy";
    EXPECT_TRUE(host_.Messages().empty());

    // Another window holds the clipboard open.
    CClipboard other;
    // This object keeps the clipboard open during the next copy, which must then report the
    // failure instead of waiting for it.
    ASSERT_TRUE(other.Open(nullptr));
    app_->OnEditCopy();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_CLIPBOARD_OPEN_FAILED});
    EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("error"));
}

TEST_F(ImageWindows, TheImageBrowsersSelectedThumbnailIsCopiedFirst)
{
    const std::string window = Place("window.bmp", ColourFile(9, 4));
    // The window is opened first, so there are two images that could be copied. Their sizes, 9 x 4
    // and 6 x 5, tell which one was taken.
    ASSERT_NE(OpenFocused(window), nullptr);
    ASSERT_TRUE(CreateFolders(folder_.Path() + "snapshot"));
    const std::string snapshot = folder_.Path() + "snapshot/120000.bmp";
    ASSERT_TRUE(WriteWholeFile(snapshot, Bytes(GreyFile(6, 5))));

    // The snapshot list with its thumbnail selected and the focus.
    CDlgFileView& browser = *app_->MainFrame()->ImageBrowser();
    browser.FileList(kSnapshots)->SetFolder(folder_.Path() + "snapshot/", "*.bmp", kSnapshots);
    // The combo box counts from zero and the lists from one, hence the subtraction. The change
    // handler is also called directly, so the switch to this list does not hang on a signal.
    browser.Combo()->setCurrentIndex(kSnapshots - 1);
    browser.OnSelchangeGroupCombo(kSnapshots - 1);
    QListWidget* list = browser.FileList(kSnapshots)->List();
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    list->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }, 5000));
    EXPECT_TRUE(app_->OnUpdateEditCopy());

    QGuiApplication::clipboard()->clear();
    app_->OnEditCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(6, 5)) << "the thumbnail's image, not the window's";

    // Nothing selected there: the image window's image.
    list->clearSelection();
    FrameOf(window)->View().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FrameOf(window)->View().hasFocus(); }, 5000));
    app_->OnEditCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(9, 4));
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(ImageWindows, PrintingDrawsTheWholeImageOnThePage)
{
    // Wider than the page is in printer pixels: the image is scaled down to the page, never
    // to nothing.
    const std::string path = Place("wide.bmp", GreyFile(12000, 8));
    ASSERT_TRUE(app_->OpenImageWindow(path));
    const std::string pdf = folder_.Path() + "print.pdf";
    host_.QueuePrinter(pdf);
    app_->MainFrame()->OnCommand(ID_FILE_PRINT);
    // The row count is the delicate part: on a page 1,200 pixels wide, 8 rows scaled by a tenth
    // are 0.8, which whole-number arithmetic would cut to zero.
    ASSERT_EQ(host_.PrintRequests().size(), 1u);
    EXPECT_FALSE(host_.PrintRequests()[0].setupOnly);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(pdf, bytes));
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_NE(bytes.find("/Subtype /Image"), std::string::npos) << "an image on the page";
    // The PDF keeps the full 12,000 columns; fitting to the page is a matter of how the image is
    // drawn, not of dropping pixels.
    EXPECT_NE(bytes.find("/Width 12000"), std::string::npos);
    EXPECT_TRUE(host_.Messages().empty());

    // Cancelled: nothing printed.
    ASSERT_TRUE(RemoveFile(pdf));
    app_->OnFilePrint();
    EXPECT_FALSE(FileExists(pdf));

    // The printer setup asks for the printer only.
    host_.QueuePrinter(pdf);
    app_->MainFrame()->OnCommand(ID_FILE_PRINT_SETUP);
    // The third request is the setup; the first two are the print and the cancelled print, which
    // asked for a printer as well.
    ASSERT_EQ(host_.PrintRequests().size(), 3u);
    EXPECT_TRUE(host_.PrintRequests()[2].setupOnly);
    EXPECT_FALSE(FileExists(pdf));
    EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(ImageWindows, PrintingWithoutAnImageWindowSaysSo)
{
    host_.QueuePrinter(folder_.Path() + "print.pdf");
    app_->OnFilePrint();
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_NOTHING_TO_PRINT});
    EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("Print out"));
}

TEST_F(ImageWindows, CommandsAreEnabledByTheFocusedImage)
{
    const std::string grey = Place("grey.bmp", GreyFile(8, 8));
    const std::string raw = Place("raw.bmp", BayerImage(8, 8));
    CMenu& menu = *app_->MainFrame()->Menu();
    // Refreshes the enabled states before reading one, since a change of focus or window does not
    // by itself show in the item.
    const auto enabled = [&](int id) {
        app_->MainFrame()->UpdateCommandUI();
        return menu.Item(id)->isEnabled();
    };
    EXPECT_FALSE(enabled(ID_EDIT_COPY));
    EXPECT_FALSE(enabled(ID_IMAGE_SAVE));
    EXPECT_FALSE(enabled(ID_WINDOW_TILE));

    // A grey image offers the plain save and not the quality ones; the raw image below is the
    // reverse, as it must be rebuilt into colour first.
    ASSERT_NE(OpenFocused(grey), nullptr);
    EXPECT_EQ(app_->GetActiveImageName(), grey);
    EXPECT_TRUE(enabled(ID_EDIT_COPY));
    EXPECT_TRUE(enabled(ID_IMAGE_SAVE));
    EXPECT_FALSE(enabled(ID_IMAGE_SAVE_STANDARD));
    EXPECT_TRUE(enabled(ID_WINDOW_CASCADE));

    ASSERT_NE(OpenFocused(raw), nullptr);
    EXPECT_EQ(app_->GetActiveImageName(), raw);
    EXPECT_FALSE(enabled(ID_IMAGE_SAVE));
    for (const int id : {ID_IMAGE_SAVE_HIGH_SPEED, ID_IMAGE_SAVE_STANDARD, ID_IMAGE_SAVE_HIGH_PRECISION})
        EXPECT_TRUE(enabled(id)) << id;

    // Nothing counts while the work area holds no project.
    app_->SetWorkAreaLoaded(false);
    EXPECT_EQ(app_->GetActiveImageName(), "");
    EXPECT_FALSE(enabled(ID_IMAGE_SAVE_STANDARD));
    app_->SetWorkAreaLoaded(true);

    // The focus elsewhere: no copy of an image window.
    app_->MainFrame()->ToolBar()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !FrameOf(raw)->View().hasFocus(); }, 5000));
    // Copying follows the keyboard focus, while tiling needs only a visible image window and so
    // stays enabled until the windows are closed.
    EXPECT_FALSE(enabled(ID_EDIT_COPY));
    EXPECT_TRUE(enabled(ID_WINDOW_TILE));
    app_->CloseImageWindows();
    EXPECT_FALSE(enabled(ID_WINDOW_TILE));
}

TEST_F(ImageWindows, TheCursorPositionGoesToTheStatusBarAndTheTitleStays)
{
    const std::string path = Place("grey.bmp", GreyFile(50, 50));
    ASSERT_TRUE(app_->OpenImageWindow(path));
    QWidget* viewport = FrameOf(path)->View().viewport();
    // The event is made by hand and sent straight to the viewport, so the test needs no real
    // pointer. No button is held, so this is a plain move.
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 7), viewport->mapToGlobal(QPointF(12, 7)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    // Each coordinate is right-aligned in five places, which keeps the text the same width as the
    // pointer moves.
    EXPECT_EQ(app_->MainFrame()->PaneText(ID_INDICATOR_POSITION), QStringLiteral("(   12,    7)"));

    // A maximised child's title in the main window's is put back as the image is drawn.
    app_->MainFrame()->setWindowTitle(QStringLiteral("Tolvane - [grey.bmp]"));
    // Grabbing the widget paints it at once, which triggers the title's reset without waiting for
    // a paint event.
    viewport->grab();
    EXPECT_EQ(app_->MainFrame()->windowTitle(), QStringLiteral("Tolvane"));
}

} // namespace
