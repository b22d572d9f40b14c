// The binder against real library editions: copies of the built conversion library and of
// two test libraries under edition names in a temporary program folder.
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/setup_dll_binder.h"
#include "platform/files.h"
#include "tests/support/named_pipe_read.h"
#include "tests/support/temp_folder.h"

namespace {

using Numbers = std::vector<uint32_t>;

class Binder : public ::testing::Test {
protected:
    // Places a copy of the library file in the program folder under the name.
    void Place(const char* library, const std::string& name)
    {
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(library, bytes));
        ASSERT_TRUE(WriteWholeFile(program_.Path() + name, bytes));
    }
    void PlaceEdition(const std::string& name) { Place(RDA410SP_LIBRARY_PATH, name); }

    // The file the bound function comes from.
    template <typename Function>
    static std::string FileOf(Function function)
    {
        Dl_info info{};
        if (!function || !::dladdr(reinterpret_cast<void*>(function), &info) || !info.dli_fname)
            return {};
        return std::string(FileNameOf(info.dli_fname));
    }

    ScopedProgramFolder program_;
    CSetupDllBinder binder_;
};

TEST_F(Binder, EditionNamesAndTexts)
{
    EXPECT_EQ(EditionText(1), "001");
    EXPECT_EQ(EditionText(999), "999");
    EXPECT_EQ(EditionText(1234), "1234");
    EXPECT_EQ(EditionFileName(1), "rda410sp_001.so");
    EXPECT_EQ(EditionFileName(1000), "rda410sp_1000.so");
}

TEST_F(Binder, ListsProperEditionNamesAscending)
{
    const struct {
        std::vector<std::string> files;
        bool found;
        Numbers numbers;
    } cases[] = {
        {{"rda410sp_001.so", "rda410sp_003.so", "rda410sp_1.so"}, true, {1, 3}},
        {{"rda410sp_005.so", "rda410sp_003.so", "rda410sp_004.so"}, true, {3, 4, 5}},
        {{"rda410sp_1000.so", "rda410sp_999.so"}, true, {999, 1000}},
        {{"RDA410SP_002.SO", "rda410sp_002.so"}, true, {2}}, // without case, each number once
        {{"rda410sp_1.so", "rda410sp_01.so", "rda410sp_001_old.so", "rda410sp_.so"}, true, {}},
        {{"rda410sp_99999999999.so", "rda410sp_4294967296.so"}, true, {}}, // beyond 32 bits
        {{"rda410sp_001.dll", "xrda410sp_001.so", "rda410sp_001.so.bak"}, false, {}},
        {{}, false, {}},
    };
    for (const auto& c : cases) {
        ScopedProgramFolder folder;
        for (const std::string& name : c.files)
            ASSERT_TRUE(WriteWholeFile(folder.Path() + name, "not loaded"));
        Numbers numbers{77};
        EXPECT_EQ(binder_.EnumDllNumbers(numbers), c.found) << ::testing::PrintToString(c.files);
        EXPECT_EQ(numbers, c.numbers) << ::testing::PrintToString(c.files);
    }
}

TEST_F(Binder, FolderNamedLikeAnEditionIsNoEdition)
{
    ASSERT_TRUE(CreateFolder(program_.Path() + "rda410sp_009.so"));
    PlaceEdition("rda410sp_002.so");
    Numbers numbers;
    EXPECT_TRUE(binder_.EnumDllNumbers(numbers));
    EXPECT_EQ(numbers, Numbers{2});
}

TEST_F(Binder, BindsTheHighestOfOneThreeAndAStrayName)
{
    for (const char* name : {"rda410sp_001.so", "rda410sp_003.so", "rda410sp_1.so"})
        PlaceEdition(name);
    ASSERT_TRUE(binder_.LoadNewestDll());
    EXPECT_TRUE(binder_.IsLoaded());
    EXPECT_EQ(binder_.LibraryNumber(), 3u);
    EXPECT_EQ(FileOf(binder_.Function<LibraryFunction::GetStringForCSV>()), "rda410sp_003.so");
    EXPECT_EQ(FileOf(binder_.Function<LibraryFunction::OutPutCSV>()), "rda410sp_003.so");
}

