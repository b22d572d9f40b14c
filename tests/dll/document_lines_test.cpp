// The setting document's line writers, the quoting of cells, the label formatter and the
// field reader: exact line texts from label ids, the cells a CSV reader gets back, and
// values read alike from both byte orders without touching the record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "dll/document/doc_field.h"
#include "dll/document/doc_label_format.h"
#include "dll/document/doc_lines.h"
#include "dll/document/doc_rows.h"
#include "dll/engine/byte_order.h"
#include "dll/objtype/module_table.h"
#include "dll/objtype/object_inf.h"
#include "dll/system/system_conv.h"
#include "dll/tables/label_table.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace {

std::string L(int id)
{
    return GetLabelText(id);
}

// The text is collected in memory, where a line ends with a bare line feed. The carriage returns
// appear only when a file is written to disk, which has its own test below.
template <class Write>
std::string Written(Write write)
{
    CStdioFile file;
    file.OpenMemoryWrite();
    write(&file);
    return file.MemoryText();
}

// ---- Line writers ---------------------------------------------------------------------

TEST(DocumentLines, EachWriterPrintsItsLineFormat)
{
    // The level is the number of commas ahead of the first cell, and a negative level counts as 0.
    // A heading number of -1 means no number, whereas 0 is printed. A unit label outside the table
    // is treated like kNoLabel, so the number still appears.
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; a case that
        // needs a local variable would not compile with this type.
        std::string (*write)();
        std::string expected;
    } cases[] = {
        {"level 0: no comma", [] { return Written([](CStdioFile* f) { WriteDocHeading(f, 0, HEADING_ANGLE, 774, -1); }); },
         "<<" + L(774) + ">>\n"},
        {"level 3: three commas", [] { return Written([](CStdioFile* f) { WriteDocValue(f, 3, 943, 2); }); },
         ",,," + L(943) + "," + L(2) + "\n"},
        {"negative level: no comma", [] { return Written([](CStdioFile* f) { WriteDocValue(f, -2, 943, 1); }); },
         L(943) + "," + L(1) + "\n"},
        {"dash heading without number", [] { return Written([](CStdioFile* f) { WriteDocHeading(f, 1, HEADING_DASH, 66, -1); }); },
         ",---" + L(66) + "---\n"},
        {"bracket heading, number right behind",
         [] { return Written([](CStdioFile* f) { WriteDocHeading(f, 2, HEADING_BRACKET, 1251, 2); }); },
         ",,[" + L(1251) + "2]\n"},
        {"number 0 shows", [] { return Written([](CStdioFile* f) { WriteDocHeading(f, 0, HEADING_PLAIN, 66, 0); }); },
         L(66) + "0\n"},
        {"unknown kind prints plain", [] { return Written([](CStdioFile* f) { WriteDocHeading(f, 1, 7, 66, -1); }); },
         "," + L(66) + "\n"},
        {"formatted heading fills the label",
         [] { return Written([](CStdioFile* f) { WriteDocFormattedHeading(f, 2, HEADING_BRACKET, 494, 3); }); },
         ",,[" + FormatDocText(L(494), {3}) + "]\n"},
        {"formatted heading without conversion hides the number",
         [] { return Written([](CStdioFile* f) { WriteDocFormattedHeading(f, 1, HEADING_DASH, 67, 9); }); },
         ",---" + L(67) + "---\n"},
        {"number without unit", [] { return Written([](CStdioFile* f) { WriteDocNumber(f, 1, 937, -25, kNoLabel); }); },
         "," + L(937) + ",-25\n"},
        {"unit past the table is no unit", [] { return Written([](CStdioFile* f) { WriteDocNumber(f, 1, 937, 7, 5000); }); },
         "," + L(937) + ",7\n"},
        {"unit right behind the digits", [] { return Written([](CStdioFile* f) { WriteDocNumber(f, 1, 937, 500, 1343); }); },
         "," + L(937) + ",500ms\n"},
        {"real with fifteen decimals", [] { return Written([](CStdioFile* f) { WriteDocReal(f, 1, 937, 0.5, kNoLabel); }); },
         "," + L(937) + ",0.500000000000000\n"},
        {"real with unit", [] { return Written([](CStdioFile* f) { WriteDocReal(f, 0, 937, -2.25, 942); }); },
         L(937) + ",-2.250000000000000" + L(942) + "\n"},
        {"choice flag 1", [] { return Written([](CStdioFile* f) { WriteDocChoice(f, 1, 943, 2, 1, 1); }); },
         "," + L(943) + "," + L(2) + "\n"},
        {"choice flag 2 takes the second", [] { return Written([](CStdioFile* f) { WriteDocChoice(f, 1, 943, 2, 1, 2); }); },
         "," + L(943) + "," + L(1) + "\n"},
        {"empty caption keeps the comma", [] { return Written([](CStdioFile* f) { WriteDocValue(f, 1, 943, 1772); }); },
         "," + L(943) + ",\n"},
        {"text as given", [] { return Written([](CStdioFile* f) { WriteDocText(f, 2, "\n"); }); }, ",,\n"},
        {"empty line", [] { return Written([](CStdioFile* f) { WriteDocLine(f, 0, {}); }); }, "\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.write(), c.expected) << c.name;
}

// A cell is put in quotes only if it holds a comma, a quote or a line break, and quotes inside it
// are doubled. A single quote character therefore becomes four: two for itself and two around it.
// Leading and trailing spaces alone don't cause quoting.
TEST(DocumentLines, CellsWithSeparatorsQuotesOrLineBreaksAreQuoted)
{
    const struct {
        std::string cell, expected;
    } cases[] = {
        {"CAP1", "CAP1"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"\x83\x5c\x95\x5c", "\x83\x5c\x95\x5c"}, // code page 932 with 0x5C trail bytes stays
        {" lead and trail ", " lead and trail "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteDocCell(c.cell), c.expected) << c.cell;
        // The same cell is written between two plain ones, which checks that a whole line applies
        // the quoting to each cell by itself and leaves the separating commas outside the quotes.
        EXPECT_EQ(Written([&](CStdioFile* f) { WriteDocLine(f, 1, {"name", c.cell, "x"}); }),
                  ",name," + c.expected + ",x\n");
    }
}

TEST(DocumentLines, LinesReachTheDiskWithCrLf)
{
    TempFolder folder;
    // The inner block ends the file's life before the path is read again, and the checked Close
    // makes sure the buffered lines have reached the disk.
    const std::string path = folder.Path() + "doc.csv";
    {
        CStdioFile file;
        ASSERT_TRUE(file.Open(path, CStdioFile::modeWrite));
        WriteDocNumber(&file, 1, 937, 12, kNoLabel);
        WriteDocLine(&file, 0, {});
        // A line break inside a quoted cell is translated as well, so the file holds CR LF there
        // and not only at the ends of lines.
        WriteDocLine(&file, 0, {"a\nb"});
        ASSERT_TRUE(file.Close());
    }
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "," + L(937) + ",12\r\n\r\n\"a\r\nb\"\r\n");
}

