/*
 * Translates a module number and an element number into the result they refer to, and names it as
 * a short code or a label. Constant tables list the results a module type can offer, with
 * conditions on the module's own parameters deciding which are present. FindCatalogueEntry reads
 * the type, picks the table for the requesting copy, and counts through the items that pass until
 * the element number is used up. The entry it returns then goes to CatalogueEntryCode or
 * CatalogueEntryLabel. Element numbers are positions in these tables, so inserting, removing or
 * reordering a row changes what stored references mean.
 */
#include "dll/document/module_catalogue.h"

#include <algorithm>

#include "dll/document/doc_label_format.h"
#include "dll/engine/element_no_converter.h"
#include "dll/modules/area_defect_parameters.h"
#include "dll/modules/blob_parameters.h"
#include "dll/modules/control_parameters.h"
#include "dll/modules/edge_pitch_parameters.h"
#include "dll/modules/frame_parameters.h"
#include "dll/modules/gray_search_parameters.h"
#include "dll/modules/lux_object_parameters.h"
#include "dll/modules/numeric_geometry_parameters.h"
#include "dll/modules/point_shift_parameters.h"
#include "dll/modules/shape_parameters.h"
#include "dll/objtype/module_table.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/tables/label_table.h"

namespace {

using T = CatalogueTest;
using namespace catalogue_conditions;


// The third value marks an item as per detection and the -1 means no model suffix. The conditions
// are joined by AND.
constexpr CatalogueItem Item(std::string_view code, int label, CatalogueCondition a = {}, CatalogueCondition b = {},
                             CatalogueCondition c = {}, CatalogueCondition d = {})
{
    return CatalogueItem{code, label, false, -1, {a, b, c, d}};
}
// A per-detection item.
constexpr CatalogueItem Each(std::string_view code, int label, CatalogueCondition a = {}, CatalogueCondition b = {})
{
    return CatalogueItem{code, label, true, -1, {a, b, {}, {}}};
}
// An item of search model 0 or 1.
constexpr CatalogueItem Model(std::string_view code, int label, int8_t model, CatalogueCondition a = {},
                              CatalogueCondition b = {})
{
    // The model number is added to the code as a digit and to the label as a model caption, so "X"
    // of model 1 has the code "X1".
    return CatalogueItem{code, label, false, model, {a, b, {}, {}}};
}

constexpr int kLabelOverall = 149;    // Module evaluation
constexpr int kLabelModel0 = 1104;    // MODEL 0
constexpr int kLabelInput = 490;      // Input
constexpr int kLabelPoint = 422;      // POINT
constexpr int kLabelMaximum = 1651;   // Max value
constexpr int kLabelMinimum = 1652;   // Min value
constexpr int kLabelPitchIndex = 495; // Pitch%d
constexpr int kLabelCellIndex = 496;  // Cell%d
constexpr int kLabelUnknown = kLabelNoCaption;
constexpr int32_t kShapeArc = 14;

// ---- 3 GraySearch: one or two models and one result, or a count and one per hit ---------
constexpr DocField kGrayFields[] = {
    DocFieldAt(kGraySearchParameterTable, "Detail.SearchNumber"),
    DocFieldAt(kGraySearchParameterTable, "Measurement_0.Measurement"),
    DocFieldAt(kGraySearchParameterTable, "Measurement_1.Measurement"),
};
// kOneHit and kHits split the search number at 2 and cannot both hold, so a module offers either
// the model rows or the per-hit rows. A search number of 0 counts as one hit.
constexpr CatalogueCondition kOneHit = AtMost(0, 1);
constexpr CatalogueCondition kHits = AtLeast(0, 2);
// Models alternate within each quantity, and a model that is not measured takes no number. With
// both measured, elements 0, 1 and 2 are X0, X1 and Y0, and RA is 12; with model 1 alone, elements
// 0 and 1 are X1 and Y1.
constexpr CatalogueItem kGrayItems[] = {
    Model("X", 448, 0, kOneHit, Is(1, 1)),  Model("X", 448, 1, kOneHit, Is(2, 1)),
    Model("Y", 449, 0, kOneHit, Is(1, 1)),  Model("Y", 449, 1, kOneHit, Is(2, 1)),
    Model("DX", 457, 0, kOneHit, Is(1, 1)), Model("DX", 457, 1, kOneHit, Is(2, 1)),
    Model("DY", 458, 0, kOneHit, Is(1, 1)), Model("DY", 458, 1, kOneHit, Is(2, 1)),
    Model("SC", 484, 0, kOneHit, Is(1, 1)), Model("SC", 484, 1, kOneHit, Is(2, 1)),
    Model("DT", 467, 0, kOneHit, Is(1, 1)), Model("DT", 467, 1, kOneHit, Is(2, 1)),
    Item("RA", 468, kOneHit, Is(1, 1), Is(2, 1)),
    Item("N", 1891, kHits),
    Each("X", 448, kHits), Each("Y", 449, kHits), Each("DX", 457, kHits), Each("DY", 458, kHits),
    Each("SC", 484, kHits),
};

// ---- 4 Edge: model 0 alone, or each model whose area has a shape --------------------------
constexpr CatalogueItem kEdgeItems[] = {
    Model("X", 448, 0), Model("Y", 449, 0), Model("DX", 457, 0), Model("DY", 458, 0), Model("DT", 467, 0),
};
constexpr DocField kEdgeFields[] = {
    DocFieldAt(kEdgeParameterTable, "EdgeMeasurement_0.EdgeArea.Shape"),
    DocFieldAt(kEdgeParameterTable, "EdgeMeasurement_1.EdgeArea.Shape"),
};
// RA needs a shape in both areas, as it relates the two models. With only area 1 set, element 0 is
// X1 and no RA is offered.
constexpr CatalogueItem kEdgeBothItems[] = {
    Model("X", 448, 0, IsNot(0, 0)),  Model("X", 448, 1, IsNot(1, 0)),  Model("Y", 449, 0, IsNot(0, 0)),
    Model("Y", 449, 1, IsNot(1, 0)),  Model("DX", 457, 0, IsNot(0, 0)), Model("DX", 457, 1, IsNot(1, 0)),
    Model("DY", 458, 0, IsNot(0, 0)), Model("DY", 458, 1, IsNot(1, 0)), Model("DT", 467, 0, IsNot(0, 0)),
    Model("DT", 467, 1, IsNot(1, 0)), Item("RA", 468, IsNot(0, 0), IsNot(1, 0)),
};

// ---- 5 Area, 10 Numeric, 15 ASearch, 16 CSearch, 19 LSearch: fixed lists ---------------------
constexpr CatalogueItem kAreaItems[] = {Item("AR", 431)};
constexpr CatalogueItem kNumericItems[] = {Item("CC", 485)};
constexpr CatalogueItem kASearchItems[] = {Item("AG", 470), Item("RA", 468)};
constexpr CatalogueItem kCSearchItems[] = {Item("CX", 444), Item("CY", 445), Item("R", 506),
                                           Item("DX", 457), Item("DY", 458), Item("DT", 467)};
constexpr CatalogueItem kLSearchItems[] = {Item("SX", 472), Item("SY", 473), Item("EX", 474), Item("EY", 475),
                                           Item("DT", 467)};

// ---- 6 Blob: by the item bits --------------------------------------------------------------
constexpr DocField kBlobFields[] = {
    DocFieldAt(kBlobParameterTable, "BlobItems.BlobItem"),
    DocFieldAt(kBlobParameterTable, "BlobDetailes.BlobDetailLabelNum"),
};
// The row order, not the bit order, sets the numbering: TA tests bit 8 yet comes second. With bits
// 0, 1 and 8 set, N, TA and AR follow in that order. Pairs such as FX and FY share a bit and
// appear together.
constexpr CatalogueItem kBlobItems[] = {
    Item("N", 433, Bit(0, 0)),  Item("TA", 432, Bit(0, 8)),  Each("AR", 431, Bit(0, 1)), Each("PE", 436, Bit(0, 2)),
    Each("FX", 438, Bit(0, 3)), Each("FY", 439, Bit(0, 3)),  Each("GX", 441, Bit(0, 4)), Each("GY", 442, Bit(0, 4)),
    Each("CX", 444, Bit(0, 5)), Each("CY", 445, Bit(0, 5)),  Each("AG", 446, Bit(0, 6)), Item("DX", 457, Bit(0, 7)),
    Item("DY", 458, Bit(0, 7)),
};

// ---- 17 Defect and 20 Shape: only the custom screen and the ladder name their items -------
constexpr DocField kDefectFields[] = {DocFieldAt(kDefectParamTable, "DefectItems.DefectItem")};
constexpr CatalogueItem kDefectItems[] = {
    Item("N", 433),            Item("N", 433, Bit(0, 0)),  Item("AR", 431, Bit(0, 1)), Item("PE", 436, Bit(0, 2)),
    Item("FX", 438, Bit(0, 3)), Item("FY", 439, Bit(0, 3)), Item("GX", 441, Bit(0, 4)), Item("GY", 442, Bit(0, 4)),
    Item("CX", 444, Bit(0, 5)), Item("CY", 445, Bit(0, 5)), Item("AG", 446, Bit(0, 6)),
};
constexpr DocField kShapeFields[] = {DocFieldAt(kShapeParamTable, "Items.ShapeItems")};
// The width and height items are named by code only.
constexpr CatalogueItem kShapeItems[] = {
    Item("N", 433, Bit(0, 0)),  Item("AR", 431, Bit(0, 1)),  Item("PE", 436, Bit(0, 2)),
    Item("FX", 438, Bit(0, 3)), Item("FY", 439, Bit(0, 3)),  Item("GX", 441, Bit(0, 4)),
    Item("GY", 442, Bit(0, 4)), Item("CX", 444, Bit(0, 5)),  Item("CY", 445, Bit(0, 5)),
    Item("AG", 446, Bit(0, 6)), Item("WS", kLabelUnknown, Bit(0, 7)), Item("WL", kLabelUnknown, Bit(0, 7)),
    Item("HS", kLabelUnknown, Bit(0, 8)), Item("HL", kLabelUnknown, Bit(0, 8)),
};
constexpr CatalogueItem kShapeCountItems[] = {Item("N", 433, Bit(0, 0))};

// ---- 7 Position: by its adjust mode ---------------------------------------------------------
constexpr DocField kPositionFields[] = {DocFieldAt(kPositionParameterTable, "PositionAdjustMode")};
// The modes offer different items under the same numbers: element 0 is AX in mode 0 and AT in mode
// 1, and any other mode offers nothing.
constexpr CatalogueItem kPositionItems[] = {Item("AX", 487, Is(0, 0)), Item("AY", 488, Is(0, 0)),
                                            Item("AT", 489, Is(0, 1))};

// ---- 11 Geometry: by its measurement kind ----------------------------------------------------
constexpr DocField kGeometryFields[] = {
    DocFieldAt(kGeometryParameterTable, "MojuleGeometryMeasurement.GeometryMeasKind"),
};
// These ranges do not overlap, so one kind selects one group of items. Kind 12, for example, gives
// AG as element 0 and RA as element 1, and kind 8 gives DS alone.
constexpr CatalogueCondition kPointKinds = Between(0, 0, 3);
constexpr CatalogueCondition kTwoPointKinds = Between(0, 4, 5);
constexpr CatalogueCondition kLineKinds = Between(0, 6, 7);
constexpr CatalogueCondition kDistanceKinds = Between(0, 8, 11);
constexpr CatalogueCondition kAngleKinds = Between(0, 12, 14);
constexpr CatalogueItem kGeometryItems[] = {
    Item("X", 448, kPointKinds),      Item("Y", 449, kPointKinds),      Item("DX", 457, kPointKinds),
    Item("DY", 458, kPointKinds),     Item("X1", 451, kTwoPointKinds),  Item("Y1", 452, kTwoPointKinds),
    Item("X2", 454, kTwoPointKinds),  Item("Y2", 455, kTwoPointKinds),  Item("DX1", 460, kTwoPointKinds),
    Item("DY1", 461, kTwoPointKinds), Item("DX2", 463, kTwoPointKinds), Item("DY2", 464, kTwoPointKinds),
    Item("SX", 472, kLineKinds),      Item("SY", 473, kLineKinds),      Item("EX", 474, kLineKinds),
    Item("EY", 475, kLineKinds),      Item("DSX", 476, kLineKinds),     Item("DSY", 477, kLineKinds),
    Item("DEX", 478, kLineKinds),     Item("DEY", 479, kLineKinds),     Item("DS", 469, kDistanceKinds),
    Item("AG", 470, kAngleKinds),     Item("RA", 468, kAngleKinds),
};

// ---- 14 Lux: the corrected gray while the correction runs -----------------------------------
constexpr DocField kLuxFields[] = {DocFieldAt(kLuxParameterTable, "ModuleLuxIllumination.Execute")};
// While Execute is not 1 the list is empty, and element 0 then names nothing.
constexpr CatalogueItem kLuxItems[] = {Item("CL", 486, Is(0, 1))};

// ---- 21 Pitch: by the item bits, angles on an arc -------------------------------------------
constexpr DocField kPitchFields[] = {
    DocFieldAt(kPitchParamTable, "ModulePitchItems.PitchItems"),
    DocFieldAt(kPitchParamTable, "ModulePitchMeasurement.PitchAreaShape"),
    DocFieldAt(kPitchParamTable, "ModulePitchDetailes.OutputPitch"),
};
constexpr CatalogueCondition kOnArc = Is(1, kShapeArc);
// The items on arcs need their bit and the arc shape together. With only bit 1 set and three
// pitches counted per object, WW takes elements 0 to 2, and on an arc WA takes 3 to 5.
constexpr CatalogueItem kPitchItems[] = {
    Item("N", 510, Bit(0, 0)),          Each("WW", 515, Bit(0, 1)), Each("WA", 516, Bit(0, 1), kOnArc),
    Each("WD", 517, Bit(0, 2)),         Each("WDA", 518, Bit(0, 2), kOnArc),
    Each("DW", 511, Bit(0, 3)),         Each("DA", 512, Bit(0, 3), kOnArc),
    Each("DD", 513, Bit(0, 4)),         Each("DDA", 514, Bit(0, 4), kOnArc),
    Each("PH", 519, Bit(0, 5)),
};

// ---- 22 Point: one item per stored point ------------------------------------------------------
constexpr DocField kPointFields[] = {DocFieldAt(kPointParamTable, "PointArea.PointAreaPointNum")};

// ---- 23 Shift: by its edge mode and area shape ------------------------------------------------
constexpr DocField kShiftFields[] = {
    DocFieldAt(kShiftParamTable, "ShiftMeasurement.ShiftAreaEdgeMode"),
    DocFieldAt(kShiftParamTable, "ShiftMeasurement.ShiftAreaShape"),
    DocFieldAt(kShiftParamTable, "ShiftDetails.ShiftDetailsOutputCell"),
};
// kLengthMode and kPointMode are opposites on field 0, so one of the two groups is present for any
// stored mode.
constexpr CatalogueCondition kLengthMode = IsNot(0, 0);
constexpr CatalogueCondition kPointMode = Is(0, 0);
constexpr CatalogueCondition kShiftOnArc = Is(1, kShapeArc);
// As single values in point mode off an arc, the elements are X, Y, DS and DT, numbered 0 to 3. In
// length mode on an arc, SDS is 5, EDS 6, AG 7 and DT 8.
constexpr CatalogueItem kShiftItems[] = {
    Each("LEN", 499, kLengthMode), Each("SX", 472, kLengthMode), Each("SY", 473, kLengthMode),
    Each("EX", 474, kLengthMode),  Each("EY", 475, kLengthMode), Each("X", 520, kPointMode),
    Each("Y", 521, kPointMode),    Each("DS", 469, kPointMode),  Each("SDS", 482, kLengthMode, kShiftOnArc),
    Each("EDS", 483, kLengthMode, kShiftOnArc), Each("AG", 470, kShiftOnArc), Each("DT", 467),
};

// ---- 24 Frame: a count and one result per hit --------------------------------------------------
constexpr DocField kFrameFields[] = {DocFieldAt(kFrameParamTable, "FrameDetail.FrameDetailNumber")};
// The count in front takes one number. Numbered per object with two hits, N is 0, X takes 1 and 2,
// and Y starts at 3.
constexpr CatalogueItem kFrameItems[] = {
    Item("N", 1891),    Each("X", 448),  Each("Y", 449),  Each("AG", 470),
    Each("SC", 484),    Each("DX", 457), Each("DY", 458), Each("RA", 468),
};

// ---- 25 Object: by the figure's shape ----------------------------------------------------------
constexpr DocField kObjectFields[] = {DocFieldAt(kObjectParamTable, "ModuleObjectDrawArea.Shape")};
// The shape decides the meaning of element 0: SX for shape 3, CX for shape 4 and X for shape 9.
// Other shapes offer no items.
constexpr CatalogueItem kObjectItems[] = {
    Item("SX", 472, Is(0, 3)), Item("SY", 473, Is(0, 3)), Item("EX", 474, Is(0, 3)), Item("EY", 475, Is(0, 3)),
    Item("CX", 444, Is(0, 4)), Item("CY", 445, Is(0, 4)), Item("R", 506, Is(0, 4)),  Item("X", 448, Is(0, 9)),
    Item("Y", 449, Is(0, 9)),
};

// ---- The lists by type ----------------------------------------------------------------------------
constexpr ModuleCatalogue kCatalogue[] = {
    {3, kGrayFields, 0, kGrayItems},
    {4, {}, -1, kEdgeItems},
    {5, {}, -1, kAreaItems},
    {6, kBlobFields, 1, kBlobItems},
    {7, kPositionFields, -1, kPositionItems},
    {8, {}, -1, {}, CatalogueSeries::Inputs},
    {10, {}, -1, kNumericItems},
    {11, kGeometryFields, -1, kGeometryItems},
    {12, {}, -1, {}},
    {14, kLuxFields, -1, kLuxItems},
    {15, {}, -1, kASearchItems},
    {16, {}, -1, kCSearchItems},
    {19, {}, -1, kLSearchItems},
    {21, kPitchFields, 2, kPitchItems, CatalogueSeries::None, kLabelPitchIndex},
    {22, kPointFields, 0, {}, CatalogueSeries::Points},
    {23, kShiftFields, 2, kShiftItems, CatalogueSeries::None, kLabelCellIndex},
    {24, kFrameFields, 0, kFrameItems},
    {25, kObjectFields, -1, kObjectItems},
};

// What some copies see in place of the catalogue's list of a type.
constexpr ModuleCatalogue kEdgeBoth{4, kEdgeFields, -1, kEdgeBothItems};
constexpr ModuleCatalogue kDefect{17, kDefectFields, -1, kDefectItems};
constexpr ModuleCatalogue kShapeFull{20, kShapeFields, -1, kShapeItems};
// The custom screen gets this one-item list and the ladder the full one; the remaining copies find
// no list for type 20.
constexpr ModuleCatalogue kShapeCount{20, kShapeFields, -1, kShapeCountItems};


// ---- Sources of a geometric calculation ----------------------------------------------------------
// Label form only. The writing module's calculation kind k and the source's index i decide
// whether a line source offers the line or its two end points.
constexpr uint8_t kK = kCatalogueContext;
// Condition field numbers from kCatalogueContext upwards read the caller's context instead of the
// module's block: context[0] is k and context[1] is i.
constexpr uint8_t kI = kCatalogueContext + 1;

constexpr CatalogueItem kGraySources[] = {
    Each("", 522, kHits), // Coordinate XY, per hit
    Model("", 522, 0, kOneHit, Is(1, 1)),
    Model("", 522, 1, kOneHit, Is(2, 1)),
};
constexpr CatalogueItem kEdgeSources[] = {Model("", 522, 0)};
constexpr CatalogueItem kBlobSources[] = {Each("", 523, Bit(0, 4)), Each("", 524, Bit(0, 5))}; // gravity, centre
// A referenced calculation offers its point, or its line from kind 5 on.
constexpr CatalogueCondition kWithLine = Between(0, 5, 6);
// Rows with the same label still take a number each, so dropping a repeat would shift those after
// it. For a source of kind 5, elements 0 and 1 both have label 532. Element 2 is then 529 for k =
// 3, while for k = 7 and i = 0 elements 2 and 3 are 480 and 481.
constexpr CatalogueItem kGeometrySources[] = {
    Item("", 526, Is(0, 0)), Item("", 527, Is(0, 1)), Item("", 528, Is(0, 2)), Item("", 530, Is(0, 3)),
    Item("", 531, Is(0, 4)), Item("", 531, Is(0, 4)), Item("", 532, Is(0, 5)), Item("", 532, Is(0, 5)),
    Item("", 529, kWithLine, Either(kK, 3, 4)),
    Item("", 480, kWithLine, Either(kK, 7, 11), Is(kI, 0)),
    Item("", 481, kWithLine, Either(kK, 7, 11), Is(kI, 0)),
    Item("", 529, kWithLine, Either(kK, 7, 11), IsNot(kI, 0)),
    Item("", 480, kWithLine, Neither(kK, 3, 4), Neither(kK, 7, 11)),
    Item("", 481, kWithLine, Neither(kK, 3, 4), Neither(kK, 7, 11)),
};
// A line source (a line search, a line figure) offers the line or its two end points.
#define RDA_LINE_SOURCE(cond)                                                                                        \
    Item("", 34, cond, Either(kK, 3, 4)), Item("", 34, cond, Either(kK, 7, 11), Is(kI, 1)),                           \
        Item("", 480, cond, Either(kK, 7, 11), IsNot(kI, 1)), Item("", 481, cond, Either(kK, 7, 11), IsNot(kI, 1)),   \
        Item("", 480, cond, Neither(kK, 3, 4), Neither(kK, 7, 11)),                                                   \
        Item("", 481, cond, Neither(kK, 3, 4), Neither(kK, 7, 11))
// A circle source offers the circle to the kinds that cross circles, else its centre.
#define RDA_CIRCLE_SOURCE(cond) Item("", 37, cond, Either(kK, 4, 5)), Item("", 524, cond, Neither(kK, 4, 5))
constexpr CatalogueItem kCSearchSources[] = {RDA_CIRCLE_SOURCE({})};
// The conditions in the macro exclude each other, so element 0 is either the whole line, with
// nothing after it, or the first end point, with the second as element 1. For k = 7 the line comes
// at i = 1 and the end points at other indices.
constexpr CatalogueItem kLSearchSources[] = {RDA_LINE_SOURCE({})};
// Picks two of the three shift fields, which renumbers them: the edge mode stays field 0, but the
// output cell moves from 2 to 1. The count field in the list below has to follow this numbering.
constexpr DocField kShiftSourceFields[] = {kShiftFields[0], kShiftFields[2]};
constexpr CatalogueItem kShiftSources[] = {
    Each("", 522, Is(0, 0)), Each("", 480, IsNot(0, 0)), Each("", 481, IsNot(0, 0)),
};
// The figure's shape is tested in addition to k and i, so one macro serves both plain searches and
// drawn figures.
constexpr CatalogueItem kObjectSources[] = {RDA_LINE_SOURCE(Is(0, 3)), RDA_CIRCLE_SOURCE(Is(0, 4)),
                                            Item("", 522, Is(0, 9))};
#undef RDA_LINE_SOURCE
#undef RDA_CIRCLE_SOURCE

constexpr ModuleCatalogue kGeometrySourceLists[] = {
    {3, kGrayFields, 0, kGraySources},
    {4, {}, -1, kEdgeSources},
    {6, kBlobFields, 1, kBlobSources},
    {11, kGeometryFields, -1, kGeometrySources},
    {16, {}, -1, kCSearchSources},
    {19, {}, -1, kLSearchSources},
    {23, kShiftSourceFields, 1, kShiftSources, CatalogueSeries::None, kLabelCellIndex},
    {25, kObjectFields, -1, kObjectSources},
};

// ---- Sources of a position correction ----------------------------------------------------------
// The X and Y lists differ only in their labels (gap X or Y, and the calculation's own).
struct AxisLabels {
    int gap;
    int lineStart;
    int lineEnd;
    int pointFirst;
    int pointSecond;
};
constexpr AxisLabels kAxisX{457, 476, 478, 460, 463};
constexpr AxisLabels kAxisY{458, 477, 479, 461, 464};

// The labels come in as a template argument, so the X and Y lists are built from the same rows and
// keep the same element numbers.
template <const AxisLabels& A>
struct AxisSources {
    static constexpr CatalogueItem kGray[] = {Each("", A.gap, kHits), Model("", A.gap, 0, kOneHit, Is(1, 1)),
                                              Model("", A.gap, 1, kOneHit, Is(2, 1))};
    static constexpr CatalogueItem kEdge[] = {Model("", A.gap, 0)};
    static constexpr CatalogueItem kBlob[] = {Item("", A.gap, Bit(0, 7))};
    // A calculation of kind 6 gives its line start as element 0 and its line end as element 1,
    // which for X are labels 476 and 478. Kinds 8 to 14 match no row and offer no shift.
    static constexpr CatalogueItem kGeometry[] = {
        Item("", A.gap, Between(0, 0, 3)),        Item("", A.lineStart, Between(0, 6, 7)),
        Item("", A.lineEnd, Between(0, 6, 7)),    Item("", A.pointFirst, Between(0, 4, 5)),
        Item("", A.pointSecond, Between(0, 4, 5)),
    };
    static constexpr CatalogueItem kPlain[] = {Item("", A.gap)};
    static constexpr CatalogueItem kFrame[] = {Each("", A.gap)};
    // The numeric source keeps the label of its own item, while the other types take theirs from
    // the axis labels.
    static constexpr ModuleCatalogue kLists[] = {
        {3, kGrayFields, 0, kGray},       {4, {}, -1, kEdge},    {6, kBlobFields, 1, kBlob},
        {10, {}, -1, kNumericItems},      {11, kGeometryFields, -1, kGeometry},
        {16, {}, -1, kPlain},             {24, kFrameFields, 0, kFrame},
    };
};

constexpr CatalogueItem kGrayAngles[] = {Each("", 468, kHits), Item("", 468, kOneHit, Is(1, 1), Is(2, 1))};
constexpr CatalogueItem kBlobAngles[] = {Each("", 446, Bit(0, 6))};
constexpr CatalogueItem kGeometryAngles[] = {Item("", 470, Between(0, 12, 14)), Item("", 468, Between(0, 12, 14))};
constexpr CatalogueItem kFrameAngles[] = {Each("", 470), Each("", 468)};
// Type 4 is listed with no items. Looking up an element gives an empty entry either way, but
// FindModuleCatalogue returns a list for it and not null.
constexpr ModuleCatalogue kThetaSourceLists[] = {
    {3, kGrayFields, 0, kGrayAngles},        {4, {}, -1, {}},                  {6, kBlobFields, 1, kBlobAngles},
    {10, {}, -1, kNumericItems},             {11, kGeometryFields, -1, kGeometryAngles},
    {15, {}, -1, kASearchItems},             {24, kFrameFields, 0, kFrameAngles},
};

// Returns null for a type that is not listed. The pointers lead to constant tables with static
// storage, so entries may keep them after the module table is gone.
const ModuleCatalogue* ListOf(std::span<const ModuleCatalogue> lists, int64_t type)
{
    for (const ModuleCatalogue& c : lists)
        if (c.type == type)
            return &c;
    return nullptr;
}

const ModuleCatalogue* CatalogueOf(int64_t type)
{
    return ListOf(kCatalogue, type);
}

// Tests one condition against either the module's block or the caller's context, depending on the
// field number.
bool Passes(const CatalogueCondition& c, std::span<const DocField> fields, const DocRecord& block,
            std::span<const int64_t> context)
{
    if (c.test == T::Always)
        return true;
    int64_t value = 0;
    if (c.field >= kCatalogueContext) {
        // A condition on a context value the caller did not supply fails, even a negative one such
        // as Neither. Source lists that depend on k or i therefore lose those rows when no context
        // is passed.
        if (c.field - kCatalogueContext >= static_cast<int>(context.size()))
            return false;
        value = context[c.field - kCatalogueContext];
    } else {
        // A field number outside the list's fields also fails, so the item is not offered.
        if (c.field >= fields.size())
            return false;
        value = block.Int(fields[c.field]);
    }
    switch (c.test) {
    case T::Equal:
        return value == c.a;
    case T::NotEqual:
        return value != c.a;
    case T::AtMost:
        return value <= c.a;
    case T::AtLeast:
        return value >= c.a;
    case T::Bit:
        // The unsigned cast makes the shift fill with zeros, so a stored negative number is tested
        // as a plain bit pattern. For example, 0x10 passes for bit 4 and fails for bit 3.
        return ((static_cast<uint64_t>(value) >> c.a) & 1) != 0;
    case T::Between:
        return value >= c.a && value <= c.b;
    case T::NotBetween:
        return value < c.a || value > c.b;
    case T::Either:
        return value == c.a || value == c.b;
    case T::Neither:
        return value != c.a && value != c.b;
    case T::Always:
        break;
    }
    return true;
}

bool Passes(const CatalogueItem& item, const ModuleCatalogue& list, const DocRecord& block,
            std::span<const int64_t> context)
{
    return CatalogueConditionsHold(item.when, list.fields, block, context);
}

// The lists whose element -1 names the module as a whole.
bool HasOverall(CatalogueCopy copy)
{
    // Output and the source copies are left out, so element -1 names nothing for them.
    return copy == CatalogueCopy::Numeric || copy == CatalogueCopy::JPOut || copy == CatalogueCopy::CustomScreen ||
           copy == CatalogueCopy::Ladder;
}

// The codes and the parameter blocks are parallel arrays; the same module number indexes both.
constexpr DocField kModuleCodes = DocFieldAt(kObjtypeSettingTable, "Set_Module", kSetModuleTable, "Code");
constexpr DocField kModuleBlocks = DocFieldAt(kObjtypeSettingTable, "Set_Module", kSetModuleTable, "Parameter");

bool IsModuleNumber(int64_t module)
{
    return module >= 0 && module < kModuleCount;
}

} // namespace

