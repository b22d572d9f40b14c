/*
 * Turns three parts of a System record into document lines: the serial ports, the Ethernet
 * interface and the PLC link. Each Write wraps the raw bytes and the byte-order flag in a
 * DocRecord, prints a dash heading, then mixes fixed row tables with lines that depend on values
 * in the same record. Those values are the communication mode, DHCP, the PLC maker and the trigger
 * mode. Field positions are constants taken from kSystemTable, and the writers keep no state, so
 * the order of the calls alone sets the order of the lines.
 */
#include "dll/document/system_comm_doc_writer.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "dll/document/system_section_doc_writer.h"

namespace {

constexpr int kLabelCommunicationMode = 1423;
constexpr int kLabelTerminalNumber = 1405;
constexpr int kLabelManufacturer = 1387;
constexpr int kLabelMs = 1343;

// The serial ports and the Ethernet interface share their mode and its captions.
constexpr DocCaption kCommunicationModeCaptions[] = {{0, 1371}, {1, 1378}}; // General, PLC
// Has to match the key captioned PLC above, since the Ethernet writer compares the raw mode with
// it before adding the PLC address and the fifth port.
constexpr int64_t kPlcMode = 1;

// ---- Serial ports ----
constexpr DocCaption kSerialMethodCaptions[] = {{0, 1379}, {1, 1380}}; // 2-wire, 4-wire system
constexpr DocCaption kSerialBaudrateCaptions[] = {{0, 1363}, {1, 1364}, {2, 1365}, {3, 1366},
                                                  {4, 1367}, {5, 1368}, {6, 1369}, {7, 1370}}; // 2400bps ...
constexpr DocCaption kSerialDataCaptions[] = {{0, 1381}, {1, 1382}}; // 7 bits, 8 bits
constexpr DocCaption kSerialParityCaptions[] = {{0, kLabelDisabled}, {1, 1383}, {2, 1384}}; // Odd, Even
constexpr DocCaption kSerialStopCaptions[] = {{0, 1385}, {1, 1386}}; // 1 bit, 2 bits

// The fields of the first port; the second lies one record further on.
constexpr FieldRef kSerialPorts = FieldAt(kSystemTable, "StSerial");
// Runs in the compiler, so a key costs no lookup while a document is written. The result lies in
// the first port's record; using it unshifted for RS-422 would print the RS-232C value.
consteval DocField SerialField(std::string_view key)
{
    return DocFieldAt(kSystemTable, "StSerial", kStSerialTable, key);
}

// Each port number is both the index into kSerialHeadings and the count of records to skip, so the
// values must follow the order of the records.
constexpr int kRs232c = 0;
constexpr int kRs422 = 1;
constexpr int kSerialHeadings[] = {1264, 1265}; // RS-232C settings, RS-422 settings

constexpr DocRow kSerialModeRow = DocRow::Value(1, kLabelCommunicationMode, SerialField("SerialMode"),
                                                kCommunicationModeCaptions);
constexpr DocRow kSerialMethodRow = DocRow::Value(1, 1372, SerialField("SerialMethod"), kSerialMethodCaptions);
// Printed for both ports, between the wiring method and the termination line that RS-422 alone
// has.
constexpr DocRow kSerialFrameRows[] = {
    DocRow::Value(1, 1373, SerialField("SerialBaudrate"), kSerialBaudrateCaptions), // Baud rate
    DocRow::Value(1, 1374, SerialField("SerialData"), kSerialDataCaptions),         // Data length
    DocRow::Value(1, 1375, SerialField("SerialParity"), kSerialParityCaptions),     // Parity
    DocRow::Value(1, 1376, SerialField("SerialStop"), kSerialStopCaptions),         // Stop bit
};
// A bare field rather than a row, because it is printed as a choice between two labels and not
// through a caption table.
constexpr DocField kSerialTerminator = SerialField("Terminator");
constexpr DocRow kSerialStationRow = DocRow::Number(1, kLabelTerminalNumber, SerialField("Station"));

// Works on a copy, so the shared constant row stays at the first port. The label, captions and
// level are kept; a shift of 0 gives the same row back.
DocRow ShiftedRow(DocRow row, uint32_t bytes)
{
    row.field = row.field.Shifted(bytes);
    return row;
}

// ---- Ethernet ----
constexpr DocField kEthernetMode = DocFieldAt(kSystemTable, "StEthernet.SerialMode");
constexpr DocField kDhcp = DocFieldAt(kSystemTable, "StEthernet.DHCP");
constexpr int kLabelIpAutoAcquisition = 1409;

// Pairs a label with a field that holds four octets packed into 32 bits, which a plain number row
// would print as one integer.
struct AddressLine {
    int label;
    DocField field;
};
constexpr AddressLine kAddressLines[] = {
    {1410, DocFieldAt(kSystemTable, "StEthernet.IPAddress")},      // IP address
    {1411, DocFieldAt(kSystemTable, "StEthernet.SubnetMask")},     // Subnet mask
    {1412, DocFieldAt(kSystemTable, "StEthernet.DefaultGateway")}, // Default gateway
};
// Kept out of kAddressLines because it depends on the communication mode and not on DHCP.
constexpr AddressLine kPlcAddressLine = {1413, DocFieldAt(kSystemTable, "StEthernet.PLCIPAddress")};

// Element i of this array is printed with kPortLabels[i], so both must keep the same order.
constexpr DocField kPorts = DocFieldAt(kSystemTable, "StEthernet.Port");
constexpr int kPortLabels[] = {1414, 1415, 1416, 1417, 1418}; // transmission ... PLC link port
// Being the last index, it is also the number of ports before it: 4 ports (0 to 3) without PLC
// mode, 4 + 1 = 5 with it.
constexpr int kPlcLinkPort = 4;

// Printed in either mode. The closing empty row ends the Ethernet section, so its Write adds no
// line break of its own.
constexpr DocRow kEthernetOtherRows[] = {
    DocRow::Heading(1, HEADING_BRACKET, 1422), // Other
    DocRow::Number(2, kLabelTerminalNumber, DocFieldAt(kSystemTable, "StEthernet.Station")),
    DocRow::Value(2, 1424, DocFieldAt(kSystemTable, "StEthernet.ExternalControl"), kSystemOffOnCaptions),
    DocRow::Value(2, 1425, DocFieldAt(kSystemTable, "StEthernet.OperateExclusion"), kSystemOffOnCaptions),
    DocRow::Empty(),
};

// "192.168.001.020": the four octets from the most significant byte down.
void WriteAddressLine(CStdioFile* file, int level, const DocRecord& system, const AddressLine& line)
{
    // The cast keeps the low 32 bits, so an address with its top bit set shifts as an unsigned
    // value: 0xC0A80114 gives 192, 168, 1 and 20.
    const auto address = static_cast<uint32_t>(system.Int(line.field));
    // Four groups of three digits and three dots make 15 characters, plus the terminating null. No
    // octet exceeds 255, so the text always fits.
    char text[16];
    std::snprintf(text, sizeof text, "%03u.%03u.%03u.%03u", address >> 24, (address >> 16) & 0xFFu,
                  (address >> 8) & 0xFFu, address & 0xFFu);
    WriteDocLine(file, level, {GetLabelText(line.label), text});
}

// ---- PLC link ----
constexpr DocCaption kManufacturerCaptions[] = {{0, 1431}, {1, 1390}, {2, 1391}, {3, 1392}}; // Velmo ...
// The heading under the maker's line; a maker without one gets none.
constexpr DocCaption kMakerHeadings[] = {{0, 1269}, {1, 1272}, {2, 1271}, {3, 1274}};
// The two maker values that add rows to the serial link. They must agree with the keys in the two
// maker tables above.
constexpr int64_t kMitsubishi = 1;
constexpr int64_t kYokogawa = 3;
constexpr DocCaption kMitsubishiProcessCaptions[] = {{0, 1398}, {1, 1399}}; // Format 1, Format 4
constexpr DocCaption kMitsubishiCommandCaptions[] = {{0, 1400}, {1, 1401}}; // WW, QW
constexpr DocCaption kProtocolCaptions[] = {{0, 1404}, {1, 1403}};          // UDP/IP, TCP/IP

constexpr int kLabelTrigger1Address = 1407;
constexpr int kLabelTrigger2Address = 1408;

constexpr DocField kSerialMaker = DocFieldAt(kSystemTable, "StPlclink.PLCLinkSerial.Manufacturer");
// Level 3 sets the link's rows one step below the maker's heading, which WriteMaker prints at
// level + 2.
constexpr DocRow kSerialLinkStationRow =
    DocRow::Number(3, kLabelTerminalNumber, DocFieldAt(kSystemTable, "StPlclink.PLCLinkSerial.Station"));
constexpr DocRow kMitsubishiRows[] = {
    DocRow::Value(3, 1396, DocFieldAt(kSystemTable, "StPlclink.PLCLinkSerial.MitsubishiProcess"),
                  kMitsubishiProcessCaptions), // Control procedure
    DocRow::Value(3, 1397, DocFieldAt(kSystemTable, "StPlclink.PLCLinkSerial.MitsubishiCommand"),
                  kMitsubishiCommandCaptions), // Write command
};
constexpr DocRow kYokogawaRow =
    DocRow::Number(3, 1406, DocFieldAt(kSystemTable, "StPlclink.PLCLinkSerial.YokogawaCPU")); // CPU number
// Trigger 1 first, trigger 2 second: WriteLinkAddresses takes exactly two rows and treats the
// second as optional.
constexpr DocRow kSerialLinkAddressRows[] = {
    DocRow::Number(3, kLabelTrigger1Address, DocFieldAt(kSystemTable, "StPlclink.PLCLinkSerial.Address")),
    DocRow::Number(3, kLabelTrigger2Address, DocFieldAt(kSystemTable, "StPlclink.PLCLinkSerial.AddressTrigger2")),
};
// Separate from the address rows because it has to follow them whether or not the second address
// is printed.
constexpr DocRow kSerialLinkWaitRow = DocRow::Number(
    3, 1788, DocFieldAt(kSystemTable, "StPlclink.PLCLinkSerial.WaitTime"), kLabelMs); // Wait between communications

constexpr DocField kEthernetMaker = DocFieldAt(kSystemTable, "StPlclink.PLCLinkEthernet.Manufacturer");
// These rows do not depend on the maker, so one table serves them all, unlike the serial link.
constexpr DocRow kEthernetLinkRows[] = {
    DocRow::Value(3, 1402, DocFieldAt(kSystemTable, "StPlclink.PLCLinkEthernet.Protocol"), kProtocolCaptions),
    DocRow::Number(3, kLabelTerminalNumber, DocFieldAt(kSystemTable, "StPlclink.PLCLinkEthernet.Station")),
};
constexpr DocRow kEthernetLinkAddressRows[] = {
    DocRow::Number(3, kLabelTrigger1Address, DocFieldAt(kSystemTable, "StPlclink.PLCLinkEthernet.Address")),
    DocRow::Number(3, kLabelTrigger2Address, DocFieldAt(kSystemTable, "StPlclink.PLCLinkEthernet.AddressTrigger2")),
};

// The maker's line and, for a known maker, its heading; gives the maker.
int64_t WriteMaker(CStdioFile* file, int level, const DocRecord& system, const DocField& maker)
{
    // Read once and handed back, so that the caller can pick the maker's rows from the same value.
    const int64_t value = system.Int(maker);
    WriteDocValue(file, level + 2, kLabelManufacturer, DocCaptionOf(kManufacturerCaptions, value));
    const int heading = DocCaptionOf(kMakerHeadings, value);
    // Both tables cover 0 to 3. A value such as 4 still gets its manufacturer line, but no heading
    // under it.
    if (heading != kLabelNoCaption)
        WriteDocHeading(file, level + 2, HEADING_BRACKET, heading, -1);
    return value;
}

// The trigger-1 address, and the trigger-2 address when the sensor runs two triggers.
void WriteLinkAddresses(CStdioFile* file, int level, const DocRecord& system, const DocRow (&rows)[2])
{
    WriteDocRow(file, level, system, rows[0]);
    // The trigger mode comes from the I/O settings of the same record, not from the link, so both
    // links show or hide their second address together.
    if (system.Int(kSystemTriggerMode) == kTwoTriggers)
        WriteDocRow(file, level, system, rows[1]);
}

} // namespace

