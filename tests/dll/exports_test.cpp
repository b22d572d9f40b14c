// The library as the programs meet it: loaded with dlopen, bound by name with dlsym.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include "dll/exports/exports.h"
#include "platform/files.h"
#include "tests/support/loaded_library.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(Exports, ElevenNamesBoundTwoAbsent)
{
    LoadedLibrary lib(RDA410SP_LIBRARY_PATH);
    ASSERT_NE(lib.Handle(), nullptr) << dlerror();
    // The loop alone would also pass on a shortened list; the final count catches a name dropped
    // from kLibraryExportNames.
    int found = 0;
    for (const char* name : kLibraryExportNames) {
        const bool exported = lib.Symbol(name) != nullptr;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        const bool programOnly = std::string(name).rfind("ParameterConvert", 0) == 0;
        EXPECT_EQ(exported, !programOnly) << name;
        found += exported;
    }
    EXPECT_EQ(found, 11);
}

TEST(Exports, BoundPointersCarryTheDeclaredTypes)
{
    LoadedLibrary lib(RDA410SP_LIBRARY_PATH);
    ASSERT_NE(lib.Handle(), nullptr) << dlerror();
    // decltype does not evaluate its operand, so the header supplies the signature while the
    // address comes from the loaded library.
    auto readSetup = reinterpret_cast<decltype(&ReadSetupFile)>(lib.Symbol("ReadSetupFile"));
    ASSERT_NE(readSetup, nullptr);
    // Starts with three items so that an empty list afterwards proves the call cleared it.
    ResultItemList items(3);
    EXPECT_EQ(readSetup("/nonexistent/setup.csv", &items), 0); // a missing file is a result, not a crash
    EXPECT_TRUE(items.empty());
}

TEST(Exports, LoadingAndUnloadingLeavesNoFileBehind)
{
    ScopedProgramFolder program;
    {
        // The inner block destroys lib before the folder is listed, so the check covers unloading
        // too.
        LoadedLibrary lib(RDA410SP_LIBRARY_PATH);
        ASSERT_NE(lib.Handle(), nullptr) << dlerror();
    }
    EXPECT_EQ(ListTree(program.Path()), "");
}

} // namespace