// ---- Label formatter ------------------------------------------------------------------

TEST(DocumentLabelFormat, FillsOnlyTheConversionsPassed)
{
    // Conversions take the arguments from left to right. One with no argument left, an argument of
    // the wrong kind or too large a width stays in the text as written, so a bad label shows up in
    // the document instead of reading a missing argument. The width counts the minus sign: -5 in
    // "%03d" is "-05".
    const struct {
        const char* name;
        std::string format;
        std::vector<DocFormatArg> args;
        std::string expected;
    } cases[] = {
        {"integer", "Camera%d", {3}, "Camera3"},
        {"zero-padded and text", "M%03d(%s)", {5, "CAP1"}, "M005(CAP1)"},
        {"negative padded", "M%03d", {-5}, "M-05"},
        {"width on a text", "[%4s]", {"ab"}, "[  ab]"},
        {"no argument left", "scale%d%s", {2}, "scale2%s"},
        {"wrong kind stays", "Camera%d", {"x"}, "Camera%d"},
        {"extra arguments ignored", "Page", {1, "x"}, "Page"},
        {"percent sign", "100%%", {}, "100%"},
        {"lone percent", "100%", {}, "100%"},
        {"no conversion letter", "(%)", {1}, "(%)"},
        {"width too wide stays", "%9999d", {1}, "%9999d"},
        {"a text holding a conversion is not formatted again", "%s", {"%d%s"}, "%d%s"},
        {"64-bit value", "%d", {int64_t{-3000000000}}, "-3000000000"},
    };
    // The span only refers to the case's vector, which outlives the call. It lets each case bring
    // its own number of arguments, including none.
    for (const auto& c : cases)
        EXPECT_EQ(FormatDocText(c.format, std::span<const DocFormatArg>(c.args)), c.expected) << c.name;
}

