// The decoder's file handling: the trailer, the bitmap headers it reads and writes, and
// files that lie about their sizes.
#include <gtest/gtest.h>

#include "common/image_decoder.h"
#include "platform/files.h"
#include "tests/common/bitmap_files.h"
#include "tests/support/named_pipe_read.h"
#include "tests/support/temp_folder.h"

namespace {

// Feeds CImageDecoder bitmap files built in memory or written to a temporary folder, and checks
// the headers, palette and pixels it hands back in a DecodedImage. CheckTrailer sorts a file by
// its last bytes, and that result, passed on by the caller, decides whether DecodeFile and
// DecodeBuffer turn raw Bayer data into 24 bits or copy the bitmap as it is. Damaged files are
// made by patching single header fields of a good one, and each must be refused with the image
// left empty. The helper here turns bytes into a string for writing to a file and for comparing.
std::string AsText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST(ImageDecoder, CheckTrailer)
{
    TempFolder folder;
    // The trailer is the last 16 bytes, compared with case. The camera name decides first: with
    // it, BAYER gives kTrailerBayer and other text kTrailerCameraOther; without it the result is
    // kTrailerOther. A file too short for a trailer was still read, so it counts as kTrailerOther
    // and not as unreadable.
    const struct {
        std::string contents;
        int result;
    } cases[] = {
        {"BM...pixels...RDC470K BAYER   ", kTrailerBayer},
        {"RDC470K BAYER   ", kTrailerBayer},
        {"BM...pixels...RDC470K GRAY    ", kTrailerCameraOther},
        {"BM...pixels...RDC470K bayer   ", kTrailerCameraOther},
        {"BM...pixels...RDC470  BAYER   ", kTrailerOther},
        {"BM...pixels...rdc470k BAYER   ", kTrailerOther},
        {"DC470K BAYER   ", kTrailerOther}, // 15 bytes
        {"", kTrailerOther},
    };
    for (const auto& c : cases) {
        const std::string path = folder.Path() + "image.bmp";
        ASSERT_TRUE(WriteWholeFile(path, c.contents));
        EXPECT_EQ(CImageDecoder::CheckTrailer(path), c.result) << c.contents;
    }
    EXPECT_EQ(CImageDecoder::CheckTrailer(folder.Path() + "missing.bmp"), kTrailerUnreadable);
    // A folder can't be read as a file, so it gives the same result as a missing one.
    EXPECT_EQ(CImageDecoder::CheckTrailer(folder.Path()), kTrailerUnreadable);
}

// The trailer reader beside the other readers of a file (in gleanor's tests): a named pipe in the
// picture's place is refused at once. It is tested here, since a test program that links the
// decoder's processor-chosen kernels cannot run under ThreadSanitizer.
TEST(ImageDecoder, CheckTrailerOfANamedPipeReturnsAtOnce)
{
    TempFolder folder;
    int result = 0;
    // Opening a pipe for reading normally waits until a writer comes, and none comes here, so a
    // plain open would hang the caller.
    EXPECT_TRUE(ReturnsOnNamedPipe(folder.Path() + "e.bmp",
                                   [&] { result = CImageDecoder::CheckTrailer(folder.Path() + "e.bmp"); }))
        << "the read waited on the pipe";
    EXPECT_EQ(result, kTrailerUnreadable);
}

TEST(ImageDecoder, BayerOutputOf640x480IsA24BitBitmapBottomRowFirst)
{
    // The raw data has one byte per pixel, top row first, so index 641 is row 1, column 1. These
    // three bytes belong to the 2 x 2 cell of the top-left pixel.
    std::vector<uint8_t> raw(640 * 480, 0);
    raw[0] = 11;   // R of the top-left pixel
    raw[1] = 22;   // its G (right)
    raw[641] = 33; // its B (down-right)
    const std::vector<uint8_t> file = BayerFile(640, 480, raw);
    for (const DemosaicMethod method : {DemosaicMethod::Nearest, DemosaicMethod::Bilinear, DemosaicMethod::Adaptive}) {
        DecodedImage image;
        ASSERT_TRUE(CImageDecoder::DecodeBayer(file.data(), file.size(), method, image));
        // Counts the 40 byte header and not info.size(), since info also carries the unused
        // palette entry. The sum is 14 + 40 + 640 * 480 * 3 = 921654, the same as bfSize.
        EXPECT_EQ(image.fileHeader.size() + 40 + image.pixels.size(), 921654u);
        EXPECT_EQ(image.pixels.size(), 921600u);
        EXPECT_EQ(image.fileHeader[0], 'B');
        EXPECT_EQ(Le32(&image.fileHeader[2]), 921654u);  // bfSize
        // The offset is 14 + 40 and leaves out the 4 bytes of the unused entry, so a writer must
        // not put all 44 bytes of info into the file.
        EXPECT_EQ(Le32(&image.fileHeader[10]), 54u);     // bfOffBits
        ASSERT_EQ(image.info.size(), 44u);               // the header and one unused palette entry
        EXPECT_EQ(Le32(&image.info[0]), 40u);
        EXPECT_EQ(image.Width(), 640);
        EXPECT_EQ(image.Height(), 480);
        EXPECT_EQ(image.BitCount(), 24);
        EXPECT_EQ(Le32(&image.info[20]), 921600u);       // image size
        EXPECT_EQ(Le32(&image.info[40]), 0u);
        // The top-left pixel is the first of the last row, as B, G, R.
        const size_t topLeft = 479u * 640 * 3;
        // Rows are 1920 bytes, already a multiple of 4, so there is no padding and the last row
        // starts at 479 * 1920 = 919680. Red was measured at this very pixel, so all three methods
        // must keep it.
        EXPECT_EQ(image.pixels[topLeft + 2], 11);
        // Green and blue come from neighbouring pixels. Nearest takes them over unchanged, so
        // exact values are checked for that method alone.
        if (method == DemosaicMethod::Nearest) {
            EXPECT_EQ(image.pixels[topLeft + 1], 22);
            EXPECT_EQ(image.pixels[topLeft + 0], 33);
        }
        EXPECT_EQ(image.pixels[0], 0); // bottom-left
    }
}

TEST(ImageDecoder, BayerFilesThatLieAboutTheirSizesAreRefused)
{
    const std::vector<uint8_t> good = BayerFile(4, 2, std::vector<uint8_t>(8, 100));
    DecodedImage image;
    ASSERT_TRUE(CImageDecoder::DecodeBayer(good.data(), good.size(), DemosaicMethod::Adaptive, image));

    // Patches one 32 bit header field in a copy, of the good file unless another is passed;
    // passing the result of one call to a second patches two fields. The offsets used are 2 for
    // bfSize, 10 for the pixel offset, 18 for the width and 22 for the height.
    const auto with = [&](size_t at, uint32_t value, std::vector<uint8_t> file = {}) {
        if (file.empty())
            file = good;
        PutLe32(&file[at], value);
        return file;
    };
    // The headers and a palette of 256 entries end at 1078, and the 4 x 2 pixels at 1086. A bfSize
    // of 1085 therefore leaves 7 bytes for 8 pixels, and a pixel offset of 1061 leaves 25.
    const uint32_t pixelOffset = 54 + 1024, fileSize = pixelOffset + 8;
    // In the last case both sides are 0x7FFFFFFF. In 32 bits their product wraps to 1, which would
    // pass as fewer pixels than the file holds, so the size check has to use wider numbers.
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"shorter than the headers", std::vector<uint8_t>(good.begin(), good.begin() + 53)},
        {"width 0", with(18, 0)},
        {"height 0", with(22, 0)},
        {"negative width", with(18, static_cast<uint32_t>(-4))},
        {"negative height", with(22, static_cast<uint32_t>(-2))},
        {"bfSize beyond the buffer", with(2, static_cast<uint32_t>(good.size() + 1))},
        {"pixel offset beyond the file", with(10, static_cast<uint32_t>(good.size() + 100))},
        {"pixel offset beyond bfSize", with(10, fileSize + 1)},
        {"fewer pixels than width x height", with(2, fileSize - 1)},
        {"more pixels than the raw copy holds", with(10, pixelOffset - 17)},
        {"width far beyond the pixels", with(18, 0x7FFFFFFF)},
        {"width x height that overflows", with(18, 0x7FFFFFFF, with(22, 0x7FFFFFFF))},
    };
    for (const auto& c : cases) {
        // An exact-size copy, so a read past the end trips the sanitizers.
        const auto buffer = std::make_unique<uint8_t[]>(c.file.size());
        std::copy(c.file.begin(), c.file.end(), buffer.get());
        // The image goes in with leftovers, so the checks below show that a refusal clears it and
        // doesn't just return early.
        image.info.assign(3, 1);
        EXPECT_FALSE(CImageDecoder::DecodeBayer(buffer.get(), c.file.size(), DemosaicMethod::Adaptive, image))
            << c.what;
        EXPECT_TRUE(image.IsEmpty()) << c.what;
        EXPECT_TRUE(image.pixels.empty()) << c.what;
    }
    EXPECT_FALSE(CImageDecoder::DecodeBayer(nullptr, 100, DemosaicMethod::Nearest, image));
    // The file itself is good, so this refusal comes from the method number alone.
    EXPECT_FALSE(CImageDecoder::DecodeBayer(good.data(), good.size(), static_cast<DemosaicMethod>(3), image));
    EXPECT_TRUE(image.IsEmpty());
}

