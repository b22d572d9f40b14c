/*
 * Writes the start-up, password and process-error sections from a System record. Fixed row tables
 * print the lines that are always present, while the start-up writer reads three fields itself to
 * decide how far to go: run mode opens the object type choice, that choice opens the trigger rows,
 * and two-trigger mode adds the last one. Sections with optional or specially formed lines end
 * with an explicit line break; the error section ends with an empty row in its table.
 */
#include "dll/document/system_startup_doc_writer.h"

#include "dll/document/system_section_doc_writer.h"

namespace {

// ---- Startup ----
constexpr DocCaption kLogoCaptions[] = {{0, kLabelDisabled}, {1, 1431}, {2, 1432}}; // Velmo, Custom
constexpr DocCaption kLanguageCaptions[] = {{0, 1433}, {1, 1434}};                  // Japanese, English
constexpr DocCaption kKeySpeedCaptions[] = {{0, 1482}, {1, 1483}, {2, 1484}};       // Low, middle, high speed
constexpr DocCaption kWindowThemeCaptions[] = {{0, 1467}, {1, 1468}};               // Standard, Transparency
constexpr DocCaption kNtscLuminanceCaptions[] = {{0, 1469}, {1, 1470}, {2, 1471}, {3, 1472},
                                                 {4, 1473}, {5, 1474}, {6, 1475}, {7, 1476},
                                                 {8, 1477}, {9, 1478}, {10, 1479}}; // 69% ... 100%
constexpr DocCaption kSettingMenuCaptions[] = {{0, 1221}, {1, 1438}};   // Standard, Shortcut
constexpr DocCaption kCustomDisplayCaptions[] = {{0, 1439}, {1, 1440}}; // Semi custom, Full custom
constexpr DocCaption kWindowLineCaptions[] = {{0, 1442}, {1, 1443}};    // Small, Big
// The keys start at -1, so an entry's place is not its key: key 1 is the third entry. The field
// has to be read as signed for the first caption to be found.
constexpr DocCaption kBinaryColorCaptions[] = {{-1, 1890}, {0, kLabelDisabled}, {1, 30}, {2, 27}, {3, 23},
                                               {4, 25},    {5, 24},             {6, 28}, {7, 26}, {8, 29}};
constexpr DocCaption kStartupModeCaptions[] = {{0, 1435}, {1, 1436}};   // Settings, Run
constexpr DocCaption kDisplayTriggerCaptions[] = {{0, 218}, {1, 219}};  // Trigger1, Trigger2

// Used twice, as a row of kDisplayRows and as the test in Write, so the printed mode and the lines
// after it rest on the same field.
constexpr DocField kStartupMode = DocFieldAt(kSystemTable, "StStartup.Mode");
constexpr int64_t kRunMode = 1;
constexpr DocField kObjtypeSpecify = DocFieldAt(kSystemTable, "StStartup.ObjtypeSpecify");
// One element per trigger: element 0 for trigger 1, element 1 for trigger 2.
constexpr DocField kSpecifiedObjtype = DocFieldAt(kSystemTable, "StStartup.SpecifiedObjtype");

// The menu display comes before the NTSC luminance, the reverse of their order in the record.
constexpr DocRow kDisplayRows[] = {
    DocRow::Heading(0, HEADING_DASH, 1276),    // Startup settings
    DocRow::Heading(1, HEADING_BRACKET, 1426), // Display/Operation
    DocRow::Value(2, 1428, DocFieldAt(kSystemTable, "StStartup.Logo"), kLogoCaptions),
    DocRow::Value(2, 1429, DocFieldAt(kSystemTable, "StStartup.Language"), kLanguageCaptions),
    DocRow::Value(2, 1481, DocFieldAt(kSystemTable, "StStartup.KeySpeed"), kKeySpeedCaptions),
    DocRow::Value(2, 1465, DocFieldAt(kSystemTable, "StStartup.WindowTheme"), kWindowThemeCaptions),
    DocRow::Value(2, 1466, DocFieldAt(kSystemTable, "StStartup.NTSCLiminance"), kNtscLuminanceCaptions),
    DocRow::Value(2, 1480, DocFieldAt(kSystemTable, "StStartup.SettingMenu"), kSettingMenuCaptions),
    DocRow::Value(2, 1437, DocFieldAt(kSystemTable, "StStartup.CustomDisplay"), kCustomDisplayCaptions),
    DocRow::Value(2, 1886, DocFieldAt(kSystemTable, "StStartup.WindowLineSize"), kWindowLineCaptions),
    DocRow::Value(2, 1892, DocFieldAt(kSystemTable, "StStartup.BinaryColor"), kBinaryColorCaptions),
    DocRow::Heading(1, HEADING_BRACKET, 1427), // Startup
    DocRow::Value(2, 1430, kStartupMode, kStartupModeCaptions),
};
// Printed in run mode when the object type is specified, in addition to the choice line itself.
constexpr DocRow kSpecifiedRows[] = {
    DocRow::Value(2, 1446, DocFieldAt(kSystemTable, "StStartup.DisplayTrigger"), kDisplayTriggerCaptions),
    DocRow::Number(2, 1447, kSpecifiedObjtype.Element(0)), // Trigger1 object type
};
// Apart from kSpecifiedRows because it also needs the two-trigger mode.
constexpr DocRow kTrigger2ObjtypeRow = DocRow::Number(2, 1448, kSpecifiedObjtype.Element(1));

// ---- Password ----
constexpr DocField kPasswordState = DocFieldAt(kSystemTable, "StPassword.State");
// The same mask for every password, set or not.
constexpr char kPasswordMask[] = "*****";

// ---- Process error ----
constexpr DocCaption kErrorActionCaptions[] = {{0, 1454}, {1, 1455}}; // Manual restart, Auto restart
// The whole section is unconditional, so the table carries its heading and its closing empty row
// too.
constexpr DocRow kErrorRows[] = {
    DocRow::Heading(0, HEADING_DASH, 1278), // Error in the process settings
    DocRow::Value(1, 1453, DocFieldAt(kSystemTable, "StError.ErrorAction"), kErrorActionCaptions),
    DocRow::Value(1, 1456, DocFieldAt(kSystemTable, "StError.MeasurementError"), kSystemOffOnCaptions),
    DocRow::Empty(),
};

} // namespace

