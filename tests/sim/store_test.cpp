// The simulated sensor storing what the PC writes into --data-dir: every kind of file whole
// or in blocks, read back as written, the old file kept until the new one has come whole,
// the requests it refuses with nothing stored, and the files held back between D10 and D41.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/sim/sensor_client.h"
#include "tests/support/awkward_names.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr size_t kBlock = 247808;

// The data of a frame that carries file bytes: the text fields, the bytes' count as the last
// of them, the bytes, a comma.
std::string FileData(std::vector<std::string> fields, const std::string& bytes)
{
    fields.push_back(std::to_string(bytes.size()));
    return FieldData(fields) + bytes + ",";
}

// The data of each block frame of a file: count, index, the naming fields, length, bytes.
std::vector<std::string> BlockData(const std::vector<std::string>& naming, const std::string& bytes)
{
    const size_t count = bytes.empty() ? 1 : (bytes.size() + kBlock - 1) / kBlock;
    std::vector<std::string> frames;
    for (size_t i = 0; i < count; ++i) {
        std::vector<std::string> fields{std::to_string(count), std::to_string(i)};
        fields.insert(fields.end(), naming.begin(), naming.end());
        frames.push_back(FileData(fields, bytes.substr(i * kBlock, kBlock)));
    }
    return frames;
}


// Every block of the file, each answered 00.
void SendBlocks(SensorClient& c, const std::string& command, const std::vector<std::string>& naming,
                const std::string& bytes)
{
    for (const std::string& data : BlockData(naming, bytes))
        ASSERT_EQ(c.StatusOf(command, data), "00") << command;
}


// Waits for the journal line that tells the connection's end.
void AwaitClose(SimProcess& sim)
{
    for (std::string line = sim.ReadLine(); !line.empty(); line = sim.ReadLine())
        if (line.rfind("close ", 0) == 0)
            return;
    ADD_FAILURE() << "the connection's end was not journalled";
}

struct WholeCase {
    const char* command;
    std::vector<std::string> naming;
    const char* stored; // below --data-dir
    const char* read;   // the command that reads it back whole
    std::vector<std::string> readFields;
};

TEST(SimStore, StoresWholeFilesThatReadBackAsWritten)
{
    const WholeCase kCases[] = {
        {"P01", {}, "system.sys", "P00", {}},
        {"P14", {"7"}, "0007.inf", "P13", {"0007"}},
        {"P24", {"0007"}, "0007.bif", "P23", {"0007"}},
        {"P34", {"2047"}, "2047.dci", "P33", {"2047"}},
        {"I32", {"REC00000001"}, "image/REC00000001/image.inf", "I31", {"REC00000001"}},
    };
    TempFolder folder;
    PutFile(folder.Path(), "0007.inf", "old");
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path()}));
    unsigned seed = 1;
    for (const WholeCase& w : kCases) {
        SCOPED_TRACE(w.command);
        // Every byte value, commas and CRs among them: only the size field delimits them.
        const std::string bytes = TestBytes(w.command == std::string("P01") ? 27940 : 600, seed++);
        EXPECT_EQ(c.StatusOf(w.command, FileData(w.naming, bytes)), "00");
        EXPECT_EQ(FileOnDisk(folder.Path() + w.stored), bytes);
        bool ok = false;
        EXPECT_EQ(c.WholeFile(w.read, w.readFields, ok), bytes);
    }
    // An empty file is a file too.
    EXPECT_EQ(c.StatusOf("P14", FileData({"8"}, "")), "00");
    EXPECT_EQ(FileOnDisk(folder.Path() + "0008.inf"), "");
    EXPECT_EQ(sim.Stop(), 0);
}

struct BlockCase {
    const char* command;
    std::vector<std::string> naming;
    size_t size;
    const char* stored;
};