bool CatalogueConditionsHold(std::span<const CatalogueCondition> when, std::span<const DocField> fields,
                             const DocRecord& block, std::span<const int64_t> context)
{
    // An empty list of conditions holds, and testing stops at the first one that fails.
    return std::all_of(when.begin(), when.end(),
                       [&](const CatalogueCondition& c) { return Passes(c, fields, block, context); });
}

// Chooses what a copy sees of a type; null means the type offers it nothing.
const ModuleCatalogue* FindModuleCatalogue(int64_t type, CatalogueCopy copy)
{
    switch (copy) {
    case CatalogueCopy::Numeric:
        return CatalogueOf(type);
    case CatalogueCopy::JPOut:
        // Type 12 is in the catalogue without items, so the copies that receive it can still name
        // the module as a whole through element -1. Returning null here takes away that one result
        // too.
        return type == 12 ? nullptr : CatalogueOf(type);
    case CatalogueCopy::Output:
        // Must come before the catalogue lookup, which would find the shorter edge list.
        if (type == 4)
            return &kEdgeBoth;
        return type == 12 ? nullptr : CatalogueOf(type);
    case CatalogueCopy::CustomScreen:
    case CatalogueCopy::Ladder:
        if (type == 4)
            return &kEdgeBoth;
        if (type == 17)
            return &kDefect;
        if (type == 20)
            return copy == CatalogueCopy::Ladder ? &kShapeFull : &kShapeCount;
        return CatalogueOf(type);
    case CatalogueCopy::GeometrySource:
        return ListOf(kGeometrySourceLists, type);
    case CatalogueCopy::PositionX:
        return ListOf(AxisSources<kAxisX>::kLists, type);
    case CatalogueCopy::PositionY:
        return ListOf(AxisSources<kAxisY>::kLists, type);
    case CatalogueCopy::PositionTheta:
        return ListOf(kThetaSourceLists, type);
    }
    return nullptr;
}