TEST_F(Binder, BindsOneThousandAboveNineHundredNinetyNine)
{
    PlaceEdition("rda410sp_999.so");
    PlaceEdition("rda410sp_1000.so");
    ASSERT_TRUE(binder_.LoadNewestDll());
    EXPECT_EQ(binder_.LibraryNumber(), 1000u);
    EXPECT_EQ(FileOf(binder_.Function<LibraryFunction::ReadSetupFile>()), "rda410sp_1000.so");
}

TEST_F(Binder, LoadsTheNameTheListingFound)
{
    PlaceEdition("RDA410SP_004.So");
    ASSERT_TRUE(binder_.LoadDll(4));
    EXPECT_EQ(FileOf(binder_.Function<LibraryFunction::VersionConvert>()), "RDA410SP_004.So");
}

// Beside a namesake of other case, the edition's own spelling is the one loaded, whichever
// the listing gives first.
TEST_F(Binder, TheEditionsOwnSpellingWinsOverANamesakeOfOtherCase)
{
    PlaceEdition("RDA410SP_004.SO"); // listed before the lower-case name
    PlaceEdition("rda410sp_004.so");
    ASSERT_TRUE(binder_.LoadNewestDll());
    EXPECT_EQ(FileOf(binder_.Function<LibraryFunction::VersionConvert>()), "rda410sp_004.so");
}

// An export beyond the thirteen is asked of the binder, which finds it in the edition it holds
// under the name its folder lists; an empty binder and an unknown name give none.
TEST_F(Binder, AnotherExportIsFoundInTheEditionHeldUnderItsListedName)
{
    EXPECT_EQ(binder_.LookupExport("SetVersionWarningSink"), nullptr);
    PlaceEdition("RDA410SP_003.so");
    ASSERT_TRUE(binder_.LoadNewestDll());
    void* sink = binder_.LookupExport("SetVersionWarningSink");
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(FileOf(reinterpret_cast<void (*)()>(sink)), "RDA410SP_003.so");
    EXPECT_EQ(binder_.LookupExport("NoSuchExport"), nullptr);
    binder_.UnloadDll();
    EXPECT_EQ(binder_.LookupExport("SetVersionWarningSink"), nullptr);
}

// Of two files of an edition's name, the regular one is loaded, also where a named pipe or a
// folder bears the edition's own spelling.
TEST_F(Binder, ARegularFileOfOtherCaseIsLoadedBesideAPipeOrFolderOfTheOwnSpelling)
{
    PlaceEdition("RDA410SP_004.SO");
    ASSERT_TRUE(CreateFolder(program_.Path() + "rda410sp_005.so"));
    PlaceEdition("Rda410sp_005.so");
    bool loaded = false;
    EXPECT_TRUE(ReturnsOnNamedPipe(program_.Path() + "rda410sp_004.so", [&] { loaded = binder_.LoadDll(4); }));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(FileOf(binder_.Function<LibraryFunction::VersionConvert>()), "RDA410SP_004.SO");
    ASSERT_TRUE(binder_.LoadNewestDll());
    EXPECT_EQ(binder_.LibraryNumber(), 5u);
    EXPECT_EQ(FileOf(binder_.Function<LibraryFunction::VersionConvert>()), "Rda410sp_005.so");
}

// A named pipe under an edition's name is no edition: the start goes on at once and binds the
// highest real edition, also one below the pipe's number.
TEST_F(Binder, ANamedPipeWithAnEditionsNameIsPassedOver)
{
    PlaceEdition("rda410sp_002.so");
    bool loaded = false;
    Numbers numbers;
    EXPECT_TRUE(ReturnsOnNamedPipe(program_.Path() + "rda410sp_007.so", [&] {
        loaded = binder_.LoadNewestDll();
        binder_.EnumDllNumbers(numbers);
    }));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(binder_.LibraryNumber(), 2u);
    EXPECT_EQ(numbers, Numbers{2});
    EXPECT_FALSE(binder_.LoadDll(7));
    // Under a lower number too, and reached through a link.
    ASSERT_EQ(::symlink("rda410sp_007.so", (program_.Path() + "rda410sp_001.so").c_str()), 0);
    EXPECT_TRUE(binder_.EnumDllNumbers(numbers));
    EXPECT_EQ(numbers, Numbers{2});
    EXPECT_FALSE(binder_.LoadDll(1));
}

