#pragma once
// The system setting file system.sys: one record, System, of 27,940 bytes in the sensor's
// byte order, converted to text under the key "System" and back. FromText builds the whole
// record from zero bytes and the presets of every block, so a text that lacks keys still
// gives a complete record.
#include <cstdint>

#include "dll/engine/record_engine.h"
#include "dll/system/system_camera.h"
#include "dll/system/system_comm.h"
#include "dll/system/system_io.h"
#include "dll/system/system_startup.h"
#include "dll/system/system_store.h"
#include "dll/system/system_text_copy.h"
#include "dll/modules/variable_item.h"

// Where the fields that other code reads straight from the file lie.
inline constexpr uint32_t kSystemSize = 27940;
inline constexpr uint32_t kSystemEndianOffset = 17;
inline constexpr uint32_t kSystemCameraNumberOffset = 20;
inline constexpr uint32_t kSystemTriggerModeOffset = 25816;
inline constexpr uint32_t kSystemCustomDisplayOffset = 26024;
inline constexpr uint32_t kSystemChecksumOffset = 27936;

// The data version a system record built by this library carries, whatever its text said.
inline constexpr char kSystemDataVersionText[] = "5000717";

// What the table cannot say: the data version of the text (VersionNO), the swap flag taken
// from the record's own Endian byte, and the checksum that SwapBytes recomputes.
extern const FieldHooks kSystemVersionHooks;
extern const FieldHooks kSystemSwapFlagHooks;
extern const FieldHooks kSystemChecksumHooks;

inline constexpr int64_t kTriggerObjtypeNumPresets[] = {0, 16};
inline constexpr int64_t kTriggerRecordNumPresets[] = {65535, 0};
inline constexpr PresetAt kSystemVariablePresets[] = {preset::U8(16, 3)}; // VariableDecimalDigit
// The second serial port ends its frames with a terminator, the first does not.
inline constexpr PresetAt kSystemPresets[] = {preset::Flag(25856 + 28 + 24, 1)}; // StSerial_1.Terminator

inline constexpr Field kSystemFields[] = {
    row::Text(0, "VersionNO", 8).PresetText(kSystemDataVersionText),
    row::Hook(0, 8, kSystemVersionHooks).SharesBytes(),
    row::Text(8, "ModelName", 9).PresetText("RDA410K "),
    row::Flag(kSystemEndianOffset, "Endian").Preset(1),
    row::Hook(kSystemEndianOffset, 0, kSystemSwapFlagHooks),
    row::Bytes(18, 2),
    row::Rec(kSystemCameraNumberOffset, "StCamera", kStCameraTable),
    row::Rec(kSystemTriggerModeOffset, "StIo", kStIoTable),
    row::Rec(25856, "StSerial", kStSerialTable).Array(2),
    row::Rec(25912, "StPlclink", kStPlclinkTable),
    row::Rec(25956, "StEthernet", kStEthernetTable),
    row::Rec(25996, "StStartup", kStStartupTable),
    row::Rec(26052, "StPassword", kStPasswordTable),
    row::Rec(26060, "StError", kStErrorTable),
    row::Rec(26068, "StStore", kStStoreTable),
    row::Rec(26072, "RefImage", kRefImageTable),
    row::I32(26080, "TriggerObjtypeNum").Array(2).PresetEach(kTriggerObjtypeNumPresets),
    row::I32(26088, "TriggerRecordNum").Array(2).PresetEach(kTriggerRecordNumPresets),
    row::I32(26096, "CurrentObjtypeNum"),
    row::Flag(26100, "ConnectedCamera").Array(4),
    row::Rec(26104, "TextCopy", kTextCopyTable),
    row::Rec(27168, "Variable", kVariableTable).Array(32).PresetInside(kSystemVariablePresets),
    row::Hook(kSystemChecksumOffset, 1, kSystemChecksumHooks),
    row::Bytes(27937, 3),
};
inline constexpr RecordTable kSystemTable{"System", kSystemSize, kSystemFields, "System", ReadStart::ZeroThenPresets,
                                          kSystemPresets};

// ToText and FromText take the swap flag from the record's Endian byte when index is 0 (in
// FromText the byte as read from the text), from swap otherwise; SwapBytes leaves the Endian
// byte as it is and stores a fresh checksum.
class CSystemConv final : public CTableConv<kSystemTable> {};

// The sum of the bytes before the checksum, modulo 256.
uint8_t SystemChecksum(const uint8_t* record);
