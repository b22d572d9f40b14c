// The simulated sensor serving its setting data: every kind of file read by a client of the
// test's own and compared byte for byte with the --data-dir folder, the lists, the parts, the
// block mode of P11 and P31, and the requests it refuses.
#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/sim/sensor_client.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr size_t kDefaultPartSize = 247808;
// The largest file a reply carries whole: a frame of 248,064 bytes less its 19 bytes, the
// six digits of the length and three commas.
constexpr size_t kLargestWholeFile = 248064 - 19 - 6 - 3;

// A sensor's folder with every kind of file, sized so that some come in two parts at the
// default part size; the bytes hold commas and CRs, so only the length fields delimit them.
class SensorFolder {
public:
    SensorFolder()
    {
        unsigned seed = 1;
        for (const auto& [name, size] : kFiles)
            PutFile(folder_.Path(), name, TestBytes(size, seed++));
        PutFile(folder_.Path(), "image/REC00000001/image.inf",
                "objtype = 0001\r\njudgement = OK\r\nimage = 000001\r\nimage = 000002\r\n");
    }
    const std::string& Path() const { return folder_.Path(); }
    std::string Bytes(const std::string& relative) const
    {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(Path() + relative, bytes)) << relative;
        return bytes;
    }

private:
    static constexpr std::pair<const char*, size_t> kFiles[] = {
        {"system.sys", 27940},
        {"snapshot.bmp", 300054},
        {"0001.typ", 268288},
        {"0001.inf", 34},
        {"0001.bif", 52},
        {"0001.bmp", 495616}, // two whole parts
        {"0001.jp2", 70000},
        {"0001.dcd", 250000},
        {"0001.dci", 100},
        {"fileformat/0001.inf", 512},
        {"image/REC00000001/000001.bmp", 260000},
        {"image/REC00000001/000002.bmp", 0},
    };
    TempFolder folder_;
};

// One file of the sensor and the request that reads it.
struct FileCase {
    const char* command;
    std::vector<std::string> fields; // behind the part field, when there is one
    bool parted;
    const char* file; // below --data-dir
};

struct FileRun {
    FileCase file;
    size_t partSize;
};

std::ostream& operator<<(std::ostream& out, const FileRun& run)
{
    return out << run.file.command << " at part size " << run.partSize;
}

const FileCase kFileCases[] = {
    {"P00", {}, false, "system.sys"},
    {"I00", {}, true, "snapshot.bmp"},
    {"P11", {"0001"}, true, "0001.typ"},
    {"P13", {"0001"}, false, "0001.inf"},
    {"P21", {"0001"}, true, "0001.bmp"},
    {"P23", {"0001"}, false, "0001.bif"},
    {"P25", {"0001"}, true, "0001.jp2"},
    {"P31", {"0001"}, true, "0001.dcd"},
    {"P33", {"0001"}, false, "0001.dci"},
    {"M00", {"1"}, true, "fileformat/0001.inf"},
    {"I31", {"REC00000001"}, false, "image/REC00000001/image.inf"},
    {"I33", {"REC00000001", "000001.BMP"}, true, "image/REC00000001/000001.bmp"},
    {"I33", {"REC00000001", "000002.BMP"}, true, "image/REC00000001/000002.bmp"},
};

std::vector<FileRun> FileRuns()
{
    std::vector<FileRun> runs;
    for (const size_t partSize : {kDefaultPartSize, size_t{1000}})
        for (const FileCase& c : kFileCases)
            runs.push_back({c, partSize});
    return runs;
}

class SimFileTest : public ::testing::TestWithParam<FileRun> {
protected:
    SensorFolder folder_;
    SimProcess sim_;
    SensorClient client_;
};

