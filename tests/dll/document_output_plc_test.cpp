// The output and Micro PLC ladder sections: object-type images built at the layout's offsets
// in PC order, printed with swap 0 and, after the object-type converter's own conversion,
// with swap 1; the rows compared cell by cell.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dll/document/doc_label_format.h"
#include "dll/document/doc_module_types.h"
#include "dll/document/micro_plc_doc_writer.h"
#include "dll/document/output_doc_writer.h"
#include "dll/tables/label_table.h"
#include "tests/dll/document_objtype_test_support.h"
#include "tests/dll/document_sub_record_test_support.h"

namespace {

using namespace document_test;

constexpr int kEmpty = 1772;
constexpr size_t kOutputAt = 226864;
constexpr size_t kDataAt = 226880;
constexpr size_t kImageAt = 228964;

// An object type in PC order, with the ladder steps addressed by row and column.
class Typ : public ObjtypeImage {
public:
    Typ& Module(int slot, const std::string& name, int32_t type)
    {
        ObjtypeImage::Module(slot, name, type);
        return *this;
    }
    Typ& I32(size_t at, int32_t value)
    {
        ObjtypeImage::I32(at, value);
        return *this;
    }
    Typ& U8(size_t at, uint8_t value)
    {
        ObjtypeImage::U8(at, value);
        return *this;
    }
    Typ& U16(size_t at, uint16_t value)
    {
        ObjtypeImage::U16(at, value);
        return *this;
    }
    Typ& Step(int row, int column, int32_t command, int32_t kind)
    {
        const size_t at = StepAt(row, column);
        return I32(at, command).I32(at + 4, kind);
    }
    static size_t StepAt(int row, int column) { return kLadderAt + 16 * static_cast<size_t>(9 * row + column); }
};

std::string Name(int type)
{
    return GetModuleTypeName(type);
}

// ---- Output ---------------------------------------------------------------------------------

TEST(DocumentOutputSection, ModuleListsSettingsAndMeasurements)
{
    Typ typ;
    typ.Module(0, "Cap", 1).Module(1, "Trg", 2).Module(2, "Search", 3).Module(5, "Out", 9).Module(6, "Wait", 13);
    typ.Module(40, "Blob,A", 6).Module(127, "Last", 5);
    typ.I32(kOutputAt, 0x7 | (1 << 5)).I32(kOutputAt + 4, 1 << 8).I32(kOutputAt + 12, static_cast<int32_t>(0x80000000u));
    typ.I32(kDataAt, 7).I32(kDataAt + 4, 3).I32(kDataAt + 8, 1);
    typ.U8(kDataAt + 12, 0).U8(kDataAt + 13, 1).U8(kDataAt + 14, 2).U8(kDataAt + 15, 255).U8(kDataAt + 16, 0).U8(kDataAt + 17, 1);
    typ.I32(kDataAt + 20, 0x24); // slots 2 and 5
    // Measurements: a Blob's MAX summary, a search's overall (-1: no line), slot 0 (a Capture:
    // no item), past the table, an element past the Blob's items, the search's first item.
    const size_t blob = ModuleBlockAt(40);
    typ.I32(blob + 428, 0x2).U16(blob + 1360, 2); // area per label, two labels
    typ.I32(ModuleBlockAt(2) + 428, 1);            // model 0 in use
    const std::pair<int32_t, int32_t> measurements[] = {{40, 0}, {2, -1}, {0, 0}, {128, 0}, {40, 4}, {2, 0}, {40, 3}};
    for (size_t k = 0; k < std::size(measurements); ++k)
        typ.I32(Typ::kMeasurementsAt + 8 * k, measurements[k].first)
            .I32(Typ::kMeasurementsAt + 8 * k + 4, measurements[k].second);
    typ.I32(kImageAt, 2).I32(kImageAt + 4, 5);

    const auto module = [](int slot, const std::string& name, int type) {
        return FormatDocText("M%03d", {slot}) + " " + name + " (" + Name(type) + ")";
    };
    ExpectRows(ReadCsv(typ.Print(gSetOutputDocWriter, 1)),
               {
                   {1, {"---" + std::string(GetLabelText(70)) + "---"}},
                   {2, {"---" + std::string(GetLabelText(71)) + "---"}},
                   {3, {module(2, "Search", 3), 5}},
                   {3, {module(40, "Blob,A", 6), 5}},
                   {3, {module(127, "Last", 5), 5}},
                   {2, {"---" + std::string(GetLabelText(72)) + "---"}},
                   {3, {Bracket(191)}},
                   {4, {74, kEmpty}},
                   {4, {75, 52}},
                   {4, {193, 195}},
                   {3, {Bracket(192)}},
                   {4, {76, 4}},
                   {4, {77, 3}},
                   {4, {79, 3}},
                   {4, {78, 3}},
                   {4, {80, 4}},
                   {4, {82, 3}},
                   {4, {"---" + std::string(GetLabelText(83)) + "---"}},
                   {5, {module(2, "Search", 3), 5}},
                   {5, {module(5, "Out", 9), 5}},
                   {5, {module(6, "Wait", 13), 6}},
                   {5, {module(40, "Blob,A", 6), 6}},
                   {5, {module(127, "Last", 5), 6}},
                   {4, {"---" + std::string(GetLabelText(84)) + "---"}},
                   {5, {"M040 Blob,A (" + Name(6) + ") " + GetLabelText(431) + " " + GetLabelText(1651)}},
                   {5, {"M002 Search (" + Name(3) + ") " + GetLabelText(448) + " " + GetLabelText(1104)}},
                   {5, {"M040 Blob,A (" + Name(6) + ") " + GetLabelText(431) + " " + FormatDocLabel(493, {1})}},
                   {2, {"---" + std::string(GetLabelText(73)) + "---"}},
                   {3, {74, 48}},
                   {3, {75, 55}},
               });
}

TEST(DocumentOutputSection, NoMeasurementsLeaveTheirHeadingAlone)
{
    const std::vector<Cells> rows = ReadCsv(Typ().Print(gSetOutputDocWriter, 0));
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[rows.size() - 4], CellsOf(Row{3, {"---" + std::string(GetLabelText(84)) + "---"}}));
    EXPECT_EQ(rows[rows.size() - 3], CellsOf(Row{1, {"---" + std::string(GetLabelText(73)) + "---"}}));
}

