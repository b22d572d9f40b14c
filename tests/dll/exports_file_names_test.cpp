// The names of the files the folder exports find and write: names in Japanese found by every
// folder search, and two files that would be written under one name refused before either is.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dll/exports/exports.h"
#include "platform/files.h"
#include "tests/dll/setting_folder_fixture.h"
#include "tests/support/loaded_library.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace setting_fixture;

struct FolderExports {
    decltype(&BinToText) binToText;
    decltype(&TextToBin) textToBin;
    decltype(&VersionConvert) versionConvert;
    decltype(&EndianConvert) endianConvert;
};

const FolderExports& Exports()
{
    static const LoadedLibrary library(RDA410SP_LIBRARY_PATH);
    static const FolderExports exports{
        library.Bind<decltype(&BinToText)>("BinToText"),
        library.Bind<decltype(&TextToBin)>("TextToBin"),
        library.Bind<decltype(&VersionConvert)>("VersionConvert"),
        library.Bind<decltype(&EndianConvert)>("EndianConvert"),
    };
    return exports;
}

std::vector<std::string> Names(const Files& files)
{
    std::vector<std::string> names;
    for (const auto& [name, contents] : files)
        names.push_back(name);
    return names;
}

// One way of the folder exports from a source folder to a destination, as a program calls it.
struct Road {
    const char* name;
    std::function<int(const std::string& source, const std::string& dest)> convert;
};

class FileNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x_.binToText && x_.textToBin && x_.versionConvert && x_.endianConvert) << RDA410SP_LIBRARY_PATH;
    }
    std::string Work() const { return program_.Path() + "vcobj/"; }
    int TextRound(const std::string& source, const std::string& dest) const
    {
        const int result = x_.binToText(source.c_str(), 0);
        return result != 0 ? result : x_.textToBin(dest.c_str(), 0);
    }

    const FolderExports& x_ = Exports();
    ScopedProgramFolder program_;
};

// A set whose object files and images are named in Japanese as well (UTF-8, as this file system
// names them), with a note and a name without a dot beside them; system.tmp names the set's
// own version. The object files of object 3 are named "画像", or "0003" for the twin set.
void BuildJapaneseSet(const std::string& folder, bool sensorOrder, const std::string& objectTitle = "画像")
{
    ASSERT_TRUE(BuildSettingFolder(folder, sensorOrder, {1}));
    const ObjectFiles object = BuildObject(3, sensorOrder);
    ASSERT_TRUE(WriteWholeFile(folder + objectTitle + ".inf", Bytes(object.inf)));
    ASSERT_TRUE(WriteWholeFile(folder + objectTitle + ".typ", Bytes(object.typ)));
    ASSERT_TRUE(WriteWholeFile(folder + objectTitle + ".bif", Bytes(object.bif)));
    for (const char* image : {"あ.bmp", "画像.bmp", "テスト.bmp"})
        ASSERT_TRUE(WriteWholeFile(folder + image, std::string("BM ") + image));
    ASSERT_TRUE(WriteWholeFile(folder + "画像.txt", "a note"));
    ASSERT_TRUE(WriteWholeFile(folder + "メモ", "a file without a dot"));
    std::string system;
    ASSERT_TRUE(ReadWholeFile(folder + "system.sys", system));
    ASSERT_TRUE(WriteWholeFile(folder + "system.tmp", system.substr(0, 8)));
}