// Initialized as constants, so no start-up code has to run before these writers can be used.
constinit CStStartupDocWriter gStStartupDocWriter;
constinit CStPasswordDocWriter gStPasswordDocWriter;
constinit CStErrorDocWriter gStErrorDocWriter;

void CStStartupDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord system(data, size, swap);
    WriteDocRows(file, level, system, kDisplayRows);
    // In the settings mode the section stops after the mode line, whatever object types the record
    // holds.
    if (system.Int(kStartupMode) == kRunMode) {
        // One read serves both the printed choice and the test below it.
        const int64_t specify = system.Int(kObjtypeSpecify);
        // Specify object type
        WriteDocChoice(file, level + 2, 1445, kLabelOn, kLabelOff, static_cast<int32_t>(specify));
        // Exactly 1 is required. With 2, for example, the choice line is printed but no object
        // type follows.
        if (specify == 1) {
            WriteDocRows(file, level, system, kSpecifiedRows);
            // With one trigger, the second element is left out even if it holds a value.
            if (system.Int(kSystemTriggerMode) == kTwoTriggers)
                WriteDocRow(file, level, system, kTrigger2ObjtypeRow);
        }
    }
    // Not a row of kDisplayRows, since the optional lines must come before the break.
    WriteDocText(file, 0, "\n");
}

void CStPasswordDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord system(data, size, swap);
    WriteDocHeading(file, level, HEADING_DASH, 1277, -1); // Password entry
    // The state is the one field this section reads, so the password's characters are not touched.
    WriteDocChoice(file, level + 1, 1449, kLabelValid, kLabelInvalid,
                   static_cast<int32_t>(system.Int(kPasswordState))); // Password required
    // The text is a constant, so neither the length of a password nor its absence shows in the
    // document.
    WriteDocLine(file, level + 1, {GetLabelText(1450), kPasswordMask});
    WriteDocText(file, 0, "\n");
}

void CStErrorDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    // The temporary record lives until the call returns, which is long enough because the rows are
    // printed inside it.
    WriteDocRows(file, level, DocRecord(data, size, swap), kErrorRows);
}
