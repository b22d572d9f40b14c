// The Geometry and Position writers and the builders that name their sources: module tables
// built at the layouts' offsets, every lookup made in PC order with swap 0 and, after the
// module table converter's conversion, in the sensor's order with swap 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dll/document/doc_label_format.h"
#include "dll/document/doc_module_types.h"
#include "dll/document/geometry_position_doc_writers.h"
#include "dll/tables/label_table.h"
#include "tests/dll/document_module_table_test_support.h"
#include "tests/dll/document_sub_record_test_support.h"

namespace {

using namespace document_test;

std::string L(int label)
{
    return GetLabelText(label);
}
std::string L(int label, int suffix)
{
    return L(label) + " " + L(suffix);
}
// The index goes into the format label unchanged and counts from 0: Indexed(522, 493, 2) is the
// text expected for the last of three hits.
std::string Indexed(int label, int format, int index)
{
    return L(label) + " " + FormatDocLabel(format, {index});
}
std::string Name(int type)
{
    return GetModuleTypeName(type);
}

// Both byte orders give the same text.
template <class Format>
std::string Both(const ModuleTableImage& table, Format format)
{
    // Both images come from one table, so they hold the same modules and differ only in byte
    // order. The swap argument has to match the image it goes with: 0 for the PC's order, 1 for
    // the sensor's.
    const std::vector<uint8_t> pc = table.Pc();
    const std::vector<uint8_t> sensor = table.Sensor();
    const std::string text = format(pc.data(), static_cast<UINT>(pc.size()), BYTE{0});
    // A difference between the two orders is reported here without ending the test. The caller
    // then compares the returned PC text with its own expectation, so one table of cases covers
    // both orders.
    EXPECT_EQ(format(sensor.data(), static_cast<UINT>(sensor.size()), BYTE{1}), text);
    return text;
}

// Slots: 1 Area, 2 Edge, 3 gray search with 3 hits, 4 line search, 5 calculation of kind 5,
// 6 calculation of kind 8, 7 Shift by lengths with 2 cells, 8 Blob (gravity and centre, 2
// labels), 9 circle search, 10 line figure, 11 cross cursor, 12 gray search with one hit and
// both models, 13 Frame with 3 hits, 14 calculation of kind 6, 15 angle search.
ModuleTableImage Sources()
{
    // I16 and I32 take a slot, a byte offset inside that slot's block and a value. Slot 0 gets no
    // module, which lets the cases below ask for an empty slot as well as for numbers outside the
    // table.
    ModuleTableImage t;
    t.Module(1, 5).Module(2, 4).Module(3, 3).I16(3, 1552, 3).Module(4, 19);
    // Slots 5, 6 and 14 share type 11 and differ only in the kind stored at offset 4, so the
    // expected texts for them depend on that field being read.
    t.Module(5, 11).I32(5, 4, 5).Module(6, 11).I32(6, 4, 8).Module(7, 23).I32(7, 428, 1).I32(7, 1168, 2);
    t.Module(8, 6).I32(8, 428, 0x30).I16(8, 1360, 2).Module(9, 16).Module(10, 25).I32(10, 8, 3);
    t.Module(11, 25).I32(11, 8, 9).Module(12, 3).I16(12, 1552, 1).I32(12, 428, 1).I32(12, 712, 1);
    t.Module(13, 24).I16(13, 1292, 3).Module(14, 11).I32(14, 4, 6).Module(15, 15);
    return t;
}

// The element number is resolved against the source module's own settings, while for some types
// the kind of the writing calculation and the index of the source within it change the answer too.
// Line search slot 4 shows this: element 0 gives label 480 for kind 7 at index 0, but label 34 for
// kind 7 at index 1.
TEST(DocumentGeometrySources, ElementsByTypeKindAndIndex)
{
    const ModuleTableImage table = Sources();
    struct Case {
        int64_t module;
        int64_t element;
        int64_t kind; // of the writing calculation
        int index;
        std::string text;
    };
    // Geometry texts have a space between the module number and the bracket, as in "M002 (". The
    // Position writer's texts have none, so the two helpers named ref can't be merged.
    const auto ref = [](int module, int type, const std::string& element) {
        return FormatDocText("M%03d", {module}) + " (" + Name(type) + ") " + element;
    };
    // Module -1, an empty slot and a number past the table are three different results here: label
    // 248, label 6 and no text. For slot 7 the elements run through the cells before moving to the
    // next label: with 2 cells, elements 0 and 1 are label 480 for cells 0 and 1, and element 2 is
    // label 481 for cell 0.
    const Case cases[] = {
        {-1, 0, 0, 0, L(248)},
        {0, 0, 0, 0, L(6)},
        {1, 0, 0, 0, ""},                            // an Area offers nothing
        {128, 0, 0, 0, ""},
        {2, 0, 0, 0, ref(2, 4, L(522, 1104))},
        {2, 1, 0, 0, ref(2, 4, Name(4))},            // unmatched: the type name twice
        {3, 2, 0, 0, ref(3, 3, Indexed(522, 493, 2))},
        {3, 3, 0, 0, ref(3, 3, Name(3))},
        {12, 1, 0, 0, ref(12, 3, L(522, 1105))},
        {4, 0, 7, 0, ref(4, 19, L(480))},
        {4, 1, 7, 0, ref(4, 19, L(481))},
        {4, 0, 7, 1, ref(4, 19, L(34))},
        {4, 1, 7, 1, ref(4, 19, Name(19))},
        {4, 0, 3, 2, ref(4, 19, L(34))},
        {4, 1, 0, 0, ref(4, 19, L(481))},
        {5, 0, 0, 0, ref(5, 11, L(532))},
        {5, 1, 0, 0, ref(5, 11, L(532))},
        {5, 2, 3, 0, ref(5, 11, L(529))},
        {5, 2, 7, 1, ref(5, 11, L(529))},
        {5, 2, 7, 0, ref(5, 11, L(480))},
        {5, 3, 7, 0, ref(5, 11, L(481))},
        {5, 2, 12, 2, ref(5, 11, L(480))},
        {5, 3, 12, 2, ref(5, 11, L(481))},
        {14, 0, 0, 0, ref(14, 11, L(480))},
        {6, 0, 0, 0, "(" + Name(11) + ")"},          // a distance offers no element
        {7, 0, 0, 0, ref(7, 23, Indexed(480, 496, 0))},
        {7, 1, 0, 0, ref(7, 23, Indexed(480, 496, 1))},
        {7, 2, 0, 0, ref(7, 23, Indexed(481, 496, 0))},
        {8, 1, 0, 0, ref(8, 6, Indexed(523, 493, 1))},
        {8, 2, 0, 0, ref(8, 6, Indexed(524, 493, 0))},
        {9, 0, 4, 0, ref(9, 16, L(37))},
        {9, 0, 0, 0, ref(9, 16, L(524))},
        {10, 0, 7, 1, ref(10, 25, L(34))},
        {10, 1, 7, 2, ref(10, 25, L(481))},
        {11, 0, 0, 0, ref(11, 25, L(522))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "module " << c.module << " element " << c.element << " kind " << c.kind
                                        << " index " << c.index);
        EXPECT_EQ(Both(table,
                       [&](const BYTE* t, UINT n, BYTE swap) {
                           return CGeometryDocWriter::FormatElementLabel(c.module, c.element, t, n, c.kind, c.index,
                                                                         swap);
                       }),
                  c.text);
    }
}

// Each axis has its own function, and the same element number can be valid on one axis and
// unmatched on another. Element 5 of Frame slot 13 yields only the type name for X, but a real
// label for Theta.
TEST(DocumentPositionSources, DeviationsByAxis)
{
    const ModuleTableImage table = Sources();
    enum Axis { X, Y, Theta };
    struct Case {
        Axis axis;
        int64_t module;
        int64_t element;
        std::string text;
    };
    const auto ref = [](int module, int type, const std::string& element) {
        return FormatDocText("M%03d", {module}) + "(" + Name(type) + ") " + element;
    };
    // Unlike the Geometry lookup, module -1, an empty slot and number 128 all give label 6. For
    // the Frame with 3 hits, two elements come ahead of the hits, so X element 4 is index 2 (4 -
    // 2). Theta numbers start after those five: element 9 is 9 - 5 = 4, again index 2.
    const Case cases[] = {
        {X, -1, 0, L(6)},
        {X, 128, 0, L(6)},
        {X, 0, 0, L(6)},
        {X, 1, 0, ""},
        {X, 13, 0, ref(13, 24, L(457, 1651))},
        {X, 13, 4, ref(13, 24, Indexed(457, 493, 2))},
        {X, 13, 5, ref(13, 24, Name(24))},
        {Y, 13, 1, ref(13, 24, L(458, 1652))},
        {Theta, 13, 5, ref(13, 24, L(468, 1651))},
        {Theta, 13, 9, ref(13, 24, Indexed(468, 493, 2))},
        {X, 2, 0, ref(2, 4, L(457, 1104))},
        {Theta, 2, 0, ref(2, 4, Name(4))},
        {Theta, 12, 0, ref(12, 3, L(468))},
        {X, 12, 1, ref(12, 3, L(457, 1105))},
        {Theta, 3, 2, ref(3, 3, Indexed(468, 493, 0))},
        {Y, 14, 1, ref(14, 11, L(479))},
        {X, 5, 1, ref(5, 11, L(463))},
        {Theta, 15, 1, ref(15, 15, L(468))},
        {X, 15, 0, ""},
        {Y, 9, 0, ref(9, 16, L(458))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << " module " << c.module << " element " << c.element);
        EXPECT_EQ(Both(table,
                       [&](const BYTE* t, UINT n, BYTE swap) {
                           switch (c.axis) {
                           case X:
                               return CPositionDocWriter::FormatAdjustXLabel(c.module, c.element, t, n, swap);
                           case Y:
                               return CPositionDocWriter::FormatAdjustYLabel(c.module, c.element, t, n, swap);
                           case Theta:
                               // Theta leaves the switch and is handled by the return below it, so
                               // the lambda returns a value on every path.
                               break;
                           }
                           return CPositionDocWriter::FormatAdjustThetaLabel(c.module, c.element, t, n, swap);
                       }),
                  c.text);
    }
}

// The slot of the module being written lies above the slots filled by Sources(), so adding it
// replaces none of the modules it refers to.
constexpr int kWriting = 30;

// All three sources are stored in every case and only the mode changes, so a source missing from
// the output was left out because of the mode and not because its fields were empty.
TEST(DocumentPositionWriter, SourcesByMode)
{
    struct Case {
        int32_t camera;
        int32_t mode;
        int cameraLabel;
        int modeLabel;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {0, 0, 98, 1091, {487, 488}},
        {3, 1, 102, 1092, {489}},
        {4, 2, 6, 1772, {487, 488, 489}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ModuleTableImage table = Sources();
        table.Module(kWriting, 7).I32(kWriting, 0, c.camera).I32(kWriting, 4, c.mode);
        // Three pairs of module and element follow the camera and the mode, 8 bytes apart from
        // offset 8. The third pair holds module -1, whose text is label 6.
        table.I32(kWriting, 8, 13).I32(kWriting, 12, 0).I32(kWriting, 16, 2).I32(kWriting, 20, 0);
        table.I32(kWriting, 24, -1).I32(kWriting, 28, -1);
        const std::string texts[] = {"M013(" + Name(24) + ") " + L(457, 1651), "M002(" + Name(4) + ") " + L(458, 1104),
                                     L(6)};
        std::vector<Row> expected = {{2, {860, c.cameraLabel}}, {2, {1090, c.modeLabel}}};
        // The texts are in the order of labels 487, 488 and 489, so the label minus 487 is the
        // index. A case with another line label would read outside the array.
        for (int line : c.lines)
            expected.push_back({2, {line, texts[line - 487]}});
        ExpectRows(ReadCsv(ModuleWriterText(gPositionDocWriter, table, kWriting, 2)), expected);
    }
}

TEST(DocumentGeometryWriter, SourcesAndRangesByKind)
{
    struct Case {
        int32_t kind;
        int caption;
        int sources;
        // The offset is that of the lower limit; the upper limit is stored 4 bytes behind it.
        std::vector<std::pair<int, size_t>> ranges; // label, offset
    };
    const Case cases[] = {
        {12, 1158, 3, {{470, 56}, {468, 128}}},
        {0, 1148, 2, {{448, 32}, {449, 40}, {457, 96}, {458, 112}}},
        {5, 1163, 2, {{451, 64}, {452, 72}, {454, 80}, {455, 88}, {460, 96}, {461, 112}, {463, 104}, {464, 120}}},
        {7, 1164, 2, {{472, 64}, {473, 72}, {474, 80}, {475, 88}, {476, 96}, {477, 112}, {478, 104}, {479, 120}}},
        {9, 1154, 2, {{469, 48}}},
        {15, 1772, 3, {}},
        {-1, 1772, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ModuleTableImage table = Sources();
        // A kind without a caption, such as 15 or -1, still prints its row with the empty label
        // 1772, lists all three sources and has no ranges.
        table.Module(kWriting, 11).I32(kWriting, 0, 4).I32(kWriting, 4, c.kind);
        table.I32(kWriting, 8, 4).I32(kWriting, 12, 0).I32(kWriting, 16, -1).I32(kWriting, 24, 2).I32(kWriting, 28, 0);
        // Every 32-bit field from offset 32 to 132 holds its own offset, so a printed number tells
        // which field was read. The range at 56 must print 60 as its upper limit and 56 as its
        // lower; swapped limits or a wrong offset show at once.
        for (size_t at = 32; at < 136; at += 4)
            table.I32(kWriting, at, static_cast<int32_t>(at));
        const std::string sources[] = {
            "M004 (" + Name(19) + ") " + L(480), L(248), "M002 (" + Name(4) + ") " + L(522, 1104)};
        std::vector<Row> expected = {{1, {Bracket(413)}}, {2, {860, 1772}}, {2, {Bracket(895)}}, {3, {1169, c.caption}}};
        // Sources are numbered from 1 in the output but from 0 in the array. Kinds with two
        // sources must not print the third, although its fields are filled.
        for (int i = 0; i < c.sources; ++i)
            expected.push_back({3, {L(1828) + std::to_string(i + 1), sources[i]}});
        expected.push_back({2, {Bracket(1042)}});
        for (const auto& [label, at] : c.ranges) {
            expected.push_back({3, {Bracket(label)}});
            expected.push_back({4, {287, std::to_string(at + 4)}});
            expected.push_back({4, {288, std::to_string(at)}});
        }
        ExpectRows(ReadCsv(ModuleWriterText(gGeometryDocWriter, table, kWriting, 1)), expected);
    }
}

// Random blocks and type codes, the module numbers at the edges of the table.
TEST(DocumentGeometryPositionWriters, RandomBlocksStayInside)
{
    ExpectRandomModuleBlocksStayInside({&gGeometryDocWriter, &gPositionDocWriter}, 145, 136);
}

} // namespace
