// Every image tool's module writer that the module-type table holds, walked with blocks drawn
// from its type's parameter converter: the sensor's order made by the converter prints the
// same text, random blocks in buffers of exactly a module's size stay inside, every label id
// lies in the label table, a second call prints what the first did, and OutPutCSV prints each
// module's section through its writer.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dll/document/area_doc_writers.h"
#include "dll/document/doc_label_format.h"
#include "dll/document/doc_lines.h"
#include "dll/document/doc_writer_tables.h"
#include "dll/exports/exports.h"
#include "dll/objtype/module_table.h"
#include "platform/files.h"
#include "tests/dll/document_sub_record_test_support.h"
#include "tests/dll/record_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace document_test;

constexpr size_t kBlockBytes = 1736;
constexpr int kImageToolTypes[] = {1, 3, 4, 5, 6, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25};

// An image tool whose writer is in, with its type's parameter converter.
struct ToolWriter {
    int type;
    CDocWriter* writer;
    const UnionMember* member;
    const ConvRegistration* entry;
};

std::vector<ToolWriter> ToolWritersIn()
{
    std::vector<ToolWriter> tools;
    for (const int type : kImageToolTypes) {
        if (ModuleDocWriterTable[type] == &gNoneDocWriter)
            continue;
        const UnionMember* member = UnionMemberBySelector(kModuleParameterUnion, type);
        EXPECT_NE(member, nullptr) << type;
        const ConvRegistration* entry = member ? RegisteredConverterOf(member->field.make) : nullptr;
        EXPECT_NE(entry, nullptr) << "type " << type << ": its converter is not registered";
        if (entry)
            tools.push_back({type, ModuleDocWriterTable[type], member, entry});
    }
    return tools;
}

std::string Print(const ToolWriter& tool, const uint8_t* data, size_t size, uint8_t swap)
{
    CStdioFile file;
    file.OpenMemoryWrite();
    tool.writer->Write(data, static_cast<UINT>(size), &file, swap, 2);
    return std::string(file.MemoryText());
}

// A PC-order block whose every value the converter represents, by one of two roads: values
// drawn over each field's whole range (enumerations and union selectors among their names),
// or small random bytes through the converter's text and back, which reach the writers'
// branches on small codes more often.
std::vector<uint8_t> DrawBlock(const ToolWriter& tool, std::mt19937& random, int round)
{
    std::vector<uint8_t> block(kBlockBytes, 0);
    if (round % 2 == 0) {
        record_test::DrawRepresentableEntry(*tool.entry, block.data(), random);
        if (tool.entry->normalise)
            tool.entry->normalise(block.data());
        return block;
    }
    const std::vector<uint8_t> bytes = RandomRecord(random, kBlockBytes);
    const std::unique_ptr<CRecordConv> conv = tool.entry->make();
    const record_test::ScopedTextVersion version(record_test::kLibraryVersionText);
    const std::string key = tool.member->field.key;
    const ParamKeyMap map = record_test::MapOf(record_test::TextOf(*conv, bytes.data(), 0, key));
    conv->FromText(&map, block.data(), 0, key, -1);
    return block;
}

// ---- Byte order -----------------------------------------------------------------------------

// The converter's own SwapBytes, printed with swap 1, gives the PC-order block's text with
// swap 0: every field the writer prints is turned round once, none twice, none missed.
TEST(DocumentModuleWritersWalk, SensorOrderThroughTheConverterPrintsTheSame)
{
    const std::vector<ToolWriter> tools = ToolWritersIn();
    ASSERT_FALSE(tools.empty());
    for (const ToolWriter& tool : tools) {
        SCOPED_TRACE(testing::Message() << "type " << tool.type << " " << tool.entry->name);
        std::mt19937 random(2800 + static_cast<unsigned>(tool.type));
        for (int round = 0; round < 120; ++round) {
            const std::vector<uint8_t> pc = DrawBlock(tool, random, round);
            std::vector<uint8_t> sensor = pc;
            tool.entry->make()->SwapBytes(sensor.data(), 1, -1);
            const std::vector<uint8_t> sensorBefore = sensor;
            const std::string text = Print(tool, pc.data(), pc.size(), 0);
            ASSERT_EQ(Print(tool, sensor.data(), sensor.size(), 1), text) << "round " << round;
            ASSERT_TRUE(sensor == sensorBefore) << "the writer changed the caller's block";
        }
    }
}