// Every folder search of the exports finds the files named in Japanese: each road writes exactly
// the files it converts or copies; an object file named in Japanese comes out as the same file
// named by its number does, and a copied image keeps its bytes.
TEST_F(FileNames, FilesNamedInJapaneseTravelOnEveryRoad)
{
    const std::vector<std::string> swappedAndImages = {
        "0001.bif", "0001.bmp", "0001.inf", "0001.typ",   "system.sys", "あ.bmp",
        "テスト.bmp", "画像.bif", "画像.bmp", "画像.inf", "画像.typ"};
    const std::vector<std::string> everyFile = {"0001.bif", "0001.bmp", "0001.inf", "0001.typ",   "system.sys",
                                                "system.tmp", "あ.bmp",   "テスト.bmp", "メモ",     "画像.bif",
                                                "画像.bmp",   "画像.inf", "画像.txt", "画像.typ"};
    const struct {
        Road road;
        bool sensorOrder;
        std::vector<std::string> written;
    } cases[] = {
        {{"EndianConvert of a set with its Endian byte set: the four kinds and the images",
          [&](const std::string& s, const std::string& d) { return x_.endianConvert(s.c_str(), d.c_str()); }},
         true, swappedAndImages},
        {{"EndianConvert of a set in the PC's order to another folder: every file",
          [&](const std::string& s, const std::string& d) { return x_.endianConvert(s.c_str(), d.c_str()); }},
         false, everyFile},
        {{"VersionConvert mode 1 at one version: the byte-order pass",
          [&](const std::string& s, const std::string& d) { return x_.versionConvert(s.c_str(), d.c_str(), 1); }},
         true, swappedAndImages},
        {{"BinToText, then TextToBin: the object files, back under their names",
          [&](const std::string& s, const std::string& d) { return TextRound(s, d); }},
         true, {"0001.bif", "0001.inf", "0001.typ", "system.sys", "画像.bif", "画像.inf", "画像.typ"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road.name);
        TempFolder source, dest, twinSource, twinDest;
        BuildJapaneseSet(source.Path(), c.sensorOrder);
        BuildJapaneseSet(twinSource.Path(), c.sensorOrder, "0003");
        const Files before = ReadFolder(source.Path());
        EXPECT_EQ(c.road.convert(source.Path(), dest.Path()), 0);
        ASSERT_EQ(c.road.convert(twinSource.Path(), twinDest.Path()), 0);
        const Files written = ReadFolder(dest.Path());
        const Files twin = ReadFolder(twinDest.Path());
        EXPECT_EQ(Names(written), c.written);
        for (const auto& [name, contents] : written) {
            const size_t dot = name.find('.');
            const std::string twinName = dot == std::string::npos ? std::string() : "0003" + name.substr(dot);
            if (name.starts_with("画像.") && twin.contains(twinName)) {
                EXPECT_TRUE(contents == twin.at(twinName)) << name;
            } else if (!name.starts_with("0001.") && name != "system.sys") {
                EXPECT_TRUE(contents == before.at(name)) << name;
            }
        }
        EXPECT_TRUE(ReadFolder(source.Path()) == before);
    }
}

// An object title whose code page 932 character ends in the byte of '_' ("ダ" is 0x83 0x5F, as a
// card or a Windows copy names it) goes to its text and comes back under its whole name, as do
// titles in UTF-8; each object file comes back as the same file named by its number does.
TEST_F(FileNames, TitlesInCodePage932AndUtf8ComeBackWhole)
{
    for (const std::string title : {"\x83\x5f", "\x83\x5f\x83\x5f", "\x83\x5f" "1", "ダ", "画像"}) {
        SCOPED_TRACE(title);
        TempFolder source, dest, twinSource, twinDest;
        BuildJapaneseSet(source.Path(), true, title);
        BuildJapaneseSet(twinSource.Path(), true, "0003");
        ASSERT_EQ(x_.binToText(source.Path().c_str(), 0), 0);
        EXPECT_EQ(Names(ReadFolder(Work())),
                  (std::vector<std::string>{"0001_bif.txt", "0001_inf.txt", "0001_typ.txt", "system.txt",
                                            title + "_bif.txt", title + "_inf.txt", title + "_typ.txt"}));
        ASSERT_EQ(x_.textToBin(dest.Path().c_str(), 0), 0);
        ASSERT_EQ(TextRound(twinSource.Path(), twinDest.Path()), 0);
        const Files written = ReadFolder(dest.Path());
        const Files twin = ReadFolder(twinDest.Path());
        EXPECT_EQ(Names(written), (std::vector<std::string>{"0001.bif", "0001.inf", "0001.typ", "system.sys",
                                                            title + ".bif", title + ".inf", title + ".typ"}));
        for (const std::string extension : {".inf", ".typ", ".bif"})
            EXPECT_TRUE(written.contains(title + extension) && written.at(title + extension) == twin.at("0003" + extension))
                << extension;
    }
}

// A set as a card or a Windows copy names it, "SYSTEM.SYS" beside "0001.TYP", travels every road
// in place as the same set in small letters does, and each file is written over the one of its
// name rather than beside it.
TEST_F(FileNames, SetNamedInCapitalsTravelsEveryRoadInPlace)
{
    std::string library;
    ASSERT_TRUE(ReadWholeFile(RDA410SP_LIBRARY_PATH, library));
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp_5000716.so", library));
    const struct {
        Road road;
        bool olderVersion; // the source is of version 5000716, with system.tmp naming 5000717
    } roads[] = {
        {{"BinToText, then TextToBin", [&](const std::string& s, const std::string& d) { return TextRound(s, d); }},
         false},
        {{"EndianConvert",
          [&](const std::string& s, const std::string& d) { return x_.endianConvert(s.c_str(), d.c_str()); }},
         false},
        {{"VersionConvert mode 1 at one version: the byte-order pass",
          [&](const std::string& s, const std::string& d) { return x_.versionConvert(s.c_str(), d.c_str(), 1); }},
         false},
        {{"VersionConvert mode 0 through the library of the source's version",
          [&](const std::string& s, const std::string& d) { return x_.versionConvert(s.c_str(), d.c_str(), 0); }},
         true},
    };
    const auto capitals = [](std::string name) {
        for (char& c : name)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return name;
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road.name);
        TempFolder upper, lower;
        for (const TempFolder* folder : {&upper, &lower}) {
            ASSERT_TRUE(BuildSettingFolder(folder->Path(), true, {1, 2}));
            std::string system;
            ASSERT_TRUE(ReadWholeFile(folder->Path() + "system.sys", system));
            if (r.olderVersion)
                system.replace(0, 8, std::string("5000716") + '\0');
            ASSERT_TRUE(WriteWholeFile(folder->Path() + "system.sys", system));
            ASSERT_TRUE(WriteWholeFile(folder->Path() + "system.tmp", std::string("5000717") + '\0'));
        }
        for (const auto& [name, contents] : ReadFolder(upper.Path())) {
            ASSERT_TRUE(WriteWholeFile(upper.Path() + capitals(name), contents));
            ASSERT_TRUE(RemoveFile(upper.Path() + name));
        }
        ASSERT_EQ(r.road.convert(lower.Path(), lower.Path()), 0);
        EXPECT_EQ(r.road.convert(upper.Path(), upper.Path()), 0);
        Files expected;
        for (const auto& [name, contents] : ReadFolder(lower.Path()))
            expected[capitals(name)] = contents;
        EXPECT_EQ(Names(ReadFolder(upper.Path())), Names(expected));
        EXPECT_TRUE(ReadFolder(upper.Path()) == expected);
    }
}

