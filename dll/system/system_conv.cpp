#include "dll/system/system_conv.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "dll/engine/conv_registry.h"
#include "dll/engine/element_no_converter.h"
#include "dll/engine/field_access.h"
#include "dll/engine/text_version.h"

namespace {

constexpr bool IsDecimalText(const char* text, int32_t number)
{
    int64_t value = 0;
    for (; *text; ++text)
        value = value * 10 + (*text - '0');
    return value == number;
}
static_assert(IsDecimalText(kSystemDataVersionText, kLibraryDataVersion));
static_assert(sizeof kSystemDataVersionText <= 8, "VersionNO holds seven digits and a NUL");

// The offsets that other code reads straight from the file agree with the tables.
static_assert(FieldAt(kSystemTable, "Endian").Offset() == kSystemEndianOffset);
static_assert(FieldAt(kSystemTable, "StCamera.CameraNumber").Offset() == kSystemCameraNumberOffset);
static_assert(FieldAt(kSystemTable, "StIo.SystemTrigger.TriggerMode").Offset() == kSystemTriggerModeOffset);
static_assert(FieldAt(kSystemTable, "StStartup.CustomDisplay").Offset() == kSystemCustomDisplayOffset);
static_assert(FieldAt(kSystemTable, "StSerial_1.Terminator").Offset() == kSystemPresets[0].offset);

// The version of the text steers every version-aware reader after it (and of the object
// types read next); a text without the key counts as the oldest data.
void ReadDataVersion(const Field& row, FromTextCall& call)
{
    std::string version;
    ReadParamLine(MakeParamKey(call.key, "VersionNO"), &version, call.map);
    SetTextVersion(version);
    std::memset(call.record + row.offset, 0, row.size);
    std::memcpy(call.record + row.offset, kSystemDataVersionText, sizeof kSystemDataVersionText);
}

// Index 0 asks for the byte order the record states itself (in FromText as just read from
// the text); only exactly 1 swaps.
template <class Call>
void SwapFlagFromEndian(const Field& row, Call& call)
{
    if (call.index == 0)
        call.swap = call.record[row.offset];
}

void StoreChecksum(const Field& row, SwapCall& call)
{
    call.record[row.offset] = SystemChecksum(call.record);
}

// What FromText gives the bytes that the text does not carry: the library's data version,
// no checksum, zero padding, presets for codes written without a name.
void NormaliseSystem(uint8_t* record)
{
    std::memset(record, 0, 8);
    std::memcpy(record, kSystemDataVersionText, sizeof kSystemDataVersionText);
    std::memset(record + 18, 0, 2);
    std::memset(record + kSystemChecksumOffset, 0, kSystemSize - kSystemChecksumOffset);
    PresetNamelessCodes(kSystemTable, record);
}

} // namespace

const FieldHooks kSystemVersionHooks{nullptr, &ReadDataVersion, nullptr};
const FieldHooks kSystemSwapFlagHooks{&SwapFlagFromEndian<ToTextCall>, &SwapFlagFromEndian<FromTextCall>, nullptr};
const FieldHooks kSystemChecksumHooks{nullptr, nullptr, &StoreChecksum};

uint8_t SystemChecksum(const uint8_t* record)
{
    uint8_t sum = 0;
    for (uint32_t i = 0; i < kSystemChecksumOffset; ++i)
        sum = static_cast<uint8_t>(sum + record[i]);
    return sum;
}

RDA_REGISTER_TABLE_CONV(CSystemConv, &NormaliseSystem);
