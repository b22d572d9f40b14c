// The whole setting document through OutPutCSV on folders of setting data as a sensor keeps
// them: the same document from the sensor's byte order and the PC's, every section of every
// object type in the section table's order, and every module printed by its type's writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dll/document/doc_label_format.h"
#include "dll/document/doc_writer_tables.h"
#include "dll/exports/exports.h"
#include "platform/files.h"
#include "tests/dll/document_test_support.h"
#include "tests/dll/setting_folder_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace document_test;

const std::vector<int> kObjects = {1, 2, 3, 4, 5, 6, 7, 8};

std::string DocumentOf(bool sensorOrder)
{
    TempFolder folder;
    EXPECT_TRUE(setting_fixture::BuildSettingFolder(folder.Path(), sensorOrder, kObjects));
    CStringList typ;
    for (const int n : kObjects)
        typ.push_back(folder.Path() + setting_fixture::ObjectTitle(n) + ".typ");
    CStringList sys = {folder.Path() + "system.sys"};
    const std::string csv = folder.Path() + "doc.csv";
    OutPutCSV(csv, 0xFFFFFFFFu, "1-8", &typ, &sys);
    std::string text;
    EXPECT_TRUE(ReadWholeFile(csv, text));
    return text;
}

// The first line a section writer prints for an empty object type: its heading.
Cells HeadingOf(CDocWriter& writer)
{
    const std::vector<uint8_t> empty(kTypBytes, 0);
    const std::vector<Cells> rows = ReadCsv(WriterText(writer, empty, 0, 1));
    return rows.empty() ? Cells{} : rows.front();
}

TEST(CompleteDocument, SameFromBothByteOrdersWithEverySectionInOrder)
{
    const std::string document = DocumentOf(true);
    ASSERT_FALSE(document.empty());
    EXPECT_EQ(DocumentOf(false), document);

    const std::vector<Cells> rows = ReadCsv(document);
    std::vector<Cells> headings;
    for (const ObjtypeDocSection* s = ObjtypeDocSectionTable; s->writer; ++s)
        headings.push_back(HeadingOf(*s->writer));
    // Each object type's header, then its sections' headings in the table's order.
    size_t at = 0;
    for (const int n : kObjects) {
        SCOPED_TRACE(n);
        const std::string header = "<<\x95\x69\x8e\xed\x94\xd4\x8d\x86 " + setting_fixture::ObjectTitle(n) + ">>";
        while (at < rows.size() && rows[at] != Cells{header})
            ++at;
        ASSERT_LT(at, rows.size()) << "no header of object type " << n;
        ++at;
        for (const Cells& heading : headings) {
            while (at < rows.size() && rows[at] != heading && !(rows[at].size() == 1 && rows[at][0].starts_with("<<")))
                ++at;
            ASSERT_LT(at, rows.size());
            ASSERT_EQ(rows[at], heading) << "section missing or out of order";
        }
    }
}

// Every module of the fixture's object types (types from Capture to Frame) is followed by
// the lines of its type's writer, at the level of its "Select module" line or deeper (not by
// the next module's line or the empty line that ends the list).
TEST(CompleteDocument, EveryModuleIsPrintedByItsWriter)
{
    const std::vector<Cells> rows = ReadCsv(DocumentOf(true));
    const std::string selectModule = GetLabelText(173);
    int modules = 0;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const auto label = std::find(rows[i].begin(), rows[i].end(), selectModule);
        if (label == rows[i].end() || label + 2 != rows[i].end())
            continue;
        ++modules;
        SCOPED_TRACE(rows[i].back());
        const auto level = static_cast<size_t>(label - rows[i].begin());
        const Cells& next = rows[i + 1];
        ASSERT_GT(next.size(), level) << "the module's writer printed nothing";
        for (size_t c = 0; c < level; ++c)
            EXPECT_TRUE(next[c].empty()) << "the module's writer printed nothing";
    }
    EXPECT_GE(modules, 40);
}

} // namespace
