// Whole folders of setting data through BinToText and TextToBin, as a program calls them:
// the library loaded with dlopen, the program folder a temporary of the test's own.
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "dll/exports/exports.h"
#include "dll/exports/text_to_bin.h"
#include "dll/exports/version_warning.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "tests/dll/setting_folder_fixture.h"
#include "tests/support/loaded_library.h"
#include "tests/support/named_pipe_read.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace setting_fixture;

std::vector<std::string> Names(const Files& files)
{
    std::vector<std::string> names;
    for (const auto& [name, contents] : files)
        names.push_back(name);
    return names;
}

class FolderConversion : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(lib_.Handle(), nullptr) << dlerror();
        binToText_ = lib_.Bind<decltype(&BinToText)>("BinToText");
        textToBin_ = lib_.Bind<decltype(&TextToBin)>("TextToBin");
        ASSERT_NE(binToText_, nullptr);
        ASSERT_NE(textToBin_, nullptr);
    }

    std::string Work() const { return program_.Path() + "vcobj/"; }
    int BinToTextOf(const std::string& folder) { return binToText_(folder.c_str(), 0); }
    int TextToBinOf(const std::string& folder, int mode) { return textToBin_(folder.c_str(), mode); }
    void PutText(const std::string& name, const std::string& text)
    {
        ASSERT_TRUE(CreateFolder(Work()));
        ASSERT_TRUE(WriteWholeFile(Work() + name, text));
    }

    ScopedProgramFolder program_;
    TempFolder source_;
    TempFolder dest_;
    LoadedLibrary lib_{RDA410SP_LIBRARY_PATH};
    decltype(&BinToText) binToText_ = nullptr;
    decltype(&TextToBin) textToBin_ = nullptr;
};

const std::vector<int> kObjects = {1, 2, 17, 40, 1023};

// A whole folder to texts and back gives every binary file byte for byte, in either order;
// the texts are gone afterwards, the source is unchanged and images stay behind.
TEST_F(FolderConversion, WholeFolderComesBackByteForByte)
{
    for (const bool sensorOrder : {true, false}) {
        SCOPED_TRACE(sensorOrder ? "sensor order" : "PC order");
        TempFolder source, dest;
        ASSERT_TRUE(BuildSettingFolder(source.Path(), sensorOrder, kObjects));
        const Files before = ReadFolder(source.Path());

        ASSERT_EQ(BinToTextOf(source.Path()), 0);
        EXPECT_EQ(Names(ReadFolder(Work())),
                  (std::vector<std::string>{"0001_bif.txt", "0001_inf.txt", "0001_typ.txt", "0002_bif.txt",
                                            "0002_inf.txt", "0002_typ.txt", "0017_bif.txt", "0017_inf.txt",
                                            "0017_typ.txt", "0040_bif.txt", "0040_inf.txt", "0040_typ.txt",
                                            "1023_bif.txt", "1023_inf.txt", "1023_typ.txt", "system.txt"}));
        std::string systemText;
        ASSERT_TRUE(ReadWholeFile(Work() + "system.txt", systemText));
        EXPECT_NE(systemText.find(sensorOrder ? "System.Endian=TRUE\r\n" : "System.Endian=FALSE\r\n"),
                  std::string::npos);
        EXPECT_NE(ReadFolder(Work())["0040_inf.txt"].find("ObjectInf.Inf_Name=Type 40\r\n"), std::string::npos);

        ASSERT_EQ(TextToBinOf(dest.Path(), 0), 0);
        Files expected = before;
        for (const int n : kObjects)
            expected.erase(ObjectTitle(n) + ".bmp");
        EXPECT_TRUE(ReadFolder(dest.Path()) == expected);
        EXPECT_TRUE(ReadFolder(Work()).empty());
        EXPECT_TRUE(ReadFolder(source.Path()) == before);
    }
}

// Mode 1 builds every record in the PC's order from texts of sensor-order data; the system
// record keeps its Endian byte 1.
TEST_F(FolderConversion, ModeOneWritesPcOrderWhateverTheEndianLineSays)
{
    TempFolder pc;
    ASSERT_TRUE(BuildSettingFolder(source_.Path(), true, kObjects));
    ASSERT_TRUE(BuildSettingFolder(pc.Path(), false, kObjects));
    ASSERT_EQ(BinToTextOf(source_.Path()), 0);
    ASSERT_EQ(TextToBinOf(dest_.Path(), 1), 0);

    Files written = ReadFolder(dest_.Path());
    Files expected = ReadFolder(pc.Path());
    for (const int n : kObjects)
        expected.erase(ObjectTitle(n) + ".bmp");
    ASSERT_EQ(Names(written), Names(expected));
    std::string& system = written["system.sys"];
    ASSERT_EQ(system.size(), kSystemSize);
    EXPECT_EQ(system[kSystemEndianOffset], 1);
    system[kSystemEndianOffset] = 0;
    for (const auto& [name, contents] : expected)
        EXPECT_TRUE(written[name] == contents) << name;
}

// What one call leaves in the working folder and the destination for the cases the two
// exports must get right at their edges.
struct EdgeCase {
    const char* name;
    std::function<void(const std::string& source, const std::string& work)> prepare;
    int binToText;  // -1: not called
    int textToBin;  // -1: not called
    std::vector<std::string> workAfter;
    std::vector<std::string> destAfter;
    std::function<void(const std::string& dest)> check = nullptr;
};

