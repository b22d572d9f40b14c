// The heading, camera, input/output and communication sections of the system part of the
// setting document, each for settings placed at the system file's offsets in both byte
// orders.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dll/document/system_camera_doc_writer.h"
#include "dll/document/system_comm_doc_writer.h"
#include "dll/document/system_io_doc_writer.h"
#include "dll/document/system_section_doc_writer.h"
#include "tests/dll/document_system_test_support.h"

namespace {

using namespace document_system_test;

// An exact match on the whole text means even one blank line after the heading would fail here,
// unlike the sections below, whose expected rows end with Empty().
TEST(SystemDocHeading, AngleHeadingInCodePage932WithoutEmptyLine)
{
    for (const bool sensorOrder : {false, true}) {
        // The null callback places no settings, so the heading is shown not to depend on stored
        // values. The same sensorOrder goes to the builder and to the writer, because the writer
        // has to read the image in the order it was built.
        const std::vector<uint8_t> image = SystemFile(sensorOrder, nullptr);
        EXPECT_EQ(document_test::WriterText(gSystemDocWriter, image, sensorOrder, 0),
                  "<<\x83\x56\x83\x58\x83\x65\x83\x80\x90\xdd\x92\xe8>>\r\n"); // <<システム設定>>
    }
}

// The setting at 20 chooses how many cameras are printed. Models follow as 32-bit values at 24 + 4
// * k and capture modes at 40 + 4 * k, with k counted from 0, while the printed camera headings
// count from 1. Models 0 to 3 map to captions 1306 to 1309, capture modes 0 and 1 to 1310 and
// 1311.
TEST(SystemDocCamera, Sections)
{
    const Case cases[] = {
        {"two cameras",
         [](Placer& p) {
             p.I32(20, 0);
             p.I32(24, 1);
             p.I32(28, 2);
             // This model and the capture mode at 48 both have captions, so if the writer ignored
             // the camera setting, camera 3 would show up as extra rows.
             p.I32(32, 3); // cameras 3 and 4 are not printed
             p.I32(40, 1);
             p.I32(44, 0);
             p.I32(48, 1);
         },
         {Dash(0, 1251), {1, {1305, 1312}},                          //
          CameraHeading(1, 1), {2, {1299, 1307}}, {2, {1304, 1311}}, //
          CameraHeading(1, 2), {2, {1299, 1308}}, {2, {1304, 1310}}, //
          Empty()}},
        {"four cameras",
         [](Placer& p) {
             p.I32(20, 1);
             // The models are out of step with the camera positions: camera 1 holds model 3 and
             // prints 1309, camera 2 holds model 0 and prints 1306. Printing the position instead
             // of the stored model would fail.
             p.I32(24, 3);
             p.I32(28, 0);
             p.I32(32, 1);
             p.I32(36, 2);
             p.I32(40, 0);
             p.I32(44, 1);
             p.I32(48, 0);
             p.I32(52, 1);
         },
         {Dash(0, 1251), {1, {1305, 1313}},                          //
          CameraHeading(1, 1), {2, {1299, 1309}}, {2, {1304, 1310}}, //
          CameraHeading(1, 2), {2, {1299, 1306}}, {2, {1304, 1311}}, //
          CameraHeading(1, 3), {2, {1299, 1307}}, {2, {1304, 1310}}, //
          CameraHeading(1, 4), {2, {1299, 1308}}, {2, {1304, 1311}}, //
          Empty()}},
        // A camera setting without a caption prints an empty value and the two cameras
        // every sensor has; a model or capture mode without one an empty value.
        {"unknown values",
         [](Placer& p) {
             p.I32(20, 7);
             // Model 4 is one past the last caption and -1 one below the first, so both ends of
             // the lookup are tried. Camera 2's capture mode is left unplaced, reads as 0 and
             // prints 1310.
             p.I32(24, 4);
             p.I32(28, -1);
             p.I32(40, 2);
         },
         {Dash(0, 1251), {1, {1305, 1772}},                          //
          CameraHeading(1, 1), {2, {1299, 1772}}, {2, {1304, 1772}}, //
          CameraHeading(1, 2), {2, {1299, 1772}}, {2, {1304, 1310}}, //
          Empty()}},
    };
    for (const Case& c : cases)
        ExpectSection(gStCameraDocWriter, c);
}

// The section mixes field widths: the on/off settings at 25820 and 25824 are single bytes, the
// choices are 32-bit and the numbers 16-bit. A field placed with the wrong width would disturb the
// value read in the other byte order.
TEST(SystemDocIo, Sections)
{
    const Case cases[] = {
        {"two triggers, parallel output",
         [](Placer& p) {
             p.I32(25816, 1);
             p.U8(25820, 1);
             p.U8(25824, 0);
             p.I32(25828, 2);
             p.I32(25832, 1);
             p.I16(25836, 3);
             p.I16(25838, 40);
             // The largest 16-bit value; read as signed it would print -1 instead of 65535.
             p.I16(25840, 65535); // unsigned
             p.I32(25844, 1);
             p.I16(25848, 1200);
             p.I32(25852, 0);
         },
         {Dash(0, 1255),
          Bracket(0, 1256), {1, {1327, 1330}}, {1, {1328, 2}},
          Bracket(0, 1259), {1, {1337, 4}},
          Bracket(0, 1260), {1, {1338, 1350}}, {1, {1339, 1353}}, Number(1, 1340, 3, 1343), Number(1, 1341, 40, 1343),
          Number(1, 1342, 65535, 1343),
          Bracket(0, 1262), {1, {74, 1360}}, Number(1, 1357, 1200, 1345), {1, {1358, 1361}},
          Empty()}},
        // Only 1 means valid or on; values without captions print empty values.
        {"choices and unknown values",
         [](Placer& p) {
             p.I32(25816, 5);
             // The byte is 2, not 0, to tell a test for 1 from a test for non-zero: it must print
             // label 1, the same as an off value, where the case above prints label 2.
             p.U8(25820, 2);
             p.U8(25824, 1);
             // Captions exist for 0 to 2 here, so 3 is the first value past them. The 16-bit
             // numbers are left out of this case and print as 0.
             p.I32(25828, 3);
             p.I32(25832, -1);
             p.I32(25844, 0);
             p.I32(25852, 1);
         },
         {Dash(0, 1255),
          Bracket(0, 1256), {1, {1327, 1772}}, {1, {1328, 1}},
          Bracket(0, 1259), {1, {1337, 3}},
          Bracket(0, 1260), {1, {1338, 1772}}, {1, {1339, 1772}}, Number(1, 1340, 0, 1343), Number(1, 1341, 0, 1343),
          Number(1, 1342, 0, 1343),
          Bracket(0, 1262), {1, {74, 1359}}, Number(1, 1357, 0, 1345), {1, {1358, 1362}},
          Empty()}},
    };
    for (const Case& c : cases)
        ExpectSection(gStIoDocWriter, c);
}

// Both ports use the same 28-byte record: six 32-bit choices at +0 to +20, then two bytes at +24
// and +25. The RS-422 record therefore starts at 25884. The choice at +8 prints caption 1363 plus
// its value, so 7 gives 1370.
TEST(SystemDocSerial, Sections)
{
    constexpr uint32_t kRs232c = 25856;
    constexpr uint32_t kRs422 = 25856 + 28;
    const Case cases[] = {
        // The wiring and the terminating resistor belong to RS-422 only.
        {"both ports",
         [](Placer& p) {
             p.I32(kRs232c + 0, 1);
             // Placed as 1 along with the byte at +24, so that an RS-422 line printed for this
             // port by mistake would appear as an extra row.
             p.I32(kRs232c + 4, 1);
             p.I32(kRs232c + 8, 7);
             p.I32(kRs232c + 12, 1);
             p.I32(kRs232c + 16, 2);
             p.I32(kRs232c + 20, 1);
             p.U8(kRs232c + 24, 1);
             p.U8(kRs232c + 25, 31);
             p.I32(kRs422 + 0, 0);
             p.I32(kRs422 + 4, 1);
             p.I32(kRs422 + 8, 0);
             p.I32(kRs422 + 12, 0);
             p.I32(kRs422 + 16, 0);
             p.I32(kRs422 + 20, 5); // no caption
             p.U8(kRs422 + 24, 0);
             p.U8(kRs422 + 25, 255);
         },
         {Dash(0, 1263),
          Bracket(0, 1264), {1, {1423, 1378}}, {1, {1373, 1370}}, {1, {1374, 1382}}, {1, {1375, 1384}},
          {1, {1376, 1386}}, Number(1, 1405, 31),
          Bracket(0, 1265), {1, {1423, 1371}}, {1, {1372, 1380}}, {1, {1373, 1363}}, {1, {1374, 1381}},
          {1, {1375, 6}}, {1, {1376, 1772}}, {1, {1377, 1}}, Number(1, 1405, 255),
          Empty()}},
        {"RS-422 terminated",
         [](Placer& p) {
             // Only two fields of this port are placed. The others read as 0 and still print their
             // lines, such as caption 1371 for the mode and 0 for the number.
             p.I32(kRs232c + 8, 3);
             p.I32(kRs232c + 16, 1);
             // An unknown mode leaves only its own value empty; the port's remaining lines are
             // printed as usual.
             p.I32(kRs422 + 0, 2); // no caption
             p.I32(kRs422 + 4, 0);
             p.I32(kRs422 + 8, 4);
             p.I32(kRs422 + 12, 1);
             p.I32(kRs422 + 16, 1);
             p.I32(kRs422 + 20, 0);
             p.U8(kRs422 + 24, 1);
             p.U8(kRs422 + 25, 9);
         },
         {Dash(0, 1263),
          Bracket(0, 1264), {1, {1423, 1371}}, {1, {1373, 1366}}, {1, {1374, 1381}}, {1, {1375, 1383}},
          {1, {1376, 1385}}, Number(1, 1405, 0),
          Bracket(0, 1265), {1, {1423, 1772}}, {1, {1372, 1379}}, {1, {1373, 1367}}, {1, {1374, 1382}},
          {1, {1375, 1383}}, {1, {1376, 1385}}, {1, {1377, 2}}, Number(1, 1405, 9),
          Empty()}},
    };
    for (const Case& c : cases)
        ExpectSection(gStSerialDocWriter, c);
}

// The cases differ only in mode and DHCP byte, so any difference between their rows comes from
// those two. The other values stay fixed and must match the literals in EthernetRows and in the
// test below.
void PlaceEthernet(Placer& p, int32_t mode, uint8_t dhcp)
{
    p.I32(25956, mode);
    p.I32(25960, Ipv4(192, 168, 1, 20));
    p.I32(25964, Ipv4(255, 255, 255, 0));
    p.I32(25968, Ipv4(10, 0, 0, 1));
    p.I32(25972, Ipv4(1, 2, 3, 4));
    // The fifth port is printed in PLC mode only. Its value 65535 also shows that ports are read
    // as unsigned.
    const int ports[] = {2000, 2001, 2002, 2010, 65535};
    for (uint32_t i = 0; i < 5; ++i)
        p.I16(25976 + 2 * i, ports[i]);
    p.U8(25986, 7);
    p.U8(25987, dhcp);
    p.I32(25988, 1);
    p.I32(25992, 0);
}

// Builds the expected rows around the parts that vary: the caller passes the mode caption, the
// address rows in printed order, and whether the fifth port appears. The trailing Empty() is added
// here, so callers must not add their own.
std::vector<Row> EthernetRows(int modeLabel, std::vector<Row> ip, bool plcPort)
{
    std::vector<Row> rows{Dash(0, 1275), {1, {1423, modeLabel}}, Bracket(1, 1420)};
    rows.insert(rows.end(), ip.begin(), ip.end());
    for (const Row& r : {Bracket(1, 1421), Number(2, 1414, 2000), Number(2, 1415, 2001), Number(2, 1416, 2002),
                         Number(2, 1417, 2010)})
        rows.push_back(r);
    if (plcPort)
        rows.push_back(Number(2, 1418, 65535));
    for (const Row& r : {Bracket(1, 1422), Number(2, 1405, 7), Row{2, {1424, 3}}, Row{2, {1425, 4}}, Empty()})
        rows.push_back(r);
    return rows;
}

TEST(SystemDocEthernet, Sections)
{
    const Row fixedAddresses[] = {{2, {1409, 1}},
                                  {2, {1410, std::string("192.168.001.020")}},
                                  {2, {1411, std::string("255.255.255.000")}},
                                  {2, {1412, std::string("010.000.000.001")}}};
    // This row depends on the mode, not on DHCP: it stays in the PLC case with DHCP, where the
    // other three addresses disappear.
    const Row plcAddress{2, {1413, std::string("001.002.003.004")}};
    const Case cases[] = {
        // General mode: four ports, no PLC link address.
        {"general, fixed addresses", [](Placer& p) { PlaceEthernet(p, 0, 0); },
         EthernetRows(1371, {std::begin(fixedAddresses), std::end(fixedAddresses)}, false)},
        {"PLC, DHCP", [](Placer& p) { PlaceEthernet(p, 1, 1); },
         EthernetRows(1378, {Row{2, {1409, 2}}, plcAddress}, true)},
        {"PLC, fixed addresses", [](Placer& p) { PlaceEthernet(p, 1, 0); },
         EthernetRows(1378,
                      {fixedAddresses[0], fixedAddresses[1], fixedAddresses[2], fixedAddresses[3], plcAddress}, true)},
        // Any DHCP value but 0 acquires the address; a mode without a caption is no PLC mode.
        {"DHCP 2, unknown mode", [](Placer& p) { PlaceEthernet(p, 2, 2); },
         EthernetRows(1772, {Row{2, {1409, 2}}}, false)},
    };
    for (const Case& c : cases)
        ExpectSection(gStEthernetDocWriter, c);
}

// Each octet in three digits, from the most significant byte down.
TEST(SystemDocEthernet, AddressOctets)
{
    const struct {
        int64_t address;
        const char* text;
    } cases[] = {
        {Ipv4(255, 255, 255, 255), "255.255.255.255"},
        {Ipv4(0, 0, 0, 0), "000.000.000.000"},
        {Ipv4(128, 9, 99, 100), "128.009.099.100"},
    };
    for (const auto& c : cases) {
        for (const bool sensorOrder : {false, true}) {
            SCOPED_TRACE(c.text);
            // Only the address is placed. The DHCP byte stays 0, and that is what makes the writer
            // print the address line at all.
            const std::vector<uint8_t> image =
                SystemFile(sensorOrder, [&](Placer& p) { p.I32(25960, c.address); });
            const std::vector<document_test::Cells> rows =
                document_test::ReadCsv(document_test::WriterText(gStEthernetDocWriter, image, sensorOrder, 0));
            // Guards the index below. Being an ASSERT, it ends the test on failure instead of
            // reading past the rows.
            ASSERT_GT(rows.size(), 4u);
            // Row 4 follows the section heading, the mode, the address heading and the DHCP line.
            // Its two empty leading cells are the indent of depth 2.
            EXPECT_EQ(rows[4], (document_test::Cells{"", "", Label(1410), c.text}));
        }
    }
}

// The two link records are 24 bytes apart but differ inside: the number printed as 1405 is the
// byte at +13 in the serial record and at +8 in the Ethernet record.
constexpr uint32_t kSerialLink = 25912;
constexpr uint32_t kEthernetLink = 25936;

// The maker at +0 of each record selects the heading and the lines beneath it. The second address
// line, 1408, depends on the trigger setting at 25816, which belongs to the input/output section,
// so this writer reads outside its own records.
TEST(SystemDocPlcLink, Sections)
{
    const Case cases[] = {
        {"Mitsubishi serial, Yokogawa Ethernet, two triggers",
         [](Placer& p) {
             p.I32(25816, 1);
             p.I32(kSerialLink + 0, 1);
             p.I32(kSerialLink + 4, 1);
             p.I32(kSerialLink + 8, 1);
             p.U8(kSerialLink + 12, 9); // Yokogawa only
             p.U8(kSerialLink + 13, 3);
             p.I16(kSerialLink + 14, 30);
             p.I32(kSerialLink + 16, 9000);
             p.I32(kSerialLink + 20, 9100);
             p.I32(kEthernetLink + 0, 3);
             p.I32(kEthernetLink + 4, 1);
             p.U8(kEthernetLink + 8, 4);
             p.I16(kEthernetLink + 10, 4321); // the Ethernet link's wait time is not printed
             // Addresses are signed 32-bit values and -1 prints as it is, unlike the 16-bit wait
             // time, where 65535 stays 65535.
             p.I32(kEthernetLink + 12, -1);
             p.I32(kEthernetLink + 16, 123456);
         },
         {Dash(0, 1266),
          Bracket(1, 1268), {2, {1387, 1390}}, Bracket(2, 1272), Number(3, 1405, 3), {3, {1396, 1399}},
          {3, {1397, 1401}}, Number(3, 1407, 9000), Number(3, 1408, 9100), Number(3, 1788, 30, 1343),
          Bracket(1, 1267), {2, {1387, 1392}}, Bracket(2, 1274), {3, {1402, 1403}}, Number(3, 1405, 4),
          Number(3, 1407, -1), Number(3, 1408, 123456),
          Empty()}},
        {"Yokogawa serial, OMRON Ethernet, one trigger",
         [](Placer& p) {
             // With one trigger, the second addresses placed below, 200 and 400, must not be
             // printed.
             p.I32(25816, 0);
             p.I32(kSerialLink + 0, 3);
             p.I32(kSerialLink + 4, 1);
             p.U8(kSerialLink + 12, 12);
             p.U8(kSerialLink + 13, 1);
             p.I16(kSerialLink + 14, 65535);
             p.I32(kSerialLink + 16, 100);
             p.I32(kSerialLink + 20, 200);
             p.I32(kEthernetLink + 0, 2);
             p.I32(kEthernetLink + 4, 0);
             p.U8(kEthernetLink + 8, 2);
             p.I32(kEthernetLink + 12, 300);
             p.I32(kEthernetLink + 16, 400);
         },
         {Dash(0, 1266),
          Bracket(1, 1268), {2, {1387, 1392}}, Bracket(2, 1274), Number(3, 1405, 1), Number(3, 1406, 12),
          Number(3, 1407, 100), Number(3, 1788, 65535, 1343),
          Bracket(1, 1267), {2, {1387, 1391}}, Bracket(2, 1271), {3, {1402, 1404}}, Number(3, 1405, 2),
          Number(3, 1407, 300),
          Empty()}},
        // An unknown maker has an empty value and no heading; its lines follow all the same.
        // OMRON has neither the Mitsubishi lines nor the CPU number.
        {"unknown serial maker, Velmo Ethernet",
         [](Placer& p) {
             p.I32(kSerialLink + 0, 7);
             p.I32(kSerialLink + 4, 1);
             p.U8(kSerialLink + 12, 5);
             p.U8(kSerialLink + 13, 8);
             // Maker 0 is a real choice with caption 1431 and heading 1269, so a zeroed record
             // does not count as unknown.
             p.I32(kEthernetLink + 0, 0);
             p.I32(kEthernetLink + 4, 9);
         },
         {Dash(0, 1266),
          Bracket(1, 1268), {2, {1387, 1772}}, Number(3, 1405, 8), Number(3, 1407, 0), Number(3, 1788, 0, 1343),
          Bracket(1, 1267), {2, {1387, 1431}}, Bracket(2, 1269), {3, {1402, 1772}}, Number(3, 1405, 0),
          Number(3, 1407, 0),
          Empty()}},
        {"OMRON serial",
         [](Placer& p) {
             p.I32(kSerialLink + 0, 2);
             p.I32(kSerialLink + 4, 1);
             p.U8(kSerialLink + 12, 5);
             // An unknown Ethernet maker drops the depth 2 heading but keeps the depth 3 lines,
             // including 1402, whose unplaced choice reads as 0 and prints 1404.
             p.I32(kEthernetLink + 0, -1);
         },
         {Dash(0, 1266),
          Bracket(1, 1268), {2, {1387, 1391}}, Bracket(2, 1271), Number(3, 1405, 0), Number(3, 1407, 0),
          Number(3, 1788, 0, 1343),
          Bracket(1, 1267), {2, {1387, 1772}}, {3, {1402, 1404}}, Number(3, 1405, 0), Number(3, 1407, 0),
          Empty()}},
    };
    for (const Case& c : cases)
        ExpectSection(gStPlclinkDocWriter, c);
}

} // namespace