// The C library serves as the reference, so no expected strings are kept by hand. The values
// include both ends of the 64-bit range, where negating the smallest number would overflow.
TEST(DocumentLabelFormat, ZeroPaddedNumbersPrintAsPrintfDoes)
{
    const int64_t values[] = {0,   5,     -5,    42,         -42,        999, -999, 1000, 123456789, -123456789,
                              INT64_MAX, INT64_MIN, int64_t{-3000000000}};
    for (const char* spec : {"%01d", "%02d", "%03d", "%002d", "%0000i", "%05i", "%020d", "%063d"})
        for (const int64_t v : values) {
            std::string format(spec);
            // The length modifier goes ahead of the conversion letter, turning "%03d" into
            // "%03lld". Without it snprintf would read a 64-bit argument as an int.
            format.insert(format.size() - 1, "ll");
            // The widest format asks for 63 characters, so the buffer holds every result together
            // with its terminator.
            char expected[128];
            const int n = std::snprintf(expected, sizeof expected, format.c_str(), static_cast<long long>(v));
            ASSERT_GT(n, 0);
            const std::string want(expected, static_cast<size_t>(n));
            // The angle brackets show that the text around a conversion is kept and that no
            // padding is lost or added at either end.
            EXPECT_EQ(FormatDocText(std::string("<") + spec + ">", {v}), "<" + want + ">") << spec << " " << v;
        }
}

TEST(DocumentLabelFormat, EveryFormatLabelHoldsExactlyItsConversionsInBothColumns)
{
    // Both language columns must hold the conversions listed for the label, in the same order. A
    // translation that drops or swaps one would otherwise put arguments in the wrong place or
    // leave a raw conversion in the document.
    for (const DocFormatLabel& f : kDocFormatLabels)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(DocFormatConversions(LabelTable[f.id].text[column]), f.conversions)
                << "label " << f.id << " column " << column;
    // The expected bytes are Japanese text in code page 932, so this check relies on the Japanese
    // column being the one in use when it runs.
    EXPECT_EQ(FormatDocLabel(kLabelInsertModule, {0, "CAP1"}),
              std::string("\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b M000(CAP1)")); // モジュール
}

// ---- Field reader -----------------------------------------------------------------------

constexpr DocField kCameraNumber = DocFieldAt(kSystemTable, "StCamera.CameraNumber");
// Each name has 32 bytes, so 128 of them fill the first 4096 bytes of the table and the codes
// start right behind.
constexpr DocField kModuleName = DocFieldAt(kSetModuleTable, "Name");
constexpr DocField kModuleCode = DocFieldAt(kSetModuleTable, "Code");
constexpr DocField kInfName = DocFieldAt(kObjectInfTable, "Inf_Name");
constexpr DocField kVariableName = DocFieldAt(kSystemTable, "Variable_3.VariableName");
static_assert(kCameraNumber.Offset() == kSystemCameraNumberOffset);
// The third argument moves the whole block: base 100 plus two names of 32 bytes gives 164.
static_assert(DocFieldAt(kSetModuleTable, "Name", 100).Element(2).Offset() == 164);

