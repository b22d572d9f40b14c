/*
 * Prints the operation screen section from an object-type image: a fixed part with menus, start-up
 * display, windows and zoom, then one block for each module that has run-time changeable items.
 * The fixed part mixes row tables with lines written by hand where the text has to be computed.
 * The module part is driven by kRunBlocks: WriteRunBlocks takes a module's type, finds its
 * RunBlock, tests conditions against the module's own parameter block and prints bits of the
 * module's run-setting word. Adding a type or an item therefore means editing the tables, not the
 * loop. Write reads m_nCameraCount, which has to be set beforehand.
 */
#include "dll/document/run_screen_doc_writer.h"

#include <span>
#include <string>

#include "dll/document/doc_field.h"
#include "dll/document/doc_label_format.h"
#include "dll/document/doc_lines.h"
#include "dll/document/doc_module_types.h"
#include "dll/document/doc_rows.h"
#include "dll/document/module_catalogue.h"
#include "dll/document/module_mask_lines.h"
#include "dll/document/sub_record_doc_writers.h"
#include "dll/engine/element_no_converter.h"
#include "dll/modules/blob_parameters.h"
#include "dll/modules/edge_pitch_parameters.h"
#include "dll/modules/gray_search_parameters.h"
#include "dll/modules/numeric_geometry_parameters.h"
#include "dll/modules/point_shift_parameters.h"
#include "dll/modules/run_screen_block.h"
#include "dll/objtype/module_table.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/tables/label_table.h"
#include "dll/tools/run_settings.h"

constinit CSetRunDocWriter gSetRunDocWriter;

