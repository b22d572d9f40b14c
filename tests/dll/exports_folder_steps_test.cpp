// The steps that BinToText and TextToBin take, each called alone: the working folder made
// ready, and the object files of one kind to texts or back. Each step alone gives what the
// whole conversion gives for its files, and refuses what the whole conversion refuses.
#include <unistd.h>

#include <array>
#include <cstring>

#include <gtest/gtest.h>

#include "dll/exports/bin_to_text.h"
#include "dll/exports/setting_texts.h"
#include "dll/exports/text_to_bin.h"
#include "platform/files.h"
#include "tests/dll/setting_folder_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace setting_fixture;

// The files of a folder whose names end in the suffix.
Files EndingIn(const Files& files, const std::string& suffix)
{
    Files kept;
    for (const auto& [name, contents] : files) {
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            kept.emplace(name, contents);
    }
    return kept;
}

const std::vector<int> kObjects = {1, 17, 40};

class FolderSteps : public ::testing::Test {
protected:
    std::string Work() const { return program_.Path() + "vcobj/"; }
    void EmptyWork()
    {
        for (const auto& [name, contents] : ReadFolder(Work()))
            ASSERT_TRUE(RemoveFile(Work() + name));
    }

    ScopedProgramFolder program_;
    TempFolder source_;
};

TEST_F(FolderSteps, PreparingTheWorkingFolderMakesItAndRemovesOnlyAnEarlierSet)
{
    EXPECT_EQ(PrepareTextFolder(Work()), 0);
    EXPECT_TRUE(FolderExists(Work()));

    for (const char* name : {"system.txt", "0001_inf.txt", "a b_typ.txt", "x_bif.txt", "notes.txt", "0001.bmp"})
        ASSERT_TRUE(WriteWholeFile(Work() + name, "kept?"));
    EXPECT_EQ(PrepareTextFolder(Work()), 0);
    const Files left = ReadFolder(Work());
    EXPECT_EQ(left.size(), 2u);
    EXPECT_EQ(left.count("notes.txt"), 1u);
    EXPECT_EQ(left.count("0001.bmp"), 1u);
}