TEST_F(FolderConversion, EdgeCases)
{
    const std::string sensorSystem = Bytes(BuildSystem(SystemText(true)));
    const auto independentTwo = [](const std::string&, const std::string& work) {
        ASSERT_TRUE(WriteWholeFile(work + "system.txt", SystemText(true, 1, 1)));
    };
    const EdgeCase cases[] = {
        {"no system.sys: 2, and no system.txt of an earlier call",
         [](const std::string&, const std::string& work) {
             ASSERT_TRUE(WriteWholeFile(work + "system.txt", "System.Endian=TRUE\n"));
         },
         2, -1, {}, {}},
        {"system.sys of 27,939 bytes: 4",
         [&](const std::string& source, const std::string&) {
             ASSERT_TRUE(WriteWholeFile(source + "system.sys", sensorSystem.substr(0, kSystemSize - 1)));
         },
         4, -1, {}, {}},
        {"system.sys alone travels alone",
         [&](const std::string& source, const std::string&) {
             ASSERT_TRUE(WriteWholeFile(source + "system.sys", sensorSystem));
         },
         0, 0, {}, {"system.sys"}},
        {"a_b.typ comes back as a.typ under object number 0",
         [&](const std::string& source, const std::string&) {
             ASSERT_TRUE(WriteWholeFile(source + "system.sys", sensorSystem));
             ASSERT_TRUE(WriteWholeFile(source + "a_b.typ", Bytes(BuildObject(0, true).typ)));
         },
         0, 0, {}, {"a.typ", "system.sys"}},
        {"0040 under Independent with two cameras: camera 1",
         [&](const std::string&, const std::string& work) {
             independentTwo("", work);
             ASSERT_TRUE(WriteWholeFile(work + "0040_typ.txt", ObjtypeText(40)));
         },
         -1, 0, {}, {"0040.typ", "system.sys"},
         [](const std::string& dest) {
             std::string typ;
             ASSERT_TRUE(ReadWholeFile(dest + "0040.typ", typ));
             EXPECT_TRUE(typ == Bytes(BuildObject(40, true, 1).typ));
             EXPECT_FALSE(typ == Bytes(BuildObject(40, true, 0).typ));
         }},
        {"0016 under Independent with two cameras: 7, nothing written and every text kept",
         [&](const std::string&, const std::string& work) {
             independentTwo("", work);
             ASSERT_TRUE(WriteWholeFile(work + "0016_inf.txt", "ObjectInf.Inf_Regist=1\n"));
             ASSERT_TRUE(WriteWholeFile(work + "0016_typ.txt", ObjtypeText(16)));
             ASSERT_TRUE(WriteWholeFile(work + "0016_bif.txt", "RefImgInf.Inf_Regist=1\n"));
         },
         -1, 7, {"0016_bif.txt", "0016_inf.txt", "0016_typ.txt", "system.txt"}, {}},
        {"a text name without a number before _typ.txt gives 7",
         [&](const std::string&, const std::string& work) {
             independentTwo("", work);
             ASSERT_TRUE(WriteWholeFile(work + "-5_typ.txt", ObjtypeText(1)));
         },
         -1, 7, {"-5_typ.txt", "system.txt"}, {}},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedProgramFolder program;
        TempFolder source, dest;
        const std::string work = program.Path() + "vcobj/";
        ASSERT_TRUE(CreateFolder(work));
        c.prepare(source.Path(), work);
        if (c.binToText >= 0) {
            EXPECT_EQ(binToText_(source.Path().c_str(), 0), c.binToText);
        }
        if (c.textToBin >= 0) {
            EXPECT_EQ(textToBin_(dest.Path().c_str(), 0), c.textToBin);
        }
        EXPECT_EQ(Names(ReadFolder(work)), c.workAfter);
        EXPECT_EQ(Names(ReadFolder(dest.Path())), c.destAfter);
        if (c.check)
            c.check(dest.Path());
    }
}

// Lines of an older library's object-type text whose keys hold "Set_Run.Run_Setting." are
// numbered 0, 1, 2 in the order of each file, as if the text had carried the indices.
TEST_F(FolderConversion, UnnumberedRunSettingLinesAreNumberedPerFile)
{
    const std::string modules = "Set_Module.Code_0=Capture\nSet_Module.Code_1=GraySearch\nSet_Module.Code_2=Edge\n";
    const char* const settings[] = {"Capture.CaptureRunSetting=5", "GSearch.GSearchRunSetting=6",
                                    "Edge.EdgeRunSetting=7"};
    const auto runLines = [&](bool numbered) {
        std::string lines;
        for (int i = 0; i < 3; ++i)
            lines += (numbered ? "Set_Run.Run_Setting_" + std::to_string(i) + "." : std::string("Set_Run.Run_Setting.")) +
                     settings[i] + "\n";
        return lines;
    };
    // The same modules without run settings, the indexed texts, then the unnumbered ones.
    TempFolder plain, indexed;
    for (const std::string* folder : {&plain.Path(), &indexed.Path(), &dest_.Path()}) {
        PutText("system.txt", SystemText(true));
        for (const int n : {1, 2})
            PutText(ObjectTitle(n) + "_typ.txt", modules + (folder == &plain.Path() ? "" : runLines(folder == &indexed.Path())));
        ASSERT_EQ(TextToBinOf(*folder, 0), 0);
    }
    EXPECT_TRUE(ReadFolder(dest_.Path()) == ReadFolder(indexed.Path()));
    EXPECT_FALSE(ReadFolder(plain.Path())["0002.typ"] == ReadFolder(indexed.Path())["0002.typ"]);

    ParamKeyMap map;
    ASSERT_TRUE(ParseObjtypeText("a=1\nSet_Run.Run_Setting.X=4\nSet_Run.Run_Setting_5.Y=5\n"
                                 "Set_Run.Run_Setting.Set_Run.Run_Setting.Z=6\nQ=Set_Run.Run_Setting.\n"
                                 "no key line\nSet_Run.Run_Setting.W=7\n",
                                 map));
    EXPECT_EQ(map, (ParamKeyMap{{"a", "1"},
                                {"Set_Run.Run_Setting_0.X", "4"},
                                {"Set_Run.Run_Setting_5.Y", "5"},
                                {"Set_Run.Run_Setting_1.Set_Run.Run_Setting_1.Z", "6"},
                                {"Q", "Set_Run.Run_Setting."},
                                {"Set_Run.Run_Setting_2.W", "7"}}));
}

// Each object file is read from zero bytes: a text without Inf_Name gives an empty name,
// not the name of the file before it.
TEST_F(FolderConversion, NoFieldLeaksFromOneFileIntoTheNext)
{
    PutText("system.txt", SystemText(false));
    PutText("0001_inf.txt", "ObjectInf.Inf_Regist=1\nObjectInf.Inf_Name=First\n");
    PutText("0002_inf.txt", "ObjectInf.Inf_Regist=1\n");
    PutText("0001_bif.txt", "RefImgInf.Inf_Name=First\nRefImgInf.Inf_Time.Year=2026\n");
    PutText("0002_bif.txt", "RefImgInf.Inf_Regist=1\n");
    ASSERT_EQ(TextToBinOf(dest_.Path(), 0), 0);
    std::string inf, bif;
    ASSERT_TRUE(ReadWholeFile(dest_.Path() + "0002.inf", inf));
    ASSERT_TRUE(ReadWholeFile(dest_.Path() + "0002.bif", bif));
    EXPECT_EQ(inf, std::string("\1") + std::string(kObjectInfSize - 1, '\0'));
    EXPECT_EQ(bif, std::string("\1") + std::string(kRefImgInfSize - 1, '\0'));
}

