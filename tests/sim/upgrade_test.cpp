// The simulated sensor taking a firmware upgrade into --fw-dir: every file in blocks, all of
// them in place only once upgrade.inf has come whole, the old firmware kept when the
// connection ends before, and the refusals.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/sim/sensor_client.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr size_t kBlock = 247808;

// The data of each block frame: count, index, length, bytes, a comma.
std::vector<std::string> Blocks(const std::string& bytes)
{
    const size_t count = bytes.empty() ? 1 : (bytes.size() + kBlock - 1) / kBlock;
    std::vector<std::string> frames;
    for (size_t i = 0; i < count; ++i) {
        const std::string block = bytes.substr(i * kBlock, kBlock);
        frames.push_back(FieldData({std::to_string(count), std::to_string(i), std::to_string(block.size())}) + block
                         + ",");
    }
    return frames;
}


void SendFile(SensorClient& c, const std::string& command, const std::string& bytes)
{
    for (const std::string& frame : Blocks(bytes))
        ASSERT_EQ(c.StatusOf(command, frame), "00") << command;
}


struct Firmware {
    const char* command;
    const char* file;
    size_t size;
};

// Each file of an upgrade, the model's own named after the --model: nothing changes in
// --fw-dir until D33, then everything at once; a connection that ends before leaves the old
// files.
TEST(SimUpgrade, TheFilesTakeEffectTogetherWithUpgradeInf)
{
    const Firmware kFiles[] = {
        {"D34", "protect.enc", 1000},
        {"D30", "fpga.mot", 2 * kBlock + 5},
        {"D31", "boot.mot", kBlock},
        {"D32", "rdc470kt.mot", 4 * 1024 * 1024},
    };
    for (const bool endFirst : {false, true}) {
        SCOPED_TRACE(endFirst ? "the connection ends before D33" : "D33 comes");
        TempFolder fw;
        PutFile(fw.Path(), "fpga.mot", "old fpga");
        PutFile(fw.Path(), "upgrade.inf", "old inf");
        SimProcess sim;
        SensorClient c;
        ASSERT_TRUE(StartAndConnect(sim, c, {"--fw-dir", fw.Path(), "--model", "RDC470KT", "--journal", "-"}));
        ASSERT_EQ(sim.ReadLine().rfind("open ", 0), 0u);
        unsigned seed = 1;
        for (const Firmware& f : kFiles) {
            SendFile(c, f.command, TestBytes(f.size, seed++));
            EXPECT_EQ(FileOnDisk(fw.Path() + "fpga.mot"), "old fpga");
        }
        // The journal shows a block's fields and counts its bytes.
        EXPECT_EQ(sim.ReadLine(), "request 1 01 D34 00 1000 ,1,0,1000,");
        EXPECT_EQ(sim.ReadLine(), "request 1 01 D30 00 247808 ,3,0,247808,");
        const std::string inf = "fpga\r\nboot\r\nsystem\r\n";
        if (endFirst) {
            c = SensorClient{};
            for (std::string line = sim.ReadLine(); !line.empty() && line.rfind("close ", 0) != 0; line = sim.ReadLine()) {
            }
        } else {
            SendFile(c, "D33", inf);
        }
        seed = 1;
        for (const Firmware& f : kFiles) {
            const std::string expected = TestBytes(f.size, seed++);
            if (endFirst)
                EXPECT_EQ(FileOnDisk(fw.Path() + f.file), f.file == std::string("fpga.mot") ? "old fpga" : "(missing)");
            else
                EXPECT_EQ(FileOnDisk(fw.Path() + f.file), expected) << f.file;
        }
        EXPECT_EQ(FileOnDisk(fw.Path() + "upgrade.inf"), endFirst ? "old inf" : inf);
        EXPECT_EQ(sim.Stop(), 0);
    }
}

TEST(SimUpgrade, AnyOtherModelSendsRda410k)
{
    TempFolder fw;
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--fw-dir", fw.Path(), "--model", "XYZ"}));
    SendFile(c, "D32", "system");
    SendFile(c, "D33", "system\r\n");
    EXPECT_EQ(FileOnDisk(fw.Path() + "rda410k.mot"), "system");
    EXPECT_EQ(sim.Stop(), 0);
}

// Refused with 41, nothing taken: an upgrade without --fw-dir, a block out of order or of the
// wrong length; the files already waiting still take effect with D33.
TEST(SimUpgrade, RefusesBlocksItCannotTake)
{
    TempFolder fw;
    SimProcess none;
    SensorClient n;
    ASSERT_TRUE(StartAndConnect(none, n));
    EXPECT_EQ(n.StatusOf("D33", Blocks("fpga")[0]), "41");
    EXPECT_EQ(none.Stop(), 0);

    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--fw-dir", fw.Path()}));
    const std::vector<std::string> boot = Blocks(TestBytes(kBlock + 10, 4));
    SendFile(c, "D30", "fpga");
    EXPECT_EQ(c.StatusOf("D31", boot[1]), "41");
    EXPECT_EQ(c.StatusOf("D31", boot[0]), "00");
    EXPECT_EQ(c.StatusOf("D31", ",2,1,11,x,"), "41");
    EXPECT_EQ(c.StatusOf("D31", boot[1]), "41");
    EXPECT_EQ(c.StatusOf("D33", ",1,0,5,fpga,"), "41");
    SendFile(c, "D33", "fpga\r\n");
    EXPECT_EQ(FileOnDisk(fw.Path() + "fpga.mot"), "fpga");
    EXPECT_EQ(FileOnDisk(fw.Path() + "boot.mot"), "(missing)");
    EXPECT_EQ(FileOnDisk(fw.Path() + "upgrade.inf"), "fpga\r\n");
    EXPECT_EQ(sim.Stop(), 0);
}

// The refusals of an upgrade file that the PC tells apart, and busy, on any command.
TEST(SimUpgrade, RefusalFaultsAnswer50And60)
{
    TempFolder fw;
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(
        sim, c, {"--fw-dir", fw.Path(), "--fault", "refuse50:D30", "--fault", "refuse60:D32", "--fault", "busy:D33"}));
    EXPECT_EQ(c.StatusOf("D30", Blocks("x")[0]), "50");
    EXPECT_EQ(c.StatusOf("D32", Blocks("x")[0]), "60");
    EXPECT_EQ(c.StatusOf("D33", Blocks("x")[0]), "61");
    EXPECT_EQ(c.StatusOf("D33", Blocks("x")[0]), "00");
    EXPECT_EQ(FileOnDisk(fw.Path() + "fpga.mot"), "(missing)");
    EXPECT_EQ(FileOnDisk(fw.Path() + "rda410k.mot"), "(missing)");
    EXPECT_EQ(FileOnDisk(fw.Path() + "upgrade.inf"), "x");
    EXPECT_EQ(sim.Stop(), 0);
}

} // namespace
