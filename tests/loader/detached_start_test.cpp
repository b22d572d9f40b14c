// The collector's start: the program is found by the bytes of its path, whatever they hold,
// and runs without arguments while the loader goes on.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "loader/detached_start.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(DetachedStart, AProgramInAFolderWhoseNameIsNotUtf8Runs)
{
    TempFolder folder;
    for (const std::string& name : {std::string("plain"), std::string("\x83\x8d\x81\x5b\x83\x5f\x81\x5b")}) {
        SCOPED_TRACE(name);
        const std::string place = folder.Path() + name + "/";
        ASSERT_TRUE(CreateFolders(place));
        const std::string program = place + "gleanor";
        // The mark is renamed into place, so it is never seen before its count is in it.
        ASSERT_TRUE(WriteWholeFile(program, "#!/bin/sh\necho \"$#\" > \"$0.part\" && mv \"$0.part\" \"$0.ran\"\n"));
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        EXPECT_TRUE(StartDetached(program));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!FileExists(program + ".ran") && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string mark;
        ASSERT_TRUE(ReadWholeFile(program + ".ran", mark));
        EXPECT_EQ(mark, "0\n");
    }
}

// The program leaves the loader's session: a signal to the loader's terminal or process group
// does not end it.
TEST(DetachedStart, TheProgramRunsInASessionOfItsOwn)
{
    TempFolder folder;
    const std::string program = folder.Path() + "gleanor";
    // Field 6 of /proc/<pid>/stat is the session id.
    ASSERT_TRUE(WriteWholeFile(program, "#!/bin/sh\nread -r line < /proc/self/stat\nset -- $line\n"
                                        "echo \"$6\" > \"$0.part\" && mv \"$0.part\" \"$0.ran\"\n"));
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    ASSERT_TRUE(StartDetached(program));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!FileExists(program + ".ran") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string session;
    ASSERT_TRUE(ReadWholeFile(program + ".ran", session));
    EXPECT_NE(session, std::to_string(::getsid(0)) + "\n") << "the loader's own session";
    EXPECT_FALSE(session.empty());
}

} // namespace
