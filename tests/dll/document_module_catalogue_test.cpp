// The catalogue of result items that references to other modules name: a module table built
// at the layouts' offsets, each case looked up in PC order with swap 0 and, after the module
// table converter's own conversion, in the sensor's order with swap 1.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dll/document/doc_label_format.h"
#include "dll/document/module_catalogue.h"
#include "dll/tables/label_table.h"
#include "tests/dll/document_module_table_test_support.h"

namespace {

using namespace document_test;
using Copy = CatalogueCopy;
using Numbering = CatalogueNumbering;

using Table = ModuleTableImage;

// One reference into the catalogue and the code it must give. Element -1 asks for the entry that
// stands before the module's numbered list, "MD" where the module has one; elements from 0 index
// the list itself. An empty code means that no entry is found.
struct Lookup {
    // Module and element are 64-bit so that a case can go past the 32-bit range, as the element
    // numbers near 4 * 2^31 in the huge-count test do.
    int64_t module;
    int64_t element;
    Copy copy;
    Numbering numbering;
    std::string code;
};

// Each lookup gives its code from both byte orders.
void ExpectCodes(const Table& table, const std::vector<Lookup>& lookups)
{
    // Both images stay in named locals for the whole loop, because the views are built on raw
    // pointers into them. Sensor() returns a fresh vector, so taking data() from the temporary
    // would leave the view dangling.
    const std::vector<uint8_t> pc = table.Pc();
    const std::vector<uint8_t> sensor = table.Sensor();
    const ModuleTableView pcView(pc.data(), static_cast<uint32_t>(pc.size()), 0);
    const ModuleTableView sensorView(sensor.data(), static_cast<uint32_t>(sensor.size()), 1);
    for (const Lookup& l : lookups) {
        // The trace names the failing case, since every lookup of a test fails at the same two
        // source lines. The enumerations are cast to int to be printable.
        SCOPED_TRACE(testing::Message() << "module " << l.module << " element " << l.element << " copy "
                                        << static_cast<int>(l.copy) << " numbering " << static_cast<int>(l.numbering));
        // EXPECT rather than ASSERT, so one wrong code does not hide the results of the lookups
        // after it.
        EXPECT_EQ(CatalogueEntryCode(FindCatalogueEntry(pcView, l.module, l.element, l.copy, l.numbering)), l.code);
        EXPECT_EQ(CatalogueEntryCode(FindCatalogueEntry(sensorView, l.module, l.element, l.copy, l.numbering)),
                  l.code);
    }
}

// With single numbering an item takes one place in the list. With per-detection numbering an item
// that has detections takes count + 2 places: MAX, MIN, then one cell for each detection from 000.
// Items without detections, such as N, keep one place.
constexpr Numbering kSingle = Numbering::SingleValue;
constexpr Numbering kEach = Numbering::PerDetection;

// The same module type gives differently built lists depending on the hit count and the two model
// flags, so three modules with different settings are read side by side.
TEST(DocumentModuleCatalogue, GraySearchHitsAndModels)
{
    Table table;
    // With three hits each item takes 3 + 2 = 5 places after N at 0: X fills 1 to 5 and Y starts
    // at 6. Five items end at 1 + 5 * 5 - 1 = 25, which is SC002, and 26 is already past the list.
    table.Module(5, 3).I16(5, 1552, 3).I32(5, 428, 1);                     // three hits
    table.Module(6, 3).I16(6, 1552, 1).I32(6, 428, 0).I32(6, 712, 1);      // one hit, model 1 only
    // With both models on, the entries alternate between them: X0, X1 and so on. Six items for two
    // models fill 0 to 11, ending with DT1, and RA follows at 12.
    table.Module(7, 3).I16(7, 1552, 0).I32(7, 428, 1).I32(7, 712, 1);      // both models
    ExpectCodes(table, {
                           {5, -1, Copy::Numeric, kSingle, "MD"},
                           {5, 0, Copy::Numeric, kEach, "N"},
                           {5, 1, Copy::Numeric, kEach, "XMAX"},
                           {5, 2, Copy::Numeric, kEach, "XMIN"},
                           {5, 3, Copy::Numeric, kEach, "X000"},
                           {5, 5, Copy::Numeric, kEach, "X002"},
                           {5, 6, Copy::Numeric, kEach, "YMAX"},
                           {5, 25, Copy::Numeric, kEach, "SC002"},
                           {5, 26, Copy::Numeric, kEach, ""},
                           {5, 1, Copy::Numeric, kSingle, "X"},
                           {5, 2, Copy::Numeric, kSingle, "Y"},
                           {5, 5, Copy::Numeric, kSingle, "SC"},
                           {5, 6, Copy::Numeric, kSingle, ""},
                           {6, 0, Copy::Numeric, kSingle, "X1"},
                           {6, 1, Copy::Numeric, kSingle, "Y1"},
                           {6, 5, Copy::Numeric, kSingle, "DT1"},
                           {6, 6, Copy::Numeric, kSingle, ""}, // no RA with one model
                           {7, 0, Copy::Numeric, kSingle, "X0"},
                           {7, 1, Copy::Numeric, kSingle, "X1"},
                           {7, 11, Copy::Numeric, kSingle, "DT1"},
                           {7, 12, Copy::Numeric, kSingle, "RA"},
                       });
}

// Element numbers count only the items that are switched on, so a changed mask, mode or shape code
// moves every later item to another number.
TEST(DocumentModuleCatalogue, ListsChosenByBitsModesAndShapes)
{
    Table table;
    // Three entries come from two bits, N, DX and DY, so the number of set bits is not the length
    // of the list.
    table.Module(1, 6).I32(1, 428, 0x81).I16(1, 1360, 4);               // Blob: bits 0 and 7
    // TA takes one place even per detection. With a count of 2, AR then fills 1 to 4 (ARMAX,
    // ARMIN, AR000, AR001) and PEMAX lands on 5.
    table.Module(2, 6).I32(2, 428, 0x106).I16(2, 1360, 2);              // Blob: 1, 2 and 8
    // The arc gives each width item a second, angular entry after it: WW, WA, WD, WDA. Per
    // detection WW fills 0 to 3 and WA 4 to 7, so 7 is WA001.
    table.Module(3, 21).I32(3, 432, 0x6).I32(3, 436, 14).I16(3, 1168, 2); // Pitch on an arc
    // The count at 1168 stays zero from the blank image, so each item keeps just MAX and MIN: N at
    // 0, WW at 1 and 2, WDMAX at 3.
    table.Module(4, 21).I32(4, 432, 0x7).I32(4, 436, 1);                // Pitch on a rectangle
    table.Module(8, 23).I32(8, 428, 1).I32(8, 432, 14).I32(8, 1168, 1); // Shift, length mode, arc
    // Four items of 2 + 2 places each make 16, so the last cell, DT001, is element 15.
    table.Module(9, 23).I32(9, 428, 0).I32(9, 432, 1).I32(9, 1168, 2);  // Shift, point mode
    table.Module(10, 7).I32(10, 4, 1);                                  // Position, adjust theta
    table.Module(11, 11).I32(11, 4, 5);                                 // Geometry, two points
    table.Module(12, 11).I32(12, 4, 13);
    table.Module(13, 14).I32(13, 24, 1);                                // Lux correcting
    // A list can be empty while the module still answers element -1 with "MD", as this one does.
    table.Module(14, 14).I32(14, 24, 0);
    table.Module(15, 25).I32(15, 8, 4);                                 // Object, a circle
    // N is at 0, then XMAX, XMIN, X000 and X001 fill 1 to 4, which puts YMAX at 5.
    table.Module(16, 24).I16(16, 1292, 2);                              // Frame, two hits
    ExpectCodes(table, {
                           {1, 0, Copy::Numeric, kSingle, "N"},
                           {1, 1, Copy::Numeric, kSingle, "DX"},
                           {1, 2, Copy::Numeric, kSingle, "DY"},
                           {1, 2, Copy::Numeric, kEach, "DY"}, // never per detection
                           {2, 0, Copy::Numeric, kSingle, "TA"},
                           {2, 1, Copy::Numeric, kSingle, "AR"},
                           {2, 2, Copy::Numeric, kSingle, "PE"},
                           {2, 1, Copy::Numeric, kEach, "ARMAX"},
                           {2, 4, Copy::Numeric, kEach, "AR001"},
                           {2, 5, Copy::Numeric, kEach, "PEMAX"},
                           {3, 0, Copy::Numeric, kSingle, "WW"},
                           {3, 1, Copy::Numeric, kSingle, "WA"},
                           {3, 2, Copy::Numeric, kSingle, "WD"},
                           {3, 3, Copy::Numeric, kSingle, "WDA"},
                           {3, 4, Copy::Numeric, kSingle, ""},
                           {3, 7, Copy::Numeric, kEach, "WA001"},
                           {4, 0, Copy::Numeric, kSingle, "N"},
                           {4, 2, Copy::Numeric, kSingle, "WD"},
                           {4, 3, Copy::Numeric, kSingle, ""},
                           {4, 2, Copy::Numeric, kEach, "WWMIN"}, // no pitches: summaries only
                           {4, 3, Copy::Numeric, kEach, "WDMAX"},
                           {8, 0, Copy::Numeric, kSingle, "LEN"},
                           {8, 5, Copy::Numeric, kSingle, "SDS"},
                           {8, 7, Copy::Numeric, kSingle, "AG"},
                           {8, 8, Copy::Numeric, kSingle, "DT"},
                           {8, 9, Copy::Numeric, kSingle, ""},
                           {9, 0, Copy::Numeric, kSingle, "X"},
                           {9, 3, Copy::Numeric, kSingle, "DT"},
                           {9, 15, Copy::Numeric, kEach, "DT001"},
                           {10, 0, Copy::Numeric, kSingle, "AT"},
                           {10, 1, Copy::Numeric, kSingle, ""},
                           {11, 0, Copy::Numeric, kSingle, "X1"},
                           {11, 7, Copy::Numeric, kSingle, "DY2"},
                           {12, 1, Copy::Numeric, kSingle, "RA"},
                           {13, 0, Copy::Numeric, kSingle, "CL"},
                           {14, 0, Copy::Numeric, kSingle, ""},
                           {14, -1, Copy::Numeric, kSingle, "MD"},
                           {15, 2, Copy::Numeric, kSingle, "R"},
                           {16, 0, Copy::Numeric, kEach, "N"},
                           {16, 4, Copy::Numeric, kEach, "X001"},
                           {16, 5, Copy::Numeric, kEach, "YMAX"},
                       });
}

// These lists have names that do not depend on the numbering mode, so some cases ask with kEach
// and expect the plain form.
TEST(DocumentModuleCatalogue, InputsAndPoints)
{
    Table table;
    table.Module(0, 8);
    table.Module(1, 22).I8(1, 428, 3);
    // The count is a signed byte. Read as unsigned, -1 would become 255 points and element 0 would
    // give "000" instead of nothing.
    table.Module(2, 22).I8(2, 428, -1);
    ExpectCodes(table, {
                           {0, -1, Copy::Numeric, kSingle, "MD"},
                           {0, 0, Copy::Numeric, kSingle, "IN0"},
                           {0, 15, Copy::Numeric, kEach, "IN15"},
                           {1, 0, Copy::Numeric, kSingle, "000"},
                           {1, 2, Copy::Numeric, kEach, "002"},
                           {1, 3, Copy::Numeric, kSingle, ""},
                           {2, 0, Copy::Numeric, kSingle, ""},
                       });
}

// The copy argument chooses between variants of the catalogue that disagree for these types.
// Merging them would change what an element number names, or whether it names anything.
TEST(DocumentModuleCatalogue, CopiesDifferInJumpEdgeDefectAndShape)
{
    Table table;
    table.Module(0, 12);                                  // Jump
    table.Module(1, 4).I32(1, 436, 1).I32(1, 580, 0);     // Edge, model 0 only
    // With both models, Numeric element 1 is Y0, while CustomScreen element 1 is X1 because that
    // copy alternates the models. Five items for two models fill 0 to 9, so RA is element 10.
    table.Module(2, 4).I32(2, 436, 1).I32(2, 580, 3);     // Edge, both models
    // Ladder lists N at both 0 and 1, so a code does not identify an element uniquely. Numeric has
    // no numbered entries for this module.
    table.Module(3, 17).I32(3, 428, 0x3);                 // Defect
    table.Module(4, 20).I32(4, 428, 0x181);               // Shape
    table.Module(5, 5);                                   // Area
    ExpectCodes(table, {
                           {0, -1, Copy::Numeric, kSingle, "MD"},
                           {0, -1, Copy::JPOut, kSingle, ""},
                           {0, -1, Copy::Output, kEach, ""},
                           {1, 0, Copy::Numeric, kSingle, "X0"},
                           {1, 4, Copy::Numeric, kSingle, "DT0"},
                           {2, 1, Copy::Numeric, kSingle, "Y0"}, // the plain list ignores model 1
                           {1, 1, Copy::Ladder, kSingle, "Y0"},
                           {1, 5, Copy::Ladder, kSingle, ""},
                           {2, 1, Copy::CustomScreen, kSingle, "X1"},
                           {2, 10, Copy::Output, kEach, "RA"},
                           {5, -1, Copy::Output, kEach, ""},
                           {5, 0, Copy::Output, kEach, "AR"},
                           {3, 0, Copy::Numeric, kSingle, ""},
                           {3, 0, Copy::Ladder, kSingle, "N"},
                           {3, 1, Copy::Ladder, kSingle, "N"},
                           {3, 2, Copy::Ladder, kSingle, "AR"},
                           {3, -1, Copy::CustomScreen, kSingle, "MD"},
                           {4, 0, Copy::Ladder, kSingle, "N"},
                           {4, 1, Copy::Ladder, kSingle, "WS"},
                           {4, 4, Copy::Ladder, kSingle, "HL"},
                           {4, 1, Copy::CustomScreen, kSingle, ""},
                           {4, 0, Copy::CustomScreen, kEach, "N"},
                       });
}

// Module numbers outside the table, types without items and counts at their limits answer
// at once and read nothing outside the image.
TEST(DocumentModuleCatalogue, BadReferencesAndHugeCounts)
{
    Table table;
    // Each of the five slots gets the type code equal to its own number.
    for (int slot : {1, 2, 9, 13, 18})
        table.Module(slot, slot == 1 ? 1 : slot == 2 ? 2 : slot); // Capture, Trigger, POut, Wait, JPOut
    // Each item takes 2^31 + 1 places, so X000 is element 2, the last X cell is 2 + 2147483646 =
    // 2147483648 and YMAX follows. The offsets need 64-bit arithmetic, and a search that stepped
    // through the cells would take billions of steps.
    table.Module(20, 23).I32(20, 428, 0).I32(20, 1168, 2147483647); // Shift with 2^31-1 cells
    // A negative count is taken as no cells: XMAX, XMIN, then YMAX at 2. Used as it stands, -1 + 2
    // would give each item a single place and shift the list.
    table.Module(21, 23).I32(21, 428, 0).I32(21, 1168, -1);
    // Type codes 26 and -1 have no catalogue list, so even element -1 gives nothing.
    table.Module(22, 26);
    table.Module(23, -1);
    std::vector<Lookup> lookups = {
        {20, 2, Copy::Numeric, kEach, "X000"},
        {20, 2147483648LL, Copy::Numeric, kEach, "X2147483646"},
        {20, 2147483649LL, Copy::Numeric, kEach, "YMAX"},
        {20, 4 * (2147483647LL + 2) - 1, Copy::Numeric, kEach, "DT2147483646"},
        {20, 4 * (2147483647LL + 2), Copy::Numeric, kEach, ""},
        {21, 2, Copy::Numeric, kEach, "YMAX"},
        {22, -1, Copy::Numeric, kSingle, ""},
        {23, -1, Copy::Numeric, kSingle, ""},
    };
    // Both elements are asked because these types lack the "MD" entry as well as a numbered list.
    for (int slot : {1, 2, 9, 13, 18})
        for (int64_t element : {-1, 0})
            lookups.push_back({slot, element, Copy::Numeric, kSingle, ""});
    // The table has 128 slots, so -1 and 128 are the nearest numbers outside it. The 32-bit
    // extremes catch an offset computed before the range check.
    for (int64_t module : {-1LL, 128LL, 2147483647LL, -2147483648LL})
        lookups.push_back({module, -1, Copy::Numeric, kSingle, ""});
    ExpectCodes(table, lookups);

    // A table cut short reads as no module past its end.
    const std::vector<uint8_t> shortTable(kModuleCodesAt + 8, 0);
    // Eight bytes after the start of the codes hold two 4-byte type codes, those of modules 0 and
    // 1.
    const ModuleTableView view(shortTable.data(), static_cast<uint32_t>(shortTable.size()), 0);
    EXPECT_EQ(view.TypeOf(1), 0);
    EXPECT_EQ(view.TypeOf(2), -1);
    // Module 1 has a readable type code but its block lies past the end, so type and block need
    // separate bounds checks.
    EXPECT_EQ(view.BlockOf(1).Size(), 0u);
}

// Labels are made from label table texts and are worded differently from the codes of the same
// entries, so they are checked separately, here in PC order only.
TEST(DocumentModuleCatalogue, LabelForms)
{
    Table table;
    table.Module(0, 4).Module(1, 8).Module(2, 22).I8(2, 428, 8).Module(3, 6).I32(3, 428, 0x2).I16(3, 1360, 3);
    // Pc() returns a reference to the image inside the table, so the table must outlive the view
    // and must not be changed into another image meanwhile.
    const std::vector<uint8_t>& pc = table.Pc();
    const ModuleTableView view(pc.data(), static_cast<uint32_t>(pc.size()), 0);
    const auto label = [&](int64_t module, int64_t element, Numbering numbering = kSingle) {
        return CatalogueEntryLabel(FindCatalogueEntry(view, module, element, Copy::Numeric, numbering));
    };
    const std::string blank = " ";
    EXPECT_EQ(label(0, -1), GetLabelText(149));
    EXPECT_EQ(label(0, 2), GetLabelText(457) + blank + GetLabelText(1104));
    // The label says X5 where the code of the same entry is IN5.
    EXPECT_EQ(label(1, 5), GetLabelText(490) + blank + "X5");
    // The point number is not padded in the label, unlike the three-digit code.
    EXPECT_EQ(label(2, 7), GetLabelText(422) + blank + "7");
    EXPECT_EQ(label(3, 0, kEach), GetLabelText(431) + blank + GetLabelText(1651));
    EXPECT_EQ(label(3, 1, kEach), GetLabelText(431) + blank + GetLabelText(1652));
    // Elements 0 and 1 are the two summaries, so element 3 is the second cell and is numbered 1.
    EXPECT_EQ(label(3, 3, kEach), GetLabelText(431) + blank + FormatDocLabel(493, {1}));
    // A lookup that finds no entry gives an empty label, not a lone blank.
    EXPECT_EQ(label(3, 9), "");
}

} // namespace