// Garbage lines are skipped as the key map skips them: the same bytes as without them.
TEST_F(FolderConversion, GarbageLinesInATextAreSkipped)
{
    ASSERT_TRUE(BuildSettingFolder(source_.Path(), true, {3}));
    ASSERT_EQ(BinToTextOf(source_.Path()), 0);
    for (const char* name : {"system.txt", "0003_inf.txt", "0003_typ.txt", "0003_bif.txt"}) {
        std::string text;
        ASSERT_TRUE(ReadWholeFile(Work() + name, text));
        ASSERT_TRUE(WriteWholeFile(Work() + name, "garbage\r\n\r\n\x01\xff no equals\r\n" + text + "tail without line end"));
    }
    ASSERT_EQ(TextToBinOf(dest_.Path(), 0), 0);
    Files expected = ReadFolder(source_.Path());
    expected.erase("0003.bmp");
    EXPECT_TRUE(ReadFolder(dest_.Path()) == expected);
}

// Bad input and blocked destinations: each gives its code, the source folder is never
// changed, texts not yet turned into binary files stay, and no temporary is left behind.
TEST_F(FolderConversion, FaultsGiveTheirCodeAndKeepData)
{
    ASSERT_TRUE(BuildSettingFolder(source_.Path(), false, {1, 2}));
    const Files source = ReadFolder(source_.Path());
    ASSERT_EQ(BinToTextOf(source_.Path()), 0);
    const Files texts = ReadFolder(Work());

    // A missing destination folder, and a destination that is a file: 3, texts kept.
    EXPECT_EQ(TextToBinOf(dest_.Path() + "missing/", 0), 3);
    EXPECT_TRUE(ReadFolder(Work()) == texts);
    ASSERT_TRUE(WriteWholeFile(dest_.Path() + "plain", "x"));
    EXPECT_EQ(TextToBinOf(dest_.Path() + "plain/", 0), 3);
    EXPECT_TRUE(ReadFolder(Work()) == texts);

    // A destination file that cannot be replaced: 3, no file of the set written, the old
    // entry and every text kept, no temporary beside it.
    TempFolder blocked;
    ASSERT_TRUE(CreateFolders(blocked.Path() + "0002.inf/inside"));
    EXPECT_EQ(TextToBinOf(blocked.Path(), 0), 3);
    EXPECT_EQ(Names(ReadFolder(blocked.Path())), (std::vector<std::string>{"0002.inf"}));
    EXPECT_TRUE(FolderExists(blocked.Path() + "0002.inf/inside"));
    EXPECT_TRUE(ReadFolder(Work()) == texts);
    EXPECT_TRUE(ReadFolder(source_.Path()) == source);

    // A text that cannot be written: 6, the old entry in its place, no temporary beside it.
    ASSERT_TRUE(RemoveFile(Work() + "0002_typ.txt"));
    ASSERT_TRUE(CreateFolders(Work() + "0002_typ.txt/inside"));
    EXPECT_EQ(BinToTextOf(source_.Path()), 6);
    EXPECT_TRUE(FolderExists(Work() + "0002_typ.txt/inside"));
    for (const std::string& name : Names(ReadFolder(Work())))
        EXPECT_NE(name[0], '.') << name;
    EXPECT_TRUE(ReadFolder(source_.Path()) == source);
}

// The binary files go to the disk while the next texts are read, yet a fault is told as the
// files come: a write that fails comes before a later text's fault, and a text's fault before a
// later write's. Whichever it is, no file of the set is put in place and every text stays.
TEST_F(FolderConversion, FaultsAreToldInTheOrderOfTheFiles)
{
    ASSERT_TRUE(BuildSettingFolder(source_.Path(), false, {1, 2, 3}));
    struct Case {
        const char* blockedBinary; // a folder in its place: it cannot be replaced
        const char* emptyText;     // no setting data
        int result;
    };
    const Case cases[] = {
        {"0001.inf", "0002_inf.txt", 3},
        {nullptr, "0002_inf.txt", 6},
        {"0003.inf", "0002_inf.txt", 6},
        {"0002.inf", "0003_inf.txt", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.blockedBinary ? c.blockedBinary : "-") + " " + c.emptyText);
        ASSERT_EQ(BinToTextOf(source_.Path()), 0);
        ASSERT_TRUE(WriteWholeFile(Work() + c.emptyText, ""));
        const Files texts = ReadFolder(Work());
        TempFolder destination;
        if (c.blockedBinary) {
            ASSERT_TRUE(CreateFolders(destination.Path() + c.blockedBinary + "/inside"));
        }
        const Files before = ReadFolder(destination.Path());
        EXPECT_EQ(TextToBinOf(destination.Path(), 0), c.result);
        EXPECT_TRUE(ReadFolder(destination.Path()) == before);
        EXPECT_TRUE(ReadFolder(Work()) == texts);
    }
}

