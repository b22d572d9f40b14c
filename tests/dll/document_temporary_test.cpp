// The hidden file a setting document is written through: it takes the target's place only
// once whole, and on every other way out (a failed replace, an exception thrown while the
// document is written) it goes, leaving the folder as it was.
#include "dll/document/temporary_document.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/dll/setting_folder_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using setting_fixture::Files;
using setting_fixture::ReadFolder;

TEST(TemporaryDocument, ReplacesTheTargetOnlyOnceWhole)
{
    TempFolder folder;
    const std::string target = folder.Path() + "doc.csv";
    ASSERT_TRUE(WriteWholeFile(target, "old document"));
    {
        TemporaryDocument temp;
        ASSERT_TRUE(temp.Create(target));
        EXPECT_EQ(ReadFolder(folder.Path()).size(), 2u);
        temp.File().WriteString("new document\n");
        EXPECT_TRUE(temp.Replace(target));
    }
    EXPECT_TRUE(ReadFolder(folder.Path()) == (Files{{"doc.csv", "new document\r\n"}}));
}

TEST(TemporaryDocument, GoesOnEveryOtherWayOut)
{
    TempFolder folder;
    const std::string target = folder.Path() + "doc.csv";
    ASSERT_TRUE(WriteWholeFile(target, "old document"));
    const Files before = ReadFolder(folder.Path());

    // An exception thrown while the document is written.
    try {
        TemporaryDocument temp;
        ASSERT_TRUE(temp.Create(target));
        temp.File().WriteString("half a document\n");
        throw std::runtime_error("the writer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(ReadFolder(folder.Path()) == before);

    // Left without a replace.
    {
        TemporaryDocument temp;
        ASSERT_TRUE(temp.Create(target));
    }
    EXPECT_TRUE(ReadFolder(folder.Path()) == before);

    // A replace that fails: a folder stands in the target's place.
    const std::string inTheWay = folder.Path() + "in-the-way";
    ASSERT_TRUE(CreateFolder(inTheWay));
    ASSERT_TRUE(WriteWholeFile(inTheWay + "/kept", "a file of the folder"));
    {
        TemporaryDocument temp;
        ASSERT_TRUE(temp.Create(inTheWay));
        temp.File().WriteString("a document\n");
        EXPECT_FALSE(temp.Replace(inTheWay));
    }
    Files expected = before;
    expected["in-the-way"] = "<folder>";
    EXPECT_TRUE(ReadFolder(folder.Path()) == expected);
}

} // namespace