// The texts of a set with Japanese names are removed with the set when the next one is written,
// so that none of them travels with it.
TEST_F(FileNames, TextsNamedInJapaneseDoNotTravelWithTheNextSet)
{
    TempFolder first, second;
    BuildJapaneseSet(first.Path(), true);
    ASSERT_TRUE(BuildSettingFolder(second.Path(), true, {2}));
    ASSERT_EQ(x_.binToText(first.Path().c_str(), 0), 0);
    EXPECT_TRUE(FileExists(Work() + "画像_typ.txt"));
    ASSERT_EQ(x_.binToText(second.Path().c_str(), 0), 0);
    EXPECT_EQ(Names(ReadFolder(Work())),
              (std::vector<std::string>{"0002_bif.txt", "0002_inf.txt", "0002_typ.txt", "system.txt"}));
}

// A user's copy beside an object file ("0001_v2.inf" beside "0001.inf") comes back under the
// original's name, since a binary file is named by its text's name up to the first '_'. The
// conversion refuses such a set with 3 before it writes anything: the original keeps its bytes,
// so does the system file, and the texts stay. Without the copy, the set converts.
TEST_F(FileNames, TwoFilesThatWouldComeBackAsOneAreRefusedBeforeAnythingIsWritten)
{
    std::string library;
    ASSERT_TRUE(ReadWholeFile(RDA410SP_LIBRARY_PATH, library));
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp_5000716.so", library));
    const struct {
        Road road;
        bool olderVersion; // the source is of version 5000716, with system.tmp naming 5000717
    } roads[] = {
        {{"BinToText, then TextToBin into the folder itself",
          [&](const std::string& s, const std::string& d) { return TextRound(s, d); }},
         false},
        {{"VersionConvert mode 0 in place through the library of the source's version, as the loader runs it",
          [&](const std::string& s, const std::string& d) { return x_.versionConvert(s.c_str(), d.c_str(), 0); }},
         true},
    };
    const struct {
        const char* extension;
        const char* suffix;
    } kinds[] = {{".inf", "_inf.txt"}, {".typ", "_typ.txt"}, {".bif", "_bif.txt"}};
    for (const auto& r : roads) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(r.road.name) + ", " + kind.extension);
            TempFolder source;
            ASSERT_TRUE(BuildSettingFolder(source.Path(), true, {1, 2}));
            if (r.olderVersion) {
                std::string system;
                ASSERT_TRUE(ReadWholeFile(source.Path() + "system.sys", system));
                system.replace(0, 8, std::string("5000716") + '\0');
                ASSERT_TRUE(WriteWholeFile(source.Path() + "system.sys", system));
                ASSERT_TRUE(WriteWholeFile(source.Path() + "system.tmp", std::string("5000717") + '\0'));
            }
            // The copy holds other bytes than the original: those of object 2.
            const std::string original = source.Path() + "0001" + kind.extension;
            const std::string copy = source.Path() + "0001_v2" + kind.extension;
            std::string copyBytes;
            ASSERT_TRUE(ReadWholeFile(source.Path() + "0002" + kind.extension, copyBytes));
            ASSERT_TRUE(WriteWholeFile(copy, copyBytes));
            const Files before = ReadFolder(source.Path());

            EXPECT_EQ(r.road.convert(source.Path(), source.Path()), 3);
            EXPECT_TRUE(ReadFolder(source.Path()) == before);
            EXPECT_TRUE(FileExists(Work() + "system.txt"));
            EXPECT_TRUE(FileExists(Work() + "0001" + kind.suffix));
            EXPECT_TRUE(FileExists(Work() + "0001_v2" + kind.suffix));

            // Into another folder: nothing at all is written there.
            TempFolder dest;
            EXPECT_EQ(r.road.convert(source.Path(), dest.Path()), 3);
            EXPECT_TRUE(ReadFolder(dest.Path()).empty());

            ASSERT_TRUE(RemoveFile(copy));
            EXPECT_EQ(r.road.convert(source.Path(), source.Path()), 0);
            std::string after;
            ASSERT_TRUE(ReadWholeFile(original, after));
            EXPECT_TRUE(after == before.at("0001" + std::string(kind.extension)));
        }
    }
}

