// The one way a name is found without regard to case: as the folder lists it, the exact
// spelling first.
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/find_files.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(FindListed, TheExactSpellingWinsElseTheFirstListedOfItsKind)
{
    TempFolder folder;
    for (const char* name : {"Multisend01.ini", "multisend01.ini", "SETFILE.INI", "Setfile.ini", "b.txt", "画像.BMP"})
        ASSERT_TRUE(WriteWholeFile(folder.Path() + name, "x")) << name;
    for (const char* name : {"Image", "param", "PARAM.d"})
        ASSERT_TRUE(CreateFolder(folder.Path() + name)) << name;
    ASSERT_TRUE(WriteWholeFile(folder.Path() + "image", "a file beside the folder"));
    ASSERT_TRUE(WriteWholeFile(folder.Path() + "Param.d", "a file beside the folder"));
    ASSERT_EQ(::mkfifo((folder.Path() + "PIPE").c_str(), 0600), 0);

    const struct {
        const char* name;
        EntryKind kind;
        const char* found; // "" when none
    } cases[] = {
        {"multisend01.ini", EntryKind::File, "multisend01.ini"}, // exact, though listed second
        {"Multisend01.ini", EntryKind::File, "Multisend01.ini"},
        {"MULTISEND01.INI", EntryKind::File, "Multisend01.ini"}, // none exact: the first listed
        {"setfile.ini", EntryKind::File, "SETFILE.INI"},
        {"b.TXT", EntryKind::Any, "b.txt"},
        {"画像.bmp", EntryKind::File, "画像.BMP"},
        {"image", EntryKind::Folder, "Image"}, // the exact name is a file
        {"IMAGE", EntryKind::File, "image"},    // the first listed is a folder
        {"IMAGE", EntryKind::Any, "Image"},
        {"param.d", EntryKind::File, "Param.d"},
        {"param.d", EntryKind::Folder, "PARAM.d"},
        {"pipe", EntryKind::File, "PIPE"}, // anything but a folder; its open refuses it
        {"param", EntryKind::File, ""},
        {"multisend0?.ini", EntryKind::Any, ""}, // a plain name: no wildcards
        {"*", EntryKind::Any, ""},
        {"", EntryKind::Any, ""},
        {"missing", EntryKind::Any, ""},
    };
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(folder.Path(), entries));
    for (const auto& c : cases) {
        EXPECT_EQ(FindListedName(folder.Path(), c.name, c.kind), c.found) << c.name;
        const FolderEntry* entry = FindListedEntry(entries, c.name, c.kind);
        EXPECT_EQ(entry ? entry->name : std::string(), c.found) << c.name;
    }
    // The folder given without its '/', or none for the current folder.
    std::string withoutSlash = folder.Path();
    withoutSlash.pop_back();
    EXPECT_EQ(FindListedName(withoutSlash, "setfile.ini", EntryKind::File), "SETFILE.INI");
    EXPECT_EQ(FindListedName(folder.Path() + "missing/", "b.txt", EntryKind::Any), "");
    char here[4096] = {};
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(::chdir(folder.Path().c_str()), 0);
    const std::string inCurrent = FindListedName("", "MULTISEND01.INI", EntryKind::File);
    ASSERT_EQ(::chdir(here), 0);
    EXPECT_EQ(inCurrent, "Multisend01.ini");
}

// A name from the wire (an image that image.inf lists) finds only its own code page 932
// characters: "陟ア.bmp" (E8 A0 83 41) is not "陟ヂ.bmp" (E8 A0 83 61), though both are
// well-formed UTF-8 whose last letter differs only in case.
TEST(FindListed, AWireNameFindsOnlyItsOwnCodePage932Characters)
{
    const std::vector<FolderEntry> entries = {{"\xE8\xA0\x83\x61.bmp"}, {"\xE8\xA0\x83\x41.BMP"}};
    const FolderEntry* found = FindListedEntry(entries, "\xE8\xA0\x83\x41.bmp", EntryKind::File, NameSource::wire);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "\xE8\xA0\x83\x41.BMP");
    const std::vector<FolderEntry> other = {entries[0]};
    EXPECT_EQ(FindListedEntry(other, "\xE8\xA0\x83\x41.bmp", EntryKind::File, NameSource::wire), nullptr);
    // As names on disk the same bytes are UTF-8 and the letters fold.
    found = FindListedEntry(other, "\xE8\xA0\x83\x41.bmp", EntryKind::File);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, other[0].name);
}

} // namespace