// Block files of every kind and the sizes around a block: the old file stays until the last
// block is in.
TEST(SimStore, JoinsBlockFilesAndReplacesTheOldOneWithTheLastBlock)
{
    const BlockCase kCases[] = {
        {"P12", {"0001"}, 268288, "0001.typ"},
        {"P22", {"0001"}, kBlock, "0001.bmp"},
        {"P26", {"0002"}, kBlock + 1, "0002.jp2"},
        {"P32", {"0003"}, 0, "0003.dcd"},
        {"I34", {"REC00000001", "000001.bmp"}, 300000, "image/REC00000001/000001.bmp"},
    };
    TempFolder folder;
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path(), "--journal", "-"}));
    ASSERT_EQ(sim.ReadLine().rfind("open 1 01 ", 0), 0u);
    unsigned seed = 20;
    for (const BlockCase& b : kCases) {
        SCOPED_TRACE(b.command);
        const std::string path = folder.Path() + b.stored;
        PutFile(folder.Path(), b.stored, "the old file");
        const std::string bytes = TestBytes(b.size, seed++);
        const std::vector<std::string> frames = BlockData(b.naming, bytes);
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(FileOnDisk(path), "the old file") << "before block " << i;
            ASSERT_EQ(c.StatusOf(b.command, frames[i]), "00");
            // The journal names the text fields and counts the bytes.
            const size_t length = std::min(kBlock, b.size - i * kBlock);
            std::string fields = "," + std::to_string(frames.size()) + "," + std::to_string(i) + ",";
            for (const std::string& n : b.naming)
                fields += n + ",";
            EXPECT_EQ(sim.ReadLine(), "request 1 01 " + std::string(b.command) + " 00 " + std::to_string(length) + " "
                                          + fields + std::to_string(length) + ",");
        }
        EXPECT_EQ(FileOnDisk(path), bytes);
    }
    bool ok = false;
    long parts = 0;
    EXPECT_EQ(c.PartedFile("P11", {"0001"}, kBlock, ok, parts), FileOnDisk(folder.Path() + "0001.typ"));
    EXPECT_EQ(parts, 2);
    EXPECT_EQ(sim.Stop(), 0);
}

// Up to data version 1,010,909 a .typ comes whole and is named by its number.
TEST(SimStore, TypeFilesComeWholeBeforeBlockMode)
{
    TempFolder folder;
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path(), "--version", "1010909"}));
    const std::string typ = TestBytes(200000, 3);
    EXPECT_EQ(c.StatusOf("P12", BlockData({"0005"}, typ)[0]), "41");
    EXPECT_EQ(c.StatusOf("P12", FileData({"5"}, typ)), "00");
    EXPECT_EQ(FileOnDisk(folder.Path() + "0005.typ"), typ);
    EXPECT_EQ(sim.Stop(), 0);
}

// An image's name is taken as found in its folder without regard to case, so a write-back
// replaces the file a read fetched.
TEST(SimStore, AnImageReplacesTheFileOfItsNameInAnyCase)
{
    TempFolder folder;
    PutFile(folder.Path(), "image/REC00000001/000001.bmp", "old");
    PutFile(folder.Path(), "image/REC00000001/IMAGE.INF", "old");
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path()}));
    SendBlocks(c, "I34", {"REC00000001", "000001.BMP"}, "new image");
    EXPECT_EQ(c.StatusOf("I32", FileData({"REC00000001"}, "image = 000001\r\n")), "00");
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(folder.Path() + "image/REC00000001", entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "000001.bmp");
    EXPECT_EQ(entries[1].name, "IMAGE.INF");
    EXPECT_EQ(FileOnDisk(folder.Path() + "image/REC00000001/000001.bmp"), "new image");
    EXPECT_EQ(FileOnDisk(folder.Path() + "image/REC00000001/IMAGE.INF"), "image = 000001\r\n");
    EXPECT_EQ(sim.Stop(), 0);
}

// A group and an image whose code page 932 names hold a character with a '\\', a '|' or a
// letter as its second byte are stored under those names byte for byte; a '\\' of its own is
// refused still.
TEST(SimStore, NamesWithAwkwardCharactersAreStoredByteForByte)
{
    TempFolder folder;
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path()}));
    for (const AwkwardName& awkward : AwkwardNameCharacters()) {
        const std::string group = "REC" + awkward.text;
        const std::string image = awkward.text + ".bmp";
        EXPECT_EQ(c.StatusOf("I32", FileData({group}, "image = " + image + "\r\n")), "00") << awkward.what;
        SendBlocks(c, "I34", {group, image}, awkward.what);
        EXPECT_EQ(FileOnDisk(folder.Path() + "image/" + group + "/" + image), awkward.what);
        EXPECT_EQ(c.StatusOf("I32", FileData({"a\\" + awkward.text}, "image = x\r\n")), "41") << awkward.what;
    }
    EXPECT_EQ(sim.Stop(), 0);
}

struct Refused {
    const char* what;
    const char* command;
    std::vector<std::string> frames; // each refused but the ones before the last, which are taken
};