int64_t ModuleTableView::TypeOf(int64_t module) const
{
    // Checks that the whole 4-byte code lies inside the image before reading it. The -1 keeps an
    // unreadable number apart from 0, which the Jump labels show as an empty slot.
    if (!IsModuleNumber(module) || kModuleCodes.Element(static_cast<int>(module)).Offset() + 4 > image_.Size())
        return -1;
    return image_.Int(kModuleCodes.Element(static_cast<int>(module)));
}

DocRecord ModuleTableView::BlockOf(int64_t module) const
{
    // The empty record keeps the swap setting, so callers get a DocRecord whatever number they
    // pass.
    if (!IsModuleNumber(module))
        return DocRecord(nullptr, 0, image_.Swap());
    const DocField block = kModuleBlocks.Element(static_cast<int>(module));
    // The length is that of one Parameter element, so the record starts at this module's block and
    // field offsets count from there.
    return image_.Part(block.Offset(), FieldElementSize(*block.ref.row));
}

// Finds the result an element number stands for. For two items, N once and AR for four detections,
// SingleValue makes element 1 plain AR. PerObject makes elements 1 to 4 detections 0 to 3.
// PerDetection makes 1 the maximum, 2 the minimum and 3 to 6 the detections.
CatalogueEntry FindCatalogueEntry(const ModuleTableView& table, int64_t module, int64_t element, CatalogueCopy copy,
                                  CatalogueNumbering numbering, std::span<const int64_t> context)
{
    CatalogueEntry entry;
    // Set before any return, so a caller can tell an empty slot or a bad module number from a type
    // that has no matching result.
    entry.type = table.TypeOf(module);
    const ModuleCatalogue* list = FindModuleCatalogue(entry.type, copy);
    if (!list)
        return entry;
    // Handled before the series, as an input series would otherwise accept -1 as an index.
    if (element == -1) {
        if (HasOverall(copy))
            entry.kind = CatalogueEntry::Kind::Overall;
        return entry;
    }
    const DocRecord block = table.BlockOf(module);
    switch (list->series) {
    case CatalogueSeries::Inputs:
        // Inputs have no upper limit in this code; the element number is taken over as the index.
        entry.kind = CatalogueEntry::Kind::Series;
        entry.index = element;
        return entry;
    case CatalogueSeries::Points:
        // The point count comes from the module's block, so with three points elements 0 to 2 are
        // valid and 3 gives an empty entry.
        if (element >= 0 && element < block.Int(list->fields[list->countField])) {
            entry.kind = CatalogueEntry::Kind::Series;
            entry.index = element;
        }
        return entry;
    case CatalogueSeries::None:
        break;
    }
    // Without this check a negative number would pass the tests against count below and become a
    // negative detection index.
    if (element < 0)
        return entry;
    // A negative stored count becomes 0, so subtracting it can never raise the number left. Lists
    // without a count field use 0 as well.
    const int64_t count = list->countField >= 0 ? std::max<int64_t>(0, block.Int(list->fields[list->countField])) : 0;
    int64_t left = element;
    for (const CatalogueItem& item : list->items) {
        if (!Passes(item, *list, block, context))
            continue;
        // Set before it is known whether this item is the one, so the end of the function has to
        // clear both pointers when the element number runs past the list.
        entry.item = &item;
        entry.list = list;
        if (numbering == CatalogueNumbering::PerObject && item.perDetection) {
            // With a count of 0 the item takes no number at all and the next passing item gets the
            // same position.
            if (left < count) {
                entry.kind = CatalogueEntry::Kind::Detection;
                entry.index = left;
                return entry;
            }
            left -= count;
        } else if (numbering == CatalogueNumbering::PerDetection && item.perDetection) {
            // The maximum and minimum come first and take their two numbers even when the count is
            // 0.
            if (left < 2 + count) {
                entry.kind = left == 0   ? CatalogueEntry::Kind::Maximum
                             : left == 1 ? CatalogueEntry::Kind::Minimum
                                         : CatalogueEntry::Kind::Detection;
                // Gives detection 0 for the third position. For the maximum and minimum the value
                // is negative, and the text functions below do not use it.
                entry.index = left - 2;
                return entry;
            }
            left -= 2 + count;
        } else {
            if (left == 0) {
                entry.kind = CatalogueEntry::Kind::Item;
                return entry;
            }
            // An item that is not per detection takes one number in any numbering, and with
            // SingleValue so do the per-detection ones.
            --left;
        }
    }
    // Reached when the number lies past the last item. The kind was not changed, so the entry
    // names nothing and must not point at the last item tried.
    entry.item = nullptr;
    entry.list = nullptr;
    return entry;
}