TEST(DocumentFieldReader, ValuesReadAlikeFromBothByteOrdersAndTheRecordStays)
{
    EXPECT_EQ(kModuleCode.Element(5).Offset(), 4096u + 20); // enumeration widths are known at run time
    std::vector<uint8_t> pc(kSetModuleSize), sensor(kSetModuleSize);
    // First slot, a middle one and the last are filled, with a negative code among them to check
    // that the sign survives the swap. Slot 1 stays zero and is compared below as well.
    for (const auto& [slot, code] : {std::pair{0, 5}, {7, 25}, {127, -2}}) {
        StoreField<int32_t>(pc.data() + 4096 + 4 * slot, code);
        // The sensor image gets the same number with its four bytes reversed, as the reader should
        // find it when swap is 1.
        StoreField<uint32_t>(sensor.data() + 4096 + 4 * slot, SwapLong(static_cast<uint32_t>(code)));
    }
    const std::vector<uint8_t> sensorBefore = sensor;
    for (const int slot : {0, 7, 127, 1}) {
        EXPECT_EQ(DocRecord(pc.data(), kSetModuleSize, 0).Int(kModuleCode.Element(slot)),
                  DocRecord(sensor.data(), kSetModuleSize, 1).Int(kModuleCode.Element(slot)))
            << slot;
    }
    EXPECT_EQ(DocRecord(sensor.data(), kSetModuleSize, 1).Int(kModuleCode.Element(0)), 5);
    EXPECT_EQ(DocRecord(sensor.data(), kSetModuleSize, 1).Int(kModuleCode.Element(127)), -2);
    // Only exactly 1 means the sensor's order.
    EXPECT_EQ(DocRecord(pc.data(), kSetModuleSize, 2).Int(kModuleCode.Element(7)), 25);
    // Reading has to convert a copy of the value. Swapping in place would change the record, and a
    // second read of the same field would then return the wrong number.
    EXPECT_TRUE(sensor == sensorBefore);
}

TEST(DocumentFieldReader, TextsStopAtTheirField)
{
    // No byte of the table is zero at first, so a reader that searched for the terminator alone
    // would run through the following names. The length of the field has to stop it.
    std::vector<uint8_t> table(kSetModuleSize, 'A');
    // Ten bytes are copied in order to include the zero and the letters behind it. The text must
    // end at that zero, so "junk" never appears.
    std::memcpy(table.data() + 32, "Short\0junk", 10);
    const DocRecord record(table.data(), kSetModuleSize, 1);
    EXPECT_EQ(record.Text(kModuleName.Element(0)), std::string(32, 'A')); // full, no NUL
    EXPECT_EQ(record.Text(kModuleName.Element(1)), "Short");

    std::vector<uint8_t> inf(kObjectInfSize, 'n');
    inf[0] = 1;
    EXPECT_EQ(DocRecord(inf.data(), kObjectInfSize, 0).Text(kInfName), std::string(33, 'n'));
    std::vector<uint8_t> system(kSystemSize, 'v');
    EXPECT_EQ(DocRecord(system.data(), kSystemSize, 1).Text(kVariableName), std::string(16, 'v'));
}

// A field is read only if all of its bytes lie inside the image. Code 127 occupies bytes 4604 to
// 4607: an image of 4607 bytes is one short and gives 0, while 4608 bytes are enough. Index -1
// would fall on byte 4092, inside the image, so it must be refused for the index itself and not
// for the size.
TEST(DocumentFieldReader, FieldsPastTheImageOrOutsideTheArrayReadNothing)
{
    // Four equal bytes give the same number in either order, so the expected value doesn't depend
    // on the swap.
    std::vector<uint8_t> table(kSetModuleSize, 0x11);
    const struct {
        const char* name;
        uint32_t size;
        DocField field;
        bool reads;
    } cases[] = {
        {"whole image", kSetModuleSize, kModuleCode.Element(127), true},
        {"cut inside the field", 4096 + 4 * 127 + 3, kModuleCode.Element(127), false},
        {"cut right behind the field", 4096 + 4 * 128, kModuleCode.Element(127), true},
        {"empty image", 0, kModuleCode.Element(0), false},
        {"index past the array", kSetModuleSize, kModuleCode.Element(128), false},
        {"negative index", kSetModuleSize, kModuleCode.Element(-1), false},
        {"block past the image", kSetModuleSize, DocFieldAt(kSetModuleTable, "Code", kSetModuleSize).Element(0), false},
    };
    for (const auto& c : cases) {
        // The image of exactly that size, so a read past it is caught by the sanitizers.
        std::vector<uint8_t> image(table.begin(), table.begin() + c.size);
        const DocRecord record(image.data(), c.size, 1);
        EXPECT_EQ(record.Int(c.field), c.reads ? 0x11111111 : 0) << c.name;
        // The first name needs 32 bytes from the start, so only the empty image yields an empty
        // text; the cuts near the codes don't affect it.
        EXPECT_EQ(record.Text(kModuleName.Element(0)).size(), c.size >= 32 ? 32u : 0u) << c.name;
    }
    // A null record reads as 0 even though the size passed with it claims 100 bytes.
    EXPECT_EQ(DocRecord(nullptr, 100, 0).Int(kModuleCode.Element(0)), 0);
}

