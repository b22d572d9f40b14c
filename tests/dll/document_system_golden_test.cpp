// The system part of a whole setting document: system files built in the test, one in each
// byte order with the same settings, documented through OutPutCSV, read back cell by cell.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dll/exports/exports.h"
#include "platform/files.h"
#include "tests/dll/document_system_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace document_system_test;

// One setting of every system section, each at its offset in the file.
void PlaceSettings(Placer& p)
{
    // Cameras: four, models 0 to 3, capture modes alternating.
    p.I32(20, 1);
    for (uint32_t k = 0; k < 4; ++k) {
        p.I32(24 + 4 * k, k);
        p.I32(40 + 4 * k, (k + 1) % 2);
    }
    // Input/output: two triggers, pipelined, command input on.
    p.I32(25816, 1);
    p.U8(25820, 1);
    p.U8(25824, 1);
    p.I32(25828, 0);
    p.I32(25832, 0);
    p.I16(25836, 2);
    p.I16(25838, 2);
    p.I16(25840, 5);
    p.I32(25844, 0);
    p.I16(25848, 100);
    p.I32(25852, 1);
    // Serial ports.
    const int32_t ports[2][6] = {{0, 0, 6, 1, 2, 0}, {1, 1, 2, 0, 1, 1}};
    for (uint32_t port = 0; port < 2; ++port) {
        for (uint32_t n = 0; n < 6; ++n)
            p.I32(25856 + 28 * port + 4 * n, ports[port][n]);
        p.U8(25856 + 28 * port + 24, 1);
        p.U8(25856 + 28 * port + 25, 1 + port);
    }
    // PLC link: Mitsubishi over the serial port, OMRON over Ethernet.
    p.I32(25912, 1);
    p.I32(25916, 0);
    p.I32(25920, 1);
    p.U8(25925, 5);
    p.I16(25926, 30);
    p.I32(25928, 9000);
    p.I32(25932, 9500);
    p.I32(25936, 2);
    p.I32(25940, 1);
    p.U8(25944, 6);
    p.I32(25948, 100);
    p.I32(25952, 200);
    // Ethernet in PLC mode with fixed addresses.
    p.I32(25956, 1);
    p.I32(25960, Ipv4(192, 168, 1, 20));
    p.I32(25964, Ipv4(255, 255, 255, 0));
    p.I32(25968, Ipv4(192, 168, 1, 1));
    p.I32(25972, Ipv4(192, 168, 1, 21));
    const int portNumbers[] = {2000, 2001, 2002, 2010, 5000};
    for (uint32_t i = 0; i < 5; ++i)
        p.I16(25976 + 2 * i, portNumbers[i]);
    p.U8(25986, 3);
    p.I32(25988, 1);
    p.I32(25992, 1);
    // Startup in run mode with the object types of both triggers.
    const int32_t startup[] = {1, 0, 1, 1, 5, 0, 1, 1, 1, 3};
    for (uint32_t n = 0; n < 10; ++n)
        p.I32(25996 + 4 * n, startup[n]);
    p.U8(26036, 1);
    p.I32(26040, 1);
    p.I16(26044, 7);
    p.I16(26046, 9);
    // Password, process error, image memory, reference image.
    p.U8(26052, 1);
    p.Chars(26053, "1234");
    p.I32(26060, 0);
    p.I32(26064, 1);
    p.I32(26068, 2);
    p.I32(26072, 1);
    PutFloat(p, 26076, 0.25f);
    // Two named variables.
    p.Chars(27168, "Speed");
    p.U8(27184, 2);
    p.I32(27188, 1500);
    p.Chars(27192, "a,b");
    p.I32(27212, -1);
}

std::vector<uint8_t> SettingsFile(bool sensorOrder)
{
    return SystemFile(sensorOrder, PlaceSettings);
}