// ---- Bad input ------------------------------------------------------------------------------

// Random bytes (small values half the time, so that codes hit their captions) in a heap
// buffer of exactly a module's size, each byte-order flag: nothing read outside (the
// sanitizer build watches), every line ended.
TEST(DocumentModuleWritersWalk, RandomBlocksInExactBuffersStayInside)
{
    for (const ToolWriter& tool : ToolWritersIn()) {
        SCOPED_TRACE(testing::Message() << "type " << tool.type);
        std::mt19937 random(1736 + static_cast<unsigned>(tool.type));
        for (int round = 0; round < 150; ++round) {
            auto block = std::make_unique<uint8_t[]>(kBlockBytes);
            const std::vector<uint8_t> bytes = RandomRecord(random, kBlockBytes);
            for (size_t i = 0; i < kBlockBytes; ++i)
                block[i] = round % 2 ? static_cast<uint8_t>(random()) : bytes[i];
            for (const uint8_t swap : {uint8_t{0}, uint8_t{1}}) {
                const std::string text = Print(tool, block.get(), kBlockBytes, swap);
                ASSERT_TRUE(text.empty() || text.back() == '\n') << round;
            }
        }
    }
}

// ---- Label ids ------------------------------------------------------------------------------

std::vector<int>& SeenIds()
{
    static std::vector<int> ids;
    return ids;
}

void NoteId(int id)
{
    SeenIds().push_back(id);
}

// Watches the label lookups for the scope.
class LabelWatch {
public:
    LabelWatch()
    {
        SeenIds().clear();
        SetLabelLookupObserver(&NoteId);
    }
    ~LabelWatch() { SetLabelLookupObserver(nullptr); }
    LabelWatch(const LabelWatch&) = delete;
    LabelWatch& operator=(const LabelWatch&) = delete;

    // The ids seen since the last call outside 0 to 1916, each once.
    static std::set<int> Outside()
    {
        std::set<int> outside;
        for (const int id : SeenIds())
            if (id < 0 || id >= kLabelCount)
                outside.insert(id);
        SeenIds().clear();
        return outside;
    }
};

// The watch sees what the line writers are handed: captions, value labels and units, where
// only the unit 1917 ("no unit") is no lookup.
TEST(DocumentModuleWritersWalk, TheLabelWatchSeesCaptionsValuesAndUnits)
{
    const LabelWatch watch;
    CStdioFile file;
    file.OpenMemoryWrite();
    WriteDocNumber(&file, 1, 851, 1, kNoLabel);
    EXPECT_EQ(LabelWatch::Outside(), std::set<int>{});
    WriteDocValue(&file, 1, 1917, -1);
    WriteDocNumber(&file, 1, 5, 1, 1918);
    WriteDocHeading(&file, 1, HEADING_BRACKET, 2000, 1);
    EXPECT_EQ(LabelWatch::Outside(), (std::set<int>{-1, 1917, 1918, 2000}));
}

// Over drawn and random blocks in both byte orders, no writer asks for a label outside the
// table (1917 is only ever the unit that stands for none).
TEST(DocumentModuleWritersWalk, EveryLabelIdLiesInTheTable)
{
    const std::vector<ToolWriter> tools = ToolWritersIn();
    const LabelWatch watch;
    for (const ToolWriter& tool : tools) {
        SCOPED_TRACE(testing::Message() << "type " << tool.type);
        std::mt19937 random(1916 + static_cast<unsigned>(tool.type));
        for (int round = 0; round < 120; ++round) {
            const std::vector<uint8_t> block =
                round % 3 == 2 ? RandomRecord(random, kBlockBytes) : DrawBlock(tool, random, round);
            for (const uint8_t swap : {uint8_t{0}, uint8_t{1}})
                Print(tool, block.data(), block.size(), swap);
            ASSERT_EQ(LabelWatch::Outside(), std::set<int>{}) << "round " << round;
        }
    }
}

