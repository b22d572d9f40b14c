// The communication blocks of the system setting: serial ports, PLC link and Ethernet.
#include "dll/system/system_comm.h"

#include <gtest/gtest.h>

#include "tests/dll/system_test_support.h"

namespace {

using namespace system_test;
using record_test::ScopedTextVersion;

// Fills a 44-byte record: the serial link takes bytes 0 to 23, the Ethernet link 24 to 43. Golden
// and OlderPlcLinkTextReadsBack both compare it with kPlclinkText, so a value changed here must
// change there too. Byte 33 is not placed; it is the gap before the 16-bit WaitTime at 34.
void PlacePlclink(Placer& p)
{
    p.I32(0, 3);          // PLCLinkSerial.Manufacturer
    p.I32(4, 1);          // MitsubishiProcess
    p.I32(8, 1);          // MitsubishiCommand
    p.U8(12, 200);        // YokogawaCPU
    p.U8(13, 31);         // Station
    // 50000 lies above 32767, so a field read as signed would print -15536 instead.
    p.I16(14, 50000);     // WaitTime, unsigned
    p.I32(16, -5);        // Address
    p.I32(20, 123456789); // AddressTrigger2
    p.I32(24, 2);         // PLCLinkEthernet.Manufacturer
    p.I32(28, 1);         // Protocol
    p.U8(32, 9);          // Station
    p.I16(34, 1000);      // WaitTime
    p.I32(36, 70000);     // Address
    p.I32(40, -70000);    // AddressTrigger2
}

// The counterpart of PlacePlclink, in the order the lines are written. Codes appear by name:
// Manufacturer 3 is Yokogawa and 2 is Omron, Protocol 1 is TCPIP. YokogawaCPU has no names and
// prints its number.
const char kPlclinkText[] = "System.StPlclink.PLCLinkSerial.Manufacturer=Yokogawa\n"
                            "System.StPlclink.PLCLinkSerial.MitsubishiProcess=Type4\n"
                            "System.StPlclink.PLCLinkSerial.MitsubishiCommand=QW\n"
                            "System.StPlclink.PLCLinkSerial.YokogawaCPU=200\n"
                            "System.StPlclink.PLCLinkSerial.Station=31\n"
                            "System.StPlclink.PLCLinkSerial.WaitTime=50000\n"
                            "System.StPlclink.PLCLinkSerial.Address=-5\n"
                            "System.StPlclink.PLCLinkSerial.AddressTrigger2=123456789\n"
                            "System.StPlclink.PLCLinkEthernet.Manufacturer=Omron\n"
                            "System.StPlclink.PLCLinkEthernet.Protocol=TCPIP\n"
                            "System.StPlclink.PLCLinkEthernet.Station=9\n"
                            "System.StPlclink.PLCLinkEthernet.WaitTime=1000\n"
                            "System.StPlclink.PLCLinkEthernet.Address=70000\n"
                            "System.StPlclink.PLCLinkEthernet.AddressTrigger2=-70000\n";

TEST(SystemComm, Golden)
{
    // Above 5000000, so StPlclink is read through its PLCLinkSerial keys, the form kPlclinkText
    // has.
    const ScopedTextVersion version("5000717");
    // Each case gives the block's name, its converter, the record size in bytes, the key prefix,
    // the function that places the bytes and the text that belongs to them.
    const Golden cases[] = {
        {"StSerial", &MakeConv<CStSerialConv>, 28, "System.StSerial_1",
         [](Placer& p) {
             p.I32(0, 1);
             p.I32(4, 1);
             p.I32(8, 7);
             p.I32(12, 1);
             p.I32(16, 1);
             // Codes are not the printed numbers: SerialStop 0 prints 1, as SerialData 1 prints 8
             // and SerialBaudrate 7 prints 230400.
             p.I32(20, 0);
             p.U8(24, 1);
             p.U8(25, 255);
         },
         "System.StSerial_1.SerialMode=PLCLink\n"
         "System.StSerial_1.SerialMethod=4Wire\n"
         "System.StSerial_1.SerialBaudrate=230400\n"
         "System.StSerial_1.SerialData=8\n"
         "System.StSerial_1.SerialParity=Odd\n"
         "System.StSerial_1.SerialStop=1\n"
         "System.StSerial_1.Terminator=TRUE\n"
         "System.StSerial_1.Station=255\n"},
        {"StPlclink", &MakeConv<CStPlclinkConv>, 44, "System.StPlclink", &PlacePlclink, kPlclinkText},
        {"StEthernet", &MakeConv<CStEthernetConv>, 40, "System.StEthernet",
         [](Placer& p) {
             p.I32(0, 1);
             // The text shows an address as one signed 32-bit number. With the top bit clear it
             // stays positive, 0x0A000005 giving 167772165; with it set it turns negative,
             // 0xFFFF0000 giving -65536.
             p.Int(4, 0x0A000005, 4); // 10.0.0.5
             p.Int(8, 0xFFFF0000, 4); // 255.255.0.0
             p.Int(12, 0xAC100001, 4); // 172.16.0.1
             p.Int(16, 0xC0A80115, 4); // 192.168.1.21
             p.I16(20, 1);
             p.I16(22, 2);
             // The largest port: it must print as 65535, not as -1.
             p.I16(24, 65535);
             p.I16(26, 10000);
             p.I16(28, 0);
             p.U8(30, 254);
             // DHCP prints as a bare number, unlike ExternalControl and OperateExclusion, whose 1
             // and 0 print as Enable and Disable.
             p.U8(31, 1);
             p.I32(32, 1);
             p.I32(36, 0);
         },
         "System.StEthernet.SerialMode=PLCLink\n"
         "System.StEthernet.IPAddress=167772165\n"
         "System.StEthernet.SubnetMask=-65536\n"
         "System.StEthernet.DefaultGateway=-1408237567\n"
         "System.StEthernet.PLCIPAddress=-1062731499\n"
         "System.StEthernet.Port_0=1\n"
         "System.StEthernet.Port_1=2\n"
         "System.StEthernet.Port_2=65535\n"
         "System.StEthernet.Port_3=10000\n"
         "System.StEthernet.Port_4=0\n"
         "System.StEthernet.Station=254\n"
         "System.StEthernet.DHCP=1\n"
         "System.StEthernet.ExternalControl=Enable\n"
         "System.StEthernet.OperateExclusion=Disable\n"},
    };
    for (const Golden& g : cases) {
        ExpectGolden(g);
        ExpectMissingKeysKeep(g);
    }
}

// A big-endian file holds an address in dotted order; the text's signed number reads back
// to the same four octets.
TEST(SystemComm, AddressesInDottedOrder)
{
    CStEthernetConv conv;
    // -1062731500 is 0xC0A80114 and -256 is 0xFFFFFF00. With swap 1 the high byte comes first, so
    // C0 A8 01 14 stands in the record as 192, 168, 1, 20.
    const Record r = Read(conv, "E.IPAddress=-1062731500\nE.SubnetMask=-256\n", Record(40, 0), 1, "E");
    EXPECT_EQ(Record(r.begin() + 4, r.begin() + 12), (Record{192, 168, 1, 20, 255, 255, 255, 0}));
    const Record pc = Read(conv, "E.IPAddress=-1062731500\n", Record(40, 0), 0, "E");
    EXPECT_EQ(Record(pc.begin() + 4, pc.begin() + 8), (Record{20, 1, 168, 192}));
}

TEST(SystemComm, NarrowFieldsKeepTheirLowBits)
{
    CStEthernetConv ethernet;
    // 65537 is 0x10001 and keeps 0x0001, 256 keeps 0, and -1 keeps 0xFF. The record starts as 0xAA
    // throughout, so a write wider than its field would show in the neighbouring bytes.
    const Record e = Read(ethernet, "E.Port_2=65537\nE.Station=256\nE.DHCP=-1\n", Record(40, 0xAA), 0, "E");
    EXPECT_EQ(e[24], 1);
    EXPECT_EQ(e[25], 0);
    EXPECT_EQ(e[30], 0);
    EXPECT_EQ(e[31], 255);
    EXPECT_EQ(e[26], 0xAA) << "the next port is not touched";

    CPLCLinkSerialConv serial;
    const Record s = Read(serial, "S.WaitTime=70000\nS.YokogawaCPU=257\n", Record(24, 0), 1, "S");
    EXPECT_EQ(s[12], 1);
    EXPECT_EQ(s[14], 0x11); // 70000 = 0x11170: 0x1170 in the sensor's order
    EXPECT_EQ(s[15], 0x70);
}

// Data up to version 5000000 wrote the serial link's fields straight under StPlclink; the
// Ethernet link is read under its own key in every version.
TEST(SystemComm, PlcLinkReadsOlderKeysByVersion)
{
    // Both forms stand in one text with different stations, so the station read tells which key
    // was used. Manufacturer is given in the older form alone.
    const char text[] = "P.Station=7\n"
                        "P.Manufacturer=Mitsubishi\n"
                        "P.PLCLinkSerial.Station=8\n"
                        "P.PLCLinkEthernet.Station=9\n";
    // The older keys hold up to and including 5000000, and the newer ones from 5000001 on. An
    // empty version falls on the older side.
    const struct {
        const char* version;
        uint8_t serialStation;
        uint8_t serialManufacturer;
    } cases[] = {
        {"", 7, 1},
        {"4000000", 7, 1},
        {"5000000", 7, 1},
        {"5000001", 8, 0},
        {"5000717", 8, 0},
        {"9000000", 8, 0},
    };
    CStPlclinkConv conv;
    for (const auto& c : cases) {
        const ScopedTextVersion version(c.version);
        // The record starts as zeros, so a Manufacturer of 0 means that its older key was passed
        // over and the byte kept what it had.
        const Record r = Read(conv, text, Record(44, 0), 0, "P");
        EXPECT_EQ(r[13], c.serialStation) << c.version;
        EXPECT_EQ(r[0], c.serialManufacturer) << c.version;
        EXPECT_EQ(r[32], 9) << c.version;
    }
}

// The older form and the newer one name the same fields: the text the converter writes
// reads back in both.
TEST(SystemComm, OlderPlcLinkTextReadsBack)
{
    CStPlclinkConv conv;
    Record pc(44, 0);
    Placer p(pc, false);
    PlacePlclink(p);
    std::string older = kPlclinkText;
    // Each pass removes one occurrence and searches again until none is left.
    // "System.StPlclink.PLCLinkSerial.Station=31" becomes "System.StPlclink.Station=31"; the
    // PLCLinkEthernet lines do not match and stay.
    for (size_t at; (at = older.find("PLCLinkSerial.")) != std::string::npos;)
        older.erase(at, std::string("PLCLinkSerial.").size());
    const ScopedTextVersion version("3000000");
    EXPECT_EQ(Read(conv, older, Record(44, 0), 0, "System.StPlclink"), pc);
}

TEST(SystemComm, SerialSwapConvertsTheSixWordsOnly)
{
    CStSerialConv conv;
    Record r(28);
    // Every byte gets a value of its own, 0x10 to 0x2B, so a byte that moved can be told by its
    // value.
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<uint8_t>(0x10 + i);
    const Record before = r;
    conv.SwapBytes(r.data(), 1, -1);
    for (uint32_t word = 0; word < 24; word += 4)
        for (uint32_t b = 0; b < 4; ++b)
            EXPECT_EQ(r[word + b], before[word + 3 - b]) << word;
    // Terminator at 24, Station at 25 and the two bytes behind them belong to no word and must
    // stay put.
    EXPECT_EQ(Record(r.begin() + 24, r.end()), Record(before.begin() + 24, before.end()));
}

TEST(SystemComm, EthernetSwapLeavesStationAndDhcp)
{
    CStEthernetConv conv;
    Record r(40);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<uint8_t>(i);
    conv.SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(Record(r.begin(), r.begin() + 8), (Record{3, 2, 1, 0, 7, 6, 5, 4}));
    // The five ports at 20 to 29 swap in pairs, not in fours. Station at 30 and DHCP at 31 are
    // single bytes and keep their places.
    EXPECT_EQ(Record(r.begin() + 20, r.begin() + 32), (Record{21, 20, 23, 22, 25, 24, 27, 26, 29, 28, 30, 31}));
    EXPECT_EQ(Record(r.begin() + 32, r.end()), (Record{35, 34, 33, 32, 39, 38, 37, 36}));
}

} // namespace