// What the sensor refuses with status 41: the old files stay whole and nothing new appears.
TEST(SimStore, RefusesWhatItCannotStoreAndKeepsTheOldFiles)
{
    const std::string block = TestBytes(kBlock, 9);
    const std::vector<std::string> two = BlockData({"0001"}, block + "tail");
    const std::vector<std::string> three = BlockData({"0001"}, block + block + "tail");
    const Refused kRefused[] = {
        {"more bytes than the size", "P14", {",1,3,abcd,"}},
        {"fewer bytes than the size", "P14", {",1,5,abcd,"}},
        {"no comma behind the bytes", "P14", {",1,4,abcd"}},
        {"a size that is no number", "P14", {",1,+4,abcd,"}},
        {"a type that is no number", "P14", {FileData({"1a"}, "x")}},
        {"a negative type", "P14", {FileData({"-1"}, "x")}},
        {"an empty type", "P24", {FileData({""}, "x")}},
        {"a type of five digits", "P24", {FileData({"00001"}, "x")}},
        {"a field missing", "P24", {FileData({}, "x")}},
        {"a system file with a name", "P01", {FileData({"system"}, "x")}},
        {"the first block missing", "P12", {two[1]}},
        {"a block twice", "P12", {three[0], three[1], three[1]}},
        {"a block left out", "P12", {three[0], three[2]}},
        {"the count changed", "P12", {three[0], FileData({"2", "1", "0001"}, block)}},
        {"another file's block", "P12", {three[0], FileData({"3", "1", "0002"}, block)}},
        {"an index beyond the count", "P12", {FileData({"1", "1", "0001"}, "x")}},
        {"a count of 0", "P12", {FileData({"0", "0", "0001"}, "")}},
        {"a block short of full", "P12", {FileData({"2", "0", "0001"}, "x")}},
        {"a last block too long", "P12", {FileData({"1", "0", "0001"}, block + "x")}},
        {"an empty last block of two", "P12", {two[0], FileData({"2", "1", "0001"}, "")}},
        {"a group ..", "I32", {FileData({".."}, "x")}},
        {"a group with a slash", "I32", {FileData({"a/b"}, "x")}},
        {"a group with a backslash", "I32", {FileData({"a\\b"}, "x")}},
        {"a hidden group", "I32", {FileData({".x"}, "x")}},
        {"a group of 256 characters", "I32", {FileData({std::string(256, 'x')}, "x")}},
        {"an image ..", "I34", {FileData({"1", "0", "REC00000001", ".."}, "x")}},
        {"an image up and out", "I34", {FileData({"1", "0", "REC00000001", "../../system.sys"}, "x")}},
        {"an image with a drive", "I34", {FileData({"1", "0", "REC00000001", "C:x"}, "x")}},
        {"an image with a CR", "I34", {FileData({"1", "0", "REC00000001", "a\rb"}, "x")}},
    };
    for (const Refused& r : kRefused) {
        SCOPED_TRACE(r.what);
        TempFolder folder;
        PutFile(folder.Path(), "system.sys", "old system");
        PutFile(folder.Path(), "0001.inf", "old inf");
        PutFile(folder.Path(), "0001.typ", "old typ");
        PutFile(folder.Path(), "image/REC00000001/image.inf", "old image.inf");
        SimProcess sim;
        SensorClient c;
        ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path()}));
        for (size_t i = 0; i < r.frames.size(); ++i)
            EXPECT_EQ(c.StatusOf(r.command, r.frames[i]), i + 1 < r.frames.size() ? "00" : "41") << i;
        // The refusal ends the file: its later blocks find nothing to join.
        if (std::string(r.command) == "P12") {
            EXPECT_EQ(c.StatusOf("P12", three[2]), "41");
        }
        EXPECT_EQ(sim.Stop(), 0);
        std::vector<FolderEntry> root;
        ASSERT_TRUE(ListFolder(folder.Path(), root));
        EXPECT_EQ(root.size(), 4u);
        EXPECT_EQ(FileOnDisk(folder.Path() + "system.sys"), "old system");
        EXPECT_EQ(FileOnDisk(folder.Path() + "0001.inf"), "old inf");
        EXPECT_EQ(FileOnDisk(folder.Path() + "0001.typ"), "old typ");
        std::vector<FolderEntry> groups;
        ASSERT_TRUE(ListFolder(folder.Path() + "image", groups));
        EXPECT_EQ(groups.size(), 1u);
        EXPECT_EQ(FileOnDisk(folder.Path() + "image/REC00000001/image.inf"), "old image.inf");
    }
}