// Builds the short form: "X1" for model 1, "ARMAX" for a maximum and "AR002" for detection 2.
// Items of the source lists have an empty code and are meant for CatalogueEntryLabel.
std::string CatalogueEntryCode(const CatalogueEntry& entry)
{
    using Kind = CatalogueEntry::Kind;
    switch (entry.kind) {
    case Kind::None:
        return {};
    case Kind::Overall:
        return "MD";
    case Kind::Series:
        return entry.type == 8 ? FormatDocText("IN%d", {entry.index}) : FormatDocText("%03d", {entry.index});
    case Kind::Item:
    case Kind::Maximum:
    case Kind::Minimum:
    case Kind::Detection:
        break;
    }
    // The kinds that get here carry an item pointer set by FindCatalogueEntry; the others have
    // returned above.
    std::string code(entry.item->code);
    // A single character is appended, so this works for model numbers 0 to 9; the tables use 0 and
    // 1.
    if (entry.item->model >= 0)
        code += static_cast<char>('0' + entry.item->model);
    if (entry.kind == Kind::Maximum)
        return code + "MAX";
    if (entry.kind == Kind::Minimum)
        return code + "MIN";
    if (entry.kind == Kind::Detection)
        return FormatDocText("%s%03d", {code, entry.index});
    return code;
}

