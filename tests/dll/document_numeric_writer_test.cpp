// The calculation writer: formulas of every term kind from blocks placed at the layout's
// offsets, with module terms resolved in a module table built by the test; both byte orders
// (the sensor-order table made by the module table converter); the comma token quoted.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dll/document/doc_label_format.h"
#include "dll/document/numeric_doc_writer.h"
#include "dll/objtype/module_table.h"
#include "dll/tables/label_table.h"
#include "tests/dll/document_sub_record_test_support.h"

namespace {

using namespace document_test;

// Each test describes a calculation as a Numeric, which Table lays out as bytes in a PC-order
// module table. Print cuts the calculation's block out of that table and runs the shared global
// writer on it, while the table itself stays registered so that module terms can look up other
// slots. Rows repeats this on a converted copy and demands equal text, so the tests built on it
// cover both byte orders. The table is registered before each write and cleared afterwards,
// because the writer outlives the buffers.
constexpr size_t kTableBytes = 226816;
constexpr int kSlot = 10; // the calculation module's own slot
constexpr size_t kTermBytes = 24;

// Cases fill this by position, so the member order matters: {2, 0, 0, 0, 2.5} is a constant of
// 2.5, and {4, 12} is type 4 with a = 12.
struct Term {
    int32_t type;
    int32_t a = 0;     // module, variable or camera
    int32_t b = 0;     // element
    int32_t kind = 0;  // term kind
    double constant = 0;
};

// Positional like Term: a case lists the leading members it needs and the defaults supply the
// rest.
struct Numeric {
    std::vector<Term> terms;
    uint8_t digit = 3;
    double lower = -1.5;
    double upper = 2.25;
    uint8_t permute = 0;
    double permuteValue = 0.125;
    uint8_t substitute = 0;
    uint8_t kind = 0;
    uint8_t number = 0;
};

size_t BlockAt(int slot)
{
    return kModuleBlocksAt + kModuleBlockBytes * static_cast<size_t>(slot);
}

// Copies the host's own bytes, which is PC order on a little-endian host. The at() check covers
// only the first byte, so the caller must leave eight bytes from there.
void PutDouble(std::vector<uint8_t>& image, size_t at, double value)
{
    uint8_t raw[8];
    std::memcpy(raw, &value, 8);
    std::memcpy(&image.at(at), raw, 8);
}

// The PC-order module table: a gray search with three hits in slot 3, a calculation in
// kSlot.
std::vector<uint8_t> Table(const Numeric& n)
{
    std::vector<uint8_t> table(kTableBytes, 0);
    PutModule(table, 3, "Search", 3, false);
    const size_t gray = BlockAt(3);
    table[gray + 1552] = 3;
    PutI32(table, gray + 428, 1, false);
    PutModule(table, kSlot, "Calc", 10, false);
    const size_t at = BlockAt(kSlot);
    // At most 32 terms fit: 32 * 24 = 768, which is where the digit count begins, so a 33rd would
    // overwrite the settings.
    for (size_t t = 0; t < n.terms.size(); ++t) {
        const Term& term = n.terms[t];
        const size_t base = at + kTermBytes * t;
        PutI32(table, base, term.type, false);
        // A constant occupies the same eight bytes as the module and element numbers, so a term
        // stores one or the other.
        if (term.type == 2) {
            PutDouble(table, base + 8, term.constant);
        } else {
            PutI32(table, base + 8, term.a, false);
            PutI32(table, base + 12, term.b, false);
            PutI32(table, base + 16, term.kind, false);
        }
    }
    table[at + 768] = n.digit;
    PutDouble(table, at + 776, n.lower);
    PutDouble(table, at + 784, n.upper);
    table[at + 792] = n.permute;
    PutDouble(table, at + 800, n.permuteValue);
    table[at + 824] = n.substitute;
    table[at + 825] = n.kind;
    table[at + 826] = n.number;
    return table;
}

std::string Print(const std::vector<uint8_t>& table, uint8_t swap)
{
    gNumericDocWriter.SetModuleTable(table.data(), static_cast<UINT>(table.size()));
    const std::vector<uint8_t> block(table.begin() + static_cast<long>(BlockAt(kSlot)),
                                     table.begin() + static_cast<long>(BlockAt(kSlot) + kModuleBlockBytes));
    const std::string text = WriterText(gNumericDocWriter, block, swap, 1);
    gNumericDocWriter.SetModuleTable(nullptr, 0);
    return text;
}

// The rows from the PC-order table, after checking the sensor-order one prints the same.
std::vector<Cells> Rows(const Numeric& n)
{
    const std::vector<uint8_t> pc = Table(n);
    std::vector<uint8_t> sensor = pc;
    // Converts the whole table in place, so the calculation block later cut from it is in sensor
    // order too.
    CSetModuleConv().SwapBytes(sensor.data(), 1, -1);
    const std::string text = Print(pc, 0);
    EXPECT_EQ(Print(sensor, 1), text);
    return ReadCsv(text);
}

// Row 0 is the heading and row 1 the decimal places, so the formula is in row 2: two indent cells,
// the caption, then the text. A failed EXPECT does not stop the function, hence at(), which throws
// on a missing row.
std::string FormulaOf(const Numeric& n)
{
    const std::vector<Cells> rows = Rows(n);
    EXPECT_GE(rows.size(), 3u);
    EXPECT_EQ(rows.at(2).at(2), GetLabelText(1687));
    return rows.at(2).at(3);
}

TEST(DocumentNumericWriter, FormulaTokens)
{
    const std::string disabled = GetLabelText(6);
    struct Case {
        Numeric numeric;
        std::string formula;
    };
    // Terms are joined without separators. In the fourth case element 2 gives "M003. JG. Y",
    // element -1 gives "M003. ST. MD", and the unlisted kind 7 leaves its name blank: "M003. . N".
    // Elements or modules out of range and unknown types add nothing. With no decimals -0.5 rounds
    // to zero but keeps its sign, and variable numbers are padded to two digits without being cut,
    // as in SV100.
    const Case cases[] = {
        {{{}}, disabled},                             // 32 empty terms
        {{{{0}, {0}, {100}}}, disabled + "+"},        // an empty term after the first adds nothing
        {{{{1, 3, 5, 1}, {100}, {2, 0, 0, 0, 2.5}}, 2}, "M003. MR. X002+2.50"},
        {{{{1, 3, 2, 0}, {1, 3, -1, 2}, {1, 3, 0, 7}}}, "M003. JG. YM003. ST. MDM003. . N"},
        {{{{1, 3, 99, 1}, {1, 200, 0, 0}, {1, -1, -1, 0}, {1, 10, -1, 0}}}, "M010. JG. MD"},
        {{{{2, 0, 0, 0, -0.5}}, 0}, "-0"},
        {{{{3, 4}, {4, 12}, {3, 100}}}, "SV04MV12SV100"},
        {{{{213, 1}, {212, 0}, {214, 3}, {215, -2}}}, "scale1yscale0xunscale3xunscale-2y"},
        {{{{101}, {102}, {103}, {105}, {106}, {107}, {108}, {109}}}, "-*/()andorxor"},
        {{{{200}, {211}, {216}, {232}}}, "absatannotminn"},
        {{{{110}, {199}, {233}, {-1}}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(FormulaOf(c.numeric), c.formula);
    }
}

TEST(DocumentNumericWriter, WideDecimalPlacesPrintWhole)
{
    // 255 is the largest count the digit byte holds: "0." plus 255 decimals makes 257 characters.
    Numeric n{{{2, 0, 0, 0, 1.0 / 3.0}}, 255};
    const std::string formula = FormulaOf(n);
    EXPECT_EQ(formula.size(), 257u);
    EXPECT_EQ(formula.substr(0, 6), "0.3333");
    // The other extreme is a long integer part: 1e300 without decimals has 301 digits.
    n = Numeric{{{2, 0, 0, 0, 1e300}}, 0};
    EXPECT_EQ(FormulaOf(n).size(), 301u);
}

// The comma between function arguments stays inside the formula's cell.
TEST(DocumentNumericWriter, CommaTokenIsQuoted)
{
    const Numeric n{{{202}, {105}, {3, 1}, {104}, {4, 2}, {106}}};
    // Looks at the raw text, since ReadCsv would strip the quotes this test is about.
    const std::string text = Print(Table(n), 0);
    EXPECT_NE(text.find("\"" + std::string(GetLabelText(1717)) + "(SV01,MV02)\""), std::string::npos) << text;
    EXPECT_EQ(FormulaOf(n), std::string(GetLabelText(1717)) + "(SV01,MV02)");
}

TEST(DocumentNumericWriter, WholeSection)
{
    // The two decimal places apply to formula constants only; the limits and the replacement value
    // print with 15. The upper limit comes before the lower one, the reverse of their order in the
    // block.
    Numeric n{{{3, 1}}, 2, -1.5, 2.25, 1, 0.125, 1, 1, 7};
    const std::string real = "0.125000000000000";
    ExpectRows(Rows(n), {
                            {1, {Bracket(394)}},
                            {2, {1688, "2"}},
                            {2, {1687, "SV01"}},
                            {2, {Bracket(1054)}},
                            {3, {Bracket(167)}},
                            {4, {1229, 3}},
                            {4, {1120, real}},
                            {2, {Bracket(1055)}},
                            {3, {1230, 3}},
                            {3, {1231, "MV07"}},
                            {2, {Bracket(485)}},
                            {3, {287, "2.250000000000000"}},
                            {3, {288, "-1.500000000000000"}},
                        });
    // Without substitution the variable line disappears, so the limits heading moves up from row
    // 10 to row 9. The replacement value line stays with permute 2, which keeps row 8 in place.
    n.substitute = 0;
    n.permute = 2;
    const std::vector<Cells> rows = Rows(n);
    ASSERT_GE(rows.size(), 10u);
    EXPECT_EQ(rows[5], CellsOf(Row{4, {1229, 4}}));
    EXPECT_EQ(rows[8], CellsOf(Row{3, {1230, 4}}));
    EXPECT_EQ(rows[9], CellsOf(Row{2, {Bracket(485)}})); // no variable line
    n.substitute = 1;
    // Kind 2 prints the bare two-digit number, without the MV prefix of kind 1.
    n.kind = 2;
    n.number = 3;
    EXPECT_EQ(Rows(n).at(9), CellsOf(Row{3, {1231, "03"}}));
}

// Random calculation blocks, and module terms naming random slots, in exact-size buffers.
TEST(DocumentNumericWriter, RandomBlocksStayInside)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(141);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> table(kTableBytes, 0);
        for (size_t slot = 0; slot < 128; ++slot)
            PutI32(table, kModuleCodesAt + 4 * slot, static_cast<int32_t>(random() % 27), round % 2 == 1);
        std::vector<uint8_t> block = RandomRecord(random, kModuleBlockBytes);
        // A random 32-bit type would almost never be a known one, so about half the terms get a
        // type below 240, with module terms favoured. The values are stored in the byte order that
        // Write is told to expect.
        for (size_t t = 0; t < 32; ++t)
            if (random() % 2)
                PutI32(block, kTermBytes * t, random() % 3 == 0 ? 1 : static_cast<int32_t>(random() % 240), round % 2 == 1);
        auto exactTable = std::make_unique<uint8_t[]>(kTableBytes);
        std::memcpy(exactTable.get(), table.data(), kTableBytes);
        auto exactBlock = std::make_unique<uint8_t[]>(kModuleBlockBytes);
        std::memcpy(exactBlock.get(), block.data(), kModuleBlockBytes);
        gNumericDocWriter.SetModuleTable(exactTable.get(), kTableBytes);
        CStdioFile file;
        file.OpenMemoryWrite();
        gNumericDocWriter.Write(exactBlock.get(), kModuleBlockBytes, &file, static_cast<BYTE>(round % 2), 0);
        // Cleared before the assertion, which may leave the test, and before the round's table is
        // freed.
        gNumericDocWriter.SetModuleTable(nullptr, 0);
        ASSERT_FALSE(std::string(file.MemoryText()).empty());
    }
}

} // namespace
