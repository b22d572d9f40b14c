// Field access by key: key paths resolved to a row and its offset (while compiling), and
// the typed reader and writer with their byte order and sign or zero extension.
#include "dll/engine/field_access.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dll/system/system_conv.h"
#include "tests/dll/record_test_support.h"

namespace {

using namespace record_test;
using Record = std::vector<uint8_t>;

// ---- Key paths ------------------------------------------------------------------------

// Resolved while compiling: nested records, array elements of one and two dimensions (the
// reversed key of Cells carries "_j_i"), union members under the union's key.
static_assert(FieldAt(kSampleTable, "Long").Offset() == 8);
static_assert(FieldAt(kSampleTable, "Origin.PointY").Offset() == 76);
static_assert(FieldAt(kSampleTable, "Pair_1").Offset() == 62);
static_assert(FieldAt(kSampleTable, "Corner_1.Y").Offset() == 86);
static_assert(FieldAt(kSampleTable, "Grid_1_0").Offset() == 136);
static_assert(FieldAt(kSampleTable, "Grid_0_1").Offset() == 132);
static_assert(FieldAt(kSampleTable, "Cells_2_1").Offset() == 69);
static_assert(FieldAt(kSampleTable, "Cells_0_1").Offset() == 67);
static_assert(FieldAt(kSampleTable, "Limit_1").Offset() == 120);
static_assert(FieldAt(kSampleTable, "Figure.Dot.Y").Offset() == 94);
static_assert(FieldAt(kSampleTable, "Figure.Rect.Bottom").Offset() == 98);
static_assert(FieldAt(kSampleTable, "Figure.Fill").Offset() == 92);
static_assert(FieldAt(kSampleTable, "Colour").Offset() == 56);
static_assert(FieldAt(kSampleTable, "Origin.PointY").row == &record_test::kPointFields[1]);
static_assert(FieldAt(kSampleTable, "Extra").row->type == FieldType::Conv);
// A union without a key: its members' keys stand under the owner's key; the member that
// resolves the whole path is taken.
static_assert(FieldAt(kJudgeTable, "Point_7").Offset() == 11);
static_assert(FieldAt(kJudgeTable, "Point_2.Upper").Offset() == 9);
static_assert(FieldAt(kBinarizeTable, "Target.Target").Offset() == 4);
static_assert(FieldAt(kBinarizeTable, "Range.Upper").Offset() == 9);
// The system record's own blocks, enumerations defined in another file included.
static_assert(FieldAt(kSystemTable, "StSerial_1.Terminator").Offset() == 25856 + 28 + 24);
static_assert(FieldAt(kSystemTable, "StCamera.CameraNumber").Offset() == kSystemCameraNumberOffset);
static_assert(FieldAt(kSystemTable, "Variable_31").Offset() == 27168 + 31 * kVariableTable.size);

// Whole arrays, and their elements picked afterwards by the indices their keys carry.
static_assert(FieldAt(kSampleTable, "Limit").wholeArray);
static_assert(FieldAt(kSampleTable, "Limit").Element(1).Offset() == 120);
static_assert(FieldAt(kSampleTable, "Grid").Element(1, 1).Offset() == 140);
static_assert(FieldAt(kSampleTable, "Cells").Element(2, 1).Offset() == 69);
static_assert(!FieldAt(kSampleTable, "Cells").Element(2, 1).wholeArray);

TEST(FieldAccess, PathsTheTableDoesNotHaveFindNothing)
{
    for (const char* path : {"", "Nope", "Origin", "Origin.PointZ", "Origin.", ".Origin", "Pair_2", "Pair_01",
                             "Pair_-1", "Pair_1_0", "Small_0", "Grid_1", "Grid_2_0", "Cells_1_2", "Corner.X",
                             "Corner_2.X", "Extra.PointX", "Figure.Outline", "Figure.Dot.Z", "Long.Low"}) {
        const std::optional<FieldRef> found = FindField(kSampleTable, path);
        if (std::string_view(path) == "Origin")
            EXPECT_TRUE(found && found->row->type == FieldType::Record); // the nested record itself
        else
            EXPECT_FALSE(found) << path;
    }
}

TEST(FieldAccess, RunTimeLookupAgreesWithTheCompiledOne)
{
    const std::optional<FieldRef> found = FindField(kSampleTable, "Corner_1.Y");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Offset(), FieldAt(kSampleTable, "Corner_1.Y").Offset());
    EXPECT_EQ(found->row, &record_test::kSpotFields[1]);
    EXPECT_FALSE(found->wholeArray);