// ---- Micro PLC ladder --------------------------------------------------------------------------

// The ladder's rows (its heading left out) as cells, each cell's line ends as "\n".
std::vector<Cells> LadderRows(const Typ& typ)
{
    std::vector<Cells> rows = ReadCsv(typ.Print(gSetMicroPLCDocWriter, 0));
    EXPECT_FALSE(rows.empty());
    rows.erase(rows.begin());
    for (Cells& row : rows)
        for (std::string& cell : row)
            for (size_t at; (at = cell.find("\r\n")) != std::string::npos;)
                cell.replace(at, 2, "\n");
    return rows;
}

TEST(DocumentMicroPlcSection, StepsAsThreeLineCells)
{
    Typ typ;
    typ.Module(3, "S", 3);
    typ.I32(ModuleBlockAt(3) + 428, 1).I32(ModuleBlockAt(3) + 712, 1); // both models: X0, X1, ...
    // Row 0: a first-column contact on the search's element 1 (X1), an input contact, an
    // OR_STR over junk, a timer ending the row.
    typ.Step(0, 0, 1, 0).U8(Typ::StepAt(0, 0) + 8, 3).I32(Typ::StepAt(0, 0) + 12, 1);
    typ.Step(0, 3, 1, 1).U8(Typ::StepAt(0, 3) + 8, 5);
    typ.Step(0, 4, 5, 3).U16(Typ::StepAt(0, 4) + 8, 9);
    typ.Step(0, 8, 8, 5).U8(Typ::StepAt(0, 8) + 8, 2).U16(Typ::StepAt(0, 8) + 10, 150);
    // Row 1: a first-column contact naming nothing, a coil in the middle and a contact in the
    // last column: the row still has its nine cells and ends after the last.
    typ.Step(1, 0, 2, 0).U8(Typ::StepAt(1, 0) + 8, 200);
    typ.Step(1, 4, 7, 3).U16(Typ::StepAt(1, 4) + 8, 12);
    typ.Step(1, 8, 3, 4).U16(Typ::StepAt(1, 8) + 8, 7);
    // Row 2: aux relay, counter, AND_STR, NOP_HMI, an unknown command.
    typ.Step(2, 1, 4, 2).U16(Typ::StepAt(2, 1) + 8, 65535);
    typ.Step(2, 2, 9, 6).U8(Typ::StepAt(2, 2) + 8, 1).U16(Typ::StepAt(2, 2) + 10, 5);
    typ.Step(2, 3, 6, 0);
    typ.Step(2, 5, 10, 9);
    typ.Step(2, 6, 11, 1);

    const std::vector<Cells> rows = LadderRows(typ);
    ASSERT_EQ(rows.size(), 64u);
    const std::string empty = "\n\n"; // an empty step, or one with no operand name
    EXPECT_EQ(rows[0], (Cells{"", "[00]", "M003\nX1\n-| |-", empty, empty, "X05\n\n-| |-", "  |  \n  |  \n--+  ",
                              empty, empty, empty, "TM02\n150\n[TMR]"}));
    EXPECT_EQ(rows[1], (Cells{"", "[01]", empty, empty, empty, empty, "Y12\n\n--O--", empty, empty, empty,
                              "S007\n\n-| |-"}));
    EXPECT_EQ(rows[2], (Cells{"", "[02]", empty, "C65535\n\n-|X|-", "CN01\n005\n[CNT]", "  |  \n  |  \n  +--",
                              empty, "\n\n-----", "X00\n\n", empty, empty}));
    for (size_t r = 3; r < 64; ++r)
        EXPECT_EQ(rows[r], (Cells{"", FormatDocText("[%02d]", {static_cast<int64_t>(r)}), empty, empty, empty, empty,
                                  empty, empty, empty, empty, empty}));
}