TEST(ImageDecoder, BmpIsCopiedAsItIs)
{
    // 8 bits: 3 x 2 pixels in rows padded to 4 bytes, a palette of 256 entries.
    const std::vector<uint8_t> rows = {1, 2, 3, 0, 4, 5, 6, 0};
    const std::vector<uint8_t> grey = BitmapFile({3, 2}, rows, "RDC470K GRAY    ");
    DecodedImage image;
    ASSERT_TRUE(CImageDecoder::DecodeBmp(grey.data(), grey.size(), image));
    // The 14 bytes of the file header are kept apart; info takes what follows, from byte 14 up to
    // the end of the palette at 1078.
    EXPECT_EQ(AsText(std::vector<uint8_t>(image.fileHeader.begin(), image.fileHeader.end())),
              AsText(std::vector<uint8_t>(grey.begin(), grey.begin() + 14)));
    ASSERT_EQ(image.info.size(), 40u + 1024u);
    EXPECT_EQ(AsText(image.info), AsText(std::vector<uint8_t>(grey.begin() + 14, grey.begin() + 54 + 1024)));
    // The padding byte of each row is kept, so a reader of the pixels must step by 4 bytes for a
    // width of 3.
    EXPECT_EQ(image.pixels, rows);

    // 24 bits: no palette, the header and one unused entry.
    const std::vector<uint8_t> colourRows = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    // Two pixels of 3 bytes make 6, padded to 8 per row.
    const std::vector<uint8_t> colour = BitmapFile({2, -2, 24, 0}, colourRows); // top row first
    ASSERT_TRUE(CImageDecoder::DecodeBmp(colour.data(), colour.size(), image));
    EXPECT_EQ(image.info.size(), 44u);
    // The negative height is handed on and the rows stay in file order, so the caller has to read
    // the sign to know which row is on top. DecodeBayer, in contrast, refuses a negative height.
    EXPECT_EQ(image.Height(), -2);
    EXPECT_EQ(image.pixels, colourRows);
}

