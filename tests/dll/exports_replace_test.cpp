// The files the folder exports write over a set: each replaced file keeps what it was (mode,
// owner, group); a named pipe at a destination name is refused alike by every export; a set
// converted by EndianConvert or VersionConvert's byte-order pass is converted whole or left as
// it was, whatever fails (a full disk while the images are copied, a sticky folder that keeps a
// file from the converting user), as is a set that VersionConvert migrates in place to another
// data version; and a set converted in place, by whatever path to its folder, keeps its images
// untouched.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/dll/folder_exports.h"
#include "tests/dll/setting_folder_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/file_type.h"
#include "tests/support/forked_child.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace setting_fixture;

void BuildVersionedSet(const std::string& folder, const std::vector<int>& objects)
{
    ASSERT_TRUE(BuildVersionedSettingFolder(folder, objects));
}

bool IsImage(const std::string& name)
{
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0;
}

struct Owner {
    uid_t uid;
    gid_t gid;
    mode_t mode;
};

// Owners and groups that are not the test process's own (the tests run as root, who may give
// a file any of them).
const std::map<std::string, Owner> kOwners = {
    {"system.sys", {0, 0, 0600}},         {"0001.typ", {4321, 5432, 0640}}, {"0001.inf", {4321, 0, 0604}},
    {"0001.bif", {0, 5432, 0660}}, {"0001.bmp", {4321, 5432, 0600}},
};

ino_t InodeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

// The inode of every entry of a folder.
std::map<std::string, ino_t> InodesIn(const std::string& folder)
{
    std::map<std::string, ino_t> inodes;
    std::vector<FolderEntry> entries;
    EXPECT_TRUE(ListFolder(folder, entries));
    for (const FolderEntry& entry : entries)
        inodes[entry.name] = InodeOf(folder + entry.name);
    return inodes;
}

class ReplacedSet : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(exports_.Bound()) << dlerror(); }

    // The roads that write a set over a destination, each with the destination's files it writes.
    struct Road {
        const char* name;
        std::function<int(const std::string& source, const std::string& dest)> run;
        bool copiesImages;
    };
    std::vector<Road> Roads()
    {
        return {
            {"EndianConvert", [this](const std::string& s, const std::string& d) { return exports_.endianConvert(s.c_str(), d.c_str()); },
             true},
            {"VersionConvert mode 1 at one version",
             [this](const std::string& s, const std::string& d) { return exports_.versionConvert(s.c_str(), d.c_str(), 1); }, true},
            {"BinToText and TextToBin",
             [this](const std::string& s, const std::string& d) {
                 const int texts = exports_.binToText(s.c_str(), 0);
                 return texts != 0 ? texts : exports_.textToBin(d.c_str(), 0);
             },
             false},
        };
    }
    // The two roads that convert a set's byte order file by file.
    std::vector<Road> ByteOrderRoads()
    {
        std::vector<Road> roads = Roads();
        roads.pop_back();
        return roads;
    }

    ScopedProgramFolder program_;
    FolderExports exports_;
};

// Each file a road writes over keeps the mode, owner and group it had, in place and in
// another folder: a private system.sys stays private, a .typ of another group stays that
// group's.
TEST_F(ReplacedSet, EveryFileWrittenOverKeepsModeOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another owner and group are made with chown, which needs root";
    for (const Road& road : Roads()) {
        for (const bool inPlace : {true, false}) {
            if (inPlace && !road.copiesImages)
                continue; // TextToBin writes into the destination only
            SCOPED_TRACE(std::string(road.name) + (inPlace ? ", in place" : ", to another folder"));
            TempFolder source, other;
            BuildVersionedSet(source.Path(), {1});
            const std::string dest = inPlace ? source.Path() : other.Path();
            if (!inPlace) {
                ASSERT_TRUE(BuildSettingFolder(dest, false, {1})); // an older set of the PC's order
            }
            for (const auto& [name, owner] : kOwners) {
                ASSERT_EQ(::chown((dest + name).c_str(), owner.uid, owner.gid), 0);
                ASSERT_EQ(::chmod((dest + name).c_str(), owner.mode), 0);
            }
            const std::map<std::string, ino_t> before = InodesIn(dest);
            ASSERT_EQ(road.run(source.Path(), dest), 0);
            for (const auto& [name, owner] : kOwners) {
                // In place the images stay as they are; TextToBin writes no image.
                const bool written = !IsImage(name) || (road.copiesImages && !inPlace);
                EXPECT_EQ(InodeOf(dest + name) != before.at(name), written) << name;
                struct stat st {};
                ASSERT_EQ(::stat((dest + name).c_str(), &st), 0);
                EXPECT_EQ(st.st_uid, owner.uid) << name;
                EXPECT_EQ(st.st_gid, owner.gid) << name;
                EXPECT_EQ(st.st_mode & 07777, owner.mode) << name;
            }
        }
    }
}

