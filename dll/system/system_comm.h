#pragma once
// The communication blocks of the system setting: the two serial ports, the PLC link over a
// serial port or Ethernet, and the sensor's own Ethernet interface. Presets are the values
// a system record built from text starts from; a field without one starts at 0.
#include <cstdint>

#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"

// Held twice by the system record; the two ports' presets differ only in Terminator, which
// the system record therefore presets itself.
inline constexpr Field kStSerialFields[] = {
    row::Enum(0, "SerialMode", kSerialModeEnum),
    row::Enum(4, "SerialMethod", kSerialMethodEnum),
    row::Enum(8, "SerialBaudrate", kSerialBaudrateEnum).Preset(6),
    row::Enum(12, "SerialData", kSerialDataEnum),
    row::Enum(16, "SerialParity", kSerialParityEnum).Preset(2),
    row::Enum(20, "SerialStop", kSerialStopEnum).Preset(1),
    row::Flag(24, "Terminator"),
    row::U8(25, "Station"),
    row::Bytes(26, 2),
};
inline constexpr RecordTable kStSerialTable{"StSerial", 28, kStSerialFields};
class CStSerialConv final : public CTableConv<kStSerialTable> {};

inline constexpr Field kPLCLinkSerialFields[] = {
    row::Enum(0, "Manufacturer", kManufacturerEnum),
    row::Enum(4, "MitsubishiProcess", kMitsubishiProcessEnum),
    row::Enum(8, "MitsubishiCommand", kMitsubishiCommandEnum),
    row::U8(12, "YokogawaCPU"),
    row::U8(13, "Station").Preset(1),
    row::U16(14, "WaitTime").Preset(30),
    row::I32(16, "Address").Preset(9000),
    row::I32(20, "AddressTrigger2").Preset(9000),
};
inline constexpr RecordTable kPLCLinkSerialTable{"PLCLinkSerial", 24, kPLCLinkSerialFields};
class CPLCLinkSerialConv final : public CTableConv<kPLCLinkSerialTable> {};

inline constexpr Field kPLCLinkEthernetFields[] = {
    row::Enum(0, "Manufacturer", kManufacturerEnum).Preset(1),
    row::Enum(4, "Protocol", kProtocolEnum),
    row::U8(8, "Station").Preset(1),
    row::Bytes(9, 1),
    row::U16(10, "WaitTime").Preset(30),
    row::I32(12, "Address"),
    row::I32(16, "AddressTrigger2"),
};
inline constexpr RecordTable kPLCLinkEthernetTable{"PLCLinkEthernet", 20, kPLCLinkEthernetFields};
class CPLCLinkEthernetConv final : public CTableConv<kPLCLinkEthernetTable> {};

// Data up to version 5000000 kept the serial link's fields directly under StPlclink.
inline constexpr Field kStPlclinkFields[] = {
    row::Rec(0, "PLCLinkSerial", kPLCLinkSerialTable).OldKeyOutside(5000000, kNoVersionLimit, OldKey::OwnerKey),
    row::Rec(24, "PLCLinkEthernet", kPLCLinkEthernetTable),
};
inline constexpr RecordTable kStPlclinkTable{"StPlclink", 44, kStPlclinkFields};
class CStPlclinkConv final : public CTableConv<kStPlclinkTable> {};

// An IPv4 address as the record holds it: the first octet in the most significant byte.
constexpr int64_t Ipv4Address(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    return (int64_t{a} << 24) | (int64_t{b} << 16) | (int64_t{c} << 8) | d;
}

inline constexpr int64_t kDefaultPortNumbers[] = {2000, 2001, 2002, 2010, 5000};

// The addresses are written as signed 32-bit numbers; DHCP is a number, not TRUE/FALSE.
inline constexpr Field kStEthernetFields[] = {
    row::Enum(0, "SerialMode", kSerialModeEnum),
    row::U32(4, "IPAddress").Preset(Ipv4Address(192, 168, 1, 20)),
    row::U32(8, "SubnetMask").Preset(Ipv4Address(255, 255, 255, 0)),
    row::U32(12, "DefaultGateway").Preset(Ipv4Address(192, 168, 1, 1)),
    row::U32(16, "PLCIPAddress").Preset(Ipv4Address(192, 168, 1, 21)),
    row::U16(20, "Port").Array(5).PresetEach(kDefaultPortNumbers),
    row::U8(30, "Station"),
    row::U8(31, "DHCP"),
    row::Enum(32, "ExternalControl", kEnableDisableEnum),
    row::Enum(36, "OperateExclusion", kEnableDisableEnum),
};
inline constexpr RecordTable kStEthernetTable{"StEthernet", 40, kStEthernetFields};
class CStEthernetConv final : public CTableConv<kStEthernetTable> {};