TEST(ImageDecoder, BmpFilesThatLieAboutTheirSizesAreRefused)
{
    const std::vector<uint8_t> rows(8, 9);
    // Builds a file around the same 8 pixel bytes whatever the spec says, which is how spec and
    // data come to disagree. A cutTo of 0 leaves the file whole.
    const auto file = [&](BitmapSpec spec, size_t cutTo = 0) {
        std::vector<uint8_t> bytes = BitmapFile(spec, rows);
        if (cutTo)
            bytes.resize(cutTo);
        return bytes;
    };
    const auto with = [&](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
        PutLe32(&bytes[at], value);
        return bytes;
    };
    const std::vector<uint8_t> good = file({3, 2});
    // A width of 3 at 8 bits needs rows of 4 bytes, so the 8 bytes are just enough for 2 rows and
    // a height of 3 would need 12. Ten palette entries take 40 bytes where a full palette takes
    // 1024.
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"shorter than the headers", file({3, 2}, 40)},
        {"palette beyond the buffer", file({3, 2, 8, 10})},
        {"bfSize beyond the buffer", with(good, 2, static_cast<uint32_t>(good.size() + 1))},
        {"pixel offset beyond bfSize", with(good, 10, static_cast<uint32_t>(good.size() + 1))},
        {"rows beyond the pixel data", with(good, 22, 3)},
        {"width 0", with(good, 18, 0)},
        {"negative width", with(good, 18, static_cast<uint32_t>(-3))},
        {"height 0", with(good, 22, 0)},
        {"no bit count", file({3, 2, 0, 0})},
        {"bit count beyond 32", file({3, 2, 48, 0})},
        {"huge width", with(good, 18, 0x7FFFFFFF)},
    };
    for (const auto& c : cases) {
        // The buffer has the exact size of the file, as in the Bayer test, so that a memory
        // checker can notice a read past its end.
        const auto buffer = std::make_unique<uint8_t[]>(c.file.size());
        std::copy(c.file.begin(), c.file.end(), buffer.get());
        DecodedImage image;
        EXPECT_FALSE(CImageDecoder::DecodeBmp(buffer.get(), c.file.size(), image)) << c.what;
        EXPECT_TRUE(image.IsEmpty()) << c.what;
    }
    DecodedImage image;
    // The unpatched file must still decode, or the refusals above would prove nothing about the
    // patched fields.
    EXPECT_TRUE(CImageDecoder::DecodeBmp(good.data(), good.size(), image));
}