TEST_P(SimFileTest, ServesTheFileByteForByte)
{
    const FileRun& run = GetParam();
    ASSERT_TRUE(StartAndConnect(sim_, client_, {"--data-dir", folder_.Path(), "--part-size", std::to_string(run.partSize)}));
    const std::string expected = folder_.Bytes(run.file.file);
    bool ok = false;
    if (!run.file.parted) {
        EXPECT_EQ(client_.WholeFile(run.file.command, run.file.fields, ok), expected);
        EXPECT_TRUE(ok);
        return;
    }
    long parts = 0;
    EXPECT_EQ(client_.PartedFile(run.file.command, run.file.fields, run.partSize, ok, parts), expected);
    EXPECT_TRUE(ok);
    // An empty file is one part of no bytes.
    EXPECT_EQ(parts, std::max<long>(1, static_cast<long>((expected.size() + run.partSize - 1) / run.partSize)));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SimFileTest, ::testing::ValuesIn(FileRuns()), [](const auto& info) {
    std::string name = std::string(info.param.file.command) + "_" + info.param.file.file + "_parts_of_"
        + std::to_string(info.param.partSize);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

TEST(SimFiles, PartsOfAFileEndWithTheLastAndEveryDataEndsWithAComma)
{
    SensorFolder folder;
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path()}));
    const std::string typ = folder.Bytes("0001.typ");
    // 268,288 bytes: 247,808 and 20,480.
    SensorReply reply = c.Ask(1, "P11", {"0", "0001"});
    EXPECT_EQ(reply.data, ",2,247808," + typ.substr(0, 247808) + ",");
    reply = c.Ask(1, "P11", {"1", "0001"});
    EXPECT_EQ(reply.data, ",2,20480," + typ.substr(247808) + ",");
    // The part after the last is not there.
    reply = c.Ask(1, "P11", {"2", "0001"});
    EXPECT_EQ(reply.status, "20");
    EXPECT_EQ(reply.data, "");
    reply = c.Ask(1, "I33", {"0", "REC00000001", "000002.bmp"});
    EXPECT_EQ(reply.data, ",1,0,,");
    EXPECT_EQ(c.Ask(1, "D00").data, ",RDA410K ,5000717,");
    EXPECT_EQ(sim.Stop(), 0);
}

// Up to data version 1,010,909 P11 and P31 carry no part field either way; from 1,010,910 on
// both do. A request of the other shape is refused.
TEST(SimFiles, BlockModeOfTypeAndDataFilesFollowsTheVersion)
{
    TempFolder folder;
    const std::string typ = TestBytes(200000, 7);
    const std::string dcd = TestBytes(kLargestWholeFile, 8);
    PutFile(folder.Path(), "0005.typ", typ);
    PutFile(folder.Path(), "0005.dcd", dcd);
    for (const char* version : {"1010909", "1010910"}) {
        SCOPED_TRACE(version);
        const bool block = std::string(version) == "1010910";
        SimProcess sim;
        SensorClient c;
        ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path(), "--version", version, "--part-size", "65536"}));
        for (const auto& [command, bytes] : {std::pair{"P11", typ}, std::pair{"P31", dcd}}) {
            bool ok = false;
            long parts = 0;
            if (block)
                EXPECT_EQ(c.PartedFile(command, {"0005"}, 65536, ok, parts), bytes);
            else
                EXPECT_EQ(c.WholeFile(command, {"0005"}, ok), bytes);
            EXPECT_TRUE(ok) << command;
            // The other shape.
            const SensorReply refused = block ? c.Ask(1, command, {"0005"}) : c.Ask(1, command, {"0", "0005"});
            EXPECT_EQ(refused.status, "20") << command;
            EXPECT_EQ(refused.data, "") << command;
        }
        EXPECT_EQ(sim.Stop(), 0);
    }
}

TEST(SimFiles, AWholeFileServesUpToTheLargestFrame)
{
    TempFolder folder;
    PutFile(folder.Path(), "system.sys", TestBytes(kLargestWholeFile, 3));
    PutFile(folder.Path(), "0001.inf", TestBytes(kLargestWholeFile + 1, 4));
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path()}));
    const SensorReply fits = c.Ask(1, "P00");
    EXPECT_EQ(fits.status, "00");
    EXPECT_EQ(fits.data.size() + 19, 248064u);
    // One byte more would not fit one frame: refused.
    const SensorReply refused = c.Ask(1, "P13", {"0001"});
    EXPECT_EQ(refused.status, "20");
    EXPECT_EQ(refused.data, "");
    EXPECT_EQ(sim.Stop(), 0);
}

TEST(SimLists, TypesOfEachKindAndGroupsInNameOrder)
{
    TempFolder folder;
    for (const char* name : {"0100.typ", "0007.typ", "0002.typ", "0007.bif", "0100.bif", "0003.bif", "2047.dcd"})
        PutFile(folder.Path(), name, "x");
    // Names that are no type of a list.
    for (const char* name : {"12.typ", "00012.typ", "abcd.typ", "0004.TYP", "0005.typ.bak", "0006.tmp"})
        PutFile(folder.Path(), name, "x");
    PutFile(folder.Path(), "0008.typ/inside", "a folder of a type's name");
    for (const char* group : {"REC00000003", "REC00000001", "snapshot", "REC00000002"})
        PutFile(folder.Path(), std::string("image/") + group + "/image.inf", "");
    PutFile(folder.Path(), "image/loose.inf", "a file beside the groups");

    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path()}));
    const struct {
        const char* command;
        std::vector<std::string> fields;
        const char* data;
    } kLists[] = {
        {"P10", {}, ",3,0002,0007,0100,"},
        {"P20", {}, ",3,0003,0007,0100,"},
        {"P30", {}, ",1,2047,"},
        {"I30", {"memory"}, ",4,REC00000001,REC00000002,REC00000003,snapshot,"},
    };
    for (const auto& list : kLists) {
        const SensorReply reply = c.Ask(1, list.command, list.fields);
        EXPECT_EQ(reply.status, "00") << list.command;
        EXPECT_EQ(reply.data, list.data) << list.command;
    }
    EXPECT_EQ(sim.Stop(), 0);
}