// Constant initialization means the writers are ready before any dynamic initializer runs, so code
// in other source files can refer to them during start-up.
constinit CStSerialDocWriter gStSerialDocWriter;
constinit CStEthernetDocWriter gStEthernetDocWriter;
constinit CStPlclinkDocWriter gStPlclinkDocWriter;

void CStSerialDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord system(data, size, swap);
    WriteDocHeading(file, level, HEADING_DASH, 1263, -1); // Serial settings
    for (const int port : {kRs232c, kRs422}) {
        // 0 for RS-232C and the length of one port record for RS-422.
        const uint32_t shift = FieldStride(*kSerialPorts.row) * static_cast<uint32_t>(port);
        // Rows of a port go through this helper, which applies the port's shift. A direct
        // WriteDocRow call would print the first port's value under the second heading.
        const auto write = [&](const DocRow& row) { WriteDocRow(file, level, system, ShiftedRow(row, shift)); };
        WriteDocHeading(file, level, HEADING_BRACKET, kSerialHeadings[port], -1);
        write(kSerialModeRow);
        // Both records share one layout, so the first port has this field too, but its value is
        // left out of the document.
        if (port == kRs422)
            write(kSerialMethodRow);
        for (const DocRow& row : kSerialFrameRows)
            write(row);
        // This line bypasses the helper and therefore has to shift its field itself.
        if (port == kRs422) // Termination resistance
            WriteDocChoice(file, level + 1, 1377, kLabelValid, kLabelInvalid,
                           static_cast<int32_t>(system.Int(kSerialTerminator.Shifted(shift))));
        write(kSerialStationRow);
    }
    // One break after both ports, not one after each.
    WriteDocText(file, 0, "\n");
}

void CStEthernetDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord system(data, size, swap);
    WriteDocHeading(file, level, HEADING_DASH, 1275, -1); // Ethernet settings
    // Kept for the whole method: it gives the caption here and later decides on the PLC address
    // and the number of ports.
    const int64_t mode = system.Int(kEthernetMode);
    WriteDocValue(file, level + 1, kLabelCommunicationMode, DocCaptionOf(kCommunicationModeCaptions, mode));

    WriteDocHeading(file, level + 1, HEADING_BRACKET, 1420, -1); // IP
    // Any nonzero value counts as DHCP on. The stored addresses are then skipped, even if the
    // record still holds some.
    if (system.Int(kDhcp) != 0) {
        WriteDocValue(file, level + 2, kLabelIpAutoAcquisition, kLabelValid);
    } else {
        WriteDocValue(file, level + 2, kLabelIpAutoAcquisition, kLabelInvalid);
        for (const AddressLine& line : kAddressLines)
            WriteAddressLine(file, level + 2, system, line);
    }
    // Outside the DHCP branch on purpose: in PLC mode this address is printed with DHCP on as
    // well.
    if (mode == kPlcMode)
        WriteAddressLine(file, level + 2, system, kPlcAddressLine);

    WriteDocHeading(file, level + 1, HEADING_BRACKET, 1421, -1); // Port
    const int ports = mode == kPlcMode ? kPlcLinkPort + 1 : kPlcLinkPort;
    // The bound never passes 5, the length of kPortLabels; a sixth port would need a label there
    // first.
    for (int i = 0; i < ports; ++i)
        WriteDocNumber(file, level + 2, kPortLabels[i], static_cast<int32_t>(system.Int(kPorts.Element(i))), kNoLabel);

    WriteDocRows(file, level, system, kEthernetOtherRows);
}

void CStPlclinkDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord system(data, size, swap);
    WriteDocHeading(file, level, HEADING_DASH, 1266, -1); // PLC link settings

    WriteDocHeading(file, level + 1, HEADING_BRACKET, 1268, -1); // Serial
    // WriteMaker prints its lines before the station row and returns the value tested below.
    const int64_t maker = WriteMaker(file, level, system, kSerialMaker);
    WriteDocRow(file, level, system, kSerialLinkStationRow);
    // Makers 0 and 2, like unlisted values, add nothing here and go straight on to the addresses.
    if (maker == kMitsubishi)
        WriteDocRows(file, level, system, kMitsubishiRows);
    else if (maker == kYokogawa)
        WriteDocRow(file, level, system, kYokogawaRow);
    WriteLinkAddresses(file, level, system, kSerialLinkAddressRows);
    WriteDocRow(file, level, system, kSerialLinkWaitRow);

    // The Ethernet link's wait time is not part of the document.
    WriteDocHeading(file, level + 1, HEADING_BRACKET, 1267, -1); // Ethernet
    // The returned maker is not needed, as the rows that follow are the same for each one.
    WriteMaker(file, level, system, kEthernetMaker);
    WriteDocRows(file, level, system, kEthernetLinkRows);
    WriteLinkAddresses(file, level, system, kEthernetLinkAddressRows);

    WriteDocText(file, 0, "\n");
}
