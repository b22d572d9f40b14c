// Every input a fuzz target of gleanor's files found a fault with, fed again to the target's
// entry function: fuzz_cases/<target>/<input>. The plain and the sanitized run both
// keep the faults fixed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/setup_dll_binder.h"
#include "fuzz/program_fuzz_entries.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(GleanorFuzzCases, EveryKeptInputPassesItsTarget)
{
    std::vector<std::pair<std::string, fs::path>> kept;
    for (const fs::directory_entry& target : fs::directory_iterator(GLEANOR_FUZZ_CASES_DIR)) {
        for (const fs::directory_entry& input : fs::directory_iterator(target.path()))
            kept.emplace_back(target.path().filename().string(), input.path());
    }
    ASSERT_FALSE(kept.empty()) << "no input kept under " << GLEANOR_FUZZ_CASES_DIR;
    // The targets bind the conversion library from the program folder, once, on their first
    // run.
    ScopedProgramFolder folder;
    ASSERT_EQ(::symlink(RDA410SP_LIBRARY_PATH, (folder.Path() + EditionFileName(1)).c_str()), 0);
    for (const auto& [target, path] : kept) {
        SCOPED_TRACE(target + "/" + path.filename().string());
        const FuzzEntry* entry = FindFuzzEntry(GleanorFuzzEntries(), target);
        ASSERT_NE(entry, nullptr) << "no fuzz target is named " << target;
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(path.string(), bytes));
        EXPECT_EQ(entry->run({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}), "");
    }
}

} // namespace
