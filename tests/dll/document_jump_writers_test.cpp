// The Jump and JPOut writers: conditions, destinations and output sources from blocks placed
// at the layouts' offsets in a module table built by the test, in both byte orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dll/document/doc_module_types.h"
#include "dll/document/jump_doc_writers.h"
#include "dll/tables/label_table.h"
#include "tests/dll/document_module_table_test_support.h"
#include "tests/dll/document_sub_record_test_support.h"

namespace {

using namespace document_test;

// This label's text is empty. A code without a caption prints it, so the row stays in place with
// an empty second cell.
constexpr int kEmpty = 1772;
// The two writing modules sit above the slots used by Modules(), so they overwrite none of the
// modules they point to.
constexpr int kJump = 20;
constexpr int kJPOut = 21;

std::string Name(int type)
{
    return GetModuleTypeName(type);
}

// Slot 0 empty, 1 a Capture, 2 a Trigger, 3 a gray search with model 0 in use, 5 an Area.
ModuleTableImage Modules()
{
    ModuleTableImage table;
    table.Module(1, 1).Module(2, 2).Module(3, 3).I32(3, 428, 1).Module(5, 5);
    return table;
}

// The conditions mix valid, unused, empty and out-of-range module numbers. Module -1 prints label
// 6 and drops the judgement row, while 200 and 128 print label 585 and keep it. An empty slot
// keeps its number, followed by label 6.
TEST(DocumentJumpWriters, ConditionsAndDestinations)
{
    ModuleTableImage table = Modules();
    table.Module(kJump, 12).I32(kJump, 0, 1);
    const int32_t modules[7] = {3, -1, 200, 1, 0, 5, 128};
    const int32_t judgements[7] = {1, 0, 0, 0, 2, 0, 1};
    // Each condition takes 8 bytes, the module first and the judgement 4 bytes later. The last one
    // (c = 6) uses offsets 52 and 56, so the four destinations begin at 60.
    for (size_t c = 0; c < 7; ++c)
        table.I32(kJump, 4 + 8 * c, modules[c]).I32(kJump, 8 + 8 * c, judgements[c]);
    table.I32(kJump, 60, 5).I32(kJump, 64, -1).I32(kJump, 68, 200).I32(kJump, 72, 2);
    const std::string disabled = GetLabelText(6);
    // A Capture or a Trigger appears as its number and a trailing space, without a type name.
    // Judgement 0 is label 1770, 1 is label 1771, and the unknown value 2 leaves the cell empty.
    ExpectRows(ReadCsv(ModuleWriterText(gJumpDocWriter, table, kJump, 1)),
               {
                   {1, {Bracket(416)}},
                   {2, {1757, 1759}},
                   {2, {"[" + std::string(GetLabelText(1828)) + "1]"}},
                   {3, {1351, "M003 " + Name(3)}},
                   {3, {149, 1771}},
                   {2, {"[" + std::string(GetLabelText(1828)) + "2]"}},
                   {3, {1351, 6}},
                   {2, {"[" + std::string(GetLabelText(1828)) + "3]"}},
                   {3, {1351, 585}},
                   {3, {149, 1770}},
                   {2, {"[" + std::string(GetLabelText(1828)) + "4]"}},
                   {3, {1351, "M001 "}},
                   {3, {149, 1770}},
                   {2, {"[" + std::string(GetLabelText(1828)) + "5]"}},
                   {3, {1351, "M000 " + disabled}},
                   {3, {149, kEmpty}},
                   {2, {"[" + std::string(GetLabelText(1828)) + "6]"}},
                   {3, {1351, "M005 " + Name(5)}},
                   {3, {149, 1770}},
                   {2, {"[" + std::string(GetLabelText(1828)) + "7]"}},
                   {3, {1351, 585}},
                   {3, {149, 1771}},
                   {2, {1767, "M005 " + Name(5)}},
                   {2, {1768, 6}},
                   {2, {1769, 585}},
                   {2, {1773, "M002 "}},
               });
}

TEST(DocumentJumpWriters, OutputSources)
{
    ModuleTableImage table = Modules();
    table.Module(kJPOut, 18);
    // Here every number that can't be resolved ends as the disabled text, 128 included, and so
    // does element 99 of a module that does offer results. Element -1 of the gray search is its
    // judgement, label 149.
    const int32_t modules[16] = {3, -1, 1, 3, 128, 0, 5, 3, -1, -1, -1, -1, -1, -1, -1, kJump};
    const int32_t elements[16] = {0, 0, 0, 99, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, -1};
    // The Jump has to exist in the table, so that output 15 tests a module type without results
    // and not an empty slot.
    table.Module(kJump, 12);
    for (size_t i = 0; i < 16; ++i) {
        table.I8(kJPOut, i, static_cast<int8_t>(i % 4)); // Start: 0, 1, 2, 3 ...
        // Sources are 12 bytes apart from offset 32, with the module first and the element 4 bytes
        // behind it: output 15 has them at 212 and 216.
        table.I32(kJPOut, 32 + 12 * i, modules[i]).I32(kJPOut, 36 + 12 * i, elements[i]);
    }
    const std::string disabled = GetLabelText(6);
    const std::string coordinate = std::string(GetLabelText(448)) + " " + GetLabelText(1104);
    const std::string texts[16] = {
        "M003 (" + Name(3) + ") " + coordinate, disabled, disabled, disabled, disabled, disabled,
        "M005 (" + Name(5) + ") " + GetLabelText(431), "M003 (" + Name(3) + ") " + GetLabelText(149),
        disabled, disabled, disabled, disabled, disabled, disabled, disabled,
        disabled, // a Jump names no result here
    };
    std::vector<Row> expected;
    for (int i = 0; i < 16; ++i) {
        // The heading labels skip 1570: outputs 0 to 7 use 1562 to 1569, and output 8 goes on at
        // 1571.
        expected.push_back({0, {Bracket(i < 8 ? 1562 + i : 1571 + i - 8)}});
        // Start values 0, 1 and 2 have captions. Value 3 has none and prints an empty cell.
        expected.push_back({1, {70, i % 4 == 0 ? 1 : i % 4 == 1 ? 2 : i % 4 == 2 ? 248 : kEmpty}});
        expected.push_back({1, {190, texts[i]}});
    }
    ExpectRows(ReadCsv(ModuleWriterText(gJPOutDocWriter, table, kJPOut, 0)), expected);
}

// Random blocks and type codes, the module numbers at the edges of the table.
TEST(DocumentJumpWriters, RandomBlocksStayInside)
{
    ExpectRandomModuleBlocksStayInside({&gJumpDocWriter, &gJPOutDocWriter}, 142, 228);
}

} // namespace
