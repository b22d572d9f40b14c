// The names of the files the folder exports find and write: names in Japanese found by every
// folder search, and two files that would be written under one name refused before either is.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dll/exports/exports.h"
#include "platform/cp932_chars.h"
#include "platform/files.h"
#include "platform/utf8_chars.h"
#include "tests/dll/setting_folder_fixture.h"
#include "tests/support/awkward_names.h"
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

// The name in capital letters, as a card or a Windows copy names a set.
std::string Capitals(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name;
}

// This library in the program folder under the name of version 5000716's, which VersionConvert
// runs for a set of that version.
bool OfferOlderLibrary(const std::string& programFolder)
{
    std::string library;
    return ReadWholeFile(RDA410SP_LIBRARY_PATH, library) &&
           WriteWholeFile(programFolder + "rda410sp_5000716.so", library);
}

// The set's system file marked as of version 5000716 when older, and system.tmp naming 5000717,
// the version it is converted to.
bool MarkVersions(const std::string& folder, bool older)
{
    std::string system;
    if (older && (!ReadWholeFile(folder + "system.sys", system) ||
                  !WriteWholeFile(folder + "system.sys", system.replace(0, 8, std::string("5000716") + '\0'))))
        return false;
    return WriteWholeFile(folder + "system.tmp", std::string("5000717") + '\0');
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

    // The roads of the folder exports, by the export each takes.
    Road EndianRoad(const char* name) const
    {
        return {name, [this](const std::string& s, const std::string& d) {
                    return x_.endianConvert(s.c_str(), d.c_str());
                }};
    }
    Road VersionRoad(const char* name, int mode) const
    {
        return {name, [this, mode](const std::string& s, const std::string& d) {
                    return x_.versionConvert(s.c_str(), d.c_str(), mode);
                }};
    }
    Road TextRoad(const char* name) const
    {
        return {name, [this](const std::string& s, const std::string& d) { return TextRound(s, d); }};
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
        {EndianRoad("EndianConvert of a set with its Endian byte set: the four kinds and the images"),
         true, swappedAndImages},
        {EndianRoad("EndianConvert of a set in the PC's order to another folder: every file"),
         false, everyFile},
        {VersionRoad("VersionConvert mode 1 at one version: the byte-order pass", 1),
         true, swappedAndImages},
        {TextRoad("BinToText, then TextToBin: the object files, back under their names"),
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
    ASSERT_TRUE(OfferOlderLibrary(program_.Path()));
    const struct {
        Road road;
        bool olderVersion; // the source is of version 5000716, with system.tmp naming 5000717
    } roads[] = {
        {TextRoad("BinToText, then TextToBin"), false},
        {EndianRoad("EndianConvert"), false},
        {VersionRoad("VersionConvert mode 1 at one version: the byte-order pass", 1), false},
        {VersionRoad("VersionConvert mode 0 through the library of the source's version", 0), true},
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
            ASSERT_TRUE(WriteWholeFile(upper.Path() + Capitals(name), contents));
            ASSERT_TRUE(RemoveFile(upper.Path() + name));
        }
        ASSERT_EQ(r.road.convert(lower.Path(), lower.Path()), 0);
        EXPECT_EQ(r.road.convert(upper.Path(), upper.Path()), 0);
        Files expected;
        for (const auto& [name, contents] : ReadFolder(lower.Path()))
            expected[Capitals(name)] = contents;
        EXPECT_EQ(Names(ReadFolder(upper.Path())), Names(expected));
        EXPECT_TRUE(ReadFolder(upper.Path()) == expected);
    }
}

// The files that travel as they are (every file of a set in the PC's order, the images of a
// set in the sensor's) are copied over the destination's files of their names, whatever the
// case of those names, as the converted files are: into a folder that holds "SYSTEM.SYS",
// "0001.INF" and "0001.BMP" the copies replace them and no second spelling appears beside
// them. Two sources that would be copied over one file ("0001.bmp" and "0001.BMP") are
// refused with 3 before anything is written.
TEST_F(FileNames, CopiesAreWrittenOverTheFileOfTheirNameWhateverItsCase)
{
    // In the PC's order every file is copied; in the sensor's the images are.
    for (const bool sensorOrder : {false, true}) {
        for (const bool versionConvert : {false, true}) {
            SCOPED_TRACE(std::string(versionConvert ? "VersionConvert mode 1 at one version" : "EndianConvert") +
                         (sensorOrder ? ", a set in the sensor's order" : ", a set in the PC's order"));
            const auto convert = [&](const std::string& s, const std::string& d) {
                return versionConvert ? x_.versionConvert(s.c_str(), d.c_str(), 1)
                                      : x_.endianConvert(s.c_str(), d.c_str());
            };
            TempFolder source, plain, dest;
            ASSERT_TRUE(BuildSettingFolder(source.Path(), sensorOrder, {1}));
            ASSERT_TRUE(WriteWholeFile(source.Path() + "system.tmp", std::string("5000717") + '\0'));
            // What the road writes into an empty folder, under the source's names.
            ASSERT_EQ(convert(source.Path(), plain.Path()), 0);
            // The destination holds every file of the set under its name in capitals.
            Files expected;
            for (const auto& [name, contents] : ReadFolder(source.Path())) {
                ASSERT_TRUE(WriteWholeFile(dest.Path() + Capitals(name), "the destination's own " + name));
                expected[Capitals(name)] = "the destination's own " + name;
            }
            for (const auto& [name, contents] : ReadFolder(plain.Path()))
                expected[Capitals(name)] = contents;
            EXPECT_EQ(convert(source.Path(), dest.Path()), 0);
            EXPECT_EQ(Names(ReadFolder(dest.Path())), Names(expected));
            EXPECT_TRUE(ReadFolder(dest.Path()) == expected);

            // An image beside its namesake: refused, neither folder touched.
            ASSERT_TRUE(WriteWholeFile(source.Path() + "0001.BMP", "BM another image"));
            const Files sourceBefore = ReadFolder(source.Path());
            const Files destBefore = ReadFolder(dest.Path());
            TempFolder empty;
            EXPECT_EQ(convert(source.Path(), dest.Path()), 3);
            EXPECT_EQ(convert(source.Path(), empty.Path()), 3);
            EXPECT_TRUE(ReadFolder(dest.Path()) == destBefore);
            EXPECT_TRUE(ReadFolder(empty.Path()).empty());
            EXPECT_TRUE(ReadFolder(source.Path()) == sourceBefore);
        }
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
    ASSERT_TRUE(OfferOlderLibrary(program_.Path()));
    const struct {
        Road road;
        bool olderVersion; // the source is of version 5000716, with system.tmp naming 5000717
    } roads[] = {
        {TextRoad("BinToText, then TextToBin into the folder itself"), false},
        {VersionRoad("VersionConvert mode 0 in place through the library of the source's version, as the loader "
                     "runs it",
                     0),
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
            if (r.olderVersion)
                ASSERT_TRUE(MarkVersions(source.Path(), true));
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

// Two object files whose titles differ only in case ("a.inf" and "A.inf") would be written as
// one, since the file each replaces is chosen without regard to case: into a folder that holds
// "a.inf", both would go to it and the data of one would be lost. Every road refuses such a set
// with the result of its other namesakes before it writes anything: the source and the
// destination keep every byte, the texts stay.
TEST_F(FileNames, TitlesThatDifferOnlyInCaseAreRefusedBeforeAnythingIsWritten)
{
    const struct {
        const char* extension;
        const char* suffix;
        std::string text; // of the kind's text in the working folder
    } kinds[] = {{".inf", "_inf.txt", "ObjectInf.Inf_Regist=1\nObjectInf.Inf_Name=first\n"},
                 {".typ", "_typ.txt", ObjtypeText(1)},
                 {".bif", "_bif.txt", "RefImgInf.Inf_Regist=1\nRefImgInf.Inf_Name=ref\n"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.extension);
        // Binary sources: a set in the sensor's order with "a" and "A" beside object 1.
        TempFolder source, dest;
        ASSERT_TRUE(BuildSettingFolder(source.Path(), true, {1, 2}));
        std::string first, second;
        ASSERT_TRUE(ReadWholeFile(source.Path() + "0001" + kind.extension, first));
        ASSERT_TRUE(ReadWholeFile(source.Path() + "0002" + kind.extension, second));
        ASSERT_TRUE(WriteWholeFile(source.Path() + "a" + kind.extension, first));
        ASSERT_TRUE(WriteWholeFile(source.Path() + "A" + kind.extension, second));
        ASSERT_TRUE(WriteWholeFile(source.Path() + "system.tmp", std::string("5000717") + '\0'));
        ASSERT_TRUE(WriteWholeFile(dest.Path() + "a.inf", "the destination's own a.inf"));
        ASSERT_TRUE(WriteWholeFile(dest.Path() + "a" + std::string(kind.extension), "the destination's own file"));
        const Files sourceBefore = ReadFolder(source.Path());
        const Files destBefore = ReadFolder(dest.Path());

        const struct {
            Road road;
            int result;
        } binaryRoads[] = {
            {EndianRoad("EndianConvert"),
             3},
            {VersionRoad("VersionConvert mode 1 at one version: the byte-order pass", 1),
             3},
            {{"BinToText", [&](const std::string& s, const std::string&) { return x_.binToText(s.c_str(), 0); }}, 6},
        };
        for (const auto& r : binaryRoads) {
            SCOPED_TRACE(r.road.name);
            EXPECT_EQ(r.road.convert(source.Path(), dest.Path()), r.result);
            EXPECT_TRUE(ReadFolder(source.Path()) == sourceBefore);
            EXPECT_TRUE(ReadFolder(dest.Path()) == destBefore);
            EXPECT_EQ(r.road.convert(source.Path(), source.Path()), r.result);
            EXPECT_TRUE(ReadFolder(source.Path()) == sourceBefore);
        }
        // BinToText wrote no text of the kind.
        for (const auto& [name, contents] : ReadFolder(Work()))
            EXPECT_FALSE(name.ends_with(kind.suffix)) << name;

        // Texts: "a" and "A" of the kind in the working folder beside the system text.
        {
            SCOPED_TRACE("TextToBin");
            ASSERT_TRUE(CreateFolder(Work()));
            ASSERT_TRUE(WriteWholeFile(Work() + "system.txt", SystemText(true)));
            ASSERT_TRUE(WriteWholeFile(Work() + "a" + kind.suffix, kind.text));
            ASSERT_TRUE(WriteWholeFile(Work() + "A" + kind.suffix, kind.text));
            const Files textsBefore = ReadFolder(Work());
            EXPECT_EQ(x_.textToBin(dest.Path().c_str(), 0), 3);
            EXPECT_TRUE(ReadFolder(dest.Path()) == destBefore);
            EXPECT_TRUE(ReadFolder(Work()) == textsBefore);
        }
    }
}

// A destination that holds the name of a file to be written under two cases ("0001.TYP" and
// "0001.Typ", or the source's own spelling beside another) is refused with 3 by every road that
// writes into a destination, before anything changes: whichever one were replaced, the other
// would keep its old data beside it, and the next reading of that folder would refuse both.
TEST_F(FileNames, DestinationHoldingANameUnderTwoCasesIsRefusedBeforeAnythingChanges)
{
    ASSERT_TRUE(OfferOlderLibrary(program_.Path()));
    const struct {
        Road road;
        bool sensorOrder;
        bool olderVersion; // the source is of version 5000716, with system.tmp naming 5000717
    } roads[] = {
        {TextRoad("BinToText, then TextToBin into the destination"), true, false},
        {EndianRoad("EndianConvert of a set in the sensor's order"), true, false},
        {EndianRoad("EndianConvert of a set in the PC's order: every file copied"), false, false},
        {VersionRoad("VersionConvert mode 1 at one version: the byte-order pass", 1), true, false},
        {VersionRoad("VersionConvert mode 0 from an older version", 0), true, true},
    };
    const struct {
        const char* first;
        const char* second;
    } twins[] = {
        {"0001.TYP", "0001.Typ"},     // neither spelt as the source spells it
        {"0001.typ", "0001.TYP"},     // one spelt as the source spells it
        {"0001.INF", "0001.inf"},
        {"SYSTEM.SYS", "System.sys"},
    };
    for (const auto& r : roads) {
        for (const auto& twin : twins) {
            SCOPED_TRACE(std::string(r.road.name) + ": " + twin.first + " beside " + twin.second);
            TempFolder source, dest;
            ASSERT_TRUE(BuildSettingFolder(source.Path(), r.sensorOrder, {1}));
            ASSERT_TRUE(MarkVersions(source.Path(), r.olderVersion));
            // Without the twins the road writes the set.
            TempFolder plain;
            ASSERT_EQ(r.road.convert(source.Path(), plain.Path()), 0);
            ASSERT_TRUE(FileExists(plain.Path() + "0001.typ"));

            ASSERT_TRUE(WriteWholeFile(dest.Path() + twin.first, "A"));
            ASSERT_TRUE(WriteWholeFile(dest.Path() + twin.second, "B"));
            ASSERT_TRUE(WriteWholeFile(dest.Path() + "0002.inf", "the destination's own 0002.inf"));
            const Files sourceBefore = ReadFolder(source.Path());
            const Files destBefore = ReadFolder(dest.Path());
            EXPECT_EQ(r.road.convert(source.Path(), dest.Path()), 3);
            EXPECT_TRUE(ReadFolder(dest.Path()) == destBefore);
            EXPECT_TRUE(ReadFolder(source.Path()) == sourceBefore);
        }
    }
}

// Every character of the table of awkward names in an object file's title ("7" and the
// character: object 7) travels every road under its whole name: the title's cut, the text's
// suffix and the binary file's name are found by characters, never inside one. Each file comes
// back as the same file named "0007" does.
TEST_F(FileNames, EveryAwkwardCharacterInATitleTravelsEveryRoadUnderItsWholeName)
{
    const struct {
        Road road;
        bool throughTexts;
    } roads[] = {
        {TextRoad("BinToText, then TextToBin"), true},
        {EndianRoad("EndianConvert"), false},
        {VersionRoad("VersionConvert mode 1 at one version", 1), false},
    };
    const ObjectFiles object = BuildObject(7, true);
    // The set of object 1 beside object 7 under the title.
    const auto build = [&](const std::string& folder, const std::string& objectTitle) {
        ASSERT_TRUE(BuildSettingFolder(folder, true, {1}));
        ASSERT_TRUE(WriteWholeFile(folder + objectTitle + ".inf", Bytes(object.inf)));
        ASSERT_TRUE(WriteWholeFile(folder + objectTitle + ".typ", Bytes(object.typ)));
        ASSERT_TRUE(WriteWholeFile(folder + objectTitle + ".bif", Bytes(object.bif)));
        ASSERT_TRUE(WriteWholeFile(folder + objectTitle + ".bmp", "BM"));
        ASSERT_TRUE(WriteWholeFile(folder + "system.tmp", std::string("5000717") + '\0'));
    };
    for (const auto& [road, throughTexts] : roads) {
        TempFolder twinSource, twinDest;
        build(twinSource.Path(), "0007");
        ASSERT_EQ(road.convert(twinSource.Path(), twinDest.Path()), 0);
        const Files twin = ReadFolder(twinDest.Path());
        for (const AwkwardName& awkward : AwkwardNameCharacters()) {
            SCOPED_TRACE(awkward.what + ", " + road.name);
            const std::string title = "7" + awkward.text;
            // A title that is no UTF-8 and ends in a lead byte of code page 932 ("xy" and E9)
            // takes the '_' of its text's suffix into its last character: no search finds that
            // text again, so such a title is refused on the way through texts (6), before any
            // text of its kind is written.
            const bool joinsTheSuffix = !IsUtf8(title) && Cp932CharLength(title + "_", title.size() - 1) == 2;
            TempFolder source, dest;
            build(source.Path(), title);
            if (throughTexts && joinsTheSuffix) {
                const Files before = ReadFolder(source.Path());
                EXPECT_EQ(x_.binToText(source.Path().c_str(), 0), 6);
                EXPECT_TRUE(ReadFolder(source.Path()) == before);
                for (const auto& [name, contents] : ReadFolder(Work()))
                    EXPECT_FALSE(name.ends_with("_inf.txt")) << name;
                continue;
            }
            ASSERT_EQ(road.convert(source.Path(), dest.Path()), 0);
            const Files written = ReadFolder(dest.Path());
            ASSERT_EQ(written.size(), twin.size());
            for (const std::string extension : {".inf", ".typ", ".bif"})
                EXPECT_TRUE(written.contains(title + extension) &&
                            written.at(title + extension) == twin.at("0007" + extension))
                    << extension;
        }
    }
}

// Names that are one without regard to case are refused, with a character of the table behind
// a letter that differs in case; a name whose character holds the byte of a capital letter
// ("\x83\x41" and "\x83\x61" are two characters) is no namesake of the name with that byte in
// small letters: both travel, each into its own file.
TEST_F(FileNames, NamesakesAreFoundByCharactersOfTheAwkwardTable)
{
    const auto smallLetters = [](std::string name) {
        for (char& c : name)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return name;
    };
    for (const AwkwardName& awkward : AwkwardNameCharacters()) {
        SCOPED_TRACE(awkward.what);
        TempFolder source, dest;
        ASSERT_TRUE(BuildSettingFolder(source.Path(), true, {1}));
        std::string inf;
        ASSERT_TRUE(ReadWholeFile(source.Path() + "0001.inf", inf));
        ASSERT_TRUE(WriteWholeFile(source.Path() + "a" + awkward.text + ".inf", inf));
        ASSERT_TRUE(WriteWholeFile(source.Path() + "A" + awkward.text + ".inf", inf));
        EXPECT_EQ(x_.endianConvert(source.Path().c_str(), dest.Path().c_str()), 3);
        EXPECT_TRUE(ReadFolder(dest.Path()).empty());
        EXPECT_EQ(x_.binToText(source.Path().c_str(), 0), 6);

        const std::string small = smallLetters(awkward.text);
        if (small == awkward.text)
            continue;
        ASSERT_TRUE(RemoveFile(source.Path() + "A" + awkward.text + ".inf"));
        ASSERT_TRUE(RemoveFile(source.Path() + "a" + awkward.text + ".inf"));
        ASSERT_TRUE(WriteWholeFile(source.Path() + "1" + awkward.text + ".inf", inf));
        ASSERT_TRUE(WriteWholeFile(dest.Path() + "1" + small + ".inf", "the destination's own file"));
        EXPECT_EQ(x_.endianConvert(source.Path().c_str(), dest.Path().c_str()), 0);
        const Files written = ReadFolder(dest.Path());
        EXPECT_TRUE(written.contains("1" + awkward.text + ".inf"));
        EXPECT_TRUE(written.contains("1" + small + ".inf") && written.at("1" + small + ".inf") == "the destination's own file");
    }
}

// A program folder named with each character of the table: the working folder is made in it
// and the library of another data version is found there.
TEST(LibraryFolders, EveryAwkwardCharacterInTheProgramFolder)
{
    for (const AwkwardName& awkward : AwkwardNameCharacters()) {
        SCOPED_TRACE(awkward.what);
        const ScopedProgramFolder program("p" + awkward.text);
        ASSERT_TRUE(OfferOlderLibrary(program.Path()));
        TempFolder source;
        ASSERT_TRUE(BuildSettingFolder(source.Path(), true, {1}));
        ASSERT_TRUE(MarkVersions(source.Path(), true));
        const Files before = ReadFolder(source.Path());
        EXPECT_EQ(Exports().versionConvert(source.Path().c_str(), source.Path().c_str(), 0), 0);
        const Files after = ReadFolder(source.Path());
        EXPECT_EQ(Names(after), Names(before));
        EXPECT_TRUE(FolderExists(program.Path() + "vcobj"));
        EXPECT_TRUE(ReadFolder(program.Path() + "vcobj/").empty());
    }
}

} // namespace