// The texts go to the disk while the next sources are read and converted, yet a fault is
// told as the files come: a text that cannot be written comes before a later source's fault,
// stops the writes (no later text is written), and a source's fault leaves the texts before
// it written.
TEST_F(FolderConversion, BinToTextFaultsAreToldInTheOrderOfTheFiles)
{
    ASSERT_TRUE(BuildSettingFolder(source_.Path(), false, {1, 2, 3}));
    const std::string shortInf = "\1";
    struct Case {
        const char* blockedText; // a folder in its place: it cannot be replaced
        const char* shortSource; // fewer bytes than its record
        int result;
        std::vector<std::string> texts; // the working folder after the call
    };
    const Case cases[] = {
        {"0001_inf.txt", "0002.inf", 6, {"0001_inf.txt", "system.txt"}},
        {nullptr, "0002.inf", 4, {"0001_inf.txt", "system.txt"}},
        {"0003_inf.txt", "0002.inf", 4, {"0001_inf.txt", "0003_inf.txt", "system.txt"}},
        {"0002_inf.txt", "0003.typ", 6, {"0001_inf.txt", "0002_inf.txt", "system.txt"}},
        {"0003_bif.txt", nullptr, 6,
         {"0001_bif.txt", "0001_inf.txt", "0001_typ.txt", "0002_bif.txt", "0002_inf.txt", "0002_typ.txt",
          "0003_bif.txt", "0003_inf.txt", "0003_typ.txt", "system.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.blockedText ? c.blockedText : "-") + " " + (c.shortSource ? c.shortSource : "-"));
        ScopedProgramFolder program;
        TempFolder source;
        for (const auto& [name, bytes] : ReadFolder(source_.Path()))
            ASSERT_TRUE(WriteWholeFile(source.Path() + name, bytes));
        if (c.shortSource) {
            ASSERT_TRUE(WriteWholeFile(source.Path() + c.shortSource, shortInf));
        }
        if (c.blockedText) {
            ASSERT_TRUE(CreateFolders(program.Path() + "vcobj/" + c.blockedText + "/inside"));
        }
        EXPECT_EQ(binToText_(source.Path().c_str(), 0), c.result);
        EXPECT_EQ(Names(ReadFolder(program.Path() + "vcobj/")), c.texts);
        if (c.blockedText) {
            EXPECT_TRUE(FolderExists(program.Path() + "vcobj/" + c.blockedText + "/inside"));
        }
    }
}

TEST_F(FolderConversion, BadSourcesGiveTheirCode)
{
    const std::string system = Bytes(BuildSystem(SystemText(true)));
    const ObjectFiles object = BuildObject(1, true);
    const struct {
        const char* name;
        std::function<void(const std::string&)> prepare;
        int result;
        const char* failing; // the text under the failing source's name; "" for system.sys
    } cases[] = {
        {"folder without trailing slash", [](const std::string&) {}, 2, ""},
        {"truncated .typ",
         [&](const std::string& s) {
             ASSERT_TRUE(WriteWholeFile(s + "0001.typ", Bytes(object.typ).substr(0, kObjtypeSettingSize - 1)));
         },
         4, "0001_typ.txt"},
        {"truncated .inf",
         [&](const std::string& s) { ASSERT_TRUE(WriteWholeFile(s + "0001.inf", "\1")); }, 4, "0001_inf.txt"},
        {"48-byte .bif of current data",
         [&](const std::string& s) {
             ASSERT_TRUE(WriteWholeFile(s + "0001.bif", Bytes(object.bif).substr(0, 48)));
         },
         4, "0001_bif.txt"},
        {".typ that is a pipe",
         [](const std::string& s) { ASSERT_EQ(::mkfifo((s + "0001.typ").c_str(), 0600), 0); }, 2, "0001_typ.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedProgramFolder program;
        TempFolder source;
        ASSERT_TRUE(WriteWholeFile(source.Path() + "system.sys", system));
        c.prepare(source.Path());
        const bool noSlash = *c.failing == '\0';
        const std::string folder = noSlash ? source.Path().substr(0, source.Path().size() - 1) : source.Path();
        // No text of an earlier call, under the failing name or another, is left to pass for
        // this one: only the system text of this call stays (none when system.sys fails).
        ASSERT_TRUE(CreateFolder(program.Path() + "vcobj/"));
        ASSERT_TRUE(WriteWholeFile(program.Path() + "vcobj/0001_typ.txt", "Set_Module.Code_0=Wait\n"));
        ASSERT_TRUE(WriteWholeFile(program.Path() + "vcobj/0001_inf.txt", "ObjectInf.Inf_Regist=1\n"));
        ASSERT_TRUE(WriteWholeFile(program.Path() + "vcobj/0001_bif.txt", "RefImgInf.Inf_Regist=1\n"));
        const Files before = ReadFolder(source.Path());
        EXPECT_EQ(binToText_(folder.c_str(), 0), c.result);
        EXPECT_EQ(Names(ReadFolder(program.Path() + "vcobj/")),
                  noSlash ? std::vector<std::string>{} : std::vector<std::string>{"system.txt"});
        EXPECT_EQ(Names(ReadFolder(source.Path())), Names(before));
    }
}

// An empty text is no setting data: 6, and nothing written.
TEST_F(FolderConversion, EmptyTextsAreRefused)
{
    PutText("system.txt", "");
    EXPECT_EQ(TextToBinOf(dest_.Path(), 0), 6);
    EXPECT_TRUE(ReadFolder(dest_.Path()).empty());
    EXPECT_EQ(Names(ReadFolder(Work())), std::vector<std::string>{"system.txt"});

    PutText("system.txt", SystemText(false));
    PutText("0001_typ.txt", "\r\nno key\r\n");
    EXPECT_EQ(TextToBinOf(dest_.Path(), 0), 6);
    EXPECT_TRUE(ReadFolder(dest_.Path()).empty()) << "system.sys is not put in place without its set";
    EXPECT_EQ(Names(ReadFolder(Work())), (std::vector<std::string>{"0001_typ.txt", "system.txt"}));
    EXPECT_EQ(TextToBinOf(dest_.Path(), 0), 6); // the same texts, the same refusal
    EXPECT_TRUE(ReadFolder(dest_.Path()).empty());
}

// A set built in PC order (TextToBin mode 1) taken to the sensor's order by EndianConvert is
// the set TextToBin builds in the sensor's order from the same texts, all but the system
// checksum that the swap recomputes; images travel, other files do not.
TEST_F(FolderConversion, EndianConvertTakesAPcOrderSetToTheSensorsOrder)
{
    ASSERT_TRUE(BuildSettingFolder(source_.Path(), true, kObjects));
    auto endianConvert = lib_.Bind<decltype(&EndianConvert)>("EndianConvert");
    ASSERT_NE(endianConvert, nullptr);
    TempFolder pc, sensor;
    ASSERT_EQ(BinToTextOf(source_.Path()), 0);
    ASSERT_EQ(TextToBinOf(pc.Path(), 1), 0);
    ASSERT_EQ(BinToTextOf(source_.Path()), 0);
    ASSERT_EQ(TextToBinOf(sensor.Path(), 0), 0);
    ASSERT_TRUE(WriteWholeFile(pc.Path() + "0001.bmp", "BM image"));
    ASSERT_TRUE(WriteWholeFile(pc.Path() + "notes.txt", "not setting data"));
    const Files before = ReadFolder(pc.Path());

    ASSERT_EQ(endianConvert(pc.Path().c_str(), dest_.Path().c_str()), 0);
    EXPECT_TRUE(ReadFolder(pc.Path()) == before);
    Files converted = ReadFolder(dest_.Path());
    Files expected = ReadFolder(sensor.Path());
    expected["0001.bmp"] = "BM image";
    ASSERT_EQ(Names(converted), Names(expected));
    std::string& system = converted["system.sys"];
    EXPECT_EQ(static_cast<uint8_t>(system[kSystemChecksumOffset]),
              SystemChecksum(reinterpret_cast<const uint8_t*>(system.data())));
    system[kSystemChecksumOffset] = expected["system.sys"][kSystemChecksumOffset];
    for (const auto& [name, contents] : expected)
        EXPECT_TRUE(converted[name] == contents) << name;

    // In place gives the same.
    ASSERT_EQ(endianConvert(pc.Path().c_str(), pc.Path().c_str()), 0);
    Files inPlace = ReadFolder(pc.Path());
    inPlace.erase("notes.txt");
    EXPECT_TRUE(inPlace == ReadFolder(dest_.Path()));
}

TEST_F(FolderConversion, EndianConvertEdgesAndFaults)
{
    auto endianConvert = lib_.Bind<decltype(&EndianConvert)>("EndianConvert");
    ASSERT_NE(endianConvert, nullptr);
    const std::string sensorSystem = Bytes(BuildSystem(SystemText(true)));
    const std::string pcSystem = Bytes(BuildSystem(SystemText(false)));
    const ObjectFiles object = BuildObject(1, true);
    const struct {
        const char* name;
        std::function<void(const std::string& source, const std::string& dest)> prepare;
        bool sameFolder;
        int result;
        std::vector<std::string> destAfter;
    } cases[] = {
        {"no system.sys", [](const std::string&, const std::string&) {}, false, 2, {}},
        {"system.sys of 10 bytes",
         [&](const std::string& s, const std::string&) { ASSERT_TRUE(WriteWholeFile(s + "system.sys", sensorSystem.substr(0, 10))); },
         false, 4, {}},
        {"48-byte .bif",
         [&](const std::string& s, const std::string&) {
             ASSERT_TRUE(WriteWholeFile(s + "system.sys", sensorSystem));
             ASSERT_TRUE(WriteWholeFile(s + "0001.bif", Bytes(object.bif).substr(0, 48)));
         },
         false, 4, {}},
        {"Endian 0 and one folder: nothing touched",
         [&](const std::string& s, const std::string&) {
             ASSERT_TRUE(WriteWholeFile(s + "system.sys", pcSystem));
             ASSERT_TRUE(WriteWholeFile(s + "0001.typ", Bytes(object.typ)));
         },
         true, 0, {}},
        {"Endian 0 and two folders: every file copied",
         [&](const std::string& s, const std::string&) {
             ASSERT_TRUE(WriteWholeFile(s + "system.sys", pcSystem));
             ASSERT_TRUE(WriteWholeFile(s + "0001.typ", Bytes(object.typ)));
             ASSERT_TRUE(WriteWholeFile(s + "README", "x"));
         },
         false, 0, {"0001.typ", "README", "system.sys"}},
        {"an image that cannot be copied: 3, and the records stay out as well",
         [&](const std::string& s, const std::string& d) {
             ASSERT_TRUE(WriteWholeFile(s + "system.sys", sensorSystem));
             ASSERT_TRUE(WriteWholeFile(s + "0001.bmp", "BM"));
             ASSERT_TRUE(CreateFolders(d + "0001.bmp/inside"));
         },
         false, 3, {"0001.bmp"}},
        {"a .typ that is a pipe: 2",
         [&](const std::string& s, const std::string&) {
             ASSERT_TRUE(WriteWholeFile(s + "system.sys", sensorSystem));
             ASSERT_EQ(::mkfifo((s + "0001.typ").c_str(), 0600), 0);
         },
         false, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder source, dest;
        c.prepare(source.Path(), dest.Path());
        const Files before = ReadFolder(source.Path());
        const std::string& target = c.sameFolder ? source.Path() : dest.Path();
        EXPECT_EQ(endianConvert(source.Path().c_str(), target.c_str()), c.result);
        EXPECT_EQ(Names(ReadFolder(dest.Path())), c.destAfter);
        EXPECT_TRUE(ReadFolder(source.Path()) == before);
    }
    EXPECT_EQ(endianConvert(source_.Path().c_str(), nullptr), 3);
}

// A set that fails half-way (a .bif of the older 48-byte layout behind files already swapped) is
// left byte for byte as it was, in one byte order, with no scratch file beside it; the code is
// that of the failing file. Mended, the same set swaps whole.
TEST_F(FolderConversion, EndianConvertThatFailsHalfWayLeavesTheSetAsItWas)
{
    auto endianConvert = lib_.Bind<decltype(&EndianConvert)>("EndianConvert");
    ASSERT_NE(endianConvert, nullptr);
    ASSERT_TRUE(BuildSettingFolder(source_.Path(), true, {1, 2, 3}));
    std::string bif;
    ASSERT_TRUE(ReadWholeFile(source_.Path() + "0002.bif", bif));
    ASSERT_TRUE(WriteWholeFile(source_.Path() + "0002.bif", bif.substr(0, 48)));
    const Files before = ReadFolder(source_.Path());

    EXPECT_EQ(endianConvert(source_.Path().c_str(), source_.Path().c_str()), 4);
    EXPECT_EQ(Names(ReadFolder(source_.Path())), Names(before));
    EXPECT_TRUE(ReadFolder(source_.Path()) == before);
    EXPECT_EQ(endianConvert(source_.Path().c_str(), dest_.Path().c_str()), 4);
    EXPECT_TRUE(ReadFolder(dest_.Path()).empty());

    // A destination file that cannot be replaced (a folder in its place) fails as well.
    ASSERT_TRUE(WriteWholeFile(source_.Path() + "0002.bif", bif));
    ASSERT_TRUE(CreateFolders(dest_.Path() + "0003.bif/inside"));
    EXPECT_EQ(endianConvert(source_.Path().c_str(), dest_.Path().c_str()), 3);
    EXPECT_EQ(Names(ReadFolder(dest_.Path())), std::vector<std::string>{"0003.bif"});

    const Files whole = ReadFolder(source_.Path());
    EXPECT_EQ(endianConvert(source_.Path().c_str(), source_.Path().c_str()), 0);
    const Files swapped = ReadFolder(source_.Path());
    ASSERT_EQ(Names(swapped), Names(whole));
    for (const char* name : {"system.sys", "0001.typ", "0002.typ", "0003.bif"})
        EXPECT_FALSE(swapped.at(name) == whole.at(name)) << name;
}

// Standard error of the process into a file for a scope: where the library's warning goes.
class CapturedStandardError {
public:
    explicit CapturedStandardError(const std::string& path) : path_(path)
    {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~CapturedStandardError() { Restore(); }
    std::string Text()
    {
        Restore();
        std::string text;
        ReadWholeFile(path_, text);
        return text;
    }

private:
    void Restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    std::string path_;
    int saved_ = -1;
};

// VersionConvert for each way a migration can go: versions equal, newer, unknown or served
// by a library of another number (a copy of this build in the program folder).
TEST_F(FolderConversion, VersionConvertByVersions)
{
    auto versionConvert = lib_.Bind<decltype(&VersionConvert)>("VersionConvert");
    ASSERT_NE(versionConvert, nullptr);
    const std::string own = "5000717";
    const struct {
        const char* name;
        const char* source;   // VersionNO of system.sys
        const char* target;   // of system.tmp; nullptr: none
        int mode;
        std::vector<std::string> copies; // library numbers copied into the program folder
        int result;
        bool written;  // a converted set in the destination
        bool warning;
    } cases[] = {
        {"mode 0, equal versions", "5000717", "5000717", 0, {}, 1, false, false},
        {"mode 0, source newer", "5000717", "5000716", 0, {}, 11, false, false},
        {"mode 2, own version", "5000717", nullptr, 2, {}, 1, false, false},
        {"version below 1000", "0000500", "5000717", 0, {}, 9, false, true},
        {"library of the source missing", "5000716", "5000717", 0, {}, 10, false, false},
        {"no system.tmp in mode 0", "5000717", nullptr, 0, {}, 2, false, false},
        {"through the library of the source", "5000716", "5000717", 0, {"5000716"}, 0, true, false},
        {"through the library of the target", "5000717", "5000718", 0, {"5000718"}, 0, true, false},
        {"system version 4 to 5: warned, then migrated", "3500000", "5000717", 0, {"3500000"}, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedProgramFolder program;
        TempFolder source, dest;
        for (const std::string& number : c.copies) {
            std::string library;
            ASSERT_TRUE(ReadWholeFile(RDA410SP_LIBRARY_PATH, library));
            ASSERT_TRUE(WriteWholeFile(program.Path() + "rda410sp_" + number + ".so", library));
        }
        ASSERT_TRUE(BuildSettingFolder(source.Path(), true, {1, 40}));
        ASSERT_TRUE(PutVersion(source.Path() + "system.sys", c.source));
        if (c.target) {
            ASSERT_TRUE(WriteWholeFile(source.Path() + "system.tmp", std::string(c.target) + std::string(8, '\0')));
        }
        const Files before = ReadFolder(source.Path());
        CapturedStandardError captured(program.Path() + "stderr.txt");
        EXPECT_EQ(versionConvert(source.Path().c_str(), dest.Path().c_str(), c.mode), c.result);
        const std::string warning = captured.Text();
        EXPECT_EQ(warning.find("angle detecting function of the Graysearch module") != std::string::npos ||
                      warning.find("グレーサーチ") != std::string::npos,
                  c.warning)
            << warning;
        EXPECT_TRUE(ReadFolder(source.Path()) == before);
        const Files written = ReadFolder(dest.Path());
        if (!c.written) {
            EXPECT_TRUE(written.empty()) << Names(written).size();
            continue;
        }
        ASSERT_EQ(Names(written), (std::vector<std::string>{"0001.bif", "0001.inf", "0001.typ", "0040.bif",
                                                             "0040.inf", "0040.typ", "system.sys"}));
        EXPECT_EQ(written.at("system.sys").substr(0, 8), own + '\0');
        if (c.source[0] != '3') { // data of system version 4 follow older rules: the result is what counts
            for (const char* name : {"0001.typ", "0040.inf", "0040.bif"})
                EXPECT_TRUE(written.at(name) == before.at(name)) << name;
            EXPECT_TRUE(written.at("system.sys").substr(8) == before.at("system.sys").substr(8));
        }
        std::vector<FolderEntry> work;
        ListFolder(program.Path() + "vcobj/", work);
        EXPECT_TRUE(work.empty());
    }
}

// Mode 1 with equal versions is the byte-order pass: a sensor-order set to PC order (the
// Endian byte kept, images copied), a PC-order set copied whole to another folder.
TEST_F(FolderConversion, VersionConvertModeOneEqualVersionsPassesTheByteOrder)
{
    auto versionConvert = lib_.Bind<decltype(&VersionConvert)>("VersionConvert");
    ASSERT_NE(versionConvert, nullptr);
    TempFolder pc, pcDest;
    ASSERT_TRUE(BuildSettingFolder(source_.Path(), true, kObjects));
    ASSERT_TRUE(BuildSettingFolder(pc.Path(), false, kObjects));
    for (const TempFolder* folder : {&source_, &pc}) {
        std::string system;
        ASSERT_TRUE(ReadWholeFile(folder->Path() + "system.sys", system));
        ASSERT_TRUE(WriteWholeFile(folder->Path() + "system.tmp", system.substr(0, 8)));
    }
    ASSERT_EQ(versionConvert(source_.Path().c_str(), dest_.Path().c_str(), 1), 0);
    Files converted = ReadFolder(dest_.Path());
    Files expected = ReadFolder(pc.Path());
    expected.erase("system.tmp");
    ASSERT_EQ(Names(converted), Names(expected));
    std::string& system = converted["system.sys"];
    EXPECT_EQ(system[kSystemEndianOffset], 1);
    system[kSystemEndianOffset] = 0;
    system[kSystemChecksumOffset] = expected["system.sys"][kSystemChecksumOffset];
    for (const auto& [name, contents] : expected)
        EXPECT_TRUE(converted[name] == contents) << name;

    ASSERT_EQ(versionConvert(pc.Path().c_str(), pcDest.Path().c_str(), 1), 0);
    EXPECT_TRUE(ReadFolder(pcDest.Path()) == ReadFolder(pc.Path()));
}

// A library under the version's name that lacks the export serves no conversion: 9. Any
// plain shared library of the process stands in for one (a copy of the math library).
TEST_F(FolderConversion, VersionLibraryWithoutTheExportGivesNine)
{
    std::string plain;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("/libm.so") != std::string::npos || name.find("/libgcc_s.so") != std::string::npos)
                *static_cast<std::string*>(found) = name;
            return 0;
        },
        &plain);
    if (plain.empty())
        GTEST_SKIP() << "no plain shared library loaded";
    std::string library;
    ASSERT_TRUE(ReadWholeFile(plain, library));
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp_5000715.so", library));
    ASSERT_TRUE(BuildSettingFolder(source_.Path(), true, {1}));
    ASSERT_TRUE(PutVersion(source_.Path() + "system.sys", "5000715"));
    ASSERT_TRUE(WriteWholeFile(source_.Path() + "system.tmp", std::string("5000717") + '\0'));
    auto versionConvert = lib_.Bind<decltype(&VersionConvert)>("VersionConvert");
    ASSERT_NE(versionConvert, nullptr);
    EXPECT_EQ(versionConvert(source_.Path().c_str(), dest_.Path().c_str(), 0), 9);
    EXPECT_TRUE(ReadFolder(dest_.Path()).empty());
}

// The library of another data version is found as the program folder lists it, without regard to
// case, and only a regular file is loaded: a named pipe or a folder under its name gives 10 at
// once, nothing written, and a library of another spelling beside it still serves the version.
TEST_F(FolderConversion, AVersionLibraryIsLoadedOnlyFromARegularFileAsListed)
{
    std::string library;
    ASSERT_TRUE(ReadWholeFile(RDA410SP_LIBRARY_PATH, library));
    const std::string own = program_.Path() + "rda410sp_5000716.so";
    const std::string other = program_.Path() + "RDA410SP_5000716.SO";
    const struct {
        const char* name;
        bool pipe;                   // a named pipe of the version's own spelling
        std::function<void()> place; // what else stands in the program folder
        int result;
    } cases[] = {
        {"a named pipe of the name", true, [] {}, 10},
        {"a folder of the name", false, [&] { ASSERT_TRUE(CreateFolder(own)); }, 10},
        {"a library spelt in capitals", false, [&] { ASSERT_TRUE(WriteWholeFile(other, library)); }, 0},
        {"a library spelt in capitals beside a pipe of the own spelling", true,
         [&] { ASSERT_TRUE(WriteWholeFile(other, library)); }, 0},
        {"a library spelt in capitals beside a folder of the own spelling", false,
         [&] {
             ASSERT_TRUE(CreateFolder(own));
             ASSERT_TRUE(WriteWholeFile(other, library));
         },
         0},
    };
    auto versionConvert = lib_.Bind<decltype(&VersionConvert)>("VersionConvert");
    ASSERT_NE(versionConvert, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(own);
        std::filesystem::remove_all(other);
        TempFolder source, dest;
        ASSERT_TRUE(BuildSettingFolder(source.Path(), true, {1}));
        ASSERT_TRUE(PutVersion(source.Path() + "system.sys", "5000716"));
        ASSERT_TRUE(WriteWholeFile(source.Path() + "system.tmp", std::string("5000717") + '\0'));
        c.place();
        int result = -1;
        const auto convert = [&] { result = versionConvert(source.Path().c_str(), dest.Path().c_str(), 0); };
        if (c.pipe)
            EXPECT_TRUE(ReturnsOnNamedPipe(own, convert));
        else
            convert();
        EXPECT_EQ(result, c.result);
        const Files written = ReadFolder(dest.Path());
        EXPECT_EQ(Names(written).size(), c.result == 0 ? 4u : 0u) << ::testing::PrintToString(Names(written));
        struct stat st {};
        if (c.pipe)
            EXPECT_TRUE(::lstat(own.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    }
}

// Data before 3000000 (Endian byte at 8, .bif files of 48 bytes) migrate with their .bif
// texts written by this library's reader of the old layout.
TEST_F(FolderConversion, VersionConvertOfOldDataReadsTheOldBifLayout)
{
    std::string library;
    ASSERT_TRUE(ReadWholeFile(RDA410SP_LIBRARY_PATH, library));
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp_2500000.so", library));
    ASSERT_TRUE(BuildSettingFolder(source_.Path(), true, {1, 40}));
    ASSERT_TRUE(PutVersion(source_.Path() + "system.sys", "2500000"));
    std::string system;
    ASSERT_TRUE(ReadWholeFile(source_.Path() + "system.sys", system));
    system[8] = 1; // the Endian byte of such data
    ASSERT_TRUE(WriteWholeFile(source_.Path() + "system.sys", system));
    ASSERT_TRUE(WriteWholeFile(source_.Path() + "system.tmp", std::string("5000717") + '\0'));
    std::map<std::string, std::string> bifs;
    for (const char* title : {"0001", "0040"}) {
        std::string bif;
        ASSERT_TRUE(ReadWholeFile(source_.Path() + title + ".bif", bif));
        bifs[title] = bif;
        ASSERT_TRUE(WriteWholeFile(source_.Path() + title + ".bif", bif.substr(0, 24) + bif.substr(28))); // no resolution
    }
    auto versionConvert = lib_.Bind<decltype(&VersionConvert)>("VersionConvert");
    ASSERT_NE(versionConvert, nullptr);
    const CapturedStandardError quiet(program_.Path() + "stderr.txt");
    ASSERT_EQ(versionConvert(source_.Path().c_str(), dest_.Path().c_str(), 0), 0);
    for (const auto& [title, bif] : bifs) {
        std::string written;
        ASSERT_TRUE(ReadWholeFile(dest_.Path() + title + ".bif", written));
        EXPECT_TRUE(written == bif) << title;
    }
}

// The warning's text follows the forced language, and a host's sink takes it.
// A failed TextToBin keeps the texts of its set; the next conversion of another set, by
// BinToText and TextToBin or by VersionConvert through the library of the source's
// version, writes only that set's files. The stale texts go whatever the case of their
// names; other files of the working folder stay.
TEST_F(FolderConversion, TextsOfAnEarlierSetDoNotTravelWithTheNext)
{
    std::string library;
    ASSERT_TRUE(ReadWholeFile(RDA410SP_LIBRARY_PATH, library));
    auto versionConvert = lib_.Bind<decltype(&VersionConvert)>("VersionConvert");
    ASSERT_NE(versionConvert, nullptr);
    const struct {
        const char* name;
        std::function<int(const std::string& source, const std::string& dest)> convert;
    } roads[] = {
        {"BinToText, then TextToBin",
         [&](const std::string& source, const std::string& dest) {
             const int result = BinToTextOf(source);
             return result != 0 ? result : TextToBinOf(dest, 0);
         }},
        {"VersionConvert through the library of the source's version",
         [&](const std::string& source, const std::string& dest) {
             if (!PutVersion(source + "system.sys", "5000716") ||
                 !WriteWholeFile(source + "system.tmp", std::string("5000717") + '\0'))
                 return -1;
             return versionConvert(source.c_str(), dest.c_str(), 0);
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        ScopedProgramFolder program;
        ASSERT_TRUE(WriteWholeFile(program.Path() + "rda410sp_5000716.so", library));
        const std::string work = program.Path() + "vcobj/";
        TempFolder first, second, dest;
        ASSERT_TRUE(BuildSettingFolder(first.Path(), true, {1, 2}));
        ASSERT_TRUE(BuildSettingFolder(second.Path(), true, {40}));

        // The first set fails to reach a destination that does not exist: its texts stay.
        ASSERT_EQ(binToText_(first.Path().c_str(), 0), 0);
        ASSERT_EQ(textToBin_((dest.Path() + "missing/").c_str(), 0), 3);
        ASSERT_TRUE(FileExists(work + "0002_typ.txt"));
        ASSERT_TRUE(RemoveFile(work + "0002_inf.txt"));
        ASSERT_TRUE(WriteWholeFile(work + "0002_INF.TXT", "ObjectInf.Inf_Regist=1\n"));
        ASSERT_TRUE(CreateFolders(work + "0003_typ.txt/inside"));
        for (const char* other : {"notes.txt", "0002.typ", "0002_typ.txt.bak", "system.sys"})
            ASSERT_TRUE(WriteWholeFile(work + other, other));

        const CapturedStandardError quiet(program.Path() + "stderr.txt");
        ASSERT_EQ(road.convert(second.Path(), dest.Path()), 0);
        const Files written = ReadFolder(dest.Path());
        EXPECT_EQ(Names(written),
                  (std::vector<std::string>{"0040.bif", "0040.inf", "0040.typ", "system.sys"}));
        std::string typ;
        ASSERT_TRUE(ReadWholeFile(second.Path() + "0040.typ", typ));
        EXPECT_TRUE(written.at("0040.typ") == typ);
        EXPECT_EQ(Names(ReadFolder(work)), (std::vector<std::string>{"0002.typ", "0002_typ.txt.bak", "0003_typ.txt",
                                                                     "notes.txt", "system.sys"}));
        EXPECT_TRUE(FolderExists(work + "0003_typ.txt/inside"));
    }
}

TEST(VersionWarning, LanguageAndSink)
{
    const char* previous = std::getenv("RDA410_LANGUAGE");
    const std::string saved = previous ? previous : "";
    // Code page 932, as every text of the library: "の" is 82 CC, "シ" 83 56.
    ::setenv("RDA410_LANGUAGE", "1041", 1);
    const std::string japanese = AngleDetectionWarningText();
    EXPECT_TRUE(japanese.starts_with("RD-A410K/A430K\x82\xCC\x83V\x83X\x83" "e\x83\x80Ver.4\x82\xC5\x82\xCD"));
    EXPECT_EQ(std::optional<std::string>(japanese),
              Utf8ToCp932("RD-A410K/A430KのシステムVer.4ではグレーサーチモジュールの角度検出機能が無効になっています。\n"
                          "グレーサーチモジュールで角度検出機能を使用されている場合は、フレームサーチモジュール等に置き換える必要があります。"));
    ::setenv("RDA410_LANGUAGE", "en", 1);
    EXPECT_EQ(AngleDetectionWarningText(),
              "The angle detecting function of the Graysearch module is invalid in system Ver4 of RD-A410K/A430K. \n"
              "When the angle detecting function is used by the Graysearch module, it is necessary to replace it with the "
              "Framesearch module etc.");
    if (previous)
        ::setenv("RDA410_LANGUAGE", saved.c_str(), 1);
    else
        ::unsetenv("RDA410_LANGUAGE");

    static std::string shown;
    const WarningSink before = SetWarningSink([](const std::string& text) { shown = text; });
    ShowWarning("text");
    EXPECT_EQ(shown, "text");
    EXPECT_NE(SetWarningSink(before), before); // the host's sink was in place
}

// The camera that an object number's modules default to: TriggerMode, CameraNumber and the
// object number modulo 32, read in the record's order unless mode 1 says PC order.
TEST(ObjectDefaultCamera, ByTriggerModeCameraNumberAndObjectNumber)
{
    const struct {
        int triggerMode, cameraNumber, objectNumber, camera;
    } cases[] = {
        {0, 1, 0, 0},   {0, 1, 31, 0},   {0, 0, 2047, 0}, {0, 0, 2048, -1}, {0, 0, -1, -1},
        {1, 0, 15, 0},  {1, 0, 16, 1},   {1, 0, 63, 1},   {1, 0, 32, 0},
        {1, 1, 7, 0},   {1, 1, 8, 1},    {1, 1, 40, 1},   {1, 1, 15, 1},    {1, 1, 16, -1}, {1, 1, 31, -1},
        {2, 0, 0, -1},
    };
    for (const auto& c : cases) {
        for (const bool sensorOrder : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.triggerMode << " " << c.cameraNumber << " " << c.objectNumber << " "
                                            << sensorOrder);
            std::array<uint8_t, kSystemSize> record{};
            uint32_t trigger = static_cast<uint32_t>(c.triggerMode), camera = static_cast<uint32_t>(c.cameraNumber);
            if (sensorOrder) {
                trigger = __builtin_bswap32(trigger);
                camera = __builtin_bswap32(camera);
                record[kSystemEndianOffset] = 1;
            }
            std::memcpy(&record[kSystemTriggerModeOffset], &trigger, 4);
            std::memcpy(&record[kSystemCameraNumberOffset], &camera, 4);
            EXPECT_EQ(GetObjectDefaultCamera(record.data(), c.objectNumber, 0), c.camera);
            if (!sensorOrder) { // mode 1: a PC-order record whose Endian byte says sensor order
                record[kSystemEndianOffset] = 1;
                EXPECT_EQ(GetObjectDefaultCamera(record.data(), c.objectNumber, 1), c.camera);
            }
        }
    }
}

TEST(ObjectNumberFromTextName, NumberBeforeTypSuffixAfterLastSlash)
{
    const struct {
        const char* path;
        int number;
    } cases[] = {{"/p/vcobj/0040_typ.txt", 40}, {"a_b_typ.txt", 0}, {"/p/x_typ.txt/0001_inf.txt", -1},
                 {"", -1}, {"/p/12_typ.txt_typ.txt", 12}, {"/p/0001.typ", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ObjectNumberFromTextName(c.path), c.number) << c.path;
}

} // namespace