namespace {

using namespace catalogue_conditions;

#define RDA_RUN(path) DocFieldAt(kObjtypeSettingTable, "Set_Run", kSetRunTable, path)
constexpr DocField kSelectMenu = RDA_RUN("Select_Menu");
constexpr DocField kDefaultModule = RDA_RUN("Default_Module");
constexpr DocField kWindowModules = RDA_RUN("Window_Setting.SelectModule");
constexpr DocField kZoomMode = RDA_RUN("ZoomMode");
constexpr DocField kZoomRate = RDA_RUN("Zoom_0.RunZoomRate");
constexpr DocField kZoomStart = RDA_RUN("Zoom_0.RunZoomStart");
// Distance in bytes from one camera's zoom entry to the next; kZoomRate and kZoomStart describe
// camera 0.
constexpr uint32_t kZoomBytes = kRunZoomTable.size;

constexpr DocField kModuleName = DocFieldAt(kObjtypeSettingTable, "Set_Module", kSetModuleTable, "Name");

// ---- The fixed part ---------------------------------------------------------------------------

constexpr int kValid = 2;
constexpr int kInvalid = 1;

// The menus the operator may choose, by their bit in Select_Menu (bit 3 is not shown).
struct MenuBit {
    int label;
    int bit;
};
// Table order is print order, so bit 9 comes fourth. With Select_Menu 5 (binary 101) the lines
// labelled 122 and 124 get 1 and the others 0.
constexpr MenuBit kMenuBits[] = {{122, 0}, {123, 1}, {124, 2}, {132, 9}, {133, 4},
                                 {134, 5}, {142, 6}, {143, 7}, {135, 8}};

// Default_Menu counts as the bits of Select_Menu do: value 9 and bit 9 both lead to label 132.
// Keep the two tables in step when a menu is added.
constexpr DocCaption kMenuCaptions[] = {{0, 122}, {1, 123}, {2, 124}, {3, 125}, {4, 133},
                                        {5, 134}, {6, 142}, {7, 143}, {8, 135}, {9, 132}};
constexpr DocCaption kWindowCaptions[] = {{0, 92}, {1, 93}, {2, 94}};
constexpr DocCaption kImageCaptions[] = {{0, 96}, {1, 97}, {2, 98}, {3, 99}, {4, 105}};
constexpr DocCaption kRenewalCaptions[] = {{0, 107}, {1, 108}, {2, 109}, {3, 110}};
constexpr DocCaption kBrightnessCaptions[] = {{0, 112}, {1, 113}, {2, 114}, {3, 115}};
constexpr DocCaption kZoomModeCaptions[] = {{0, 1011}, {1, 832}};

constexpr DocRow kDisplayRows[] = {
    DocRow::Value(0, 88, RDA_RUN("Default_Menu"), kMenuCaptions),
    DocRow::Value(0, 89, RDA_RUN("Default_Window"), kWindowCaptions),
};
// Kept apart from kDisplayRows because the line of the module shown first, whose text is computed,
// goes between them. The last heading is one level deeper than the rest, and the window mask lines
// written next belong under it.
constexpr DocRow kPageAndImageRows[] = {
    DocRow::Number(0, 91, RDA_RUN("Default_Page")),
    DocRow::Value(0, 95, RDA_RUN("Default_Image"), kImageCaptions),
    DocRow::Value(0, 106, RDA_RUN("Renewal_Mode"), kRenewalCaptions),
    DocRow::Value(0, 111, RDA_RUN("Image_Brightness"), kBrightnessCaptions),
    DocRow::Heading(0, HEADING_DASH, 116), // Window settings
    DocRow::Heading(1, HEADING_DASH, 117), // Window selection when all windows are displayed
};
constexpr DocField kMask = RDA_RUN("Window_Setting.Mask");
#undef RDA_RUN

// ---- The run-setting blocks, by module type ---------------------------------------------------

// One item line: its label and the bit of the module's run-setting word, shown when its
// conditions on the module's block hold.
struct RunItem {
    int label;
    int bit;
    CatalogueCondition when[2] = {};
};

// Two sources meet here: word is an offset into the whole object-type image, while fields are
// offsets into one module's parameter block. Reading either through the other's record would fetch
// unrelated bytes.
struct RunBlock {
    int type;
    int typeLabel;
    DocField word;                    // the type's run-setting word of module 0
    std::span<const DocField> fields; // the block's fields the conditions read
    CatalogueCondition printedIf;
    std::span<const RunItem> items;
};

// Finds the key in the type's own table and adds the place of the run-setting words within the
// image, so that the field can be read from the same record as the RDA_RUN fields.
consteval DocField Word(const RecordTable& table, std::string_view key)
{
    return DocFieldAt(table, key, kSetRunAt + kRunSettingWordsOffset);
}

// The area shape value that lets the pitch and shift tables print their additional lines.
constexpr int32_t kArc = 14;
// Label of the item that sits at bit 1 in every table that has it; the type-specific items start
// at bit 8.
constexpr int kThreshold = 911;

constexpr DocField kGrayFields[] = {
    DocFieldAt(kGraySearchParameterTable, "Detail.SearchNumber"),
    DocFieldAt(kGraySearchParameterTable, "Measurement_0.Measurement"),
    DocFieldAt(kGraySearchParameterTable, "Measurement_1.Measurement"),
};
// The first number of a condition is an index into the field list above. With SearchNumber 3 the
// labels are 1891, 447, 456 and 484, the first two showing the same bit 8. With SearchNumber 1
// they are 447, 456, 484 and 320, and 321 as well if Measurement_1 is 1.
constexpr RunItem kGrayItems[] = {
    {1891, 8, {AtLeast(0, 2)}}, {447, 8}, {456, 9}, {484, 10}, {320, 12, {AtMost(0, 1)}},
    {321, 13, {AtMost(0, 1), Is(2, 1)}},
};
constexpr DocField kEdgeFields[] = {
    DocFieldAt(kEdgeParameterTable, "EdgeMeasurement_0.EdgeArea.Shape"),
    DocFieldAt(kEdgeParameterTable, "EdgeMeasurement_1.EdgeArea.Shape"),
};
// Label 321 belongs to the second edge area and is left out while that area's shape is 0; the
// first area is tested for the whole block in kRunBlocks.
constexpr RunItem kEdgeItems[] = {{447, 8}, {456, 9}, {320, 10}, {321, 11, {IsNot(1, 0)}}, {kThreshold, 1}};
constexpr RunItem kAreaItems[] = {{431, 8}, {kThreshold, 1}};
constexpr DocField kBlobFields[] = {DocFieldAt(kBlobParameterTable, "BlobItems.BlobItem")};
// Where an item has a condition, bit n of BlobItem governs bit n + 8 of the run-setting word, for
// example 1 and 9, or 8 and 16. A BlobItem with only bits 1 and 8 set prints 433, 432, 431 and the
// threshold line.
constexpr RunItem kBlobItems[] = {
    {433, 8},           {432, 16, {Bit(0, 8)}}, {431, 9, {Bit(0, 1)}},  {436, 10, {Bit(0, 2)}},
    {437, 11, {Bit(0, 3)}}, {440, 12, {Bit(0, 4)}}, {443, 13, {Bit(0, 5)}}, {446, 14, {Bit(0, 6)}},
    {456, 15, {Bit(0, 7)}}, {kThreshold, 1},
};
constexpr RunItem kNumericItems[] = {{485, 8}};
constexpr DocField kGeometryFields[] = {
    DocFieldAt(kGeometryParameterTable, "MojuleGeometryMeasurement.GeometryMeasKind"),
};
// Bits are reused between kinds: bit 9 is label 450 for kinds 4 and 5 but 480 for kinds 6 and 7.
// The ranges that share a bit must not overlap, or one bit would print under two labels. Kind 5
// prints 450, 453, 459 and 462 from bits 9, 10, 14 and 15.
constexpr RunItem kGeometryItems[] = {
    {447, 8, {Between(0, 0, 3)}},   {456, 13, {Between(0, 0, 3)}},  {450, 9, {Between(0, 4, 5)}},
    {453, 10, {Between(0, 4, 5)}},  {459, 14, {Between(0, 4, 5)}},  {462, 15, {Between(0, 4, 5)}},
    {480, 9, {Between(0, 6, 7)}},   {481, 10, {Between(0, 6, 7)}},  {465, 14, {Between(0, 6, 7)}},
    {466, 15, {Between(0, 6, 7)}},  {469, 11, {Between(0, 8, 11)}}, {470, 12, {Between(0, 12, 14)}},
    {468, 16, {Between(0, 12, 14)}},
};
constexpr RunItem kASearchItems[] = {{470, 8}, {468, 9}, {kThreshold, 1}};
constexpr RunItem kCSearchItems[] = {{443, 8}, {506, 9}, {456, 10}, {467, 11}, {kThreshold, 1}};
constexpr RunItem kLSearchItems[] = {{480, 8}, {481, 9}, {467, 10}, {kThreshold, 1}};
constexpr DocField kPitchFields[] = {
    DocFieldAt(kPitchParamTable, "ModulePitchItems.PitchItems"),
    DocFieldAt(kPitchParamTable, "ModulePitchMeasurement.PitchAreaShape"),
};
// PitchItems chooses the measured items, and the items that also test the shape need an arc area.
// With bits 0 and 1 set, an arc prints 510, 515, 516 and the threshold line; another shape drops
// 516.
constexpr RunItem kPitchItems[] = {
    {510, 8, {Bit(0, 0)}},  {515, 9, {Bit(0, 1)}},  {516, 10, {Bit(0, 1), Is(1, kArc)}},
    {517, 11, {Bit(0, 2)}}, {518, 12, {Bit(0, 2), Is(1, kArc)}},
    {511, 13, {Bit(0, 3)}}, {512, 14, {Bit(0, 3), Is(1, kArc)}},
    {513, 15, {Bit(0, 4)}}, {514, 16, {Bit(0, 4), Is(1, kArc)}},
    {519, 17, {Bit(0, 5)}}, {kThreshold, 1},
};
constexpr DocField kPointFields[] = {DocFieldAt(kPointParamTable, "PointDetail.PointDetailMode")};
// Bit 8 has one label per mode, 1102 for mode 0 and 1223 for mode 1; any other mode prints no
// item.
constexpr RunItem kPointItems[] = {{1102, 8, {Is(0, 0)}}, {kThreshold, 1, {Is(0, 0)}}, {1223, 8, {Is(0, 1)}}};
constexpr DocField kShiftFields[] = {
    DocFieldAt(kShiftParamTable, "ShiftMeasurement.ShiftAreaEdgeMode"),
    DocFieldAt(kShiftParamTable, "ShiftMeasurement.ShiftAreaShape"),
};
// ShiftAreaEdgeMode decides what bits 8 and 10 stand for: labels 983 and 469 when it is 0,
// otherwise 480 and, for an arc, 482. Mode 1 with a shape other than an arc prints 499, 480, 481,
// 320 and the threshold line.
constexpr RunItem kShiftItems[] = {
    {499, 14, {IsNot(0, 0)}}, {983, 8, {Is(0, 0)}},   {480, 8, {IsNot(0, 0)}},
    {481, 9, {IsNot(0, 0)}},  {469, 10, {Is(0, 0)}},  {482, 10, {IsNot(0, 0), Is(1, kArc)}},
    {483, 11, {IsNot(0, 0), Is(1, kArc)}},            {470, 12, {Is(1, kArc)}},
    {320, 13},                {kThreshold, 1},
};
constexpr RunItem kFrameItems[] = {{1891, 8}, {447, 9}, {470, 10}, {484, 11}, {456, 12}, {468, 13}};

// One entry per module type, found by its first number, so the order here does not affect the
// output. Only types 3 and 4 set a condition for the whole block: type 3 needs Measurement_0 to be
// 1, type 4 a first edge area whose shape is not 0.
constexpr RunBlock kRunBlocks[] = {
    {3, 414, Word(kGSearchRunSettingTable, "GSearchRunSetting"), kGrayFields, Is(1, 1), kGrayItems},
    {4, 412, Word(kEdgeRunSettingTable, "EdgeRunSetting"), kEdgeFields, IsNot(0, 0), kEdgeItems},
    {5, 406, Word(kAreaRunSettingTable, "AreaRunSetting"), {}, {}, kAreaItems},
    {6, 408, Word(kBlobRunSettingTable, "BlobRunSetting"), kBlobFields, {}, kBlobItems},
    {10, 419, Word(kNumericRunSettingTable, "NumericRunSetting"), {}, {}, kNumericItems},
    {11, 413, Word(kGeometryRunSettingTable, "GeometryRunSetting"), kGeometryFields, {}, kGeometryItems},
    {15, 407, Word(kASearchRunSettingTable, "ASearchRunSetting"), {}, {}, kASearchItems},
    {16, 410, Word(kCSearchRunSettingTable, "CSearchRunSetting"), {}, {}, kCSearchItems},
    {19, 417, Word(kLSearchRunSettingTable, "LSearchRunSetting"), {}, {}, kLSearchItems},
    {21, 421, Word(kPitchRunSettingTable, "PitchRunSetting"), kPitchFields, {}, kPitchItems},
    {22, 422, Word(kPointRunSettingTable, "PointRunSetting"), kPointFields, {}, kPointItems},
    {23, 426, Word(kShiftRunSettingTable, "ShiftRunSetting"), kShiftFields, {}, kShiftItems},
    {24, 429, Word(kFrameRunSettingTable, "FrameRunSetting"), {}, {}, kFrameItems},
};

// Returns a pointer into the constant table, or nullptr for a type that has no run-time items,
// empty module slots included; callers must test it.
const RunBlock* RunBlockOf(int64_t type)
{
    for (const RunBlock& b : kRunBlocks)
        if (b.type == type)
            return &b;
    return nullptr;
}

// Goes through the modules in number order, so the blocks come out by module, not by type.
void WriteRunBlocks(CStdioFile* file, int level, const DocRecord& image)
{
    const ModuleTableView table(image.Data(), image.Size(), image.Swap());
    for (int module = 0; module < kModuleCount; ++module) {
        const RunBlock* run = RunBlockOf(table.TypeOf(module));
        if (!run)
            continue;
        const DocRecord block = table.BlockOf(module);
        // The single condition is wrapped as a list of one so that the same test serves blocks and
        // items. It runs before the module line is written; otherwise a skipped module would leave
        // a heading with nothing under it.
        if (!CatalogueConditionsHold({&run->printedIf, 1}, run->fields, block))
            continue;
        // The name is a temporary string that lives only until this call ends, so WriteModuleLine
        // must not keep the pointer.
        CSetRunDocWriter::WriteModuleLine(file, level, module, image.Text(kModuleName.Element(module)).c_str(),
                                          run->typeLabel);
        // The words are 4 bytes each, one per module: module 5 has its word 20 bytes after that of
        // module 0.
        const int64_t word = image.Int(run->word.Shifted(4 * static_cast<uint32_t>(module)));
        // Items keep their table order. A word of 0x300 gives 1 for the items at bits 8 and 9 and
        // 0 for the others.
        for (const RunItem& item : run->items)
            if (CatalogueConditionsHold(item.when, run->fields, block))
                WriteDocChoice(file, level + 1, item.label, kValid, kInvalid,
                               static_cast<int32_t>((word >> item.bit) & 1));
        // Reached only for a module that was printed, so skipped modules add no blank lines.
        WriteDocText(file, 0, "\n");
    }
}

} // namespace