// ---- State between calls --------------------------------------------------------------------

// The writers are static objects: a call leaves nothing behind that changes the next one
// (a shape-area writer whose shape line was switched off and not switched on again would
// print the next area without it).
TEST(DocumentModuleWritersWalk, ASecondCallPrintsWhatTheFirstDid)
{
    EXPECT_EQ(CShapeAreaDocWriter().m_bShowShape, 1);
    for (const ToolWriter& tool : ToolWritersIn()) {
        SCOPED_TRACE(testing::Message() << "type " << tool.type);
        std::mt19937 random(2 + static_cast<unsigned>(tool.type));
        for (int round = 0; round < 40; ++round) {
            const std::vector<uint8_t> block = DrawBlock(tool, random, round);
            const std::string first = Print(tool, block.data(), block.size(), 0);
            for (const ToolWriter& other : ToolWritersIn())
                Print(other, block.data(), block.size(), 0);
            ASSERT_EQ(Print(tool, block.data(), block.size(), 0), first) << "round " << round;
        }
    }
}

// ---- Through OutPutCSV ----------------------------------------------------------------------

// An object type holding one module of each image tool whose writer is in: the document's
// module list prints each module's block as its type's writer does, one level below the
// module's heading, in slot order.
TEST(DocumentModuleWritersWalk, OutPutCsvPrintsEveryToolsSection)
{
    const std::vector<ToolWriter> tools = ToolWritersIn();
    for (const bool sensor : {false, true}) {
        SCOPED_TRACE(sensor ? "sensor order" : "PC order");
        std::vector<uint8_t> typ(kTypBytes, 0);
        std::vector<std::string> sections;
        std::mt19937 random(25);
        for (size_t slot = 0; slot < tools.size(); ++slot) {
            const ToolWriter& tool = tools[slot];
            std::vector<uint8_t> block;
            std::string section;
            for (int round = 0; round < 50 && section.empty(); ++round) {
                block = DrawBlock(tool, random, round);
                section = WriterText(*tool.writer, block, 0, 2);
            }
            ASSERT_FALSE(section.empty()) << "type " << tool.type;
            if (sensor)
                tool.entry->make()->SwapBytes(block.data(), 1, -1);
            PutModule(typ, static_cast<int>(slot), "T" + std::to_string(tool.type), tool.type, sensor);
            std::copy(block.begin(), block.end(),
                      typ.begin() + static_cast<std::ptrdiff_t>(kModuleBlocksAt + slot * kModuleBlockBytes));
            sections.push_back(section);
        }
        TempFolder folder;
        TempFolder out;
        ASSERT_TRUE(WriteWholeFile(folder.Path() + "system.sys", AsString(SystemImage(sensor))));
        ASSERT_TRUE(WriteWholeFile(folder.Path() + "0001.typ", AsString(typ)));
        ASSERT_TRUE(WriteWholeFile(folder.Path() + "0001.inf", AsString(InfImage("Walk"))));
        CStringList typFiles = {folder.Path() + "0001.typ"};
        CStringList sysFiles = {folder.Path() + "system.sys"};
        OutPutCSV(out.Path() + "doc.csv", DOC_MODULE, "1", &typFiles, &sysFiles);
        std::string document;
        ASSERT_TRUE(ReadWholeFile(out.Path() + "doc.csv", document));
        size_t at = 0;
        for (size_t slot = 0; slot < tools.size(); ++slot) {
            const std::string name = "T" + std::to_string(tools[slot].type);
            const std::string heading =
                "," + FormatDocLabel(kLabelInsertModule, {static_cast<int>(slot), name}) + "\r\n";
            at = document.find(heading, at);
            ASSERT_NE(at, std::string::npos) << "type " << tools[slot].type << ": no module heading";
            at = document.find("\r\n", at + heading.size()) + 2; // past the module's type line
            EXPECT_EQ(document.compare(at, sections[slot].size(), sections[slot]), 0)
                << "type " << tools[slot].type << ": its section is not what its writer prints";
            at += sections[slot].size();
        }
    }
}

} // namespace
