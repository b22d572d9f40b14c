// The writer frame of the setting document and the scale, statistics and module variable
// sections: the writer tables, the module list, the object-type title, each section from
// images built byte by byte in both byte orders, and every writer over random records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <typeinfo>

#include "dll/document/custom_menu_doc_writer.h"
#include "dll/document/custom_screen_doc_writer.h"
#include "dll/document/doc_label_format.h"
#include "dll/document/doc_module_types.h"
#include "dll/document/doc_writer_tables.h"
#include "dll/document/micro_plc_doc_writer.h"
#include "dll/document/object_inf_doc_writer.h"
#include "dll/document/output_doc_writer.h"
#include "dll/document/run_screen_doc_writer.h"
#include "dll/document/scale_statistic_variable_doc_writers.h"
#include "dll/document/set_module_doc_writer.h"
#include "tests/dll/document_test_support.h"

namespace {

using namespace document_test;

// A swap of 0 reads the image in PC order and 1 in sensor order. The text comes back with each LF
// turned into CR LF, the only line end ReadCsv accepts.
std::string Print(CDocWriter& writer, const std::vector<uint8_t>& image, uint8_t swap, int level)
{
    return WriterText(writer, image, swap, level);
}

// Parsing is a check in itself: a stray line break, a misplaced quote or an unfinished last line
// fails the test here, before the caller compares any row.
std::vector<Cells> Rows(CDocWriter& writer, const std::vector<uint8_t>& image, uint8_t swap, int level)
{
    return ReadCsv(Print(writer, image, swap, level));
}

// The same output from the image in both byte orders; the rows of it.
template <class Build>
std::vector<Cells> RowsOfBoth(CDocWriter& writer, Build build, int level = 1)
{
    // The builder runs once for each byte order and must place the same settings both times, since
    // the two outputs are compared with each other.
    const std::vector<uint8_t> pc = build(false);
    const std::vector<uint8_t> sensor = build(true);
    // Kept because Write gets a pointer into the caller's buffer. A writer that swapped the words
    // in place would still print the right text, and only this copy shows the change.
    const std::vector<uint8_t> sensorBefore = sensor;
    const std::string fromPc = Print(writer, pc, 0, level);
    // The raw texts are compared, not the parsed rows, so a difference in quoting, which ReadCsv
    // would even out, fails too.
    EXPECT_EQ(Print(writer, sensor, 1, level), fromPc);
    EXPECT_TRUE(sensor == sensorBefore) << "the writer changed the caller's image";
    return ReadCsv(fromPc);
}

// ---- Tables -----------------------------------------------------------------------------

TEST(DocumentWriterTables, SectionsComeInTheirFixedOrder)
{
    // The list is walked up to its null entry, as AllWriters does below. A null before the count
    // would cut sections off, and a missing one at the end would send the walk past the array.
    for (int i = 0; i < kSystemDocWriterCount; ++i)
        EXPECT_NE(SystemDocWriterList[i], nullptr) << i;
    EXPECT_EQ(SystemDocWriterList[kSystemDocWriterCount], nullptr);

    const uint32_t masks[] = {DOC_MODULE, DOC_CALIBRATION, DOC_VARIABLE,     DOC_OUTPUT,     DOC_MICROPLC,
                              DOC_RUNSCREEN, DOC_CUSTOMSCREEN, DOC_STATISTIC, DOC_CUSTOMMENU};
    for (int i = 0; i < kObjtypeDocSectionCount; ++i) {
        EXPECT_EQ(ObjtypeDocSectionTable[i].mask, masks[i]) << i;
        EXPECT_NE(ObjtypeDocSectionTable[i].writer, nullptr) << i;
    }
    // The end entry has both a zero mask and a null writer, so a loop may stop on either field.
    EXPECT_EQ(ObjtypeDocSectionTable[kObjtypeDocSectionCount].mask, 0u);
    EXPECT_EQ(ObjtypeDocSectionTable[kObjtypeDocSectionCount].writer, nullptr);
    EXPECT_EQ(ObjtypeDocSectionTable[0].writer, &gSetModuleDocWriter);
    EXPECT_EQ(ObjtypeDocSectionTable[1].writer, &gSetCaribrationDocWriter);
    EXPECT_EQ(ObjtypeDocSectionTable[2].writer, &gSetVariableDocWriter);
    EXPECT_EQ(ObjtypeDocSectionTable[3].writer, &gSetOutputDocWriter);
    EXPECT_EQ(ObjtypeDocSectionTable[4].writer, &gSetMicroPLCDocWriter);
    EXPECT_EQ(ObjtypeDocSectionTable[5].writer, &gSetRunDocWriter);
    EXPECT_EQ(ObjtypeDocSectionTable[6].writer, &gSetCustomDocWriter);
    EXPECT_EQ(ObjtypeDocSectionTable[7].writer, &gSetStatisticDocWriter);
    EXPECT_EQ(ObjtypeDocSectionTable[8].writer, &gSetCustomMenuDocWriter);
    EXPECT_EQ(ModuleDocWriterTable[0], &gNoneDocWriter);
}

// Each module type's entry is its own writer class, and only an empty slot is left to the
// none writer: a writer registered in a neighbour's slot prints the wrong section.
TEST(DocumentWriterTables, ModuleTypeEntriesHoldTheirOwnWriters)
{
    // Indexed by the module's type code, so the order of the names is the check itself. Entry 0
    // stands for the empty slot and is compared by address, not by class name.
    const char* const classes[kModuleDocWriterCount] = {
        "CNoneDocWriter",     "CCaptureDocWriter", "CTriggerDocWriter", "CGraySearchDocWriter",
        "CEdgeDocWriter",     "CAreaDocWriter",    "CBlobDocWriter",    "CPositionDocWriter",
        "CPInDocWriter",      "CPOutDocWriter",    "CNumericDocWriter", "CGeometryDocWriter",
        "CJumpDocWriter",     "CWaitDocWriter",    "CLuxDocWriter",     "CASearchDocWriter",
        "CCSearchDocWriter",  "CDefectDocWriter",  "CJPOutDocWriter",   "CLSearchDocWriter",
        "CShapeDocWriter",    "CPitchDocWriter",   "CPointDocWriter",   "CShiftDocWriter",
        "CFrameDocWriter",    "CObjectDocWriter",
    };
    EXPECT_EQ(ModuleDocWriterTable[0], &gNoneDocWriter);
    for (int type = 1; type < kModuleDocWriterCount; ++type) {
        ASSERT_NE(ModuleDocWriterTable[type], &gNoneDocWriter) << type;
        // The mangled name of a class holds its length and its name ("17CTriggerDocWriter").
        const std::string name = typeid(*ModuleDocWriterTable[type]).name();
        // Type 8 gives "13CPInDocWriter". The length in front keeps a longer class name that
        // merely ends in the same text from matching. This form is that of GCC and Clang; a
        // compiler that names types differently would fail the test.
        const std::string expected = std::to_string(std::strlen(classes[type])) + classes[type];
        EXPECT_NE(name.find(expected), std::string::npos) << "type " << type << " holds " << name;
    }
}

// The writers that name other modules are those of their types in the module-type table.
TEST(DocumentWriterTables, ModuleNamingWritersAreTheWritersOfTheirTypes)
{
    std::vector<int32_t> types;
    for (const ModuleTableDocWriterEntry& e : ModuleTableDocWriters) {
        types.push_back(e.type);
        // An entry may have no writer, but then the module table must hold the none writer for
        // that type, so the two tables never disagree about a type.
        if (e.writer)
            EXPECT_EQ(static_cast<CDocWriter*>(e.writer), ModuleDocWriterTable[e.type]) << e.type;
        else
            EXPECT_EQ(ModuleDocWriterTable[e.type], &gNoneDocWriter) << e.type;
    }
    // Compares the whole list, so an added, dropped or reordered entry fails even where its writer
    // matches the module table.
    EXPECT_EQ(types, (std::vector<int32_t>{7, 10, 11, 12, 18}));
}

TEST(DocumentModuleTypes, NamesAndModuleListCaptions)
{
    // A type's name and its caption in the module list come from separate label tables. They agree
    // for most of these types but differ for 14 to 17: type 14 is named by label 418 and captioned
    // by 349.
    const struct {
        int64_t type;
        int name, caption;
    } cases[] = {{1, 409, 409}, {5, 406, 406}, {13, 428, 428}, {14, 418, 349}, {15, 407, 382},
                 {16, 410, 385}, {17, 411, 386}, {18, 415, 415}, {24, 429, 429}, {25, 430, 430}};
    for (const auto& c : cases) {
        EXPECT_STREQ(GetModuleTypeName(c.type), GetLabelText(c.name)) << c.type;
        EXPECT_EQ(DocCaptionOf(kModuleListCaptionLabels, c.type), c.caption) << c.type;
    }
    // 26 is the first code past the last type, 25. Codes out of range must give an empty string
    // and not a null pointer, which EXPECT_STREQ would report as different from "".
    for (const int64_t type : {int64_t{0}, int64_t{-1}, int64_t{26}, int64_t{1} << 40})
        EXPECT_STREQ(GetModuleTypeName(type), "") << type;
}

// ---- Module list ------------------------------------------------------------------------

TEST(DocumentModuleList, UsedSlotsOnlyEachWithItsTypeCaption)
{
    // The type code decides whether a slot is listed, not its name: slots 3, 4 and 6 have names,
    // but their codes 26, -1 and 0 keep them out.
    const std::vector<Cells> rows = RowsOfBoth(gSetModuleDocWriter, [](bool sensor) {
        std::vector<uint8_t> typ(kTypBytes, 0);
        PutModule(typ, 0, "CAP1", 1, sensor);
        PutModule(typ, 3, "TOO_HIGH", 26, sensor);
        PutModule(typ, 4, "NEGATIVE", -1, sensor);
        PutModule(typ, 5, "A,\"B\"", 5, sensor);
        PutModule(typ, 6, "EMPTY", 0, sensor);
        // In PC order the byte behind this name is slot 0's code 01: no NUL ends it.
        PutModule(typ, 127, std::string(32, 'Z'), 14, sensor);
        return typ;
    });
    // Each used slot's block (all zeros) follows as its type's writer prints it.
    const std::vector<uint8_t> zeros(kModuleBlockBytes, 0);
    std::vector<Cells> expected = {CellsOf(Row{1, {"---" + std::string(GetLabelText(66)) + "---"}})};
    const struct {
        int slot;
        std::string name;
        int type;
        int caption;
    } used[] = {{0, "CAP1", 1, 409}, {5, "A,\"B\"", 5, 406}, {127, std::string(32, 'Z'), 14, 349}};
    // The rows of a block come from the type's own writer, run alone on a zero block, so this test
    // covers how the list embeds a block and not what the block prints. Level 2 is one deeper than
    // the list itself, and zeros read the same in either byte order.
    for (const auto& u : used) {
        expected.push_back(CellsOf(Row{1, {FormatDocLabel(kLabelInsertModule, {u.slot, u.name})}}));
        expected.push_back(CellsOf(Row{2, {173, u.caption}}));
        for (const Cells& c : Rows(*ModuleDocWriterTable[u.type], zeros, 0, 2))
            expected.push_back(c);
    }
    // One empty line closes the whole list; the modules in it are not separated.
    expected.push_back(CellsOf(Row{0, {}}));
    EXPECT_EQ(rows, expected);
    // Spelled out as Shift-JIS bytes because the expected rows above use FormatDocLabel themselves
    // and would follow a mistake in it. Row 1 is the first slot's line, and its cell 0 is the
    // empty one of level 1.
    EXPECT_EQ(rows.at(1).at(1), "\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b M000(CAP1)"); // モジュール
}

TEST(DocumentModuleList, TypeCodeInTheSensorsOrder)
{
    std::vector<uint8_t> typ(kTypBytes, 0);
    typ[kModuleCodesAt + 3] = 5; // 00 00 00 05
    const std::vector<Cells> rows = Rows(gSetModuleDocWriter, typ, 1, 1);
    // The slot's lines, then its zero block as its type's writer prints it.
    const size_t blockRows = Rows(*ModuleDocWriterTable[5], std::vector<uint8_t>(kModuleBlockBytes, 0), 1, 2).size();
    // The four rows around the block are the heading, the slot's line, its type line and the
    // closing empty line. With no used slot only the heading and the empty line remain, hence the
    // 2 below.
    ASSERT_EQ(rows.size(), 4u + blockRows);
    EXPECT_EQ(rows[2], (Cells{"", "", GetLabelText(173), GetLabelText(406)}));
    EXPECT_EQ(Rows(gSetModuleDocWriter, typ, 0, 1).size(), 2u); // 0x05000000 is no type
}

// ---- Title ------------------------------------------------------------------------------

TEST(DocumentTitle, NameOfARegisteredTypeAlwaysOneCommaIn)
{
    // The first byte must be exactly 1 for the name to show; with 0 or 2 the row stays but its
    // cell is empty. A name of 33 characters fills bytes 1 to 33 of the 34-byte record, so the
    // writer has to stop at the record's end without a NUL.
    const struct {
        const char* name;
        std::vector<uint8_t> inf;
        int level;
        std::string shown;
    } cases[] = {
        {"registered", InfImage("Bolts"), 1, "Bolts"},
        {"not registered", InfImage("Bolts", 0), 1, ""},
        {"registered with 2", InfImage("Bolts", 2), 1, ""},
        {"level ignored", InfImage("Nuts"), 3, "Nuts"},
        {"full field without NUL", InfImage(std::string(33, 'N')), 1, std::string(33, 'N')},
        {"quotes and comma", InfImage("a,\"b\""), 0, "a,\"b\""},
    };
    // Levels 0, 1 and 3 are passed in, yet the title is expected at level 1 each time.
    for (const auto& c : cases) {
        const std::vector<Cells> rows = Rows(gObjectInfDocWriter, c.inf, 1, c.level);
        ExpectRows(rows, {{1, {292, c.shown}}, {0, {}}});
    }
}

// ---- Scale ------------------------------------------------------------------------------

std::vector<uint8_t> ScaleImage(bool sensor, const std::vector<int32_t>& inverts)
{
    std::vector<uint8_t> typ(kTypBytes, 0);
    // Three arrays of four words lie back to back, 16 bytes apart, so more than four inverts would
    // spill into the next array. Each camera gets its own numbers to expose a mix-up: index 1
    // holds 1000001 and -8.
    for (size_t c = 0; c < inverts.size(); ++c) {
        PutI32(typ, kInvertAt + 4 * c, inverts[c], sensor);
        PutI32(typ, kCoefficientXAt + 4 * c, 1000000 + static_cast<int32_t>(c), sensor);
        PutI32(typ, kCoefficientYAt + 4 * c, -7 - static_cast<int32_t>(c), sensor);
    }
    return typ;
}

Row CameraHeading(int camera)
{
    return {2, {"[" + FormatDocLabel(kLabelCameraFormat, {camera}) + "]"}};
}

TEST(DocumentScale, CamerasUpToTheCountEachByItsConversion)
{
    const Row heading{1, {"---" + std::string(GetLabelText(67)) + "---"}};
    // The camera count is a field of the shared global writer, not part of the image. It keeps its
    // value after a test, so it must be set before each use that depends on it.
    gSetCaribrationDocWriter.m_nCameraCount = 2;
    // Invert 0 prints label 1 alone, and invert 1 prints label 2 followed by both coefficients.
    // Cameras 3 and 4 are set in the image but lie beyond the count of 2.
    ExpectRows(RowsOfBoth(gSetCaribrationDocWriter, [](bool s) { return ScaleImage(s, {0, 1, 1, 1}); }),
               {heading, CameraHeading(1), {3, {943, 1}}, CameraHeading(2), {3, {943, 2}}, {3, {937, "1000001"}},
                {3, {938, "-8"}}});
    gSetCaribrationDocWriter.m_nCameraCount = 4;
    // An invert other than 0 or 1, here 2 and -1, leaves the cell empty and prints no
    // coefficients.
    ExpectRows(RowsOfBoth(gSetCaribrationDocWriter, [](bool s) { return ScaleImage(s, {2, 0, -1, 1}); }),
               {heading, CameraHeading(1), {3, {943, ""}}, CameraHeading(2), {3, {943, 1}}, CameraHeading(3),
                {3, {943, ""}}, CameraHeading(4), {3, {943, 2}}, {3, {937, "1000003"}}, {3, {938, "-10"}}});
    // Nine rows are the heading and two for each of four cameras. A larger count must not carry
    // the reading into the words behind the arrays.
    for (const int32_t count : {7, 1000}) { // never more than the four cameras the block has
        gSetCaribrationDocWriter.m_nCameraCount = count;
        EXPECT_EQ(Rows(gSetCaribrationDocWriter, ScaleImage(false, {0, 0, 0, 0}), 0, 1).size(), 9u) << count;
    }
    // A negative count prints the heading alone.
    gSetCaribrationDocWriter.m_nCameraCount = -3;
    EXPECT_EQ(Rows(gSetCaribrationDocWriter, ScaleImage(false, {0}), 0, 1).size(), 1u);
    // Checks the helper that the expected rows above are built with, against the literal bytes of
    // the label.
    EXPECT_EQ(CameraHeading(1).cells.size(), 1u);
    EXPECT_EQ(std::get<std::string>(CameraHeading(1).cells[0]), "[\x83\x4a\x83\x81\x83\x89" "1]"); // カメラ1
}

// ---- Statistics -------------------------------------------------------------------------

TEST(DocumentStatistics, CollectedModulesWithoutTheSkippedTypes)
{
    // Returns a builder for RowsOfBoth. The inner lambda captures execute by value because it
    // outlives the call that made it.
    const auto build = [](int32_t execute) {
        return [execute](bool sensor) {
            std::vector<uint8_t> typ(kTypBytes, 0);
            PutI32(typ, kStatisticExecuteAt, execute, sensor);
            PutModule(typ, 0, "CAP", 1, sensor);  // slots 0 and 1 are never listed
            PutModule(typ, 1, "TRG", 2, sensor);
            PutModule(typ, 2, "GS", 3, sensor);
            // Types 9, 12, 13, 14 and 18 are left out of the list whatever their slot.
            for (const auto& [slot, type] : {std::pair{3, 9}, {4, 12}, {5, 13}, {6, 14}, {7, 18}})
                PutModule(typ, slot, "SKIP", type, sensor);
            PutModule(typ, 8, "A,B", 5, sensor);
            PutModule(typ, 33, "N", 10, sensor);
            PutModule(typ, 100, "ODD", 40, sensor); // a code without a name is listed with an empty one
            // One bit for each slot, 32 to a word: slot 33 is bit 1 of the word at +4, and slot
            // 100 = 3 * 32 + 4 is bit 4 of the word at +12. Slot 0's bit is set to show that it
            // still isn't listed, and slot 8's stays clear.
            PutI32(typ, kStatisticSelectAt, (1 << 2) | (1 << 0), sensor);
            PutI32(typ, kStatisticSelectAt + 4, 1 << 1, sensor);
            PutI32(typ, kStatisticSelectAt + 12, 1 << 4, sensor);
            return typ;
        };
    };
    // Values outside 0 to 2 share caption 1772. Note that 1 and 2 map to 1208 and 1207, in falling
    // order.
    const struct {
        int32_t execute;
        int caption;
    } executes[] = {{0, 6}, {1, 1208}, {2, 1207}, {3, 1772}, {-1, 1772}};
    for (const auto& e : executes) {
        // The last cell of a module's row is label 2 where its select bit is set and label 1 where
        // it is clear, as for M008.
        ExpectRows(RowsOfBoth(gSetStatisticDocWriter, build(e.execute)),
                   {
                       {1, {"---" + std::string(GetLabelText(171)) + "---"}},
                       {2, {1206, e.caption}},
                       {2, {"---" + std::string(GetLabelText(173)) + "---"}},
                       {3, {"M002 GS (" + std::string(GetLabelText(414)) + ")", 2}},
                       {3, {"M008 A,B (" + std::string(GetLabelText(406)) + ")", 1}},
                       {3, {"M033 N (" + std::string(GetLabelText(419)) + ")", 2}},
                       {3, {"M100 ODD ()", 2}},
                       {0, {}},
                   });
    }
}

// ---- Module variables -------------------------------------------------------------------

TEST(DocumentVariables, ThirtyTwoBlocksEachEndedByAnEmptyLine)
{
    const std::vector<Cells> rows = RowsOfBoth(gSetVariableDocWriter, [](bool sensor) {
        std::vector<uint8_t> typ(kTypBytes, 0);
        PutText(typ, kVariablesAt, std::string(16, 'V')); // fills the field, no NUL
        typ[kVariablesAt + 16] = 200;                      // decimal digits: unsigned
        PutI32(typ, kVariablesAt + 20, -123456, sensor);
        // The last of the 32 entries; it ends at 267516 + 24 * 32 = 268284, four bytes before the
        // end of the record.
        PutText(typ, kVariablesAt + kVariableBytes * 31, "Lot \"7\"");
        typ[kVariablesAt + kVariableBytes * 31 + 16] = 3;
        PutI32(typ, kVariablesAt + kVariableBytes * 31 + 20, 42, sensor);
        return typ;
    });
    ASSERT_EQ(rows.size(), 1u + 32 * 5);
    // Cuts out the five rows of one variable behind the heading: block 31 takes rows 156 to 160,
    // the last ones.
    const auto block = [&](int v) { return std::vector<Cells>(rows.begin() + 1 + 5 * v, rows.begin() + 6 + 5 * v); };
    EXPECT_EQ(rows[0], (Cells{"", "---" + std::string(GetLabelText(1907)) + "---"}));
    ExpectRows(block(0), {{2, {1908, "0"}}, {2, {1909, std::string(16, 'V')}}, {2, {1910, "200"}},
                          {2, {1911, "-123456"}}, {0, {}}});
    // A variable that was never set is still printed, with an empty name and zeros.
    ExpectRows(block(1), {{2, {1908, "1"}}, {2, {1909, ""}}, {2, {1910, "0"}}, {2, {1911, "0"}}, {0, {}}});
    ExpectRows(block(31), {{2, {1908, "31"}}, {2, {1909, "Lot \"7\""}}, {2, {1910, "3"}}, {2, {1911, "42"}}, {0, {}}});
}

// ---- Every writer over random records ---------------------------------------------------

// Each writer with the size of the record it documents.
std::vector<std::pair<CDocWriter*, size_t>> AllWriters()
{
    std::vector<std::pair<CDocWriter*, size_t>> writers;
    // The first two tables end with a null writer. The module table has no such end and is walked
    // over its full length, the none writer included.
    for (CDocWriter* const* w = SystemDocWriterList; *w; ++w)
        writers.emplace_back(*w, kSystemBytes);
    for (const ObjtypeDocSection* s = ObjtypeDocSectionTable; s->writer; ++s)
        writers.emplace_back(s->writer, kTypBytes);
    for (CDocWriter* w : ModuleDocWriterTable)
        writers.emplace_back(w, kModuleBlockBytes);
    writers.emplace_back(&gObjectInfDocWriter, kInfBytes);
    return writers;
}

// Random bytes in heap buffers of exactly the record's size (and shorter ones), both byte
// orders: the sanitizers catch any read past the image; the image never changes.
TEST(DocumentWriters, RandomRecordsOfExactSize)
{
    // A fixed seed repeats the same records on each run, so a failure can be reproduced. The
    // distribution yields int because the standard doesn't allow it for 8-bit types.
    std::mt19937 random(26);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const auto& [writer, size] : AllWriters()) {
        writer->m_nCameraCount = 4;
        // One byte less cuts into the last field, half the size drops whole sections, and a single
        // byte leaves hardly a field complete.
        for (const size_t length : {size, size - 1, size / 2, size_t{1}}) {
            for (int round = 0; round < 2; ++round) {
                std::vector<uint8_t> image(length);
                for (uint8_t& b : image)
                    b = static_cast<uint8_t>(byte(random));
                // Random words are almost never a valid type. The byte order alternates by slot so
                // that either swap finds codes it can read: 5 in the wrong order is 0x05000000.
                // Records too short to reach offset 4096 just get a second random round.
                if (round == 1) // module codes in range, so the module list reaches the blocks
                    for (size_t slot = 0; slot < 128 && kModuleCodesAt + 4 * slot + 4 <= length; ++slot)
                        PutI32(image, kModuleCodesAt + 4 * slot, static_cast<int32_t>(slot % 26), slot % 2 == 0);
                const std::vector<uint8_t> before = image;
                for (const uint8_t swap : {0, 1})
                    ReadCsv(Print(*writer, image, swap, 1)); // well-formed rows, whatever the bytes

                EXPECT_TRUE(image == before);
            }
        }
        // No image at all: nothing to read.
        CStdioFile file;
        file.OpenMemoryWrite();
        // With a null image and length 0 the writer must return without touching the pointer; what
        // it prints is not checked.
        writer->Write(nullptr, 0, &file, 1, 0);
    }
}

} // namespace