TEST(SimStore, ASensorWithoutDataRefusesEveryWrite)
{
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c));
    EXPECT_EQ(c.StatusOf("P01", FileData({}, "x")), "41");
    EXPECT_EQ(c.StatusOf("P22", BlockData({"0001"}, "x")[0]), "41");
    EXPECT_EQ(sim.Stop(), 0);
}

// D10 and D41 on sensors of each mode: in system-first mode (above 3,000,515, below
// 9,000,000) the files wait for D41 and are lost with the connection; otherwise each is
// stored as it comes.
TEST(SimStore, HoldsTheFilesOfASystemFirstWriteUntilD41)
{
    const struct {
        const char* version;
        bool holds;
    } kVersions[] = {{"3000515", false}, {"3000516", true}, {"8999999", true}, {"9000000", false}};
    const std::string system = TestBytes(27940, 1);
    const std::string typ = TestBytes(268288, 2);
    for (const auto& v : kVersions) {
        for (const bool closeFirst : {false, true}) {
            SCOPED_TRACE(std::string(v.version) + (closeFirst ? " closed before D41" : ""));
            TempFolder folder;
            PutFile(folder.Path(), "0001.typ", "old typ");
            SimProcess sim;
            SensorClient c;
            ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path(), "--version", v.version, "--journal", "-"}));
            EXPECT_EQ(c.StatusOf("D10", ""), "00");
            EXPECT_EQ(c.StatusOf("P01", FileData({}, system)), "00");
            SendBlocks(c, "P12", {"0001"}, typ);
            EXPECT_EQ(c.StatusOf("I32", FileData({"REC00000001"}, "image = 000001\r\n")), "00");
            SendBlocks(c, "I34", {"REC00000001", "000001.bmp"}, "image");
            EXPECT_EQ(FileOnDisk(folder.Path() + "system.sys"), v.holds ? "(missing)" : system);
            EXPECT_EQ(FileOnDisk(folder.Path() + "0001.typ"), v.holds ? "old typ" : typ);
            if (closeFirst) {
                c = SensorClient{};
                AwaitClose(sim);
            } else {
                EXPECT_EQ(c.StatusOf("D41", ""), "00");
            }
            const bool stored = !v.holds || !closeFirst;
            EXPECT_EQ(FileOnDisk(folder.Path() + "system.sys"), stored ? system : "(missing)");
            EXPECT_EQ(FileOnDisk(folder.Path() + "0001.typ"), stored ? typ : "old typ");
            EXPECT_EQ(FileOnDisk(folder.Path() + "image/REC00000001/000001.bmp"), stored ? "image" : "(missing)");
            EXPECT_EQ(FolderExists(folder.Path() + "image"), stored);
            EXPECT_EQ(sim.Stop(), 0);
        }
    }
}

TEST(SimStore, D10AndD41TakeNoData)
{
    TempFolder folder;
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path()}));
    EXPECT_EQ(c.StatusOf("D10", ",1,"), "20");
    EXPECT_EQ(c.StatusOf("D41", ",1,"), "20");
    // D41 without D10 stores nothing and is answered.
    EXPECT_EQ(c.StatusOf("D41", ""), "00");
    EXPECT_EQ(sim.Stop(), 0);
}

} // namespace

namespace {

// A reply fault during a write: busy and refuse store nothing; a connection dropped inside a
// file, or before D41 in system-first mode, leaves the old file as it was; a drop on the
// last block of a sensor that stores at once comes after the file is stored.
TEST(SimStore, FaultsDuringAWriteLeaveTheOldFileWhole)
{
    const struct {
        const char* fault;
        const char* version;
        bool stored;
    } kCases[] = {
        {"busy:P12:2", "5000717", true},     // the PC sends the block again
        {"refuse:P12:2", "9000000", false},
        {"drop:P12:1", "9000000", false},
        {"drop:P12:2", "9000000", true},
        {"drop:P12:2", "5000717", false},
        {"drop:D41", "5000717", true},
    };
    const std::string typ = TestBytes(kBlock + 100, 5);
    for (const auto& f : kCases) {
        SCOPED_TRACE(std::string(f.fault) + " at " + f.version);
        TempFolder folder;
        PutFile(folder.Path(), "0001.typ", "old typ");
        SimProcess sim;
        SensorClient c;
        ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path(), "--version", f.version, "--fault", f.fault,
                                             "--journal", "-"}));
        std::vector<std::string> frames{""};
        std::vector<std::string> commands{"D10"};
        for (const std::string& block : BlockData({"0001"}, typ)) {
            frames.push_back(block);
            commands.push_back("P12");
        }
        frames.push_back("");
        commands.push_back("D41");
        // Each request as the PC sends it, busy ones again, until one fails.
        for (size_t i = 0; i < frames.size(); ++i) {
            SensorReply reply;
            do {
                ASSERT_TRUE(c.Send(RequestFrame(1, commands[i], frames[i])));
                reply = c.ReadReply();
            } while (reply.ok && reply.status == "61");
            if (!reply.ok || reply.status != "00")
                break;
        }
        c = SensorClient{};
        AwaitClose(sim);
        const std::string onDisk = FileOnDisk(folder.Path() + "0001.typ");
        EXPECT_TRUE(onDisk == (f.stored ? typ : "old typ")) << "on disk: " << onDisk.size() << " bytes";
        EXPECT_EQ(sim.Stop(), 0);
    }
}

} // namespace