TEST_F(Binder, RealLibraryBindsElevenNamesWithTheirTypes)
{
    PlaceEdition("rda410sp_001.so");
    ASSERT_TRUE(binder_.LoadDll(1));
    for (size_t i = 0; i < std::size(kLibraryExportNames); ++i) {
        const auto function = static_cast<LibraryFunction>(i);
        const bool programOnly = function == LibraryFunction::ParameterConvertCFtoProject ||
                                 function == LibraryFunction::ParameterConvertProjecttoCF;
        EXPECT_EQ(binder_.IsBound(function), !programOnly) << kLibraryExportNames[i];
    }
    // A missing column-definition file: the library's own answer, an empty list and 0.
    ResultItemList items(2);
    EXPECT_EQ(binder_.ReadSetupFile((program_.Path() + "sta000/0000.inf").c_str(), &items), 0);
    EXPECT_TRUE(items.empty());
}

TEST_F(Binder, NoEditionGivesFalseAndAnEmptyBinder)
{
    Numbers numbers{5};
    EXPECT_FALSE(binder_.EnumDllNumbers(numbers));
    EXPECT_TRUE(numbers.empty());
    EXPECT_FALSE(binder_.LoadNewestDll());
    EXPECT_FALSE(binder_.LoadDll(1));
    EXPECT_FALSE(binder_.IsLoaded());
    EXPECT_EQ(binder_.LibraryNumber(), 0u);
}

TEST_F(Binder, EditionZeroIsNotBound)
{
    PlaceEdition("rda410sp_000.so");
    EXPECT_FALSE(binder_.LoadNewestDll());
    EXPECT_FALSE(binder_.IsLoaded());
    EXPECT_TRUE(binder_.LoadDll(0)); // a caller that asks for it by number gets it
}

// The newest edition is chosen even when it is broken; the binder then says so and stays
// empty instead of running with nothing bound.
TEST_F(Binder, HighestEditionThatDoesNotLoadIsAFailure)
{
    PlaceEdition("rda410sp_001.so");
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp_002.so", "this is not a library\n"));
    EXPECT_FALSE(binder_.LoadNewestDll());
    EXPECT_FALSE(binder_.IsLoaded());
    EXPECT_EQ(binder_.LibraryNumber(), 0u);
    EXPECT_FALSE(binder_.IsBound(LibraryFunction::GetStringForCSV));
    EXPECT_EQ(binder_.GetStringForCSV("a,b", 1, ","), "");

    ASSERT_TRUE(binder_.LoadDll(1));
    EXPECT_FALSE(binder_.LoadDll(2)); // a failed load leaves nothing of the earlier one
    EXPECT_FALSE(binder_.IsLoaded());
    EXPECT_EQ(binder_.Function<LibraryFunction::ReadSetupFile>(), nullptr);
}

// What a program tells of an edition it could not load: the file as listed and the cause. An
// empty file beside a good older edition is the newest and is not passed over for the older.
TEST_F(Binder, AnEditionThatDoesNotLoadIsNamedWithItsCause)
{
    using Cause = LibraryLoadFailure::Cause;
    PlaceEdition("rda410sp_003.so");
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "Rda410sp_004.so", ""));
    Place(LIBRARY_WITHOUT_EXPORTS_PATH, "rda410sp_005.so");
    const struct {
        uint32_t number;
        Cause cause;
        const char* file;
        bool loaderWords;
    } cases[] = {
        {4, Cause::NotLoaded, "Rda410sp_004.so", true},
        {5, Cause::NoFunctions, "rda410sp_005.so", false},
        {6, Cause::Missing, "rda410sp_006.so", false},
        {3, Cause::None, "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(binder_.LoadDll(c.number), c.cause == Cause::None) << c.number;
        const LibraryLoadFailure& failure = binder_.LoadFailure();
        EXPECT_EQ(failure.cause, c.cause) << c.number;
        EXPECT_EQ(failure.path, *c.file ? program_.Path() + c.file : std::string()) << c.number;
        EXPECT_EQ(!failure.loaderText.empty(), c.loaderWords) << c.number << " " << failure.loaderText;
        // The loader's words do not repeat the path the program names anyway.
        EXPECT_EQ(failure.loaderText.find(program_.Path()), std::string::npos) << failure.loaderText;
    }

    // Only the newest is taken, and its failure is told; edition 3 is not bound behind it.
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp_006.so", ""));
    EXPECT_FALSE(binder_.LoadNewestDll());
    EXPECT_FALSE(binder_.IsLoaded());
    EXPECT_EQ(binder_.LoadFailure().cause, Cause::NotLoaded);
    EXPECT_EQ(binder_.LoadFailure().path, program_.Path() + "rda410sp_006.so");

    // No edition at all is no load failure: there is no file to name.
    ScopedProgramFolder empty;
    EXPECT_FALSE(binder_.LoadNewestDll());
    EXPECT_EQ(binder_.LoadFailure().cause, Cause::None);
}

