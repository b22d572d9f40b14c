/*
 * Prints the custom screen pages of an object type. Write goes through the pages, and
 * m_nCustomDisplay decides what follows a page's on/off line: 0 gives the display menu bits, 1 the
 * screen layout with its regions and then the standard items, another value neither. The placed
 * items and the grid come after that in every mode. The field constants describe page 0, region 0
 * and standard item 0, and the helpers reach the others by byte offsets, so their page and at
 * arguments are offsets and not indexes. Write only reads m_nCustomDisplay, which must hold the
 * mode beforehand.
 */
#include "dll/document/custom_screen_doc_writer.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "dll/document/custom_screen_items_doc_writer.h"
#include "dll/document/doc_field.h"
#include "dll/document/doc_label_format.h"
#include "dll/document/doc_lines.h"
#include "dll/document/doc_module_types.h"
#include "dll/document/doc_rows.h"
#include "dll/document/module_catalogue.h"
#include "dll/document/sub_record_doc_writers.h"
#include "dll/objtype/module_table.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/tables/label_table.h"

constinit CSetCustomDocWriter gSetCustomDocWriter;

namespace {

// kSetCustomAt is part of every page field, so offsets count from the start of the whole
// object-type image, not from the custom screen section.
#define RDA_PAGE(path) DocFieldAt(kSetCustomTable, path, kSetCustomAt)
#define RDA_REGION(path) RDA_PAGE("Screen.CustomScreenRegion_0." path)
#define RDA_IMAGE(path) RDA_REGION("CustomDisplayRegionImage." path)
#define RDA_WINDOW(path) RDA_REGION("CustomDisplayRegionDisplay." path)
constexpr DocField kVisible = RDA_PAGE("Visible");
constexpr DocField kSelectMenu = RDA_PAGE("Select_Menu");
constexpr DocField kScreenMode = RDA_PAGE("Screen.CustomScreenMode");
constexpr DocField kRegionKind = RDA_REGION("CustomDisplayRegionKind");
constexpr uint32_t kRegionBytes = kCustomDisplayRegionTable.size;
constexpr uint32_t kStandardBytes = kCustomStandardTable.size;

// ---- The display menu (semi custom) ------------------------------------------------------

struct MenuBit {
    int label;
    int bit;
};
// Bits 3 and 5 are not shown.
constexpr MenuBit kMenuBits[] = {{144, 0}, {145, 1}, {146, 2}, {147, 4},  {148, 6},  {79, 7},
                                 {78, 8},  {80, 9},  {150, 10}, {106, 11}, {151, 12}, {152, 13}};

// ---- The screen layout (full custom) -----------------------------------------------------

struct ScreenMode {
    int64_t mode;
    int label;
    // How many region records the mode uses; WriteScreenLayout prints that many and leaves the
    // stored rest out.
    int regions;
};
// Mode 7 has a caption but no regions, so its layout ends after the mode line.
constexpr ScreenMode kScreenModes[] = {{0, 222, 1}, {1, 223, 2}, {2, 224, 2}, {3, 225, 4},
                                       {4, 226, 5}, {5, 227, 5}, {6, 228, 16}, {7, 229, 0}};

constexpr DocCaption kRegionKindCaptions[] = {{0, 6}, {1, 107}, {2, 230}, {3, 97}, {4, 773}, {5, 232}};
// The values have a gap: 5 stands for "Not select", and 4 has no caption of its own.
constexpr DocCaption kCameraCaptions[] = {{0, 274}, {1, 275}, {2, 276}, {3, 277}, {5, 248}};
constexpr DocCaption kRecordCaptions[] = {{0, 237}, {1, 238}, {2, 239}, {3, 240}, {4, 241}};
constexpr int kNotSelected = 248;
constexpr int kModuleNumber = 1826;

// The values are the stored ones and match kRegionKindCaptions. WriteScreenLayout tests the range
// from kRegionLive to kRegionMemory, so a kind that has an image source must stay between those
// two.
enum RegionKind : int64_t { kRegionNone = 0, kRegionLive, kRegionLatest, kRegionModule, kRegionRefImage, kRegionMemory };

// The image source of a region: the camera and the module each kind names, with their captions.
struct RegionSource {
    int64_t kind;
    DocField camera;
    // 0 means that the kind names no camera; the camera field is then left empty and must not be
    // read.
    int cameraLabel;
    DocField module;
    int moduleLabel;
};
// The reference image has no row here because it names an image number instead of a module;
// WriteRegionSource deals with it first.
constexpr RegionSource kRegionSources[] = {
    {kRegionLive, RDA_IMAGE("RegionImageLive.RegionLiveCamera"), 860,
     RDA_IMAGE("RegionImageLive.RegionLiveModuleNO"), kModuleNumber},
    {kRegionLatest, RDA_IMAGE("RegionImageLatest.RegionLatestCamera"), 860,
     RDA_IMAGE("RegionImageLatest.RegionLatestModuleNO"), kModuleNumber},
    {kRegionModule, DocField{}, 0, RDA_IMAGE("RegionImageModuleNo"), kModuleNumber},
    {kRegionMemory, RDA_IMAGE("RegionImageRecImage.RegionRecImageCamera"), 150,
     RDA_IMAGE("RegionImageRecImage.RegionRecImageModuleNo"), 173},
};
constexpr DocField kRefImage = RDA_IMAGE("RegionImageRefImageNo");
constexpr DocField kRecord = RDA_IMAGE("RegionImageRecImage.RegionRecImageRecord");

constexpr DocField kStartX = RDA_WINDOW("RegDispStart.PointX");
constexpr DocField kStartY = RDA_WINDOW("RegDispStart.PointY");
constexpr DocField kMagnification = RDA_WINDOW("RegDispMagnification");
constexpr DocField kScrollX = RDA_WINDOW("RegDispScroll.PointX");
constexpr DocField kScrollY = RDA_WINDOW("RegDispScroll.PointY");
constexpr DocField kDisplaySize = RDA_WINDOW("RegDispSize");

struct DisplaySize {
    int64_t size;
    int64_t width;
    int64_t height;
};
// The values are stored size codes with the width and height in pixels of the window;
// WriteRegionWindow uses them both for the size text and for the end point.
constexpr DisplaySize kDisplaySizes[] = {{0, 512, 480}, {1, 256, 240}, {2, 128, 120}, {3, 256, 480},
                                         {4, 512, 240}, {5, 384, 480}, {6, 512, 360}};
constexpr int64_t kScreenWidth = 512;
constexpr int64_t kScreenHeight = 480;

// ---- The standard items and the grid -----------------------------------------------------

constexpr int kStandardLabels[10] = {76, 252, 82, 253, 79, 78, 80, 993, 294, 295};
// This is the field of item 0 on page 0; WriteStandardItems shifts it by the page and by the item.
constexpr DocField kStandardShown = RDA_PAGE("Standard_0.CustomStandardExcuse");
constexpr DocRow kStandardRows[] = {
    DocRow::Value(0, 157, RDA_PAGE("Standard_0.CustomStandardTextSize"), kCustomTextSizeCaptions),
    DocRow::Value(0, 17, RDA_PAGE("Standard_0.CustomStandardColor"), kCustomColorCaptions),
    DocRow::Value(0, 161, RDA_PAGE("Standard_0.CustomStandardInvert"), kDocDisabledEnabled),
    DocRow::Number(0, 448, RDA_PAGE("Standard_0.CustomStandardPoint.Point_X")),
    DocRow::Number(0, 449, RDA_PAGE("Standard_0.CustomStandardPoint.Point_Y")),
    DocRow::Empty(),
};

constexpr DocCaption kGridKindCaptions[] = {{0, 6}, {1, 255}, {2, 256}, {3, 257}};
constexpr DocCaption kGridLineCaptions[] = {{0, 34}, {1, 258}, {2, 259}, {3, 1830}};
constexpr DocField kGridKind = RDA_PAGE("Grid.GridKind");
constexpr DocRow kGridRows[] = {
    DocRow::Heading(0, HEADING_BRACKET, 140), // Grid display settings
    DocRow::Value(1, 254, kGridKind, kGridKindCaptions),
    DocRow::Value(1, 188, RDA_PAGE("Grid.GridLine"), kGridLineCaptions),
    DocRow::Value(1, 17, RDA_PAGE("Grid.GridColor"), kCustomColorCaptions),
};
// These rows are kept apart from kGridRows because WriteGrid leaves them out when the grid kind is
// 0.
constexpr DocRow kGridPlaceRows[] = {
    DocRow::Heading(1, HEADING_BRACKET, 983), // Position
    DocRow::Number(2, 448, RDA_PAGE("Grid.GridStart.Point_X")),
    DocRow::Number(2, 449, RDA_PAGE("Grid.GridStart.Point_Y")),
    DocRow::Heading(1, HEADING_BRACKET, 1000), // interval
    DocRow::Number(2, 499, RDA_PAGE("Grid.GridSpace.Width")),
    DocRow::Number(2, 500, RDA_PAGE("Grid.GridSpace.Height")),
};
constexpr DocField kGridFit = RDA_PAGE("Grid.GridFit");
constexpr DocField kGridDisplay = RDA_PAGE("Grid.GridDisplay");
#undef RDA_WINDOW
#undef RDA_IMAGE
#undef RDA_REGION
#undef RDA_PAGE

// "Not select" for a negative module number, else "M%03d".
void WriteModuleLine(CStdioFile* file, int level, int label, int64_t module)
{
    // Any negative number counts as no module; 12 prints as M012.
    if (module < 0)
        WriteDocValue(file, level, label, kNotSelected);
    else
        WriteDocLine(file, level, {GetLabelText(label), FormatDocText("M%03d", {module})});
}

void WriteRegionSource(CStdioFile* file, int level, const DocRecord& image, int64_t kind, uint32_t at)
{
    // A reference image is given by number alone, so it returns before the table lookup: 3 prints
    // as REF0003, a negative number as "Not select".
    if (kind == kRegionRefImage) {
        const int64_t ref = image.Int(kRefImage.Shifted(at));
        if (ref < 0)
            WriteDocValue(file, level, 1036, kNotSelected);
        else
            WriteDocLine(file, level, {GetLabelText(1036), FormatDocText("REF%04d", {ref})});
        return;
    }
    // Each kind has at most one row, so at most one camera and module pair is printed; a kind
    // without a row prints nothing here.
    for (const RegionSource& source : kRegionSources) {
        if (source.kind != kind)
            continue;
        if (source.cameraLabel != 0)
            WriteDocValue(file, level, source.cameraLabel,
                          DocCaptionOf(kCameraCaptions, image.Int(source.camera.Shifted(at))));
        WriteModuleLine(file, level, source.moduleLabel, image.Int(source.module.Shifted(at)));
    }
    // A memory image needs a record besides its camera and module, which is why this line follows
    // the table's lines.
    if (kind == kRegionMemory)
        WriteDocValue(file, level, 236, DocCaptionOf(kRecordCaptions, image.Int(kRecord.Shifted(at))));
}

// The window's points are sums of stored values and may pass 32 bits.
void WriteWideNumber(CStdioFile* file, int level, int label, int64_t number)
{
    WriteDocLine(file, level, {GetLabelText(label), std::to_string(number)});
}

void WriteRegionWindow(CStdioFile* file, int level, const DocRecord& image, uint32_t at)
{
    WriteDocHeading(file, level, HEADING_BRACKET, 234, -1);      // Display settings
    WriteDocHeading(file, level + 1, HEADING_BRACKET, 1895, -1); // SCROLL
    // The magnification is a percentage, and the whole-number division drops its remainder: 250
    // gives q = 2, so 512 / 2 = 256 columns are visible. The printed zoom further down is still
    // the stored 250.
    const int64_t magnification = image.Int(kMagnification.Shifted(at));
    // A magnification below 100 shows the screen unzoomed rather than dividing by zero.
    const int64_t q = std::max<int64_t>(1, magnification / 100);
    const int64_t scrollX = image.Int(kScrollX.Shifted(at));
    const int64_t scrollY = image.Int(kScrollY.Shifted(at));
    WriteWideNumber(file, level + 2, 472, scrollX);
    WriteWideNumber(file, level + 2, 473, scrollY);
    // The end point is inclusive, hence the - 1. The fraction is cut only after the sum: scroll 10
    // at magnification 300 gives 10 + 170.67 - 1 = 179.67, printed as 179.
    WriteWideNumber(file, level + 2, 474,
                    static_cast<int64_t>(std::trunc(static_cast<double>(scrollX) + 512.0 / static_cast<double>(q) - 1.0)));
    WriteWideNumber(file, level + 2, 475,
                    static_cast<int64_t>(std::trunc(static_cast<double>(scrollY) + 480.0 / static_cast<double>(q) - 1.0)));
    WriteWideNumber(file, level + 1, 1663, magnification); // Zoom

    WriteDocHeading(file, level + 1, HEADING_BRACKET, 974, -1); // Area
    const int64_t size = image.Int(kDisplaySize.Shifted(at));
    // A size code missing from kDisplaySizes keeps the full screen for the end point and leaves
    // the size text empty.
    int64_t width = kScreenWidth;
    int64_t height = kScreenHeight;
    std::string sizeText;
    for (const DisplaySize& s : kDisplaySizes)
        if (s.size == size) {
            width = s.width;
            height = s.height;
            sizeText = FormatDocText("%dx%d", {width, height});
        }
    const int64_t startX = image.Int(kStartX.Shifted(at));
    const int64_t startY = image.Int(kStartY.Shifted(at));
    WriteWideNumber(file, level + 2, 472, startX);
    WriteWideNumber(file, level + 2, 473, startY);
    // Both ends belong to the window: a start of 256 and a width of 256 end at 511. The sum is
    // made in 64 bits, which is why it goes to WriteWideNumber.
    WriteWideNumber(file, level + 2, 474, startX + width - 1);
    WriteWideNumber(file, level + 2, 475, startY + height - 1);
    WriteDocLine(file, level + 1, {GetLabelText(999), sizeText});
}

void WriteScreenLayout(CStdioFile* file, int level, const DocRecord& image, uint32_t page)
{
    WriteDocHeading(file, level, HEADING_BRACKET, 138, -1); // Custom screen settings
    const int64_t mode = image.Int(kScreenMode.Shifted(page));
    // These defaults stand for a mode missing from kScreenModes: it gets the placeholder label and
    // no regions.
    int label = kLabelNoCaption;
    int regions = 0;
    for (const ScreenMode& m : kScreenModes)
        if (m.mode == mode) {
            label = m.label;
            regions = m.regions;
        }
    WriteDocValue(file, level + 1, 221, label);
    for (int r = 0; r < regions; ++r) {
        // Region records lie one after another within the page, so region r starts r *
        // kRegionBytes after region 0.
        const uint32_t at = page + static_cast<uint32_t>(r) * kRegionBytes;
        WriteDocHeading(file, level + 1, HEADING_BRACKET, 974, r);
        const int64_t kind = image.Int(kRegionKind.Shifted(at));
        WriteDocValue(file, level + 2, 231, DocCaptionOf(kRegionKindCaptions, kind));
        // A kind outside the known range has no image source to name, but it still gets its window
        // below, since only kRegionNone leaves that out.
        if (kind >= kRegionLive && kind <= kRegionMemory) {
            WriteDocHeading(file, level + 2, HEADING_BRACKET, 233, -1); // Image settings
            WriteRegionSource(file, level + 3, image, kind, at);
        }
        if (kind != kRegionNone)
            WriteRegionWindow(file, level + 2, image, at);
        WriteDocText(file, 0, "\n");
    }
}

void WriteStandardItems(CStdioFile* file, int level, const DocRecord& image, uint32_t page)
{
    WriteDocHeading(file, level, HEADING_BRACKET, 139, -1); // Standard display settings
    // The position in kStandardLabels is also the position of the stored record, so the labels
    // must keep the stored order and their count must match this loop.
    for (int k = 0; k < 10; ++k) {
        const uint32_t at = page + static_cast<uint32_t>(k) * kStandardBytes;
        WriteDocHeading(file, level + 1, HEADING_BRACKET, kStandardLabels[k], -1);
        WriteCustomOnOff(file, level + 2, 188, image, kStandardShown.Shifted(at));
        WriteCustomRows(file, level + 2, image, kStandardRows, at);
    }
}

void WriteGrid(CStdioFile* file, int level, const DocRecord& image, uint32_t page)
{
    WriteCustomRows(file, level, image, kGridRows, page);
    // Kind 0 is a disabled grid, whose position and interval are left out. The two on/off lines
    // after this are written for every kind.
    if (image.Int(kGridKind.Shifted(page)) != 0)
        WriteCustomRows(file, level, image, kGridPlaceRows, page);
    WriteCustomOnOff(file, level + 1, 260, image, kGridFit.Shifted(page));
    WriteCustomOnOff(file, level + 1, 261, image, kGridDisplay.Shifted(page));
}

} // namespace

