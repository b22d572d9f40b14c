#include "dll/document/blob_tool_doc_writers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "dll/document/area_doc_writers.h"
#include "dll/document/doc_mask_section.h"
#include "dll/document/doc_lines.h"
#include "dll/document/doc_rows.h"
#include "dll/document/edge_tool_doc_writers.h"
#include "dll/document/module_opening_lines.h"
#include "dll/document/sub_record_doc_writers.h"
#include "dll/modules/area_defect_parameters.h"
#include "dll/modules/blob_parameters.h"
#include "dll/modules/shape_parameters.h"
#include "dll/tables/label_table.h"

namespace {

constexpr int kLabelValid = 2;
constexpr int kLabelInvalid = 1;
constexpr int kLabelItems = 1046;       // Measurement items settings
constexpr int kLabelMeasurement = 1038; // Measurement area settings
constexpr int kLabelThreshold = 1040;   // Threshold value settings
constexpr int kLabelNoise = 1041;       // Noise elimination settings, also each step's heading
constexpr int kLabelAreaFilter = 1856;  // area filter
constexpr int kLabelDetails = 1047;     // Detail settings
constexpr int kLabelEvaluation = 1042;  // Evaluation settings
constexpr int kNoiseStepCount = 4;

// A range the block prints whatever its item word holds (the area tool has no word).
constexpr int kAlways = -1;

// A measurement item line: its caption and the bit of the item word that switches it.
struct ItemLine {
    int label;
    int bit;
};

// A judgement range, printed under its heading when its item's bit is set.
struct JudgeRange {
    int bit;
    int heading;
    DocField range;
};

// What one tool prints and where its fields lie; a part the tool lacks is empty.
struct BinaryToolPlan {
    DocField camera;
    DocField refImage;
    DocField preprocess;
    DocField items;
    std::span<const ItemLine> itemLines;
    DocField measurement;
    DocField masks;
    DocField threshold;
    DocField noiseSteps;
    int firstNoiseStep; // the number in the first step's heading
    DocField areaFilter;
    std::span<const DocRow> details;
    std::span<const DocRow> judgeHead;
    std::span<const JudgeRange> ranges;
};

// ---- Captions ---------------------------------------------------------------------------

constexpr DocCaption kDeviatePositionCaptions[] = {{0, 440}, {1, 443}}; // Gravity, Center

// The blob's label order names the item sorted by and, in a line of its own, the direction.
constexpr DocCaption kBlobOrderItems[] = {
    {0, 880},                                                       // Scanning order
    {1, 431},   {2, 431},   {3, 436},   {4, 436},   {5, 438},  {6, 438}, // Area, Circum, Fillet X
    {7, 439},   {8, 439},   {9, 441},   {10, 441},  {11, 442}, {12, 442}, // Fillet Y, Gravity X, Gravity Y
    {13, 444},  {14, 444},  {15, 445},  {16, 445},  {17, 446}, {18, 446}, // Center X, Center Y, Master angle
    {19, 1884}, {20, 1883},                                               // X→Y Order, Y→X Order
};
constexpr int kAscending = 977;
constexpr int kDescending = 976;
constexpr DocCaption kBlobOrderDirections[] = {
    {0, kAscending},  {1, kAscending},  {2, kDescending},  {3, kAscending},  {4, kDescending},
    {5, kAscending},  {6, kDescending}, {7, kAscending},   {8, kDescending}, {9, kAscending},
    {10, kDescending}, {11, kAscending}, {12, kDescending}, {13, kAscending}, {14, kDescending},
    {15, kAscending}, {16, kDescending}, {17, kAscending},  {18, kDescending}, {19, kAscending},
    {20, kAscending},
};

// The shape tool's label orders; the defect tool knows only the first three.
constexpr DocCaption kSizeOrders[] = {
    {0, 880}, {1, 882}, {2, 881}, // Scanning order, by ascending size, by descending size
    {3, 1884}, {4, 1883},         // X→Y Order, Y→X Order
};
constexpr std::span<const DocCaption> kDefectOrders = std::span(kSizeOrders).first<3>();

// ---- Measurement items ------------------------------------------------------------------

// The blob prints its total area (bit 8) right after the number of labels.
constexpr ItemLine kBlobItems[] = {
    {433, 0}, {432, 8}, {431, 1}, {436, 2}, {437, 3}, {440, 4}, {443, 5}, {446, 6}, {456, 7},
};
// Num of labels, Area, Circum, Fillet, Gravity, Center, Master angle, Width, Height; the
// defect tool has the first seven.
constexpr ItemLine kShapeItems[] = {
    {433, 0}, {431, 1}, {436, 2}, {437, 3}, {440, 4}, {443, 5}, {446, 6}, {499, 7}, {500, 8},
};
constexpr std::span<const ItemLine> kDefectItems = std::span(kShapeItems).first<7>();

// ---- Fields named behind a record's prefix -----------------------------------------------

// The labelling tools name the same fields with a prefix of their own ("BlobJudgement.BlobJudge"
// and "Count", "Judgement." and "Count").
consteval DocField PrefixedField(const RecordTable& table, std::string_view prefix, std::string_view key)
{
    char path[80] = {};
    size_t n = 0;
    for (const char c : prefix)
        path[n++] = c;
    for (const char c : key)
        path[n++] = c;
    return DocFieldAt(table, std::string_view(path, n));
}

template <class T, size_t... Ns>
consteval std::array<T, (Ns + ...)> Join(const std::array<T, Ns>&... parts)
{
    std::array<T, (Ns + ...)> joined{};
    size_t n = 0;
    const auto append = [&](const auto& part) {
        for (const T& t : part)
            joined[n++] = t;
    };
    (append(parts), ...);
    return joined;
}

// A judged item: the bit that switches it, its heading and its key behind the tool's prefix.
struct JudgedItem {
    int bit;
    int heading;
    std::string_view key;
};

template <size_t N>
consteval std::array<JudgeRange, N> Ranges(const RecordTable& table, std::string_view prefix,
                                           const std::array<JudgedItem, N>& items)
{
    std::array<JudgeRange, N> ranges{};
    for (size_t i = 0; i < N; ++i)
        ranges[i] = JudgeRange{items[i].bit, items[i].heading, PrefixedField(table, prefix, items[i].key)};
    return ranges;
}

// What every labelling tool judges: the number of labels, then the figures of each label.
constexpr std::array<JudgedItem, 1> kJudgedCount{{{0, 433, "Count"}}}; // Num of labels
constexpr std::array<JudgedItem, 8> kJudgedFigures{{
    {1, 431, "Area"},      // Area
    {2, 436, "Periphery"}, // Circum
    {3, 438, "FeretX"},    // Fillet X
    {3, 439, "FeretY"},    // Fillet Y
    {4, 441, "GravityX"},  // Gravity X
    {4, 442, "GravityY"},  // Gravity Y
    {5, 444, "CenterX"},   // Center X
    {5, 445, "CenterY"},   // Center Y
}};

// The label judged: all of them or the one selected.
consteval std::array<DocRow, 2> JudgeHead(const RecordTable& table, std::string_view prefix)
{
    return {DocRow::Value(1, 970, PrefixedField(table, prefix, "Designation"), kDocAllSpecified), // Traget label
            DocRow::Number(1, 971, PrefixedField(table, prefix, "Label"))};                          // Select label
}

// The detail lines behind the label order: hole filling, border, labels output, coordinates.
consteval std::array<DocRow, 4> LabelDetails(const RecordTable& table, std::string_view prefix,
                                             std::string_view coordinate)
{
    return {DocRow::Value(1, 865, PrefixedField(table, prefix, "Fill"), kDocDisabledEnabled),    // Stopgap processing
            DocRow::Value(1, 866, PrefixedField(table, prefix, "Boarder"), kDocDisabledEnabled), // Bndry processing
            DocRow::Number(1, 867, PrefixedField(table, prefix, "LabelNum")),                    // Nmbr of lbls output
            DocRow::Value(1, 1093, PrefixedField(table, prefix, coordinate), kDocOutputCoordinates)};
}

// ---- Area -------------------------------------------------------------------------------

consteval DocField AreaField(std::string_view path)
{
    return DocFieldAt(kAreaParameterTable, path);
}

constexpr JudgeRange kAreaRanges[] = {
    {kAlways, 431, AreaField("Areajudge.AreaJudgeArea")}, // Area
};

constexpr BinaryToolPlan kAreaPlan{
    AreaField("AreaCamera"),
    AreaField("AreaRefImageNum"),
    AreaField("AreaPreprocess"),
    DocField{},
    {},
    AreaField("AreaMeasurement"),
    AreaField("AreaMask"),
    AreaField("AreaThreshold"),
    AreaField("AreaNoiseRemove"),
    1, // the area tool numbers its steps from 1
    DocField{},
    {},
    {},
    kAreaRanges,
};

// ---- Blob -------------------------------------------------------------------------------

consteval DocField BlobField(std::string_view path)
{
    return DocFieldAt(kBlobParameterTable, path);
}

constexpr std::array kBlobOrderRows{
    DocRow::Value(1, 864, BlobField("BlobDetailes.BlobDetailOrder"), kBlobOrderItems),      // Label order
    DocRow::Value(1, 975, BlobField("BlobDetailes.BlobDetailOrder"), kBlobOrderDirections), // Order
};
constexpr std::array kBlobGapRows{
    DocRow::Heading(1, HEADING_BRACKET, 979),                                                // Gap measurement setting
    DocRow::Number(2, 970, BlobField("BlobDetailes.BlobDetailDeviate.DeviateSettingLabel")), // Traget label
    DocRow::Value(2, 981, BlobField("BlobDetailes.BlobDetailDeviate.DeviateSettingPosition"), // Object item
                  kDeviatePositionCaptions),
};
constexpr auto kBlobDetails =
    Join(kBlobOrderRows, LabelDetails(kBlobParameterTable, "BlobDetailes.BlobDetail", "Coodinate"), kBlobGapRows);
constexpr auto kBlobJudgeHead = JudgeHead(kBlobParameterTable, "BlobJudgement.BlobJudge");

// The total area follows the number of labels; the angle and the gaps close the list.
constexpr std::array<JudgedItem, 1> kBlobJudgedTotal{{{8, 432, "TotalArea"}}}; // Total area
constexpr std::array<JudgedItem, 3> kBlobJudgedLast{{
    {6, 446, "Angle"},    // Master angle
    {7, 457, "DeviateX"}, // Gap X
    {7, 458, "DeviateY"}, // Gap Y
}};
constexpr auto kBlobRanges = Ranges(kBlobParameterTable, "BlobJudgement.BlobJudge",
                                    Join(kJudgedCount, kBlobJudgedTotal, kJudgedFigures, kBlobJudgedLast));

constexpr BinaryToolPlan kBlobPlan{
    BlobField("BlobCamera"),
    BlobField("BlobRefimageNum"),
    BlobField("BlobPreprocess"),
    BlobField("BlobItems.BlobItem"),
    kBlobItems,
    BlobField("BlobMeasurement"),
    BlobField("BlobMask"),
    BlobField("BlobThreshold"),
    BlobField("Blobnoise.BlobNoiseRemove"),
    0,
    BlobField("Blobnoise.BlobNoiseRemoveAreaFilter"),
    kBlobDetails,
    kBlobJudgeHead,
    kBlobRanges,
};

// ---- Defect -----------------------------------------------------------------------------

consteval DocField DefectField(std::string_view path)
{
    return DocFieldAt(kDefectParamTable, path);
}

constexpr std::array kDefectOrderRow{
    DocRow::Value(1, 864, DefectField("DefectDetailes.Order"), kDefectOrders), // Label order
};
constexpr auto kDefectDetails = Join(kDefectOrderRow, LabelDetails(kDefectParamTable, "DefectDetailes.", "Coordinate"));
constexpr auto kDefectJudgeHead = JudgeHead(kDefectParamTable, "DefectJudgement.DefectJudge");

constexpr std::array<JudgedItem, 1> kDefectJudgedLast{{{6, 470, "Angle"}}}; // Angle
constexpr auto kDefectRanges = Ranges(kDefectParamTable, "DefectJudgement.DefectJudge",
                                      Join(kJudgedCount, kJudgedFigures, kDefectJudgedLast));

constexpr BinaryToolPlan kDefectPlan{
    DefectField("DefectCamera"),
    DefectField("DefectRefimageNum"),
    DefectField("DefectPreprocess"),
    DefectField("DefectItems.DefectItem"),
    kDefectItems,
    DefectField("DefectMeasurement"),
    DefectField("DefectMask"),
    DefectField("DefectThreshold"),
    DefectField("Defectnoise.BlobNoiseRemove"),
    0,
    DefectField("Defectnoise.BlobNoiseRemoveAreaFilter"),
    kDefectDetails,
    kDefectJudgeHead,
    kDefectRanges,
};

// ---- Shape ------------------------------------------------------------------------------

consteval DocField ShapeField(std::string_view path)
{
    return DocFieldAt(kShapeParamTable, path);
}

constexpr std::array kShapeOrderRow{
    DocRow::Value(1, 864, ShapeField("Detailes.Order"), kSizeOrders), // Label order
};
// The width blank shows OffsetY and the height blank OffsetX, as the document has always
// printed them.
constexpr std::array kShapeBlankRows{
    DocRow::Number(1, 944, ShapeField("Detailes.OffsetY")), // Width blank
    DocRow::Number(1, 945, ShapeField("Detailes.OffsetX")), // Height blank
};
constexpr auto kShapeDetails =
    Join(kShapeOrderRow, LabelDetails(kShapeParamTable, "Detailes.", "Coordinate"), kShapeBlankRows);
constexpr auto kShapeJudgeHead = JudgeHead(kShapeParamTable, "Judgement.");

// Each size is judged by its maximum first.
constexpr std::array<JudgedItem, 5> kShapeJudgedLast{{
    {6, 306, "Angle"},     // MASTR ANGL
    {7, 355, "WidthMax"},  // WIDTH MAX
    {7, 354, "WidthMin"},  // WIDTH MIN
    {8, 357, "HeightMax"}, // HEIGHT MAX
    {8, 356, "HeightMin"}, // HEIGHT MIN
}};
constexpr auto kShapeRanges =
    Ranges(kShapeParamTable, "Judgement.", Join(kJudgedCount, kJudgedFigures, kShapeJudgedLast));

constexpr BinaryToolPlan kShapePlan{
    ShapeField("Camera"),
    ShapeField("VirtualRefimageNum"),
    ShapeField("Preprocess"),
    ShapeField("Items.ShapeItems"),
    kShapeItems,
    ShapeField("Measurement"),
    ShapeField("Mask"),
    ShapeField("Threshold"),
    ShapeField("Noise.BlobNoiseRemove"),
    0,
    ShapeField("Noise.BlobNoiseRemoveAreaFilter"),
    kShapeDetails,
    kShapeJudgeHead,
    kShapeRanges,
};

// ---- Every label a row of the label table -------------------------------------------------

consteval bool IsLabel(int label)
{
    return label >= 0 && label < kLabelCount;
}

consteval bool RowsUseLabels(std::span<const DocRow> rows)
{
    for (const DocRow& row : rows)
        if (!IsLabel(row.label) || !DocLabelsExist(row.captions))
            return false;
    return true;
}

consteval bool PlanUsesLabels(const BinaryToolPlan& plan)
{
    for (const ItemLine& item : plan.itemLines)
        if (!IsLabel(item.label) || item.bit < 0 || item.bit > 31)
            return false;
    for (const JudgeRange& r : plan.ranges)
        if (!IsLabel(r.heading) || r.bit < kAlways || r.bit > 31)
            return false;
    return RowsUseLabels(plan.details) && RowsUseLabels(plan.judgeHead);
}

static_assert(PlanUsesLabels(kAreaPlan) && PlanUsesLabels(kBlobPlan) && PlanUsesLabels(kDefectPlan) &&
              PlanUsesLabels(kShapePlan));

// ---- The plan -----------------------------------------------------------------------------

bool ItemOn(uint32_t items, int bit)
{
    return bit == kAlways || ((items >> bit) & 1u) != 0;
}

void WriteBinaryTool(const BinaryToolPlan& plan, const BYTE* data, UINT size, CStdioFile* file, BYTE swap,
                     int level)
{
    const DocRecord block(data, size, swap);
    WriteDocOpeningLines(file, level, block, plan.camera, plan.refImage, plan.preprocess);

    // Read once: the item lines and the evaluation follow the same bits.
    const auto items = static_cast<uint32_t>(block.Int(plan.items));
    if (!plan.itemLines.empty()) {
        WriteDocHeading(file, level, HEADING_BRACKET, kLabelItems, -1);
        for (const ItemLine& item : plan.itemLines)
            WriteDocChoice(file, level + 1, item.label, kLabelValid, kLabelInvalid, ItemOn(items, item.bit) ? 1 : 0);
    }

    WriteDocHeading(file, level, HEADING_BRACKET, kLabelMeasurement, -1);
    CMeasurementAreaDocWriter measurement;
    WriteDocSubRecord(measurement, file, level + 1, block, plan.measurement);

    CShapeAreaDocWriter mask;
    WriteDocMaskSection(mask, file, level, block, plan.masks);

    WriteDocHeading(file, level, HEADING_BRACKET, kLabelThreshold, -1);
    CBinarizeSettingDocWriter threshold;
    WriteDocSubRecord(threshold, file, level + 1, block, plan.threshold);

    WriteDocHeading(file, level, HEADING_BRACKET, kLabelNoise, -1);
    CNoiseRemoveDocWriter noise;
    for (int i = 0; i < kNoiseStepCount; ++i) {
        WriteDocHeading(file, level + 1, HEADING_BRACKET, kLabelNoise, plan.firstNoiseStep + i);
        WriteDocSubRecord(noise, file, level + 2, block, plan.noiseSteps.Element(i));
    }
    if (plan.areaFilter.ref) {
        WriteDocHeading(file, level + 1, HEADING_BRACKET, kLabelAreaFilter, -1);
        CULongRangeDocWriter filter;
        WriteDocSubRecord(filter, file, level + 2, block, plan.areaFilter);
    }

    if (!plan.details.empty()) {
        WriteDocHeading(file, level, HEADING_BRACKET, kLabelDetails, -1);
        WriteDocRows(file, level, block, plan.details);
    }

    WriteDocHeading(file, level, HEADING_BRACKET, kLabelEvaluation, -1);
    WriteDocRows(file, level, block, plan.judgeHead);
    CLowerUpperDocWriter range;
    for (const JudgeRange& r : plan.ranges) {
        if (!ItemOn(items, r.bit))
            continue;
        WriteDocHeading(file, level + 1, HEADING_BRACKET, r.heading, -1);
        WriteDocSubRecord(range, file, level + 2, block, r.range);
    }
}

} // namespace

constinit CAreaDocWriter gAreaDocWriter;
constinit CBlobDocWriter gBlobDocWriter;
constinit CDefectDocWriter gDefectDocWriter;
constinit CShapeDocWriter gShapeDocWriter;

void CAreaDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    WriteBinaryTool(kAreaPlan, data, size, file, swap, level);
}

void CBlobDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    WriteBinaryTool(kBlobPlan, data, size, file, swap, level);
}

void CDefectDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    WriteBinaryTool(kDefectPlan, data, size, file, swap, level);
}

void CShapeDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    WriteBinaryTool(kShapePlan, data, size, file, swap, level);
}