// Builds the long form from the label table in the same order as the code: item, model, then
// maximum, minimum or detection. An empty entry gives an empty string, which callers may replace
// with their own text.
std::string CatalogueEntryLabel(const CatalogueEntry& entry)
{
    using Kind = CatalogueEntry::Kind;
    switch (entry.kind) {
    case Kind::None:
        return {};
    case Kind::Overall:
        return GetLabelText(kLabelOverall);
    case Kind::Series:
        if (entry.type == 8)
            return std::string(GetLabelText(kLabelInput)) + " " + FormatDocLabel(kLabelInputFormat, {entry.index});
        return FormatDocText("%s %d", {GetLabelText(kLabelPoint), entry.index});
    case Kind::Item:
    case Kind::Maximum:
    case Kind::Minimum:
    case Kind::Detection:
        break;
    }
    std::string label(GetLabelText(entry.item->label));
    // Adds the model number to the first model label, so the captions must follow each other in
    // the label table: model 1 uses 1105.
    if (entry.item->model >= 0)
        label += std::string(" ") + GetLabelText(kLabelModel0 + entry.item->model);
    if (entry.kind == Kind::Maximum)
        return label + " " + GetLabelText(kLabelMaximum);
    if (entry.kind == Kind::Minimum)
        return label + " " + GetLabelText(kLabelMinimum);
    // The list chooses the wording of the index, such as the pitch or cell formats; an entry
    // without a list falls back to the general one.
    if (entry.kind == Kind::Detection)
        return label + " " + FormatDocLabel(entry.list ? entry.list->indexLabel : kLabelLabelFormat, {entry.index});
    return label;
}