    // An element of an array of enumerations whose width is defined in another file: its
    // offset is known at run time.
    const std::optional<FieldRef> baud = FindField(kSystemTable, "StSerial_1.SerialBaudrate");
    ASSERT_TRUE(baud);
    EXPECT_EQ(baud->Offset(), 25856u + 28 + 8);

    // An element outside a whole array: a reference without a row.
    const FieldRef outside = FieldAt(kSampleTable, "Pair").Element(2);
    EXPECT_FALSE(outside);
    EXPECT_FALSE(FieldAt(kSampleTable, "Long").Element(0)); // no whole array
    Record r(kSampleTable.size, 0xFF);
    EXPECT_EQ(ReadInt(r.data(), outside, 0), 0);
    WriteInt(r.data(), outside, 5, 0);
    EXPECT_EQ(r, Record(kSampleTable.size, 0xFF));
}

// ---- Typed values at a field's bytes ------------------------------------------------------

TEST(FieldAccess, NarrowIntegersAreSignOrZeroExtended)
{
    const uint8_t bytes[] = {0xFE, 0xFF, 0x7F, 0x80};
    EXPECT_EQ(LoadInt(FieldType::I8, bytes, false), -2);
    EXPECT_EQ(LoadInt(FieldType::U8, bytes, false), 254);
    EXPECT_EQ(LoadInt(FieldType::I8, bytes, true), -2); // a byte has no order
    EXPECT_EQ(LoadInt(FieldType::I16, bytes, false), -2);
    EXPECT_EQ(LoadInt(FieldType::U16, bytes, false), 65534);
    EXPECT_EQ(LoadInt(FieldType::I16, bytes, true), -257); // FE FF in the sensor's order
    EXPECT_EQ(LoadInt(FieldType::U16, bytes, true), 65279);
    EXPECT_EQ(LoadInt(FieldType::I16, bytes + 2, false), -32641); // 0x807F
    EXPECT_EQ(LoadInt(FieldType::I16, bytes + 2, true), 32640);   // 0x7F80
    EXPECT_EQ(LoadInt(FieldType::I32, bytes, false), static_cast<int32_t>(0x807FFFFEu));
    EXPECT_EQ(LoadInt(FieldType::U32, bytes, false), 0x807FFFFEll);
    EXPECT_EQ(LoadInt(FieldType::I32, bytes, true), static_cast<int32_t>(0xFEFF7F80u));
    EXPECT_EQ(LoadInt(FieldType::Bits32, bytes, true), 0x01FEFF7F); // each byte's bits mirrored
    EXPECT_EQ(LoadInt(FieldType::Text, bytes, false), 0);

    uint8_t at[4] = {};
    StoreInt(FieldType::I8, at, -1, true);
    EXPECT_EQ(at[0], 0xFF);
    StoreInt(FieldType::U16, at, 70000, false); // the low 16 bits: 0x1170
    EXPECT_EQ(at[0], 0x70);
    EXPECT_EQ(at[1], 0x11);
    StoreInt(FieldType::I16, at, -2, true);
    EXPECT_EQ(at[0], 0xFF);
    EXPECT_EQ(at[1], 0xFE);
    StoreInt(FieldType::I32, at, 5, true);
    EXPECT_EQ(std::vector<uint8_t>(at, at + 4), (std::vector<uint8_t>{0, 0, 0, 5}));
    StoreInt(FieldType::Bits32, at, 1, true); // bit 0 is the top bit of the first byte
    EXPECT_EQ(std::vector<uint8_t>(at, at + 4), (std::vector<uint8_t>{0x80, 0, 0, 0}));
    EXPECT_EQ(LoadInt(FieldType::Bits32, at, true), 1);
    SwapValue(FieldType::Bits32, at);
    EXPECT_EQ(std::vector<uint8_t>(at, at + 4), (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST(FieldAccess, RealsInEitherOrder)
{
    uint8_t at[8] = {};
    StoreFloat(at, 0.1f, true);
    EXPECT_EQ(LoadFloat(at, true), 0.1f);
    EXPECT_EQ(LoadField<uint32_t>(at), SwapLong(std::bit_cast<uint32_t>(0.1f)));
    StoreDouble(at, -0.0005, true);
    EXPECT_EQ(LoadDouble(at, true), -0.0005);
    EXPECT_EQ(at[0], 0xBF); // the sign and exponent first
    SwapValue(FieldType::Double, at);
    EXPECT_EQ(LoadField<double>(at), -0.0005);
    EXPECT_EQ(LoadDouble(at, false), -0.0005);
}

// ---- The typed reader and writer over a key path --------------------------------------------

constexpr FieldRef kSmall = FieldAt(kSampleTable, "Small");
constexpr FieldRef kByte = FieldAt(kSampleTable, "Byte");
constexpr FieldRef kShort = FieldAt(kSampleTable, "Short");
constexpr FieldRef kWord = FieldAt(kSampleTable, "Word");
constexpr FieldRef kLong = FieldAt(kSampleTable, "Long");
constexpr FieldRef kAddress = FieldAt(kSampleTable, "Address");
constexpr FieldRef kEnabled = FieldAt(kSampleTable, "Enabled");
constexpr FieldRef kMode = FieldAt(kSampleTable, "Mode");
constexpr FieldRef kItems = FieldAt(kSampleTable, "Items");
constexpr FieldRef kRate = FieldAt(kSampleTable, "Rate");
constexpr FieldRef kValue = FieldAt(kSampleTable, "Value");
constexpr FieldRef kName = FieldAt(kSampleTable, "Name");
constexpr FieldRef kCode = FieldAt(kSampleTable, "Code");
constexpr FieldRef kColour = FieldAt(kSampleTable, "Colour");
constexpr FieldRef kPair1 = FieldAt(kSampleTable, "Pair_1");
constexpr FieldRef kLimit = FieldAt(kSampleTable, "Limit");
constexpr FieldRef kDotY = FieldAt(kSampleTable, "Figure.Dot.Y");

// The same values in the PC's order or in the sensor's.
Record Values(bool sensor)
{
    Record r(kSampleTable.size, 0);
    auto put = [&](uint32_t at, uint64_t value, uint32_t width) {
        for (uint32_t i = 0; i < width; ++i)
            r[at + i] = static_cast<uint8_t>(value >> (8 * (sensor ? width - 1 - i : i)));
    };
    r[0] = 0xFB;                                  // Small -5
    r[1] = 200;                                   // Byte
    put(2, 0xFFFE, 2);                            // Short -2
    put(4, 0xFFFF, 2);                            // Word 65535
    put(8, static_cast<uint32_t>(-123456), 4);    // Long
    put(12, 0xC0A80114u, 4);                      // Address
    r[16] = 1;                                    // Enabled
    r[17] = 2;                                    // Mode Off (a byte enumeration)
    r[20] = sensor ? 0x80 : 0x01;                 // Items: bits 0 and 8
    r[21] = sensor ? 0x80 : 0x01;
    put(24, std::bit_cast<uint32_t>(0.1f), 4);    // Rate
    put(32, std::bit_cast<uint64_t>(1.5), 8);     // Value
    std::memcpy(r.data() + 40, "abc\0xyz", 7);    // Name
    std::memcpy(r.data() + 52, "WXYZ", 4);        // Code: fills its field
    put(56, 7, 4);                                // Colour White
    put(62, static_cast<uint16_t>(-10), 2);       // Pair_1
    put(112, std::bit_cast<uint64_t>(-0.5), 8);   // Limit_0
    put(120, std::bit_cast<uint64_t>(2.25), 8);   // Limit_1
    put(94, 8, 2);                                // Figure.Dot.Y
    return r;
}

TEST(FieldAccess, ReaderGivesTheSameValuesInEitherOrder)
{
    for (const bool sensor : {false, true}) {
        const Record r = Values(sensor);
        const uint8_t swap = sensor ? 1 : 0;
        EXPECT_EQ(ReadInt(r.data(), kSmall, swap), -5);
        EXPECT_EQ(ReadInt(r.data(), kByte, swap), 200);
        EXPECT_EQ(ReadInt(r.data(), kShort, swap), -2);
        EXPECT_EQ(ReadInt(r.data(), kWord, swap), 65535);
        EXPECT_EQ(ReadInt(r.data(), kLong, swap), -123456);
        EXPECT_EQ(ReadInt(r.data(), kAddress, swap), 0xC0A80114ll);
        EXPECT_EQ(ReadInt(r.data(), kEnabled, swap), 1);
        EXPECT_EQ(ReadInt(r.data(), kMode, swap), 2);
        EXPECT_EQ(ReadInt(r.data(), kItems, swap), 0x101);
        EXPECT_EQ(ReadInt(r.data(), kColour, swap), 7);
        EXPECT_EQ(ReadInt(r.data(), kPair1, swap), -10);
        EXPECT_EQ(ReadInt(r.data(), kDotY, swap), 8);
        EXPECT_EQ(ReadReal(r.data(), kRate, swap), 0.1f);
        EXPECT_EQ(ReadReal(r.data(), kValue, swap), 1.5);
        EXPECT_EQ(ReadReal(r.data(), kLimit, swap), -0.5); // a whole array: its first element
        EXPECT_EQ(ReadReal(r.data(), kLimit.Element(1), swap), 2.25);
        EXPECT_EQ(ReadText(r.data(), kName), "abc");
        EXPECT_EQ(ReadText(r.data(), kCode), "WXYZ"); // no NUL: never past the field
        // Values of another kind read nothing.
        EXPECT_EQ(ReadInt(r.data(), kRate, swap), 0);
        EXPECT_EQ(ReadReal(r.data(), kLong, swap), 0.0);
        EXPECT_EQ(ReadText(r.data(), kLong), "");
        EXPECT_EQ(ReadInt(r.data(), FieldAt(kSampleTable, "Origin"), swap), 0);
    }
    // Only a flag of exactly 1 means the sensor's order.
    EXPECT_EQ(ReadInt(Values(false).data(), kLong, 2), -123456);
}

TEST(FieldAccess, WriterStoresInTheOrderAsked)
{
    for (const bool sensor : {false, true}) {
        const uint8_t swap = sensor ? 1 : 0;
        Record r(kSampleTable.size, 0);
        WriteInt(r.data(), kSmall, -5, swap);
        WriteInt(r.data(), kByte, 200 + 256, swap); // the low bits
        WriteInt(r.data(), kShort, -2, swap);
        WriteInt(r.data(), kWord, 65535, swap);
        WriteInt(r.data(), kLong, -123456, swap);
        WriteInt(r.data(), kAddress, 0xC0A80114ll, swap);
        WriteInt(r.data(), kEnabled, 1, swap);
        WriteInt(r.data(), kMode, 2, swap);
        WriteInt(r.data(), kItems, 0x101, swap);
        WriteReal(r.data(), kRate, 0.1, swap);
        WriteReal(r.data(), kValue, 1.5, swap);
        std::memcpy(r.data() + 40, "abc\0xyz", 7);
        std::memcpy(r.data() + 52, "WXYZ", 4);
        WriteInt(r.data(), kColour, 7, swap);
        WriteInt(r.data(), kPair1, -10, swap);
        WriteReal(r.data(), kLimit.Element(0), -0.5, swap);
        WriteReal(r.data(), kLimit.Element(1), 2.25, swap);
        WriteInt(r.data(), kDotY, 8, swap);
        // Values of another kind are not written.
        WriteInt(r.data(), kRate, 1, swap);
        WriteReal(r.data(), kLong, 1.0, swap);
        WriteInt(r.data(), kName, 1, swap);
        EXPECT_EQ(r, Values(sensor)) << sensor;
    }
}

// A row that says NoSwap reads and writes the same bytes in either order; a value whose
// bytes pass the end of its record is neither read nor written.
inline constexpr Field kRawFields[] = {row::I32(0, "Raw").NoSwap(), row::I16(4, "Swapped"), row::Bytes(6, 2)};
inline constexpr RecordTable kRawTable{"TestRaw", 8, kRawFields};

TEST(FieldAccess, NoSwapRowsAndBounds)
{
    Record r = {1, 2, 3, 4, 5, 6, 7, 8};
    constexpr FieldRef raw = FieldAt(kRawTable, "Raw");
    EXPECT_EQ(ReadInt(r.data(), raw, 1), 0x04030201);
    EXPECT_EQ(ReadInt(r.data(), FieldAt(kRawTable, "Swapped"), 1), 0x0506);
    WriteInt(r.data(), raw, 0x11223344, 1);
    EXPECT_EQ(Record(r.begin(), r.begin() + 4), (Record{0x44, 0x33, 0x22, 0x11}));

    const FieldRef past{&kRawFields[0], 6, 0, 8, false}; // 6..10 in a record of 8
    EXPECT_EQ(ReadInt(r.data(), past, 0), 0);
    WriteInt(r.data(), past, -1, 0);
    EXPECT_EQ(Record(r.begin() + 4, r.end()), (Record{5, 6, 7, 8}));
    EXPECT_EQ(ReadInt(nullptr, raw, 0), 0);
}

// Enumerations whose width is defined in another file: a 32-bit code of the system record.
TEST(FieldAccess, EnumerationOfAnotherFile)
{
    Record sys(kSystemSize, 0);
    constexpr FieldRef cameras = FieldAt(kSystemTable, "StCamera.CameraNumber");
    WriteInt(sys.data(), cameras, 1, 1);
    EXPECT_EQ(Record(sys.begin() + 20, sys.begin() + 24), (Record{0, 0, 0, 1}));
    EXPECT_EQ(ReadInt(sys.data(), cameras, 1), 1);
    EXPECT_EQ(ReadInt(sys.data(), cameras, 0), 0x01000000);
    const std::optional<FieldRef> baud = FindField(kSystemTable, "StSerial_1.SerialBaudrate");
    ASSERT_TRUE(baud);
    WriteInt(sys.data(), *baud, 6, 0);
    EXPECT_EQ(sys[25856 + 28 + 8], 6);
}

} // namespace