namespace {

// Every file below the folder, by its path relative to it.
void Collect(const std::string& root, const std::string& relative, std::map<std::string, std::string>& files)
{
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(root + relative, entries));
    for (const FolderEntry& e : entries) {
        if (e.isFolder)
            Collect(root, relative + e.name + "/", files);
        else
            files[relative + e.name] = FileOnDisk(root + relative + e.name);
    }
}

// What one sensor serves, written to another with an empty folder, leaves the same folder:
// the setting files of a type, the system file and an image group, read and written as the
// PC does in system-first mode.
TEST(SimStore, WhatOneSensorServesWrittenToAnotherLeavesTheSameFolder)
{
    TempFolder source;
    const struct {
        const char* name;
        size_t size;
    } kFiles[] = {
        {"system.sys", 27940}, {"0001.typ", 268288}, {"0001.inf", 34},   {"0001.bif", 52},
        {"0001.bmp", 300054},  {"0001.jp2", 7000},   {"0001.dcd", 0},    {"0001.dci", 100},
        {"image/REC00000001/000001.bmp", 260000},    {"image/REC00000001/000002.bmp", 0},
    };
    unsigned seed = 40;
    for (const auto& f : kFiles)
        PutFile(source.Path(), f.name, TestBytes(f.size, seed++));
    PutFile(source.Path(), "image/REC00000001/image.inf", "objtype = 0001\r\nimage = 000001\r\nimage = 000002\r\n");
    TempFolder target;
    SimProcess a;
    SimProcess b;
    SensorClient from;
    SensorClient to;
    ASSERT_TRUE(StartAndConnect(a, from, {"--data-dir", source.Path()}));
    ASSERT_TRUE(StartAndConnect(b, to, {"--data-dir", target.Path()}));

    bool ok = false;
    long parts = 0;
    ASSERT_EQ(to.StatusOf("D10", ""), "00");
    ASSERT_EQ(to.StatusOf("P01", FileData({}, from.WholeFile("P00", {}, ok))), "00");
    for (const auto& [read, write, extension] : {std::tuple{"P13", "P14", "inf"}, {"P23", "P24", "bif"}, {"P33", "P34", "dci"}})
        ASSERT_EQ(to.StatusOf(write, FileData({"1"}, from.WholeFile(read, {"0001"}, ok))), "00") << extension;
    for (const auto& [read, write] : {std::pair{"P11", "P12"}, {"P21", "P22"}, {"P25", "P26"}, {"P31", "P32"}})
        SendBlocks(to, write, {"0001"}, from.PartedFile(read, {"0001"}, kBlock, ok, parts));
    const std::string inf = from.WholeFile("I31", {"REC00000001"}, ok);
    ASSERT_EQ(to.StatusOf("I32", FileData({"REC00000001"}, inf)), "00");
    for (const char* image : {"000001.bmp", "000002.bmp"})
        SendBlocks(to, "I34", {"REC00000001", image}, from.PartedFile("I33", {"REC00000001", image}, kBlock, ok, parts));
    ASSERT_EQ(to.StatusOf("D41", ""), "00");

    std::map<std::string, std::string> read;
    std::map<std::string, std::string> written;
    Collect(source.Path(), "", read);
    Collect(target.Path(), "", written);
    EXPECT_EQ(read.size(), 11u);
    EXPECT_TRUE(read == written);
    for (const auto& [name, bytes] : read)
        EXPECT_TRUE(written.count(name) && written[name] == bytes) << name;
    EXPECT_EQ(a.Stop(), 0);
    EXPECT_EQ(b.Stop(), 0);
}

} // namespace