// Two texts in the working folder that name one binary file exactly, and two object files whose
// names differ only in the case of their extension (which would write one text): refused before
// either is written.
TEST_F(FileNames, TextsOrSourcesThatNameOneFileAreRefused)
{
    TempFolder source, dest;
    ASSERT_TRUE(CreateFolder(Work()));
    ASSERT_TRUE(WriteWholeFile(Work() + "system.txt", SystemText(true)));
    ASSERT_TRUE(WriteWholeFile(Work() + "0001_inf.txt", "ObjectInf.Inf_Regist=1\nObjectInf.Inf_Name=first\n"));
    ASSERT_TRUE(WriteWholeFile(Work() + "0001_INF.TXT", "ObjectInf.Inf_Regist=1\nObjectInf.Inf_Name=second\n"));
    EXPECT_EQ(x_.textToBin(dest.Path().c_str(), 0), 3);
    EXPECT_TRUE(ReadFolder(dest.Path()).empty());
    EXPECT_EQ(Names(ReadFolder(Work())), (std::vector<std::string>{"0001_INF.TXT", "0001_inf.txt", "system.txt"}));

    ASSERT_TRUE(BuildSettingFolder(source.Path(), true, {1}));
    std::string typ;
    ASSERT_TRUE(ReadWholeFile(source.Path() + "0001.typ", typ));
    ASSERT_TRUE(WriteWholeFile(source.Path() + "0001.TYP", typ));
    EXPECT_EQ(x_.binToText(source.Path().c_str(), 0), 6);
    // The kinds before it were written; no text of the object types was.
    EXPECT_EQ(Names(ReadFolder(Work())), (std::vector<std::string>{"0001_inf.txt", "system.txt"}));
}

} // namespace
