// One fuzz target: the entry that its build names (RDA_FUZZ_TARGET) in the list it names
// (RDA_FUZZ_ENTRIES: the library's or the programs'). A failed check aborts,
// so that libFuzzer reports it as a crash and keeps the input.
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_entries.h"
#include "fuzz/program_fuzz_entries.h"

namespace {
const FuzzEntry* entry = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    entry = FindFuzzEntry(RDA_FUZZ_ENTRIES(), RDA_FUZZ_TARGET);
    if (!entry) {
        std::fprintf(stderr, "no fuzz entry is named %s\n", RDA_FUZZ_TARGET);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string failure = entry->run({data, size});
    if (!failure.empty()) {
        std::fprintf(stderr, "%s: %s\n", RDA_FUZZ_TARGET, failure.c_str());
        std::abort();
    }
    return 0;
}
