// What a row may say besides its type: the value of a missing key, a range, presets, keys
// that depend on the data version, element numbers of old data, and hooks.
#include <gtest/gtest.h>

#include <vector>

#include "dll/engine/element_no_converter.h"
#include "tests/dll/record_test_support.h"

namespace {

using namespace record_test;
using Record = std::vector<uint8_t>;

// ---- Missing keys and ranges ------------------------------------------------------------

inline constexpr Field kMissingFields[] = {
    row::I16(0, "Kept"),
    row::I16(2, "Zero").MissingStores(0),
    row::Flag(4, "On").MissingStores(1),
    row::U8(5, "Skip").Array(2).OutOfRangeStores(1, 8, 1),
    row::Bytes(7, 1),
    row::Float(8, "Rate").MissingStores(0),
    row::Enum(12, "Colour", kColourEnum).MissingStores(1),
    row::Text(16, "Name", 4).MissingStores(0),
};
inline constexpr RecordTable kMissingTable{"TestMissing", 20, kMissingFields};
class CMissingConv final : public CTableConv<kMissingTable> {};

TEST(RecordRules, MissingKeyKeepsOrStores)
{
    CMissingConv conv;
    Record r(20, 0x5A);
    const ParamKeyMap none;
    conv.FromText(&none, r.data(), 0, "M", -1);
    Record expected(20, 0x5A);
    expected[2] = expected[3] = 0;           // Zero
    expected[4] = 1;                         // On
    expected[5] = expected[6] = 1;           // Skip: the kept 0x5A is out of range
    expected[8] = expected[9] = expected[10] = expected[11] = 0; // Rate 0.0
    StoreField(expected.data() + 12, int32_t{1});                // Colour Red
    std::fill(expected.begin() + 16, expected.end(), 0);
    EXPECT_EQ(r, expected);

    // With swap 1 the stored values are reversed like read ones.
    Record be(20, 0x5A);
    StoreField(be.data(), uint16_t{0x0102});
    conv.FromText(&none, be.data(), 1, "M", -1);
    EXPECT_EQ(Record(be.begin(), be.begin() + 4), (Record{0x01, 0x02, 0, 0}));
    EXPECT_EQ(Record(be.begin() + 12, be.begin() + 16), (Record{0, 0, 0, 1}));

    // Found keys are read as usual.
    const ParamKeyMap map = MapOf("M.Zero=7\nM.On=FALSE\nM.Rate=2.5\nM.Colour=White\nM.Name=ab\n");
    Record found(20, 0);
    conv.FromText(&map, found.data(), 0, "M", -1);
    EXPECT_EQ(LoadField<int16_t>(found.data() + 2), 7);
    EXPECT_EQ(found[4], 0);
    EXPECT_EQ(LoadField<float>(found.data() + 8), 2.5f);
    EXPECT_EQ(LoadField<int32_t>(found.data() + 12), 7);
    EXPECT_EQ(Record(found.begin() + 16, found.end()), (Record{'a', 'b', 0, 0}));
}

TEST(RecordRules, RangeIsCheckedBeforeNarrowing)
{
    CMissingConv conv;
    const struct {
        const char* value;
        uint8_t stored;
    } cases[] = {{"0", 1}, {"1", 1}, {"8", 8}, {"9", 1}, {"-1", 1}, {"257", 1}, {"5", 5}, {"abc", 1}};
    for (const auto& c : cases) {
        Record r(20, 0);
        const ParamKeyMap map = MapOf(std::string("M.Skip_0=") + c.value + "\n");
        conv.FromText(&map, r.data(), 0, "M", -1);
        EXPECT_EQ(r[5], c.stored) << c.value;
    }
    // A kept value is checked too: a preset byte of 12 becomes 1, one of 3 stays.
    Record r(20, 0);
    r[5] = 12;
    r[6] = 3;
    const ParamKeyMap none;
    conv.FromText(&none, r.data(), 0, "M", -1);
    EXPECT_EQ(r[5], 1);
    EXPECT_EQ(r[6], 3);
}

// ---- Presets ----------------------------------------------------------------------------

inline constexpr int64_t kPorts[] = {2000, 2001, 2002};
inline constexpr PresetAt kPointPresets[] = {preset::I32(4, 77)};
inline constexpr PresetAt kTablePresets[] = {preset::Flag(40, 1), preset::I16(42, -5), preset::Text(44, 4, "toolong"),
                                             preset::Double(48, 0.25)};

inline constexpr Field kPresetFields[] = {
    row::Text(0, "Version", 8).PresetText("5000717"),
    row::U16(8, "Port").Array(3).PresetEach(kPorts),
    row::Bytes(14, 2),
    row::Enum(16, "Camera", kColourEnum).PresetDefaultCamera(),
    row::Float(20, "Rate").PresetReal(0.1),
    row::Rec(24, "Origin", kPointTable).PresetInside(kPointPresets),
    row::Rec(32, "Spot", kSpotTable),
    row::I32(36, "Plain"),
    row::Flag(40, "Mark"),
    row::Bytes(41, 1),
    row::I16(42, "Offset"),
    row::Text(44, "Tag", 4),
    row::Double(48, "Scale"),
};

inline constexpr RecordTable kPresetTable{"TestPreset", 56, kPresetFields, "Preset", ReadStart::ZeroThenPresets,
                                          kTablePresets};
class CPresetConv final : public CTableConv<kPresetTable> {};

inline constexpr RecordTable kPresetOverTable{"TestPresetOver", 56, kPresetFields, "Preset", ReadStart::Presets,
                                              kTablePresets};
class CPresetOverConv final : public CTableConv<kPresetOverTable> {};

Record Presets(int32_t camera)
{
    Record r(56, 0);
    std::memcpy(r.data(), "5000717", 7);
    StoreField(r.data() + 8, uint16_t{2000});
    StoreField(r.data() + 10, uint16_t{2001});
    StoreField(r.data() + 12, uint16_t{2002});
    StoreField(r.data() + 16, camera);
    StoreField(r.data() + 20, 0.1f);
    StoreField(r.data() + 28, int32_t{77});
    r[40] = 1;
    StoreField(r.data() + 42, int16_t{-5});
    std::memcpy(r.data() + 44, "too", 3);
    StoreField(r.data() + 48, 0.25);
    return r;
}

// What the converter reads from the text into bytes of 0xEE, with the default camera given.
Record ReadPresetRecord(CRecordConv&& conv, const std::string& text, uint8_t swap, int32_t camera)
{
    conv.SetDefaultCamera(camera);
    Record r(56, 0xEE);
    const ParamKeyMap map = MapOf(text);
    conv.FromText(&map, r.data(), swap, "", -1);
    return r;
}

TEST(RecordRules, PresetsFromAnEmptyText)
{
    EXPECT_EQ(ReadPresetRecord(CPresetConv(), "", 0, 1), Presets(1));

    // The presets are in the PC's order; with swap 1 they end in the sensor's order.
    Record expected = Presets(1);
    CPresetConv().SwapBytes(expected.data(), 1, -1);
    EXPECT_EQ(ReadPresetRecord(CPresetConv(), "", 1, 1), expected);

    // Keys found replace the presets.
    const Record read =
        ReadPresetRecord(CPresetConv(), "Preset.Port_1=80\nPreset.Origin.PointY=-1\nPreset.Camera=White\n", 0, 1);
    EXPECT_EQ(LoadField<uint16_t>(read.data() + 10), 80);
    EXPECT_EQ(LoadField<int32_t>(read.data() + 28), -1);
    EXPECT_EQ(LoadField<int32_t>(read.data() + 16), 7);
}

TEST(RecordRules, PresetsOverTheCallersRecord)
{
    // Bytes that no preset names keep what the record held.
    Record expected = Presets(0);
    for (uint32_t at : {14u, 15u, 24u, 25u, 26u, 27u, 32u, 33u, 34u, 35u, 36u, 37u, 38u, 39u, 41u})
        expected[at] = 0xEE;
    EXPECT_EQ(ReadPresetRecord(CPresetOverConv(), "", 0, 0), expected);
}

TEST(RecordRules, ApplyPresetsAlone)
{
    Record r(56, 0);
    ApplyPresets(kPresetTable, r.data(), 1);
    EXPECT_EQ(r, Presets(1));
}

// A child that presets its camera word: its converter's DefaultCamera, which the parent
// hands on, whether the child is a nested table or a converter of its own.
inline constexpr Field kCameraChildFields[] = {row::I32(0, "Camera").PresetDefaultCamera(), row::I32(4, "Other")};
inline constexpr RecordTable kCameraChildTable{"TestCameraChild", 8, kCameraChildFields, nullptr, ReadStart::Presets};
class CCameraChildConv final : public CTableConv<kCameraChildTable> {};
inline constexpr Field kCameraParentFields[] = {
    row::Rec(0, "Nested", kCameraChildTable),
    row::Conv(8, "Child", 8, &MakeConv<CCameraChildConv>),
    row::Rec(16, "Many", kCameraChildTable).Array(2),
};
inline constexpr RecordTable kCameraParentTable{"TestCameraParent", 32, kCameraParentFields};
class CCameraParentConv final : public CTableConv<kCameraParentTable> {};

TEST(RecordRules, DefaultCameraReachesEveryChild)
{
    for (const int32_t camera : {0, 1}) {
        for (const uint8_t swap : {0, 1}) {
            CCameraParentConv parent;
            parent.SetDefaultCamera(camera);
            Record r(32, 0x5A);
            const ParamKeyMap map = MapOf("P.Many_1.Camera=7\n");
            parent.FromText(&map, r.data(), swap, "P", -1);
            for (const uint32_t at : {0u, 8u, 16u}) {
                const uint32_t word = LoadField<uint32_t>(r.data() + at);
                EXPECT_EQ(static_cast<int32_t>(swap == 1 ? SwapLong(word) : word), camera)
                    << "camera " << camera << " swap " << int(swap) << " at " << at;
            }
            const uint32_t found = LoadField<uint32_t>(r.data() + 24);
            EXPECT_EQ(static_cast<int32_t>(swap == 1 ? SwapLong(found) : found), 7);
            EXPECT_EQ(r[4], 0x5A); // no preset there: kept
        }
    }
}

// ---- Keys by data version ---------------------------------------------------------------

inline constexpr Field kSerialFields[] = {row::U8(0, "Station"), row::U16(2, "Wait")};
inline constexpr RecordTable kSerialTable{"TestSerial", 4, kSerialFields};

inline constexpr Field kVersionFields[] = {
    row::Enum(0, "Kind", kColourEnum).Array(4).OldKeyOutside(3000000, 9000000, OldKey::NoIndex),
    row::I32(16, "Method").OldKeyOutside(5000000, 9000000, OldKey::Renamed, "Excuse"),
    row::Rec(20, "Serial", kSerialTable).OldKeyOutside(5000000, kNoVersionLimit, OldKey::OwnerKey),
};
inline constexpr RecordTable kVersionTable{"TestVersion", 24, kVersionFields};
class CVersionConv final : public CTableConv<kVersionTable> {};

TEST(RecordRules, KeysByDataVersion)
{
    CVersionConv conv;
    const ParamKeyMap map = MapOf("V.Kind=Red\nV.Kind_2=White\nV.Method=5\nV.Excuse=6\n"
                                  "V.Station=7\nV.Wait=8\nV.Serial.Station=9\nV.Serial.Wait=10\n");
    const struct {
        const char* version;
        int32_t kinds[4];
        int32_t method;
        uint8_t station;
    } cases[] = {
        {"", {1, 1, 1, 1}, 6, 7}, // no version: the oldest data
        {"3000000", {1, 1, 1, 1}, 6, 7},
        {"3000001", {0, 0, 7, 0}, 6, 7},
        {"5000000", {0, 0, 7, 0}, 6, 7},
        {"5000001", {0, 0, 7, 0}, 5, 9},
        {"5000717", {0, 0, 7, 0}, 5, 9},
        {"8999999", {0, 0, 7, 0}, 5, 9},
        {"9000000", {1, 1, 1, 1}, 6, 9},
        {" 5000717abc", {0, 0, 7, 0}, 5, 9}, // the number at the start counts
        {"2147483647", {1, 1, 1, 1}, 6, 9},  // the largest version is still newer than 5000000
        {"99999999999", {1, 1, 1, 1}, 6, 9}, // and so is one that saturates to it
    };
    for (const auto& c : cases) {
        ScopedTextVersion version(c.version);
        Record r(24, 0);
        conv.FromText(&map, r.data(), 0, "V", -1);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(LoadField<int32_t>(r.data() + 4 * i), c.kinds[i]) << c.version << " kind " << i;
        EXPECT_EQ(LoadField<int32_t>(r.data() + 16), c.method) << c.version;
        EXPECT_EQ(r[20], c.station) << c.version;
    }
    // Written always in the newer form.
    ScopedTextVersion version("4000000");
    Record r(24, 0);
    EXPECT_EQ(TextOf(conv, r.data(), 0, "V"), "V.Kind_0=Black\nV.Kind_1=Black\nV.Kind_2=Black\nV.Kind_3=Black\n"
                                              "V.Method=0\nV.Serial.Station=0\nV.Serial.Wait=0\n");
}

// ---- Element numbers of old data --------------------------------------------------------

inline constexpr Field kReferenceFields[] = {
    row::I32(0, "Module"),
    row::I32(4, "Element").ElementOf(0, 1),
    row::U8(8, "ModuleNum"),
    row::Bytes(9, 3),
    row::I32(12, "ElementNum").ElementOf(8, 0),
};
inline constexpr RecordTable kReferenceTable{"TestReference", 16, kReferenceFields};
class CReferenceConv final : public CTableConv<kReferenceTable> {};

int AddKind(int, int moduleIndex, int elementNo, const void*, int kind, uint8_t)
{
    return elementNo + 100 * (kind + 1) + 10000 * moduleIndex;
}

// A module table whose module 2 is of type 6, in the PC's order or in the sensor's.
std::vector<uint8_t> ModuleTable(bool sensor)
{
    std::vector<uint8_t> table(kModuleTypeCodesOffset + 4 * kModuleCount, 0);
    StoreField(table.data() + kModuleTypeCodesOffset + 4 * 2, sensor ? SwapLong(6) : uint32_t{6});
    return table;
}

class RecordElementTest : public testing::Test {
protected:
    void SetUp() override { previous_ = RegisterElementNoRule(6, &AddKind); }
    void TearDown() override { RegisterElementNoRule(6, previous_); }