TEST(ImageDecoder, DecodeFileChoosesByTheTrailerResult)
{
    TempFolder folder;
    const std::string path = folder.Path() + "0001.bmp";
    const std::vector<uint8_t> bayer = BayerFile(4, 2, std::vector<uint8_t>(8, 50));
    ASSERT_TRUE(WriteWholeFile(path, AsText(bayer)));
    DecodedImage image;
    ASSERT_TRUE(CImageDecoder::DecodeFile(path, CImageDecoder::CheckTrailer(path), DemosaicMethod::Bilinear, image));
    EXPECT_EQ(image.BitCount(), 24);
    // A raw area of one value stays that value in all three colours, so the expected bytes need no
    // knowledge of the method: 4 * 2 * 3 = 24 bytes of 50.
    EXPECT_EQ(image.pixels, std::vector<uint8_t>(4 * 2 * 3, 50));

    // The caller's trailer result decides, not the file: the same Bayer file given as
    // kTrailerCameraOther comes back with its 8 raw bytes, and the trailer is not among them.
    ASSERT_TRUE(CImageDecoder::DecodeFile(path, kTrailerCameraOther, DemosaicMethod::Bilinear, image));
    EXPECT_EQ(image.BitCount(), 8); // the same file shown as the bitmap it is
    EXPECT_EQ(image.pixels, std::vector<uint8_t>(8, 50));

    EXPECT_FALSE(CImageDecoder::DecodeFile("", kTrailerBayer, DemosaicMethod::Bilinear, image));
    const std::string missing = folder.Path() + "missing.bmp";
    EXPECT_FALSE(CImageDecoder::DecodeFile(missing, kTrailerBayer, DemosaicMethod::Bilinear, image));
    // The image held a decoded picture before these failed calls, so this shows that a file that
    // can't be read doesn't leave the old picture behind.
    EXPECT_TRUE(image.IsEmpty());

    // A grey image of the colour camera is shown as the bitmap it is, palette and all.
    const std::vector<uint8_t> greyRows = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<uint8_t> grey = BitmapFile({4, 2}, greyRows, "RDC470K GRAY    ");
    ASSERT_TRUE(WriteWholeFile(path, AsText(grey)));
    ASSERT_EQ(CImageDecoder::CheckTrailer(path), kTrailerCameraOther);
    ASSERT_TRUE(CImageDecoder::DecodeFile(path, CImageDecoder::CheckTrailer(path), DemosaicMethod::Adaptive, image));
    EXPECT_EQ(image.BitCount(), 8);
    EXPECT_EQ(image.info.size(), 40u + 1024u);
    EXPECT_EQ(image.pixels, greyRows);

    const std::vector<uint8_t> buffer = bayer;
    // DecodeBuffer makes the same choice for a file already in memory.
    ASSERT_TRUE(
        CImageDecoder::DecodeBuffer(buffer.data(), buffer.size(), kTrailerBayer, DemosaicMethod::Nearest, image));
    EXPECT_EQ(image.BitCount(), 24);
}

TEST(ImageDecoder, FlipRows)
{
    uint8_t pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    // Two pixels of 24 bits make rows of 6 bytes, taken as lying back to back with no padding to
    // 8. The outer two of the three rows change places and the middle one stays.
    ASSERT_TRUE(CImageDecoder::FlipRows(pixels, 2, 3, 24));
    const uint8_t flipped[] = {13, 14, 15, 16, 17, 18, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(std::equal(std::begin(pixels), std::end(pixels), std::begin(flipped)));
    EXPECT_FALSE(CImageDecoder::FlipRows(nullptr, 2, 3, 24));
    EXPECT_FALSE(CImageDecoder::FlipRows(pixels, 0, 3, 24));
    EXPECT_FALSE(CImageDecoder::FlipRows(pixels, 2, -1, 8));
    // One pixel of 4 bits gives 4 / 8 = 0 whole bytes per row, so there would be nothing to move.
    EXPECT_FALSE(CImageDecoder::FlipRows(pixels, 1, 3, 4)); // rows of less than a byte
}

} // namespace