// A named pipe at a destination name is no file to write: every road refuses it with 3 and
// leaves it a pipe; every road writes a set whole or not at all, so nothing else is written.
TEST_F(ReplacedSet, APipeAtADestinationNameIsRefusedByEveryRoad)
{
    for (const Road& road : Roads()) {
        for (const char* pipeName : {"0001.typ", "0001.bmp"}) {
            if (IsImage(pipeName) && !road.copiesImages)
                continue;
            SCOPED_TRACE(std::string(road.name) + ", " + pipeName);
            TempFolder source, dest;
            BuildVersionedSet(source.Path(), {1, 2});
            ASSERT_TRUE(WriteWholeFile(dest.Path() + "system.sys", "an older system file"));
            ASSERT_EQ(::mkfifo((dest.Path() + pipeName).c_str(), 0600), 0);
            const Files before = ReadFolder(dest.Path());
            EXPECT_EQ(road.run(source.Path(), dest.Path()), 3);
            EXPECT_TRUE(Is(dest.Path() + pipeName, S_IFIFO));
            EXPECT_TRUE(ReadFolder(dest.Path()) == before);
        }
    }
}

// A destination in a sticky folder (as /tmp is) that holds a file of another owner, writable by
// anyone yet not the converting user's to replace, and a system.sys that is the user's link to
// a file elsewhere: every road, run by that user, refuses it with 3 before anything is
// written, so the set, the link and the file it names stay as they were and nothing hidden is
// left beside them. Once the file is the user's own, the same road converts the set, the link
// replaced by the new system.sys.
TEST_F(ReplacedSet, AStickyDestinationWithAnotherOwnersFileIsLeftAsItWas)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another owner are made with chown, which needs root";
    constexpr uid_t kThirdUser = 6543;
    const auto linkText = [](const std::string& path) {
        std::string text(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return text;
    };
    for (const Road& road : Roads()) {
        SCOPED_TRACE(road.name);
        ScopedProgramFolder program; // its working folder made by the user
        TempFolder source, dest, elsewhere;
        ASSERT_EQ(::chmod(program.Path().c_str(), 0777), 0);
        ASSERT_EQ(::chmod(source.Path().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(elsewhere.Path().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(dest.Path().c_str(), 01777), 0);
        BuildVersionedSet(source.Path(), {1, 2});
        ASSERT_TRUE(BuildSettingFolder(dest.Path(), false, {1, 2})); // an older set of the PC's order
        std::vector<FolderEntry> entries;
        ASSERT_TRUE(ListFolder(dest.Path(), entries));
        for (const FolderEntry& entry : entries)
            ASSERT_EQ(::chown((dest.Path() + entry.name).c_str(), kOtherUser, kOtherUser), 0);
        const std::string linked = elsewhere.Path() + "system.sys";
        ASSERT_EQ(::rename((dest.Path() + "system.sys").c_str(), linked.c_str()), 0);
        ASSERT_EQ(::symlink(linked.c_str(), (dest.Path() + "system.sys").c_str()), 0);
        ASSERT_EQ(::lchown((dest.Path() + "system.sys").c_str(), kOtherUser, kOtherUser), 0);
        const std::string foreign = dest.Path() + "0002.typ";
        ASSERT_EQ(::chown(foreign.c_str(), kThirdUser, kThirdUser), 0);
        ASSERT_EQ(::chmod(foreign.c_str(), 0666), 0);
        const Files before = ReadFolder(dest.Path()); // every name, hidden ones too
        std::string linkedBefore;
        ASSERT_TRUE(ReadWholeFile(linked, linkedBefore));

        const auto run = [&] { return road.run(source.Path(), dest.Path()); };
        EXPECT_EQ(RunAsOtherUser({}, run), 3);
        EXPECT_TRUE(ReadFolder(dest.Path()) == before) << "the set stays as it was, nothing beside it";
        EXPECT_TRUE(Is(dest.Path() + "system.sys", S_IFLNK));
        EXPECT_EQ(linkText(dest.Path() + "system.sys"), linked);
        std::string linkedAfter;
        ASSERT_TRUE(ReadWholeFile(linked, linkedAfter));
        EXPECT_TRUE(linkedAfter == linkedBefore);

        ASSERT_EQ(::chown(foreign.c_str(), kOtherUser, kOtherUser), 0);
        EXPECT_EQ(RunAsOtherUser({}, run), 0);
        EXPECT_TRUE(Is(dest.Path() + "system.sys", S_IFREG));
        ASSERT_TRUE(ReadWholeFile(linked, linkedAfter));
        EXPECT_TRUE(linkedAfter == linkedBefore);
        for (const auto& [name, contents] : ReadFolder(dest.Path()))
            EXPECT_NE(name.front(), '.') << name;
    }
}

// A disk that fills while the images are copied (the file-size limit of a child: the records
// fit, an image does not): into another folder the set there stays as it was, byte for byte,
// with no scratch file; in place the images are not copied at all, and the set is converted
// whole. Never half of one and half of the other.
TEST_F(ReplacedSet, AFullDiskDuringTheImagesLeavesTheSetWholeOrAsItWas)
{
    constexpr size_t kLimit = 300000;                // above the largest record, 268,288 bytes
    const std::string image(400000, 'i');             // an image the limit cuts
    for (const Road& road : ByteOrderRoads()) {
        for (const bool inPlace : {true, false}) {
            SCOPED_TRACE(std::string(road.name) + (inPlace ? ", in place" : ", to another folder"));
            TempFolder source, other, reference;
            BuildVersionedSet(source.Path(), {1, 2});
            ASSERT_TRUE(WriteWholeFile(source.Path() + "0002.bmp", image));
            ASSERT_EQ(road.run(source.Path(), reference.Path()), 0); // with room enough
            const Files converted = ReadFolder(reference.Path());
            const std::string dest = inPlace ? source.Path() : other.Path();
            if (!inPlace) {
                ASSERT_TRUE(BuildSettingFolder(dest, false, {1, 2}));
            }
            const Files before = ReadFolder(dest);

            const int result = RunWithFileSizeLimit(kLimit, [&] { return road.run(source.Path(), dest); });
            const Files after = ReadFolder(dest);
            if (inPlace) {
                EXPECT_EQ(result, 0);
                Files expected = before;
                for (const auto& [name, contents] : converted)
                    if (!IsImage(name))
                        expected[name] = contents;
                EXPECT_TRUE(after == expected) << "the set in place is converted whole, its images kept";
            } else {
                EXPECT_EQ(result, 3);
                EXPECT_TRUE(after == before) << "the set in the destination stays as it was";
            }
            // Given room, the destination's set is converted whole.
            if (!inPlace) {
                ASSERT_EQ(road.run(source.Path(), dest), 0);
                EXPECT_TRUE(ReadFolder(dest) == converted);
            }
        }
    }
}

// A set migrated in place to another data version (through the text form, by this library or
// by the library of the other version, a copy of this build) that fails part-way gives its
// code and leaves every file of the set byte for byte as it was, still of the old version: a
// retry is no "same version" but migrates it, once the fault is gone.
TEST_F(ReplacedSet, AMigrationInPlaceThatFailsLeavesTheSetAsItWasForARetry)
{
    constexpr size_t kNoLimit = 0;
    const struct {
        const char* name;
        size_t limit;      // the child's file-size limit
        int triggerMode;   // of the set's system file
        int cameraNumber;
        int result;
        const char* mended; // the object whose files go before the retry; "": none
    } faults[] = {
        // The texts are larger than the records they come from: a disk that fills stops the
        // texts, before any file of the set is written.
        {"a disk that fills", 200000, 0, 0, 6, ""},
        // Under Independent with two cameras object 16 has no camera: found once system.sys
        // and the .inf files are staged.
        {"an object number without a camera", kNoLimit, 1, 1, 7, "0016"},
    };
    const struct {
        const char* name;
        const char* source;  // the set's data version
        const char* target;  // that of its system.tmp
        const char* library; // the version the copy of this build serves
    } routes[] = {
        {"through the library of the source", "5000716", "5000717", "5000716"},
        {"through the library of the target", "5000717", "5000718", "5000718"},
    };
    std::string library;
    ASSERT_TRUE(ReadWholeFile(RDA410SP_LIBRARY_PATH, library));
    for (const auto& route : routes) {
        ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp_" + route.library + ".so", library));
        for (const auto& fault : faults) {
            SCOPED_TRACE(std::string(route.name) + ", " + fault.name);
            TempFolder set, reference;
            ASSERT_TRUE(BuildSettingFolder(set.Path(), true, {1, 16}));
            ASSERT_TRUE(WriteWholeFile(set.Path() + "system.sys",
                                       Bytes(BuildSystem(SystemText(true, fault.triggerMode, fault.cameraNumber)))));
            ASSERT_TRUE(PutVersion(set.Path() + "system.sys", route.source));
            ASSERT_TRUE(WriteWholeFile(set.Path() + "system.tmp", std::string(route.target) + std::string(8, '\0')));
            const auto migrate = [&](const std::string& dest) {
                return exports_.versionConvert(set.Path().c_str(), dest.c_str(), 0);
            };
            const Files before = ReadFolder(set.Path());

            const int result = fault.limit == kNoLimit ? migrate(set.Path())
                                                       : RunWithFileSizeLimit(fault.limit, [&] { return migrate(set.Path()); });
            EXPECT_EQ(result, fault.result);
            EXPECT_TRUE(ReadFolder(set.Path()) == before) << "the set is left as it was, no scratch file beside it";

            // The fault gone, the retry migrates the set whole, as into another folder.
            for (const char* extension : {".inf", ".typ", ".bif", ".bmp"}) {
                if (*fault.mended) {
                    ASSERT_TRUE(RemoveFile(set.Path() + fault.mended + extension));
                }
            }
            ASSERT_EQ(migrate(reference.Path()), 0);
            const Files migrated = ReadFolder(reference.Path());
            Files expected = ReadFolder(set.Path());
            for (const auto& [name, contents] : migrated)
                expected[name] = contents;
            ASSERT_EQ(migrate(set.Path()), 0);
            EXPECT_TRUE(ReadFolder(set.Path()) == expected);
        }
    }
}

// A destination that is the source's folder through a symbolic link is the source: the set is
// converted in place once, its images neither read nor written (one that is a pipe holds
// nothing up); a set whose Endian byte asks for no swap is not touched at all.
TEST_F(ReplacedSet, OneFolderThroughALinkIsConvertedInPlace)
{
    for (const Road& road : ByteOrderRoads()) {
        SCOPED_TRACE(road.name);
        TempFolder root, reference;
        const std::string set = root.Path() + "set/";
        const std::string link = root.Path() + "link/";
        ASSERT_TRUE(CreateFolder(set));
        ASSERT_EQ(::symlink("set", (root.Path() + "link").c_str()), 0);
        BuildVersionedSet(set, {1, 2});
        ASSERT_EQ(road.run(set, reference.Path()), 0);
        const Files converted = ReadFolder(reference.Path());
        ASSERT_EQ(::unlink((set + "0002.bmp").c_str()), 0);
        ASSERT_EQ(::mkfifo((set + "0002.bmp").c_str(), 0600), 0);
        const Files before = ReadFolder(set);
        const std::map<std::string, ino_t> inodes = InodesIn(set);

        ASSERT_EQ(road.run(set, link), 0);
        Files expected = before;
        for (const auto& [name, contents] : converted)
            if (!IsImage(name))
                expected[name] = contents;
        EXPECT_TRUE(ReadFolder(set) == expected);
        EXPECT_EQ(InodeOf(set + "0001.bmp"), inodes.at("0001.bmp"));
        EXPECT_TRUE(Is(set + "0002.bmp", S_IFIFO));
    }

    // A set in the PC's order through VersionConvert mode 1: the byte-order pass copies, and
    // a folder is not copied onto itself.
    TempFolder root;
    const std::string set = root.Path() + "set/";
    ASSERT_TRUE(CreateFolder(set));
    ASSERT_EQ(::symlink("set", (root.Path() + "link").c_str()), 0);
    ASSERT_TRUE(BuildSettingFolder(set, false, {1}));
    std::string system;
    ASSERT_TRUE(ReadWholeFile(set + "system.sys", system));
    ASSERT_TRUE(WriteWholeFile(set + "system.tmp", system.substr(0, 8)));
    const std::map<std::string, ino_t> inodes = InodesIn(set);
    EXPECT_EQ(exports_.versionConvert(set.c_str(), (root.Path() + "link/").c_str(), 1), 0);
    EXPECT_TRUE(InodesIn(set) == inodes);
}

} // namespace
