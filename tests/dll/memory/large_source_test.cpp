// A source file far larger than the memory the calling program may take, among the files the
// exports read: each export gives a result and the program goes on. A file of setting data
// costs no more than its record, so such a set converts as the same set of record-sized files
// does; a text too large to hold fails as a text that cannot be read. Each call runs in a child
// whose address space is limited, on sparse files.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "dll/exports/exports.h"
#include "platform/files.h"
#include "tests/dll/setting_folder_fixture.h"
#include "tests/support/loaded_library.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace setting_fixture;

constexpr off_t kHugeSize = off_t{3} << 30;      // 3 GiB
constexpr rlim_t kAddressSpace = rlim_t{3} << 29; // 1.5 GiB

// The file at path made kHugeSize bytes long, its bytes kept at its start and a hole behind.
bool MakeHuge(const std::string& path)
{
    const UniqueFd fd = OpenRegularFile(path, O_WRONLY);
    return fd && ::ftruncate(fd.Get(), kHugeSize) == 0;
}

// Runs body in a forked child whose address space is limited; the child's exit code, or -1
// with a failure added when it did not end by itself (an exception that left an export ends
// it with SIGABRT).
int RunUnderMemoryLimit(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "no child process";
        return -1;
    }
    if (child == 0) {
        const rlimit limit{kAddressSpace, kAddressSpace};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(255);
        ::_exit(body() & 0xFF);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "the child was lost";
        return -1;
    }
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        return -1;
    }
    return WEXITSTATUS(status);
}

class LargeSource : public ::testing::Test {
protected:
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "a sanitizer's own memory map is larger than any limit of the address space";
#endif
        ASSERT_NE(library_.Handle(), nullptr) << RDA410SP_LIBRARY_PATH;
        ASSERT_TRUE(BuildSettingFolder(source_.Path(), true, {1, 2}));
        ASSERT_TRUE(WriteWholeFile(source_.Path() + "system.tmp", std::string("5000717") + '\0'));
    }

    template <typename Function>
    Function Bind(const char* name) const
    {
        return library_.Bind<Function>(name);
    }

    std::string Work() const { return program_.Path() + "vcobj/"; }

    ScopedProgramFolder program_;
    LoadedLibrary library_{RDA410SP_LIBRARY_PATH};
    TempFolder source_, dest_;
};

// The files of setting data: the folder exports read only the start of each that its record
// needs. Each road is first run on the set of record-sized files, then on the same set with
// one file grown huge, and must give the same result and write the same files.
TEST_F(LargeSource, HugeFilesOfSettingDataConvertAsTheirRecords)
{
    const auto binToText = Bind<decltype(&BinToText)>("BinToText");
    const auto endianConvert = Bind<decltype(&EndianConvert)>("EndianConvert");
    const auto versionConvert = Bind<decltype(&VersionConvert)>("VersionConvert");
    const struct {
        const char* name;
        std::function<int()> convert;
        std::function<std::string()> written; // where the road writes
        int result;
    } roads[] = {
        {"BinToText", [&] { return binToText(source_.Path().c_str(), 0); }, [&] { return Work(); }, 0},
        {"EndianConvert", [&] { return endianConvert(source_.Path().c_str(), dest_.Path().c_str()); },
         [&] { return dest_.Path(); }, 0},
        {"VersionConvert mode 1 at one version: the byte-order pass",
         [&] { return versionConvert(source_.Path().c_str(), dest_.Path().c_str(), 1); }, [&] { return dest_.Path(); },
         0},
        {"VersionConvert mode 0 at one version: nothing to convert",
         [&] { return versionConvert(source_.Path().c_str(), dest_.Path().c_str(), 0); }, [&] { return dest_.Path(); },
         1},
    };
    for (const char* huge : {"0002.typ", "system.sys", "0001.inf", "0002.bif", "system.tmp"}) {
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(road.name) + ", " + huge);
            ASSERT_EQ(road.convert(), road.result);
            const Files expected = ReadFolder(road.written());

            const std::string path = source_.Path() + huge;
            std::string bytes;
            ASSERT_TRUE(ReadWholeFile(path, bytes));
            ASSERT_TRUE(MakeHuge(path));
            EXPECT_EQ(RunUnderMemoryLimit([&] { return road.convert(); }), road.result);
            EXPECT_TRUE(ReadFolder(road.written()) == expected);
            ASSERT_TRUE(WriteWholeFile(path, bytes));
        }
    }
}

// The document reads the start of each record file; a huge .typ and system file are documented
// as their records are.
TEST_F(LargeSource, HugeFilesOfSettingDataAreDocumentedAsTheirRecords)
{
    const auto outPutCsv = Bind<decltype(&OutPutCSV)>("OutPutCSV");
    CStringList typFiles{source_.Path() + "0002.typ"};
    CStringList sysFiles{source_.Path() + "system.sys"};
    outPutCsv(dest_.Path() + "plain.csv", 0xFFFF, "1-3", &typFiles, &sysFiles);
    std::string plain;
    ASSERT_TRUE(ReadWholeFile(dest_.Path() + "plain.csv", plain));
    ASSERT_TRUE(MakeHuge(source_.Path() + "0002.typ"));
    ASSERT_TRUE(MakeHuge(source_.Path() + "system.sys"));
    EXPECT_EQ(RunUnderMemoryLimit([&] {
                  outPutCsv(dest_.Path() + "huge.csv", 0xFFFF, "1-3", &typFiles, &sysFiles);
                  return 0;
              }),
              0);
    std::string huge;
    ASSERT_TRUE(ReadWholeFile(dest_.Path() + "huge.csv", huge));
    EXPECT_TRUE(huge == plain);
}

// Files that have no record size, a text of the working folder and a column-definition file,
// too large to hold: each fails as a file that cannot be read, with the export's result.
TEST_F(LargeSource, HugeTextsFailAsTextsThatCannotBeRead)
{
    const auto binToText = Bind<decltype(&BinToText)>("BinToText");
    const auto textToBin = Bind<decltype(&TextToBin)>("TextToBin");
    const auto readSetupFile = Bind<decltype(&ReadSetupFile)>("ReadSetupFile");
    ASSERT_EQ(binToText(source_.Path().c_str(), 0), 0);
    ASSERT_TRUE(MakeHuge(Work() + "0002_typ.txt"));
    EXPECT_EQ(RunUnderMemoryLimit([&] { return textToBin(dest_.Path().c_str(), 0); }), 6);

    const std::string setup = dest_.Path() + "setup.csv";
    ASSERT_TRUE(WriteWholeFile(setup, ";TYPE,NAME\n1,first\n"));
    ASSERT_TRUE(MakeHuge(setup));
    EXPECT_EQ(RunUnderMemoryLimit([&] {
                  ResultItemList items(3);
                  const int result = readSetupFile(setup.c_str(), &items);
                  return result == 0 && items.empty() ? 7 : 100 + result;
              }),
              7);
}

} // namespace