TEST_F(Binder, LibraryWithoutTheNamesIsNoEdition)
{
    PlaceEdition("rda410sp_001.so");
    Place(LIBRARY_WITHOUT_EXPORTS_PATH, "rda410sp_002.so");
    EXPECT_FALSE(binder_.LoadNewestDll());
    EXPECT_FALSE(binder_.IsLoaded());
}

TEST_F(Binder, EditionWithoutOutPutCsv)
{
    Place(EDITION_WITHOUT_OUTPUT_CSV_PATH, "rda410sp_002.so");
    ASSERT_TRUE(binder_.LoadNewestDll());
    EXPECT_EQ(binder_.LibraryNumber(), 2u);
    EXPECT_FALSE(binder_.IsBound(LibraryFunction::OutPutCSV));
    EXPECT_FALSE(binder_.IsBound(LibraryFunction::ParameterConvertCFtoProject));
    EXPECT_FALSE(binder_.IsBound(LibraryFunction::ParameterConvertProjecttoCF));
    EXPECT_TRUE(binder_.IsBound(LibraryFunction::GetStringForCSV));

    CStringList typFiles{"a.typ"}, sysFiles{"system.sys"};
    binder_.OutPutCSV(program_.Path() + "doc.csv", 0x3FF, "0-2048", &typFiles, &sysFiles);
    EXPECT_FALSE(FileExists(program_.Path() + "doc.csv"));
    EXPECT_EQ(typFiles, CStringList{"a.typ"});

    // The other wrappers hand their arguments over unchanged and return the answers.
    EXPECT_EQ(binder_.GetStringForCSV("day = 2024", 2, " = "), "day = 2024|2| = ");
    EXPECT_EQ(binder_.VersionConvert("ab", "cde", 7), 237);
    const BYTE frame[] = {':', '0', '1'};
    EXPECT_EQ(binder_.ChangeHexToString(frame, 3), ":01!");
    ImageInfData info;
    info.day = "kept";
    binder_.GetImageInfData(&info, "comment = x");
    EXPECT_EQ(info.comment, "test edition: comment = x");
    EXPECT_EQ(info.day, "kept");
    ResultItemList items;
    EXPECT_EQ(binder_.ReadSetupFile("sta001/0002.inf", &items), 1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_STREQ(items[0].name, "sta001/0002.inf");
}

TEST_F(Binder, EmptyBinderWrappersGiveEmptyResults)
{
    EXPECT_EQ(binder_.GetStringForCSV("a,b", 1, ","), "");
    EXPECT_EQ(binder_.VersionConvert("src", "dst", 0), 0);
    EXPECT_EQ(binder_.ChangeHexToString(nullptr, 0), "");
    ImageInfData info;
    info.image = "kept";
    binder_.GetImageInfData(&info, "image = other");
    EXPECT_EQ(info.image, "kept");
    ResultItemList items(3);
    EXPECT_EQ(binder_.ReadSetupFile("x.inf", &items), 0);
    EXPECT_TRUE(items.empty());
    CStringList none;
    binder_.OutPutCSV("doc.csv", 1, "0", &none, &none);
    for (size_t i = 0; i < std::size(kLibraryExportNames); ++i)
        EXPECT_FALSE(binder_.IsBound(static_cast<LibraryFunction>(i)));
}

TEST_F(Binder, UnloadEmptiesTheBinder)
{
    PlaceEdition("rda410sp_001.so");
    ASSERT_TRUE(binder_.LoadDll(1));
    binder_.UnloadDll();
    EXPECT_FALSE(binder_.IsLoaded());
    EXPECT_EQ(binder_.LibraryNumber(), 0u);
    EXPECT_EQ(binder_.Function<LibraryFunction::GetStringForCSV>(), nullptr);
    binder_.UnloadDll(); // twice is harmless
}

} // namespace