std::vector<Row> SystemPart()
{
    std::vector<Row> rows{
        Row{0, {"<<" + Label(774) + ">>"}},
        // Cameras
        Dash(0, 1251), {1, {1305, 1313}},
        CameraHeading(1, 1), {2, {1299, 1306}}, {2, {1304, 1311}},
        CameraHeading(1, 2), {2, {1299, 1307}}, {2, {1304, 1310}},
        CameraHeading(1, 3), {2, {1299, 1308}}, {2, {1304, 1311}},
        CameraHeading(1, 4), {2, {1299, 1309}}, {2, {1304, 1310}},
        Empty(),
        // Input/output
        Dash(0, 1255), Bracket(0, 1256), {1, {1327, 1330}}, {1, {1328, 2}},
        Bracket(0, 1259), {1, {1337, 3}},
        Bracket(0, 1260), {1, {1338, 1346}}, {1, {1339, 1352}}, Number(1, 1340, 2, 1343), Number(1, 1341, 2, 1343),
        Number(1, 1342, 5, 1343),
        Bracket(0, 1262), {1, {74, 1359}}, Number(1, 1357, 100, 1345), {1, {1358, 1362}},
        Empty(),
        // Serial ports
        Dash(0, 1263),
        Bracket(0, 1264), {1, {1423, 1371}}, {1, {1373, 1369}}, {1, {1374, 1382}}, {1, {1375, 1384}},
        {1, {1376, 1385}}, Number(1, 1405, 1),
        Bracket(0, 1265), {1, {1423, 1378}}, {1, {1372, 1380}}, {1, {1373, 1365}}, {1, {1374, 1381}},
        {1, {1375, 1383}}, {1, {1376, 1386}}, {1, {1377, 2}}, Number(1, 1405, 2),
        Empty(),
        // Ethernet
        Dash(0, 1275), {1, {1423, 1378}},
        Bracket(1, 1420), {2, {1409, 1}}, {2, {1410, std::string("192.168.001.020")}},
        {2, {1411, std::string("255.255.255.000")}}, {2, {1412, std::string("192.168.001.001")}},
        {2, {1413, std::string("192.168.001.021")}},
        Bracket(1, 1421), Number(2, 1414, 2000), Number(2, 1415, 2001), Number(2, 1416, 2002), Number(2, 1417, 2010),
        Number(2, 1418, 5000),
        Bracket(1, 1422), Number(2, 1405, 3), {2, {1424, 3}}, {2, {1425, 3}},
        Empty(),
        // PLC link
        Dash(0, 1266),
        Bracket(1, 1268), {2, {1387, 1390}}, Bracket(2, 1272), Number(3, 1405, 5), {3, {1396, 1398}},
        {3, {1397, 1401}}, Number(3, 1407, 9000), Number(3, 1408, 9500), Number(3, 1788, 30, 1343),
        Bracket(1, 1267), {2, {1387, 1391}}, Bracket(2, 1271), {3, {1402, 1403}}, Number(3, 1405, 6),
        Number(3, 1407, 100), Number(3, 1408, 200),
        Empty(),
        // Startup
        Dash(0, 1276), Bracket(1, 1426), {2, {1428, 1431}}, {2, {1429, 1433}}, {2, {1481, 1483}},
        {2, {1465, 1467}}, {2, {1466, 1474}}, {2, {1480, 1438}}, {2, {1437, 1440}}, {2, {1886, 1443}},
        {2, {1892, 23}},
        Bracket(1, 1427), {2, {1430, 1436}}, {2, {1445, 3}}, {2, {1446, 219}}, Number(2, 1447, 7),
        Number(2, 1448, 9),
        Empty(),
        // Password, process error, image memory
        Dash(0, 1277), {1, {1449, 2}}, {1, {1450, std::string("*****")}}, Empty(),
        Dash(0, 1278), {1, {1453, 1454}}, {1, {1456, 3}}, Empty(),
        Dash(0, 168), {1, {169, 48}}, Empty(),
        // Reference image, straight on into the variables
        Dash(0, 1280), {1, {1491, 1493}}, Number(1, 1494, 25),
        Dash(0, 1906),
    };
    for (int v = 0; v < 32; ++v) {
        const std::string name = v == 0 ? "Speed" : v == 1 ? "a,b" : "";
        rows.push_back(Number(1, 1908, v));
        rows.push_back(Row{1, {1909, name}});
        rows.push_back(Number(1, 1910, v == 0 ? 2 : 0));
        rows.push_back(Number(1, 1911, v == 0 ? 1500 : v == 1 ? -1 : 0));
    }
    return rows;
}

class SystemDocument : public ::testing::Test {
protected:
    std::string Put(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = folder_.Path() + name;
        EXPECT_TRUE(WriteWholeFile(path, document_test::AsString(bytes)));
        return path;
    }
    std::string Document(DWORD mask, const std::string& numbers)
    {
        const std::string csv = out_.Path() + "doc.csv";
        OutPutCSV(csv, mask, numbers, &typ_, &sys_);
        std::string text;
        EXPECT_TRUE(ReadWholeFile(csv, text));
        return text;
    }

    TempFolder folder_;
    TempFolder out_;
    CStringList sys_;
    CStringList typ_;
};

// Both files hold the same settings, so the system part comes twice, alike.
TEST_F(SystemDocument, BothByteOrdersGiveTheSamePart)
{
    sys_.push_back(Put("system.sys", SettingsFile(true)));
    sys_.push_back(Put("pc.sys", SettingsFile(false)));
    const std::string text = Document(DOC_SYSTEM, "");
    std::vector<Row> expected = SystemPart();
    const std::vector<Row> once = expected;
    expected.insert(expected.end(), once.begin(), once.end());
    document_test::ExpectRows(document_test::ReadCsv(text), expected);

    // The lines as the file holds them: code page 932 and CR LF; the name with a comma quoted.
    EXPECT_EQ(text.rfind("<<\x83\x56\x83\x58\x83\x65\x83\x80\x90\xdd\x92\xe8>>\r\n---", 0), 0u); // <<システム設定>>
    EXPECT_NE(text.find(",\x96\xbc\x8f\xcc,\"a,b\"\r\n"), std::string::npos); // ,名称,"a,b"
    EXPECT_EQ(text.find("1234"), std::string::npos);
}

// Without the system bit no system line is written, though the files are read.
TEST_F(SystemDocument, OnlyWithTheSystemBit)
{
    sys_.push_back(Put("system.sys", SettingsFile(true)));
    const std::string text = Document(0x7FF & ~DOC_SYSTEM, "");
    EXPECT_EQ(text, "");
}

} // namespace