    // Module 2 is of type 6, in the PC's order and in the sensor's (for swap 1). The PC's
    // table is the current one for each test; the previous one comes back after it.
    std::vector<uint8_t> table_ = ModuleTable(false);
    std::vector<uint8_t> sensorTable_ = ModuleTable(true);
    ScopedCurrentModuleTable current_{table_.data()};

private:
    ElementNoRule previous_ = nullptr;
};

TEST_F(RecordElementTest, FoundElementsOfOldDataAreRenumbered)
{
    CReferenceConv conv;
    {
        ScopedTextVersion version("4000000");
        const ParamKeyMap map = MapOf("R.Module=2\nR.Element=3\nR.ModuleNum=2\nR.ElementNum=4\n");
        Record r(16, 0);
        conv.FromText(&map, r.data(), 0, "R", -1);
        EXPECT_EQ(LoadField<int32_t>(r.data() + 4), 20203);
        EXPECT_EQ(LoadField<int32_t>(r.data() + 12), 20104);
        // With swap 1 the module number handed over is the one read, before any swap.
        const ScopedCurrentModuleTable sensor(sensorTable_.data());
        Record be(16, 0);
        conv.FromText(&map, be.data(), 1, "R", -1);
        EXPECT_EQ(SwapLong(LoadField<uint32_t>(be.data() + 4)), 20203u);
    }
    {
        // This library's version: the numbers as written.
        ScopedTextVersion version("5000717");
        const ParamKeyMap map = MapOf("R.Module=2\nR.Element=3\n");
        Record r(16, 0);
        conv.FromText(&map, r.data(), 0, "R", -1);
        EXPECT_EQ(LoadField<int32_t>(r.data() + 4), 3);
    }
}

TEST_F(RecordElementTest, ModuleNumberAsReadOrKept)
{
    CReferenceConv conv;
    ScopedTextVersion version("4000000");
    // The byte field stores 258's low byte 2, but the whole number is the module index:
    // outside the table, so the element stays.
    ParamKeyMap map = MapOf("R.ModuleNum=258\nR.ElementNum=4\n");
    Record r(16, 0);
    conv.FromText(&map, r.data(), 0, "R", -1);
    EXPECT_EQ(r[8], 2);
    EXPECT_EQ(LoadField<int32_t>(r.data() + 12), 4);

    // No module line: the module the record holds before any swap (FromText's record holds
    // the presets, in the PC's order, whatever the swap flag).
    map = MapOf("R.Element=5\n");
    {
        const ScopedCurrentModuleTable sensor(sensorTable_.data());
        Record be(16, 0);
        StoreField(be.data(), int32_t{2});
        conv.FromText(&map, be.data(), 1, "R", -1);
        EXPECT_EQ(SwapLong(LoadField<uint32_t>(be.data() + 4)), 20205u);
    }

    // No element line: nothing to renumber.
    map = MapOf("R.Module=2\n");
    Record kept(16, 0);
    StoreField(kept.data() + 4, int32_t{9});
    conv.FromText(&map, kept.data(), 0, "R", -1);
    EXPECT_EQ(LoadField<int32_t>(kept.data() + 4), 9);
}

// ---- Hooks ------------------------------------------------------------------------------

// A root record whose own byte says whether the rows behind it are swapped (index 0), and
// whose last byte is a checksum that SwapBytes recomputes.
void ChooseSwapToText(const Field&, ToTextCall& call)
{
    if (call.index == 0)
        call.swap = call.record[0];
}
void ChooseSwapFromText(const Field&, FromTextCall& call)
{
    if (call.index == 0)
        call.swap = call.record[0];
}
void Checksum(const Field& row, SwapCall& call)
{
    uint8_t sum = 0;
    for (uint32_t i = 0; i < row.offset; ++i)
        sum = static_cast<uint8_t>(sum + call.record[i]);
    call.record[row.offset] = sum;
}
inline constexpr FieldHooks kChooseSwap{&ChooseSwapToText, &ChooseSwapFromText, nullptr};
inline constexpr FieldHooks kChecksum{nullptr, nullptr, &Checksum};

inline constexpr Field kHookedFields[] = {
    row::Flag(0, "Endian").Preset(1),
    row::Hook(0, 0, kChooseSwap),
    row::Bytes(1, 1),
    row::I16(2, "Value").Preset(258),
    row::Hook(4, 1, kChecksum),
};
inline constexpr RecordTable kHookedTable{"TestHooked", 5, kHookedFields, "Hooked", ReadStart::ZeroThenPresets};
class CHookedConv final : public CTableConv<kHookedTable> {};

TEST(RecordRules, HookChoosesTheSwapFlag)
{
    CHookedConv conv;
    const Record be = {1, 0, 0x01, 0x02, 0};
    EXPECT_EQ(TextOf(conv, be.data(), 0, "", 0), "Hooked.Endian=TRUE\nHooked.Value=258\n");
    EXPECT_EQ(TextOf(conv, be.data(), 1, "", -1), "Hooked.Endian=TRUE\nHooked.Value=258\n");
    EXPECT_EQ(TextOf(conv, be.data(), 0, "", -1), "Hooked.Endian=TRUE\nHooked.Value=513\n");
    const Record two = {2, 0, 0x02, 0x01, 0};
    EXPECT_EQ(TextOf(conv, two.data(), 1, "", 0), "Hooked.Endian=TRUE\nHooked.Value=258\n"); // only 1 swaps

    const ParamKeyMap pcText = MapOf("Hooked.Endian=FALSE\n");
    Record r(5, 0);
    conv.FromText(&pcText, r.data(), 1, "", 0);
    EXPECT_EQ(r, (Record{0, 0, 0x02, 0x01, 0}));
    const ParamKeyMap none;
    conv.FromText(&none, r.data(), 0, "", 0); // the preset Endian 1 decides
    EXPECT_EQ(r, (Record{1, 0, 0x01, 0x02, 0}));
    conv.FromText(&none, r.data(), 1, "", -1);
    EXPECT_EQ(r, (Record{1, 0, 0x01, 0x02, 0}));
}

TEST(RecordRules, HookRecomputesAChecksum)
{
    CHookedConv conv;
    Record r = {1, 0, 0x01, 0x02, 0x77};
    conv.SwapBytes(r.data(), 0, -1);
    EXPECT_EQ(r, (Record{1, 0, 0x02, 0x01, 4}));
    conv.SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(r, (Record{1, 0, 0x01, 0x02, 4}));
}

// ---- Fields that are not swapped --------------------------------------------------------

inline constexpr Field kNoSwapFields[] = {row::I32(0, "Swapped"), row::I32(4, "AsStored").NoSwap(),
                                          row::Enum(8, "Colour", kColourEnum).NoSwap()};
inline constexpr RecordTable kNoSwapTable{"TestNoSwap", 12, kNoSwapFields};
class CNoSwapConv final : public CTableConv<kNoSwapTable> {};

TEST(RecordRules, NoSwapRowsStayInEveryOperation)
{
    CNoSwapConv conv;
    Record r(12, 0);
    StoreField(r.data(), int32_t{1});
    StoreField(r.data() + 4, int32_t{2});
    StoreField(r.data() + 8, int32_t{7});
    Record swapped = r;
    conv.SwapBytes(swapped.data(), 0, -1);
    EXPECT_EQ(Record(swapped.begin() + 4, swapped.end()), Record(r.begin() + 4, r.end()));
    EXPECT_EQ(TextOf(conv, swapped.data(), 1, "N"), "N.Swapped=1\nN.AsStored=2\nN.Colour=White\n");
    Record read(12, 0);
    const ParamKeyMap map = MapOf(TextOf(conv, swapped.data(), 1, "N"));
    conv.FromText(&map, read.data(), 1, "N", -1);
    EXPECT_EQ(read, swapped);
}

} // namespace
