// The per-user settings store: where it lies, typed values, whole-file writes.
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/user_settings.h"
#include "tests/common/scoped_environment.h"
#include "tests/support/file_size_limit.h"

namespace {

TEST(UserSettings, TheFolderFollowsTheVariableThenXdgThenHome)
{
    ScopedVariable home("HOME", "/home/someone");
    {
        ScopedVariable moved(kUserSettingsFolderVariable, "/tmp/moved");
        ScopedVariable xdg("XDG_CONFIG_HOME", "/xdg");
        EXPECT_EQ(UserSettingsFolder(), "/tmp/moved/");
        EXPECT_EQ(CUserSettings("Key", "Program").Path(), "/tmp/moved/Key/Program.ini");
        EXPECT_EQ(CUserSettings("", "Program").Path(), "/tmp/moved/Program.ini");
    }
    ScopedVariable notMoved(kUserSettingsFolderVariable, nullptr);
    {
        ScopedVariable xdg("XDG_CONFIG_HOME", "/xdg/");
        EXPECT_EQ(UserSettingsFolder(), "/xdg/");
    }
    ScopedVariable relative("XDG_CONFIG_HOME", "relative"); // not absolute: ignored
    EXPECT_EQ(UserSettingsFolder(), "/home/someone/.config/");
}

class Store : public ::testing::Test {
protected:
    TempFolder folder_;
    ScopedVariable moved_{kUserSettingsFolderVariable, folder_.Path().c_str()};
    CUserSettings store_{"Key", "Program"};
};

TEST_F(Store, NumbersAreWholeDecimalNumbersOf32Bits)
{
    const struct {
        const char* stored;
        std::optional<int32_t> number;
    } cases[] = {
        {"0", 0},           {"-42", -42},     {"+7", 7},         {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},           {"2147483648", std::nullopt},      {"4294967295", std::nullopt},
        {"12x", std::nullopt}, {"x12", std::nullopt}, {"", std::nullopt},  {"1.5", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(store_.WriteString("S", "v", c.stored));
        EXPECT_EQ(store_.ReadInt("S", "v"), c.number) << c.stored;
    }
    EXPECT_EQ(store_.ReadInt("S", "missing"), std::nullopt);
    EXPECT_EQ(store_.ReadInt("Missing", "v"), std::nullopt);
}

TEST_F(Store, WritesCreateTheFolderAndKeepOtherValues)
{
    EXPECT_EQ(store_.ReadString("S", "a"), std::nullopt);
    ASSERT_TRUE(store_.WriteInt("S", "a", 1));
    ASSERT_TRUE(store_.WriteString("T", "b", "text"));
    ASSERT_TRUE(store_.WriteInt("S", "a", 2));
    std::string file;
    ASSERT_TRUE(ReadWholeFile(folder_.Path() + "Key/Program.ini", file));
    EXPECT_EQ(file, "[S]\r\na=2\r\n[T]\r\nb=text\r\n");
    EXPECT_EQ(store_.ReadString("T", "b"), "text");
}

TEST_F(Store, ATextWithALineEndIsRefused)
{
    EXPECT_FALSE(store_.WriteString("S", "a", "COM1\nm_Baudrate=1"));
    EXPECT_EQ(store_.ReadString("S", "a"), std::nullopt);
    EXPECT_EQ(store_.ReadString("S", "m_Baudrate"), std::nullopt);
}

// Values written together reach the file in one rewrite, or not at all.
TEST_F(Store, ValuesWrittenTogetherAreAllOrNone)
{
    ASSERT_TRUE(store_.WriteInt("S", "a", 1));
    std::string before;
    ASSERT_TRUE(ReadWholeFile(store_.Path(), before));

    // The second value is refused: the first stays out of the file as well.
    UserSettingsFailure failure;
    EXPECT_FALSE(store_.WriteTogether(
        [](const CUserSettings& save) { return save.WriteInt("S", "a", 2) && save.WriteString("S", "b", "x\ny"); },
        &failure));
    std::string after;
    ASSERT_TRUE(ReadWholeFile(store_.Path(), after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(failure.path, store_.Path());
    EXPECT_EQ(failure.error, EINVAL);

    // A disk that takes no more half-way leaves the file as it was, with the cause.
    failure = {};
    const int code = RunWithFileSizeLimit(before.size() + 4, [&] {
        UserSettingsFailure inChild;
        const bool written = store_.WriteTogether(
            [](const CUserSettings& save) {
                return save.WriteInt("S", "a", 3) && save.WriteString("T", "b", "a longer value");
            },
            &inChild);
        return written ? 0 : inChild.path == store_.Path() && inChild.error == EFBIG ? 1 : 2;
    });
    EXPECT_EQ(code, 1);
    ASSERT_TRUE(ReadWholeFile(store_.Path(), after));
    EXPECT_EQ(after, before);

    // Both written: both there, and no copy is left beside the file.
    ASSERT_TRUE(store_.WriteTogether(
        [](const CUserSettings& save) { return save.WriteInt("S", "a", 4) && save.WriteString("T", "b", "text"); }));
    ASSERT_TRUE(ReadWholeFile(store_.Path(), after));
    EXPECT_EQ(after, "[S]\r\na=4\r\n[T]\r\nb=text\r\n");
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(folder_.Path() + "Key", entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Program.ini");
}

// A store kept private, or of another owner and group, stays so through every write: a
// value written alone and values written together.
TEST_F(Store, WritesKeepTheModeOwnerAndGroupOfTheFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another owner and group is made with chown, which needs root";
    ASSERT_TRUE(store_.WriteInt("S", "a", 1));
    const struct {
        uid_t uid;
        gid_t gid;
        mode_t mode;
    } owners[] = {{0, 0, 0600}, {4321, 5432, 0640}};
    for (const auto& owner : owners) {
        ASSERT_EQ(::chown(store_.Path().c_str(), owner.uid, owner.gid), 0);
        ASSERT_EQ(::chmod(store_.Path().c_str(), owner.mode), 0);
        for (const bool together : {false, true}) {
            SCOPED_TRACE(together ? "values together" : "one value");
            ASSERT_TRUE(together ? store_.WriteTogether([](const CUserSettings& save) {
                return save.WriteInt("S", "a", 2) && save.WriteString("T", "b", "x");
            })
                                 : store_.WriteInt("S", "a", 3));
            struct stat st {};
            ASSERT_EQ(::stat(store_.Path().c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, owner.uid);
            EXPECT_EQ(st.st_gid, owner.gid);
            EXPECT_EQ(st.st_mode & 07777, owner.mode);
        }
    }
    EXPECT_EQ(store_.ReadInt("S", "a"), 2); // the values written together came last
}

TEST(UserSettings, NoFolderNoStore)
{
    ScopedVariable moved(kUserSettingsFolderVariable, nullptr);
    ScopedVariable xdg("XDG_CONFIG_HOME", nullptr);
    ScopedVariable home("HOME", nullptr);
    const CUserSettings store("Key", "Program");
    EXPECT_TRUE(store.Path().empty());
    EXPECT_FALSE(store.WriteInt("S", "a", 1));
    EXPECT_EQ(store.ReadInt("S", "a"), std::nullopt);
    // A save tells that there is no folder and names the store it would hold.
    UserSettingsFailure failure;
    EXPECT_FALSE(store.WriteTogether([](const CUserSettings& save) { return save.WriteInt("S", "a", 1); }, &failure));
    EXPECT_TRUE(failure.noFolder);
    EXPECT_EQ(failure.path, "Key/Program.ini");
    EXPECT_EQ(failure.error, ENOENT);
}

// The copy of a save that died part-way is cleared away by the next save beside the file;
// the copy of a save that is still running in another process stays.
TEST_F(Store, ASaveClearsTheCopiesThatDeadSavesLeft)
{
    ASSERT_TRUE(store_.WriteInt("S", "a", 1));
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string folder = folder_.Path() + "Key/";
    const std::string dead = folder + ".Program.ini." + std::to_string(gone) + ".saving";
    const std::string running = folder + ".Program.ini.1.saving"; // the first process runs as long as the machine
    const std::string other = folder + ".Other.ini." + std::to_string(gone) + ".saving";
    for (const std::string& path : {dead, running, other})
        ASSERT_TRUE(WriteWholeFile(path, "[S]\r\na=half\r\n"));

    ASSERT_TRUE(store_.WriteTogether([](const CUserSettings& save) { return save.WriteInt("S", "a", 2); }));
    EXPECT_EQ(store_.ReadInt("S", "a"), 2);
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(folder, entries));
    std::vector<std::string> names;
    for (const FolderEntry& entry : entries)
        names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".Other.ini." + std::to_string(gone) + ".saving",
                                               ".Program.ini.1.saving", "Program.ini"}));
}

} // namespace
