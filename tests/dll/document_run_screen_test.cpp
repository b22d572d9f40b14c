// The operation screen section: the fixed part and each module type's run-setting block from
// object types built at the layout's offsets, printed in PC order and, after the object-type
// converter's conversion, in the sensor's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dll/document/doc_label_format.h"
#include "dll/document/doc_module_types.h"
#include "dll/document/run_screen_doc_writer.h"
#include "dll/tables/label_table.h"
#include "tests/dll/document_objtype_test_support.h"
#include "tests/dll/document_sub_record_test_support.h"

namespace {

using namespace document_test;

// Label expected in the value cell when a stored code has no caption, as for the 7 at kRunAt + 8
// in FixedPart.
constexpr int kEmpty = 1772;
constexpr size_t kRunAt = 238188;
// One 32-bit word of run-setting bits per module slot, so slot 10 has its word at kRunAt + 52 +
// 40.
constexpr size_t kWordsAt = kRunAt + 52;

std::string Dash(int label)
{
    return "---" + std::string(GetLabelText(label)) + "---";
}

std::vector<Cells> Rows(const ObjtypeImage& typ, int cameras)
{
    // The camera count lives in the shared global writer, not in the image, so it is set for this
    // one print and put back to 0; otherwise the next test would inherit it.
    gSetRunDocWriter.m_nCameraCount = cameras;
    const std::vector<Cells> rows = ReadCsv(typ.Print(gSetRunDocWriter, 0));
    gSetRunDocWriter.m_nCameraCount = 0;
    return rows;
}

TEST(DocumentRunScreen, FixedPart)
{
    ObjtypeImage typ;
    typ.Module(0, "Cap", 1).Module(2, "Search", 3).Module(7, "", 5).Module(9, "Out", 9).Module(33, "Blob", 6);
    // 0x3F5 leaves bits 1 and 3 clear. Bit 1 accounts for the lone value 1 at label 123 in head,
    // while the eight set bits give the value 2 at the other eight labels.
    typ.I32(kRunAt, 0x3F5 | (1 << 9)); // bits 0, 2, 4-9 (bit 3 not shown)
    typ.I32(kRunAt + 4, 3).I32(kRunAt + 8, 7).I32(kRunAt + 12, 7).I32(kRunAt + 16, 12);
    typ.I32(kRunAt + 20, 4).I32(kRunAt + 24, 2).I32(kRunAt + 28, 3);
    typ.I32(kRunAt + 32, 1 << 2).I32(kRunAt + 36, 0).U8(kRunAt + 48, 1); // window: slot 2 only
    typ.I32(kRunAt + 564, 0);
    // All four cameras are filled, 12 bytes apart, but the first print runs with a count of 2, so
    // the values of cameras 2 and 3 must not appear.
    for (int camera = 0; camera < 4; ++camera)
        typ.I32(kRunAt + 568 + 12 * camera, 100 + camera)
            .I32(kRunAt + 572 + 12 * camera, 10 * camera)
            .I32(kRunAt + 576 + 12 * camera, -camera);
    // Modules 0 and 9 are absent from the module rows under label 117 although both exist. Slot 2,
    // whose window bit is set, gets value 5; slots 7 and 33, whose bits are clear, get 6. Slot 7
    // has an empty name, hence the two blanks after M007.
    const std::vector<Row> head = {
        {0, {Dash(87)}},  {1, {Dash(121)}}, {2, {122, 2}},   {2, {123, 1}},      {2, {124, 2}},
        {2, {132, 2}},    {2, {133, 2}},    {2, {134, 2}},   {2, {142, 2}},      {2, {143, 2}},
        {2, {135, 2}},    {1, {88, 125}},   {1, {89, kEmpty}},
        {1, {90, "M007 (" + std::string(GetModuleTypeName(5)) + ")"}},
        {1, {91, "12"}},  {1, {95, 105}},   {1, {106, 109}}, {1, {111, 115}},    {1, {Dash(116)}},
        {2, {Dash(117)}},
        {3, {"M002 Search (" + std::string(GetModuleTypeName(3)) + ")", 5}},
        {3, {"M007  (" + std::string(GetModuleTypeName(5)) + ")", 6}},
        {3, {"M033 Blob (" + std::string(GetModuleTypeName(6)) + ")", 6}},
        {2, {118, 3}},    {1, {Dash(126)}},  {2, {993, 1011}},
    };
    std::vector<Row> expected = head;
    for (int camera = 0; camera < 2; ++camera) {
        expected.push_back({2, {"[" + FormatDocLabel(494, {camera + 1}) + "]"}});
        expected.push_back({3, {1103, std::to_string(100 + camera)}});
        expected.push_back({3, {"[" + FormatDocLabel(941, {camera + 1}) + "]"}});
        expected.push_back({4, {448, std::to_string(10 * camera)}});
        expected.push_back({4, {449, std::to_string(-camera)}});
    }
    expected.push_back({1, {Dash(196)}});
    // Area in slot 7 and Blob in slot 33 print their blocks (all bits clear: Invalid).
    for (const auto& [slot, name, type, items] :
         {std::tuple{7, std::string(""), 406, std::vector<int>{431, 911}},
          std::tuple{33, std::string("Blob"), 408, std::vector<int>{433, 911}}}) {
        // Slot 2 holds a gray search, but its block has model 0 off, so no rows are expected for
        // it between the heading and slot 7.
        expected.push_back({2, {1829, FormatDocText("M%03d %s", {slot, name})}});
        expected.push_back({2, {254, type}});
        expected.push_back({2, {Dash(86)}});
        for (int label : items)
            expected.push_back({3, {label, 1}});
        expected.push_back({0, {}});
    }
    ExpectRows(Rows(typ, 2), expected);

    // The automatic zoom prints its mode alone; a module number past the table names none.
    typ.I32(kRunAt + 564, 1).I32(kRunAt + 12, 200);
    // Four cameras are asked for, yet the heading of label 196 follows the zoom mode directly at
    // index 26, so no camera row was printed. The size check comes first because the indexing
    // below is unchecked.
    const std::vector<Cells> rows = Rows(typ, 4);
    ASSERT_GT(rows.size(), 27u);
    EXPECT_EQ(rows[13], CellsOf(Row{1, {90, "M200 "}}));
    EXPECT_EQ(rows[25], CellsOf(Row{2, {993, 832}}));
    EXPECT_EQ(rows[26], CellsOf(Row{1, {Dash(196)}}));
}

// One module in slot 10 of an object type: the rows its run-setting block prints, after the
// fixed part.
std::vector<Cells> BlockRows(const ObjtypeImage& typ)
{
    const std::vector<Cells> rows = Rows(typ, 2);
    const Cells heading = CellsOf(Row{1, {Dash(196)}});
    // The heading is searched for rather than indexed, so a change in the number of fixed or
    // camera rows does not shift the result.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == heading)
            return {rows.begin() + static_cast<long>(i) + 1, rows.end()};
    // Records the failure and goes on; the empty result then fails the caller's comparison too,
    // unless the case expects no block.
    ADD_FAILURE() << "no run-setting heading";
    return {};
}

struct Field32 {
    size_t at;
    int32_t value;
    // Width 2 writes only two bytes, needed for the gray search's int16 at 1552; other widths
    // write four.
    int width = 4;
};

struct BlockCase {
    const char* name;
    int32_t type;
    std::vector<Field32> fields;
    int typeLabel; // 0: no block
    // Expected rows in print order. The bit is a position in the slot's word and need not rise
    // from row to row: the blob case reads 8, 16, 9, 1.
    std::vector<std::pair<int, int>> items; // label, bit
};

TEST(DocumentRunScreen, RunSettingBlocks)
{
    // Selectors in the block decide which rows appear. With three hits the gray search shows label
    // 1891 on the same bit 8 as 447 and drops 320 and 321; with 0 or 1 hits 320 appears, and 321
    // only when model 1 is on too. Types 14 and 25 print nothing.
    const BlockCase cases[] = {
        {"gray search, model 0 off", 3, {{428, 0}, {1552, 1, 2}}, 0, {}},
        {"gray search, three hits", 3, {{428, 1}, {712, 1}, {1552, 3, 2}}, 414, {{1891, 8}, {447, 8}, {456, 9}, {484, 10}}},
        {"gray search, one hit, two models", 3, {{428, 1}, {712, 1}, {1552, 1, 2}}, 414,
         {{447, 8}, {456, 9}, {484, 10}, {320, 12}, {321, 13}}},
        {"gray search, one model", 3, {{428, 1}, {1552, 0, 2}}, 414, {{447, 8}, {456, 9}, {484, 10}, {320, 12}}},
        {"edge without area", 4, {}, 0, {}},
        {"edge, both models", 4, {{436, 1}, {580, 2}}, 412, {{447, 8}, {456, 9}, {320, 10}, {321, 11}, {911, 1}}},
        {"blob, bits 1 8", 6, {{428, 0x102}}, 408, {{433, 8}, {432, 16}, {431, 9}, {911, 1}}},
        {"calculation", 10, {}, 419, {{485, 8}}},
        {"geometry, two points", 11, {{4, 5}}, 413, {{450, 9}, {453, 10}, {459, 14}, {462, 15}}},
        {"geometry, angle", 11, {{4, 13}}, 413, {{470, 12}, {468, 16}}},
        {"geometry, unknown kind", 11, {{4, 20}}, 413, {}},
        {"angle search", 15, {}, 407, {{470, 8}, {468, 9}, {911, 1}}},
        {"circle search", 16, {}, 410, {{443, 8}, {506, 9}, {456, 10}, {467, 11}, {911, 1}}},
        {"line search", 19, {}, 417, {{480, 8}, {481, 9}, {467, 10}, {911, 1}}},
        {"pitch on an arc", 21, {{432, 0x27}, {436, 14}}, 421,
         {{510, 8}, {515, 9}, {516, 10}, {517, 11}, {518, 12}, {519, 17}, {911, 1}}},
        {"pitch on a rectangle", 21, {{432, 0x18}, {436, 1}}, 421, {{511, 13}, {513, 15}, {911, 1}}},
        {"point, binary", 22, {{1288, 0}}, 422, {{1102, 8}, {911, 1}}},
        {"point, average", 22, {{1288, 1}}, 422, {{1223, 8}}},
        {"point, other", 22, {{1288, 2}}, 422, {}},
        {"shift, point mode", 23, {{428, 0}, {432, 1}}, 426, {{983, 8}, {469, 10}, {320, 13}, {911, 1}}},
        {"shift, lengths on an arc", 23, {{428, 2}, {432, 14}}, 426,
         {{499, 14}, {480, 8}, {481, 9}, {482, 10}, {483, 11}, {470, 12}, {320, 13}, {911, 1}}},
        {"frame", 24, {}, 429, {{1891, 8}, {447, 9}, {470, 10}, {484, 11}, {456, 12}, {468, 13}}},
        {"lux", 14, {}, 0, {}},
        {"object", 25, {}, 0, {}},
    };
    // Every other bit set, so both captions appear.
    constexpr int32_t kWord = 0x2AAAA;
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjtypeImage typ;
        typ.Module(10, "Mod", c.type).I32(kWordsAt + 4 * 10, kWord);
        const size_t block = ModuleBlockAt(10);
        for (const Field32& f : c.fields) {
            if (f.width == 2)
                typ.U16(block + f.at, static_cast<uint16_t>(f.value));
            else
                typ.I32(block + f.at, f.value);
        }
        std::vector<Row> expected;
        if (c.typeLabel != 0) {
            expected = {{2, {1829, "M010 Mod"}}, {2, {254, c.typeLabel}}, {2, {Dash(86)}}};
            // kWord has the odd bits 1 to 17 set, so an item on bit 9 expects 2 and one on bit 8
            // expects 1.
            for (const auto& [label, bit] : c.items)
                expected.push_back({3, {label, (kWord >> bit) & 1 ? 2 : 1}});
            expected.push_back({0, {}});
        }
        ExpectRows(BlockRows(typ), expected);
    }
}

TEST(DocumentRunScreen, RandomImagesStayInside)
{
    std::mt19937 random(161);
    for (int round = 0; round < 6; ++round) {
        std::vector<uint8_t> image = RandomRecord(random, kTypBytes);
        // The copy sits in an allocation of exactly kTypBytes, so a read past the end leaves it,
        // where a memory checker can notice; a vector may hold spare capacity behind its data.
        auto exact = std::make_unique<uint8_t[]>(kTypBytes);
        std::memcpy(exact.get(), image.data(), kTypBytes);
        gSetRunDocWriter.m_nCameraCount = 4;
        CStdioFile file;
        file.OpenMemoryWrite();
        gSetRunDocWriter.Write(exact.get(), kTypBytes, &file, static_cast<BYTE>(round % 2), 0);
        // Reset before the assertion, since a failing ASSERT returns from the test at once.
        gSetRunDocWriter.m_nCameraCount = 0;
        ASSERT_FALSE(std::string(file.MemoryText()).empty());
    }
}

} // namespace