TEST_F(FolderSteps, AWorkingFolderThatIsNoFolderOfItsOwnIsRefusedUntouched)
{
    TempFolder elsewhere;
    ASSERT_TRUE(WriteWholeFile(elsewhere.Path() + "system.txt", "System.Endian=TRUE\n"));
    ASSERT_TRUE(WriteWholeFile(elsewhere.Path() + "0001_inf.txt", "ObjectInf.Inf_Regist=1\n"));
    ASSERT_TRUE(WriteWholeFile(source_.Path() + "0001.inf", std::string(kObjectInfSize, '\0')));
    const Files linked = ReadFolder(elsewhere.Path());
    const std::string work = Work().substr(0, Work().size() - 1);
    const struct {
        const char* name;
        bool link;
    } cases[] = {{"a plain file", false}, {"a link to a folder", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(work.c_str());
        if (c.link)
            ASSERT_EQ(::symlink(elsewhere.Path().c_str(), work.c_str()), 0);
        else
            ASSERT_TRUE(WriteWholeFile(work, "not a folder"));
        std::array<uint8_t, kSystemSize> system{};
        TempFolder destination;
        EXPECT_EQ(PrepareTextFolder(Work()), 6);
        for (const ObjectFileKind kind : kObjectFileKinds) {
            // Only a kind with a file to convert meets the working folder.
            EXPECT_EQ(ObjectFilesToText(kind, source_.Path(), Work(), kSystemDataVersionText, 0),
                      kind == ObjectFileKind::ObjectInf ? 6 : 0);
            EXPECT_EQ(ObjectTextsToFolder(kind, Work(), destination.Path(), system.data(), 0), 6);
        }
        EXPECT_TRUE(ReadFolder(destination.Path()).empty());
        EXPECT_TRUE(ReadFolder(elsewhere.Path()) == linked);
    }
}

// The object files of each kind alone give the texts the whole conversion gives them, byte
// for byte, and back the binary files the whole conversion gives, in either byte order.
TEST_F(FolderSteps, EachKindAloneGivesWhatTheWholeConversionGives)
{
    for (const bool sensorOrder : {false, true}) {
        SCOPED_TRACE(sensorOrder ? "sensor order" : "PC order");
        TempFolder source, wholeBinaries, stepBinaries;
        ASSERT_TRUE(BuildSettingFolder(source.Path(), sensorOrder, kObjects));
        ASSERT_EQ(ConvertFolderToText(source.Path()), 0);
        const Files wholeTexts = ReadFolder(Work());
        ASSERT_EQ(ConvertTextsToFolder(wholeBinaries.Path(), 0), 0);
        const Files whole = ReadFolder(wholeBinaries.Path());
        const std::vector<uint8_t> system = BuildSystem(SystemText(sensorOrder));

        ASSERT_EQ(PrepareTextFolder(Work()), 0);
        for (const ObjectFileKind kind : kObjectFileKinds) {
            const ObjectFileNames names = NamesOf(kind);
            SCOPED_TRACE(names.extension);
            EmptyWork();
            ASSERT_EQ(ObjectFilesToText(kind, source.Path(), Work(), kSystemDataVersionText, sensorOrder ? 1 : 0), 0);
            const Files texts = ReadFolder(Work());
            EXPECT_EQ(texts.size(), kObjects.size());
            EXPECT_TRUE(texts == EndingIn(wholeTexts, names.textSuffix));

            ASSERT_EQ(ObjectTextsToFolder(kind, Work(), stepBinaries.Path(), system.data(), 0), 0);
            EXPECT_TRUE(ReadFolder(Work()).empty()) << "the texts converted are removed";
            EXPECT_TRUE(EndingIn(ReadFolder(stepBinaries.Path()), names.extension) == EndingIn(whole, names.extension));
        }
    }
}

// A step ends at the first file it refuses, with the code of the whole conversion and no
// text of the refused file's name (not even one an earlier set left).
TEST_F(FolderSteps, AStepEndsAtTheFirstRefusedFile)
{
    const ObjectFiles object = BuildObject(1, false);
    ASSERT_TRUE(WriteWholeFile(source_.Path() + "0001.inf", Bytes(object.inf)));
    ASSERT_TRUE(WriteWholeFile(source_.Path() + "0002.inf", "\1"));
    ASSERT_TRUE(WriteWholeFile(source_.Path() + "0001.bif", Bytes(object.bif).substr(0, 48)));
    ASSERT_EQ(PrepareTextFolder(Work()), 0);
    ASSERT_TRUE(WriteWholeFile(Work() + "0002_inf.txt", "ObjectInf.Inf_Regist=1\n"));

    EXPECT_EQ(ObjectFilesToText(ObjectFileKind::ObjectInf, source_.Path(), Work(), kSystemDataVersionText, 0), 4);
    EXPECT_EQ(ReadFolder(Work()).count("0002_inf.txt"), 0u);
    // Current data needs the 52-byte .bif; data before the longer layout reads 48 bytes.
    EXPECT_EQ(ObjectFilesToText(ObjectFileKind::RefImgInf, source_.Path(), Work(), kSystemDataVersionText, 0), 4);
    EXPECT_EQ(ReadFolder(Work()).count("0001_bif.txt"), 0u);
    EXPECT_EQ(ObjectFilesToText(ObjectFileKind::RefImgInf, source_.Path(), Work(), "2999999", 0), 0);
    EXPECT_EQ(ReadFolder(Work()).count("0001_bif.txt"), 1u);

    // An object type whose object number has no camera under the system record: 7, its
    // text kept; an unreadable text: 6.
    std::array<uint8_t, kSystemSize> system{};
    const int32_t independent = 1, threeToFour = 1;
    std::memcpy(system.data() + kSystemTriggerModeOffset, &independent, sizeof independent);
    std::memcpy(system.data() + kSystemCameraNumberOffset, &threeToFour, sizeof threeToFour);
    TempFolder destination;
    ASSERT_TRUE(WriteWholeFile(Work() + "0020_typ.txt", ObjtypeText(20)));
    EXPECT_EQ(ObjectTextsToFolder(ObjectFileKind::Objtype, Work(), destination.Path(), system.data(), 0), 7);
    EXPECT_EQ(ReadFolder(Work()).count("0020_typ.txt"), 1u);
    EXPECT_TRUE(ReadFolder(destination.Path()).empty());
    ASSERT_TRUE(WriteWholeFile(Work() + "0003_inf.txt", ""));
    EXPECT_EQ(ObjectTextsToFolder(ObjectFileKind::ObjectInf, Work(), destination.Path(), system.data(), 0), 6);
}

// The working folder's texts are the converter's "\n" lines with CR LF line ends, whatever
// the lines hold.
TEST(SettingTextWriter, EveryLineEndBecomesCrLf)
{
    const struct {
        std::string lines;
        std::string file;
    } cases[] = {
        {"", ""},
        {"A=1", "A=1"},
        {"A=1\n", "A=1\r\n"},
        {"\n", "\r\n"},
        {"\n\nA=1\n\n", "\r\n\r\nA=1\r\n\r\n"},
        {"A=1\r\nB=2", "A=1\r\r\nB=2"},
        {std::string("A=\0\n", 4) + "B", std::string("A=\0\r\n", 5) + "B"},
        {std::string(70000, 'x') + "\n" + std::string(3, 'y'), std::string(70000, 'x') + "\r\nyyy"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.substr(0, 16));
        ASSERT_TRUE(WriteSettingText(folder.Path() + "t.txt", c.lines));
        std::string written;
        ASSERT_TRUE(ReadWholeFile(folder.Path() + "t.txt", written));
        EXPECT_EQ(written, c.file);
    }
}

} // namespace