TEST(SimLists, ASensorWithoutDataListsNothing)
{
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c));
    for (const char* command : {"P10", "P20", "P30"})
        EXPECT_EQ(c.Ask(1, command).data, ",0,") << command;
    EXPECT_EQ(c.Ask(1, "I30", {"memory"}).data, ",0,");
    EXPECT_EQ(c.Ask(1, "P00").status, "20");
    EXPECT_EQ(sim.Stop(), 0);
}

// What the sensor cannot serve: refused with status 20 and no data, the connection staying.
// Names from the wire reach only what the folder lists.
TEST(SimFiles, RefusesWhatItCannotServe)
{
    SensorFolder folder;
    PutFile(folder.Path(), "image/REC00000001/sub/000003.bmp", "below a group");
    PutFile(folder.Path(), "image/image.inf", "beside the groups");
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path()}));
    const struct {
        const char* command;
        std::string data;
    } kRefused[] = {
        {"P00", ",0,"},                              // P00 takes no field
        {"I00", ",3,"},                              // beyond the last part
        {"P13", ",0099,"},                           // no such type
        {"P13", ",1,2,"},                            // a field too many
        {"P13", ",abcd,"},                           // not a type
        {"P13", ",00001,"},                          // more than four digits
        {"P21", ",x,0001,"},                         // not a part
        {"P10", ",0001,"},                           // a list takes no field
        {"I30", ",disk,"},                           // only the image memory
        {"I31", ",..,"},                             // no group of that name
        {"I31", ",REC00000001/..,"},
        {"I31", ",.,"},                              // the image folder itself
        {"I31", ",,"},
        {"I31", std::string(",REC00000001\0x,", 15)}, // a name cut short at its zero byte
        {"I33", ",0,REC00000001,../../system.sys,"}, // no image of that name
        {"I33", ",0,..,system.sys,"},
        {"I33", ",0,REC00000001,sub,"},              // a folder is no image
        {"I33", ",0,REC00000001,sub/000003.bmp,"},
        {"D00", "0001"},                             // data that is not fields
        {"D00", ","},
        {"X00", ""},                                 // a command the sensor does not know
    };
    for (const auto& r : kRefused) {
        ASSERT_TRUE(c.Send(RequestFrame(1, r.command, r.data)));
        const SensorReply reply = c.ReadReply();
        EXPECT_TRUE(reply.ok) << r.command << r.data;
        EXPECT_EQ(reply.command, r.command);
        EXPECT_EQ(reply.status, "20") << r.command << r.data;
        EXPECT_EQ(reply.data, "") << r.command << r.data;
    }
    EXPECT_EQ(sim.Stop(), 0);
}

// Of several names that differ only in case, the first in name order that is no folder.
TEST(SimFiles, AnImageIsFoundWithoutRegardToCase)
{
    TempFolder folder;
    PutFile(folder.Path(), "image/G/000001.BMP", "upper");
    PutFile(folder.Path(), "image/G/000001.bmp", "lower");
    PutFile(folder.Path(), "image/G/000002.BMP/inside", "a folder of an image's name");
    PutFile(folder.Path(), "image/G/000002.bmp", "file");
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path()}));
    const struct {
        const char* name;
        const char* data;
    } kImages[] = {
        {"000001.bmp", ",1,5,upper,"},
        {"000001.bMp", ",1,5,upper,"},
        {"000002.BMP", ",1,4,file,"},
        {"000002.bmp", ",1,4,file,"},
    };
    for (const auto& image : kImages) {
        const SensorReply reply = c.Ask(1, "I33", {"0", "G", image.name});
        EXPECT_EQ(reply.status, "00") << image.name;
        EXPECT_EQ(reply.data, image.data) << image.name;
    }
    EXPECT_EQ(sim.Stop(), 0);
}

} // namespace
