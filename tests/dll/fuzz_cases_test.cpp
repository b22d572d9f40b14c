// Every input a fuzz target found a fault with, fed again to the target's entry function:
// fuzz_cases/<target>/<input>. The plain and the sanitized run both keep the faults fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_entries.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

struct KeptInput {
    std::string target;
    fs::path path;
};

std::vector<KeptInput> KeptInputs()
{
    std::vector<KeptInput> kept;
    std::error_code ec;
    for (const fs::directory_entry& target : fs::directory_iterator(FUZZ_CASES_DIR, ec)) {
        if (!target.is_directory())
            continue;
        for (const fs::directory_entry& input : fs::directory_iterator(target.path())) {
            if (input.is_regular_file())
                kept.push_back({target.path().filename().string(), input.path()});
        }
    }
    return kept;
}

TEST(FuzzCases, EveryKeptInputPassesItsTarget)
{
    const std::vector<KeptInput> kept = KeptInputs();
    if (kept.empty())
        GTEST_SKIP() << "no input kept under " << FUZZ_CASES_DIR;
    for (const KeptInput& k : kept) {
        SCOPED_TRACE(k.target + "/" + k.path.filename().string());
        const FuzzEntry* entry = FindFuzzEntry(k.target);
        ASSERT_NE(entry, nullptr) << "no fuzz target is named " << k.target;
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(k.path.string(), bytes));
        EXPECT_EQ(entry->run({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}), "");
    }
}

} // namespace