// A part keeps the byte order of its record and is cut to what the image still holds. From offset
// 4096 only 4 of the requested 1736 bytes remain, and a part that starts at the end is empty.
TEST(DocumentFieldReader, PartsOfAnImageAreBoundedByIt)
{
    std::vector<uint8_t> image(4100, 0);
    StoreField<uint32_t>(image.data() + 4096, SwapLong(42));
    const DocRecord record(image.data(), 4100, 1);
    const DocRecord whole = record.Part(0, kSetModuleSize);
    EXPECT_EQ(whole.Size(), 4100u);
    EXPECT_EQ(whole.Swap(), 1);
    EXPECT_EQ(whole.Int(kModuleCode.Element(0)), 42);
    EXPECT_EQ(whole.Int(kModuleCode.Element(1)), 0); // past the image
    EXPECT_EQ(record.Part(4096, 1736).Size(), 4u);
    EXPECT_EQ(record.Part(4100, 4).Size(), 0u);
    // Start plus length would wrap round to 3 in 32 bits and look as if it fitted. The result must
    // be empty all the same.
    EXPECT_EQ(record.Part(UINT32_MAX, 4).Size(), 0u);
}

// ---- Rows -------------------------------------------------------------------------------

constexpr DocCaption kOnOff[] = {{0, 1}, {1, 2}};
// Levels in the table are relative and are added to the level given to WriteDocRows. With 1 passed
// below, the heading gets one comma and the level 1 rows get two. The empty row prints a bare line
// end without commas.
constexpr DocRow kRows[] = {
    DocRow::Heading(0, HEADING_DASH, 1251),
    DocRow::Value(1, 943, DocFieldAt(kSystemTable, "StCamera.CameraNumber"), kOnOff),
    DocRow::Number(1, 937, DocFieldAt(kSystemTable, "Variable_0.VariableInitialValue"), 1343),
    DocRow::Text(1, 1909, DocFieldAt(kSystemTable, "Variable_0.VariableName")),
    DocRow::Empty(),
};

TEST(DocumentRows, RowsPrintAlikeFromBothByteOrders)
{
    // Codes 0 and 1 have captions in kOnOff. Code 7 has none and must leave the cell empty instead
    // of dropping the row.
    for (const int32_t cameraNumber : {0, 1, 7}) {
        std::vector<uint8_t> pc(kSystemSize), sensor(kSystemSize);
        const uint32_t variable = FieldAt(kSystemTable, "Variable_0").Offset();
        StoreField<int32_t>(pc.data() + kSystemCameraNumberOffset, cameraNumber);
        StoreField<uint32_t>(sensor.data() + kSystemCameraNumberOffset, SwapLong(static_cast<uint32_t>(cameraNumber)));
        // The initial value lies 20 bytes into the variable, behind its name. A negative number
        // shows that the sign is kept in both orders.
        StoreField<int32_t>(pc.data() + variable + 20, -40);
        StoreField<uint32_t>(sensor.data() + variable + 20, SwapLong(static_cast<uint32_t>(-40)));
        // Text isn't swapped, so both images get the same bytes. The zero-filled vector ends the
        // name, and its comma makes the writer put the cell in quotes.
        for (auto* image : {&pc, &sensor})
            std::memcpy(image->data() + variable, "Lot,1", 5);
        const std::string fromPc = Written([&](CStdioFile* f) { WriteDocRows(f, 1, DocRecord(pc.data(), kSystemSize, 0), kRows); });
        const std::string fromSensor =
            Written([&](CStdioFile* f) { WriteDocRows(f, 1, DocRecord(sensor.data(), kSystemSize, 1), kRows); });
        EXPECT_EQ(fromPc, fromSensor);
        const int caption = cameraNumber == 0 ? 1 : cameraNumber == 1 ? 2 : 1772;
        EXPECT_EQ(fromPc, ",---" + L(1251) + "---\n,," + L(943) + "," + L(caption) + "\n,," + L(937) + ",-40" + L(1343) +
                              "\n,," + L(1909) + ",\"Lot,1\"\n\n");
    }
}

} // namespace