// Whatever the steps hold, every row starts with its number and holds nine cells of three
// lines. The operand kinds agree with the commands (timers and counters, measurements in the
// first column), as a sensor stores them, so that both byte orders read the same operands.
TEST(DocumentMicroPlcSection, RandomLaddersKeepTheirShape)
{
    std::mt19937 random(104);
    for (int round = 0; round < 10; ++round) {
        Typ typ;
        for (int row = 0; row < 64; ++row)
            for (int column = 0; column < 9; ++column) {
                const auto command = static_cast<int32_t>(random() % 13) - 1;
                const int32_t kind = command == 8 ? 5 : command == 9 ? 6 : column == 0 ? 0
                                                                                       : static_cast<int32_t>(random() % 5) + 1;
                typ.Step(row, column, command, kind);
                typ.I32(Typ::StepAt(row, column) + 8, static_cast<int32_t>(random()));
                typ.I32(Typ::StepAt(row, column) + 12, static_cast<int32_t>(random() % 40) - 1);
            }
        for (int slot = 0; slot < 128; ++slot)
            typ.Module(slot, "m", static_cast<int32_t>(random() % 27));
        const std::vector<Cells> rows = LadderRows(typ);
        ASSERT_EQ(rows.size(), 64u);
        for (size_t r = 0; r < 64; ++r) {
            ASSERT_EQ(rows[r].size(), 11u) << r;
            EXPECT_EQ(rows[r][1], FormatDocText("[%02d]", {static_cast<int64_t>(r)}));
            for (size_t c = 2; c < 11; ++c)
                EXPECT_EQ(std::count(rows[r][c].begin(), rows[r][c].end(), '\n'), 2) << r << " " << c;
        }
    }
}

TEST(DocumentMicroPlcSection, MeasureOperands)
{
    std::vector<uint8_t> image(kTypBytes, 0);
    PutModule(image, 3, "S", 20, false);
    PutI32(image, ModuleBlockAt(3) + 428, 0x180, false);
    PutModule(image, 4, "D", 17, false);
    PutModule(image, 5, "C", 1, false);
    const auto code = [&](uint8_t module, int64_t element) {
        return CSetMicroPLCDocWriter::FormatMeasureOperand(module, element, image.data(),
                                                           static_cast<UINT>(image.size()), 0);
    };
    EXPECT_EQ(code(3, -1), "MD");
    EXPECT_EQ(code(3, 0), "WS");
    EXPECT_EQ(code(3, 3), "HL");
    EXPECT_EQ(code(4, 0), "N");
    EXPECT_EQ(code(5, 0), "");
    EXPECT_EQ(code(200, -1), "");
}

// Random object types in exact-size buffers through both sections.
TEST(DocumentOutputPlcSections, RandomImagesStayInside)
{
    std::mt19937 random(103);
    for (int round = 0; round < 6; ++round) {
        std::vector<uint8_t> image = RandomRecord(random, kTypBytes);
        auto exact = std::make_unique<uint8_t[]>(kTypBytes);
        std::memcpy(exact.get(), image.data(), kTypBytes);
        for (CDocWriter* writer : {static_cast<CDocWriter*>(&gSetOutputDocWriter),
                                   static_cast<CDocWriter*>(&gSetMicroPLCDocWriter)}) {
            CStdioFile file;
            file.OpenMemoryWrite();
            writer->Write(exact.get(), kTypBytes, &file, static_cast<BYTE>(round % 2), 0);
            ASSERT_FALSE(std::string(file.MemoryText()).empty());
        }
    }
}

} // namespace