const char* CSetRunDocWriter::GetModuleTypeName(int64_t type)
{
    // Qualified with :: to reach the free function; the bare name would call this member again.
    return ::GetModuleTypeName(type);
}

// Ends with the heading for the item lines, so the caller writes those straight afterwards, one
// level deeper.
void CSetRunDocWriter::WriteModuleLine(CStdioFile* file, int level, int moduleNo, const char* moduleName,
                                       int typeLabel)
{
    WriteDocLine(file, level, {GetLabelText(1829), FormatDocText("M%03d %s", {moduleNo, moduleName})});
    WriteDocValue(file, level, 254, typeLabel);
    WriteDocHeading(file, level, HEADING_DASH, 86, -1); // Select an item to measure
}

void CSetRunDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord image(data, size, swap);
    WriteDocHeading(file, level, HEADING_DASH, 87, -1);     // Operation screen settings
    WriteDocHeading(file, level + 1, HEADING_DASH, 121, -1); // Display settings
    const int64_t menus = image.Int(kSelectMenu);
    for (const MenuBit& m : kMenuBits)
        WriteDocChoice(file, level + 2, m.label, kValid, kInvalid, static_cast<int32_t>((menus >> m.bit) & 1));
    WriteDocRows(file, level + 1, image, kDisplayRows);

    // The module shown first: its name, or its type when it has none; a number past the
    // module table names no module.
    const int64_t shown = image.Int(kDefaultModule);
    std::string text;
    // The range test must come before the number is used as an index into the names. Outside the
    // range the line is still printed, with the number and an empty text.
    if (shown >= 0 && shown < kModuleCount) {
        text = image.Text(kModuleName.Element(static_cast<int>(shown)));
        if (text.empty())
            text = FormatDocText("(%s)", {GetModuleTypeName(ModuleTableView(data, size, swap).TypeOf(shown))});
    }
    WriteDocLine(file, level + 1, {GetLabelText(90), FormatDocText("M%03d %s", {shown, text})});
    WriteDocRows(file, level + 1, image, kPageAndImageRows);
    WriteDocModuleMaskLines(file, level + 3, image, kWindowModules, false);
    WriteDocChoice(file, level + 2, 118, 3, 4, static_cast<int32_t>(image.Int(kMask)));

    WriteDocHeading(file, level + 1, HEADING_DASH, 126, -1); // Display zoom settings
    const int64_t zoomMode = image.Int(kZoomMode);
    WriteDocValue(file, level + 2, 993, DocCaptionOf(kZoomModeCaptions, zoomMode));
    // Only zoom mode 0 prints values per camera; for other modes the mode line is all there is.
    if (zoomMode == 0) {
        CPointXYDocWriter point;
        // Stops at four cameras even if m_nCameraCount is larger, and prints none when it is 0.
        // Entries count from 0, the headings from 1.
        for (int camera = 0; camera < 4 && camera < m_nCameraCount; ++camera) {
            const uint32_t at = static_cast<uint32_t>(camera) * kZoomBytes;
            WriteDocFormattedHeading(file, level + 2, HEADING_BRACKET, kLabelCameraFormat, camera + 1);
            WriteDocNumber(file, level + 3, 1103, static_cast<int32_t>(image.Int(kZoomRate.Shifted(at))), kNoLabel);
            WriteDocFormattedHeading(file, level + 3, HEADING_BRACKET, 941, camera + 1);
            // The start point is a record of its own inside the zoom entry, so it is left to the
            // point writer, which gets its offset within the image.
            WriteDocSubRecord(point, file, level + 4, image, kZoomStart.Shifted(at));
        }
    }

    WriteDocHeading(file, level + 1, HEADING_DASH, 196, -1); // Update when be running
    WriteRunBlocks(file, level + 2, image);
}