const char* CSetCustomDocWriter::GetModuleTypeName(int64_t type)
{
    // The leading :: picks the free function from the module catalogue; without it the method
    // would call itself without end.
    return ::GetModuleTypeName(type);
}

void CSetCustomDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    // The data must be the whole object-type image and not just the custom screen part, because
    // judgement and value references look up the module table at its start.
    const DocRecord image(data, size, swap);
    WriteDocHeading(file, level, HEADING_DASH, 137, -1); // Custom display settings
    for (int s = 0; s < kCustomScreens; ++s) {
        // Byte offset of page s from page 0, as the layout, standard item and grid helpers expect
        // it.
        const uint32_t page = static_cast<uint32_t>(s) * kSetCustomSize;
        WriteDocFormattedHeading(file, level + 1, HEADING_DASH, 220, s); // Page%d
        WriteCustomOnOff(file, level + 2, 188, image, kVisible.Shifted(page));
        // The frame hands the display mode in PC order whatever the image's order.
        if (m_nCustomDisplay == 0) {
            WriteDocHeading(file, level + 2, HEADING_BRACKET, 139, -1); // Standard display settings
            // One word holds all menu switches, one bit each: a value of 0x12 has bits 1 and 4
            // set, which turns on the entries with labels 145 and 147.
            const int64_t menus = image.Int(kSelectMenu.Shifted(page));
            for (const MenuBit& m : kMenuBits)
                WriteDocChoice(file, level + 3, m.label, 2, 1, static_cast<int32_t>((menus >> m.bit) & 1));
        } else if (m_nCustomDisplay == 1) {
            WriteScreenLayout(file, level + 2, image, page);
            WriteStandardItems(file, level + 2, image, page);
        }
        // This helper takes the page index s and works out the byte offset itself; passing page
        // here would multiply the offset a second time.
        WriteCustomScreenItems(file, level + 2, image, s);
        WriteGrid(file, level + 2, image, page);
    }
}
